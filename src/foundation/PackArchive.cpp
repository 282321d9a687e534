/*
 * Reads and writes "xPAC" packs. A pack is laid out as follows: the magic, a length-prefixed base
 * path, a close flag, a length-prefixed extension list padded to kExtensionAreaSize, then the
 * index size and the index. The index holds one entry per member: name length, name, offset,
 * inflated size, volume and reserved, which is 28 bytes plus the name. Deflated member data
 * follows in the archive file and in its numbered volume files. A manager reads every index when
 * it is constructed; a look-up resolves a name to indices, then opens the volume lazily and
 * inflates the member. A registry keeps managers for the program's life, the loaders sit on top of
 * it, and PackWriter produces the same layout.
 */
#include "PackArchive.h"

#include "Codepage1252.h"
#include "FileUtils.h"
#include "ImageCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace {
// The first four bytes of every pack, compared with memcmp; the array has no terminating zero.
constexpr char kMagic[4] = {'x', 'P', 'A', 'C'};

// The member and folder names of a pack are 8-bit text in the Windows-1252 code page.
QByteArray to8Bit(QStringView s)
{
    return Codepage1252::fromUnicode(s);
}

QByteArray programFolder8Bit()
{
    // Without an application object the pack's base path is used on its own.
    if (!QCoreApplication::instance())
        return {};
    return to8Bit(QCoreApplication::applicationDirPath());
}

// Reads exactly n bytes or reports failure; a short read is as bad as a damaged header.
bool readExact(QFile &f, char *dest, qint64 n)
{
    // A zero-length field succeeds without calling read.
    return n == 0 || f.read(dest, n) == n;
}

template <typename T> bool readLE(QFile &f, T &value)
{
    char buf[sizeof(T)];
    if (!readExact(f, buf, sizeof(T)))
        return false;
    value = qFromLittleEndian<T>(buf);
    return true;
}

template <typename T> bool takeLE(const QByteArray &buf, qsizetype &pos, T &value)
{
    // Fails without moving pos when fewer than sizeof(T) bytes remain; pos advances only on
    // success.
    if (buf.size() - pos < static_cast<qsizetype>(sizeof(T)))
        return false;
    value = qFromLittleEndian<T>(buf.constData() + pos);
    pos += sizeof(T);
    return true;
}

QByteArray upperExtension(QByteArrayView name)
{
    // A dot that belongs to a folder name is not an extension: for "v2.d/file" the dot (4) comes
    // before the slash (4 < 4 is false, but 4 < slash would be), so the result is empty;
    // "docs/a.pdf" gives upperCase1252(".pdf").
    const qsizetype dot = name.lastIndexOf('.');
    const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    if (dot < 0 || dot < slash)
        return {};
    return AnsiText::upperCase1252(name.sliced(dot));
}

QByteArray stripTrailingSlashes(QByteArray s)
{
    while (s.endsWith('/') || s.endsWith('\\'))
        s.chop(1);
    return s;
}
} // namespace

QString VolumeFileName(const QString &archiveFileName, int n)
{
    if (n == 0)
        return archiveFileName;
    // The width of 3 is a minimum: volume 12 gives ".012" and volume 1234 gives ".1234".
    return archiveFileName + u'.' + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Per-pack state. The name list's objects point into entries, and volumes holds lazily opened
// files indexed by volume number; a null slot means that volume is not open.
struct TxQartoDecompressionManager::Archive {
    QString fileName;
    QByteArray baseDirectory; // "/" separated, no trailing separator
    bool exists = false;
    bool closeAfterUncompress = false;
    std::vector<std::unique_ptr<QFile>> volumes;
    std::vector<TInt64Object4> entries;
    TAnsiStringList names; // objects point into entries
    TAnsiStringList usedExtensions;
};

TxQartoDecompressionManager::TxQartoDecompressionManager(const QString &archiveFileName)
    : TxQartoDecompressionManager(QStringList{archiveFileName})
{
}

TxQartoDecompressionManager::TxQartoDecompressionManager(const QStringList &archiveFileNames,
                                                         const QStringList &baseDirectories,
                                                         const QList<bool> &closeAfterExtract)
{
    for (qsizetype i = 0; i < archiveFileNames.size(); ++i) {
        auto a = std::make_unique<Archive>();
        a->fileName = archiveFileNames[i];
        const bool callerBase = i < baseDirectories.size();
        if (callerBase)
            a->baseDirectory = stripTrailingSlashes(to8Bit(baseDirectories[i])).replace('\\', '/');
        std::optional<bool> closeAfter;
        if (i < closeAfterExtract.size())
            closeAfter = closeAfterExtract[i];
        // Each archive is opened in the constructor, and its failures only set m_unreadable or
        // leave its index empty.
        openArchive(*a, callerBase, closeAfter);
        m_archives.push_back(std::move(a));
    }
}

TxQartoDecompressionManager::~TxQartoDecompressionManager()
{
    // The volume files are closed first, then each extraction not kept is given owner read and
    // write and deleted.
    m_archives.clear();
    for (const QString &path : std::as_const(m_physicalFiles)) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
    }
}

