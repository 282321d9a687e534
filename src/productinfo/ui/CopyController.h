#pragma once

#include "productinfo/ClipboardWriters.h"
#include "productinfo/CopyCommands.h"

#include <QObject>

#include <memory>

class ClipboardAccess;
class ClipboardMonitorController;
class InterfaceLanguage;
class ProductInfoPanel;
class QMenu;
class QWidget;
struct ProductInfoFlags;

namespace Ui {
class MainForm;
}

// Gives the main window its clipboard writer and its one-click copy commands, builds the link
// and copy menus of the detail panel and carries out the clipboard monitor's copy-back actions.
// One per main window, built after the detail panel. The commands read the panel's values, the
// input fields and the part-number, type-code and description labels of the window.
class CopyController : public QObject {
    Q_OBJECT
public:
    CopyController(QWidget &window, Ui::MainForm &ui, InterfaceLanguage *language,
                   ProductInfoPanel &panel, const ProductInfoFlags &flags,
                   ClipboardMonitorController &clipboard);
    // The controller of a main window, or null.
    static CopyController *of(QObject &window);
    ~CopyController() override;

    ClipboardWriter &writer() { return *m_writer; }
    CopyCommands &commands() { return *m_commands; }
    // Tests put a fake clipboard here.
    void setClipboardAccess(std::unique_ptr<ClipboardAccess> access);

    // The menu of one link: "&Copy", "Outlook", "FF", "CH", "IE", "ED" and the plain link, each
    // item named as the detail panel names it and carrying its action as image index.
    QMenu *buildLinkMenu(LinkKind kind, QWidget *parent);
    // The copy menu of a panel label by its name ("PopupMenuCopyPartNo", "PopupMenuCopyTypeCode",
    // "PopupMenuCopyDescription", "PopupMenuSearch", "PopupMenuCopyAddInfo" to
    // "PopupMenuCopyAddInfo9", "PopupMenuCopyQuickDataSheet"): the items carry their names and
    // copy their layouts; the detail panel sets the captions as the menu opens. Null for other
    // names.
    QMenu *buildCopyMenu(const QString &menuName, QWidget *parent);
    // Double click on a label copies its caption.
    void copyOnDoubleClick(QWidget *label);

    DetailValues valuesFromWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The panel's values, links and captions for the commands, and its buttons' and labels' menus.
    void connectPanel(ProductInfoPanel &panel, const ProductInfoFlags &flags);
    void connectClipboardActions(ClipboardMonitorController &clipboard);

    QWidget &m_window;
    Ui::MainForm &m_ui;
    InterfaceLanguage *m_language;
    std::unique_ptr<ClipboardAccess> m_access;
    std::unique_ptr<ClipboardWriter> m_writer;
    std::unique_ptr<CopyCommands> m_commands;
};
