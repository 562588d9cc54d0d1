#include "frame/ToolWindowHost.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>

#include <stdexcept>

#include "frame/FormModel.h"
#include "frame/FrameGlobals.h"

namespace frame {
namespace {

// A dock whose close box hides its window until the frame closes: only then may it really close.
class ToolDock : public QDockWidget {
public:
    ToolDock(const QString& title, QWidget* parent, std::function<void()> onClose)
        : QDockWidget(title, parent), m_onClose(std::move(onClose)) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (gClosing) {
            QDockWidget::closeEvent(event);
            return;
        }
        event->ignore();
        m_onClose();
    }

private:
    std::function<void()> m_onClose;
};

Qt::DockWidgetArea areaOf(int group) {
    return group == ToolWindowHost::kBottomGroup ? Qt::BottomDockWidgetArea : Qt::LeftDockWidgetArea;
}

int panelOf(int group) {
    return group == ToolWindowHost::kBottomGroup ? ToolWindowHost::kBottomPanel : ToolWindowHost::kSidePanel;
}

// The direction in which a group's extent is measured: across the chart.
Qt::Orientation acrossOf(int group) {
    return group == ToolWindowHost::kBottomGroup ? Qt::Vertical : Qt::Horizontal;
}

// Index of a group's entries in the host's per-group arrays.
int slotOf(int group) {
    return group == ToolWindowHost::kBottomGroup ? 1 : 0;
}

constexpr int kEveryGroup[] = {ToolWindowHost::kSideGroup, ToolWindowHost::kBottomGroup};

void emitEvent(const std::function<void(const QString&)>& event, const QString& key) {
    if (event)
        event(key);
}

}  // namespace

struct ToolWindowHost::Entry {
    QString key;
    int group = kSideGroup;
    int style = 0;
    int sizePercent = 0;
    QDockWidget* dock = nullptr;
    bool shown = true;
};

ToolWindowHost::ToolWindowHost() = default;
ToolWindowHost::~ToolWindowHost() = default;

void ToolWindowHost::attach(QMainWindow& frame) {
    m_frame = &frame;
    frame.setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    frame.setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);
    frame.installEventFilter(&m_watch);
}

void ToolWindowHost::registerForm(QWidget* window, int group, int style, const QString& key,
                                  int sizePercent) {
    if (m_frame == nullptr)
        throw std::logic_error("tool windows need a frame");
    if (isRegistered(key))
        throw std::invalid_argument("tool window registered twice: " + key.toStdString());
    auto e = std::make_unique<Entry>();
    e->key = key;
    e->group = group;
    e->style = style;
    e->sizePercent = sizePercent;
    auto* dock = new ToolDock(window->windowTitle(), m_frame, [this, key] { closeRequested(key); });
    dock->setObjectName(key + QStringLiteral("Dock"));
    dock->setWidget(window);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    // The dock and its tab carry the window's caption, also when the window changes it.
    QObject::connect(window, &QWidget::windowTitleChanged, dock, &QWidget::setWindowTitle);
    QObject::connect(dock, &QDockWidget::visibilityChanged, dock, [this, key](bool visible) {
        if (visible && isShown(key))
            emitEvent(events.formSelect, key);
    });
    m_frame->addDockWidget(areaOf(group), dock);
    for (const auto& other : m_entries) {
        if (other->group == group) {
            m_frame->tabifyDockWidget(other->dock, dock);
            break;
        }
    }
    e->dock = dock;
    m_entries.push_back(std::move(e));
}

void ToolWindowHost::setPanelSize(int panel, int16_t twips) {
    if (panel < 0 || panel >= 4)
        throw std::out_of_range("no dock panel " + std::to_string(panel));
    m_panelTwips[panel] = twips;
}

