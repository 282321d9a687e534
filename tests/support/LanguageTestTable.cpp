#include "LanguageTestTable.h"

#include <QStringList>

QStringList languageTestLines(const std::function<QString(int, int)> &text)
{
    QStringList lines;
    for (int b = 0; b < 65; ++b) {
        lines << QStringLiteral("XX – Test %1").arg(b) << QStringLiteral("=============")
              << QStringLiteral("4") << QStringLiteral("TEST") << QStringLiteral("en-gb_gb")
              << QStringLiteral("en_gb") << QStringLiteral("engb") << QStringLiteral("en")
              << QStringLiteral("example.co.uk");
        for (int k = 9; k <= 231; ++k)
            lines << (text ? text(b, k) : QStringLiteral("B%1L%2").arg(b).arg(k));
        lines << QStringLiteral("XXX");
    }
    return lines;
}

QByteArray joinLanguageLines(const QStringList &lines)
{
    QByteArray out("\xEF\xBB\xBF");
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

QByteArray languageTestTable(const std::function<QString(int, int)> &text)
{
    return joinLanguageLines(languageTestLines(text));
}