void TxQartoDecompressionManager::openArchive(Archive &a, bool callerBaseDir,
                                              std::optional<bool> closeAfter)
{
    // A missing file is neither held nor unreadable; it simply contributes no index.
    if (!QFileInfo(a.fileName).isFile())
        return;
    a.exists = true;
    QFile *f = volume(a, 0);
    if (!f) {
        m_unreadable = true; // there, but it cannot be opened
        return;
    }
    const qint64 fileSize = f->size();
    // Everything read below must fit into what is left of the file; checking that before each
    // allocation keeps a hostile header from asking for gigabytes.
    auto fits = [&](qint64 n) { return n >= 0 && n <= fileSize - f->pos(); };

    std::vector<TInt64Object4> entries;
    TAnsiStringList names;
    TAnsiStringList extensions;
    bool complete = false;
    bool isPack = false;
    // Every failed step breaks out of this single-pass loop to the common damage handling below.
    do {
        char magic[4];
        if (!readExact(*f, magic, 4) || std::memcmp(magic, kMagic, 4) != 0)
            break;
        isPack = true;
        quint32 l1 = 0;
        if (!readLE(*f, l1) || l1 > PackLimits::kMaxTextField || !fits(l1))
            break;
        const QByteArray basePath = f->read(l1);
        if (basePath.size() != static_cast<qsizetype>(l1))
            break;
        // With no caller base, the base directory is the program folder joined with the pack's
        // path. For example, "/opt/app" and "pics\" become "/opt/app/pics/" and then
        // "/opt/app/pics".
        if (!callerBaseDir) {
            QByteArray base = programFolder8Bit();
            if (!basePath.isEmpty())
                base = base.isEmpty() ? basePath : base + '/' + basePath;
            a.baseDirectory = stripTrailingSlashes(base.replace('\\', '/'));
        }
        quint32 closeFlag = 0;
        if (!readLE(*f, closeFlag))
            break;
        // The caller's choice wins; otherwise only a stored flag of exactly 1 closes volumes after
        // each member.
        a.closeAfterUncompress = closeAfter.value_or(closeFlag == 1);
        quint32 l2 = 0;
        if (!readLE(*f, l2) || l2 > PackLimits::kMaxTextField || !fits(l2))
            break;
        const QByteArray extList = f->read(l2);
        if (extList.size() != static_cast<qsizetype>(l2))
            break;
        // The extension text sits in an area of fixed size. A list of 9 bytes is followed by 1015
        // bytes of padding that are skipped, while a list of 1024 bytes or more has no padding
        // after it.
        if (l2 < PackLimits::kExtensionAreaSize) {
            const qint64 filler = PackLimits::kExtensionAreaSize - l2;
            if (!fits(filler) || !f->seek(f->pos() + filler))
                break;
        }
        for (const QByteArray &ext : extList.split(';'))
            if (!ext.isEmpty())
                extensions.Add(ext);
        qint64 indexSize = 0;
        if (!readLE(*f, indexSize) || indexSize > PackLimits::kMaxIndexSize || !fits(indexSize))
            break;
        const QByteArray index = f->read(indexSize);
        if (index.size() != indexSize)
            break;
        qsizetype pos = 0;
        bool ok = true;
        // Each entry needs at least 28 bytes, so indexSize / 28 bounds the entry count.
        entries.reserve(static_cast<size_t>(indexSize / 28));
        std::vector<QByteArray> entryNames;
        while (pos < index.size()) {
            quint32 n = 0;
            TInt64Object4 e;
            qint32 vol = 0;
            qint32 reserved = 0;
            // A name length longer than the rest of the index marks the whole index as damaged.
            if (!takeLE(index, pos, n) || n > static_cast<quint64>(index.size() - pos)) {
                ok = false;
                break;
            }
            QByteArray name = index.mid(pos, n);
            pos += n;
            if (!takeLE(index, pos, e.Value1) || !takeLE(index, pos, e.Value2) ||
                !takeLE(index, pos, vol) || !takeLE(index, pos, reserved)) {
                ok = false;
                break;
            }
            // Volume and reserved are stored as 32-bit values and widened here.
            e.Value3 = vol;
            e.Value4 = reserved;
            entries.push_back(e);
            entryNames.push_back(std::move(name));
        }
        if (!ok)
            break;
        // Objects point into the entry vector, which no longer grows from here on.
        for (size_t i = 0; i < entries.size(); ++i)
            names.AddObject(entryNames[i], &entries[i]);
        complete = true;
    } while (false);

    // Because a.names is left empty, later look-ups skip this archive.
    if (!complete) {
        // A file that is no pack holds nothing; a pack whose header or index is cut short or
        // asks for more than the file holds is damaged, and the user is told.
        m_unreadable = m_unreadable || isPack;
        a.volumes.clear();
        return;
    }
    // Moving the vector keeps its storage, so the pointers already stored in names stay valid.
    a.entries = std::move(entries);
    a.names = std::move(names);
    a.usedExtensions = std::move(extensions);
    // The list is set to sorted after the objects were added, so entry indices returned by Find
    // are positions in this list, not in entries.
    a.names.SetDuplicates(TDuplicates::dupIgnore);
    a.names.SetCaseSensitive(false);
    a.names.SetSorted(true);
    m_hasInfo = true;
    // When volumes close after use, volume 0 is closed now and reopened on the first extraction.
    release(a, 0);
}