void ToolWindowHost::setPanelRightToLeft(int panel, bool rightToLeft) {
    for (const auto& e : m_entries) {
        if (panelOf(e->group) == panel)
            e->dock->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

// The first window of each group starts in front; each group gets its panel's size, else the first
// window's share of the frame.
void ToolWindowHost::finishSetup() {
    placeSideGroup();
    for (int group : kEveryGroup) {
        for (const auto& e : m_entries) {
            if (e->group != group)
                continue;
            e->dock->raise();
            const Qt::Orientation across = acrossOf(group);
            const int frameExtent = across == Qt::Vertical ? m_frame->height() : m_frame->width();
            const int32_t twips = m_panelTwips[panelOf(group)];
            const int pixels = twips > 0 ? twips / kTwipsPerPixel : frameExtent * e->sizePercent / 100;
            m_frame->resizeDocks({e->dock}, {pixels}, across);
            m_wanted[slotOf(group)] = pixels;
            break;
        }
    }
    // Tabs show whole captions; a group too narrow for them scrolls its tabs.
    for (QTabBar* tabs : m_frame->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        tabs->setElideMode(Qt::ElideNone);
        tabs->setUsesScrollButtons(true);
    }
    // Registration showed every window.
    for (const auto& e : m_entries) {
        if (e->shown)
            emitEvent(events.formShow, e->key);
    }
}

// The side group stands on the frame's leading side: the right one in a right-to-left frame.
void ToolWindowHost::placeSideGroup() {
    const Qt::DockWidgetArea side =
        m_frame->layoutDirection() == Qt::RightToLeft ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    QDockWidget* first = nullptr;
    for (const auto& e : m_entries) {
        if (e->group != kSideGroup)
            continue;
        if (m_frame->dockWidgetArea(e->dock) != side)
            m_frame->addDockWidget(side, e->dock);
        if (first == nullptr)
            first = e->dock;
        else
            m_frame->tabifyDockWidget(first, e->dock);
    }
}

void ToolWindowHost::showForm(const QString& key) {
    Entry& e = entry(key);
    e.shown = true;
    e.dock->show();
    emitEvent(events.formShow, key);
}

void ToolWindowHost::hideForm(const QString& key) {
    Entry& e = entry(key);
    e.shown = false;
    e.dock->hide();
    emitEvent(events.formHide, key);
}

void ToolWindowHost::activateForm(const QString& key) {
    Entry& e = entry(key);
    if (!e.shown)
        return;
    e.dock->raise();
    if (QWidget* w = e.dock->widget())
        w->setFocus();
}

bool ToolWindowHost::isRegistered(const QString& key) const {
    for (const auto& e : m_entries) {
        if (e->key == key)
            return true;
    }
    return false;
}

bool ToolWindowHost::isShown(const QString& key) const {
    return entry(key).shown;
}

bool ToolWindowHost::isOnScreen(const QString& key) const {
    const Entry& e = entry(key);
    // The dock of a tab behind another stays "visible" but is moved out of the frame's sight.
    return e.shown && e.dock->isVisible() && !e.dock->visibleRegion().isEmpty() && !m_frame->isMinimized();
}

QDockWidget* ToolWindowHost::dock(const QString& key) const {
    return entry(key).dock;
}

QStringList ToolWindowHost::keys() const {
    QStringList out;
    for (const auto& e : m_entries)
        out << e->key;
    return out;
}

ToolWindowHost::Entry& ToolWindowHost::entry(const QString& key) const {
    for (const auto& e : m_entries) {
        if (e->key == key)
            return *e;
    }
    throw std::out_of_range("no tool window " + key.toStdString());
}

void ToolWindowHost::closeRequested(const QString& key) {
    hideForm(key);
}

QDockWidget* ToolWindowHost::frontDock(int group) const {
    QDockWidget* shown = nullptr;
    for (const auto& e : m_entries) {
        if (e->group != group || !e->shown || !e->dock->isVisible())
            continue;
        if (!e->dock->visibleRegion().isEmpty())
            return e->dock;
        if (shown == nullptr)
            shown = e->dock;
    }
    return shown;
}

int ToolWindowHost::groupExtent(int group) const {
    const QDockWidget* dock = frontDock(group);
    if (dock == nullptr)
        return 0;
    return acrossOf(group) == Qt::Vertical ? dock->height() : dock->width();
}

void ToolWindowHost::noteExtents(int (&extents)[kGroups]) const {
    for (int group : kEveryGroup)
        extents[slotOf(group)] = groupExtent(group);
}

// The room the frame gained goes first to the groups it squeezed; resizeDocks keeps the chart's
// minimum size.
void ToolWindowHost::giveBackExtents() {
    for (int group : kEveryGroup) {
        const int wanted = m_wanted[slotOf(group)];
        QDockWidget* dock = frontDock(group);
        if (dock != nullptr && wanted > 0 && groupExtent(group) < wanted)
            m_frame->resizeDocks({dock}, {wanted}, acrossOf(group));
    }
}

// The frame's layout has placed the docks before its filters hear an event. A drag of a dock's edge
// runs from a press to a release on the frame itself; a group whose extent it changed keeps it.
bool ToolWindowHost::FrameWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize: {
            const auto* resize = static_cast<const QResizeEvent*>(event);
            if (resize->size().width() > resize->oldSize().width() ||
                resize->size().height() > resize->oldSize().height())
                m_host.giveBackExtents();
            break;
        }
        case QEvent::MouseButtonPress:
            m_host.noteExtents(m_host.m_beforePress);
            break;
        case QEvent::MouseButtonRelease: {
            int now[kGroups] = {};
            m_host.noteExtents(now);
            for (int slot = 0; slot < kGroups; ++slot)
                if (now[slot] > 0 && now[slot] != m_host.m_beforePress[slot])
                    m_host.m_wanted[slot] = now[slot];
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace frame
