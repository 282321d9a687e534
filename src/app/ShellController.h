#pragma once

#include "foundation/ui/NamedControls.h"
#include "shell/CompanionPrograms.h"
#include "shell/FunctionKeyActions.h"
#include "shell/ReturnActions.h"
#include "shell/ui/FunctionKeyController.h"
#include "shell/ui/ReturnActionsController.h"
#include "shell/ui/VersionCheckController.h"

#include <QObject>

#include <memory>

class FunctionKeyController;
class QAction;
class QLabel;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class ReturnActionsController;
class SettingsStore;
class ClipboardMonitorController;
class TMainForm;
class WindowLayoutController;

// The shell's window side in the main window: the action registry behind the function keys and
// Return, their menus, the zoom panel, stay-on-top and buttons-with-text, the version check with
// its one-click update, and the companion programs found at start-up.
class ShellController : public QObject,
                        public VersionCheckHost,
                        public ReturnBlockers,
                        public FunctionKeyMenuSource {
    Q_OBJECT
public:
    // The parts of the main window the shell arranges and reads.
    struct WindowParts {
        QToolBar &toolBar;       // the main tool bar: the function-key button, the bar's menu
        QSplitter &splitterTop;  // detail area, product list, parts-list panel
        QSplitter &splitterMain; // category tree beside the product list
        QWidget &productList;
        QWidget &productTree;
        QWidget &detailPanel;          // the detail panel's host
        QWidget *productInfo;          // the detail panel's own widget, when built
        QList<QWidget *> buttonGroups; // the product's button groups, captions as the tool bars
        QLabel *dealerPicture;         // in the logo tool bar, shown in a dealer's build
    };
    // clipboard: its Return switch and button carry the Return actions' menu.
    ShellController(TMainForm &form, const WindowParts &parts,
                    ClipboardMonitorController &clipboard);
    ~ShellController() override;

    ActionRegistry &actions() { return *m_actions; }
    FunctionKeyController *functionKeys() const { return m_keys; }
    ReturnActionsController *returnActions() const { return m_return; }
    VersionCheckController *versionCheck() const { return m_version; }
    WindowLayoutController *layout() const { return m_layout; }
    const CompanionPrograms &companions() const { return m_companions; }
    // Offers the entries of the companion programs that were found; once the controllers that
    // build those entries exist.
    void applyCompanionVisibility();

    QToolButton *ToolButton7 = nullptr;
    QAction *ButtonsWithText1 = nullptr;
    QAction *MNU_StayOnTop = nullptr;

    // The actions of the shell itself (the language entries); the other groups register theirs.
    void registerActions();
    // At the first activation, once every group and the language are ready.
    void FirstActivation();
    void ActionOnFunctionKey(int key);
    void RunActionOnReturn();
    void SaveSettings(SettingsStore &store);
    // After a language switch (not during start-up): the key captions.
    void languageChanged();
    // The main window closes: no answer of a pending version check is shown any more.
    void closing();

    void CheckBoxStayOnTopClick(bool on);
    void CheckBoxButtonsWithTextClick(bool on);
    // The tool bar menu's item: the language's captions again, then the choice.
    void ButtonsWithTextClick(bool on);

    // The version check's view of the program.
    QString protocol() const override;
    bool online() const override;
    QString latestVersionText() const override;
    bool dealerEdition() const override;
    // Not modal: the automatic check's message must not stop the start or a key in progress.
    void message(const QString &text, Qt::WindowModality modality) override;
    // The new program starts only after the normal close has saved everything.
    void restart(const QString &program) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAction *> m_buttonsWithText; // ButtonsWithText1 to ButtonsWithText10
    // After a function key changed an option of the settings dialog.
    void applyChangedOption();
    void findCompanionPrograms();
    // byContent: also the room the shown product's captions take (else only the least room).
    void fitDetailPanel(bool byContent);
    ReturnActions::Blockers blockers() const override;
    FunctionKeys::MenuContext menuContext() const override;
    QString caption(FunctionKeys::CaptionPart::Kind kind, const QString &name) const override;
    QString unassignedKeyText() const override;
    // The window's tool bars, of whichever group.
    QList<QToolBar *> toolBars() const;
    QString controlCaption(FunctionKeys::CaptionPart::Kind kind, const QString &name) const;
    // The windows whose controls name the key menus' captions, in the order they are searched.
    QList<QObject *> captionRoots() const;
    // Their names, taken while the key menus are built (hundreds of look-ups); empty otherwise.
    std::vector<NamedControls::NameIndex> m_captionNames;
    void applyZoom(int position);

    TMainForm &m_form;
    WindowParts m_parts;
    std::unique_ptr<ActionRegistry> m_actions;
    FunctionKeyController *m_keys = nullptr;
    ReturnActionsController *m_return = nullptr;
    VersionCheckController *m_version = nullptr;
    QTimer *m_versionDue = nullptr;
    WindowLayoutController *m_layout = nullptr;
    CompanionPrograms m_companions;
    bool m_activated = false;
};
