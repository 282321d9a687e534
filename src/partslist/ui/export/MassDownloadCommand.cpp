/*
 * Downloads the documents or pictures of the active list's rows into a folder the user picks. The
 * click gathers the language, hosts, look-up, web client and the local packs' settings. It then
 * asks ExportRun to confirm the rows' configurations when data sheets are to come from the web.
 * The continuation starts ListRuns' download, stores the folder to open at the end, and takes the
 * progress panel.
 */
#include "partslist/ui/export/MassDownloadCommand.h"

#include "foundation/ui/UserPrompts.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/export/ExportRun.h"
#include "productinfo/ConfiguredDataSheets.h"
#include "productinfo/PictureLoader.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"

MassDownloadCommand::MassDownloadCommand(ExportRun &run, ProductInfoPanel &panel,
                                         ListRowSources &sources, CatalogueService &service,
                                         WebClient &web, InterfaceLanguage &language)
    : m_run(run), m_panel(panel), m_sources(sources), m_service(service), m_web(web),
      m_language(language)
{
}

void MassDownloadCommand::MassDownloadClick(int tag)
{
    PartsListModel *model = m_run.activeModel();
    if (!model || model->rowCount() == 0 || m_run.runs().isRunning() || !m_run.progressPanelFree())
        return;
    const QString folder = m_run.prompts().chooseFolder({}, {});
    if (folder.isEmpty())
        return;
    DownloadEnvironment env;
    env.lang = m_language.state();
    env.hosts = m_panel.options.hosts;
    env.lookup = &m_run.lookup();
    env.web = &m_web;
    const LocalPacks packs = m_sources.documentPacks();
    env.isLocalDATAvailable = packs.isLocalDATAvailable();
    env.DAT_Filename = packs.DAT_Filename;
    if (PictureLoader *pictures = m_sources.pictures()) {
        env.isLocalPICAvailable = pictures->settings().isLocalPICAvailable;
        env.PIC_Filename = pictures->settings().PIC_Filename;
    }
    // The tag is the download menu entry's number, from 1 to 7.
    const DownloadKinds kinds = DownloadKinds::fromTag(tag);
    // Data sheets from the web are the configuration's own where the service confirms it; the
    // local pack holds the parts' sheets only.
    m_run.withConfirmedConfigurations(
        m_service, model->rows(), kinds.dataSheet && !env.isLocalDATAvailable,
        QStringLiteral("Download"),
        [this, model = QPointer(model), kinds, folder, env](const ConfirmedConfigurations &c) {
            DownloadEnvironment withConfirmed = env;
            withConfirmed.confirmed = c;
            // A list closed during the checks, or a download that will not start, ends here with
            // nothing taken and the commands still enabled.
            if (!model || !m_run.runs().startDownload(*model, kinds, folder, withConfirmed))
                return;
            m_run.showFolderAtEnd(folder);
            m_run.setRunning(true, QStringLiteral("Download"), model->rowCount());
        });
}
