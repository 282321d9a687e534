/*
 * Builds the country field and customer-number box hidden, and reveals them only in staff mode:
 * the field for users listed in a setting, the box for price users or the country "PL". The box's
 * text feeds the panel's price options and every delivery-date query. A click on the button reads
 * the focused row and the search-bar fields into a request, marks the controller waiting and hands
 * the request to the service. The answer is shown only if productChanged has not bumped the
 * generation meanwhile. productChanged and CBCustNoChange put the button back to its plain look.
 */
#include "productinfo/ui/panel/DeliveryDateController.h"

#include "catalogue/Catalogue.h"
#include "catalogue/InputState.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/ui/controls/OwnerDrawComboBox.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/SettingsStore.h"
#include "shell/ui/CommandGuard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QStringConverter>
#include <QStyle>
#include <QTextStream>
#include <QToolButton>

DeliveryDateController::DeliveryDateController(QMainWindow &window, ProductInfoPanel &panel,
                                               const IdCodeFields &fields,
                                               CatalogueService &service, SettingsStore *store,
                                               const InputState &input)
    : QObject(&window), m_window(window), m_fields(fields), m_panel(panel), m_service(service),
      m_store(store), m_input(input)
{
    // Connected here, so the button works on its own; registerActions and connectClipboardActions
    // later route the function key and the clipboard action to the same click.
    connect(panel.controls().BtnDeliveryDate, &QAbstractButton::clicked, this,
            &DeliveryDateController::BtnDeliveryDateClick);

    m_country = new QLineEdit(&window);
    m_country->setObjectName(QStringLiteral("EditCountry"));
    m_country->setMaxLength(2);
    // Wide enough for three wide glyphs, which leaves room for the two letters the field accepts.
    m_country->setMaximumWidth(m_country->fontMetrics().horizontalAdvance(QStringLiteral("WWW")));
    // The main window places it in the bottom bar, before the customer numbers.
    m_country->hide();
    m_custNo = new QComboBox(&window);
    m_custNo->setObjectName(QStringLiteral("CBCustNo"));
    m_custNo->setEditable(true);
    // The list is the data folder's customers; a number typed for one request is not one of them.
    m_custNo->setInsertPolicy(QComboBox::NoInsert);
    m_custNo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The main window places it in the bottom bar, after the quick-start buttons.
    m_custNo->hide();
    // Every edit or pick, and also a programmatic setEditText, lands in CBCustNoChange, which
    // copies the number into the panel's options.
    connect(m_custNo, &QComboBox::currentTextChanged, this,
            &DeliveryDateController::CBCustNoChange);
}

void DeliveryDateController::FitComboDropDown(QComboBox &box, const QFontMetrics &metrics)
{
    // The pixel width of the longest item text, plus 24 pixels; for example, a longest item of 180
    // px gives m = 204.
    const int m0 = TComboBox::widestText(
        box.count(), [&box](qsizetype i) { return box.itemText(int(i)).size(); },
        [&box](qsizetype i) { return box.itemText(int(i)); }, metrics);
    int m = m0 + 24;
    // A box at least that wide keeps its width.
    if (box.width() >= m && box.minimumWidth() >= m)
        return;
    // A scroll bar appears only when there are more items than visible rows, so only then is its
    // width added to m.
    if (box.count() > box.maxVisibleItems())
        m += box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box);
    // Both the box and its popup view get the minimum, so the list is never narrower than the box;
    // resize never shrinks a box that is already wider than m.
    box.setMinimumWidth(m);
    box.view()->setMinimumWidth(m);
    box.resize(std::max(box.width(), m), box.height());
}

void DeliveryDateController::setupCustomerBox(bool staffMode, const Catalogue *catalogue,
                                              const QStringList &customers, const QString &userName,
                                              const QString &computerName)
{
    // Remembered so that save writes the number only in staff mode; outside it both controls stay
    // hidden, as the constructor left them.
    m_staff = staffMode;
    if (!staffMode)
        return;
    // The 2nd and 3rd characters of the computer name become the country, so "XDE01" gives "DE"; a
    // shorter name gives fewer letters or none.
    m_country->setText(computerName.mid(1, 2).toUpper());
    const QString user = userName.toUpper();
    const QString countryUsers =
        m_store ? m_store->ReadString(QString::fromLatin1(kCountryFieldUsers), QString())
                : QString();
    // Both sides are compared in upper case, so the setting's case does not matter; an empty
    // setting or an empty user name keeps the field hidden.
    const QStringList shownTo = countryUsers.toUpper().split(u';', Qt::SkipEmptyParts);
    m_country->setVisible(!user.isEmpty() && shownTo.contains(user));
    const bool priceUser = catalogue && catalogue->PRICEUSERS.contains(user);
    // For someone who is neither a price user nor in country "PL", the box stays hidden and
    // CBCustNoChange is never run, so the panel keeps its default price options.
    if (!priceUser && m_country->text() != u"PL")
        return;
    // An empty list keeps whatever items the box already has instead of emptying it.
    if (!customers.isEmpty()) {
        m_custNo->clear();
        m_custNo->addItems(customers);
    }
    m_custNo->setVisible(true);
    FitComboDropDown(*m_custNo, m_window.fontMetrics());
    // Restores the number that save stored, then calls CBCustNoChange directly so the panel's
    // options follow the box even when the restored text equals the current one.
    m_custNo->setEditText(m_store ? m_store->ReadString(QStringLiteral("EditCustNo"), QString())
                                  : QString());
    CBCustNoChange();
}

