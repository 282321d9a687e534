#include "DetailMainWindow.h"
#include "app/LanguageController.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/XmlAnswer.h"
#include "foundation/ui/browser/EmbeddedBrowser.h"
#include "partslist/PartsListState.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/PartsListCommands.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/VKOrgBrowserUtils.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/configuration/ConfiguratorController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/LanguageState.h"
#include "shell/LoopbackListener.h"
#include "shell/Options.h"
#include "support/ChunkedFlood.h"
#include "support/IdleConnections.h"
#include "support/Patience.h"
#include "support/ProcessMemory.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "support/ServerClick.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {

QString htmlUnescaped(QString s)
{
    static const std::pair<const char *, const char *> entities[] = {
        {"&lt;", "<"},  {"&gt;", ">"},   {"&quot;", "\""}, {"&apos;", "'"},
        {"&#39;", "'"}, {"&#13;", "\r"}, {"&#10;", "\n"},  {"&amp;", "&"}};
    for (const auto &[entity, text] : entities)
        s.replace(QLatin1String(entity), QLatin1String(text));
    return s;
}

// The user's browser as far as the configurator needs one: it opens a local page, submits its
// one form (action and the hidden xmlParam field) and does the same with each answer page, as
// the pages' scripts would.
class FormPostingBrowser : public ProcessStarter {
public:
    std::vector<QUrl> opened;
    QList<QUrl> posts;
    bool startDetached(const QString &, const QStringList &) override { return false; }
    bool refuse = false; // as a desktop with no program for the file
    bool openWithDesktop(const QUrl &url) override
    {
        if (refuse)
            return false;
        opened.push_back(url);
        if (!url.isLocalFile())
            return true;
        QFile f(url.toLocalFile());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QString page = QString::fromUtf8(f.readAll());
        QTimer::singleShot(0, &m_net, [this, page] { submit(page); });
        return true;
    }

private:
    void submit(const QString &page)
    {
        static const QRegularExpression action(QStringLiteral("<form[^>]*action=\"([^\"]*)\""));
        static const QRegularExpression field(
            QStringLiteral("name=\"xmlParam\" value=\"([^\"]*)\""));
        const auto a = action.match(page);
        const auto v = field.match(page);
        if (!a.hasMatch() || !v.hasMatch())
            return;
        const QUrl target(htmlUnescaped(a.captured(1)));
        posts << target;
        QNetworkRequest request(target);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        // A form is sent in the page's character set unless the form names another.
        const QString value = htmlUnescaped(v.captured(1));
        const QByteArray body =
            page.contains(u"accept-charset=\"windows-1252\"")
                ? VKOrgBrowser::postBody(value)
                : "xmlParam=" + QUrl::toPercentEncoding(value, " ").replace(' ', '+');
        QNetworkReply *reply = m_net.post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, &m_net, [this, reply] {
            reply->deleteLater();
            submit(QString::fromUtf8(reply->readAll()));
        });
    }
    QNetworkAccessManager m_net;
};

class MainWindowConfigurator : public DetailMainWindow {
protected:
    std::shared_ptr<FormPostingBrowser> browser = std::make_shared<FormPostingBrowser>();
    ConfiguratorController *configurator = nullptr;
    QLineEdit *id1 = nullptr;
    QLineEdit *id2 = nullptr;

    void beforeActivation() override { Launcher::instance().setStarter(browser); }
    void TearDown() override
    {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        DetailMainWindow::TearDown();
    }
    TListData showConfigurable()
    {
        showAllProducts();
        CatalogueView *view = main->findChild<CatalogueView *>();
        for (int r : list().order())
            if (list().isVisible(r) && list().row(r).BTN_ == u"F") {
                view->Focus_and_Select_Node(r);
                main->catalogueView->ShowProductInformation(false);
                break;
            }
        configurator = main->configuratorController();
        // No embedded browser offscreen: the user's browser (the fake above) takes the page.
        configurator->embedded = false;
        id1 = main->findChild<QLineEdit *>(QStringLiteral("EditID1"));
        id2 = main->findChild<QLineEdit *>(QStringLiteral("EditID2"));
        id2->show();
        return shown();
    }
    QList<RecordedRequest> requestsTo(const QByteArray &path)
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : standIn.requests())
            if (r.path().compare(path, Qt::CaseInsensitive) == 0)
                out << r;
        return out;
    }
    // The user presses the configure button at the window's working size: at the first-start
    // size its long caption is cut off.
    ::testing::AssertionResult pressConfigure()
    {
        main->resize(1300, 800);
        auto *button = main->findChild<QAbstractButton *>(QStringLiteral("BtnConfigure"));
        if (!waitUntil([&] { return RealInput::whyNotReachable(button).isEmpty(); }))
            return ::testing::AssertionFailure()
                   << RealInput::whyNotReachable(button).toStdString();
        return RealInput::click(button);
    }
    QString postedParameters(const RecordedRequest &r)
    {
        return VKOrgBrowser::StripXmlParamPrefix(VKOrgBrowser::DecodePostedText(r.body));
    }
};

