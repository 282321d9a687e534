/*
 * Maps the language table's numbered lines onto captions, tool tips, placeholder texts, column
 * headers and window properties of named controls. Two rule tables, one for the main window and
 * its dialogs and one for the parts-list windows, are built once. Each rule names a target, the
 * pieces its text is joined from and a condition. InterfaceTextWriter::apply walks a table in
 * order, skips rules whose condition fails, composes each text and records it under the target's
 * key before writing it, so later rules can copy it even when its control is missing. Controls are
 * found by object name through a per-window cache that apply clears first.
 */
#include "InterfaceTexts.h"

#include "foundation/ui/NamedControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVariant>

namespace {

using P = TextProperty;
using W = TextCondition;

// "Settings.ButtonOK" names a control of the settings dialog, "LabelPhoto" one of the main window,
// "Settings." the dialog itself.
TextTarget target(const char *path, P property, int column = -1)
{
    const QString p = QString::fromLatin1(path);
    // Splits at the first dot only: "PartListForm.MNU_Left" gives window "PartListForm" and object
    // "MNU_Left"; "Settings." gives an empty object, which find resolves to the window itself.
    const qsizetype dot = p.indexOf(u'.');
    // Without a dot the window name is empty, so such targets resolve only through a window added
    // under the empty name.
    if (dot < 0)
        return {QString(), p, property, column};
    return {p.left(dot), p.mid(dot + 1), property, column};
}
// clang-format off
TextTarget cap(const char *path) { return target(path, P::Caption); }
TextTarget hint(const char *path) { return target(path, P::Hint); }
TextTarget textHint(const char *path) { return target(path, P::TextHint); }
TextTarget field(const char *path) { return target(path, P::Field); }
// Column targets all point at the control named ProductList; the column is the header section
// passed unchanged to the view's model.
TextTarget colTitle(int n) { return {QString(), QStringLiteral("ProductList"), P::ColumnTitle, n}; }
TextTarget colHint(int n) { return {QString(), QStringLiteral("ProductList"), P::ColumnHint, n}; }

// Piece constructors: L takes language line k, S a fixed string, C the text the source target
// holds at the moment the piece is composed.
TextPiece L(int k) { return {TextPiece::Line, k, {}, {}}; }
TextPiece S(const QString &s) { return {TextPiece::Literal, 0, s, {}}; }
TextPiece S(const char *s) { return S(QString::fromUtf8(s)); }
TextPiece S(const QByteArray &s) { return S(QString::fromUtf8(s)); }
TextPiece C(const TextTarget &t) { return {TextPiece::Copy, 0, {}, t}; }
// clang-format on

class RuleList {
public:
    // Order matters: apply runs the rules front to back, so a C piece sees texts written by
    // earlier rules, or else the control's current text.
    std::vector<TextRule> rules;
    void add(const TextTarget &t, std::vector<TextPiece> pieces, W when = W::Always)
    {
        rules.push_back({t, std::move(pieces), when});
    }
    // Line k into each target.
    void line(int k, std::initializer_list<TextTarget> targets)
    {
        for (const TextTarget &t : targets)
            add(t, {L(k)});
    }
    // A rule with a single Copy piece: the target takes the source's text as it stands when this
    // rule runs.
    void copy(const TextTarget &to, const TextTarget &from) { add(to, {C(from)}); }
};

// Each row gives the prefix of a menu entry's object name and the ending appended to its caption.
const char *const kBrowserEndings[][2] = {
    {"Outlook", " -> Outlook"},      {"FF", " -> Firefox"}, {"CH", " -> Chrome"},
    {"IE", " -> Internet Explorer"}, {"ED", " -> Edge"},
};

// Object names are prefix + kind: "FF" + "DataSheet" gives "FFDataSheet".
QByteArray name(const char *prefix, const char *kind)
{
    return QByteArray(prefix) + kind;
}

// The link menus: entries named after their kind, captions built from a base text.
void addLinkMenus(RuleList &r)
{
    // Both pieces read other controls' texts, so the rules that write the copy button's tool tip
    // and LinkSearch's caption must run before these; buildMainWindowRules adds them first.
    const TextPiece copyText = C(hint("BtnCopyAll"));
    const TextPiece linkText = C(cap("LinkSearch"));
    // Adds one rule per ending: with kind "Search", the entry "FFSearch" gets the base pieces
    // followed by the second column of its row.
    auto browsers = [&](const char *kind, const std::vector<TextPiece> &base) {
        for (const auto &e : kBrowserEndings) {
            std::vector<TextPiece> p = base;
            p.push_back(S(e[1]));
            r.add(cap(name(e[0], kind).constData()), p);
        }
    };
    // Copy, the five browsers and the QR entry of one kind of link.
    auto standard = [&](const char *kind, const TextTarget &base) {
        // The QR entry's caption is read from the copy entry's, so the copy rule is added first.
        const QByteArray copy = name("Copy", kind);
        r.add(cap(copy.constData()), {C(base), S(" -> "), copyText});
        browsers(kind, {C(base)});
        r.add(cap(name("QRCopy", kind).constData()), {S("QR "), C(cap(copy.constData()))});
    };

    // All these entries take the plain link caption; CopyLinkPhoto gets a second rule further
    // down, and since apply writes rules in order, that later text is the one left on the control.
    for (const char *entry :
         {"CopyLinkDocumentation", "CopyLinkDataSheet", "CopyLinkRelDataSheet",
          "CopyLinkSpareParts", "CopyLinkCAD", "CopyLinkAccessories", "CopyLinkRevAccessories",
          "CopyLinkManual", "CopyLinkAdd2Basket", "CopyLinkPhoto", "CopyLinkProductCompare"})
        r.add(cap(entry), {linkText});

    // The search entries take the first input field's placeholder text, written by an earlier
    // main-window rule.
    const TextTarget search = textHint("EditID1");
    r.add(cap("CopySearch"), {C(search), S(" -> "), copyText});
    browsers("Search", {C(search)});

    r.add(cap("CopyItemDrawing"), {C(cap("LabelDrawing")), S(" -> "), copyText});
    r.add(cap("CopyItemDrawingLink"), {C(cap("LabelDrawing")), S(" -> "), linkText});
    r.add(cap("Copy_Symbol"), {C(cap("LabelSymbol")), S(" -> "), copyText});
    r.add(cap("Copy_SymbolPhoto"), {C(cap("LabelSymbol")), S(" [PNG] -> "), linkText});
    r.add(cap("Copy_SymbolDXF"), {C(cap("LabelSymbol")), S(" [DXF] -> "), linkText});
    r.add(cap("Copy_AdditionalSearchLink"),
          {C(cap("BtnAdditionalSearchDocumentation")), S(" -> "), copyText});

    standard("DataSheet", hint("BtnDataSheet"));
    r.add(cap("DownloadDatasheet"), {C(hint("BtnDataSheet")), S(" -> Download")});
    r.add(cap("DownloadRelDatasheet"), {C(hint("BtnRelDataSheet")), S(" -> Download")});
    standard("RelDataSheet", hint("BtnRelDataSheet"));

    r.add(cap("Copy_Photo"), {C(cap("LabelPhoto")), S(" -> "), copyText});
    r.add(cap("CopyLinkPhoto"), {C(cap("LabelPhoto")), S(" -> "), linkText});

    standard("UserManual", hint("BtnUserManual"));
    standard("SpareParts", hint("BtnSpareParts"));
    standard("Accessories", hint("BtnAccessories"));
    r.add(cap("CopyRevAccessories"), {S(" -> "), copyText});
    browsers("RevAccessories", {});
    r.add(cap("QRCopyRevAccessories"), {S("QR "), C(cap("CopyRevAccessories"))});
    standard("Documentation", hint("BtnDocumentation"));
    standard("CAD", hint("BtnCAD"));

    // L pieces read the language table directly, not a control, so these captions do not depend on
    // the order of rules.
    r.add(cap("OutlookCopyAll"), {copyText, S(" -> Outlook ["), L(193), S("]")});
    r.add(cap("CopyOutlookTableLine"), {copyText, S(" -> Outlook ["), L(194), S("]")});
    r.add(cap("CopyTableLine"), {copyText, S(" ["), L(194), S("]")});
    for (const char *e : {"CopyD1", "CopyT1", "CopyP1", "CopyQ1"})
        r.add(cap(e), {copyText});
    for (const char *e : {"CopyD2", "CopyT2", "CopyP2", "CopyQ2"})
        r.add(cap(e), {copyText, S(" -> Outlook")});
    // CopyA1 to CopyA9 each get a caption and an "O" companion; CopyA4 alone copies
    // PR_Outlookmailtableline's caption, which buildMainWindowRules writes before it calls
    // addLinkMenus.
    for (int n = 1; n <= 9; ++n) {
        const QByteArray a = "CopyA" + QByteArray::number(n);
        if (n == 4)
            r.add(cap(a.constData()), {C(cap("PR_Outlookmailtableline"))});
        else
            r.add(cap(a.constData()), {copyText});
        // QByteArray(a + 'O') names the companion entry, for n = 2 "CopyA2O".
        r.add(cap(QByteArray(a + 'O').constData()), {copyText, S(" -> Outlook")});
    }
    r.add(cap("CopySub"), {copyText, S("...")});

    r.add(cap("CopyAdd2Basket"), {C(cap("LabelAdd2OnlineBasket")), S(" -> "), copyText});
    browsers("Add2Basket", {C(cap("LabelAdd2OnlineBasket"))});

    const TextPiece compare = C(hint("BtnCompareMulti"));
    r.add(cap("MenuItemProductCompare"), {compare, S(" -> "), copyText});
    r.add(cap("OutlookProductCompare"), {compare, S(" -> Outlook")});
    r.add(cap("QRCopyProductCompare"), {S("QR "), compare});
    // Every row but the one whose prefix is "Outlook" gets a ProductCompare entry;
    // OutlookProductCompare has its own rule just above.
    for (const auto &e : kBrowserEndings) {
        if (qstrcmp(e[0], "Outlook") != 0)
            r.add(cap(name(e[0], "ProductCompare").constData()), {compare, S(e[1])});
    }
}

// Rules for the main window and the dialogs named by prefix (Settings., DrillTempForm.,
// NewVersiondialog. and more). Numbers passed to line are language line indices. A target can
// appear in several rules, and among those that hold, the last one written stays on the control.
std::vector<TextRule> buildMainWindowRules()
{
    RuleList r;
    r.line(12, {cap("Settings.LabelSAPLanguage")});
    r.line(13, {cap("LabelSearchFor"), cap("LabelSearch")});
    // colTitle(2) is the product list's header section 2; the copy-option box and the on-return
    // choice share its text.
    r.line(14, {colTitle(2), cap("CB_PartNo"), cap("RET_PartNo")});
    r.line(15, {hint("EditNo")});
    r.line(16, {cap("Settings.CheckBoxStayOnTop")});
    r.line(17, {hint("BtnDocumentation"), cap("BtnDocumentation"), cap("DMDocumenation"),
                cap("DO_Documentation")});
    r.line(18,
           {hint("BtnDataSheet"), cap("BtnDataSheet"), cap("DMDatasheet"), cap("DO_Datasheet")});
    r.line(19, {hint("BtnAccessories"), cap("BtnAccessories"), cap("DMAccessories"),
                cap("DO_Accessories")});
    r.line(20, {hint("BtnCAD"), cap("BtnCAD"), cap("DO_LocalCAD")});
    // Copy rules read the source's text when they run, so each sits after the rule that writes its
    // source.
    r.copy(cap("BtnCADMulti"), cap("BtnCAD"));
    r.line(21, {cap("LabelPhoto"), cap("CB_Photo"), cap("RET_Photo")});
    r.line(22, {cap("LabelDrawing"), cap("CB_LineDrawing"), cap("RET_LineDrawing")});
    r.line(23, {cap("LabelSymbol"), cap("CB_Symbol"), cap("RET_Symbol")});
    r.line(24, {hint("BtnSpareParts"), cap("BtnSpareParts"), cap("DO_Spareparts")});
    r.copy(cap("DMSpareparts"), hint("BtnSpareParts"));
    r.line(25, {cap("LabelAdd2OnlineBasket"), cap("AT_OnlineBasket")});
    r.line(27, {textHint("EditID1")});
    r.line(28, {hint("BtnCopyAll")});
    // These four take the copy button's tool tip, written by the rule just before.
    for (const TextTarget &t :
         {cap("DMCopy"), cap("BtnCopyAllMulti"), cap("BtnCopyAll"), hint("BtnCopyAllMulti")})
        r.copy(t, hint("BtnCopyAll"));
    r.line(29, {hint("BtnUserManual"), cap("BtnUserManual"), cap("RET_UserManual")});
    r.copy(cap("DMManual"), hint("BtnUserManual"));
    r.line(33, {cap("Settings.Label7")});
    r.add(cap("Settings.GroupBoxMatchCode"), {S(" "), L(34), S(" ")});
    r.add(cap("Settings.CheckBoxMatchcode"), {L(35), S(" (OV-1/8-6-I  ->  OV186I)")});
    r.line(39, {cap("Settings.ButtonCheckforNewVersion")});
    r.line(42, {cap("Settings.ButtonOK")});
    r.copy(cap("DrillTempForm.ButtonOK"), cap("Settings.ButtonOK"));
    r.line(43, {colTitle(3), cap("CB_Designation"), cap("RET_Des")});
    r.line(44, {colTitle(1), cap("CB_Type"), cap("RET_Type")});
    const TextPiece partNo = C(cap("CB_PartNo"));
    const TextPiece plus = S(" + ");
    r.add(cap("CB_TypePartNo"), {L(44), plus, partNo});
    r.add(cap("CB_TypePartNoDesignation"), {L(44), plus, partNo, plus, C(cap("CB_Designation"))});
    r.add(cap("CB_PartNoType"), {partNo, plus, C(cap("CB_Type"))});
    r.copy(cap("RET_PartNoType"), cap("CB_PartNoType"));
    r.add(cap("CB_PartNotypeDesignation"),
          {partNo, plus, C(cap("CB_Type")), plus, C(cap("CB_Designation"))});
    r.copy(cap("RET_PartNoTypeDes"), cap("CB_PartNotypeDesignation"));
    r.line(45, {cap("DeleteAllEntriesInPartsList")});
    // The history button's own text is written further down; take its line, not its old caption.
    r.add(cap("MnuDeleteHistory"), {L(183), S(" - "), L(45)});
    r.line(47, {hint("BtnCompareMulti"), cap("BtnCompareMulti")});
    r.copy(cap("BtnCADCompare"), cap("BtnCompareMulti"));
    r.add(hint("BtnCADCompare"), {C(cap("BtnCAD")), S(" "), C(cap("BtnCADCompare"))});
    r.copy(cap("DMCompare"), cap("BtnCompareMulti"));
    r.line(49, {cap("Settings."), hint("BtnSettings")});
    r.line(53, {cap("Label_PartsList")});
    r.line(54, {cap("Settings.GroupBox2")});
    const char *const ranges[] = {"Settings.WW", "Settings.EU", "Settings.US"};
    for (int i = 0; i < 3; ++i)
        r.add(cap(ranges[i]), {L(55 + i), S("["), {TextPiece::PartNumberCount, i, {}, {}}, S("]")});
    r.line(58, {cap("Settings.GroupBox1")});
    r.copy(hint("LanguageCB"), cap("Settings.GroupBox1"));
    r.line(59, {cap("Settings.OverwriteLanguage")});
    r.line(62, {hint("ButtonActionOnReturn"), cap("RET_Enabled")});
    r.line(64, {cap("RET_Search")});
    r.add(cap("RET_QXR41"), {S("SAP QXR41")});
    r.line(65, {cap("RET_PDF")});
    r.line(66, {cap("RET_CAD")});
    r.line(67, {cap("RET_Accessories")});
    r.line(68, {cap("RET_Datasheet")});
    r.line(69, {cap("RET_Add2Basket")});
    r.line(70, {cap("RET_SPC")});
    r.line(71, {cap("RET_PL"), cap("AT_Partslist")});
    r.add(cap("RET_PDM"), {L(66), S(" PartDATAManager")});
    r.line(72, {cap("CB_DoNothing"), cap("RET_NoAction")});
    r.add(cap("Settings.GroupBox_ShopLink"), {L(73)}, W::StaffMode);
    r.add(cap("Settings.GroupBox_ShopLink"), {L(74)}, W::NotStaffMode);
    r.line(74, {cap("Settings.RB_OLS")});
    r.line(76, {cap("PFCylMetr")});
    r.line(77, {cap("PFGreifer")});
    r.line(78, {cap("PF_Ventilinsel")});
    r.line(79, {cap("PF_Vakuumerz")});
    r.line(80, {cap("PF_VakuumGreifer")});
    r.line(81, {cap("PFCylInch")});
    r.copy(cap("ENG_Greifer"), cap("PFGreifer"));
    const char *const engineering[] = {
        "ENG_Lodrix", "ENG_Rundschalt", "ENG_Stossd",  "END_Massentr", "ENG_G_Par",   "ENG_G_3Pu",
        "ENG_G_Win",  "ENG_G_Rad",      "ENG_Vereinz", "ENG_Luftverb", "ENG_Wartungs"};
    for (int i = 0; i < 11; ++i)
        r.line(82 + i, {cap(engineering[i])});
    r.line(95, {cap("ENG_Glidemark")});
    r.line(96, {cap("ENG_Posit")});
    r.line(97, {cap("ENG_Vacuum")});
    r.line(99, {cap("PF_DropDown")});
    r.line(100, {cap("Engineering_DropDown")});
    r.line(105, {cap("Add2AdditionalSearchKeyForm.ButtonAdd")});
    r.line(106, {cap("PFSwivel")});
    r.line(107, {cap("PFRodless")});
    r.line(108, {cap("PFRodlessInch")});
    r.line(109, {cap("PFElectricalValves")});
    r.line(110, {cap("ButtonNewProducts")});
    r.line(111, {cap("DrillTempForm.CBDrillTemplate")});
    r.line(112, {cap("DrillTempForm.CBFullCAD")});
    r.line(113, {cap("PFManualValves")});
    r.line(114, {cap("PFMediaValves")});
    r.line(117, {cap("RET_ShippingDate"), cap("AT_ShippingDate")});
    r.line(118, {cap("PFTubes")});
    r.line(119, {cap("DrillTempForm.ButtonCancel")});
    r.copy(cap("Add2AdditionalSearchKeyForm.ButtonCancel"), cap("DrillTempForm.ButtonCancel"));
    r.line(121, {hint("BtnClipBrdMonitoring"), cap("ClipboardMonitoringOnOff")});
    r.line(122, {cap("Settings.LabelUser")});
    r.line(123, {cap("Settings.LabelPass")});
    r.line(124, {cap("Settings.LabelOLSHint")});
    r.line(125, {cap("PFFittings")});
    r.line(126, {cap("NewVersiondialog.")});
    // The "NewVersiondialog." target is the dialog's window title; Label_Add_Info copies it.
    r.copy(cap("NewVersiondialog.Label_Add_Info"), cap("NewVersiondialog."));
    const char *const newVersion[] = {"NewVersiondialog.InstVers", "NewVersiondialog.NewVers",
                                      "NewVersiondialog.Label6",   "NewVersiondialog.Label2",
                                      "NewVersiondialog.Label3",   "NewVersiondialog.Label5"};
    for (int i = 0; i < 6; ++i)
        r.line(127 + i, {cap(newVersion[i])});
    r.line(133, {hint("ShowPartslist")});
    r.line(135, {cap("Label_AddToPartsList")});
    r.add(cap("Add2PL"), {C(cap("Label_AddToPartsList")), S("..")});
    r.line(136, {hint("ButtonAdd2Schemlin"), cap("RET_Schemlin"), cap("AT_Schemlin")});
    r.copy(cap("DMSchemlin"), hint("ButtonAdd2Schemlin"));
    r.copy(hint("ButtonAdd2SchemlinMulti"), hint("ButtonAdd2Schemlin"));
    r.line(137, {cap("MenuItemCADOnline")});
    r.copy(cap("DMCAD"), cap("MenuItemCADOnline"));
    r.add(cap("LabelStandard"), {S(" "), L(138)});
    r.add(cap("LabelStar3"), {S("★ "), L(138)});
    r.copy(hint("BtnFilterCoreRange"), cap("LabelStar3"));
    const char *const legend[] = {"LabelCatalogue", "LabelXStroke", "LabelKonfigurierbar",
                                  "LabelZubehoer"};
    for (int i = 0; i < 4; ++i)
        r.add(cap(legend[i]), {S(" "), L(139 + i)});
    r.line(143, {colHint(4)});
    r.line(144, {colTitle(4)});
    r.line(145, {cap("Approvals")});
    r.line(146, {cap("ApprovalsValves")});
    r.line(147, {cap("ApprovalsPneumaticDrives")});
    r.line(148, {cap("BtnReverseAccessories"), hint("BtnReverseAccessories")});
    r.copy(cap("DMRevAccessories"), hint("BtnReverseAccessories"));
    r.line(155, {cap("Settings.CBLiveIDCodeSearch")});
    r.line(165, {cap("Settings.LabelHint")});
    r.line(166, {cap("PFSensors")});
    r.line(167, {cap("PFAirPrep")});
    r.line(168, {cap("Settings.CheckBoxButtonsWithText")});
    r.line(169, {cap("Label01")});
    r.line(170, {cap("Label02")});
    r.line(172, {cap("PFGuidedDrives")});
    r.line(173, {cap("PFFittingsInch")});
    r.line(174, {cap("PFTubingInch")});
    r.line(175, {cap("Settings.CheckBoxOutdatedProducts")});
    r.line(177, {cap("LnkLabelAccessories")});
    r.line(178, {cap("LnkLabelCAD")});
    r.line(179, {cap("LnkLabelDatasheet")});
    r.line(180, {cap("PFIndSensors")});
    r.line(181, {cap("LnkLabelCompareMulti")});
    r.line(182, {cap("LnkLabelEPLAN")});
    r.add(cap("LabelOutdatedProductLegend"), {S(" "), L(182)});
    r.line(183, {cap("ButtonHistory")});
    r.line(184, {cap("LnkLabelSpareParts")});
    r.line(185, {cap("LnkLabelRevAccessories")});
    r.line(186, {cap("Settings.GroupBox_PL_Alignment")});
    const char *const alignment[] = {"Settings.PL_TOP",        "Settings.PL_LEFT",
                                     "Settings.PL_RIGHT",      "Settings.PL_BOTTOM",
                                     "Settings.PL_INTEGRATED", "Settings.PL_NONE"};
    for (int i = 0; i < 6; ++i)
        r.line(187 + i, {cap(alignment[i])});
    r.add(cap("PR_Outlookfullinfo"), {S("Outlook ["), L(193), S("]")});
    r.copy(cap("RET_OutlookComplete"), cap("PR_Outlookfullinfo"));
    r.line(193, {cap("CB_FullProductinformation"), cap("RET_Complete")});
    r.add(cap("CB_FullProductinformationTableLine"), {L(193), S("  ["), L(194), S("]")});
    r.copy(cap("RET_CompleteTableline"), cap("CB_FullProductinformationTableLine"));
    r.add(cap("PR_Worddocument"), {S("Word ["), L(194), S("]")});
    r.copy(cap("RET_WordComplete"), cap("PR_Worddocument"));
    r.add(cap("PR_Outlookmailtableline"), {S("Outlook ["), L(194), S("]")});
    r.copy(cap("RET_OutlookTableLine"), cap("PR_Outlookmailtableline"));
    r.line(195, {cap("AT_Addto")});
    r.line(196, {cap("CB_Copybacktoclipboard"), cap("RET_CopyToClip")});
    r.line(197, {cap("DO_DirectlyOpen")});
    r.line(198, {hint("NoOfItemsInProductList")});
    r.line(199, {cap("MNU_WindowFlash")});
    for (int n = 1; n <= 12; ++n) {
        const QByteArray key = 'F' + QByteArray::number(n);
        r.add(cap(key.constData()), {L(200), S(" " + key)});
    }
    r.add(hint("ButtonFeedback"), {S("Soporte técnico de Kavro\nsoporte.tecnico@kavro.es")},
          W::SpanishSupportBlock);
    r.add(hint("ButtonFeedback"), {L(201), S(" "), L(202)}, W::NotStaffMode);
    r.line(208, {hint("MNUAlternativesCAD1")});
    r.line(209, {cap("MNUAutoFitColumnWidthProductList")});
    r.line(212, {cap("LinkSearch")});
    r.line(213, {hint("Image_SYM")});
    r.copy(hint("Image_SI0"), hint("Image_SYM"));
    r.line(214, {hint("ButtonCADPreview")});
    r.line(226, {hint("FormCADPreview.ButtonUpdatePreview")});
    r.line(227, {hint("FormCADPreview.BtnAlign3DWindow")});
    r.line(216, {cap("LnkLabelRelDatasheet")});
    r.line(220, {cap("LnkLabelLocalFile")});
    r.line(225, {cap("ButtonGetLocalPIC")});
    r.add(cap("ENG_PA"), {S("Process Automation")});
    r.add(cap("Media_Res"), {S("Media Resistance")});
    r.add(cap("PA_ButterflyValve"), {S("Butterfly valve unit KVBF")});
    r.add(cap("PA_BallValve"), {S("Actuated ball valve KVBV")});
    r.add(cap("PA_QuarterTurn"), {S("Quarter-turn actuator unit KVQT")});
    // The filter hints read the product list's column titles 1 and 3, written by the line rules
    // above.
    r.add(hint("ImageFilterTypeOFF"), {S("✔ Filter by "), C(colTitle(1))});
    r.add(hint("ImageFilterDesignationOFF"), {S("✔ Filter by "), C(colTitle(3))});
    r.add(hint("ImageFilterTypeON"), {S("✖ Filter by "), C(colTitle(1))});
    r.add(hint("ImageFilterDesignationON"), {S("✖ Filter by "), C(colTitle(3))});
    for (int c = 0; c <= 13; ++c) {
        if (c != 4)
            r.add(colHint(c), {L(228), S(" "), C(colTitle(c))});
    }
    r.line(229, {colHint(14)});
    // End of the line texts: the reliability data sheet takes its link label's text.
    r.copy(hint("BtnRelDataSheet"), cap("LnkLabelRelDatasheet"));
    r.copy(cap("BtnRelDataSheet"), cap("LnkLabelRelDatasheet"));

    addLinkMenus(r);
    // ButtonsWithText1 to ButtonsWithText10 all copy the settings dialog's checkbox caption.
    for (int n = 1; n <= 10; ++n) {
        const QByteArray item = "ButtonsWithText" + QByteArray::number(n);
        r.copy(cap(item.constData()), cap("Settings.CheckBoxButtonsWithText"));
    }
    // The tool bar's menu also offers staying on top and the version check: the settings
    // dialog's texts for the same switches.
    r.copy(cap("MNU_StayOnTop"), cap("Settings.CheckBoxStayOnTop"));
    r.copy(cap("MNU_CheckForNewVersion"), cap("Settings.ButtonCheckforNewVersion"));

    // Online-basket buttons: the shop or the quotation system.
    r.copy(hint("BtnAdd2Basket"), cap("LabelAdd2OnlineBasket"));
    // copy takes no condition, so the condition is set on the rule it has just added.
    r.rules.back().when = W::OnlineShopLink;
    r.copy(cap("BtnAdd2BasketMulti"), cap("Settings.RB_OLS"));
    r.rules.back().when = W::OnlineShopLink;
    // The other case gives the same targets the caption with " (QDR)" appended; exactly one rule
    // of each pair holds.
    r.add(hint("BtnAdd2Basket"), {C(cap("LabelAdd2OnlineBasket")), S(" (QDR)")}, W::QuotationLink);
    r.add(cap("BtnAdd2BasketMulti"), {C(cap("Settings.RB_OLS")), S(" (QDR)")}, W::QuotationLink);
    // Copies after the pairs read whichever of the two texts was written.
    r.copy(cap("BtnAdd2Basket"), cap("BtnAdd2BasketMulti"));
    r.copy(hint("BtnAdd2BasketMulti"), hint("BtnAdd2Basket"));
    r.copy(cap("DMAdd2Basket"), hint("BtnAdd2Basket"));
    // Applies only with buttons-with-text on; otherwise the rule is skipped and the button keeps
    // its current text.
    r.add(cap("ButtonAdd2Schemlin"), {S("Schemlin")}, W::ButtonsWithText);
    // The multi-selection bar's buttons always show their captions.
    r.add(cap("ButtonAdd2SchemlinMulti"), {S("Schemlin")});
    // Moves the vector out of the local RuleList instead of copying it.
    return std::move(r.rules);
}

// Rules for the parts-list window and its dialogs. Many copy main-window texts; read looks in the
// written texts first, so these copies work once the main-window table has been applied by the
// same writer, or else through the main window registered under the empty name.
std::vector<TextRule> buildPartsListRules()
{
    RuleList r;
    const TextPiece copyText = C(hint("BtnCopyAll"));
    const TextPiece linkText = C(cap("LinkSearch"));
    // Export window.
    r.add(cap("ExportForm.GBLinks"), {S("        "), C(cap("LnkLabelAccessories"))});
    // QR-code checkboxes prefix a fixed "QR-Code " to a link label or a product-list column title.
    r.add(cap("ExportForm.CBQRCodeLinksWanted"), {S("QR-Code "), C(cap("LnkLabelAccessories"))});
    r.add(cap("ExportForm.CBQRCodePartNoWanted"), {S("QR-Code "), C(colTitle(2))});
    r.add(cap("ExportForm.CBQRCodeTypeWanted"), {S("QR-Code "), C(colTitle(1))});
    r.copy(cap("ExportForm.CBTypeLink"), cap("LnkLabelCAD"));
    r.copy(cap("ExportForm.CB_QuickData"), cap("LnkLabelSpareParts"));
    r.copy(cap("ExportForm.CBWithTableHeader"), cap("LnkLabelDatasheet"));
    r.copy(cap("ExportForm.CBWithLineNumbers"), cap("LnkLabelRevAccessories"));
    r.add(cap("ExportForm.CheckBoxAllChecked"), {S("["), C(cap("LnkLabelCompareMulti")), S("]")});
    // The added-language label marks its text with a leading asterisk.
    r.add(cap("ExportForm.LabelAddLangauge"), {S("*"), L(205)});
    // Parts-list window and its tab strip.
    // The window's caption is "<this> - <list name>[<rows>]"; the window composes it.
    r.copy(field("PartListForm.PartsListCaption"), cap("Label_PartsList"));
    // Field targets set a dynamic property on the window object itself, named by the part after
    // the dot, here "RenameStr".
    r.copy(field("PartListForm.RenameStr"), cap("Label01"));
    r.add(field("PartListForm.Pin_This_PartsList_Str"), {S("Pin this parts list")});
    r.add(field("PartListForm.UnPin_This_PartsList_Str"), {S("Unpin this parts list")});
    r.add(field("PartListForm.New_PartsList_Str"), {S("New parts list")});
    r.copy(field("PartListForm.New_PartsListName_Str"), cap("Label02"));
    // The list's "copy to list" entry names the selection as the main window does.
    r.add(field("PartListForm.CurrentSelectionStr"), {L(198)});
    r.add(field("PartListForm.CopyStr"), {L(28)});
    // Row editor.
    r.copy(cap("PartsListEditForm.LabelEditPTN"), colTitle(2));
    r.copy(cap("PartsListEditForm.LabelEditTYP"), colTitle(1));
    r.copy(cap("PartsListEditForm.LabelEditDES"), colTitle(3));
    const char *const menus[][2] = {{"PartListForm.MNU_Left", "Settings.PL_LEFT"},
                                    {"PartListForm.MNU_Right", "Settings.PL_RIGHT"},
                                    {"PartListForm.MNU_Top", "Settings.PL_TOP"},
                                    {"PartListForm.MNU_Bottom", "Settings.PL_BOTTOM"},
                                    {"PartListForm.MNU_None", "Settings.PL_NONE"},
                                    {"PartListForm.MNU_Integrated", "Settings.PL_INTEGRATED"}};
    // Each parts-list placement menu entry copies the settings dialog's caption for the same
    // placement.
    for (const auto &m : menus)
        r.copy(cap(m[0]), cap(m[1]));
    // Downloads.
    const TextPiece sheet = C(hint("BtnDataSheet"));
    const TextPiece relSheet = C(hint("BtnRelDataSheet"));
    r.add(hint("PartListForm.DownloadAllDatasheets"),
          {sheet, S(" -> Download\n"), relSheet, S(" -> Download")});
    // The two mass-download captions are the bare button hints, without the " -> Download" suffix
    // used in the combined tool tip.
    r.add(cap("PartListForm.MassDownloadDataSheet"), {sheet});
    r.add(cap("PartListForm.MassDownloadRelDataSheet"), {relSheet});
    r.add(cap("PartListForm.DownloadPhoto"), {C(cap("CB_Photo")), S(" [jpg]")});
    r.add(cap("PartListForm.DownloadLineDrawing"), {C(cap("CB_LineDrawing")), S(" [png]")});
    r.add(cap("PartListForm.DownloadSymbol"), {C(cap("CB_Symbol")), S(" [png]")});
    // Composed from the three download captions written just before, so it must stay after them.
    r.add(cap("PartListForm.MassDownload_Images"),
          {C(cap("PartListForm.DownloadPhoto")), S(" + "),
           C(cap("PartListForm.DownloadLineDrawing")), S(" + "),
           C(cap("PartListForm.DownloadSymbol"))});
    r.add(cap("PartListForm.MassDownloadData_and_RelDataSheet"), {sheet, S(" + "), relSheet});
    // List commands.
    const TextPiece compare = C(hint("PartListForm.Compare"));
    // The list's own command hints take language lines directly; the menu captions further down
    // copy them.
    r.line(46, {hint("PartListForm.Cut")});
    r.line(45, {hint("PartListForm.DelAll")});
    r.copy(hint("PartListForm.Copy_Image"), hint("BtnCopyAll"));
    r.copy(hint("PartListForm.Compare"), hint("BtnCompareMulti"));
    r.line(50, {hint("PartListForm.ExcelRun")});
    r.copy(hint("PartListForm.ImageBasket"), hint("BtnAdd2Basket"));
    r.line(207, {cap("PartListForm.PartsListEdit")});
    r.copy(hint("PartListForm.ButtonAutoFit"), cap("MNUAutoFitColumnWidthProductList"));
    r.copy(cap("PartListForm.MNUAutoFitColumnWidthPartsList"),
           cap("MNUAutoFitColumnWidthProductList"));
    r.line(210, {hint("PartListForm.PanelBottom")});
    r.line(211, {hint("PartListForm.PanelQuickAddInProgress")});
    r.copy(cap("PartListForm.PartsListCut"), hint("PartListForm.Cut"));
    r.copy(cap("PartListForm.PartsListDeleteAll"), hint("PartListForm.DelAll"));
    r.add(cap("PartListForm.AdjusttoPackagingUnits"),
          {C(hint("EditNo")), S(" -> "), C(colHint(4))});
    r.copy(cap("PartListForm.PartsListCopyAll"), hint("BtnCopyAll"));
    r.add(cap("PartListForm.PartsListCompare"), {compare});
    r.add(cap("PartListForm.MenuItemProductCompare"), {compare, S(" -> "), copyText});
    r.add(cap("PartListForm.OutlookProductCompare"), {compare, S(" -> Outlook")});
    // Copy layouts for ordering systems.
    const std::vector<TextPiece> sapTail = {copyText, S(": "), C(colTitle(2)), S("<TAB>"),
                                            C(hint("EditNo"))};
    const std::vector<TextPiece> qdrTail = {copyText, S(": "), C(colTitle(2)), S("<, >"),
                                            C(hint("EditNo"))};
    // Takes the tail by value and returns it with the prefix first, so sapTail and qdrTail stay
    // unchanged for the next rule.
    auto prefixed = [](const char *prefix, std::vector<TextPiece> tail) {
        tail.insert(tail.begin(), S(prefix));
        return tail;
    };
    // Staff mode prefixes the caption and non-staff mode uses the bare tail;
    // PartListCopyForSAPStar has only a staff rule, so otherwise it keeps its current text.
    r.add(cap("PartListForm.PartListCopyForSAP"), prefixed("SAP-", sapTail), W::StaffMode);
    r.add(cap("PartListForm.PartListCopyForSAP"), sapTail, W::NotStaffMode);
    r.add(cap("PartListForm.PartListCopyForSAPStar"), prefixed("SAP =* ", sapTail), W::StaffMode);
    r.add(cap("PartListForm.PartListCopyForQDR"), prefixed("QDR-", qdrTail), W::StaffMode);
    r.add(cap("PartListForm.PartListCopyForQDR"), qdrTail, W::NotStaffMode);
    // Comparison menus of the list.
    for (const auto &e : kBrowserEndings) {
        if (qstrcmp(e[0], "Outlook") != 0)
            r.add(cap(QByteArray("PartListForm." + name(e[0], "ProductCompare")).constData()),
                  {compare, S(e[1])});
    }
    r.add(hint("PartListForm.BtnCADComparePL"),
          {C(cap("BtnCAD")), S(" "), C(cap("BtnCADCompare"))});
    r.add(hint("PartListForm.BtnSPCCompare"),
          {C(cap("BtnSpareParts")), S(": "), C(cap("BtnCompareMulti"))});
    // Reads the comparison tool tip written by the rule just above.
    const TextPiece spc = C(hint("PartListForm.BtnSPCCompare"));
    r.add(cap("PartListForm.MenuItemSPCCompare"), {spc, S(" -> "), copyText});
    // Here all five rows get an SPCCompare entry, OutlookSPCCompare included.
    for (const auto &e : kBrowserEndings)
        r.add(cap(QByteArray("PartListForm." + name(e[0], "SPCCompare")).constData()),
              {spc, S(e[1])});
    r.line(103, {cap("PartListForm.QuickAddButton")});
    r.line(117, {hint("PartListForm.ButtonDeliveryDatePartsList")});
    r.line(119, {cap("PartListForm.ButtonCancel")});
    r.add(cap("PartListForm.CopyLinkSPCCompare"), {linkText});
    r.add(cap("PartListForm.CopyProductCompareLink"), {linkText});
    // Quick-add window.
    r.copy(cap("QuickAddForm."), cap("PartListForm.QuickAddButton"));
    r.line(105, {cap("QuickAddForm.ButtonAdd")});
    r.line(104, {cap("QuickAddForm.LabelHint")});
    r.line(115, {cap("QuickAddForm.LabelBeispiel")});
    // LabelExample1 to LabelExample3 each read LabelBeispiel, written just above; for n = 2 the
    // text is that caption followed by " 2:".
    for (int n = 1; n <= 3; ++n) {
        const QByteArray label = "Add2AdditionalSearchKeyForm.LabelExample" + QByteArray::number(n);
        r.add(cap(label.constData()),
              {C(cap("QuickAddForm.LabelBeispiel")), S(" " + QByteArray::number(n) + ":")});
    }
    r.add(hint("QuickAddForm.ButtonExample"),
          {C(cap("QuickAddForm.ButtonAdd")), S(" "), C(cap("QuickAddForm.LabelBeispiel"))});
    // Takes options.additionalSearchDescription when composed, not a language line.
    r.add(cap("QuickAddForm.QC_CustPartNo"), {{TextPiece::AdditionalSearch, 0, {}, {}}});
    // Import/export instructions.
    r.line(157, {field("xQartoImportExport.MyTextExport")});
    r.line(158, {field("xQartoImportExport.MyTextImport")});
    r.line(159, {cap("xQartoImportExport.GroupBoxxQarto")});
    r.line(160, {field("xQartoImportExport.MyTextPositionenAuswaehlen")});
    r.line(161, {field("xQartoImportExport.MyTextAktionWaehlen")});
    r.line(162, {field("xQartoImportExport.MyTextSTRG_V")});
    r.line(163, {field("xQartoImportExport.MyTextSTRG_C")});
    r.line(42, {cap("xQartoImportExport.ButtonOK")});
    r.line(171, {hint("PartListForm.BtnConsolidate")});
    r.copy(cap("PartListForm.ConsolidateSameItems"), hint("PartListForm.BtnConsolidate"));
    r.line(203, {cap("QuickAddForm.GroupBoxSeparator")});
    r.add(cap("QuickAddForm.RBTAB"), {S("<"), L(204), S(">")});
    r.add(cap("QuickAddForm.RBSemicolon"), {S("<;>")});
    r.add(cap("QuickAddForm.AddRecomAcc"), {L(217), S("*")});
    r.add(cap("QuickAddForm.AddAllAcc"), {L(218), S("*")});
    r.add(cap("QuickAddForm.LabelHintAddRecAcc"), {S("* "), L(219)});
    r.line(181, {cap("PartsListFormDeleteAllItems.CheckBoxSelectAll")});
    r.line(220, {cap("PartsListFormDeleteAllItems.CheckBoxResetSelectedNames")});
    r.line(221, {cap("PartListForm.BtnSPCCompare")});
    r.line(222, {cap("PartListForm.Add2Schemlin")});
    r.line(223, {cap("PartListForm.ButtonLoadPL")});
    r.line(224, {cap("PartListForm.ButtonSavePL")});
    // Reading a Field target finds the text recorded for it first, then falls back to the window's
    // property.
    r.copy(hint("PartListForm.Export_To_xQarto"), field("xQartoImportExport.MyTextExport"));
    r.copy(hint("PartListForm.Import_From_xQarto"), field("xQartoImportExport.MyTextImport"));
    // Column titles of the ten lists; columns 4 and 5 (the ID codes) keep theirs.
    for (int n = 1; n <= 10; ++n) {
        // Each of ListView1 to ListView10 gets the same column texts; col(c) builds a column
        // target on the PartListForm window.
        const QString view = QStringLiteral("ListView") + QString::number(n);
        auto col = [&](int c) {
            return TextTarget{QStringLiteral("PartListForm"), view, P::ColumnTitle, c};
        };
        // Additional-information names count from 1: info(1) reads element 0, and columns 13 to 19
        // read names 3 to 9.
        auto info = [](int i) { return TextPiece{TextPiece::AdditionalInformation, i, {}, {}}; };
        r.copy(col(0), hint("EditNo"));
        r.copy(col(1), colTitle(2));
        r.copy(col(2), colTitle(1));
        r.copy(col(3), colTitle(3));
        r.add(col(6), {S(" "), L(11), S(" ")});
        r.line(206, {col(7)});
        r.line(117, {col(8)});
        r.add(col(9), {info(1)});
        r.add(col(10), {info(2)});
        r.add(col(11), {{TextPiece::AdditionalSearch, 0, {}, {}}});
        r.copy(col(12), colTitle(4));
        for (int c = 13; c <= 19; ++c)
            r.add(col(c), {info(c - 10)});
    }
    // The remarks column's title; the lists' views may not be made yet.
    r.line(206, {cap("PartsListEditForm.LabelEdiRemarks")});
    const char *const sorting[][2] = {{"PartListForm.SortFirst", "PartListForm.First"},
                                      {"PartListForm.BtnSortUp", "PartListForm.SortUp"},
                                      {"PartListForm.BtnSortDown", "PartListForm.SortDown"},
                                      {"PartListForm.SortLast", "PartListForm.Last"}};
    for (int i = 0; i < 4; ++i) {
        r.line(151 + i, {hint(sorting[i][0])});
        r.copy(cap(sorting[i][1]), hint(sorting[i][0]));
    }
    return std::move(r.rules);
}

// Decides whether a rule applies under the given options; SpanishSupportBlock depends only on the
// language block the texts were loaded for.
bool holds(TextCondition when, const Texts &texts, const TextOptions &o)
{
    switch (when) {
    case W::Always:
        return true;
    case W::StaffMode:
        return o.staffMode;
    case W::NotStaffMode:
        return !o.staffMode;
    case W::OnlineShopLink:
        return o.onlineShopLink;
    case W::QuotationLink:
        return !o.onlineShopLink;
    case W::ButtonsWithText:
        return o.buttonsWithText;
    case W::SpanishSupportBlock: {
        const int b = texts.block();
        return b == 20 || b == 21 || b == 22 || b == 24;
    }
    }
    // Reached only for a value outside the listed enumerators; such a rule is skipped.
    return false;
}

} // namespace

