#include "productinfo/ui/panel/ProductInfoPanel.h"

#include "foundation/FileUtils.h"
#include "foundation/ui/controls/FlowLayout.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/BasketPage.h"
#include "productinfo/LinkBuilder.h"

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
#include <QMessageBox>
#include <QSizePolicy>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void setColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

QLabel *addLabel(QWidget *parent, QLayout *layout, const char *name, bool visible = true)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (layout)
        layout->addWidget(label);
    label->setVisible(visible);
    return label;
}

TLnkLabel *addLink(QWidget *parent, QLayout *layout, const char *name)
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
    return label;
}

} // namespace

void applyProductPanelState(QWidget *root, ControlsByName &controls, const ProductPanelState &s)
{
    controls.refresh();
    QList<QString> names{QStringLiteral("EditID1"), QStringLiteral("EditID2"),
                         QStringLiteral("Edit_X"), QStringLiteral("CustNoCB"),
                         QStringLiteral("BtnVistrel")};
    const auto want = [&names](const auto &named) {
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            names.push_back(it.key());
    };
    want(s.texts);
    want(s.hints);
    want(s.links);
    want(s.colours);
    want(s.fontColours);
    want(s.enabled);
    want(s.visible);
    controls.lookUp(names);
    const auto widget = [&controls](const QString &name) { return controls.find<QWidget>(name); };
    const auto action = [&controls](const QString &name) { return controls.find<QAction>(name); };

    for (auto it = s.texts.cbegin(); it != s.texts.cend(); ++it) {
        if (QWidget *w = widget(it.key())) {
            if (auto *label = qobject_cast<QLabel *>(w))
                label->setText(it.value());
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                button->setText(it.value());
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                edit->setText(it.value());
        } else if (QAction *a = action(it.key())) {
            a->setText(it.value());
        }
    }
    for (auto it = s.hints.cbegin(); it != s.hints.cend(); ++it)
        if (QWidget *w = widget(it.key()))
            w->setToolTip(it.value());
    for (auto it = s.links.cbegin(); it != s.links.cend(); ++it)
        if (auto *label = controls.find<TLnkLabel>(it.key()))
            label->setLink(it.value());
    for (auto it = s.colours.cbegin(); it != s.colours.cend(); ++it) {
        QWidget *w = widget(it.key());
        if (!w)
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
            setColour(w, QPalette::Base, it.value());
        } else {
            w->setAutoFillBackground(true);
            setColour(w, QPalette::Window, it.value());
        }
    }
    for (auto it = s.fontColours.cbegin(); it != s.fontColours.cend(); ++it) {
        if (QWidget *w = widget(it.key())) {
            if (!it.value().isValid())
                continue;
            setColour(w, QPalette::WindowText, it.value());
            setColour(w, QPalette::Text, it.value());
            setColour(w, QPalette::ButtonText, it.value());
        }
    }
    for (auto it = s.enabled.cbegin(); it != s.enabled.cend(); ++it) {
        if (QWidget *w = widget(it.key()))
            w->setEnabled(it.value());
        else if (QAction *a = action(it.key()))
            a->setEnabled(it.value());
    }
    for (auto it = s.visible.cbegin(); it != s.visible.cend(); ++it) {
        if (QWidget *w = widget(it.key()))
            w->setVisible(it.value());
        else if (QAction *a = action(it.key()))
            a->setVisible(it.value());
    }
    const auto setField = [&](const char *name, const std::optional<QString> &value) {
        if (!value)
            return;
        if (auto *edit = controls.find<QLineEdit>(QString::fromLatin1(name)))
            edit->setText(*value);
    };
    setField("EditID1", s.editId1);
    setField("EditID2", s.editId2);
    setField("Edit_X", s.editX);
    if (auto *box = controls.find<QComboBox>(QStringLiteral("CustNoCB")); box && s.custNoIndex) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(*s.custNoIndex);
        box->setPlaceholderText(s.custNoText);
    }
    if (auto *vistrel = controls.find<QAbstractButton>(QStringLiteral("BtnVistrel"))) {
        vistrel->setText(s.vistrelCaption);
        vistrel->setProperty("ImageIndex", s.vistrelImage);
    }
    if (!s.windowTitle.isEmpty())
        root->window()->setWindowTitle(s.windowTitle);
}

