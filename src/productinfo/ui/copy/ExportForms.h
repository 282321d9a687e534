#pragma once

#include "productinfo/CopyOptions.h"
#include "productinfo/ExportOptions.h"

#include <QDialog>

class QSpacerItem;

#include <array>
#include <memory>

namespace Ui {
class ExportForm;
class ExportFormMulit;
} // namespace Ui

class QCheckBox;
class QListWidgetItem;

// The results the option dialogs close with.
enum ExportModalResult { mrOk = 1, mrCancel = 2, mrWord = 4, mrOutlook = 12 };

// The copy options dialog of the product sheet and the table copy. It shows the stored choices;
// options a run forces are shown checked or cleared and greyed, and never become the stored
// choice.
class TExportFormMulit : public QDialog {
    Q_OBJECT
public:
    struct RunSetup {
        int selectedRows = 0;
        bool singleProduct = false;
        QString copyCaption = QStringLiteral("Copy"); // the dialog and ButtonOK
        QString linksCaption = QStringLiteral("Links");
        QString photoCaption = QStringLiteral("Photo");
        QString symbolCaption = QStringLiteral("Symbol");
        QString typeCaption, partNoCaption, descriptionCaption, packingUnitCaption;
        std::array<QString, 9> addInfoCaptions;
        std::array<bool, 9> addInfoShown{};
        QString docCaption, manualCaption, dataSheetCaption, relDataSheetCaption, accCaption,
            cadCaption, spareCaption, basketCaption; // cad with "/Eplan" added
        QString quickDataCaption = QStringLiteral("data sheet values");
        QString lineNumbersCaption = QStringLiteral("with line numbers");
    };

    explicit TExportFormMulit(QWidget *parent = nullptr);
    ~TExportFormMulit() override;

    // The stored choices the dialog starts from.
    void setOptions(const CopyOptions &options);
    // The user's choices: what the enabled boxes show, the stored state where a run forced one.
    CopyOptions options() const;
    void prepare(const RunSetup &setup);
    // The choices as this run uses them.
    CopyOptions runOptions() const
    {
        return options().forRun(m_setup.selectedRows, m_setup.singleProduct);
    }

    // The dialog's controls, made at the first call.
    Ui::ExportFormMulit &ui() const;
    void setVisible(bool visible) override;

public Q_SLOTS:
    // The close box and Esc: the platform's cancel result.
    void reject() override { done(mrCancel); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<std::pair<QCheckBox *, bool CopyOptions::*>> boxes() const;
    void makeControls();

    std::unique_ptr<Ui::ExportFormMulit> m_ui;
    CopyOptions m_stored;
    RunSetup m_setup;
};

// The export options dialog of the parts-list copy and spreadsheet export, a view of the
// ExportOptions it holds: every change goes to the options at once, also when the dialog is then
// closed by its close box.
class TExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TExportForm(QWidget *parent = nullptr);
    ~TExportForm() override;

    ExportOptions &options() { return *m_model; }

    Ui::ExportForm &ui() { return *m_ui; }
    // Builds the two lists from the options (the column captions come with them).
    void rebuildLists();
    // Link-list captions by position, as the main window names its links.
    void setLinkCaptions(const std::array<QString, ExportOptions::LinkKindCount> &captions);
    // Shows the options in the boxes.
    void refresh();
    // The foot's buttons at its right end (the copy form), or centred (the spreadsheet form,
    // whose OK stands alone). The layout keeps them apart whichever are shown.
    void centreButtons(bool centred);

public Q_SLOTS:
    void reject() override { done(mrCancel); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CheckForSelection();
    void move(int delta);
    void scrollOptions();
    void fitLinkList();
    void placeAllLinksBox();
    std::vector<std::pair<QCheckBox *, bool ExportOptions::*>> boxes() const;

    std::unique_ptr<Ui::ExportForm> m_ui;
    std::unique_ptr<ExportOptions> m_model = std::make_unique<ExportOptions>();
    ExportOptions &m_options = *m_model;
    std::array<QString, ExportOptions::LinkKindCount> m_linkCaptions;
    QSpacerItem *m_buttonsRight = nullptr;
};
