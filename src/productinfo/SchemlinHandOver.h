#pragma once

#include "foundation/Launcher.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The XML parts list the circuit-diagram program takes, and its hand-over: the list is written
// into the private temporary folder and the chosen edition is started with the file's name as
// its one argument. Every value is XML-escaped: part numbers, type codes and customer part
// numbers come from customer files and must not be able to add attributes or markup.
namespace SchemlinHandOver {

// The shown product, as the detail panel's controls have it.
struct ShownProduct {
    QString quantity;                  // EditNo
    QString partNo;                    // LabelPartNo
    QString typeCode;                  // LabelTypeCode
    QString symbol;                    // SYM_ of the row
    QString kind;                      // BTN_ of the row
    QString stroke;                    // Edit_X
    QString id1, id2;                  // EditID1, EditID2
    std::optional<QString> custPartNo; // the customer search key chosen for the product
};
// One item line of the shown product (without "</item>").
QString shownItem(const ShownProduct &p);

// A row of a multi-selection; the customer key is the last one whose part number equals the
// row's, when the customer keys are shown.
struct ListProduct {
    QString partNo, typeCode, symbol;
    struct Key {
        QString id1, id2, custPartNo;
    };
    std::optional<Key> key;
};
QString listItem(const ListProduct &p);

// The whole file: header, each item line followed by "</item>", the closing line; CR LF after
// every line, UTF-8 without byte-order mark.
QByteArray partsList(const QStringList &itemLines);

// Writes the list under a new name ("~….tmp", mode 0600) in the private folder; empty on failure.
QString writeFile(const QByteArray &list);

struct Result {
    bool ok = false;
    QString file;    // the file handed over (kept: the program reads it after we return)
    QString message; // the warning to show; empty when started
};
// Writes the list and starts `program` (an absolute path) with the file name as its argument.
Result handOver(Launcher &launcher, const QString &program, const QByteArray &list);

} // namespace SchemlinHandOver
