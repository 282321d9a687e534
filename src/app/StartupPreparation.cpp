/*
 * Runs add-on reading with row making, and the picture-pack update, on two threads begun in the
 * constructor, while packs and data-sheet names are read at once on the calling thread. Accessors
 * that read a thread's output wait for it first, and hand back the ready result only for the same
 * inputs, else do the work anew.
 */
#include "StartupPreparation.h"

#include "productinfo/PicturePack.h"

namespace {
PackResult<QByteArray> readDataSheetNames(const LocalPacks &packs)
{
    if (!packs.isLocalCATAvailable())
        return PackResult<QByteArray>::fail(PackError::ArchiveMissing);
    return LoadFileFromArchive(packs.CAT_Filename, QStringLiteral("PDF.txt"));
}
} // namespace

// m_dataSheetNames is read from m_packs, so m_packs must stay declared before it.
StartupPreparation::StartupPreparation(const QString &exeDir, const QString &appDir,
                                       const AddOn::LoadOptions &addOn, PreparedRows rows)
    : m_exeDir(exeDir), m_packs(LocalPacks::find(exeDir)),
      m_dataSheetNames(readDataSheetNames(m_packs)), m_addOnOptions(addOn), m_rows(std::move(rows))
{
    // The thread gets its own copy of the names and never reads m_dataSheetNames.
    const QByteArray names = m_dataSheetNames ? *m_dataSheetNames : QByteArray();
    m_work = std::async(std::launch::async, [this, names] {
        m_addOn = std::make_shared<const AddOn::Data>(AddOn::load(m_addOnOptions));
        CatalogueView::makeRows(m_rows, names, m_addOn);
    });
    // The pictures check the copy again when they are set up; by then it is current.
    m_picturePack = std::async(std::launch::async, [exeDir, appDir] {
        PicturePack::prepareLocalPack(exeDir, appDir, QStringLiteral("202107"));
    });
}

StartupPreparation::~StartupPreparation()
{
    // get() may rethrow what a thread threw; here that is swallowed.
    try {
        waitForPicturePack();
        wait();
    } catch (...) { // the start that would have reported it is over
    }
}

// get() rethrows the thread's exception and leaves the future invalid, so later calls return at
// once.
void StartupPreparation::wait()
{
    if (m_work.valid())
        m_work.get();
}

void StartupPreparation::waitForPicturePack()
{
    if (m_picturePack.valid())
        m_picturePack.get();
}

LocalPacks StartupPreparation::packs(const QString &exeDir) const
{
    return exeDir == m_exeDir ? m_packs : LocalPacks::find(exeDir);
}

PackResult<QByteArray> StartupPreparation::dataSheetNames(const LocalPacks &packs) const
{
    return packs.CAT_Filename == m_packs.CAT_Filename ? m_dataSheetNames
                                                      : readDataSheetNames(packs);
}

std::shared_ptr<const AddOn::Data> StartupPreparation::addOnData(const AddOn::LoadOptions &options)
{
    wait();
    if (options == m_addOnOptions)
        return m_addOn;
    return std::make_shared<const AddOn::Data>(AddOn::load(options));
}

PreparedRows StartupPreparation::rows()
{
    wait();
    return std::move(m_rows);
}

const ProductList *StartupPreparation::madeAhead()
{
    wait();
    return m_rows.list.get();
}
