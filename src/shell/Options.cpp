/*
 * Holds every persisted option as a table of specs (name, kind, default, bounds, save step) with
 * one value each, found by lower-cased name. The constructor builds the table from the context and
 * fills in the defaults. read() loads from the settings store, bounds and repairs the values, and
 * notes which stored ones it had to change. set() and the range setters change values, mark them
 * and emit changed. write() runs once per save step and writes a value only when this run changed
 * it or the store lacks it.
 */
#include "Options.h"

#include "ClipboardActions.h"
#include "ReturnActions.h"
#include "SettingsStore.h"

#include <algorithm>

namespace {
using Step = Options::SaveStep;
using Kind = Options::Kind;

// The order matters: read() lets the last checked name in this order win, while
// partsListPlacement() returns the first.
const QString placementNames[] = {QStringLiteral("PL_TOP"),  QStringLiteral("PL_BOTTOM"),
                                  QStringLiteral("PL_LEFT"), QStringLiteral("PL_RIGHT"),
                                  QStringLiteral("PL_NONE"), QStringLiteral("PL_INTEGRATED")};

// Lower-casing makes every lookup case-insensitive, so "zoomfactor" and "ZoomFactor" reach the
// same slot.
QString key(QStringView name)
{
    return name.toString().toLower();
}
} // namespace

Options::Options(OptionsContext context, QObject *parent)
    : QObject(parent), m_context(std::move(context))
{
    buildSpecs();
    // Each slot keeps its spec's index, so m_specs must not be reordered after this point.
    for (size_t i = 0; i < m_specs.size(); ++i)
        m_values.insert(key(m_specs[i].name), Slot{i, m_specs[i].def});
    // m_range starts from the default ProductRange number; read() replaces it with the stored one.
    m_range = Range(integer(u"ProductRange"));
}

