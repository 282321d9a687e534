#pragma once

#include "partslist/QuickAdd.h"
#include "partslist/ui/window/PartListForm.h"

#include <QDialog>
#include <QSize>
#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The quick-add dialog: the pasted lines, the column layout and separator, the accessory
// choices. It keeps its choices between runs; the controller reads them as QuickAdd::Options.
class TQuickAddForm : public QDialog {
    Q_OBJECT
public:
    explicit TQuickAddForm(QWidget *parent = nullptr);

    QPlainTextEdit *QuickAddMemo = nullptr;
    QRadioButton *RB1 = nullptr, *RB2 = nullptr, *RB_CustPartNo = nullptr;
    QCheckBox *QA_No = nullptr, *QA_PartNo = nullptr, *QA_Type = nullptr;
    QCheckBox *QA_No2 = nullptr, *QA_PartNo2 = nullptr, *QA_Type2 = nullptr;
    QWidget *PanelQC = nullptr;
    QCheckBox *QC_No = nullptr, *QC_CustPartNo = nullptr;
    QGroupBox *GroupBoxSeparator = nullptr;
    QRadioButton *RBTAB = nullptr, *RBSemicolon = nullptr;
    QCheckBox *AddRecomAcc = nullptr, *AddAllAcc = nullptr;
    QPushButton *ButtonAdd = nullptr;
    QToolButton *ButtonExample = nullptr;
    QLabel *LabelHint = nullptr, *LabelBeispiel = nullptr, *LabelHintAddRecAcc = nullptr;
    QLabel *LabelNo1 = nullptr, *LabelNo2 = nullptr, *LabelPartNo1 = nullptr,
           *LabelPartNo2 = nullptr, *LabelType1 = nullptr, *LabelType2 = nullptr,
           *LabelType3 = nullptr;

    QString FieldSeparator() const;
    QuickAdd::Options options() const;

    void RBChange();
    void CB_Click();
    void ButtonExampleClick();
    void QuickAddMemoChange();

    // Example lines: catalogue products of the release (part numbers, type codes and one
    // two-part ID code), set by whoever knows the catalogue.
    std::array<QString, 4> examplePartNos{"1000001", "1000002", "1000003", "1000004"};
    std::array<QString, 3> exampleTypes{"DSBC-32-100-PPVA-N3", "ADN-20-10-A-P-A", "VUVG-L10-M52"};
    QString exampleId1 = QStringLiteral("KM1"), exampleId2 = QStringLiteral("AB");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_guessing = false;
};

class TxQartoImportExport : public QDialog {
    Q_OBJECT
public:
    explicit TxQartoImportExport(QWidget *parent = nullptr);

    // The steps of an export (two) or an import (three), in the texts of the fields below, which
    // the interface language writes as properties: MyTextExport, MyTextImport,
    // MyTextPositionenAuswaehlen, MyTextAktionWaehlen, MyTextSTRG_V, MyTextSTRG_C.
    void prepare(bool import);

    QGroupBox *GroupBoxxQarto = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *Label_Drei = nullptr;
    QLabel *Label_TextEins = nullptr, *Label_TextZwei = nullptr, *Label_TextDrei = nullptr;
    QPushButton *ButtonOK = nullptr;
    bool OK_Pressed = false;

private:
    QString field(const char *name, const char *english) const;
};

// The question before lists are emptied: which lists, and whether they get default names.
class TPartsListFormDeleteAllItems : public QDialog {
    Q_OBJECT
public:
    explicit TPartsListFormDeleteAllItems(QWidget *parent = nullptr);

    QGroupBox *GroupBoxDeleteAll = nullptr;
    std::array<QCheckBox *, 10> CBPartslist{};
    QCheckBox *CheckBoxSelectAll = nullptr;
    QCheckBox *CheckBoxResetSelectedNames = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *ButtonCancel = nullptr;

    void CheckBoxSelectAllClick();
};

// The row editor: the seven stored fields of one row, stepping to the neighbours and refilling
// from the catalogue. The controller loads and writes the row.
class TPartsListEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TPartsListEditForm(QWidget *parent = nullptr);

    // The client area each opening starts with, whatever the user made of it the last time.
    static constexpr QSize kClientSize{532, 211};

    // In the order of RowEditorSession::Field.
    std::array<QLineEdit *, 7> fields{};
    QLineEdit *EditTableLineNo = nullptr, *EditTableLinePTN = nullptr, *EditTableLineTYP = nullptr,
              *EditTableLineDES = nullptr, *EditTableLineID1 = nullptr, *EditTableLineID2 = nullptr,
              *EditRemarks = nullptr;
    QLabel *LabelEditPTN = nullptr, *LabelEditTYP = nullptr, *LabelEditDES = nullptr,
           *LabelEditID1 = nullptr, *LabelEditID2 = nullptr, *LabelEdiRemarks = nullptr;
    QPushButton *ButtonOK = nullptr;
    QToolButton *ButtonLeft = nullptr, *ButtonEditNextItem = nullptr;
    QToolButton *BtnGetDataForPartNo = nullptr, *BtnGetDataForType = nullptr,
                *BtnConfigureAgain = nullptr;

    // A field whose refill found nothing is marked until it is typed in again.
    void markNotFound(QLineEdit *field, bool marked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
