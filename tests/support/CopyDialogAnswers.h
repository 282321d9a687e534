#pragma once

#include "productinfo/ui/copy/ExportForms.h"
#include "support/ScriptedPrompts.h"

#include <functional>

// Answers the copy options dialog of a window the next `times` times it is shown: `answer` sets
// its choices and gives the button the user pressed.
inline void answerCopyDialog(UserPrompts &prompts, std::function<int(TExportFormMulit &)> answer,
                             int times = 1)
{
    ScriptedPrompts &scripted = scriptedPrompts(prompts);
    for (int i = 0; i < times; ++i)
        scripted.dialogs.push_back(
            [answer](QDialog &dialog) { return answer(static_cast<TExportFormMulit &>(dialog)); });
}
