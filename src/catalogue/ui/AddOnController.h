#pragma once

#include "catalogue/AddOnFiles.h"

#include <QObject>

#include <memory>

class CatalogueView;
class SearchKeyPanel;
class QWidget;
class UserPrompts;

// The customer add-on files in the main window: read at the first activation before the product
// list is built, they give the list its add-on rows and additional-information columns and the
// search its customer part numbers.
class AddOnController : public QObject {
    Q_OBJECT
public:
    // prompts: shows the notices.
    AddOnController(QWidget &window, CatalogueView &catalogue, SearchKeyPanel &searchKeys,
                    UserPrompts &prompts);

    // Reads the data folder and hands the result to the catalogue view; notices (expired files,
    // damaged files) are shown without stopping the start.
    void load(const AddOn::LoadOptions &options);
    // The same with the files of folder read before (on another thread).
    void apply(std::shared_ptr<const AddOn::Data> data, const QString &folder);
    const std::shared_ptr<const AddOn::Data> &data() const { return m_data; }

Q_SIGNALS:
    // The data is read and handed on; the product list is not built yet.
    void loaded(const std::shared_ptr<const AddOn::Data> &data, bool searchKeyPanelShown);

private:
    // One notice, not modal: a notice at start must not hold up the window behind it.
    void showNotice(const AddOn::Notice &n);

    QWidget &m_window;
    CatalogueView &m_catalogue;
    SearchKeyPanel &m_searchKeys;
    UserPrompts &m_prompts;
    std::shared_ptr<const AddOn::Data> m_data;
};
