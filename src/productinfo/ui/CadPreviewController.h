#pragma once

#include "foundation/Launcher.h"
#include "productinfo/CadPreview.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class Options;
class ProductInfoPanel;
class QMainWindow;
class QToolButton;
class TFormCADPreview;

// The 3D preview of the shown product: the main window's toggle `ButtonCADPreview` opens and
// closes the preview window, which docks to the main window's right edge and follows it while
// docked. Only the maker's pages load inside; other links go to the user's browser. A build
// without the embedded browser opens the preview page in the user's browser instead.
class CadPreviewController : public QObject {
    Q_OBJECT
public:
    struct Services {
        // The preview window made at start-up; null: the controller makes its own.
        std::function<TFormCADPreview *()> window;
        // The maker's site, ending in "/".
        std::function<QString()> base;
        // Hosts whose pages load inside.
        std::function<QStringList()> makerHosts;
        std::function<Browser()> browser;
        // "3DWindowAlligned" and the window's place ("Window3DPreviewLeft" ...), read when the
        // window is first set up and kept up to date while it is open; may be null.
        Options *options = nullptr;
    };

    CadPreviewController(QMainWindow &window, ProductInfoPanel &panel, Services services);

    static CadPreviewController *of(QObject &window);

    QToolButton *ButtonCADPreview = nullptr;
    TFormCADPreview *form();
    // Whether the preview opens in the embedded browser (when built in).
    bool embedded = true;

    void ButtonCADPreviewClick();
    void ButtonUpdatePreviewClick();
    void BtnAlign3DWindowClick();
    void AlignCADPreviewWindow();
    // The address and caption for the product now shown.
    CadPreview::Input input() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateCaption();
    void placeToggle();
    void openOutside(const QUrl &url);

    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    QWidget *m_subTop = nullptr;
    Services m_services;
    QPointer<TFormCADPreview> m_form;
    std::unique_ptr<TFormCADPreview> m_ownForm;
};
