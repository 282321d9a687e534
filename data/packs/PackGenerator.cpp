// Writes the synthetic release's packs beside the program: "202107.PIC" (photos, thumbnails and
// symbols, in several volumes), "202107.DAT" (data sheets, "<part number>.pdf") and "202107.CAT"
// ("PDF.txt" and the catalogue documents it names, each name + ".pdf").
//
// An ids line may name the product's part number as a fourth field: that product gets a data
// sheet. --pdf FILE gives the release's "PDF.txt" (line i: the documents of product i, two names
// separated by ";").
//
// Picture ids: by default product line i (1 to --products) has the photo and high-resolution
// photo id 100000 + i and the symbol id 200 + i % 40. Given --ids FILE, each line
// "SIG;PIC;SYM" of FILE names the ids of one product instead (empty fields are skipped), so the
// packs can follow the catalogue tables' own ids.
#include "foundation/ImageCodec.h"
#include "foundation/PackArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cstdio>

namespace {
struct Ids {
    QString sig;
    QString pic;
    QString sym;
    QString partNo; // has a data sheet
};

// Qt's string hash is seeded per process; the packs must come out the same on every build.
size_t stableHash(const QString &s, size_t salt)
{
    size_t h = 1469598103934665603ull ^ salt;
    for (QChar c : s) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

QColor colourFor(const QString &id, int salt)
{
    const size_t h = stableHash(id, static_cast<size_t>(salt));
    return QColor::fromHsv(static_cast<int>(h % 360), 90 + static_cast<int>(h / 360 % 120),
                           150 + static_cast<int>(h / 43200 % 90));
}

// A product photo: a body with a few details whose colours and shapes follow the id.
QImage drawPhoto(const QString &id, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const size_t h1 = stableHash(id, 7);
    QLinearGradient body(0, 0, w, h);
    body.setColorAt(0, colourFor(id, 1).lighter(130));
    body.setColorAt(1, colourFor(id, 1).darker(140));
    p.setBrush(body);
    p.setPen(QPen(Qt::darkGray, std::max(1, w / 80)));
    p.drawRoundedRect(QRectF(w * 0.15, h * 0.3, w * 0.7, h * 0.4), w * 0.05, w * 0.05);
    p.setBrush(colourFor(id, 2));
    const int ports = 1 + static_cast<int>(h1 % 4);
    for (int i = 0; i < ports; ++i)
        p.drawEllipse(
            QPointF(w * (0.25 + 0.5 * i / std::max(1, ports - 1 + (ports == 1))), h * 0.5),
            w * 0.05, w * 0.05);
    p.setBrush(Qt::lightGray);
    p.drawRect(QRectF(w * 0.05, h * 0.44, w * 0.1, h * 0.12));
    p.drawRect(QRectF(w * 0.85, h * 0.44, w * 0.1, h * 0.12));
    return img;
}

// A circuit symbol: black lines on white, a box with arrows and connections.
QImage drawSymbol(const QString &id, int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, std::max(1, size / 32)));
    const size_t h = stableHash(id, 11);
    const int boxes = 1 + static_cast<int>(h % 3);
    const qreal bw = size * 0.8 / boxes;
    for (int i = 0; i < boxes; ++i) {
        const QRectF r(size * 0.1 + i * bw, size * 0.3, bw, size * 0.4);
        p.drawRect(r);
        const bool up = (h >> i) & 1;
        p.drawLine(QPointF(r.center().x(), r.bottom() - 3), QPointF(r.center().x(), r.top() + 3));
        const qreal tip = up ? r.top() + 3 : r.bottom() - 3;
        const qreal dir = up ? 1 : -1;
        p.drawLine(QPointF(r.center().x(), tip), QPointF(r.center().x() - 3, tip + 5 * dir));
        p.drawLine(QPointF(r.center().x(), tip), QPointF(r.center().x() + 3, tip + 5 * dir));
    }
    p.drawLine(QPointF(size * 0.3, size * 0.7), QPointF(size * 0.3, size * 0.9));
    p.drawLine(QPointF(size * 0.7, size * 0.7), QPointF(size * 0.7, size * 0.9));
    return img;
}

