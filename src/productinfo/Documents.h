#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class CatalogueService;

// The local packs of the release: data sheets (".DAT", members "<part number>.pdf") and
// catalogue documents (".CAT", members named by "PDF.txt" + ".pdf").
struct LocalPacks {
    QString DAT_Filename;
    QString CAT_Filename;
    bool isLocalDATAvailable() const { return !DAT_Filename.isEmpty(); }
    bool isLocalCATAvailable() const { return !CAT_Filename.isEmpty(); }

    // The release's packs in folder, when they are there.
    static LocalPacks find(const QString &folder,
                           const QString &release = QStringLiteral("202107"));
};

namespace Documents {
// The part after the last "/", else after the last "\", else the whole text.
QString ExtractUrlFileName(const QString &text);
// A document name from the catalogue service may only be a relative path within its folder.
bool acceptableName(const QString &name);
// The pack members of a product's catalogue document entry: one name, or two separated by ";".
QStringList localDocumentNames(const QByteArray &PDF_);
// "zhcn" for the Chinese language entries 62 to 64, else "engb".
QString fallbackLanguage(int languageIndex);

// The proposed file name of a data-sheet download. The file server's page of an outdated product
// is HTML and is named so.
QString datasheetFileName(const QString &partNoShown, const QString &id1,
                          const QString &designation, const QString &langxQarto, bool outdated);

struct DocumentList {
    QString first, second;
};
// The document addresses of a document-list answer: those in the user's language, else those
// in the fallback language.
DocumentList readDocumentList(const QString &xml, const QString &protocol,
                              const QString &langPortal, const QString &langxQarto,
                              const QString &fallback);
} // namespace Documents

// Asks the catalogue service which documents a part has; one request per call, asynchronously.
class DocumentListQuery {
public:
    explicit DocumentListQuery(CatalogueService &service) : m_service(service) {}
    void GetDocumentList(const QString &partNo, const QString &fallback,
                         std::function<void(const Documents::DocumentList &)> done);

private:
    CatalogueService &m_service;
};
