#include "DealerEdition.h"

#include <QFile>

DealerEdition DealerEdition::parse(const QByteArray &strings)
{
    DealerEdition d;
    for (const QByteArray &raw : strings.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView value = QStringView(line).mid(eq + 1).trimmed();
        bool numbered = false;
        switch (QStringView(line).left(eq).trimmed().toInt(&numbered)) {
        case 1000:
            d.name = value.toString();
            break;
        case 1001:
            d.linkTemplate = value.toString();
            break;
        case 1002:
            d.downloadPage = value.toString();
            break;
        case 1003:
            d.secondLink = value.toString();
            break;
        case 1004: {
            bool ok = false;
            const uint key = value.toUInt(&ok);
            d.key = ok && key <= 0xFFFF ? quint16(key) : 0;
            break;
        }
        default:
            break;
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
