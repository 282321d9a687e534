#pragma once

#include "app/InterfaceTexts.h"
#include "shell/LanguageTable.h"

#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

// Stand-in windows holding every control the interface-text rules name (buttons for captions
// and hints, line edits for text hints, tree views with 20 columns for column titles), built from
// the rules themselves and registered with a writer.
class LanguageTestWindows {
public:
    LanguageTestWindows();

    QObject *object(const QString &window, const QString &object) const;
    QString value(const char *window, const char *object,
                  TextProperty property = TextProperty::Caption, int column = -1) const;
    // Every text any control or window shows or keeps.
    QStringList allTexts() const;
    // Applies both rule lists with block `block` of `table`; false when the table is malformed.
    bool apply(const QByteArray &table, int block, const TextOptions &options);
    int controlCount() const;

    InterfaceTextWriter writer;

private:
    void ensure(const TextTarget &t);

    std::map<QString, std::unique_ptr<QWidget>> m_roots;
    std::unique_ptr<LanguageTable> m_table;
};