// The table in the order of the save at close; within a step the order is the order of writing.
void Options::buildSpecs()
{
    const OptionsContext &c = m_context;
    // Bool specs get the range 0 to 1 and Text specs 0 to 0; bounded() looks at the range only for
    // Integer specs.
    auto add = [this](Spec s) { m_specs.push_back(std::move(s)); };
    auto flag = [&](const QString &name, bool def, Step step) {
        add({name, Kind::Bool, def, 0, 1, true, false, step});
    };
    auto number = [&](const QString &name, qint32 def, qint32 min, qint32 max, Step step,
                      bool clamp = true) {
        add({name, Kind::Integer, def, min, max, clamp, false, step});
    };
    auto text = [&](const QString &name, const QString &def, Step step) {
        add({name, Kind::Text, def, 0, 0, true, false, step});
    };
    // With bounds of -anyInt and anyInt, every qint32 except the lowest passes unchanged.
    const qint32 anyInt = std::numeric_limits<qint32>::max();
    const QRect &d = c.desktop;

    // Written by the parts-list save (quick-add options).
    flag(QStringLiteral("FieldSeparatorTAB"), true, Step::PartsListWindow);
    flag(QStringLiteral("QuickAddRB1"), true, Step::PartsListWindow);

    for (int i = 1; i <= 12; ++i)
        number(QStringLiteral("F%1L").arg(i), 200, -anyInt, anyInt, Step::FunctionKeys);

    // One ColPos entry per product-list column, defaulting to the order 0, 1, 2 and so on.
    // Clamping is off, so a stored value out of range falls back to its own default and not to an
    // edge.
    for (int i = 0; i < c.productListColumns; ++i)
        number(QStringLiteral("ColPos%1").arg(i), i, 0, c.productListColumns - 1, Step::ColumnOrder,
               false);

    flag(QStringLiteral("Show_ClipBoard"), false, Step::ExportDialog);
    for (const char *name : {"ExpSym", "ExpDrw"})
        flag(QString::fromLatin1(name), true, Step::ExportDialog);
    flag(QStringLiteral("ExpPhoto"), false, Step::ExportDialog);
    flag(QStringLiteral("AsLinks"), false, Step::ExportDialog);
    flag(QStringLiteral("TypeLink"), true, Step::ExportDialog);
    for (const char *name :
         {"QRCode", "QRCodeType", "QRCodePartNo", "QuickData", "QuickDataSingleCell", "MultiLine"})
        flag(QString::fromLatin1(name), false, Step::ExportDialog);
    for (int i = 1; i <= 4; ++i)
        flag(QStringLiteral("AddLinkLanguage%1").arg(i), false, Step::ExportDialog);
    const qint32 linkLanguages[] = {5, 6, 9, 10};
    // AddLinkLanguageItemIndex1 to 4 default to 5, 6, 9 and 10; an index outside the language
    // count falls back to these.
    for (int i = 1; i <= 4; ++i)
        number(QStringLiteral("AddLinkLanguageItemIndex%1").arg(i), linkLanguages[i - 1], 0,
               c.languageCount - 1, Step::ExportDialog, false);
    flag(QStringLiteral("WithTableHeader"), true, Step::ExportDialog);
    flag(QStringLiteral("WithLineNumbers"), false, Step::ExportDialog);
    flag(QStringLiteral("ColourCodes"), false, Step::ExportDialog);
    // Exp0 to Exp4 default to on, Exp5 to Exp19 to off.
    for (int i = 0; i < 20; ++i)
        flag(QStringLiteral("Exp%1").arg(i), i < 5, Step::ExportDialog);
    for (int i = 0; i < c.exportColumns; ++i)
        number(QStringLiteral("SortExp%1").arg(i), i, 0, c.exportColumns - 1, Step::ExportDialog,
               false);
    for (int i = 0; i < 12; ++i)
        flag(QStringLiteral("ExpL%1").arg(i), false, Step::ExportDialog);

    flag(QStringLiteral("TopPanelExpanded"), false, Step::LastState);
    for (const char *name : {"LastID1", "LastID2", "LastX"})
        text(QString::fromLatin1(name), {}, Step::LastState);
    text(QStringLiteral("LastPartNo"), QStringLiteral("5230147"), Step::LastState);
    text(QStringLiteral("SAPLanguage"), QStringLiteral("DE"), Step::LastState);
    text(QStringLiteral("WaitUntilReturn"), QStringLiteral("3"), Step::LastState);
    number(QStringLiteral("MaxHistoryItems"), 10, 0, 99, Step::LastState);
    number(QStringLiteral("Browser"), 0, 0, 4, Step::LastState, false);
    text(QStringLiteral("SAPDescription"), c.sapDescription, Step::LastState);
    // EditCustNo is the only spec built as staff-only, so read() and write() skip it outside staff
    // mode.
    add({QStringLiteral("EditCustNo"), Kind::Text, QString(), 0, 0, true, true, Step::LastState});
    // Any number other than 0 and 1 means world-wide; it is written back as 2.
    number(QStringLiteral("ProductRange"), c.languageGuessIsUsEnglish ? 1 : 0, -anyInt, anyInt,
           Step::Range);

    // The upper bounds stop 100 pixels short of the desktop's right and bottom edges, so part of
    // the window stays on the desktop.
    number(QStringLiteral("WindowPositionLeft"), 100, d.left(), d.right() - 100, Step::Geometry);
    number(QStringLiteral("WindowPositionTop"), 100, d.top(), d.bottom() - 100, Step::Geometry);
    // qMax keeps the upper bound at least at the minimum size when the desktop is reported
    // smaller.
    number(QStringLiteral("WindowWidth"), 720, 200, qMax(200, d.width()), Step::Geometry);
    number(QStringLiteral("WindowHeight"), 640, 150, qMax(150, d.height()), Step::Geometry);
    number(QStringLiteral("TreeWidth"), 250, 0, d.width(), Step::Geometry);
    // Defaults follow the main window's place once it is read.
    number(QStringLiteral("Window3DPreviewLeft"), 200, d.left(), d.right() - 50, Step::Geometry);
    number(QStringLiteral("Window3DPreviewTop"), 200, d.top(), d.bottom() - 50, Step::Geometry);
    number(QStringLiteral("Window3DPreviewWidth"), 450, 50, qMax(50, d.width()), Step::Geometry);
    number(QStringLiteral("Window3DPreviewHeight"), 450, 50, qMax(50, d.height()), Step::Geometry);
    flag(QStringLiteral("3DWindowAlligned"), true, Step::Geometry);
    number(QStringLiteral("PanelPartsListHeight"), 200, 0, d.height(), Step::Geometry);
    // The splitter's minimum serves as both the default and the lower bound.
    number(QStringLiteral("PanelSubTop"), c.splitterTopMinSize, c.splitterTopMinSize,
           qMax(c.splitterTopMinSize, d.height()), Step::Geometry);

    flag(QStringLiteral("MNU_WindowFlash"), true, Step::Menus);
    for (const ClipboardAction a : clipboardActionSaveOrder())
        flag(clipboardActionSettingName(a), false, Step::Menus);
    for (const ReturnActions::Item i : ReturnActions::settingsOrder())
        flag(ReturnActions::settingName(i), i == ReturnActions::Item::RET_Search, Step::Menus);

    flag(QStringLiteral("OverwriteLanguage2018_03"), false, Step::Dialog);
    number(QStringLiteral("OverwriteLanguageIndex"), c.languageIndexGuess, 0, c.languageCount - 1,
           Step::Dialog, false);
    flag(QStringLiteral("Matchcode"), false, Step::Dialog);
    flag(QStringLiteral("LiveIDSearch"), true, Step::Dialog);
    flag(QStringLiteral("StayOnTopNew"), false, Step::Dialog);
    flag(QStringLiteral("OutDatedProducts"), c.staffMode, Step::Dialog);
    flag(QStringLiteral("ButtonsWithText"), false, Step::Dialog);
    flag(QStringLiteral("ShowSAP"), false, Step::Dialog);
    flag(QStringLiteral("UseOLS"), true, Step::Dialog);
    for (const QString &name : placementNames)
        flag(name, name == u"PL_INTEGRATED", Step::Dialog);
    flag(QStringLiteral("ForceHTTPS"), true, Step::Dialog);
    flag(QStringLiteral("OTRS"), false, Step::Dialog);

    flag(QStringLiteral("ClipboardMonitoring"), true, Step::Modes);
    flag(QStringLiteral("ActionOnReturn"), true, Step::Modes);
    number(QStringLiteral("ZoomFactor"), 12, 6, 18, Step::Modes);
    for (int i = 0; i < 14; ++i)
        number(QStringLiteral("ColWidth%1").arg(i), i < 5 ? kProductListColumnWidths[i] : 50, 0,
               d.width(), Step::Modes);

    for (const char *name : {"WithLineNumbersMulit", "CB_StarMulit", "CB_ColourCodesMulit"})
        flag(QString::fromLatin1(name), false, Step::MultiCopy);
    // MulitSelect1 to 5 and MulitSelect17 default to on.
    for (int i = 1; i <= 25; ++i)
        flag(QStringLiteral("MulitSelect%1").arg(i), i <= 5 || i == 17, Step::MultiCopy);
}

