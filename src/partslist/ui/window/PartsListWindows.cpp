/*
 * Builds the parts-list window's dialogs in code: the paste-to-add dialog, the steps dialog for
 * the order platform's basket, the dialog that clears chosen lists, and the row editor. Each
 * constructor makes its widgets through named(), lays them out and wires their signals. The
 * quick-add dialog keeps its example labels, enabled boxes and Add button in step with the chosen
 * layout and separator through RBChange and CB_Click, and options() reads the same boxes back. The
 * steps dialog fills and lays out its texts in prepare() before it is shown, and the editor turns
 * Return into a move to the next field.
 */
#include "partslist/ui/window/PartsListWindows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a W child of parent with the Latin-1 name as its object name; the text is applied only to
// buttons and labels, since if constexpr keeps setText out of other widget types, so a default
// empty text leaves an empty caption.
template <class W> W *named(QWidget *parent, const char *name, const QString &text = {})
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>)
        w->setText(text);
    return w;
}

// The example row's labels; they show sample data in grey rather than controls.
QLabel *greyLabel(QWidget *parent, const char *name)
{
    QLabel *l = named<QLabel>(parent, name);
    l->setStyleSheet(QStringLiteral("color: #808080"));
    return l;
}

} // namespace

TQuickAddForm::TQuickAddForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QuickAddForm"));
    setWindowTitle(QStringLiteral("QuickAdd"));
    // Starts with quantity-first as the layout and every column box checked; the customer layout's
    // button and panel are made but hidden from here.
    resize(677, 470);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *top = new QGridLayout;
    RB1 = named<QRadioButton>(this, "RB1");
    RB2 = named<QRadioButton>(this, "RB2");
    RB_CustPartNo = named<QRadioButton>(this, "RB_CustPartNo");
    RB_CustPartNo->hide();
    RB1->setChecked(true);
    QA_No = named<QCheckBox>(this, "QA_No", QStringLiteral("no."));
    QA_PartNo = named<QCheckBox>(this, "QA_PartNo", QStringLiteral("PartNo"));
    QA_Type = named<QCheckBox>(this, "QA_Type", QStringLiteral("Type / ID"));
    QA_No2 = named<QCheckBox>(this, "QA_No2", QStringLiteral("no."));
    QA_PartNo2 = named<QCheckBox>(this, "QA_PartNo2", QStringLiteral("PartNo"));
    QA_Type2 = named<QCheckBox>(this, "QA_Type2", QStringLiteral("Type / ID"));
    for (QCheckBox *b : {QA_No, QA_PartNo, QA_Type, QA_No2, QA_PartNo2, QA_Type2})
        b->setChecked(true);
    top->addWidget(RB1, 0, 0);
    top->addWidget(QA_No, 0, 1);
    top->addWidget(QA_PartNo, 0, 2);
    top->addWidget(QA_Type, 0, 3);
    // The second layout's row lists PartNo before no. so its boxes stand in the order of that
    // layout's columns.
    top->addWidget(RB2, 1, 0);
    top->addWidget(QA_PartNo2, 1, 1);
    top->addWidget(QA_No2, 1, 2);
    top->addWidget(QA_Type2, 1, 3);
    PanelQC = named<QWidget>(this, "PanelQC");
    auto *qc = new QHBoxLayout(PanelQC);
    qc->setContentsMargins(0, 0, 0, 0);
    QC_No = named<QCheckBox>(PanelQC, "QC_No", QStringLiteral("no."));
    QC_CustPartNo = named<QCheckBox>(PanelQC, "QC_CustPartNo", QStringLiteral("CustPartNo"));
    // In the customer panel only the customer part number starts checked; the quantity box does
    // not.
    QC_CustPartNo->setChecked(true);
    qc->addWidget(RB_CustPartNo);
    qc->addWidget(QC_No);
    qc->addWidget(QC_CustPartNo);
    PanelQC->hide();
    top->addWidget(PanelQC, 2, 0, 1, 4);
    GroupBoxSeparator = named<QGroupBox>(this, "GroupBoxSeparator");
    GroupBoxSeparator->setTitle(QStringLiteral("Separator"));
    auto *sep = new QVBoxLayout(GroupBoxSeparator);
    RBTAB = named<QRadioButton>(GroupBoxSeparator, "RBTAB", QStringLiteral("<TAB>"));
    RBSemicolon = named<QRadioButton>(GroupBoxSeparator, "RBSemicolon", QStringLiteral("<;>"));
    RBTAB->setChecked(true);
    // Each choice in a group of its own: auto-exclusion alone looks at every radio button below
    // the dialog, so a click on the checked layout button would clear it while a separator is on.
    for (const auto &choice : {std::initializer_list<QRadioButton *>{RB1, RB2, RB_CustPartNo},
                               std::initializer_list<QRadioButton *>{RBTAB, RBSemicolon}}) {
        auto *group = new QButtonGroup(this);
        for (QRadioButton *b : choice)
            group->addButton(b);
    }
    sep->addWidget(RBTAB);
    sep->addWidget(RBSemicolon);
    // The separator group spans both layout rows in the fifth column.
    top->addWidget(GroupBoxSeparator, 0, 4, 2, 1);
    layout->addLayout(top);

    auto *example = new QHBoxLayout;
    LabelNo1 = greyLabel(this, "LabelNo1");
    LabelNo2 = greyLabel(this, "LabelNo2");
    LabelPartNo1 = greyLabel(this, "LabelPartNo1");
    LabelPartNo2 = greyLabel(this, "LabelPartNo2");
    LabelType1 = greyLabel(this, "LabelType1");
    LabelType2 = greyLabel(this, "LabelType2");
    LabelType3 = greyLabel(this, "LabelType3");
    LabelBeispiel = greyLabel(this, "LabelBeispiel");
    LabelBeispiel->setText(QStringLiteral("example"));
    // Every example label except the "example" caption gets the dialog's event filter, so a click
    // on the sample data fills the memo like the button does.
    for (QLabel *l : {LabelBeispiel, LabelNo1, LabelNo2, LabelPartNo1, LabelPartNo2, LabelType1,
                      LabelType2, LabelType3}) {
        example->addWidget(l);
        if (l != LabelBeispiel)
            l->installEventFilter(this);
    }
    example->addStretch(1);
    layout->addLayout(example);

    auto *hint = new QHBoxLayout;
    LabelHint =
        named<QLabel>(this, "LabelHint", QStringLiteral("Please paste from clipboard here:"));
    QFont bold = LabelHint->font();
    bold.setBold(true);
    LabelHint->setFont(bold);
    ButtonExample = named<QToolButton>(this, "ButtonExample", QStringLiteral("\u2026"));
    hint->addWidget(LabelHint, 1);
    hint->addWidget(ButtonExample);
    layout->addLayout(hint);

    QuickAddMemo = named<QPlainTextEdit>(this, "QuickAddMemo");
    // Without wrapping, each pasted line stays one visible line, which keeps the columns readable.
    QuickAddMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(QuickAddMemo, 1);

    AddRecomAcc = named<QCheckBox>(this, "AddRecomAcc");
    AddAllAcc = named<QCheckBox>(this, "AddAllAcc");
    LabelHintAddRecAcc = named<QLabel>(this, "LabelHintAddRecAcc");
    layout->addWidget(AddRecomAcc);
    layout->addWidget(AddAllAcc);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LabelHintAddRecAcc, 1);
    ButtonAdd = named<QPushButton>(this, "ButtonAdd", QStringLiteral("Add"));
    ButtonAdd->setDefault(true);
    bottom->addWidget(ButtonAdd);
    layout->addLayout(bottom);

    // toggled fires for the button turned off and for the one turned on; reacting only to on runs
    // RBChange once per switch.
    for (QRadioButton *b : {RB1, RB2, RB_CustPartNo, RBTAB, RBSemicolon})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RBChange();
        });
    for (QCheckBox *b :
         {QA_No, QA_PartNo, QA_Type, QA_No2, QA_PartNo2, QA_Type2, QC_No, QC_CustPartNo})
        connect(b, &QCheckBox::toggled, this, &TQuickAddForm::CB_Click);
    connect(ButtonAdd, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonExample, &QToolButton::clicked, this, &TQuickAddForm::ButtonExampleClick);
    connect(QuickAddMemo, &QPlainTextEdit::textChanged, this, &TQuickAddForm::QuickAddMemoChange);
    // Fills the example labels and sets their visibility before the dialog is first shown.
    RBChange();
}

