/*
 * Loads the cipher module at the first call through a function-level static. It returns the
 * instance that the module's entry gives, or null with the reason.
 */
#include "CryptoModule.h"

#include "OnDemandModule.h"

const CryptoModule *CryptoModule::get(QString *error)
{
    static OnDemandModule module(QStringLiteral("orvanta-crypto"),
                                 QT_STRINGIFY(ORVANTA_CRYPTO_ENTRY));
    const auto entry = reinterpret_cast<const CryptoModule *(*)()>(module.entry());
    if (!entry) {
        if (error)
            *error = QStringLiteral("The cipher module could not be loaded: ") + module.error();
        return nullptr;
    }
    return entry();
}
