#pragma once

class QWidget;

// Gives a part of the splitter it stands in at least `room` pixels, taken from the largest other
// part. Nothing happens outside a splitter or when the part already has the room.
void growInSplitter(QWidget &part, int room);
