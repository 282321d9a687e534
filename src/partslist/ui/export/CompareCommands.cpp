/*
 * Builds the comparison commands of the parts-list window and the links they open or copy. install
 * gives two tool buttons a link menu each (copy link, then one entry per LinkAction), adds a
 * "Compare" entry to the list's popup menu, and ties the three commands' visibility to the form's
 * selectionChanged signal. The links and part numbers come from CompareLinks, applied to the
 * selected rows that ExportRun supplies. Building the spare-parts link also rewrites the hidden
 * LabelSPCCompare, whose text goes along with SPCCompareClick's hand-over. The handlers read
 * actions and the label kept by install and fall back to empty captions before install has run.
 */
#include "partslist/ui/export/CompareCommands.h"

#include "foundation/ui/UserPrompts.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/export/ExportRun.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/PartComparison.h"
#include "productinfo/WebLinkOpener.h"
#include "shell/InterfaceLanguage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

using namespace PartsListColumn;

// ExportRun is the QObject parent, so these commands are destroyed with it.
CompareCommands::CompareCommands(ExportRun &run, InterfaceLanguage &language, WebLinkOpener &links,
                                 CopyCommands &copies, PartComparison &parts)
    : QObject(&run), m_run(run), m_language(language), m_links(links), m_copies(copies),
      m_parts(parts)
{
}

void CompareCommands::install(TPartListForm &form, QAction &compare, QAction &spcCompare,
                              QAction &cadCompare, const QAction &add2Schemlin)
{
    m_spcCompare = &spcCompare;
    m_add2Schemlin = &add2Schemlin;
    // The label is never shown; it is a child of the form and only carries the spare-parts
    // description that BuildSPCCompareLink writes.
    LabelSPCCompare = new QLabel(&form);
    LabelSPCCompare->setObjectName(QStringLiteral("LabelSPCCompare"));
    LabelSPCCompare->setTextFormat(Qt::PlainText);
    LabelSPCCompare->hide();

    // The comparison menus: the link on the clipboard, the copy, a mail, or a browser.
    const struct {
        const char *prefix;
        LinkAction action;
    } actions[] = {{"MenuItem", LinkAction::Copy},       {"Outlook", LinkAction::Outlook},
                   {"FF", LinkAction::Firefox},          {"CH", LinkAction::Chrome},
                   {"IE", LinkAction::InternetExplorer}, {"ED", LinkAction::Edge}};
    // copyLink is a parameterless member slot and send is a member taking a LinkAction; both are
    // member pointers that are called on this.
    const auto menuFor = [this, &form, &actions](QAction &button, const char *menuName,
                                                 const char *copyLinkName, const char *suffix,
                                                 auto copyLink, auto send) {
        auto *menu = new QMenu(&form);
        menu->setObjectName(QString::fromLatin1(menuName));
        QAction *link = menu->addAction(QStringLiteral("Copy link"));
        link->setObjectName(QString::fromLatin1(copyLinkName));
        connect(link, &QAction::triggered, this, copyLink);
        menu->addSeparator();
        for (const auto &a : actions) {
            QAction *item = menu->addAction(QString::fromLatin1(a.prefix));
            item->setObjectName(QString::fromLatin1(a.prefix) + QString::fromLatin1(suffix));
            // Each item captures its own LinkAction by value, so every entry sends a different
            // action through the same member.
            connect(item, &QAction::triggered, this,
                    [send, this, action = a.action] { (this->*send)(action); });
        }
        // The menu is owned by the form, not by the button.
        button.setMenu(menu);
    };
    menuFor(compare, "PopupMenu_ProductCompare", "CopyProductCompareLink", "ProductCompare",
            &CompareCommands::CopyProductCompareLinkClick,
            &CompareCommands::MenuItemProductCompareClick);
    menuFor(spcCompare, "PopupMenu_SPCCompare", "CopyLinkSPCCompare", "SPCCompare",
            &CompareCommands::CopyLinkSPCCompareClick, &CompareCommands::SPCCompareClick);

    QMenu *listMenu = form.PopupMenuPartsList;
    QAction *partsListCompare = listMenu->addAction(QStringLiteral("Compare"));
    partsListCompare->setObjectName(QStringLiteral("PartsListCompare"));
    m_partsListCompare = partsListCompare;
    connect(partsListCompare, &QAction::triggered, this, &CompareCommands::CompareClick);

    // Comparing needs more than one row; the spare-parts comparison two rows of the ID-code
    // tool.
    const auto follow = [this, &form, &compare, &spcCompare, partsListCompare](int listNo) {
        // Visibility is recomputed from the selection of the list whose number the signal carries.
        const QList<int> rows = form.selectedRows(listNo);
        compare.setVisible(rows.size() > 1);
        partsListCompare->setVisible(rows.size() > 1);
        // The spare-parts command needs exactly two rows, and every selected row's PartNo must
        // pass IsBrimoPartNo.
        bool brimo = rows.size() == 2;
        if (brimo)
            if (const PartsListModel *model = m_run.state().lists.model(listNo))
                for (int r : rows)
                    brimo = brimo && m_run.lookup().IsBrimoPartNo((*model->row(r))[PartNo]);
        spcCompare.setVisible(brimo);
    };
    connect(&form, &TPartListForm::selectionChanged, this, follow);
    // Called once here so the commands match the selection that exists before the first signal
    // arrives.
    follow(form.activeListNo());
    // Offered for exactly two selected rows while the part manager's comparison is.
    cadCompare.setVisible(false);
    // The connection's context is cadCompare, so it ends when that action is destroyed; until the
    // first selection change the command stays hidden.
    connect(&form, &TPartListForm::selectionChanged, &cadCompare,
            [this, &form, &cadCompare](int listNo) {
                cadCompare.setVisible(form.selectedRows(listNo).size() == 2 &&
                                      m_parts.compareOffered());
            });
}

