/*
 * Builds the one text shown at start from the damage reports of the settings store and the stored
 * credentials. It has at most one paragraph about the settings file, where a file that could not
 * be read at all takes precedence over damaged lines, and one paragraph about logins that could
 * not be read, joined by a blank line. Each paragraph is added only when its condition holds, so a
 * clean start returns an empty string.
 */
#include "SettingsNotice.h"

#include "SettingsStore.h"
#include "StoredCredentials.h"

#include <QDir>

namespace SettingsNotice {

namespace {
// Sorts a damaged credential value into one of two user-facing names. Either of the two online
// shop keys, compared without case, gives the shop login, and every other value falls to the
// second name.
QString loginName(const QString &value)
{
    if (value.compare(QLatin1String(StoredCredentials::kOlsUser), Qt::CaseInsensitive) == 0 ||
        value.compare(QLatin1String(StoredCredentials::kOlsPassword), Qt::CaseInsensitive) == 0)
        return QStringLiteral("online shop login");
    return QStringLiteral("EPLAN login");
}
} // namespace

QString startText(const SettingsStore &store, const StoredCredentials &credentials)
{
    QStringList parts;
    const QString file = QDir::toNativeSeparators(store.path());
    if (store.unreadable()) {
        parts << QStringLiteral("The settings file \"%1\" cannot be read: %2\nThe program runs "
                                "with the default settings and does not save over that file.")
                     .arg(file, store.readError());
    } else if (store.wasDamaged()) {
        // Blank names are dropped and duplicates removed, since one name can have several damaged
        // lines and a line without a tab gives an empty name.
        QStringList names;
        for (const QString &n : store.damagedNames())
            if (!n.isEmpty() && !names.contains(n))
                names << n;
        QString text = QStringLiteral("Some settings in \"%1\" were damaged and have their "
                                      "default values")
                           .arg(file);
        if (!names.isEmpty())
            text += QStringLiteral(": ") + names.join(QStringLiteral(", "));
        // Lines beyond the named ones are counted too. With names "A, B" and 5 damaged lines the
        // text ends " and 3 more"; with no names at all it reads " (5 lines)".
        if (store.damagedLineCount() > names.size())
            text +=
                names.isEmpty()
                    ? QStringLiteral(" (%1 lines)").arg(store.damagedLineCount())
                    : QStringLiteral(" and %1 more").arg(store.damagedLineCount() - names.size());
        text += u'.';
        text += store.keptCopyPath().isEmpty()
                    ? QStringLiteral("\nA copy of the file as it was could not be kept.")
                    : QStringLiteral("\nThe file as it was is kept as \"%1\".")
                          .arg(QDir::toNativeSeparators(store.keptCopyPath()));
        parts << text;
    }
    // Each login is listed once even when several of its values were damaged, and the singular or
    // plural sentence is chosen by how many distinct logins remain.
    QStringList logins;
    for (const QString &value : credentials.damaged())
        if (!logins.contains(loginName(value)))
            logins << loginName(value);
    if (logins.size() == 1)
        parts << QStringLiteral("The stored %1 could not be read. It is kept as it is until you "
                                "enter a new one in the settings.")
                     .arg(logins.first());
    else if (!logins.isEmpty())
        parts << QStringLiteral("The stored %1 could not be read. They are kept as they are until "
                                "you enter new ones in the settings.")
                     .arg(logins.join(QStringLiteral(" and ")));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace SettingsNotice
