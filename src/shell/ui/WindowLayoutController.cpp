/*
 * Builds the zoom panel (label, minus, slider, plus) under the given parent and keeps the zoom in
 * the slider alone: the buttons step it, readSettings and writeSettings load and save it, and
 * every slider change updates the percentage label and emits zoomChanged. It also applies the
 * stay-on-top and text-under-icon choices to the windows, bars and menu items passed in.
 */
#include "WindowLayoutController.h"

#include "shell/MainLayout.h"
#include "shell/SettingsStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

WindowLayoutController::WindowLayoutController(QWidget *zoomParent, QObject *parent)
    : QObject(parent)
{
    PanelZoomMain = new QWidget(zoomParent);
    PanelZoomMain->setObjectName(QStringLiteral("PanelZoomMain"));
    auto *row = new QHBoxLayout(PanelZoomMain);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QToolButton(PanelZoomMain);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        return b;
    };
    ButtonZoomMinus = button("ButtonZoomMinus", QStringLiteral("-"));
    TrackBarZoom = new QSlider(Qt::Horizontal, PanelZoomMain);
    TrackBarZoom->setObjectName(QStringLiteral("TrackBarZoom"));
    TrackBarZoom->setRange(MainLayout::ZoomMin, MainLayout::ZoomMax);
    // This value is set before valueChanged is connected, so no signal goes out for it, and the
    // label's first text is set by hand at the end.
    TrackBarZoom->setValue(MainLayout::ZoomDefault);
    TrackBarZoom->setTickPosition(QSlider::NoTicks);
    // A page step of 1 makes a click on the groove move the slider by one position.
    TrackBarZoom->setPageStep(1);
    TrackBarZoom->setMinimumWidth(60);
    TrackBarZoom->setMaximumWidth(120);
    ButtonZoomPlus = button("ButtonZoomPlus", QStringLiteral("+"));
    LabelZoom = new QLabel(PanelZoomMain);
    LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
    // Room for the widest text, so the bar does not jump while zooming.
    LabelZoom->setMinimumWidth(LabelZoom->fontMetrics().horizontalAdvance(QStringLiteral("150%")) +
                               4);
    row->addWidget(LabelZoom);
    row->addWidget(ButtonZoomMinus);
    row->addWidget(TrackBarZoom);
    row->addWidget(ButtonZoomPlus);

    connect(ButtonZoomMinus, &QToolButton::clicked, this,
            &WindowLayoutController::ButtonZoomMinusClick);
    connect(ButtonZoomPlus, &QToolButton::clicked, this,
            &WindowLayoutController::ButtonZoomPlusClick);
    connect(TrackBarZoom, &QSlider::valueChanged, this, [this](int p) {
        // The slider value counts twelfths: 12 shows 100% and 18 shows 150%, and integer division
        // rounds down, so 13 shows 108%.
        LabelZoom->setText(QString::number(p * 100 / 12) + u'%');
        Q_EMIT zoomChanged(p);
    });
    LabelZoom->setText(QStringLiteral("100%"));
}

int WindowLayoutController::zoom() const
{
    return TrackBarZoom->value();
}

void WindowLayoutController::ButtonZoomPlusClick()
{
    // The next value comes from MainLayout::zoomStep; if it equals the current one, setValue emits
    // nothing.
    TrackBarZoom->setValue(MainLayout::zoomStep(zoom(), +1));
}

void WindowLayoutController::ButtonZoomMinusClick()
{
    TrackBarZoom->setValue(MainLayout::zoomStep(zoom(), -1));
}

void WindowLayoutController::readSettings(const SettingsStore &store)
{
    const int p = store.ReadInteger(QStringLiteral("ZoomFactor"), MainLayout::ZoomDefault);
    // The stored value passes through zoomStep with a step of 0 before it reaches the slider.
    const int clamped = MainLayout::zoomStep(p, 0);
    // setValue emits nothing when the value is unchanged, so in that case the signal is sent by
    // hand.
    if (clamped == zoom())
        Q_EMIT zoomChanged(clamped); // the lists still need their first sizes
    else
        TrackBarZoom->setValue(clamped);
}

void WindowLayoutController::writeSettings(SettingsStore &store) const
{
    store.WriteInteger(QStringLiteral("ZoomFactor"), zoom());
}

void WindowLayoutController::CheckBoxStayOnTopClick(bool on, const QList<QWidget *> &windows)
{
    for (QWidget *w : windows) {
        // Null entries and windows already in the requested state are skipped, so they are neither
        // hidden nor shown again.
        if (!w || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
            continue;
        // Changing a window flag hides the window; show it again as it was.
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (visible)
            w->show();
    }
}

void WindowLayoutController::CheckBoxButtonsWithTextClick(bool on, const QList<QWidget *> &bars,
                                                          const QList<QAction *> &menuItems)
{
    const Qt::ToolButtonStyle style = on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (QWidget *bar : bars) {
        if (!bar)
            continue;
        // Only direct children are visited, so buttons nested deeper keep their style.
        if (auto *toolBar = qobject_cast<QToolBar *>(bar))
            toolBar->setToolButtonStyle(style);
        // Buttons added as widgets do not follow the bar's style by themselves; a button without
        // a picture keeps its caption, having nothing else to show.
        for (QObject *child : bar->children())
            if (auto *b = qobject_cast<QToolButton *>(child); b && !b->icon().isNull())
                b->setToolButtonStyle(style);
    }
    for (QAction *a : menuItems) {
        if (!a)
            continue;
        // Each menu item becomes checkable and mirrors on, so its check mark shows the current
        // choice.
        a->setCheckable(true);
        a->setChecked(on);
    }
}
