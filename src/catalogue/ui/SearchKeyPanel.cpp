/*
 * Builds a panel with a customer-number combo box between two legend labels and a documentation
 * button. The panel is inserted second in PanelSubTop's layout and stays hidden until setup
 * receives a search-key file. Choosing an entry looks its part number up in the catalogue, fills
 * the ID fields and shows the product through the callback. The documentation button opens the
 * current entry's link through a link label found by object name.
 */
#include "SearchKeyPanel.h"

#include "catalogue/ui/CatalogueView.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/LnkLabel.h"
#include "foundation/ui/OwnerDrawComboBox.h"

#include "ui_MainForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {
// An invalid colour leaves the palette untouched. Both the background role and Base are set, so
// labels and entry fields take the colour. Auto-fill makes a plain label actually paint its
// background.
void setBackground(QWidget *w, const QColor &c)
{
    if (!c.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

SearchKeyPanel::SearchKeyPanel(QWidget &window, Ui::MainForm &ui, CatalogueView &catalogue,
                               std::function<void(bool)> showProduct)
    : QObject(&window), m_ui(ui), m_catalogue(catalogue), m_showProduct(std::move(showProduct))
{
    setObjectName(QStringLiteral("SearchKeyPanel"));
    PanelAddSearchKey = new QWidget(ui.PanelSubTop);
    PanelAddSearchKey->setObjectName(QStringLiteral("PanelAddSearchKey"));
    auto *column = new QVBoxLayout(PanelAddSearchKey);
    column->setContentsMargins(2, 2, 2, 2);
    LabelCustNoLegend = new QLabel(PanelAddSearchKey);
    LabelCustNoLegend->setObjectName(QStringLiteral("LabelCustNoLegend"));
    LabelCustNoLegendSmall = new QLabel(PanelAddSearchKey);
    LabelCustNoLegendSmall->setObjectName(QStringLiteral("LabelCustNoLegendSmall"));
    for (QLabel *l : {LabelCustNoLegend, LabelCustNoLegendSmall})
        l->setFixedHeight(22);
    auto *row = new QHBoxLayout;
    CustNoCB = new TComboBox(PanelAddSearchKey);
    CustNoCB->setObjectName(QStringLiteral("CustNoCB"));
    CustNoCB->setMinimumWidth(220);
    BtnAddToAddSearchKey = new QToolButton(PanelAddSearchKey);
    BtnAddToAddSearchKey->setObjectName(QStringLiteral("BtnAddToAddSearchKey"));
    BtnAddToAddSearchKey->setText(QStringLiteral("+"));
    BtnAdditionalSearchDocumentation = new QPushButton(PanelAddSearchKey);
    BtnAdditionalSearchDocumentation->setObjectName(QStringLiteral("BtnAdditionalSearchDocumentation"));
    row->addWidget(CustNoCB, 1);
    row->addWidget(BtnAddToAddSearchKey);
    row->addWidget(BtnAdditionalSearchDocumentation);
    column->addWidget(LabelCustNoLegend);
    column->addLayout(row);
    column->addWidget(LabelCustNoLegendSmall);
    column->addStretch();
    // The panel is placed only when PanelSubTop has a box layout; otherwise it is created but
    // never laid out.
    if (auto *layout = qobject_cast<QBoxLayout *>(ui.PanelSubTop->layout()))
        layout->insertWidget(1, PanelAddSearchKey);
    PanelAddSearchKey->hide();

    // Three columns split at "|", with a line after the first two.
    CustNoCB->setOnDrawItem([this](QPainter *p, const QStyleOptionViewItem &opt,
                                   const QModelIndex &index) {
        const QRect r = opt.rect;
        p->fillRect(r, opt.state & QStyle::State_Selected ? opt.palette.highlight()
                                                          : opt.palette.base());
        const QString text = index.data().toString();
        // Column edges relative to the item's left. With widths 80 and 200, the three cells span x
        // 2 to 78, 82 to 198 and 202 to 1998. Tokens of GetToken are numbered from 1.
        const int edges[] = {0, m_colWidth1, m_colWidth2, 2000};
        for (int f = 0; f < 3; ++f) {
            const QRect cell(r.left() + edges[f] + 2, r.top(), edges[f + 1] - edges[f] - 4, r.height());
            p->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                        TextUtils::GetToken(text, u"|", f + 1).trimmed());
            // Divider lines stand only at the two inner edges.
            if (f < 2)
                p->drawLine(r.left() + edges[f + 1], r.top(), r.left() + edges[f + 1], r.bottom());
        }
    });
    connect(CustNoCB, &QComboBox::activated, this, &SearchKeyPanel::CustNoCBChange);
    connect(BtnAdditionalSearchDocumentation, &QPushButton::clicked, this,
            &SearchKeyPanel::BtnAdditionalSearchDocumentationClick);
}

void SearchKeyPanel::setup(const AddOn::Data &data)
{
    // Without a search-key file the panel hides, and the keys and entries from an earlier setup
    // are left as they were.
    if (!data.searchKeys) {
        PanelAddSearchKey->hide();
        return;
    }
    const AddOn::SearchKeyFile &s = *data.searchKeys;
    // Entries are added in key order, so a combo index is also an index into m_keys, which
    // CustNoCBChange and the documentation button rely on.
    m_keys = s.keys;
    m_colWidth1 = s.CustNoColWidth1;
    m_colWidth2 = s.CustNoColWidth2;
    LabelCustNoLegend->setText(u' ' + s.AdditionalSearchDescription);
    setBackground(LabelCustNoLegend, AddOn::toColor(s.BackColor));
    setBackground(LabelCustNoLegendSmall, AddOn::toColor(s.Color));
    BtnAdditionalSearchDocumentation->setText(s.Documentation);
    BtnAdditionalSearchDocumentation->setVisible(!s.Documentation.isEmpty());
    CustNoCB->clear();
    for (const AddOn::TAddSearchKey &k : m_keys)
        CustNoCB->addItem(k.boxItem());
    // No entry is preselected; the placeholder shows the description instead.
    CustNoCB->setCurrentIndex(-1);
    CustNoCB->setPlaceholderText(s.AdditionalSearchDescription);
    PanelAddSearchKey->show();
}

void SearchKeyPanel::CustNoCBChange(int index)
{
    if (index < 0 || index >= int(m_keys.size()))
        return;
    const AddOn::TAddSearchKey &k = m_keys[std::size_t(index)];
    // If the part number is not found, only ID1 is filled, and the chosen entry is selected again
    // before returning.
    if (!m_catalogue.FindAndFocusItemInProductList(k.PartNo, false, true)) {
        m_ui.EditID1->setText(k.ID1);
        if (m_showProduct)
            m_showProduct(true);
        CustNoCB->setCurrentIndex(index);
        return;
    }
    // If the part is found, ID1 keeps its current text when the key has none, and ID2 always takes
    // the key's value, even an empty one.
    m_ui.EditID1->setText(k.ID1.isEmpty() ? m_ui.EditID1->text() : k.ID1);
    m_ui.EditID2->setText(k.ID2);
    if (m_showProduct)
        m_showProduct(true);
}

void SearchKeyPanel::BtnAdditionalSearchDocumentationClick()
{
    const int i = CustNoCB->currentIndex();
    if (i < 0 || i >= int(m_keys.size()))
        return;
    // Looked up by object name anywhere in the window; without such a label the click does
    // nothing.
    auto *label = m_ui.PanelSubTop->window()->findChild<TLnkLabel *>(QStringLiteral("LnkLabelAddSearchKeyDocu"));
    if (!label)
        return;
    label->setLink({});
    label->setLink(m_keys[std::size_t(i)].DocuLink);
    // Runs only when the chosen key actually has a link.
    if (!label->Link().isEmpty())
        label->Execute();
}
