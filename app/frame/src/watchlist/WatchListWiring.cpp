/*
 * Wires the watch-list tool window into the frame's hooks. One shared record holds the command
 * object and, once the frame asks for it, the window. Every hook lambda captures that record by
 * shared pointer. The command object reaches the window only through a weak pointer. Chart-side
 * questions answer nothing or false while no window exists. Hooks for any other window key are
 * passed to whatever handler was installed before.
 */
#include "frame/watchlist/WatchListWiring.h"

#include <QComboBox>
#include <QPointer>

#include <memory>

#include "frame/frmMain.h"
#include "frame/lists/KeyedCombo.h"
#include "frame/lists/ListFillers.h"
#include "frame/watchlist/frmWatchList.h"

namespace frame {
namespace {

const QString kWindowKey = QStringLiteral("frmWatchList");

// What the hooks share: the window once the frame created it, and the commands.
struct WatchList {
    // A QPointer turns null once the window is destroyed, so every hook tests it before use.
    QPointer<frmWatchList> window;
    std::unique_ptr<WatchListCommands> commands;
};

// The static_cast assumes the form open under this key is an frmMain; callers treat a null result
// as no chart.
frmMain* chartWindow() {
    return static_cast<frmMain*>(Form::findOpen(QStringLiteral("frmMain")));
}

void answerChartQuestions(ChartWindowPeers& peers, const std::shared_ptr<WatchList>& shared) {
    peers.fillWatchListCombo = [shared] {
        if (shared->window)
            FillWLCombo(shared->window->cmbWL());
    };
    peers.selectWatchList = [shared](std::int32_t id) {
        if (!shared->window)
            return;
        QComboBox& combo = shared->window->cmbWL();
        // Finds the entry by the record key of `id`, then runs the same handler a user's pick
        // runs, because setting the index alone does not refill the list.
        combo.setCurrentIndex(entryIndex(combo, tarnwick::RecordKey(id)));
        shared->window->cmbWL_Click();
    };
    peers.refillWatchList = [shared] {
        if (shared->window)
            shared->window->cmbWL_Click();
    };
    peers.selectFirstWatchList = [shared] {
        if (shared->window && shared->window->cmbWL().count() > 0)
            shared->window->cmbWL().setCurrentIndex(0);
    };
    peers.selectedWatchListKey = [shared]() -> std::optional<std::string> {
        return shared->window ? selectedEntryKey(shared->window->cmbWL()) : std::nullopt;
    };
    peers.companySelected = [shared] {
        return shared->window && shared->window->lsvWL().selectedKey().has_value();
    };
    peers.showWatchListCompany = [shared](const std::string& key) {
        return shared->window && shared->window->lsvWL().select(key);
    };
    // Keys of this window are served here; any other window's key goes to the previously installed
    // handler, if there is one.
    peers.enableButton = [shared, previous = peers.enableButton](const QString& window, const QString& key,
                                                                 bool enabled) {
        if (window == kWindowKey) {
            if (shared->window)
                shared->window->enableButton(key, enabled);
        } else if (previous) {
            previous(window, key, enabled);
        }
    };
}

}  // namespace

void InstallWatchList(FrameHooks& hooks, WatchListDialogs dialogs) {
    auto shared = std::make_shared<WatchList>();
    // A weak capture avoids a cycle: the record owns the commands, which hold this lambda. It
    // yields null once the record is gone or no window exists.
    const auto window = [weak = std::weak_ptr<WatchList>(shared)]() -> frmWatchList* {
        const auto held = weak.lock();
        return held ? held->window.data() : nullptr;
    };
    shared->commands = std::make_unique<WatchListCommands>(window, chartWindow, std::move(dialogs));
    // Menu item names mapped to command members; mnuWLRemove runs the pop-up menu's remove
    // handler.
    const std::pair<const char*, void (WatchListCommands::*)()> commands[] = {
        {"mnuWLNew", &WatchListCommands::mnuWLNew_Click},
        {"mnuWLEdit", &WatchListCommands::mnuWLEdit_Click},
        {"mnuWLDelete", &WatchListCommands::mnuWLDelete_Click},
        {"mnuWLAdd", &WatchListCommands::mnuWLAdd_Click},
        {"mnuWLRemove", &WatchListCommands::mnuPopupRemove_Click},
    };
    // The method goes in by an init-capture: clang before 16 cannot capture a structured binding.
    for (const auto& [item, method] : commands)
        hooks.chartCommands.set(QString::fromLatin1(item),
                                [shared, command = method] { (shared->commands.get()->*command)(); });
    // Each request for this key builds a new window and replaces the stored pointer; other keys go
    // down the chain.
    hooks.createToolWindow = [shared, previous = hooks.createToolWindow](const QString& key) -> Form* {
        if (key != kWindowKey)
            return previous ? previous(key) : nullptr;
        shared->window = new frmWatchList(chartWindow);
        return shared->window;
    };
    hooks.scrollWatchListSelection = [shared] {
        if (shared->window)
            shared->window->lsvWL().ensureSelectionVisible();
    };
    // The watch-list company cache is emptied before the earlier release handler runs.
    hooks.releaseChartObjects = [previous = hooks.releaseChartObjects] {
        gWLCompanies.clear();
        if (previous)
            previous();
    };
    answerChartQuestions(hooks.chartPeers, shared);
}

}  // namespace frame
