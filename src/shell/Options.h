#pragma once

#include "foundation/Launcher.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>

#include <bitset>
#include <variant>
#include <vector>

class SettingsStore;

// The product list's own widths of its first five columns (mark, type code, part number,
// designation, packing unit): a fresh start shows them, a stored width wins.
inline constexpr int kProductListColumnWidths[5] = {10, 565, 80, 180, 326};
// The mark column is a coloured strip, never wider than this.
inline constexpr int kProductListMarkColumnMaxWidth = 16;

// What decides defaults and gates of the options before any of them is read.
struct OptionsContext {
    bool staffMode = false;                // `Ulvex_Visible`
    bool eplanClientPresent = false;       // the EPLAN data-portal client beside the program
    int languageIndexGuess = 6;            // `LanguageCB.ItemIndex` after the language guess
    int languageCount = 65;                // entries of the language combo boxes
    bool languageGuessIsUsEnglish = false; // the guess ran and the desktop language is "ENU"
    int productListColumns = 15;
    int exportColumns = 20;      // entries of the export dialog's column list
    int splitterTopMinSize = 30; // `SplitterTop.MinSize`
    QString sapDescription = QStringLiteral("QXR - Kavro production system");
    // Where windows may be placed: the union of the screens' available areas.
    QRect desktop{0, 0, 1920, 1080};
};

// Every option of the settings store that the program reads while it runs, with its stored name,
// kind, default, bounds and gates, read once at start, edited by the settings dialog and the
// menus, and written back in one batch at close. Readers ask this object, never the store, so an
// edit takes effect where it is read next; `changed` tells those that must act at once.
//
// Not here: the installation id and the date of the last version check (written when made), the
// parts lists and the search history (their own owners write them), the credentials
// (StoredCredentials).
class Options : public QObject {
    Q_OBJECT
public:
    enum class Kind { Bool, Integer, Text };
    using Value = std::variant<bool, qint32, QString>;

    // Where a value goes in the save at close; the steps run in this order.
    enum class SaveStep {
        PartsListWindow, // written with the parts lists
        FunctionKeys,
        ColumnOrder,
        ExportDialog,
        LastState, // before the credentials
        Range,     // after the credentials
        Geometry,
        Menus,
        Dialog,
        Modes,
        MultiCopy,
    };

    struct Spec {
        QString name; // as written
        Kind kind = Kind::Bool;
        Value def;
        qint32 min = std::numeric_limits<qint32>::min();
        qint32 max = std::numeric_limits<qint32>::max();
        bool clamp = true;      // out of bounds: clamp (amounts) or the default (choices)
        bool staffOnly = false; // read and written only in staff mode
        SaveStep step = SaveStep::LastState;
    };

    // Sales ranges as the radio buttons hold them; `Limited` is the hidden fourth state.
    enum class Range { EU = 0, US = 1, WW = 2, Limited = 3 };

    explicit Options(OptionsContext context = {}, QObject *parent = nullptr);

    const OptionsContext &context() const { return m_context; }
    const std::vector<Spec> &specs() const { return m_specs; }
    const Spec *spec(QStringView name) const;

    // Every value from the store (missing or bad values take their defaults, then bounds apply).
    void read(const SettingsStore &store);
    // The values of one save step, in their order: those set in this run, bounded when read, or
    // not in the store yet.
    void write(SettingsStore &store, SaveStep step) const;
    // Values a window still reads and writes itself (its live state, such as the window's place):
    // the options do not write them, so the window's value is the one kept.
    void setWrittenElsewhere(const QStringList &names);

    bool flag(QStringView name) const;
    qint32 integer(QStringView name) const;
    QString text(QStringView name) const;
    // Sets a value within its bounds; emits changed when it differs. Unknown names are ignored.
    void set(QStringView name, const Value &value);
    void setFlag(QStringView name, bool on) { set(name, Value(on)); }
    void setInteger(QStringView name, qint32 v) { set(name, Value(v)); }
    void setText(QStringView name, const QString &v) { set(name, Value(v)); }

    // The sales range: the radio buttons `EU`, `US`, `WW` and the hidden `RBLimited`.
    Range range() const { return m_range; }
    // A user's choice; stored as 0, 1 or 2.
    void setRange(Range range);
    // The limited list is a state of this run: the stored range stays what the user chose.
    void setLimitedList(bool on);
    ::Browser browser() const { return ::Browser(integer(u"Browser")); }

    // Where the parts-list window sits: one of "PL_TOP" ... "PL_INTEGRATED", or empty when none.
    QString partsListPlacement() const;
    void setPartsListPlacement(const QString &name);

    // The additional-information columns whose widths are written ("ColWidth5" to "ColWidth13").
    void setAddInfoShown(int column, bool shown); // 1..9
    // The order of product-list columns and of the export columns: permutations of 0..n-1.
    std::vector<int> columnOrder(const QString &prefix, int count) const;

Q_SIGNALS:
    void changed(const QString &name);

private:
    struct Slot {
        size_t spec = 0;
        Value value;
    };
    void buildSpecs();
    Value bounded(const Spec &spec, Value v) const;
    void boundPermutation(const QString &prefix, int count);
    const Slot *find(QStringView name) const;
    Value &valueRef(QStringView name);

    OptionsContext m_context;
    std::vector<Spec> m_specs;
    QHash<QString, Slot> m_values; // key: name folded to lower case
    Range m_range = Range::EU;     // "ProductRange" keeps the user's choice, also while limited
    std::bitset<10> m_addInfoShown;
    QSet<QString> m_writtenElsewhere; // folded to lower case
    QSet<QString> m_changedThisRun;   // set, or bounded when read; folded to lower case
};
