#pragma once

#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/ScriptedPrompts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

// The main window's controls around a detail panel built on its own: the input fields EditID1,
// EditID2 and Edit_X in `layout`, the search label, the customer-key box, the product list and
// the multi-selection caption (hidden) under `parent`, and prompts that record what is asked.
struct PanelHost {
    PanelHost(QWidget &parent, QBoxLayout &layout)
    {
        for (QLineEdit **edit : {&id1, &id2, &stroke}) {
            *edit = new QLineEdit(&parent);
            layout.addWidget(*edit);
        }
        id1->setObjectName(QStringLiteral("EditID1"));
        id2->setObjectName(QStringLiteral("EditID2"));
        stroke->setObjectName(QStringLiteral("Edit_X"));
        search = new TLnkLabel(&parent);
        search->setObjectName(QStringLiteral("LabelSearch"));
        custNo = new QComboBox(&parent);
        list = new QTreeView(&parent);
        multi = new QLabel(&parent);
        for (QWidget *hidden : {static_cast<QWidget *>(search), static_cast<QWidget *>(custNo),
                                static_cast<QWidget *>(list), static_cast<QWidget *>(multi)})
            hidden->hide();
    }
    PanelSurroundings surroundings() const { return {*id1, *id2, *stroke, *search, *list, *multi}; }

    QLineEdit *id1 = nullptr, *id2 = nullptr, *stroke = nullptr;
    TLnkLabel *search = nullptr;
    QComboBox *custNo = nullptr;
    QTreeView *list = nullptr;
    QLabel *multi = nullptr;
    ScriptedPrompts prompts;
};