TEST_F(MainWindowConfigurator, RoundTripThroughTheUsersBrowserIntoTheMainWindow)
{
    const TListData row = showConfigurable();
    ASSERT_EQ(row.BTN_, u"F");
    id1->setText(QStringLiteral("KMQ<1>"));
    id2->setText(QStringLiteral("A&B"));
    standIn.data().materials.insert(QStringLiteral("KMQ<1>\tA&B"),
                                    {u"000" + row.PARTNO_, {}, {}, {}});
    standIn.data().configurations.insert(row.PARTNO_,
                                         {QStringLiteral("KMQ-77"), QStringLiteral("Z\u20ac9")});
    QSignalSpy finished(configurator, &ConfiguratorController::finished);
    ASSERT_TRUE(pressConfigure());
    ASSERT_TRUE(finished.wait(kPatienceMs));

    const QList<RecordedRequest> material = requestsTo("/cfp/KavroMIS/KavroMIS");
    ASSERT_EQ(material.size(), 1);
    EXPECT_EQ(material[0].method, "POST");
    EXPECT_TRUE(material[0].header("Content-Type").isEmpty()); // posted unlabelled
    const XmlAnswer envelope(QString::fromUtf8(material[0].body));
    EXPECT_EQ(envelope.value(QStringLiteral("/Envelope/Data/Ordercode/Part1")), u"KMQ<1>");
    EXPECT_EQ(envelope.values(QStringLiteral("/Envelope/Request/Value")),
              (QStringList{"Materials", "Characteristics", "Ordercode"}));

    // The configurator got the Parameters XML with the part number and our result address.
    const QList<RecordedRequest> start = requestsTo("/cfp/KavroCSL/KavroCSL");
    ASSERT_EQ(start.size(), 1);
    const XmlAnswer parameters(postedParameters(start[0]));
    EXPECT_EQ(parameters.value(
                  QStringLiteral("/Parameters/Product/Property[@Name=\"PRODUCTID\"]/@Value")),
              row.PARTNO_);
    EXPECT_EQ(parameters.value(QStringLiteral("/Parameters/Product/IDCODE2")), u"A&B");
    EXPECT_EQ(
        parameters.value(QStringLiteral("/Parameters/Price/Property[@Name=\"COUNTRY\"]/@Value")),
        VKOrgBrowser::configuratorLanguage(main->productInfo->language.LangPortal).country);
    const QUrl hook(
        parameters.value(QStringLiteral("/Parameters/Return/Property[@Name=\"HOOKURL\"]/@Value")));
    EXPECT_EQ(hook.host(), u"127.0.0.1");
    ASSERT_EQ(browser->posts.size(), 2);
    EXPECT_EQ(browser->posts[1], hook);

    // The result went into the main window for the same product.
    EXPECT_EQ(shown().PARTNO_, row.PARTNO_);
    EXPECT_EQ(id1->text(), u"KMQ-77");
    EXPECT_EQ(id2->text(), u"Z\u20ac9");
    EXPECT_EQ(main->configurationController()->state(), TConfigurationState::csOK);
    EXPECT_FALSE(configurator->isRunning());
}

// Another program of the computer holds as many connections to the result's address as may wait
// and reopens each one that is closed: the configurator's result still lands in the main window.
TEST_F(MainWindowConfigurator, ResultLandsWhileAnotherProgramCrowdsTheResultAddress)
{
    const TListData row = showConfigurable();
    id1->setText(QStringLiteral("KMQ6"));
    id2->setText(QStringLiteral("AB"));
    standIn.data().materials.insert(QStringLiteral("KMQ6\tAB"), {row.PARTNO_, {}, {}, {}});
    standIn.data().configurations.insert(row.PARTNO_,
                                         {QStringLiteral("KMQ-66"), QStringLiteral("CD")});
    const int places = LoopbackListener::Options().maxConnections;
    std::unique_ptr<IdleConnections> crowd;
    bool ranOut = false;
    TVKOrgBrowser_MainFForm::beforeRun() = [&](TVKOrgBrowser_MainFForm &w) {
        crowd = std::make_unique<IdleConnections>(QUrl(w.hookUrl()).port(), places);
        // All let in by the system before the page, which goes to the configurator first, posts.
        EXPECT_TRUE(crowd->waitForOpened(places, false));
        // The window waits for its result up to half an hour: a result that does not come
        // closes it, so the test fails instead of waiting.
        QTimer::singleShot(kPatienceMs, &w, [&ranOut, window = &w] {
            ranOut = true;
            window->close();
        });
    };
    QSignalSpy finished(configurator, &ConfiguratorController::finished);
    ASSERT_TRUE(pressConfigure());
    const bool done = !finished.isEmpty() || finished.wait(2 * kPatienceMs);
    TVKOrgBrowser_MainFForm::beforeRun() = nullptr;
    ASSERT_TRUE(done);
    ASSERT_FALSE(ranOut) << "the result never landed; the user's browser posted "
                         << browser->posts.size() << " forms";
    ASSERT_EQ(browser->posts.size(), 2);
    EXPECT_EQ(id1->text(), u"KMQ-66");
    EXPECT_EQ(id2->text(), u"CD");
    EXPECT_EQ(main->configurationController()->state(), TConfigurationState::csOK);
}

