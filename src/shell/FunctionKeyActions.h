#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class SettingsStore;

// The actions a function key can run, the key assignments and the handlers behind the codes.
// The menus of the twelve keys are built from one table; every subsystem registers the handlers
// of its own codes, so a code works exactly when the feature behind it exists.
namespace FunctionKeys {

inline constexpr int KeyCount = 12;
inline constexpr int NoAction = 200;
inline constexpr int FirstLanguageCode = 100;
inline constexpr int LastLanguageCode = 165;

// One piece of an entry's caption: fixed text, or the caption or hint of a named control as the
// current interface language has it.
struct CaptionPart {
    enum Kind { Text, Caption, Hint };
    Kind kind = Text;
    const char *value = "";
};
using CaptionSpec = QList<CaptionPart>;
// Gives the caption or hint of a control by its object name (the settings dialog is "Settings").
using CaptionResolver = std::function<QString(CaptionPart::Kind, const QString &name)>;
QString resolveCaption(const CaptionSpec &spec, const CaptionResolver &resolve);

// What decides which entries exist.
struct MenuContext {
    bool staffMode = false;            // codes 4 and 94
    bool basketTargetsVisible = false; // codes 511 and 512
    QStringList languages;             // the entries of the language box, codes 100 + i
};

struct MenuEntry {
    int code = 0; // 0 with separator
    QString caption;
    bool separator = false;
};

struct MenuGroup {
    int tag = 0;
    QString caption;
    QList<MenuEntry> entries;
};

// The six groups of a key's menu (the same for all twelve keys), captions resolved now.
QList<MenuGroup> buildKeyMenu(const MenuContext &context, const CaptionResolver &resolve);
// Whether the menus built for this context offer the code.
bool isOffered(int code, const MenuContext &context);
// Whether the action opens no window of its own and leaves the open dialogs alone (the copies of
// the shown product, adding it to the parts list, the interface language), so that it may run
// while a modal window is open, whichever window has the focus.
bool opensNoWindow(int code);

// The code chosen for each key, "F1L" .. "F12L" in the settings.
class Assignments {
public:
    Assignments() { m_codes.fill(NoAction); }

    // Reads the stored codes; a code the current menus do not offer counts as no action.
    void read(const SettingsStore &store, const MenuContext &context);
    void write(SettingsStore &store) const;

    // Key 1 .. 12; anything else gives NoAction.
    int code(int key) const;
    void set(int key, int code);

    // The key entry's caption: group caption, " > " and entry caption, or, without a chosen
    // action, the language's text for the key (line 200) and " F<n>".
    QString keyCaption(int key, const QList<MenuGroup> &menu, const QString &line200) const;

    static QString settingName(int key) { return QStringLiteral("F%1L").arg(key); }

private:
    std::array<int, KeyCount> m_codes{};
};

} // namespace FunctionKeys

// The handlers of the action codes. Each code has at most one handler; a code without one does
// nothing. An action that opens a dialog or waits must not be re-entered by a held key, so such
// runs do not nest: pressed while a modal window is open, the key waits and runs once that window
// has closed (runWaiting); a held key waits only once. An action that opens no window runs at
// once, also over a modal window or inside another action's dialog.
class ActionRegistry {
public:
    using Handler = std::function<void(int code)>;
    // Answers whether actions must wait (a modal window is open).
    explicit ActionRegistry(std::function<bool()> blocked);

    // False when the code already has a handler (the first one stays).
    bool registerHandler(int code, Handler handler);
    bool registerRange(int first, int last, const Handler &handler);
    bool hasHandler(int code) const { return m_handlers.contains(code); }

    enum class Result { Ran, NoHandler, Busy, Waiting };
    Result run(int code);
    // Runs the codes that waited for a modal window, in the order they were pressed, as far as
    // nothing blocks them any more.
    void runWaiting();
    bool hasWaiting() const { return !m_waiting.isEmpty(); }
    bool isRunning() const { return m_running; }
    // Whether a key or Return may start an action now.
    bool mayRun() const { return !m_running && !m_blocked(); }

private:
    QHash<int, Handler> m_handlers;
    std::function<bool()> m_blocked;
    QList<int> m_waiting;
    bool m_running = false;
};
