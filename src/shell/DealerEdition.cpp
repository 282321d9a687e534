/*
 * Reads a dealer build's numbered strings into a DealerEdition and, through embedded, adds the
 * picture from the build's resources. parse maps the numbers 1000 to 1003 onto the four text
 * fields through a member-pointer table and maps 1004 onto the key. embedded opens the resource,
 * parses at most 64 KiB of it and loads the picture.
 */
#include "DealerEdition.h"

#include <QFile>

DealerEdition DealerEdition::parse(const QByteArray &strings)
{
    // Strings 1000 to 1003, in this order; 1004 is the key.
    static QString DealerEdition::*const texts[] = {
        &DealerEdition::name, &DealerEdition::linkTemplate, &DealerEdition::downloadPage,
        &DealerEdition::secondLink};
    DealerEdition d;
    for (const QByteArray &raw : strings.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView value = QStringView(line).mid(eq + 1).trimmed();
        // A name that is not a number gives 0 and the line is ignored. When a number appears
        // twice, the later line wins.
        const int number = QStringView(line).left(eq).trimmed().toInt();
        if (number >= 1000 && number <= 1003) {
            d.*texts[number - 1000] = value.toString();
        } else if (number == 1004) {
            bool ok = false;
            const uint key = value.toUInt(&ok);
            // "70000", "-1" or "abc" all give the key 0.
            d.key = ok && key <= 0xFFFF ? quint16(key) : 0;
        }
    }
    return d;
}

DealerEdition DealerEdition::embedded()
{
    QFile strings(QStringLiteral(":/dealer/strings.txt"));
    if (!strings.open(QIODevice::ReadOnly))
        return {};
    // A build's own resource, still bounded: a few short lines.
    DealerEdition d = parse(strings.read(64 * 1024));
    d.picture.load(QStringLiteral(":/dealer/DEALER.png"));
    return d;
}
