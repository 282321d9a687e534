#include "ShortCutText.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QTranslator>

namespace ShortCutText {

namespace {
// Qt composes menu short-cut texts from the translation of "Ctrl" in this context, so one
// translated word gives every menu the keyboard's name of the key.
class CtrlNameTranslator : public QTranslator {
public:
    explicit CtrlNameTranslator(QString name, QObject *parent)
        : QTranslator(parent), m_name(std::move(name))
    {
    }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Ctrl") == 0)
            return m_name;
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    QString m_name;
};
} // namespace

QString ctrlKeyName(const QString &keyboard)
{
    // The layouts whose key caps name the key "Strg": the German, Austrian and Swiss German
    // ones, named by a layout ("de", "at", "ch", with a variant in brackets: "ch(fr)" is the
    // French Swiss one, whose caps say "Ctrl") or by a locale ("de_DE", "de_CH").
    const QString k = keyboard.trimmed().toLower();
    if (k.contains(u'_') && !k.contains(u'('))
        return k.startsWith(u"de_") ? QStringLiteral("Strg") : QStringLiteral("Ctrl");
    const qsizetype open = k.indexOf(u'(');
    const QString layout = k.left(open);
    const QString variant = open < 0 ? QString() : k.mid(open + 1).chopped(k.endsWith(u')'));
    if (layout == u"de" || layout == u"at" || (layout == u"ch" && !variant.startsWith(u"fr")))
        return QStringLiteral("Strg");
    return QStringLiteral("Ctrl");
}

QString ShortCutToText(const QKeySequence &shortcut, const QString &ctrlName)
{
    QString text = shortcut.toString(QKeySequence::PortableText);
    const qsizetype at = text.indexOf(QStringLiteral("Ctrl"));
    if (at >= 0)
        text.replace(at, 4, ctrlName);
    return text;
}

QTranslator *installLocalCtrlName(QCoreApplication *app, const QString &keyboardLayout)
{
    // Without a known layout, the input method's language stands for it.
    QString keyboard = keyboardLayout;
    if (keyboard.isEmpty()) {
        keyboard = QLocale::system().name();
        if (auto *gui = qobject_cast<QGuiApplication *>(app); gui && QGuiApplication::inputMethod())
            keyboard = QGuiApplication::inputMethod()->locale().name();
    }
    const QString name = ctrlKeyName(keyboard);
    return name != u"Ctrl" ? installCtrlName(app, name) : nullptr;
}

QTranslator *installCtrlName(QCoreApplication *app, const QString &ctrlName)
{
    auto *translator = new CtrlNameTranslator(ctrlName, app);
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace ShortCutText
