#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A well-formed language table whose interface texts (lines 9 to 231) come from `text`; the
// lines 0 to 8 and the end marker are valid and alike in every block ("B<b>L<k>" by default).
QByteArray languageTestTable(const std::function<QString(int block, int line)> &text = {});

// The same as lines, for tests that break one line: index = block * 233 + line.
QStringList languageTestLines(const std::function<QString(int block, int line)> &text = {});
QByteArray joinLanguageLines(const QStringList &lines);