QFile *TxQartoDecompressionManager::volume(Archive &a, qint64 n)
{
    // The bound caps the volume vector at kMaxVolume + 1 slots.
    if (n < 0 || n > PackLimits::kMaxVolume)
        return nullptr;
    const auto idx = static_cast<size_t>(n);
    if (a.volumes.size() <= idx)
        a.volumes.resize(idx + 1);
    if (!a.volumes[idx]) {
        const QString name = VolumeFileName(a.fileName, static_cast<int>(n));
        // A FIFO in place of a volume would block its open for ever.
        auto f = std::make_unique<QFile>(name);
        // A failed open is not stored, so the next call tries again.
        if (!FileUtils::isRegularFile(name) || !f->open(QIODevice::ReadOnly))
            return nullptr;
        a.volumes[idx] = std::move(f);
    }
    return a.volumes[idx].get();
}

void TxQartoDecompressionManager::release(Archive &a, qint64 n)
{
    // Volumes are kept open unless the archive closes after each member.
    if (a.closeAfterUncompress && n >= 0 && static_cast<size_t>(n) < a.volumes.size())
        a.volumes[static_cast<size_t>(n)].reset();
}

bool TxQartoDecompressionManager::HasExt(QByteArrayView ext) const
{
    if (!m_hasInfo)
        return false;
    // Extensions are compared with the text each pack's header declared; a member whose extension
    // is in no list is never looked up.
    for (const auto &a : m_archives)
        if (a->usedExtensions.IndexOf(ext) >= 0)
            return true;
    return false;
}

std::optional<TxQartoDecompressionManager::Location>
TxQartoDecompressionManager::FileExists_GetIndices(QByteArrayView fileName) const
{
    // The extension test runs first, so a name with an extension no pack declares costs no name
    // search.
    if (!m_hasInfo || !HasExt(upperExtension(fileName)))
        return std::nullopt;
    QByteArray name = fileName.toByteArray();
    name.replace('\\', '/');
    for (size_t i = 0; i < m_archives.size(); ++i) {
        const Archive &a = *m_archives[i];
        if (a.names.isEmpty())
            continue;
        QByteArrayView rest = name;
        // For example, base "/opt/app/pics" and name "/opt/app/pics/a/b.png" leave "a/b.png",
        // which is searched as given and then as "a\b.png".
        if (!a.baseDirectory.isEmpty() && AnsiText::startsWithNoCase1252(rest, a.baseDirectory)) {
            rest = rest.sliced(a.baseDirectory.size());
            if (rest.startsWith('/'))
                rest = rest.sliced(1);
        }
        // Stored names may use either separator too; try the "/" form, then the "\" form.
        int index = -1;
        // The first archive in constructor order that holds the name wins.
        if (a.names.Find(rest, index))
            return Location{static_cast<int>(i), index, rest.toByteArray()};
        QByteArray back = rest.toByteArray();
        back.replace('/', '\\');
        if (back != rest && a.names.Find(back, index))
            return Location{static_cast<int>(i), index, back};
    }
    return std::nullopt;
}

