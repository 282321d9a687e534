/*
 * Warns once per run about each unreadable pack. The absolute path is the key, so two spellings of
 * one file warn once.
 */
#include "PackMessages.h"

#include "foundation/ui/UserPrompts.h"

#include <QFileInfo>
#include <QSet>

bool reportPackError(UserPrompts &prompts, const QString &packFile, PackError error)
{
    if (error != PackError::Unreadable)
        return false;
    static QSet<QString> told;
    const QString key = QFileInfo(packFile).absoluteFilePath();
    if (told.contains(key))
        return false;
    told.insert(key);
    prompts.notice(QMessageBox::Warning, QString(), PackErrorText(error, packFile),
                   QStringLiteral("PackErrorBox"));
    return true;
}
