#include "ShellWindows.h"

#include "foundation/ui/LnkLabel.h"
#include "shell/Installation.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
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

TNewVersiondialog::TNewVersiondialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NewVersiondialog"));
    setWindowTitle(QStringLiteral("New version available"));
    setModal(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumWidth(614);

    auto label = [this](const char *name, const QString &text, bool bold = false) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };
    // Versions come from a web answer: never read as markup.
    auto plain = [](QLabel *l) {
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    Image1 = label("Image1", QString());
    Image1->setPixmap(
        splashPicture().scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Label_Add_Info = label("Label_Add_Info",
                           QStringLiteral("There is a new version available for download"), true);
    InstVers = label("InstVers", QStringLiteral("Installed version:"));
    LabelVAlt = plain(label("LabelVAlt", QString(), true));
    NewVers = label("NewVers", QStringLiteral("New version:"));
    LabelVNeu = plain(label("LabelVNeu", QString(), true));
    BtnAutoUpdate = new QPushButton(QStringLiteral("OK"), this);
    BtnAutoUpdate->setObjectName(QStringLiteral("BtnAutoUpdate"));
    BtnAutoUpdate->hide();

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Label6 = label("Label6", QStringLiteral("Please proceed as following"), true);
    Label2 = label("Label2", QStringLiteral("1. Download new version from"));
    Label_Sharepoint =
        new TLnkLabel(QStringLiteral("Kavro Support and Downloads -> Orvanta Pro"), this);
    Label_Sharepoint->setObjectName(QStringLiteral("Label_Sharepoint"));
    Label3 = label("Label3", QStringLiteral("2. and replace here"));
    Label_my_File_Location = new TLnkLabel(this);
    Label_my_File_Location->setObjectName(QStringLiteral("Label_my_File_Location"));
    Label_my_File_Location->setTextFormat(Qt::PlainText);
    Label5 =
        label("Label5",
              QStringLiteral("Note: Make sure to close Kavro Orvanta before replacing the file."));
    Button3 = new QPushButton(QStringLiteral("OK"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);

    auto *head = new QHBoxLayout;
    head->addWidget(Image1, 0, Qt::AlignTop);
    auto *versions = new QGridLayout;
    versions->addWidget(Label_Add_Info, 0, 0, 1, 2);
    versions->addWidget(InstVers, 1, 0);
    versions->addWidget(LabelVAlt, 1, 1);
    versions->addWidget(NewVers, 2, 0);
    versions->addWidget(LabelVNeu, 2, 1);
    versions->setColumnStretch(1, 1);
    head->addLayout(versions, 1);
    head->addWidget(BtnAutoUpdate, 0, Qt::AlignBottom);

    auto *manual = new QVBoxLayout(Bevel1);
    manual->addWidget(Label6);
    manual->addWidget(Label2);
    manual->addWidget(Label_Sharepoint);
    manual->addWidget(Label3);
    manual->addWidget(Label_my_File_Location);
    manual->addWidget(Label5);

    auto *root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(Bevel1);
    root->addWidget(Button3, 0, Qt::AlignRight);
}

void TNewVersiondialog::showInstructions(bool on)
{
    Bevel1->setVisible(on);
    Button3->setVisible(on);
    adjustSize();
}
