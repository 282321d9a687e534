// Robustness run over the parts-list reader: valid streams mutated with a fixed seed (bytes
// flipped, counts overwritten, cut, spliced) must never crash, never read out of bounds and
// yield sound rows: all of them, or those before the damage with the reason.
#include "partslist/PartsListCodec.h"
#include "partslist/PartsListStore.h"
#include "support/PrivateFolders.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

QByteArray seedStream(std::mt19937 &rng)
{
    using namespace PartsListColumn;
    std::vector<PartsListRow> rows(rng() % 6);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i][Quantity] = QString::number(rng() % 100);
        rows[i][PartNo] = QString::number(rng());
        rows[i][Type] = QStringLiteral("Ü-%1 | x").arg(i);
        rows[i][Remarks] = QString(int(rng() % 40), QChar(u'r'));
        rows[i].links = {QStringLiteral("https://example.com"), bool(rng() % 2),
                         rng() % 2 ? 0xFFFFFFu : quint32(rng())};
    }
    PartsListCodec::Widths w;
    w.fill(25);
    return PartsListCodec::write(rows, w);
}

void mutate(QByteArray &b, std::mt19937 &rng)
{
    if (b.isEmpty())
        return;
    switch (rng() % 5) {
    case 0: // flip bytes
        for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k)
            b[qsizetype(rng() % b.size())] = char(rng());
        break;
    case 1: { // overwrite a 32-bit value with an edge value
        static const quint32 edges[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 20, 1000000, 54};
        if (b.size() >= 4) {
            const qsizetype at = qsizetype(rng() % (b.size() - 3));
            const quint32 v = edges[rng() % std::size(edges)];
            for (int i = 0; i < 4; ++i)
                b[at + i] = char((v >> (8 * i)) & 0xFF);
        }
        break;
    }
    case 2: // cut
        b.truncate(qsizetype(rng() % b.size()));
        break;
    case 3: { // splice a piece of itself
        const qsizetype from = qsizetype(rng() % b.size());
        b.insert(qsizetype(rng() % b.size()), b.mid(from, qsizetype(rng() % 64)));
        break;
    }
    default: // random tail
        for (int k = 0, n = int(rng() % 16); k < n; ++k)
            b.append(char(rng()));
    }
}

bool sound(const PartsListCodec::ReadResult &r)
{
    if (r.ok == !r.error.isEmpty() || (!r.ok && r.widths))
        return false;
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const PartsListRow &row = r.rows[i];
        if (row[PartsListColumn::LineNo] != QString::number(i + 1))
            return false;
        for (const QString &cell : row.cells)
            for (QChar c : cell)
                if (c.unicode() < 0x20)
                    return false;
        for (QChar c : row.links.ExternalDocumentationLink)
            if (c.unicode() < 0x20)
                return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const PrivateFolders folders;
    QCoreApplication app(argc, argv);
    std::mt19937 rng(20210701u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    PartsListStore store;
    long runs = 0;
    long accepted = 0;
    while (runs < 200000 && std::chrono::steady_clock::now() < deadline) {
        QByteArray b = seedStream(rng);
        for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k)
            mutate(b, rng);
        const auto r = PartsListCodec::read(b);
        if (!sound(r)) {
            std::fprintf(stderr, "unsound result for input %s\n", b.toHex().constData());
            return 1;
        }
        // The store takes the rows read, all of them or those before the damage.
        if (store.readStream(1, b) != r.ok || store.model(1)->rows() != r.rows) {
            std::fprintf(stderr, "the store holds other rows than were read\n");
            return 1;
        }
        accepted += r.ok ? 1 : 0;
        ++runs;
    }
    std::printf("%ld inputs, %ld accepted\n", runs, accepted);
    return 0;
}
