#pragma once

// The run-time flags that the search input, the clipboard monitor and the main window share: the
// monitor's guards and action gate, an order id waiting for Return, and whether the online
// look-ups run (they are skipped when the program started offline).
struct InputState {
    bool IsInternetAvailable = false;
    bool ClipboardTriggered = true;
    bool DontReactOnClipboard = false;
    bool DontReactOnClipboardOnce = false;
    bool IsOrderIDInput = false;
    bool FirstLoad = false;
};
