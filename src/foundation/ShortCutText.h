#pragma once

#include <QKeySequence>
#include <QString>

class QCoreApplication;
class QTranslator;

// Menus show the short cuts with the keyboard's own name of the Ctrl key ("Strg" on a German
// keyboard), whatever the language of the program.
namespace ShortCutText {

// The local name of the Ctrl key for a keyboard layout ("de", "at", "us", ...) or, where no
// layout is known, a keyboard locale ("de_DE", "en_GB", ...).
QString ctrlKeyName(const QString &keyboard);
// The short cut's menu text with the first "Ctrl" replaced by `ctrlName`.
QString ShortCutToText(const QKeySequence &shortcut, const QString &ctrlName);
// Makes every menu of the application show the local name of the given keyboard layout (empty:
// the input method's language).
// Returns the translator it installed (owned by the application), null where the name is "Ctrl".
QTranslator *installLocalCtrlName(QCoreApplication *app, const QString &keyboardLayout);
// The same with a given name; returns the translator (owned by the application) so that it can
// be removed again.
QTranslator *installCtrlName(QCoreApplication *app, const QString &ctrlName);

} // namespace ShortCutText
