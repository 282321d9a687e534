/*
 * Builds a complete HTML page whose body submits its only form as soon as it loads. The action and
 * every name and value are escaped into attributes, and the page is returned as UTF-8 bytes.
 */
#include "FormPostPage.h"

QByteArray autoSubmitFormPage(const QString &action,
                              const QList<std::pair<QString, QString>> &fields)
{
    // toHtmlEscaped covers ampersands, angle brackets and quotes. Carriage returns and line feeds
    // become numeric references, so a value with several lines keeps its line breaks inside one
    // attribute.
    const auto attribute = [](const QString &value) {
        return value.toHtmlEscaped()
            .replace(u'\r', QStringLiteral("&#13;"))
            .replace(u'\n', QStringLiteral("&#10;"));
    };
    QString page =
        u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Orvanta Pro</title>"
        u"<meta name=\"referrer\" content=\"no-referrer\"></head>\n"
        u"<body onload=\"document.forms[0].submit()\">\n"
        u"<form method=\"post\" accept-charset=\"utf-8\" action=\"" +
        attribute(action) + u"\">\n";
    for (const auto &[name, value] : fields)
        page += u"<input type=\"hidden\" name=\"" + attribute(name) + u"\" value=\"" +
                attribute(value) + u"\">\n";
    page += u"<button type=\"submit\">Continue</button>\n</form>\n</body></html>\n";
    return page.toUtf8();
}
