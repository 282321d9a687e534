// The main window's parts-list group: adding products, the captions that show a list's name or
// count, docking the parts-list window, and the parts-list state at start-up and close.
#include "PartListForm.h"
#include "TrkSmartTabs.h"
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "foundation/FileUtils.h"
#include "partslist/PartsListSettings.h"
#include "partslist/PartsListState.h"
#include "shell/SettingsStore.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

// Lists this long slow down the next start; the user is told at close.
constexpr int kLargeListRows = 2500;

constexpr Qt::WindowFlags kListWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

const char *const kDockCaptions[] = {"Integrated", "Top", "Left", "Right", "Bottom", "Undocked"};

// Follows the main window: a docked list window moves with it, and parts-list files dropped on
// it are read into the active list.
class MainWindowWatcher : public QObject {
public:
    explicit MainWindowWatcher(TMainForm *main) : QObject(main), m_main(main) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_main)
            return false;
        switch (event->type()) {
        case QEvent::Move:
            if (m_main->isActiveWindow())
                m_main->AlignPartListWindow();
            break;
        case QEvent::Resize:
            m_main->AlignPartListWindow();
            break;
        case QEvent::DragEnter: {
            auto *e = static_cast<QDragEnterEvent *>(event);
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            QStringList paths;
            for (const QUrl &url : e->mimeData()->urls())
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            e->acceptProposedAction();
            m_main->OpenPartsListFiles(paths);
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    TMainForm *m_main;
};

PartsListDock readDockMode(const SettingsStore &s)
{
    for (int m = 0; m < 6; ++m) {
        const auto mode = PartsListDock(m);
        if (s.ReadBool(PartsListDocking::settingName(mode), mode == PartsListDock::Integrated))
            return mode;
    }
    return PartsListDock::Integrated;
}

// A widget in a toolbar is shown and hidden through its action.
void setToolWidgetVisible(QToolBar *bar, QWidget *w, bool visible)
{
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == w)
            a->setVisible(visible);
}

QString dockCaption(PartsListDock mode)
{
    return QString::fromLatin1(kDockCaptions[int(mode)]);
}

} // namespace

void TMainForm::UpdateNoOfItemsInPartsList()
{
    PartsListState &st = *m_ctx->PartsList;
    if (!st.loaded || st.FirstTimeOpenClipBoardStrings)
        return;
    const PartsListStore &lists = st.lists;
    if (TPartListForm *form = windows().PartListForm)
        form->refreshCaptions();
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        const QString text =
            lists.name(n - 1) + u'[' + QString::number(lists.model(n)->rowCount()) + u']';
        for (const char *item : {"PL%1", "DMAdd2Partslist%1", "DelAllPL%1"})
            if (auto *a = findChild<QAction *>(QString::fromLatin1(item).arg(n)))
                a->setText(text);
    }
    const int a = lists.activeTab();
    const QString active = lists.name(a);
    ShowPartslist->setText(active + u'[' + QString::number(lists.activeModel()->rowCount()) + u']');
    for (const char *name : {"BtnAddToPartsList", "BtnAddToPartsListMulti"}) {
        if (auto *b = findChild<QToolButton *>(QString::fromLatin1(name))) {
            b->setText(active);
            b->setToolTip(QStringLiteral("Add to parts list: ") + active);
        }
    }
}

void TMainForm::SavePartsListStatus()
{
    AppContext &c = *m_ctx;
    PartsListState &st = *c.PartsList;
    SettingsStore &s = *c.ApplicationINI;
    SettingsStore::Batch batch(s);
    if (TPartListForm *form = windows().PartListForm) {
        // Inside the main window the position means nothing; the last free one is kept.
        if (form->isWindow()) {
            s.WriteInteger(QStringLiteral("ClpBrdLeft"), form->frameGeometry().left());
            s.WriteInteger(QStringLiteral("ClpBrdTop"), form->frameGeometry().top());
        }
        s.WriteInteger(QStringLiteral("ClpBrdWidth"), form->width());
        s.WriteInteger(QStringLiteral("ClpBrdHeight"), form->height());
    }
    s.WriteBool(QStringLiteral("Show_ClipBoard"), st.isPartsListVisible);
    for (int m = 0; m < 6; ++m)
        s.WriteBool(PartsListDocking::settingName(PartsListDock(m)), st.dock == PartsListDock(m));
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        const int rows = st.lists.model(n)->rowCount();
        if (rows > kLargeListRows)
            QMessageBox::information(
                this, QStringLiteral("Please Note"),
                QStringLiteral("Parts list \"%1\" contains %2 items.\nThis will slow down the next "
                               "application start.")
                    .arg(st.lists.name(n - 1))
                    .arg(rows));
    }
    st.lists.setSettings(&s);
    PartsListSettings::save(st.lists, s);
}

