#pragma once

#include "catalogue/CatalogueService.h"
#include "catalogue/ClipboardMonitor.h"
#include "catalogue/SearchInput.h"

#include <QObject>
#include <QPointer>

#include <memory>

class InterfaceLanguage;
class QKeyEvent;
class QLineEdit;
class Options;
class ProductDisplay;
class SearchBar;
class SettingsStore;
class WebClient;
struct InputState;
struct LanguageState;

// Connects the main window's input fields (EditID1, EditID2, Edit_X) to the SearchInput: key
// presses and releases, double clicks, upper-case input; the catalogue's list searches and the
// detail panel shows what was found. One per main window.
class SearchInputController : public QObject, public LocalSearch, public OnlineLookups {
    Q_OBJECT
public:
    // state: the flags shared with the clipboard monitor; store: the web-service settings and the
    // search options; language: the service's language pieces until the window applies its
    // language; list: the local search; display and view: show what was found.
    // quantity: where Tab goes from the first field while the product's buttons show.
    SearchInputController(QWidget &window, SearchBar &bar, QWidget &productList,
                          QLineEdit &quantity, InputState &state, WebClient &web,
                          const SettingsStore *store, const Options *options,
                          const InterfaceLanguage *language, ProductListSearch &list,
                          ProductDisplay &display, SearchResultView &view);
    ~SearchInputController() override;

    SearchInput &input() { return *m_input; }
    CatalogueService &service() { return *m_service; }

    // Takes the base address, guest user and link pieces of a language; the base-address setting
    // still wins, so the whole program can be pointed at another server.
    void applyLanguage(const LanguageState &lang);
    // Re-reads the web-service settings and the search options from the settings store.
    void refreshSettings();

    // The clipboard monitor's tries through the input fields.
    bool findAndFocus(const QString &text, bool fromClipboard, bool keepInput) override;
    void findIdCode(const QString &text, std::function<void(bool)> done) override;
    void hideOrderIdButton() override;
    void searchProductKey(const QString &key, std::function<void()> done) override;
    void partNoFromOrderId(const QString &orderId,
                           std::function<void(const QString &)> done) override;
    void searchOrderId(const QString &orderId, const QString &partNo) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Copy and cut in the input fields write the selection marked as the program's own, so the
    // clipboard monitor does not search it; true when the key was such a command.
    bool copyOwnSelection(QLineEdit *edit, const QKeyEvent *key);

    QWidget &m_window;
    SearchBar &m_bar;
    const SettingsStore *m_store;
    const Options *m_options = nullptr;
    ProductListSearch &m_list;
    ProductDisplay &m_display;
    SearchResultView &m_view;
    QPointer<QLineEdit> m_edit1, m_edit2, m_editX;
    QPointer<QWidget> m_productList;
    QPointer<QLineEdit> m_quantity;
    std::unique_ptr<SearchFields> m_fields;
    std::unique_ptr<CatalogueService> m_service;
    std::unique_ptr<SearchInput> m_input;
    int m_languageBlock = 10;
    QString m_languageProtocol;
    QString m_langxQartoGuest;
};