PackResult<QByteArray> TxQartoDecompressionManager::FileExists_FromIndices(int archive, int entry)
{
    using R = PackResult<QByteArray>;
    // Both indices come from FileExists_GetIndices or Get_InfoFileNames; any other value gives
    // NotFound.
    if (archive < 0 || archive >= archiveCount())
        return R::fail(PackError::NotFound);
    Archive &a = *m_archives[static_cast<size_t>(archive)];
    if (entry < 0 || entry >= a.names.Count())
        return R::fail(PackError::NotFound);
    const auto *e = static_cast<const TInt64Object4 *>(a.names.GetObject(entry));
    const qint64 offset = e->Value1;
    const qint64 size = e->Value2;
    const qint64 vol = e->Value3;
    // Every index number is checked here, because the index came from the file.
    if (offset < 0 || size < 0 || size > PackLimits::kMaxMemberSize || vol < 0 ||
        vol > PackLimits::kMaxVolume)
        return R::fail(PackError::Damaged);
    QFile *f = volume(a, vol);
    if (!f)
        return R::fail(PackError::Damaged);
    struct Releaser {
        TxQartoDecompressionManager *m;
        Archive &a;
        qint64 vol;
        ~Releaser() { m->release(a, vol); }
    } releaser{this, a, vol};

    // Compressed data may run only to the end of this volume. Offset 1000 in a 2000-byte file
    // leaves 1000 bytes, so a size above 1,033,024 is refused. An offset at or past the end fails
    // even for an empty member.
    const qint64 available = f->size() - offset;
    if (available <= 0 || size > available * PackLimits::kMaxInflateRatio + 1024 ||
        !f->seek(offset))
        return R::fail(PackError::Damaged);

    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return R::fail(PackError::Damaged);
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(size);
    // Data is read in 64 KiB pieces, and never more than remains in the volume.
    char chunk[64 * 1024];
    qint64 left = available;
    int rc = Z_OK;
    // Inflating ends once size bytes have come out; the compressed length is not stored.
    while (zs.avail_out > 0 && rc == Z_OK) {
        if (zs.avail_in == 0) {
            const qint64 want = std::min<qint64>(sizeof chunk, left);
            const qint64 got = want > 0 ? f->read(chunk, want) : 0;
            if (got <= 0)
                break;
            left -= got;
            zs.next_in = reinterpret_cast<Bytef *>(chunk);
            zs.avail_in = static_cast<uInt>(got);
        }
        rc = inflate(&zs, Z_NO_FLUSH);
    }
    // Success needs exactly size bytes. A stream that ends early leaves avail_out above zero and
    // is reported as damaged. A size of 0 succeeds at once with an empty result.
    const bool complete = zs.avail_out == 0 && (rc == Z_OK || rc == Z_STREAM_END);
    inflateEnd(&zs);
    if (!complete)
        return R::fail(PackError::Damaged);
    return R::ok(std::move(out));
}

PackResult<QByteArray> TxQartoDecompressionManager::FileExists(QByteArrayView fileName,
                                                               QByteArray *resolvedName)
{
    const auto loc = FileExists_GetIndices(fileName);
    if (!loc)
        return PackResult<QByteArray>::fail(PackError::NotFound);
    // The name as found in the pack, with the separator form that matched; FileMakePhysical bases
    // its file name on it.
    if (resolvedName)
        *resolvedName = loc->resolvedName;
    return FileExists_FromIndices(loc->archive, loc->entry);
}