ProductInfoPanel::ProductInfoPanel(QWidget *root, QWidget *host, ProductSelection &selection,
                                   ProductPanelPeers &peers)
    : QObject(root), language(englishPanelLanguage(QDate::currentDate())), m_root(root),
      m_controls(*root), m_selection(selection), m_peers(peers)
{
    warn = [this](const QString &message) {
        QMessageBox::warning(m_root, QStringLiteral("Error"), message);
    };
    build(host);
    // The main window's product-search label opens through the chosen browser as well.
    if (auto *search = root->findChild<TLnkLabel *>(QStringLiteral("LabelSearch")))
        search->setOpener([this](TLnkLabel *l) { FireMyLink(l); });
    retranslate();
}

QWidget *ProductInfoPanel::addGroup(QWidget *parent, const char *name)
{
    auto *group = new QWidget(parent);
    group->setObjectName(QString::fromLatin1(name));
    // A group wider than the panel wraps its own buttons rather than cutting them off.
    new FlowLayout(group, 2, 2);
    parent->layout()->addWidget(group);
    m_buttonGroups.append(group);
    return group;
}

QToolButton *ProductInfoPanel::addButton(QWidget *bar, const char *name, const char *labelToOpen)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->layout()->addWidget(button);
    if (labelToOpen)
        connect(button, &QToolButton::clicked, this, [this, labelToOpen] { open(labelToOpen); });
    return button;
}

