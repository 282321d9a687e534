#include "productinfo/ui/cad/EngineeringController.h"

#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "platform/WindowActivation.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/ui/cad/EplanLoginDialog.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/CompanionPrograms.h"
#include "shell/FunctionKeyActions.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

QString existing(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath()
                                                       : QString();
}

} // namespace

EngineeringController::Tools EngineeringController::Tools::locate(const SettingsStore *user,
                                                                  const QString &exeDir,
                                                                  const QString &machineFile)
{
    Tools t;
    const auto value = [user](const char *name) {
        return user ? user->ReadString(QString::fromLatin1(name), {}) : QString();
    };
    const QString bin = value("xQarto/App/BinDirectory");
    const auto platform = [&bin](const char *relative) {
        return bin.isEmpty() ? QString() : existing(bin + u'/' + QLatin1String(relative));
    };
    t.pradix = platform("Tools/Pradix/Pradix.exe");
    t.glidemark = platform("Tools/Glidemark/Glidemark.exe");
    t.suctra = platform("Tools/Suctrum/Suctra.exe");
    const QString dralmon = value("Dralmon/BinDirectory");
    t.dralmon = dralmon.isEmpty() ? platform("Tools/Dralmix/Dralmon.exe") : existing(dralmon);
    t.quelt = existing(value("Quelt-Check/Bin"));
    t.quorra = existing(value("Stovanel/Bin"));
    // Version and folder come from the same place: the user's settings, else the machine file.
    const auto mirdo = [&t](const auto &read) {
        const QString version = read(QStringLiteral("Mirdo3D"), QStringLiteral("Version"));
        if (version.isEmpty() || version.contains(u'/'))
            return;
        const QString dir = read(u"Mirdo3D/" + version, QStringLiteral("InstallDir"));
        const QString program =
            dir.isEmpty() ? QString()
                          : existing(dir + QStringLiteral("/software/bin/x86/32/pdatamgr.exe"));
        if (!program.isEmpty()) {
            t.mirdo = program;
            t.mirdoVersion = version;
        }
    };
    mirdo([user](const QString &key, const QString &name) {
        return user ? user->ReadString(key + u'/' + name, {}) : QString();
    });
    if (t.mirdo.isEmpty() && !machineFile.isEmpty()) {
        const IniText machine = IniText::parse(CompanionLocator::realReadFile(machineFile));
        mirdo([&machine](const QString &key, const QString &name) {
            return machine.value(key, name).value_or(QString());
        });
    }
    t.eplanClient = existing(exeDir + QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    return t;
}

EngineeringController::InHouse EngineeringController::InHouse::read(const SettingsStore *user)
{
    InHouse h;
    if (!user)
        return h;
    const auto take = [user](const char *name, QString &value) {
        value = user->ReadString(QString::fromLatin1(name), value);
    };
    take("SAP/Shortcut", h.sapShortcut);
    take("SAP/Transaction", h.sapTransaction);
    take("SAP/SystemId", h.sapSystemId);
    take("SAP/SncName", h.sapSncName);
    take("InHouse/ApplicationsAndReferences", h.anr);
    take("InHouse/Flowrate", h.flowrate);
    take("InHouse/ServoPneumatics", h.servoPneumatics);
    take("InHouse/AirSpring", h.airSpring);
    take("InHouse/CrossReference", h.crossReference);
    take("InHouse/FeedbackPage", h.feedbackPage);
    take("InHouse/FeedbackMail", h.feedbackMail);
    return h;
}

EngineeringController::EngineeringController(QWidget &window, ProductInfoPanel &panel,
                                             const IdCodeFields &fields, QToolBar &toolsBar,
                                             QMenu &cadMultiMenu, QMenu &encipherMenu,
                                             CatalogueView &catalogue, const Options &options,
                                             StoredCredentials &credentials, Tools tools,
                                             InHouse inHouse, WindowActivation &windows,
                                             UserPrompts &prompts)
    : QObject(&window), m_window(window), m_panel(panel), m_catalogue(catalogue),
      m_options(options), m_credentials(credentials), m_tools(std::move(tools)),
      m_inHouse(std::move(inHouse)), m_windows(&windows), m_prompts(prompts), m_fields(fields),
      m_encipherMenu(encipherMenu)
{
    buildMenu();
    // The drop-down sits beside the product finder's on its bar.
    auto *button = new QToolButton(&toolsBar);
    button->setObjectName(QStringLiteral("Engineering_DropDown"));
    button->setText(QStringLiteral("Engineering"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(m_menu);
    toolsBar.addWidget(button);
    auto *feedback = new QToolButton(&toolsBar);
    feedback->setObjectName(QStringLiteral("ButtonFeedback"));
    feedback->setText(QStringLiteral("?"));
    feedback->setToolTip(
        QStringLiteral("Show latest news and get more information about OrvantaPro"));
    connect(feedback, &QToolButton::clicked, this, &EngineeringController::ButtonFeedbackClick);
    toolsBar.addWidget(feedback);
    buildStaffTools();
    // The product list's EPLAN submenu offers the first pair, the multi-selection button's menu
    // the second; all only where the client was found.
    auto *eplan = new QMenu(&m_window);
    eplan->setObjectName(QStringLiteral("PopupMenuEPLAN"));
    const auto eplanEntry = [this](QMenu *menu, const char *name, const char *caption,
                                   void (EngineeringController::*run)()) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(!m_tools.eplanClient.isEmpty());
        connect(a, &QAction::triggered, this, run);
        m_eplanEntries.push_back(a);
    };
    // The data portal's page of the shown product needs no client.
    QAction *portal = eplan->addAction(QStringLiteral("EPLAN Data Portal"));
    portal->setObjectName(QStringLiteral("EPLANDataPortal1"));
    connect(portal, &QAction::triggered, this, &EngineeringController::EPLANDataPortal1Click);
    eplanEntry(eplan, "EPLANDXF", "EPLAN DXF Download", &EngineeringController::BtnEplanDXFClick);
    eplanEntry(eplan, "EPLANBasket", "EPLAN Basket", &EngineeringController::BtnEplanBasketClick);
    m_listEntries = eplan->actions();
    eplanEntry(&cadMultiMenu, "MenuItemEPLANDXF", "EPLAN DXF Download",
               &EngineeringController::BtnEplanDXFClick);
    eplanEntry(&cadMultiMenu, "MenuItemEPLANBasket", "EPLAN Basket",
               &EngineeringController::BtnEplanBasketClick);
}

void EngineeringController::setTools(Tools tools)
{
    m_tools = std::move(tools);
    for (QAction *a : m_eplanEntries)
        a->setVisible(!m_tools.eplanClient.isEmpty());
}

std::optional<std::pair<QString, QString>>
EngineeringController::askCredentials(const QString &user, const QString &password)
{
    // One box for both: the password stays masked, as a plain line of text would not keep it.
    EplanLoginDialog dialog(user, password, &m_window);
    if (m_prompts.exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return std::pair{dialog.EditUser->text(), dialog.EditPassword->text()};
}

void EngineeringController::warn(const QString &text)
{
    m_prompts.warning(QStringLiteral("Error"), text);
}

void EngineeringController::buildMenu()
{
    struct Entry {
        const char *name;
        int tag;
        const char *caption;
    };
    m_menu = new QMenu(&m_window);
    m_menu->setObjectName(QStringLiteral("PopupMenu_Engineering"));
    const auto add = [this](QMenu *menu, const Entry &e) {
        QAction *a = menu->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        a->setData(e.tag);
        connect(a, &QAction::triggered, this, [this, tag = e.tag] { Engineering_Click(tag); });
    };
    const auto sub = [this](QMenu *menu, const char *name, const char *caption) {
        QMenu *s = menu->addMenu(QString::fromUtf8(caption));
        s->setObjectName(QString::fromLatin1(name));
        s->menuAction()->setObjectName(QString::fromLatin1(name));
        return s;
    };
    for (const Entry &e :
         {Entry{"ENG_Brenmo", 24, "Brenmo"},
          Entry{"ElectricMotionSizing1", 28, "Electric Motion Sizing"},
          Entry{"PneumaticSizer", 23, "Pneumatic Sizing"}, Entry{"ENG_Lodrix", 1, "Lodrix"},
          Entry{"ENG_Rundschalt", 11, "Rotary indexing table"},
          Entry{"ENG_Stossd", 7, "Shock absorbers"},
          Entry{"END_Massentr", 10, "Mass moment of inertia"}})
        add(m_menu, e);
    m_menu->addSeparator();
    add(m_menu, {"ENG_Glidemark", 13, "Glidemark"});
    add(m_menu, {"ENG_Posit", 14, "Positioning drives"});
    QMenu *grippers = sub(m_menu, "ENG_Greifer", "Grippers");
    for (const Entry &e :
         {Entry{"ENG_G_Par", 3, "Parallel grippers"}, Entry{"ENG_G_3Pu", 5, "Three-point grippers"},
          Entry{"ENG_G_Win", 4, "Angle grippers"}, Entry{"ENG_G_Rad", 6, "Radial grippers"}})
        add(grippers, e);
    add(m_menu, {"ENG_Vereinz", 2, "Feed separators"});
    add(m_menu, {"ENG_Grelvo", 20, "Grelvo - Handling Guide Online"});
    QMenu *pa = sub(m_menu, "ENG_PA", "Process Automation");
    add(pa, {"PA_ButterflyValve", 25, LinkBuilder::EngineeringProductPartNo[1]});
    add(pa, {"PA_BallValve", 26, LinkBuilder::EngineeringProductPartNo[2]});
    add(pa, {"PA_QuarterTurn", 27, LinkBuilder::EngineeringProductPartNo[3]});
    pa->addSeparator();
    add(pa, {"QuorraTool", 21, "Quorra Tool"});
    m_menu->addSeparator();
    for (const Entry &e :
         {Entry{"Media_Res", 16, "Media resistance"}, Entry{"ENG_Vacuum", 15, "Vacuum"},
          Entry{"ENG_Quelt", 17, "Quelt-Check"}, Entry{"ENG_Luftverb", 9, "Air consumption"},
          Entry{"ENG_Wartungs", 8, "Service-unit combinations"}})
        add(m_menu, e);
    m_menu->addSeparator();
    QMenu *mirdo = sub(m_menu, "Mirdo3D", "Mirdo 3D");
    add(mirdo, {"Mirdo3DOnline", 22, "Mirdo 3D online"});
    add(mirdo, {"Mirdo3DOffline", 19, "Mirdo-3D.exe"});
}

std::optional<EngineeringController::Action> EngineeringController::action(int tag) const
{
    const QString page = LinkBuilder::EngineeringPage(m_panel.language, tag);
    if (page.isEmpty())
        return std::nullopt;
    // A local tool when installed, else its page.
    const auto local = [&page](const QString &program) {
        return program.isEmpty() ? Action{{}, {}, page} : Action{program, {}, {}};
    };
    switch (tag) {
    case 10:
        return local(m_tools.pradix);
    case 13:
        return local(m_tools.glidemark);
    case 14:
        return local(m_tools.dralmon);
    case 15:
        return local(m_tools.suctra);
    case 17:
        return local(m_tools.quelt);
    case 21:
        return local(m_tools.quorra);
    case 19:
        // That release is not started; its users get the download.
        if (m_tools.mirdo.isEmpty() || m_tools.mirdoVersion.startsWith(u'9'))
            return Action{{}, {}, page};
        // The part manager expands $CADENAS_DATA itself.
        return Action{m_tools.mirdo,
                      {QStringLiteral("-prjfile"),
                       QStringLiteral(
                           "$CADENAS_DATA/23d-libs/kavro_mirdo/configurator/v10/configurator.prj")},
                      {}};
    default:
        return Action{{}, {}, page};
    }
}

void EngineeringController::Engineering_Click(int tag)
{
    const std::optional<Action> a = action(tag);
    if (!a)
        return;
    LaunchResult r;
    if (!a->program.isEmpty())
        r = m_panel.launcher->startProgram(a->program, a->arguments);
    else if (!a->link.isEmpty())
        r = m_panel.launcher->openLink(a->link, m_panel.browser);
    if (!r.ok() && !r.message.isEmpty())
        warn(r.message);
}

QString EngineeringController::selectedParts() const
{
    const CustomerDataRelease customer = m_catalogue.release();
    QString parts;
    for (const TListData *r : m_catalogue.selectedRecords()) {
        const TListData &d = *r;
        if (!customer.rowLeaves(d))
            continue;
        parts += d.PARTNO_ + u';';
    }
    return parts;
}

void EngineeringController::AddToEPLAN(const QString &method, const QString &parts, bool openFolder)
{
    const QString failed = QStringLiteral("Couldn't start EplanDataPortalExtern.exe");
    // The client reads the part numbers from one argument: one with characters no part number
    // has (a customer's product) could add switches of its own.
    const QStringList partNos = parts.split(u';', Qt::SkipEmptyParts);
    if (const auto odd =
            std::find_if_not(partNos.begin(), partNos.end(),
                             [](const QString &p) { return TextUtils::isPartNumber(p); });
        odd != partNos.end()) {
        warn(QStringLiteral("EplanDataPortalExtern.exe was not started: the part number \"%1\" "
                            "holds characters a part number cannot have.")
                 .arg(*odd));
        return;
    }
    // The login as stored now: the settings dialog may have changed it since the start.
    const auto login = askCredentials(m_credentials.eplanUser, m_credentials.eplanPassword);
    if (!login)
        return;
    m_credentials.eplanUser = login->first;
    m_credentials.eplanPassword = login->second;
    const QString &eplanUser = m_credentials.eplanUser;
    const QString &eplanPassword = m_credentials.eplanPassword;
    if (m_tools.eplanClient.isEmpty()) {
        warn(failed);
        return;
    }
    // The client reads its password only from its arguments, so it goes there (the README says
    // that other local users can see a program's arguments while it runs).
    const QStringList args{QStringLiteral("/LoginName"), u'-' + eplanUser,
                           QStringLiteral("/Password"),  u'-' + eplanPassword,
                           QStringLiteral("/Methode"),   u'-' + method,
                           QStringLiteral("/Parts"),     u'-' + parts};
    if (!m_panel.launcher->startProgram(m_tools.eplanClient, args).ok()) {
        warn(failed);
        return;
    }
    if (openFolder)
        m_panel.launcher->openFolder(QDir::tempPath());
}

void EngineeringController::EPLANDataPortal1Click()
{
    m_panel.FireMyLink(m_panel.controls().LnkLabelEPLAN);
}

void EngineeringController::buildStaffTools()
{
    // Both buttons sit with the product's buttons; the detail panel shows them (staff mode, and
    // for SAP the settings' SAP link).
    QWidget *bar = m_panel.controls().ToolBarProduct;
    const auto addButton = [this, bar](const char *name, const char *text, const char *hint) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->hide();
        bar->layout()->addWidget(b);
        // The panel's state shows them.
        m_panel.stateTargets().add(*b);
        return b;
    };
    connect(addButton("ImageSAP", "SAP", "QXR41"), &QToolButton::clicked, this,
            &EngineeringController::ImageSAPClick);
    addButton("ImageUlvex", "Trevlo", "Kavro Trevlo Tools")->installEventFilter(this);

    PopupMenuKavroTools = new QMenu(&m_window);
    PopupMenuKavroTools->setObjectName(QStringLiteral("PopupMenuKavroTools"));
    connect(PopupMenuKavroTools, &QMenu::aboutToShow, this,
            &EngineeringController::PopupMenuKavroToolsPopup);
    const auto add = [this](const char *name, const char *caption, std::function<void()> run) {
        QAction *a = PopupMenuKavroTools->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    add("MenuItemUlvexPlus", "Ulvex +", [this] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_panel.FireMyLink(m_panel.controls().LabelUlvex);
        QGuiApplication::restoreOverrideCursor();
    });
    m_anr = add("MenuItemAnR", "Applications+References ->", [this] {
        openEngineeringLink(m_inHouse.anr + QStringLiteral("/ApplAndRefs/Public/Search.aspx?q=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(typeUpToDash())) +
                            QStringLiteral("&re=all&sts=Confidential,Public&cn=all&cnless=true"));
    });
    add("FlowrateTool1", "Flowrate",
        [this] { openEngineeringLink(m_inHouse.flowrate + QStringLiteral("/?CallerID=Orvanta")); });
    add("MenuItem12", "Servo pneumatics", [this] {
        openEngineeringLink(m_inHouse.servoPneumatics + QStringLiteral("/?CallerID=Orvanta"));
    });
    add("AirSpring1", "Air Spring", [this] {
        openEngineeringLink(m_inHouse.airSpring +
                            QStringLiteral("/#!configuration/?CallerID=Orvanta"));
    });
    add("Unitconversion1", "Unit conversion",
        [this] { openEngineeringLink(LinkBuilder::UnitConversionLink(m_panel.language)); });
    add("CrossReferenceTool", "Cross Reference Tool", [this] {
        openEngineeringLink(
            m_inHouse.crossReference +
            QStringLiteral(
                "/sap/bc/ui5_ui5/ui2/ushell/shells/abap/FioriLaunchpad.html#Product-lookup"));
    });
}

bool EngineeringController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == u"ImageUlvex") {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        ImageUlvexMouseUp(mouse->button(), mouse->globalPosition().toPoint());
    }
    return QObject::eventFilter(watched, event);
}

void EngineeringController::ImageUlvexMouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    QMenu *menu = button == Qt::RightButton ? &m_encipherMenu : PopupMenuKavroTools;
    if (menu)
        menu->popup(globalPos);
}

