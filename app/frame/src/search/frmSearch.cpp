/*
 * Shows a modal company search dialog and charts the picked company. The embedded company search
 * supplies the market list, the results list and the search button, which calls back into this
 * form. The form fills the markets and runs one search as soon as it is built. OK, a double-click
 * or Enter on a selected row all end in cmdOK_Click. That method charts the company in the window
 * returned by the chart callback, saves the chosen market as the default and closes the form.
 */
#include "frame/search/frmSearch.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "appdata/Globals.h"
#include "appdata/Trap.h"
#include "frame/LanguageTable.h"
#include "frame/MDIForm1.h"
#include "frame/MessageBox.h"
#include "frame/ModalWindow.h"
#include "frame/frmMain.h"
#include "frame/lists/ListFillers.h"

namespace frame {
namespace {

using tarnwick::RecordKey;
using tarnwick::Trap;

// Language-table row of the message shown when OK is pressed with no row selected.
constexpr std::int32_t kNoCompanySelected = 136;

}  // namespace

// Lays out the search controls with a 120 margin and puts the two buttons below them; the form is
// 480 wider than the search block, which leaves room for the margins.
FormModel frmSearch::design() {
    FormModel f;
    f.name = QStringLiteral("frmSearch");
    f.tag = QStringLiteral("51");
    f.caption = QStringLiteral("Search");
    f.width = CompanySearch::kWidth + 480;
    f.height = 5700;
    f.controls = CompanySearch::design(ControlModel::kOnForm, 120, 120);
    f.controls.push_back(
        designControl("cmdOK", ControlKind::CommandButton, "5", QStringLiteral("OK"), 4080, 4800, 1200, 375));
    f.controls.push_back(designControl("cmdCancel", ControlKind::CommandButton, "14",
                                       QStringLiteral("Cancel"), 5400, 4800, 1200, 375));
    return f;
}

// Form_Load runs at the end of construction, so the results list is already filled when runModal
// shows the form.
frmSearch::frmSearch(ChartWindow chart, QWidget* parent)
    : Form(design(), Localization::Localized, parent),
      m_chart(std::move(chart)),
      m_search(*this, [this] { cmdSearch_Click(); }) {
    setWindowFlags(Qt::Dialog);
    onClick(QStringLiteral("cmdOK"), [this] { cmdOK_Click(); });
    onClick(QStringLiteral("cmdCancel"), [this] { cmdCancel_Click(); });
    QTreeWidget& results = m_search.lsvCompanies().widget();
    QObject::connect(&results, &QTreeWidget::itemDoubleClicked, this,
                     [this] { Trap("lsvCompanies_DblClick", [&] { cmdOK_Click(); }); });
    // Routes the list's key presses through eventFilter below so that Enter can chart the selected
    // row.
    results.installEventFilter(this);
    Form_Load();
}

void frmSearch::Form_Load() {
    Trap("Form_Load", [&] {
        // Markets are filled before the first search, which presumably searches within the
        // selected market.
        m_search.fillMarkets();
        cmdSearch_Click();
    });
}

void frmSearch::cmdSearch_Click() {
    // A zero result leaves the selection and focus alone; otherwise the first row is selected and
    // focused, so Enter or OK charts it at once.
    if (m_search.cmdSearch_Click() == 0)
        return;
    Trap("cmdSearch_Click", [&] {
        ReportListView& list = m_search.lsvCompanies();
        list.selectRow(0);
        list.widget().setFocus();
    });
}

void frmSearch::cmdOK_Click() {
    Trap("cmdOK_Click", [&] {
        const auto key = m_search.lsvCompanies().selectedKey();
        if (!key) {
            // This box keeps the information style alone in Arabic too.
            showMessageInEitherLanguage(GetLangString(kNoCompanySelected), ui::MB_ICONINFORMATION);
            // The form stays open so the user can pick a row.
            return;
        }
        const auto company = m_search.results().shared(*key);
        // A null window skips charting, but the default market is still saved and the form still
        // closes.
        if (frmMain* window = m_chart())
            chart(*company, *window);
        tarnwick::gDefaultMarket = m_search.selectedMarket();
        cmdCancel_Click();
    });
}

// The company is charted also when it is on the chart already.
void frmSearch::chart(const tarnwick::clsCompany& company, frmMain& window) {
    // The open profile is saved before the window switches to the new company. Each peer hook is
    // optional and is skipped when empty.
    window.SaveKorvelCompanyProfile();
    const ChartWindowPeers& peers = window.frame().hooks().chartPeers;
    if (peers.listNotes)
        peers.listNotes(company.ID);
    window.chartCompany(company.ID, false);
    if (peers.showSymbol)
        peers.showSymbol(company.Symbol);
    const std::string key = RecordKey(company.ID);
    // The watch list is only told about the company when its record key is already in
    // gWLCompanies.
    if (tarnwick::ExistsInCollection(key, gWLCompanies) && peers.showWatchListCompany)
        peers.showWatchListCompany(key);
}

// The form is created on the heap. It is unloaded afterwards only if it is still loaded when
// runModal returns.
void ShowSearch(std::function<frmMain*()> chart) {
    auto* window = new frmSearch(std::move(chart));
    runModal(*window);
    if (window->isLoaded())
        window->unload();
}

void frmSearch::cmdCancel_Click() {
    unload();
}

void frmSearch::keyPressEvent(QKeyEvent* event) {
    // Escape closes the form the same way Cancel does.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    Form::keyPressEvent(event);
}

// Enter on a selected row charts it.
bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == &m_search.lsvCompanies().widget()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_search.lsvCompanies().selectedKey()) {
            Trap("lsvCompanies_KeyPress", [&] { cmdOK_Click(); });
            // Returning true consumes Enter so the list does not handle it as well. Without a
            // selection, Enter passes on to the form.
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

}  // namespace frame
