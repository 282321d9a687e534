#pragma once

// The run-time flags that the search input, the clipboard monitor and the main window share: a
// typed search tells the monitor to let its own clipboard write pass, an order id waits for
// Return, and the online look-ups are skipped when the program started offline.
struct InputState {
    bool IsInternetAvailable = false;
    bool ClipboardTriggered = true;
    bool DontReactOnClipboard = false;
    bool DontReactOnClipboardOnce = false;
    bool IsOrderIDInput = false;
    bool FirstLoad = false;
};
