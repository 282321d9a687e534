#include "productinfo/ui/panel/AlternativesController.h"

#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/copy/CopyPreviewController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {
const QColor kAlternativesColour(208, 0, 25);

QString hintOf(const QWidget &window, const char *button)
{
    const auto *b = window.findChild<QAbstractButton *>(QString::fromLatin1(button));
    return b ? b->toolTip() : QString();
}

QAction *addItem(QMenu &menu, const QString &name, bool separator = false)
{
    QAction *a = separator ? menu.addSeparator() : menu.addAction(name);
    a->setObjectName(name);
    a->setVisible(false);
    return a;
}
} // namespace

AlternativesController::AlternativesController(QWidget &window, ProductInfoPanel &panel,
                                               CopyController &copies)
    : QObject(&window), m_window(window), m_panel(panel), m_copies(copies)
{
    setObjectName(QStringLiteral("AlternativesController"));
    m_menu = window.findChild<QMenu *>(QStringLiteral("PopupMenuCopyAddInfo4"));
    if (m_menu) {
        // "Copy..." of a product with alternatives: the sheet with their rows, through the
        // copy dialog as the column's own whole-sheet entry does.
        connect(addItem(*m_menu, QStringLiteral("CopySub")), &QAction::triggered, this, [this] {
            if (QAction *sheet = m_menu->findChild<QAction *>(QStringLiteral("CopyA4")))
                sheet->trigger();
        });
        addItem(*m_menu, QStringLiteral("Trenner1"), true);
        connect(addItem(*m_menu, QStringLiteral("MNUAlternativesCompare")), &QAction::triggered,
                this, [this] { m_panel.MNUAlternativesCompareClick(); });
        connect(addItem(*m_menu, QStringLiteral("MNUAlternativesCompareCOPY")), &QAction::triggered,
                this, [this] { m_copies.commands().copyLink(LinkKind::AlternativesCompare); });
        addItem(*m_menu, QStringLiteral("Trenner2"), true);
        // Their click is the CAD comparison (CadController).
        for (int k = 1; k <= 4; ++k)
            addItem(*m_menu, QStringLiteral("MNUAlternativesCAD%1").arg(k));
        // After the copy previews, which write the copy items' captions.
        connect(m_menu, &QMenu::aboutToShow, this, &AlternativesController::FillAlternatives);
    }
    connect(&panel, &ProductInfoPanel::refreshed, this, &AlternativesController::FillAlternatives);
}

void AlternativesController::FillAlternatives()
{
    const bool shown = m_panel.options.showAlternatives && m_panel.state().hasProduct;
    if (m_menu)
        if (QAction *sub = m_menu->findChild<QAction *>(QStringLiteral("CopySub")))
            sub->setVisible(shown);
    if (!shown)
        return;
    const auto alternatives = m_panel.alternatives();
    const QString description = m_panel.options.addInfoDescription[3];
    if (auto *label = m_window.findChild<QLabel *>(QStringLiteral("Label_Add_Info4"))) {
        const QString caption = CopyText::alternativesCaption(alternatives, description);
        label->setVisible(!caption.isEmpty());
        if (!caption.isEmpty()) {
            label->setTextFormat(Qt::PlainText);
            label->setText(caption);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, kAlternativesColour);
            label->setPalette(palette);
            QFont font = label->font();
            font.setUnderline(true);
            label->setFont(font);
        }
    }
    if (!m_menu)
        return;
    const auto item = [this](const QString &name) { return m_menu->findChild<QAction *>(name); };
    if (QAction *a = item(QStringLiteral("CopyA4O")))
        a->setVisible(false);
    // A product without alternatives keeps none of the previous product's comparison items.
    const bool any = !alternatives[0].partNo.isEmpty();
    for (const char *name :
         {"MNUAlternativesCompare", "MNUAlternativesCompareCOPY", "Trenner1", "Trenner2"})
        if (QAction *a = item(QString::fromLatin1(name)))
            a->setVisible(any);
    const QString dataSheet = hintOf(m_window, "BtnDataSheet");
    item(QStringLiteral("MNUAlternativesCompare"))->setText(dataSheet + u' ');
    QString search;
    if (const auto *link = m_window.findChild<QAction *>(QStringLiteral("LinkSearch")))
        search = link->text();
    item(QStringLiteral("MNUAlternativesCompareCOPY"))
        ->setText(search + QStringLiteral(" >") + dataSheet + u' ');

    const QString copyHint = hintOf(m_window, "BtnCopyAll");
    const QString cadHint = hintOf(m_window, "BtnCAD");
    const QString shownType = m_panel.state().texts.value(QStringLiteral("LabelTypeCode"));
    for (int k = 1; k <= 4; ++k) {
        const auto &[partNo, typeCode] = alternatives[size_t(k - 1)];
        const bool exists = !partNo.isEmpty();
        // A part number that is no whole number gives the tag 0.
        if (QAction *pn = item(QStringLiteral("MenuItemCopyPNAlternative%1").arg(k))) {
            pn->setVisible(exists);
            pn->setData(partNo.toInt());
            pn->setText(CopyPreviewController::menuCaption(
                copyHint + QStringLiteral(": '") + partNo + u'\'', *m_menu));
        }
        if (QAction *cad = item(QStringLiteral("MNUAlternativesCAD%1").arg(k))) {
            cad->setVisible(exists);
            const QString separator =
                k == 1 ? QStringLiteral(" \U0001F504\uFE0F") : QStringLiteral(" \U0001F504 ");
            cad->setText(CopyPreviewController::menuCaption(
                cadHint + QStringLiteral(":  ") + shownType + separator + typeCode, *m_menu));
        }
    }
}
