/*
 * Builds the modal, stay-on-top dialog for adding an additional search key. It is a grid of
 * labelled edits for the customer part number, three read-only identification fields, a
 * documentation link with a Test button, photo and symbol paths, four additional-information
 * texts, nine filter check boxes and Add and Cancel. Changes to the edits and boxes enable Add and
 * Test. On each show the dialog lays itself out again, centres on the main window and puts the
 * focus in the customer part number.
 */
#include "catalogue/ui/search/Add2AdditionalSearchKeyForm.h"

#include "foundation/ui/controls/LnkLabel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Creates a child of the given widget type under parent, with its object name set.
template <typename T> T *named(QWidget *parent, const QString &name)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}
} // namespace

TAdd2AdditionalSearchKeyForm::TAdd2AdditionalSearchKeyForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Add2AdditionalSearchKeyForm"));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *grid = new QGridLayout(this);
    int row = 0;
    // Puts the label in column 0 and the edit across columns 1 and 2, then advances the shared row
    // counter captured by reference, so the order of the calls fixes the order of the rows.
    auto pair = [&](QLabel *&label, const QString &labelName, QLineEdit *&edit,
                    const QString &editName) {
        label = named<QLabel>(this, labelName);
        edit = named<QLineEdit>(this, editName);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        ++row;
    };
    pair(LabelCustPartNo, QStringLiteral("LabelCustPartNo"), EditCustPartNo,
         QStringLiteral("EditCustPartNo"));
    pair(LabelKavroPartNo, QStringLiteral("LabelKavroPartNo"), EditKavroPartNo,
         QStringLiteral("EditKavroPartNo"));
    pair(LabelCustID1, QStringLiteral("LabelCustID1"), EditCustID1, QStringLiteral("EditCustID1"));
    pair(LabelCustID2, QStringLiteral("LabelCustID2"), EditCustID2, QStringLiteral("EditCustID2"));
    for (QLineEdit *e : {EditKavroPartNo, EditCustID1, EditCustID2})
        e->setReadOnly(true);
    LabelCustID2->setText(QStringLiteral("Kavro ID2"));
    // The three examples stand in column 3 of rows 0 to 2, beside the customer part number, the
    // product part number and the first ID, which filled those rows.
    for (int n = 0; n < 3; ++n) {
        LabelExample[std::size_t(n)] =
            named<QLabel>(this, QStringLiteral("LabelExample%1").arg(n + 1));
        LabelExample[std::size_t(n)]->setEnabled(false); // grey, as a hint
        grid->addWidget(LabelExample[std::size_t(n)], n, 3);
    }
    // The documentation label is filled through a local QLabel pointer, because pair takes a
    // QLabel reference, and then stored in its member.
    QLabel *docLabel = nullptr;
    pair(docLabel, QStringLiteral("LabelLinkToDocumentation"), EditCustDocURL,
         QStringLiteral("EditCustDocURL"));
    LabelLinkToDocumentation = docLabel;
    ButtonTestURL = named<QPushButton>(this, QStringLiteral("ButtonTestURL"));
    ButtonTestURL->setText(QStringLiteral("Test"));
    // row - 1 is the row just used by the documentation edit: after four pairs in rows 0 to 3 and
    // the link in row 4, row is 5 and Test lands in row 4, column 3.
    grid->addWidget(ButtonTestURL, row - 1, 3);
    pair(LabelPhoto, QStringLiteral("LabelPhoto"), EditPathToPhoto,
         QStringLiteral("EditPathToPhoto"));
    pair(LabelSymbol, QStringLiteral("LabelSymbol"), EditPathToSymbol,
         QStringLiteral("EditPathToSymbol"));
    for (int n = 0; n < 4; ++n)
        pair(LabelAddInfo[n], QStringLiteral("LabelAddInfo%1").arg(n + 1), EditAddInfo[n],
             QStringLiteral("EditAddInfo%1").arg(n + 1));
    // Each filter check box is right-aligned in column 0, with its label across columns 1 and 2.
    // The label's event filter makes a click on the text toggle the box.
    for (int n = 0; n < 9; ++n) {
        Filter[n] = named<QCheckBox>(this, QStringLiteral("Filter%1").arg(n + 1));
        LabelFilter[n] = named<QLabel>(this, QStringLiteral("LabelFilter%1").arg(n + 1));
        LabelFilter[n]->installEventFilter(this);
        grid->addWidget(Filter[n], row, 0, Qt::AlignRight);
        grid->addWidget(LabelFilter[n], row, 1, 1, 2);
        ++row;
    }
    LabelPleaseNote = named<QLabel>(this, QStringLiteral("LabelPleaseNote"));
    LabelPleaseNote->setWordWrap(true);
    // The note spans all four columns, and row++ moves past it so the buttons take the next row.
    grid->addWidget(LabelPleaseNote, row++, 0, 1, 4);
    // Never shown: it only opens the link under test.
    LnkLabelCustDocURL = named<TLnkLabel>(this, QStringLiteral("LnkLabelCustDocURL"));
    LnkLabelCustDocURL->hide();
    ButtonAdd = named<QPushButton>(this, QStringLiteral("ButtonAdd"));
    ButtonCancel = named<QPushButton>(this, QStringLiteral("ButtonCancel"));
    ButtonAdd->setDefault(true);
    ButtonAdd->setText(QStringLiteral("Add"));
    ButtonCancel->setText(QStringLiteral("Cancel"));
    grid->addWidget(ButtonAdd, row, 2);
    grid->addWidget(ButtonCancel, row, 3);

    // textEdited fires only for the user's typing, not for setText, so uppercasing here does not
    // call itself again. The cursor is put back because setText moves it to the end.
    connect(EditCustPartNo, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = EditCustPartNo->cursorPosition();
            EditCustPartNo->setText(t.toUpper());
            EditCustPartNo->setCursorPosition(pos);
        }
    });
    // textChanged also fires on setText, so filling these edits from code updates Add too. The
    // result depends only on the part number.
    for (QLineEdit *e : {EditCustPartNo, EditPathToSymbol, EditPathToPhoto, EditAddInfo[0],
                         EditAddInfo[1], EditAddInfo[2], EditAddInfo[3]})
        connect(e, &QLineEdit::textChanged, this,
                &TAdd2AdditionalSearchKeyForm::EditCustPartNoChange);
    connect(EditCustDocURL, &QLineEdit::textChanged, this,
            &TAdd2AdditionalSearchKeyForm::EditCustDocURLChange);
    // Ticking or clearing any filter box enables Add, whatever the part number holds.
    for (QCheckBox *f : Filter)
        connect(f, &QCheckBox::clicked, ButtonAdd, [this] { ButtonAdd->setEnabled(true); });
    connect(ButtonTestURL, &QPushButton::clicked, this, [this] {
        if (EditCustDocURL->text().isEmpty()) // nothing to test yet
            return;
        LnkLabelCustDocURL->setLink(EditCustDocURL->text());
        LnkLabelCustDocURL->Execute();
    });
    connect(ButtonAdd, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAdd2AdditionalSearchKeyForm::EditCustPartNoChange()
{
    // Add is enabled exactly when the customer part number is not empty.
    ButtonAdd->setEnabled(!EditCustPartNo->text().isEmpty());
}

void TAdd2AdditionalSearchKeyForm::EditCustDocURLChange()
{
    // Test is enabled exactly when the documentation link is not empty.
    ButtonTestURL->setEnabled(!EditCustDocURL->text().isEmpty());
}

void TAdd2AdditionalSearchKeyForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed before the rows this key leaves out were laid out: centred on the main window again
    // at the size it shows at.
    if (layout())
        layout()->activate();
    // Activating the layout first lets adjustSize fit the dialog to the rows that are shown now.
    adjustSize();
    // The main window is the top-level window of the parent; with no parent, the dialog stays
    // where it was placed.
    if (const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr) {
        QRect frame = frameGeometry();
        frame.moveCenter(main->frameGeometry().center());
        move(frame.topLeft());
    }
    EditCustPartNo->setFocus();
}

bool TAdd2AdditionalSearchKeyForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only a mouse release on one of the filter labels is handled. It clicks the matching box,
    // which toggles it and emits clicked, so Add is enabled as well, and the event goes no
    // further. Every other event passes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int n = 0; n < 9; ++n)
            if (watched == LabelFilter[n]) {
                Filter[n]->click();
                return true;
            }
    return QDialog::eventFilter(watched, event);
}