const Options::Spec *Options::spec(QStringView name) const
{
    const Slot *slot = find(name);
    return slot ? &m_specs[slot->spec] : nullptr;
}

Options::Value &Options::valueRef(QStringView name)
{
    // Only names of the table reach here.
    return m_values.find(key(name))->value;
}

const Options::Slot *Options::find(QStringView name) const
{
    const auto it = m_values.constFind(key(name));
    return it == m_values.cend() ? nullptr : &*it;
}

Options::Value Options::bounded(const Spec &spec, Value v) const
{
    if (spec.kind != Kind::Integer)
        return v;
    const qint32 n = std::get<qint32>(v);
    if (n >= spec.min && n <= spec.max)
        return v;
    // A clamping spec takes the nearer bound, so a ZoomFactor of 25 becomes 18. A non-clamping
    // spec returns its default, so ColPos3 stored as 9 with five columns becomes 3.
    return spec.clamp ? Value(std::clamp(n, spec.min, spec.max)) : spec.def;
}

void Options::read(const SettingsStore &store)
{
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        const Spec &s = m_specs[it->spec];
        if (s.staffOnly && !m_context.staffMode)
            continue; // the stored value stays as the last staff-mode run left it
        Value def = s.def;
        // The preview opens beside the main window's place as the window takes it.
        const auto beside = [&](const QString &name) -> Value {
            const Spec &main = m_specs[find(name)->spec];
            // The main window's stored place is bounded as its own spec would bound it, then 100
            // is added: a stored left of 300 gives a preview default of 400, and a missing one
            // gives 200.
            return std::get<qint32>(bounded(main, store.ReadInteger(name, 100))) + 100;
        };
        if (s.name == u"Window3DPreviewLeft")
            def = beside(QStringLiteral("WindowPositionLeft"));
        else if (s.name == u"Window3DPreviewTop")
            def = beside(QStringLiteral("WindowPositionTop"));
        switch (s.kind) {
        case Kind::Bool:
            it->value = store.ReadBool(s.name, std::get<bool>(def));
            break;
        case Kind::Integer:
            it->value = bounded(s, store.ReadInteger(s.name, std::get<qint32>(def)));
            if (s.name == u"Window3DPreviewLeft" || s.name == u"Window3DPreviewTop")
                it->value = bounded(s, it->value);
            break;
        case Kind::Text:
            it->value = store.ReadString(s.name, std::get<QString>(def));
            break;
        }
    }
    // The radio buttons of one group: a checked one unchecks the others, in the order read.
    QString placement = QStringLiteral("PL_INTEGRATED");
    // With PL_TOP and PL_LEFT both stored as checked, PL_LEFT wins. With none checked, the start
    // value is cleared when PL_INTEGRATED is reached, and all six stay off.
    for (const QString &name : placementNames) {
        if (flag(name))
            placement = name;
        else if (placement == name)
            placement.clear();
    }
    for (const QString &name : placementNames)
        valueRef(name) = name == placement;

    const qint32 stored = integer(u"ProductRange");
    // 0 means EU and 1 means US; any other number means WW. The slot is rewritten with WW's
    // number, so the comparison below marks it for writing back.
    m_range = stored == 0 ? Range::EU : stored == 1 ? Range::US : Range::WW;
    valueRef(u"ProductRange") = qint32(m_range);
    // Column orders are checked only after every integer is bounded, so each entry already lies in
    // range or holds its default.
    boundPermutation(QStringLiteral("ColPos"), m_context.productListColumns);
    boundPermutation(QStringLiteral("SortExp"), m_context.exportColumns);

    // A stored value that had to be bounded is written back as it is now used.
    m_changedThisRun.clear();
    // Each stored value is read again, with a fallback chosen to differ from the value in use, and
    // compared with it. A ZoomFactor stored as 25 and now 18 is marked changed, so write() stores
    // 18, and a read that falls back counts as a change too.
    for (const Slot &slot : std::as_const(m_values)) {
        const Spec &s = m_specs[slot.spec];
        // Staff-only values outside staff mode are never marked here.
        if (!store.ValueExists(s.name) || (s.staffOnly && !m_context.staffMode))
            continue;
        const bool same = std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    return store.ReadBool(s.name, !v) == v;
                else if constexpr (std::is_same_v<T, qint32>)
                    return store.ReadInteger(s.name, v == 0 ? 1 : 0) == v;
                else
                    return store.ReadString(s.name, {}) == v;
            },
            slot.value);
        if (!same)
            m_changedThisRun.insert(key(s.name));
    }
}

