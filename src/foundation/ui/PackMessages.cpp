#include "PackMessages.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSet>

bool reportPackError(QWidget *parent, const QString &packFile, PackError error)
{
    if (error != PackError::Unreadable)
        return false;
    static QSet<QString> told;
    const QString key = QFileInfo(packFile).absoluteFilePath();
    if (told.contains(key))
        return false;
    told.insert(key);
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), PackErrorText(error, packFile),
                                QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("PackErrorBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return true;
}
