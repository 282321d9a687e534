#pragma once

#include "PartsListCommands.h"
#include "foundation/ClipboardAccess.h"
#include "partslist/ui/window/PartsListCountsView.h"
#include "productinfo/ClipboardWriters.h"

#include <memory>

class ConfiguratorController;
class CatalogueLinkSource;
class CatalogueProductLookup;
class CatalogueService;
class CatalogueView;
class QAbstractItemView;
class ExportOptionsPrompt;
class InterfaceLanguage;
class MainWindowProducts;
class ProductList;
class QWidget;
struct InputState;
struct PartsListState;

// The main window's side of the parts-list commands: the catalogue and its look-ups, the web
// service, the clipboard, the language and the detail panel's values.
class PartsListCommandsHost : public PartsListHost {
public:
    // The main window's product list (its part-number title), the detail panel's quantity field
    // (its hint) and the panel the list window docks in.
    struct Controls {
        const QAbstractItemView &ProductList;
        const QWidget &EditNo;
        QWidget &PanelPartsList;
    };
    // products: the main window's inputs that rows added by quick add carry (delivery date,
    // customer keys, group colours); counts: what shows the lists' row counts.
    PartsListCommandsHost(QWidget &window, CatalogueView &catalogue, MainWindowProducts &products,
                          PartsListState &state, CatalogueService &service,
                          InterfaceLanguage &language, InputState &input,
                          ConfiguratorController &configurator, const QString &partsListCaption,
                          PartsListCountsView &counts, ExportOptionsPrompt &options,
                          Controls controls);
    ~PartsListCommandsHost() override;

    QString partNoHeading() const override;
    QString quantityHint() const override;
    QString partsListLabel() const override { return m_partsListCaption; }
    AddToListInputs addInputs() const override;
    QuickAddRunner::Context quickAddContext() const override;
    const PartsListCopies::LinkSource &
    linkSource(const ConfirmedConfigurations &confirmed) const override;
    std::optional<FullCopyRequest> askFullCopy(int rows, int selected,
                                               const QString &copyCaption) override;
    void handOnFullCopy(int destination, const QString &title, const QString &html,
                        const QString &text, bool withHeading) override;
    CatalogueService *catalogueService() override { return &m_service; }
    ClipboardWriter &clipboard() override { return m_writer; }
    QString clipboardText() const override;
    void countsChanged() override;
    void quietClipboardMonitor(bool quiet) override;
    void makeRoomForEditor(QWidget &editor) override;
    void centreOnMainWindow(QWidget &dialog) override;
    bool configuratorOffered() const override;
    bool runConfigurator(std::function<void(std::optional<Configuration>)> done) override;

private:
    const CatalogueProductLookup *lookup() const;

    QWidget &m_window;
    CatalogueView &m_catalogue;
    MainWindowProducts &m_products;
    PartsListState &m_state;
    CatalogueService &m_service;
    InterfaceLanguage &m_language;
    InputState &m_input;
    ConfiguratorController &m_configurator;
    const QString &m_partsListCaption; // the window's, as the language sets it
    PartsListCountsView &m_counts;
    ExportOptionsPrompt &m_options;
    Controls m_controls;
    QtClipboardAccess m_access;
    ClipboardWriter m_writer{m_access};
    mutable std::shared_ptr<CatalogueProductLookup> m_lookup;
    mutable std::shared_ptr<const ProductList> m_lookupList;
    mutable std::unique_ptr<CatalogueLinkSource> m_links;
};
