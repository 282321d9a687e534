#include "ShellWindows.h"

#include "shell/Installation.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The splash picture: drawn, so that no image file has to travel with the program.
QPixmap splashPicture()
{
    QPixmap pm(256, 256);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 91, 153));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(48, 48, 160, 160), 24, 24);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(56);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(48, 48, 160, 160), Qt::AlignCenter, QStringLiteral("OV"));
    return pm;
}
} // namespace

TSplashScreen::TSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(splashPicture());
    picture->setFixedSize(256, 256);
    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setAlignment(Qt::AlignRight);
    LabelTest = new QLabel(this);
    LabelTest->setObjectName(QStringLiteral("LabelTest"));
    LabelTest->setAlignment(Qt::AlignRight);
    layout->addWidget(picture);
    layout->addWidget(LabelVersion);
    layout->addWidget(LabelTest);
    // String 1000 names the dealer in a dealer edition; this build carries none.
    LabelTest->setText(QString());
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TSettings::TSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Settings"));
    auto *layout = new QFormLayout(this);
    LabelWindowsLanguageID = new QLabel(this);
    LabelWindowsLanguageID->setObjectName(QStringLiteral("LabelWindowsLanguageID"));
    LabelUserID = new QLabel(this);
    LabelUserID->setObjectName(QStringLiteral("LabelUserID"));
    layout->addRow(LabelWindowsLanguageID);
    layout->addRow(LabelUserID);
    OverwriteLanguage = new QCheckBox(this);
    OverwriteLanguage->setObjectName(QStringLiteral("OverwriteLanguage"));
    LanguageCB_Settings = new QComboBox(this);
    LanguageCB_Settings->setObjectName(QStringLiteral("LanguageCB_Settings"));
    CBHTTPS = new QCheckBox(QStringLiteral("HTTPS"), this);
    CBHTTPS->setObjectName(QStringLiteral("CBHTTPS"));
    CBHTTPS->setChecked(true);
    layout->addRow(OverwriteLanguage, LanguageCB_Settings);
    layout->addRow(CBHTTPS);
}

TNewVersiondialog::TNewVersiondialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewVersiondialog"));
}
