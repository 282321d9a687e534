/*
 * Checks by shape alone whether text is a whole 32-bit number or an order id, looking only at its
 * characters and never at a request or list.
 */
#include "InputForms.h"

#include "foundation/TextUtils.h"

#include <algorithm>
#include <limits>

bool isInt32(QStringView s)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    if (s.isEmpty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), isDigit))
        return false;
    // At most ten digits always fit a qint64, so the range test is exact: "-2147483648" passes,
    // "2147483648" without a sign does not.
    const qint64 v = s.toLongLong();
    return negative ? -v >= std::numeric_limits<qint32>::min()
                    : v <= std::numeric_limits<qint32>::max();
}

bool OrderID_PreCheck(QStringView text)
{
    if (text.isEmpty() || TextUtils::asciiUpper(text[0]) != u'C')
        return false;
    // The optional suffix "-1" to "-4" is dropped before the digit check, so "C123-2" is checked
    // as "C123".
    if (text.size() >= 2 && text[text.size() - 2] == u'-' && text.back() >= u'1' &&
        text.back() <= u'4')
        text.chop(2);
    // Digits only: an order id goes into a request, so a sign or anything else is no order id.
    const QStringView rest = text.mid(1);
    // isInt32 would accept a sign, so one right after the "C" is refused here first.
    return !rest.isEmpty() && rest.front() != u'-' && rest.front() != u'+' && isInt32(rest);
}
