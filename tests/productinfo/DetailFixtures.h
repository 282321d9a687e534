#pragma once

#include "catalogue/ProductLookup.h"
#include "productinfo/ProductPanelState.h"
#include "shell/LanguageState.h"

#include <QColor>
#include <QMap>
#include <QSet>

#include <ostream>

// Readable failure output for Qt values.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << c.name().toStdString();
}

// A small catalogue for the panel and link tests: rows by part number, the part-number lists,
// and stroke templates written with "<X>" for the stroke.
class FakeLookup : public ProductLookup {
public:
    QMap<QString, TListData> rows;
    QMap<List, QSet<QString>> lists;
    QSet<QString> brimo;

    TListData &add(const QString &partNo, const QString &type, const QString &kind)
    {
        TListData r;
        r.PARTNO_ = partNo;
        r.TYPE_ = type;
        r.BTN_ = kind;
        r.SEG_ = kind.isEmpty() ? QStringLiteral("W") : kind;
        r.PACKINGUNIT_ = QStringLiteral("1");
        r.DESCRIPTION_ = QStringLiteral("Product ") + partNo;
        return rows[partNo] = r;
    }

    std::optional<TListData> GetDataForPartNo(const QString &partNo) const override
    {
        if (!rows.contains(partNo))
            return std::nullopt;
        return rows.value(partNo);
    }
    bool contains(List list, const QString &partNo) const override
    {
        return lists.value(list).contains(partNo);
    }
    QString InsertStrokeLength(const QString &type, const QString &stroke) const override
    {
        bool ok = false;
        stroke.toDouble(&ok);
        return ok ? QString(type).replace(QStringLiteral("<X>"), stroke) : type;
    }
    bool IsBrimoPartNo(const QString &partNo) const override { return brimo.contains(partNo); }
    QString GetRelDataSheetReference(const QString &, const QString &id1) const override
    {
        return QStringLiteral("REF-") + id1;
    }
};

// English (United Kingdom) with either portal generation.
inline LanguageState ukLanguage(bool zep)
{
    LanguageState l = englishPanelLanguage(QDate(2021, 7, 1));
    l.IS_ZEP = zep;
    return l;
}
