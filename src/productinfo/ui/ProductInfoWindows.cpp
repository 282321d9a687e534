#include "ProductInfoWindows.h"

#include "foundation/ui/EmbeddedBrowser.h"

#include <QPushButton>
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
    placeButtons();
}

TFormCADPreview::~TFormCADPreview() = default;

bool TFormCADPreview::WebBrowserCreate()
{
    if (!m_browser) {
        m_browser = EmbeddedBrowser::create(this, QStringLiteral("CADPreview"));
        if (!m_browser)
            return false;
        m_browser->widget()->setGeometry(rect());
        m_browser->widget()->show();
        // The buttons lie on top of the page.
        ButtonUpdatePreview->raise();
        BtnAlign3DWindow->raise();
    }
    return true;
}

void TFormCADPreview::WebBrowserFree()
{
    m_browser.reset();
}

void TFormCADPreview::placeButtons()
{
    ButtonUpdatePreview->move((width() - ButtonUpdatePreview->width()) / 2, 2);
    BtnAlign3DWindow->move(width() - BtnAlign3DWindow->width() - 2, 2);
}

void TFormCADPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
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
}
