#include "SettingsController.h"

#include "AppContext.h"
#include "LanguageController.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "ShellController.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/browser/BrowserPicture.h"
#include "partslist/PartsListDocking.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/PartsListController.h"
#include "productinfo/ui/panel/PageCommandsController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"
#include "shell/StoredCredentials.h"
#include "shell/WebServiceSettings.h"
#include "shell/ui/ShellWindows.h"

#include <QAction>
#include <QComboBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

SettingsController::SettingsController(TMainForm &form, QToolBar &toolBar, Options &options,
                                       StoredCredentials &credentials,
                                       PartsListController &partsLists, ShellController &shell)
    : QObject(&form), m_form(form), m_options(options), m_credentials(credentials),
      m_partsLists(partsLists), m_shell(shell)
{
    setObjectName(QStringLiteral("SettingsController"));
    BtnSettings = new QToolButton(&form);
    BtnSettings->setObjectName(QStringLiteral("BtnSettings"));
    BtnSettings->setIcon(form.style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    toolBar.addWidget(BtnSettings);
    connect(BtnSettings, &QToolButton::clicked, this, &SettingsController::SettingsClick);

    // Entries for the maker's staff only.
    const bool staff = form.context().Ulvex_Visible;
    for (const char *name :
         {"CopyTypeCodeShortToClipboard", "CopyID1MatchCode", "CrossReferenceTool", "CopyIDforSAP"})
        NamedControls::setVisible(&form, QString::fromLatin1(name), staff);
    // At start the range decides all four inch-size filters.
    if (options.range() != Options::Range::Limited)
        for (const char *name : {"PFRodlessInch", "PFTubingInch", "PFFittingsInch"})
            NamedControls::setVisible(&form, QString::fromLatin1(name),
                                      options.range() != Options::Range::EU);
    // The stored choice holds from the start; the tool-bar menu's entry shows it.
    m_shell.CheckBoxStayOnTopClick(m_options.flag(u"StayOnTopNew"));
    applyOptions();
}

void SettingsController::applyOptions()
{
    AppContext &c = m_form.context();
    if (ProductInfoPanel *panel = m_form.productInfo) {
        panel->browser = m_options.browser();
        panel->shopUser = m_credentials.olsUser;
        panel->shopPassword = m_credentials.olsPassword;
        PanelOptions &o = panel->options;
        o.staff = c.Ulvex_Visible;
        o.matchcode = m_options.flag(u"Matchcode");
        o.olsChannel = m_options.flag(u"UseOLS");
        o.useSapConnection = m_options.flag(u"ShowSAP");
        o.additionalSettingsDescription = c.AdditionalSettingsDescription;
        WebServiceSettings web = WebServiceSettings::read(*c.ApplicationINI);
        web.productRange = m_options.integer(u"ProductRange");
        o.xQartoUser = web.xQartoUser();
    }
    NamedControls::setVisible(&m_form, QStringLiteral("ImageSAP"),
                              c.Ulvex_Visible && m_options.flag(u"ShowSAP"));
    showBrowserPicture(&m_form.pageCommands()->searchButton(), m_options.browser());
    // The inch-size cylinder filter follows the range at once, the others with the restart.
    if (m_options.range() != Options::Range::Limited)
        NamedControls::setVisible(&m_form, QStringLiteral("PFCylInch"),
                                  m_options.range() != Options::Range::EU);
}

namespace {
void fitDialog(TSettings &dlg, const AppContext &c, const TMainForm &form)
{
    const QWidget *basket = form.productInfo ? form.productInfo->basketButton() : nullptr;
    dlg.fitTo(c.Ulvex_Visible, c.IS_ZEP, basket && basket->isHidden());
    dlg.setUserDomain(QStringLiteral("D-") + QString::number(c.ShortUserDomainInt));
}
} // namespace

void SettingsController::takeOpenDialogsValues()
{
    TSettings *dlg = windows().Settings;
    if (!dlg || !dlg->isVisible())
        return;
    dlg->applyValues(m_options, m_credentials);
    // The close writes the parts-list placement from the window's dock mode, not the options.
    takePlacement();
}

void SettingsController::takePlacement()
{
    AppContext &c = m_form.context();
    const QString placement = m_options.partsListPlacement();
    for (int m = 0; m < 6; ++m)
        if (PartsListDocking::settingName(PartsListDock(m)) == placement)
            c.PartsList->dock = PartsListDock(m);
}

void SettingsController::SettingsClick()
{
    AppContext &c = m_form.context();
    TSettings *dlg = windows().Settings;
    if (!dlg)
        return;
    fitDialog(*dlg, c, m_form);
    dlg->setKeyringUnavailable(m_credentials.keyringUnavailable());
    dlg->showValues(m_options, m_credentials);
    dlg->setLayoutDirection(m_form.layoutDirection());
    dlg->exec();
    // A close from outside ended the dialog: the settings are saved already.
    if (m_form.closed())
        return;
    // However the dialog was closed, what was changed applies. Logins are stored at once, so
    // the next opening can tell whether the secret service took them.
    const auto loginBefore = std::make_pair(m_credentials.olsUser, m_credentials.olsPassword);
    dlg->applyValues(m_options, m_credentials);
    if (loginBefore != std::make_pair(m_credentials.olsUser, m_credentials.olsPassword))
        m_credentials.save(*c.ApplicationINI);

    // Both windows, and the tool-bar menu's entry, follow the dialog's box.
    m_shell.CheckBoxStayOnTopClick(m_options.flag(u"StayOnTopNew"));
    if (m_options.flag(u"OverwriteLanguage2018_03") && m_form.LanguageCB)
        m_form.LanguageCB->setCurrentIndex(dlg->LanguageCB_Settings->currentIndex());
    applyOptions();
    // The parts-list window moves to its new place.
    takePlacement();
    // The language step also renews the search's guest user and scheme and shows the product
    // again, so photo and symbol are loaded anew.
    m_form.language()->LanguageCB_Change();
    m_shell.CheckBoxButtonsWithTextClick(m_options.flag(u"ButtonsWithText"));
    m_partsLists.PreparePartsListWindow();
}
