#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The language table "ProgramStrings": 65 blocks of 233 lines, one block per interface language.
// The bytes are kept as they are (for the embedded table: in place, not copied) and a line is
// decoded when it is read.
class LanguageTable {
public:
    static constexpr int kBlocks = 65;
    static constexpr int kBlockSize = 233;
    static constexpr int kDefaultBlock = 10;

    // Checks the layout and indexes the lines; null with `error` set when the table is malformed.
    static std::unique_ptr<LanguageTable> fromBytes(const QByteArray &data,
                                                    QString *error = nullptr);
    // The table compiled into the program; null only when the build shipped a broken one.
    static const LanguageTable *embedded();

    int blockCount() const { return kBlocks; }
    int blockSize() const { return kBlockSize; }
    // Line k (0 to 232) of block b (0 to 64); empty outside those ranges.
    QString line(int block, int k) const;
    // Line 0 of every block, in block order: the entries of the language boxes.
    QStringList names() const;

private:
    LanguageTable() = default;
    struct Span {
        qsizetype offset;
        qsizetype length;
    };
    QByteArray m_data;
    std::vector<Span> m_lines;
};

// The texts of the block in force: line k of the current block, and the texts derived from a
// line that other features keep for later use.
class Texts {
public:
    Texts() = default;
    Texts(const LanguageTable *table, int block) : m_table(table), m_block(block) {}

    int block() const { return m_block; }
    bool isValid() const { return m_table != nullptr; }
    QString line(int k) const { return m_table ? m_table->line(m_block, k) : QString(); }
    QString operator[](int k) const { return line(k); }

    QString xStroke() const; // " Stroke length "
    QString Sorry_String() const { return line(40); }
    QString TextConfigure() const; // " Configure"
    QString TextItemsSelected() const { return line(150); }
    QString ShowPartsListHint() const { return line(133); }
    QString HidePartsListHint() const { return line(134); }
    QString OutdatedProductsDescription() const { return line(176); }
    QString Latest_Version_String() const { return line(41); }
    QString OnRequest() const { return line(116); }
    QString Country() const { return line(202); }

private:
    const LanguageTable *m_table = nullptr;
    int m_block = LanguageTable::kDefaultBlock;
};
