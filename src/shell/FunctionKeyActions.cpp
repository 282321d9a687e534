/*
 * Builds the function-key menus from one static table, keeps the code chosen for each key and
 * dispatches codes to registered handlers. buildKeyMenu walks the table, drops entries whose When
 * condition fails for the MenuContext, resolves captions through the caller's resolver and appends
 * the languages to the last group. isOffered applies the same rules to a single code, so
 * Assignments::read can drop stored codes the menus would not show. ActionRegistry::run looks up a
 * code's handler, queues window-opening codes while blocked and refuses nested window-opening
 * runs, and runWaiting replays the queue.
 */
#include "FunctionKeyActions.h"

#include "SettingsStore.h"

#include <algorithm>
#include <array>
#include <utility>

namespace FunctionKeys {

namespace {

using P = CaptionPart;
constexpr P text(const char *s)
{
    return {P::Text, s};
}
constexpr P cap(const char *s)
{
    return {P::Caption, s};
}
constexpr P hint(const char *s)
{
    return {P::Hint, s};
}

// Always entries appear in every context. Staff and BasketTargets entries appear only when the
// matching MenuContext flag is set.
enum class When { Always, Staff, BasketTargets };

struct EntryDef {
    int code; // 0: separator
    CaptionSpec caption;
    When when = When::Always;
};

struct GroupDef {
    int tag;
    CaptionSpec caption;
    QList<EntryDef> entries;
};

// Code 0 marks a separator, and buildKeyMenu and isOffered never treat it as an action.
const EntryDef Sep{0, {}};

const QList<GroupDef> &table()
{
    // The language group must stay last, because buildKeyMenu appends the languages to
    // menu.last().
    static const QList<GroupDef> groups = {
        {0,
         {hint("NoOfItemsInProductList")},
         {{1, {cap("RET_PL")}},
          {2, {cap("RET_Add2Basket")}},
          {3, {cap("RET_Schemlin")}},
          {95, {text("Check ID Code")}},
          {4, {text("SAP QXR41")}, When::Staff}}},
        {10,
         {cap("Label_PartsList"), text("..")},
         {{11, {hint("DelAll")}},
          Sep,
          {13, {hint("Copy_Image")}},
          {14, {hint("BtnCADBasket")}},
          {15, {hint("ButtonDeliveryDatePartsList")}},
          {16, {hint("DownloadAllDatasheets")}},
          Sep,
          {18, {cap("QuickAddButton"), text(" "), cap("CB_PartNo")}},
          {19, {cap("QuickAddButton"), text(" "), cap("RET_Type")}},
          {20, {cap("QuickAddButton"), text(" "), cap("CB_PartNo"), text(" + "), cap("RET_Type")}},
          Sep,
          {22, {hint("ExcelRun")}},
          {23, {hint("ImageBasket")}},
          {24, {cap("RET_Schemlin")}}}},
        {50,
         {cap("DO_DirectlyOpen")},
         {{51, {cap("AT_ShippingDate")}},
          {52, {cap("DO_Documentation")}},
          {53, {cap("DO_Accessories")}},
          {54, {cap("DO_Datasheet")}},
          {55, {cap("DO_Spareparts")}},
          {56, {cap("DO_LocalCAD")}},
          {96, {hint("BtnUserManual")}}}},
        {80,
         {cap("CB_Copybacktoclipboard")},
         {{81, {cap("CB_PartNo")}},
          {82, {cap("CB_PartNoType")}},
          {83, {cap("CB_PartNotypeDesignation")}},
          {84, {cap("CB_Designation")}},
          {85, {cap("CB_Type")}},
          {97, {cap("CB_TypePartNo")}},
          {98, {cap("CB_TypePartNoDesignation")}},
          {86, {cap("CB_LineDrawing")}},
          {87, {cap("CB_Photo")}},
          {88, {cap("CB_Symbol")}},
          {94, {text("IC -> SAP =*")}, When::Staff},
          Sep,
          {89, {cap("CB_FullProductinformation")}},
          {90, {cap("CB_FullProductinformationTableLine")}},
          Sep,
          {91, {cap("PR_Worddocument")}},
          {92, {cap("PR_Outlookmailtableline")}},
          {93, {cap("PR_Outlookfullinfo")}}}},
        {500,
         {cap("Settings"), text("..")},
         {{501, {text("Browser: Firefox")}},
          {502, {text("Browser: Chrome")}},
          {503, {text("Browser: Internet Explorer")}},
          {504, {text("Browser: Edge")}},
          Sep,
          {511, {cap("GroupBox_ShopLink"), text(": "), cap("RB_QDR")}, When::BasketTargets},
          {512, {cap("GroupBox_ShopLink"), text(": "), cap("RB_OLS")}, When::BasketTargets}}},
        {0, {cap("LabelSAPLanguage"), text("..")}, {}}, // the languages, filled per context
    };
    return groups;
}

bool applies(When when, const MenuContext &c)
{
    switch (when) {
    case When::Staff:
        return c.staffMode;
    case When::BasketTargets:
        return c.basketTargetsVisible;
    case When::Always:
        break;
    }
    // When::Always ends here and always applies.
    return true;
}

} // namespace

QString resolveCaption(const CaptionSpec &spec, const CaptionResolver &resolve)
{
    QString out;
    for (const CaptionPart &p : spec)
        out += p.kind == CaptionPart::Text ? QString::fromUtf8(p.value)
                                           : resolve(p.kind, QString::fromLatin1(p.value));
    return out;
}

QList<MenuGroup> buildKeyMenu(const MenuContext &context, const CaptionResolver &resolve)
{
    QList<MenuGroup> menu;
    menu.reserve(table().size());
    for (const GroupDef &g : table()) {
        MenuGroup group{g.tag, resolveCaption(g.caption, resolve), {}};
        for (const EntryDef &e : g.entries) {
            if (!applies(e.when, context))
                continue;
            if (e.code == 0)
                group.entries.append(MenuEntry{0, QString(), true});
            else
                group.entries.append(MenuEntry{e.code, resolveCaption(e.caption, resolve), false});
        }
        menu.append(group);
    }
    // Languages beyond the code range cannot be stored as a key's action; they are not offered.
    const int languages =
        std::min<int>(context.languages.size(), LastLanguageCode - FirstLanguageCode + 1);
    for (int i = 0; i < languages; ++i)
        menu.last().entries.append(MenuEntry{FirstLanguageCode + i, context.languages[i], false});
    return menu;
}

bool isOffered(int code, const MenuContext &context)
{
    // A language code is offered when its index fits the list. For example, 102 needs at least
    // three languages.
    if (code >= FirstLanguageCode && code <= LastLanguageCode)
        return code - FirstLanguageCode < context.languages.size();
    // The first table entry holding the code decides. A stored 0 matches no entry and is not
    // offered.
    for (const GroupDef &g : table())
        for (const EntryDef &e : g.entries)
            if (e.code != 0 && e.code == code)
                return applies(e.when, context);
    return false;
}

void Assignments::read(const SettingsStore &store, const MenuContext &context)
{
    for (int k = 1; k <= KeyCount; ++k) {
        const int code = store.ReadInteger(settingName(k), NoAction);
        // A missing setting reads as NoAction. Since 200 is in no table entry, isOffered rejects
        // it and it stays NoAction.
        m_codes[size_t(k - 1)] = isOffered(code, context) ? code : NoAction;
    }
}

void Assignments::write(SettingsStore &store) const
{
    for (int k = 1; k <= KeyCount; ++k)
        store.WriteInteger(settingName(k), m_codes[size_t(k - 1)]);
}

int Assignments::code(int key) const
{
    return key >= 1 && key <= KeyCount ? m_codes[size_t(key - 1)] : NoAction;
}

void Assignments::set(int key, int code)
{
    // No isOffered check is made here, so the caller decides which codes are valid.
    if (key >= 1 && key <= KeyCount)
        m_codes[size_t(key - 1)] = code;
}

QString Assignments::keyCaption(int key, const QList<MenuGroup> &menu, const QString &line200) const
{
    const int c = code(key);
    // A code found in no built menu falls through to the default caption. For example, key 3 with
    // line200 "Key" gives "Key F3".
    if (c != NoAction) {
        for (const MenuGroup &g : menu)
            for (const MenuEntry &e : g.entries)
                if (!e.separator && e.code == c)
                    return g.caption + QStringLiteral(" > ") + e.caption;
    }
    return line200 + QStringLiteral(" F") + QString::number(key);
}

bool opensNoWindow(int code)
{
    // Adding to the active parts list, and the copies of the shown product.
    static constexpr std::array quiet{1, 81, 82, 83, 84, 85, 86, 87, 88, 94, 97, 98};
    // Language codes also count as quiet.
    return std::find(quiet.begin(), quiet.end(), code) != quiet.end() ||
           (code >= FirstLanguageCode && code <= LastLanguageCode);
}

} // namespace FunctionKeys

