#pragma once

#include <QByteArray>
#include <QString>

// The keyboard layout in use, as the X keyboard extension names it ("de", "us", "fr", ...), which
// can differ from the interface language and from the locale.
namespace KeyboardLayout {

// The first layout the X server of the running application names in its _XKB_RULES_NAMES
// property, else the first of XKB_DEFAULT_LAYOUT; empty when neither says.
QString current();
// The first layout of a _XKB_RULES_NAMES value (rules, model, layouts, variants, options, each
// ended by a NUL byte; several layouts are separated by commas).
QString fromRulesNames(const QByteArray &rulesNames);

} // namespace KeyboardLayout
