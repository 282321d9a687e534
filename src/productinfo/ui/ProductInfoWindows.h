#pragma once

#include <QDialog>
#include <QWidget>

class TExportForm : public QWidget {
    Q_OBJECT
public:
    explicit TExportForm(QWidget *parent = nullptr);
};

class TFormCADPreview : public QWidget {
    Q_OBJECT
public:
    explicit TFormCADPreview(QWidget *parent = nullptr);
};

class TExportFormMulit : public QDialog {
    Q_OBJECT
public:
    explicit TExportFormMulit(QWidget *parent = nullptr);
};

class TDrillTempForm : public QDialog {
    Q_OBJECT
public:
    explicit TDrillTempForm(QWidget *parent = nullptr);
};
