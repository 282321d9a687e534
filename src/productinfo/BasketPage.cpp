/*
 * Produces the HTML basket page as UTF-8 bytes and fills its usual settings. page() builds the
 * page as a list of lines. The head and style come first, then the logo link and heading, then a
 * GET form whose submit button carries the hint, and last a table of the items. A single pass over
 * the items fills both the form's hidden inputs and the table rows, and both use the same running
 * number. When RoundUpPackagingUnits is set, each quantity first goes through roundedQuantity().
 * standardSettings() derives the shop, logo and icon addresses from the portal address through
 * LinkBuilder. Every text from the settings or the items goes through html() before it enters the
 * markup.
 */
#include "BasketPage.h"

#include "LinkBuilder.h"
#include "foundation/UrlUtils.h"

#include <QStringList>

namespace {

QString html(const QString &s)
{
    return s.toHtmlEscaped();
}

// Accepts only strings of 1 to 12 characters that parse as an integer of 0 or more. That keeps
// both values below 10^12, so q + u - 1 in roundedQuantity() stays far from overflow.
bool wholeNumber(const QString &s, qlonglong &value)
{
    if (s.isEmpty() || s.size() > 12)
        return false;
    bool ok = false;
    value = s.toLongLong(&ok);
    return ok && value >= 0;
}

} // namespace

