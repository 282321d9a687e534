#pragma once

#include "support/ScriptedPrompts.h"

#include <QList>
#include <QPair>

// The messages the prompts showed, in order: whether each was an information (else a warning or
// error), and its title.
inline QList<QPair<bool, QString>> shownMessages(const ScriptedPrompts &prompts)
{
    QList<QPair<bool, QString>> shown;
    for (const ScriptedPrompts::Asked &a : prompts.asked)
        if (a.kind == ScriptedPrompts::Kind::Message)
            shown << qMakePair(a.icon == QMessageBox::Information, a.title);
    return shown;
}
