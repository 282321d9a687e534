#include "productinfo/ui/panel/ProductInfoPanel.h"

#include "DetailFixtures.h"
#include "PanelHost.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/controls/LnkLabel.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class StartRecorder : public ProcessStarter {
public:
    QStringList programs;
    QList<QStringList> arguments;
    QList<QUrl> desktop;
    bool startDetached(const QString &program, const QStringList &args) override
    {
        programs << program;
        arguments << args;
        return true;
    }
    bool openWithDesktop(const QUrl &url) override
    {
        desktop << url;
        return true;
    }
};

// A window with the input fields and a host for the panel, as the main window has them.
// The fixture plays the product list (`focused` names the focused row of the fake look-up) and
// the panel's peers, recording the links handed to the chosen browser.
class ProductInfoPanelTest : public ::testing::Test,
                             public ProductSelection,
                             public ProductPanelPeers {
protected:
    void loadPictures(const std::optional<TListData> &) override {}
    LaunchResult openInChosenBrowser(TLnkLabel *label, Browser browser) override
    {
        chosen << qMakePair(label->Link(), browser);
        return {};
    }

    std::optional<TListData> focusedProduct() const override
    {
        if (focused.isEmpty())
            return std::nullopt;
        return lookup->rows.value(focused);
    }
    std::vector<TListData> selectedProducts() const override { return {}; }
    QStringList selectedPartNumbers() const override { return {}; }
    bool expandFocused() override { return false; }

    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&root);
        around = std::make_unique<PanelHost>(root, *layout);
        host = new QWidget(&root);
        new QVBoxLayout(host);
        layout->addWidget(host);
        panel = new ProductInfoPanel(&root, host, around->surroundings(), *this, *this,
                                     around->prompts);
        panel->attachCustomerKeyBox(*around->custNo);
        lookup->add(QStringLiteral("1000"), QStringLiteral("OV-10"), QString()).HASACC_ = true;
        lookup->add(QStringLiteral("4000"), QStringLiteral("OLD-1"), QStringLiteral("O"));
        panel->lookup = lookup;
        panel->language = ukLanguage(true);
        panel->launcher = &launcher;
        panel->browser = Browser::Firefox;
    }
    template <typename T> T *child(const char *name)
    {
        return root.findChild<T *>(QString::fromLatin1(name));
    }
    bool enabled(const char *name) { return child<QWidget>(name)->isEnabled(); }

    std::shared_ptr<StartRecorder> starter = std::make_shared<StartRecorder>();
    Launcher launcher{starter, BrowserLocator(QStringList{})};
    std::shared_ptr<FakeLookup> lookup = std::make_shared<FakeLookup>();
    QWidget root;
    std::unique_ptr<PanelHost> around;
    QWidget *host = nullptr;
    ProductInfoPanel *panel = nullptr;
    QString focused;
    QList<QPair<QString, Browser>> chosen;
};

// A window named as the main window; the controls made in it are handed over to the panel's
// state unless told otherwise.
struct StateWindow {
    StateWindow() { window.setObjectName(QStringLiteral("MainForm")); }
    template <typename T> T *make(const char *name, QWidget *parent = nullptr, bool handOver = true)
    {
        auto *control = new T(parent ? parent : &window);
        control->setObjectName(QString::fromLatin1(name));
        if (handOver)
            targets.add(*control);
        return control;
    }
    QWidget window;
    PanelStateTargets targets;
};

// The state reaches the controls handed over for its names and nothing else: another group's
// control that merely carries such a name is left alone, and a name without a control is noted as a
// miss.
TEST(PanelStateTargets, StateReachesOnlyTheControlsHandedOver)
{
    StateWindow w;
    QWidget &window = w.window;
    PanelStateTargets &targets = w.targets;
    auto *given = w.make<QLabel>("LabelPartNo");
    auto *entry = new QAction(&window);
    entry->setObjectName(QStringLiteral("RET_ShippingDate"));
    targets.add(*entry);
    // not handed over, same name as a written control
    auto *stranger = w.make<QLineEdit>("EditID1", nullptr, false);

    ProductPanelState s;
    s.texts[QStringLiteral("LabelPartNo")] = QStringLiteral("5230147");
    s.texts[QStringLiteral("RET_ShippingDate")] = QStringLiteral("Delivery date");
    s.texts[QStringLiteral("EditID1")] = QStringLiteral("typed");
    s.visible[QStringLiteral("NoSuchControl")] = true;
    s.editId1 = QStringLiteral("typed");
    NamedControls::clearMissing();
    applyProductPanelState(&window, targets, s);

    EXPECT_EQ(given->text(), u"5230147");
    EXPECT_EQ(entry->text(), u"Delivery date");
    EXPECT_TRUE(stranger->text().isEmpty());
    EXPECT_EQ(NamedControls::missing(), (QStringList{QStringLiteral("MainForm.EditID1"),
                                                     QStringLiteral("MainForm.NoSuchControl")}));
    NamedControls::clearMissing();
}

