#pragma once

#include "catalogue/ProductLookup.h"
#include "catalogue/ProductSelection.h"
#include "catalogue/SearchHistory.h"
#include "foundation/Launcher.h"
#include "foundation/SecretPages.h"
#include "productinfo/BasketPage.h"
#include "productinfo/CopyCommands.h"
#include "productinfo/ProductPanelState.h"
#include "productinfo/ui/panel/PanelStateTargets.h"
#include "productinfo/ui/panel/ProductPanelPeers.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QToolButton;
class QTreeView;
class QWidget;
class TLnkLabel;
class TSelectableLabel;
class UserPrompts;

// Writes a panel state into the controls handed over to `targets` under its names; the title goes
// to root's window. A name no control was handed over for is noted and skipped.
void applyProductPanelState(QWidget *root, const PanelStateTargets &targets,
                            const ProductPanelState &state);

// The window's controls the panel reads beside its own: the search bar's input fields and product
// search label, the product list (its column captions title the basket page) and the
// multi-selection caption. The customer-key box comes later (attachCustomerKeyBox): its panel is
// built after this one, from the panel's own link.
struct PanelSurroundings {
    QLineEdit &EditID1;
    QLineEdit &EditID2;
    QLineEdit &Edit_X;
    TLnkLabel &LabelSearch;
    QTreeView &ProductList;
    QLabel &LabelMultiSelect;
};

// ---- Detail panel: the controls it builds, typed (product information) ----
// Filled while the panel is built; they keep their object names, which the language texts,
// the stored visibility rules and the tests address.
struct DetailControls {
    QFrame *PanelSingleSelect = nullptr;
    QLabel *LabelPartNo = nullptr;
    QLabel *LabelTypeCode = nullptr;
    QLabel *LabelDESCRIPTION = nullptr;
    QLabel *PanelOutdatedProducts = nullptr;
    std::array<QLabel *, 9> Label_Add_Info{}; // Label_Add_Info1 to 9
    QToolButton *BtnVistrel = nullptr;
    QWidget *ToolBarProduct = nullptr;
    QWidget *QuickDatasheet = nullptr;
    QLineEdit *EditNo = nullptr;
    QToolButton *BtnAddToPartsList = nullptr;
    QToolButton *BtnDocumentation = nullptr;
    QToolButton *BtnDataSheet = nullptr;
    QToolButton *BtnUserManual = nullptr;
    QToolButton *BtnAccessories = nullptr;
    QToolButton *BtnReverseAccessories = nullptr;
    QToolButton *BtnCAD = nullptr;
    QToolButton *BtnCADCompare = nullptr;
    QToolButton *BtnSpareParts = nullptr;
    QToolButton *BtnCompareMulti = nullptr;
    QToolButton *BtnCopyAll = nullptr;
    QToolButton *ButtonAdd2Schemlin = nullptr;
    QToolButton *BtnAdd2Basket = nullptr;
    QToolButton *BtnDeliveryDate = nullptr;
    QToolButton *BtnFiori = nullptr;
    QToolButton *BtnConfigure = nullptr;
    QToolButton *BtnCheckConfiguration = nullptr;
    QToolButton *BtnRelDataSheet = nullptr;
    QWidget *ToolBarRelDataSheet = nullptr; // the group of BtnRelDataSheet
    // The link labels: shown ones open on a click, hidden ones carry a button's or menu's link.
    TLnkLabel *Label_Add_Message = nullptr;
    TLnkLabel *LabelPhoto = nullptr;
    TLnkLabel *LabelDrawing = nullptr;
    TLnkLabel *LabelSymbol = nullptr;
    TLnkLabel *LabelAdd2OnlineBasket = nullptr;
    TLnkLabel *LabelSearchSP = nullptr;
    TLnkLabel *LnkLabelDocumentation = nullptr;
    TLnkLabel *LnkLabelDatasheet = nullptr;
    TLnkLabel *LnkLabelRelDatasheet = nullptr;
    TLnkLabel *LnkLabelManual = nullptr;
    TLnkLabel *LnkLabelAccessories = nullptr;
    TLnkLabel *LnkLabelRevAccessories = nullptr;
    TLnkLabel *LnkLabelCAD = nullptr;
    TLnkLabel *LnkLabelSpareParts = nullptr;
    TLnkLabel *LnkLabelEPLAN = nullptr;
    TLnkLabel *LnkLabelCompareMulti = nullptr;
    TLnkLabel *LabelNewProducts = nullptr;
    TLnkLabel *LabelPF = nullptr;
    TLnkLabel *Engineering = nullptr;
    TLnkLabel *Label_Dealer = nullptr;
    TLnkLabel *LnkLabelAddSearchKeyDocu = nullptr;
    TLnkLabel *LabelUlvex = nullptr;
};
// ---- end of the detail panel's typed controls ----

