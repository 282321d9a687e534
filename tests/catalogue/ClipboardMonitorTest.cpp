/*
 * Tests ClipboardMonitor on its own: text cleaning, which texts it searches, the order of its
 * tries, its guard flags, its once-per-tick action gate, its waiting on online answers, and its
 * table of follow-up actions. One Recorder plays the customer-key panel, the local search and the
 * online lookups as a Scenario says. It logs every call, so each case can compare the exact
 * sequence of tries. Services answer at once unless serviceWaits queues them for answerNext.
 * change runs one clipboard change and returns the result the monitor reported through its
 * callback.
 */
#include "catalogue/ClipboardMonitor.h"

#include "catalogue/InputState.h"
#include "catalogue/SearchInput.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <optional>

namespace {

// Which tries find something, and a log of every call the monitor makes.
struct Scenario {
    // Whether the customer-key panel reports itself shown; customer keys are tried only when it
    // does.
    bool customerPanel = false;
    std::vector<CustomerSearchKey> keys = {};
    QStringList localHits = {}; // texts the local search finds (customer-key searches included)
    QStringList idCodeHits = {};
    QStringList orderIds = {}; // order ids the service resolves
    bool serviceWaits = false; // the online tries answer only when the test says so
};

// The panel, the search and the services, as the scenario says.
struct Recorder : CustomerKeySource, LocalSearch, OnlineLookups {
    // Holds the scenario by reference, so the Scenario must outlive the Recorder, as each test's
    // local does.
    explicit Recorder(const Scenario &s) : s(s) {}
    const Scenario &s;
    QStringList log;

    bool shown() const override { return s.customerPanel; }
    std::vector<CustomerSearchKey> keys() const override { return s.keys; }
    // Logs which customer-key row the monitor selects before searching it.
    void select(int i) override { log << QStringLiteral("select:%1").arg(i); }
    bool findAndFocus(const QString &text, bool fromClipboard, bool fromCust) override
    {
        // The prefix tells a customer-key search from a plain local one in the log.
        log << (fromCust ? u"cust:" : u"local:") + text;
        // Every search the monitor makes here comes from a clipboard change.
        EXPECT_TRUE(fromClipboard);
        return s.localHits.contains(text);
    }
    void findIdCode(const QString &text, std::function<void(bool)> done) override
    {
        log << u"id:" + text;
        // The ID-code answer goes through answer, so it can wait like the online lookups.
        answer([this, text, done] { done(s.idCodeHits.contains(text)); });
    }
    void hideOrderIdButton() override { log << QStringLiteral("hideOrderId"); }
    void searchProductKey(const QString &key, std::function<void()> done) override
    {
        log << u"key:" + key;
        // The product-key search logs shown: when it answers, just before the monitor's callback
        // runs.
        answer([this, key, done] {
            log << u"shown:" + key;
            done();
        });
    }
    void partNoFromOrderId(const QString &id, std::function<void(const QString &)> done) override
    {
        log << u"order?" + id;
        answer([this, id, done] {
            // Any known order id resolves to part number 555, which then appears in the order: log
            // entry.
            done(s.orderIds.contains(id) ? QStringLiteral("555") : QString());
        });
    }
    // Runs the reply now, or queues it when serviceWaits is set.
    void answer(std::function<void()> a)
    {
        if (s.serviceWaits)
            waiting.push_back(std::move(a));
        else
            a();
    }
    // Answers the oldest waiting request.
    void answerNext()
    {
        // Fails the test if nothing is queued; replies are answered first in, first out.
        ASSERT_FALSE(waiting.empty());
        // The reply is copied and removed before it runs, so a reply that queues the next request
        // does not touch the element being run.
        auto a = waiting.front();
        waiting.erase(waiting.begin());
        a();
    }
    std::vector<std::function<void()>> waiting;
    void searchOrderId(const QString &id, const QString &pn) override
    {
        // Records the order id with the part number it resolved to, as id>partno.
        log << u"order:" + id + u'>' + pn;
    }
};

// A product key: ten characters and their check character.
QString validProductKey()
{
    // Tries each character from '0' to 'Z' as the eleventh and returns the first key whose
    // CheckProductKey is 0; empty when none passes, which the tests assert against.
    const QString body = QStringLiteral("PK12345678");
    for (char16_t c = u'0'; c <= u'Z'; ++c)
        if (const QString key = body + QChar(c); SearchInput::CheckProductKey(key) == 0)
            return key;
    return {};
}

ClipboardSnapshot text(const QString &s)
{
    // The first flag marks the program's own copy and the second says the clipboard holds text, as
    // the own-copy and picture cases below use them.
    return ClipboardSnapshot{false, true, s};
}

using Tried = ClipboardMonitor::Tried;

// One change, with services that answer at once: the result it reports.
ClipboardMonitor::Result change(ClipboardMonitor &monitor, const ClipboardSnapshot &clip,
                                bool enabled = true)
{
    // With services answering at once, the callback must run inside onClipboardChanged; a missing
    // result fails the test and a default Result is returned.
    std::optional<ClipboardMonitor::Result> out;
    monitor.onClipboardChanged(clip, enabled, [&](const ClipboardMonitor::Result &r) { out = r; });
    EXPECT_TRUE(out.has_value()) << "no result reported";
    return out.value_or(ClipboardMonitor::Result{});
}

} // namespace