TEST_F(MainWindowConfigurator, UnansweredOrderCodeRequestStartsWithoutProductOnce)
{
    const TListData row = showConfigurable();
    id1->setText(QStringLiteral("KMQ1"));
    id2->setText(QStringLiteral("AB"));
    standIn.hold("/cfp/kavromis/");
    // The configurator hands back the part number as ID code 1 (a product id it cannot know).
    standIn.data().configurations.insert(QString(), {row.PARTNO_, QStringLiteral("AB")});
    // Long enough to outlast the two clicks below on a busy machine, short enough not to slow
    // the test much.
    configurator->orderCodeWaitMs = 3000;
    QSignalSpy finished(configurator, &ConfiguratorController::finished);
    ASSERT_TRUE(pressConfigure());
    EXPECT_TRUE(configurator->isRunning());
    // Pressed again during the wait: nothing more is sent.
    ASSERT_TRUE(pressConfigure());
    EXPECT_TRUE(configurator->isRunning());
    ASSERT_TRUE(finished.wait(kPatienceMs));
    EXPECT_EQ(requestsTo("/cfp/KavroMIS/KavroMIS").size(), 1);
    const QList<RecordedRequest> start = requestsTo("/cfp/KavroCSL/KavroCSL");
    ASSERT_EQ(start.size(), 1);
    const XmlAnswer parameters(postedParameters(start[0]));
    EXPECT_EQ(parameters.value(
                  QStringLiteral("/Parameters/Product/Property[@Name=\"PRODUCTID\"]/@Value")),
              QString());
    EXPECT_EQ(parameters.value(QStringLiteral("/Parameters/Product/IDCODE1")), u"KMQ1");
    // A result without a product id: ID code 1 is looked up in the list.
    EXPECT_EQ(shown().PARTNO_, row.PARTNO_);
    EXPECT_EQ(main->configurationController()->state(), TConfigurationState::csOK);
}

// The row editor of the parts-list window over the same main window: its configure button runs
// the main window's configurator and takes the configuration into the editor's fields.
class RowEditorConfigurator : public MainWindowConfigurator {
protected:
    PartsListCommands *commands = nullptr;

    void beforeActivation() override
    {
        MainWindowConfigurator::beforeActivation();
        ProgramWindows &w = windows();
        w.PartListForm = new TPartListForm;
        w.QuickAddForm = new TQuickAddForm;
        w.PartsListEditForm = new TPartsListEditForm;
        w.PartsListFormDeleteAllItems = new TPartsListFormDeleteAllItems;
    }
    void TearDown() override
    {
        const ProgramWindows w = windows();
        // The list window sits inside the main window: it goes first, as at the program's end.
        delete w.PartListForm;
        MainWindowConfigurator::TearDown();
        delete w.QuickAddForm;
        delete w.PartsListEditForm;
        delete w.PartsListFormDeleteAllItems;
    }
    PartsListModel &model() { return *main->context().PartsList->lists.activeModel(); }
    // Double-clicks the first row of the active list; edit runs while the editor is open.
    void editFirstRow(const std::function<int(TPartsListEditForm &)> &edit)
    {
        commands = main->findChild<PartsListCommands *>();
        ASSERT_NE(commands, nullptr);
        scriptedPrompts(main->prompts()).dialogs.push_back([&](QDialog &) {
            return edit(*windows().PartsListEditForm);
        });
        QTableView *view = windows().PartListForm->activeList();
        view->selectRow(0);
        Q_EMIT view->doubleClicked(view->model()->index(0, 0));
    }
};

TEST_F(RowEditorConfigurator, ConfigureAgainTakesTheResultIntoTheEditorUntilOk)
{
    PartsListRow old;
    old[PartsListColumn::Quantity] = QStringLiteral("2");
    old[PartsListColumn::PartNo] = QStringLiteral("111");
    old[PartsListColumn::Type] = QStringLiteral("OLD-TYPE");
    old[PartsListColumn::ID1] = QStringLiteral("OLD1");
    old[PartsListColumn::ID2] = QStringLiteral("OLD2");
    old[PartsListColumn::Remarks] = QStringLiteral("kept");
    main->context().PartsList->lists.addRows(1, {old});
    const PartsListRow before = model().rows()[0]; // numbered by the list

    // A product that is not configured offers no button in the editor.
    selectCatalogueProducts(1);
    editFirstRow([](TPartsListEditForm &e) {
        EXPECT_TRUE(e.BtnConfigureAgain->isHidden());
        return int(QDialog::Rejected);
    });

    const TListData row = showConfigurable();
    id1->setText(QStringLiteral("KMQ5"));
    id2->setText(QStringLiteral("AB"));
    standIn.data().materials.insert(QStringLiteral("KMQ5\tAB"), {row.PARTNO_, {}, {}, {}});
    standIn.data().configurations.insert(row.PARTNO_,
                                         {QStringLiteral("KMQ-55"), QStringLiteral("CD")});
    editFirstRow([&](TPartsListEditForm &e) {
        EXPECT_FALSE(e.BtnConfigureAgain->isHidden());
        QSignalSpy finished(configurator, &ConfiguratorController::finished);
        e.BtnConfigureAgain->click();
        EXPECT_FALSE(e.ButtonOK->isEnabled()) << "no OK while the configurator runs";
        EXPECT_TRUE(finished.wait(kPatienceMs));
        EXPECT_TRUE(e.ButtonOK->isEnabled());
        EXPECT_EQ(e.EditTableLineID1->text(), u"KMQ-55");
        EXPECT_EQ(e.EditTableLineID2->text(), u"CD");
        EXPECT_EQ(e.EditTableLinePTN->text(), row.PARTNO_);
        EXPECT_EQ(e.EditTableLineTYP->text(), row.TYPE_);
        EXPECT_EQ(e.EditTableLineNo->text(), u"2");
        EXPECT_TRUE(model().rows()[0] == before) << "the row waits for OK";
        return int(QDialog::Accepted);
    });
    const PartsListRow &now = model().rows()[0];
    EXPECT_EQ(now[PartsListColumn::PartNo], row.PARTNO_);
    EXPECT_EQ(now[PartsListColumn::Type], row.TYPE_);
    EXPECT_EQ(now[PartsListColumn::ID1], u"KMQ-55");
    EXPECT_EQ(now[PartsListColumn::ID2], u"CD");
    EXPECT_EQ(now[PartsListColumn::Remarks], u"kept");
}

} // namespace

