#pragma once

#include "foundation/ui/controls/LnkLabel.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QWidget>

#include <memory>

namespace Ui {
class SearchBar;
}

// The input fields at the top of the main window: the part number or type code, the stroke, the
// second field of the additional search keys, and the search link under them. Other groups add
// their controls to its grid (the search button, the customer search keys).
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);
    ~SearchBar() override;

    QLineEdit *EditID1() const;
    QLineEdit *Edit_X() const;
    QLineEdit *EditID2() const;
    TLnkLabel *LabelSearch() const;
    QGridLayout *layoutInput() const;

    // The first field gives up the stroke field's room while the stroke field or the detail
    // panel's stroke row shows.
    void shareRoomWithStroke(QWidget &strokePanel);

private:
    std::unique_ptr<Ui::SearchBar> m_ui;
};