// The key under which written texts are recorded: window, object, property number and column,
// joined by "." and "#"; two targets share a key only when all four match.
QString TextTarget::key() const
{
    return window + u'.' + object + u'#' + QString::number(int(property)) + u'#' +
           QString::number(column);
}

// Built on the first call; the standard makes this static's initialisation happen once, and its
// stable address is what apply uses to key the list of missing controls.
const std::vector<TextRule> &mainWindowTextRules()
{
    static const std::vector<TextRule> rules = buildMainWindowRules();
    return rules;
}

const std::vector<TextRule> &partsListWindowTextRules()
{
    static const std::vector<TextRule> rules = buildPartsListRules();
    return rules;
}

// A null window is ignored. Adding a name again replaces the window and drops its cached name
// lookup, so the next find walks the new window.
void InterfaceTextWriter::addWindow(const QString &name, QObject *window)
{
    if (!window)
        return;
    m_windows.insert(name, window);
    m_objects.remove(name);
}

// Returns the control a target names, or the window for an empty object or a Field target; null
// when the window is unknown or already destroyed, since the stored pointer is then null.
QObject *InterfaceTextWriter::find(const TextTarget &t) const
{
    const auto w = m_windows.constFind(t.window);
    if (w == m_windows.cend() || w->isNull())
        return nullptr;
    QObject *window = w->data();
    if (t.object.isEmpty() || t.property == P::Field)
        return window;
    auto objects = m_objects.find(t.window);
    if (objects == m_objects.end()) {
        // The language texts name their controls. One walk per window and apply instead of one
        // per rule. A control of a dialog the window owns (the copy options' "CB_PartNo"), or of
        // another window docked into it (the parts list's comparison menu), must not take the
        // text of the window's own control of that name.
        QHash<QString, QObject *> byName;
        // One walk fills the cache for the whole window; the second callback reports objects that
        // are other registered windows.
        NamedControls::forEachOwnControl(
            window,
            [&byName](QObject *o) {
                const QString n = o->objectName();
                // The first object found under a name is kept; later ones of the same name are not
                // stored.
                if (!n.isEmpty() && !byName.contains(n))
                    byName.insert(n, o);
            },
            [this, window](const QObject *o) {
                for (const QPointer<QObject> &other : m_windows)
                    if (other == o && o != window)
                        return true;
                return false;
            });
        // The cache is stored even when empty, so a window without named controls is not walked
        // again until apply clears the cache.
        objects = m_objects.insert(t.window, byName);
    }
    // Null when no control carries that name.
    return objects->value(t.object, nullptr);
}

