#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

struct AppContext;
class CatalogueView;
class ProductInfoPanel;
class QComboBox;
class QToolButton;
class TLnkLabel;
class WebClient;
class KeyboardFilter;

namespace Ui {
class MainForm;
}

// The main window. It owns the program's run-time state (AppContext) and shows it; the feature
// groups live beside their subsystems (catalogue/ui, productinfo/ui, partslist/ui) as helpers.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Runs the whole creation sequence; check startupError() afterwards.
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    AppContext &context() { return *m_ctx; }
    Ui::MainForm *ui = nullptr;
    QToolButton *ShowPartslist = nullptr;
    CatalogueView *catalogueView = nullptr; // the product list and the local search

    // Empty when the creation ran to its end; otherwise the message of the step that failed.
    QString startupError() const { return m_startupError; }
    bool firstActivationDone() const { return m_firstActivationDone; }

    // Shell actions.
    void ActionOnFunctionKey(int n);
    void RunActionOnReturn();
    void SaveFormStatus();

    // Product information (productinfo/ui).
    ProductInfoPanel *productInfo = nullptr;
    void setupProductInfo();
    void connectProductInfo(); // once the settings, the language and the copy commands exist
    void setupPictures();      // at the first activation
    void releasePictures();    // at the end
    void FireMyLink(TLnkLabel *label);
    void ShowProductInformation(bool keepCustNo);
    void UpdateTopSplitterMinSize();
    void SetIsZep();
    void PanelPhotoHiResClick();
    void ImageSymHiResClick();

    // Parts list (partslist/ui).
    void UpdateNoOfItemsInPartsList();
    void SavePartsListStatus();
    void LoadPartsListStatus();
    void AddSelectedToPartsList(int listNo);
    void Add2PartslistClick();
    void PreparePartsListWindow();
    void AlignPartListWindow();
    void ShowPartslistClick();
    void OpenPartsListFiles(const QStringList &paths);
    void PartsListRowSelected(int listNo, int row);

    // Language (shell/ui/MainFormLanguage.cpp).
    QComboBox *LanguageCB = nullptr;
    void LoadLanguageTable();
    void SaveLanguageSettings();
    void LanguageCB_Change();
    void GetPartListWindowTranslation();
    // Writes the main window's texts of the current language into every control that exists.
    void ApplyMainWindowTexts();

    // Catalogue: the one-time part of the first activation.
    void FirstActivation();

Q_SIGNALS:
    void functionKeyPressed(int n);
    void returnActionRequested();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void FormDestroy();
    bool handleDialogKey(int key, Qt::KeyboardModifiers modifiers);
    void RestoreGeometry();
    void SaveGeometry();

    std::unique_ptr<AppContext> m_ctx;
    QString m_startupError;
    bool m_firstActivationDone = false;
    bool m_closed = false;
    KeyboardFilter *m_keyboardFilter = nullptr;
};
