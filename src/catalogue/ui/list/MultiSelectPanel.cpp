#include "catalogue/ui/list/MultiSelectPanel.h"

#include "foundation/ui/NamedControls.h"
#include "foundation/ui/TwinButton.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keeps a panel laid over the whole of its parent. A child of the panel, so it goes with the
// parent's children and never reads a window that is being torn down.
class CoverParent : public QObject {
public:
    explicit CoverParent(QWidget &panel) : QObject(&panel), m_panel(panel)
    {
        panel.parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_panel.parentWidget() && event->type() == QEvent::Resize)
            m_panel.setGeometry(m_panel.parentWidget()->rect());
        return false;
    }

private:
    QWidget &m_panel;
};

} // namespace

MultiSelectPanel::MultiSelectPanel(QWidget &window, QWidget &topArea, QList<QWidget *> covered,
                                   QWidget &photo)
    : QObject(&window), m_window(window), m_covered(std::move(covered)), m_photo(photo)
{
    setObjectName(QStringLiteral("MultiSelectPanel"));
    // Over the whole top area, like a page laid on the detail panel: the input fields and the
    // photo are hidden while it shows.
    PanelMultiSelect = new QFrame(&topArea);
    PanelMultiSelect->setObjectName(QStringLiteral("PanelMultiSelect"));
    PanelMultiSelect->setFrameShape(QFrame::StyledPanel);
    PanelMultiSelect->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(PanelMultiSelect);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    LabelMultiSelect = new QLabel(PanelMultiSelect);
    LabelMultiSelect->setObjectName(QStringLiteral("LabelMultiSelect"));
    QFont bold = LabelMultiSelect->font();
    bold.setBold(true);
    LabelMultiSelect->setFont(bold);
    layout->addWidget(LabelMultiSelect);
    ListBoxMultiSelect = new QListWidget(PanelMultiSelect);
    ListBoxMultiSelect->setObjectName(QStringLiteral("ListBoxMultiSelect"));
    // Type code, part number and designation line up in columns.
    ListBoxMultiSelect->setStyleSheet(QStringLiteral("QListWidget { font-family: monospace; }"));
    layout->addWidget(ListBoxMultiSelect, 1);
    PanelMultiSelect->hide();
    ListBoxMultiSelect->hide();
    // A click only marks nothing: the line clicked is unselected again.
    connect(ListBoxMultiSelect, &QListWidget::itemClicked, this,
            [](QListWidgetItem *item) { item->setSelected(false); });
    new CoverParent(*PanelMultiSelect);

    // The page's own commands head it: in the window's tool-bar row they widened the window.
    ToolBarMulitSelect = new QToolBar(PanelMultiSelect);
    ToolBarMulitSelect->setObjectName(QStringLiteral("ToolBarMulitSelect"));
    ToolBarMulitSelect->setMovable(false);
    ToolBarMulitSelect->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // In a row of their own: a button the groups hide (a tool that is not installed) leaves no
    // gap, as it would as a tool-bar item.
    auto *buttons = new QWidget(ToolBarMulitSelect);
    m_barRow = new QHBoxLayout(buttons);
    m_barRow->setContentsMargins(0, 0, 0, 0);
    m_barRow->setSpacing(2);
    BtnAddToPartsListMulti = addBarButton(QStringLiteral("BtnAddToPartsListMulti"));
    BtnCopyAllMulti = addBarButton(QStringLiteral("BtnCopyAllMulti"));
    BtnAdd2BasketMulti = addBarButton(QStringLiteral("BtnAdd2BasketMulti"));
    ButtonAdd2SchemlinMulti = addBarButton(QStringLiteral("ButtonAdd2SchemlinMulti"));
    BtnCADMulti = addBarButton(QStringLiteral("BtnCADMulti"));
    ToolBarMulitSelect->addWidget(buttons);
    layout->insertWidget(0, ToolBarMulitSelect);
    ToolBarMulitSelect->hide();
}

QToolButton *MultiSelectPanel::addBarButton(const QString &name)
{
    auto *b = new QToolButton(m_barRow->parentWidget());
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    m_barRow->addWidget(b);
    return b;
}

QToolButton *MultiSelectPanel::addTwin(QAbstractButton &original, const QString &name)
{
    QToolButton *b = addBarButton(name);
    new TwinButton(original, *b);
    return b;
}

bool MultiSelectPanel::isShown() const
{
    return !PanelMultiSelect->isHidden();
}

bool MultiSelectPanel::show(const MultiSelectionView &view)
{
    ListBoxMultiSelect->clear();
    NamedControls::setEnabled(&m_window, "BtnAdd2BasketMulti", view.basket);
    NamedControls::setEnabled(&m_window, "ButtonAdd2SchemlinMulti", view.basket);
    NamedControls::setEnabled(&m_window, "BtnAddToPartsListMulti", view.partsList);
    NamedControls::setEnabled(&m_window, "BtnCompareMulti", view.compare);
    NamedControls::setEnabled(&m_window, "BtnCADCompare", view.cadCompare);
    for (const char *name :
         {"BtnCheckConfiguration", "BtnVistrel", "Panel_XLength", "PanelOutdatedProducts"})
        NamedControls::setVisible(&m_window, name, false);
    if (view.products == 0) {
        leave();
        return false;
    }
    ListBoxMultiSelect->addItems(view.lines);
    ListBoxMultiSelect->setCurrentRow(ListBoxMultiSelect->count() - 1);
    LabelMultiSelect->setText(TextItemsSelected + u' ' + QString::number(view.products));
    setMultiView(true);
    return true;
}

void MultiSelectPanel::leave()
{
    ListBoxMultiSelect->clear();
    setMultiView(false);
}

void MultiSelectPanel::setMultiView(bool multi)
{
    if (multi) {
        place();
        PanelMultiSelect->raise();
    }
    PanelMultiSelect->setVisible(multi);
    ListBoxMultiSelect->setVisible(multi);
    ToolBarMulitSelect->setVisible(multi);
    // The window's own tool bar (the parts-list window, the clipboard and Return toggles, the
    // settings) stays: only the single product's input goes.
    // The detail and photo panels lie under the page as a whole: their links and buttons
    // cannot be reached; the commands on the selection have twins in the page's bar.
    for (QWidget *panel : std::as_const(m_covered))
        panel->setVisible(!multi);
    m_photo.setVisible(!multi);
    m_photo.setEnabled(!multi);
}

void MultiSelectPanel::place()
{
    PanelMultiSelect->setGeometry(PanelMultiSelect->parentWidget()->rect());
}