namespace {

// The configurator window is modal, so the click that opens it returns only once it closes: a page
// that never loads or never posts would hold the test for good. Past the patience the window is
// closed and `gaveUp` says why the test fails.
void closeAfterPatience(TVKOrgBrowser_MainFForm &w, bool &gaveUp)
{
    QTimer::singleShot(2 * kPatienceMs, &w, [&w, &gaveUp] {
        gaveUp = true;
        w.close();
    });
}

// The same round trip in the embedded browser: the engine loads the stand-in's configurator page
// from the form post and the page posts its result to our listener. Needs a real X server (the
// engine does not draw offscreen); ctest runs it under Xvfb.
TEST_F(MainWindowConfigurator, RoundTripInTheEmbeddedBrowser)
{
    if (QGuiApplication::platformName() != u"xcb" || !EmbeddedBrowser::isAvailable())
        GTEST_SKIP() << "needs the embedded browser on X11";
    const TListData row = showConfigurable();
    configurator->embedded = true;
    id1->setText(QStringLiteral("KMQ2"));
    id2->setText(QStringLiteral("CD"));
    standIn.data().materials.insert(QStringLiteral("KMQ2\tCD"), {row.PARTNO_, {}, {}, {}});
    standIn.data().configurations.insert(row.PARTNO_,
                                         {QStringLiteral("KMQ-88"), QStringLiteral("EF")});
    QPointer<TVKOrgBrowser_MainFForm> window;
    bool gaveUp = false;
    TVKOrgBrowser_MainFForm::beforeRun() = [&](TVKOrgBrowser_MainFForm &w) {
        window = &w;
        closeAfterPatience(w, gaveUp);
    };
    QSignalSpy finished(configurator, &ConfiguratorController::finished);
    ASSERT_TRUE(pressConfigure());
    const bool done = finished.wait(60000);
    TVKOrgBrowser_MainFForm::beforeRun() = nullptr;
    ASSERT_FALSE(gaveUp) << "the page never posted its result";
    ASSERT_TRUE(done);
    EXPECT_TRUE(browser->opened.empty()) << "nothing went to the user's browser";
    const QList<RecordedRequest> start = requestsTo("/cfp/KavroCSL/KavroCSL");
    ASSERT_EQ(start.size(), 1);
    EXPECT_EQ(start[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(start[0].header("User-Agent").contains("QtWebEngine")) << "posted by the engine";
    EXPECT_EQ(id1->text(), u"KMQ-88");
    EXPECT_EQ(id2->text(), u"EF");
    EXPECT_EQ(main->configurationController()->state(), TConfigurationState::csOK);
    EXPECT_TRUE(window.isNull()) << "the window is gone after the run";
}

// The configurator window shows the maker's page from the form post; closed by the user, it gives
// no result and the main window keeps its ID codes.
TEST_F(MainWindowConfigurator, ClosedWithoutResultLeavesTheMainWindowAsItWas)
{
    if (QGuiApplication::platformName() != u"xcb" || !EmbeddedBrowser::isAvailable())
        GTEST_SKIP() << "needs the embedded browser on X11";
    showConfigurable();
    configurator->embedded = true;
    standIn.data().configuratorSubmitsAtOnce = false;
    id1->setText(QStringLiteral("KMQ3"));
    id2->setText(QStringLiteral("GH"));
    standIn.data().materials.insert(QStringLiteral("KMQ3\tGH"), {shown().PARTNO_, {}, {}, {}});
    QString title;
    QUrl shownUrl;
    bool gaveUp = false;
    TVKOrgBrowser_MainFForm::beforeRun() = [&](TVKOrgBrowser_MainFForm &w) {
        closeAfterPatience(w, gaveUp);
        QObject::connect(w.webBrowser(), &EmbeddedBrowser::loadFinished, &w, [&, window = &w] {
            title = window->webBrowser()->title();
            shownUrl = window->webBrowser()->url();
            QTimer::singleShot(getenv("ORVANTA_SCREENSHOT_DIR") ? 1500 : 0, window, [window] {
                if (const char *dir = getenv("ORVANTA_SCREENSHOT_DIR"))
                    window->screen()->grabWindow(0).save(QString::fromLocal8Bit(dir) +
                                                         u"/configurator.png");
                window->close();
            });
        });
    };
    QSignalSpy finished(configurator, &ConfiguratorController::finished);
    ASSERT_TRUE(pressConfigure());
    const bool done = finished.wait(60000);
    TVKOrgBrowser_MainFForm::beforeRun() = nullptr;
    ASSERT_FALSE(gaveUp) << "the page never loaded";
    ASSERT_TRUE(done);
    EXPECT_EQ(title, u"Configurator");
    EXPECT_EQ(shownUrl.path(), u"/cfp/KavroCSL/KavroCSL");
    EXPECT_EQ(id1->text(), u"KMQ3");
    EXPECT_EQ(id2->text(), u"GH");
    EXPECT_NE(main->configurationController()->state(), TConfigurationState::csOK);
}

// The user's hand on the configurator's page in the X server: once the page shows, it clicks at
// the page's centre, each click once `landed` says the one before has had its effect, and closes
// the window after the last. A step that does not come within the patience closes the window as
// well and leaves the reason in `failure`, so a click that never lands fails the test quickly and
// readably instead of leaving the modal window open.
class PageHand : public QObject {
public:
    PageHand(TVKOrgBrowser_MainFForm &window, int clicks, std::function<void(int)> beforeClick,
             std::function<bool(int)> landed)
        : m_window(&window), m_clicks(clicks), m_beforeClick(std::move(beforeClick)),
          m_landed(std::move(landed))
    {
        connect(window.webBrowser(), &EmbeddedBrowser::loadFinished, this,
                [this] { m_loaded = true; });
        connect(&m_timer, &QTimer::timeout, this, &PageHand::step);
        m_timer.start(100);
    }
    QString failure;
    int clicked = 0;

private:
    QPoint target() const
    {
        return m_window->PanelBrowser->mapToGlobal(m_window->PanelBrowser->rect().center());
    }
    // Why the user could not click into the page yet: not loaded, another window on top at the
    // point (the page's own window not mapped into ours, say), or not drawn yet. Empty once the
    // page shows there.
    QString whyPageHidden() const
    {
        if (!m_loaded)
            return QStringLiteral("the page never loaded");
        // Our window on top there, and inside it the page's: another program's window that
        // ours embeds.
        const QList<ServerWindow> chain = windowsAt(target());
        const QWindowList windows = QGuiApplication::allWindows();
        QStringList names;
        bool onPage = false;
        for (const ServerWindow &s : chain) {
            names << QStringLiteral("0x%1 \"%2\"").arg(s.id, 0, 16).arg(s.name);
            onPage = onPage || std::any_of(windows.begin(), windows.end(), [&](const QWindow *w) {
                         return w->winId() == WId(s.id) && w->flags().testFlag(Qt::ForeignWindow);
                     });
        }
        if (!onPage || chain.first().id != m_window->winId())
            return QStringLiteral("the page's window is not at the click's point, but: ") +
                   names.join(u" > ");
        const QRect area(m_window->PanelBrowser->mapToGlobal(QPoint()),
                         m_window->PanelBrowser->size());
        const QImage shown = m_window->screen()
                                 ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                 .toImage();
        // The page is white with dark text; before its first frame the place is empty.
        qsizetype light = 0;
        qsizetype dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const int gray = qGray(shown.pixel(x, y));
                light += gray >= 245;
                dark += gray < 80;
            }
        if (light * 2 < qsizetype(shown.width()) * shown.height() || dark == 0)
            return QStringLiteral("the page is not drawn on the screen");
        return {};
    }
    void step()
    {
        if (!m_window)
            return m_timer.stop();
        if (clicked > m_confirmed) {
            if (!m_landed(clicked))
                return giveUpLater(
                    QStringLiteral("click %1 into the page did not land").arg(clicked));
            m_confirmed = clicked;
            m_deadline.setRemainingTime(kPatienceMs);
        }
        if (clicked == m_clicks) {
            m_timer.stop();
            m_window->close();
            return;
        }
        if (const QString hidden = whyPageHidden(); !hidden.isEmpty())
            return giveUpLater(hidden);
        m_beforeClick(++clicked);
        m_deadline.setRemainingTime(kPatienceMs);
        clickOnScreen(target());
    }
    void giveUpLater(const QString &why)
    {
        if (!m_deadline.hasExpired())
            return;
        failure = why;
        if (const char *dir = getenv("ORVANTA_SCREENSHOT_DIR"))
            m_window->screen()->grabWindow(0).save(QString::fromLocal8Bit(dir) +
                                                   u"/configurator-hand.png");
        m_timer.stop();
        m_window->close();
    }

    QPointer<TVKOrgBrowser_MainFForm> m_window; // gone with the run
    const int m_clicks;
    std::function<void(int)> m_beforeClick;
    std::function<bool(int)> m_landed;
    QTimer m_timer;
    // The first page waits for the helper program and its engine to start as well, which a
    // loaded machine or the sanitizers slow most.
    QDeadlineTimer m_deadline{2 * kPatienceMs};
    bool m_loaded = false;
    int m_confirmed = 0;
};

class EmbeddedConfigurator : public MainWindowConfigurator {
protected:
    void SetUp() override
    {
        MainWindowConfigurator::SetUp();
        if (QGuiApplication::platformName() != u"xcb" || !EmbeddedBrowser::isAvailable())
            GTEST_SKIP() << "needs the embedded browser on X11";
        showConfigurable();
        configurator->embedded = true;
        standIn.data().configuratorSubmitsAtOnce = false;
    }
    void TearDown() override
    {
        TVKOrgBrowser_MainFForm::beforeRun() = nullptr;
        MainWindowConfigurator::TearDown();
    }
    // The user presses the configure button; true once the configurator's window has closed.
    bool configure()
    {
        QSignalSpy finished(configurator, &ConfiguratorController::finished);
        EXPECT_TRUE(pressConfigure());
        return !finished.isEmpty() || finished.wait(60000);
    }
    const QUrl elsewherePdf{QStringLiteral("https://www.example.org/manual.pdf")};
    const QUrl help{QStringLiteral("https://www.example.org/help")};
    QString makerPdf() const { return standIn.baseAddress() + u"cfp/doc/sheet.pdf"; }
    QString standInAddress(const QByteArray &path) const
    {
        return standIn.baseAddress() + QString::fromLatin1(path.mid(1));
    }
    // The page offers one document at address; the user clicks once into the page, and the
    // configurator ends once the program has told something. Gives what it told; beforeClick
    // runs just before the click.
    QStringList clickForDocument(const QString &address, const std::function<void()> &beforeClick)
    {
        standIn.data().configuratorOpens = {address};
        ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
        std::unique_ptr<PageHand> hand;
        TVKOrgBrowser_MainFForm::beforeRun() = [&](TVKOrgBrowser_MainFForm &w) {
            hand = std::make_unique<PageHand>(
                w, 1, [&](int) { beforeClick(); },
                [&](int) { return !prompts.messages().isEmpty(); });
        };
        EXPECT_TRUE(configure());
        EXPECT_TRUE(hand && hand->failure.isEmpty())
            << (hand ? hand->failure.toStdString() : std::string("the page never ran"));
        return prompts.messages();
    }
    // The process's memory while the program's box about the document at address is open is
    // about what it was before the click.
    void expectNoMemoryHeldWhileTheBoxIsOpen(const QString &address)
    {
        ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
        long beforeClick = 0, whileBoxOpen = 0;
        prompts.onMessage = [&] { whileBoxOpen = ProcessMemory::statusKb("VmRSS:"); };
        const QStringList told =
            clickForDocument(address, [&] { beforeClick = ProcessMemory::statusKb("VmRSS:"); });
        prompts.onMessage = nullptr;
        ASSERT_EQ(told.size(), 1) << told.join(u" | ").toStdString();
        ASSERT_GT(beforeClick, 0);
        const long grownMiB = (whileBoxOpen - beforeClick) / 1024;
        EXPECT_LT(grownMiB, 32) << grownMiB << " MiB held while the box is open";
    }
};

// New windows of the configurator's page open only at the user's clicks, one per click, however
// many the page's scripts ask for: a PDF of the maker's is fetched, checked and handed to the
// desktop's viewer from the private folder; any other address, a PDF elsewhere too, goes to the
// user's browser. Neither opens inside, and the configurator keeps running.
TEST_F(EmbeddedConfigurator, NewWindowsOpenOutsideOnePerClickAndPdfsAreCheckedFirst)
{
    standIn.data().configuratorOpens = {makerPdf(), elsewherePdf.toString(), help.toString(),
                                        standIn.baseAddress() + u"cfp/doc/fake.pdf"};
    std::vector<std::size_t> openedBeforeClick;
    std::unique_ptr<PageHand> hand;
    TVKOrgBrowser_MainFForm::beforeRun() = [&](TVKOrgBrowser_MainFForm &w) {
        hand = std::make_unique<PageHand>(
            w, 4, [&](int) { openedBeforeClick.push_back(browser->opened.size()); },
            [&](int click) {
                // The last address, a page of the maker's that only claims to be a PDF, is
                // fetched and then shown inside, never handed to the viewer.
                return click == 4 ? requestsTo("/cfp/doc/fake.pdf").size() >= 2
                                  : browser->opened.size() >= std::size_t(click);
            });
    };
    ASSERT_TRUE(configure());
    ASSERT_TRUE(hand);
    ASSERT_TRUE(hand->failure.isEmpty()) << hand->failure.toStdString();
    EXPECT_EQ(openedBeforeClick, (std::vector<std::size_t>{0, 1, 2, 3}))
        << "nothing opened by the page's script at load, one window for each click";
    ASSERT_EQ(browser->opened.size(), 3u) << "one window for each click that asked for one";
    EXPECT_TRUE(browser->opened[0].isLocalFile());
    EXPECT_EQ(browser->opened[1], elsewherePdf);
    EXPECT_EQ(browser->opened[2], help);
    const QUrl pdf = browser->opened[0];
    EXPECT_TRUE(pdf.toLocalFile().startsWith(FileUtils::GetTempDir()))
        << pdf.toString().toStdString();
    EXPECT_TRUE(pdf.toLocalFile().endsWith(u".pdf"));
    QFile file(pdf.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(requestsTo("/cfp/doc/sheet.pdf").size(), 1);
    EXPECT_EQ(requestsTo("/cfp/doc/fake.pdf").size(), 2);
}

// A document that passes its bound is broken off and reported as not opened; the page does not
// fetch it again inside, where nothing would bound it.
TEST_F(EmbeddedConfigurator, ADocumentPastItsBoundIsNotFetchedAgainInside)
{
    const QByteArray path = "/cfp/doc/endless.pdf";
    standIn.setRoute(path, [](const RecordedRequest &) {
        StandInAnswer a;
        a.contentType = "application/pdf";
        a.withLength = false; // ends when the connection closes, as an endless answer would
        a.body = "%PDF-1.4\n" + QByteArray(VKOrgBrowser::kMaxPdfBytes, ' ');
        return a;
    });
    EXPECT_EQ(clickForDocument(standInAddress(path), [] {}),
              QStringList{QStringLiteral("The document could not be opened.")});
    EXPECT_EQ(requestsTo(path).size(), 1);
    EXPECT_TRUE(browser->opened.empty());
}

// A whole document that no program of this computer opens gives its memory back before the
// user is told, as a broken-off one does.
TEST_F(EmbeddedConfigurator, ADocumentNoProgramOpensHoldsNoMemoryWhileItsBoxIsOpen)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed blocks: the process's memory says nothing";
#endif
    // Made before the measure starts; the stand-in sends this one buffer.
    const QByteArray document = "%PDF-1.4\n" + QByteArray(48 * 1024 * 1024, ' ');
    const QByteArray path = "/cfp/doc/large.pdf";
    standIn.setRoute(path, [&](const RecordedRequest &) {
        StandInAnswer a;
        a.contentType = "application/pdf";
        a.body = document;
        return a;
    });
    browser->refuse = true;
    expectNoMemoryHeldWhileTheBoxIsOpen(standInAddress(path));
}

// A document broken off at its bound gives its memory back before the user is told: the box may
// stay open while the page offers the next document, and what each held would add up.
TEST_F(EmbeddedConfigurator, ABrokenOffDocumentHoldsNoMemoryWhileItsBoxIsOpen)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed blocks: the process's memory says nothing";
#endif
    ChunkedFlood flood(-1); // on the maker's host, and it never ends
    expectNoMemoryHeldWhileTheBoxIsOpen(flood.address() + u".pdf");
    EXPECT_GE(flood.mostSent(), VKOrgBrowser::kMaxPdfBytes) << "broken off before its bound";
}

// A name of this computer's from /etc/hosts that stands for a loopback address and does not say
// "localhost"; empty where there is none.
QString nameOfLoopback()
{
    QFile hosts(QStringLiteral("/etc/hosts"));
    if (!hosts.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!hosts.atEnd()) {
        const QStringList fields =
            QString::fromLatin1(hosts.readLine())
                .section(u'#', 0, 0)
                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (fields.size() < 2 || !QHostAddress(fields[0]).isLoopback())
            continue;
        for (const QString &name : fields.mid(1))
            if (!name.contains(u"localhost") && !name.contains(u'.'))
                return name;
    }
    return {};
}

// Windows that the user's clicks open must not reach this computer's services through the user's
// browser: loopback, unspecified and link-local addresses of both families, and names that stand
// for one, are dropped; the address after them still opens.
TEST_F(EmbeddedConfigurator, NewWindowsToThisComputerOpenNothing)
{
    QStringList local = {
        QStringLiteral("http://[::1]:631/doc.pdf"),
        QStringLiteral("http://127.0.0.2:9/doc.pdf"),
        QStringLiteral("http://169.254.169.254/latest/"),
        QStringLiteral("http://[::1]:631/"),
        QStringLiteral("http://[fe80::1]/x.pdf"),
        QStringLiteral("http://0.0.0.0:631/"),
        QStringLiteral("http://[::ffff:127.0.0.1]:631/"),
        QStringLiteral("http://localhost:631/"),
    };
    if (const QString name = nameOfLoopback(); !name.isEmpty())
        local << u"http://" + name + u":631/";
    standIn.data().configuratorOpens = local;
    standIn.data().configuratorOpens << help.toString();
    QStringList asked;
    std::unique_ptr<PageHand> hand;
    TVKOrgBrowser_MainFForm::beforeRun() = [&](TVKOrgBrowser_MainFForm &w) {
        QObject::connect(w.webBrowser(), &EmbeddedBrowser::newWindowRequested, &w,
                         [&](const QUrl &url) { asked << url.toString(); });
        hand = std::make_unique<PageHand>(
            w, int(local.size()) + 1, [](int) {},
            [&](int click) {
                return click <= local.size() ? asked.size() >= click : !browser->opened.empty();
            });
    };
    ASSERT_TRUE(configure());
    ASSERT_TRUE(hand);
    ASSERT_TRUE(hand->failure.isEmpty()) << hand->failure.toStdString();
    EXPECT_EQ(asked.size(), local.size() + 1) << "each click asked for its window";
    for (const QUrl &opened : browser->opened)
        EXPECT_EQ(opened, help) << "opened outside: " << opened.toString().toStdString();
    EXPECT_EQ(browser->opened.size(), 1u);
}

// The page itself going on to an address of this computer's at the user's click, named as a name
// that stands for a loopback address, opens nothing outside: the user's browser would reach this
// computer's services. The address after them, elsewhere, still opens at its click.
TEST_F(EmbeddedConfigurator, PageJumpsToNamesOfThisComputerOpenNothing)
{
    QStringList local = {QStringLiteral("http://localhost.:631/"),
                         QStringLiteral("http://LOCALHOST:631/admin")};
    if (const QString name = nameOfLoopback(); !name.isEmpty())
        local << u"http://" + name + u":631/";
    QStringList quoted;
    for (const QString &address : local)
        quoted << u'\'' + address + u'\'';
    quoted << u'\'' + help.toString() + u'\'';
    // Each click tells the maker's host which click it was, so that the hand clicks again only
    // once the page has taken the click before, and sends the page itself on to the next address.
    standIn.data().configuratorScript =
        u"var a=[" + quoted.join(u',') +
        u"];document.body.addEventListener('click',function(){var n=window.jumps||0;"
        u"window.jumps=n+1;navigator.sendBeacon('/cfp/doc/jump'+(n+1),'');"
        u"if(n<a.length)location.href=a[n];});";
    QStringList asked;
    std::unique_ptr<PageHand> hand;
    TVKOrgBrowser_MainFForm::beforeRun() = [&](TVKOrgBrowser_MainFForm &w) {
        QObject::connect(w.webBrowser(), &EmbeddedBrowser::openOutside, &w,
                         [&](const QUrl &url) { asked << url.toString(); });
        // A jump to a spelling of localhost ends inside the page, unseen: its click shows only
        // at the maker's host. The last address opening shows the page went through all before.
        hand = std::make_unique<PageHand>(
            w, int(local.size()) + 1, [](int) {},
            [&](int click) {
                return click <= local.size()
                           ? !requestsTo("/cfp/doc/jump" + QByteArray::number(click)).isEmpty()
                           : !browser->opened.empty();
            });
    };
    ASSERT_TRUE(configure());
    ASSERT_TRUE(hand);
    ASSERT_TRUE(hand->failure.isEmpty()) << hand->failure.toStdString();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), help.toString()) << "the page went elsewhere after the last click";
    for (const QUrl &opened : browser->opened)
        EXPECT_EQ(opened, help) << "opened outside: " << opened.toString().toStdString();
    EXPECT_EQ(browser->opened.size(), 1u);
}

