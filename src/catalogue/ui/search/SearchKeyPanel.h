#pragma once

#include "catalogue/AddOnFiles.h"
#include "catalogue/ClipboardMonitor.h"

#include <QObject>
#include <QPointer>

#include <span>

class QAction;

class CatalogueView;
class ColourLegend;
class InterfaceLanguage;
class ShownProductSource;
class TLnkLabel;
class ProductDisplay;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TComboBox;
class TAdd2AdditionalSearchKeyForm;
class UserPrompts;

// What the search-key panel shows and takes from the groups around it.
struct SearchKeyPanelPeers {
    const ShownProductSource &shown;             // the type code the detail panel shows
    TLnkLabel &docuLink;                         // opens and copies a key's documentation link
    const ColourLegend &legend;                  // the customer keys' colour
    const InterfaceLanguage *language = nullptr; // the dialog's captions
};

// The customer search-key panel beside the input: the legend, the key box in three columns, the
// button of the search-key dialog and the documentation button. Shown only when a search-key
// file was read.
class SearchKeyPanel : public QObject, public CustomerKeySource {
    Q_OBJECT
public:
    // dialog: the search-key dialog, which the main window makes before its groups and frees at
    // its close.
    // prompts: runs the dialog and shows a failed write.
    SearchKeyPanel(QWidget &window, CatalogueView &catalogue, ProductDisplay &display,
                   TAdd2AdditionalSearchKeyForm &dialog, UserPrompts &prompts,
                   SearchKeyPanelPeers peers);

    // Builds the panel for the loaded files of folder; without a key file the panel stays hidden.
    void setup(std::shared_ptr<const AddOn::Data> data, const QString &folder);
    // Shows the product of key i.
    void CustNoCBChange(int index);
    // Return in the box: the chosen item is taken and its product shown.
    void CustNoCBKeyDown();
    // Return pressed in the box is the box's own: the window's Return actions leave it alone.
    bool ownsReturnKey(const QWidget *focus) const;
    void BtnAdditionalSearchDocumentationClick();
    // Copies the chosen key's documentation link, "%exedir%" resolved.
    void Copy_AdditionalSearchLinkClick();
    // The search-key dialog for the focused product; OK writes the key and the filter ticks.
    void BtnAddToAddSearchKeyClick();

    // The keys of the loaded search-key file, for the clipboard monitor and the accessories.
    bool shown() const override;
    std::vector<CustomerSearchKey> keys() const override;
    std::vector<std::pair<int, CustomerSearchKey>> keysWhere(const KeyMatch &match) const override;
    void select(int index) override;
    // The chosen key when it may bring its own pictures: the panel is shown and an entry after
    // the first is chosen (the first never supplies one). Null otherwise.
    std::optional<AddOn::TAddSearchKey> pictureKey() const;

    QWidget *PanelAddSearchKey = nullptr;
    TComboBox *CustNoCB = nullptr;
    QLabel *LabelAddSearchKeyCaption = nullptr; // the description in the key file's colours
    QLabel *LabelAddSearchKeyMark = nullptr;
    QToolButton *BtnAddToAddSearchKey = nullptr;
    QPushButton *BtnAdditionalSearchDocumentation = nullptr;
    QAction *Copy_AdditionalSearchLink = nullptr; // the button's link menu

Q_SIGNALS:
    // A configurable product's key names its variant by both ID codes ("ID1|ID2"): the search
    // input focuses that variant's row.
    void idCodeSearchRequested(const QString &idCodes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Line k of the interface language.
    QString languageText(int line) const;
    // The documentation link of the chosen key, put into the link label; null when none.
    TLnkLabel *chosenKeyDocuLink();
    QString settingsOkCaption() const;
    QString settingsHint() const; // the restart notice

    CatalogueView &m_catalogue;
    ProductDisplay &m_display;
    UserPrompts &m_prompts;
    const ShownProductSource &m_shown;
    TLnkLabel &m_docuLink;
    const ColourLegend &m_legend;
    const InterfaceLanguage *m_language;
    QPointer<TAdd2AdditionalSearchKeyForm> m_dialog;
    // The keys of the data last shown, read where they were loaded: a file may hold millions.
    const AddOn::SearchKeyStore *m_keys = nullptr;
    std::shared_ptr<const AddOn::Data> m_keysData; // holds m_keys
    std::shared_ptr<const AddOn::Data> m_data;
    QString m_folder;
    int m_colWidth1 = 150, m_colWidth2 = 400;
    QString m_addCaption = QStringLiteral("Add"); // the dialog's button for a new key
};
