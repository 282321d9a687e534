/*
 * Two option dialogs that decide what a copy or export of products carries. TExportFormMulit
 * builds its controls on first use and keeps the caller's CopyOptions in m_stored. It shows them
 * as adjusted for the current RunSetup, which prepare sets, and reads back only boxes that are
 * enabled, so greyed boxes keep their stored value. TExportForm builds everything in its
 * constructor; every box, combo and list writes straight into m_options, and refresh pushes
 * m_options back into the controls with their signals blocked. Both close with done() and mrOk,
 * mrOutlook or mrWord, and clicks on some labels toggle a neighbouring box through the event
 * filters.
 */
#include "productinfo/ui/copy/ExportForms.h"

#include "ui_ExportForm.h"
#include "ui_ExportFormMulit.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// Both dialogs: the look of the option dialogs.
void fixLook(QDialog &d)
{
    // Font and text colours are set on the dialog itself, so every child control that does not set
    // its own inherits them.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    d.setFont(f);
    QPalette p = d.palette();
    p.setColor(QPalette::WindowText, QColor(0x37, 0x37, 0x37));
    p.setColor(QPalette::Text, QColor(0x37, 0x37, 0x37));
    d.setPalette(p);
}

// Only a left-button release counts, so presses and other buttons pass through the filters
// untouched.
bool isClick(QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
}

void setBox(QCheckBox *box, bool checked)
{
    // Blocking keeps a programmatic change from firing toggled. In TExportForm, toggled writes
    // m_options and calls refresh, which calls setBox again.
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

} // namespace

// ---------------------------------------------------------------- TExportFormMulit

TExportFormMulit::TExportFormMulit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportFormMulit"));
}

Ui::ExportFormMulit &TExportFormMulit::ui() const
{
    // ui() is const yet builds the controls on first call, so const readers such as boxes() and
    // options() may be the ones that create them.
    if (!m_ui)
        const_cast<TExportFormMulit *>(this)->makeControls();
    return *m_ui;
}

// The controls are made when the dialog is first needed, not with the main window: most runs
// never open it, and its two dozen boxes would hold up the window's first showing.
void TExportFormMulit::makeControls()
{
    // m_ui is set before setupUi, so the ui() calls inside setOptions below find it and do not
    // re-enter makeControls.
    m_ui = std::make_unique<Ui::ExportFormMulit>();
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(m_ui->ButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { done(mrOutlook); });
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { done(mrWord); });
    for (QWidget *w :
         {static_cast<QWidget *>(m_ui->LabelGreen), static_cast<QWidget *>(m_ui->LabelOrange),
          static_cast<QWidget *>(m_ui->LabelRed), static_cast<QWidget *>(m_ui->LabelStar)})
        w->installEventFilter(this);
    // Options handed to setOptions before the controls existed were only stored; this shows them.
    setOptions(m_stored);
    fixLook(*this);
    // Each side is 420 unless the contents need more. For example, a hint of 380 x 460 gives 420 x
    // 460.
    setFixedSize(QSize(420, 420).expandedTo(sizeHint())); // never smaller than its contents
}

void TExportFormMulit::setVisible(bool visible)
{
    // show() and exec() both pass through setVisible, so the controls exist before the dialog
    // first appears.
    if (visible)
        ui();
    QDialog::setVisible(visible);
}

TExportFormMulit::~TExportFormMulit() = default;