// Products shown by turns: each control takes the colours of the product shown, in every state
// of the window (active, inactive, disabled), also where the product before had the same ones.
TEST(PanelStateTargets, ColoursFollowEachProductShown)
{
    StateWindow w;
    auto *field = w.make<QLineEdit>("EditID1");
    auto *panel = w.make<QFrame>("PanelSingleSelect");
    auto *button = w.make<QToolButton>("BtnDeliveryDate", panel);
    const auto everywhere = [](const QWidget *w, QPalette::ColorRole role, QColor c) {
        for (const auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (w->palette().color(g, role) != c)
                return false;
        return true;
    };
    const QColor red(255, 0, 0), white(255, 255, 255), blue(0, 0, 255);
    const struct {
        QColor field, panel, font;
    } shown[] = {{red, white, blue}, {red, white, blue}, {white, red, red}, {red, white, blue}};
    for (const auto &c : shown) {
        ProductPanelState s;
        s.colours[QStringLiteral("EditID1")] = c.field;
        s.colours[QStringLiteral("PanelSingleSelect")] = c.panel;
        s.fontColours[QStringLiteral("BtnDeliveryDate")] = c.font;
        applyProductPanelState(&w.window, w.targets, s);
        EXPECT_TRUE(everywhere(field, QPalette::Base, c.field));
        EXPECT_TRUE(everywhere(panel, QPalette::Window, c.panel));
        EXPECT_TRUE(panel->autoFillBackground());
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            EXPECT_TRUE(everywhere(button, role, c.font)) << role;
        // The button inside the panel takes on the panel's background as it changes.
        EXPECT_EQ(button->palette().color(QPalette::Window), c.panel);
    }
}

TEST_F(ProductInfoPanelTest, ShowsEachStateInTheControls)
{
    focused = QStringLiteral("1000");
    panel->ShowProductInformation(false);
    EXPECT_EQ(child<QLabel>("LabelPartNo")->text(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLabel>("LabelTypeCode")->text(), QStringLiteral("OV-10"));
    EXPECT_TRUE(enabled("BtnCopyAll"));
    EXPECT_TRUE(enabled("BtnAccessories"));
    EXPECT_EQ(
        child<TLnkLabel>("LnkLabelDatasheet")->Link(),
        QStringLiteral(
            "https://www.kavro.com/gb/en/a/download-document/datasheet/1000/?CallerID=Orvanta"));
    EXPECT_TRUE(root.windowTitle().startsWith(QStringLiteral("1000 - OV-10")));

    panel->setOrderId(QStringLiteral("C1234567"));
    panel->ShowProductInformation(false);
    EXPECT_EQ(child<TLnkLabel>("LnkLabelManual")->Link(),
              QStringLiteral("https://www.kavro.com/gb/en/search/?text=C1234567&CallerID=Orvanta"));
    EXPECT_TRUE(child<QWidget>("BtnVistrel")->isVisibleTo(&root));
    panel->setOrderId(QString());

    focused = QStringLiteral("4000");
    panel->ShowProductInformation(false);
    EXPECT_FALSE(child<QWidget>("BtnVistrel")->isVisibleTo(&root));
    EXPECT_FALSE(enabled("BtnCopyAll"));
    EXPECT_FALSE(enabled("BtnAccessories"));
    EXPECT_TRUE(child<QWidget>("PanelOutdatedProducts")->isVisibleTo(&root));
    EXPECT_FALSE(child<QWidget>("QuickDatasheet")->isVisibleTo(&root));

    focused.clear();
    child<QLineEdit>("EditID1")->setText(QStringLiteral("xyz"));
    panel->ShowProductInformation(false);
    EXPECT_FALSE(enabled("BtnCAD"));
    EXPECT_TRUE(child<QLabel>("LabelPartNo")->text().isEmpty());
    EXPECT_EQ(child<QLabel>("LabelSearchSP")->text(), QStringLiteral("Search >xyz< Online"));
    EXPECT_FALSE(child<QWidget>("ToolBarProduct")->isVisibleTo(&root));
}

// A chosen browser other than the desktop's default gets the link through the copy commands'
// routine; the default browser is the desktop's own.
TEST_F(ProductInfoPanelTest, LinksOpenInTheChosenBrowser)
{
    focused = QStringLiteral("1000");
    panel->ShowProductInformation(false);
    QTest::mouseClick(child<QToolButton>("BtnDataSheet"), Qt::LeftButton);
    const QString dataSheet = child<TLnkLabel>("LnkLabelDatasheet")->Link();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], qMakePair(dataSheet, Browser::Firefox));

    panel->browser = Browser::Default;
    auto *photo = child<TLnkLabel>("LabelPhoto");
    photo->resize(80, 20);
    QTest::mouseClick(photo, Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(starter->desktop, QList<QUrl>{QUrl(photo->Link())});
    EXPECT_TRUE(starter->programs.isEmpty());
}

} // namespace