TEST(ClipboardMonitor, CleansCopiedText)
{
    // Leading zeros, blanks, parentheses and the ü are removed. "000" keeps one zero, and
    // "(0)0042" loses its parentheses and then all its leading zeros, giving "42". A tab after a
    // longer first column is dropped with both sides kept, so "VUVG L14\tM52" becomes
    // "VUVGL14M52".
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
    // Each key holds a part number, the customer's key and an ID code; key1's "K 1" still matches
    // the copied "K1" because blanks are ignored.
    const CustomerSearchKey key1{
        QStringLiteral("111"), QStringLiteral("K 1"), QStringLiteral("ID-A"), {}};
    const CustomerSearchKey key2{
        QStringLiteral("222"), QStringLiteral("K1"), QStringLiteral("ID-B"), {}};
    const CustomerSearchKey noId{QStringLiteral("333"), QStringLiteral("K1"), {}, {}};
    const QString productKey = validProductKey();
    ASSERT_FALSE(productKey.isEmpty());
    struct Case {
        const char *name;
        QString copied;
        Scenario scenario;
        Tried by;
        QStringList log;
    };
    // Each case gives the copied text, what its scenario lets succeed, the try that should report
    // the hit, and the full call log. The tries run as customer keys, local search, ID code,
    // product key and order id, each only after the ones before it failed. The product-key try
    // runs only for a text that passes its check, as C0815 skips it.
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
         productKey,
         {},
         Tried::ProductKey,
         {u"local:" + productKey, u"id:" + productKey, u"key:" + productKey,
          u"shown:" + productKey}},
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
    // A fresh InputState, Recorder and monitor per case keep guards, gate and log apart; the clock
    // always reads 0.
    for (const Case &c : cases) {
        InputState ctx;
        Recorder rec(c.scenario);
        ClipboardMonitor monitor(ctx, rec, rec, rec, [] { return std::int64_t(0); });
        const auto r = change(monitor, text(c.copied));
        EXPECT_EQ(r.by, c.by) << c.name;
        // Tried::None is the only result without a hit.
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
    // 398 characters is the longest text searched and 399 the shortest skipped; empty text, a
    // clipboard without text and text that cleans to nothing are not searched, which shows as an
    // empty log.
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
        Recorder rec(s);
        // Built without a clock argument.
        ClipboardMonitor monitor(ctx, rec, rec, rec);
        change(monitor, c.clip);
        EXPECT_EQ(!rec.log.isEmpty(), c.searched) << c.clip.text.size();
    }
}

TEST(ClipboardMonitor, GuardsIgnoreAndOnceGuardIsClearedByTheChangeItSwallows)
{
    InputState ctx;
    Scenario s{.localHits = {QStringLiteral("4711")}};
    Recorder rec(s);
    ClipboardMonitor monitor(ctx, rec, rec, rec);
    auto searched = [&](const ClipboardSnapshot &clip, bool enabled = true) {
        return !change(monitor, clip, enabled).ignored;
    };

    // The program's own copy: never searched, and a pending once-guard survives it.
    ctx.DontReactOnClipboardOnce = true;
    EXPECT_FALSE(searched(ClipboardSnapshot{true, true, QStringLiteral("4711")}));
    EXPECT_TRUE(ctx.DontReactOnClipboardOnce);
    // Ctrl+C in an input field: that copy is swallowed, the next one is searched.
    EXPECT_FALSE(searched(text(QStringLiteral("4711"))));
    EXPECT_FALSE(ctx.DontReactOnClipboardOnce);
    EXPECT_TRUE(searched(text(QStringLiteral("4711"))));

    // DontReactOnClipboard holds for every change until it is cleared, unlike the once-guard.
    ctx.DontReactOnClipboard = true;
    EXPECT_FALSE(searched(text(QStringLiteral("4711"))));
    EXPECT_FALSE(searched(text(QStringLiteral("4711"))));
    ctx.DontReactOnClipboard = false;

    ctx.DontReactOnClipboardOnce = true;
    // A change while disabled is not searched but still uses up a pending once-guard.
    EXPECT_FALSE(searched(text(QStringLiteral("4711")), /*enabled*/ false)); // a modal dialog
    EXPECT_FALSE(ctx.DontReactOnClipboardOnce);

    // With monitoring off nothing is searched; switched back on, the same text is searched again.
    monitor.setMonitoring(false);
    EXPECT_FALSE(searched(text(QStringLiteral("4711"))));
    monitor.setMonitoring(true);
    EXPECT_TRUE(searched(text(QStringLiteral("4711"))));
    // Only the two changes reported as not ignored reached the local search.
    EXPECT_EQ(rec.log.count(QStringLiteral("local:4711")), 2);
}

