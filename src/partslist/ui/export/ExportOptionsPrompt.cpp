/*
 * Runs the list window's export options dialog in one of two forms and turns its choices into the
 * records the exports take. askFullCopy sets up the copy form (Word and Outlook buttons,
 * header-row box, selection count) and reads the result into a FullCopyRequest. askSpreadsheet
 * shows again the controls the copy form hid and converts the choices with optionsFrom; when there
 * is no dialog it falls back to the settings read by storedOptions. Both forms relabel the photo,
 * drawing and symbol boxes with the main window's captions and place the dialog on the list window
 * before it runs modally through UserPrompts. handOnFullCopy passes a finished copy to
 * OfficeHandOver and reports the error or notice it returns.
 */
#include "partslist/ui/export/ExportOptionsPrompt.h"

#include "foundation/Launcher.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/UserPrompts.h"
#include "partslist/PartsListRow.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindowSource.h"
#include "productinfo/ExportOptions.h"
#include "productinfo/OfficeHandOver.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsStore.h"
#include "ui_ExportForm.h"

#include <QCheckBox>
#include <QPushButton>

using namespace PartsListColumn;

ExportOptionsPrompt::ExportOptionsPrompt(QWidget &window, const PartsListWindowSource &windows,
                                         const SettingsStore &store, InterfaceLanguage &language,
                                         UserPrompts &prompts)
    : m_window(window), m_windows(windows), m_store(store), m_language(language), m_prompts(prompts)
{
}

// Takes the caption of the main window's control named objectName; when that caption is empty, the
// given fallback (usually the box's current text) is kept.
QString ExportOptionsPrompt::caption(const char *objectName, const QString &fallback) const
{
    const QString text = NamedControls::caption(&m_window, QString::fromLatin1(objectName), false);
    return text.isEmpty() ? fallback : text;
}

