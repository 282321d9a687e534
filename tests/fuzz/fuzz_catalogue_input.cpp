// Robustness run for outside input reaching the catalogue: data-sheet lists and other tables read
// from packs (any bytes), and typed or copied text meeting the matching passes and stroke
// routines. Fixed seed, bounded number of rounds; it only has to finish without a fault.

#include "catalogue/Catalogue.h"
#include "catalogue/MatchText.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"
#include "catalogue/Stroke.h"
#include "support/CatalogueFixture.h"
#include "support/PrivateFolders.h"

#include <QCoreApplication>

#include <cstdio>
#include <random>

namespace {

// Returns a copy of the bytes with one to eight random edits: overwrite a byte, insert a byte (a
// carriage return one time in four), remove one to three bytes, or prepend one of two fixed byte
// prefixes.
QByteArray mutate(QByteArray bytes, std::mt19937 &rng)
{
    const int edits = int(rng() % 8) + 1;
    for (int e = 0; e < edits; ++e) {
        // On an empty array pos is 0, so insert and prepend still work, while the overwrite and
        // remove cases skip themselves.
        const std::size_t pos = bytes.isEmpty() ? 0 : rng() % std::size_t(bytes.size());
        switch (rng() % 4) {
        case 0:
            if (!bytes.isEmpty())
                bytes[qsizetype(pos)] = char(rng());
            break;
        case 1:
            bytes.insert(qsizetype(pos), char(rng() % 4 == 0 ? '\r' : rng()));
            break;
        case 2:
            if (!bytes.isEmpty())
                bytes.remove(qsizetype(pos), 1 + qsizetype(rng() % 3));
            break;
        default:
            bytes.prepend(rng() % 2 ? QByteArray("\xEF\xBB\xBF") : QByteArray("\xFF\xFE", 2));
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    const PrivateFolders folders;
    QCoreApplication app(argc, argv);
    // A fixed seed makes every run produce the same inputs, so a fault can be replayed.
    std::mt19937 rng(202107);
    const auto list = CatalogueFixture::list({{"5340", "QS-8"},
                                              {"534", "QS-6"},
                                              {"781", "DSBC-32-    -PPVA-N3", "X"},
                                              {"782", "EGC-80-P-    -", "X"},
                                              {"783", "MS6 LFR-1/4-D7"},
                                              {"784", "VAK-1,5-B"}});
    // Three table seeds of different shapes; each round mutates one of them, so the table reader
    // also meets damaged prefixes and line ends.
    const QList<QByteArray> seeds = {CatalogueFixture::utf8Table({"PDF_", "ds_a", "ds_b;ds_c", ""}),
                                     QByteArray("\xFF\xFE"
                                                "1\0;\0a\0\r\0\n\0",
                                                12),
                                     QByteArray("Material\r\n123\r\n")};
    // Typed-text seeds: catalogue-like codes, decimal commas, and hex and decimal strings at the
    // 32-bit integer limits for the number parsers.
    const QStringList texts = {"534",        "DSBC-32-100-PPVA-N3", "ms6 lfr",     "1,5",
                               "0x7FFFFFFF", "$FFFFFFFF",           "-2147483648", "EGC-80-P-12.5"};
    long rounds = 0;
    // rounds grows with round, so the printed count is 200000 whenever no early return happens.
    for (int round = 0; round < 200000; ++round, ++rounds) {
        const QByteArray bytes = mutate(seeds[qsizetype(rng() % std::size_t(seeds.size()))], rng);
        const TextTable t = TextTable::fromBytes(bytes);
        // i runs from -1 to count, so at() is called one below and one past the valid range, and
        // IndexOf gets whatever those calls return.
        for (qsizetype i = -1; i <= t.count(); ++i)
            (void)t.IndexOf(t.at(i));

        QString text = texts[qsizetype(rng() % std::size_t(texts.size()))];
        // The text is mutated as UTF-8 bytes and decoded again, so broken sequences reach the
        // matcher as whatever QString::fromUtf8 makes of them.
        const QByteArray raw = mutate(text.toUtf8(), rng);
        text = QString::fromUtf8(raw);
        MatchRequest rq;
        rq.text = text;
        rq.FromClipboard = rng() % 2;
        rq.matchCodeOption = rng() % 2;
        const MatchResult r = Matcher::find(*list, rq);
        // The one result checked: a returned row must lie below the list size, or the run ends
        // with status 1.
        if (r.row >= list->size())
            return 1;
        // A copy goes to the in-out call, so text reaches the later calls unchanged whatever that
        // call does with its argument.
        QString inOut = text;
        (void)Matcher::FindMatchCodeInProductList(*list, inOut);
        (void)Stroke::InsertStrokeLength(QStringLiteral("A-    -B"), text);
        (void)Stroke::GetXLengthFromType(text);
        (void)MatchText::TryStrToInt(text);
        (void)MatchText::TryStrToFloatDot(text);
        (void)list->FindItemInProductList(text);
    }
    std::printf("%ld rounds\n", rounds);
    return 0;
}
