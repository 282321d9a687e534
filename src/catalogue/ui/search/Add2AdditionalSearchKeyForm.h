#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLnkLabel;

// The search-key dialog: a customer part number with its ID codes, link, pictures and texts for
// the shown product, and its membership in the editable product filters.
class TAdd2AdditionalSearchKeyForm : public QDialog {
    Q_OBJECT
public:
    explicit TAdd2AdditionalSearchKeyForm(QWidget *parent = nullptr);

    QLineEdit *EditCustPartNo, *EditKavroPartNo, *EditCustID1, *EditCustID2, *EditCustDocURL,
        *EditPathToPhoto, *EditPathToSymbol;
    std::array<QLineEdit *, 4> EditAddInfo{};
    QLabel *LabelCustPartNo, *LabelKavroPartNo, *LabelCustID1, *LabelCustID2, *LabelPleaseNote,
        *LabelLinkToDocumentation, *LabelPhoto, *LabelSymbol;
    std::array<QLabel *, 4> LabelAddInfo{};
    std::array<QLabel *, 3> LabelExample{}; // "example 1:" to "3:" beside the three codes
    std::array<QCheckBox *, 9> Filter{};
    std::array<QLabel *, 9> LabelFilter{};
    QPushButton *ButtonAdd, *ButtonCancel, *ButtonTestURL;
    TLnkLabel *LnkLabelCustDocURL;

    void EditCustPartNoChange();
    void EditCustDocURLChange();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