// Joins the lists of both tables, removing duplicates and sorting the result.
QStringList InterfaceTextWriter::missingControls() const
{
    QStringList all;
    for (const QStringList &m : m_missing)
        all << m;
    all.removeDuplicates();
    all.sort();
    return all;
}

// A text recorded by an earlier rule wins over the control's current text, even when the control
// is missing; otherwise the window property or the control's text is read, and an empty string is
// returned when neither is found.
QString InterfaceTextWriter::read(const TextTarget &t) const
{
    const auto written = m_written.constFind(t.key());
    if (written != m_written.cend())
        return *written;
    if (t.property == P::Field) {
        const QObject *window = find(t);
        return window ? window->property(t.object.toLatin1().constData()).toString() : QString();
    }
    const QObject *o = find(t);
    return o ? text(o, t.property, t.column) : QString();
}

// Joins the pieces in order; a Copy piece reads when composed, so its value depends on the rules
// that ran before.
QString InterfaceTextWriter::compose(const TextRule &rule, const Texts &texts,
                                     const TextOptions &o) const
{
    QString out;
    for (const TextPiece &p : rule.pieces) {
        switch (p.kind) {
        case TextPiece::Line:
            out += texts.line(p.line);
            break;
        case TextPiece::Literal:
            out += p.literal;
            break;
        case TextPiece::Copy:
            out += read(p.source);
            break;
        case TextPiece::PartNumberCount:
            // An index outside 0 to 2 adds "0".
            out +=
                QString::number(p.line >= 0 && p.line < 3 ? o.partNumberCounts[size_t(p.line)] : 0);
            break;
        case TextPiece::AdditionalInformation:
            // Piece indices count from 1; value() gives an empty string for 0 or for an index past
            // the end of the list.
            out += o.additionalInformationNames.value(p.line - 1);
            break;
        case TextPiece::AdditionalSearch:
            out += o.additionalSearchDescription;
            break;
        }
    }
    return out;
}

