/*
 * Turns an OstCommandBar's command table into a Qt toolbar row and sends the user's choices back
 * to the bar through choose. Each id in the table's row becomes a button, a combo box or a
 * separator, and commands with sub-commands get drop-down menus built recursively. The constructor
 * registers the widget as the bar's window and subscribes to the table. Every table change
 * schedules one queued rebuild, which replaces all actions and the drop-downs it made. One entry
 * budget, menuEntriesLeft_, is shared by all drop-downs of a rebuild and caps their entries at
 * kMaxMenuEntries.
 */
#include "ostbar/OstToolbarWidget.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVariant>

#include <utility>

#include "ui/PopupMenu.h"

namespace ostbar {
namespace {

constexpr const char* kIdProperty = "ostbarCommandId";

// toInt reads an absent property as 0, so callers check isValid first when that matters.
SHORT commandIdOf(const QObject* object) {
    return static_cast<SHORT>(object->property(kIdProperty).toInt());
}

}  // namespace

OstToolbarWidget::OstToolbarWidget(com::ComPtr<OstCommandBar> bar, QWidget* parent)
    : QToolBar(parent), bar_(std::move(bar)) {
    bar_->setWindow(this);
    QPointer<OstToolbarWidget> self(this);
    // The QPointer lets a notification that arrives after the widget is gone do nothing.
    subscription_ = bar_->table()->subscribe([self] {
        if (self)
            self->scheduleRebuild();
    });
    rebuild();
}

OstToolbarWidget::~OstToolbarWidget() {
    bar_->table()->unsubscribe(subscription_);
    // The bar's window is cleared only if it still names this widget, so another widget that has
    // since taken the bar keeps it.
    if (bar_->window() == this)
        bar_->setWindow(nullptr);
}

// Only actions carrying the id property are compared, so a separator, which would read as 0, never
// matches id 0.
QAction* OstToolbarWidget::actionFor(SHORT id) const {
    for (QAction* action : actions()) {
        if (action->property(kIdProperty).isValid() && commandIdOf(action) == id)
            return action;
    }
    return nullptr;
}

QComboBox* OstToolbarWidget::comboFor(SHORT id) const {
    QAction* action = actionFor(id);
    return action ? qobject_cast<QComboBox*>(widgetForAction(action)) : nullptr;
}

void OstToolbarWidget::scheduleRebuild() {
    if (rebuildPending_)
        return;
    // Any number of table changes before the event loop runs collapse into one rebuild. rebuild
    // clears the flag first, so a change made during it schedules another.
    rebuildPending_ = true;
    QMetaObject::invokeMethod(this, &OstToolbarWidget::rebuild, Qt::QueuedConnection);
}

void OstToolbarWidget::rebuild() {
    rebuildPending_ = false;
    // The old actions and menus go later: one of them may be the sender of the signal being handled,
    // or a menu that is still open.
    const QList<QAction*> old = actions();
    clear();
    for (QAction* action : old) {
        if (action->parent() == this)
            action->deleteLater();
    }
    // Only the drop-downs made here: another menu among the children (a pop-up someone opened for
    // this bar) is not the bar's to delete.
    for (const QPointer<QMenu>& menu : std::exchange(dropDowns_, {})) {
        if (menu)
            menu->deleteLater();
    }
    const OstCommandTable& table = *bar_->table();
    // The budget is reset for each rebuild and used up by every drop-down entry, separators
    // included.
    menuEntriesLeft_ = OstCommandTable::kMaxMenuEntries;
    for (const SHORT id : table.row()) {
        const OstCommandData* command = table.find(id);
        // An id of -1, or one the table lacks, becomes a separator, and an invisible command adds
        // nothing. The id property is set after creation so that actionFor finds both buttons and
        // combos.
        if (id == -1 || !command) {
            addSeparator();
        } else if (command->visible) {
            QAction* action = (command->style & kStyleCombo) ? addCombo(*command) : addCommand(*command);
            action->setProperty(kIdProperty, int{id});
        }
    }
    // The row's visibility follows kStateShown on every rebuild, so showing the bar means changing
    // the table's state.
    setVisible(table.state() & kStateShown);
}

QIcon OstToolbarWidget::iconOf(const OstCommandData& command) const {
    const std::vector<QImage>& images = bar_->table()->images();
    // A negative or out-of-range image index gives a null icon, which makes the button show its
    // caption.
    if (command.image < 0 || static_cast<std::size_t>(command.image) >= images.size())
        return {};
    return QIcon(QPixmap::fromImage(images[static_cast<std::size_t>(command.image)]));
}

QAction* OstToolbarWidget::addCommand(const OstCommandData& command) {
    const SHORT id = command.id;
    QAction* action = addAction(iconOf(command), QStringView(command.text).toString());
    action->setEnabled(command.enabled);
    action->setCheckable(command.style & kStyleCheck);
    action->setChecked(command.checked);
    // The slot captures the id, not the command reference, so it keeps nothing from the table
    // entry.
    connect(action, &QAction::triggered, this, [this, id] { bar_->choose(id); });
    if (!command.subCommands.empty() && menuEntriesLeft_ > 0) {
        QMenu* dropDown = makeMenu(command.subCommands, 1);
        // Recording the drop-down lets the next rebuild delete it and no other child menu.
        dropDowns_.emplace_back(dropDown);
        action->setMenu(dropDown);
    }
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
        // A caption-only button with a drop-down is a menu: a click opens it.
        if (action->menu())
            button->setPopupMode(action->icon().isNull() ? QToolButton::InstantPopup
                                                         : QToolButton::MenuButtonPopup);
        // Without an image the caption is all there is to show.
        const bool withText = command.flag || action->icon().isNull();
        button->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
    return action;
}

QAction* OstToolbarWidget::addCombo(const OstCommandData& command) {
    auto* combo = new QComboBox(this);
    combo->setProperty(kIdProperty, int{command.id});
    combo->setEnabled(command.enabled);
    combo->setMaxVisibleItems(command.comboVisibleCount);
    const OstCommandTable& table = *bar_->table();
    // An item's data is the sub-command's slot, not its index in the combo, because missing
    // sub-commands are skipped. With {5, 8, 9} and 8 missing, the items hold slots 0 and 2, and
    // findData maps comboSelection to the right row, or to -1 if it is absent.
    for (std::size_t slot = 0; slot < command.subCommands.size(); ++slot) {
        const OstCommandData* item = table.find(command.subCommands[slot]);
        if (item)
            combo->addItem(QStringView(item->text).toString(), static_cast<int>(slot));
    }
    combo->setCurrentIndex(combo->findData(int{command.comboSelection}));
    const SHORT id = command.id;
    // On activation the owner is looked up again by id, and a slot outside its current
    // sub-commands is ignored. The selection is stored and changed() announced before choose, so
    // the rebuilt combo shows the chosen item.
    connect(combo, &QComboBox::activated, this, [this, id, combo](int index) {
        const int slot = combo->itemData(index).toInt();
        OstCommandData* owner = bar_->table()->find(id);
        if (!owner || slot < 0 || static_cast<std::size_t>(slot) >= owner->subCommands.size())
            return;
        const SHORT chosen = owner->subCommands[static_cast<std::size_t>(slot)];
        owner->comboSelection = static_cast<SHORT>(slot);
        bar_->table()->changed();
        bar_->choose(chosen);
    });
    return addWidget(combo);
}

QMenu* OstToolbarWidget::makeMenu(const std::vector<SHORT>& entries, int depth) {
    auto* menu = new QMenu(this);
    // The bar keeps its order left to right; its drop-downs read as the program does.
    menu->setLayoutDirection(QGuiApplication::layoutDirection());
    const OstCommandTable& table = *bar_->table();
    for (const SHORT id : entries) {
        // Every entry, separator or not, takes one from the shared budget. At 0, this menu and
        // every later one stop.
        if (menuEntriesLeft_ == 0)
            break;
        --menuEntriesLeft_;
        const OstCommandData* command = table.find(id);
        if (id == -1 || !command) {
            menu->addSeparator();
            continue;
        }
        if (!command->visible)
            continue;
        QAction* action = menu->addAction(
            iconOf(*command),
            ui::menuEntryText(menu->layoutDirection(), QStringView(command->text).toString()));
        action->setProperty(kIdProperty, int{id});
        action->setEnabled(command->enabled);
        action->setCheckable(command->style & kStyleCheck);
        action->setChecked(command->checked);
        // Past kMaxMenuDepth, or with no budget left, a command with sub-commands becomes a plain
        // entry that chooses itself.
        if (!command->subCommands.empty() && depth < OstCommandTable::kMaxMenuDepth && menuEntriesLeft_ > 0) {
            QMenu* submenu = makeMenu(command->subCommands, depth + 1);
            // Passing the window flags keeps the submenu a pop-up under its new parent menu. That
            // menu then owns it, so dropDowns_ needs only the top-level menus.
            submenu->setParent(menu, submenu->windowFlags());
            action->setMenu(submenu);
        } else {
            connect(action, &QAction::triggered, this, [this, id] { bar_->choose(id); });
        }
    }
    return menu;
}

}  // namespace ostbar
