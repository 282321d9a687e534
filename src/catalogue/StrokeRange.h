#pragma once

#include <QString>

// What the stroke field shows for a part number and the typed stroke. Kept apart from the stroke
// routines so that headers can name it without bringing the Stroke namespace along (parts-list
// code has a column of that name).
struct StrokeRange {
    enum class State { NoRange, InRange, OutOfRange };
    State state = State::NoRange; // NoRange: leave the range label and the field as they are
    QString label;                // " " + min + ".." + max + unit
};
