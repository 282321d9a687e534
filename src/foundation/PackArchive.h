#pragma once

#include "AnsiStringList.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QFile;

// Why a pack look-up gave nothing. Callers usually only ask "found or not"; the kind helps logs
// and tests tell a missing pack from a damaged one.
enum class PackError {
    None,
    ArchiveMissing,   // the pack file does not exist
    NotFound,         // no such member, an extension the pack does not hold, or a bad index
    Damaged,          // the member's numbers or its zlib data do not fit the files
    UnknownExtension, // a picture of a type we cannot show
    Undecodable,      // the member's bytes are not a picture of its type
    WriteFailed,      // extraction could not write its file or the name was refused
    Unreadable,       // the pack's header or index cannot be read (damaged, cut short, too large)
};

// What the user is shown for a look-up that failed: "Error reading file" for an unreadable pack,
// "Not found: " and the name, "Unknown Extension for Graphic: " and the extension; empty for the
// failures that leave a picture or document empty without a word.
QString PackErrorText(PackError error, const QString &fileName);

template <typename T> struct PackResult {
    std::optional<T> value;
    PackError error = PackError::None;

    explicit operator bool() const { return value.has_value(); }
    const T &operator*() const { return *value; }
    const T *operator->() const { return &*value; }
    static PackResult fail(PackError e) { return PackResult{std::nullopt, e}; }
    static PackResult ok(T v) { return PackResult{std::move(v), PackError::None}; }
};

// The numbers of one index entry: offset, inflated size, volume, reserved.
struct TInt64Object4 {
    qint64 Value1 = 0;
    qint64 Value2 = 0;
    qint64 Value3 = 0;
    qint64 Value4 = 0;
};

namespace PackLimits {
// A pack is outside input: every number read from it is checked against these and the files.
inline constexpr qint64 kMaxTextField = 64 * 1024; // base path, extension list
inline constexpr qint64 kMaxIndexSize = 256LL * 1024 * 1024;
inline constexpr qint64 kMaxMemberSize = 512LL * 1024 * 1024;
inline constexpr qint64 kMaxVolume = 9999;
// Deflate cannot expand better than about 1032:1; a larger size than that is a lie.
inline constexpr qint64 kMaxInflateRatio = 1032;
inline constexpr int kExtensionAreaSize = 1024;
} // namespace PackLimits

// "202107.PIC" volume 7 -> "202107.PIC.007"; volume 0 is the archive itself.
QString VolumeFileName(const QString &archiveFileName, int n);

// One set of open packs ("xPAC" archives), their indexes and their extractions.
class TxQartoDecompressionManager {
public:
    explicit TxQartoDecompressionManager(const QString &archiveFileName);
    // baseDirectories: item i is archive i's base directory (else the pack's own base path below
    // the program folder). closeAfterExtract: item i decides whether archive i's volumes close
    // after each member (else the pack's close flag decides).
    TxQartoDecompressionManager(const QStringList &archiveFileNames,
                                const QStringList &baseDirectories = {},
                                const QList<bool> &closeAfterExtract = {});
    ~TxQartoDecompressionManager();
    TxQartoDecompressionManager(const TxQartoDecompressionManager &) = delete;
    TxQartoDecompressionManager &operator=(const TxQartoDecompressionManager &) = delete;

    // True when at least one index was read completely.
    bool hasInfo() const { return m_hasInfo; }
    // True when a pack file exists but could not be opened, or its header or index is damaged.
    bool unreadable() const { return m_unreadable; }
    // ext: with its ".", any case.
    bool HasExt(QByteArrayView ext) const;

    struct Location {
        int archive = -1;
        int entry = -1;
        QByteArray resolvedName;
    };
    // Member names may use "\" or "/" and any case; a leading base directory is cut off.
    std::optional<Location> FileExists_GetIndices(QByteArrayView fileName) const;
    PackResult<QByteArray> FileExists_FromIndices(int archive, int entry);
    PackResult<QByteArray> FileExists(QByteArrayView fileName, QByteArray *resolvedName = nullptr);
    // Writes the member into the private extraction folder; "docs/a.pdf" becomes "docs_a.pdf".
    // Files made with keep=false are deleted again when the manager goes.
    PackResult<QString> FileMakePhysical(QByteArrayView fileName, bool keep = false);

