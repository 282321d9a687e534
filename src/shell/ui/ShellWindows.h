#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QKeyEvent;

// Splash screen: no border, on top, centred, white, the picture and two right-aligned labels.
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    // dealerName: the dealer of a dealer edition, empty in the maker's own.
    explicit TSplashScreen(const QString &dealerName, QWidget *parent = nullptr);
    ~TSplashScreen() override;
    QLabel *LabelVersion = nullptr;
    QLabel *LabelTest = nullptr;
    // The keys the desktop gave the splash while the main window was made, in order; the keys it
    // is given afterwards go straight on to the field with the focus in passOnTo.
    std::vector<std::unique_ptr<QKeyEvent>> takeKeys(QWidget *passOnTo);

protected:
    bool event(QEvent *e) override;

private:
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
    QPointer<QWidget> m_passOn;
};

namespace Ui {
class TSettings;
}
class Options;
class QRadioButton;
class StoredCredentials;

// The settings dialog (form "Settings"). The options live in `Options` and the logins in
// `StoredCredentials`; the dialog shows them when it opens and writes them back when it closes,
// however it is closed. It also carries the program's version texts.
class TSettings : public QDialog {
    Q_OBJECT
public:
    explicit TSettings(QWidget *parent = nullptr);
    ~TSettings() override;

    Ui::TSettings *ui = nullptr;
    QString MyVersion;
    QString NewVersion = QStringLiteral("-1");
    QString Latest_Version_String;
    // Controls other parts of the program reach by name.
    QLabel *LabelWindowsLanguageID = nullptr;
    QLabel *LabelUserID = nullptr;
    QComboBox *LanguageCB_Settings = nullptr; // the block to start in when OverwriteLanguage is set
    QCheckBox *OverwriteLanguage = nullptr;
    QCheckBox *CBHTTPS = nullptr;

    void showValues(const Options &options, const StoredCredentials &credentials);
    void applyValues(Options &options, StoredCredentials &credentials) const;
    // Staff-only parts shown exactly in staff mode; the shop-link group hidden for a language of
    // the new portal (outside staff mode) and whenever the basket button is hidden.
    void fitTo(bool staffMode, bool isZep, bool basketHidden);
    // Without a secret service the logins stay in the settings file; the dialog says so once.
    void setKeyringUnavailable(bool unavailable);
    void setUserDomain(const QString &label); // "D-" and the domain number

    void FormShow();
    void UseSAPConnectionClick();
    void OverwriteLanguageClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QRadioButton *> placementButtons() const;
    bool m_keyringNoteShown = false;
};

class QFrame;
class QPushButton;
class TLnkLabel;

// The small stay-on-top window that offers a newer version: both versions, the one-click update
// and the manual way (download page and program folder). Not modal.
class TNewVersiondialog : public QDialog {
    Q_OBJECT
public:
    explicit TNewVersiondialog(QWidget *parent = nullptr);
    QLabel *Image1 = nullptr;
    QLabel *Label_Add_Info = nullptr;
    QLabel *InstVers = nullptr;
    QLabel *LabelVAlt = nullptr;
    QLabel *NewVers = nullptr;
    QLabel *LabelVNeu = nullptr;
    QPushButton *BtnAutoUpdate = nullptr;
    QFrame *Bevel1 = nullptr; // the manual instructions
    QLabel *Label6 = nullptr;
    QLabel *Label2 = nullptr;
    TLnkLabel *Label_Sharepoint = nullptr;
    QLabel *Label3 = nullptr;
    TLnkLabel *Label_my_File_Location = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *Button3 = nullptr;
    QString SuPLink; // the download page

    // The short form (versions and the update button) or the whole form with the instructions.
    void showInstructions(bool on);
    void setVisible(bool visible) override;
};
