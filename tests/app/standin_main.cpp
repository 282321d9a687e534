// Runs the loopback stand-in of the maker's web services over the synthetic release until it is
// killed, so that the real program can be pointed at it ("ServiceBaseAddress").
//
// Usage: orvanta-standin [--port N] [--examples]
//   --port N     listen on 127.0.0.1:N; 0 (the default) takes a free port.
//   --examples   first print inputs the stand-in resolves, one a line:
//                  example<TAB>kind<TAB>input<TAB>part number<TAB>type code
//                with kind productkey, orderid or idcode, for products of both sales ranges.
// Prints "port<TAB>N" once it listens, then each request on stderr as it arrives.

#include "catalogue/Catalogue.h"
#include "support/WebStandIn.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// Lines of plain products (no stroke, not configurable) that both sales ranges list, spread over
// the catalogue, so that the program finds them whatever range it starts with.
std::vector<qsizetype> exampleLines(const Catalogue &c, int wanted)
{
    std::vector<qsizetype> lines;
    const qsizetype step = c.productCount() / (wanted + 1);
    for (qsizetype line = step; line <= c.productCount() && int(lines.size()) < wanted;) {
        const QStringView partNo = c.PARTNO_.at(line);
        if (c.BTN_.at(line).isEmpty() && !c.TYPE_.at(line).contains(u'|') &&
            c.PARTNO_EU.IndexOf(partNo) > 0 && c.PARTNO_US.IndexOf(partNo) > 0 &&
            c.PARTNO_.IndexOf(partNo) == line) {
            lines.push_back(line);
            line += step;
        } else {
            ++line;
        }
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("examples"), QStringLiteral("Print resolvable inputs.")});
    parser.addOption({QStringLiteral("accessories"),
                      QStringLiteral("Answer accessories for every product that has them.")});
    parser.process(app);

    QTextStream out(stdout);
    QString error;
    std::shared_ptr<const Catalogue> release = Catalogue::loadEmbedded(&error);
    if (!release) {
        std::fprintf(stderr, "cannot load the release: %s\n", qPrintable(error));
        return 1;
    }
    if (parser.isSet(QStringLiteral("examples"))) {
        const std::vector<qsizetype> lines = exampleLines(*release, 3);
        const QString inputs[] = {WebStandIn::releaseProductKey(*release, lines.at(0)),
                                  WebStandIn::releaseOrderId(lines.at(1)),
                                  WebStandIn::releaseIdCode(lines.at(2))};
        const char *kinds[] = {"productkey", "orderid", "idcode"};
        for (std::size_t i = 0; i < 3; ++i)
            out << "example\t" << kinds[i] << '\t' << inputs[i] << '\t'
                << release->PARTNO_.at(lines[i]) << '\t' << release->TYPE_.at(lines[i]) << '\n';
    }

    bool portOk = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    WebStandIn::Data data = WebStandIn::Data::fromRelease(release);
    if (parser.isSet(QStringLiteral("accessories"))) {
        // Two groups of the products that follow in the catalogue, one of them in a sub-group.
        const qsizetype n = release->productCount();
        for (qsizetype i = 1; i + 3 <= n; ++i) {
            if (release->HASACC_.at(i).isEmpty())
                continue;
            const auto pn = [&](qsizetype k) { return release->PARTNO_.at(k).toString(); };
            data.accessories.insert(pn(i),
                                    {{QStringLiteral("Mountings"), {pn(i + 1), pn(i + 2)}, {}},
                                     {QStringLiteral("Recommended"),
                                      {},
                                      {{QStringLiteral("Seals"), {pn(i + 3)}, {}}}}});
        }
    }
    WebStandIn standIn(std::move(data));
    if (!portOk || port > 65535 || !standIn.start(quint16(port))) {
        std::fprintf(stderr, "cannot listen on port %s\n",
                     qPrintable(parser.value(QStringLiteral("port"))));
        return 1;
    }
    out << "port\t" << standIn.port() << '\n';
    out.flush();

    standIn.setObserver([](const RecordedRequest &r) {
        std::fprintf(stderr, "%s %s %s\n", r.method.constData(), r.target.constData(),
                     r.body.constData());
        std::fflush(stderr);
    });
    return app.exec();
}