void TMainForm::LoadPartsListStatus()
{
    AppContext &c = *m_ctx;
    PartsListState &st = *c.PartsList;
    if (st.loaded)
        return;
    SettingsStore &s = *c.ApplicationINI;
    TPartListForm *form = windows().PartListForm;
    st.FirstTimeOpenClipBoardStrings = true;

    st.dock = readDockMode(s);
    st.isPartsListVisible = s.ReadBool(QStringLiteral("Show_ClipBoard"), false);
    if (form) {
        form->resize(s.ReadInteger(QStringLiteral("ClpBrdWidth"), 500),
                     s.ReadInteger(QStringLiteral("ClpBrdHeight"), 350));
        if (st.dock == PartsListDock::None) {
            const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            form->move(s.ReadInteger(QStringLiteral("ClpBrdLeft"),
                                     frameGeometry().left() - form->width() - frame),
                       s.ReadInteger(QStringLiteral("ClpBrdTop"), frameGeometry().top()));
        }
    }

    st.lists.setSettings(&s);
    st.NewStylePartsList = s.ReadBool(QStringLiteral("NewStylePartsList"), false);
    const QString caption = form ? form->PartsListCaption : QStringLiteral("Parts List");
    const auto damaged = PartsListSettings::load(st.lists, s, caption);
    st.NewStylePartsList = true;
    st.FirstTimeOpenClipBoardStrings = false;
    st.loaded = true;

    if (!damaged.empty()) {
        // The damaged bytes are kept beside the settings, so closing the program cannot lose them.
        QString text;
        QDir().mkpath(c.APP_Pfad);
        for (const auto &d : damaged) {
            const QString keep =
                c.APP_Pfad + QStringLiteral("PartsListStream%1-damaged.OV+").arg(d.listNo);
            FileUtils::writeFileAtomically(keep, d.bytes);
            text += QStringLiteral("Parts list %1: %2 (kept as \"%3\")\n")
                        .arg(d.listNo)
                        .arg(d.error, keep);
        }
        QMessageBox::warning(this, QStringLiteral("Error"),
                             QStringLiteral("Some parts lists could not be read and were left "
                                            "empty:\n") +
                                 text);
    }

    if (!findChild<QToolButton *>(QStringLiteral("BtnAddToPartsList"))) {
        auto *add = new QToolButton(this);
        add->setObjectName(QStringLiteral("BtnAddToPartsList"));
        add->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ui->ToolBarMain->addWidget(add);
        connect(add, &QToolButton::clicked, this, &TMainForm::Add2PartslistClick);
    }
    connect(ShowPartslist, &QToolButton::clicked, this, &TMainForm::ShowPartslistClick,
            Qt::UniqueConnection);
    installEventFilter(new MainWindowWatcher(this));

    if (form) {
        form->startFolder = c.APP_Pfad;
        form->setStore(&st.lists);
        connect(form, &TPartListForm::countsChanged, this, &TMainForm::UpdateNoOfItemsInPartsList);
        connect(form, &TPartListForm::rowSelected, this, &TMainForm::PartsListRowSelected);
        connect(form, &TPartListForm::moveFinished, this, &TMainForm::AlignPartListWindow);
        connect(form, &TPartListForm::windowHidden, this,
                [this] { ShowPartslist->setToolTip(QStringLiteral("Show Parts List Window")); });
        connect(form, &TPartListForm::dockModeChosen, this, [this](PartsListDock mode) {
            m_ctx->PartsList->dock = mode;
            PreparePartsListWindow();
        });
        form->TrackBarZoomChange(ui->TreeView->font().pointSize());
    }
    UpdateNoOfItemsInPartsList();
    PreparePartsListWindow();
}