// Returns how many rules reached a control or window; rules whose condition fails are neither
// counted nor recorded.
int InterfaceTextWriter::apply(const std::vector<TextRule> &rules, const Texts &texts,
                               const TextOptions &options)
{
    m_objects.clear(); // windows may have gained or lost controls since the last run
    // Only the last run of a table counts: controls are built while the program starts.
    QStringList &missing = m_missing[&rules];
    missing.clear();
    int reached = 0;
    for (const TextRule &rule : rules) {
        if (!holds(rule.when, texts, options))
            continue;
        const QString value = compose(rule, texts, options);
        // Kept even for a missing control: later captions copy it.
        m_written.insert(rule.target.key(), value);
        if (rule.target.property == P::Field) {
            // A Field target counts as reached once its window is found, whether or not the
            // property existed before.
            if (QObject *window = find(rule.target)) {
                window->setProperty(rule.target.object.toLatin1().constData(), value);
                ++reached;
            }
        } else if (QObject *o = find(rule.target)) {
            setText(o, rule.target.property, rule.target.column, value);
            ++reached;
        } else if (const auto w = m_windows.constFind(rule.target.window);
                   w != m_windows.cend() && !w->isNull()) {
            // A target counts as missing only when its window is registered and alive; rules for
            // windows not yet added stay off the list.
            missing << rule.target.window + u'.' + rule.target.object;
        }
    }
    return reached;
}

