#include "catalogue/ClipboardMonitor.h"

#include "catalogue/InputState.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Which tries find something, and a log of every call the monitor makes.
struct Scenario {
    bool customerPanel = false;
    QList<CustomerKey> keys = {};
    QStringList localHits = {}; // texts the local search finds (customer-key searches included)
    QStringList idCodeHits = {};
    QStringList productKeys = {}; // texts that are product keys
    QStringList orderIds = {};    // texts of the order-id form that the service resolves
};

struct Recorder {
    QStringList log;

    ClipboardTries tries(const Scenario &s)
    {
        ClipboardTries t;
        t.customerKeysVisible = [&s] { return s.customerPanel; };
        t.customerKeys = [&s] { return s.keys; };
        t.selectCustomerKey = [this](int i) { log << QStringLiteral("select:%1").arg(i); };
        t.findAndFocus = [this, &s](const QString &text, bool fromClipboard, bool fromCust) {
            log << (fromCust ? u"cust:" : u"local:") + text;
            EXPECT_TRUE(fromClipboard);
            return s.localHits.contains(text);
        };
        t.findIdCode = [this, &s](const QString &text) {
            log << u"id:" + text;
            return s.idCodeHits.contains(text);
        };
        t.hideOrderIdButton = [this] { log << QStringLiteral("hideOrderId"); };
        t.checkProductKey = [&s](QStringView text) {
            return s.productKeys.contains(text.toString()) ? 0 : 3;
        };
        t.searchProductKey = [this](const QString &key) { log << u"key:" + key; };
        t.orderIdPreCheck = [](QStringView text) { return text.startsWith(u'C'); };
        t.partNoFromOrderId = [this, &s](const QString &id) -> QString {
            log << u"order?" + id;
            return s.orderIds.contains(id) ? QStringLiteral("555") : QString();
        };
        t.searchOrderId = [this](const QString &id, const QString &pn) {
            log << u"order:" + id + u'>' + pn;
        };
        return t;
    }
};

ClipboardSnapshot text(const QString &s)
{
    return ClipboardSnapshot{false, true, s};
}

using Tried = ClipboardMonitor::Tried;

} // namespace

TEST(ClipboardMonitor, CleansCopiedText)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("0012345"), QStringLiteral("12345")},
        {QStringLiteral("  DSBC-32-50 (PPVA) \r\n"), QStringLiteral("DSBC-32-50PPVA")},
        {QStringLiteral("(0)0042"), QStringLiteral("42")},
        {QStringLiteral("000"), QStringLiteral("0")},
        {QStringLiteral("MS6\u00fc-LF"), QStringLiteral("MS6-LF")},
        // A short first column before a tab is a row count of a copied table.
        {QStringLiteral("1\t0012345"), QStringLiteral("12345")},
        {QStringLiteral("VUVG L14\tM52"), QStringLiteral("VUVGL14M52")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(ClipboardMonitor::clean(in), out) << qPrintable(in);
}