void DeliveryDateController::save()
{
    if (m_staff && m_store)
        m_store->WriteString(QStringLiteral("EditCustNo"), m_custNo->currentText());
}

void DeliveryDateController::CBCustNoChange()
{
    // isHidden, not isVisible: the flag follows setVisible even before the main window itself is
    // shown.
    m_panel.options.priceCustNoVisible = !m_custNo->isHidden();
    m_panel.options.priceCustNo = m_custNo->currentText();
    m_panel.UpdateDeliveryDateCaption();
    // The caption asks again for this customer: an answer's look would pass it off as a result.
    showPlainCaption();
}

DeliveryDateOptions DeliveryDateController::options() const
{
    DeliveryDateOptions o;
    // Read fresh for every query, so a change of online state or settings applies to the next
    // request.
    o.online = m_input.IsInternetAvailable;
    const QString address =
        m_store ? m_store->ReadString(QString::fromLatin1(kOrderSystemAddress), QString()).trimmed()
                : QString();
    // The relative path is resolved against the stored address, so an address whose path does not
    // end in a slash loses its last path segment.
    if (!address.isEmpty())
        o.orderSystem = QUrl(address).resolved(QUrl(QStringLiteral("ebiz/json/gen/DE")));
    o.custNoVisible = !m_custNo->isHidden();
    o.custNo = m_custNo->currentText();
    o.editCountry = m_country->text();
    o.onRequest = m_panel.text(116);
    return o;
}

void DeliveryDateController::productChanged()
{
    // The bumped generation turns the captured generation of any pending answer stale. Clearing
    // the waiting flag lets the new product be asked at once, while the old request itself keeps
    // running.
    ++m_generation;
    m_waiting = false;
    showPlainCaption();
}

void DeliveryDateController::showPlainCaption()
{
    QToolButton *b = m_panel.controls().BtnDeliveryDate;
    // An empty style sheet and a zero minimum width undo what the answer callback set.
    b->setStyleSheet(QString());
    b->setMinimumWidth(0);
}

void DeliveryDateController::ask(const DeliveryDateRequest &request,
                                 std::function<void(const QString &)> done)
{
    // No waiting or generation check here: done receives every answer, and the button's look is
    // left alone.
    m_service.GetDeliveryDate(request, options(), std::move(done));
}

void DeliveryDateController::registerActions(ActionRegistry &actions)
{
    // The button is hidden, not disabled, where the product or the language has no date.
    const auto button = [b = m_panel.controls().BtnDeliveryDate]() -> const QObject * {
        return b->isHidden() ? nullptr : b;
    };
    // Function-key code 51 runs the same click as the button, so the waiting and focused-row
    // checks apply to the key as well.
    actions.registerHandler(51, whenEnabled(button, [this] { BtnDeliveryDateClick(); }));
}

void DeliveryDateController::connectClipboardActions(ClipboardMonitorController &clipboard)
{
    // The clipboard monitor's shipping-date action goes through the same click checks.
    clipboard.setActionHandler(ClipboardAction::AT_ShippingDate,
                               [this] { BtnDeliveryDateClick(); });
}

void DeliveryDateController::BtnDeliveryDateClick()
{
    // One query at a time: its answer is for the product it asked about.
    if (m_waiting)
        return;
    // With no focused row, or with an accessory category row, nothing is asked and the waiting
    // flag stays false.
    const std::optional<TListData> row = m_panel.focusedRow();
    if (!row || row->IsAccCategory)
        return;
    DeliveryDateRequest request;
    request.quantity = m_panel.controls().EditNo->text();
    request.partNo = row->PARTNO_;
    // The row's BTN_ code decides which fields join the request. "F" sends both ID codes; "X", "L"
    // and "R" send the stroke merged into the type by the lookup; any other code sends only the
    // quantity and part number.
    if (row->BTN_ == u"F") {
        request.id1 = m_fields.EditID1.text();
        request.id2 = m_fields.EditID2.text();
    } else if (row->BTN_ == u"X" || row->BTN_ == u"L" || row->BTN_ == u"R") {
        request.id1 = m_panel.lookup->InsertStrokeLength(row->TYPE_, m_fields.Edit_X.text());
    }
    // Set before the call, so a service that answers at once still clears it in the callback.
    m_waiting = true;
    const quint64 generation = m_generation;
    m_service.GetDeliveryDate(
        request, options(), [this, generation, alive = QPointer(this)](const QString &result) {
            // The QPointer check covers a controller deleted before the answer arrives. The
            // generation check drops an answer for an earlier product, whose waiting flag
            // productChanged already cleared.
            if (!alive || generation != m_generation)
                return;
            m_waiting = false;
            m_panel.showDeliveryDate(result);
            QToolButton *b = m_panel.controls().BtnDeliveryDate;
            b->setStyleSheet(QStringLiteral("font-weight: bold; color: #0091DC;"));
            // The minimum width is the answer's text width plus 50; for example, an answer 120 px
            // wide gives 170.
            b->setMinimumWidth(m_window.fontMetrics().horizontalAdvance(result) + 50);
            Q_EMIT deliveryDateShown(result);
        });
}
