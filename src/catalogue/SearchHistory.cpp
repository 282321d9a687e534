/*
 * Keeps the history of viewed products in memory, oldest first, and persists it to the settings
 * store as numbered entries. A timer calls TimerHistoryTimer, which compares the shown product
 * with the last one recorded and appends it through Add2History when it has changed. Menu line
 * numbers count from the newest entry. save and load clamp the count to kMaxStored.
 */
#include "SearchHistory.h"

#include "shell/SettingsStore.h"

namespace {

// Example: name("HistID1_", 3) gives "HistID1_3".
QString name(const char *base, int n)
{
    return QLatin1String(base) + QString::number(n);
}

} // namespace

void SearchHistory::Add2History(const QString &partNo, const QString &typeCode, const QString &id1,
                                const QString &id2, const QString &timeStamp)
{
    THistoryItem e;
    e.ID1 = id1;
    e.ID2 = id2;
    e.PARTNO_ = partNo;
    // TYPE_ is the type code when ID1 is empty, ID1 alone when ID2 is empty, and otherwise ID1,
    // the U+23F9 character and ID2.
    if (id1.isEmpty())
        e.TYPE_ = typeCode;
    else if (id2.isEmpty())
        e.TYPE_ = id1;
    else
        e.TYPE_ = id1 + QChar(0x23F9) + id2;
    e.DESCRIPTION_ = e.TYPE_;
    // An empty timestamp, including one loaded empty from the store, takes the current clock time.
    e.TIMESTAMP_ = timeStamp.isEmpty() ? m_clock().toString(QStringLiteral("hh:mm")) : timeStamp;
    // Entries are only appended: there is no duplicate check and no size limit here.
    m_items.push_back(std::move(e));
}

void SearchHistory::clear()
{
    m_items.clear();
}

QString SearchHistory::menuCaption(int k) const
{
    const THistoryItem &e = m_items[std::size_t(entryOfMenuLine(k))];
    return u'[' + e.TIMESTAMP_ + QStringLiteral("]   ") + e.PARTNO_ + u'\t' + e.DESCRIPTION_;
}

QString SearchHistory::menuText(const QString &caption)
{
    QString t = caption;
    // Example: "A&B" becomes "A&&B".
    return t.replace(u'&', QStringLiteral("&&"));
}

SearchHistory::Tick SearchHistory::TimerHistoryTimer(const ShownProduct &shown)
{
    if (isHistoryMenuOpen)
        return Tick::Restart;
    if (shown.partNo.isEmpty())
        return Tick::Wait;
    // The same part and ID1 as the last recording wait, so each product is recorded once until it
    // changes or clearMarkers runs.
    if (shown.partNo == m_merkerPartNo && shown.editID1 == m_merkerID1)
        return Tick::Wait;
    m_merkerPartNo = shown.partNo;
    m_merkerID1 = shown.editID1;
    // Searched by number, or shown with an empty field: the type code is what brings the
    // product back (an empty entry would blank the field and find nothing).
    const QString id1 =
        shown.editID1 == shown.partNo || shown.editID1.isEmpty() ? shown.typeCode : shown.editID1;
    Add2History(shown.partNo, shown.typeCode, id1, shown.editID2);
    return Tick::Recorded;
}

void SearchHistory::clearMarkers()
{
    m_merkerPartNo.clear();
    m_merkerID1.clear();
}

void SearchHistory::save(SettingsStore &store, int max) const
{
    max = std::clamp(max, 0, kMaxStored);
    const int kept = std::min(max, count());
    // Only the newest entries are written, renumbered from 0. Example: 120 entries and max 50
    // write entries 70 to 119 as numbers 0 to 49.
    const int first = count() - kept;
    SettingsStore::Batch batch(store);
    for (int n = 0; n < kept; ++n) {
        const THistoryItem &e = m_items[std::size_t(first + n)];
        store.WriteString(name("HistPARTNO_", n), e.PARTNO_);
        store.WriteString(name("HistTYPE_", n), e.TYPE_);
        store.WriteString(name("HistID1_", n), e.ID1);
        store.WriteString(name("HistID2_", n), e.ID2);
        store.WriteString(name("HistTIMESTAMP_", n), e.TIMESTAMP_);
    }
    // Numbers above the ones written stay as an earlier run left them; the
    // next start restores them where the maximum reaches them.
}

void SearchHistory::load(const SettingsStore &store, int max)
{
    max = std::clamp(max, 0, kMaxStored);
    for (int n = 0; n < max; ++n) {
        const QString partNo = store.ReadString(name("HistPARTNO_", n), QStringLiteral("X"));
        // "X" is the default for a missing number; such numbers are skipped, so gaps close up. The
        // rest are appended in number order after any entries already held.
        if (partNo == u"X")
            continue;
        Add2History(partNo, store.ReadString(name("HistTYPE_", n), {}),
                    store.ReadString(name("HistID1_", n), {}),
                    store.ReadString(name("HistID2_", n), {}),
                    store.ReadString(name("HistTIMESTAMP_", n), {}));
    }
}