QString TQuickAddForm::FieldSeparator() const
{
    // Tab unless the semicolon choice is checked; the same value feeds options(), the example text
    // and the column guess.
    return RBTAB->isChecked() ? QStringLiteral("\t") : QStringLiteral(";");
}

// The customer layout wins when its button is checked, then the first layout; any other state
// reads the second layout's boxes. The customer layout sets only the quantity flag, leaving partNo
// and type as Options gives them.
QuickAdd::Options TQuickAddForm::options() const
{
    QuickAdd::Options o;
    o.separator = FieldSeparator();
    o.addRecomAcc = AddRecomAcc->isChecked();
    o.addAllAcc = AddAllAcc->isChecked();
    if (RB_CustPartNo->isChecked()) {
        o.layout = QuickAdd::Layout::Customer;
        o.quantity = QC_No->isChecked();
    } else if (RB1->isChecked()) {
        o.layout = QuickAdd::Layout::QuantityPartNoType;
        o.quantity = QA_No->isChecked();
        o.partNo = QA_PartNo->isChecked();
        o.type = QA_Type->isChecked();
    } else {
        o.layout = QuickAdd::Layout::PartNoQuantityType;
        o.quantity = QA_No2->isChecked();
        o.partNo = QA_PartNo2->isChecked();
        o.type = QA_Type2->isChecked();
    }
    return o;
}

