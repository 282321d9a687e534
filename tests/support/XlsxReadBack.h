#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// Reads an .xlsx back as a spreadsheet program would see it: unzips every member (minizip) and
// answers cells, styles, hyperlinks and picture anchors of the first sheet from the XML (pugixml).
class XlsxReadBack {
public:
    struct Cell {
        QString type; // the cell's "t": "s" shared string, "n"/"" number, "str" formula text
        QString text; // the value as shown (shared strings resolved)
        bool formula = false;
        int style = 0;
    };
    struct Link {
        QString ref;
        QString target;  // external address, empty for an internal one
        QString display; // the cell's text
    };
    struct Picture {
        int col = -1, row = -1;     // anchor's top-left cell, from 0
        int toCol = -1, toRow = -1; // bottom-right cell
        QString editAs;             // "oneCell", "twoCell", ...
        QByteArray bytes;           // the picture file
        QString file;               // its member name
    };

    bool open(const QString &fileName);
    QStringList members() const { return m_members.keys(); }
    QByteArray member(const QString &name) const { return m_members.value(name); }

    QString sheetName() const;
    // Cells by reference ("A1").
    QMap<QString, Cell> cells() const;
    QString text(const QString &ref) const { return cells().value(ref).text; }
    std::vector<Link> links() const;
    std::vector<Picture> pictures() const;
    // The fill colour ("FFRRGGBB") of a cell style, empty without fill.
    QString fillColour(int style) const;
    // Column widths by column (from 0) and row heights by row (from 0).
    QMap<int, double> columnWidths() const;
    QMap<int, double> rowHeights() const;
    QString autoFilter() const;

    static QString ref(int col, int row); // col and row from 0

private:
    QByteArray relsTarget(const QString &relsMember, const QString &id) const;

    QMap<QString, QByteArray> m_members;
};
