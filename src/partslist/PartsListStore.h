#pragma once

#include "PartsListCodec.h"
#include "PartsListModel.h"

#include <QObject>
#include <QString>

#include <array>

class ProductList;
class SettingsStore;

// The ten parts lists, their tab names and the active tab. List numbers count from 1 (list n is
// shown under tab n - 1); every number and index from outside is checked before it is used.
class PartsListStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kListCount = 10;

    explicit PartsListStore(QObject *parent = nullptr);

    // nullptr for a number outside 1 to 10.
    PartsListModel *model(int listNo) const;
    PartsListModel *activeModel() const { return model(m_activeTab + 1); }
    static bool isListNo(int listNo) { return listNo >= 1 && listNo <= kListCount; }

    int activeTab() const { return m_activeTab; }
    // An index outside 0 to 9 makes tab 0 active, as a stored value from an older version might.
    void setActiveTab(int tab);

    QString name(int tab) const;
    void setName(int tab, const QString &name);

    // The column-20 width of each list lives in the settings ("<n>ColW20"), beside the stream.
    void setSettings(SettingsStore *settings) { m_settings = settings; }
    void setAddInfoLookup(AddInfoLookup lookup) { m_addInfo = std::move(lookup); }
    const AddInfoLookup &addInfoLookup() const { return m_addInfo; }

    // Replaces list listNo by the stream's rows and its widths. A damaged stream leaves the rows
    // read before the damage and the old widths, and returns false with the reason in error.
    bool readStream(int listNo, QByteArrayView bytes, QString *error = nullptr);
    // The list in stream form; also stores its column-20 width in the settings.
    QByteArray writeStream(int listNo) const;

    // Appends copies of the given rows of one list to another (or the same) list; rows keep
    // their cells, line number and record. Row indexes outside the source are passed over.
    void copyRows(int fromList, const QList<int> &rows, int toList);
    // Appends rows to a list; their line numbers are their positions counted from 1.
    void addRows(int listNo, std::vector<PartsListRow> rows);

    // Empties every list whose flag is set (flag n - 1 for list n); with resetNames those lists
    // are named label + their number, without a blank.
    void emptyLists(const std::array<bool, kListCount> &which, bool resetNames,
                    const QString &label);

    // Rows of plain catalogue products take the designation the catalogue has now (after a
    // language change); rows of other products keep what they say.
    void redesignate(const ProductList &catalogue);

    static QString column20Key(int listNo) { return QString::number(listNo) + u"ColW20"; }

    // A list whose stored form could not be read at start. While it stays empty, its stored bytes
    // are not replaced by an empty list.
    void setUnreadable(int listNo, bool unreadable);
    bool isUnreadable(int listNo) const;

Q_SIGNALS:
    void activeTabChanged(int tab);
    void namesChanged();
    void listChanged(int listNo);

private:
    std::array<PartsListModel *, kListCount> m_models{};
    std::array<QString, kListCount> m_names;
    std::array<bool, kListCount> m_unreadable{};
    int m_activeTab = 0;
    SettingsStore *m_settings = nullptr;
    AddInfoLookup m_addInfo;
};