void TQuickAddForm::RBChange()
{
    // The example shows the button's caption ("<TAB>" or "<;>"), not the character itself.
    const QString sep = RBTAB->isChecked() ? RBTAB->text() : RBSemicolon->text();
    LabelType2->setText(sep);
    // One separator per example row, e.g. "<;>\r\n<;>\r\n<;>\r\n<;>", so the separator label lines
    // up with the four data rows beside it.
    const QString four = QStringList(4, sep).join(QStringLiteral("\r\n"));
    LabelNo2->setText(four);
    LabelPartNo2->setText(four);
    // Only the chosen layout's boxes can be changed; the others keep their state for when that
    // layout is chosen again.
    for (QCheckBox *b : {QA_No, QA_PartNo, QA_Type})
        b->setEnabled(RB1->isChecked());
    for (QCheckBox *b : {QA_No2, QA_PartNo2, QA_Type2})
        b->setEnabled(RB2->isChecked());
    QC_No->setEnabled(RB_CustPartNo->isChecked());
    QC_CustPartNo->setEnabled(RB_CustPartNo->isChecked());
    const QString quantities = QStringLiteral("1\r\n5\r\n1\r\n2");
    const QString partNos = examplePartNos[0] + QStringLiteral("\r\n") + examplePartNos[1] +
                            QStringLiteral("\r\n") + examplePartNos[2] + QStringLiteral("\r\n") +
                            examplePartNos[3];
    // The first layout shows quantities first and part numbers second; the second layout swaps the
    // two labels' contents.
    LabelNo1->setText(RB1->isChecked() ? quantities : partNos);
    LabelPartNo1->setText(RB1->isChecked() ? partNos : quantities);
    // Three types, then the first ID on the fourth row; LabelType3 puts the second ID on that same
    // fourth row after three empty lines, matching the fourth line ButtonExampleClick writes.
    LabelType1->setText(exampleTypes[0] + QStringLiteral("\r\n") + exampleTypes[1] +
                        QStringLiteral("\r\n") + exampleTypes[2] + QStringLiteral("\r\n") +
                        exampleId1);
    LabelType3->setText(QStringLiteral("\r\n\r\n\r\n") + exampleId2);
    // The new layout changes which box governs each label, so visibility is worked out again.
    CB_Click();
}

