#pragma once

#include "catalogue/ProductLookup.h"
#include "catalogue/ProductSelection.h"
#include "foundation/Launcher.h"
#include "foundation/ui/ControlsByName.h"
#include "productinfo/BasketPage.h"
#include "productinfo/CopyCommands.h"
#include "productinfo/ProductPanelState.h"
#include "productinfo/ui/panel/ProductPanelPeers.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QToolButton;
class QWidget;
class TLnkLabel;

// Writes a panel state into the controls of `root` that carry its object names, found through
// `controls` (which looks below root). Controls that this window does not have are skipped.
void applyProductPanelState(QWidget *root, ControlsByName &controls,
                            const ProductPanelState &state);

// The text of the line edit, label or combo box named `name` under `root`; empty when none.
QString controlText(const QWidget &root, const char *name);
// The tool tip of the control named `name` (may be null) under `root`; empty when none.
QString controlHint(const QWidget &root, const char *name);

// The detail panel of the main window: its controls (built into a host widget), the state of
// the shown product, the link labels and the buttons that open them. The catalogue, the language
// and the pictures are plugged in from outside.
class ProductInfoPanel : public QObject {
    Q_OBJECT
public:
    // `root` is the window that holds the input fields (EditID1, EditID2, Edit_X); the panel's
    // controls are added to `host`'s layout; `selection` is the product list's focus and selection.
    // `peers` loads the pictures of what the panel shows and opens links in a chosen browser.
    ProductInfoPanel(QWidget *root, QWidget *host, ProductSelection &selection,
                     ProductPanelPeers &peers);

    // Plugged in at start-up.
    std::shared_ptr<const ProductLookup> lookup = std::make_shared<ProductLookup>();
    std::function<void(const QString &)> warn; // default: a message box
    TextLookup text = englishPanelText;
    LanguageState language;
    PanelOptions options;
    Browser browser = Browser::Default;
    QString dealerTemplate; // the dealer edition's link, "%1" part number, "%2" stroke
    QString shopUser;       // the settings' shop user
    Launcher *launcher = &Launcher::instance();

    // The product list's focused row; none: nothing focused.
    std::optional<TListData> focusedRow() const { return m_selection.focusedProduct(); }
    // The panel of the one shown product (`PanelSingleSelect`), whose colours others follow.
    QWidget *singleSelectPanel() const { return m_single; }
    // The panel's own widget and its stroke row (Panel_XLength).
    QWidget *widget() const { return m_panel; }
    QWidget *strokePanel() const { return m_strokePanel; }
    // The online-basket button of the shown product.
    QToolButton *basketButton() const { return m_basket; }
    // The groups of the product's buttons, which take the tool bars' captions switch.
    const QList<QWidget *> &buttonGroups() const { return m_buttonGroups; }
    QStringList selectedPartNumbers() const { return m_selection.selectedPartNumbers(); }

    // Order-id mode: the app-store button shows the entered order id (image 1), which the links
    // use in place of the part number until an empty id ends the mode.
    void setOrderId(const QString &orderId);
    // Rebuilds the panel for the focused product (or the empty state).
    void ShowProductInformation(bool fromCustPartNoSearch);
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
    TLnkLabel *linkLabel(const QString &name) const;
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

    // Commands of the panel's buttons and menus.
    void BtnSparePartsClick();
    void BtnAccessoriesClick();
    void BtnCompareMultiClick();
    void MNUAlternativesCompareClick();
    void BtnVistrelClick();
    void BtnFioriClick();
    // The online CAD page of the shown product (the in-house variant for staff).
    void BtnCADClick();
    void PFClick(int tag);
    void ButtonNewProducts2Click();
    bool OpenDealerLink();
    void LOGOClick();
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(QWidget *host);
    // A named group of buttons in a row of its own, added to parent's layout.
    QWidget *addGroup(QWidget *parent, const char *name);
    QToolButton *addButton(QWidget *bar, const char *name, const char *labelToOpen);
    PanelInput currentInput(bool fromCustPartNoSearch) const;
    // The shown product with the input fields as they are now: a link built at a click takes
    // what the user typed since the product was shown (a stroke, other codes).
    LinkBuilder::Product productAsTypedNow() const;
    void show(const PanelInput &in);
    // Shows a part of the state (and keeps it): controls the part does not name stay as they are.
    void applyPart(ProductPanelState part);
    QString fieldText(const char *name) const;
    // What m_root->findChild<T *>(name) gives.
    template <class T> T *control(const QString &name) const
    {
        m_controls.refresh();
        return m_controls.find<T>(name);
    }
    QString shownPartNo() const;
    void open(const char *labelName);
    void writeBasketPage(const std::vector<TListData> &rows);

    QWidget *m_root;
    // Keeps what the look-ups of controls by name found.
    mutable ControlsByName m_controls;
    ProductSelection &m_selection;
    ProductPanelPeers &m_peers;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_single;
    QList<QWidget *> m_buttonGroups;
    QPointer<QWidget> m_strokePanel;
    QPointer<QToolButton> m_basket;
    ProductPanelState m_state;
    std::optional<TListData> m_row;
    int m_custNoIndex = -1;
};