// Writes one text by the object's type, tried in order from QAction down. Captions of top-level
// widgets and dock widgets become window titles; any other object gets a dynamic "text" property.
void InterfaceTextWriter::setText(QObject *o, TextProperty property, int column, const QString &t)
{
    switch (property) {
    case P::Caption:
        if (auto *a = qobject_cast<QAction *>(o)) {
            a->setText(t);
            a->setIconText(t); // a tool bar's label, also where one was set before
        } else if (auto *b = qobject_cast<QAbstractButton *>(o))
            b->setText(t);
        else if (auto *l = qobject_cast<QLabel *>(o))
            l->setText(t);
        else if (auto *g = qobject_cast<QGroupBox *>(o))
            g->setTitle(t);
        else if (auto *m = qobject_cast<QMenu *>(o))
            m->setTitle(t);
        else if (auto *w = qobject_cast<QWidget *>(o);
                 w && (w->isWindow() || qobject_cast<QDockWidget *>(w)))
            w->setWindowTitle(t);
        else
            o->setProperty("text", t);
        return;
    case P::Hint:
        if (auto *a = qobject_cast<QAction *>(o))
            a->setToolTip(t);
        else if (auto *w = qobject_cast<QWidget *>(o))
            w->setToolTip(t);
        return;
    case P::TextHint:
        if (auto *e = qobject_cast<QLineEdit *>(o))
            e->setPlaceholderText(t);
        else if (auto *c = qobject_cast<QComboBox *>(o); c && c->lineEdit())
            c->lineEdit()->setPlaceholderText(t);
        return;
    case P::ColumnTitle:
    case P::ColumnHint: {
        QAbstractItemModel *model = nullptr;
        if (auto *v = qobject_cast<QAbstractItemView *>(o))
            model = v->model();
        // A view without a model or a column outside the model's range is left unchanged.
        if (model && column >= 0 && column < model->columnCount())
            model->setHeaderData(column, Qt::Horizontal, t,
                                 property == P::ColumnTitle ? Qt::DisplayRole : Qt::ToolTipRole);
        return;
    }
    // Field targets are written in apply through setProperty, never here.
    case P::Field:
        return;
    }
}

