#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QImage;
class QMimeData;

// The one door to the system clipboard. A write the program's own clipboard monitor must pass over
// carries the private format below, so the monitor tells it from the user's copies: a copy that
// never reached the clipboard then cannot swallow the user's next one. Plain copies (addresses,
// lists for other programs) carry no mark and are searched like any other program's.
namespace ClipboardFormats {
inline constexpr char OwnMimeType[] = "application/x-orvanta-own";
} // namespace ClipboardFormats

// The "HTML Format" block of a UTF-8 fragment, without the terminating zero byte: a 105-byte
// description whose four offsets count bytes, the document around the fragment's markers.
QByteArray FormatHTMLClipboardHeader(const QByteArray &fragmentUtf8);

// What the monitor needs to know about one clipboard change.
struct ClipboardSnapshot {
    bool own = false;     // written by this program
    bool hasText = false; // text/plain present
    QString text;
};

ClipboardSnapshot snapshotOf(const QMimeData *data);

// Builds the data of one write: the text, and when the fragment is not empty the HTML document
// (text/html, the document part of the "HTML Format" block); always marked as the program's own.
std::unique_ptr<QMimeData> makeOwnMimeData(const QString &text, const QByteArray &htmlFragmentUtf8);

// The text alone, unmarked: the monitor searches it as if another program had copied it.
std::unique_ptr<QMimeData> makePlainMimeData(const QString &text);

// A picture (and no text), marked as the program's own.
std::unique_ptr<QMimeData> makeOwnImageData(const QImage &image);

// Nothing but the program's own mark: the clipboard emptied.
std::unique_ptr<QMimeData> makeOwnEmptyData();

class ClipboardAccess {
public:
    virtual ~ClipboardAccess() = default;
    // Replaces the clipboard's content; false when the system did not take it.
    virtual bool setMimeData(std::unique_ptr<QMimeData> data) = 0;
};

// The system clipboard of the running QGuiApplication.
class QtClipboardAccess : public ClipboardAccess {
public:
    bool setMimeData(std::unique_ptr<QMimeData> data) override;
};
