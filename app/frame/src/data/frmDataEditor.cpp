/*
 * Shows the data editor window: a list of the chart's points with date, open, high, low, close and
 * volume, plus a hidden sort-key column. FillData refills the DataEditorModel and marks the list
 * as stale. showRows rebuilds the list from the model's rows right away if the window is visible,
 * otherwise when it is next shown. A header click goes to the model's ColumnClick, and then the
 * list is rebuilt with the sort indicator. On resize the list is fitted to the window, with the
 * same allowances the design uses.
 */
#include "frame/data/frmDataEditor.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTreeWidget>

#include "appdata/AppError.h"
#include "appdata/Trap.h"
#include "frame/FrameGlobals.h"
#include "frame/Localize.h"
#include "frame/ReadingOrder.h"
#include "frame/chart/DrawingKinds.h"

namespace frame {
namespace {

using tarnwick::Trap;

const QString kEditorList = QStringLiteral("lsvData");
// What the list keeps free beside and below itself, twips.
constexpr std::int32_t kEditorListWidthAllowance = 145;
constexpr std::int32_t kEditorListHeightAllowance = 350;

}  // namespace

FormModel frmDataEditor::design() {
    FormModel f;
    f.name = QStringLiteral("frmDataEditor");
    f.tag = QStringLiteral("149");
    f.caption = QStringLiteral("Data Editor");
    f.width = 9000;
    f.height = 3000;
    f.resizable = true;
    // In the design, the list is 9000 - 145 = 8855 twips wide and 3000 - 350 = 2650 high;
    // Form_Resize keeps these same allowances later.
    f.controls = {
        designControl("lsvData", ControlKind::ListView, "", QString(), 60, 60,
                      f.width - kEditorListWidthAllowance, f.height - kEditorListHeightAllowance),
    };
    // Each column has a caption, a tag and a width in twips; SortingDate has width 0 and is hidden
    // in the constructor.
    f.control(kEditorList).columns = {
        {QStringLiteral("Date"), QStringLiteral("86"), 1300},
        {QStringLiteral("Open"), QStringLiteral("88"), 1200},
        {QStringLiteral("High"), QStringLiteral("89"), 1200},
        {QStringLiteral("Low"), QStringLiteral("90"), 1200},
        {QStringLiteral("Close"), QStringLiteral("91"), 1200},
        {QStringLiteral("Volume"), QStringLiteral("195"), 1500},
        {QStringLiteral("SortingDate"), QString(), 0},
    };
    return f;
}

frmDataEditor::frmDataEditor() : Form(design(), Localization::AsDesigned) {
    stayLoadedUntilClosing();
    QTreeWidget* list = lsvData();
    // The hidden column still holds the sort key used for the date column.
    list->setColumnHidden(static_cast<int>(DataColumn::SortingDate), true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsClickable(true);
    // A header click passes the clicked section's position to lsvData_ColumnClick.
    QObject::connect(list->header(), &QHeaderView::sectionClicked, this,
                     [this](int position) { lsvData_ColumnClick(position); });
    Form_Load();
}

QTreeWidget* frmDataEditor::lsvData() const {
    return static_cast<QTreeWidget*>(controlWidget(kEditorList));
}

void frmDataEditor::Form_Load() {
    LocalizeForm(*this);
}

// Errors go to the caller (the chart fill logs them); the rows read before the error are shown.
// A hidden window lists them when it is shown next.
void frmDataEditor::FillData(korvel::IKvlChart& chart, std::int32_t trailing) {
    // The destructor also runs when an error leaves FillData, so the list is marked stale either
    // way, and if the window is visible it then shows whatever rows were read.
    struct ShowOnExit {
        frmDataEditor& window;
        ~ShowOnExit() {
            window.m_listBehind = true;
            if (window.isVisible())
                window.showRows();
        }
    } show{*this};
    // With no financial extension, error 91 is raised before the model is refilled, and the list
    // shows the rows it had before.
    const auto extension = chart::FinancialExtensionOf(chart);
    if (!extension)
        throw tarnwick::AppError(91, "Object variable or With block variable not set");
    m_model.FillData(chart, *extension, trailing);
}

void frmDataEditor::showRows() {
    // The flag is cleared first, so showEvent does not rebuild the list a second time.
    m_listBehind = false;
    QTreeWidget* list = lsvData();
    // Turning updates off keeps the list from repainting for each removed or added item.
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_model.rows().size()));
    for (const DataEditorRow& row : m_model.rows()) {
        QStringList cells;
        for (const QString& cell : row)
            cells.append(shownIn(list->layoutDirection(), cell));
        // addTopLevelItems takes ownership of the items.
        items.append(new QTreeWidgetItem(cells));
    }
    list->addTopLevelItems(items);
    QHeaderView* header = list->header();
    header->setSortIndicatorShown(m_model.sorted());
    if (m_model.sorted()) {
        // A sort by the hidden key shows its indicator on the Date column.
        const DataColumn shown =
            m_model.sortKey() == DataColumn::SortingDate ? DataColumn::Date : m_model.sortKey();
        header->setSortIndicator(static_cast<int>(shown),
                                 m_model.descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    list->setUpdatesEnabled(true);
}

void frmDataEditor::Form_Resize() {
    Trap("Form_Resize",
         [&] { fitControlToWindow(kEditorList, kEditorListWidthAllowance, kEditorListHeightAllowance); });
}

void frmDataEditor::lsvData_ColumnClick(int position) {
    Trap("lsvData_ColumnClick", [&] {
        m_model.ColumnClick(position);
        showRows();
    });
}

void frmDataEditor::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Rebuilds the list only when a fill came in while the window was hidden.
    if (m_listBehind)
        showRows();
}

void frmDataEditor::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    Form_Resize();
}

}  // namespace frame
