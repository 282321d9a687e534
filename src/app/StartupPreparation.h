#pragma once

#include "catalogue/AddOnFiles.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/PackArchive.h"
#include "productinfo/Documents.h"

#include <QByteArray>
#include <QString>

#include <future>
#include <memory>

// The file work of the first activation, begun as soon as the main window's creation has read
// the options and the language, so that it is done or nearly so when the window shows: the
// per-user copy of the picture pack is brought up to date, the customer add-on files are read and
// the product list is made, each on a thread of its own; the packs beside the program and their
// data-sheet names are looked up at once (the pack registry belongs to the UI thread). The first
// activation takes each result that was made for the inputs it has then, and makes any other
// itself, so a folder or option changed in between still counts.
class StartupPreparation {
public:
    StartupPreparation(const QString &exeDir, const QString &appDir,
                       const AddOn::LoadOptions &addOn, PreparedRows rows);
    // Waits for the threads: they read nothing of the window.
    ~StartupPreparation();
    StartupPreparation(const StartupPreparation &) = delete;
    StartupPreparation &operator=(const StartupPreparation &) = delete;

    // Once the picture pack's copy is current, the pictures may read it.
    void waitForPicturePack();
    LocalPacks packs(const QString &exeDir) const;
    // "PDF.txt" of the catalogue-documents pack.
    PackResult<QByteArray> dataSheetNames(const LocalPacks &packs) const;
    std::shared_ptr<const AddOn::Data> addOnData(const AddOn::LoadOptions &options);
    // The rows made ahead; CatalogueView::FirstActivation checks what they were made for.
    PreparedRows rows();
    // The product list made ahead, once it is made; null when the tables could not be read.
    const ProductList *madeAhead();

private:
    void wait();

    QString m_exeDir;
    LocalPacks m_packs;
    PackResult<QByteArray> m_dataSheetNames;
    AddOn::LoadOptions m_addOnOptions;
    std::shared_ptr<const AddOn::Data> m_addOn;
    PreparedRows m_rows;
    std::future<void> m_work;
    std::future<void> m_picturePack;
};