QString GetExtractFolder()
{
    const QString temp = FileUtils::GetTempDir();
    if (temp.isEmpty())
        return {};
    // The folder is restricted to its owner only when it is first made; the permissions of an
    // existing folder are left as they are.
    const QString dir = temp + QStringLiteral("xQarto/");
    if (!QFileInfo(dir).isDir()) {
        if (!QDir().mkdir(dir))
            return {};
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

namespace {
// The flat file name an extraction gets, or empty when the member name could leave the folder
// or name something that is not a plain file.
QString extractionFileName(const QByteArray &resolvedName)
{
    QByteArray flat = resolvedName;
    // A member name that uses either separator flattens to one name: "docs/a.pdf" and "docs\a.pdf"
    // both become "docs_a.pdf".
    flat.replace('/', '_').replace('\\', '_');
    // The limit of 255 is counted in 8-bit bytes, before conversion.
    if (flat.isEmpty() || flat == "." || flat == ".." || flat.contains('\0') || flat.size() > 255)
        return {};
    return Codepage1252::toUnicode(flat);
}
} // namespace

PackResult<QString> TxQartoDecompressionManager::FileMakePhysical(QByteArrayView fileName,
                                                                  bool keep)
{
    using R = PackResult<QString>;
    QByteArray resolved;
    const PackResult<QByteArray> data = FileExists(fileName, &resolved);
    if (!data)
        return R::fail(data.error);
    const QString folder = GetExtractFolder();
    const QString flat = extractionFileName(resolved);
    if (folder.isEmpty() || flat.isEmpty())
        return R::fail(PackError::WriteFailed);
    const QString path = folder + flat;
    // The file's folder must be the extraction folder itself, so a name that would resolve
    // elsewhere is refused.
    if (QFileInfo(path).absolutePath() != QDir(folder).absolutePath())
        return R::fail(PackError::WriteFailed);
    // An existing extraction of the same member is replaced.
    if (!FileUtils::writeFileAtomically(path, *data, 0600))
        return R::fail(PackError::WriteFailed);
    // Each path is recorded once, so the destructor deletes it once.
    if (!keep && !m_physicalFiles.contains(path))
        m_physicalFiles.append(path);
    return R::ok(path);
}

QString TxQartoDecompressionManager::Get_ArchiveFileName(int index) const
{
    return index >= 0 && index < archiveCount() ? m_archives[static_cast<size_t>(index)]->fileName
                                                : QString();
}

QByteArray TxQartoDecompressionManager::Get_BaseDirectory(int index) const
{
    return index >= 0 && index < archiveCount()
               ? m_archives[static_cast<size_t>(index)]->baseDirectory
               : QByteArray();
}

void TxQartoDecompressionManager::Set_BaseDirectory(int index, const QByteArray &dir)
{
    if (index >= 0 && index < archiveCount())
        m_archives[static_cast<size_t>(index)]->baseDirectory =
            stripTrailingSlashes(dir).replace('\\', '/');
}

const TAnsiStringList &TxQartoDecompressionManager::Get_InfoFileNames(int index) const
{
    // Out-of-range indices get this shared empty list instead of a dangling reference.
    static const TAnsiStringList empty;
    return index >= 0 && index < archiveCount() ? m_archives[static_cast<size_t>(index)]->names
                                                : empty;
}

// ---- registry and loaders -------------------------------------------------------------------

namespace PackRegistry {
namespace {
std::vector<std::unique_ptr<TxQartoDecompressionManager>> &registry()
{
    // The registry owns its managers until FreeArchiveRegistry clears it.
    static std::vector<std::unique_ptr<TxQartoDecompressionManager>> managers;
    return managers;
}

TxQartoDecompressionManager *findManager(const QString &archiveFileName)
{
    // Any archive of any registered manager matches, compared without regard to case.
    for (const auto &m : registry())
        for (int i = 0; i < m->archiveCount(); ++i)
            if (m->Get_ArchiveFileName(i).compare(archiveFileName, Qt::CaseInsensitive) == 0)
                return m.get();
    return nullptr;
}
} // namespace

bool FindArchiveManager(const QString &archiveFileName)
{
    return findManager(archiveFileName) != nullptr;
}

TxQartoDecompressionManager *GetArchiveManager(const QString &archiveFileName)
{
    if (auto *m = findManager(archiveFileName))
        return m;
    // A missing file or a file that is no pack is not unreadable, so its manager is kept with an
    // empty index.
    auto manager = std::make_unique<TxQartoDecompressionManager>(archiveFileName);
    // An unreadable pack is not kept: the next call tries again (the file may be replaced).
    if (manager->unreadable())
        return nullptr;
    registry().push_back(std::move(manager));
    return registry().back().get();
}

void FreeArchiveRegistry()
{
    // Destroying the managers deletes their extractions that were not kept.
    registry().clear();
}
} // namespace PackRegistry

TGraphicClass GraphicClassForExtension(QStringView ext)
{
    // The extension includes its dot and is compared without regard to case.
    auto is = [&](const char *e) {
        return ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0;
    };
    if (is(".jpg") || is(".jpeg"))
        return TGraphicClass::Jpeg;
    if (is(".png"))
        return TGraphicClass::Png;
    if (is(".bmp"))
        return TGraphicClass::Bmp;
    if (is(".ico"))
        return TGraphicClass::Icon;
    if (is(".wmf") || is(".emf"))
        return TGraphicClass::Metafile;
    return TGraphicClass::None;
}

PackResult<QByteArray> LoadFileFromArchive(const QString &archiveFileName, const QString &fileName,
                                           TArchiveSource source)
{
    using R = PackResult<QByteArray>;
    const QString name = fileName.trimmed();
    // Only an absolute name can mean a file on disk; a bare member name must never be read
    // relative to whatever the working folder happens to be.
    if (source != TArchiveSource::Archives && QFileInfo(name).isAbsolute() &&
        QFileInfo(name).isFile()) {
        QFile f(name);
        // A disk file above kMaxMemberSize or one that cannot be opened gives NotFound, without
        // falling back to the packs.
        if (f.size() <= PackLimits::kMaxMemberSize && f.open(QIODevice::ReadOnly))
            return R::ok(f.readAll());
        return R::fail(PackError::NotFound);
    }
    if (source == TArchiveSource::Disk)
        return R::fail(PackError::NotFound);
    if (!QFileInfo(archiveFileName).isFile())
        return R::fail(PackError::ArchiveMissing);
    auto *manager = PackRegistry::GetArchiveManager(archiveFileName);
    if (!manager)
        return R::fail(PackError::Unreadable);
    // The member name is converted to 8-bit Windows-1252 before the look-up.
    return manager->FileExists(to8Bit(name));
}

PackResult<QImage> LoadGraphicFromArchive(const QString &archiveFileName, const QString &fileName,
                                          TArchiveSource source)
{
    using R = PackResult<QImage>;
    const QString name = fileName.trimmed();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The type is checked from the name before any bytes are read, so an unsupported picture never
    // touches the pack.
    if (dot < 0 || GraphicClassForExtension(QStringView(name).mid(dot)) == TGraphicClass::None)
        return R::fail(PackError::UnknownExtension);
    const PackResult<QByteArray> data = LoadFileFromArchive(archiveFileName, name, source);
    if (!data)
        return R::fail(data.error);
    QImage image = ImageCodec::decode(*data);
    if (image.isNull())
        return R::fail(PackError::Undecodable);
    return R::ok(std::move(image));
}

PackResult<QString> ExtractFileFromArchive(const QString &archiveFileName, const QString &fileName)
{
    if (!QFileInfo(archiveFileName).isFile())
        return PackResult<QString>::fail(PackError::ArchiveMissing);
    // Volumes stay open for this one manager's life, which is this call.
    TxQartoDecompressionManager manager(QStringList{archiveFileName},
                                        QStringList{QFileInfo(archiveFileName).absolutePath()},
                                        QList<bool>{false});
    if (manager.unreadable())
        return PackResult<QString>::fail(PackError::Unreadable);
    return manager.FileMakePhysical(to8Bit(fileName.trimmed()), /*keep=*/true);
}

PackResult<TAnsiStringList> LoadStringsFromArchive(const QString &archiveFileName,
                                                   const QString &fileName, TArchiveSource source)
{
    const PackResult<QByteArray> data = LoadFileFromArchive(archiveFileName, fileName, source);
    if (!data)
        return PackResult<TAnsiStringList>::fail(data.error);
    TAnsiStringList lines;
    lines.SetTextStr(*data);
    return PackResult<TAnsiStringList>::ok(std::move(lines));
}

// ---- writer ---------------------------------------------------------------------------------

namespace {
QByteArray deflateBytes(const QByteArray &data)
{
    // compressBound gives room for the worst case; the buffer is cut to the real length
    // afterwards, and an empty result is returned when compress2 fails.
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &bound,
                  reinterpret_cast<const Bytef *>(data.constData()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.truncate(static_cast<qsizetype>(bound));
    return out;
}

template <typename T> void putLE(QByteArray &out, T value)
{
    char buf[sizeof(T)];
    qToLittleEndian<T>(value, buf);
    out.append(buf, sizeof(T));
}
} // namespace

void PackWriter::addMember(const QByteArray &name, const QByteArray &data)
{
    // The data is compressed now, but its offset and volume are decided in build().
    m_entries.push_back(Entry{name, deflateBytes(data), data.size(), false, 0, 0, 0});
}

void PackWriter::addRawEntry(const QByteArray &name, qint64 offset, qint64 size, qint32 volume,
                             qint32 reserved)
{
    // The offset and volume are written into the index exactly as given, and no bytes are placed
    // for this entry.
    m_entries.push_back(Entry{name, {}, size, true, offset, volume, reserved});
}

std::vector<QByteArray> PackWriter::build() const
{
    QByteArray header(kMagic, 4);
    putLE<quint32>(header, static_cast<quint32>(m_basePath.size()));
    header += m_basePath;
    putLE<quint32>(header, m_closeFlag);
    // The extension list is stored with its own length, then padded with zeros to
    // kExtensionAreaSize when it is shorter.
    putLE<quint32>(header, static_cast<quint32>(m_extensions.size()));
    header += m_extensions;
    if (m_extensions.size() < PackLimits::kExtensionAreaSize)
        header += QByteArray(PackLimits::kExtensionAreaSize - m_extensions.size(), '\0');
    qint64 indexSize = 0;
    for (const Entry &e : m_entries)
        indexSize += e.name.size() + 28;
    putLE<qint64>(header, indexSize);

    // Place the data first, then write the index that points at it.
    std::vector<QByteArray> volumes{QByteArray()};
    // The index size is known before the index is written, so offsets in volume 0 can already
    // count the header and the index ahead of the data.
    const qint64 headerEnd = header.size() + indexSize;
    std::vector<std::pair<qint64, qint32>> placed;
    for (const Entry &e : m_entries) {
        if (e.raw) {
            placed.emplace_back(e.offset, e.volume);
            continue;
        }
        auto volumeLength = [&](size_t v) { return volumes[v].size() + (v == 0 ? headerEnd : 0); };
        // A member goes to a new volume when the current one is non-empty and would grow past the
        // limit. For example, with a limit of 1000 and headerEnd 1100, the first member stays in
        // volume 0 at 1100. A second member of 50 starts volume 1 at offset 0. A third member of
        // 900 follows it at offset 50, because 950 does not exceed 1000. A single member larger
        // than the limit is never split.
        if (m_volumeSize > 0 && volumeLength(volumes.size() - 1) > 0 &&
            volumeLength(volumes.size() - 1) + e.compressed.size() > m_volumeSize &&
            !(volumes.size() == 1 && volumes[0].isEmpty()))
            volumes.emplace_back();
        const size_t v = volumes.size() - 1;
        placed.emplace_back(volumeLength(v), static_cast<qint32>(v));
        volumes[v] += e.compressed;
    }
    QByteArray index;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries[i];
        putLE<quint32>(index, static_cast<quint32>(e.name.size()));
        index += e.name;
        putLE<qint64>(index, placed[i].first);
        putLE<qint64>(index, e.size);
        putLE<qint32>(index, placed[i].second);
        putLE<qint32>(index, e.reserved);
    }
    // The header and index are put in front of volume 0's data, which matches the offsets computed
    // above.
    volumes[0] = header + index + volumes[0];
    return volumes;
}

bool PackWriter::write(const QString &archiveFileName) const
{
    const std::vector<QByteArray> volumes = build();
    // Volumes are written in order, and the first failure returns false; volumes already written
    // stay on disk.
    for (size_t v = 0; v < volumes.size(); ++v)
        if (!FileUtils::writeFileAtomically(VolumeFileName(archiveFileName, static_cast<int>(v)),
                                            volumes[v], 0644))
            return false;
    return true;
}

QString PackErrorText(PackError error, const QString &fileName)
{
    switch (error) {
    case PackError::Unreadable:
        return QStringLiteral("Error reading file");
    case PackError::NotFound:
        return QStringLiteral("Not found: ") + fileName;
    case PackError::UnknownExtension: {
        const qsizetype dot = fileName.lastIndexOf(u'.');
        return QStringLiteral("Unknown Extension for Graphic: ") +
               (dot < 0 ? QString() : fileName.mid(dot));
    }
    // Every other kind gives empty text.
    default:
        return {};
    }
}
