#include "productinfo/ui/panel/ProductInfoPanel.h"

#include "foundation/FileUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/WaitCursor.h"
#include "foundation/ui/controls/FlowLayout.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "foundation/ui/controls/SelectableLabel.h"
#include "foundation/ui/controls/WrappedLabel.h"
#include "productinfo/BasketPage.h"
#include "productinfo/FormPostPage.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/ui/panel/TopBarLabels.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSizePolicy>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

void setColour(QWidget *w, std::initializer_list<QPalette::ColorRole> roles, const QColor &colour)
{
    const QPalette now = w->palette();
    QPalette p = now;
    for (const QPalette::ColorRole role : roles)
        p.setColor(role, colour);
    // Most products leave a control's colours as they were; even an equal palette would be
    // resolved against the parents' again, for every control on every product shown.
    if (p == now && p.resolveMask() == now.resolveMask())
        return;
    w->setPalette(p);
}

} // namespace

void applyProductPanelState(QWidget *root, const PanelStateTargets &targets,
                            const ProductPanelState &s)
{
    // Asked only where the control of the kind wanted is not there: a name no control at all
    // was handed over for is noted.
    const auto missed = [&targets, root](const QString &name) {
        if (!targets.find<QObject>(name))
            NamedControls::noteMissing(root->window()->objectName(), name);
    };
    const auto widget = [&targets](const QString &name) { return targets.find<QWidget>(name); };
    const auto action = [&targets](const QString &name) { return targets.find<QAction>(name); };

    for (auto it = s.texts.cbegin(); it != s.texts.cend(); ++it) {
        if (QWidget *w = widget(it.key())) {
            if (auto *label = qobject_cast<QLabel *>(w))
                // A label shows one line of a value, whatever breaks the customer's file holds;
                // the hidden helpers keep the bare value for the copies.
                label->setText(it.key().endsWith(u"_Helper")
                                   ? it.value()
                                   : TextUtils::shownOnOneLine(it.value()));
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                button->setText(it.value());
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                edit->setText(it.value());
        } else if (QAction *a = action(it.key())) {
            a->setText(it.value());
        } else {
            missed(it.key());
        }
    }
    for (auto it = s.hints.cbegin(); it != s.hints.cend(); ++it) {
        if (QWidget *w = widget(it.key()))
            w->setToolTip(it.value());
        else
            missed(it.key());
    }
    for (auto it = s.links.cbegin(); it != s.links.cend(); ++it) {
        if (auto *label = targets.find<TLnkLabel>(it.key()))
            label->setLink(it.value());
        else
            missed(it.key());
    }
    for (auto it = s.colours.cbegin(); it != s.colours.cend(); ++it) {
        QWidget *w = widget(it.key());
        if (!w) {
            missed(it.key());
            continue;
        }
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
            setColour(w, {QPalette::Base}, it.value());
        } else {
            w->setAutoFillBackground(true);
            setColour(w, {QPalette::Window}, it.value());
        }
    }
    for (auto it = s.fontColours.cbegin(); it != s.fontColours.cend(); ++it) {
        if (QWidget *w = widget(it.key())) {
            if (!it.value().isValid())
                continue;
            setColour(w, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, it.value());
        } else {
            missed(it.key());
        }
    }
    for (auto it = s.enabled.cbegin(); it != s.enabled.cend(); ++it) {
        if (QWidget *w = widget(it.key()))
            w->setEnabled(it.value());
        else if (QAction *a = action(it.key()))
            a->setEnabled(it.value());
        else
            missed(it.key());
    }
    for (auto it = s.visible.cbegin(); it != s.visible.cend(); ++it) {
        if (QWidget *w = widget(it.key()))
            w->setVisible(it.value());
        else if (QAction *a = action(it.key()))
            a->setVisible(it.value());
        else
            missed(it.key());
    }
    const auto setField = [&](const char *name, const std::optional<QString> &value) {
        if (!value)
            return;
        if (auto *edit = targets.find<QLineEdit>(QString::fromLatin1(name)))
            edit->setText(*value);
    };
    setField("EditID1", s.editId1);
    setField("EditID2", s.editId2);
    setField("Edit_X", s.editX);
    if (auto *box = targets.find<QComboBox>(QStringLiteral("CustNoCB")); box && s.custNoIndex) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(*s.custNoIndex);
        box->setPlaceholderText(s.custNoText);
    }
    if (auto *vistrel = targets.find<QAbstractButton>(QStringLiteral("BtnVistrel"))) {
        vistrel->setText(s.vistrelCaption);
        vistrel->setProperty("ImageIndex", s.vistrelImage);
    }
    if (!s.windowTitle.isEmpty())
        root->window()->setWindowTitle(s.windowTitle);
}

ProductInfoPanel::ProductInfoPanel(QWidget *root, QWidget *host, PanelSurroundings surroundings,
                                   ProductSelection &selection, ProductPanelPeers &peers,
                                   UserPrompts &prompts)
    : QObject(root), language(englishPanelLanguage(QDate::currentDate())), m_root(root),
      m_around(surroundings), m_prompts(prompts), m_selection(selection), m_peers(peers)
{
    // The search bar's fields and label, which the state fills as well.
    for (QObject *field : std::initializer_list<QObject *>{&m_around.EditID1, &m_around.EditID2,
                                                           &m_around.Edit_X, &m_around.LabelSearch})
        m_targets.add(*field);
    build(host);
    // The main window's product-search label opens through the chosen browser as well.
    m_around.LabelSearch.setOpener([this](TLnkLabel *l) { FireMyLink(l); });
    // Whatever opens or copies a link of the product (its label, a button, a menu entry, a copy)
    // reads the fields as the user left them, not as they were when the product was shown.
    for (QLineEdit *field :
         {&m_around.EditID1, &m_around.EditID2, &m_around.Edit_X, m_controls.EditNo})
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (!m_writingState)
                refreshTypedLinks();
        });
    retranslate();
}

