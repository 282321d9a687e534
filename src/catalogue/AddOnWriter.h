#pragma once

#include "catalogue/AddOnFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Changes to the customer add-on files made from the program: the search-key dialog's keys and
// filter ticks, and the encipher commands. Every change re-reads the file, keeps its byte-order
// mark, encoding and line ends, and replaces it atomically; a failure leaves it untouched.
namespace AddOn {

// A text file as lines, with what it takes to write it back the way it was.
struct TextLines {
    enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };
    Encoding encoding = Encoding::Ansi;
    bool bom = false;
    QByteArray lineEnd = "\r\n";
    bool finalLineEnd = true;
    QStringList lines;

    static TextLines fromBytes(QByteArrayView bytes);
    // nullopt when the text cannot be written in the file's encoding.
    std::optional<QByteArray> toBytes() const;
};

struct WriteResult {
    bool ok = false;
    QString error; // for the message to the user
};

// The line of a key, or an error when a field would break the file: line breaks anywhere, "=" or
// a leading "[" in the customer part number, ";" in any field but AddInfo4 (written as "|") and
// the link (percent-encoded).
std::optional<QString> searchKeyLine(TAddSearchKey key, QString *error);

// Writes a key into the search-key file at path: editing replaces the line whose name, inside the
// key section, is exactly editedCustPartNo; a new key is appended to the section.
WriteResult writeSearchKey(const QString &path, const TAddSearchKey &key,
                           const std::optional<QString> &editedCustPartNo);

// Makes partNo a member of a product filter (appended inside "[PartNumbers]") or removes every
// equal line there.
WriteResult setFilterMembership(const QString &path, const QString &partNo, bool member);

// The encipher commands.
enum class CipherMarker { CryptedX, DCryptedX, FCryptedX };
struct EncipherRequest {
    CipherMarker marker = CipherMarker::CryptedX;
    qint32 baseKey = 0; // the typed user or domain number, or the fixed key base
    qint32 infoKey = 0; // FCryptedX: the key of information lines (the dealer key in the
                        // dealer edition), else the base key
};
// The file's lines enciphered, or an error (already enciphered, no data section, an entry whose
// name is not a whole number). The marker line goes directly before the last data header.
std::optional<TextLines> encipherLines(TextLines text, const EncipherRequest &request,
                                       QString *error);
// Enciphers the file at path in place; no clear copy stays behind.
WriteResult encipherFile(const QString &path, const EncipherRequest &request);
// A typed user or domain number: four digits at most.
std::optional<qint32> parseKeyNumber(const QString &typed);

} // namespace AddOn
