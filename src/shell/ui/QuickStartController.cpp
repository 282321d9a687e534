/*
 * Makes twenty hidden quick-start buttons, shows and configures those named in the additional
 * settings, and on a click fills the stored command with the values now shown and starts it
 * through the launcher. apply hides every button before showing the listed ones. A click on a
 * hidden button does nothing. A filled value that begins with "-" blocks the start with a warning,
 * and a failed start warns and keeps the program open. A start that succeeds emits closeRequested
 * when its entry asks for close-on-start.
 */
#include "QuickStartController.h"

#include "foundation/Launcher.h"
#include "foundation/ui/UserPrompts.h"
#include "shell/Options.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QToolButton>

QuickStartController::QuickStartController(QWidget *bar, Launcher &launcher,
                                           const ShownValues &values, const Options &options,
                                           UserPrompts &prompts, QObject *parent)
    : QObject(parent), m_launcher(launcher), m_values(values), m_options(options),
      m_prompts(prompts)
{
    for (int n = 1; n <= 20; ++n) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("SpeedButtonAdd%1").arg(n));
        b->setAutoRaise(true);
        b->setFixedWidth(42);
        b->setVisible(false);
        // Each button's lambda carries its number n from 1 to 20; it maps to array slot n - 1.
        connect(b, &QToolButton::clicked, this, [this, n] { SpeedButtonAdd1Click(n); });
        m_buttons[size_t(n - 1)] = b;
    }
}

void QuickStartController::apply(const AdditionalSettings &settings,
                                 const QProcessEnvironment &environment)
{
    // Hiding every button first removes any that the new settings no longer list. Their old
    // entries stay, but clicks on hidden buttons are ignored.
    for (QToolButton *b : m_buttons)
        b->setVisible(false);
    for (const QuickStartButton &qs : settings.buttons) {
        // The reader checked the picture; one that goes bad since only hides its button.
        const QPixmap glyph = QPixmap::fromImage(QImageReader(qs.picture).read());
        // Entries with an unreadable picture or a number outside 1..20 are skipped; a later entry
        // with the same number replaces an earlier one.
        if (glyph.isNull() || qs.number < 1 || qs.number > 20)
            continue;
        QToolButton *b = button(qs.number);
        // The command is parsed with the environment now and filled with the shown values only at
        // click time.
        m_entries[size_t(qs.number - 1)] = {QuickStartCommand::parse(qs.command, environment),
                                            qs.closeOnStart};
        b->setIcon(QIcon(glyph));
        b->setIconSize(glyph.size());
        b->setToolTip(qs.command);
        b->setVisible(true);
    }
}

void QuickStartController::SpeedButtonAdd1Click(int n)
{
    // The visibility check keeps a button that apply did not show from running a stale or empty
    // entry.
    if (n < 1 || n > 20 || !button(n)->isVisible())
        return;
    const Entry &e = m_entries[size_t(n - 1)];
    const QuickStartCommand::Filled f = e.command.fill(m_values.quickStartValues());
    if (f.optionLike) {
        m_prompts.warning(QStringLiteral("Quick start"),
                          QStringLiteral("Quick-start button %1 (%2) was not started: a value "
                                         "filled into its command begins with \"-\" and would "
                                         "be taken as an option.")
                              .arg(n)
                              .arg(button(n)->toolTip()));
        return;
    }
    LaunchResult result;
    QString what;
    switch (f.kind) {
    case QuickStartCommand::Kind::Web:
        // A web command opens its fully encoded URL in the browser chosen in the options. In every
        // case, what holds the target named in the error text.
        what = f.url.toString(QUrl::FullyEncoded);
        result = m_launcher.openLink(what, m_options.browser());
        break;
    case QuickStartCommand::Kind::Program:
        what = f.program;
        result = m_launcher.startProgram(f.program, f.arguments);
        break;
    case QuickStartCommand::Kind::Open:
        what = f.target;
        result = m_launcher.openWithDesktop(f.target);
        break;
    }
    // A button that did nothing would leave the user guessing; the program stays open then.
    if (!result.ok()) {
        m_prompts.warning(QStringLiteral("Error"),
                          result.message.isEmpty() ? QStringLiteral("Couldn't start %1").arg(what)
                                                   : result.message);
        return;
    }
    if (e.closeOnStart)
        Q_EMIT closeRequested();
}
