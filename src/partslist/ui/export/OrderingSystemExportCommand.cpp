#include "partslist/ui/export/OrderingSystemExportCommand.h"

#include "foundation/FileUtils.h"
#include "foundation/ui/UserPrompts.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/export/ExportRun.h"

void OrderingSystemExportCommand::SAPXLS_ExportClick()
{
    PartsListModel *model = m_run.activeModel();
    if (!model || model->rowCount() == 0)
        return;
    // Written under the dialog's own name: it added the extension where none was typed, and its
    // overwrite question was about exactly this file.
    const QString path =
        m_run.prompts().saveFile({}, {}, QStringLiteral("Kavro SAP Import File (*.xls)"));
    if (path.isEmpty())
        return;
    if (!FileUtils::writeFileAtomically(path, PartsListFiles::orderingSystemFile(model->rows()),
                                        0644))
        m_run.error(QStringLiteral("Cannot write \"%1\".").arg(path));
}
