#pragma once

#include "productinfo/CopyCommands.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ExportRun;
class InterfaceLanguage;
class PartComparison;
class QAction;
class QLabel;
class TPartListForm;
class WebLinkOpener;

// The comparisons of the selected rows: the product comparison, the spare-parts comparison of two
// ID-code products, the CAD part manager's comparison of two parts, and their link menus.
class CompareCommands : public QObject {
    Q_OBJECT
public:
    // links opens the comparisons; copies: the main window's copy commands, which open or copy
    // the comparison links; parts: the CAD part manager's comparison.
    CompareCommands(ExportRun &run, InterfaceLanguage &language, WebLinkOpener &links,
                    CopyCommands &copies, PartComparison &parts);

    // The link menus of the commands, the list menu's entry, and their visibility with the
    // selection. add2Schemlin: the circuit-diagram command, whose caption names the original
    // products of the spare-parts comparison.
    void install(TPartListForm &form, QAction &compare, QAction &spcCompare, QAction &cadCompare,
                 const QAction &add2Schemlin);

    void CompareClick();
    void BtnSPCCompareClick();
    void BtnCADComparePLClick();
    void CopyProductCompareLinkClick();
    void MenuItemProductCompareClick(LinkAction action);
    void CopyLinkSPCCompareClick();
    void SPCCompareClick(LinkAction action);

private:
    // The product comparison's link of the selected rows; without a row that has a numeric part
    // number and a type the user is told to select some, and the link is empty.
    QString BuildProductCompareLink();
    // The spare-parts comparison's link; its description goes to LabelSPCCompare.
    QString BuildSPCCompareLink();

    ExportRun &m_run;
    InterfaceLanguage &m_language;
    WebLinkOpener &m_links;
    CopyCommands &m_copies;
    PartComparison &m_parts;
    QPointer<QAction> m_partsListCompare, m_spcCompare;
    QPointer<const QAction> m_add2Schemlin;
    QPointer<QLabel> LabelSPCCompare; // the two products of the spare-parts comparison
};
