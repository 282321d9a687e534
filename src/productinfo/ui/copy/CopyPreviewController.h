#pragma once

#include <QObject>
#include <QString>

class CopyController;
class ProductInfoPanel;
class QMenu;
class QWidget;

// The copy menus of the detail panel's labels show, just before they open, what each item will
// copy: the same text the copy command produces, so the preview cannot drift from the copy.
// Items with nothing to copy are hidden. Product texts are shown as they are (an "&" is no
// shortcut) and very long previews are shortened in the middle. The quick data sheet's rows
// become the values of its copy items.
class CopyPreviewController : public QObject {
    Q_OBJECT
public:
    CopyPreviewController(QWidget &window, ProductInfoPanel &panel, CopyController &copies);

    // Writes the previews into the items of menu (also called by the menu's aboutToShow).
    void preview(QMenu &menu);
    // Attaches to the label menus that exist now.
    void attachMenus();

    static QString menuCaption(const QString &text, const QMenu &menu);

private:
    QString copyHint() const;

    QWidget &m_window;
    ProductInfoPanel &m_panel;
    CopyController &m_copies;
};
