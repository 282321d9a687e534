#pragma once

#include <QHash>
#include <QString>

#include <memory>

// Where the program keeps login secrets: the desktop's secret service, or a memory store in tests.
// Calls are synchronous; they run on the user-interface thread and take milliseconds.
class CredentialStore {
public:
    enum class Status {
        Ok,
        NotFound,    // read or remove of a secret that is not stored
        Unavailable, // no secret service on this desktop
        Failed,      // the service refused or broke off
    };
    struct ReadResult {
        Status status = Status::NotFound;
        QString secret;
    };

    virtual ~CredentialStore() = default;
    virtual ReadResult read(const QString &name) = 0;
    virtual Status write(const QString &name, const QString &secret) = 0;
    virtual Status remove(const QString &name) = 0;
};

// Holds the secrets in memory; can play a desktop without a secret service.
class MemoryCredentialStore final : public CredentialStore {
public:
    ReadResult read(const QString &name) override;
    Status write(const QString &name, const QString &secret) override;
    Status remove(const QString &name) override;

    void setAvailable(bool available) { m_available = available; }
    const QHash<QString, QString> &secrets() const { return m_secrets; }

private:
    QHash<QString, QString> m_secrets;
    bool m_available = true;
};

// The desktop's secret service (through QtKeychain, in the module orvanta-keychain, loaded at the
// first call). Without the module every call answers Unavailable.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service);
    ~KeychainCredentialStore() override;
    ReadResult read(const QString &name) override;
    Status write(const QString &name, const QString &secret) override;
    Status remove(const QString &name) override;

private:
    CredentialStore *service();

    QString m_service;
    bool m_tried = false;
    std::unique_ptr<CredentialStore> m_store;
};

// The module's entry: a new store of the secret service under the given service name.
#define ORVANTA_KEYCHAIN_ENTRY orvanta_keychain_v1
