// The main window's product-information group: detail panel, pictures, copy commands and
// portal flag.
#include "ProductInfoPanel.h"
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "foundation/Launcher.h"
#include "foundation/PackArchive.h"
#include "foundation/ui/LnkLabel.h"
#include "productinfo/ui/CopyController.h"
#include "productinfo/ui/PicturePanels.h"
#include "shell/InterfaceLanguage.h"
#include "shell/PortalGeneration.h"
#include "shell/SettingsStore.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tool buttons of the panel and the link menus they carry.
struct ButtonLink {
    const char *button;
    LinkKind kind;
    const char *label; // the link label the menu copies or opens
};
constexpr ButtonLink buttonLinks[] = {
    {"BtnDataSheet", LinkKind::DataSheet, "LnkLabelDatasheet"},
    {"BtnRelDataSheet", LinkKind::RelDataSheet, "LnkLabelRelDatasheet"},
    {"BtnUserManual", LinkKind::UserManual, "LnkLabelManual"},
    {"BtnSpareParts", LinkKind::SpareParts, "LnkLabelSpareParts"},
    {"BtnAccessories", LinkKind::Accessories, "LnkLabelAccessories"},
    {"BtnReverseAccessories", LinkKind::RevAccessories, "LnkLabelRevAccessories"},
    {"BtnDocumentation", LinkKind::Documentation, "LnkLabelDocumentation"},
    {"BtnCAD", LinkKind::CAD, "LnkLabelCAD"},
    {"BtnAdd2Basket", LinkKind::Add2Basket, "LabelAdd2OnlineBasket"},
    {"BtnCompareMulti", LinkKind::ProductCompare, "LnkLabelCompareMulti"},
};

// The labels whose click opens a copy menu, and that menu.
constexpr std::pair<const char *, const char *> labelMenus[] = {
    {"LabelPartNo", "PopupMenuCopyPartNo"},
    {"LabelTypeCode", "PopupMenuCopyTypeCode"},
    {"LabelDESCRIPTION", "PopupMenuCopyDescription"},
    {"Label_Add_Info1", "PopupMenuCopyAddInfo"},
    {"Label_Add_Info2", "PopupMenuCopyAddInfo2"},
    {"Label_Add_Info3", "PopupMenuCopyAddInfo3"},
    {"Label_Add_Info4", "PopupMenuCopyAddInfo4"},
    {"Label_Add_Info5", "PopupMenuCopyAddInfo5"},
    {"Label_Add_Info6", "PopupMenuCopyAddInfo6"},
    {"Label_Add_Info7", "PopupMenuCopyAddInfo7"},
    {"Label_Add_Info8", "PopupMenuCopyAddInfo8"},
    {"Label_Add_Info9", "PopupMenuCopyAddInfo9"},
};

// Opens a label's menu at the mouse on a plain click; a drag that selects text does not.
class ClickMenu : public QObject {
public:
    ClickMenu(QLabel *label, QMenu *menu) : QObject(label), m_menu(menu)
    {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const auto *label = static_cast<QLabel *>(watched);
            if (mouse->button() == Qt::LeftButton && !label->hasSelectedText() &&
                !label->text().isEmpty())
                m_menu->popup(mouse->globalPosition().toPoint());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu *m_menu;
};

Browser browserOf(LinkAction action)
{
    switch (action) {
    case LinkAction::Firefox: return Browser::Firefox;
    case LinkAction::Chrome: return Browser::Chrome;
    case LinkAction::InternetExplorer: return Browser::InternetExplorer;
    case LinkAction::Edge: return Browser::Edge;
    default: return Browser::Default;
    }
}

LinkAction actionOf(Browser browser)
{
    switch (browser) {
    case Browser::Firefox: return LinkAction::Firefox;
    case Browser::Chrome: return LinkAction::Chrome;
    case Browser::InternetExplorer: return LinkAction::InternetExplorer;
    case Browser::Edge: return LinkAction::Edge;
    case Browser::Default: break;
    }
    return LinkAction::Link;
}

QString linkOf(const QWidget *root, const char *labelName)
{
    const auto *label = root->findChild<TLnkLabel *>(QString::fromLatin1(labelName));
    return label ? label->Link() : QString();
}

QString hintOf(const QWidget *root, const char *name)
{
    const auto *w = root->findChild<QWidget *>(QString::fromLatin1(name));
    return w ? w->toolTip() : QString();
}

} // namespace

