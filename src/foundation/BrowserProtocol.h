#pragma once

#include <QByteArray>
#include <QList>

// The lines the program and its browser helper (orvanta-web) exchange over the helper's standard
// input and output: a verb and its fields, separated by single spaces, each field
// percent-encoded so that spaces, line breaks and any other bytes pass unharmed.
namespace BrowserProtocol {

struct Message {
    QByteArray verb;
    QList<QByteArray> fields;
    // The i-th field decoded; empty when the line has fewer.
    QByteArray field(qsizetype i) const { return i < fields.size() ? fields[i] : QByteArray(); }
};

// One line, ending in '\n'.
QByteArray line(const QByteArray &verb, const QList<QByteArray> &fields = {});
// Takes every complete line off the front of `buffer`; a partial line stays for the next read.
QList<Message> take(QByteArray &buffer);

} // namespace BrowserProtocol
