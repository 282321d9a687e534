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

// Hard bounds for outside bytes. A row takes at least kMinRowBytes, so the row count is also
// checked against what is left; a single cell above kMaxTextBytes marks the stream as hostile.
constexpr qint32 kMaxRows = 1'000'000;
constexpr qint32 kMaxTextBytes = 1 << 20;
constexpr qint32 kMinRowBytes = 4 + 4 + 7 * 4 + 2 * 4 + 4 + 1 + 5;

struct ReadResult {
    bool ok = false;
    QString error; // why the bytes were refused; empty on success
    std::vector<PartsListRow> rows;
    std::optional<Widths> widths; // missing for an empty list: the view keeps its widths
};

QByteArray write(const std::vector<PartsListRow> &rows, const Widths &widths);
// Never throws and never returns a partial list: either every row is sound or ok is false.
ReadResult read(QByteArrayView bytes, const AddInfoLookup &lookup = {});

// Outside texts lose their control characters.
QString cleanCell(QString text);

} // namespace PartsListCodec
