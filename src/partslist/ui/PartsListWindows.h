#pragma once

#include <QDialog>
#include <QWidget>

class TPartListForm : public QWidget {
    Q_OBJECT
public:
    explicit TPartListForm(QWidget *parent = nullptr);
};

class TQuickAddForm : public QWidget {
    Q_OBJECT
public:
    explicit TQuickAddForm(QWidget *parent = nullptr);
};

class TxQartoImportExport : public QDialog {
    Q_OBJECT
public:
    explicit TxQartoImportExport(QWidget *parent = nullptr);
};

class TPartsListFormDeleteAllItems : public QDialog {
    Q_OBJECT
public:
    explicit TPartsListFormDeleteAllItems(QWidget *parent = nullptr);
};

class TPartsListEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TPartsListEditForm(QWidget *parent = nullptr);
};