QString EngineeringController::typeUpToDash() const
{
    return m_fields.EditID1.text().section(u'-', 0, 0);
}

void EngineeringController::PopupMenuKavroToolsPopup()
{
    if (m_anr)
        m_anr->setText(QStringLiteral("Applications+References ->") + typeUpToDash());
}

void EngineeringController::openEngineeringLink(const QString &link)
{
    TLnkLabel *label = m_panel.controls().Engineering;
    if (!label)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    label->setLink(link);
    m_panel.FireMyLink(label);
    QGuiApplication::restoreOverrideCursor();
}

void EngineeringController::ButtonFeedbackClick()
{
    // Staff reach the in-house page, the Spanish-speaking support block its mail box; the link
    // goes through the hidden label, so the product-search label keeps its own link.
    QString link = LinkBuilder::ContactLink(m_panel.language);
    if (m_panel.options.staff)
        link = m_panel.language.block == 20 ? QStringLiteral("mailto:") + m_inHouse.feedbackMail
                                            : m_inHouse.feedbackPage;
    openEngineeringLink(link);
}

void EngineeringController::registerActions(ActionRegistry &actions)
{
    actions.registerHandler(4, [this](int) { ImageSAPClick(); });
}

QStringList EngineeringController::sapArguments(const QString &partNo) const
{
    // Each value is one argument; no quoting is needed without a command line.
    return {QStringLiteral("-client=001"),
            QStringLiteral("-cmd=*") + m_inHouse.sapTransaction + QStringLiteral(" MATNR=") +
                partNo,
            QStringLiteral("-sid=") + m_inHouse.sapSystemId,
            QStringLiteral("-Client=001"),
            QStringLiteral("-language=") + m_options.text(u"SAPLanguage"),
            QStringLiteral("-reuse=1"),
            QStringLiteral("-snc_name=") + m_inHouse.sapSncName,
            QStringLiteral("-snc_qop=9")};
}

