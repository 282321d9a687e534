#pragma once

#include "PartsListRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The stored form of one parts list, shared by ".OV+" files and the "PartsListStream<n>" values:
// a 32-bit row count, the rows, then the widths of columns 0 to 19. Numbers are 32-bit
// little-endian, texts a 32-bit byte count followed by UTF-8. Columns 8 to 10, 13 to 20 are not
// stored; reading rebuilds them.
namespace PartsListCodec {

constexpr int kStoredWidths = 20;
using Widths = std::array<qint32, kStoredWidths>;

// Hard bounds for outside bytes: a single cell above kMaxTextBytes marks the stream as damaged;
// a row takes at least kMinRowBytes, which bounds what is reserved for a stated row count.
constexpr qint32 kMaxTextBytes = 1 << 20;
constexpr qint32 kMinRowBytes = 4 + 4 + 7 * 4 + 2 * 4 + 4 + 1 + 5;

struct ReadResult {
    bool ok = false;
    QString error; // where the stream was damaged; empty on success
    // Every row read whole; for a damaged stream the rows before the damage.
    std::vector<PartsListRow> rows;
    // Missing for an empty list and for a damaged stream: the view keeps its widths.
    std::optional<Widths> widths;
};

QByteArray write(const std::vector<PartsListRow> &rows, const Widths &widths);
// Never throws. A damaged or truncated stream gives ok false with the rows read before the damage.
ReadResult read(QByteArrayView bytes, const AddInfoLookup &lookup = {});

// Outside texts lose their control characters.
QString cleanCell(QString text);

} // namespace PartsListCodec
