#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// A page that posts a form as soon as the user's browser loads it (a button posts it where
// scripts are off). Every value is escaped for the markup; the page is UTF-8 and so is the post.
QByteArray autoSubmitFormPage(const QString &action,
                              const QList<std::pair<QString, QString>> &fields);