// The detail panel of the main window: its controls (built into a host widget), the state of
// the shown product, the link labels and the buttons that open them. The catalogue, the language
// and the pictures are plugged in from outside.
class ProductInfoPanel : public QObject, public ShownProductSource {
    Q_OBJECT
public:
    // `root` is the window that holds the input fields (EditID1, EditID2, Edit_X); the panel's
    // controls are added to `host`'s layout; `selection` is the product list's focus and selection.
    // `peers` loads the pictures of what the panel shows and opens links in a chosen browser.
    // `prompts` shows the warnings of failed starts and writes.
    ProductInfoPanel(QWidget *root, QWidget *host, PanelSurroundings surroundings,
                     ProductSelection &selection, ProductPanelPeers &peers, UserPrompts &prompts);

    // Plugged in at start-up.
    std::shared_ptr<const ProductLookup> lookup = std::make_shared<ProductLookup>();
    TextLookup text = englishPanelText;
    LanguageState language;
    PanelOptions options;
    Browser browser = Browser::Default;
    QString dealerTemplate; // the dealer edition's link, "%1" part number, "%2" stroke
    QString shopUser;       // the settings' shop user
    QString shopPassword;   // and password
    // How long the page that posts the shop login stays on the disk.
    int loginPageLifetimeMs = 120'000;
    Launcher *launcher = &Launcher::instance();

    // The controls the panel built (see DetailControls).
    const DetailControls &controls() const { return m_controls; }
    const PanelSurroundings &surroundings() const { return m_around; }
    // The controls the panel's state writes: the panel's own and those of the window's other
    // groups, which hand theirs over as the window is composed.
    PanelStateTargets &stateTargets() { return m_targets; }
    const PanelStateTargets &stateTargets() const { return m_targets; }

    // What the panel shows of its product, from its state: the part number as shown (a
    // customer's own number or a cross-reference group may stand there), the type code (with
    // the stroke while one is entered), the description; empty without a product.
    QString partNo() const;
    QString typeCode() const;
    QString description() const;
    // The quantity the user typed (or the packing unit the panel proposed).
    QString quantity() const;
    // The order id entered by the search while it shows on its button; empty otherwise.
    QString orderId() const;
    // The delivery-date caption of the shown product.
    QString deliveryDateCaption() const;
    // The link a link label of the panel holds now.
    static QString linkOf(const TLnkLabel *label);

    // The product list's focused row; none: nothing focused.
    std::optional<TListData> focusedRow() const { return m_selection.focusedProduct(); }
    // The panel of the one shown product (`PanelSingleSelect`), whose colours others follow.
    QWidget *singleSelectPanel() const { return m_single; }
    // The panel's own widget.
    QWidget *widget() const { return m_panel; }
    // The online-basket button of the shown product.
    QToolButton *basketButton() const { return m_controls.BtnAdd2Basket; }
    // Takes the height the wrapped button rows need at the panel's width now, and tells it
    // (queued: once the layouts above have the new minimum).
    void fitHeight(Qt::ConnectionType tell);
    // The message and additional information 5 to 9, which the window shows in its top bar
    // (hidden until placed there).
    QWidget &topBarLabels() const { return *m_topBar; }
    // The groups of the product's buttons, which take the tool bars' captions switch.
    const QList<QWidget *> &buttonGroups() const { return m_buttonGroups; }
    QStringList selectedPartNumbers() const { return m_selection.selectedPartNumbers(); }