void TQuickAddForm::CB_Click()
{
    const bool one = RB1->isChecked();
    // The dialog is often hidden here, so both labels take the box's state, not each other's.
    const bool first = one ? QA_No->isChecked() : QA_PartNo2->isChecked();
    LabelNo1->setVisible(first);
    LabelNo2->setVisible(first);
    LabelPartNo1->setVisible(one ? QA_PartNo->isChecked() : QA_No2->isChecked());
    // The separator between the second column and the type shows only when both of them are
    // present.
    LabelPartNo2->setVisible(one ? QA_PartNo->isChecked() && QA_Type->isChecked()
                                 : QA_No2->isChecked() && QA_Type2->isChecked());
    const bool type = one ? QA_Type->isChecked() : QA_Type2->isChecked();
    for (QLabel *l : {LabelType1, LabelType2, LabelType3})
        l->setVisible(type);
    // A quantity alone cannot be added: Add needs a part number or a type column, except in the
    // customer layout, which always enables it.
    bool add = one ? (QA_Type->isChecked() || QA_PartNo->isChecked())
                   : (QA_Type2->isChecked() || QA_PartNo2->isChecked());
    add = add || RB_CustPartNo->isChecked();
    ButtonAdd->setEnabled(add);
    ButtonExample->setVisible(add);
    LabelHint->setEnabled(add);
}

// Writes four sample rows in the chosen column order; each present quantity or part number is
// followed by the separator, the type comes last without one, and the fourth row's type is the two
// IDs. With the first layout, all boxes checked and tab: quantity, tab, part number, tab, type.
// Setting the text raises textChanged, so QuickAddMemoChange then judges its first line.
void TQuickAddForm::ButtonExampleClick()
{
    const QString sep = FieldSeparator();
    const bool one = RB1->isChecked();
    const bool no = one ? QA_No->isChecked() : QA_No2->isChecked();
    const bool part = one ? QA_PartNo->isChecked() : QA_PartNo2->isChecked();
    const bool type = one ? QA_Type->isChecked() : QA_Type2->isChecked();
    const char *const quantities[] = {"1", "5", "1", "2"};
    QStringList lines;
    for (int i = 0; i < 4; ++i) {
        const QString q = no ? QString::fromLatin1(quantities[i]) + sep : QString();
        const QString p = part ? examplePartNos[std::size_t(i)] + sep : QString();
        QString t;
        if (type)
            t = i < 3 ? exampleTypes[std::size_t(i)] : exampleId1 + sep + exampleId2;
        lines << (one ? q + p + t : p + q + t);
    }
    // Rows are joined with a plain newline, the character QuickAddMemoChange splits on.
    QuickAddMemo->setPlainText(lines.join(u'\n'));
}

void TQuickAddForm::QuickAddMemoChange()
{
    // While m_guessing is set, returns with the boxes untouched.
    if (m_guessing)
        return;
    const QString text = QuickAddMemo->toPlainText();
    if (text.isEmpty())
        return;
    // Only the first line is judged; an empty memo was skipped above.
    const QString first = text.section(u'\n', 0, 0);
    // The guess only unchecks boxes, in both layouts at once, and never checks one back; each
    // uncheck raises toggled and so re-runs CB_Click.
    switch (QuickAdd::guessColumns(first, FieldSeparator())) {
    case QuickAdd::ColumnGuess::TypeCodesOnly:
        for (QCheckBox *b : {QA_No, QA_PartNo, QA_No2, QA_PartNo2})
            b->setChecked(false);
        break;
    case QuickAdd::ColumnGuess::PartNumbersOnly:
        for (QCheckBox *b : {QA_No, QA_Type, QA_No2, QA_Type2})
            b->setChecked(false);
        break;
    case QuickAdd::ColumnGuess::Unchanged:
        break;
    }
}