TEST(ClipboardMonitor, TriesInOrderUntilOneFinds)
{
    const CustomerKey key1{
        QStringLiteral("111"), QStringLiteral("K 1"), QStringLiteral("ID-A"), {}};
    const CustomerKey key2{QStringLiteral("222"), QStringLiteral("K1"), QStringLiteral("ID-B"), {}};
    const CustomerKey noId{QStringLiteral("333"), QStringLiteral("K1"), {}, {}};
    struct Case {
        const char *name;
        QString copied;
        Scenario scenario;
        Tried by;
        QStringList log;
    };
    const Case cases[] = {
        {"part number without its leading zeros",
         QStringLiteral("0012345"),
         {.localHits = {QStringLiteral("12345")}},
         Tried::LocalSearch,
         {QStringLiteral("local:12345"), QStringLiteral("hideOrderId")}},
        {"type code without blanks and parentheses",
         QStringLiteral(" DSBC 32 (50) "),
         {.localHits = {QStringLiteral("DSBC3250")}},
         Tried::LocalSearch,
         {QStringLiteral("local:DSBC3250"), QStringLiteral("hideOrderId")}},
        {"ID code keeps its tab and line breaks",
         QStringLiteral("AB12CD\tEF34\r\n"),
         {.idCodeHits = {QStringLiteral("AB12CD\tEF34\r\n")}},
         Tried::IdCode,
         {QStringLiteral("local:AB12CDEF34"), QStringLiteral("id:AB12CD\tEF34\r\n"),
          QStringLiteral("hideOrderId")}},
        {"product key runs the input search",
         QStringLiteral("PK123456789"),
         {.productKeys = {QStringLiteral("PK123456789")}},
         Tried::ProductKey,
         {QStringLiteral("local:PK123456789"), QStringLiteral("id:PK123456789"),
          QStringLiteral("key:PK123456789")}},
        {"order id resolved to a part number",
         QStringLiteral("C0815"),
         {.orderIds = {QStringLiteral("C0815")}},
         Tried::OrderId,
         {QStringLiteral("local:C0815"), QStringLiteral("id:C0815"), QStringLiteral("order?C0815"),
          QStringLiteral("order:C0815>555")}},
        {"order id the service does not know",
         QStringLiteral("C0816"),
         {},
         Tried::None,
         {QStringLiteral("local:C0816"), QStringLiteral("id:C0816"),
          QStringLiteral("order?C0816")}},
        {"customer part number first, blanks ignored",
         QStringLiteral("K1"),
         {.customerPanel = true, .keys = {key1}, .localHits = {QStringLiteral("ID-A")}},
         Tried::CustomerKey,
         {QStringLiteral("select:0"), QStringLiteral("cust:ID-A"), QStringLiteral("hideOrderId")}},
        {"a customer key that finds nothing passes on to the next",
         QStringLiteral("K1"),
         {.customerPanel = true, .keys = {key1, key2}, .localHits = {QStringLiteral("ID-B")}},
         Tried::CustomerKey,
         {QStringLiteral("select:0"), QStringLiteral("cust:ID-A"), QStringLiteral("select:1"),
          QStringLiteral("cust:ID-B"), QStringLiteral("hideOrderId")}},
        {"a customer key without ID code searches its part number",
         QStringLiteral("K1"),
         {.customerPanel = true, .keys = {noId}, .localHits = {QStringLiteral("333")}},
         Tried::CustomerKey,
         {QStringLiteral("select:0"), QStringLiteral("cust:333"), QStringLiteral("hideOrderId")}},
        {"customer keys only while their panel is shown",
         QStringLiteral("K1"),
         {.customerPanel = false, .keys = {key1}, .localHits = {QStringLiteral("K1")}},
         Tried::LocalSearch,
         {QStringLiteral("local:K1"), QStringLiteral("hideOrderId")}},
    };
    for (const Case &c : cases) {
        InputState ctx;
        Recorder rec;
        ClipboardMonitor monitor(ctx, rec.tries(c.scenario), [] { return std::int64_t(0); });
        const auto r = monitor.onClipboardChanged(text(c.copied), true);
        EXPECT_EQ(r.by, c.by) << c.name;
        EXPECT_EQ(r.hit, c.by != Tried::None) << c.name;
        EXPECT_EQ(rec.log, c.log) << c.name << ": " << qPrintable(rec.log.join(u" | "));
    }
}

TEST(ClipboardMonitor, SearchesOnlyTextOfOneTo398Characters)
{
    struct Case {
        ClipboardSnapshot clip;
        bool searched;
    };
    const Case cases[] = {
        {text(QString(398, u'7')), true},
        {text(QString(399, u'7')), false},
        {text(QStringLiteral("7")), true},
        {text(QString()), false},
        {ClipboardSnapshot{false, false, {}}, false}, // a picture
        {text(QStringLiteral(" ( ) ")), false},       // nothing left after cleaning
    };
    for (const Case &c : cases) {
        InputState ctx;
        Scenario s;
        Recorder rec;
        ClipboardMonitor monitor(ctx, rec.tries(s));
        monitor.onClipboardChanged(c.clip, true);
        EXPECT_EQ(!rec.log.isEmpty(), c.searched) << c.clip.text.size();
    }
}

