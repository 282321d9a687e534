/*
 * Checks the focused product's entered ID codes with the CAD parameter service, colours the check
 * and configure buttons by the result, and keeps the CAD parameters of the shown product. Both the
 * check and RequestCADParameters ask through m_query. An answer counts only while m_generation
 * still holds the value it had when asking; productChanged and a switch to another list product
 * both raise it, so later answers are dropped. m_waiting blocks a second check until the first
 * one's answer counts. A check that names another part number in the list focuses and shows that
 * product, with the service's codes in the fields.
 */
#include "productinfo/ui/configuration/ConfigurationController.h"

#include "catalogue/ProductDisplay.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "foundation/ui/UserPrompts.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"

#include <QMainWindow>
#include <QPointer>
#include <QToolButton>

// Parented to the window, so the controller is deleted with it. The panel's productShown is wired
// here, so the caption follows each shown product without a call from outside.
ConfigurationController::ConfigurationController(QMainWindow &window, ProductInfoPanel &panel,
                                                 const IdCodeFields &fields,
                                                 CatalogueView &catalogue,
                                                 CatalogueService &service, ProductDisplay &display,
                                                 UserPrompts &prompts)
    : QObject(&window), m_window(window), m_panel(panel), m_fields(fields), m_prompts(prompts),
      m_catalogue(catalogue), m_display(display), m_query(service)
{
    connect(panel.controls().BtnCheckConfiguration, &QAbstractButton::clicked, this,
            &ConfigurationController::BtnCheckConfigurationClick);
    // The configure button names what it configures: the codes of the product just shown.
    connect(&panel, &ProductInfoPanel::productShown, this,
            &ConfigurationController::UpdateConfigureCaption);
}

// Raising the generation makes a pending answer's callback return without touching anything.
// Clearing m_waiting lets a new check start at once instead of waiting for an answer that will be
// ignored.
void ConfigurationController::productChanged()
{
    ++m_generation;
    m_waiting = false;
    m_cadenasParameters.clear();
    SetConfigurationStatus(TConfigurationState::csUndefined);
}

void ConfigurationController::SetConfigurationStatus(TConfigurationState state)
{
    m_state = state;
    // Green for csOK, red for csNOTOK, orange for anything else, csUndefined included.
    const char *colour = state == TConfigurationState::csOK      ? "#00963C"
                         : state == TConfigurationState::csNOTOK ? "#D00019"
                                                                 : "#FF9600";
    const QString sheet = QStringLiteral("color: %1;").arg(QString::fromLatin1(colour));
    const DetailControls &controls = m_panel.controls();
    QToolButton *check = controls.BtnCheckConfiguration;
    for (QToolButton *b : {check, controls.BtnConfigure})
        // The same sheet again would only restyle the button for nothing.
        if (b->styleSheet() != sheet)
            b->setStyleSheet(sheet);
    // Only csNOTOK shows a cross. csOK and csUndefined both show the tick and differ by colour
    // alone.
    check->setText(state == TConfigurationState::csNOTOK ? QStringLiteral("\u2716")
                                                         : QStringLiteral("\u2714"));
}

void ConfigurationController::UpdateConfigureCaption()
{
    QToolButton *b = m_panel.controls().BtnConfigure;
    const QString caption = CadParameters::configureCaption(
        u' ' + m_panel.text(149), m_fields.EditID1.text(), m_fields.EditID2.text(),
        m_fields.id2Shown(), m_panel.shownText("LabelTypeCode"));
    // Product texts may hold "&": shown as it is, not as a shortcut.
    b->setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    // The width is measured on the caption before "&" is doubled, plus one "W" and 40 pixels, so
    // the text has room beside the button's margins.
    b->setMinimumWidth(m_window.fontMetrics().horizontalAdvance(caption + u'W') + 40);
}

