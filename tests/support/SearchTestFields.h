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

// A panel that shows nothing, for tests that look only at what the search asks and finds.
struct SearchTestNoView : ProductDisplay, SearchResultView {
    void ShowProductInformation(bool) override {}
    void showEmptyDetailPanel(const ProductKeyInput &) override {}
    void showProductKeyLinks(const ProductKeyInput &) override {}
    void showOrderIdButton(const QString &) override {}
    std::optional<QString> applyStroke(const QString &) override { return std::nullopt; }
    void setBusy(bool) override {}
    std::unique_ptr<EarlierProduct> showNoProduct() override { return nullptr; }
};
