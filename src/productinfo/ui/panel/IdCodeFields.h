#pragma once

#include <QLineEdit>
#include <QString>

// The search bar's fields that the product's services read and fill: the two ID codes and the
// stroke. The second ID code counts only while its field is shown.
struct IdCodeFields {
    QLineEdit &EditID1;
    QLineEdit &EditID2;
    QLineEdit &Edit_X;

    bool id2Shown() const { return !EditID2.isHidden(); }
    // The second ID code while its field is shown; empty otherwise.
    QString shownId2() const { return id2Shown() ? EditID2.text() : QString(); }
};
