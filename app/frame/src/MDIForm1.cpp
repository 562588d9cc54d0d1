/*
 * Runs the program's frame window. It puts the chart window in the middle and docks five tool
 * windows around it through a ToolWindowHost. Loading attaches the dock host and registers the
 * tool windows, creating each one through the hooks or as an empty captioned Form. It then sizes
 * the panels, creates the chart window, which hands its menu bar to the frame, and shows or hides
 * each tool window as the settings say. Dock show and hide events keep the chart window's menu
 * check marks in step, and tool-bar keys run chart menu commands. Closing waits for a running
 * import or chart fill, lets the chart finalize, then unloads the other windows and clears the
 * global collections.
 */
#include "frame/MDIForm1.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QEvent>

#include <algorithm>
#include <stdexcept>

#include "appdata/Globals.h"
#include "appdata/MarketCollections.h"
#include "appdata/Trap.h"
#include "frame/Form.h"
#include "frame/FrameGlobals.h"
#include "frame/LanguageTable.h"
#include "frame/Localize.h"
#include "frame/ProgramSettings.h"
#include "frame/data/DataWindowsWiring.h"
#include "frame/frmBulkData.h"
#include "frame/frmMain.h"

namespace frame {
namespace {

using tarnwick::Trap;

// The tool-bar keys and the chart window's menu commands they run. The keys are the buttons' own,
// spelling included.
struct ButtonCommand {
    const char* key;
    const char* menuItem;
};
// Toolbar1_ButtonClick searches this table in order. A key that is not listed does nothing.
constexpr ButtonCommand kButtonCommands[] = {
    {"SaveAsImage", "mnuSaveChart"},
    {"NewWL", "mnuWLNew"},
    {"AddSysmbol", "mnuWLAdd"},
    {"RemoveSymbol", "mnuWLRemove"},
    {"DeleteWL", "mnuWLDelete"},
    {"EditWLName", "mnuWLEdit"},
    {"SaveCurrentTemplate", "mnuCTSave"},
    {"EditTemplateName", "mnuCTChange"},
    {"DeleteTemplate", "mnuCTDelete"},
    {"SaveAsNewTemplate", "mnuCTSaveAs"},
    {"DataUpdate", "mnuDatabankUpdate"},
    {"ImportFromFile", "mnuDatabankImportData"},
    {"InternetSetup", "mnuDatabankSettings"},
};

// The docked windows that the frame's unload leaves to the frame itself.
bool staysDocked(const QString& name) {
    // frmDataEditor is not among these, so unloadOpenWindows unloads it like any other open form.
    return name == QLatin1String("frmChartSettings") || name == QLatin1String("frmData") ||
           name == QLatin1String("frmWatchList") || name == QLatin1String("frmNoteList");
}

// An empty tool window: only its caption, in the program's language, until the window's own design
// takes its place through FrameHooks::createToolWindow.
FormModel toolWindowDesign(const MDIForm1::ToolWindowInfo& info) {
    FormModel f;
    f.name = QString::fromLatin1(info.key);
    f.tag = QString::fromLatin1(info.tag);
    f.caption = GetLangString(tagRow(f.tag));
    // The width matches the 4150 that MDIForm_Load gives the side panel.
    f.width = 4150;
    f.height = 6000;
    f.resizable = true;
    return f;
}

template <class Step>
void ignoringErrors(Step&& step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

const std::array<MDIForm1::ToolWindowInfo, 5>& MDIForm1::toolWindows() {
    // Each entry holds the key, the language-table tag, a caption, the dock group, a size in
    // percent and a show setting. Registration follows this order, and the first window of each
    // group starts in front. finishSetup uses the percent only when the group's panel size is not
    // above zero. A null setting leaves the window as registration left it.
    static const std::array<ToolWindowInfo, 5> windows = {{
        {"frmChartSettings", "45", "Chart Settings", ToolWindowHost::kSideGroup, 38, "ShowChartSettings"},
        {"frmWatchList", "96", "WatchList", ToolWindowHost::kSideGroup, 38, "ShowWatchList"},
        {"frmNoteList", "100", "Market Commentary - All Notes", ToolWindowHost::kSideGroup, 38, "ShowNotes"},
        {"frmData", "85", "Chart Values", ToolWindowHost::kBottomGroup, 32, nullptr},
        {"frmDataEditor", "149", "Data Editor", ToolWindowHost::kBottomGroup, 42, nullptr},
    }};
    return windows;
}

FormModel MDIForm1::design() {
    FormModel f;
    f.name = QStringLiteral("MDIForm1");
    f.tag = QStringLiteral("1");
    f.caption = QStringLiteral("Tarnwick");
    f.width = 12160;
    f.height = 8670;
    ControlModel dock;
    dock.name = QStringLiteral("TabDock");
    dock.kind = ControlKind::DockingControl;
    f.controls.push_back(dock);
    return f;
}

MDIForm1::MDIForm1(FrameHooks hooks) : m_hooks(std::move(hooks)), m_model(design()) {
    setObjectName(m_model.name);
    // The model's size is in twips, and Form::toPixels converts it for resize.
    const QRect size = Form::toPixels(0, 0, m_model.width, m_model.height);
    resize(size.size());
    // These are wired here, before MDIForm_Load, so that the formShow events from finishSetup
    // already reach the handlers.
    m_dock.events.formShow = [this](const QString& key) { TabDock_FormShow(key); };
    m_dock.events.formHide = [this](const QString& key) { TabDock_FormHide(key); };
    m_dock.events.formSelect = [this](const QString& key) { TabDock_FormSelect(key); };
}

MDIForm1::~MDIForm1() = default;

frmMain& MDIForm1::chartWindow() {
    // The chart window is built on first use and its menu bar moves to the frame. After unloading,
    // this throws rather than rebuild a chart on a closing frame.
    if (m_chart.isNull()) {
        if (m_unloaded)
            throw std::logic_error("the chart window is gone with the frame");
        m_chart = new frmMain(*this, m_hooks);
        setMenuBar(m_chart->releaseMenuBar());
        setCentralWidget(m_chart);
    }
    return *m_chart;
}

Form* MDIForm1::toolWindow(const QString& key) const {
    const auto it = m_toolWindows.find(key);
    return it == m_toolWindows.end() ? nullptr : it->second;
}

Form* MDIForm1::createToolWindow(const ToolWindowInfo& info) {
    const QString key = QString::fromLatin1(info.key);
    // An empty hook, or one that returns nullptr, falls back to an empty window with only its
    // caption.
    Form* window = m_hooks.createToolWindow ? m_hooks.createToolWindow(key) : nullptr;
    if (window == nullptr)
        window = new Form(toolWindowDesign(info), Form::Localization::AsDesigned);
    m_toolWindows[key] = window;
    return window;
}

void MDIForm1::MDIForm_Load() {
    Trap("MDIForm_Load", [&] {
        // attach must come first, because registerForm throws logic_error while the host has no
        // frame.
        m_dock.attach(*this);
        registerToolWindows();
        LocalizeForm(m_model);
        setWindowTitle(m_model.caption);
        setLayoutDirection(m_model.exStyle & WS_EX_LAYOUTRTL ? Qt::RightToLeft : Qt::LeftToRight);
        m_dock.setPanelSize(ToolWindowHost::kBottomPanel, 2000);
        m_dock.setPanelSize(ToolWindowHost::kSidePanel, 4150);
        if (gArabic)
            m_dock.setPanelRightToLeft(ToolWindowHost::kSidePanel, true);
        // finishSetup emits formShow for every window. Through TabDock_FormShow that can already
        // create the chart window, and chartWindow below then returns the same one.
        m_dock.finishSetup();
        frmMain& chart = chartWindow();
        chart.show();
        chart.Form_Load();
        showToolWindowsAsStored();
        // The data editor has no show setting and always starts hidden. Its formHide also calls
        // the dataEditorHidden hook.
        m_dock.hideForm(kDataEditor);
    });
}

void MDIForm1::registerToolWindows() {
    for (const ToolWindowInfo& info : toolWindows()) {
        const QString key = QString::fromLatin1(info.key);
        Form* window = toolWindow(key);
        if (window == nullptr)
            window = createToolWindow(info);
        // registerForm throws on a key that is already registered, so this loop can run only once
        // for each host.
        m_dock.registerForm(window, info.group, 3, key, info.size);
    }
}

void MDIForm1::showToolWindowsAsStored() {
    for (const ToolWindowInfo& info : toolWindows()) {
        if (info.showSetting == nullptr)
            continue;
        const QString key = QString::fromLatin1(info.key);
        // A missing setting counts as true. For example, an unset ShowWatchList leaves the watch
        // list shown.
        if (ProgramSettings::boolean(QString::fromLatin1(info.showSetting), true))
            m_dock.showForm(key);
        else
            m_dock.hideForm(key);
    }
}

// The bulk-import window stays in front of the frame while it is open.
void MDIForm1::MDIForm_Activate() {
    for (Form* form : Form::openForms()) {
        if (form->objectName() == QLatin1String("frmBulkData"))
            form->raise();
    }
}

void MDIForm1::Toolbar1_ButtonClick(const QString& key) {
    Trap("Toolbar1_ButtonClick", [&] {
        for (const ButtonCommand& command : kButtonCommands) {
            if (key == QLatin1String(command.key)) {
                // The return leaves the lambda at the first match.
                chartWindow().runMenuCommand(QString::fromLatin1(command.menuItem));
                return;
            }
        }
    });
}

void MDIForm1::TabDock_FormShow(const QString& key) {
    Trap("TabDock_FormShow", [&] {
        // viewItemFor gives an empty string for a key with no menu item, and such a key leaves the
        // menu alone.
        if (const QString item = frmMain::viewItemFor(key); !item.isEmpty())
            chartWindow().setMenuChecked(item, true);
    });
}

void MDIForm1::TabDock_FormHide(const QString& key) {
    Trap("TabDock_FormHide", [&] {
        if (const QString item = frmMain::viewItemFor(key); !item.isEmpty())
            chartWindow().setMenuChecked(item, false);
        if (key == kDataEditor && m_hooks.dataEditorHidden)
            m_hooks.dataEditorHidden();
    });
}

void MDIForm1::TabDock_FormSelect(const QString& key) {
    // This handler runs without Trap, unlike the other dock handlers.
    if (key == QLatin1String("frmWatchList") && m_hooks.scrollWatchListSelection)
        m_hooks.scrollWatchListSelection();
}

void MDIForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The frame reacts only when it gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MDIForm_Activate();
}

// The chart window keeps the user's state first, then the frame unloads everything else. An import
// in progress is finished first: its rows go in under one transaction that must not be cut.
void MDIForm1::closeEvent(QCloseEvent* event) {
    // A close that comes after the frame has unloaded is accepted without doing anything.
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (const auto* bulk = static_cast<frmBulkData*>(Form::findOpen(QStringLiteral("frmBulkData")));
        bulk != nullptr && bulk->isImporting()) {
        // The frame stays open, and the user has to close it again once the import is done.
        event->ignore();
        return;
    }
    // A fill lets the frame take input; closing under it would pull the chart from beneath it. The
    // frame closes once the chart is done.
    if (!m_chart.isNull() && m_chart->chartBusy()) {
        // The deferred close() comes back into this handler once the chart requests are finished.
        m_chart->afterChartRequests([this] { close(); });
        event->ignore();
        return;
    }
    if (!m_chart.isNull())
        m_chart->Finalize();
    MDIForm_Unload();
    // Setting this after the unload makes chartWindow refuse to build a new chart from now on.
    m_unloaded = true;
    event->accept();
}

void MDIForm1::MDIForm_Unload() {
    // gClosing makes a ToolDock close box really close its dock instead of only hiding it.
    gClosing = true;
    // From here every step runs even when an earlier one fails.
    ignoringErrors([&] { unloadOpenWindows(); });
    releaseCollections();
}

// Last loaded first; the four docked windows go with the frame. A window carried by a dialog is
// unloaded by closing its dialog.
void MDIForm1::unloadOpenWindows() {
    const std::vector<Form*> open = Form::openForms();
    // Windows are visited in reverse order from Form::openForms.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Form* form = *it;
        if (staysDocked(form->objectName()) || !form->isLoaded())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(form->parentWidget()))
            ignoringErrors([&] { dialog->close(); });
        else
            ignoringErrors([&] { form->unload(); });
    }
}

void MDIForm1::releaseCollections() {
    // Each clear is wrapped on its own, so one that throws does not skip the others.
    ignoringErrors([] { tarnwick::gCategories.clear(); });
    ignoringErrors([] { tarnwick::gMarkets.clear(); });
    ignoringErrors([] { tarnwick::gSettings.clear(); });
    ignoringErrors([] { tarnwick::gTemplates.clear(); });
    ignoringErrors([] { tarnwick::gWatchLists.clear(); });
    // The hook is optional, and an empty one is skipped.
    if (m_hooks.releaseChartObjects)
        ignoringErrors([&] { m_hooks.releaseChartObjects(); });
}

}  // namespace frame
