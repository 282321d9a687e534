/*
 * Builds three shell windows: a splash that also catches early keystrokes, the settings dialog
 * that copies values between Options/StoredCredentials and its form, and the new-version dialog.
 * The splash buffers copies of key events until takeKeys names a receiving widget, and after that
 * forwards them at once. TSettings is filled by showValues and read back by applyValues; showEvent
 * runs FormShow so the dependent controls match their checkboxes each time it opens, and fitTo and
 * setKeyringUnavailable reshape it for the running mode. The drawn picture and the centring helper
 * are shared by the splash and the new-version dialog, which only builds and lays out its widgets.
 */
#include "ShellWindows.h"

#include "foundation/ui/controls/LnkLabel.h"
#include "shell/Installation.h"
#include "shell/Options.h"
#include "shell/StoredCredentials.h"
#include "ui_Settings.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
// The splash picture: drawn, so that no image file has to travel with the program.
QPixmap splashPicture()
{
    // The picture is 256 by 256 pixels: a rounded square inset by 48 on each side (48 + 160 + 48 =
    // 256) with centred bold text on a white ground; the new-version dialog scales the same pixmap
    // down to 48 by 48.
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

// In the middle of the screen's work area, and whole on it where it fits.
void centreOnScreen(QWidget &w, const QScreen *screen)
{
    // Without a screen the widget stays where it is.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // QRect::center rounds toward the top-left, so on a 1920-pixel-wide area starting at 0 the
    // centre is x 959 and a 600-wide window starts at 659.
    QPoint at = area.center() - QPoint(w.width() / 2, w.height() / 2);
    // The right-edge bound is applied first and the left-edge bound last, so a window wider than
    // the area keeps its left edge visible: a 2000-wide window on that area gives 959 - 1000 =
    // -41, then min(-41, 1920 - 2000 = -80) = -80, then max(0, -80) = 0.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - w.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - w.height())));
    w.move(at);
}

} // namespace

// The window flags make it a borderless, always-on-top splash; the white palette with auto-fill
// paints the whole widget, not only the labels.
TSplashScreen::TSplashScreen(const QString &dealerName, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // Picture, version label and dealer label stack from top to bottom; LabelVersion is left empty
    // here for the caller to fill.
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
    // Plain text, so a dealer name with markup characters is shown literally; an empty name leaves
    // an empty line.
    LabelTest->setTextFormat(Qt::PlainText);
    LabelTest->setText(dealerName);
    // adjustSize must run before centring, because centreOnScreen uses the widget's current width
    // and height.
    adjustSize();
    centreOnScreen(*this, QGuiApplication::primaryScreen());
}

TSplashScreen::~TSplashScreen() = default;

bool TSplashScreen::event(QEvent *e)
{
    // A code typed as soon as the program starts reaches the splash while it has the keyboard:
    // kept until the main window can take the keys, then passed on to it. The desktop may still
    // give the splash a key or two after it was hidden: those go to the main window's field with
    // the focus, not to its window, whose function keys the program has just seen here.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        // The event handed in belongs to Qt and ends with this dispatch, so a copy is kept; until
        // takeKeys names a receiver every press and release is buffered in arrival order.
        std::unique_ptr<QKeyEvent> key(static_cast<QKeyEvent *>(e)->clone());
        // m_passOn is a QPointer: once its receiver is destroyed it reads null, and keys are
        // buffered again instead of being sent to a deleted widget.
        if (!m_passOn)
            m_keys.push_back(std::move(key));
        else if (QWidget *to = m_passOn->focusWidget() ? m_passOn->focusWidget() : m_passOn.data())
            QCoreApplication::sendEvent(to, key.get());
        // Returning true consumes both key event types, so the splash itself never acts on a key.
        return true;
    }
    return QWidget::event(e);
}

// Setting the receiver first means any key arriving after this call is forwarded rather than
// buffered; the exchange hands over the buffered keys in order and leaves m_keys empty. Passing
// null keeps the buffering going.
std::vector<std::unique_ptr<QKeyEvent>> TSplashScreen::takeKeys(QWidget *passOnTo)
{
    m_passOn = passOnTo;
    return std::exchange(m_keys, {});
}