std::vector<std::pair<QCheckBox *, bool CopyOptions::*>> TExportFormMulit::boxes() const
{
    // Pairs each box with the CopyOptions member it mirrors, so setOptions and options() share one
    // table. The nine additional-information boxes are handled by index instead.
    Ui::ExportFormMulit &u = ui();
    return {{u.CB_Type, &CopyOptions::CB_Type},
            {u.CB_PartNo, &CopyOptions::CB_PartNo},
            {u.CB_Description, &CopyOptions::CB_Description},
            {u.CB_Symbol, &CopyOptions::CB_Symbol},
            {u.CB_Drawing, &CopyOptions::CB_Drawing},
            {u.CB_Doku, &CopyOptions::CB_Doku},
            {u.CB_Manual, &CopyOptions::CB_Manual},
            {u.CB_DataSheet, &CopyOptions::CB_DataSheet},
            {u.CB_Acc, &CopyOptions::CB_Acc},
            {u.CB_CAD, &CopyOptions::CB_CAD},
            {u.CB_Spare, &CopyOptions::CB_Spare},
            {u.CB_Add2Basket, &CopyOptions::CB_Add2Basket},
            {u.CB_EPLAN, &CopyOptions::CB_EPLAN},
            {u.CB_QuickData, &CopyOptions::CB_QuickData},
            {u.CB_PackagingUnit, &CopyOptions::CB_PackagingUnit},
            {u.CB_RelDataSheet, &CopyOptions::CB_RelDataSheet},
            {u.CBWithLineNumbers, &CopyOptions::CBWithLineNumbers},
            {u.CB_Star, &CopyOptions::CB_Star},
            {u.CB_ColourCodes, &CopyOptions::CB_ColourCodes}};
}

namespace {
std::array<QCheckBox *, 9> addInfoBoxes(Ui::ExportFormMulit &u)
{
    return {u.CB_AddInfo1Mulit, u.CB_AddInfo2Mulit, u.CB_AddInfo3Mulit,
            u.CB_AddInfo4Mulit, u.CB_AddInfo5Mulit, u.CB_AddInfo6Mulit,
            u.CB_AddInfo7Mulit, u.CB_AddInfo8Mulit, u.CB_AddInfo9Mulit};
}
} // namespace

void TExportFormMulit::setOptions(const CopyOptions &options)
{
    m_stored = options;
    // m_stored keeps the options as given; only the shown copy is adjusted by forRun for the row
    // count and single-product case.
    const CopyOptions shown = options.forRun(m_setup.selectedRows, m_setup.singleProduct);
    for (const auto &[box, flag] : boxes())
        setBox(box, shown.*flag);
    const auto info = addInfoBoxes(ui());
    for (std::size_t i = 0; i < 9; ++i)
        setBox(info[i], shown.CB_AddInfo[i]);
}

CopyOptions TExportFormMulit::options() const
{
    // Starting from m_stored means a disabled box, whatever forRun showed in it, leaves the stored
    // value untouched.
    CopyOptions o = m_stored;
    for (const auto &[box, flag] : boxes())
        if (box->isEnabled())
            o.*flag = box->isChecked();
    const auto info = addInfoBoxes(ui());
    for (std::size_t i = 0; i < 9; ++i)
        if (info[i]->isEnabled())
            o.CB_AddInfo[i] = info[i]->isChecked();
    return o;
}

void TExportFormMulit::prepare(const RunSetup &setup)
{
    // Read before m_setup changes, because the old setup's enabled states decide which boxes
    // count. The final setOptions then reapplies these values under the new setup.
    const CopyOptions current = options();
    m_setup = setup;
    Ui::ExportFormMulit &u = ui();
    // Above MaxRowsWithPictures selected rows, drawing, symbol and quick data are greyed, so they
    // keep their stored values.
    const bool many = setup.selectedRows > CopyOptions::MaxRowsWithPictures;
    for (QCheckBox *b : {u.CB_Drawing, u.CB_Symbol, u.CB_QuickData})
        b->setEnabled(!many);
    // Colour codes, star, line numbers and their legend labels apply only to a table of several
    // products. Type and description are also greyed for a single product.
    const bool table = !setup.singleProduct;
    for (QWidget *w :
         std::initializer_list<QWidget *>{u.CB_ColourCodes, u.LabelGreen, u.LabelOrange, u.LabelRed,
                                          u.LabelStar, u.CB_Star, u.CBWithLineNumbers})
        w->setVisible(table);
    // Forced boxes are greyed, so options() keeps the stored state for them.
    u.CB_ColourCodes->setEnabled(table);
    u.CB_Star->setEnabled(table);
    u.CBWithLineNumbers->setEnabled(table);
    u.CB_Type->setEnabled(table);
    u.CB_Description->setEnabled(table);

    setWindowTitle(setup.copyCaption);
    u.ButtonOK->setText(setup.copyCaption);
    u.GroupBoxLinks->setTitle(setup.linksCaption);
    u.CB_Drawing->setText(setup.photoCaption);
    u.CB_Symbol->setText(setup.symbolCaption);
    u.CB_Type->setText(setup.typeCaption);
    u.CB_PartNo->setText(setup.partNoCaption);
    u.CB_Description->setText(setup.descriptionCaption);
    u.CB_PackagingUnit->setText(setup.packingUnitCaption);
    const auto info = addInfoBoxes(u);
    for (std::size_t i = 0; i < 9; ++i) {
        info[i]->setText(setup.addInfoCaptions[i]);
        info[i]->setVisible(setup.addInfoShown[i]);
    }
    u.CB_Doku->setText(setup.docCaption);
    u.CB_Manual->setText(setup.manualCaption);
    u.CB_DataSheet->setText(setup.dataSheetCaption);
    u.CB_RelDataSheet->setText(setup.relDataSheetCaption);
    u.CB_Acc->setText(setup.accCaption);
    u.CB_CAD->setText(setup.cadCaption);
    u.CB_Spare->setText(setup.spareCaption);
    u.CB_Add2Basket->setText(setup.basketCaption);
    u.CB_QuickData->setText(setup.quickDataCaption);
    u.CBWithLineNumbers->setText(setup.lineNumbersCaption);
    setOptions(current);
}

