#pragma once

#include <QByteArray>
#include <QString>

// The keyboard layout in use, as the X keyboard extension names it ("de", "us", "fr", ...; with
// its variant "ch(fr)"), which can differ from the interface language and from the locale.
namespace KeyboardLayout {

// The first layout (with its variant) the X server of the running application names in its
// _XKB_RULES_NAMES property, else the first of XKB_DEFAULT_LAYOUT (and XKB_DEFAULT_VARIANT);
// empty when neither says.
QString current();
// The first layout and its variant of a _XKB_RULES_NAMES value (rules, model, layouts, variants,
// options, each ended by a NUL byte; several layouts and variants are separated by commas).
QString fromRulesNames(const QByteArray &rulesNames);

} // namespace KeyboardLayout
