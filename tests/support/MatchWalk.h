#pragma once

#include "catalogue/Matcher.h"

#include <QString>
#include <QStringView>

#include <cstring>
#include <vector>

class ProductList;

// The matching passes as linear walks over the rows in list order, as the program searched
// before its index: the reference the indexed search is compared with, in tests and benchmarks.
// A walk is made for one list order; make a new one after a sort.
class MatchWalk {
public:
    explicit MatchWalk(const ProductList &list);

    MatchResult find(const MatchRequest &request) const;
    int FindMatchCodeInProductList(QString &text) const;
    // First row (any kind) with the part number; -1 when none.
    int indexOfPartNo(QStringView partNo) const;
    int FindItemInProductList(QStringView text) const;

private:
    // Compact columns of the rows in list order, which keep each walk inside the cache.
    struct Column {
        std::vector<quint64> head; // first four code units
        std::vector<qint32> len;
        std::vector<const QChar *> data;

        static quint64 pack(QStringView s);
        void add(QStringView s);
        bool equals(std::size_t pos, QStringView t, quint64 tHead) const
        {
            return head[pos] == tHead && len[pos] == t.size() && tailEquals(pos, t);
        }
        bool startsWith(std::size_t pos, QStringView t, quint64 tHead, quint64 mask) const
        {
            return (head[pos] & mask) == tHead && len[pos] >= t.size() && tailEquals(pos, t);
        }

    private:
        bool tailEquals(std::size_t pos, QStringView t) const
        {
            return t.size() <= 4 || std::memcmp(data[pos] + 4, t.data() + 4,
                                                std::size_t(t.size() - 4) * sizeof(QChar)) == 0;
        }
    };
    enum Flag : quint8 { Accessory = 1, EmptyType = 2, StrokeTemplate = 4 };
    struct Template {
        std::size_t pos;
        QString head, tail;
    };

    bool skipped(std::size_t p, bool typePass) const;
    MatchResult numberPasses(const MatchRequest &rq, const QString &text) const;
    MatchResult typePasses(const MatchRequest &rq, const QString &input) const;

    const ProductList &m_list;
    std::vector<int> m_row; // row at each list position
    std::vector<quint8> m_flags;
    Column m_partNo, m_type, m_typeMatchCode;
    std::vector<QString> m_matchCodes, m_partNos, m_types;
    std::vector<Template> m_templates;
    std::vector<int> m_templateAt; // template of a list position, -1 for none
};