bool TExportFormMulit::eventFilter(QObject *watched, QEvent *event)
{
    if (isClick(event)) {
        Ui::ExportFormMulit &u = ui();
        // Any filtered label other than LabelStar, meaning the green, orange and red legend
        // labels, toggles the colour-code box. The click is swallowed even when the box is
        // disabled.
        QCheckBox *box = watched == u.LabelStar ? u.CB_Star : u.CB_ColourCodes;
        if (box->isEnabled())
            box->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TExportForm

TExportForm::TExportForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ExportForm>())
{
    Ui::ExportForm &u = *m_ui;
    u.setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Each button shows what it hands the products to: a document, a mail, the clipboard or sheet.
    const struct {
        QPushButton *button;
        const char *themed;
        QStyle::StandardPixmap fallback;
    } pictures[] = {{u.ButtonWord, "x-office-document", QStyle::SP_FileIcon},
                    {u.ButtonOutlook, "mail-send", QStyle::SP_DialogYesButton},
                    {u.ButtonOK, "dialog-ok", QStyle::SP_DialogOkButton}};
    // Each button tries a themed icon first and falls back to the style's standard picture when
    // the theme lacks it.
    for (const auto &p : pictures)
        p.button->setIcon(QIcon::fromTheme(QString::fromLatin1(p.themed),
                                           style()->standardIcon(p.fallback, nullptr, this)));
    for (int i = 0; i < ExportOptions::LanguageCount; ++i)
        u.LB_LangPortal->addItem(ExportOptions::languagePortal(i));
    const std::array<QComboBox *, 4> combos = {u.AddLinkLanguage1, u.AddLinkLanguage2,
                                               u.AddLinkLanguage3, u.AddLinkLanguage4};
    const std::array<QCheckBox *, 4> languageBoxes = {u.CBAddLinkLanguage1, u.CBAddLinkLanguage2,
                                                      u.CBAddLinkLanguage3, u.CBAddLinkLanguage4};
    for (std::size_t row = 0; row < 4; ++row) {
        for (int i = 0; i < ExportOptions::LanguageCount; ++i)
            combos[row]->addItem(ExportOptions::languageEntry(i));
        // currentIndexChanged reports -1 when a combo is emptied; that value is not stored as a
        // language.
        connect(combos[row], &QComboBox::currentIndexChanged, this, [this, row](int index) {
            if (index >= 0)
                m_options.languageIndex[row] = index;
        });
        // Uses clicked, not toggled, so refresh's blocked setBox never reaches here. The row's
        // combo is enabled only while its box is on.
        connect(languageBoxes[row], &QCheckBox::clicked, this, [this, row, combos](bool on) {
            m_options.addLanguage[row] = on;
            combos[row]->setEnabled(on);
        });
    }

    for (const auto &[box, flag] : boxes()) {
        // The flag is copied into the capture because structured bindings cannot be captured
        // directly before C++20. Three flags go through setters that may change related options.
        // refresh then redraws everything, and its blocked setBox does not loop back here.
        connect(box, &QCheckBox::toggled, this, [this, flag = flag](bool on) {
            m_options.*flag = on;
            if (flag == &ExportOptions::CB_QuickData)
                m_options.setQuickData(on);
            else if (flag == &ExportOptions::CB_QuickData_SingleCell)
                m_options.setQuickDataSingleCell(on);
            else if (flag == &ExportOptions::CB_AllLinks)
                m_options.setAllLinks(on);
            refresh();
        });
    }
    connect(u.CheckBoxAllChecked, &QCheckBox::clicked, this, [this](bool on) {
        m_options.SetAllCombosTo(on);
        refresh();
    });

    connect(u.CBExport, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // The list's row order matches m_options.columns(), because rebuildLists fills it in that
        // order and move() reorders both together.
        m_options.setColumnChecked(m_ui->CBExport->row(item), item->checkState() == Qt::Checked);
        CheckForSelection();
    });
    connect(u.CBExport, &QListWidget::itemPressed, this, [this] {
        // Pressing an entry enables the move buttons; move() itself still checks for a selected
        // current row.
        m_ui->ButtonUp->setEnabled(true);
        m_ui->ButtonDown->setEnabled(true);
        CheckForSelection();
    });
    connect(u.ButtonUp, &QToolButton::clicked, this, [this] { move(-1); });
    connect(u.ButtonDown, &QToolButton::clicked, this, [this] { move(1); });
    // The whole line of a link entry acts as its box.
    connect(u.CBExportLinks, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int k = m_ui->CBExportLinks->row(item);
        // Rows outside the link kinds are ignored, so the index below stays within links.
        if (k < 0 || k >= ExportOptions::LinkKindCount)
            return;
        // The link items are not user-checkable (see rebuildLists), so this handler is the only
        // way their state changes; refresh then draws the new check mark.
        m_options.links[std::size_t(k)] = !m_options.links[std::size_t(k)];
        refresh();
    });

    connect(u.ButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(u.ButtonWord, &QPushButton::clicked, this, [this] { done(mrWord); });
    connect(u.ButtonOutlook, &QPushButton::clicked, this, [this] { done(mrOutlook); });
    for (QWidget *w : std::initializer_list<QWidget *>{u.ImageAsLink, u.Label13, u.Label1,
                                                       u.LabelOutdatedProductLegendSmall})
        w->installEventFilter(this);

    // A zero-width, fixed spacer after the buttons; centreButtons lets it expand.
    m_buttonsRight = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    u.layoutButtons->addSpacerItem(m_buttonsRight);

    rebuildLists();
    fixLook(*this);
    // Runs after the lists are filled and the font is set, so the scroll content is sized with its
    // final contents.
    scrollOptions();
    // Taken out of the layout so placeAllLinksBox can position it freely over the group's title.
    // The group's event filter re-places it whenever the group changes.
    u.layoutLinks->removeWidget(u.CB_AllLinks);
    fitLinkList();
    u.GBLinks->installEventFilter(this);
    placeAllLinksBox();
}

