/*
 * Builds the EPLAN login form: two line edits filled with the given user name and password, and an
 * OK/Cancel box. Callers read `EditUser` and `EditPassword` once the dialog has ended.
 */
#include "productinfo/ui/cad/EplanLoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

EplanLoginDialog::EplanLoginDialog(const QString &user, const QString &password, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EplanLoginDialog"));
    setWindowTitle(QStringLiteral("Please enter your EPLAN credentials"));
    auto *form = new QFormLayout(this);
    EditUser = new QLineEdit(user, this);
    EditUser->setObjectName(QStringLiteral("EditEplanUser"));
    EditPassword = new QLineEdit(password, this);
    EditPassword->setObjectName(QStringLiteral("EditEplanPassword"));
    // Only the password is masked; the user name stays readable.
    EditPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("EPLAN user name "), EditUser);
    form->addRow(QStringLiteral("EPLAN password "), EditPassword);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK and Cancel end the dialog through accept and reject, so exec() reports which button was
    // pressed.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}