// A document of the maker's that the maker's host sends on to another host, this computer's
// say, is not fetched from there: the program would hand a local service's answer to the viewer.
TEST_F(EmbeddedConfigurator, ADocumentSentOnToAnotherHostIsNotFetched)
{
    QTcpServer local;
    ASSERT_TRUE(local.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
    int asked = 0;
    QObject::connect(&local, &QTcpServer::newConnection, &local, [&] {
        while (QTcpSocket *s = local.nextPendingConnection()) {
            ++asked;
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 14\r\n"
                     "Connection: close\r\n\r\n%PDF-1.4 local");
            s->disconnectFromHost();
        }
    });
    const QByteArray path = "/cfp/doc/moved.pdf";
    const QByteArray elsewhere =
        "http://127.0.0.2:" + QByteArray::number(local.serverPort()) + "/lo.pdf";
    standIn.setRoute(path, [&](const RecordedRequest &) {
        StandInAnswer a;
        a.status = 302;
        a.reason = "Found";
        a.location = elsewhere;
        return a;
    });
    EXPECT_EQ(clickForDocument(standInAddress(path), [] {}),
              QStringList{QStringLiteral("The document could not be opened.")});
    EXPECT_EQ(requestsTo(path).size(), 1);
    EXPECT_EQ(asked, 0) << "the other host was asked";
    EXPECT_TRUE(browser->opened.empty());
}