void TExportForm::scrollOptions()
{
    // The client area is fixed at 357 x 597, as the dialog was drawn for, so that it fits beside
    // the main window on a small screen. Our fonts and boxes need more room than that: the options
    // scroll inside it, and the buttons stay in sight at its foot.
    Ui::ExportForm &u = *m_ui;
    QBoxLayout *options = u.layoutExportForm;
    options->removeItem(u.layoutButtons);
    u.layoutButtons->setParent(nullptr);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ExportFormOptions"));
    content->setLayout(options); // takes the options' controls along
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ExportFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // The language lists show their entries in their opened list; closed they may be narrower.
    for (QComboBox *combo :
         {u.AddLinkLanguage1, u.AddLinkLanguage2, u.AddLinkLanguage3, u.AddLinkLanguage4}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
    }
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 8);
    u.layoutButtons->setContentsMargins(8, 0, 8, 0);
    frame->setSpacing(4);
    // Stretch 1 gives the scroll area all spare height, while the button row keeps its own height
    // at the foot with an 8-pixel bottom margin.
    frame->addWidget(scroll, 1);
    frame->addLayout(u.layoutButtons);
    setFixedSize(357, 597);
}

void TExportForm::fitLinkList()
{
    // The link list takes the group's whole width, with the QR and language rows under it, so
    // that every caption shows whole with its "*" in the dialog's fixed width; it is as tall as
    // its twelve entries.
    QListWidget *links = m_ui->CBExportLinks;
    // Frame top and bottom plus each row's hint. For example, a 1-pixel frame and twelve rows of
    // 16 give 2 + 192 = 194, with no scrolling inside the list.
    int height = 2 * links->frameWidth();
    for (int k = 0; k < links->count(); ++k)
        height += links->sizeHintForRow(k);
    links->setFixedHeight(height);
}

