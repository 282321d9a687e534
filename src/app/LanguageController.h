#pragma once

#include "app/InterfaceTexts.h"

#include <QObject>

#include <functional>
#include <vector>

class PartsListExports;
class QComboBox;
class SearchInputController;
class TMainForm;

// The main window's language group: the language boxes of the status bar and the settings
// dialog, the switch of language and the texts of every window of the program. Built last: the
// switch reaches every other group.
class LanguageController : public QObject {
    Q_OBJECT
public:
    // Fills the boxes from the window's InterfaceLanguage and picks the start-up language. search
    // and exports take each switch: the service's addresses, the staff-only export entries.
    LanguageController(TMainForm &form, SearchInputController &search, PartsListExports &exports);

    QComboBox *LanguageCB = nullptr;

    void LanguageCB_Change();
    // Writes the main window's texts of the current language into every control that exists.
    void ApplyMainWindowTexts();
    void GetPartListWindowTranslation();
    // The texts of the parts-list window and its dialogs alone, for a dialog made later.
    void ApplyPartsListWindowTexts();
    // The texts of one parts list's view (its column titles), for a view made later.
    void ApplyPartsListViewTexts(const QString &view);

Q_SIGNALS:
    // After every switch, the start-up language's included.
    void languageSwitched();

private:
    void addTextHolders();
    void LoadLanguageTable();
    bool applyTextRules(const std::vector<TextRule> &rules);
    // The parts-list window's rules whose targets are taken.
    void applyPartsListRules(const std::function<bool(const TextTarget &)> &taken);

    TMainForm &m_form;
    SearchInputController &m_search;
    PartsListExports &m_exports;
    InterfaceTextWriter *m_writer = nullptr;
    bool m_spanishSupportChosen = false; // the feedback button keeps its contact picture
};
