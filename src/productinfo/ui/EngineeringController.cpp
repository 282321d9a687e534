/*
 * Builds the "Engineering" drop-down of sizing and selection tools, carries out its items, and
 * handles the portal hand-overs of selected parts. Tools::locate resolves installed program paths
 * from user settings once. Each menu item stores an integer tag, and Engineering_Click maps it
 * through action() to either a local program with arguments or a web address built from the
 * panel's language state, preferring an installed tool where one was found. AddToEPLAN gets
 * credentials through a replaceable callback, remembers them, and starts the portal client with
 * the password in its environment. Failures are shown through the replaceable warn callback.
 */
#include "EngineeringController.h"

#include "ProductInfoPanel.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/CatalogueView.h"
#include "shell/SettingsStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

namespace {

// Part numbers of the configurable products the menu offers (handling guide, process automation).
constexpr const char *BuiltInPartNo[] = {"8101020", "8101021", "8101022", "8101023"};
// Starts with "&", so it follows an existing query; xq's "?lang=" and configurable's "?query=" and
// "?&…" put it after a "?".
const QString CallerId = QStringLiteral("&CallerID=Orvanta");

// Gives the absolute path only when path names an existing regular file; empty input, a directory
// or a missing file give an empty string, which this file reads as "not installed".
QString existing(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath()
                                                       : QString();
}

} // namespace

// Each tool path comes out either as an absolute path to an existing file or empty; with a null
// user every field is empty except eplanClient, which depends only on exeDir.
EngineeringController::Tools EngineeringController::Tools::locate(const SettingsStore *user,
                                                                  const QString &exeDir)
{
    Tools t;
    const auto value = [user](const char *name) {
        return user ? user->ReadString(QString::fromLatin1(name), {}) : QString();
    };
    const QString bin = value("xQarto/App/BinDirectory");
    // Platform tools are resolved under the bin directory; without that setting they all stay
    // empty.
    const auto platform = [&bin](const char *relative) {
        return bin.isEmpty() ? QString() : existing(bin + u'/' + QLatin1String(relative));
    };
    t.pradix = platform("Tools/Pradix/Pradix.exe");
    t.glidemark = platform("Tools/Glidemark/Glidemark.exe");
    t.suctra = platform("Tools/Suctrum/Suctra.exe");
    const QString dralmon = value("Dralmon/BinDirectory");
    // A set Dralmon path overrides the platform copy: if it is set but the file is missing,
    // dralmon is empty even when the platform copy exists.
    t.dralmon = dralmon.isEmpty() ? platform("Tools/Dralmix/Dralmon.exe") : existing(dralmon);
    t.quelt = existing(value("Quelt-Check/Bin"));
    t.quorra = existing(value("Stovanel/Bin"));
    t.mirdoVersion = value("Mirdo3D/Version");
    // The install directory is read under a key holding the version, e.g. version "10" reads
    // "Mirdo3D/10/InstallDir"; mirdo stays empty if either is missing, while mirdoVersion is kept
    // for action().
    if (!t.mirdoVersion.isEmpty() && user) {
        const QString dir = user->ReadString(QStringLiteral("Mirdo3D/%1/InstallDir").arg(t.mirdoVersion), {});
        if (!dir.isEmpty())
            t.mirdo = existing(dir + QStringLiteral("/software/bin/x86/32/pdatamgr.exe"));
    }
    // exeDir is joined without a separator, so it must end in "/" for the client to be found.
    t.eplanClient = existing(exeDir + QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    return t;
}

EngineeringController::EngineeringController(QWidget &window, ProductInfoPanel &panel,
                                             CatalogueView &catalogue, Tools tools)
    : QObject(&window), m_window(window), m_panel(panel), m_catalogue(catalogue),
      m_tools(std::move(tools))
{
    warn = [this](const QString &text) {
        QMessageBox::warning(&m_window, QStringLiteral("Error"), text);
    };
    // Returns nullopt when either dialog is cancelled; the previous values prefill the fields and
    // the password field masks its input.
    askCredentials = [this](const QString &user, const QString &password)
        -> std::optional<std::pair<QString, QString>> {
        const QString caption = QStringLiteral("Please enter your EPLAN credentials");
        bool ok = false;
        const QString u = QInputDialog::getText(&m_window, caption, QStringLiteral("EPLAN user name "),
                                                QLineEdit::Normal, user, &ok);
        if (!ok)
            return std::nullopt;
        const QString p = QInputDialog::getText(&m_window, caption, QStringLiteral("EPLAN password "),
                                                QLineEdit::Password, password, &ok);
        if (!ok)
            return std::nullopt;
        return std::pair{u, p};
    };
    // Must run before the toolbar button below takes m_menu.
    buildMenu();
    // The drop-down sits beside the product finder's on its bar.
    if (auto *bar = m_window.findChild<QToolBar *>(QStringLiteral("ToolBarPF"))) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("Engineering_DropDown"));
        button->setText(QStringLiteral("Engineering"));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setMenu(m_menu);
        bar->addWidget(button);
    }
    if (auto *b = m_window.findChild<QAbstractButton *>(QStringLiteral("ImageSAP")))
        connect(b, &QAbstractButton::clicked, this, &EngineeringController::ImageSAPClick);
    // The toolbar action and the menu item of each pair go to the same handler; names the window
    // lacks are skipped.
    for (const char *name : {"EPLANBasket", "MenuItemEPLANBasket"})
        if (auto *a = m_window.findChild<QAction *>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, &EngineeringController::BtnEplanBasketClick);
    for (const char *name : {"EPLANDXF", "MenuItemEPLANDXF"})
        if (auto *a = m_window.findChild<QAction *>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, &EngineeringController::BtnEplanDXFClick);
}

