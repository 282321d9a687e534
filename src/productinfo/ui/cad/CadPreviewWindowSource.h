#pragma once

class TFormCADPreview;

// The 3D preview window, made at start-up with the program's other windows after the main window
// shows; null before it is made.
class CadPreviewWindowSource {
public:
    virtual ~CadPreviewWindowSource() = default;
    virtual TFormCADPreview *previewWindow() const = 0;
};
