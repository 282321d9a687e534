#pragma once

#include <QWidget>

// The list window in which a list-style popup menu shows its entries.
class TPopupForm : public QWidget {
    Q_OBJECT
public:
    explicit TPopupForm(QWidget *parent = nullptr);
};
