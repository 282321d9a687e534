#pragma once

#include "productinfo/ui/cad/EplanLoginDialog.h"

#include <QLineEdit>

#include <functional>

// A scripted answer to the EPLAN login box: the user enters this login and confirms it.
inline std::function<int(QDialog &)> enterEplanLogin(QString user, QString password)
{
    return [user = std::move(user), password = std::move(password)](QDialog &d) {
        auto &box = dynamic_cast<EplanLoginDialog &>(d);
        box.EditUser->setText(user);
        box.EditPassword->setText(password);
        return int(QDialog::Accepted);
    };
}
