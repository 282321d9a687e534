#pragma once

#include "ExportForms.h"

#include <QDialog>
#include <QWidget>

class TFormCADPreview : public QWidget {
    Q_OBJECT
public:
    explicit TFormCADPreview(QWidget *parent = nullptr);
};

class TDrillTempForm : public QDialog {
    Q_OBJECT
public:
    explicit TDrillTempForm(QWidget *parent = nullptr);
};
