// orvanta-keychain: the desktop's secret service through QtKeychain, behind
// foundation/CredentialStore.h. QtKeychain brings D-Bus with it, which a start does not need.
#include "foundation/CredentialStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {
CredentialStore::Status statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return CredentialStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return CredentialStore::Status::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return CredentialStore::Status::Unavailable;
    default:
        return CredentialStore::Status::Failed;
    }
}

// QtKeychain answers asynchronously; the callers need the answer before they go on. User input
// is held back meanwhile so that nothing re-enters the caller.
void runToEnd(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

class SecretService final : public CredentialStore {
public:
    explicit SecretService(QString service) : m_service(std::move(service)) {}
    ReadResult read(const QString &name) override;
    Status write(const QString &name, const QString &secret) override;
    Status remove(const QString &name) override;

private:
    QString m_service;
};

CredentialStore::ReadResult SecretService::read(const QString &name)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(name);
    runToEnd(job);
    const Status status = statusOf(job.error());
    return {status, status == Status::Ok ? job.textData() : QString()};
}

CredentialStore::Status SecretService::write(const QString &name, const QString &secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(name);
    job.setTextData(secret);
    runToEnd(job);
    return statusOf(job.error());
}

CredentialStore::Status SecretService::remove(const QString &name)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(name);
    runToEnd(job);
    return statusOf(job.error());
}

} // namespace

extern "C" Q_DECL_EXPORT CredentialStore *ORVANTA_KEYCHAIN_ENTRY(const QString &service)
{
    return new SecretService(service);
}
