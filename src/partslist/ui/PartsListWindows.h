/*
 * Declares the four parts-list window classes, one plain QWidget opened as its own window and
 * three QDialog subclasses, each with just a constructor taking an optional parent and Q_OBJECT
 * for meta data.
 */
#pragma once

#include "PartListForm.h"

#include <QDialog>
#include <QWidget>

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
