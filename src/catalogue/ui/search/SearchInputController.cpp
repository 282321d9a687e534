/*
 * Connects the three line edits of a SearchBar to a SearchInput. The constructor builds a
 * CatalogueService over the web client and a SearchInput that reads and writes the fields through
 * LineEditFields. It then installs itself as event filter so key presses, releases and double
 * clicks reach the input before the fields. applyLanguage keeps a language's block, protocol and
 * guest pieces and ends in refreshSettings, which rebuilds the service configuration from the
 * settings store and options on top of them. The LocalSearch and OnlineLookups overrides let the
 * clipboard monitor drive the same fields, list and detail panel.
 */
#include "catalogue/ui/search/SearchInputController.h"

#include "catalogue/ProductDisplay.h"
#include "catalogue/ui/search/SearchBar.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/WebClient.h"
#include "shell/InterfaceLanguage.h"
#include "shell/LanguageState.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTreeView>
#include <QValidator>

namespace {
// The input fields take upper case only, as part numbers and codes are written.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Changes only the case, in place, and accepts every text, so no keystroke is ever refused:
    // typing "abc" leaves "ABC" in the field.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The SearchFields view the SearchInput reads and writes; once a field is deleted its getter
// answers an empty string and its setter does nothing.
class LineEditFields : public SearchFields {
public:
    LineEditFields(QLineEdit *id1, QLineEdit *id2, QLineEdit *x) : m_id1(id1), m_id2(id2), m_x(x) {}
    QString editID1() const override { return m_id1 ? m_id1->text() : QString(); }
    void setEditID1(const QString &t) override { set(m_id1, t); }
    QString editID2() const override { return m_id2 ? m_id2->text() : QString(); }
    void setEditID2(const QString &t) override { set(m_id2, t); }
    // Visible relative to the window, so the answer does not change while the window itself is
    // hidden or minimised.
    bool editID2Visible() const override { return m_id2 && m_id2->isVisibleTo(m_id2->window()); }
    QString editX() const override { return m_x ? m_x->text() : QString(); }
    void setEditX(const QString &t) override { set(m_x, t); }

private:
    static void set(QLineEdit *e, const QString &t)
    {
        if (e)
            e->setText(t);
    }
    // The main window deletes its form before its widgets; these go with the widgets.
    QPointer<QLineEdit> m_id1, m_id2, m_x;
};
} // namespace

SearchInputController::SearchInputController(QWidget &window, SearchBar &bar, QWidget &productList,
                                             QLineEdit &quantity, InputState &state, WebClient &web,
                                             const SettingsStore *store, const Options *options,
                                             const InterfaceLanguage *language,
                                             ProductListSearch &list, ProductDisplay &display,
                                             SearchResultView &view)
    : QObject(&window), m_window(window), m_bar(bar), m_store(store), m_options(options),
      m_list(list), m_display(display), m_view(view), m_edit1(bar.EditID1()),
      m_edit2(bar.EditID2()), m_editX(bar.Edit_X()), m_productList(&productList),
      m_quantity(&quantity), m_fields(std::make_unique<LineEditFields>(m_edit1, m_edit2, m_editX))
{
    // The service comes first because the input takes a reference to it; declared after it in the
    // header, the input is destroyed before the service and the fields.
    m_service = std::make_unique<CatalogueService>(web);
    m_input = std::make_unique<SearchInput>(state, *m_fields, *m_service, list, display, view);

    // As a filter this object sees each event before the field, so returning true from eventFilter
    // keeps a key from the field.
    for (QLineEdit *edit : {bar.EditID1(), bar.EditID2(), bar.Edit_X()})
        edit->installEventFilter(this);
    bar.EditID1()->setValidator(new UpperCaseValidator(bar.EditID1()));
    bar.EditID2()->setValidator(new UpperCaseValidator(bar.EditID2()));
    bar.Edit_X()->setMaxLength(4);
    bar.Edit_X()->setAlignment(Qt::AlignCenter);

    // Until the window applies its language, the pieces of the table's default block.
    if (language)
        applyLanguage(language->state());
    else
        refreshSettings();
}

SearchInputController::~SearchInputController() = default;

// A negative answer from the list means no product was found; then neither the pending lookup nor
// the detail panel is touched.
bool SearchInputController::findAndFocus(const QString &text, bool fromClipboard, bool keepInput)
{
    if (m_list.findAndFocus(text, fromClipboard, keepInput) < 0)
        return false;
    // The copy found its product: an answer still pending for the input before it is stale.
    m_input->abandonLookup();
    m_display.ShowProductInformation(keepInput);
    return true;
}

void SearchInputController::findIdCode(const QString &text, std::function<void(bool)> done)
{
    m_input->FindAndFocusIDCodeInProductList(text, std::move(done));
}

void SearchInputController::hideOrderIdButton()
{
    m_view.showOrderIdButton(QString());
}

// The second field is hidden before the search so the key's own code is searched alone; the
// outcome is dropped and done gets no argument.
void SearchInputController::searchProductKey(const QString &key, std::function<void()> done)
{
    m_bar.EditID1()->setText(key);
    m_bar.EditID2()->setVisible(false);
    m_input->InputChange(true,
                         [done = std::move(done)](const SearchInput::InputOutcome &) { done(); });
}