void ProductInfoPanel::build(QWidget *host)
{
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
    m_single = single;
    single->setObjectName(QStringLiteral("PanelSingleSelect"));
    single->setAutoFillBackground(true);
    outer->addWidget(single);
    auto *col = new QVBoxLayout(single);
    col->setSpacing(2);

    auto *top = new QHBoxLayout;
    col->addLayout(top);
    QLabel *partNo = addLabel(single, top, "LabelPartNo");
    QFont bold = partNo->font();
    bold.setBold(true);
    partNo->setFont(bold);
    addLabel(single, top, "LabelStar", false)->setText(QStringLiteral("\u2606"));
    addLabel(single, top, "LabelStarVoll", false)->setText(QStringLiteral("\u2605"));
    addLabel(single, top, "LabelStar3", false);
    top->addStretch(1);
    auto *vistrel = new QToolButton(single);
    vistrel->setObjectName(QStringLiteral("BtnVistrel"));
    vistrel->hide();
    top->addWidget(vistrel);
    connect(vistrel, &QToolButton::clicked, this, &ProductInfoPanel::BtnVistrelClick);

    addLabel(single, col, "LabelTypeCode")->setFont(bold);
    addLabel(single, col, "LabelDESCRIPTION")->setWordWrap(true);
    addLink(single, col, "Label_Add_Message"); // the message's link opens on a click
    addLabel(single, col, "PanelOutdatedProducts", false)->setAutoFillBackground(true);
    auto *xPanel = new QWidget(single);
    m_strokePanel = xPanel;
    xPanel->setObjectName(QStringLiteral("Panel_XLength"));
    auto *xRow = new QHBoxLayout(xPanel);
    xRow->setContentsMargins(0, 0, 0, 0);
    addLabel(xPanel, xRow, "Label_X");
    addLabel(xPanel, xRow, "LabelX2"); // the permitted range of the stroke
    xRow->addStretch(1);
    col->addWidget(xPanel);
    xPanel->hide();
    for (int i = 1; i <= 9; ++i) {
        const QByteArray name = "Label_Add_Info" + QByteArray::number(i);
        addLabel(single, col, name.constData(), false);
        const QByteArray helper = name + "_Helper";
        addLabel(single, nullptr, helper.constData(), false);
    }
    auto *links = new QHBoxLayout;
    links->setSpacing(14);
    col->addLayout(links);
    for (const char *name :
         {"LabelPhoto", "LabelDrawing", "LabelSymbol", "LabelAdd2OnlineBasket", "LabelSearchSP"})
        addLink(single, links, name);
    links->addStretch(1);

    auto *bar = new QWidget(m_panel);
    bar->setObjectName(QStringLiteral("ToolBarProduct"));
    // The groups wrap onto a second row rather than cutting their captions; right to left, the
    // row starts at the right edge.
    new FlowLayout(bar, 2, 2);
    outer->addWidget(bar);

    // The quantity and the parts-list button lead the row; the panel is as wide as they are.
    QWidget *quantityPanel = addGroup(bar, "PanelEditNo");
    auto *editNo = new QLineEdit(quantityPanel);
    editNo->setObjectName(QStringLiteral("EditNo"));
    editNo->setMaximumWidth(60);
    quantityPanel->layout()->addWidget(editNo);
    // Its click and caption belong to the parts lists.
    addButton(addGroup(quantityPanel, "ToolBar01"), "BtnAddToPartsList", nullptr);

    // The groups keep the names the layout and language rules give them; the row keeps the
    // buttons in their familiar order. Those with a twin in the multi-selection bar are
    // ToolBar02 (basket), ToolBar03 (Schemlin), ToolBar10 (copy) and ToolBar11 (CAD).
    addButton(addGroup(bar, "ToolBar04"), "BtnDocumentation", "LnkLabelDocumentation");
    addButton(addGroup(bar, "ToolBar05"), "BtnDataSheet", "LnkLabelDatasheet");
    connect(addButton(addGroup(bar, "ToolBar06"), "BtnUserManual", nullptr), &QToolButton::clicked,
            this, &ProductInfoPanel::BtnUserClick);
    QWidget *accessories = addGroup(bar, "ToolBar07");
    connect(addButton(accessories, "BtnAccessories", nullptr), &QToolButton::clicked, this,
            &ProductInfoPanel::BtnAccessoriesClick);
    addButton(accessories, "BtnReverseAccessories", "LnkLabelRevAccessories");
    QWidget *cad = addGroup(bar, "ToolBar11");
    addButton(cad, "BtnCAD", nullptr); // its menu and the part manager: CadController
    // The CAD comparison and the circuit-diagram hand-over need companion programs that are
    // not found on this system: their buttons stay hidden.
    addButton(cad, "BtnCADCompare", nullptr)->hide();
    connect(addButton(addGroup(bar, "ToolBar08"), "BtnSpareParts", nullptr), &QToolButton::clicked,
            this, &ProductInfoPanel::BtnSparePartsClick);
    connect(addButton(addGroup(bar, "ToolBar09"), "BtnCompareMulti", nullptr),
            &QToolButton::clicked, this, &ProductInfoPanel::BtnCompareMultiClick);
    addButton(addGroup(bar, "ToolBar10"), "BtnCopyAll", nullptr);
    addButton(addGroup(bar, "ToolBar03"), "ButtonAdd2Schemlin", nullptr)->hide();
    QWidget *order = addGroup(bar, "ToolBar02");
    m_basket = addButton(order, "BtnAdd2Basket", nullptr);
    connect(m_basket, &QToolButton::clicked, this, &ProductInfoPanel::BtnAdd2BasketClick);
    // The multi-selection bar's twin writes the basket page of the selected rows.
    if (auto *multi = control<QToolButton>(QStringLiteral("BtnAdd2BasketMulti")))
        connect(multi, &QToolButton::clicked, this, &ProductInfoPanel::BtnAdd2BasketClick);
    addButton(order, "BtnDeliveryDate", nullptr);
    connect(addButton(order, "BtnFiori", nullptr), &QToolButton::clicked, this,
            &ProductInfoPanel::BtnFioriClick);
    addButton(order, "BtnConfigure", nullptr)->hide();
    addButton(order, "BtnCheckConfiguration", nullptr)->hide();
    addButton(addGroup(bar, "ToolBarRelDataSheet"), "BtnRelDataSheet", "LnkLabelRelDatasheet");

    auto *quick = new QWidget(m_panel);
    quick->setObjectName(QStringLiteral("QuickDatasheet"));
    outer->addWidget(quick);

    for (const char *name :
         {"LnkLabelDocumentation", "LnkLabelDatasheet", "LnkLabelRelDatasheet", "LnkLabelManual",
          "LnkLabelAccessories", "LnkLabelRevAccessories", "LnkLabelCAD", "LnkLabelSpareParts",
          "LnkLabelEPLAN", "LnkLabelCompareMulti", "LabelNewProducts", "LabelPF", "Engineering",
          "Label_Dealer", "LnkLabelAddSearchKeyDocu", "LabelUlvex"})
        addLink(m_panel, nullptr, name);
    for (TLnkLabel *label : m_panel->findChildren<TLnkLabel *>())
        label->setOpener([this](TLnkLabel *l) { FireMyLink(l); });
    m_panel->installEventFilter(this);
}

