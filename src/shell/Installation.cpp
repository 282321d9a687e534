/*
 * Builds the version text, reads or draws an installation id and joins version, language
 * abbreviation and id into a user-agent string. The functions share no state, and storing a new id
 * is left to the caller.
 */
#include "Installation.h"

#include "BuildInfo.h"
#include "SettingsStore.h"

#include <QRandomGenerator>

namespace Installation {

QString formatVersion(int major, int minor)
{
    // The minor is padded to at least two digits, so formatVersion(2021, 7) gives "2021.07", while
    // a minor of 123 stays "2021.123".
    return QString::number(major) + u'.' + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

QString programVersion()
{
    return formatVersion(BuildInfo::VersionMajor, BuildInfo::VersionMinor);
}

QString storedInstallationId(const SettingsStore &store)
{
    const QString stored = store.ReadString(QStringLiteral("GUID"), QStringLiteral("X"));
    // The placeholder default makes a missing key and a stored "X" both come back empty.
    return stored == u"X" ? QString() : stored;
}

QString newInstallationId(const std::function<quint32()> &draw)
{
    const quint32 limit = 268435455u; // 2^28 - 1
    const quint32 r = draw ? draw() % limit : QRandomGenerator::system()->bounded(limit);
    // The number is zero-padded to eight upper-case hex digits, so 255 gives "000000FF".
    return QStringLiteral("%1").arg(r, 8, 16, QLatin1Char('0')).toUpper();
}

QString buildUserAgent(const QString &version, const QString &languageAbbrev, const QString &id)
{
    // The version loses its last two characters after the fixed prefix, so "2021.07" becomes
    // "2021."; a version shorter than two characters adds nothing.
    return QStringLiteral("OrvantaPro") + version.left(qMax<qsizetype>(0, version.size() - 2)) +
           u'[' + languageAbbrev + QStringLiteral("];") + id;
}

} // namespace Installation
