#include "ProductInfoWindows.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

TFormCADPreview::TFormCADPreview(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormCADPreview"));
}

TDrillTempForm::TDrillTempForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DrillTempForm"));
    setWindowTitle(QStringLiteral("CAD"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    const auto picture = [this](const char *name, QStyle::StandardPixmap icon) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        return l;
    };
    Image1 = picture("Image1", QStyle::SP_FileDialogDetailedView);
    Image2 = picture("Image2", QStyle::SP_DesktopIcon);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CBDrillTemplate = new QRadioButton(QStringLiteral("Drill template"), this);
    CBDrillTemplate->setObjectName(QStringLiteral("CBDrillTemplate"));
    CBFullCAD = new QRadioButton(QStringLiteral("Full featured CAD model"), this);
    CBFullCAD->setObjectName(QStringLiteral("CBFullCAD"));
    CBFullCAD->setChecked(true);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Image1, 1, 0);
    grid->addWidget(Image2, 1, 1);
    grid->addWidget(CBDrillTemplate, 2, 0);
    grid->addWidget(CBFullCAD, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
}

bool TDrillTempForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Image1)
            CBDrillTemplate->setChecked(true);
        else if (watched == Image2)
            CBFullCAD->setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}