namespace BasketPage {

// Rounds up by integer division: for quantity 7 and unit 3, (7 + 3 - 1) / 3 * 3 = 9 / 3 * 3 = 9,
// while 6 stays 6. A unit of 0 or any non-numeric input returns the quantity text as given.
QString roundedQuantity(const QString &quantity, const QString &packingUnit)
{
    qlonglong q = 0, u = 0;
    if (!wholeNumber(quantity, q) || !wholeNumber(packingUnit, u) || u == 0)
        return quantity;
    return QString::number((q + u - 1) / u * u);
}

QByteArray page(const BasketPageSettings &s, const std::vector<BasketItem> &items)
{
    QStringList lines;
    // The hint is escaped once and used twice, as the page title and as the button text.
    const QString h = html(s.hint);
    lines << QStringLiteral(
        "<html><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"><head>");
    lines << u"<title>" + h + u"</title><style>";
    lines << QStringLiteral("body {margin-top: 0px; font: 1.2em/1.25 \"Trebuchet MS\";"
                            "background-color: rgb(243, 244, 246);min-width: 980px;}");
    lines << QStringLiteral("h2 {font-size: 24px;line-height: 20px;font-weight: normal;}");
    lines << QStringLiteral("table {min-width: 760px;font-size: 16px;border-collapse: collapse;"
                            "border-spacing: 0;max-width: 1440px;background-color: white;}");
    lines << QStringLiteral("tr {height: 48px;color: #333333;border-top: 2px solid #F2F3F5;"
                            "border-bottom: 1px solid rgba(0, 0, 0, 0.12);}");
    lines << QStringLiteral("tr:first-child {font-weight: bold;}");
    lines << QStringLiteral("td {height: 48px;font-size: 16px;padding: 14px 12px;}");
    lines << QStringLiteral("td:first-child {padding-left: 25px;}");
    lines << QStringLiteral(
        "button {font: 1.2em/1.25 \"Trebuchet MS\";position: relative;min-width: 64px;"
        "min-height: 32px;height: 48px;padding: 4px 16px;border: none;border-radius: 4px;"
        "background-color: #0091DC;font-size: 16px;line-height: 24px;color: #FFFFFF;"
        "cursor: pointer;}");
    lines << QStringLiteral("button:hover {background-color: #0587CB;color: #EAEAEA;}");
    lines << QStringLiteral("button:active {background-color: #0A7EBA;color: #D6D6D6;}");
    lines << QStringLiteral(
        "button:disabled {background-color: #F3F5F6;color: #B9BABB;cursor: unset;}");
    lines << QStringLiteral("button.typo-icon {padding-left: 56px;}");
    lines << QStringLiteral(
        "button > img {position: absolute;left: 24px;top: 12px;height: 24px;width: 24px;}");
    lines << QStringLiteral("button.tertiary {color: #333333;border: 1px solid #E5E8EB;"
                            "background-color: #FFFFFF;outline: none;}");
    lines << QStringLiteral(
        "button.tertiary:hover {color: #0091DC;background-color: #FFFFFF;outline: none;}");
    lines << QStringLiteral(
        "button.tertiary:active {color: #0091DC;background-color: #FFFFFF;outline: none;}");
    lines << QStringLiteral("button.tertiary:disabled {color: #B9BABB;}");
    lines << QStringLiteral("img.header-image {height: 60px;}</style></head><body>");
    lines << QStringLiteral("<div style=\"background: white; width: 100%; height: 60px; "
                            "position: fixed;\"></div>");
    lines << QStringLiteral("<div style=\"display: flex; flex-direction:row; justify-content: "
                            "center; align-items: center;\"><div>");
    lines << QStringLiteral("<div class=\"kavro-logo\"style=\"display: flex; flex-direction:row; "
                            "justify-content: flex-end; margin-bottom: 32px\">");
    lines << u"<a href=\"" + html(s.homePage) + u"\" style=\"z-index: 1\">";
    lines << u"<img class=\"header-image\" src=\"" + html(s.logoURL) +
                 u"\" alt=\"Kavro\"></a></div>";
    lines << QStringLiteral("<div style=\"display: flex;\">");
    lines << u"<h2 style=\"width: 100%; margin-top:0px\">" + html(s.title) + u"</h2>";
    lines << QStringLiteral("<div style=\"display: flex; justify-content: flex-end; "
                            "margin-bottom: 32px; width: 100%\">");
    // Only the Chinese interface looks at olsChannel. It then chooses between the regional shop,
    // given with a trailing "/" through ShopURL, and the general shop address, which every other
    // language always uses.
    if (s.chinese) {
        const QString base =
            s.olsChannel ? LinkBuilder::ShopURL(s.chineseShopURL + u'/') : s.OnlineBasketURL;
        lines << u"<form method=\"GET\" action= \"" + html(LinkBuilder::BasketFormAction(base)) +
                     u"\">";
    } else {
        lines << u"<form method=\"GET\" action=\"" +
                     html(LinkBuilder::BasketFormAction(s.OnlineBasketURL)) + u"\">";
    }
    lines << QStringLiteral("<button id=\"addToBasket\" type=\"submit\" class=\"typo-icon\"><img");
    lines << u"src=\"" + html(s.basketIconURL) + u"\">";
    lines << h;
    lines << QStringLiteral("</button>");

    // The form must come before the table in the output, but both are filled in one loop, so they
    // are collected apart and added in order afterwards.
    QStringList form, table;
    int n = 0;
    for (const BasketItem &item : items) {
        // The count starts at 1 and serves as the table's "No." cell and as the input name suffix.
        // For example, the second item gives m_2, ic1_2, ic2_2, q_2 and xm_2.
        ++n;
        // The same quantity, rounded or not, goes into the table cell and into the q_ input, so
        // what is shown matches what is sent.
        const QString q = s.RoundUpPackagingUnits ? roundedQuantity(item.quantity, item.packingUnit)
                                                  : item.quantity;
        table << QStringLiteral("<tr>") << QStringLiteral("<td>") << QString::number(n)
              << QStringLiteral("</td>");
        // This cell order must match the header captions below: quantity, part no., type,
        // designation, ID1, ID2.
        for (const QString *v :
             {&q, &item.partNo, &item.type, &item.designation, &item.id1, &item.id2})
            table << u"<td>" + html(*v) + u"</td>";
        table << QStringLiteral("</tr>");
        auto input = [&](const char *name, const QString &value) {
            form << u"<input name=\"" + QLatin1String(name) + u'_' + QString::number(n) +
                        u"\" value=\"" + html(value) + u"\" type=\"hidden\">";
        };
        input("m", item.partNo);
        // The ID codes are URL-encoded and then HTML-escaped, so the attribute holds the encoded
        // form. The part number, quantity and extra text are only HTML-escaped.
        input("ic1", UrlUtils::UrlEncode(item.id1));
        input("ic2", UrlUtils::UrlEncode(item.id2));
        input("q", q);
        input("xm", item.extra);
        // The empty entry becomes an extra CR LF in the join below, so each item's inputs are
        // followed by a blank line.
        form << QString();
    }
    // The closing CR LF is added only when there are inputs. With no items this entry is empty and
    // becomes a single empty line of the page.
    lines << form.join(QStringLiteral("\r\n")) + (form.isEmpty() ? u"" : u"\r\n");
    lines << QStringLiteral("<input name=\"id\" value=\"orvanta\" type=\"hidden\">");
    lines << QStringLiteral("</form>");
    lines << QStringLiteral("</div></div><table border=\"0\"><tbody>");
    lines << QStringLiteral("<tr class=\"table-header\">");
    // "No.", "ID1" and "ID2" are fixed texts. The other captions come from the settings.
    for (const QString &caption :
         {QStringLiteral("No."), s.quantityHint, s.partNoCaption, s.typeCaption,
          s.designationCaption, QStringLiteral("ID1"), QStringLiteral("ID2")})
        lines << u"<td>" + html(caption) + u"</td>";
    lines << QStringLiteral("</tr>");
    lines << table.join(QStringLiteral("\r\n")) + (table.isEmpty() ? u"" : u"\r\n");
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>")
          << QStringLiteral("</div></div>") << QStringLiteral("</body>")
          << QStringLiteral("</html>");
    // The join leaves the last line without an ending, so one more CR LF is added after it. The
    // result is then prefixed with the byte-order mark.
    return QByteArrayLiteral("\xEF\xBB\xBF") +
           (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The fields not set here keep their defaults: chinese false, olsChannel true,
// RoundUpPackagingUnits false and an empty regional shop address.
BasketPageSettings standardSettings(const QString &protocol, const QString &title,
                                    const QString &hint)
{
    BasketPageSettings s;
    s.title = title;
    s.hint = hint;
    s.OnlineBasketURL = LinkBuilder::ShopURL(protocol);
    s.homePage = protocol;
    s.logoURL = LinkBuilder::PortalLogoLink(protocol);
    s.basketIconURL = LinkBuilder::BasketIconLink(protocol);
    s.quantityHint = QStringLiteral("Quantity");
    s.partNoCaption = QStringLiteral("Part no.");
    s.typeCaption = QStringLiteral("Type");
    s.designationCaption = QStringLiteral("Designation");
    return s;
}

} // namespace BasketPage