// ui is created here and deleted in the destructor; the public control pointers below are copies
// of its members, valid as long as the dialog lives.
TSettings::TSettings(QWidget *parent) : QDialog(parent), ui(new Ui::TSettings)
{
    ui->setupUi(this);
    LabelWindowsLanguageID = ui->LabelWindowsLanguageID;
    LabelUserID = ui->LabelUserID;
    LanguageCB_Settings = ui->LanguageCB_Settings;
    OverwriteLanguage = ui->OverwriteLanguage;
    CBHTTPS = ui->CBHTTPS;
    connect(ui->ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->UseSAPConnection, &QCheckBox::toggled, this, &TSettings::UseSAPConnectionClick);
    connect(ui->OverwriteLanguage, &QCheckBox::toggled, this, &TSettings::OverwriteLanguageClick);
    // Only US, EU and WW are watched; RBLimited gets no filter, so pressing it never shows the
    // hint.
    for (QRadioButton *range : {ui->US, ui->EU, ui->WW})
        range->installEventFilter(this);
    // The restart hint shows on the press of a range button; its line is kept free while it is
    // hidden, so nothing below moves under the pointer when it appears.
    QSizePolicy hint = ui->LabelHint->sizePolicy();
    hint.setRetainSizeWhenHidden(true);
    ui->LabelHint->setSizePolicy(hint);
}

TSettings::~TSettings()
{
    delete ui;
}

// Returning the base result lets the press go on to the button, so it is still checked as usual.
bool TSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Any press on a range button, also on the one already checked: the part-number table
    // changes only with a restart.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == ui->US || watched == ui->EU || watched == ui->WW))
        ui->LabelHint->show();
    return QDialog::eventFilter(watched, event);
}

void TSettings::showEvent(QShowEvent *event)
{
    // FormShow runs before the base showEvent so the dependent controls already have their
    // visibility when the dialog first paints.
    FormShow();
    QDialog::showEvent(event);
}

void TSettings::FormShow()
{
    UseSAPConnectionClick();
    OverwriteLanguageClick();
}

// Each listed control is shown exactly while the checkbox is checked; the method is also connected
// to toggled, so the change follows a click at once.
void TSettings::UseSAPConnectionClick()
{
    const bool on = ui->UseSAPConnection->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->LabelSAPLanguage, ui->EditSAPLanguage, ui->Label6, ui->ComboBoxSAPTransaction,
             ui->Label11, ui->EditWaitUntilReturn, ui->Label12, ui->Image1, ui->EditSAPDescription})
        w->setVisible(on);
}

void TSettings::OverwriteLanguageClick()
{
    // The language list can be used only while OverwriteLanguage is checked; its chosen index is
    // kept while it is disabled.
    ui->LanguageCB_Settings->setEnabled(ui->OverwriteLanguage->isChecked());
}

// Outside staff mode the listed controls are hidden whatever the checkbox says; in staff mode
// UseSAPConnectionClick reapplies the checkbox after all of them were made visible. Example: isZep
// true, basketHidden false and staffMode false hide the shop-link group, while staffMode true
// shows it.
void TSettings::fitTo(bool staffMode, bool isZep, bool basketHidden)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->GroupBoxSAPConnection, ui->Image1, ui->LabelSAPLanguage, ui->EditSAPLanguage,
             ui->EditSAPDescription, ui->Label6, ui->ComboBoxSAPTransaction, ui->UseSAPConnection})
        w->setVisible(staffMode);
    if (staffMode)
        UseSAPConnectionClick();
    ui->GroupBox_ShopLink->setVisible(!basketHidden && (staffMode || !isZep));
    adjustSize();
}

