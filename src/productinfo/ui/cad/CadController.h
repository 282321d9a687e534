#pragma once

#include "foundation/ClipboardAccess.h"
#include "productinfo/ClipboardWriters.h"
#include "productinfo/PartComparison.h"
#include "shell/CompanionPrograms.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ActionRegistry;
class AlternativesController;
class CadParameterQuery;
class CatalogueService;
class CatalogueView;
class ConfigurationController;
class ClipboardMonitorController;
class ProductInfoPanel;
class QAction;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;
class TDrillTempForm;
class UserPrompts;

// The CAD hand-overs of the main window: the CAD part manager for the focused product (`BtnCAD`
// and its menu, function key and Return code 56, the clipboard action), the online CAD page, the
// part manager's comparison of two products (`BtnCADCompare`, the alternatives menu) and the
// CAD-basket tool for the selected rows (`BtnCADMulti`, `MnuCADBasket`, `MenuItemCADMulti`). The
// part manager gets the product in its environment, which is set on the started child only.
class CadController : public QObject, public PartComparison {
    Q_OBJECT
public:
    struct Services {
        CompanionPrograms programs;
    };
    // configuration: the CAD parameters of the shown product, asked when missing; alternatives:
    // the comparison items of the alternatives' menu; multiButton: the multi-selection bar's
    // CAD-basket button; drillTemplate: asks whether a drill template is wanted; prompts: the
    // messages of the hand-overs.
    CadController(QWidget &window, ProductInfoPanel &panel, CatalogueView &catalogue,
                  ConfigurationController &configuration,
                  const AlternativesController &alternatives, QToolButton &multiButton,
                  TDrillTempForm &drillTemplate, Services services, UserPrompts &prompts);
    ~CadController() override;

    void BtnLocalCADClick();
    // `BtnCAD`: the menu of the online page and the part manager where the product has an online
    // page, else the part manager at once.
    void BtnCADSelectMenuItem();
    void BtnCADMultiClick();
    void BtnCADCompareClick();
    // The comparison of the shown product with alternative `tag` (1 to 4) of its column 4.
    void AlternativeCADCompareClick(int tag);
    void RunCADCompare(const QString &partNo1, const QString &partNo2) override;
    // The part manager from a key, Return or the clipboard, the main window back in front after.
    void localCadFromAction();
    void TimerBringToFrontAfterLocalCADTimer();

    void registerActions(ActionRegistry &actions);
    void connectClipboardActions(ClipboardMonitorController &clipboard);
    // Whether the part manager's comparison is offered (its script was found).
    bool compareOffered() const override { return m_s.programs.cadCompare; }

    // The job file of the last CAD-basket start, for tests.
    QString lastJobFile() const { return m_lastJob; }

    QMenu *PopupMenuCADOnlineOffline = nullptr;
    QAction *MenuItem6 = nullptr;         // the part manager
    QAction *MenuItemCADOnline = nullptr; // the online CAD page; enabled by the detail panel
    QMenu *PopupMenuCADMulti = nullptr;
    QAction *MenuItemCADMulti = nullptr; // the CAD-basket tool
    QTimer *TimerBringToFrontAfterLocalCAD = nullptr;

Q_SIGNALS:
    // The part manager was started, or refused with a message.
    void localCadDone(bool started);

private:
    void startPartManager(const QString &query);
    // For a product with a drill template: whether the user wants it (true), the full model
    // (false), or nothing (cancel).
    std::optional<bool> askDrillTemplate();
    void warn(const QString &caption, const QString &text);

    QWidget &m_window;
    ProductInfoPanel &m_panel;
    CatalogueView &m_catalogue;
    Services m_s;
    ConfigurationController &m_configuration;
    TDrillTempForm &m_drillTemplate;
    UserPrompts &m_prompts;
    QString m_lastJob;
    QtClipboardAccess m_clipboardAccess;
    ClipboardWriter m_clipboard{m_clipboardAccess};
};
