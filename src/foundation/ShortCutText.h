#pragma once

#include <QKeySequence>
#include <QString>

class QCoreApplication;
class QTranslator;

// Menus show the short cuts with the keyboard's own name of the Ctrl key ("Strg" on a German
// keyboard), whatever the language of the program.
namespace ShortCutText {

// The local name of the Ctrl key for a keyboard language ("de", "en", ...).
QString ctrlKeyName(const QString &keyboardLanguage);
// The short cut's menu text with the first "Ctrl" replaced by `ctrlName`.
QString ShortCutToText(const QKeySequence &shortcut, const QString &ctrlName);
// Makes every menu of the application show the local name, from the current keyboard layout.
// The returned translator is owned by the application.
void installLocalCtrlName(QCoreApplication *app);
// The same with a given name; returns the translator (owned by the application) so that it can
// be removed again.
QTranslator *installCtrlName(QCoreApplication *app, const QString &ctrlName);

} // namespace ShortCutText
