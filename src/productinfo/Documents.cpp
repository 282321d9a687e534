/*
 * Finds a release's local document packs and a part's online documents, and shapes the names used
 * for them. LocalPacks::find looks in a folder for the release's ".DAT" and ".CAT" files. The
 * Documents helpers split catalogue entries into pack member names, build download file names and
 * pick a fallback language. DocumentListQuery sends one GET to the catalogue service and hands the
 * XML answer to readDocumentList, which checks each document name with acceptableName before
 * turning it into an address.
 */
#include "Documents.h"

#include "catalogue/CatalogueService.h"
#include "foundation/TextUtils.h"
#include "foundation/WebClient.h"
#include "foundation/XmlAnswer.h"
#include "productinfo/LinkBuilder.h"

#include <QDir>
#include <QFileInfo>

LocalPacks LocalPacks::find(const QString &folder, const QString &release)
{
    LocalPacks p;
    const QDir dir(folder);
    // A pack name is set only when a regular file of that name exists; a missing file leaves the
    // name empty, which isLocalDATAvailable and isLocalCATAvailable read as absent.
    if (const QString dat = dir.filePath(release + QStringLiteral(".DAT")); QFileInfo(dat).isFile())
        p.DAT_Filename = dat;
    if (const QString cat = dir.filePath(release + QStringLiteral(".CAT")); QFileInfo(cat).isFile())
        p.CAT_Filename = cat;
    return p;
}

QString Documents::ExtractUrlFileName(const QString &text)
{
    // A forward slash wins over a backslash: "a\b/c" gives "c", but "a/b\c" gives "b\c".
    qsizetype at = text.lastIndexOf(u'/');
    if (at < 0)
        at = text.lastIndexOf(u'\\');
    return at < 0 ? text : text.mid(at + 1);
}

bool Documents::acceptableName(const QString &name)
{
    // This rejects absolute paths, any "..", schemes, query and fragment marks, and any colon,
    // which also excludes drive prefixes such as "C:".
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') ||
        name.contains(QLatin1String("..")) || name.contains(QLatin1String("://")) ||
        name.contains(u'?') || name.contains(u'#') || name.contains(u':'))
        return false;
    // Control characters below 0x20 and DEL also make a name unacceptable; an empty name was
    // already refused above.
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

QStringList Documents::localDocumentNames(const QByteArray &PDF_)
{
    QStringList names;
    // Only the first two ";"-separated parts are used. "A;B C" gives "A.pdf" and "BC.pdf": blanks,
    // tabs and line breaks are removed from the second part but not from the first.
    if (PDF_.contains(';')) {
        const QList<QByteArray> parts = PDF_.split(';');
        names << QString::fromLatin1(parts.value(0)) + QStringLiteral(".pdf");
        QByteArray second = parts.value(1);
        second.replace(' ', "").replace('\t', "").replace('\r', "").replace('\n', "");
        names << QString::fromLatin1(second) + QStringLiteral(".pdf");
    } else {
        names << QString::fromLatin1(PDF_) + QStringLiteral(".pdf");
    }
    return names;
}

QString Documents::fallbackLanguage(int languageIndex)
{
    return languageIndex >= 62 && languageIndex <= 64 ? QStringLiteral("zhcn")
                                                      : QStringLiteral("engb");
}

QString Documents::datasheetFileName(const QString &partNoShown, const QString &id1,
                                     const QString &designation, const QString &langxQarto,
                                     bool outdated)
{
    // The four parts are joined with single blanks and the language is upper-cased before
    // CleanFileName; the extension is added afterwards, outside the cleaned text.
    return TextUtils::CleanFileName(QString(partNoShown + u' ' + id1 + u' ' + designation + u' ' +
                                            langxQarto.toUpper())) +
           (outdated ? QStringLiteral(".html") : QStringLiteral(".pdf"));
}

Documents::DocumentList Documents::readDocumentList(const QString &xml, const QString &protocol,
                                                    const QString &langPortal,
                                                    const QString &langxQarto,
                                                    const QString &fallback)
{
    DocumentList found, spare;
    const XmlAnswer answer(xml);
    // The first match fills first, and every later match overwrites second, so with three matches
    // second holds the last one.
    const auto place = [](DocumentList &list, const QString &address) {
        if (list.first.isEmpty())
            list.first = address;
        else
            list.second = address;
    };
    const QString docs = QStringLiteral("/xQarto:Document/response/parts/part/docs/doc");
    // A part has a handful of documents; a huge answer is not read to its end.
    const qsizetype count = std::min<qsizetype>(answer.values(docs).size(), 200);
    // The XPath positions are 1-based, so i runs from 1 to count.
    for (qsizetype i = 1; i <= count; ++i) {
        const QString doc = u'(' + docs + QStringLiteral(")[%1]/@").arg(i);
        // The language is lower-cased before the comparison, so a match needs langxQarto and
        // fallback to be given in lower case.
        const QString lng = answer.value(doc + QStringLiteral("lngid")).toLower();
        const QString name = answer.value(doc + QStringLiteral("name"));
        // The name becomes part of an address on the service's host: nothing that leaves it.
        if (!acceptableName(name))
            continue;
        const QString address = LinkBuilder::ServiceDocumentLink(protocol, langPortal, name);
        if (lng == langxQarto)
            place(found, address);
        else if (lng == fallback)
            place(spare, address);
    }
    // The fallback pair is used only when no document in the user's language was found;
    // found.second is then still empty, because place always fills first before second.
    if (found.first.isEmpty()) {
        found.first = spare.first;
        if (found.second.isEmpty())
            found.second = spare.second;
    }
    return found;
}

void DocumentListQuery::GetDocumentList(const QString &partNo, const QString &fallback,
                                        std::function<void(const Documents::DocumentList &)> done)
{
    // The configuration is copied when the request is sent, so the answer is read with the
    // protocol and languages of that moment.
    const CatalogueServiceConfig c = m_service.config();
    m_service.client().sendAsync({"GET", m_service.documentListUrl(partNo), {}, {}},
                                 [c, fallback, done = std::move(done)](const WebResponse &r) {
                                     // A transport error or any non-200 status gives an empty
                                     // list.
                                     if (!r.error.isEmpty() || r.status != 200) {
                                         done({});
                                         return;
                                     }
                                     done(Documents::readDocumentList(QString::fromUtf8(r.body),
                                                                      c.Protocol, c.LangPortal,
                                                                      c.LangxQarto, fallback));
                                 });
}
