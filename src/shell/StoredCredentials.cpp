#include "StoredCredentials.h"

#include "SettingsStore.h"
#include "foundation/Aes128.h"
#include "foundation/Codepage1252.h"
#include "foundation/CredentialStore.h"
#include "foundation/TextCipher.h"

CredentialPassPhrases CredentialPassPhrases::read(const SettingsStore &store)
{
    CredentialPassPhrases p;
    p.olsUser = store.ReadString(QStringLiteral("PassPhraseOLSUSR"), p.olsUser);
    p.olsPassword = store.ReadString(QStringLiteral("PassPhraseOLSPW"), p.olsPassword);
    p.eplanUser = store.ReadString(QStringLiteral("PassPhraseEPlanUserName"), p.eplanUser);
    p.eplanPassword = store.ReadString(QStringLiteral("PassPhraseEPlanPassword"), p.eplanPassword);
    return p;
}

StoredCredentials::StoredCredentials(CredentialStore &keyring, CredentialPassPhrases phrases,
                                     bool eplanClientPresent)
    : m_keyring(keyring), m_phrases(std::move(phrases)), m_eplanClientPresent(eplanClientPresent)
{
}

QString StoredCredentials::take(SettingsStore &store, const QString &name, const QString &phrase)
{
    // The secret service is asked only once the program has put something there: a locked
    // keyring would otherwise ask every user to unlock it at every start.
    if (store.ReadBool(QString::fromLatin1(kInKeyring), false)) {
        const CredentialStore::ReadResult r = m_keyring.read(name);
        if (r.status == CredentialStore::Status::Ok)
            return r.secret;
        if (r.status == CredentialStore::Status::Unavailable)
            m_keyringUnavailable = true;
    }
    const QString stored = store.ReadString(name, {});
    const auto plain = Aes128::DecryptStringAES(stored, phrase);
    if (!plain) {
        // Perhaps a pass phrase this run does not have: the stored form stays as it is.
        m_damaged << name;
        m_untouched << name;
        return {};
    }
    migrate(store, name, *plain, {name});
    return *plain;
}

void StoredCredentials::migrate(SettingsStore &store, const QString &name, const QString &value,
                                const QStringList &fileNames)
{
    if (value.isEmpty() || m_keyringUnavailable)
        return;
    // Any refusal (no service, no session bus, a locked store) keeps the file's form for this run.
    if (m_keyring.write(name, value) != CredentialStore::Status::Ok) {
        m_keyringUnavailable = true;
        return;
    }
    SettingsStore::Batch batch(store);
    store.WriteBool(QString::fromLatin1(kInKeyring), true);
    for (const QString &n : fileNames)
        store.DeleteValue(n);
}

void StoredCredentials::load(SettingsStore &store)
{
    const QString olsUserName = QString::fromLatin1(kOlsUser);
    const QString olsPasswordName = QString::fromLatin1(kOlsPassword);
    olsUser = take(store, olsUserName, m_phrases.olsUser);
    if (!olsUser.isEmpty()) {
        olsPassword = take(store, olsPasswordName, m_phrases.olsPassword);
    } else {
        // The password belongs to the user name that could not be read: it stays with it.
        if (m_damaged.contains(olsUserName))
            m_untouched << olsPasswordName;
        // The older form of the shop login, in the text cipher under its fixed key.
        auto legacy = [&](const char *name) {
            const QByteArray bytes =
                Codepage1252::fromUnicode(store.ReadString(QString::fromLatin1(name), {}));
            return Codepage1252::toUnicode(
                TextCipher::DecryptText(bytes, TextCipher::legacyCredentialKey));
        };
        olsUser = legacy("OLSU");
        olsPassword = legacy("OLSP");
        if (!olsUser.isEmpty()) {
            migrate(store, olsUserName, olsUser, {QStringLiteral("OLSU")});
            migrate(store, olsPasswordName, olsPassword, {QStringLiteral("OLSP")});
        }
    }
    if (m_eplanClientPresent) {
        eplanUser = take(store, QString::fromLatin1(kEplanUser), m_phrases.eplanUser);
        eplanPassword = take(store, QString::fromLatin1(kEplanPassword), m_phrases.eplanPassword);
    }
}

void StoredCredentials::put(SettingsStore &store, const QString &name, const QString &value,
                            const QString &phrase)
{
    // A stored login that could not be read is kept until the user enters a new one.
    if (value.isEmpty() && m_untouched.contains(name))
        return;
    m_untouched.removeAll(name);
    if (value.isEmpty()) {
        if (!m_keyringUnavailable && store.ReadBool(QString::fromLatin1(kInKeyring), false))
            m_keyring.remove(name);
        // The shop login is always written, an empty one as the empty text (which holds no
        // secret); the EPLAN login is removed.
        if (name == QLatin1String(kOlsUser) || name == QLatin1String(kOlsPassword))
            store.WriteString(name, QString());
        else
            store.DeleteValue(name);
        return;
    }
    const CredentialStore::Status s =
        m_keyringUnavailable ? CredentialStore::Status::Unavailable : m_keyring.write(name, value);
    if (s == CredentialStore::Status::Ok) {
        store.WriteBool(QString::fromLatin1(kInKeyring), true);
        store.DeleteValue(name);
        return;
    }
    m_keyringUnavailable = true;
    // Without the cipher module nothing can be enciphered: the stored form stays as it was
    // rather than being emptied.
    const QString enciphered = Aes128::EncryptStringAES(value, phrase);
    if (!enciphered.isEmpty())
        store.WriteString(name, enciphered);
}

void StoredCredentials::save(SettingsStore &store)
{
    SettingsStore::Batch batch(store);
    put(store, QString::fromLatin1(kOlsUser), olsUser, m_phrases.olsUser);
    put(store, QString::fromLatin1(kOlsPassword), olsPassword, m_phrases.olsPassword);
    if (m_eplanClientPresent) {
        put(store, QString::fromLatin1(kEplanUser), eplanUser, m_phrases.eplanUser);
        put(store, QString::fromLatin1(kEplanPassword), eplanPassword, m_phrases.eplanPassword);
    }
}
