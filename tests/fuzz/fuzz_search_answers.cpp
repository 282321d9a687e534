// Robustness run: mutated web answers and typed input through the search input handler. Nothing
// may crash, hang or trip a sanitizer, whatever the service or the user sends.
#include "catalogue/CatalogueService.h"
#include "catalogue/InputState.h"
#include "catalogue/SearchInput.h"
#include "foundation/XmlAnswer.h"
#include "support/PrivateFolders.h"
#include "support/SearchTestFields.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

namespace {
// One generator at namespace scope serves mutate, the fake client and main, so with the fixed seed
// the whole mix of answers and inputs repeats from run to run.
std::mt19937 rng(20210722);

QByteArray mutate(QByteArray s)
{
    // Zero to seven edits; with zero the seed passes through unchanged, so the plain inputs are
    // tried as well.
    const int edits = int(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        const qsizetype at = s.isEmpty() ? 0 : qsizetype(rng() % quint32(s.size() + 1));
        switch (rng() % 4) {
        case 0:
            s.insert(at, char(rng() % 256));
            break;
        case 1:
            if (!s.isEmpty() && at < s.size())
                s.remove(at, 1 + qsizetype(rng() % 8));
            break;
        case 2:
            // Copies up to 16 bytes from a random spot back into the bytes; a start at the end
            // copies nothing.
            s.insert(at, s.mid(qsizetype(rng() % quint32(s.size() + 1)), 16));
            break;
        case 3:
            if (at < s.size())
                s[at] = "<>/\"'&\t\r\n0.,|;"[rng() % 15];
            break;
        }
    }
    return s;
}

// Canned answers: two well-formed documents of different layouts, an error message and a fragment
// that opens with a closing tag.
const QByteArray kAnswers[] = {
    "<xQarto:Document><xQarto:ApplicationParameter><xQartoDocument><Main_InputProductKey "
    "Value=\"QL5-M\"/>"
    "<Main_Input2ProductKey Value=\"A7B\"/><xQartoDataset Name=\"Parts\"><DATAPACKET><ROWDATA>"
    "<ROW PARTNO_=\"1000001\"/></ROWDATA></DATAPACKET></xQartoDataset></xQartoDocument>"
    "</xQarto:ApplicationParameter></xQarto:Document>",
    "<Envelope><Data><Ordercode><Part1>QL5-M-0,5</Part1><Part2>A7B</Part2></Ordercode><Materials>"
    "<Optimal>0001000001</Optimal><Variant>2</Variant></Materials></Data></Envelope>",
    "<Envelope><Message>ERROR</Message></Envelope>",
    "/xQarto:Document><OrderIdValid Value=\"1\"/><PartNo Value=\"1000001\"/>",
};

class FakeClient : public WebClient {
public:
    WebResponse send(const WebRequest &) override
    {
        WebResponse r;
        // One answer in ten carries status 500, so the failure paths run too.
        r.status = (rng() % 10 == 0) ? 500 : 200;
        r.body = mutate(kAnswers[rng() % std::size(kAnswers)]);
        return r;
    }
    // The look-ups ask without waiting; the answer comes at once, as from a fast service.
    void sendAsync(const WebRequest &request,
                   std::function<void(const WebResponse &)> done) override
    {
        // done runs before sendAsync returns, so InputChange meets the answer within the same
        // call.
        done(send(request));
    }
};

// One product and the ID-code prefix "QL"; nothing is shown.
class OneProduct : public ProductListSearch, public SearchTestNoView {
public:
    // Only the exact text "1000001" is found, at row 0; every other text is a miss.
    int findAndFocus(const QString &t, bool, bool) override { return t == u"1000001" ? 0 : -1; }
    int findCustomerKey(const QString &) override { return -1; }
    bool isIdCodePrefix(QStringView p) const override { return p == u"QL"; }
};

} // namespace

int main(int argc, char **argv)
{
    const PrivateFolders folders;
    QCoreApplication app(argc, argv);
    FakeClient client;
    // Requests go to the fake client, whatever the base address.
    CatalogueService service(client, {QStringLiteral("http://127.0.0.1:1/"), {}, {}, {}, {}, {}});
    InputState ctx;
    ctx.IsInternetAvailable = true;
    SearchTestFields fields;
    fields.id2Visible = true;
    OneProduct list;
    // The one OneProduct object fills all three list roles.
    SearchInput input(ctx, fields, service, list, list, list);

    const QByteArray inputs[] = {"7K3M9PQX2TD", "C4711-2", "QL5-M-0.5\tA7B", "QL5-M|A7B",
                                 "1000001"};
    QElapsedTimer clock;
    clock.start();
    long runs = 0;
    // Bounded by time alone: the loop runs for 4 s.
    while (clock.elapsed() < 4000) {
        const QString typed = QString::fromUtf8(mutate(inputs[rng() % std::size(inputs)]));
        (void)SearchInput::CheckProductKey(typed);
        (void)SearchInput::OrderID_PreCheck(typed);
        (void)SearchInput::SplitIdCode(typed);
        fields.id1 = typed;
        fields.id2 = QString::fromUtf8(mutate("A7B"));
        // Runs the input handler on the mutated ID fields; its look-ups get their answers from the
        // fake client at once.
        input.InputChange(true);
        (void)GetXPathValue(QString::fromUtf8(mutate("//ROW/@PARTNO_")),
                            QString::fromUtf8(mutate(kAnswers[rng() % std::size(kAnswers)])));
        ++runs;
    }
    std::printf("%ld runs\n", runs);
    return 0;
}
