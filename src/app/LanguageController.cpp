#include "LanguageController.h"

#include "InterfaceTexts.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "app/AppContext.h"
#include "app/ShellController.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/search/Add2AdditionalSearchKeyForm.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/WaitCursor.h"
#include "foundation/ui/browser/BrowserPicture.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/PartsListController.h"
#include "partslist/ui/export/PartsListExports.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/panel/PageCommandsController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/ui/ShellWindows.h"
#include "ui_Settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>

#include <optional>
#include <stdexcept>

namespace {

constexpr int kLanguageBoxWidth = 46;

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

// The names are written in many scripts: finding a font for each of them took milliseconds of
// the start. The box's width is fixed, so nothing measures them until its list first opens.
class LanguageBox : public QComboBox {
public:
    explicit LanguageBox(QWidget *parent) : QComboBox(parent)
    {
        // No item has an icon: without room for one the box keeps the height of its text.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setIconSize(QSize(0, 0));
    }
    void showPopup() override
    {
        if (!m_fitted) {
            m_fitted = true;
            FitDropDownWidth(this);
        }
        QComboBox::showPopup();
    }

private:
    bool m_fitted = false;
};

TextOptions textOptions(const AppContext &c, TSettings *settings)
{
    TextOptions options;
    options.staffMode = c.Ulvex_Visible;
    options.onlineShopLink = settings ? settings->ui->RB_OLS->isChecked() : true;
    options.buttonsWithText = settings ? settings->ui->CheckBoxButtonsWithText->isChecked() : false;
    options.partNumberCounts = c.Language->partNumberListSizes();
    options.additionalInformationNames = c.Language->additionalInformationNames();
    options.additionalSearchDescription = c.AdditionalSearchDescription;
    return options;
}

} // namespace

LanguageController::LanguageController(TMainForm &form, SearchInputController &search,
                                       PartsListExports &exports)
    : QObject(&form), m_form(form), m_search(search), m_exports(exports),
      m_writer(new InterfaceTextWriter(this))
{
    setObjectName(QStringLiteral("LanguageController"));
    addTextHolders();
    LoadLanguageTable();
}

void LanguageController::addTextHolders()
{
    // Hidden labels that only carry a text of the current language, which other captions, the
    // default list names and the tab strip's menu take.
    for (const char *name :
         {"Label01", "Label02", "LabelSearchFor", "Label_AddToPartsList", "Label_PartsList"}) {
        auto *holder = new QLabel(&m_form);
        holder->setObjectName(QLatin1String(name));
        holder->setTextFormat(Qt::PlainText);
        holder->hide();
    }
    auto *localFile = new TLnkLabel(&m_form);
    localFile->setObjectName(QStringLiteral("LnkLabelLocalFile"));
    localFile->setTextFormat(Qt::PlainText);
    localFile->hide();
    connect(localFile, &TLnkLabel::openFailed, this, [this](const QString &message) {
        m_form.prompts().warning(QStringLiteral("Error"), message);
    });
}

void LanguageController::LoadLanguageTable()
{
    AppContext &c = m_form.context();
    const LanguageTable &table = c.Language->table();
    LanguageCB = new LanguageBox(&m_form);
    LanguageCB->setObjectName(QStringLiteral("LanguageCB"));
    // A narrow box in the bottom bar that shows the language's letters; its opened list is wide
    // enough for the longest name. The main window places it at the bar's left end
    // (TMainForm::arrangeBottomBar).
    LanguageCB->setFixedWidth(kLanguageBoxWidth);
    connect(LanguageCB, &QComboBox::activated, this, [this] { LanguageCB_Change(); });
    LanguageCB->setMaxVisibleItems(40);
    TSettings *settings = windows().Settings;
    LanguageCB->clear();
    settings->LanguageCB_Settings->clear();
    const QStringList names = table.names();
    LanguageCB->addItems(names);
    settings->LanguageCB_Settings->addItems(names);

    // The start-up block was chosen with the options; the dialog's box shows the options.
    LanguageCB->setCurrentIndex(c.startLanguageBlock);
}

