/*
 * Builds the customer search-key panel under the search bar's input fields and fills it from
 * add-on data in setup. The panel holds a caption, a combo box of keys drawn in three columns, an
 * add button and a documentation button. Choosing a key, by activation or by Return, finds its
 * part number in the catalogue list and fills the input fields from the key. The add button opens
 * the TAdd2AdditionalSearchKeyForm filled from the focused row and the chosen key, then writes the
 * key and each changed filter membership to the add-on files in the folder given to setup. keys,
 * keysWhere, select and pictureKey let other parts read the keys and pick one; m_keys points into
 * the data that m_keysData holds.
 */
#include "catalogue/ui/search/SearchKeyPanel.h"

#include "catalogue/AddOnWriter.h"
#include "catalogue/ProductDisplay.h"
#include "catalogue/ProductList.h"
#include "catalogue/SearchHistory.h"
#include "catalogue/Stroke.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ColourLegend.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/Add2AdditionalSearchKeyForm.h"
#include "catalogue/ui/search/SearchBar.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/FileUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "foundation/ui/controls/OwnerDrawComboBox.h"
#include "shell/InterfaceLanguage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {
// The items of the key box, made as the list shows them: a key file may hold millions.
class KeyBoxModel final : public QAbstractListModel {
public:
    // Holds the add-on data by shared pointer so the key store the rows come from lives as long as
    // the model.
    KeyBoxModel(std::shared_ptr<const AddOn::Data> data, QObject *parent)
        : QAbstractListModel(parent), m_data(std::move(data))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: one row per key, and no children under any row.
        return parent.isValid() ? 0 : int(m_data->searchKeys->keys.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display and edit roles answer, each with the key's box item; any other role
        // gets an empty value.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_data->searchKeys->keys.boxItem(std::size_t(index.row()));
    }

private:
    std::shared_ptr<const AddOn::Data> m_data;
};

// An invalid colour leaves the widget as it is. The colour goes to both the background role and
// Base, and auto-fill is set so that a label paints its background at all.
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

