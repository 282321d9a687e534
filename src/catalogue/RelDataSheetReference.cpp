/*
 * Maps a configured QLVX type code onto its reference type through a fixed sequence of
 * replacements and suffix removals, and returns the new code. Later steps see the output of
 * earlier ones, so the order of the steps decides the result.
 */
#include "RelDataSheetReference.h"

#include "MatchText.h"

#include <QStringList>

namespace {
// Every pattern, in turn and ignoring case, becomes `to`.
void rep(QString &t, const QStringList &patterns, const QString &to)
{
    t = MatchText::ReplaceAll(t, patterns, QStringList(patterns.size(), to));
}
bool endsWith(const QString &t, QStringView s)
{
    return t.endsWith(s, Qt::CaseInsensitive);
}
} // namespace

QString RelDataSheetReferenceType(const QString &configuredType)
{
    QString t = configuredType;
    rep(t, {"QLVX-SK"}, "QLVX-LK");
    rep(t, {"QLVX-S"}, "QLVX-L");
    // A trailing "-S" is set aside here and appended again at the very end, so the ending checks
    // below work on the code in front of it.
    const bool sEnding = endsWith(t, u"-S");
    if (sEnding)
        t.chop(2);
    // Decided after the series renaming above, so a "QLVX-SK" input counts as a K variant; these
    // contains checks are case-sensitive.
    const bool kVariant = t.contains(u"QLVX-LK") || t.contains(u"QLVX-BK");
    if (t.contains(u"T1"))
        rep(t, {"-ZH-", "-ZS-", "-ZY-", "-ZT-"}, "-T-");
    // Example: "…-H-…" becomes "…-T-…"; the A, R and M forms below fold the same way into AT, RT
    // and MT.
    rep(t, {"-H-", "-S-", "-Y-"}, "-T-");
    rep(t, {"-AH-", "-AS-", "-AY-"}, "-AT-");
    rep(t, {"-RH-", "-RS-", "-RY-"}, "-RT-");
    rep(t, {"-MH-", "-MS-", "-MY-"}, "-MT-");
    // These options vanish entirely, leaving a single dash between the neighbouring parts.
    rep(t, {"-U-", "-QN-"}, "-");
    // The port mappings depend on the size text in the code; "10A-" does not contain "10-", so
    // only the first block applies to it.
    if (t.contains(u"10A-"))
        rep(t, {"-Q3-", "-Q4-", "-T532-"}, "-M3-");
    if (t.contains(u"10-")) {
        rep(t, {"-Q4H-", "-Q6H-", "-T316H-", "-T14H-", "-T516H-"}, "-M7-");
        rep(t, {"-Q3-", "-Q4-", "-Q6-", "-T18-", "-T532-", "-T316-", "-T14-"}, "-M5-");
    }
    if (t.contains(u"14-"))
        rep(t, {"-Q4-", "-Q6-", "-Q8-", "-T14-", "-T516H-"}, "-G18-");
    if (t.contains(u"18-"))
        rep(t, {"-Q6-", "-Q8-", "-Q10-", "-T14-", "-T38-", "-T516-"}, "-G14-");
    rep(t, {"R-"}, "-");
    rep(t, {"RL-"}, "L-");
    // A trailing "R" is dropped first; the "RL" check then sees the code as it stands after that
    // chop.
    if (endsWith(t, u"R"))
        t.chop(1);
    if (endsWith(t, u"RL"))
        t.chop(2);
    // Non-K codes: a listed prefix followed by one of the listed pairs becomes "1P3", or "1P1"
    // with R3 or C1; e.g. "4K6" gives "1P3". K variants fold their dash-prefixed sizes to "-1"
    // instead.
    if (!kVariant) {
        for (const char *p : {"1A", "2A", "3A", "17", "1", "4", "5"}) {
            const QString q = QString::fromLatin1(p);
            QStringList to3;
            for (const char *s : {"H2", "H3", "K6", "K7", "K8", "K9", "L1", "L2", "L3", "L4", "R1",
                                  "R8", "S2", "S3"})
                to3 << q + QString::fromLatin1(s);
            rep(t, to3, "1P3");
            rep(t, {q + "R3", q + "C1"}, "1P1");
        }
    } else {
        rep(t, {"-1A", "-2A", "-3A", "-17", "-4", "-5"}, "-1");
    }
    const char *const shortened[][2] = {{"P1RL", "P1"}, {"P3RL", "P3"}, {"T1RL", "T1"},
                                        {"K6RL", "K6"}, {"P1L", "P1"},  {"P3L", "P3"},
                                        {"T1L", "T1"},  {"K6L", "K6"}};
    for (const auto &[from, to] : shortened)
        rep(t, {QString::fromLatin1(from)}, QString::fromLatin1(to));
    // Each ending is tested once, in list order: for "…-C1-W1", "-W1" is removed but "-C1" stays,
    // because "-C1" was tested earlier.
    for (const char *e :
         {"-C1",  "-C2",  "-C3", "-C4", "-D",  "-D3", "-D4",  "-D5",  "-DL",  "-DL3",
          "-DL4", "-DL5", "-E3", "-E4", "-E6", "-E7", "-EL3", "-EL4", "-N1",  "-N2",
          "-N3",  "-N4",  "-N5", "-N6", "-N7", "-N8", "-WS1", "-WS2", "-WS3", "-WS4",
          "-S1",  "-S2",  "-S3", "-S4", "-W1", "-W2", "-W3",  "-W4"})
        if (endsWith(t, QString::fromLatin1(e)))
            t.chop(qsizetype(qstrlen(e)));
    if (sEnding)
        t += QStringLiteral("-S");
    return t;
}
