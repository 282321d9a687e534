#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace AddOn {
struct Data;
}
class QFrame;
class QLabel;
class QTreeView;
class QWidget;

// The colour-code legend of the product list: one line per kind of row, each a small swatch of
// the mark colour beside the row colour and its name. A click on a row's mark column shows it
// beside the list, centred on the pointer; a click on another column or on the legend hides it.
class ColourLegend : public QObject {
    Q_OBJECT
public:
    // host: the panel the list sits in, which the legend floats over.
    ColourLegend(QWidget *host, QTreeView *list);

    // The customer's rows: search-key rows and the groups of additional products.
    void setAddOnData(const AddOn::Data &data);
    // The phased-out products are in the list.
    void setOutdatedShown(bool shown);

    // The legend floats over `area`, an ancestor of the host that reaches above and below it, so
    // that every line has its room where the list itself is low. Until then it floats over the
    // host.
    void floatOver(QWidget *area);

    // Shows the legend at the host's left edge, vertically centred on y (host coordinates), whole
    // inside the area it floats over.
    void showAt(int y);
    void hide();

    QFrame *PanelHintColorCodes = nullptr;
    QLabel *LabelStandard = nullptr;
    QLabel *LabelCatalogue = nullptr;
    QLabel *LabelXStroke = nullptr;
    QLabel *LabelKonfigurierbar = nullptr;
    QLabel *LabelZubehoer = nullptr;
    QLabel *LabelCustNoLegend = nullptr;
    QLabel *LabelCustNoLegendSmall = nullptr;
    QLabel *LabelOutdatedProductLegend = nullptr;
    QLabel *LabelOutdatedProductLegendSmall = nullptr;
    // Groups 1 to 10 (LabelAddProductLegend, LabelAddProductLegend2 ... 10).
    std::array<QLabel *, 10> LabelAddProductLegend{};
    std::array<QLabel *, 10> LabelAddProductLegendSmall{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One line: the swatch and the label, shown or hidden together.
    QLabel *addLine(const QString &name, const QString &swatchName, const QString &text,
                    const QColor &back, const QColor &mark, QLabel **swatch);
    void showLine(QLabel *label, bool shown);
    void relayout();

    QWidget *m_host;
    QWidget *m_area;
    QTreeView *m_list;
};
