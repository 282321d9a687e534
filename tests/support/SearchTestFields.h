#pragma once

#include "catalogue/SearchInput.h"

// The search input's fields as plain strings, for tests without a window.
struct SearchTestFields : SearchFields {
    QString id1, id2, x;
    bool id2Visible = false;
    QString editID1() const override { return id1; }
    void setEditID1(const QString &t) override { id1 = t; }
    QString editID2() const override { return id2; }
    void setEditID2(const QString &t) override { id2 = t; }
    bool editID2Visible() const override { return id2Visible; }
    QString editX() const override { return x; }
    void setEditX(const QString &t) override { x = t; }
};
