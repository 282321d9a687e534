// The main window's language group: the language table at start-up and the switch of language.
#include "InterfaceTexts.h"
#include "ProgramWindows.h"
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ui/Add2AdditionalSearchKeyForm.h"
#include "catalogue/ui/SearchInputController.h"
#include "partslist/ui/PartsListWindows.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsStore.h"
#include "shell/ui/ShellWindows.h"
#include "ui_MainForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QStatusBar>

#include <stdexcept>

namespace {

// The box stays narrow; its opened list is as wide as the widest language name.
void FitDropDownWidth(QComboBox *box)
{
    const QFontMetrics fm = box->fontMetrics();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(box->itemText(i)) + 8);
    if (widest + 5 > box->width())
        box->view()->setMinimumWidth(widest + 5 + 55);
}

void setVisibleByName(QObject *window, const char *name, bool visible)
{
    if (!window)
        return;
    if (auto *w = window->findChild<QWidget *>(QLatin1StringView(name)))
        w->setVisible(visible);
    else if (auto *a = window->findChild<QAction *>(QLatin1StringView(name)))
        a->setVisible(visible);
}

bool isChecked(QObject *window, const char *name, bool fallback)
{
    if (window) {
        if (auto *b = window->findChild<QAbstractButton *>(QLatin1StringView(name)))
            return b->isChecked();
    }
    return fallback;
}

TextOptions textOptions(const AppContext &c, TSettings *settings)
{
    TextOptions options;
    options.staffMode = c.Ulvex_Visible;
    options.onlineShopLink = isChecked(settings, "RB_OLS", true);
    options.buttonsWithText = isChecked(settings, "CheckBoxButtonsWithText", false);
    options.partNumberCounts = c.Language->partNumberListSizes();
    options.additionalInformationNames = c.Language->additionalInformationNames();
    options.additionalSearchDescription = c.AdditionalSearchDescription;
    return options;
}

struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void TMainForm::LoadLanguageTable()
{
    AppContext &c = context();
    const LanguageTable *table = LanguageTable::embedded();
    if (!table)
        throw std::runtime_error("The language table of this program is damaged.");
    c.Language = new InterfaceLanguage(table, WebServiceSettings::read(*c.ApplicationINI), this);
    new InterfaceTextWriter(this);

    if (!LanguageCB) {
        LanguageCB = new QComboBox(this);
        LanguageCB->setObjectName(QStringLiteral("LanguageCB"));
        LanguageCB->setFixedWidth(
            LanguageCB->fontMetrics().horizontalAdvance(QStringLiteral("WW –")) + 40);
        statusBar()->addPermanentWidget(LanguageCB);
        connect(LanguageCB, &QComboBox::activated, this, [this] { LanguageCB_Change(); });
    }
    LanguageCB->setMaxVisibleItems(40);
    TSettings *settings = windows().Settings;
    LanguageCB->clear();
    settings->LanguageCB_Settings->clear();
    const QStringList names = table->names();
    LanguageCB->addItems(names);
    settings->LanguageCB_Settings->addItems(names);
    FitDropDownWidth(LanguageCB);

    const SettingsStore &store = *c.ApplicationINI;
    const bool overwrite = store.ReadBool(QStringLiteral("OverwriteLanguage2018_03"), false);
    settings->OverwriteLanguage->setChecked(overwrite);
    const LanguageChoice choice =
        startupLanguage(overwrite, store.ReadInteger(QStringLiteral("OverwriteLanguageIndex"), 6),
                        c.windowsLanguageAbbrev);
    LanguageCB->setCurrentIndex(choice.block);
    c.ProductRangeUSDefault = choice.usRange;
    settings->CBHTTPS->setChecked(store.ReadBool(QStringLiteral("ForceHTTPS"), true));
    const int startIn = store.ReadInteger(QStringLiteral("OverwriteLanguageIndex"), choice.block);
    settings->LanguageCB_Settings->setCurrentIndex(
        startIn >= 0 && startIn < LanguageTable::kBlocks ? startIn : choice.block);
    // However the settings dialog is closed, its https option and texts apply at once.
    connect(settings, &QDialog::finished, this, [this] { LanguageCB_Change(); });
}