QLabel *ProductInfoPanel::addLabel(QWidget *parent, QLayout *layout, const char *name, bool visible,
                                   TSelectableLabel *label)
{
    if (!label)
        label = new TSelectableLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (layout)
        layout->addWidget(label);
    label->setVisible(visible);
    m_targets.add(*label);
    return label;
}

TLnkLabel *ProductInfoPanel::addLink(QWidget *parent, QLayout *layout, const char *name)
{
    auto *label = new TLnkLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (layout) {
        // As large as its text: the link opens from the text, not from the row around it.
        layout->addWidget(label);
        layout->setAlignment(label, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        label->hide(); // carries a link for a button or menu, shows nothing
    }
    m_targets.add(*label);
    return label;
}

QWidget *ProductInfoPanel::addGroup(QWidget *parent, const char *name)
{
    auto *group = new QWidget(parent);
    group->setObjectName(QString::fromLatin1(name));
    // A group wider than the panel wraps its own buttons rather than cutting them off.
    new FlowLayout(group, 2, 2);
    parent->layout()->addWidget(group);
    m_buttonGroups.append(group);
    m_targets.add(*group);
    return group;
}

QToolButton *ProductInfoPanel::addButton(QWidget *bar, const char *name, TLnkLabel *labelToOpen)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->layout()->addWidget(button);
    m_targets.add(*button);
    if (labelToOpen)
        connect(button, &QToolButton::clicked, this,
                [this, labelToOpen] { FireMyLink(labelToOpen); });
    return button;
}

