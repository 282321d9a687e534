/*
 * Declares a plain dialog, with an optional parent widget and no members.
 */
#pragma once

#include <QDialog>

class TAdd2AdditionalSearchKeyForm : public QDialog {
    Q_OBJECT
public:
    explicit TAdd2AdditionalSearchKeyForm(QWidget *parent = nullptr);
};
