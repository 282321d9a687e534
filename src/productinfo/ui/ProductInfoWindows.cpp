#include "ProductInfoWindows.h"

TFormCADPreview::TFormCADPreview(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormCADPreview"));
}

TDrillTempForm::TDrillTempForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DrillTempForm"));
}