// The tag, stored both as action data and in the lambda, alone decides what Engineering_Click
// does; submenus give the menu and the action that opens it the same object name.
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
    for (const Entry &e : {Entry{"ENG_Brenmo", 24, "Brenmo"},
                           Entry{"ElectricMotionSizing1", 28, "Electric Motion Sizing"},
                           Entry{"PneumaticSizer", 23, "Pneumatic Sizing"},
                           Entry{"ENG_Lodrix", 1, "Lodrix"},
                           Entry{"ENG_Rundschalt", 11, "Rotary indexing table"},
                           Entry{"ENG_Stossd", 7, "Shock absorbers"},
                           Entry{"END_Massentr", 10, "Mass moment of inertia"}})
        add(m_menu, e);
    m_menu->addSeparator();
    add(m_menu, {"ENG_Glidemark", 13, "Glidemark"});
    add(m_menu, {"ENG_Posit", 14, "Positioning drives"});
    QMenu *grippers = sub(m_menu, "ENG_Greifer", "Grippers");
    for (const Entry &e : {Entry{"ENG_G_Par", 3, "Parallel grippers"},
                           Entry{"ENG_G_3Pu", 5, "Three-point grippers"},
                           Entry{"ENG_G_Win", 4, "Angle grippers"},
                           Entry{"ENG_G_Rad", 6, "Radial grippers"}})
        add(grippers, e);
    add(m_menu, {"ENG_Vereinz", 2, "Feed separators"});
    add(m_menu, {"ENG_Grelvo", 20, "Grelvo - Handling Guide Online"});
    QMenu *pa = sub(m_menu, "ENG_PA", "Process Automation");
    // These items show part numbers as captions: tag 25 shows BuiltInPartNo[1], and action() maps
    // tags 25 to 27 back to indices 1 to 3 by subtracting 24.
    add(pa, {"ENG_PA1", 25, BuiltInPartNo[1]});
    add(pa, {"ENG_PA2", 26, BuiltInPartNo[2]});
    add(pa, {"ENG_PA3", 27, BuiltInPartNo[3]});
    pa->addSeparator();
    add(pa, {"QuorraTool", 21, "Quorra Tool"});
    m_menu->addSeparator();
    for (const Entry &e : {Entry{"Media_Res", 16, "Media resistance"},
                           Entry{"ENG_Vacuum", 15, "Vacuum"}, Entry{"ENG_Quelt", 17, "Quelt-Check"},
                           Entry{"ENG_Luftverb", 9, "Air consumption"},
                           Entry{"ENG_Wartungs", 8, "Service-unit combinations"}})
        add(m_menu, e);
    m_menu->addSeparator();
    QMenu *mirdo = sub(m_menu, "Mirdo3D", "Mirdo 3D");
    add(mirdo, {"Mirdo3DOnline", 22, "Mirdo 3D online"});
    add(mirdo, {"Mirdo3DOffline", 19, "Mirdo-3D.exe"});
}