void TSettings::setKeyringUnavailable(bool unavailable)
{
    // The note appears only on the first call with unavailable true; m_keyringNoteShown then stays
    // set, so any later call, true or false, clears the text and hides the label.
    const bool show = unavailable && !m_keyringNoteShown;
    ui->LabelKeyringHint->setText(
        show ? tr("No password store of the desktop answered: the login stays\n"
                  "enciphered in the settings file, readable only by you.")
             : QString());
    ui->LabelKeyringHint->setVisible(show);
    m_keyringNoteShown = m_keyringNoteShown || show;
    adjustSize();
}

void TSettings::setUserDomain(const QString &label)
{
    ui->LabelUserDomain->setText(label);
}

void TSettings::showValues(const Options &o, const StoredCredentials &c)
{
    ui->CheckBoxStayOnTop->setChecked(o.flag(u"StayOnTopNew"));
    (o.flag(u"UseOLS") ? ui->RB_OLS : ui->RB_QDR)->setChecked(true);
    ui->EditUser->setText(c.olsUser);
    ui->EditPass->setText(c.olsPassword);
    ui->OverwriteLanguage->setChecked(o.flag(u"OverwriteLanguage2018_03"));
    const int language = o.integer(u"OverwriteLanguageIndex");
    // An index at or beyond the list's count leaves the list's current choice as it is.
    if (language < ui->LanguageCB_Settings->count())
        ui->LanguageCB_Settings->setCurrentIndex(language);
    // Limited checks RBLimited, a button that applyValues never reads back.
    switch (o.range()) {
    case Options::Range::EU:
        ui->EU->setChecked(true);
        break;
    case Options::Range::US:
        ui->US->setChecked(true);
        break;
    case Options::Range::WW:
        ui->WW->setChecked(true);
        break;
    case Options::Range::Limited:
        ui->RBLimited->setChecked(true);
        break;
    }
    ui->CheckBoxMatchcode->setChecked(o.flag(u"Matchcode"));
    ui->CBLiveIDCodeSearch->setChecked(o.flag(u"LiveIDSearch"));
    ui->UseSAPConnection->setChecked(o.flag(u"ShowSAP"));
    ui->EditSAPLanguage->setText(o.text(u"SAPLanguage"));
    ui->EditWaitUntilReturn->setText(o.text(u"WaitUntilReturn"));
    ui->EditSAPDescription->setText(o.text(u"SAPDescription"));
    ui->CBHTTPS->setChecked(o.flag(u"ForceHTTPS"));
    ui->CheckBoxButtonsWithText->setChecked(o.flag(u"ButtonsWithText"));
    ui->CheckBoxOutdatedProducts->setChecked(o.flag(u"OutDatedProducts"));
    ui->TRS_Copy->setChecked(o.flag(u"OTRS"));
    const QString placement = o.partsListPlacement();
    // Auto-exclusion would refuse to uncheck the checked button, so it is lifted button by button;
    // with a stored name that matches no button, all six end up unchecked.
    for (QRadioButton *b : placementButtons()) {
        b->setAutoExclusive(false); // none checked is a state of its own
        b->setChecked(b->objectName() == placement);
        b->setAutoExclusive(true);
    }
    ui->SpinEditMaxHistoryItems->setValue(o.integer(u"MaxHistoryItems"));
    ui->CBBrowser->setCurrentIndex(o.integer(u"Browser"));
    // The restart hint, once shown, stays until the restart it asks for.
}

QList<QRadioButton *> TSettings::placementButtons() const
{
    // The stored placement is the chosen button's name.
    return {ui->PL_TOP, ui->PL_BOTTOM, ui->PL_LEFT, ui->PL_RIGHT, ui->PL_NONE, ui->PL_INTEGRATED};
}

