// Mutated links and part numbers: the launcher must never hand a program anything but a web,
// mail or document address, never an argument that reads as a switch; the link builders must
// keep every mutated value inside its own query field.
#include "foundation/Launcher.h"
#include "foundation/UrlUtils.h"
#include "productinfo/LinkBuilder.h"
#include "support/PrivateFolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Prints the reason and the input to stderr, then aborts, so the run ends with a crash status and
// the offending link.
[[noreturn]] void fail(const char *what, const QString &input)
{
    std::fprintf(stderr, "%s: %s\n", what, input.toUtf8().constData());
    std::abort();
}

// Takes the place of process start and desktop open: each request is checked against the allowed
// shapes, and the first breach aborts; input holds the link being tried so the report names it.
class CheckingStarter : public ProcessStarter {
public:
    QString input;
    bool startDetached(const QString &, const QStringList &arguments) override
    {
        if (arguments.size() != 1)
            fail("browser got more than one argument", input);
        const QString arg = arguments.front();
        // A leading dash would let a mutated link act as a command-line switch for the browser.
        if (arg.startsWith(u'-'))
            fail("argument reads as a switch", input);
        const QString scheme = QUrl(arg).scheme();
        if (scheme != u"http" && scheme != u"https" && scheme != u"file")
            fail("browser got a foreign scheme", input);
        // The only local file a browser may receive is the basket page; a.pdf and run.sh must go
        // another way or nowhere.
        if (scheme == u"file" && !arg.endsWith(QStringLiteral("Export.html")))
            fail("browser got a local file other than the basket page", input);
        return true;
    }
    bool openWithDesktop(const QUrl &url) override
    {
        const QString scheme = url.scheme();
        if (scheme == u"file") {
            // Local files reach the desktop only if they are documents; the run.sh seed and its
            // mutations must be refused before this point.
            if (!Launcher::isDocumentType(url.toLocalFile()))
                fail("desktop got a file that is no document", input);
        } else if (scheme != u"http" && scheme != u"https" && scheme != u"mailto") {
            fail("desktop got a foreign scheme", input);
        }
        return true;
    }
};

// Applies one to four steps of insert, remove, replace or prepend, each with a character from the
// alphabet.
QString mutate(QString s, std::mt19937 &rng)
{
    // Separators, quotes, escapes, whitespace, non-ASCII letters and a NUL character; the dash
    // appears twice, so it is drawn 2 times in 27.
    static const QString alphabet =
        QStringLiteral("-- \"'&=?#%:/\\\n\t;|.ab9AZ~\u00fc\u4e2d") + QChar(0);
    std::uniform_int_distribution<int> op(0, 3);
    const int steps = 1 + int(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        // pos may equal the size, so an insert can append; remove and replace check pos < size
        // themselves.
        const int pos = s.isEmpty() ? 0 : int(rng() % (s.size() + 1));
        const QChar c = alphabet.at(int(rng() % alphabet.size()));
        switch (op(rng)) {
        case 0:
            s.insert(pos, c);
            break;
        case 1:
            if (pos < s.size())
                s.remove(pos, 1);
            break;
        case 2:
            if (pos < s.size())
                s[pos] = c;
            break;
        default:
            s.prepend(c);
            break;
        }
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    const PrivateFolders folders;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Empty files: one document, the basket page and a script, giving the file checks one allowed
    // and one refused case each.
    for (const char *name : {"a.pdf", "Export.html", "run.sh"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
    }
    auto starter = std::make_shared<CheckingStarter>();
    // Every named browser "installed": the fake programs are the files of the folder.
    Launcher launcher(starter,
                      BrowserLocator({QStringLiteral("/bin"), QStringLiteral("/usr/bin")}));
    launcher.setExeDir(dir.path() + u'/');

    // Allowed links mixed with ones that must be refused: a system file URL, a switch-like word, a
    // script scheme and a word that only starts like a scheme.
    const QStringList seeds = {
        QStringLiteral("https://www.kavro.com/cat/search?query=a&CallerID=Orvanta"),
        QStringLiteral("http://x.example/a b"),
        QStringLiteral("mailto:sales@kavro.com"),
        dir.filePath(QStringLiteral("a.pdf")),
        dir.filePath(QStringLiteral("Export.html")),
        dir.filePath(QStringLiteral("run.sh")),
        QStringLiteral("%exedir%/a.pdf"),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("-new-window"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("httpfoo"),
    };
    LanguageState lang;
    lang.Protocol = QStringLiteral("https://www.kavro.com/");
    lang.LangPortal = QStringLiteral("en-gb_gb");
    const LinkBuilder::Hosts hosts;

    std::mt19937 rng(20211015);
    QElapsedTimer timer;
    timer.start();
    long runs = 0;
    // Ends after 4 s or 200000 runs, whichever comes first.
    while (timer.elapsed() < 4000 && runs < 200000) {
        const QString link = mutate(seeds.at(int(rng() % seeds.size())), rng);
        // Set before opening, so a failure inside the starter reports this link.
        starter->input = link;
        // Every browser choice is tried, so the argument built for each one passes the checks.
        for (Browser b : {Browser::Default, Browser::Firefox, Browser::Chrome, Browser::Edge})
            launcher.openLink(link, b);

        // A mutated part number stays the value of its own field.
        const QString part = mutate(QStringLiteral("517384"), rng);
        const QUrl doc(
            LinkBuilder::GetDocumentationLink(lang, hosts, part, lang.LangPortal, false));
        const QUrlQuery query(doc);
        // The link must parse, carry exactly two query items, and its part item, compared fully
        // encoded, must equal UrlEncode(part); a part such as "51&7384" left unescaped would make
        // a third item.
        if (!doc.isValid() || query.queryItems(QUrl::FullyEncoded).size() != 2 ||
            query.queryItemValue(QStringLiteral("part"), QUrl::FullyEncoded) !=
                UrlUtils::UrlEncode(part))
            fail("part number escaped its field", part);
        ++runs;
    }
    std::printf("%ld runs\n", runs);
    return 0;
}
