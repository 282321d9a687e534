#include "PartsListSettings.h"

#include "foundation/ColorText.h"
#include "PartsListCodec.h"
#include "PartsListStore.h"
#include "shell/SettingsStore.h"

namespace {
// More rows than any list has had in practice; bounds a damaged row count.
constexpr int kMaxOlderRows = 100'000;

QString streamKey(int n)
{
    return QStringLiteral("PartsListStream") + QString::number(n);
}
} // namespace

namespace PartsListSettings {

std::vector<PartsListRow> readOlderForm(const SettingsStore &settings, int listNo,
                                        const AddInfoLookup &lookup)
{
    using namespace PartsListColumn;
    using PartsListCodec::cleanCell;
    const QString p = listNo == 1 ? QString() : QString::number(listNo);
    const int count =
        std::clamp(settings.ReadInteger(p + u"ClpBrd_NoOfLines", 0), 0, kMaxOlderRows);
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
            row.links.ExternalDocumentationLink = PartsListCodec::cleanLink(value(6));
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
    const bool newStyle = settings.ReadBool(QStringLiteral("NewStylePartsList"), false);
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        if (!newStyle) {
            lists.model(n)->replaceRows(readOlderForm(settings, n, lists.addInfoLookup()));
            continue;
        }
        QByteArray bytes;
        // A missing value is an empty list, not a damaged one.
        if (!settings.ReadBinaryData(streamKey(n), bytes)) {
            lists.model(n)->clear();
            continue;
        }
        QString error;
        if (!lists.readStream(n, bytes, &error)) {
            lists.model(n)->clear();
            damaged.push_back({n, error, bytes});
        }
    }
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        lists.setName(n - 1, settings.ReadString(QStringLiteral("PartsList") + QString::number(n),
                                                 namePrefix + u' ' + QString::number(n)));
    lists.setActiveTab(settings.ReadInteger(QStringLiteral("TabIndex"), 0));
    return damaged;
}

void save(const PartsListStore &lists, SettingsStore &settings)
{
    SettingsStore::Batch batch(settings);
    settings.WriteInteger(QStringLiteral("TabIndex"), lists.activeTab());
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        settings.WriteString(QStringLiteral("PartsList") + QString::number(n), lists.name(n - 1));
    settings.WriteBool(QStringLiteral("NewStylePartsList"), true);
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        settings.WriteBinaryData(streamKey(n), lists.writeStream(n));
}

} // namespace PartsListSettings
