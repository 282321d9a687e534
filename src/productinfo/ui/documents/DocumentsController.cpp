/*
 * Wires the product panel's data-sheet, reliability-sheet and documentation buttons, and the
 * Download items added to their menus, to handlers that each start from the focused row and the ID
 * code field. For a current product the data-sheet paths first ask the service whether the shown
 * product is a configuration, through whenConfigurationKnown, whose answer is dropped once
 * productChanged has raised m_generation. An unconfigured product is then taken from the local
 * pack when there is one, and any other case opens or downloads a link built by LinkBuilder.
 * Downloads go through the save dialog, then are written atomically from the pack or from an
 * asynchronous GET, and always end in downloadEnded. Documentation without a pack asks the
 * document-list service, with m_waiting blocking repeat clicks and a second document opened after
 * a delay.
 */
#include "productinfo/ui/documents/DocumentsController.h"

#include "catalogue/CatalogueService.h"
#include "catalogue/InputState.h"
#include "catalogue/RelDataSheetReference.h"
#include "foundation/FileUtils.h"
#include "foundation/PackArchive.h"
#include "foundation/TextUtils.h"
#include "foundation/WebClient.h"
#include "foundation/ui/PackMessages.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "platform/WindowActivation.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/ui/CommandGuard.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// The activation is held by pointer so replaceWindowActivation can swap it later. As a child of
// the window, the controller is deleted with it.
DocumentsController::DocumentsController(QMainWindow &window, ProductInfoPanel &panel,
                                         const IdCodeFields &fields, CatalogueService &service,
                                         const InputState &input, WindowActivation &activation,
                                         UserPrompts &prompts)
    : QObject(&window), m_service(service), m_window(window), m_panel(panel), m_fields(fields),
      m_prompts(prompts), m_documents(service), m_configurations(service), m_input(input),
      m_activation(&activation)
{
    const DetailControls &controls = panel.controls();
    // These buttons do more than open their label: the panel's plain opening is replaced.
    const std::pair<QToolButton *, void (DocumentsController::*)()> buttons[] = {
        {controls.BtnDataSheet, &DocumentsController::BtnDataSheetClick},
        {controls.BtnDocumentation, &DocumentsController::BtnDocumentationClick},
        {controls.BtnRelDataSheet, &DocumentsController::BtnRelDataSheetClick}};
    for (const auto &[b, handler] : buttons) {
        // Only the panel's own clicked connection is cut, so a click no longer both opens the
        // label and runs the handler; other receivers stay connected.
        disconnect(b, &QAbstractButton::clicked, &panel, nullptr);
        connect(b, &QAbstractButton::clicked, this, handler);
    }
    // The downloads sit in the buttons' menus.
    const std::tuple<QToolButton *, const char *, void (DocumentsController::*)()> downloads[] = {
        {controls.BtnDataSheet, "DownloadDatasheet", &DocumentsController::DownloadDatasheetClick},
        {controls.BtnRelDataSheet, "DownloadRelDatasheet",
         &DocumentsController::DownloadRelDatasheetClick}};
    for (const auto &[b, item, handler] : downloads) {
        // A button without a menu gets one and becomes a split button, so its face still clicks
        // while its arrow opens the menu. A button that already had a menu keeps its items, and
        // the separator sets Download apart from them.
        QMenu *menu = b->menu();
        if (!menu) {
            menu = new QMenu(b);
            b->setMenu(menu);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        menu->addSeparator();
        QAction *a = menu->addAction(QStringLiteral("Download"));
        a->setObjectName(QString::fromLatin1(item));
        connect(a, &QAction::triggered, this, handler);
    }
}

void DocumentsController::warn(const QString &caption, const QString &text)
{
    m_prompts.warning(caption, text);
}

QString DocumentsController::chooseFile(const QString &proposed, const QString &filter)
{
    return m_prompts.saveFile(QString(), proposed, filter);
}

void DocumentsController::downloadEnded(bool ok, const QString &file)
{
    // A saved file needs no word; a failed one would otherwise go unnoticed.
    if (!ok)
        warn(QStringLiteral("Download"), QStringLiteral("The download failed: ") + file);
    // Emitted for success and failure alike, after the warning.
    Q_EMIT downloaded(ok, file);
}

QString DocumentsController::shownText(const char *name) const
{
    return m_panel.shownText(name);
}

void DocumentsController::download(const QString &link, QString file)
{
    // The file is captured by value because the callback runs after this call returns. The
    // QPointer drops the answer when the controller was destroyed meanwhile, where this alone
    // would dangle.
    m_service.client().sendAsync(
        {"GET", QUrl(link), {}, {}}, [this, file, alive = QPointer(this)](const WebResponse &r) {
            if (!alive)
                return;
            // Nothing is written unless the whole answer came: no empty or half file.
            const bool ok = r.error.isEmpty() && r.status == 200 && !r.body.isEmpty() &&
                            FileUtils::writeFileAtomically(file, r.body, 0644);
            downloadEnded(ok, file);
        });
}

void DocumentsController::DownloadDatasheetClick()
{
    const std::optional<TListData> row = m_panel.focusedRow();
    if (!row || row->IsAccCategory)
        return;
    const QString id1 = m_fields.EditID1.text();
    const LanguageState &lang = m_panel.language;
    // "O" marks an outdated product: its sheet is saved as HTML rather than PDF, the configuration
    // check is skipped and the pack is never used.
    const bool outdated = row->BTN_ == u"O";
    const QString proposed = Documents::datasheetFileName(
        shownText("LabelPartNo"), id1, shownText("LabelDESCRIPTION"), lang.LangxQarto, outdated);
    const QString hint = m_panel.controls().BtnDataSheet->toolTip();
    // The filter is the button's tooltip with the pattern appended, e.g. a tooltip "Data sheet"
    // gives "Data sheet(*.pdf)".
    const QString file = chooseFile(
        proposed, hint + (outdated ? QStringLiteral("(*.html)") : QStringLiteral("(*.pdf)")));
    if (file.isEmpty())
        return;
    // The part number is copied out of the row because fetch may run later, from the service's
    // callback, when the row is gone.
    const QString partNo = row->PARTNO_;
    const auto fetch = [this, partNo, id1, outdated, file](bool configured) {
        const LanguageState &lang = m_panel.language;
        // The pack serves only a current, unconfigured product. When the archive lacks the member,
        // the code falls through to the web download.
        if (!outdated && m_packs.isLocalDATAvailable() && !configured) {
            if (const auto pdf = LoadFileFromArchive(m_packs.DAT_Filename, partNo + u".pdf",
                                                     TArchiveSource::Archives)) {
                // Pack bytes are written with no status check; a failed write reaches
                // downloadEnded just like a failed web download.
                downloadEnded(FileUtils::writeFileAtomically(file, *pdf, 0644), file);
                return;
            }
        }
        download(LinkBuilder::GetDatasheetLink(lang, m_panel.options.hosts, partNo, id1,
                                               lang.LangPortal, true, configured, outdated),
                 file);
    };
    // An outdated product fetches at once as unconfigured. Otherwise fetch waits for the service
    // and never runs if the product changes first.
    if (outdated)
        fetch(false);
    else
        whenConfigurationKnown(shownText("LabelPartNo"), id1, fetch);
}

void DocumentsController::whenConfigurationKnown(const QString &partNo, const QString &id1,
                                                 std::function<void(bool)> then)
{
    // Asked for the part number as the panel shows it (a customer's own number under fast type).
    // The answer belongs to the product shown when it was asked for.
    const quint64 generation = m_generation;
    // The generation captured here is compared when the answer arrives: one productChanged in
    // between, e.g. 3 captured against 4 now, discards it.
    m_configurations.IsNPC_and_Checked(
        *m_panel.lookup, partNo, id1,
        [this, generation, then = std::move(then), alive = QPointer(this)](bool configured) {
            if (alive && generation == m_generation)
                then(configured);
        });
}

void DocumentsController::DownloadRelDatasheetClick()
{
    const std::optional<TListData> row = m_panel.focusedRow();
    if (!row || row->IsAccCategory)
        return;
    const QString id1 = m_fields.EditID1.text();
    const LanguageState &lang = m_panel.language;
    // The parts are joined with spaces and then cleaned, e.g. part number, type code and
    // description followed by language "de" give "… … … DE.pdf".
    const QString proposed = TextUtils::CleanFileName(QString(
        shownText("LabelPartNo") + u' ' + shownText("LabelTypeCode") + u' ' +
        shownText("LabelDESCRIPTION") + u' ' + lang.LangxQarto.toUpper() + QStringLiteral(".pdf")));
    const QString file = chooseFile(proposed, m_panel.controls().BtnRelDataSheet->toolTip() +
                                                  QStringLiteral("(*.pdf)"));
    if (file.isEmpty())
        return;
    // The reference of a configured valve is worked out now, for what is shown now.
    download(LinkBuilder::GetRelDatasheetLink(lang, *m_panel.lookup, row->PARTNO_, id1,
                                              lang.LangPortal, true),
             file);
}

bool DocumentsController::activateReader(const QString &member)
{
    // A reader that shows the document already: its title names the file, with or without the
    // reader's own name.
    const QString titles[] = {member + QStringLiteral(" - Adobe Reader"), member};
    // any_of stops at the first title whose window was activated, so the bare member name is tried
    // only when the title with the reader's suffix is not found.
    return std::any_of(std::begin(titles), std::end(titles),
                       [this](const QString &t) { return m_activation->WinActivate(t); });
}

bool DocumentsController::openFromPack(const QString &pack, const QString &member)
{
    PackResult<QString> path = ExtractFileFromArchive(pack, member);
    if (!path && path.error == PackError::WriteFailed)
        path = ExtractFileFromArchive(pack, member); // a reader may have held the file a moment
    // Any failure other than a write failure, including a second failed lookup, is reported once
    // and returns false, so callers can fall back.
    if (!path && path.error != PackError::WriteFailed) {
        reportPackError(m_prompts, pack, path.error); // a damaged pack, once
        return false;
    }
    // Two write failures in a row: the file is taken to be held open, so the reader is brought
    // forward. True is returned, so no web fallback follows.
    if (!path) {
        activateReader(member);
        return true;
    }
    // A file the desktop cannot open still returns true; the warning appears only when no reader
    // window could be activated either.
    if (const LaunchResult r = m_panel.launcher->openWithDesktop(*path); !r.ok()) {
        // Nothing to bring forward either: the user learns why the document did not open.
        if (!activateReader(member))
            warn(QStringLiteral("Error"), r.message);
        return true;
    }
    // Emitted only when the desktop accepted the extracted file.
    Q_EMIT opened(*path);
    return true;
}

void DocumentsController::openLink(TLnkLabel *label, const QString &link)
{
    if (!label)
        return;
    // An empty link keeps the label's current link, so openLink(label) opens whatever the panel
    // already set.
    if (!link.isEmpty())
        label->setLink(link);
    m_panel.FireMyLink(label);
    // Reports the label's link after firing: the new link, or the existing one when none was
    // given.
    Q_EMIT opened(label->Link());
}

void DocumentsController::registerActions(ActionRegistry &actions)
{
    const DetailControls &controls = m_panel.controls();
    // The registered handlers call the same click methods the buttons use.
    actions.registerHandler(52, whenEnabled([b = controls.BtnDocumentation] { return b; },
                                            [this] { BtnDocumentationClick(); }));
    actions.registerHandler(54, whenEnabled([b = controls.BtnDataSheet] { return b; },
                                            [this] { BtnDataSheetClick(); }));
}

void DocumentsController::BtnDataSheetClick()
{
    const std::optional<TListData> row = m_panel.focusedRow();
    if (!row || row->IsAccCategory)
        return;
    const QString id1 = m_fields.EditID1.text();
    // An additional product has its own link; an outdated one the file server's page.
    if (row->BTN_ == u"A") {
        openLink(m_panel.controls().LnkLabelDatasheet);
        return;
    }
    const QString partNo = row->PARTNO_;
    const bool outdated = row->BTN_ == u"O";
    const auto open = [this, partNo, id1, outdated](bool configured) {
        // A configuration the service confirmed has a sheet of its own, built by the service.
        if (!outdated && m_packs.isLocalDATAvailable() && !configured &&
            openFromPack(m_packs.DAT_Filename, partNo + u".pdf"))
            return;
        const LanguageState &lang = m_panel.language;
        openLink(m_panel.controls().LnkLabelDatasheet,
                 LinkBuilder::GetDatasheetLink(lang, m_panel.options.hosts, partNo, id1,
                                               lang.LangPortal, false, configured, outdated));
    };
    // Same split as the download: outdated products skip the service question.
    if (outdated)
        open(false);
    else
        whenConfigurationKnown(shownText("LabelPartNo"), id1, open);
}

void DocumentsController::BtnRelDataSheetClick()
{
    const QString shownPartNo = shownText("LabelPartNo");
    // Only the configurable valve's part number gets a worked-out reference; any other product
    // opens the label's link as the panel set it.
    if (shownPartNo != QStringView(kConfigurableValve)) {
        openLink(m_panel.controls().LnkLabelRelDatasheet);
        return;
    }
    const QString id1 = m_fields.EditID1.text();
    const QString reference = m_panel.lookup->GetRelDataSheetReference(shownPartNo, id1);
    // An empty reference, or one equal to the valve's own number, means no reference sheet: the
    // user is warned and nothing opens.
    if (reference.isEmpty() || reference == shownPartNo) {
        warn(QStringLiteral("Please note"),
             QStringLiteral("There is no reliability datasheet available for ") + id1);
        return;
    }
    const std::optional<TListData> ref = m_panel.lookup->GetDataForPartNo(reference);
    // The reference's type text is empty when the lookup finds no data for it. The message box is
    // shown before the link opens.
    m_prompts.information(m_panel.controls().BtnRelDataSheet->toolTip(),
                          QStringLiteral("Reference type: \n\n") + reference +
                              QStringLiteral("  ") + (ref ? ref->TYPE_.toString() : QString()) +
                              QStringLiteral("\n\nfor the configured type: \n\n") + shownPartNo +
                              QStringLiteral("  ") + id1);
    const LanguageState &lang = m_panel.language;
    // The link is built from the shown part number and ID code, the same inputs the reference came
    // from.
    openLink(m_panel.controls().LnkLabelRelDatasheet,
             LinkBuilder::GetRelDatasheetLink(lang, *m_panel.lookup, shownPartNo, id1,
                                              lang.LangPortal, false));
}

void DocumentsController::BtnDocumentationClick()
{
    const std::optional<TListData> row = m_panel.focusedRow();
    if (!row || row->IsAccCategory)
        return;
    TLnkLabel *label = m_panel.controls().LnkLabelDocumentation;
    TLnkLabel *search = m_panel.controls().LabelSearchSP;
    if (!label)
        return;
    // A documentation link equal to the search label's link, or an additional or outdated product,
    // opens the label's link directly.
    if ((search && label->Link() == search->Link()) || row->BTN_ == u"A" || row->BTN_ == u"O") {
        openLink(m_panel.controls().LnkLabelDocumentation);
        return;
    }
    // With the local catalogue pack, PDF_ names the documents; an empty PDF_ means there is none.
    // Each name is opened in turn, and a name the pack cannot give brings its reader forward.
    if (m_packs.isLocalCATAvailable()) {
        if (row->PDF_.isEmpty()) {
            warn(QStringLiteral("No PDF"), QStringLiteral("Sorry, no local PDF found."));
            return;
        }
        // A document the pack cannot give: the reader that may show it comes forward, silently.
        for (const QString &member : Documents::localDocumentNames(row->PDF_))
            if (!openFromPack(m_packs.CAT_Filename, member))
                activateReader(member);
        return;
    }
    // Without internet the click does nothing, with no message.
    if (!m_input.IsInternetAvailable)
        return;
    const LanguageState &lang = m_panel.language;
    // This language setting gets a built link instead of the service's document list.
    if (lang.IS_ZEP) {
        openLink(m_panel.controls().LnkLabelDocumentation,
                 LinkBuilder::GetDocumentationLink(lang, m_panel.options.hosts, row->PARTNO_,
                                                   lang.LangPortal, false));
        return;
    }
    // A click while a list request waits is dropped. The flag clears when the answer for the same
    // product arrives, or at productChanged.
    if (m_waiting)
        return;
    m_waiting = true;
    const quint64 generation = m_generation;
    m_documents.GetDocumentList(
        row->PARTNO_, Documents::fallbackLanguage(lang.block),
        [this, generation, alive = QPointer(this)](const Documents::DocumentList &docs) {
            // A stale answer leaves m_waiting as productChanged left it.
            if (!alive || generation != m_generation)
                return;
            m_waiting = false;
            // No document named: the label's current link, the catalogue documents page, opens
            // instead.
            if (docs.first.isEmpty()) {
                openLink(m_panel.controls().LnkLabelDocumentation); // the catalogue documents page
                return;
            }
            openLink(m_panel.controls().LnkLabelDocumentation, docs.first);
            if (docs.second.isEmpty())
                return;
            // The second document opens after secondDocumentDelayMs (1500 by default). The timer
            // is tied to this, and the generation is checked again when it fires, so a product
            // change during the delay drops it.
            QTimer::singleShot(secondDocumentDelayMs, this,
                               [this, generation, second = docs.second] {
                                   if (generation == m_generation)
                                       openLink(m_panel.controls().LnkLabelDocumentation, second);
                               });
        });
}
