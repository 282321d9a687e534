#pragma once

#include "productinfo/ui/panel/IdCodeFields.h"
#include "shell/CompanionPrograms.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ActionRegistry;
class CatalogueView;
class ClipboardMonitorController;
class ProductInfoPanel;
class QMenu;
class QToolButton;
class QWidget;
class UserPrompts;

// The circuit-diagram hand-over of the main window: the tool button `ButtonAdd2Schemlin` (and
// the product list's entry that clicks it) and the multi-selection bar's `ButtonAdd2SchemlinMulti`
// hand over the shown product, or the selected rows when several are selected. With both
// editions installed each button offers its edition menu (`PopupMenuSchemlin`,
// `PopupMenuSchemlinMulti`);
// the function keys and Return always use the professional edition, which they pass to the
// hand-over without changing the edition the button uses.
class SchemlinController : public QObject {
    Q_OBJECT
public:
    struct Services {
        CompanionPrograms programs;
    };
    // multiButton: the multi-selection bar's button; prompts: a failed hand-over.
    SchemlinController(QWidget &window, ProductInfoPanel &panel, const IdCodeFields &fields,
                       QToolButton &multiButton, CatalogueView &catalogue, Services services,
                       UserPrompts &prompts);

    // The hand-over with the edition the button uses.
    void ButtonAdd2SchemlinClick() { handOver(m_startFile); }
    // Chooses an edition for this and later hand-overs of the button, then hands over.
    void chooseEdition(bool professional);
    // Chooses the edition of later hand-overs (the parts-list window's edition menu).
    void selectEdition(bool professional);
    void ButtonSchemlinSelectMenuClick();
    void ButtonSchemlinMultiSelectMenuClick();
    const CompanionPrograms &programs() const { return m_s.programs; }
    // Hands over with the given program (empty: no edition chosen, which fails as a failed start).
    void handOver(const QString &program);
    // Codes 3 (the shown product, professional edition).
    void registerActions(ActionRegistry &actions);
    // The clipboard action "Insert in Schemlin", with the professional edition.
    void connectClipboardActions(ClipboardMonitorController &clipboard);

    QString startFile() const { return m_startFile; }
    // The file of the last hand-over (kept for the program), for tests.
    QString lastFile() const { return m_lastFile; }

private:
    // The item lines; nothing when nothing is to be handed over.
    std::optional<QStringList> items() const;
    QMenu *editionMenu(const char *name, const char *suffix);

    QWidget &m_window;
    ProductInfoPanel &m_panel;
    const IdCodeFields m_fields;
    UserPrompts &m_prompts;
    CatalogueView &m_catalogue;
    Services m_s;
    QString m_startFile;
    QString m_lastFile;
    QMenu *PopupMenuSchemlin = nullptr;
    QMenu *PopupMenuSchemlinMulti = nullptr;
};
