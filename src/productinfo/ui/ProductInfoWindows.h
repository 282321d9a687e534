#pragma once

#include "ExportForms.h"

#include <QDialog>
#include <QWidget>

class TFormCADPreview : public QWidget {
    Q_OBJECT
public:
    explicit TFormCADPreview(QWidget *parent = nullptr);
};

class QLabel;
class QPushButton;
class QRadioButton;

// Asks whether the part manager loads a product's drill template or its full model. The choice
// stays for the next showing.
class TDrillTempForm : public QDialog {
    Q_OBJECT
public:
    explicit TDrillTempForm(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr; // a click chooses the drill template
    QLabel *Image2 = nullptr; // a click chooses the full model
    QLabel *Label1 = nullptr;
    QRadioButton *CBDrillTemplate = nullptr;
    QRadioButton *CBFullCAD = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
