#include "ClipboardAccess.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {
constexpr char documentStart[] = "<html><head></head><body><!--StartFragment-->";
constexpr char fragmentEnd[] = "<!--EndFragment-->";
constexpr char documentEnd[] = "</body></html>";
constexpr qsizetype descriptionSize = 105;
constexpr qsizetype startLength = sizeof(documentStart) - 1;
constexpr qsizetype endLength = sizeof(fragmentEnd) - 1 + sizeof(documentEnd) - 1;

// The marker names the process, so a copy made by a second running copy of the program is still
// searched here like any other program's.
QByteArray ownMarker()
{
    return QByteArray::number(QCoreApplication::applicationPid());
}

QByteArray tenDigits(qsizetype n)
{
    return QByteArray::number(qlonglong(n)).rightJustified(10, '0');
}
} // namespace

QByteArray FormatHTMLClipboardHeader(const QByteArray &fragmentUtf8)
{
    const qsizetype n = fragmentUtf8.size();
    const qsizetype startFragment = descriptionSize + startLength;
    QByteArray block;
    block.reserve(descriptionSize + startLength + n + endLength);
    block += "Version:0.9\r\nStartHTML:" + tenDigits(descriptionSize) +
             "\r\nEndHTML:" + tenDigits(startFragment + n + endLength) +
             "\r\nStartFragment:" + tenDigits(startFragment) +
             "\r\nEndFragment:" + tenDigits(startFragment + n) + "\r\n";
    Q_ASSERT(block.size() == descriptionSize);
    block += documentStart;
    block += fragmentUtf8;
    block += fragmentEnd;
    block += documentEnd;
    return block;
}

ClipboardSnapshot snapshotOf(const QMimeData *data)
{
    ClipboardSnapshot s;
    if (!data)
        return s;
    // Asked only when offered: reading a format another program does not offer still waits for
    // that program's answer, at every copy the watch sees.
    const QString own = QString::fromLatin1(ClipboardFormats::OwnMimeType);
    s.own = data->hasFormat(own) && data->data(own) == ownMarker();
    s.hasText = data->hasText();
    if (s.hasText)
        s.text = data->text();
    return s;
}

std::unique_ptr<QMimeData> makeOwnMimeData(const QString &text, const QByteArray &htmlFragmentUtf8)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    if (!htmlFragmentUtf8.isEmpty()) {
        // Desktop programs read text/html as a document: the part of the block between
        // StartHTML and EndHTML is exactly that.
        data->setData(QStringLiteral("text/html"),
                      FormatHTMLClipboardHeader(htmlFragmentUtf8).mid(descriptionSize));
    }
    data->setData(QString::fromLatin1(ClipboardFormats::OwnMimeType), ownMarker());
    return data;
}

std::unique_ptr<QMimeData> makePlainMimeData(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

std::unique_ptr<QMimeData> makeOwnImageData(const QImage &image)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(image);
    data->setData(QString::fromLatin1(ClipboardFormats::OwnMimeType), ownMarker());
    return data;
}

std::unique_ptr<QMimeData> makeOwnEmptyData()
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(ClipboardFormats::OwnMimeType), ownMarker());
    return data;
}

bool QtClipboardAccess::setMimeData(std::unique_ptr<QMimeData> data)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || !data)
        return false;
    const QMimeData *ours = data.get();
    clipboard->setMimeData(data.release());
    // The clipboard hands our own data back only when the system accepted us as its owner.
    return clipboard->mimeData() == ours;
}
