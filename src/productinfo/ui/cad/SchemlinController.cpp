/*
 * Hands the catalogue's chosen products to a Schemlin program. The panel's add button and the
 * multi-selection button either pop up an edition menu or go straight to
 * `ButtonAdd2SchemlinClick`, depending on `schemlinEditionMenu()`. Picking an edition first sets
 * `m_startFile`, then runs the same add. Function key 3 and the clipboard's Schemlin action
 * instead call `handOver` with the professional file. `handOver` builds its lines through
 * `items()`, passes them to `SchemlinHandOver`, keeps the returned file and warns on failure.
 */
#include "productinfo/ui/cad/SchemlinController.h"

#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/ui/UserPrompts.h"
#include "productinfo/SchemlinHandOver.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

// `m_startFile` starts as the programs' `SchemlinStartFileName` and changes only when an edition
// is picked.
SchemlinController::SchemlinController(QWidget &window, ProductInfoPanel &panel,
                                       const IdCodeFields &fields, QToolButton &multiButton,
                                       CatalogueView &catalogue, Services services,
                                       UserPrompts &prompts)
    : QObject(&window), m_window(window), m_panel(panel), m_fields(fields), m_prompts(prompts),
      m_catalogue(catalogue), m_s(std::move(services)),
      m_startFile(m_s.programs.SchemlinStartFileName)
{
    // Both menus are built once; the suffix keeps their entry names apart, e.g.
    // "Schemlin5Professional1" and "Schemlin5ProfessionalMulti".
    PopupMenuSchemlin = editionMenu("PopupMenuSchemlin", "1");
    PopupMenuSchemlinMulti = editionMenu("PopupMenuSchemlinMulti", "Multi");
    connect(panel.controls().ButtonAdd2Schemlin, &QAbstractButton::clicked, this,
            &SchemlinController::ButtonSchemlinSelectMenuClick);
    connect(&multiButton, &QAbstractButton::clicked, this,
            &SchemlinController::ButtonSchemlinMultiSelectMenuClick);
}

QMenu *SchemlinController::editionMenu(const char *name, const char *suffix)
{
    auto *menu = new QMenu(&m_window);
    menu->setObjectName(QString::fromLatin1(name));
    const QString tail = QString::fromLatin1(suffix);
    QAction *p = menu->addAction(QStringLiteral("Schemlin Professional"));
    p->setObjectName(u"Schemlin5Professional" + tail);
    connect(p, &QAction::triggered, this, [this] { chooseEdition(true); });
    QAction *s = menu->addAction(QStringLiteral("Schemlin Starter"));
    s->setObjectName(u"Schemlin5Starter" + tail);
    connect(s, &QAction::triggered, this, [this] { chooseEdition(false); });
    return menu;
}

void SchemlinController::ButtonSchemlinSelectMenuClick()
{
    // Without the edition menu, the add runs with whatever start file is current.
    if (m_s.programs.schemlinEditionMenu())
        PopupMenuSchemlin->popup(QCursor::pos());
    else
        ButtonAdd2SchemlinClick();
}

void SchemlinController::ButtonSchemlinMultiSelectMenuClick()
{
    if (m_s.programs.schemlinEditionMenu())
        PopupMenuSchemlinMulti->popup(QCursor::pos());
    else
        ButtonAdd2SchemlinClick();
}

void SchemlinController::selectEdition(bool professional)
{
    // The choice stays in effect for later adds, not just the current one.
    m_startFile = professional ? m_s.programs.SchemlinP5FileName : m_s.programs.SchemlinS5FileName;
}

void SchemlinController::chooseEdition(bool professional)
{
    selectEdition(professional);
    ButtonAdd2SchemlinClick();
}

void SchemlinController::registerActions(ActionRegistry &actions)
{
    // Always uses the professional file, whatever edition was picked; the handler's argument is
    // ignored.
    actions.registerHandler(3, [this](int) { handOver(m_s.programs.SchemlinP5FileName); });
}

void SchemlinController::connectClipboardActions(ClipboardMonitorController &clipboard)
{
    clipboard.setActionHandler(ClipboardAction::AT_Schemlin,
                               [this] { handOver(m_s.programs.SchemlinP5FileName); });
}

std::optional<QStringList> SchemlinController::items() const
{
    const TListData *focused = m_catalogue.focusedRecord();
    // With no focused record, nothing is handed over and `handOver` returns without a message.
    if (!focused)
        return std::nullopt;
    const CustomerDataRelease customer = m_catalogue.release();
    // A record is excluded when the customer's data release does not let it leave.
    const auto excluded = [&customer](const TListData &d) { return !customer.rowLeaves(d); };
    const PanelOptions &options = m_panel.options;
    const std::vector<const TListData *> selected = m_catalogue.selectedRecords();
    // For one selected row, the focused record supplies only symbol and kind. The quantity, part
    // number, type code, stroke, ids and customer part number come from what the panel shows. An
    // excluded record stops the whole hand-over.
    if (selected.size() == 1) {
        const TListData &d = *focused;
        if (excluded(d))
            return std::nullopt;
        SchemlinHandOver::ShownProduct p;
        p.quantity = m_panel.controls().EditNo->text();
        p.partNo = m_panel.shownText("LabelPartNo");
        p.typeCode = m_panel.shownText("LabelTypeCode");
        p.symbol = d.SYM_;
        p.kind = d.BTN_;
        p.stroke = m_fields.Edit_X.text();
        p.id1 = m_fields.EditID1.text();
        p.id2 = m_fields.EditID2.text();
        p.custPartNo = m_panel.chosenCustPartNo();
        return QStringList{SchemlinHandOver::shownItem(p)};
    }
    QStringList lines;
    for (const TListData *r : selected) {
        const TListData &d = *r;
        // With several rows, excluded records and kind "O" are skipped one by one. If every row is
        // skipped, or none is selected, the result is an empty list rather than nothing.
        if (excluded(d) || d.BTN_ == u"O")
            continue;
        SchemlinHandOver::ListProduct p{d.PARTNO_, d.TYPE_, d.SYM_, std::nullopt};
        // `p.key` stays empty when the customer key panel is hidden or the part has no key.
        if (options.custKeyPanelVisible)
            options.custKeys.forEachOfPart(d.PARTNO_, [&p](qsizetype, const PanelCustomerKey &k) {
                p.key = SchemlinHandOver::ListProduct::Key{k.ID1, k.ID2, k.CustPartNo};
                return true; // the last key of the part counts
            });
        lines << SchemlinHandOver::listItem(p);
    }
    return lines;
}

void SchemlinController::handOver(const QString &program)
{
    const std::optional<QStringList> lines = items();
    if (!lines)
        return;
    const SchemlinHandOver::Result r =
        SchemlinHandOver::handOver(*m_panel.launcher, program, SchemlinHandOver::partsList(*lines));
    // The file is kept even when the hand-over failed.
    m_lastFile = r.file;
    if (!r.ok)
        m_prompts.warning(QStringLiteral("Error"), r.message);
}
