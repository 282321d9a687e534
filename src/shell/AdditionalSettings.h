#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QProcessEnvironment;

// A quick-start command as the administrator wrote it, split once into an argument vector. Typed
// or copied text fills placeholders inside single arguments only and never passes a shell.
class QuickStartCommand {
public:
    enum class Kind {
        Web,     // begins with "http": one address, values percent-encoded
        Program, // names a program (or contains "Brimo"): program and arguments
        Open,    // anything else: one document, folder or address for the desktop's handler
    };
    struct Values {
        QString partNo; // %partno%
        QString type;   // %type%; %typeshort% is its part before the first "-"
        QString edit1;  // %edit1%
        QString edit2;  // %edit2%
        QString exeDir; // %exedir% (any case), without a trailing "/"
    };
    struct Filled {
        Kind kind = Kind::Open;
        QUrl url;        // Web
        QString program; // Program
        QStringList arguments;
        QString target; // Open
        // A typed or copied value would begin an argument (or the target) with "-", where the
        // program would take it as an option: such a fill must not be started.
        bool optionLike = false;
    };

    // environment expands "%NAME%" of variables that are set, in the template only.
    static QuickStartCommand parse(const QString &commandText,
                                   const QProcessEnvironment &environment);
    Filled fill(const Values &values) const;
    Kind kind() const { return m_kind; }
    const QStringList &argumentTemplates() const { return m_arguments; }

private:
    Kind m_kind = Kind::Open;
    QString m_text;          // the whole template, for Web and Open
    QStringList m_arguments; // Program
};

// One of the twenty buttons `SpeedButtonAdd1` to `SpeedButtonAdd20`.
struct QuickStartButton {
    int number = 0;  // 1..20
    QString command; // as written, shown as the hint
    bool closeOnStart = true;
    QString picture; // "QuickStart<n>.bmp" beside the file
};

// "AdditionalSettings.txt": the administrator's data folder, its description for the caption and
// the quick-start buttons. Looked up beside the program, else in the machine folder.
struct AdditionalSettings {
    static constexpr const char *kFileName = "AdditionalSettings.txt";
    static constexpr int kFolderTimeoutMs = 2000;

    QString file;                          // the file read; empty when there is none
    QString FolderLocation;                // with a trailing "/"; the program folder by default
    QString AdditionalSettingsDescription; // " " + description, or empty
    std::vector<QuickStartButton> buttons;
    // The file or its pictures could be changed or replaced by another user: no command of it
    // is taken. quickStartRefusal says why (quickStartGuard), for the start notice.
    bool quickStartRefused = false;
    QString quickStartRefusal;
    // Entries that are not regular files (a FIFO would block the start): skipped, named to the
    // user.
    QStringList skippedFiles;
    // "FolderLocation" as written when that folder was not found (or did not answer in time):
    // the add-on files come from the program folder for this run, and the user is told.
    QString missingFolder;

    // isDir answers whether a folder exists; nullopt when it did not answer in time (an offline
    // network folder), which counts as missing for this run.
    using FolderProbe = std::function<std::optional<bool>(const QString &)>;
    static AdditionalSettings read(const QString &exeDir, const QString &machineDir,
                                   const FolderProbe &isDir);
    static QString machineDir() { return QStringLiteral("/etc/xdg/Kavro/"); }

    // Quick-start commands start programs, so they are taken only from files that no one but
    // root and the user can change or replace: the file and each picture must belong to one of
    // them and be writable by their owner alone, and so must the folder they lie in (else a file
    // could be renamed over them). Empty when they may be taken, else why not.
    static QString quickStartGuard(const QString &file, const QStringList &pictures);
};
