#include "catalogue/ui/search/SearchBar.h"

#include "ui_SearchBar.h"

#include <QEvent>

#include <algorithm>

namespace {
// The first input field gives up the room of the stroke field beside it while that shows: the
// input panel keeps its width, so a stroke product does not widen the window. The room is given
// up as soon as the detail panel's stroke row shows, which comes first: the window lays itself
// out as the field shows, before the field's own show event.
class StrokeFieldRoom : public QObject {
public:
    StrokeFieldRoom(QWidget &first, QWidget &stroke, QWidget &strokePanel, QGridLayout &grid)
        : QObject(&stroke), m_first(first), m_stroke(stroke), m_strokePanel(strokePanel),
          m_grid(grid), m_firstWidth(first.minimumWidth())
    {
        stroke.installEventFilter(this);
        strokePanel.installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((watched == &m_stroke || watched == &m_strokePanel) &&
            (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            fit();
        return false;
    }

private:
    void fit()
    {
        const bool strokeShown = !m_stroke.isHidden() || !m_strokePanel.isHidden();
        const int share = strokeShown ? m_stroke.minimumSizeHint().width() +
                                            std::max(0, m_grid.horizontalSpacing())
                                      : 0;
        m_first.setMinimumWidth(std::max(0, m_firstWidth - share));
    }

    QWidget &m_first;
    QWidget &m_stroke;
    QWidget &m_strokePanel;
    QGridLayout &m_grid;
    const int m_firstWidth;
};
} // namespace

SearchBar::SearchBar(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::SearchBar>())
{
    m_ui->setupUi(this);
    m_ui->EditID2->setVisible(false);
}

SearchBar::~SearchBar() = default;

QLineEdit *SearchBar::EditID1() const
{
    return m_ui->EditID1;
}

QLineEdit *SearchBar::Edit_X() const
{
    return m_ui->Edit_X;
}

QLineEdit *SearchBar::EditID2() const
{
    return m_ui->EditID2;
}

TLnkLabel *SearchBar::LabelSearch() const
{
    return m_ui->LabelSearch;
}

QGridLayout *SearchBar::layoutInput() const
{
    return m_ui->layoutInput;
}

void SearchBar::shareRoomWithStroke(QWidget &strokePanel)
{
    new StrokeFieldRoom(*m_ui->EditID1, *m_ui->Edit_X, strokePanel, *m_ui->layoutInput);
}
