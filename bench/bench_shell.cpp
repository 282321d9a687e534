// Shell services: the function-key menus, the companion-program look-up at start-up and the
// memory a large self-update needs.
#include "foundation/Launcher.h"
#include "shell/CompanionPrograms.h"
#include "shell/FunctionKeyActions.h"
#include "shell/SelfUpdate.h"
#include "shell/SettingsStore.h"
#include "shell/ui/FunctionKeyController.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The model of all twelve key menus with 65 languages, as the first activation builds them.
void BM_FunctionKeyMenus(benchmark::State &state)
{
    // Builds a key menu KeyCount times per iteration, from a context with staff mode, the basket
    // targets and 65 languages.
    FunctionKeys::MenuContext context;
    context.staffMode = true;
    context.basketTargetsVisible = true;
    for (int i = 0; i < 65; ++i)
        context.languages.append(QStringLiteral("Language %1").arg(i));
    // Ignores the kind and only prefixes the name, so no real caption look-up is part of the
    // timing.
    const auto resolve = [](FunctionKeys::CaptionPart::Kind, const QString &name) -> QString {
        return QStringLiteral("Caption of ") + name;
    };
    for (auto _ : state) {
        for (int key = 1; key <= FunctionKeys::KeyCount; ++key)
            benchmark::DoNotOptimize(FunctionKeys::buildKeyMenu(context, resolve));
    }
}
BENCHMARK(BM_FunctionKeyMenus)->Unit(benchmark::kMillisecond);

// The menus as widgets: the twelve key entries at the first activation, and (worst case) every
// key's entries made at once, as if each menu had been opened.
void BM_FunctionKeyMenuWidgets(benchmark::State &state)
{
    // A temporary settings file keeps the controller away from real settings. With argument 0 only
    // the first-activation build is timed. With argument 1 the entries of every key are also
    // requested, as if each menu had been opened. The controller is created inside the loop, so
    // its construction is timed as well.
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.conf")));
    ActionRegistry registry([] { return false; });
    QToolButton button;
    // Staff mode, the basket targets and 65 languages: every group of the menus.
    struct Menus : FunctionKeyMenuSource {
        // Builds a fresh context on each call, with staff mode, the basket targets and 65
        // languages.
        FunctionKeys::MenuContext menuContext() const override
        {
            FunctionKeys::MenuContext c;
            c.staffMode = true;
            c.basketTargetsVisible = true;
            for (int i = 0; i < 65; ++i)
                c.languages.append(QStringLiteral("Language %1").arg(i));
            return c;
        }
        // Returns the name unchanged, so no translation work enters the timing.
        QString caption(FunctionKeys::CaptionPart::Kind, const QString &name) const override
        {
            return name;
        }
        QString unassignedKeyText() const override { return QStringLiteral("Action"); }
    } menus;
    const FunctionKeyController::Parts parts{&button, &store, &registry};
    const bool fillAll = state.range(0) != 0;
    for (auto _ : state) {
        FunctionKeyController keys(parts, menus);
        keys.BuildFunctionKeyMenus();
        if (fillAll)
            for (int key = 1; key <= FunctionKeys::KeyCount; ++key)
                benchmark::DoNotOptimize(keys.entry(key, 81));
    }
}
BENCHMARK(BM_FunctionKeyMenuWidgets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The look-up on the real file system: a user store with every value, a machine file, start.env
// and the browsers on the search path.
void BM_CompanionLocator(benchmark::State &state)
{
    // Builds a file tree in a temporary directory once. Some of its files are empty, while
    // start.env and the machine file point at paths inside that tree. Each iteration then runs a
    // full look-up against it.
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    // Creates the parent directories first, so nested relative paths can be written in one call.
    auto touch = [&](const QString &rel, const QByteArray &content = {}) {
        QDir().mkpath(QFileInfo(root + rel).absolutePath());
        QFile f(root + rel);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    };
    touch(QStringLiteral("s5"));
    touch(QStringLiteral("cad/software/bin/x86/32/assistantredirector.exe"));
    touch(QStringLiteral("cad/Software/start.env"),
          "[ENVIRONS]\nCADENAS_DATA=" + (root + u"data").toUtf8() + '\n');
    touch(QStringLiteral("data/23d-libs/kavro/script/qarto/compare.vbb"));
    touch(QStringLiteral("machine.conf"), "[Schemlin]\nExePath=" + (root + u"s5").toUtf8() +
                                              "\n[CAD]\nVersion=12\n[CAD/12]\n"
                                              "InstallDir=" +
                                              (root + u"cad").toUtf8() + '\n');
    SettingsStore user(root + u"user.conf");
    // Nothing creates this path, so the look-up also meets a configured program that is missing.
    user.WriteString(QStringLiteral("Schemlin/ExePathP"), root + u"missing-p5");
    user.WriteString(QStringLiteral("xQarto/App/BinDirectory"), root + u"xq");
    user.WriteString(QStringLiteral("Brimo/Bin"), root + u"brimo");
    for (auto _ : state) {
        // Created inside the loop, so reading the search path is timed with the look-up.
        const BrowserLocator browsers; // the real PATH, looked up afresh each start
        CompanionLocator::Sources s;
        s.user = &user;
        s.machineFile = root + u"machine.conf";
        s.exeDir = root;
        s.browsers = &browsers;
        const CompanionPrograms c = CompanionLocator(s).locate();
        // Using the result keeps the look-up from being optimised away.
        benchmark::DoNotOptimize(c.firefox || c.chrome || c.edge);
    }
}
BENCHMARK(BM_CompanionLocator)->Unit(benchmark::kMillisecond);

// A loopback server in a child process, so that its buffers do not count against ours: it answers
// every connection with `size` bytes of a fixed pattern, written in small pieces.
constexpr qint64 UpdateSize = qint64(100) << 20;

// Both the server and the manifest hash derive each byte from its position, so they agree on the
// content. Position 300 gives 300 % 251 = 49.
char patternByte(qint64 i)
{
    return char(i % 251);
}

// Listens on a loopback port that the system chooses and writes it to port. The server then forks:
// the parent closes its copy of the socket and returns the child's pid. The child serves
// connections forever and is stopped with SIGTERM by the benchmark.
pid_t startPatternServer(quint16 &port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves port 0, so bind gets a free port that getsockname then reports.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(s, 4);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len);
    port = ntohs(addr.sin_port);
    // The fork comes after listen, so the child inherits a socket that is already listening.
    const pid_t pid = ::fork();
    if (pid != 0) {
        ::close(s);
        return pid;
    }
    for (;;) {
        const int c = ::accept(s, nullptr, nullptr);
        if (c < 0)
            continue;
        char req[4096];
        QByteArray head;
        // Reads until the blank line that ends the request headers, or until the peer closes or
        // the read fails.
        while (!head.contains("\r\n\r\n")) {
            const ssize_t n = ::read(c, req, sizeof req);
            if (n <= 0)
                break;
            head.append(req, n);
        }
        // "/small" answers a few bytes: the first use of the network stack, not measured.
        const qint64 size = head.contains(" /small ") ? 1024 : UpdateSize;
        const QByteArray h = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size) +
                             "\r\nConnection: close\r\n\r\n";
        ::write(c, h.constData(), size_t(h.size()));
        char buf[64 * 1024];
        // Fills each 64 KiB chunk from the running position, so the pattern continues across
        // chunks. The second chunk starts at 65536 % 251 = 25.
        for (qint64 sent = 0; sent < size;) {
            const qint64 n = std::min<qint64>(sizeof buf, size - sent);
            for (qint64 i = 0; i < n; ++i)
                buf[i] = patternByte(sent + i);
            // A short or failed write ends this connection early.
            if (::write(c, buf, size_t(n)) != n)
                break;
            sent += n;
        }
        ::close(c);
    }
}

