#include "CredentialStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

CredentialStore::ReadResult MemoryCredentialStore::read(const QString &name)
{
    if (!m_available)
        return {Status::Unavailable, {}};
    const auto it = m_secrets.constFind(name);
    return it == m_secrets.cend() ? ReadResult{Status::NotFound, {}} : ReadResult{Status::Ok, *it};
}

CredentialStore::Status MemoryCredentialStore::write(const QString &name, const QString &secret)
{
    if (!m_available)
        return Status::Unavailable;
    m_secrets.insert(name, secret);
    return Status::Ok;
}

CredentialStore::Status MemoryCredentialStore::remove(const QString &name)
{
    if (!m_available)
        return Status::Unavailable;
    return m_secrets.remove(name) > 0 ? Status::Ok : Status::NotFound;
}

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
} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

CredentialStore::ReadResult KeychainCredentialStore::read(const QString &name)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(name);
    runToEnd(job);
    const Status status = statusOf(job.error());
    return {status, status == Status::Ok ? job.textData() : QString()};
}

CredentialStore::Status KeychainCredentialStore::write(const QString &name, const QString &secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(name);
    job.setTextData(secret);
    runToEnd(job);
    return statusOf(job.error());
}

CredentialStore::Status KeychainCredentialStore::remove(const QString &name)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(name);
    runToEnd(job);
    return statusOf(job.error());
}