SearchKeyPanel::SearchKeyPanel(QWidget &window, CatalogueView &catalogue, ProductDisplay &display,
                               TAdd2AdditionalSearchKeyForm &dialog, UserPrompts &prompts,
                               SearchKeyPanelPeers peers)
    : QObject(&window), m_catalogue(catalogue), m_display(display), m_prompts(prompts),
      m_shown(peers.shown), m_docuLink(peers.docuLink), m_legend(peers.legend),
      m_language(peers.language), m_dialog(&dialog)
{
    setObjectName(QStringLiteral("SearchKeyPanel"));
    PanelAddSearchKey = new QWidget(&catalogue.searchBar());
    PanelAddSearchKey->setObjectName(QStringLiteral("PanelAddSearchKey"));
    auto *column = new QVBoxLayout(PanelAddSearchKey);
    column->setContentsMargins(2, 2, 2, 2);
    // The panel's own caption and colour strip; the list's colour legend has the legend labels.
    LabelAddSearchKeyCaption = new QLabel(PanelAddSearchKey);
    LabelAddSearchKeyCaption->setObjectName(QStringLiteral("LabelAddSearchKeyCaption"));
    LabelAddSearchKeyMark = new QLabel(PanelAddSearchKey);
    LabelAddSearchKeyMark->setObjectName(QStringLiteral("LabelAddSearchKeyMark"));
    for (QLabel *l : {LabelAddSearchKeyCaption, LabelAddSearchKeyMark})
        l->setFixedHeight(22);
    auto *row = new QHBoxLayout;
    CustNoCB = new TComboBox(PanelAddSearchKey);
    CustNoCB->setObjectName(QStringLiteral("CustNoCB"));
    CustNoCB->setMinimumWidth(220);
    BtnAddToAddSearchKey = new QToolButton(PanelAddSearchKey);
    BtnAddToAddSearchKey->setObjectName(QStringLiteral("BtnAddToAddSearchKey"));
    BtnAddToAddSearchKey->setText(QStringLiteral("+"));
    BtnAdditionalSearchDocumentation = new QPushButton(PanelAddSearchKey);
    BtnAdditionalSearchDocumentation->setObjectName(
        QStringLiteral("BtnAdditionalSearchDocumentation"));
    row->addWidget(CustNoCB, 1);
    row->addWidget(BtnAddToAddSearchKey);
    row->addWidget(BtnAdditionalSearchDocumentation);
    column->addWidget(LabelAddSearchKeyCaption);
    column->addLayout(row);
    column->addWidget(LabelAddSearchKeyMark);
    column->addStretch();
    // Under the input fields: beside them it widened the window past the screens users start on.
    QGridLayout *grid = catalogue.searchBar().layoutInput();
    // The panel takes a new row below the existing ones and spans every column; it stays hidden
    // until setup finds a key file.
    grid->addWidget(PanelAddSearchKey, grid->rowCount(), 0, 1, grid->columnCount());
    PanelAddSearchKey->hide();

    // Three columns split at "|", with a line after the first two.
    CustNoCB->setOnDrawItem([this](QPainter *p, const QStyleOptionViewItem &opt,
                                   const QModelIndex &index) {
        const QRect r = opt.rect;
        p->fillRect(r, opt.state & QStyle::State_Selected ? opt.palette.highlight()
                                                          : opt.palette.base());
        const QString text = index.data().toString();
        // Column edges in pixels from the item's left. With widths 120 and 260 the cells start at
        // 2, 122 and 262, the first two being 116 and 136 wide, and the lines fall at 120 and 260.
        const int edges[] = {0, m_colWidth1, m_colWidth2, 2000};
        for (int f = 0; f < 3; ++f) {
            const QRect cell(r.left() + edges[f] + 2, r.top(), edges[f + 1] - edges[f] - 4,
                             r.height());
            // GetToken counts from one, so cell f shows the text's token f + 1.
            p->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                        TextUtils::GetToken(text, u"|", f + 1).trimmed());
            if (f < 2)
                p->drawLine(r.left() + edges[f + 1], r.top(), r.left() + edges[f + 1], r.bottom());
        }
    });
    // activated fires only on the user's choice, so setCurrentIndex in select and setup starts no
    // search.
    connect(CustNoCB, &QComboBox::activated, this, &SearchKeyPanel::CustNoCBChange);
    CustNoCB->installEventFilter(this);
    connect(BtnAdditionalSearchDocumentation, &QPushButton::clicked, this,
            &SearchKeyPanel::BtnAdditionalSearchDocumentationClick);
    // The documentation button's link menu, as every link of the window has one.
    auto *linkMenu = new QMenu(BtnAdditionalSearchDocumentation);
    linkMenu->setObjectName(QStringLiteral("PopupMenuAdditionalSearchLink"));
    Copy_AdditionalSearchLink = linkMenu->addAction(QStringLiteral("Copy"));
    Copy_AdditionalSearchLink->setObjectName(QStringLiteral("Copy_AdditionalSearchLink"));
    connect(Copy_AdditionalSearchLink, &QAction::triggered, this,
            &SearchKeyPanel::Copy_AdditionalSearchLinkClick);
    BtnAdditionalSearchDocumentation->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens where the button was right-clicked, mapped to screen coordinates.
    connect(BtnAdditionalSearchDocumentation, &QWidget::customContextMenuRequested, linkMenu,
            [this, linkMenu](const QPoint &at) {
                linkMenu->popup(BtnAdditionalSearchDocumentation->mapToGlobal(at));
            });
    connect(BtnAddToAddSearchKey, &QToolButton::clicked, this,
            &SearchKeyPanel::BtnAddToAddSearchKeyClick);
}