void ProductInfoPanel::build(QWidget *host)
{
    DetailControls &c = m_controls;
    auto *hostLayout = qobject_cast<QBoxLayout *>(host->layout());
    if (!hostLayout)
        hostLayout = new QVBoxLayout(host);
    m_panel = new QWidget(host);
    m_panel->setObjectName(QStringLiteral("ProductInfoPanel"));
    // Long captions and the button row are cut off rather than widening the main window.
    m_panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hostLayout->addWidget(m_panel);
    auto *outer = new QVBoxLayout(m_panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    auto *single = new QFrame(m_panel);
    m_single = c.PanelSingleSelect = single;
    single->setObjectName(QStringLiteral("PanelSingleSelect"));
    single->setAutoFillBackground(true);
    outer->addWidget(single);
    auto *col = new QVBoxLayout(single);
    col->setSpacing(2);

    auto *top = new QHBoxLayout;
    col->addLayout(top);
    QLabel *partNo = c.LabelPartNo = addLabel(single, top, "LabelPartNo");
    QFont bold = partNo->font();
    bold.setBold(true);
    partNo->setFont(bold);
    addLabel(single, top, "LabelStar", false)->setText(QStringLiteral("\u2606"));
    addLabel(single, top, "LabelStarVoll", false)->setText(QStringLiteral("\u2605"));
    addLabel(single, top, "LabelStar3", false);
    top->addStretch(1);
    auto *vistrel = c.BtnVistrel = new QToolButton(single);
    vistrel->setObjectName(QStringLiteral("BtnVistrel"));
    vistrel->hide();
    top->addWidget(vistrel);
    connect(vistrel, &QToolButton::clicked, this, &ProductInfoPanel::BtnVistrelClick);

    // Additional information 1 to 4 stand right-justified beside the photo, each at the end of a
    // row of the product's texts, the fourth in the row of the picture links; 5 to 9 and the
    // message go to the window's top bar.
    const auto addInfo = [&](int n, QBoxLayout *row) {
        const QByteArray name = "Label_Add_Info" + QByteArray::number(n);
        QLabel *label = c.Label_Add_Info[size_t(n - 1)] =
            addLabel(single, nullptr, name.constData(), false);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row->addWidget(label, 0, Qt::AlignRight | Qt::AlignTop);
    };
    addInfo(1, top);
    auto *typeRow = new QHBoxLayout;
    col->addLayout(typeRow);
    c.LabelTypeCode = addLabel(single, typeRow, "LabelTypeCode");
    c.LabelTypeCode->setFont(bold);
    typeRow->setStretchFactor(c.LabelTypeCode, 1);
    addInfo(2, typeRow);
    auto *descriptionRow = new QHBoxLayout;
    col->addLayout(descriptionRow);
    c.LabelDESCRIPTION =
        addLabel(single, descriptionRow, "LabelDESCRIPTION", true, new TWrappedLabel(single));
    descriptionRow->setStretchFactor(c.LabelDESCRIPTION, 1);
    for (QLabel *label : {c.LabelTypeCode, c.LabelDESCRIPTION})
        static_cast<TSelectableLabel *>(label)->setAlignedToReadingDirection(true);
    addInfo(3, descriptionRow);
    auto *topBar = new TopBarLabels(m_panel);
    m_topBar = topBar;
    topBar->hide(); // until the window places it
    c.Label_Add_Message = addLink(topBar, nullptr, "Label_Add_Message"); // opens on a click
    topBar->place(c.Label_Add_Message, 0, 0);
    for (const auto &[n, row, column] :
         {std::tuple(5, 1, 0), std::tuple(6, 0, 1), std::tuple(7, 1, 1), std::tuple(8, 0, 2),
          std::tuple(9, 1, 2)}) {
        const QByteArray name = "Label_Add_Info" + QByteArray::number(n);
        QLabel *label = c.Label_Add_Info[size_t(n - 1)] =
            addLabel(topBar, nullptr, name.constData(), false);
        topBar->place(label, row, column);
    }
    for (int n = 1; n <= 9; ++n)
        addLabel(single, nullptr,
                 QByteArray("Label_Add_Info" + QByteArray::number(n) + "_Helper").constData(),
                 false);
    c.PanelOutdatedProducts = addLabel(single, col, "PanelOutdatedProducts", false);
    c.PanelOutdatedProducts->setAutoFillBackground(true);
    auto *xPanel = new QWidget(single);
    xPanel->setObjectName(QStringLiteral("Panel_XLength"));
    auto *xRow = new QHBoxLayout(xPanel);
    xRow->setContentsMargins(0, 0, 0, 0);
    addLabel(xPanel, xRow, "Label_X");
    addLabel(xPanel, xRow, "LabelX2"); // the permitted range of the stroke
    xRow->addStretch(1);
    col->addWidget(xPanel);
    xPanel->hide();
    m_strokeRow = xPanel;
    auto *links = new QHBoxLayout;
    links->setSpacing(14);
    col->addLayout(links);
    c.LabelPhoto = addLink(single, links, "LabelPhoto");
    c.LabelDrawing = addLink(single, links, "LabelDrawing");
    c.LabelSymbol = addLink(single, links, "LabelSymbol");
    c.LabelAdd2OnlineBasket = addLink(single, links, "LabelAdd2OnlineBasket");
    c.LabelSearchSP = addLink(single, links, "LabelSearchSP");
    links->addStretch(1);
    addInfo(4, links);
    m_linkRow = links;
    // Where the links and the fourth information do not fit beside each other, the information
    // stands right-justified on a line of its own below them, rather than cutting both.
    auto *fourthRow = m_fourthInfoRow = new QHBoxLayout;
    fourthRow->addStretch(1);
    col->addLayout(fourthRow);

    // The labels that carry the links of buttons and menus and show nothing.
    const auto hidden = [this](const char *name) { return addLink(m_panel, nullptr, name); };
    c.LnkLabelDocumentation = hidden("LnkLabelDocumentation");
    c.LnkLabelDatasheet = hidden("LnkLabelDatasheet");
    c.LnkLabelRelDatasheet = hidden("LnkLabelRelDatasheet");
    c.LnkLabelManual = hidden("LnkLabelManual");
    c.LnkLabelAccessories = hidden("LnkLabelAccessories");
    c.LnkLabelRevAccessories = hidden("LnkLabelRevAccessories");
    c.LnkLabelCAD = hidden("LnkLabelCAD");
    c.LnkLabelSpareParts = hidden("LnkLabelSpareParts");
    c.LnkLabelEPLAN = hidden("LnkLabelEPLAN");
    c.LnkLabelCompareMulti = hidden("LnkLabelCompareMulti");
    c.LabelNewProducts = hidden("LabelNewProducts");
    c.LabelPF = hidden("LabelPF");
    c.Engineering = hidden("Engineering");
    c.Label_Dealer = hidden("Label_Dealer");
    c.LnkLabelAddSearchKeyDocu = hidden("LnkLabelAddSearchKeyDocu");
    c.LabelUlvex = hidden("LabelUlvex");

    auto *bar = c.ToolBarProduct = new QWidget(m_panel);
    bar->setObjectName(QStringLiteral("ToolBarProduct"));
    // The groups wrap onto a second row rather than cutting their captions; right to left, the
    // row starts at the right edge.
    new FlowLayout(bar, 2, 2);
    outer->addWidget(bar);

    // The quantity and the parts-list button lead the row; the panel is as wide as they are.
    QWidget *quantityPanel = addGroup(bar, "PanelEditNo");
    auto *editNo = c.EditNo = new QLineEdit(quantityPanel);
    editNo->setObjectName(QStringLiteral("EditNo"));
    editNo->setMaximumWidth(60);
    quantityPanel->layout()->addWidget(editNo);
    // Its click and caption belong to the parts lists.
    c.BtnAddToPartsList = addButton(addGroup(quantityPanel, "ToolBar01"), "BtnAddToPartsList", {});
    connect(c.BtnAddToPartsList, &QToolButton::clicked, this,
            &ProductInfoPanel::addToPartsListClicked);

    // The groups keep the names the layout and language rules give them; the row keeps the
    // buttons in their familiar order. Those with a twin in the multi-selection bar are
    // ToolBar02 (basket), ToolBar03 (Schemlin), ToolBar10 (copy) and ToolBar11 (CAD).
    c.BtnDocumentation =
        addButton(addGroup(bar, "ToolBar04"), "BtnDocumentation", c.LnkLabelDocumentation);
    c.BtnDataSheet = addButton(addGroup(bar, "ToolBar05"), "BtnDataSheet", c.LnkLabelDatasheet);
    c.BtnUserManual = addButton(addGroup(bar, "ToolBar06"), "BtnUserManual", {});
    connect(c.BtnUserManual, &QToolButton::clicked, this, &ProductInfoPanel::BtnUserClick);
    QWidget *accessories = addGroup(bar, "ToolBar07");
    c.BtnAccessories = addButton(accessories, "BtnAccessories", {});
    connect(c.BtnAccessories, &QToolButton::clicked, this, &ProductInfoPanel::BtnAccessoriesClick);
    c.BtnReverseAccessories = addButton(accessories, "BtnReverseAccessories", {});
    connect(c.BtnReverseAccessories, &QToolButton::clicked, this,
            &ProductInfoPanel::BtnReverseAccessoriesClick);
    QWidget *cad = addGroup(bar, "ToolBar11");
    c.BtnCAD = addButton(cad, "BtnCAD", {}); // its menu and the part manager: CadController
    // The CAD comparison and the circuit-diagram hand-over need companion programs that are
    // not found on this system: their buttons stay hidden.
    c.BtnCADCompare = addButton(cad, "BtnCADCompare", {});
    c.BtnCADCompare->hide();
    c.BtnSpareParts = addButton(addGroup(bar, "ToolBar08"), "BtnSpareParts", {});
    connect(c.BtnSpareParts, &QToolButton::clicked, this, &ProductInfoPanel::BtnSparePartsClick);
    c.BtnCompareMulti = addButton(addGroup(bar, "ToolBar09"), "BtnCompareMulti", {});
    connect(c.BtnCompareMulti, &QToolButton::clicked, this,
            &ProductInfoPanel::BtnCompareMultiClick);
    c.BtnCopyAll = addButton(addGroup(bar, "ToolBar10"), "BtnCopyAll", {});
    connect(c.BtnCopyAll, &QToolButton::clicked, this, &ProductInfoPanel::copyAllClicked);
    c.ButtonAdd2Schemlin = addButton(addGroup(bar, "ToolBar03"), "ButtonAdd2Schemlin", {});
    c.ButtonAdd2Schemlin->hide();
    QWidget *order = addGroup(bar, "ToolBar02");
    c.BtnAdd2Basket = addButton(order, "BtnAdd2Basket", {});
    connect(c.BtnAdd2Basket, &QToolButton::clicked, this, &ProductInfoPanel::BtnAdd2BasketClick);
    c.BtnDeliveryDate = addButton(order, "BtnDeliveryDate", {});
    c.BtnFiori = addButton(order, "BtnFiori", {});
    connect(c.BtnFiori, &QToolButton::clicked, this, &ProductInfoPanel::BtnFioriClick);
    // The check comes first: the configure button, which names the codes, stands to its right.
    c.BtnCheckConfiguration = addButton(order, "BtnCheckConfiguration", {});
    c.BtnCheckConfiguration->hide();
    c.BtnConfigure = addButton(order, "BtnConfigure", {});
    c.BtnConfigure->hide();
    c.ToolBarRelDataSheet = addGroup(bar, "ToolBarRelDataSheet");
    c.BtnRelDataSheet = addButton(c.ToolBarRelDataSheet, "BtnRelDataSheet", c.LnkLabelRelDatasheet);

    auto *quick = c.QuickDatasheet = new QWidget(m_panel);
    quick->setObjectName(QStringLiteral("QuickDatasheet"));
    // The sheet shows in the room the user gave the area, as far as it goes: its rows never
    // widen the area, which the splitter could then not make smaller again.
    quick->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    outer->addWidget(quick, 1);
    // The panel's controls built in place, which the state writes as well.
    for (QWidget *w :
         {m_panel.data(), static_cast<QWidget *>(single), static_cast<QWidget *>(vistrel), xPanel,
          static_cast<QWidget *>(editNo), bar, quick})
        m_targets.add(*w);

    for (TLnkLabel *label : {c.Label_Add_Message,
                             c.LabelPhoto,
                             c.LabelDrawing,
                             c.LabelSymbol,
                             c.LabelAdd2OnlineBasket,
                             c.LabelSearchSP,
                             c.LnkLabelDocumentation,
                             c.LnkLabelDatasheet,
                             c.LnkLabelRelDatasheet,
                             c.LnkLabelManual,
                             c.LnkLabelAccessories,
                             c.LnkLabelRevAccessories,
                             c.LnkLabelCAD,
                             c.LnkLabelSpareParts,
                             c.LnkLabelEPLAN,
                             c.LnkLabelCompareMulti,
                             c.LabelNewProducts,
                             c.LabelPF,
                             c.Engineering,
                             c.Label_Dealer,
                             c.LnkLabelAddSearchKeyDocu,
                             c.LabelUlvex})
        label->setOpener([this](TLnkLabel *l) { FireMyLink(l); });
    m_panel->installEventFilter(this);
}

bool ProductInfoPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        placeFourthInfo();
        fitHeight(Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ProductInfoPanel::placeFourthInfo()
{
    QLabel *info = m_controls.Label_Add_Info[3];
    const bool inLinkRow = m_linkRow->indexOf(info) >= 0;
    const int spacing = m_linkRow->spacing();
    int links = m_linkRow->sizeHint().width();
    if (inLinkRow && !info->isHidden())
        links -= info->sizeHint().width() + spacing;
    const QMargins margins = m_single->layout()->contentsMargins();
    const int room = m_single->contentsRect().width() - margins.left() - margins.right();
    const bool fits = info->isHidden() || links + spacing + info->sizeHint().width() <= room;
    if (fits != inLinkRow)
        (fits ? m_linkRow : m_fourthInfoRow)->addWidget(info, 0, Qt::AlignRight | Qt::AlignTop);
}

void ProductInfoPanel::fitHeight(Qt::ConnectionType tell)
{
    // The wrapped button rows decide the height; the window's top area follows.
    const int needed = m_panel->layout()->heightForWidth(m_panel->width());
    if (needed > 0 && needed != m_panel->minimumHeight()) {
        m_panel->setMinimumHeight(needed);
        // Queued: told once the layouts above have taken the new minimum in.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT heightChanged(); }, tell);
    }
}

void ProductInfoPanel::settleHeight()
{
    for (QLayout *inner : m_panel->findChildren<QLayout *>())
        inner->invalidate();
    m_panel->layout()->invalidate();
    fitHeight(Qt::QueuedConnection);
}

void ProductInfoPanel::retranslate()
{
    const DetailControls &c = m_controls;
    // A button's caption is its hint as well.
    const auto button = [](QToolButton *b, const QString &caption, bool hint = true) {
        b->setText(caption);
        if (hint)
            b->setToolTip(caption);
    };
    button(c.BtnDocumentation, text(17));
    button(c.BtnDataSheet, text(18));
    button(c.BtnAccessories, text(19));
    button(c.BtnCAD, text(20));
    c.LabelPhoto->setText(text(21));
    c.LabelDrawing->setText(text(22));
    c.LabelSymbol->setText(text(23));
    button(c.BtnSpareParts, text(24));
    c.LabelAdd2OnlineBasket->setText(text(25));
    button(c.BtnCopyAll, text(28));
    button(c.BtnUserManual, text(29));
    button(c.BtnCompareMulti, text(47));
    button(c.BtnCADCompare, text(20) + u' ' + text(47));
    button(c.BtnReverseAccessories, text(148));
    button(c.BtnRelDataSheet, text(216));
    button(c.BtnAdd2Basket, options.olsChannel ? text(74) : text(74) + QStringLiteral(" (QDR)"));
    button(c.ButtonAdd2Schemlin, QStringLiteral("Schemlin"), false);
    button(c.BtnFiori, QStringLiteral("Launchpad"), false);
    button(c.BtnConfigure, u' ' + text(149), false);
    // The state of the last configuration check; a plain mark until the check has run.
    button(c.BtnCheckConfiguration, QStringLiteral("\u2714"), false);
    c.EditNo->setToolTip(text(15));
}

void ProductInfoPanel::UpdateDeliveryDateCaption()
{
    const QString caption = DeliveryDateCaption(options, text);
    m_state.texts[QStringLiteral("BtnDeliveryDate")] = caption;
    m_controls.BtnDeliveryDate->setText(caption);
    m_deliveryDateShown = caption;
    // The menu entries of the shipping date are the clipboard monitor's; it hands them over.
    for (const char *name : {"RET_ShippingDate", "AT_ShippingDate"})
        if (auto *item = m_targets.find<QAction>(QString::fromLatin1(name)))
            item->setText(caption);
    Q_EMIT deliveryDateCaptionChanged(caption);
}

PanelInput ProductInfoPanel::currentInput(bool fromCustPartNoSearch) const
{
    PanelInput in;
    in.editId1 = m_around.EditID1.text();
    in.editId2 = m_around.EditID2.text();
    in.editX = m_around.Edit_X.text();
    in.fromCustPartNoSearch = fromCustPartNoSearch;
    in.custNoIndex = chosenCustomerKey();
    // An order id entered by the search shows on the button with image 1; the list ends the
    // mode on the button itself.
    in.vistrelCaption = m_orderIdCaption;
    in.vistrelImage = m_orderIdImage;
    return in;
}

void ProductInfoPanel::keepButtonValues(const ProductPanelState &written)
{
    m_orderIdCaption = written.vistrelCaption;
    m_orderIdImage = written.vistrelImage;
    if (const auto it = written.texts.constFind(QStringLiteral("BtnDeliveryDate"));
        it != written.texts.cend())
        m_deliveryDateShown = *it;
}

void ProductInfoPanel::showDeliveryDate(const QString &date)
{
    m_controls.BtnDeliveryDate->setText(date);
    m_deliveryDateShown = date;
}

void ProductInfoPanel::setOrderId(const QString &orderId)
{
    m_state.vistrelCaption = orderId;
    m_state.vistrelImage = orderId.isEmpty() ? -1 : 1;
    m_state.visible[QStringLiteral("BtnVistrel")] = m_state.vistrelImage > -1;
    QToolButton *vistrel = m_controls.BtnVistrel;
    vistrel->setText(m_state.vistrelCaption);
    vistrel->setProperty("ImageIndex", m_state.vistrelImage);
    vistrel->setVisible(m_state.vistrelImage > -1);
    m_orderIdCaption = m_state.vistrelCaption;
    m_orderIdImage = m_state.vistrelImage;
    refreshTypedLinks();
}

void ProductInfoPanel::ShowProductInformation(bool fromCustPartNoSearch)
{
    PanelInput in = currentInput(fromCustPartNoSearch);
    in.row = focusedRow();
    show(in);
}

void ProductInfoPanel::ShowProduct(const TListData &row)
{
    PanelInput in = currentInput(false);
    in.row = row;
    show(in);
}

void ProductInfoPanel::ShowUnresolvedProductKey(const ProductKeyLinks &key)
{
    PanelInput in = currentInput(false);
    in.productKey = key;
    show(in);
}

void ProductInfoPanel::show(const PanelInput &in)
{
    m_row = in.row;
    m_state = ::ShowProductInformation(in, language, options, *lookup, text);

    // The product buttons sit in the panel's own bar; the window's tool bar stays as it is.
    ProductPanelState shown = m_state;
    shown.visible[QStringLiteral("ToolBarProduct")] =
        shown.visible.take(QStringLiteral("ToolBarMain"));
    // Some kinds leave controls as the product before them set them: not as a key disabled them.
    if (in.productKey && !m_enabledBeforeKey) {
        m_enabledBeforeKey.emplace();
        for (auto it = shown.enabled.cbegin(); it != shown.enabled.cend(); ++it) {
            if (const auto *w = m_targets.find<QWidget>(it.key()))
                m_enabledBeforeKey->insert(it.key(), w->isEnabled());
            else if (const auto *a = m_targets.find<QAction>(it.key()))
                m_enabledBeforeKey->insert(it.key(), a->isEnabled());
        }
    } else if (!in.productKey && m_enabledBeforeKey) {
        ProductPanelState before;
        before.enabled = *std::exchange(m_enabledBeforeKey, std::nullopt);
        writeState(before);
    }
    writeState(shown);
    keepButtonValues(shown);
    m_around.Edit_X.setVisible(m_state.visible.value(QStringLiteral("Panel_XLength")));
    m_peers.loadPictures(m_state.loadPictures ? m_row : std::nullopt);
    Q_EMIT refreshed();
    Q_EMIT deliveryDateCaptionChanged(m_state.texts.value(QStringLiteral("BtnDeliveryDate")));
    Q_EMIT productShown();
}

std::array<DetailValues::Alternative, 4> ProductInfoPanel::alternatives() const
{
    auto result =
        CopyText::parseAlternatives(m_state.texts.value(QStringLiteral("Label_Add_Info4_Helper")));
    if (m_state.visible.value(QStringLiteral("Panel_XLength")))
        for (auto &a : result)
            a.typeCode = lookup->InsertStrokeLength(a.typeCode, m_around.Edit_X.text());
    return result;
}

void ProductInfoPanel::applyPart(ProductPanelState part)
{
    // The order-id button and the title are always written; they keep what the panel shows.
    part.vistrelCaption = m_state.vistrelCaption;
    part.vistrelImage = m_state.vistrelImage;
    const auto keep = [](auto &into, const auto &from) {
        for (auto it = from.cbegin(); it != from.cend(); ++it)
            into[it.key()] = it.value();
    };
    keep(m_state.texts, part.texts);
    keep(m_state.links, part.links);
    keep(m_state.colours, part.colours);
    keep(m_state.fontColours, part.fontColours);
    writeState(part);
    keepButtonValues(part);
}

void ProductInfoPanel::writeState(const ProductPanelState &state)
{
    // The state writes the fields and the links built from them together.
    const bool before = std::exchange(m_writingState, true);
    applyProductPanelState(m_root, m_targets, state);
    m_writingState = before;
}

void ProductInfoPanel::refreshTypedLinks()
{
    if (!m_row)
        return;
    rebuildBasketLink();
    rebuildSearchLink();
    rebuildSparePartsLink();
    const LinkBuilder::Product p = productAsTypedNow();
    const auto keep = [this](TLnkLabel *l, const char *name, const QString &link) {
        l->setLink(link);
        m_state.links[QString::fromLatin1(name)] = link;
    };
    keep(m_controls.LnkLabelCAD, "LnkLabelCAD",
         LinkBuilder::GetCADLink(language, options.hosts, *lookup, p, false));
    keep(m_controls.LnkLabelRelDatasheet, "LnkLabelRelDatasheet",
         LinkBuilder::GetRelDatasheetLink(language, *lookup, m_row->PARTNO_, p.id1,
                                          language.LangPortal, false));
}

void ProductInfoPanel::ShowProductKeyLinks(const ProductKeyLinks &key)
{
    ProductPanelState part;
    part.hasProduct = m_state.hasProduct;
    setProductKeyLinks(part, key, text);
    applyPart(std::move(part));
}

std::optional<QString> ProductInfoPanel::Edit_XKeyUp(const QString &stroke)
{
    if (!m_row)
        return std::nullopt;
    ProductPanelState part;
    const QString typeShown = lookup->InsertStrokeLength(m_row->TYPE_, stroke);
    part.texts[QStringLiteral("LabelTypeCode")] = typeShown;
    setStrokeRange(part, lookup->CheckForXLengthMinMax(m_row->PARTNO_, stroke));
    applyPart(std::move(part));
    refreshTypedLinks(); // the search link takes the type code as now shown
    Q_EMIT refreshed();
    return typeShown;
}

void ProductInfoPanel::attachCustomerKeyBox(QComboBox &box)
{
    m_custNoBox = &box;
    m_targets.add(box); // the state colours it and chooses its key
}

TLnkLabel *ProductInfoPanel::linkLabel(const QString &name) const
{
    return m_targets.find<TLnkLabel>(name);
}

QString ProductInfoPanel::linkOf(const TLnkLabel *label)
{
    return label ? label->Link() : QString();
}

QString ProductInfoPanel::partNo() const
{
    return m_state.texts.value(QStringLiteral("LabelPartNo"));
}

QString ProductInfoPanel::typeCode() const
{
    return m_state.texts.value(QStringLiteral("LabelTypeCode"));
}

QString ProductInfoPanel::description() const
{
    return m_state.texts.value(QStringLiteral("LabelDESCRIPTION"));
}

QString ProductInfoPanel::quantity() const
{
    // The field is the user's: what is typed there counts, not what the panel proposed.
    return m_controls.EditNo->text();
}

QString ProductInfoPanel::orderId() const
{
    const PanelInput in = currentInput(false);
    return in.vistrelImage == 1 ? in.vistrelCaption : QString();
}

QString ProductInfoPanel::deliveryDateCaption() const
{
    return m_state.texts.value(QStringLiteral("BtnDeliveryDate"));
}

LaunchResult ProductInfoPanel::FireMyLink(TLnkLabel *label)
{
    if (!label)
        return {};
    // The chosen browser's routine shows its own warnings.
    if (browser != Browser::Default)
        return m_peers.openInChosenBrowser(label, browser);
    const LaunchResult result = launcher->openLink(label->Link(), browser);
    if (!result.ok() && !result.message.isEmpty())
        m_prompts.warning(QStringLiteral("Error"), result.message);
    return result;
}

void ProductInfoPanel::open(TLnkLabel *label)
{
    FireMyLink(label);
}

QString ProductInfoPanel::shownPartNo() const
{
    // The part number as the panel shows it: a customer's own number or a cross-reference
    // group stands there in place of the catalogue's.
    return m_row ? partNo() : QString();
}

LinkBuilder::Product ProductInfoPanel::productAsTypedNow() const
{
    PanelInput in = currentInput(false);
    in.row = m_row;
    LinkBuilder::Product p = panelProduct(in, m_state);
    p.id1 = in.editId1;
    p.id2 = in.editId2;
    p.stroke = in.editX;
    return p;
}

QString ProductInfoPanel::GetEditID2IfVisible(const QString &prefix) const
{
    const QLineEdit &edit = m_around.EditID2;
    return edit.isVisibleTo(m_root->window()) ? prefix + edit.text() : QString();
}

int ProductInfoPanel::chosenCustomerKey() const
{
    return m_custNoBox ? m_custNoBox->currentIndex() : -1;
}

void ProductInfoPanel::opensLinkOf(TLnkLabel &label)
{
    label.setOpener([this](TLnkLabel *l) { FireMyLink(l); });
}

void ProductInfoPanel::hideOrderIdButton()
{
    m_controls.BtnVistrel->hide();
    m_controls.BtnVistrel->setProperty("ImageIndex", -1);
    m_orderIdImage = -1;
}

ShownProduct ProductInfoPanel::shownProduct() const
{
    return {partNo(), typeCode(), m_around.EditID1.text(), GetEditID2IfVisible(QString())};
}

QString ProductInfoPanel::rebuildSparePartsLink()
{
    TLnkLabel *l = m_controls.LnkLabelSpareParts;
    if (m_row && l) {
        LinkBuilder::Product p = productAsTypedNow();
        p.partNo = shownPartNo();
        l->setLink(LinkBuilder::GetSparePartsLink(language, *lookup, p, language.LangPortal));
        m_state.links[QStringLiteral("LnkLabelSpareParts")] = l->Link();
    }
    return l ? l->Link() : QString();
}

QString ProductInfoPanel::rebuildDataSheetLink(bool configurationConfirmed)
{
    const QString name = QStringLiteral("LnkLabelDatasheet");
    TLnkLabel *l = m_controls.LnkLabelDatasheet;
    // An additional product carries its own link.
    if (m_row && l && m_row->BTN_ != u"A" && !m_row->IsAccCategory) {
        const QString id1 = m_around.EditID1.text();
        const bool outdated = m_row->BTN_ == u"O";
        const bool configured = !outdated && configurationConfirmed && !id1.isEmpty() &&
                                lookup->contains(ProductLookup::List::PARTNO_NPC, m_row->PARTNO_);
        l->setLink(LinkBuilder::GetDatasheetLink(language, options.hosts, m_row->PARTNO_, id1,
                                                 language.LangPortal, false, configured, outdated));
        m_state.links[name] = l->Link();
    }
    return l ? l->Link() : QString();
}

void ProductInfoPanel::BtnSparePartsClick()
{
    const WaitCursor wait;
    rebuildSparePartsLink();
    open(m_controls.LnkLabelSpareParts);
}

void ProductInfoPanel::BtnAccessoriesClick()
{
    const WaitCursor wait;
    // The new portal's accessories appear in the list below the product.
    if (language.IS_ZEP && m_row && m_selection.expandFocused())
        return;
    open(m_controls.LnkLabelAccessories);
}

QString ProductInfoPanel::rebuildCompareLink(bool forQRCode)
{
    QStringList parts = m_selection.selectedPartNumbers();
    if (parts.isEmpty() && m_row)
        parts << m_row->PARTNO_;
    TLnkLabel *l = m_controls.LnkLabelCompareMulti;
    if (l)
        l->setLink(forQRCode ? LinkBuilder::GetProductCompareQRLink(language, parts)
                             : LinkBuilder::GetProductCompareLink(language, parts));
    return l ? l->Link() : QString();
}

void ProductInfoPanel::BtnCompareMultiClick()
{
    if (!m_row)
        return; // the empty panel compares nothing
    rebuildCompareLink();
    open(m_controls.LnkLabelCompareMulti);
}

QString ProductInfoPanel::rebuildAlternativesCompareLink()
{
    TLnkLabel *l = m_controls.LnkLabelCompareMulti;
    if (!l)
        return {};
    l->setLink(LinkBuilder::GetCompareLink(
        language, shownPartNo(), m_state.texts.value(QStringLiteral("Label_Add_Info4_Helper"))));
    return l->Link();
}

void ProductInfoPanel::MNUAlternativesCompareClick()
{
    if (!m_row)
        return;
    rebuildAlternativesCompareLink();
    open(m_controls.LnkLabelCompareMulti);
}

QString ProductInfoPanel::rebuildBasketLink()
{
    // The quantity may have been changed since the product was shown.
    TLnkLabel *l = m_controls.LabelAdd2OnlineBasket;
    if (m_row && l) {
        LinkBuilder::Product p = productAsTypedNow();
        p.partNo = shownPartNo();
        p.quantity = m_controls.EditNo->text();
        // The order-id button as the user sees it now: an order id entered after the product
        // was shown counts.
        const OrderIdButton button = orderIdButton();
        const LinkBuilder::BasketLink basket =
            panelBasketLink(language, options, *lookup, p, button);
        l->setLink(basket.link);
        m_state.links[QStringLiteral("LabelAdd2OnlineBasket")] = basket.link;
        m_state.OnlineBasketURL = basket.OnlineBasketURL;
    }
    return l ? l->Link() : QString();
}

void ProductInfoPanel::BtnAdd2BasketClick()
{
    const std::vector<TListData> rows = m_selection.selectedProducts();
    if (rows.size() > 1) {
        writeBasketPage(rows);
        return;
    }
    rebuildBasketLink();
    open(m_controls.LabelAdd2OnlineBasket);
}

void ProductInfoPanel::BtnUserClick()
{
    const WaitCursor wait;
    open(m_controls.LnkLabelManual);
}

void ProductInfoPanel::BtnReverseAccessoriesClick()
{
    const WaitCursor wait;
    open(m_controls.LnkLabelRevAccessories);
}

void ProductInfoPanel::BtnVistrelClick()
{
    m_controls.Engineering->setLink(LinkBuilder::AppStoreLink(language, options.hosts, orderId()));
    open(m_controls.Engineering);
}

void ProductInfoPanel::BtnCADClick()
{
    TLnkLabel *l = m_controls.LnkLabelCAD;
    if (!m_row || !l)
        return;
    const LinkBuilder::Product p = productAsTypedNow();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    l->setLink(LinkBuilder::GetCADLink(language, options.hosts, *lookup, p, options.staff));
    FireMyLink(l);
    // Copies of the label give the public page, also to staff.
    if (options.staff)
        l->setLink(LinkBuilder::GetCADLink(language, options.hosts, *lookup, p, false));
    QGuiApplication::restoreOverrideCursor();
}

void ProductInfoPanel::BtnFioriClick()
{
    if (!m_row)
        return;
    if (TLnkLabel *l = m_controls.LnkLabelCompareMulti)
        l->setLink(LinkBuilder::LaunchpadLink(options.hosts, shownPartNo()));
    open(m_controls.LnkLabelCompareMulti);
}

void ProductInfoPanel::PFClick(int tag)
{
    const WaitCursor wait;
    if (TLnkLabel *l = m_controls.LabelPF)
        l->setLink(LinkBuilder::ProductFamilyLink(language, tag));
    open(m_controls.LabelPF);
}

void ProductInfoPanel::ButtonNewProducts2Click()
{
    if (TLnkLabel *l = m_controls.LabelNewProducts)
        l->setLink(LinkBuilder::NewProductsLink(language, options.hosts, text(110)));
    open(m_controls.LabelNewProducts);
}

bool ProductInfoPanel::OpenDealerLink()
{
    if (dealerTemplate.isEmpty())
        return false;
    if (TLnkLabel *l = m_controls.Label_Dealer)
        l->setLink(LinkBuilder::DealerLink(dealerTemplate, shownPartNo(), m_around.Edit_X.text(),
                                           m_state.visible.value(QStringLiteral("Panel_XLength"))));
    open(m_controls.Label_Dealer);
    return true;
}

void ProductInfoPanel::LOGOClick()
{
    const WaitCursor wait;
    if (shopUser.isEmpty()) {
        m_around.LabelSearch.setLink(LinkBuilder::ShopLoginLink(language, shopUser));
        open(&m_around.LabelSearch);
        return;
    }
    // The direct login posts the password from a page of our own, as a form: in an address it
    // would stay in the browser's history and the servers' logs.
    const LinkBuilder::FormPost login =
        LinkBuilder::ShopLoginForm(language, shopUser, shopPassword);
    const QString page =
        m_loginPages.write(autoSubmitFormPage(login.action, login.fields), QStringLiteral(".html"));
    if (page.isEmpty()) {
        m_prompts.warning(QStringLiteral("Error"), QStringLiteral("Couldn't open the login page"));
        return;
    }
    const LaunchResult result = launcher->openPage(page, browser);
    if (!result.ok()) {
        if (!result.message.isEmpty())
            m_prompts.warning(QStringLiteral("Error"), result.message);
        m_loginPages.remove(page); // no browser will read it
        return;
    }
    // The browser has read the page long before; the password is not left lying on the disk.
    QTimer::singleShot(loginPageLifetimeMs, this, [this, page] { m_loginPages.remove(page); });
}

QString ProductInfoPanel::rebuildSearchLink()
{
    // The input may have changed since the product was shown.
    TLnkLabel *l = &m_around.LabelSearch;
    if (m_row && l && !m_row->IsAccCategory) {
        LinkBuilder::SearchInput search;
        search.product = productAsTypedNow();
        search.matchcode = options.matchcode;
        search.custKeySelected = options.custKeyPanelVisible && chosenCustomerKey() > -1;
        search.typeCodeShown = m_state.texts.value(QStringLiteral("LabelTypeCode"));
        search.pic = m_row->PIC_;
        if (TLnkLabel *sp = m_controls.LabelSearchSP)
            search.supportLink = sp->Link();
        l->setLink(LinkBuilder::ProductSearchLink(language, *lookup, search));
        m_state.links[QStringLiteral("LabelSearch")] = l->Link();
    }
    return l ? l->Link() : QString();
}

void ProductInfoPanel::ButtonSearchClick()
{
    const WaitCursor wait;
    if (!m_row) {
        open(m_controls.LabelSearchSP);
        return;
    }
    if (OpenDealerLink())
        return;
    rebuildSearchLink();
    open(&m_around.LabelSearch);
}

std::optional<QString> ProductInfoPanel::chosenCustPartNo() const
{
    if (!options.custKeyPanelVisible)
        return std::nullopt;
    const int index = chosenCustomerKey();
    if (index < 0 || index >= options.custKeys.size())
        return std::nullopt;
    return options.custKeys.at(index).CustPartNo;
}

void ProductInfoPanel::writeBasketPage(const std::vector<TListData> &rows)
{
    // Several products go to the basket through a local page whose form sends them all.
    std::vector<BasketItem> items;
    for (const TListData &d : rows)
        if (options.release.rowLeaves(d))
            items.push_back({lookup->GetPartNoDisplayText(d),
                             d.PACKINGUNIT_,
                             d.TYPE_,
                             d.DESCRIPTION_,
                             {},
                             {},
                             d.PACKINGUNIT_,
                             {}});
    openBasketPage(basketPageSettings(m_around.LabelMultiSelect.text()), items);
}

BasketPageSettings ProductInfoPanel::basketPageSettings(const QString &title) const
{
    const QString shownHint = m_controls.BtnAdd2Basket->toolTip();
    const QString hint = !shownHint.isEmpty() ? shownHint : QStringLiteral("Add to online basket");
    BasketPageSettings s = BasketPage::standardSettings(language.Protocol, title, hint);
    s.olsChannel = basketToOnlineShop(options);
    s.OnlineBasketURL = LinkBuilder::OnlineBasketURL(language, options.hosts, s.olsChannel);
    s.chinese = language.block == LanguageState::ChinaBlock;
    // The Chinese interface reaches the regional site, whose shop the Chinese form names.
    s.chineseShopURL =
        language.Protocol.endsWith(u'/') ? language.Protocol.chopped(1) : language.Protocol;
    const auto take = [](QString &target, const QString &shown) {
        if (!shown.isEmpty())
            target = shown;
    };
    take(s.quantityHint, m_controls.EditNo->toolTip());
    if (const QAbstractItemView *list = &m_around.ProductList; list->model()) {
        const auto heading = [list](int column) {
            return list->model()->headerData(column, Qt::Horizontal).toString();
        };
        take(s.partNoCaption, heading(2));
        take(s.typeCaption, heading(1));
        take(s.designationCaption, heading(3));
    }
    return s;
}

bool ProductInfoPanel::openBasketPage(const BasketPageSettings &settings,
                                      const std::vector<BasketItem> &items)
{
    const QString file = FileUtils::GetTempDir() + u"Export.html";
    if (!FileUtils::writeFileAtomically(file, BasketPage::page(settings, items), 0600)) {
        m_prompts.warning(QStringLiteral("Error"),
                          QStringLiteral("Cannot write \"%1\".").arg(file));
        return false;
    }
    if (TLnkLabel *l = m_controls.LnkLabelCompareMulti) {
        l->setLink(file);
        open(m_controls.LnkLabelCompareMulti);
    }
    return true;
}

OrderIdButton ProductInfoPanel::orderIdButton() const
{
    OrderIdButton button;
    button.visible = m_controls.BtnVistrel->isVisibleTo(m_root->window());
    button.caption = m_orderIdCaption;
    return button;
}

int ProductInfoPanel::custNoIndex() const
{
    return chosenCustomerKey();
}

std::optional<QString> ProductInfoPanel::shownCustomerNumber() const
{
    if (!m_custNoBox || !m_custNoBox->isVisible())
        return std::nullopt;
    return m_custNoBox->currentText();
}
