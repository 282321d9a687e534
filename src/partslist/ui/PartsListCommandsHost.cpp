/*
 * Answers the parts-list commands' questions about the main window by forwarding to the catalogue
 * view, the main-window products, the language, the web service, the input state, the configurator
 * and the export-options prompt. Catalogue look-ups are built lazily and cached against the
 * product list they were made for. linkSource rebuilds its link source on every call, so a
 * reference it returned earlier is only good until the next call. runConfigurator turns the
 * configurator's finished signal into a one-shot callback that carries the main window's codes.
 */
#include "PartsListCommandsHost.h"

#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/InputState.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "partslist/CatalogueLinkSource.h"
#include "partslist/MainWindowProducts.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/export/ExportOptionsPrompt.h"
#include "partslist/ui/window/SplitterRoom.h"
#include "productinfo/ui/configuration/ConfiguratorController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QSplitter>

PartsListCommandsHost::PartsListCommandsHost(
    QWidget &window, CatalogueView &catalogue, MainWindowProducts &products, PartsListState &state,
    CatalogueService &service, InterfaceLanguage &language, InputState &input,
    ConfiguratorController &configurator, const QString &partsListCaption,
    PartsListCountsView &counts, ExportOptionsPrompt &options, Controls controls)
    : m_window(window), m_catalogue(catalogue), m_products(products), m_state(state),
      m_service(service), m_language(language), m_input(input), m_configurator(configurator),
      m_partsListCaption(partsListCaption), m_counts(counts), m_options(options),
      m_controls(controls)
{
}

PartsListCommandsHost::~PartsListCommandsHost() = default;

QString PartsListCommandsHost::partNoHeading() const
{
    const QAbstractItemModel *list = m_controls.ProductList.model();
    // Column 2's heading serves as the part-number title. With no model, or with an empty heading,
    // the English default is used.
    const QString title = list ? list->headerData(2, Qt::Horizontal).toString() : QString();
    return title.isEmpty() ? QStringLiteral("Part no.") : title;
}

QString PartsListCommandsHost::quantityHint() const
{
    const QString hint = m_controls.EditNo.toolTip();
    return hint.isEmpty() ? QStringLiteral("Quantity") : hint;
}

AddToListInputs PartsListCommandsHost::addInputs() const
{
    return m_products.addToListInputs();
}

const CatalogueProductLookup *PartsListCommandsHost::lookup() const
{
    const std::shared_ptr<const ProductList> &list = m_catalogue.productList();
    // Without a product list there is nothing to look anything up in, so callers get null.
    if (!list)
        return nullptr;
    // The look-ups follow the product list of the moment (a new language rebuilds it).
    if (!m_lookup || m_lookupList != list) {
        // Rebuilt when none exists yet, or when the catalogue now holds a different list object.
        // The comparison is by pointer identity, so a new list with equal contents still causes a
        // rebuild.
        m_lookup = std::make_shared<CatalogueProductLookup>(m_catalogue.catalogue(), list,
                                                            m_catalogue.addOnData());
        m_lookupList = list;
    }
    return m_lookup.get();
}

void PartsListCommandsHost::quietClipboardMonitor(bool quiet)
{
    m_input.DontReactOnClipboard = quiet;
}

QuickAddRunner::Context PartsListCommandsHost::quickAddContext() const
{
    QuickAddRunner::Context c;
    // list and lookup are null while the catalogue has no product list.
    c.list = m_catalogue.productList().get();
    c.lookup = lookup();
    c.service = &m_service;
    c.IsInternetAvailable = m_input.IsInternetAvailable;
    c.inputs = addInputs();
    return c;
}

const PartsListCopies::LinkSource &
PartsListCommandsHost::linkSource(const ConfirmedConfigurations &confirmed) const
{
    // These empty objects let the link source be built from references even when the catalogue has
    // no list or no look-up.
    static const ProductList none;
    static const ProductLookup noLookup;
    const ProductList *list = m_catalogue.productList().get();
    const ProductLookup *look = lookup();
    LanguageState lang = m_language.state();
    // A protocol configured on the service overrides the one the language state carries.
    if (!m_service.config().Protocol.isEmpty())
        lang.Protocol = m_service.config().Protocol;
    // Each call replaces the previous link source and destroys it, so a reference returned before
    // this point must not be used after it.
    m_links = std::make_unique<CatalogueLinkSource>(list ? *list : none, look ? *look : noLookup,
                                                    lang, m_products.linkHosts(),
                                                    m_products.rowBasketOptions(), confirmed);
    return *m_links;
}