void SearchKeyPanel::setup(std::shared_ptr<const AddOn::Data> data, const QString &folder)
{
    m_data = std::move(data);
    m_folder = folder;
    // Without data or without a key file the panel is hidden and the box keeps its model.
    if (!m_data || !m_data->searchKeys) {
        PanelAddSearchKey->hide();
        return;
    }
    const AddOn::SearchKeyFile &s = *m_data->searchKeys;
    // m_keysData keeps the data alive that m_keys points into.
    m_keysData = m_data;
    m_keys = &s.keys;
    m_colWidth1 = s.CustNoColWidth1;
    m_colWidth2 = s.CustNoColWidth2;
    // One line in its fixed height, whatever breaks the file's caption holds.
    LabelAddSearchKeyCaption->setText(u' ' +
                                      TextUtils::shownOnOneLine(s.AdditionalSearchDescription));
    setBackground(LabelAddSearchKeyCaption, AddOn::toColor(s.BackColor));
    setBackground(LabelAddSearchKeyMark, AddOn::toColor(s.Color));
    BtnAdditionalSearchDocumentation->setText(s.Documentation);
    BtnAdditionalSearchDocumentation->setVisible(!s.Documentation.isEmpty());
    CustNoCB->setModel(new KeyBoxModel(m_data, CustNoCB)); // the box frees the one before
    // The third column starts at the second width and runs as far as its longest text.
    const QFontMetrics metrics(CustNoCB->view()->font());
    const AddOn::SearchKeyStore &keys = s.keys;
    // The widest trimmed second code in the list's font; the popup adds the two-pixel left inset
    // and four pixels of padding after the second edge. With a second width of 260 and a widest
    // code of 80, the popup is 346 wide.
    const int third = TComboBox::widestText(
        qsizetype(keys.size()), [&keys](qsizetype i) { return keys.ID2(std::size_t(i)).size(); },
        [&keys](qsizetype i) { return keys.ID2(std::size_t(i)).trimmed(); }, metrics);
    CustNoCB->setPopupContentWidth(m_colWidth2 + 2 + third + 4);
    // No key is chosen at first, so the box shows the placeholder.
    CustNoCB->setCurrentIndex(-1);
    CustNoCB->setPlaceholderText(TextUtils::shownOnOneLine(s.AdditionalSearchDescription));
    PanelAddSearchKey->show();
}

void SearchKeyPanel::CustNoCBChange(int index)
{
    // An index of -1 or one past the keys does nothing.
    if (!m_keys || index < 0 || index >= int(m_keys->size()))
        return;
    // Multi-select is left before the list is searched.
    m_catalogue.multiSelect()->leave();
    const AddOn::TAddSearchKey k = m_keys->at(std::size_t(index));
    // When the key's part number is not in the list, the first field gets the key's first code, or
    // the shown product's type code when the key has none. The box is set back to the key.
    if (!m_catalogue.FindAndFocusItemInProductList(k.PartNo, false, true)) {
        m_catalogue.searchBar().EditID1()->setText(k.ID1.isEmpty() ? m_shown.shownProduct().typeCode
                                                                   : k.ID1);
        m_display.ShowProductInformation(true);
        CustNoCB->setCurrentIndex(index);
        return;
    }
    const std::shared_ptr<const ProductList> list = m_catalogue.productList();
    const int found = m_catalogue.currentRow();
    m_catalogue.searchBar().EditID1()->setText(k.ID1);
    m_catalogue.searchBar().EditID2()->setText(k.ID2);
    // The stroke is taken from the key's first code.
    m_catalogue.searchBar().Edit_X()->setText(Stroke::GetXLengthFromType(k.ID1));
    // A configurable product: the key's own variant row, when the list has one.
    if (found >= 0 && list->row(found).BTN_ == u"F") {
        m_catalogue.clearSelection();
        if (!k.ID2.isEmpty()) {
            Q_EMIT idCodeSearchRequested(k.ID1 + u'|' + k.ID2);
        } else {
            m_catalogue.FindAndFocusItemInProductList(k.ID1, false, true);
        }
    }
    m_display.ShowProductInformation(true);
}

