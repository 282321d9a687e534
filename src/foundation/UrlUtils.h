#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace UrlUtils {

// The query-value encoder of nearly every link. ASCII outside the safe set and Latin-1 characters
// become one %XX escape; characters above U+00FF are written as UTF-8 escapes so that the result
// is always a well-formed URL.
QString UrlEncode(QStringView s);
// Every UTF-8 byte escaped, letters and digits included.
QString UrlEncodeUTF8(QStringView s);
// Form-style: unreserved bytes kept, space as "+", the rest %XX over UTF-8.
QByteArray PercentEncodeUTF8(QStringView s);
bool IsUrlUnreservedChar(unsigned char b);

} // namespace UrlUtils
