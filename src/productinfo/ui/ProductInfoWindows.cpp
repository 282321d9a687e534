#include "ProductInfoWindows.h"

TExportForm::TExportForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ExportForm"));
}

TFormCADPreview::TFormCADPreview(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormCADPreview"));
}

TExportFormMulit::TExportFormMulit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportFormMulit"));
}

TDrillTempForm::TDrillTempForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DrillTempForm"));
}