void ConfigurationController::RequestCADParameters(std::function<void()> done)
{
    // Cleared first, so a product that is not asked about, or an answer that is dropped, leaves no
    // parameters of the previous product.
    m_cadenasParameters.clear();
    const std::optional<TListData> row = m_panel.focusedRow();
    const QString kind = row ? row->BTN_.toString() : QString();
    // Only rows that are not accessories and have kind F, X, L, R or T are asked about. Otherwise
    // done runs at once, so the caller is not left waiting in this case.
    if (!row || row->IsAccCategory ||
        !(kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R" || kind == u"T")) {
        if (done)
            done();
        return;
    }
    QString id1, id2;
    // F and T rows send both codes, the second only when it is visible. X, L and R rows send one
    // code built from the row's type and the stroke-length field, with id2 left empty.
    if (kind == u"F" || kind == u"T") {
        id1 = m_fields.EditID1.text();
        id2 = m_panel.GetEditID2IfVisible(QString());
    } else {
        id1 = m_panel.lookup->InsertStrokeLength(row->TYPE_, m_fields.Edit_X.text());
    }
    const quint64 generation = m_generation;
    m_query.ask(
        row->PARTNO_, id1, id2, true,
        [this, generation, kind, done, alive = QPointer(this)](const std::optional<CadAnswer> &a) {
            if (!alive || generation != m_generation)
                return;
            // An F answer with an empty isConfigured leaves the parameters empty. Once the answer
            // counts, done runs either way.
            if (a && !(kind == u"F" && a->isConfigured.isEmpty()))
                m_cadenasParameters = a->parameters;
            if (done)
                done();
        });
}

void ConfigurationController::registerActions(ActionRegistry &actions)
{
    // Checks every kind the check knows, also where the button is hidden (stroke products).
    actions.registerHandler(95, [this](int) { CheckConfigurationOnline(); });
}

void ConfigurationController::BtnCheckConfigurationClick()
{
    checkConfiguration(true);
}

void ConfigurationController::CheckConfigurationOnline()
{
    checkConfiguration(false);
}

void ConfigurationController::checkConfiguration(bool tellChange)
{
    // While an answer is pending, a second press or the function key does nothing.
    if (m_waiting)
        return;
    const std::optional<TListData> row = m_panel.focusedRow();
    if (!row)
        return;
    const QString kind = row->BTN_;
    // Unlike RequestCADParameters, T rows are not checked.
    if (!(kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R"))
        return;
    // A hidden second field holds nothing the user can see: it counts as empty.
    if (!m_fields.id2Shown())
        m_fields.EditID2.setText(QString());
    // The codes and part number from before the check are kept, so the note can compare them with
    // what the check leaves shown.
    const QString oldId1 = m_fields.EditID1.text();
    const QString oldId2 = m_fields.EditID2.text();
    const QString oldPartNo = m_panel.shownText("LabelPartNo");
    QString id1, id2;
    if (kind == u"F") {
        id1 = oldId1.trimmed();
        id2 = oldId2.trimmed();
    } else {
        id1 = m_panel.lookup->InsertStrokeLength(row->TYPE_, m_fields.Edit_X.text());
    }
    // Cleared only by an answer that still counts, or by productChanged.
    m_waiting = true;
    const quint64 generation = m_generation;
    const QString rowPartNo = row->PARTNO_;
    m_query.ask(rowPartNo, id1, id2, false,
                [=, this, alive = QPointer(this)](const std::optional<CadAnswer> &a) {
                    if (!alive || generation != m_generation)
                        return;
                    m_waiting = false;
                    // No answer, or an F answer that is not configured, marks the check failed.
                    // The parameters of such an answer are still kept.
                    if (!a || (kind == u"F" && a->isConfigured.isEmpty())) {
                        if (a)
                            m_cadenasParameters = a->parameters;
                        SetConfigurationStatus(TConfigurationState::csNOTOK);
                        Q_EMIT checked(m_state);
                        return;
                    }
                    m_cadenasParameters = a->parameters;
                    const auto &list = m_catalogue.productList();
                    // Example: asking about A and getting B, which is at list index 5, gives 5 and
                    // switches to B. Getting A, an empty part number, or having no list gives -1
                    // and stays on A. If B is not in the list, indexOfPartNo also leaves it below
                    // zero.
                    const int target = a->partNo.isEmpty() || a->partNo == rowPartNo || !list
                                           ? -1
                                           : list->indexOfPartNo(a->partNo);
                    m_fields.EditID1.setText(a->id1);
                    m_fields.EditID2.setText(a->id2);
                    if (target >= 0) {
                        // Another product of the list: it alone is selected, as after a typed
                        // search, and shown with the service's codes, which a customer key must
                        // not replace (only the customer-number box does).
                        m_catalogue.FindAndFocusItemInProductList(a->partNo, false, true);
                        m_fields.EditID1.setText(a->id1);
                        m_fields.EditID2.setText(a->id2);
                        m_display.ShowProductInformation(false);
                        ++m_generation; // what is shown now was not asked about
                        SetConfigurationStatus(TConfigurationState::csOK);
                    } else {
                        SetConfigurationStatus(TConfigurationState::csOK);
                        // The same product stays shown, but the service's codes may differ from
                        // the typed ones, so the caption is built again.
                        UpdateConfigureCaption();
                    }
                    // Compares the part number and codes from before the check with those shown
                    // now. When it returns nothing, no note follows.
                    const auto message = CadParameters::checkMessage(
                        oldPartNo, oldId1, oldId2, m_panel.shownText("LabelPartNo"),
                        m_fields.EditID1.text(), m_fields.EditID2.text());
                    // Only the button passes tellChange true. Action 95 checks without the note.
                    if (tellChange && message) {
                        // The heading is the list's header of column 2 when the note concerns the
                        // part-number column, else column 1.
                        const QVariant heading = m_catalogue.model()->headerData(
                            message->partNoColumn ? 2 : 1, Qt::Horizontal, Qt::DisplayRole);
                        m_prompts.information(heading.toString(), message->text);
                    }
                    // Emitted for every answer that counts, with csOK here or csNOTOK above.
                    Q_EMIT checked(m_state);
                });
}
