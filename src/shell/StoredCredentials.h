#pragma once

#include <QString>
#include <QStringList>

class CredentialStore;
class SettingsStore;

// The pass phrases of the AES form of the four credentials: settings with fixed defaults (the form
// must read what older versions stored), read from the store so that a site can set its own.
struct CredentialPassPhrases {
    QString olsUser = QStringLiteral("Qm7#vLt2&zW");
    QString olsPassword = QStringLiteral("Hx4!kRd9%nB");
    QString eplanUser = QStringLiteral("Tz6$wYq3");
    QString eplanPassword = QStringLiteral("Ne8@fGu5p");

    static CredentialPassPhrases read(const SettingsStore &store);
};

// The shop login and the EPLAN login. They live in the desktop's secret service; a value found
// in the settings file (AES form, or the older text-cipher form) moves there once and leaves the
// file. Without a secret service the AES form stays in the file (mode 0600), as before.
class StoredCredentials {
public:
    // The names of the values in the settings file and of the entries in the secret service.
    static constexpr const char *kOlsUser = "OLSUSR";
    static constexpr const char *kOlsPassword = "OLSPW";
    static constexpr const char *kEplanUser = "EPlanUserName";
    static constexpr const char *kEplanPassword = "EPlanPassword";
    // Set once a login went to the secret service (holds no secret).
    static constexpr const char *kInKeyring = "CredentialsInKeyring";

    StoredCredentials(CredentialStore &keyring, CredentialPassPhrases phrases,
                      bool eplanClientPresent);

    // At start. A value that cannot be deciphered leaves its field empty and is reported in
    // damaged(); start-up goes on, and save() leaves its stored form (and that of the password
    // of an unreadable user name) untouched until a new value is entered.
    void load(SettingsStore &store);
    // At close, in the order OLSUSR, OLSPW, EPlanUserName, EPlanPassword. An emptied field deletes
    // the stored value. Without the EPLAN client the EPLAN values stay untouched.
    void save(SettingsStore &store);

    QString olsUser, olsPassword;     // `EditUser.Text`, `EditPass.Text`
    QString eplanUser, eplanPassword; // `EPLANUsername`, `EPLANPassword`

    // The secret service did not take a value: the values stay in the file. Said once, in the
    // settings dialog.
    bool keyringUnavailable() const { return m_keyringUnavailable; }
    QStringList damaged() const { return m_damaged; }

private:
    // Keyring first, then the file's AES form (moved to the keyring when it answers).
    QString take(SettingsStore &store, const QString &name, const QString &phrase);
    void migrate(SettingsStore &store, const QString &name, const QString &value,
                 const QStringList &fileNames);
    void put(SettingsStore &store, const QString &name, const QString &value,
             const QString &phrase);

    CredentialStore &m_keyring;
    CredentialPassPhrases m_phrases;
    bool m_eplanClientPresent = false;
    bool m_keyringUnavailable = false;
    QStringList m_damaged;
    QStringList m_untouched; // stored values that save() leaves alone while their field is empty
};