void TMainForm::AddSelectedToPartsList(int listNo)
{
    PartsListState &st = *m_ctx->PartsList;
    if (!PartsListStore::isListNo(listNo))
        return;
    AddToListInputs in;
    in.EditID1 = ui->EditID1->text();
    in.EditID2 = ui->EditID2->text();
    in.Edit_X = ui->Edit_X->text();
    if (st.hooks.completeInputs)
        st.hooks.completeInputs(in);
    const std::vector<const TListData *> selected =
        st.hooks.selectedProducts ? st.hooks.selectedProducts() : std::vector<const TListData *>{};

    QApplication::setOverrideCursor(Qt::WaitCursor);
    st.lists.addRows(listNo, selected.empty()
                                 ? std::vector<PartsListRow>{RowFactory::rowForTypedInput(in)}
                                 : RowFactory::rowsForSelection(selected, in));
    if (TPartListForm *form = windows().PartListForm)
        if (QTableView *view = form->ListView[std::size_t(listNo - 1)])
            view->scrollToBottom();
    UpdateNoOfItemsInPartsList();
    QApplication::restoreOverrideCursor();
}

void TMainForm::Add2PartslistClick()
{
    AddSelectedToPartsList(m_ctx->PartsList->lists.activeTab() + 1);
    ui->EditID1->selectAll();
}

void TMainForm::PartsListRowSelected(int listNo, int row)
{
    PartsListState &st = *m_ctx->PartsList;
    const PartsListModel *model = st.lists.model(listNo);
    const PartsListRow *r = model ? model->row(row) : nullptr;
    if (!r)
        return;
    const PartsListRow copy = *r; // the look-ups may change the lists
    ui->ProductList->clearSelection();
    if (st.hooks.clearProductSelection)
        st.hooks.clearProductSelection();
    if (!findRowProduct(copy, st.hooks.lookup))
        return;
    using namespace PartsListColumn;
    ui->Edit_X->setText(copy[Stroke]);
    ui->EditID1->setText(copy[ID1]);
    ui->EditID2->setText(copy[ID2]);
    ShowProductInformation(false);
}

void TMainForm::OpenPartsListFiles(const QStringList &paths)
{
    if (TPartListForm *form = windows().PartListForm)
        form->readDroppedFiles(paths);
}

void TMainForm::PreparePartsListWindow()
{
    PartsListState &st = *m_ctx->PartsList;
    TPartListForm *form = windows().PartListForm;
    if (!form)
        return;
    QWidget *panel = ui->PanelPartsList;
    if (st.dock == PartsListDock::Integrated) {
        st.isPartsListVisible = true;
        setToolWidgetVisible(ui->ToolBarMain, ShowPartslist, false);
        if (form->parentWidget() != panel) {
            form->setParent(panel, Qt::Widget);
            panel->layout()->addWidget(form);
        }
        panel->show();
        form->show();
    } else if (st.isPartsListVisible) {
        setToolWidgetVisible(ui->ToolBarMain, ShowPartslist, true);
        // Stays on top exactly when the main window does.
        const Qt::WindowFlags flags = kListWindowFlags | (windowFlags() & Qt::WindowStaysOnTopHint);
        if (form->parentWidget()) {
            panel->layout()->removeWidget(form);
            form->setParent(nullptr, flags);
        } else if (form->windowFlags() != flags) {
            form->setWindowFlags(flags);
        }
        panel->hide();
        form->showNormal();
    }
    ShowPartslist->setToolTip(form->isVisible() ? QStringLiteral("Hide Parts List Window")
                                                : QStringLiteral("Show Parts List Window"));
    for (int m = 0; m < 6; ++m)
        form->AlignmentItems[std::size_t(m)]->setChecked(int(st.dock) == m);
    form->ButtonPLAlignment->setToolTip(QStringLiteral("Parts List Alignment: ") +
                                        dockCaption(st.dock));
    AlignPartListWindow();
}

void TMainForm::AlignPartListWindow()
{
    TPartListForm *form = windows().PartListForm;
    if (!form || !form->isWindow() || !form->isVisible())
        return;
    const QPoint to = PartsListDocking::dockedPosition(m_ctx->PartsList->dock, frameGeometry(),
                                                       form->frameGeometry());
    if (to != form->frameGeometry().topLeft())
        form->move(to);
}

void TMainForm::ShowPartslistClick()
{
    PartsListState &st = *m_ctx->PartsList;
    TPartListForm *form = windows().PartListForm;
    if (!form || st.dock == PartsListDock::Integrated)
        return;
    // The window may have been closed by its own close button meanwhile.
    st.isPartsListVisible = !form->isVisible();
    if (st.isPartsListVisible) {
        PreparePartsListWindow();
        form->raise();
    } else {
        form->hide();
    }
    ShowPartslist->setToolTip(st.isPartsListVisible ? QStringLiteral("Hide Parts List Window")
                                                    : QStringLiteral("Show Parts List Window"));
    AlignPartListWindow();
}
