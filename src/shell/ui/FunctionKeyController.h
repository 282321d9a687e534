#pragma once

#include "shell/FunctionKeyActions.h"

#include <QObject>

#include <array>

class ActionRegistry;
class QAction;
class QActionGroup;
class QMenu;
class QToolButton;
class SettingsStore;

// What the key menus read of the window when they are built or captioned; the main window's
// shell answers it.
class FunctionKeyMenuSource {
public:
    // Staff mode, basket targets and the languages at the moment the menus are built.
    virtual FunctionKeys::MenuContext menuContext() const = 0;
    // Captions and hints of the named controls in the current language.
    virtual QString caption(FunctionKeys::CaptionPart::Kind kind, const QString &name) const = 0;
    // The language's text for a key without an action (line 200).
    virtual QString unassignedKeyText() const = 0;

protected:
    ~FunctionKeyMenuSource() = default;
};

// The drop-down menu PopupMenuActionOnF under the tool button ToolButton7: one entry per key F1 to
// F12, each with the six action groups, one exclusive choice per key. The chosen codes run through
// the action registry, where each subsystem has put the handlers of its codes.
class FunctionKeyController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QToolButton *ToolButton7 = nullptr;
        SettingsStore *store = nullptr;
        ActionRegistry *registry = nullptr;
    };
    FunctionKeyController(Parts parts, const FunctionKeyMenuSource &source,
                          QObject *parent = nullptr);
    ~FunctionKeyController() override;

    QMenu *PopupMenuActionOnF = nullptr;

    // Reads "F1L".."F12L" and builds the menus (the entries of a key are made when its menu is
    // first shown). Called once, at the first activation.
    void BuildFunctionKeyMenus();
    // The key entries' captions from the choices; after a language switch as well.
    void SetFMenuCaptions();
    void ActionOnFunctionKey(int key);
    void SaveFunctionKeyStatus();

    // The entry of a key (1..12) and code, made on demand; for tests and the window.
    QAction *entry(int key, int code);
    QMenu *keyMenu(int key) const { return m_keys[size_t(key - 1)]; }
    const FunctionKeys::Assignments &assignments() const { return m_assignments; }

private:
    void fillKeyMenu(int key);
    void choose(int key, int code);

    Parts m_parts;
    const FunctionKeyMenuSource &m_source;
    FunctionKeys::Assignments m_assignments;
    QList<FunctionKeys::MenuGroup> m_menu; // captions as taken when the menus were built
    std::array<QMenu *, FunctionKeys::KeyCount> m_keys{};
    std::array<QActionGroup *, FunctionKeys::KeyCount> m_groups{};
};