// Reads back what setText writes, with the same type order, so a Copy of a target sees what its
// own rule or the form put there.
QString InterfaceTextWriter::text(const QObject *o, TextProperty property, int column)
{
    switch (property) {
    case P::Caption:
        if (auto *a = qobject_cast<const QAction *>(o))
            return a->text();
        if (auto *b = qobject_cast<const QAbstractButton *>(o))
            return b->text();
        if (auto *l = qobject_cast<const QLabel *>(o))
            return l->text();
        if (auto *g = qobject_cast<const QGroupBox *>(o))
            return g->title();
        if (auto *m = qobject_cast<const QMenu *>(o))
            return m->title();
        if (auto *w = qobject_cast<const QWidget *>(o);
            w && (w->isWindow() || qobject_cast<const QDockWidget *>(w)))
            return w->windowTitle();
        // Any other object: its "text" property, an empty string when it has none.
        return o->property("text").toString();
    case P::Hint:
        if (auto *a = qobject_cast<const QAction *>(o))
            return a->toolTip();
        if (auto *w = qobject_cast<const QWidget *>(o))
            return w->toolTip();
        return {};
    case P::TextHint:
        if (auto *e = qobject_cast<const QLineEdit *>(o))
            return e->placeholderText();
        if (auto *c = qobject_cast<const QComboBox *>(o); c && c->lineEdit())
            return c->lineEdit()->placeholderText();
        return {};
    case P::ColumnTitle:
    case P::ColumnHint:
        // The header text comes back in the same role setText used: display for titles, tool tip
        // for hints.
        if (auto *v = qobject_cast<const QAbstractItemView *>(o); v && v->model())
            return v->model()
                ->headerData(column, Qt::Horizontal,
                             property == P::ColumnTitle ? Qt::DisplayRole : Qt::ToolTipRole)
                .toString();
        return {};
    case P::Field:
        return {};
    }
    return {};
}