TEST(ClipboardMonitor, ActionsRunAtMostOncePerTickOfTheSecondTimer)
{
    InputState ctx;
    Scenario s{.localHits = {QStringLiteral("4711")}};
    Recorder rec(s);
    std::int64_t now = 10'000;
    // The clock reads now, which each step sets before its change.
    ClipboardMonitor monitor(ctx, rec, rec, rec, [&now] { return now; });
    // The gate starts open.
    EXPECT_TRUE(ctx.ClipboardTriggered);

    // time, copied text, hit, actions run
    struct Step {
        std::int64_t at;
        const char *copied;
        bool hit;
        bool actions;
    };
    // A tick reopens the gate for one hit only: 11100 finds it closed again after the hit at
    // 11000, and 12600 still finds it open from the tick at 12000.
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
        const auto r = change(monitor, text(QString::fromLatin1(step.copied)));
        EXPECT_EQ(r.hit, step.hit) << step.at;
        EXPECT_EQ(r.runActions, step.actions) << step.at;
        // After a hit the gate is closed whether or not actions ran; only a miss leaves it open.
        EXPECT_EQ(ctx.ClipboardTriggered, !step.hit) << step.at;
    }
}

// What a service resolves is reported, and its actions run, only once the answer is shown; the
// tries go on in their order as the answers come.
TEST(ClipboardMonitor, OnlineTriesReportWhenTheServiceHasAnswered)
{
    const QString key = validProductKey();
    struct Case {
        QString copied;
        int answers; // requests answered before the result comes
        Tried by;
        QStringList log;
    };
    // The product key waits for the ID-code answer and then the key search, the order id waits for
    // the ID-code answer and then the order lookup, and an ID-code hit needs only its own answer.
    const Case cases[] = {
        {key,
         2,
         Tried::ProductKey,
         {u"local:" + key, u"id:" + key, u"key:" + key, u"shown:" + key}},
        {QStringLiteral("C77"),
         2,
         Tried::OrderId,
         {QStringLiteral("local:C77"), QStringLiteral("id:C77"), QStringLiteral("order?C77"),
          QStringLiteral("order:C77>555")}},
        {QStringLiteral("QL-1"),
         1,
         Tried::IdCode,
         {QStringLiteral("local:QL-1"), QStringLiteral("id:QL-1"), QStringLiteral("hideOrderId")}},
    };
    for (const Case &c : cases) {
        InputState ctx;
        const Scenario s{.idCodeHits = {QStringLiteral("QL-1")},
                         .orderIds = {QStringLiteral("C77")},
                         .serviceWaits = true};
        Recorder rec(s);
        ClipboardMonitor monitor(ctx, rec, rec, rec, [] { return std::int64_t(0); });
        std::optional<ClipboardMonitor::Result> out;
        monitor.onClipboardChanged(text(c.copied), true,
                                   [&](const ClipboardMonitor::Result &r) { out = r; });
        // Before each answer no result is reported and ClipboardTriggered is still true, since the
        // gate is touched only when the result comes.
        for (int i = 0; i < c.answers; ++i) {
            EXPECT_FALSE(out.has_value()) << qPrintable(c.copied) << " before answer " << i;
            EXPECT_TRUE(ctx.ClipboardTriggered); // the gate is untouched while it waits
            rec.answerNext();
        }
        ASSERT_TRUE(out.has_value()) << qPrintable(c.copied);
        EXPECT_EQ(out->by, c.by) << qPrintable(c.copied);
        // Once reported, an online hit runs its actions because the clock at 0 found the gate
        // open.
        EXPECT_TRUE(out->runActions) << qPrintable(c.copied);
        EXPECT_EQ(rec.log, c.log) << qPrintable(rec.log.join(u" | "));
    }
}

TEST(ClipboardMonitor, ActionTableOrderAndGroupMarks)
{
    ClipboardActionChecks checks;
    // With nothing checked, doNothing is true, no group is marked and the ordered list is empty.
    EXPECT_TRUE(checks.doNothing());
    EXPECT_FALSE(checks.copyBackGroup() || checks.directlyOpenGroup() || checks.addToGroup());
    EXPECT_TRUE(checks.ordered().empty());

    using A = ClipboardAction;
    // Checks are set in a scattered order; ordered() returns them in the table's own order, which
    // puts PR_Outlookmailtableline before PR_Outlookfullinfo and AT_Partslist after both, apart
    // from AT_ShippingDate.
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
    // One checked entry is enough to mark its group.
    EXPECT_TRUE(checks.copyBackGroup() && checks.directlyOpenGroup() && checks.addToGroup());

    // For AT_Partslist the action name and the settings key differ in one letter's case, while
    // CB_PartNotypeDesignation keeps its name as its key.
    EXPECT_EQ(clipboardActionName(A::AT_Partslist), u"AT_Partslist");
    EXPECT_EQ(clipboardActionSettingName(A::AT_Partslist), u"AT_PartsList");
    EXPECT_EQ(clipboardActionSettingName(A::CB_PartNotypeDesignation), u"CB_PartNotypeDesignation");
}
