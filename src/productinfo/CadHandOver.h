#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The hand-overs to the CAD vendor's part manager and to the CAD-basket tool. The part manager
// takes the product as a web server passes a query to a script, through environment variables;
// they are set on the started child only, never in our own process, so one hand-over cannot
// leak into a later start of anything else.
namespace CadHandOver {

// "CADENAS_LANGUAGE" for a catalogue language code ("english" for codes not listed).
QString language(const QString &langCode);

struct Query {
    QString kind;             // BTN_ of the row
    QString partNo;           // PARTNO_
    QString typeCode;         // TYPE_
    bool outdatedCad = false; // the part number is in OUTDATED_CAD
    QString cadParameters;    // the configuration from the CAD-parameter query (configured kinds)
    bool drillTemplate = false;
    std::optional<QString> custPartNo;
};
// Configured and stroke kinds take the CAD parameters, everything else part number and type.
bool usesCadParameters(const QString &kind);
// The query text. Values of ours are percent-encoded; the pairs of the CAD parameters are
// kept as the service gave them, except a "script" pair, which could name another script.
QString queryString(const Query &q);
// The child's environment: `base` with the three variables set.
QProcessEnvironment environment(QProcessEnvironment base, const QString &langCode,
                                const QString &query);

// One product of a CAD-basket job.
struct JobItem {
    QString partNo, option1, option2, typeCode, stroke, cadParameters;
};
// The job file (Windows-1252, CR LF after every line). A control character in a value would
// start a new job entry: each becomes a blank.
QByteArray basketJob(const std::vector<JobItem> &items);
// The CAD-basket tool's one argument.
QString basketArgument(const QString &jobFile);
// The part-data manager's comparison of two part numbers.
QStringList compareArguments(const QString &script, const QString &partNo1, const QString &partNo2);

} // namespace CadHandOver