// A one-page PDF with a title line, enough for a viewer to open.
QByteArray minimalPdf(const QByteArray &title)
{
    QByteArray safe = title;
    safe.replace('\\', "").replace('(', "").replace(')', "");
    const QByteArray stream = "BT /F1 18 Tf 72 720 Td (" + safe + ") Tj ET";
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
            "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QList<Ids> readIds(const QString &fileName, int products)
{
    QList<Ids> ids;
    if (!fileName.isEmpty()) {
        QFile f(fileName);
        if (f.open(QIODevice::ReadOnly)) {
            while (!f.atEnd()) {
                const QList<QByteArray> parts = f.readLine().trimmed().split(';');
                if (parts.size() >= 3)
                    ids.append({QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]),
                                QString::fromLatin1(parts[2]),
                                QString::fromLatin1(parts.value(3))});
            }
        }
    }
    if (ids.isEmpty())
        for (int i = 1; i <= products; ++i)
            ids.append({QString::number(100000 + i), QString::number(100000 + i),
                        QString::number(200 + i % 40), QString()});
    return ids;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString outDir = QStringLiteral(".");
    QString idsFile;
    QString pdfFile;
    QString release = QStringLiteral("202107");
    int products = 300;
    int catalogueProducts = 35936; // lines of "PDF.txt": one per catalogue product
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--out")
            outDir = args[i + 1];
        else if (args[i] == u"--ids")
            idsFile = args[i + 1];
        else if (args[i] == u"--release")
            release = args[i + 1];
        else if (args[i] == u"--products")
            products = args[i + 1].toInt();
        else if (args[i] == u"--pdf")
            pdfFile = args[i + 1];
        else if (args[i] == u"--catalogue-products")
            catalogueProducts = args[i + 1].toInt();
    }
    QDir().mkpath(outDir);
    const QString base = outDir + u'/' + release;
    const QList<Ids> ids = readIds(idsFile, products);

    PackWriter pic;
    pic.setExtensions(".png;.jpg");
    pic.setVolumeSize(1024 * 1024); // several volumes, as the large real pack has
    QSet<QString> photos, hiRes, symbols;
    for (const Ids &id : ids) {
        if (!id.sig.isEmpty() && !photos.contains(id.sig)) {
            photos.insert(id.sig);
            pic.addMember("SI1/" + id.sig.toLatin1() + ".png",
                          ImageCodec::encodePng(drawPhoto(id.sig, 120, 90)));
            pic.addMember("Si0/" + id.sig.toLatin1() + ".png",
                          ImageCodec::encodePng(drawPhoto(id.sig, 24, 24)));
        }
        if (!id.pic.isEmpty() && !hiRes.contains(id.pic)) {
            hiRes.insert(id.pic);
            pic.addMember("pic/" + id.pic.toLatin1() + ".jpg",
                          ImageCodec::encodeJpeg(drawPhoto(id.pic, 400, 300), 80));
        }
        if (!id.sym.isEmpty() && !symbols.contains(id.sym)) {
            symbols.insert(id.sym);
            pic.addMember("sym/" + id.sym.toLatin1() + ".png",
                          ImageCodec::encodePng(drawSymbol(id.sym, 48)));
            pic.addMember("Sy1/" + id.sym.toLatin1() + ".png",
                          ImageCodec::encodePng(drawSymbol(id.sym, 128)));
        }
    }

    // Data sheets of the products the ids name; without part numbers, of the first few lines.
    PackWriter dat;
    dat.setExtensions(".pdf");
    int sheets = 0;
    for (const Ids &id : ids)
        if (!id.partNo.isEmpty()) {
            ++sheets;
            dat.addMember(id.partNo.toLatin1() + ".pdf",
                          minimalPdf("Data sheet of product " + id.partNo.toLatin1()));
        }
    if (sheets == 0)
        for (int i = 1; i <= 12; ++i)
            dat.addMember(QByteArray::number(1000000 + i) + ".pdf",
                          minimalPdf("Data sheet of product " + QByteArray::number(i)));

    // The catalogue documents: "PDF.txt" and every document it names.
    PackWriter cat;
    cat.setExtensions(".txt;.pdf");
    QByteArray pdfList;
    if (QFile f(pdfFile); !pdfFile.isEmpty() && f.open(QIODevice::ReadOnly))
        pdfList = f.readAll();
    if (pdfList.isEmpty()) {
        pdfList = "PDF_\r\n";
        for (int i = 1; i <= catalogueProducts; ++i)
            pdfList += (i <= 12 ? "ds_" + QByteArray::number(i) : QByteArray()) + "\r\n";
    }
    cat.addMember("PDF.txt", pdfList);
    QSet<QByteArray> documents;
    const QList<QByteArray> lines = pdfList.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) // line 0 is the column's title
        for (QByteArray name : lines[i].split(';')) {
            name = name.simplified().replace(" ", "");
            if (!name.isEmpty() && !documents.contains(name)) {
                documents.insert(name);
                cat.addMember(name + ".pdf", minimalPdf("Catalogue document " + name));
            }
        }

    // Old volumes of an earlier run must not linger beside the new ones.
    for (int v = 1; v < 100; ++v)
        QFile::remove(VolumeFileName(base + ".PIC", v));
    if (!pic.write(base + ".PIC") || !dat.write(base + ".DAT") || !cat.write(base + ".CAT")) {
        std::fprintf(stderr, "cannot write the packs into %s\n", qPrintable(outDir));
        return 1;
    }
    return 0;
}