void TMainForm::setupProductInfo()
{
    Launcher::instance().setExeDir(QCoreApplication::applicationDirPath() + u'/');
    productInfo = new ProductInfoPanel(this, ui->PanelDetail);
    productInfo->heightChanged = [this] { UpdateTopSplitterMinSize(); };
    // The input area may be dragged up to 320 pixels high, no further.
    ui->PanelSubTop->setMaximumHeight(320);

    // The detail panel's photo (the form's picture label) and symbol beside the texts, and the
    // offer to fetch the picture pack when none is installed.
    ui->ImagePIC->setObjectName(QStringLiteral("Image_SI0"));
    ui->ImagePIC->setMinimumSize(110, 90);
    auto *symbol = new QLabel(ui->PanelPhoto);
    symbol->setObjectName(QStringLiteral("Image_SYM"));
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setMinimumSize(48, 40);
    symbol->setMaximumHeight(64);
    ui->layoutPhoto->addWidget(symbol);
    auto *getPack = new QToolButton(ui->PanelPhoto);
    getPack->setObjectName(QStringLiteral("ButtonGetLocalPIC"));
    getPack->setText(QStringLiteral("Download pictures"));
    getPack->hide();
    ui->layoutPhoto->addWidget(getPack, 0, Qt::AlignHCenter);
    ui->layoutPhoto->setContentsMargins(2, 2, 2, 2);
    ui->layoutPhoto->addStretch(1);
}

void TMainForm::connectProductInfo()
{
    AppContext &c = context();
    ProductInfoPanel &panel = *productInfo;
    if (c.ApplicationINI)
        panel.browser =
            Browser(qBound(0, c.ApplicationINI->ReadInteger(QStringLiteral("Browser"), 0), 4));
    if (InterfaceLanguage *language = c.Language) {
        // The panel speaks the interface language; the window's texts follow right after.
        connect(language, &InterfaceLanguage::languageChanged, productInfo,
                [this, language](const LanguageState &state) {
                    productInfo->language = state;
                    productInfo->text = [language](int line) {
                        return language->texts().line(line);
                    };
                    productInfo->retranslate();
                });
    }

    CopyController *copy = CopyController::of(*this);
    if (!copy)
        return;
    CopyCommands::Hooks &hooks = copy->commands().hooks();
    hooks.values = [this, copy] {
        DetailValues v = copy->valuesFromWindow();
        const ProductPanelState &s = productInfo->state();
        for (int i = 1; i <= 9; ++i)
            v.addInfo[size_t(i - 1)] =
                s.texts.value(QStringLiteral("Label_Add_Info%1").arg(i));
        v.showAlternatives = context().ShowAlternatives;
        v.alternatives = CopyText::parseAlternatives(
            s.texts.value(QStringLiteral("Label_Add_Info4_Helper")));
        v.heading.catalogueLink = linkOf(this, "LabelSearch");
        if (const auto row = productInfo->focusedRow ? productInfo->focusedRow() : std::nullopt)
            v.heading.rowKind = row->BTN_;
        v.heading.starVisible = s.visible.value(QStringLiteral("LabelStarVoll"));
        return v;
    };
    hooks.link = [this](LinkKind kind) -> QString {
        switch (kind) {
        case LinkKind::SpareParts: return productInfo->rebuildSparePartsLink();
        case LinkKind::ProductCompare: return productInfo->rebuildCompareLink();
        case LinkKind::Search: return productInfo->rebuildSearchLink();
        case LinkKind::OnlineSearchFor: return linkOf(this, "LabelSearchSP");
        case LinkKind::Drawing:
            if (auto *pictures = PicturePanels::find(this))
                return pictures->addresses().Image_SI0_URL;
            return {};
        case LinkKind::HiResPhoto:
            if (auto *pictures = PicturePanels::find(this))
                return pictures->addresses().ImagePICHiRes_URL;
            return {};
        case LinkKind::AlternativesCompare: productInfo->MNUAlternativesCompareClick(); break;
        default:
            for (const ButtonLink &b : buttonLinks)
                if (b.kind == kind)
                    return linkOf(this, b.label);
        }
        return linkOf(this, "LnkLabelCompareMulti");
    };
    hooks.caption = [this](LinkKind kind) -> QString {
        switch (kind) {
        case LinkKind::Add2Basket: {
            const auto *l = findChild<QLabel *>(QStringLiteral("LabelAdd2OnlineBasket"));
            return l ? l->text() : QString();
        }
        case LinkKind::ProductCompare:
            return QString(hintOf(this, "BtnCompareMulti")).remove(u'&') + u' ' +
                   productInfo->selectedPartNumbers().join(u',');
        case LinkKind::Search: return ui->EditID1->placeholderText();
        case LinkKind::OnlineSearchFor: {
            const auto *l = findChild<QLabel *>(QStringLiteral("LabelSearchSP"));
            return l ? l->text() : QString();
        }
        default:
            for (const ButtonLink &b : buttonLinks)
                if (b.kind == kind)
                    return hintOf(this, b.button);
            return {};
        }
    };
    hooks.openInBrowser = [](const QString &link, LinkAction action) -> QString {
        return Launcher::instance().openLink(link, browserOf(action)).message;
    };
    panel.openInChosenBrowser = [copy](TLnkLabel *label, Browser browser) {
        copy->commands().Add_and_Copy(label->text(), label->Link(), false, actionOf(browser), {});
    };

    // The buttons open their link on a click and offer the link menu on their arrow.
    for (const ButtonLink &b : buttonLinks)
        if (auto *button = findChild<QToolButton *>(QString::fromLatin1(b.button))) {
            button->setMenu(copy->buildLinkMenu(b.kind, button));
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    for (const char *name : {"LabelSearch", "LabelSearchSP"})
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(name))) {
            QMenu *menu = copy->buildLinkMenu(
                name == std::string_view("LabelSearch") ? LinkKind::Search
                                                        : LinkKind::OnlineSearchFor,
                label);
            label->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(label, &QWidget::customContextMenuRequested, menu,
                    [label, menu](const QPoint &at) { menu->popup(label->mapToGlobal(at)); });
        }
    for (const auto &[labelName, menuName] : labelMenus)
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(labelName)))
            if (QMenu *menu = copy->buildCopyMenu(QString::fromLatin1(menuName), label))
                new ClickMenu(label, menu);
    if (auto *quick = findChild<QWidget *>(QStringLiteral("QuickDatasheet")))
        if (QMenu *menu = copy->buildCopyMenu(QStringLiteral("PopupMenuCopyQuickDataSheet"), quick)) {
            quick->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(quick, &QWidget::customContextMenuRequested, menu,
                    [quick, menu](const QPoint &at) { menu->popup(quick->mapToGlobal(at)); });
        }
}