bool TQuickAddForm::eventFilter(QObject *watched, QEvent *event)
{
    // The grey example labels act like the example button.
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel *>(watched)) {
        ButtonExampleClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TxQartoImportExport::TxQartoImportExport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xQartoImportExport"));
    setStyleSheet(QStringLiteral("TxQartoImportExport { background: white }"));
    auto *layout = new QVBoxLayout(this);
    GroupBoxxQarto = named<QGroupBox>(this, "GroupBoxxQarto");
    GroupBoxxQarto->setTitle(QStringLiteral("Please do the following in your xQarto basket:"));
    auto *steps = new QGridLayout(GroupBoxxQarto);
    // The three name arrays and the two arrays of member addresses pair up by index, so the loop
    // fills each step's number and text fields in turn.
    const char *const numbers[] = {"Label1", "Label4", "Label_Drei"};
    const char *const texts[] = {"Label_TextEins", "Label_TextZwei", "Label_TextDrei"};
    QLabel **numberLabels[] = {&Label1, &Label4, &Label_Drei};
    QLabel **textLabels[] = {&Label_TextEins, &Label_TextZwei, &Label_TextDrei};
    for (int i = 0; i < 3; ++i) {
        *numberLabels[i] = named<QLabel>(GroupBoxxQarto, numbers[i], QString::number(i + 1) + u'.');
        *textLabels[i] = named<QLabel>(GroupBoxxQarto, texts[i]);
        (*textLabels[i])->setTextFormat(Qt::PlainText);
        steps->addWidget(*numberLabels[i], i, 0);
        steps->addWidget(*textLabels[i], i, 1);
    }
    layout->addWidget(GroupBoxxQarto);
    ButtonOK = named<QPushButton>(this, "ButtonOK", QStringLiteral("OK"));
    ButtonOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    layout->addLayout(buttons);
    // OK_Pressed tells the caller that OK closed the dialog, not the window's close button;
    // prepare() clears it before each showing.
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        OK_Pressed = true;
        accept();
    });
}

QString TxQartoImportExport::field(const char *name, const char *english) const
{
    // Reads the dynamic property the language set; a missing or empty one falls back to the
    // English text.
    const QString text = property(name).toString();
    return text.isEmpty() ? QString::fromLatin1(english) : text;
}

void TxQartoImportExport::prepare(bool import)
{
    OK_Pressed = false;
    setWindowTitle(import ? field("MyTextImport", "Insert items from xQarto basket")
                          : field("MyTextExport", "Transfer parts list to xQarto basket"));
    const QString selectItems = field("MyTextPositionenAuswaehlen", "Select the items");
    const QString chooseAction = field("MyTextAktionWaehlen", "Open menu: Choose action...");
    // Import has three steps (select the items, choose the action, copy to the clipboard); export
    // has two (choose the action, paste from the clipboard).
    Label_TextEins->setText(import ? selectItems : chooseAction);
    Label_TextZwei->setText(
        import ? chooseAction : field("MyTextSTRG_V", "and choose: Paste from clipboard [Ctrl+V]"));
    Label_TextDrei->setText(field("MyTextSTRG_C", "and choose: Copy selected items and place on "
                                                  "clipboard [Ctrl+C]"));
    // The third step's text is set in both cases but shows only for an import.
    Label_Drei->setVisible(import);
    Label_TextDrei->setVisible(import);
    // Hidden, the dialog would learn the room its new steps need only once shown, too late for
    // its place, which depends on its width.
    for (QLayout *l : findChildren<QLayout *>()) {
        l->invalidate();
        // The child layouts' widgets announce new size hints so the dialog's own layout, activated
        // next, measures them; the dialog itself is skipped here.
        if (QWidget *w = l->parentWidget(); w != this)
            w->updateGeometry();
    }
    layout()->activate();
}