    // Order-id mode: the app-store button shows the entered order id (image 1), which the links
    // use in place of the part number until an empty id ends the mode.
    void setOrderId(const QString &orderId);
    // Rebuilds the panel for the focused product (or the empty state).
    void ShowProductInformation(bool fromCustPartNoSearch);
    // Shows this product as if the list had focused it (a test sets its scene with it).
    void ShowProduct(const TListData &row);
    // The empty panel for a product key nothing was found for, with the key's links.
    void ShowUnresolvedProductKey(const ProductKeyLinks &key);
    // The key's links beside the product a product key found.
    void ShowProductKeyLinks(const ProductKeyLinks &key);
    // A changed stroke: the range check of the shown part and its type code with the stroke;
    // returns that type code, or nothing when no product is shown.
    std::optional<QString> Edit_XKeyUp(const QString &stroke);
    const ProductPanelState &state() const { return m_state; }
    // The prefix and the second ID code while its field is shown; empty otherwise.
    QString GetEditID2IfVisible(const QString &prefix) const;
    // What the panel and the input fields show now, as the history records it.
    ShownProduct shownProduct() const override;
    // The alternatives of column 4, their type codes carrying the stroke while it is entered.
    std::array<DetailValues::Alternative, 4> alternatives() const;
    // The customer part number chosen in CustNoCB while the customer keys are shown.
    std::optional<QString> chosenCustPartNo() const;
    // Captions and hints of the panel's own controls in the current language.
    void retranslate();
    // The delivery-date caption, after the price customer number changed.
    void UpdateDeliveryDateCaption();

    // Opens a link label in the chosen browser; failures are reported with the warning texts.
    LaunchResult FireMyLink(TLnkLabel *label);
    // The link label of that name among the controls the state writes (the panel's own and the
    // search bar's); none when there is no such label.
    TLnkLabel *linkLabel(const QString &name) const;
    // The link a customer search key's documentation opens through, and the stroke row.
    TLnkLabel &searchKeyDocumentationLink() const { return *m_controls.LnkLabelAddSearchKeyDocu; }
    // The customer-key box (CustNoCB), whose chosen key the panel shows.
    void attachCustomerKeyBox(QComboBox &box);
    QWidget &strokeRow() const { return *m_strokeRow; }
    // The quantity among the product's buttons.
    QLineEdit &quantityField() const { return *m_controls.EditNo; }
    // Hides the order-id button: an order id entered before names none of the products the
    // user turns to now.
    void hideOrderIdButton();
    // A label of another group whose link opens as the panel's own do (the chosen browser).
    void opensLinkOf(TLnkLabel &label);
    // The links that change with the input since the product was shown, built anew and kept in
    // their labels.
    QString rebuildSparePartsLink();
    // The data sheet of the shown product; a configurable product of the per-configuration list
    // whose configuration the check confirmed gets that configuration's sheet.
    QString rebuildDataSheetLink(bool configurationConfirmed);
    // The QR code of the comparison carries an address of its own.
    QString rebuildCompareLink(bool forQRCode = false);
    QString rebuildSearchLink();
    // The basket link with the quantity now in EditNo.
    QString rebuildBasketLink();
    // The comparison of the shown product and its alternatives, kept in LnkLabelCompareMulti.
    QString rebuildAlternativesCompareLink();

    // Commands of the panel's buttons and menus. Those that look up or open a page of the
    // product show the wait cursor until the browser has been started.
    void BtnSparePartsClick();
    void BtnAccessoriesClick();
    void BtnReverseAccessoriesClick();
    void BtnCompareMultiClick();
    void MNUAlternativesCompareClick();
    void BtnVistrelClick();
    void BtnFioriClick();
    // The online CAD page of the shown product (the in-house variant for staff).
    void BtnCADClick();
    void PFClick(int tag);
    void ButtonNewProducts2Click();
    bool OpenDealerLink();
    // The shop's start page, or its direct login (a page of ours that posts the settings' shop
    // user and password), in the chosen browser.
    void LOGOClick();
    // The program closes: the login pages go with it.
    void removeLoginPages() { m_loginPages.removeAll(); }
    void ButtonSearchClick();
    void BtnAdd2BasketClick();
    // The basket page of several products under this title: the shop of the chosen channel, the
    // Chinese form for the Chinese interface, the captions as the main window shows them.
    BasketPageSettings basketPageSettings(const QString &title) const;
    // Writes "Export.html" and opens it in the chosen browser; false (after a warning) when the
    // page cannot be written.
    bool openBasketPage(const BasketPageSettings &settings, const std::vector<BasketItem> &items);
    // Opens the shown product's user manual.
    void BtnUserClick();