    int archiveCount() const { return static_cast<int>(m_archives.size()); }
    QString Get_ArchiveFileName(int index) const;
    QByteArray Get_BaseDirectory(int index) const;
    void Set_BaseDirectory(int index, const QByteArray &dir);
    const TAnsiStringList &Get_InfoFileNames(int index) const;

private:
    struct Archive;
    void openArchive(Archive &a, bool callerBaseDir, std::optional<bool> closeAfter);
    QFile *volume(Archive &a, qint64 n);
    void release(Archive &a, qint64 n);

    std::vector<std::unique_ptr<Archive>> m_archives;
    bool m_hasInfo = false;
    bool m_unreadable = false;
    QStringList m_physicalFiles;
};

// Where a loader may look: only the disk, only the packs, or a file on disk first.
enum class TArchiveSource { Disk = 0, Archives = 1, DiskOrArchives = 2 };

namespace PackRegistry {
// The managers of the program's long-lived packs: made on first use and kept until
// FreeArchiveRegistry (program end), which deletes their extractions.
TxQartoDecompressionManager *GetArchiveManager(const QString &archiveFileName);
bool FindArchiveManager(const QString &archiveFileName);
void FreeArchiveRegistry();
} // namespace PackRegistry

enum class TGraphicClass { None, Jpeg, Png, Bmp, Icon, Metafile };
TGraphicClass GraphicClassForExtension(QStringView ext);

// The private folder that extractions go to (the temporary folder's "xQarto"); empty when it
// cannot be made.
QString GetExtractFolder();

// The raw bytes of a member (a picture in its own encoding, a document). With DiskOrArchives an
// absolute file name that exists on disk is read from there.
PackResult<QByteArray> LoadFileFromArchive(const QString &archiveFileName, const QString &fileName,
                                           TArchiveSource source = TArchiveSource::DiskOrArchives);
PackResult<QImage> LoadGraphicFromArchive(const QString &archiveFileName, const QString &fileName,
                                          TArchiveSource source = TArchiveSource::DiskOrArchives);
// Extracts one member into the extraction folder and leaves it there for the program that opens it.
PackResult<QString> ExtractFileFromArchive(const QString &archiveFileName, const QString &fileName);
PackResult<TAnsiStringList>
LoadStringsFromArchive(const QString &archiveFileName, const QString &fileName,
                       TArchiveSource source = TArchiveSource::DiskOrArchives);

// Writes packs in the same format: the release's picture, data-sheet and catalogue packs and the
// fixtures of the tests.
class PackWriter {
public:
    void setBasePath(const QByteArray &path) { m_basePath = path; }
    void setCloseFlag(quint32 flag) { m_closeFlag = flag; }
    void setExtensions(const QByteArray &list) { m_extensions = list; }
    // Starts a new volume file once a volume holds this many bytes (0: one file only).
    void setVolumeSize(qint64 bytes) { m_volumeSize = bytes; }
    void addMember(const QByteArray &name, const QByteArray &data);
    // An index entry with numbers of the caller's choosing and no data (for hostile fixtures).
    void addRawEntry(const QByteArray &name, qint64 offset, qint64 size, qint32 volume,
                     qint32 reserved = 0);

    // The bytes of volume 0 (the archive) and of every further volume.
    std::vector<QByteArray> build() const;
    bool write(const QString &archiveFileName) const;

private:
    struct Entry {
        QByteArray name;
        QByteArray compressed;
        qint64 size = 0;
        bool raw = false;
        qint64 offset = 0;
        qint32 volume = 0;
        qint32 reserved = 0;
    };
    QByteArray m_basePath;
    quint32 m_closeFlag = 0;
    QByteArray m_extensions = ".png;.jpg";
    qint64 m_volumeSize = 0;
    std::vector<Entry> m_entries;
};