QString CompareCommands::BuildProductCompareLink()
{
    // An empty link is the signal that the selection is unusable, and both callers of this method
    // check for it.
    const QString link = CompareLinks::productCompareLink(m_language.state(), m_run.selectedRows());
    if (link.isEmpty())
        m_run.prompts().warning(
            QStringLiteral("Hint"),
            QStringLiteral("Please select multiple lines with CTRL click or SHIFT click."));
    return link;
}

void CompareCommands::CopyProductCompareLinkClick()
{
    // The clipboard is left unchanged when the link is empty, and the warning has already been
    // shown.
    if (const QString link = BuildProductCompareLink(); !link.isEmpty())
        QGuiApplication::clipboard()->setText(link);
}

void CompareCommands::MenuItemProductCompareClick(LinkAction action)
{
    const LanguageState lang = m_language.state();
    const std::vector<PartsListRow> rows = m_run.selectedRows();
    // Unlike the link path, an empty part-number list ends here without a warning.
    const QString parts = CompareLinks::GetSelectedPartNumbers(rows, lang.IS_ZEP);
    if (parts.isEmpty())
        return;
    // The caption is the list menu entry's text with its '&' mnemonic markers removed, e.g.
    // "&Compare" gives "Compare", so the hand-over text reads "Compare" followed by a space and
    // the part numbers.
    const QString caption =
        m_partsListCompare ? m_partsListCompare->text().remove(u'&') : QString();
    m_copies.Add_and_Copy(caption + u' ' + parts, CompareLinks::productCompareShareLink(lang, rows),
                          false, action, {});
}

QString CompareCommands::BuildSPCCompareLink()
{
    const LanguageState lang = m_language.state();
    const CompareLinks::SpcCompare c = CompareLinks::spcCompare(lang, m_run.selectedRows());
    const auto captionOf = [](const QAction *a) { return a ? a->iconText() : QString(); };
    // The label text has the layout "<br>", the spare-parts caption, ": ", t1, four spaces, t2,
    // then "<br>", the circuit-diagram command's caption, ": ", o1, four spaces, o2.
    if (LabelSPCCompare)
        LabelSPCCompare->setText(u"<br>" + captionOf(m_spcCompare) + u": " + c.t1 + u"    " + c.t2 +
                                 u"<br>" + captionOf(m_add2Schemlin) + u": " + c.o1 + u"    " +
                                 c.o2);
    return c.link;
}

void CompareCommands::CopyLinkSPCCompareClick()
{
    // With nothing selected the clipboard is untouched; otherwise it receives the link even when
    // that link is empty.
    if (m_run.selectedRows().empty())
        return;
    QGuiApplication::clipboard()->setText(BuildSPCCompareLink());
}

void CompareCommands::SPCCompareClick(LinkAction action)
{
    if (m_run.selectedRows().empty())
        return;
    // The link is built first because that call refreshes the label, whose text is passed along
    // next and so always matches the current selection.
    const QString link = BuildSPCCompareLink();
    m_copies.Add_and_Copy(m_spcCompare ? m_spcCompare->toolTip() : QString(), link, false, action,
                          LabelSPCCompare ? LabelSPCCompare->text() : QString());
}

void CompareCommands::CompareClick()
{
    // Opens the same link that the copy command puts on the clipboard, with the same warning when
    // the selection is unusable.
    if (const QString link = BuildProductCompareLink(); !link.isEmpty())
        m_links.openWebLink(link);
}

void CompareCommands::BtnSPCCompareClick()
{
    if (m_run.selectedRows().empty())
        return;
    m_links.openWebLink(BuildSPCCompareLink());
}

void CompareCommands::BtnCADComparePLClick()
{
    // cadCompareParts yields a pair of part numbers or nothing; with nothing, the command silently
    // does nothing.
    const auto parts = CompareLinks::cadCompareParts(m_run.selectedRows());
    if (!parts)
        return;
    // A part number that the lookup does not know gives an empty kind, which matches neither "F"
    // nor "X".
    const auto kind = [this](const QString &partNo) {
        const std::optional<TListData> row = m_run.lookup().GetDataForPartNo(partNo);
        return row ? row->BTN_.toString() : QString();
    };
    const QString kind1 = kind(parts->first), kind2 = kind(parts->second);
    // If either part is of kind "F", the comparison does not start and only the manual steps are
    // shown.
    if (kind1 == u"F" || kind2 == u"F") {
        m_run.prompts().information(
            QStringLiteral("Compare configurable products"),
            QStringLiteral("To compare configurable products, please proceed as "
                           "following\r\n\r\n1. Start PARTdataManager with first "
                           "product\r\n2. Choose: Part comparison > load as first "
                           "part\r\n3. Start PARTdataManager with second product\r\n"
                           "4. Choose: Part comparison > load as second part"));
        return;
    }
    // Kind "X" only adds a hint; the comparison still runs afterwards.
    if (kind1 == u"X" || kind2 == u"X")
        m_run.prompts().information(
            QStringLiteral("X-length compare"),
            QStringLiteral("To compare x-length products, please edit stroke in "
                           "PARTdataManager"));
    m_parts.RunCADCompare(parts->first, parts->second);
}
