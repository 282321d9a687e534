#pragma once

#include <QMenu>
#include <QPoint>

class TPopupForm;

// A popup menu that can show its entries as a list window instead of a native menu; the search
// history uses the list, which stays readable with many long entries.
class TPopupMenu : public QMenu {
    Q_OBJECT
public:
    enum TPopupMode { pmStandard = 0, pmCustom = 1 };

    explicit TPopupMenu(QWidget *parent = nullptr);

    TPopupMode PopupMode() const { return m_mode; }
    void setPopupMode(TPopupMode mode) { m_mode = mode; }
    // Number of entries whose height makes up the list's height.
    int PopupCount() const { return m_popupCount; }
    void setPopupCount(int count) { m_popupCount = count; }

    // Pops up at a screen position; returns the list window in the list mode.
    TPopupForm *Popup(const QPoint &globalPos);

private:
    TPopupMode m_mode = pmStandard;
    int m_popupCount = 5;
};
