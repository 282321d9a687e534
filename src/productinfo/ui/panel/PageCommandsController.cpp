/*
 * Builds the top tool bars and hooks that lead to the maker's pages: a product-family drop-down
 * whose items call PFClick with their page number, a new-products button, a logo bar with the
 * dealer picture and logo, and the search button in the input grid. The panel does the actual
 * linking; this controller only places controls, connects them and filters the mouse releases of
 * the outdated-product bar and the dealer picture. The dealer picture and the dealer label both
 * open the shared encipher menu. Bars appear in the order they are created, with the family bar
 * first.
 */
#include "productinfo/ui/panel/PageCommandsController.h"

#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/SettingsStore.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

namespace {
// The product families and their page numbers; the language texts replace the English captions.
struct Family {
    // Becomes the menu action's object name.
    const char *name;
    // Passed to PFClick and stored as the action's data; the numbers are not consecutive.
    int tag;
    const char *caption;
    // Hidden in the menu when the product range setting is 0.
    bool inch;
};
// The array's order is the menu's order.
constexpr Family families[] = {
    {"PF_Ventilinsel", 1, "Valve terminals", false},
    {"PFCylMetr", 2, "Cylinder with piston rod, metric", false},
    {"PFCylInch", 3, "Cylinder with piston rod, inch", true},
    {"PFGreifer", 4, "Gripper", false},
    {"PFRodless", 5, "Rodless cylinders", false},
    {"PFRodlessInch", 6, "Rodless cylinders, inch", true},
    {"PFSwivel", 7, "Semi-rotary drives", false},
    {"PFElectricalValves", 9, "Solenoid actuated individual valves", false},
    {"PFManualValves", 10, "Mechanically operated individual valves", false},
    {"PFMediaValves", 11, "Process and media valves", false},
    {"PFGuidedDrives", 12, "Drives with guides", false},
    {"PF_Vakuumerz", 29, "Vacuum generators", false},
    {"PF_VakuumGreifer", 30, "Suction grippers", false},
    {"PFTubes", 37, "Tubing", false},
    {"PFFittings", 38, "Push-in Fittings", false},
    {"PFFittingsInch", 39, "Push-in fittings, inch", true},
    {"PFTubingInch", 40, "Tubing, inch", true},
    {"PFIndSensors", 51, "Inductive sensors", false},
    {"PFAirPrep", 92, "Service units", false},
    {"PFSensors", 94, "Sensors", false},
};
// Listed in the "Certifications for.." submenu and never hidden by the product range.
constexpr Family approvals[] = {
    {"ApprovalsPneumaticDrives", 90, "Pneumatic Drives", false},
    {"ApprovalsValves", 91, "Valves", false},
};

QToolBar *addToolBar(QMainWindow &window, const char *name)
{
    // Parented to the window and fixed in place; each bar is appended to the top area, so bars
    // line up in the order they are created.
    auto *bar = new QToolBar(&window);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QToolButton *addButton(QToolBar *bar, const char *name, const QString &caption)
{
    // Text-only buttons, so the caption alone identifies each one.
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}
} // namespace

PageCommandsController::PageCommandsController(QMainWindow &window, QWidget &inputPanel,
                                               ProductInfoPanel &panel, QMenu &encipherMenu,
                                               const SettingsStore *store)
    : QObject(&window), m_window(window), m_panel(panel), m_encipherMenu(encipherMenu)
{
    setObjectName(QStringLiteral("PageCommandsController"));
    // Built first, so the family bar leads the top area; without a store the range counts as 0,
    // which hides the inch families.
    buildFamilyMenu(store ? store->ReadInteger(QStringLiteral("ProductRange"), 0) : 0);

    QToolBar *newProducts = addToolBar(window, "ToolbarNewProducts");
    // The click goes straight to the panel; this controller keeps no reference to the button.
    connect(addButton(newProducts, "ButtonNewProducts", QStringLiteral("New products")),
            &QToolButton::clicked, &panel, &ProductInfoPanel::ButtonNewProducts2Click);

    QToolBar *logoBar = addToolBar(window, "ToolBarKavro");
    auto *dealer = m_dealer = new QLabel(logoBar);
    dealer->setObjectName(QStringLiteral("ImageDealer"));
    dealer->setCursor(Qt::PointingHandCursor);
    // Its releases are handled in eventFilter, which tells a Ctrl+right release apart from every
    // other one.
    dealer->installEventFilter(this);
    // Shown only in a dealer edition, which brings its link template and picture.
    logoBar->addWidget(dealer)->setVisible(!panel.dealerTemplate.isEmpty());
    QToolButton *logo = m_logo = addButton(logoBar, "LOGO", QStringLiteral("Kavro"));
    connect(logo, &QToolButton::clicked, &panel, &ProductInfoPanel::LOGOClick);

    // The search button beside the first input field.
    auto *search = m_search = new QToolButton(&inputPanel);
    search->setObjectName(QStringLiteral("RightButton"));
    search->setText(QStringLiteral("\u2192"));
    search->setAutoRaise(true);
    // Placed at row 0, column 2 only when the input panel's layout is a grid; otherwise the button
    // exists but sits in no layout.
    if (auto *grid = qobject_cast<QGridLayout *>(inputPanel.layout()))
        grid->addWidget(search, 0, 2);
    connect(search, &QToolButton::clicked, &panel, &ProductInfoPanel::ButtonSearchClick);

    // The product search label shows its caption (the language's "Search") and opens its link.
    TLnkLabel &searchLabel = panel.surroundings().LabelSearch;
    searchLabel.setText(QStringLiteral("Search"));
    searchLabel.setCursor(Qt::PointingHandCursor);

    // The outdated-product bar leads to the online search for the product.
    QLabel *outdated = panel.controls().PanelOutdatedProducts;
    outdated->setCursor(Qt::PointingHandCursor);
    // Releases on the bar go through eventFilter, where only a left-button release opens the
    // search link.
    outdated->installEventFilter(this);
    // The dealer's label offers the encipher commands of the add-on files as its context menu.
    TLnkLabel *label = panel.controls().Label_Dealer;
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the right-click point, mapped to screen coordinates.
    connect(label, &QWidget::customContextMenuRequested, this,
            [this, label](const QPoint &at) { m_encipherMenu.popup(label->mapToGlobal(at)); });
}

void PageCommandsController::buildFamilyMenu(int productRange)
{
    QToolBar *bar = m_familyBar = addToolBar(m_window, "ToolBarPF");
    QToolButton *dropDown = addButton(bar, "PF_DropDown", QStringLiteral("Product Finder"));
    // InstantPopup opens the menu on any press of the button, not only on its arrow.
    dropDown->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(dropDown);
    menu->setObjectName(QStringLiteral("PopupMenuPF"));
    dropDown->setMenu(menu);
    // The inch sizes belong to the US and world-wide ranges.
    const bool inch = productRange != 0;
    // Each action carries its family's object name, caption and tag; the tag is captured by value
    // for its PFClick call.
    const auto add = [this](QMenu *into, const Family &f) {
        QAction *a = into->addAction(QString::fromLatin1(f.caption));
        a->setObjectName(QString::fromLatin1(f.name));
        a->setData(f.tag);
        connect(a, &QAction::triggered, this, [this, tag = f.tag] { m_panel.PFClick(tag); });
        return a;
    };
    // setVisible keeps the hidden inch families in the menu, so their actions still exist and can
    // be found by object name.
    for (const Family &f : families)
        add(menu, f)->setVisible(!f.inch || inch);
    QMenu *certificates = menu->addMenu(QStringLiteral("Certifications for.."));
    certificates->menuAction()->setObjectName(QStringLiteral("Approvals"));
    for (const Family &f : approvals)
        add(certificates, f);
}

bool PageCommandsController::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse-button releases are handled; presses and every other event go to the default
    // filter.
    if (event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Any other button's release on the outdated bar falls through to the default handling.
    if (watched == m_panel.controls().PanelOutdatedProducts && mouse->button() == Qt::LeftButton) {
        m_panel.FireMyLink(m_panel.controls().LabelSearchSP);
        return true;
    }
    // Every release on the dealer picture is consumed: Ctrl+right opens the encipher menu at the
    // picture's centre, and any other release opens the dealer link.
    if (watched == m_dealer) {
        // Ctrl with the right button opens the encipher commands of the add-on files.
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier)) {
            m_encipherMenu.popup(m_dealer->mapToGlobal(m_dealer->rect().center()));
        } else {
            m_panel.OpenDealerLink();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