void SearchInputController::partNoFromOrderId(const QString &orderId,
                                              std::function<void(const QString &)> done)
{
    m_input->GetPartNoFromOrderID(orderId, std::move(done));
}

// The order ID button shows before the search starts, so it is already up when the part number's
// product appears.
void SearchInputController::searchOrderId(const QString &orderId, const QString &partNo)
{
    m_view.showOrderIdButton(orderId);
    m_bar.EditID1()->setText(partNo);
    m_input->InputChange(false);
}

// The changed service config is written back before refreshSettings, which copies it again and
// fills in the protocol and accounts from the new block and pieces.
void SearchInputController::applyLanguage(const LanguageState &lang)
{
    m_languageBlock = lang.block;
    m_languageProtocol = lang.Protocol;
    m_langxQartoGuest = lang.LangxQartoGuest;
    CatalogueServiceConfig c = m_service->config();
    c.LangPortal = lang.LangPortal;
    c.LangxQarto = lang.LangxQarto;
    m_service->setConfig(c);
    refreshSettings();
}

// Without a store nothing changes, neither the service config nor the search options.
void SearchInputController::refreshSettings()
{
    if (!m_store)
        return;
    const SettingsStore &store = *m_store;
    WebServiceSettings web = WebServiceSettings::read(store);
    if (m_options) {
        // The options decide the range and the scheme, so the guest user follows the dialog at
        // once and agrees with the product list on the default range.
        web.productRange = m_options->integer(u"ProductRange");
        web.forceHttps = m_options->flag(u"ForceHTTPS");
    }
    CatalogueServiceConfig c = m_service->config();
    // The language's own protocol is used only when no base address is set and the language has
    // one; a set base address always goes through web.protocol.
    c.Protocol = web.serviceBaseAddress.isEmpty() && !m_languageProtocol.isEmpty()
                     ? m_languageProtocol
                     : web.protocol(m_languageBlock);
    // The secure protocol is built from a copy with HTTPS forced, so the plain protocol keeps the
    // user's scheme.
    WebServiceSettings secure = web;
    secure.forceHttps = true;
    c.SecureProtocol = secure.protocol(m_languageBlock);
    c.xQartoUser = web.xQartoUser();
    c.cadAccount = web.cadAccount;
    c.deliveryGuestAccount = web.deliveryGuestAccount(m_langxQartoGuest);
    m_service->setConfig(c);

    SearchOptions o = m_input->options();
    // Without options the match-code search is off and the live ID-code search is on.
    o.matchCode = m_options && m_options->flag(u"Matchcode");
    o.liveIdCodeSearch = !m_options || m_options->flag(u"LiveIDSearch");
    m_input->setOptions(o);
}

bool SearchInputController::eventFilter(QObject *watched, QEvent *event)
{
    // Every other event goes on to the field unchanged.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
        event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return false;
    const bool idField = edit == m_edit1 || edit == m_edit2;

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // In the stroke field only Return and Enter act; the key still reaches the field, and
        // focus goes back to it while it shows.
        if (edit == m_editX) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                m_input->Edit_XReturn();
                if (m_editX && m_editX->isVisible())
                    m_editX->setFocus();
            }
            return false;
        }
        // Copy and cut are handled before the input's key logic and never reach the field.
        if (copyOwnSelection(edit, key))
            return true;
        switch (m_input->EditIDKeyDown(key->key())) {
        // FocusNextInput falls through to the product list when the quantity field is hidden or
        // gone.
        case SearchKeyDownAction::FocusNextInput: {
            // With the product's buttons shown, Tab goes on to the quantity field among them.
            if (m_quantity && m_quantity->isVisibleTo(&m_window)) {
                m_quantity->selectAll();
                m_quantity->setFocus(Qt::TabFocusReason);
                return true;
            }
            [[fallthrough]];
        }
        case SearchKeyDownAction::FocusProductList:
            if (m_productList)
                m_productList->setFocus(Qt::OtherFocusReason);
            return true;
        // The key still reaches the field after the whole text is selected.
        case SearchKeyDownAction::SelectAll:
            edit->selectAll();
            return false;
        case SearchKeyDownAction::None:
            return false;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The ID fields get each release with its auto-repeat flag; the stroke field ignores
        // auto-repeated releases.
        if (idField)
            m_input->EditID1KeyUp(key->key(), key->isAutoRepeat());
        else if (!key->isAutoRepeat())
            m_input->Edit_XKeyUp();
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // A double click in an ID field selects the whole code instead of one word; the stroke
        // field keeps the default.
        if (idField) {
            edit->selectAll();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool SearchInputController::copyOwnSelection(QLineEdit *edit, const QKeyEvent *key)
{
    const bool copy = key->matches(QKeySequence::Copy);
    const bool cut = key->matches(QKeySequence::Cut);
    if (!copy && !cut)
        return false;
    // Nothing selected: nothing reaches the clipboard, and nothing is left behind that could make
    // the monitor pass over the user's next copy.
    if (!edit->hasSelectedText())
        return true;
    QtClipboardAccess().setMimeData(makeOwnMimeData(edit->selectedText(), {}));
    // A read-only field still copies on cut but keeps its text.
    if (cut && !edit->isReadOnly())
        edit->del();
    return true;
}
