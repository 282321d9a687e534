#pragma once

#include "shell/LanguageTable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Which text of which control a language line feeds, as data: the writer walks the rules in
// order and skips every control that does not exist in this build or at this moment.

enum class TextProperty : quint8 {
    Caption,  // button, label, menu item, group box, menu title; the window's title when the object
              // is ""
    Hint,     // tool tip
    TextHint, // grey text of an empty input field
    ColumnTitle, // header title of column `column` of an item view
    ColumnHint,  // header tool tip of column `column`
    Field,       // a text the window keeps for later use (a property of the window named `object`)
};

struct TextTarget {
    QString window; // "" = main window, else the window's object name ("Settings", "PartListForm")
    QString object; // object name inside the window; "" = the window itself
    TextProperty property = TextProperty::Caption;
    int column = -1;
    QString key() const;
};

struct TextPiece {
    enum Kind : quint8 {
        Line,            // line `line` of the block
        Literal,         // `literal`
        Copy,            // the text `source` has at this moment (as just written, or as it stands)
        PartNumberCount, // size of the part-number list `line` (0 world, 1 Europe/Asia, 2 America)
        AdditionalInformation, // name of additional information `line` (1 to 9)
        AdditionalSearch,      // name of the customer search key
    };
    Kind kind = Literal;
    int line = 0;
    QString literal;
    TextTarget source;
};

enum class TextCondition : quint8 {
    Always,
    StaffMode,
    NotStaffMode,
    OnlineShopLink, // the shop-link option of the settings dialog is on
    QuotationLink,  // ... is off
    ButtonsWithText,
    SpanishSupportBlock, // the Spanish-speaking blocks with their own support address
};

struct TextRule {
    TextTarget target;
    std::vector<TextPiece> pieces;
    TextCondition when = TextCondition::Always;
};

// What the rules need besides the block's lines.
struct TextOptions {
    bool staffMode = false;
    bool onlineShopLink = true;
    bool buttonsWithText = false;
    std::array<int, 3> partNumberCounts{};
    QStringList additionalInformationNames; // 1 to 9 at index 0 to 8
    QString additionalSearchDescription;
};

// The main window and the settings, new-version, drill-template and search-key dialogs, in order.
const std::vector<TextRule> &mainWindowTextRules();
// The parts-list, export, quick-add, row-editor and import/export windows, in order.
const std::vector<TextRule> &partsListWindowTextRules();

// Kept for the program's life: captions that copy a text written by an earlier run (another
// window's, or one whose control is missing) read it from here.
class InterfaceTextWriter : public QObject {
    Q_OBJECT
public:
    explicit InterfaceTextWriter(QObject *parent = nullptr) : QObject(parent) {}
    // Registers a window under the name the rules use; a null window is left out.
    void addWindow(const QString &name, QObject *window);
    // Writes the rules whose condition holds; returns how many texts reached a control.
    int apply(const std::vector<TextRule> &rules, const Texts &texts, const TextOptions &options);
    // "window.object" of every rule whose window exists but not its control, as of the last run
    // of each rule table.
    QStringList missingControls() const;
    // The text a target has now (the last text written to it by this writer, else the control's).
    QString read(const TextTarget &target) const;

    static void setText(QObject *object, TextProperty property, int column, const QString &text);
    static QString text(const QObject *object, TextProperty property, int column);

private:
    QObject *find(const TextTarget &target) const;
    QString compose(const TextRule &rule, const Texts &texts, const TextOptions &options) const;

    QHash<QString, QPointer<QObject>> m_windows;
    mutable QHash<QString, QHash<QString, QObject *>> m_objects; // per window, by object name
    QHash<QString, QString> m_written;
    QHash<const void *, QStringList> m_missing; // by rule table
};