bool ProductInfoPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        // The wrapped button rows decide the height; the window's top area follows.
        const int needed = m_panel->layout()->heightForWidth(m_panel->width());
        if (needed > 0 && needed != m_panel->minimumHeight()) {
            m_panel->setMinimumHeight(needed);
            // Told once the layouts above have taken the new minimum in.
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT heightChanged(); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ProductInfoPanel::retranslate()
{
    const auto set = [this](const char *name, const QString &caption, bool hint) {
        if (auto *w = m_panel->findChild<QWidget *>(QString::fromLatin1(name))) {
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                b->setText(caption);
            else if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(caption);
            if (hint)
                w->setToolTip(caption);
        }
    };
    set("BtnDocumentation", text(17), true);
    set("BtnDataSheet", text(18), true);
    set("BtnAccessories", text(19), true);
    set("BtnCAD", text(20), true);
    set("LabelPhoto", text(21), false);
    set("LabelDrawing", text(22), false);
    set("LabelSymbol", text(23), false);
    set("BtnSpareParts", text(24), true);
    set("LabelAdd2OnlineBasket", text(25), false);
    set("BtnCopyAll", text(28), true);
    set("BtnUserManual", text(29), true);
    set("BtnCompareMulti", text(47), true);
    set("BtnCADCompare", text(20) + u' ' + text(47), true);
    set("BtnReverseAccessories", text(148), true);
    set("BtnRelDataSheet", text(216), true);
    const QString basket = options.olsChannel ? text(74) : text(74) + QStringLiteral(" (QDR)");
    set("BtnAdd2Basket", basket, true);
    set("ButtonAdd2Schemlin", QStringLiteral("Schemlin"), false);
    set("BtnFiori", QStringLiteral("Launchpad"), false);
    set("BtnConfigure", u' ' + text(149), false);
    // The state of the last configuration check; a plain mark until the check has run.
    set("BtnCheckConfiguration", QStringLiteral("\u2714"), false);
    if (auto *editNo = m_panel->findChild<QWidget *>(QStringLiteral("EditNo")))
        editNo->setToolTip(text(15));
}

void ProductInfoPanel::UpdateDeliveryDateCaption()
{
    const QString caption = DeliveryDateCaption(options, text);
    m_state.texts[QStringLiteral("BtnDeliveryDate")] = caption;
    if (auto *button = control<QAbstractButton>(QStringLiteral("BtnDeliveryDate")))
        button->setText(caption);
    for (const char *name : {"RET_ShippingDate", "AT_ShippingDate"})
        if (auto *item = control<QAction>(QString::fromLatin1(name)))
            item->setText(caption);
    Q_EMIT deliveryDateCaptionChanged(caption);
}

QString ProductInfoPanel::fieldText(const char *name) const
{
    auto *edit = control<QLineEdit>(QString::fromLatin1(name));
    return edit ? edit->text() : QString();
}

PanelInput ProductInfoPanel::currentInput(bool fromCustPartNoSearch) const
{
    m_controls.refresh();
    const auto text = [this](const char *name) {
        const auto *edit = m_controls.find<QLineEdit>(QString::fromLatin1(name));
        return edit ? edit->text() : QString();
    };
    PanelInput in;
    in.editId1 = text("EditID1");
    in.editId2 = text("EditID2");
    in.editX = text("Edit_X");
    in.fromCustPartNoSearch = fromCustPartNoSearch;
    if (auto *box = m_controls.find<QComboBox>(QStringLiteral("CustNoCB")))
        in.custNoIndex = box->currentIndex();
    in.vistrelCaption = m_state.vistrelCaption;
    in.vistrelImage = m_state.vistrelImage;
    if (auto *vistrel = m_controls.find<QAbstractButton>(QStringLiteral("BtnVistrel"))) {
        // An order id entered by the search shows on the button with image 1.
        in.vistrelCaption = vistrel->text();
        const QVariant image = vistrel->property("ImageIndex");
        in.vistrelImage = image.isValid() ? image.toInt() : -1;
    }
    return in;
}

void ProductInfoPanel::setOrderId(const QString &orderId)
{
    m_state.vistrelCaption = orderId;
    m_state.vistrelImage = orderId.isEmpty() ? -1 : 1;
    m_state.visible[QStringLiteral("BtnVistrel")] = m_state.vistrelImage > -1;
    if (auto *vistrel = control<QAbstractButton>(QStringLiteral("BtnVistrel"))) {
        vistrel->setText(m_state.vistrelCaption);
        vistrel->setProperty("ImageIndex", m_state.vistrelImage);
        vistrel->setVisible(m_state.vistrelImage > -1);
    }
}

void ProductInfoPanel::ShowProductInformation(bool fromCustPartNoSearch)
{
    PanelInput in = currentInput(fromCustPartNoSearch);
    in.row = focusedRow();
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
    applyProductPanelState(m_root, m_controls, shown);
    if (auto *strokeField = m_controls.find<QWidget>(QStringLiteral("Edit_X")))
        strokeField->setVisible(m_state.visible.value(QStringLiteral("Panel_XLength")));
    m_peers.loadPictures(m_state.loadPictures ? m_row : std::nullopt);
    Q_EMIT refreshed();
    Q_EMIT deliveryDateCaptionChanged(m_state.texts.value(QStringLiteral("BtnDeliveryDate")));
    Q_EMIT productShown();
}

std::array<DetailValues::Alternative, 4> ProductInfoPanel::alternatives() const
{
    auto result =
        CopyText::parseAlternatives(m_state.texts.value(QStringLiteral("Label_Add_Info4_Helper")));
    const auto *strokePanel = control<QWidget>(QStringLiteral("Edit_X"));
    if (strokePanel && m_state.visible.value(QStringLiteral("Panel_XLength")))
        for (auto &a : result)
            a.typeCode = lookup->InsertStrokeLength(a.typeCode, fieldText("Edit_X"));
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
    applyProductPanelState(m_root, m_controls, part);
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
    Q_EMIT refreshed();
    return typeShown;
}

TLnkLabel *ProductInfoPanel::linkLabel(const QString &name) const
{
    return control<TLnkLabel>(name);
}

LaunchResult ProductInfoPanel::FireMyLink(TLnkLabel *label)
{
    if (!label)
        return {};
    // The chosen browser's routine shows its own warnings.
    if (browser != Browser::Default)
        return m_peers.openInChosenBrowser(label, browser);
    const LaunchResult result = launcher->openLink(label->Link(), browser);
    if (!result.ok() && !result.message.isEmpty() && warn)
        warn(result.message);
    return result;
}

void ProductInfoPanel::open(const char *labelName)
{
    FireMyLink(linkLabel(QString::fromLatin1(labelName)));
}

QString ProductInfoPanel::shownPartNo() const
{
    // The part number as the panel shows it: a customer's own number or a cross-reference
    // group stands there in place of the catalogue's.
    return m_row ? controlText(*m_root, "LabelPartNo") : QString();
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
    const auto *edit = control<QLineEdit>(QStringLiteral("EditID2"));
    return edit && edit->isVisibleTo(m_root->window()) ? prefix + edit->text() : QString();
}

QString ProductInfoPanel::rebuildSparePartsLink()
{
    TLnkLabel *l = linkLabel(QStringLiteral("LnkLabelSpareParts"));
    if (m_row && l) {
        LinkBuilder::Product p = productAsTypedNow();
        p.partNo = shownPartNo();
        l->setLink(LinkBuilder::GetSparePartsLink(language, *lookup, p, language.LangPortal));
    }
    return l ? l->Link() : QString();
}

QString ProductInfoPanel::rebuildDataSheetLink(bool configurationConfirmed)
{
    const QString name = QStringLiteral("LnkLabelDatasheet");
    TLnkLabel *l = linkLabel(name);
    // An additional product carries its own link.
    if (m_row && l && m_row->BTN_ != u"A" && !m_row->IsAccCategory) {
        const QString id1 = fieldText("EditID1");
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
    rebuildSparePartsLink();
    open("LnkLabelSpareParts");
}

void ProductInfoPanel::BtnAccessoriesClick()
{
    // The new portal's accessories appear in the list below the product.
    if (language.IS_ZEP && m_row && m_selection.expandFocused())
        return;
    open("LnkLabelAccessories");
}

QString ProductInfoPanel::rebuildCompareLink(bool forQRCode)
{
    QStringList parts = m_selection.selectedPartNumbers();
    if (parts.isEmpty() && m_row)
        parts << m_row->PARTNO_;
    TLnkLabel *l = linkLabel(QStringLiteral("LnkLabelCompareMulti"));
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
    open("LnkLabelCompareMulti");
}

QString ProductInfoPanel::rebuildAlternativesCompareLink()
{
    TLnkLabel *l = linkLabel(QStringLiteral("LnkLabelCompareMulti"));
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
    open("LnkLabelCompareMulti");
}

QString ProductInfoPanel::rebuildBasketLink()
{
    // The quantity may have been changed since the product was shown.
    TLnkLabel *l = linkLabel(QStringLiteral("LabelAdd2OnlineBasket"));
    if (m_row && l) {
        LinkBuilder::Product p = productAsTypedNow();
        p.partNo = shownPartNo();
        p.quantity = fieldText("EditNo");
        // The order-id button as the user sees it now: an order id entered after the product
        // was shown counts.
        OrderIdButton button;
        if (const auto *vistrel = control<QAbstractButton>(QStringLiteral("BtnVistrel"))) {
            button.visible = vistrel->isVisibleTo(m_root->window());
            button.caption = vistrel->text();
        }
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
    open("LabelAdd2OnlineBasket");
}

void ProductInfoPanel::BtnUserClick()
{
    open("LnkLabelManual");
}

void ProductInfoPanel::BtnVistrelClick()
{
    const PanelInput in = currentInput(false);
    const QString orderId = in.vistrelImage == 1 ? in.vistrelCaption : QString();
    if (TLnkLabel *l = linkLabel(QStringLiteral("Engineering")))
        l->setLink(LinkBuilder::AppStoreLink(language, options.hosts, orderId));
    open("Engineering");
}

void ProductInfoPanel::BtnCADClick()
{
    TLnkLabel *l = linkLabel(QStringLiteral("LnkLabelCAD"));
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
    if (TLnkLabel *l = linkLabel(QStringLiteral("LnkLabelCompareMulti")))
        l->setLink(LinkBuilder::LaunchpadLink(options.hosts, shownPartNo()));
    open("LnkLabelCompareMulti");
}

void ProductInfoPanel::PFClick(int tag)
{
    if (TLnkLabel *l = linkLabel(QStringLiteral("LabelPF")))
        l->setLink(LinkBuilder::ProductFamilyLink(language, tag));
    open("LabelPF");
}

void ProductInfoPanel::ButtonNewProducts2Click()
{
    if (TLnkLabel *l = linkLabel(QStringLiteral("LabelNewProducts")))
        l->setLink(LinkBuilder::NewProductsLink(language, options.hosts, text(110)));
    open("LabelNewProducts");
}

bool ProductInfoPanel::OpenDealerLink()
{
    if (dealerTemplate.isEmpty())
        return false;
    if (TLnkLabel *l = linkLabel(QStringLiteral("Label_Dealer")))
        l->setLink(LinkBuilder::DealerLink(dealerTemplate, shownPartNo(), fieldText("Edit_X"),
                                           m_state.visible.value(QStringLiteral("Panel_XLength"))));
    open("Label_Dealer");
    return true;
}

void ProductInfoPanel::LOGOClick()
{
    if (TLnkLabel *l = linkLabel(QStringLiteral("LabelSearch")))
        l->setLink(LinkBuilder::ShopLoginLink(language, shopUser));
    open("LabelSearch");
}

QString ProductInfoPanel::rebuildSearchLink()
{
    // The input may have changed since the product was shown.
    TLnkLabel *l = linkLabel(QStringLiteral("LabelSearch"));
    if (m_row && l && !m_row->IsAccCategory) {
        LinkBuilder::SearchInput search;
        search.product = productAsTypedNow();
        search.matchcode = options.matchcode;
        auto *box = control<QComboBox>(QStringLiteral("CustNoCB"));
        search.custKeySelected = options.custKeyPanelVisible && box && box->currentIndex() > -1;
        search.typeCodeShown = m_state.texts.value(QStringLiteral("LabelTypeCode"));
        search.pic = m_row->PIC_;
        if (TLnkLabel *sp = linkLabel(QStringLiteral("LabelSearchSP")))
            search.supportLink = sp->Link();
        l->setLink(LinkBuilder::ProductSearchLink(language, *lookup, search));
    }
    return l ? l->Link() : QString();
}

void ProductInfoPanel::ButtonSearchClick()
{
    if (!m_row) {
        open("LabelSearchSP");
        return;
    }
    if (OpenDealerLink())
        return;
    rebuildSearchLink();
    open("LabelSearch");
}

std::optional<QString> ProductInfoPanel::chosenCustPartNo() const
{
    if (!options.custKeyPanelVisible)
        return std::nullopt;
    const auto *box = control<QComboBox>(QStringLiteral("CustNoCB"));
    if (!box || box->currentIndex() < 0 || box->currentIndex() >= options.custKeys.size())
        return std::nullopt;
    return options.custKeys.at(box->currentIndex()).CustPartNo;
}

QString controlText(const QWidget &root, const char *name)
{
    const QString n = QString::fromLatin1(name);
    if (const auto *e = root.findChild<QLineEdit *>(n))
        return e->text();
    if (const auto *l = root.findChild<QLabel *>(n))
        return l->text();
    if (const auto *b = root.findChild<QComboBox *>(n))
        return b->currentText();
    return {};
}

QString controlHint(const QWidget &root, const char *name)
{
    if (!name)
        return {};
    const auto *w = root.findChild<QWidget *>(QString::fromLatin1(name));
    return w ? w->toolTip() : QString();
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
    openBasketPage(basketPageSettings(controlText(*m_root, "LabelMultiSelect")), items);
}

BasketPageSettings ProductInfoPanel::basketPageSettings(const QString &title) const
{
    const QToolButton *button = m_panel->findChild<QToolButton *>(QStringLiteral("BtnAdd2Basket"));
    const QString hint = button && !button->toolTip().isEmpty()
                             ? button->toolTip()
                             : QStringLiteral("Add to online basket");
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
    take(s.quantityHint, controlHint(*m_root, "EditNo"));
    if (const auto *list = control<QAbstractItemView>(QStringLiteral("ProductList"));
        list && list->model()) {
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
        warn(QStringLiteral("Cannot write \"%1\".").arg(file));
        return false;
    }
    if (TLnkLabel *l = linkLabel(QStringLiteral("LnkLabelCompareMulti"))) {
        l->setLink(file);
        open("LnkLabelCompareMulti");
    }
    return true;
}