void TExportForm::placeAllLinksBox()
{
    // The box stands in the group's caption line, in the room the caption's leading blanks leave
    // before the word.
    QGroupBox *group = m_ui->GBLinks;
    QCheckBox *box = m_ui->CB_AllLinks;
    // The option mirrors the group's title, alignment and subcontrols, so the style returns the
    // rectangle where it actually draws the title.
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    opt.textAlignment = group->alignment();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label =
        group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    const QSize size = box->sizeHint();
    // Centred on the title line, shifted down 1 pixel and never above the top. For example, a
    // title centre at y 7 and a box height of 13 give 7 - 6 + 1 = 2.
    box->setGeometry(label.left(), std::max(0, label.center().y() - size.height() / 2 + 1),
                     size.width(), size.height());
    // Raised so the group's other children, laid out later, do not cover it.
    box->raise();
}

TExportForm::~TExportForm() = default;

void TExportForm::centreButtons(bool centred)
{
    // Expanding lets the spacer take a share of the free width, while Fixed at zero takes none.
    // invalidate makes the layout apply the change at once.
    m_buttonsRight->changeSize(0, 0, centred ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                               QSizePolicy::Minimum);
    m_ui->layoutButtons->invalidate();
}

std::vector<std::pair<QCheckBox *, bool ExportOptions::*>> TExportForm::boxes() const
{
    Ui::ExportForm &u = *m_ui;
    return {{u.CB_Photo, &ExportOptions::CB_Photo},
            {u.CB_Drawing, &ExportOptions::CB_Drawing},
            {u.CB_Symbol, &ExportOptions::CB_Symbol},
            {u.CB_AsLinks, &ExportOptions::CB_AsLinks},
            {u.CBQRCodeTypeWanted, &ExportOptions::CBQRCodeTypeWanted},
            {u.CBQRCodePartNoWanted, &ExportOptions::CBQRCodePartNoWanted},
            {u.CBMultiLine, &ExportOptions::CBMultiLine},
            {u.CB_QuickData, &ExportOptions::CB_QuickData},
            {u.CB_QuickData_SingleCell, &ExportOptions::CB_QuickData_SingleCell},
            {u.CB_AllLinks, &ExportOptions::CB_AllLinks},
            {u.CBQRCodeLinksWanted, &ExportOptions::CBQRCodeLinksWanted},
            {u.CBTypeLink, &ExportOptions::CBTypeLink},
            {u.CBWithTableHeader, &ExportOptions::CBWithTableHeader},
            {u.CBWithLineNumbers, &ExportOptions::CBWithLineNumbers},
            {u.CB_ColourCodes, &ExportOptions::CB_ColourCodes},
            {u.CBSelItemsOnly, &ExportOptions::CBSelItemsOnly}};
}

void TExportForm::setLinkCaptions(const std::array<QString, ExportOptions::LinkKindCount> &c)
{
    m_linkCaptions = c;
    rebuildLists();
}

