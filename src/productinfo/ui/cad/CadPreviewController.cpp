#include "productinfo/ui/cad/CadPreviewController.h"

#include "catalogue/CatalogueService.h"
#include "foundation/ui/browser/EmbeddedBrowser.h"
#include "productinfo/VKOrgBrowserUtils.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/MainLayout.h"
#include "shell/Options.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int kToggleWidth = 22;

// The toggle's caption stands on three short lines: 22 pixels take it, where the style would
// ask for a wider button than the photo beside it can spare.
class NarrowToggle : public QToolButton {
public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override
    {
        const QSize styled = QToolButton::sizeHint();
        const int text = fontMetrics().horizontalAdvance(QStringLiteral("3D")) + 4;
        return {qMax(kToggleWidth, text), styled.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};
} // namespace

CadPreviewController::CadPreviewController(QMainWindow &window, ProductInfoPanel &panel,
                                           const IdCodeFields &fields, QWidget &photoPanel,
                                           QWidget &photo, const CatalogueService &service,
                                           const SettingsStore *store, Options &options,
                                           const CadPreviewWindowSource &windows)
    : QObject(&window), m_window(window), m_panel(panel), m_fields(fields), m_subTop(&photoPanel),
      m_service(service), m_store(store), m_options(options), m_windows(windows)
{
    // A narrow toggle at the photo panel's right edge, outside its layout, so that it takes no
    // width from the panel's controls; it goes with the photo (the multi-selection hides both).
    ButtonCADPreview = new NarrowToggle(m_subTop);
    ButtonCADPreview->setObjectName(QStringLiteral("ButtonCADPreview"));
    ButtonCADPreview->setAutoRaise(true);
    updateCaption();
    // The photo beside it moves left by the toggle's width rather than lying under it, and
    // gives up as much of its least width, so the window's least width stays as it was.
    if (QLayout *layout = photoPanel.layout()) {
        const int w = ButtonCADPreview->sizeHint().width();
        QMargins m = layout->contentsMargins();
        m.setRight(m.right() + w);
        layout->setContentsMargins(m);
        photo.setMinimumWidth(qMax(0, photo.minimumWidth() - w));
    }
    m_subTop->installEventFilter(this);
    placeToggle();
    connect(ButtonCADPreview, &QToolButton::clicked, this,
            &CadPreviewController::ButtonCADPreviewClick);
    window.installEventFilter(this);
}

TFormCADPreview *CadPreviewController::form()
{
    if (m_form)
        return m_form;
    m_form = m_windows.previewWindow();
    if (!m_form) {
        m_ownForm = std::make_unique<TFormCADPreview>();
        m_form = m_ownForm.get();
    }
    // The stored place and docking; docked unless the user undocked it.
    const Options &o = m_options;
    m_form->BtnAlign3DWindow->setChecked(o.flag(u"3DWindowAlligned"));
    m_form->move(o.integer(u"Window3DPreviewLeft"), o.integer(u"Window3DPreviewTop"));
    m_form->resize(qMax(50, o.integer(u"Window3DPreviewWidth")),
                   qMax(50, o.integer(u"Window3DPreviewHeight")));
    m_form->installEventFilter(this);
    connect(m_form->ButtonUpdatePreview, &QPushButton::clicked, this,
            &CadPreviewController::ButtonUpdatePreviewClick);
    connect(m_form->BtnAlign3DWindow, &QToolButton::clicked, this,
            &CadPreviewController::BtnAlign3DWindowClick);
    connect(m_form, &TFormCADPreview::hidden, this, &CadPreviewController::updateCaption);
    return m_form;
}

CadPreview::Input CadPreviewController::input() const
{
    CadPreview::Input in;
    in.base = m_service.config().Protocol;
    in.LangReDir = m_panel.language.LangReDir;
    in.partNo = m_panel.shownText("LabelPartNo");
    const QToolButton *vistrel = m_panel.controls().BtnVistrel;
    in.vistrelVisible = !vistrel->isHidden();
    in.vistrelText = m_panel.orderIdButton().caption;
    in.id1 = m_fields.EditID1.text();
    in.id2 = m_fields.EditID2.text();
    in.id2Visible = m_fields.id2Shown();
    return in;
}

void CadPreviewController::updateCaption()
{
    const bool shown = m_form && m_form->isVisible();
    const QString arrow = shown ? QStringLiteral("\u25c4") : QStringLiteral("\u25ba");
    ButtonCADPreview->setText(arrow + u"\r\n3D\r\n" + arrow);
}

void CadPreviewController::ButtonCADPreviewClick()
{
    if (!embedded || !EmbeddedBrowser::isAvailable()) {
        // No embedded browser: the user's browser shows the page.
        openOutside(QUrl(CadPreview::address(input())));
        return;
    }
    TFormCADPreview *f = form();
    if (f->isVisible()) {
        f->hide();
        updateCaption();
        return;
    }
    if (!f->WebBrowser() && f->WebBrowserCreate()) {
        EmbeddedBrowser *b = f->WebBrowser();
        // The configurator's rules without a result address: only the maker's pages load inside.
        b->setNavigationRules(VKOrgBrowser::makerHosts(m_service.config().Protocol, m_store));
        connect(b, &EmbeddedBrowser::openOutside, this, &CadPreviewController::openOutside);
        connect(b, &EmbeddedBrowser::newWindowRequested, this, &CadPreviewController::openOutside);
        // Keys (arrows, zoom) go to the page once it is there.
        connect(b, &EmbeddedBrowser::loadFinished, f,
                [f] { f->WebBrowser()->widget()->setFocus(); });
        // A helper that cannot run leaves the page to the user's browser.
        connect(b, &EmbeddedBrowser::failed, this, [this, f] {
            f->hide();
            f->WebBrowserFree();
            openOutside(QUrl(CadPreview::address(input())));
        });
    }
    if (f->isMinimized())
        f->showNormal();
    f->show();
    // Back inside the work area of its screen when any part lies outside: a window half off
    // screen would hide its dock button at the right edge.
    if (const QScreen *s = f->screen())
        f->move(MainLayout::KeepFormOnScreen(f->frameGeometry(), s->availableGeometry()));
    updateCaption();
    AlignCADPreviewWindow();
    ButtonUpdatePreviewClick();
}

void CadPreviewController::ButtonUpdatePreviewClick()
{
    TFormCADPreview *f = form();
    const CadPreview::Input in = input();
    f->setWindowTitle(CadPreview::caption(in));
    if (f->WebBrowser())
        f->WebBrowser()->load(QUrl(CadPreview::address(in)));
}

void CadPreviewController::BtnAlign3DWindowClick()
{
    // The toggle flips its own state; the window follows it.
    m_options.setFlag(u"3DWindowAlligned", m_form->BtnAlign3DWindow->isChecked());
    AlignCADPreviewWindow();
}

void CadPreviewController::AlignCADPreviewWindow()
{
    if (!m_form || !m_form->isVisible() || !m_form->BtnAlign3DWindow->isChecked())
        return;
    const QRect main = m_window.frameGeometry();
    m_form->move(main.left() + main.width(), main.top());
}

void CadPreviewController::placeToggle()
{
    ButtonCADPreview->resize(ButtonCADPreview->sizeHint());
    // At the photo's outer edge, which is the left one right to left; the photo's row leaves the
    // room on that side.
    if (QLayout *layout = m_subTop->layout()) {
        QMargins m = layout->contentsMargins();
        const int outer = std::max(m.left(), m.right()), inner = std::min(m.left(), m.right());
        const bool rightToLeft = m_subTop->isRightToLeft();
        m.setLeft(rightToLeft ? outer : inner);
        m.setRight(rightToLeft ? inner : outer);
        if (m != layout->contentsMargins())
            layout->setContentsMargins(m);
    }
    const QRect place(m_subTop->width() - ButtonCADPreview->width() - 2, 2,
                      ButtonCADPreview->width(), ButtonCADPreview->height());
    ButtonCADPreview->move(
        QStyle::visualRect(m_subTop->layoutDirection(), m_subTop->rect(), place).topLeft());
    ButtonCADPreview->raise();
}

bool CadPreviewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_subTop &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        placeToggle();
    // Found by its type, not through m_form: the window may be in its destruction already, when
    // it is no longer a preview window and must not be treated as one.
    auto *form = qobject_cast<TFormCADPreview *>(watched);
    if (form && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        form->isVisible()) {
        Options &o = m_options;
        o.setInteger(u"Window3DPreviewLeft", form->x());
        o.setInteger(u"Window3DPreviewTop", form->y());
        o.setInteger(u"Window3DPreviewWidth", form->width());
        o.setInteger(u"Window3DPreviewHeight", form->height());
    }
    if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        AlignCADPreviewWindow();
    return QObject::eventFilter(watched, event);
}

void CadPreviewController::openOutside(const QUrl &url)
{
    VKOrgBrowser::openOutside(Launcher::instance(), url, m_panel.browser);
}
