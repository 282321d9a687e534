/*
 * Builds two small windows for the product information: a stay-on-top 3D preview and a modal
 * choice between drill template and full model. The preview fills itself with an embedded browser
 * that WebBrowserCreate makes on demand and WebBrowserFree destroys. Two buttons float over the
 * page, and resizeEvent keeps both the page and the buttons in place. The dialog loads its
 * pictures the first time it is shown, and an event filter turns a click on a picture into the
 * matching radio choice.
 */
#include "productinfo/ui/ProductInfoWindows.h"

#include "foundation/ui/browser/EmbeddedBrowser.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

TFormCADPreview::TFormCADPreview(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormCADPreview"));
    setWindowTitle(QStringLiteral("3D"));
    resize(420, 480);
    ButtonUpdatePreview = new QPushButton(QStringLiteral("\u21bb"), this);
    ButtonUpdatePreview->setObjectName(QStringLiteral("ButtonUpdatePreview"));
    ButtonUpdatePreview->setFixedSize(32, 24);
    BtnAlign3DWindow = new QToolButton(this);
    BtnAlign3DWindow->setObjectName(QStringLiteral("BtnAlign3DWindow"));
    BtnAlign3DWindow->setCheckable(true);
    BtnAlign3DWindow->setAutoRaise(true);
    BtnAlign3DWindow->setFixedSize(24, 24);
    BtnAlign3DWindow->setText(QStringLiteral("\u21e4"));
    // The buttons get native windows now, before any browser exists, so raising them later can
    // stack them over the page's native window.
    ButtonUpdatePreview->setAttribute(Qt::WA_NativeWindow);
    BtnAlign3DWindow->setAttribute(Qt::WA_NativeWindow);
    placeButtons();
}

TFormCADPreview::~TFormCADPreview() = default;

bool TFormCADPreview::WebBrowserCreate()
{
    if (!m_browser) {
        m_browser = EmbeddedBrowser::create(this, QStringLiteral("CADPreview"));
        // If creation fails, m_browser stays null and the next call tries again.
        if (!m_browser)
            return false;
        m_browser->widget()->setGeometry(rect());
        m_browser->widget()->show();
        // The buttons lie on top of the page, which is another program's window embedded
        // once it is there: they have windows of their own and are raised above it.
        const auto raiseButtons = [this] {
            ButtonUpdatePreview->raise();
            BtnAlign3DWindow->raise();
        };
        raiseButtons();
        // Loading a page can change the stacking, so the buttons are raised again after every
        // load.
        connect(m_browser.get(), &EmbeddedBrowser::loadFinished, this, raiseButtons);
    }
    return true;
}

void TFormCADPreview::WebBrowserFree()
{
    // The next WebBrowserCreate call makes a new browser.
    m_browser.reset();
}

void TFormCADPreview::placeButtons()
{
    // With a width of 420, the 32-pixel button goes to x = 194 and the 24-pixel toggle to x = 394.
    ButtonUpdatePreview->move((width() - ButtonUpdatePreview->width()) / 2, 2);
    BtnAlign3DWindow->move(width() - BtnAlign3DWindow->width() - 2, 2);
}

void TFormCADPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page always covers the whole window.
    if (m_browser)
        m_browser->widget()->setGeometry(rect());
    placeButtons();
}

void TFormCADPreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Q_EMIT hidden();
}

TDrillTempForm::TDrillTempForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DrillTempForm"));
    setWindowTitle(QStringLiteral("CAD"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    const auto picture = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        // The dialog filters its own picture labels, and eventFilter maps their clicks to the
        // radio buttons.
        l->installEventFilter(this);
        return l;
    };
    Image1 = picture("Image1");
    Image2 = picture("Image2");
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CBDrillTemplate = new QRadioButton(QStringLiteral("Drill template"), this);
    CBDrillTemplate->setObjectName(QStringLiteral("CBDrillTemplate"));
    CBFullCAD = new QRadioButton(QStringLiteral("Full featured CAD model"), this);
    CBFullCAD->setObjectName(QStringLiteral("CBFullCAD"));
    // The full model is the choice before the first showing. The widgets are built only once, so
    // the last choice then stays.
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

void TDrillTempForm::setVisible(bool visible)
{
    // The pictures come from the icon theme, which is read when the dialog is first shown rather
    // than while the main window is made.
    if (visible && Image1->pixmap().isNull()) {
        Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
        Image2->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48));
    }
    QDialog::setVisible(visible);
}

bool TDrillTempForm::eventFilter(QObject *watched, QEvent *event)
{
    // Selection happens on release, not press. The event still goes on to the base filter, so
    // nothing is swallowed.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Image1)
            CBDrillTemplate->setChecked(true);
        else if (watched == Image2)
            CBFullCAD->setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}
