#include "productinfo/ui/configuration/ConfigurationController.h"

#include "catalogue/ProductDisplay.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

namespace {
constexpr char controllerName[] = "ConfigurationController";
}

ConfigurationController::ConfigurationController(QMainWindow &window, ProductInfoPanel &panel,
                                                 CatalogueView &catalogue,
                                                 CatalogueService &service, ProductDisplay &display)
    : QObject(&window), m_window(window), m_panel(panel), m_catalogue(catalogue),
      m_display(display), m_query(service)
{
    setObjectName(QString::fromLatin1(controllerName));
    inform = [this](const QString &caption, const QString &text) {
        QMessageBox::information(&m_window, caption, text);
    };
    if (auto *b = window.findChild<QAbstractButton *>(QStringLiteral("BtnCheckConfiguration")))
        connect(b, &QAbstractButton::clicked, this,
                &ConfigurationController::BtnCheckConfigurationClick);
    // The configure button names what it configures: the codes of the product just shown.
    connect(&panel, &ProductInfoPanel::productShown, this,
            &ConfigurationController::UpdateConfigureCaption);
}

ConfigurationController *ConfigurationController::of(QObject &window)
{
    return window.findChild<ConfigurationController *>(QString::fromLatin1(controllerName),
                                                       Qt::FindDirectChildrenOnly);
}

QString ConfigurationController::text(const char *name) const
{
    return controlText(m_window, name);
}

void ConfigurationController::setText(const char *name, const QString &value)
{
    if (auto *e = m_window.findChild<QLineEdit *>(QString::fromLatin1(name)))
        e->setText(value);
}

bool ConfigurationController::id2Visible() const
{
    const auto *e = m_window.findChild<QLineEdit *>(QStringLiteral("EditID2"));
    return e && !e->isHidden();
}

void ConfigurationController::productChanged()
{
    ++m_generation;
    m_waiting = false;
    m_cadenasParameters.clear();
    SetConfigurationStatus(TConfigurationState::csUndefined);
}

QAbstractButton *ConfigurationController::button(QPointer<QAbstractButton> &kept, const char *name)
{
    if (!kept)
        kept = m_window.findChild<QAbstractButton *>(QString::fromLatin1(name));
    return kept;
}

void ConfigurationController::SetConfigurationStatus(TConfigurationState state)
{
    m_state = state;
    const char *colour = state == TConfigurationState::csOK      ? "#00963C"
                         : state == TConfigurationState::csNOTOK ? "#D00019"
                                                                 : "#FF9600";
    const QString sheet = QStringLiteral("color: %1;").arg(QString::fromLatin1(colour));
    QAbstractButton *check = button(m_checkButton, "BtnCheckConfiguration");
    for (QAbstractButton *b : {check, button(m_configureButton, "BtnConfigure")})
        // The same sheet again would only restyle the button for nothing.
        if (b && b->styleSheet() != sheet)
            b->setStyleSheet(sheet);
    if (check)
        check->setText(state == TConfigurationState::csNOTOK ? QStringLiteral("\u2716")
                                                             : QStringLiteral("\u2714"));
}

void ConfigurationController::UpdateConfigureCaption()
{
    QAbstractButton *b = button(m_configureButton, "BtnConfigure");
    if (!b)
        return;
    const QString caption = CadParameters::configureCaption(
        u' ' + m_panel.text(149), text("EditID1"), text("EditID2"), id2Visible(),
        m_panel.state().texts.value(QStringLiteral("LabelTypeCode")));
    // Product texts may hold "&": shown as it is, not as a shortcut.
    b->setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    b->setMinimumWidth(m_window.fontMetrics().horizontalAdvance(caption + u'W') + 40);
}

void ConfigurationController::RequestCADParameters(std::function<void()> done)
{
    m_cadenasParameters.clear();
    const std::optional<TListData> row = m_panel.focusedRow();
    const QString kind = row ? row->BTN_.toString() : QString();
    if (!row || row->IsAccCategory ||
        !(kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R" || kind == u"T")) {
        if (done)
            done();
        return;
    }
    QString id1, id2;
    if (kind == u"F" || kind == u"T") {
        id1 = text("EditID1");
        id2 = m_panel.GetEditID2IfVisible(QString());
    } else {
        id1 = m_panel.lookup->InsertStrokeLength(row->TYPE_, text("Edit_X"));
    }
    const quint64 generation = m_generation;
    m_query.ask(
        row->PARTNO_, id1, id2, true,
        [this, generation, kind, done, alive = QPointer(this)](const std::optional<CadAnswer> &a) {
            if (!alive || generation != m_generation)
                return;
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
    if (m_waiting)
        return;
    const std::optional<TListData> row = m_panel.focusedRow();
    if (!row)
        return;
    const QString kind = row->BTN_;
    if (!(kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R"))
        return;
    // A hidden second field holds nothing the user can see: it counts as empty.
    if (!id2Visible())
        setText("EditID2", QString());
    const QString oldId1 = text("EditID1");
    const QString oldId2 = text("EditID2");
    const QString oldPartNo = m_panel.state().texts.value(QStringLiteral("LabelPartNo"));
    QString id1, id2;
    if (kind == u"F") {
        id1 = oldId1.trimmed();
        id2 = oldId2.trimmed();
    } else {
        id1 = m_panel.lookup->InsertStrokeLength(row->TYPE_, text("Edit_X"));
    }
    m_waiting = true;
    const quint64 generation = m_generation;
    const QString rowPartNo = row->PARTNO_;
    m_query.ask(rowPartNo, id1, id2, false,
                [=, this, alive = QPointer(this)](const std::optional<CadAnswer> &a) {
                    if (!alive || generation != m_generation)
                        return;
                    m_waiting = false;
                    if (!a || (kind == u"F" && a->isConfigured.isEmpty())) {
                        if (a)
                            m_cadenasParameters = a->parameters;
                        SetConfigurationStatus(TConfigurationState::csNOTOK);
                        Q_EMIT checked(m_state);
                        return;
                    }
                    m_cadenasParameters = a->parameters;
                    const auto &list = m_catalogue.productList();
                    const int target = a->partNo.isEmpty() || a->partNo == rowPartNo || !list
                                           ? -1
                                           : list->indexOfPartNo(a->partNo);
                    setText("EditID1", a->id1);
                    setText("EditID2", a->id2);
                    if (target >= 0) {
                        // Another product of the list: it alone is selected, as after a typed
                        // search, and shown with the service's codes, which a customer key must
                        // not replace (only the customer-number box does).
                        m_catalogue.FindAndFocusItemInProductList(a->partNo, false, true);
                        setText("EditID1", a->id1);
                        setText("EditID2", a->id2);
                        m_display.ShowProductInformation(false);
                        ++m_generation; // what is shown now was not asked about
                        SetConfigurationStatus(TConfigurationState::csOK);
                    } else {
                        SetConfigurationStatus(TConfigurationState::csOK);
                        UpdateConfigureCaption();
                    }
                    const QString newPartNo =
                        m_panel.state().texts.value(QStringLiteral("LabelPartNo"));
                    const auto message = CadParameters::checkMessage(
                        oldPartNo, oldId1, oldId2, newPartNo, text("EditID1"), text("EditID2"));
                    if (tellChange && message) {
                        const QVariant heading = m_catalogue.model()->headerData(
                            message->partNoColumn ? 2 : 1, Qt::Horizontal, Qt::DisplayRole);
                        inform(heading.toString(), message->text);
                    }
                    Q_EMIT checked(m_state);
                });
}