// Returns the first number after a field of /proc/self/status, which Linux gives in kB. A line
// "VmRSS:   12345 kB" gives 12345. It returns 0 if the field is not found.
long statusKiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLong();
    return 0;
}

// A 100 MiB update: resident memory may grow by less than 4 MiB (peak minus the resident size
// before the first download).
void BM_SelfUpdate100MiB(benchmark::State &state)
{
    // Starts the pattern server, then defines two helpers. manifest hashes the same pattern the
    // server sends, and install overwrites the target with "old" and waits for the installer to
    // finish. A small update runs first to warm up the network stack. Memory is then read before
    // and after the timed large updates.
    quint16 port = 0;
    const pid_t server = startPatternServer(port);
    auto manifest = [port](const QString &path, qint64 size) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray chunk(64 * 1024, '\0');
        for (qint64 done = 0; done < size; done += chunk.size()) {
            // Shrinks the last chunk to what remains; a 1024-byte update hashes one chunk of 1024.
            chunk.resize(std::min<qint64>(chunk.size(), size - done));
            for (qsizetype i = 0; i < chunk.size(); ++i)
                chunk[i] = patternByte(done + i);
            hash.addData(chunk);
        }
        SelfUpdate::Manifest m;
        // The path "small" makes the request line contain " /small ", which the server answers
        // with 1024 bytes.
        m.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port) + path);
        m.size = size;
        m.sha256 = hash.result();
        return m;
    };
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("orvanta-pro"));
    bool allInstalled = true;
    auto install = [&](const SelfUpdate::Manifest &m) {
        {
            QFile f(exe);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write("old");
        }
        UpdateInstaller installer({exe, false, 60000});
        QEventLoop loop;
        QObject::connect(&installer, &UpdateInstaller::finished, &loop,
                         [&](UpdateInstaller::Status s) {
                             // Stays true only if every install in this run reports Installed.
                             allInstalled = allInstalled && s == UpdateInstaller::Status::Installed;
                             loop.quit();
                         });
        installer.start(m);
        loop.exec();
    };
    // The large manifest is hashed before the memory baseline is taken and outside the timing.
    const SelfUpdate::Manifest large = manifest(QStringLiteral("OrvantaPro"), UpdateSize);
    install(manifest(QStringLiteral("small"), 1024));

    // Taken after the warm-up install, so its one-time costs are not counted as growth.
    const long rssBefore = statusKiB("VmRSS:");
    for (auto _ : state)
        install(large);
    // VmHWM is the peak resident size of the whole process.
    const long peak = statusKiB("VmHWM:");
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    if (!allInstalled)
        state.SkipWithError("the update was not installed");
    state.counters["rss_growth_KiB"] = double(peak - rssBefore);
    // Each iteration moves 100 MiB, which turns the time into a throughput figure.
    state.SetBytesProcessed(state.iterations() * UpdateSize);
}
// Three fixed iterations, since each one transfers and hashes 100 MiB.
BENCHMARK(BM_SelfUpdate100MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Test mode makes the standard paths point at test locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // The offscreen platform lets the widgets be created without a display, unless a platform is
    // already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
