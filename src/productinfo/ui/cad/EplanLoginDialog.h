#pragma once

#include <QDialog>

class QLineEdit;

// The EPLAN login the data-portal client needs: user name and password, the password masked.
class EplanLoginDialog : public QDialog {
    Q_OBJECT
public:
    // Filled with the stored login.
    EplanLoginDialog(const QString &user, const QString &password, QWidget *parent = nullptr);

    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
};
