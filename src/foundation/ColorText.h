#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Row colours as text: the well-known colour names, else "$" and eight upper-case hex digits of
// the $00BBGGRR value. Reading takes a name in any letter case, a decimal number or "$" + hex.
namespace ColorText {
QString toText(quint32 color);
std::optional<quint32> fromText(QStringView text);
} // namespace ColorText