TPartsListFormDeleteAllItems::TPartsListFormDeleteAllItems(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PartsListFormDeleteAllItems"));
    resize(693, 243);
    // Ten lists, two options and the buttons fit the dialog's 243 pixels only with tight rows.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 6, 9, 6);
    layout->setSpacing(2);
    GroupBoxDeleteAll = named<QGroupBox>(this, "GroupBoxDeleteAll");
    auto *grid = new QGridLayout(GroupBoxDeleteAll);
    grid->setContentsMargins(9, 4, 9, 4);
    grid->setVerticalSpacing(0);
    for (int n = 1; n <= 10; ++n) {
        auto *b = new QCheckBox(GroupBoxDeleteAll);
        b->setObjectName(QStringLiteral("CBPartslist%1").arg(n));
        // Two columns of five: list n sits at row (n-1)%5 and column (n-1)/5, so list 7 goes to
        // row 1, column 1 and list 5 to row 4, column 0.
        grid->addWidget(b, (n - 1) % 5, (n - 1) / 5);
        CBPartslist[std::size_t(n - 1)] = b;
    }
    layout->addWidget(GroupBoxDeleteAll);
    CheckBoxSelectAll = named<QCheckBox>(this, "CheckBoxSelectAll", QStringLiteral("Select all"));
    CheckBoxResetSelectedNames = named<QCheckBox>(
        this, "CheckBoxResetSelectedNames", QStringLiteral("Reset selected parts lists names"));
    layout->addWidget(CheckBoxSelectAll);
    layout->addWidget(CheckBoxResetSelectedNames);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = named<QPushButton>(this, "Button1", QStringLiteral("OK"));
    ButtonCancel = named<QPushButton>(this, "ButtonCancel", QStringLiteral("Cancel"));
    buttons->addWidget(Button1);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires only on the user's click, not on a setChecked from code, so setting the box
    // from code leaves the ten lists alone.
    connect(CheckBoxSelectAll, &QCheckBox::clicked, this,
            &TPartsListFormDeleteAllItems::CheckBoxSelectAllClick);
}

void TPartsListFormDeleteAllItems::CheckBoxSelectAllClick()
{
    // Unchecking Select all clears all ten lists' boxes, including those checked one by one.
    for (QCheckBox *b : CBPartslist)
        b->setChecked(CheckBoxSelectAll->isChecked());
}

