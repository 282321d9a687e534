#pragma once

class QToolButton;
class QWidget;

// Under the mouse, `button` takes the font colour of `panel` as its face, with its caption in the
// panel's colour so that it stays readable; it follows both colours when the panel's change.
void hotTrackInFontColourOf(QToolButton &button, QWidget &panel);
