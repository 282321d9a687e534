#pragma once

#include "shell/AdditionalSettings.h"

#include <QObject>
#include <QProcessEnvironment>

#include <array>
#include <functional>

class Launcher;
class Options;
class QToolButton;
class QWidget;
class UserPrompts;

// What the main window shows now: part number, type code, the two input fields and the program
// folder; the main window implements it.
class ShownValues {
public:
    virtual ~ShownValues() = default;
    virtual QuickStartCommand::Values quickStartValues() const = 0;
};

// The quick-start buttons `SpeedButtonAdd1` to `SpeedButtonAdd20` of the bottom bar: made from
// the additional settings file, filled with the product shown when clicked.
class QuickStartController : public QObject {
    Q_OBJECT
public:
    // Makes the twenty hidden buttons in bar; its owner places them.
    // Links open in the browser chosen in `options`; a command that did not start is told
    // through `prompts`.
    QuickStartController(QWidget *bar, Launcher &launcher, const ShownValues &values,
                         const Options &options, UserPrompts &prompts, QObject *parent = nullptr);

    void apply(const AdditionalSettings &settings,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    QToolButton *button(int n) const { return m_buttons.at(size_t(n - 1)); }
    const std::array<QToolButton *, 20> &buttons() const { return m_buttons; }
    void SpeedButtonAdd1Click(int n);

Q_SIGNALS:
    // A button with its close-on-start flag started its command.
    void closeRequested();

private:
    struct Entry {
        QuickStartCommand command;
        bool closeOnStart = true;
    };
    Launcher &m_launcher;
    const ShownValues &m_values;
    const Options &m_options;
    UserPrompts &m_prompts;
    std::array<QToolButton *, 20> m_buttons{};
    std::array<Entry, 20> m_entries{};
};