bool SearchKeyPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CustNoCB && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With the list open, Return picks from it (and the box reports the choice).
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !CustNoCB->view()->isVisible()) {
            CustNoCBKeyDown();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SearchKeyPanel::CustNoCBKeyDown()
{
    const int index = CustNoCB->currentIndex();
    // An editable box first shows the current item's text, so the edit text matches the key that
    // is applied.
    if (CustNoCB->isEditable() && index >= 0)
        CustNoCB->setEditText(CustNoCB->itemText(index));
    CustNoCBChange(index);
}

// True while the focus is on the box or inside it, such as on its line edit, and the popup is
// closed; with the popup open Return belongs to the list.
bool SearchKeyPanel::ownsReturnKey(const QWidget *focus) const
{
    return focus && (focus == CustNoCB || CustNoCB->isAncestorOf(focus)) &&
           !CustNoCB->view()->isVisible();
}

QString SearchKeyPanel::languageText(int line) const
{
    return m_language ? m_language->texts().line(line) : QString();
}

TLnkLabel *SearchKeyPanel::chosenKeyDocuLink()
{
    const int i = CustNoCB->currentIndex();
    // No key chosen, or an index out of range, gives null.
    if (!m_keys || i < 0 || i >= int(m_keys->size()))
        return nullptr;
    m_docuLink.setLink({});
    m_docuLink.setLink(m_keys->at(std::size_t(i)).DocuLink);
    // A key without a link also gives null, so neither the button nor the copy acts.
    return m_docuLink.Link().isEmpty() ? nullptr : &m_docuLink;
}

void SearchKeyPanel::BtnAdditionalSearchDocumentationClick()
{
    if (TLnkLabel *label = chosenKeyDocuLink())
        label->Execute();
}

void SearchKeyPanel::Copy_AdditionalSearchLinkClick()
{
    // Marked as the program's own copy: the clipboard search leaves it alone.
    if (TLnkLabel *label = chosenKeyDocuLink())
        QtClipboardAccess().setMimeData(makeOwnMimeData(label->ResolvePath(), {}));
}

void SearchKeyPanel::BtnAddToAddSearchKeyClick()
{
    TAdd2AdditionalSearchKeyForm *form = m_dialog;
    const TListData *focused = m_catalogue.focusedRecord(); // an accessory row too
    // Nothing opens without a form, add-on data or a focused row, nor for an accessory category
    // row.
    if (!form || !m_data || !focused || focused->IsAccCategory)
        return;
    const TListData row = *focused;
    // The list's own row of the product: an accessory row's filter marks are its product's.
    const int r = m_catalogue.currentRow() >= 0
                      ? m_catalogue.currentRow()
                      : m_catalogue.productList()->indexOfPartNo(row.PARTNO_.toString());
    TAdd2AdditionalSearchKeyForm &f = *form;
    const int index = CustNoCB->currentIndex();
    // A key chosen in the box is edited; otherwise the dialog starts empty for a new key.
    const bool editing = m_keys && index >= 0 && index < int(m_keys->size());
    const AddOn::TAddSearchKey k =
        editing ? m_keys->at(std::size_t(index)) : AddOn::TAddSearchKey();
    f.EditCustDocURL->setText(k.DocuLink);
    f.EditCustPartNo->setText(k.CustPartNo);
    for (int n = 0; n < 4; ++n)
        f.EditAddInfo[std::size_t(n)]->setText(
            QStringList{k.AddInfo1, k.AddInfo2, k.AddInfo3, k.AddInfo4}[n]);
    f.EditPathToPhoto->setText(k.PicFileName);
    f.EditPathToSymbol->setText(k.SymFileName);
    // Editing a key offers the test of its link even before one is typed; a new key's test waits
    // for a link.
    f.ButtonTestURL->setEnabled(editing);

    const bool configurable = row.BTN_ == u"F";
    // The stroke field shows with the detail panel's stroke row.
    const bool strokeShown = m_catalogue.searchBar().Edit_X()->isVisible();
    // Photo, symbol and additional-information fields show only for a configurable product or
    // while the stroke field shows.
    const bool special = configurable || strokeShown;
    for (int n = 0; n < 4; ++n) {
        // Information files 1 to 4 feed dialog fields 0 to 3; a missing file leaves its label
        // empty and its field hidden.
        const auto &file = m_data->addInfo[std::size_t(n + 1)];
        f.LabelAddInfo[std::size_t(n)]->setText(file ? file->AdditionalInformationDescription
                                                     : QString());
        f.LabelAddInfo[std::size_t(n)]->setVisible(file && special);
        f.EditAddInfo[std::size_t(n)]->setVisible(file && special);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{f.LabelPhoto, f.LabelSymbol,
                                                       f.EditPathToPhoto, f.EditPathToSymbol})
        w->setVisible(special);
    f.EditKavroPartNo->setText(row.PARTNO_);
    // The shown type code: a stroke product's carries its stroke, not the row's template.
    f.EditCustID1->setText(configurable ? m_catalogue.searchBar().EditID1()->text()
                                        : m_shown.shownProduct().typeCode);
    f.EditCustID2->setText(m_catalogue.searchBar().EditID2()->isVisible()
                               ? m_catalogue.searchBar().EditID2()->text()
                               : QString());
    f.EditCustID2->setVisible(m_catalogue.searchBar().EditID2()->isVisible());
    f.LabelCustID2->setVisible(m_catalogue.searchBar().EditID2()->isVisible());
    const QString description =
        m_data->searchKeys ? m_data->searchKeys->AdditionalSearchDescription : QString();
    f.LabelCustPartNo->setText(description);
    // Editing confirms with the settings dialog's OK; a new key is added with the language's Add.
    if (f.ButtonAdd->text() != settingsOkCaption())
        m_addCaption = f.ButtonAdd->text();
    f.ButtonAdd->setText(editing ? settingsOkCaption() : m_addCaption);
    f.setWindowTitle(f.ButtonAdd->text() + u' ' + description);
    f.LabelPleaseNote->setText(settingsHint());
    f.LabelLinkToDocumentation->setText(languageText(17)); // the documentation button's
    f.LabelPhoto->setText(languageText(21));
    f.LabelSymbol->setText(languageText(23));
    const QAbstractItemModel *columns = m_catalogue.productListView().model();
    // List columns 1 and 2 name the type code and the part number labels.
    const QString typeHeader = columns->headerData(1, Qt::Horizontal).toString();
    f.LabelKavroPartNo->setText(u"Kavro " + columns->headerData(2, Qt::Horizontal).toString());
    f.LabelCustID1->setText(configurable ? QStringLiteral("Kavro ID1")
                            : strokeShown
                                ? typeHeader + u" +" +
                                      (m_language ? m_language->texts().xStroke() : QString())
                                : typeHeader);
    // The customer part number field takes the legend's background colour.
    if (const QLabel *legend = m_legend.LabelCustNoLegend) {
        QPalette p = f.EditCustPartNo->palette();
        p.setColor(QPalette::Base, legend->palette().color(legend->backgroundRole()));
        f.EditCustPartNo->setPalette(p);
    }
    // Filters 1 to 9 map to boxes 0 to 8; only filters that allow editing show, each checked as
    // the focused row is marked.
    for (int n = 1; n <= 9; ++n) {
        const auto &filter = m_data->filters[std::size_t(n)];
        const bool editable = filter && filter->AllowEdit;
        QCheckBox *box = f.Filter[std::size_t(n - 1)];
        QLabel *label = f.LabelFilter[std::size_t(n - 1)];
        box->setVisible(editable);
        label->setVisible(editable);
        if (!editable)
            continue;
        label->setText(filter->FilterDescriptionShort);
        QPalette p = label->palette();
        if (const QColor c = AddOn::toColor(filter->color); c.isValid())
            p.setColor(QPalette::WindowText, c);
        label->setPalette(p);
        box->setToolTip(filter->FilterDescriptionLong);
        label->setToolTip(filter->FilterDescriptionLong);
        box->setChecked(row.Filter_[std::size_t(n - 1)]);
    }
    f.ButtonAdd->setEnabled(false);

    // A cancelled dialog writes nothing.
    if (m_prompts.exec(f) != QDialog::Accepted)
        return;
    // The key goes into the file the start read: the folder is listed without regard to letter
    // case, so its name may differ in case from the one the dialog would guess. A file gone since
    // is told with the other write failures.
    const QString keyFile =
        m_data->searchKeys ? m_folder + m_data->searchKeys->fileName : QString();
    // The key is written only with a customer part number and a known key file. When editing, the
    // old customer part number goes with it; a new key passes none.
    if (!f.EditCustPartNo->text().isEmpty() && !keyFile.isEmpty()) {
        AddOn::TAddSearchKey out;
        out.CustPartNo = f.EditCustPartNo->text();
        out.PartNo = f.EditKavroPartNo->text();
        out.ID1 = f.EditCustID1->text();
        out.ID2 = f.EditCustID2->text();
        out.DocuLink = f.EditCustDocURL->text();
        out.PicFileName = f.EditPathToPhoto->text();
        out.SymFileName = f.EditPathToSymbol->text();
        out.AddInfo1 = f.EditAddInfo[0]->text();
        out.AddInfo2 = f.EditAddInfo[1]->text();
        out.AddInfo3 = f.EditAddInfo[2]->text();
        out.AddInfo4 = f.EditAddInfo[3]->text();
        const AddOn::WriteResult w = AddOn::writeSearchKey(
            keyFile, out, editing ? std::optional<QString>(k.CustPartNo) : std::nullopt);
        // A failed write ends the command: no filter file is changed after it.
        if (!w.ok) {
            m_prompts.warning(QStringLiteral("Information"), w.error);
            return;
        }
    }
    // Only changed marks of editable filters with an existing file are written. A failed filter
    // write warns and the loop goes on to the next filter.
    for (int n = 1; n <= 9; ++n) {
        const auto &filter = m_data->filters[std::size_t(n)];
        const bool checked = f.Filter[std::size_t(n - 1)]->isChecked();
        if (!filter || !filter->AllowEdit || checked == row.Filter_[std::size_t(n - 1)])
            continue;
        const QString path = m_folder + filter->fileName;
        if (!FileUtils::isRegularFile(path))
            continue;
        const AddOn::WriteResult w = AddOn::setFilterMembership(path, row.PARTNO_, checked);
        if (!w.ok)
            m_prompts.warning(QStringLiteral("Information"), w.error);
        else if (r >= 0) {
            m_catalogue.listForVisibility()->setFilterFlag(r, n - 1, checked);
            // The row shows its new mark at once, not at the next repaint.
            m_catalogue.model()->rowChanged(int(r));
        }
    }
}

// The settings dialog's OK and its restart notice, as the language names them.
QString SearchKeyPanel::settingsOkCaption() const
{
    const QString ok = languageText(42);
    return ok.isEmpty() ? QStringLiteral("OK") : ok;
}

QString SearchKeyPanel::settingsHint() const
{
    return languageText(165);
}

bool SearchKeyPanel::shown() const
{
    // isHidden, not isVisible, so the answer does not depend on whether the window itself shows.
    return PanelAddSearchKey && !PanelAddSearchKey->isHidden();
}

// Copies every key in store order; for searching, keysWhere avoids this copy.
std::vector<CustomerSearchKey> SearchKeyPanel::keys() const
{
    std::vector<CustomerSearchKey> out;
    if (!m_keys)
        return out;
    out.reserve(m_keys->size());
    for (std::size_t i = 0; i < m_keys->size(); ++i)
        out.push_back({m_keys->PartNo(i), m_keys->CustPartNo(i), m_keys->ID1(i), m_keys->ID2(i)});
    return out;
}

std::vector<std::pair<int, CustomerSearchKey>>
SearchKeyPanel::keysWhere(const KeyMatch &match) const
{
    // One key at a time from the store: a copy of every key would cost a file of millions of
    // keys many times its size at each copy the monitor sees.
    std::vector<std::pair<int, CustomerSearchKey>> out;
    if (!m_keys)
        return out;
    for (std::size_t i = 0; i < m_keys->size(); ++i)
        if (match(m_keys->CustPartNo(i), m_keys->ID1(i)))
            out.emplace_back(int(i), CustomerSearchKey{m_keys->PartNo(i), m_keys->CustPartNo(i),
                                                       m_keys->ID1(i), m_keys->ID2(i)});
    return out;
}

// Fills the box and the fields without starting a search. A key without a first code puts its part
// number in the first field.
void SearchKeyPanel::select(int index)
{
    if (!m_keys || index < 0 || index >= int(m_keys->size()))
        return;
    const AddOn::TAddSearchKey k = m_keys->at(std::size_t(index));
    CustNoCB->setCurrentIndex(index);
    m_catalogue.searchBar().EditID1()->setText(k.ID1.isEmpty() ? k.PartNo : k.ID1);
    // A key without a second code empties the field: an earlier key's code would go with this
    // key's product into lists and links.
    m_catalogue.searchBar().EditID2()->setText(k.ID2);
    m_catalogue.searchBar().Edit_X()->setText(Stroke::GetXLengthFromType(k.ID1));
}

std::optional<AddOn::TAddSearchKey> SearchKeyPanel::pictureKey() const
{
    const int i = CustNoCB->currentIndex();
    // A key comes back only while the panel shows and the index is above zero and within the keys.
    if (!m_keys || !shown() || i <= 0 || i >= int(m_keys->size()))
        return std::nullopt;
    return m_keys->at(std::size_t(i));
}