// A page whose script asks for sixteen new windows without the user's click opens none: not in
// the user's browser, not in the desktop's viewer, and the program fetches none of its PDFs,
// whether the script asks all at once or spread over seconds. The page then goes on to a page
// of the maker's, which shows the script has run to its end.
TEST_F(EmbeddedConfigurator, ScriptedNewWindowsWithoutAClickOpenNothing)
{
    const QString done = standIn.baseAddress() + u"cfp/doc/flooded";
    const QString addresses =
        u"['" + makerPdf() + u"','" + elsewherePdf.toString() + u"','" + help.toString() + u"']";
    const struct {
        const char *name;
        QString script;
    } floods[] = {
        {"all at once as the page is read",
         u"for(var i=0;i<16;++i)window.open(" + addresses +
             u"[i%3]);"
             u"addEventListener('load',function(){setTimeout(function(){location.href='" +
             done + u"';},0);});"},
        {"one every 140 ms after the page has loaded",
         u"addEventListener('load',function(){var i=0,t=setInterval(function(){window.open(" +
             addresses + u"[i%3]);if(++i==16){clearInterval(t);location.href='" + done +
             u"';}},140);});"},
        {"the page itself going elsewhere every 140 ms",
         u"addEventListener('load',function(){var i=0,t=setInterval(function(){if(++i==16){"
         u"clearInterval(t);location.href='" +
             done + u"';}else location.href=['" + elsewherePdf.toString() + u"','" +
             help.toString() + u"'][i%2];},140);});"},
    };
    for (const auto &flood : floods) {
        SCOPED_TRACE(flood.name);
        standIn.data().configuratorScript = flood.script;
        standIn.clearRequests();
        browser->opened.clear();
        bool ranOut = false;
        TVKOrgBrowser_MainFForm::beforeRun() = [&](TVKOrgBrowser_MainFForm &w) {
            QObject::connect(w.webBrowser(), &EmbeddedBrowser::loadFinished, &w, [&, window = &w] {
                if (window->webBrowser()->url() == QUrl(done))
                    window->close();
            });
            // Never left open: a script that does not reach its end fails the test.
            QTimer::singleShot(kPatienceMs, &w, [&, window = &w] {
                ranOut = true;
                window->close();
            });
        };
        ASSERT_TRUE(configure());
        EXPECT_FALSE(ranOut) << "the page never went on after its script";
        EXPECT_TRUE(browser->opened.empty()) << browser->opened.size() << " opened outside";
        EXPECT_EQ(requestsTo("/cfp/doc/sheet.pdf").size(), 0);
    }
}
} // namespace

// The configure button asks for the order code over https whatever the scheme option, at the
// regional site for the Chinese interface; a base address set for the whole program still counts.
TEST_F(MainWindowConfigurator, OrderCodeRequestGoesToTheSiteOverHttps)
{
    auto *search = main->searchInput();
    EXPECT_EQ(search->service().orderCodeUrl().toString(),
              standIn.baseAddress() + u"cfp/KavroMIS/KavroMIS");
    main->context().ApplicationINI->WriteString(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), QString());
    main->context().options->setFlag(u"ForceHTTPS", false);
    search->refreshSettings();
    EXPECT_EQ(search->service().orderCodeUrl().toString(),
              u"https://www.kavro.com/cfp/KavroMIS/KavroMIS");
    main->LanguageCB->setCurrentIndex(LanguageState::ChinaBlock);
    main->language()->LanguageCB_Change();
    EXPECT_EQ(search->service().orderCodeUrl().toString(),
              u"https://www.kavro.com.cn/cfp/KavroMIS/KavroMIS");
}
