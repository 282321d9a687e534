#pragma once

#include <QString>
#include <QTime>

#include <functional>
#include <vector>

class SettingsStore;

// One product the user looked at.
struct THistoryItem {
    QString TIMESTAMP_; // "hh:mm" of recording, or the stored text
    QString PARTNO_;
    QString TYPE_; // ID1, "⏹" and ID2; the type code when ID1 is empty
    QString DESCRIPTION_;
    QString ID1;
    QString ID2;
};

// What the window shows when the history timer fires.
struct ShownProduct {
    QString partNo;   // LabelPartNo
    QString typeCode; // LabelTypeCode
    QString editID1;
    QString editID2; // empty while the second field is hidden
};

// Reads what the window shows now; the detail panel implements it.
class ShownProductSource {
public:
    virtual ShownProduct shownProduct() const = 0;

protected:
    ~ShownProductSource() = default;
};

// The products looked at, oldest first; kept in the settings store between runs.
class SearchHistory {
public:
    using Clock = std::function<QTime()>;
    explicit SearchHistory(Clock clock = &QTime::currentTime) : m_clock(std::move(clock)) {}

    const std::vector<THistoryItem> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    void Add2History(const QString &partNo, const QString &typeCode, const QString &id1,
                     const QString &id2, const QString &timeStamp = {});
    void clear();

    // Menu line k (0 = newest): the entry it stands for and its caption.
    int entryOfMenuLine(int k) const { return count() - 1 - k; }
    QString menuCaption(int k) const;
    // The caption as a menu text: "&" stays a literal "&", not a mnemonic.
    static QString menuText(const QString &caption);

    // The menu was opened: nothing is recorded until an entry is chosen or the menu closes.
    bool isHistoryMenuOpen = false;

    enum class Tick { Wait, Restart, Recorded };
    // The timer fired: records the shown product when it is new. Wait keeps the timer running,
    // Restart restarts it, Recorded switches it off.
    Tick TimerHistoryTimer(const ShownProduct &shown);
    // Forgets the last recording (a fresh start records the first product again).
    void clearMarkers();

    // Writes the last `max` entries as numbers 0.. and marks every higher number that an
    // earlier run left as empty, so that it cannot come back at the next start.
    void save(SettingsStore &store, int max) const;
    void load(const SettingsStore &store, int max);

    static constexpr int kMaxStored = 99;

private:
    Clock m_clock;
    std::vector<THistoryItem> m_items;
    QString m_merkerPartNo;
    QString m_merkerID1;
};