// Tags 12 and 18 are neither built into the menu nor handled here, so they, like any unknown tag,
// give nullopt. Example for tag 3: P + "cat/xqarto/Qarto3Gripper.asp?lang=" + R +
// "&Type=Parallel&CallerID=Orvanta".
std::optional<EngineeringController::Action> EngineeringController::action(int tag) const
{
    const LanguageState &l = m_panel.language;
    const QString &P = l.Protocol, &R = l.LangReDir, &L = l.LangPortal, &Z = l.LangZep;
    const auto link = [](QString s) { return Action{{}, {}, std::move(s)}; };
    // A local tool when installed, else its page.
    const auto local = [](const QString &program, QString page) {
        // An installed program wins and gets no arguments; the page is only the fallback.
        return program.isEmpty() ? Action{{}, {}, std::move(page)} : Action{program, {}, {}};
    };
    const auto xq = [&](const char *page, const QString &tail) {
        return link(P + QStringLiteral("cat/xqarto/") + QLatin1String(page) + QStringLiteral("?lang=") + R + tail);
    };
    const auto support = [&](const char *id) -> QString {
        return P + QStringLiteral("net/") + L + QStringLiteral("/SupportPortal/Details/") + QLatin1String(id) +
               QStringLiteral("/Document.aspx?CallerID=Orvanta");
    };
    const auto configurable = [&](const char *n) {
        const QString N = QString::fromLatin1(n);
        // IS_ZEP chooses between the two address forms, both ending in CallerId.
        return link(l.IS_ZEP ? QString(P + Z + QStringLiteral("/a/") + N + QStringLiteral("/?&autoShowConfigurator=true") + CallerId)
                             : QString(P + QStringLiteral("cat/") + R + QStringLiteral("/search?query=") + N + CallerId));
    };
    switch (tag) {
    case 1: return xq("Qarto3Lodrix.asp", CallerId);
    case 2: return xq("Qarto3Torvik.asp", CallerId);
    case 3: return xq("Qarto3Gripper.asp", QStringLiteral("&Type=Parallel") + CallerId);
    case 4: return xq("Qarto3Gripper.asp", QStringLiteral("&Type=Angle") + CallerId);
    case 5: return xq("Qarto3Gripper.asp", QStringLiteral("&Type=3Point") + CallerId);
    case 6: return xq("Qarto3Gripper.asp", QStringLiteral("&Type=Radial") + CallerId);
    case 7: return xq("Qarto3ShockAbsorberSelection.asp", CallerId);
    case 8: return xq("Qarto3AirPrepSelection.asp", CallerId);
    case 9: return link(P + QStringLiteral("eap/") + R + QStringLiteral("/AirConsumption/?CallerID=Orvanta"));
    // Only the link of the Action that xq builds is used here, as the fallback page.
    case 10: return local(m_tools.pradix, xq("Qarto3Pradix.asp", {}).link);
    case 11: return xq("Qarto3Rotavelselection.asp", {});
    case 13: return local(m_tools.glidemark, support("8215"));
    case 14: return local(m_tools.dralmon, support("9786"));
    case 15: return local(m_tools.suctra, support("8364"));
    case 16:
        return link(l.IS_ZEP ? QString(P + Z + QStringLiteral("/s/media-resistance/?CallerID=Orvanta"))
                             : QString(P + QStringLiteral("eac/") + L + QStringLiteral("/MediaResistance/?CallerID=Orvanta")));
    case 17: return local(m_tools.quelt, support("255356"));
    // The download is also offered when no installed program was found.
    case 19:
        // That release is not started; its users get the download.
        if (m_tools.mirdo.isEmpty() || m_tools.mirdoVersion.startsWith(u'9'))
            return link(P + QStringLiteral("net/de_de/SupportPortal/Downloads/360210/345420/Mirdo-3D_Setup.zip"));
        // The part manager expands $CADENAS_DATA itself.
        return Action{m_tools.mirdo,
                      {QStringLiteral("-prjfile"),
                       QStringLiteral("$CADENAS_DATA/23d-libs/kavro_mirdo/configurator/v10/configurator.prj")},
                      {}};
    case 20: return configurable(BuiltInPartNo[0]);
    case 21: return local(m_tools.quorra, support("358051"));
    case 22: {
        QUrl site(P);
        site.setScheme(QStringLiteral("https"));
        site.setPath({});
        return link(site.toString(QUrl::StripTrailingSlash) + QStringLiteral("/Mirdo-3D-online?CallerID=Orvanta"));
    }
    case 23: return link(P + QStringLiteral("eap/") + R + QStringLiteral("/PneumaticSizing/?CallerID=Orvanta"));
    case 24: return link(P + QStringLiteral("eap/") + R + QStringLiteral("/BrenmoSizing/?CallerID=Orvanta"));
    // 25 maps to BuiltInPartNo[1] and 27 to [3]; index 0 belongs to tag 20.
    case 25: case 26: case 27: return configurable(BuiltInPartNo[tag - 24]);
    case 28:
        return link(l.IS_ZEP ? QString(P + Z + QStringLiteral("/s/electric-motion-sizing/#/?CallerID=Orvanta"))
                             : QString(P + QStringLiteral("eac/") + L + QStringLiteral("/ElectricMotionSizing/#/?CallerID=Orvanta")));
    default: return std::nullopt;
    }
}

