/*
 * Spreads the add-on data read from a folder, whether read here or on another thread, over the
 * catalogue view, its product-list hooks and the search-key panel, then announces it. After that,
 * each start notice in the data is shown through the prompts.
 */
#include "AddOnController.h"

#include "catalogue/AddOnRows.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/SearchKeyPanel.h"
#include "foundation/ui/UserPrompts.h"

#include <QMessageBox>
#include <QWidget>

AddOnController::AddOnController(QWidget &window, CatalogueView &catalogue,
                                 SearchKeyPanel &searchKeys, UserPrompts &prompts)
    : QObject(&window), m_window(window), m_catalogue(catalogue), m_searchKeys(searchKeys),
      m_prompts(prompts)
{
    setObjectName(QStringLiteral("AddOnController"));
}

void AddOnController::load(const AddOn::LoadOptions &options)
{
    // Reading and applying run back to back on the calling thread. The result is wrapped as shared
    // and const, so every holder sees the same data.
    apply(std::make_shared<const AddOn::Data>(AddOn::load(options)), options.folder);
}

void AddOnController::apply(std::shared_ptr<const AddOn::Data> data, const QString &folder)
{
    m_data = data;
    m_catalogue.setAddOnData(data);
    // The hooks are built from the same data, and they are told whether a search-key file was
    // found.
    m_catalogue.addOnHooks = AddOn::makeProductListHooks(data, data->searchKeys.has_value());
    m_searchKeys.setup(data, folder);
    Q_EMIT loaded(m_data, data->searchKeys.has_value());
    for (const AddOn::Notice &n : data->notices)
        showNotice(n);
}

void AddOnController::showNotice(const AddOn::Notice &n)
{
    // Also in the log, for an administrator who looks after many desktops.
    qWarning("Start notice: %s", qPrintable(n.text));
    // A point-overflow notice asks with OK and Cancel; any other kind only informs with OK. The
    // answer is not read.
    const bool overflow = n.kind == AddOn::Notice::Kind::PointOverflow;
    m_prompts.notice(overflow ? QMessageBox::Question : QMessageBox::Information, n.title, n.text,
                     QString(), overflow ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                     Qt::WindowModal); // answered before the window is used again
}
