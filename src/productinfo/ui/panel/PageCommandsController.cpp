#include "productinfo/ui/panel/PageCommandsController.h"

#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/SettingsStore.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QApplication>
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
    const char *name;
    int tag;
    const char *caption;
    bool inch;
};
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
constexpr Family approvals[] = {
    {"ApprovalsPneumaticDrives", 90, "Pneumatic Drives", false},
    {"ApprovalsValves", 91, "Valves", false},
};

// The hourglass while a page command builds its link and starts the browser.
template <typename F> void busy(F &&f)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f();
    QApplication::restoreOverrideCursor();
}

QToolBar *addToolBar(QMainWindow &window, const char *name)
{
    auto *bar = new QToolBar(&window);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QToolButton *addButton(QToolBar *bar, const char *name, const QString &caption)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}
} // namespace

PageCommandsController::PageCommandsController(QMainWindow &window, Ui::MainForm &ui,
                                               ProductInfoPanel &panel, const SettingsStore *store)
    : QObject(&window), m_window(window), m_panel(panel)
{
    setObjectName(QStringLiteral("PageCommandsController"));
    buildFamilyMenu(store ? store->ReadInteger(QStringLiteral("ProductRange"), 0) : 0);

    QToolBar *newProducts = addToolBar(window, "ToolbarNewProducts");
    connect(addButton(newProducts, "ButtonNewProducts", QStringLiteral("New products")),
            &QToolButton::clicked, &panel, &ProductInfoPanel::ButtonNewProducts2Click);

    QToolBar *logoBar = addToolBar(window, "ToolBarKavro");
    auto *dealer = m_dealerPicture = new QLabel(logoBar);
    dealer->setObjectName(QStringLiteral("ImageDealer"));
    dealer->setCursor(Qt::PointingHandCursor);
    dealer->installEventFilter(this);
    // Shown only in a dealer edition, which brings its link template and picture.
    logoBar->addWidget(dealer)->setVisible(!panel.dealerTemplate.isEmpty());
    QToolButton *logo = m_logo = addButton(logoBar, "LOGO", QStringLiteral("Kavro"));
    connect(logo, &QToolButton::clicked, this, [this] { busy([this] { m_panel.LOGOClick(); }); });

    // The search button beside the first input field.
    auto *search = m_searchButton = new QToolButton(ui.PanelInput);
    search->setObjectName(QStringLiteral("RightButton"));
    search->setText(QStringLiteral("\u2192"));
    search->setAutoRaise(true);
    if (auto *grid = qobject_cast<QGridLayout *>(ui.PanelInput->layout()))
        grid->addWidget(search, 0, 2);
    connect(search, &QToolButton::clicked, this,
            [this] { busy([this] { m_panel.ButtonSearchClick(); }); });

    // The product search label shows its caption (the language's "Search") and opens its link.
    ui.LabelSearch->setText(QStringLiteral("Search"));
    ui.LabelSearch->setCursor(Qt::PointingHandCursor);

    // The outdated-product bar leads to the online search for the product.
    if (auto *outdated = window.findChild<QLabel *>(QStringLiteral("PanelOutdatedProducts"))) {
        outdated->setCursor(Qt::PointingHandCursor);
        outdated->installEventFilter(this);
    }
    // The dealer's label offers the encipher commands of the add-on files as its context menu.
    if (TLnkLabel *label = m_panel.linkLabel(QStringLiteral("Label_Dealer"))) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, [this, label](const QPoint &at) {
            if (QMenu *menu = encipherMenu())
                menu->popup(label->mapToGlobal(at));
        });
    }
}

QMenu *PageCommandsController::encipherMenu() const
{
    return m_window.findChild<QMenu *>(QStringLiteral("PopupMenuEncrypt"));
}

void PageCommandsController::buildFamilyMenu(int productRange)
{
    QToolBar *bar = addToolBar(m_window, "ToolBarPF");
    QToolButton *dropDown = addButton(bar, "PF_DropDown", QStringLiteral("Product Finder"));
    dropDown->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(dropDown);
    menu->setObjectName(QStringLiteral("PopupMenuPF"));
    dropDown->setMenu(menu);
    // The inch sizes belong to the US and world-wide ranges.
    const bool inch = productRange != 0;
    const auto add = [this](QMenu *into, const Family &f) {
        QAction *a = into->addAction(QString::fromLatin1(f.caption));
        a->setObjectName(QString::fromLatin1(f.name));
        a->setData(f.tag);
        connect(a, &QAction::triggered, this,
                [this, tag = f.tag] { busy([this, tag] { m_panel.PFClick(tag); }); });
        return a;
    };
    for (const Family &f : families)
        add(menu, f)->setVisible(!f.inch || inch);
    QMenu *certificates = menu->addMenu(QStringLiteral("Certifications for.."));
    certificates->menuAction()->setObjectName(QStringLiteral("Approvals"));
    for (const Family &f : approvals)
        add(certificates, f);
}

bool PageCommandsController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QString name = watched->objectName();
    if (name == u"PanelOutdatedProducts" && mouse->button() == Qt::LeftButton) {
        if (TLnkLabel *support = m_panel.linkLabel(QStringLiteral("LabelSearchSP")))
            m_panel.FireMyLink(support);
        return true;
    }
    if (name == u"ImageDealer") {
        // Ctrl with the right button opens the encipher commands of the add-on files.
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier)) {
            auto *picture = static_cast<QWidget *>(watched);
            if (QMenu *menu = encipherMenu())
                menu->popup(picture->mapToGlobal(picture->rect().center()));
        } else {
            m_panel.OpenDealerLink();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