void TSettings::applyValues(Options &o, StoredCredentials &c) const
{
    o.setFlag(u"StayOnTopNew", ui->CheckBoxStayOnTop->isChecked());
    o.setFlag(u"UseOLS", ui->RB_OLS->isChecked());
    c.olsUser = ui->EditUser->text();
    c.olsPassword = ui->EditPass->text();
    o.setFlag(u"OverwriteLanguage2018_03", ui->OverwriteLanguage->isChecked());
    o.setInteger(u"OverwriteLanguageIndex", ui->LanguageCB_Settings->currentIndex());
    // With RBLimited, or no range button, checked, none of the three branches runs and the stored
    // range stays as it was.
    if (ui->EU->isChecked())
        o.setRange(Options::Range::EU);
    else if (ui->US->isChecked())
        o.setRange(Options::Range::US);
    else if (ui->WW->isChecked())
        o.setRange(Options::Range::WW);
    o.setFlag(u"Matchcode", ui->CheckBoxMatchcode->isChecked());
    o.setFlag(u"LiveIDSearch", ui->CBLiveIDCodeSearch->isChecked());
    o.setFlag(u"ShowSAP", ui->UseSAPConnection->isChecked());
    o.setText(u"SAPLanguage", ui->EditSAPLanguage->text());
    o.setText(u"WaitUntilReturn", ui->EditWaitUntilReturn->text());
    o.setText(u"SAPDescription", ui->EditSAPDescription->text());
    o.setFlag(u"ForceHTTPS", ui->CBHTTPS->isChecked());
    o.setFlag(u"ButtonsWithText", ui->CheckBoxButtonsWithText->isChecked());
    o.setFlag(u"OutDatedProducts", ui->CheckBoxOutdatedProducts->isChecked());
    o.setFlag(u"OTRS", ui->TRS_Copy->isChecked());
    // With no button checked, placement stays empty and the empty string is stored.
    QString placement;
    for (QRadioButton *b : placementButtons())
        if (b->isChecked())
            placement = b->objectName();
    o.setPartsListPlacement(placement);
    o.setInteger(u"MaxHistoryItems", ui->SpinEditMaxHistoryItems->value());
    o.setInteger(u"Browser", ui->CBBrowser->currentIndex());
}

// Not modal and kept on top; each widget is a named child, so other code reaches it through the
// public fields.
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

    // Makes a word-wrapped label parented to the dialog, bold when asked.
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
    // Image1 holds the splash picture scaled to 48 by 48.
    Image1 = label("Image1", QString());
    Image1->setPixmap(
        splashPicture().scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Label_Add_Info = label("Label_Add_Info",
                           QStringLiteral("There is a new version available for download"), true);
    InstVers = label("InstVers", QStringLiteral("Installed version:"));
    LabelVAlt = plain(label("LabelVAlt", QString(), true));
    NewVers = label("NewVers", QStringLiteral("New version:"));
    LabelVNeu = plain(label("LabelVNeu", QString(), true));
    // BtnAutoUpdate starts hidden; VersionCheckController's prepareAndShow decides whether it
    // appears.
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
    // The program-folder label is plain text too, so a path with markup characters is shown
    // literally.
    Label_my_File_Location = new TLnkLabel(this);
    Label_my_File_Location->setObjectName(QStringLiteral("Label_my_File_Location"));
    Label_my_File_Location->setTextFormat(Qt::PlainText);
    Label5 =
        label("Label5",
              QStringLiteral("Note: Make sure to close Kavro Orvanta before replacing the file."));
    Button3 = new QPushButton(QStringLiteral("OK"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);

    // The head row holds the picture, a two-column version grid whose second column takes the
    // spare width, and the update button pinned to the bottom; the framed instructions and the
    // closing button follow below it.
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

void TNewVersiondialog::setVisible(bool visible)
{
    // Each opening stands in the middle of the screen the program is on, wherever the main
    // window stands on it.
    if (visible && !isVisible()) {
        // Polishing and activating the layout first give the final size that centring needs; doing
        // this only on a change from hidden to visible leaves a window the user moved in place
        // while it stays open.
        ensurePolished();
        if (QLayout *l = layout())
            l->activate();
        // The parent's screen is preferred; without a parent the dialog's own screen is used.
        centreOnScreen(*this, parentWidget() ? parentWidget()->screen() : screen());
    }
    QDialog::setVisible(visible);
}

void TNewVersiondialog::showInstructions(bool on)
{
    // adjustSize after the toggle lets the window shrink to the short form or grow to hold the
    // instructions.
    Bevel1->setVisible(on);
    Button3->setVisible(on);
    adjustSize();
}