void LanguageController::LanguageCB_Change()
{
    AppContext &c = m_form.context();
    TMainForm *form = &m_form;
    ProgramWindows &w = windows();
    // While the window is being made it is not on screen yet: a wait cursor would only hold up
    // its showing by reading the cursor theme.
    std::optional<WaitCursor> wait;
    if (!c.FCreate)
        wait.emplace();

    // Leave the multi-select view.
    m_form.catalogueView->multiSelect()->leave();
    for (const char *name : {"ToolBar10", "ToolBar11", "PanelEditNo", "ToolBar02", "ToolBar03"})
        NamedControls::setVisible(form, name, true);

    const bool https = !w.Settings || w.Settings->CBHTTPS->isChecked();
    c.Language->select(LanguageCB->currentIndex(), https, QDate::currentDate());
    const LanguageState &state = c.Language->state();
    const Texts &texts = c.Language->texts();
    c.IS_ZEP = state.IS_ZEP;
    c.CountryWithShop = state.CountryWithShop;
    m_search.applyLanguage(state);

    NamedControls::setVisible(form, "BtnDeliveryDate", state.LangxQartoGuest != u"-");
    for (QWidget *logo : m_form.logos())
        logo->setToolTip(state.URL_Jump);

    ApplyMainWindowTexts();
    if (w.Settings)
        w.Settings->Latest_Version_String = texts.Latest_Version_String();
    NamedControls::setVisible(form, "RET_QXR41", c.Ulvex_Visible);
    // The feedback button leads customers, and everybody once a block of the Spanish-speaking
    // support was chosen in this run, to a contact: a letter instead of the staff's question mark.
    const int b = texts.block();
    m_spanishSupportChosen = m_spanishSupportChosen || b == 20 || b == 21 || b == 22 || b == 24;
    if (auto *feedback = m_form.findChild<QToolButton *>(QStringLiteral("ButtonFeedback")))
        feedback->setText(!c.Ulvex_Visible || m_spanishSupportChosen ? QStringLiteral("\u2709")
                                                                     : QStringLiteral("?"));

    // The search button beside the first input field shows the chosen browser.
    showBrowserPicture(&m_form.pageCommands()->searchButton(), c.options->browser());

    // Qt mirrors the layouts: the input panel, the quantity and the product's button groups
    // move right, the logo toolbar left.
    m_form.setLayoutDirection(state.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // A dealer edition never offers the maker's basket.
    const bool basket = state.CountryWithShop && !c.dealer.isDealer();
    NamedControls::setVisible(form, "BtnAdd2Basket", basket);
    NamedControls::setVisible(form, "BtnAdd2BasketMulti", basket);

    m_form.catalogueView->ShowProductInformation(false);
    if (!c.FCreate) {
        if (PartsListController *lists = m_form.partsList())
            lists->UpdateNoOfItemsInPartsList();
        GetPartListWindowTranslation();
        if (QWidget *list = w.PartListForm; list && list->isVisible())
            list->setLayoutDirection(m_form.layoutDirection());
    }
    Q_EMIT languageSwitched();
}

// Writes one rule table in the current language; every window of the program that exists is
// known to the writer, so each rule finds its target wherever it lives.
bool LanguageController::applyTextRules(const std::vector<TextRule> &rules)
{
    AppContext &c = m_form.context();
    InterfaceTextWriter *writer = m_writer;
    ProgramWindows &w = windows();
    writer->addWindow(QString(), &m_form);
    const std::pair<const char *, QObject *> named[] = {
        {"Settings", w.Settings},
        {"NewVersiondialog", w.NewVersiondialog},
        {"DrillTempForm", w.DrillTempForm},
        {"Add2AdditionalSearchKeyForm", w.Add2AdditionalSearchKeyForm},
        {"PartListForm", w.PartListForm},
        {"ExportForm", w.ExportForm},
        {"QuickAddForm", w.QuickAddForm},
        {"PartsListEditForm", w.PartsListEditForm},
        {"PartsListFormDeleteAllItems", w.PartsListFormDeleteAllItems},
        {"xQartoImportExport", w.xQartoImportExport},
        {"FormCADPreview", w.FormCADPreview},
    };
    for (const auto &[name, window] : named)
        writer->addWindow(QString::fromLatin1(name), window);
    writer->apply(rules, c.Language->texts(), textOptions(c, w.Settings));
    return true;
}

void LanguageController::ApplyMainWindowTexts()
{
    applyTextRules(mainWindowTextRules());
    // The picture-pack download's messages and progress (the panels exist from the first
    // activation on).
    if (PicturePanels *pictures =
            m_form.productInfoController() ? m_form.productInfoController()->pictures() : nullptr) {
        const Texts &texts = m_form.context().Language->texts();
        pictures->textDownloadCaption = texts.line(225);
        pictures->textDownloadSuccessful = texts.line(230);
        pictures->textWillRestart = texts.line(231);
        pictures->textCancel = texts.line(119);
    }
}

void LanguageController::applyPartsListRules(const std::function<bool(const TextTarget &)> &taken)
{
    std::vector<TextRule> rules;
    for (const TextRule &rule : partsListWindowTextRules())
        if (taken(rule.target))
            rules.push_back(rule);
    applyTextRules(rules);
}

void LanguageController::ApplyPartsListWindowTexts()
{
    // A list's view not made yet takes its texts as it is made.
    const TPartListForm *lists = windows().PartListForm;
    applyPartsListRules([lists](const TextTarget &t) {
        return !lists || t.window != u"PartListForm" || !lists->isUnmadeListView(t.object);
    });
}

void LanguageController::ApplyPartsListViewTexts(const QString &view)
{
    applyPartsListRules(
        [&view](const TextTarget &t) { return t.window == u"PartListForm" && t.object == view; });
}

void LanguageController::GetPartListWindowTranslation()
{
    AppContext &c = m_form.context();
    if (c.PartsList && c.productList)
        c.PartsList->lists.redesignate(*c.productList);
    ApplyPartsListWindowTexts();
    if (TPartListForm *lists = windows().PartListForm)
        lists->fitLoadAndSave(m_form.fontMetrics());
    NamedControls::setVisible(windows().PartListForm, "PartListCopyForSAPStar",
                              m_form.context().Ulvex_Visible);
    m_exports.applyVisibility(m_form.context().Ulvex_Visible,
                              m_form.shell() && m_form.shell()->companions().LocalxQartoFound);
}