TEST(ClipboardMonitor, GuardsIgnoreAndOnceGuardIsClearedByTheChangeItSwallows)
{
    InputState ctx;
    Scenario s{.localHits = {QStringLiteral("4711")}};
    Recorder rec;
    ClipboardMonitor monitor(ctx, rec.tries(s));
    auto searched = [&](const ClipboardSnapshot &clip, bool enabled = true) {
        return !monitor.onClipboardChanged(clip, enabled).ignored;
    };

    // The program's own copy: never searched, and a pending once-guard survives it.
    ctx.DontReactOnClipboardOnce = true;
    EXPECT_FALSE(searched(ClipboardSnapshot{true, true, QStringLiteral("4711")}));
    EXPECT_TRUE(ctx.DontReactOnClipboardOnce);
    // Ctrl+C in an input field: that copy is swallowed, the next one is searched.
    EXPECT_FALSE(searched(text(QStringLiteral("4711"))));
    EXPECT_FALSE(ctx.DontReactOnClipboardOnce);
    EXPECT_TRUE(searched(text(QStringLiteral("4711"))));

    ctx.DontReactOnClipboard = true;
    EXPECT_FALSE(searched(text(QStringLiteral("4711"))));
    EXPECT_FALSE(searched(text(QStringLiteral("4711"))));
    ctx.DontReactOnClipboard = false;

    ctx.DontReactOnClipboardOnce = true;
    EXPECT_FALSE(searched(text(QStringLiteral("4711")), /*enabled*/ false)); // a modal dialog
    EXPECT_FALSE(ctx.DontReactOnClipboardOnce);

    monitor.setMonitoring(false);
    EXPECT_FALSE(searched(text(QStringLiteral("4711"))));
    monitor.setMonitoring(true);
    EXPECT_TRUE(searched(text(QStringLiteral("4711"))));
    EXPECT_EQ(rec.log.count(QStringLiteral("local:4711")), 2);
}

TEST(ClipboardMonitor, ActionsRunAtMostOncePerTickOfTheSecondTimer)
{
    InputState ctx;
    Scenario s{.localHits = {QStringLiteral("4711")}};
    Recorder rec;
    std::int64_t now = 10'000;
    ClipboardMonitor monitor(ctx, rec.tries(s), [&now] { return now; });
    EXPECT_TRUE(ctx.ClipboardTriggered);

    // time, copied text, hit, actions run
    struct Step {
        std::int64_t at;
        const char *copied;
        bool hit;
        bool actions;
    };
    const Step steps[] = {
        {10'000, "nothing", false, false}, // a miss leaves the gate open
        {10'000, "4711", true, true},      // the timer starts: ticks at 11000, 12000, ...
        {10'500, "4711", true, false},     // shown, but no actions
        {10'999, "4711", true, false},
        {11'000, "4711", true, true},
        {11'100, "4711", true, false},
        {12'600, "4711", true, true}, // the tick at 12000 opened it
        {13'999, "4711", true, true}, // and the one at 13000
        {14'000, "4711", true, true},
    };
    for (const Step &step : steps) {
        now = step.at;
        const auto r = monitor.onClipboardChanged(text(QString::fromLatin1(step.copied)), true);
        EXPECT_EQ(r.hit, step.hit) << step.at;
        EXPECT_EQ(r.runActions, step.actions) << step.at;
        EXPECT_EQ(ctx.ClipboardTriggered, !step.hit) << step.at;
    }
}

TEST(ClipboardMonitor, ActionTableOrderAndGroupMarks)
{
    ClipboardActionChecks checks;
    EXPECT_TRUE(checks.doNothing());
    EXPECT_FALSE(checks.copyBackGroup() || checks.directlyOpenGroup() || checks.addToGroup());
    EXPECT_TRUE(checks.ordered().empty());

    using A = ClipboardAction;
    checks[A::DO_LocalCAD] = true;
    checks[A::CB_Type] = true;
    checks[A::AT_ShippingDate] = true;
    checks[A::AT_Partslist] = true;
    checks[A::CB_Designation] = true;
    checks[A::PR_Outlookfullinfo] = true;
    checks[A::PR_Outlookmailtableline] = true;
    const std::vector<A> expected = {
        A::AT_ShippingDate,    A::CB_Designation, A::CB_Type,    A::PR_Outlookmailtableline,
        A::PR_Outlookfullinfo, A::AT_Partslist,   A::DO_LocalCAD};
    EXPECT_EQ(checks.ordered(), expected);
    EXPECT_FALSE(checks.doNothing());
    EXPECT_TRUE(checks.copyBackGroup() && checks.directlyOpenGroup() && checks.addToGroup());

    EXPECT_EQ(clipboardActionName(A::AT_Partslist), u"AT_Partslist");
    EXPECT_EQ(clipboardActionSettingName(A::AT_Partslist), u"AT_PartsList");
    EXPECT_EQ(clipboardActionSettingName(A::CB_PartNotypeDesignation), u"CB_PartNotypeDesignation");
}