// An empty language line falls back to the built-in UTF-8 text.
QString ExportOptionsPrompt::text(int line, const char *fallback) const
{
    const QString t = m_language.texts().line(line);
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

std::optional<QString> ExportOptionsPrompt::quickDataCaption() const
{
    if (TExportForm *dialog = m_windows.optionsDialog())
        return dialog->ui().CB_QuickData->text();
    return std::nullopt;
}

// Each flag is read under its settings name with the default shown beside it, so a store that
// holds nothing yields those defaults.
SpreadsheetOptions ExportOptionsPrompt::storedOptions(const SettingsStore &store)
{
    SpreadsheetOptions o;
    const SettingsStore *s = &store;
    auto flag = [s](const char *name, bool def) {
        return s->ReadBool(QString::fromLatin1(name), def);
    };
    o.photo = flag("ExpPhoto", false);
    o.drawing = flag("ExpDrw", true);
    o.symbol = flag("ExpSym", true);
    o.asLinks = flag("AsLinks", false);
    o.qrType = flag("QRCodeType", false);
    o.qrPartNo = flag("QRCodePartNo", false);
    o.multiLine = flag("MultiLine", false);
    o.quickData = flag("QuickData", false);
    o.quickDataSingleCell = flag("QuickDataSingleCell", false);
    o.qrLinks = flag("QRCode", false);
    o.typeLink = flag("TypeLink", true);
    o.lineNumbers = flag("WithLineNumbers", false);
    o.colourCodes = flag("ColourCodes", false);
    o.columns.clear();
    // Twenty export positions: position pos takes its column from "SortExp<pos>" (default pos) and
    // is kept only when that column is below LineNo and "Exp<pos>" is set. "Exp<pos>" defaults to
    // true for positions 0 to 4, so an empty store exports columns 0 to 4 in order.
    for (int pos = 0; pos < 20; ++pos) {
        const int column = s->ReadInteger(QStringLiteral("SortExp%1").arg(pos), pos);
        if (column >= 0 && column < LineNo &&
            s->ReadBool(QStringLiteral("Exp%1").arg(pos), pos < 5))
            o.columns.push_back(column);
    }
    // Twelve link flags, "ExpL0" to "ExpL11", each of which defaults to false.
    for (int k = 0; k < 12; ++k)
        o.links[std::size_t(k)] = s->ReadBool(QStringLiteral("ExpL%1").arg(k), false);
    return o;
}

// Copies the dialog's choices field by field; only the column list is filtered, keeping columns in
// the range from 0 up to LineNo.
SpreadsheetOptions ExportOptionsPrompt::optionsFrom(const ExportOptions &e)
{
    SpreadsheetOptions o;
    o.colourCodes = e.CB_ColourCodes;
    o.lineNumbers = e.CBWithLineNumbers;
    o.photo = e.CB_Photo;
    o.drawing = e.CB_Drawing;
    o.symbol = e.CB_Symbol;
    o.asLinks = e.CB_AsLinks;
    o.columns.clear();
    for (int column : e.checkedColumns())
        if (column >= 0 && column < LineNo)
            o.columns.push_back(column);
    o.multiLine = e.CBMultiLine;
    o.typeLink = e.CBTypeLink;
    o.qrType = e.CBQRCodeTypeWanted;
    o.qrPartNo = e.CBQRCodePartNoWanted;
    o.quickDataSingleCell = e.CB_QuickData_SingleCell;
    o.quickData = e.CB_QuickData;
    o.links = e.links;
    o.qrLinks = e.CBQRCodeLinksWanted;
    // Each extra-language row whose addLanguage is set adds the trimmed entry and the portal of
    // the language index chosen in that row.
    for (int row = 0; row < ExportOptions::ExtraLanguages; ++row) {
        if (!e.addLanguage[std::size_t(row)])
            continue;
        const int index = e.language(row);
        o.extraLanguages.push_back(
            {ExportOptions::languageEntry(index).trimmed(), ExportOptions::languagePortal(index)});
    }
    return o;
}

void ExportOptionsPrompt::placeOnListWindow(QWidget &dialog) const
{
    // Centred on the list window, docked or not, 80 pixels below its top.
    if (const TPartListForm *form = m_windows.listWindow())
        form->placeDialog(dialog);
}

std::optional<FullCopyRequest> ExportOptionsPrompt::askFullCopy(int rows, int selected,
                                                                const QString &copyCaption)
{
    TExportForm *dialog = m_windows.optionsDialog();
    if (!dialog)
        return std::nullopt;
    Ui::ExportForm &u = dialog->ui();
    // The copy form: Word and Outlook, a header row on request, no QR codes, no single-cell
    // quick data and no multi-line cells.
    u.ButtonOutlook->show();
    u.ButtonWord->show();
    u.CBWithTableHeader->show();
    // Hides the spreadsheet-only choices; askSpreadsheet shows them again.
    for (QWidget *w : std::initializer_list<QWidget *>{
             u.CBTypeLink, u.CB_QuickData_SingleCell, u.ImageNew, u.CBQRCodeLinksWanted,
             u.CBQRCodeTypeWanted, u.CBQRCodePartNoWanted, u.Image1, u.CBMultiLine, u.ImageQRCode})
        w->hide();
    // Quick data asks the web once per row: offered for short lists only.
    constexpr int kQuickDataRows = 100;
    // At 100 rows or more the box is hidden and the stored choice is cleared; at 99 rows it is
    // still offered.
    u.CB_QuickData->setVisible(rows < kQuickDataRows);
    if (rows >= kQuickDataRows)
        dialog->options().setQuickData(false);
    u.CBSelItemsOnly->show();
    // The selection box shows the count, e.g. "Current selection.. [3]" for three selected rows.
    u.CBSelItemsOnly->setText(text(198, "Current selection..") + u" [" + QString::number(selected) +
                              u']');
    dialog->setWindowTitle(copyCaption);
    u.ButtonOK->setText(copyCaption);
    dialog->centreButtons(false);
    // The captions are worked out once and reused for the box texts, the as-link tooltip and the
    // captions of the copy, e.g. "Photo + Drawing + Symbol as Link".
    const QString photo = caption("LabelPhoto", u.CB_Photo->text());
    const QString drawing = caption("LabelDrawing", u.CB_Drawing->text());
    const QString symbol = caption("LabelSymbol", u.CB_Symbol->text());
    u.CB_Photo->setText(photo);
    u.CB_Drawing->setText(drawing);
    u.CB_Symbol->setText(symbol);
    const QString asLinks = photo + u" + " + drawing + u" + " + symbol + u" as Link";
    u.CB_AsLinks->setToolTip(asLinks);
    u.ImageAsLink->setToolTip(asLinks);
    dialog->refresh();
    placeOnListWindow(*dialog);
    const int result = m_prompts.exec(*dialog);
    // Only OK, Word and Outlook continue; the result is kept as the destination, which
    // handOnFullCopy later compares with mrWord.
    if (result != mrOk && result != mrWord && result != mrOutlook)
        return std::nullopt;

    const ExportOptions &o = dialog->options();
    FullCopyRequest r;
    r.destination = result;
    // Quick data is checked against the row limit again, so a choice left set from an earlier
    // dialog cannot apply to a long list.
    r.quickData = o.CB_QuickData && rows < kQuickDataRows;
    PartsListCopies::FullCopyOptions &c = r.options;
    c.withTableHeader = o.CBWithTableHeader;
    c.withLineNumbers = o.CBWithLineNumbers;
    c.colourCodes = o.CB_ColourCodes;
    c.selectedOnly = o.CBSelItemsOnly;
    c.photo = o.CB_Photo;
    c.drawing = o.CB_Drawing;
    c.symbol = o.CB_Symbol;
    c.asLinks = o.CB_AsLinks;
    c.columns = o.checkedColumns();
    // Copies only as many link flags as both arrays hold.
    for (std::size_t k = 0; k < c.links.size() && k < o.links.size(); ++k)
        c.links[k] = o.links[k];
    // Each chosen extra language is labelled with the text of its checkbox in the dialog.
    const QCheckBox *languageBoxes[] = {u.CBAddLinkLanguage1, u.CBAddLinkLanguage2,
                                        u.CBAddLinkLanguage3, u.CBAddLinkLanguage4};
    for (int i = 0; i < ExportOptions::ExtraLanguages; ++i) {
        if (!o.addLanguage[std::size_t(i)])
            continue;
        const int index = o.language(i);
        c.languages.push_back({languageBoxes[i]->text(),
                               ExportOptions::languageEntry(index).trimmed(),
                               ExportOptions::languagePortal(index)});
    }
    c.photoCaption = photo;
    c.drawingCaption = drawing;
    c.symbolCaption = symbol;
    c.linksCaption = text(177, "Links");
    return r;
}

void ExportOptionsPrompt::handOnFullCopy(int destination, const QString &title, const QString &html,
                                         const QString &textCopy, bool withHeading)
{
    using Target = OfficeHandOver::Target;
    using Body = OfficeHandOver::Body;
    // Only mrWord goes to Word and every other destination goes to Outlook; withHeading selects a
    // body with or without the header row.
    const OfficeHandOver::Result r = OfficeHandOver::handOver(
        Launcher::instance(), destination == mrWord ? Target::Word : Target::Outlook, title, html,
        textCopy, withHeading ? Body::Table : Body::TableWithoutHeading);
    // A failure is shown as a warning; a success shows its notice only when the notice is not
    // empty.
    if (!r.ok)
        m_prompts.warning(QStringLiteral("Error"), r.message);
    else if (!r.notice.isEmpty())
        m_prompts.information(QStringLiteral("Information"), r.notice);
}

std::optional<SpreadsheetOptions> ExportOptionsPrompt::askSpreadsheet(const QString &title)
{
    // Without a dialog the stored options are returned, so this path never yields "cancelled".
    if (!m_windows.optionsDialog())
        return storedOptions(m_store);
    TExportForm &dialog = *m_windows.optionsDialog();
    Ui::ExportForm &u = dialog.ui();
    // The copy form may have been shown before.
    u.CB_QuickData->show();
    u.ImageQRCode->show();
    u.ButtonOK->setText(QStringLiteral("OK"));
    // The spreadsheet variant of the dialog: no Word or Outlook, the header row always written,
    // and the choices only the spreadsheet knows.
    u.ButtonOutlook->hide();
    u.ButtonWord->hide();
    u.CBWithTableHeader->hide();
    // Shows again every control that the copy form hid, including ImageQRCode, which was also
    // shown above.
    for (QWidget *w :
         std::initializer_list<QWidget *>{u.CBTypeLink, u.ImageQRCode, u.CB_QuickData_SingleCell,
                                          u.ImageNew, u.CBQRCodeLinksWanted, u.CBQRCodeTypeWanted,
                                          u.CBQRCodePartNoWanted, u.Image1, u.CBMultiLine})
        w->show();
    // The copy form calls this with false; the spreadsheet form passes true.
    dialog.centreButtons(true);
    // Named after the spreadsheet command once the list window has it.
    if (!title.isNull())
        dialog.setWindowTitle(title);
    u.CB_Photo->setText(caption("LabelPhoto", u.CB_Photo->text()));
    u.CB_Drawing->setText(caption("LabelDrawing", u.CB_Drawing->text()));
    u.CB_Symbol->setText(caption("LabelSymbol", u.CB_Symbol->text()));
    // Refreshed after all the texts are changed and before the dialog is placed and run.
    dialog.refresh();
    placeOnListWindow(dialog);
    // Esc and the close box give a result other than OK: no export.
    if (m_prompts.exec(dialog) != mrOk)
        return std::nullopt;
    // The record is built from the dialog's options only after OK.
    return optionsFrom(dialog.options());
}