ActionRegistry::ActionRegistry(std::function<bool()> blocked) : m_blocked(std::move(blocked)) {}

bool ActionRegistry::registerHandler(int code, Handler handler)
{
    // An empty handler is refused, and so is a second handler for the same code.
    if (!handler || m_handlers.contains(code))
        return false;
    m_handlers.insert(code, std::move(handler));
    return true;
}

bool ActionRegistry::registerRange(int first, int last, const Handler &handler)
{
    bool all = true;
    // registerHandler runs before the &&, so every code in the range is tried even after one
    // fails.
    for (int code = first; code <= last; ++code)
        all = registerHandler(code, handler) && all;
    return all;
}

ActionRegistry::Result ActionRegistry::run(int code)
{
    const auto it = m_handlers.constFind(code);
    if (it == m_handlers.constEnd())
        return Result::NoHandler;
    const bool atOnce = FunctionKeys::opensNoWindow(code);
    // While blocked, a window-opening code is queued once. Pressing it again while it waits adds
    // nothing.
    if (!atOnce && m_blocked()) {
        if (!m_waiting.contains(code))
            m_waiting.append(code);
        return Result::Waiting;
    }
    // A nested window-opening run is refused with Busy and is not queued.
    if (m_running && !atOnce)
        return Result::Busy;
    // Restore puts back the previous m_running when the scope ends, also during unwinding. A quiet
    // action running inside another action therefore leaves the flag true.
    struct Restore {
        bool &flag;
        bool before;
        ~Restore() { flag = before; }
    } restore{m_running, std::exchange(m_running, true)};
    // A copy: the handler may register further handlers while it runs.
    const Handler handler = *it;
    handler(code);
    return Result::Ran;
}

void ActionRegistry::runWaiting()
{
    // The loop stops as soon as something blocks again, for example when a replayed action leaves
    // a modal window open, and the rest of the queue stays waiting.
    while (!m_waiting.isEmpty() && mayRun()) {
        const int code = m_waiting.takeFirst();
        run(code);
    }
}
