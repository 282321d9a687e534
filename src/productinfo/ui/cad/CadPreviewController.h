#pragma once

#include "foundation/Launcher.h"
#include "productinfo/CadPreview.h"
#include "productinfo/ui/cad/CadPreviewWindowSource.h"
#include "productinfo/ui/panel/IdCodeFields.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class CatalogueService;
class Options;
class SettingsStore;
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
    // service: the maker's site and, with store, the hosts whose pages load inside; options:
    // "3DWindowAlligned" and the window's place ("Window3DPreviewLeft" ...), read when the window
    // is first set up and kept up to date while it is open. The browser is the panel's. The
    // preview window is looked up when first needed; while there is none, the controller makes
    // its own. The toggle stands at the right edge of photoPanel, beside its photo.
    CadPreviewController(QMainWindow &window, ProductInfoPanel &panel, const IdCodeFields &fields,
                         QWidget &photoPanel, QWidget &photo, const CatalogueService &service,
                         const SettingsStore *store, Options &options,
                         const CadPreviewWindowSource &windows);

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
    const IdCodeFields m_fields;
    QWidget *m_subTop = nullptr; // the photo panel the toggle stands in
    const CatalogueService &m_service;
    const SettingsStore *m_store;
    Options &m_options;
    const CadPreviewWindowSource &m_windows;
    QPointer<TFormCADPreview> m_form;
    std::unique_ptr<TFormCADPreview> m_ownForm;
};