void Options::boundPermutation(const QString &prefix, int count)
{
    const std::vector<int> order = columnOrder(prefix, count);
    std::vector<bool> seen(size_t(count), false);
    bool ok = true;
    // Once ok turns false it stays false: ColPos values 0, 2, 2 for three columns fail at the
    // second 2, and every ColPos is reset to 0, 1, 2.
    for (int v : order) {
        ok = ok && v >= 0 && v < count && !seen[size_t(v)];
        if (ok)
            seen[size_t(v)] = true;
    }
    if (ok)
        return;
    // A repeated or missing column would hide one: the whole order falls back.
    for (int i = 0; i < count; ++i)
        valueRef(QString(prefix + QString::number(i))) = qint32(i);
}

std::vector<int> Options::columnOrder(const QString &prefix, int count) const
{
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(integer(QString(prefix + QString::number(i))));
    return order;
}

void Options::write(SettingsStore &store, SaveStep step) const
{
    for (const Spec &s : m_specs) {
        // Skips other steps, staff-only values outside staff mode, and names passed to
        // setWrittenElsewhere.
        if (s.step != step || (s.staffOnly && !m_context.staffMode) ||
            m_writtenElsewhere.contains(key(s.name)))
            continue;
        // What this run left as it was stays as the file has it, so another running copy's
        // change of the same value is not undone by a stale one.
        if (!m_changedThisRun.contains(key(s.name)) && store.ValueExists(s.name)) {
            // A switch that an older file holds as a number is rewritten as the text "1" or "0",
            // with the value the file has.
            if (s.kind == Kind::Bool && store.ValueKind(s.name) == SettingsStore::Kind::Integer)
                store.WriteBool(s.name, store.ReadBool(s.name, flag(s.name)));
            continue;
        }
        // A PanelSubTop of zero or less is not written.
        if (s.name == u"PanelSubTop" && integer(s.name) <= 0)
            continue;
        if (s.name.startsWith(u"ColWidth")) {
            // The number follows "ColWidth": ColWidth7 maps to additional information 3 (7 - 4)
            // and is written only while that column is shown. ColWidth0 to 4 are never held back
            // here.
            const int column = s.name.mid(8).toInt();
            if (column >= 5 && !m_addInfoShown[size_t(column - 4)])
                continue;
        }
        // Every spec's name has a slot, so this lookup finds it.
        const Value &v = find(s.name)->value;
        switch (s.kind) {
        case Kind::Bool:
            store.WriteBool(s.name, std::get<bool>(v));
            break;
        case Kind::Integer:
            store.WriteInteger(s.name, std::get<qint32>(v));
            break;
        case Kind::Text:
            store.WriteString(s.name, std::get<QString>(v));
            break;
        }
    }
}

