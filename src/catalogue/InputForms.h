#pragma once

#include <QString>
#include <QStringView>

// The forms of input that the search and the links recognise by their shape alone.

// True when the text has the form of an order id: "C" (either case) followed by a whole 32-bit
// number without sign, optionally with "-1" to "-4" at the end. The one check for every caller:
// an order id goes into requests and links.
bool OrderID_PreCheck(QStringView text);

// A whole 32-bit number: an optional sign and decimal digits only.
bool isInt32(QStringView text);
