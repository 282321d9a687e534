#pragma once

#include <QList>
#include <QObject>

class QAction;
class QLabel;
class QSlider;
class QToolButton;
class QWidget;
class SettingsStore;

// The zoom panel at the right of the bottom bar (PanelZoomMain: "-", the track bar, "+" and the
// percentage), and the window-wide switches stay-on-top and buttons-with-text.
class WindowLayoutController : public QObject {
    Q_OBJECT
public:
    explicit WindowLayoutController(QWidget *zoomParent, QObject *parent = nullptr);

    QWidget *PanelZoomMain = nullptr;
    QToolButton *ButtonZoomMinus = nullptr;
    QSlider *TrackBarZoom = nullptr;
    QToolButton *ButtonZoomPlus = nullptr;
    QLabel *LabelZoom = nullptr;

    void ButtonZoomPlusClick();
    void ButtonZoomMinusClick();
    int zoom() const;

    // "ZoomFactor"; read at the first activation, written at the close.
    void readSettings(const SettingsStore &store);
    void writeSettings(SettingsStore &store) const;

    // Every given window stays above other programs' windows, or none does.
    static void CheckBoxStayOnTopClick(bool on, const QList<QWidget *> &windows);
    // Captions under the tool buttons' images, or images only, for the buttons of each tool bar
    // or group of buttons; the menu items show the choice.
    static void CheckBoxButtonsWithTextClick(bool on, const QList<QWidget *> &bars,
                                             const QList<QAction *> &menuItems);

Q_SIGNALS:
    // The lists take their font sizes from the position (12 is 100 %).
    void zoomChanged(int position);
};