// A program takes precedence over a link, and an Action with both empty does nothing; links open
// in the browser chosen on the panel.
void EngineeringController::Engineering_Click(int tag)
{
    const std::optional<Action> a = action(tag);
    if (!a)
        return;
    // A failed local start is not reported.
    if (!a->program.isEmpty())
        m_panel.launcher->startProgram(a->program, a->arguments);
    else if (!a->link.isEmpty())
        m_panel.launcher->openLink(a->link, m_panel.browser);
}

// Joins the part numbers of the selected rows, each followed by ';', e.g. two rows give "A1;B2;"
// with a trailing separator. The result is empty without a list or without qualifying rows, and
// unlike the basket no focused row is needed.
QString EngineeringController::selectedParts() const
{
    const std::shared_ptr<const ProductList> list = m_catalogue.productList();
    if (!list)
        return {};
    // Kind "A" rows are left out only when the callback is set and returns true.
    const bool crypted = addProductsCrypted && addProductsCrypted();
    QString parts;
    for (int r : m_catalogue.selectedRows()) {
        const TListData &d = list->row(r);
        if (d.IsAccCategory || (crypted && d.BTN_ == u"A"))
            continue;
        parts += d.PARTNO_ + u';';
    }
    return parts;
}

// A cancel ends the call with nothing started and the remembered values unchanged. Accepted values
// are remembered, and stored if storeCredentials is set, before the client path is checked, so
// they are kept even when the start fails.
void EngineeringController::AddToEPLAN(const QString &method, const QString &parts,
                                       bool openFolder)
{
    const auto login = askCredentials(eplanUser, eplanPassword);
    if (!login)
        return;
    eplanUser = login->first;
    eplanPassword = login->second;
    if (storeCredentials)
        storeCredentials(eplanUser, eplanPassword);
    const QString failed = QStringLiteral("Couldn't start EplanDataPortalExtern.exe");
    if (m_tools.eplanClient.isEmpty()) {
        warn(failed);
        return;
    }
    // The password stays out of the command line, which every local user can read.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(PasswordVariable), eplanPassword);
    // Each value follows its switch with a "-" prefix, e.g. parts "A1;B2;" become "-A1;B2;".
    const QStringList args{QStringLiteral("/LoginName"), u'-' + eplanUser, QStringLiteral("/Methode"),
                           u'-' + method, QStringLiteral("/Parts"), u'-' + parts};
    if (!m_panel.launcher->startProgram(m_tools.eplanClient, args, env).ok()) {
        warn(failed);
        return;
    }
    // The temporary folder opens only after a successful start.
    if (openFolder)
        m_panel.launcher->openFolder(QDir::tempPath());
}

void EngineeringController::ImageSAPClick()
{
    // The SAP shortcut program exists only on Windows.
    warn(QStringLiteral("Couldn't start SAP"));
}
