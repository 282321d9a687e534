#pragma once

#include "productinfo/ui/copy/ExportForms.h"

#include <QDialog>
#include <QWidget>

#include <memory>

class EmbeddedBrowser;
class QPushButton;
class QToolButton;

// The 3D preview window beside the main window: the maker's preview page in the embedded browser,
// with a button that loads the page for the product now shown and a toggle that docks the window
// to the main window's right edge. It stays above other windows.
class TFormCADPreview : public QWidget {
    Q_OBJECT
public:
    explicit TFormCADPreview(QWidget *parent = nullptr);
    ~TFormCADPreview() override;

    QPushButton *ButtonUpdatePreview = nullptr;
    QToolButton *BtnAlign3DWindow = nullptr;
    EmbeddedBrowser *WebBrowser() const { return m_browser.get(); }
    // Creates the browser (named "CADPreview") when there is none; false when none can be made.
    bool WebBrowserCreate();
    void WebBrowserFree();

Q_SIGNALS:
    void hidden();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeButtons();
    std::unique_ptr<EmbeddedBrowser> m_browser;
};

class QLabel;
class QPushButton;
class QRadioButton;

// Asks whether the part manager loads a product's drill template or its full model. The choice
// stays for the next showing.
class TDrillTempForm : public QDialog {
    Q_OBJECT
public:
    explicit TDrillTempForm(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr; // a click chooses the drill template
    QLabel *Image2 = nullptr; // a click chooses the full model
    QLabel *Label1 = nullptr;
    QRadioButton *CBDrillTemplate = nullptr;
    QRadioButton *CBFullCAD = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
