#include "DetailMainWindow.h"
#include "FakeTool.h"
#include "app/ShellController.h"
#include "catalogue/ui/ProductListModel.h"
#include "foundation/TextUtils.h"
#include "productinfo/CadHandOver.h"
#include "productinfo/ui/CadController.h"
#include "shell/FunctionKeyActions.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Records the CAD variables of its environment and a copy of the job file named in its argument.
void writeFakeTool(const QString &path)
{
    ::writeFakeTool(path, "  printf 'lang:%s\\nquery:%s\\nmethod:%s\\n' \"$CADENAS_LANGUAGE\" \"$QUERY_STRING\" "
                        "\"$REQUEST_METHOD\"\n"
                        "  case \"$1\" in -job=*) j=${1#-job=\\\"}; cat \"${j%\\\"}\";; esac\n");
}

} // namespace

// The real window with a fake part manager and CAD-basket tool found through the settings.
class MainWindowCad : public DetailMainWindow {
protected:
    QTemporaryDir install;
    QString manager, basket;
    QStringList boxes;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        manager = install.filePath(QStringLiteral("software/bin/x86/32/assistantredirector.exe"));
        basket = install.filePath(QStringLiteral("data/23d-libs/kavro/script/qarto/cadbasket.exe"));
        writeFakeTool(manager);
        writeFakeTool(basket);
        QFile env(install.filePath(QStringLiteral("Software/start.env")));
        QDir().mkpath(QFileInfo(env).absolutePath());
        env.open(QIODevice::WriteOnly);
        env.write("[ENVIRONS]\nCADENAS_DATA=" + QFile::encodeName(install.filePath("data")) + "\n");
        env.close();
        {
            SettingsStore store(SettingsStore::defaultPath());
            store.WriteString(QStringLiteral("CAD/Version"), QStringLiteral("12"));
            store.WriteString(QStringLiteral("CAD/12/InstallDir"), install.path());
        }
        DetailMainWindow::SetUp();
        controller().warn = [this](const QString &c, const QString &t) { boxes << c + u'|' + t; };
    }
    CadController &controller() { return *main->findChild<CadController *>(); }
};

TEST_F(MainWindowCad, KeyStartsThePartManagerWithTheProductInItsOwnEnvironment)
{
    const TListData row = selectCatalogueProducts(1).front();
    QSignalSpy done(&controller(), &CadController::localCadDone);
    EXPECT_EQ(main->findChild<ShellController *>()->actions().run(56), ActionRegistry::Result::Ran);
    ASSERT_EQ(done.size(), 1);
    EXPECT_TRUE(done.front().front().toBool()) << boxes.join(u'\n').toStdString();
    const QByteArray rec = fakeToolRecord(manager);
    EXPECT_TRUE(rec.startsWith("args:\nlang:english\n")) << rec.toStdString();
    EXPECT_TRUE(rec.contains("\nmethod:GET\n"));
    EXPECT_TRUE(rec.contains(
        QByteArray("&M_PARTNO=" + QUrl::toPercentEncoding(row.PARTNO_) + "&IDCODE1=")));
    // Our own process never carries the part manager's variables.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUERY_STRING"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("CADENAS_LANGUAGE"));
}

TEST_F(MainWindowCad, BasketToolGetsTheJobOfTheSelectedRows)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    controller().BtnCADMultiClick();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    const QString job = controller().lastJobFile();
    ASSERT_FALSE(job.isEmpty());
    std::vector<CadHandOver::JobItem> items;
    for (const TListData &r : rows)
        items.push_back({r.PARTNO_, {}, {}, r.TYPE_, {}, {}});
    const QByteArray rec = fakeToolRecord(basket);
    EXPECT_EQ(rec.left(rec.indexOf("FILETYPE")),
              "args:-job=\"" + QFile::encodeName(job) + "\"\nlang:\nquery:\nmethod:\n");
    EXPECT_EQ(rec.mid(rec.indexOf("FILETYPE")), CadHandOver::basketJob(items));
}
