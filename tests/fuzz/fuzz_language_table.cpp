// Mutated language tables: the loader either refuses them or every line of every block reads.
#include "shell/LanguageTable.h"
#include "support/LanguageTestTable.h"
#include "support/PrivateFolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

int main(int argc, char **argv)
{
    const PrivateFolders folders;
    QCoreApplication app(argc, argv);
    // Cell (b, k) gets CJK text when b + k is a multiple of 7, e.g. (3, 4), and accented Latin
    // text otherwise, so the loader meets multibyte lines.
    const QByteArray base = languageTestTable([](int b, int k) {
        return (b + k) % 7 ? QStringLiteral("Text %1/%2 äöü").arg(b).arg(k)
                           : QStringLiteral("漢字 – x");
    });
    std::mt19937 rng(20211015);
    QElapsedTimer timer;
    timer.start();
    int runs = 0, accepted = 0;
    // Ends after 5 s or 20000 runs.
    while (timer.elapsed() < 5000 && runs < 20000) {
        QByteArray data = base;
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const auto pos = qsizetype(rng() % quint32(data.size()));
            switch (rng() % 4) {
            case 0:
                data[pos] = char(rng());
                break;
            case 1:
                // Removes 0 to 63 bytes; a zero-length remove leaves the data unchanged.
                data.remove(pos, qsizetype(rng() % 64));
                break;
            case 2:
                data.insert(pos, QByteArray(int(rng() % 8), char(rng())));
                break;
            default:
                data.truncate(pos);
                break;
            }
        }
        ++runs;
        // Only a table the loader accepts is read; then every line of every block is fetched,
        // kBlocks × kBlockSize calls.
        if (const auto table = LanguageTable::fromBytes(data)) {
            ++accepted;
            for (int b = 0; b < LanguageTable::kBlocks; ++b)
                for (int k = 0; k < LanguageTable::kBlockSize; ++k)
                    (void)table->line(b, k);
        }
    }
    std::printf("%d mutated tables, %d accepted\n", runs, accepted);
    return 0;
}
