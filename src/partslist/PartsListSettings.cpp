#include "PartsListSettings.h"

#include "PartsListCodec.h"
#include "PartsListStore.h"
#include "foundation/ColorText.h"
#include "foundation/FileUtils.h"
#include "shell/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {
// More rows than any list has had in practice; bounds a damaged row count.
constexpr int kMaxOlderRows = 100'000;

QString streamKey(int n)
{
    return QStringLiteral("PartsListStream") + QString::number(n);
}

QString olderPrefix(int listNo)
{
    return listNo == 1 ? QString() : QString::number(listNo);
}

bool streamStored(const SettingsStore &settings, int n)
{
    return settings.ValueExists(streamKey(n)) || settings.wasValueDamaged(streamKey(n));
}

// The number of rows of a list in the older form. When the count itself is missing or damaged,
// the rows present say it: one damaged line must not cost the list.
int olderRowCount(const SettingsStore &settings, const QString &prefix)
{
    const QString countName = prefix + u"ClpBrd_NoOfLines";
    constexpr qint32 unread = std::numeric_limits<qint32>::min();
    const qint32 stored = settings.ReadInteger(countName, unread);
    if (stored != unread)
        return std::clamp(stored, 0, kMaxOlderRows);
    int count = 0;
    auto rowPresent = [&](int i) {
        const QString base = prefix + u"SubItem" + QString::number(i) + u'#';
        for (int k : {0, 99})
            if (settings.ValueExists(base + QString::number(k)) ||
                settings.wasValueDamaged(base + QString::number(k)))
                return true;
        return false;
    };
    while (count < kMaxOlderRows && rowPresent(count))
        ++count;
    return count;
}
} // namespace

namespace PartsListSettings {

std::vector<PartsListRow> readOlderForm(const SettingsStore &settings, int listNo,
                                        const AddInfoLookup &lookup)
{
    using namespace PartsListColumn;
    using PartsListCodec::cleanCell;
    const QString p = olderPrefix(listNo);
    const int count = olderRowCount(settings, p);
    std::vector<PartsListRow> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QString base = p + u"SubItem" + QString::number(i) + u'#';
        auto value = [&](int k, const QString &def = {}) {
            return cleanCell(settings.ReadString(base + QString::number(k), def));
        };
        PartsListRow &row = rows[std::size_t(i)];
        row[Quantity] = value(99, QStringLiteral("1"));
        for (int c = PartNo; c <= Stroke; ++c)
            row[c] = value(c - 1);
        row[Remarks] = value(30);
        row[CustPartNo] = value(19);
        row[PU] = value(22);
        row.links.isExternalProduct = value(20).isEmpty();
        if (row.links.isExternalProduct)
            row.links.ExternalDocumentationLink = value(6);
        row.links.ItemColor =
            ColorText::fromText(value(21, QStringLiteral("$00FFFFFF"))).value_or(0x00FFFFFF);
        fillComputedCells(row, i + 1, lookup);
    }
    return rows;
}

std::vector<DamagedList> load(PartsListStore &lists, const SettingsStore &settings,
                              const QString &namePrefix)
{
    std::vector<DamagedList> damaged;
    // The flag says which form holds the lists; a stored stream says so as well, so that a
    // damaged or missing flag cannot set the lists aside for the older form.
    bool newStyle = settings.ReadBool(QStringLiteral("NewStylePartsList"), false);
    for (int n = 1; n <= PartsListStore::kListCount && !newStyle; ++n)
        newStyle = streamStored(settings, n);
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        lists.setUnreadable(n, false);
        if (!newStyle) {
            lists.model(n)->replaceRows(readOlderForm(settings, n, lists.addInfoLookup()));
            continue;
        }
        QByteArray bytes;
        if (!settings.ReadBinaryData(streamKey(n), bytes)) {
            lists.model(n)->clear();
            // A missing value is an empty list; a damaged line or a value of another kind is a
            // list that could not be read, and its stored form stays as it is.
            if (streamStored(settings, n)) {
                lists.setUnreadable(n, true);
                damaged.push_back(
                    {n, QStringLiteral("The stored value is damaged."), QByteArray()});
            }
            continue;
        }
        QString error;
        if (!lists.readStream(n, bytes, &error)) {
            lists.model(n)->clear();
            lists.setUnreadable(n, true);
            damaged.push_back({n, error, bytes});
        }
    }
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        lists.setName(n - 1, settings.ReadString(QStringLiteral("PartsList") + QString::number(n),
                                                 namePrefix + u' ' + QString::number(n)));
    lists.setActiveTab(settings.ReadInteger(QStringLiteral("TabIndex"), 0));
    return damaged;
}

namespace {
// A list name as a file name: no folder separators, control characters or leading dots.
QString fileNameOf(const QString &listName, int listNo)
{
    QString name;
    for (QChar c : listName)
        name += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? u'_' : c;
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    name = name.trimmed().left(100);
    return name.isEmpty() ? QStringLiteral("Parts List %1").arg(listNo) : name;
}
} // namespace

ListFiles saveListsToFolder(const PartsListStore &lists, const QString &folder)
{
    ListFiles out;
    const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        if (lists.model(n)->rowCount() == 0)
            continue;
        const QString stem = dir + fileNameOf(lists.name(n - 1), n);
        const QByteArray bytes = lists.writeStream(n);
        QString path = stem + QStringLiteral(".OV+");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const bool ok = file.write(bytes) == bytes.size() && file.flush();
            if (!ok) {
                out.error = file.errorString();
                file.close();
                file.remove(); // our own half-written file
                return out;
            }
        } else if (QFileInfo::exists(path)) {
            // Another file of that name is never replaced.
            path =
                FileUtils::writeFileUnderNewName(stem + u'-', QStringLiteral(".OV+"), bytes, 0644);
            if (path.isEmpty()) {
                out.error = qt_error_string(errno);
                return out;
            }
        } else {
            out.error = file.errorString();
            return out;
        }
        out.written << path;
    }
    return out;
}

void save(const PartsListStore &lists, SettingsStore &settings)
{
    SettingsStore::Batch batch(settings);
    settings.WriteInteger(QStringLiteral("TabIndex"), lists.activeTab());
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        settings.WriteString(QStringLiteral("PartsList") + QString::number(n), lists.name(n - 1));
    settings.WriteBool(QStringLiteral("NewStylePartsList"), true);
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        if (!lists.isUnreadable(n) || lists.model(n)->rowCount() > 0)
            settings.WriteBinaryData(streamKey(n), lists.writeStream(n));
}

} // namespace PartsListSettings
