/*
 * Implements the memory store as a hash with an availability switch, and the keychain store as a
 * lazy proxy. The keychain store's first call loads the module, asks the module's entry for a
 * store under the service name, and keeps that store. Every later call goes to that store, or
 * answers Unavailable when none was made.
 */
#include "CredentialStore.h"

#include "OnDemandModule.h"

CredentialStore::ReadResult MemoryCredentialStore::read(const QString &name)
{
    // While the store is marked unavailable, every call answers Unavailable and leaves the hash
    // untouched.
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
    // QHash::remove returns how many entries it removed, so a name that is not stored gives
    // NotFound.
    return m_secrets.remove(name) > 0 ? Status::Ok : Status::NotFound;
}

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

KeychainCredentialStore::~KeychainCredentialStore() = default;

CredentialStore *KeychainCredentialStore::service()
{
    // m_tried makes a failed load final for this object: later calls get null with no new attempt
    // and no second warning.
    if (m_tried)
        return m_store.get();
    m_tried = true;
    // The module is a function-level static, so it is built at the first call and shared by every
    // keychain store in the process.
    static OnDemandModule module(QStringLiteral("orvanta-keychain"),
                                 QT_STRINGIFY(ORVANTA_KEYCHAIN_ENTRY));
    using Entry = CredentialStore *(*)(const QString &);
    if (const auto entry = reinterpret_cast<Entry>(module.entry()))
        m_store.reset(entry(m_service));
    else
        qWarning("The secret-service module could not be loaded: %s", qPrintable(module.error()));
    return m_store.get();
}

CredentialStore::ReadResult KeychainCredentialStore::read(const QString &name)
{
    CredentialStore *s = service();
    return s ? s->read(name) : ReadResult{Status::Unavailable, {}};
}

CredentialStore::Status KeychainCredentialStore::write(const QString &name, const QString &secret)
{
    CredentialStore *s = service();
    return s ? s->write(name, secret) : Status::Unavailable;
}

CredentialStore::Status KeychainCredentialStore::remove(const QString &name)
{
    CredentialStore *s = service();
    return s ? s->remove(name) : Status::Unavailable;
}