void TMainForm::setupPictures()
{
    if (PicturePanels::find(this))
        return;
    AppContext &c = context();
    const QString protocol =
        c.Language ? c.Language->state().Protocol : productInfo->language.Protocol;
    PictureSettings folders;
    folders.FolderLocation = c.FolderLocation;
    folders.ExeDir = c.ExeDir;
    folders.APP_Pfad = c.APP_Pfad;
    folders.Protocol = protocol;
    PicturePanels *pictures = PicturePanels::install(this, centralWidget(), c.webClient, folders);
    auto *photo = findChild<QLabel *>(QStringLiteral("Image_SI0"));
    auto *symbol = findChild<QLabel *>(QStringLiteral("Image_SYM"));
    if (photo)
        pictures->attachPhoto(photo);
    if (symbol)
        pictures->attachSymbol(symbol);
    if (auto *getPack = findChild<QToolButton *>(QStringLiteral("ButtonGetLocalPIC"))) {
        getPack->setVisible(!pictures->localPackAvailable());
        connect(getPack, &QToolButton::clicked, pictures,
                [pictures] { pictures->ButtonGetLocalPICClick(); });
    }
    productInfo->loadPictures = [pictures, photo, symbol](const std::optional<TListData> &row) {
        if (row) {
            pictures->LoadPhoto(*row);
            pictures->LoadSymbol(*row);
            return;
        }
        for (QLabel *label : {photo, symbol})
            if (label)
                label->clear();
    };
}

void TMainForm::releasePictures()
{
    // Closes the packs and deletes what was extracted from them.
    PackRegistry::FreeArchiveRegistry();
}

void TMainForm::ShowProductInformation(bool keepCustNo)
{
    context().IsOrderIDInput = false;
    productInfo->ShowProductInformation(keepCustNo);
}

void TMainForm::FireMyLink(TLnkLabel *label)
{
    productInfo->FireMyLink(label);
}

void TMainForm::UpdateTopSplitterMinSize()
{
    const int min = 132 + (context().TopPanelExpanded ? ui->EditID2->sizeHint().height() : 0);
    // Never less than the detail panel needs for its texts and wrapped buttons.
    const int panel = ui->PanelSubTop->layout()->minimumSize().height();
    const int needed = qMin(qMax(min, panel), ui->PanelSubTop->maximumHeight());
    ui->PanelSubTop->setMinimumHeight(needed);
    QList<int> sizes = ui->SplitterTop->sizes();
    if (sizes.size() > 1 && sizes[0] > 0 && sizes[0] < needed) {
        // The list below gives up the rows the top area now needs.
        sizes[1] -= needed - sizes[0];
        sizes[0] = needed;
        ui->SplitterTop->setSizes(sizes);
    }
}

void TMainForm::SetIsZep()
{
    const bool zep = PortalGeneration::isZep(productInfo->language.block, QDate::currentDate());
    context().IS_ZEP = zep;
    productInfo->language.IS_ZEP = zep;
}

void TMainForm::PanelPhotoHiResClick()
{
    if (auto *pictures = PicturePanels::find(this))
        pictures->PanelPhotoHiResClick();
}

void TMainForm::ImageSymHiResClick()
{
    if (auto *pictures = PicturePanels::find(this))
        pictures->ImageSymHiResClick();
}