bool Options::flag(QStringView name) const
{
    const Slot *slot = find(name);
    // An unknown name, or one of another kind, reads as false; integer() gives 0 and text() an
    // empty string in the same cases.
    return slot && std::holds_alternative<bool>(slot->value) && std::get<bool>(slot->value);
}

qint32 Options::integer(QStringView name) const
{
    const Slot *slot = find(name);
    return slot && std::holds_alternative<qint32>(slot->value) ? std::get<qint32>(slot->value) : 0;
}

QString Options::text(QStringView name) const
{
    const Slot *slot = find(name);
    return slot && std::holds_alternative<QString>(slot->value) ? std::get<QString>(slot->value)
                                                                : QString();
}

void Options::set(QStringView name, const Value &value)
{
    const auto it = m_values.find(key(name));
    // An unknown name, or a value whose kind differs from the slot's, is ignored.
    if (it == m_values.end() || it->value.index() != value.index())
        return;
    const Spec &s = m_specs[it->spec];
    const Value v = bounded(s, value);
    // An unchanged bounded value gives no mark and no signal, so set(ZoomFactor, 30) while it
    // already holds 18 does nothing.
    if (v == it->value)
        return;
    it->value = v;
    // The mark uses the spec's name lower-cased, whatever case the caller used, so write() finds
    // it.
    m_changedThisRun.insert(key(s.name));
    Q_EMIT changed(s.name);
}

void Options::setRange(Range range)
{
    // Limited lives only in m_range and is never stored: it turns the limited list on and leaves
    // ProductRange as it is.
    if (range == Range::Limited) {
        setLimitedList(true);
        return;
    }
    // The name is marked even when nothing differs, so write() stores it; the signal goes out only
    // when the range or the stored number changes.
    const bool differs = m_range != range || integer(u"ProductRange") != qint32(range);
    m_range = range;
    valueRef(u"ProductRange") = qint32(range);
    m_changedThisRun.insert(key(u"ProductRange"));
    if (differs)
        Q_EMIT changed(QStringLiteral("ProductRange"));
}

void Options::setLimitedList(bool on)
{
    // Turning the list off returns to the stored range: with ProductRange 1 stored,
    // setLimitedList(false) after true restores US.
    const Range next = on ? Range::Limited : Range(integer(u"ProductRange"));
    if (next == m_range)
        return;
    m_range = next;
    Q_EMIT changed(QStringLiteral("ProductRange"));
}

QString Options::partsListPlacement() const
{
    // Returns the first checked name in table order, or empty when none is checked, a state that
    // read() allows.
    for (const QString &name : placementNames)
        if (flag(name))
            return name;
    return {};
}

void Options::setPartsListPlacement(const QString &name)
{
    // Each of the six goes through set(), so every one that changes is marked and signalled. The
    // match ignores case, and a name matching none unchecks all of them.
    for (const QString &n : placementNames)
        set(n, Value(n.compare(name, Qt::CaseInsensitive) == 0));
}

void Options::setWrittenElsewhere(const QStringList &names)
{
    // Names are lower-cased to match how write() looks them up.
    for (const QString &name : names)
        m_writtenElsewhere.insert(key(name));
}

void Options::setAddInfoShown(int column, bool shown)
{
    // Columns outside 1 to 9 are ignored, so index 0 is never set here.
    if (column >= 1 && column <= 9)
        m_addInfoShown[size_t(column)] = shown;
}