void TExportForm::rebuildLists()
{
    Ui::ExportForm &u = *m_ui;
    {
        // Blocked so that clearing and refilling does not fire itemChanged and write back into
        // m_options.
        const QSignalBlocker block(u.CBExport);
        u.CBExport->clear();
        for (const ExportOptions::Column &c : m_options.columns()) {
            auto *item = new QListWidgetItem(m_options.caption(c.number), u.CBExport);
            item->setData(Qt::UserRole, c.number);
            // Disabled columns stay listed and selectable but cannot be checked.
            Qt::ItemFlags flags = Qt::ItemIsSelectable;
            if (c.enabled)
                flags |= Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
            item->setFlags(flags);
            item->setCheckState(c.checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    {
        const QSignalBlocker block(u.CBExportLinks);
        u.CBExportLinks->clear();
        for (int k = 0; k < ExportOptions::LinkKindCount; ++k) {
            auto *item = new QListWidgetItem(m_linkCaptions[std::size_t(k)], u.CBExportLinks);
            // Only enabled and selectable: the check state comes from m_options.links, and
            // itemClicked toggles it.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setCheckState(m_options.links[std::size_t(k)] ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TExportForm::refresh()
{
    Ui::ExportForm &u = *m_ui;
    for (const auto &[box, flag] : boxes())
        setBox(box, m_options.*flag);
    const std::array<QComboBox *, 4> combos = {u.AddLinkLanguage1, u.AddLinkLanguage2,
                                               u.AddLinkLanguage3, u.AddLinkLanguage4};
    const std::array<QCheckBox *, 4> languageBoxes = {u.CBAddLinkLanguage1, u.CBAddLinkLanguage2,
                                                      u.CBAddLinkLanguage3, u.CBAddLinkLanguage4};
    for (int row = 0; row < 4; ++row) {
        const std::size_t r = std::size_t(row);
        setBox(languageBoxes[r], m_options.addLanguage[r]);
        // Blocked so that setting the index does not run the index handler and write the same
        // value back.
        const QSignalBlocker block(combos[r]);
        combos[r]->setCurrentIndex(m_options.language(row));
        combos[r]->setEnabled(m_options.addLanguage[r]);
    }
    {
        const QSignalBlocker block(u.CBExport);
        const auto &cols = m_options.columns();
        // Bounded by both counts, in case the list and the options hold different numbers of
        // columns.
        for (int i = 0; i < u.CBExport->count() && i < int(cols.size()); ++i)
            u.CBExport->item(i)->setCheckState(cols[std::size_t(i)].checked ? Qt::Checked
                                                                            : Qt::Unchecked);
    }
    // rebuildLists fills this list with exactly LinkKindCount entries, so k stays inside links.
    for (int k = 0; k < u.CBExportLinks->count(); ++k)
        u.CBExportLinks->item(k)->setCheckState(m_options.links[std::size_t(k)] ? Qt::Checked
                                                                                : Qt::Unchecked);
    CheckForSelection();
}

void TExportForm::CheckForSelection()
{
    // The "all" box only reflects the options; it is blocked so this does not trigger
    // SetAllCombosTo.
    setBox(m_ui->CheckBoxAllChecked, m_options.allChecked());
}

void TExportForm::move(int delta)
{
    QListWidget *list = m_ui->CBExport;
    const int pos = list->currentRow();
    // Moves only a current row that is also selected, and only when m_options accepts the move, so
    // the list and the options never disagree.
    if (pos < 0 || !list->currentItem() || !list->currentItem()->isSelected())
        return;
    if (!(delta < 0 ? m_options.moveUp(pos) : m_options.moveDown(pos)))
        return;
    const QSignalBlocker block(list);
    // For example, pos 3 with delta -1 moves the item from row 3 to row 2 and makes row 2 current.
    // The signals are blocked, so itemChanged does not fire.
    QListWidgetItem *item = list->takeItem(pos);
    list->insertItem(pos + delta, item);
    list->setCurrentRow(pos + delta);
}

void TExportForm::showEvent(QShowEvent *event)
{
    // Every showing redraws the controls from m_options, which may have changed while the dialog
    // was hidden.
    refresh();
    QDialog::showEvent(event);
}

bool TExportForm::eventFilter(QObject *watched, QEvent *event)
{
    // For the links group, the filter only re-places the "all links" box and returns false, so the
    // group still handles resize, font, style and show events itself.
    if (watched == m_ui->GBLinks) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
            event->type() == QEvent::StyleChange || event->type() == QEvent::Show)
            placeAllLinksBox();
        return false;
    }
    if (isClick(event)) {
        // The picture label toggles "as links"; the other filtered labels toggle colour codes.
        // Neither checks whether the box is enabled, and the click is swallowed.
        if (watched == m_ui->ImageAsLink)
            m_ui->CB_AsLinks->toggle();
        else
            m_ui->CB_ColourCodes->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
