#pragma once

#include <QFunctionPointer>
#include <QMutex>
#include <QString>
#include <QStringList>

// A library of this program that is loaded at its first use instead of at every start: the
// cipher, the secret-service client and the spreadsheet writer pull in libraries (libcrypto,
// QtKeychain with D-Bus, libxlsxwriter) that a start and most sessions never need.
// A module is found beside the program, else in the folder the build put it in. It is never
// unloaded, so objects it made stay valid until the process ends.
class OnDemandModule {
public:
    // name: the file's base name ("orvanta-crypto"); entry: the symbol it exports. The entry's
    // name carries the interface version, so a module of another build is refused, not called.
    OnDemandModule(QString name, const char *entry);

    // The entry point, loading the module at the first call. Null when the module is missing or
    // broken; error() then says why. Safe from any thread.
    QFunctionPointer entry();
    QString error() const;

    static QStringList folders();

private:
    QString load();

    const QString m_name;
    const char *const m_entryName;
    mutable QMutex m_mutex;
    bool m_tried = false;
    QFunctionPointer m_entry = nullptr;
    QString m_error;
};
