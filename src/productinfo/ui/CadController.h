#pragma once

#include "shell/CompanionPrograms.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ActionRegistry;
class CadParameterQuery;
class CatalogueService;
class CatalogueView;
class ProductInfoPanel;
class QWidget;

// The local CAD hand-overs of the main window: the CAD part manager for the focused product
// (function key and Return code 56) and the CAD-basket tool for the selected rows
// (`BtnCADMulti`, `MnuCADBasket`, `MenuItemCADMulti`). The part manager gets the product in
// its environment, which is set on the started child only.
class CadController : public QObject {
    Q_OBJECT
public:
    struct Services {
        CompanionPrograms programs;
        CatalogueService *service = nullptr; // the CAD-parameter query
    };
    CadController(QWidget &window, ProductInfoPanel &panel, CatalogueView &catalogue,
                  Services services);
    ~CadController() override;

    // Shows a message box; default: a warning with one OK button.
    std::function<void(const QString &caption, const QString &text)> warn;

    void BtnLocalCADClick();
    void BtnCADMultiClick();
    void registerActions(ActionRegistry &actions);

    // The job file of the last CAD-basket start, for tests.
    QString lastJobFile() const { return m_lastJob; }

Q_SIGNALS:
    // The part manager was started, or refused with a message.
    void localCadDone(bool started);

private:
    void startPartManager(const QString &query);

    QWidget &m_window;
    ProductInfoPanel &m_panel;
    CatalogueView &m_catalogue;
    Services m_s;
    std::unique_ptr<CadParameterQuery> m_query;
    QString m_lastJob;
};