TPartsListEditForm::TPartsListEditForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PartsListEditForm"));
    resize(kClientSize);
    auto *grid = new QGridLayout(this);
    // Seven fields and the buttons fit the editor's 211 pixels of height: the buttons share the
    // quantity's line, and the lines stand close.
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(3);
    const char *const names[] = {"EditTableLineNo",  "EditTableLinePTN", "EditTableLineTYP",
                                 "EditTableLineDES", "EditTableLineID1", "EditTableLineID2",
                                 "EditRemarks"};
    // The names array and fields have the same seven entries; their order fixes which named field
    // each alias below gets.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = named<QLineEdit>(this, names[i]);
        // Every field reports its key presses to the dialog so Return can move on instead of
        // pressing a default button.
        fields[i]->installEventFilter(this);
    }
    EditTableLineNo = fields[0];
    EditTableLinePTN = fields[1];
    EditTableLineTYP = fields[2];
    EditTableLineDES = fields[3];
    EditTableLineID1 = fields[4];
    EditTableLineID2 = fields[5];
    EditRemarks = fields[6];
    LabelEditPTN = named<QLabel>(this, "LabelEditPTN", QStringLiteral("Part no."));
    LabelEditTYP = named<QLabel>(this, "LabelEditTYP", QStringLiteral("Type"));
    LabelEditDES = named<QLabel>(this, "LabelEditDES", QStringLiteral("Designation"));
    LabelEditID1 = named<QLabel>(this, "LabelEditID1", QStringLiteral("ID1"));
    LabelEditID2 = named<QLabel>(this, "LabelEditID2", QStringLiteral("ID2"));
    LabelEdiRemarks = named<QLabel>(this, "LabelEdiRemarks", QStringLiteral("Remarks"));
    // The small buttons take no focus, so Tab and Return step only through the fields and the
    // bottom buttons.
    auto small = [this](const char *name, const QString &text) {
        QToolButton *b = named<QToolButton>(this, name, text);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BtnGetDataForPartNo = small("BtnGetDataForPartNo", QStringLiteral("\u21BB"));
    BtnGetDataForType = small("BtnGetDataForType", QStringLiteral("\u21BB"));
    BtnConfigureAgain = small("BtnConfigureAgain", QStringLiteral("\u2699"));
    // The configure button is made and placed but hidden from here.
    BtnConfigureAgain->hide();

    grid->addWidget(EditTableLineNo, 0, 0);
    // An "x" after the quantity field reads as quantity times the item.
    grid->addWidget(new QLabel(QStringLiteral("x"), this), 0, 1);
    grid->addWidget(LabelEditPTN, 1, 0);
    grid->addWidget(BtnGetDataForPartNo, 1, 1);
    grid->addWidget(EditTableLinePTN, 1, 2);
    grid->addWidget(LabelEditTYP, 2, 0);
    grid->addWidget(BtnGetDataForType, 2, 1);
    grid->addWidget(EditTableLineTYP, 2, 2);
    grid->addWidget(LabelEditDES, 3, 0);
    grid->addWidget(EditTableLineDES, 3, 2);
    grid->addWidget(LabelEditID1, 4, 0);
    grid->addWidget(BtnConfigureAgain, 4, 1);
    grid->addWidget(EditTableLineID1, 4, 2);
    grid->addWidget(LabelEditID2, 5, 0);
    grid->addWidget(EditTableLineID2, 5, 2);
    grid->addWidget(LabelEdiRemarks, 6, 0);
    grid->addWidget(EditRemarks, 6, 2);
    auto *buttons = new QHBoxLayout;
    ButtonLeft = named<QToolButton>(this, "ButtonLeft", QStringLiteral("<"));
    ButtonEditNextItem = named<QToolButton>(this, "ButtonEditNextItem", QStringLiteral(">"));
    ButtonOK = named<QPushButton>(this, "ButtonOK", QStringLiteral("OK"));
    buttons->addWidget(ButtonLeft);
    buttons->addWidget(ButtonEditNextItem);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    // The navigation and OK buttons share row 0 with the quantity, in the wide third column.
    grid->addLayout(buttons, 0, 2);
    // Return in the last field moves focus on through the tab order, so it reaches OK.
    setTabOrder(EditRemarks, ButtonOK);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    // textEdited fires only on the user's typing, not on setText, so loading a row leaves the
    // lookup button and mark as they were; typing enables the lookup again and clears the
    // not-found tint.
    connect(EditTableLinePTN, &QLineEdit::textEdited, this, [this] {
        BtnGetDataForPartNo->setEnabled(true);
        markNotFound(EditTableLinePTN, false);
    });
    connect(EditTableLineTYP, &QLineEdit::textEdited, this, [this] {
        BtnGetDataForType->setEnabled(true);
        markNotFound(EditTableLineTYP, false);
    });
}

void TPartsListEditForm::markNotFound(QLineEdit *field, bool marked)
{
    // Besides the pink tint, sets the "notFound" property, so the state can be read back from the
    // field.
    field->setStyleSheet(marked ? QStringLiteral("background: #FFD0D0") : QString());
    field->setProperty("notFound", marked);
}

bool TPartsListEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // Return steps through the fields instead of closing the editor.
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Covers both the main Return key and the keypad's Enter, in any of the line edits.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            qobject_cast<QLineEdit *>(watched)) {
            // Moves along the tab order, after EditRemarks to OK.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