void EngineeringController::ImageSAPClick()
{
    // One argument holds the whole transaction call: a part number with ";" or a blank would
    // add field assignments of its own.
    if (const QString partNo = m_panel.shownText("LabelPartNo"); !TextUtils::isPartNumber(partNo)) {
        warn(QStringLiteral("SAP was not started: the part number \"%1\" holds characters a "
                            "part number cannot have.")
                 .arg(partNo));
        return;
    }
    const QString program = m_inHouse.sapShortcut.isEmpty()
                                ? QStandardPaths::findExecutable(QStringLiteral("sapshcut"))
                                : m_inHouse.sapShortcut;
    if (program.isEmpty() ||
        !m_panel.launcher->startProgram(program, sapArguments(m_panel.shownText("LabelPartNo")))
             .ok()) {
        warn(QStringLiteral("Couldn't start SAP"));
        return;
    }
    // The transaction's first screen waits for Return; it gets it once it had time to open.
    bool ok = false;
    const int seconds = m_options.text(u"WaitUntilReturn").trimmed().toInt(&ok);
    const QString title = m_options.text(u"SAPLanguage") == u"DE"
                              ? QStringLiteral("QXR41 Materialübersicht")
                              : QStringLiteral("QXR41 Overview material");
    if (!m_sapWait)
        m_sapWait = std::make_unique<WaitCursor>();
    QTimer::singleShot(std::chrono::seconds(ok && seconds >= 0 ? seconds : 3), this, [this, title] {
        m_sapWait.reset();
        m_windows->sendReturn(title);
    });
}
