#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QStatusBar;
class QToolButton;

// The main window's bottom bar: from the left the language box, the twenty quick-start buttons,
// the country and the customer numbers; the zoom keeps the right end. The groups make their
// controls; the bar places them once, in this order, and hands them on typed.
class BottomBar : public QWidget {
    Q_OBJECT
public:
    struct Controls {
        QComboBox &language;
        std::array<QToolButton *, 20> quickStart;
        QLineEdit &country;
        QComboBox &customerNumbers;
        QWidget &zoom;
    };

    // Builds the bar into `statusBar`, filling its width.
    static BottomBar &build(QStatusBar &statusBar, const Controls &controls);

    QComboBox &language() const { return m_controls.language; }
    // n from 1 to 20.
    QToolButton &quickStartButton(int n) const { return *m_controls.quickStart.at(size_t(n - 1)); }
    QLineEdit &country() const { return m_controls.country; }
    QComboBox &customerNumbers() const { return m_controls.customerNumbers; }
    QWidget &zoom() const { return m_controls.zoom; }

    // As tall as the tallest control, shown or hidden, as the status bar measures the widgets it
    // holds itself: the window's areas keep their place when a control comes or goes.
    QSize minimumSizeHint() const override;

private:
    BottomBar(QStatusBar &statusBar, const Controls &controls);

    Controls m_controls;
};
