#pragma once

class TMainForm;

// Shows the main window at a working size and runs its first activation (the catalogue, the
// pictures, the parts lists and the texts) once, as the user's first look at it does.
void activateMainWindow(TMainForm &form);
