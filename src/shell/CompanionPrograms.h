#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class BrowserLocator;
class SettingsStore;

// Where the companion programs were found at start-up, and which of their buttons and menu
// entries are offered. Looked up once; what is installed later shows at the next start.
struct CompanionPrograms {
    QString SchemlinP5FileName; // professional edition
    QString SchemlinS5FileName; // starter edition
    bool SchemlinP5_EXE_Found = false;
    bool SchemlinS5_EXE_Found = false;
    QString SchemlinStartFileName; // the edition used when only one is installed
    bool LocalxQartoFound = false;
    QString BrimoBinFile;
    QString CadenasInstallDir;
    QString CadenasFileName;
    QString CADCompareVBB;
    QString CADBasketFileName;
    bool eplanClient = false; // EplanDataPortal/EplanDataPortalExtern in the program folder

    bool schemlinButtons() const { return SchemlinP5_EXE_Found || SchemlinS5_EXE_Found; }
    // Both editions: the buttons offer a menu to pick one.
    bool schemlinEditionMenu() const { return SchemlinP5_EXE_Found && SchemlinS5_EXE_Found; }
    bool cadCompare = false;                                       // BtnCADCompare
    bool cadMulti() const { return !CADBasketFileName.isEmpty(); } // MenuItemCADMulti
    bool btnCadMulti() const { return cadMulti() || eplanClient; } // BtnCADMulti

    // The search entries of the browsers found (FFSearch, CHSearch, EDSearch and their siblings).
    bool firefox = false;
    bool chrome = false;
    bool edge = false;
};

// Reads a small INI text: sections and "name=value" lines, names without regard to case.
class IniText {
public:
    static IniText parse(const QByteArray &text);
    std::optional<QString> value(const QString &section, const QString &name) const;

private:
    QHash<QString, QString> m_values; // "section\nname", lower case
};

// Looks for the companion programs in the user's settings (values named "<key>/<name>", such as
// "Schemlin/ExePathP"), then in the read-only machine file (section "<key>", for example
// "[CAD/11.0]"), in the program folder and on the search path. Files are tested through the
// given function so that tests need no installed programs.
class CompanionLocator {
public:
    struct Sources {
        const SettingsStore *user = nullptr;
        QString machineFile = defaultMachineFile();
        QString exeDir; // trailing "/"
        std::function<bool(const QString &)> fileExists;
        std::function<QByteArray(const QString &)> readFile; // small text files (start.env)
        const BrowserLocator *browsers = nullptr;
    };
    explicit CompanionLocator(Sources sources);

    CompanionPrograms locate() const;

    static QString defaultMachineFile() { return QStringLiteral("/etc/xdg/Kavro/Orvanta.conf"); }
    // The file test and reader of the real file system (the reader is bounded to 64 KiB).
    static bool realFileExists(const QString &path);
    static QByteArray realReadFile(const QString &path);

private:
    std::optional<QString> userValue(const QString &key, const QString &name) const;
    std::optional<QString> machineValue(const QString &key, const QString &name) const;
    void findSchemlin(CompanionPrograms &c) const;
    void findCad(CompanionPrograms &c) const;
    static QString join(const QString &dir, QStringView relative);

    Sources m_s;
    IniText m_machine;
};
