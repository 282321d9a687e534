#include "productinfo/ui/panel/AlternativesController.h"

#include "foundation/TextUtils.h"
#include "productinfo/ui/copy/CopyAllController.h"
#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/copy/CopyPreviewController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
const QColor kAlternativesColour(208, 0, 25);

QAction *addItem(QMenu &menu, const QString &name, bool separator = false)
{
    QAction *a = separator ? menu.addSeparator() : menu.addAction(name);
    a->setObjectName(name);
    a->setVisible(false);
    return a;
}
} // namespace

AlternativesController::AlternativesController(QWidget &window, ProductInfoPanel &panel,
                                               CopyController &copies, CopyAllController &copyAll)
    : QObject(&window), m_panel(panel), m_copies(copies),
      m_sheetToOutlook(copyAll.addInfo4ToOutlook())
{
    m_menu = copies.copyMenus().addInfo[3];
    if (m_menu) {
        // "Copy..." of a product with alternatives: the sheet with their rows, through the
        // copy dialog as the column's own whole-sheet entry does.
        m_copySub = addItem(*m_menu, QStringLiteral("CopySub"));
        connect(m_copySub, &QAction::triggered, &copyAll, &CopyAllController::CopyA4Click);
        m_separators[0] = addItem(*m_menu, QStringLiteral("Trenner1"), true);
        m_compare = addItem(*m_menu, QStringLiteral("MNUAlternativesCompare"));
        connect(m_compare, &QAction::triggered, this,
                [this] { m_panel.MNUAlternativesCompareClick(); });
        m_compareCopy = addItem(*m_menu, QStringLiteral("MNUAlternativesCompareCOPY"));
        connect(m_compareCopy, &QAction::triggered, this,
                [this] { m_copies.commands().copyLink(LinkKind::AlternativesCompare); });
        m_separators[1] = addItem(*m_menu, QStringLiteral("Trenner2"), true);
        // Their click is the CAD comparison (CadController).
        for (std::size_t k = 0; k < m_cad.size(); ++k)
            m_cad[k] = addItem(*m_menu, QStringLiteral("MNUAlternativesCAD%1").arg(k + 1));
        // After the copy previews, which write the copy items' captions.
        connect(m_menu, &QMenu::aboutToShow, this, &AlternativesController::FillAlternatives);
    }
    connect(&panel, &ProductInfoPanel::refreshed, this, &AlternativesController::FillAlternatives);
}

void AlternativesController::FillAlternatives()
{
    const bool shown = m_panel.options.showAlternatives && m_panel.state().hasProduct;
    if (m_copySub)
        m_copySub->setVisible(shown);
    // The sheet into a mail belongs to a plain column; the empty panel leaves the entry as it was.
    if (m_sheetToOutlook && m_panel.state().hasProduct)
        m_sheetToOutlook->setVisible(!shown);
    if (!shown)
        return;
    const auto alternatives = m_panel.alternatives();
    const QString description = m_panel.options.addInfoDescription[3];
    QLabel *label = m_panel.controls().Label_Add_Info[3];
    // Two lines at most, the caption's own: a break inside a value stays on its line.
    QStringList lines = CopyText::alternativesCaption(alternatives, description).split(u'\n');
    for (QString &line : lines)
        line = TextUtils::shownOnOneLine(line);
    const QString caption = lines.join(u'\n');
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
    if (!m_menu)
        return;
    // A product without alternatives keeps none of the previous product's comparison items.
    const bool any = !alternatives[0].partNo.isEmpty();
    for (QAction *a : {m_compare, m_compareCopy, m_separators[0], m_separators[1]})
        a->setVisible(any);
    const DetailControls &controls = m_panel.controls();
    const QString dataSheet = controls.BtnDataSheet->toolTip();
    m_compare->setText(dataSheet + u' ');
    // Line 212 is the caption of the search link's plain-link item ("Copy Link").
    m_compareCopy->setText(m_panel.text(212) + QStringLiteral(" >") + dataSheet + u' ');

    const QString copyHint = controls.BtnCopyAll->toolTip();
    const QString cadHint = controls.BtnCAD->toolTip();
    const QString shownType = m_panel.shownText("LabelTypeCode");
    for (int k = 1; k <= 4; ++k) {
        const auto &[partNo, typeCode] = alternatives[size_t(k - 1)];
        const bool exists = !partNo.isEmpty();
        // A part number that is no whole number gives the tag 0.
        if (QAction *pn = m_copies.copyMenus().alternativePartNo[size_t(k - 1)]) {
            pn->setVisible(exists);
            pn->setData(partNo.toInt());
            pn->setText(CopyPreviewController::menuCaption(
                copyHint + QStringLiteral(": '") + partNo + u'\'', *m_menu));
        }
        QAction *cad = m_cad[size_t(k - 1)];
        cad->setVisible(exists);
        const QString separator =
            k == 1 ? QStringLiteral(" \U0001F504\uFE0F") : QStringLiteral(" \U0001F504 ");
        cad->setText(CopyPreviewController::menuCaption(
            cadHint + QStringLiteral(":  ") + shownType + separator + typeCode, *m_menu));
    }
}
