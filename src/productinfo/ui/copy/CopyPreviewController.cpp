/*
 * Shows, in the copy menus of the detail panel's labels, the text each item would copy, just
 * before the menu opens. At construction every label menu that the CopyController has built is
 * hooked once. On each aboutToShow the menu reads the panel's current values from the
 * CopyController and maps each item's object name to a command and argument. It then hides the
 * items with nothing to copy and writes a plain, shortened caption into the rest.
 */
#include "productinfo/ui/copy/CopyPreviewController.h"

#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
constexpr int kMaxCaptionWidth = 640; // pixels; longer previews are elided in the middle
} // namespace

CopyPreviewController::CopyPreviewController(QWidget &window, ProductInfoPanel &panel,
                                             CopyController &copies)
    : QObject(&window), m_window(window), m_panel(panel), m_copies(copies)
{
    setObjectName(QStringLiteral("CopyPreviewController"));
    attachMenus();
}

void CopyPreviewController::attachMenus()
{
    const PanelCopyMenus &m = m_copies.copyMenus();
    std::vector<QMenu *> menus{m.partNo, m.typeCode, m.description, m.quickData};
    menus.insert(menus.end(), m.addInfo.begin(), m.addInfo.end());
    for (QMenu *menu : menus) {
        // Null entries are menus that were never built. The "previewed" property stops a second
        // attachMenus call from connecting the same menu twice, which would run the preview twice
        // per opening.
        if (!menu || menu->property("previewed").toBool())
            continue;
        menu->setProperty("previewed", true);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { preview(*menu); });
    }
}

QString CopyPreviewController::copyHint() const
{
    // The copy-all button's tooltip becomes the leading word of every preview caption.
    return m_panel.controls().BtnCopyAll->toolTip();
}

QString CopyPreviewController::menuCaption(const QString &text, const QMenu &menu)
{
    // A tab would be read as the start of a shortcut text; "&" as a shortcut mark.
    QString shown = QString(text).replace(u'\t', QStringLiteral("  "));
    shown.remove(u'\r');
    shown.replace(u'\n', u' ');
    // Elision is measured with the menu's own font. Doubling "&" comes after it, so the measured
    // width is the width of the text the menu shows.
    shown = QFontMetrics(menu.font()).elidedText(shown, Qt::ElideMiddle, kMaxCaptionWidth);
    return shown.replace(u'&', QStringLiteral("&&"));
}

void CopyPreviewController::preview(QMenu &menu)
{
    const DetailValues v = m_copies.values();
    const QString hint = copyHint();
    const QString description = v.heading.description;
    const QString alternativeName = m_panel.options.addInfoDescription[3];
    int quickCount = 0;
    for (QAction *a : menu.actions()) {
        const auto command = CopyController::commandOfItem(a->objectName());
        if (!command)
            continue;
        const auto [cmd, argument] = *command;
        const QString text = CopyText::previewFor(cmd, v, argument);
        // The further products of a cross-reference row exist only in such a row.
        const bool extraProduct =
            cmd == TextCommand::Description && argument >= 2 && !description.contains(u'|');
        a->setVisible(!text.trimmed().isEmpty() && !extraProduct);
        if (!a->isVisible())
            continue;
        QString caption;
        // For example, quick data argument 3 with text "24 V" gives hint + " 3: '24 V'". Argument
        // 0 gives hint + " 1..N", where N is the number of quick data rows.
        if (cmd == TextCommand::Alternative && v.showAlternatives)
            caption = alternativeName + QStringLiteral(" %1: ").arg(argument) + text;
        else if (cmd == TextCommand::Description && description.contains(u'|'))
            caption = QStringLiteral("Show Kavro Product: '") + text + u'\'';
        else if (cmd == TextCommand::QuickData && argument >= 1) {
            // Counts only the visible row items; the loop below uses it to decide whether "All" is
            // shown.
            ++quickCount;
            caption =
                hint + u' ' + QString::number(argument) + QStringLiteral(": '") + text + u'\'';
        } else if (cmd == TextCommand::QuickData)
            caption = hint + QStringLiteral(" 1..") + QString::number(v.quickData.size());
        else
            caption = hint + QStringLiteral(": '") + text + u'\'';
        a->setText(menuCaption(caption, menu));
    }
    // "All" of the quick data sheet only where there is more than one row.
    for (QAction *a : menu.actions())
        if (a->objectName() == u"CopyQuickDataSheetAll")
            a->setVisible(quickCount > 1);
}