void TMainForm::SaveLanguageSettings()
{
    TSettings *settings = windows().Settings;
    if (!settings)
        return;
    SettingsStore &store = *context().ApplicationINI;
    store.WriteBool(QStringLiteral("OverwriteLanguage2018_03"),
                    settings->OverwriteLanguage->isChecked());
    store.WriteInteger(QStringLiteral("OverwriteLanguageIndex"),
                       settings->LanguageCB_Settings->currentIndex());
    store.WriteBool(QStringLiteral("ForceHTTPS"), settings->CBHTTPS->isChecked());
}

void TMainForm::LanguageCB_Change()
{
    AppContext &c = context();
    auto *writer = findChild<InterfaceTextWriter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!c.Language || !LanguageCB || !writer)
        return;
    ProgramWindows &w = windows();
    const WaitCursor wait;

    // Leave the multi-select view.
    for (const char *name : {"ListBoxMultiSelect", "PanelMultiSelect", "ToolBarMulitSelect"})
        setVisibleByName(this, name, false);
    for (const char *name : {"ToolBarMain", "PanelInput", "Image_SI0", "ToolBar10", "ToolBar11",
                             "PanelEditNo", "ToolBar02", "ToolBar03"})
        setVisibleByName(this, name, true);

    const bool https = !w.Settings || w.Settings->CBHTTPS->isChecked();
    c.Language->select(LanguageCB->currentIndex(), https, QDate::currentDate());
    const LanguageState &state = c.Language->state();
    const Texts &texts = c.Language->texts();
    c.IS_ZEP = state.IS_ZEP;
    c.CountryWithShop = state.CountryWithShop;
    if (SearchInputController *search = SearchInputController::of(*this))
        search->applyLanguage(state);

    setVisibleByName(this, "BtnDeliveryDate", state.LangxQartoGuest != u"-");
    if (auto *logo = findChild<QWidget *>(QStringLiteral("LOGO")))
        logo->setToolTip(state.URL_Jump);

    ApplyMainWindowTexts();
    if (w.Settings)
        w.Settings->Latest_Version_String = texts.Latest_Version_String();
    setVisibleByName(this, "RET_QXR41", c.Ulvex_Visible);

    // Qt mirrors the layouts: the input panel moves right and the logo toolbar left.
    setLayoutDirection(state.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    setVisibleByName(this, "BtnAdd2Basket", state.CountryWithShop);
    setVisibleByName(this, "BtnAdd2BasketMulti", state.CountryWithShop);

    ShowProductInformation(false);
    if (!c.FCreate) {
        UpdateNoOfItemsInPartsList();
        GetPartListWindowTranslation();
        if (QWidget *list = w.PartListForm; list && list->isVisible())
            list->setLayoutDirection(layoutDirection());
    }
}

namespace {
// Writes one rule table in the current language; every window of the program that exists is
// known to the writer, so each rule finds its target wherever it lives.
bool applyTextRules(TMainForm &form, const std::vector<TextRule> &rules)
{
    AppContext &c = form.context();
    auto *writer = form.findChild<InterfaceTextWriter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!c.Language || !writer)
        return false;
    ProgramWindows &w = windows();
    writer->addWindow(QString(), &form);
    const std::pair<const char *, QObject *> named[] = {
        {"Settings", w.Settings},
        {"NewVersiondialog", w.NewVersiondialog},
        {"DrillTempForm", w.DrillTempForm},
        {"Add2AdditionalSearchKeyForm", w.Add2AdditionalSearchKeyForm},
        {"PartListForm", w.PartListForm},
        {"ExportForm", w.ExportForm},
        {"QuickAddForm", w.QuickAddForm},
        {"PartsListEditForm", w.PartsListEditForm},
        {"xQartoImportExport", w.xQartoImportExport},
    };
    for (const auto &[name, window] : named)
        writer->addWindow(QString::fromLatin1(name), window);
    writer->apply(rules, c.Language->texts(), textOptions(c, w.Settings));
    return true;
}
} // namespace

void TMainForm::ApplyMainWindowTexts()
{
    applyTextRules(*this, mainWindowTextRules());
}

void TMainForm::GetPartListWindowTranslation()
{
    if (applyTextRules(*this, partsListWindowTextRules()))
        setVisibleByName(windows().PartListForm, "PartListCopyForSAPStar", context().Ulvex_Visible);
}