std::optional<FullCopyRequest> PartsListCommandsHost::askFullCopy(int rows, int selected,
                                                                  const QString &copyCaption)
{
    std::optional<FullCopyRequest> r = m_options.askFullCopy(rows, selected, copyCaption);
    // A cancelled dialog is passed back as nothing, and the options are left unfilled.
    if (!r)
        return r;
    const LanguageState lang = m_language.state();
    r->options.Protocol =
        m_service.config().Protocol.isEmpty() ? lang.Protocol : m_service.config().Protocol;
    r->options.LangPortal = lang.LangPortal;
    const CustomerDataRelease customer = m_catalogue.release();
    // The customer release numbers its additional-info switches 1 to 9. They land in array slots 0
    // to 8.
    for (int n = 1; n <= 9; ++n) {
        r->options.AddInfoShow[std::size_t(n - 1)] = customer.AddInfoShow(n);
        r->options.AddInfoShowOnClipboard[std::size_t(n - 1)] = customer.AddInfoShowOnClipboard(n);
    }
    return r;
}

void PartsListCommandsHost::handOnFullCopy(int destination, const QString &title,
                                           const QString &html, const QString &text,
                                           bool withHeading)
{
    m_options.handOnFullCopy(destination, title, html, text, withHeading);
}

QString PartsListCommandsHost::clipboardText() const
{
    const QClipboard *c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

void PartsListCommandsHost::countsChanged()
{
    m_counts.UpdateNoOfItemsInPartsList();
}

void PartsListCommandsHost::makeRoomForEditor(QWidget &editor)
{
    constexpr int kEditorRoom = 300;
    QWidget &panel = m_controls.PanelPartsList;
    // The editor is only made room for in an integrated list that is lower than 300 pixels. An
    // undocked list, or a panel that is already tall enough, leaves the editor where it was.
    if (m_state.dock != PartsListDock::Integrated || panel.height() >= kEditorRoom)
        return;
    // The room comes from the largest other part of the window.
    growInSplitter(panel, kEditorRoom);
    // In screen coordinates, the editor is placed 20 pixels in from the panel's top-left corner.
    editor.move(panel.mapToGlobal(QPoint(20, 20)));
}

void PartsListCommandsHost::centreOnMainWindow(QWidget &dialog)
{
    // At the size it will show with: a layout not yet run may still enlarge it.
    dialog.ensurePolished();
    if (QLayout *layout = dialog.layout())
        layout->activate();
    const QRect main = m_window.frameGeometry();
    // Example: a main window centred at (800, 450) and a 400 by 300 dialog put the dialog's
    // top-left corner at (600, 300).
    dialog.move(main.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

bool PartsListCommandsHost::configuratorOffered() const
{
    return m_configurator.offered();
}

bool PartsListCommandsHost::runConfigurator(std::function<void(std::optional<Configuration>)> done)
{
    ConfiguratorController *configurator = &m_configurator;
    // A second run is refused while one is going, and done then never runs.
    if (configurator->isRunning())
        return false;
    // The connection and the ended flag are shared with the handler. This lets the handler
    // disconnect itself after the first finished signal and record that the run has ended.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto ended = std::make_shared<bool>(false);
    *connection = QObject::connect(
        configurator, &ConfiguratorController::finished, configurator,
        [this, connection, ended, done, window = QPointer<QWidget>(&m_window)](bool withResult) {
            QObject::disconnect(*connection);
            *ended = true;
            // Without a result, or once the main window is gone, done is told nothing was
            // configured.
            if (!withResult || !window) {
                done(std::nullopt);
                return;
            }
            // The configuration is read back from the main window's current inputs and shown
            // product, not from the signal.
            const AddToListInputs codes = m_products.addToListInputs();
            done(Configuration{codes.EditID1, codes.EditID2, m_products.shownPartNo(),
                               m_products.shownTypeCode()});
        });
    // finished may already fire inside this call. In that case ended is set and the run counts as
    // started.
    configurator->ButtonRunVKOrgConfigClick();
    // A run that could not start (no catalogue service) ends without a signal.
    if (!*ended && !configurator->isRunning()) {
        // The handler is removed so that done can never run for a run that did not start.
        QObject::disconnect(*connection);
        return false;
    }
    return true;
}