    // The text the shown state gives the label of this name ("LabelPartNo"), whatever its
    // caption shows meanwhile.
    QString shownText(const char *name) const
    {
        return m_state.texts.value(QString::fromLatin1(name));
    }
    // Parts lists: the panel's controls and values a row added to a list takes.
    QAbstractButton &addToPartsListButton() const { return *m_controls.BtnAddToPartsList; }
    // The order id (or app-store product) the order-id button stands for, as the user sees it.
    OrderIdButton orderIdButton() const;
    // The delivery date (or the caption that offers it) the panel shows.
    QString deliveryDateShown() const { return m_deliveryDateShown; }
    // Shows the delivery date a query answered on the delivery-date button.
    void showDeliveryDate(const QString &date);
    // The item chosen in the customer-number box; -1 when none.
    int custNoIndex() const;
    // The customer number chosen while the customer keys are shown; nothing while they are not.
    std::optional<QString> shownCustomerNumber() const;

    // Takes the height the panel's contents need now, without waiting for the layouts to hear of
    // a change (a quick data sheet just emptied).
    void settleHeight();

Q_SIGNALS:
    // The delivery-date caption was written anew (customer number, language, shown product);
    // the parts-list window's button takes the same text.
    void deliveryDateCaptionChanged(const QString &caption);
    // The panel shows a product (or the empty state): its controls hold the new texts.
    void productShown();
    // The panel shows another product or stroke (the alternatives follow both).
    void refreshed();
    // The panel needs a different height: its buttons wrap into more or fewer rows.
    void heightChanged();
    // The user pressed BtnAddToPartsList (the parts lists add the shown product).
    void addToPartsListClicked();
    // The user pressed BtnCopyAll.
    void copyAllClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_custNoBox = nullptr;
    // The chosen customer key's index; -1 when none (or no key box).
    int chosenCustomerKey() const;
    QWidget *m_strokeRow = nullptr;
    // The row of the picture links, and the line under it that takes the fourth additional
    // information where both do not fit in one.
    QBoxLayout *m_linkRow = nullptr;
    QBoxLayout *m_fourthInfoRow = nullptr;
    void placeFourthInfo();
    QWidget *m_topBar = nullptr;
    // What the order-id and delivery-date buttons show: the order id (or app-store product) with
    // its image (-1: none, 0: app store, 1: order id), and the delivery date or its offer.
    QString m_orderIdCaption;
    int m_orderIdImage = -1;
    QString m_deliveryDateShown;
    // Keeps what a state written to the controls put on those buttons.
    void keepButtonValues(const ProductPanelState &written);
    void build(QWidget *host);
    // A named group of buttons in a row of its own, added to parent's layout.
    QWidget *addGroup(QWidget *parent, const char *name);
    QToolButton *addButton(QWidget *bar, const char *name, TLnkLabel *labelToOpen);
    // A label (a link label) of the panel, added to layout unless there is none.
    // Every text of the panel can be selected: a selectable label, or the one given (of a
    // selectable kind of its own).
    QLabel *addLabel(QWidget *parent, QLayout *layout, const char *name, bool visible = true,
                     TSelectableLabel *label = nullptr);
    TLnkLabel *addLink(QWidget *parent, QLayout *layout, const char *name);
    PanelInput currentInput(bool fromCustPartNoSearch) const;
    // The shown product with the input fields as they are now: a link built at a click takes
    // what the user typed since the product was shown (a stroke, other codes).
    LinkBuilder::Product productAsTypedNow() const;
    void show(const PanelInput &in);
    // Writes a state to the controls; the fields it writes do not rebuild the links meanwhile.
    void writeState(const ProductPanelState &state);
    // The links built from the input fields, the quantity and the order id, built anew from what
    // they hold now and kept in their labels and the state.
    void refreshTypedLinks();
    bool m_writingState = false;
    // Shows a part of the state (and keeps it): controls the part does not name stay as they are.
    void applyPart(ProductPanelState part);
    QString shownPartNo() const;
    void open(TLnkLabel *label);
    void writeBasketPage(const std::vector<TListData> &rows);
    SecretPages m_loginPages;

    QWidget *m_root;
    PanelSurroundings m_around;
    UserPrompts &m_prompts;
    DetailControls m_controls;
    // The state's controls by the names it gives them (see applyProductPanelState).
    PanelStateTargets m_targets;
    ProductSelection &m_selection;
    ProductPanelPeers &m_peers;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_single;
    QList<QWidget *> m_buttonGroups;
    ProductPanelState m_state;
    // The enabled controls as they were before an unresolved product key disabled them.
    std::optional<QMap<QString, bool>> m_enabledBeforeKey;
    std::optional<TListData> m_row;
    int m_custNoIndex = -1;
};
