// The Qt pop-up menu, opened for real on the offscreen screen: it answers the chosen id and survives
// whatever its owner does to its own children while the menu runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "ui/ModalServices.h"
#include "ui/PopupMenu.h"
#include "ui/testing/PopupMenuDriver.h"
#include "ui/testing/VisualOrder.h"

namespace ui {
namespace {

using testing::PopupMenuDriver;

MenuItem entry(int id, const char* text) {
    MenuItem item;
    item.id = id;
    item.text = QString::fromUtf8(text);
    return item;
}

PopupMenu gridMenu() {
    PopupMenu menu;
    MenuItem separator;
    separator.separator = true;
    MenuItem grid = entry(170, "Grid");
    grid.checked = true;
    MenuItem colour = entry(171, "Colour");
    colour.disabled = true;
    menu.items = {entry(169, "Title"), separator, grid, colour};
    return menu;
}

class QtPopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = setModalServices(nullptr);  // the real Qt menus
        owner.resize(300, 200);
        owner.show();
        QApplication::processEvents();
    }
    void TearDown() override { setModalServices(previous_); }

    QWidget owner;

private:
    ModalServices* previous_ = nullptr;
};

// A right-to-left menu isolates an entry without a right-to-left letter, so that it reads as written.
TEST(MenuEntryText, IsolatesLeftToRightEntriesOfRightToLeftMenus) {
    const QString isolated = QStringLiteral("\u2068%1\u2069");
    const struct {
        const char* text;
        bool isolatedInRightToLeft;
    } cases[] = {{"(%) Rate Of Change", true},
                 {"20 periods Simple M.A.", true},
                 {"&Add", true},
                 {"20", true},
                 {"", false},
                 {"خط الاتجاه", false},
                 {"RSI مؤشر القوة النسبية", false},
                 {"Fibonacci فيبوناتشي", false}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(menuEntryText(Qt::RightToLeft, text), c.isolatedInRightToLeft ? isolated.arg(text) : text)
            << c.text;
        EXPECT_EQ(menuEntryText(Qt::LeftToRight, text), text) << c.text;
    }
}

TEST_F(QtPopupMenuTest, AnswersTheIdOfTheChosenEntry) {
    PopupMenuDriver driver(QStringLiteral("Grid"));
    EXPECT_EQ(modalServices().trackPopupMenu(&owner, gridMenu(), QPoint(120, 90)), 170);
    EXPECT_TRUE(driver.opened());
    EXPECT_EQ(driver.shownAt(), QPoint(120, 90));
}

TEST_F(QtPopupMenuTest, ADismissedMenuAnswersZero) {
    PopupMenuDriver driver(QStringLiteral("no such entry"));
    EXPECT_EQ(modalServices().trackPopupMenu(&owner, gridMenu(), QPoint(120, 90)), 0);
    EXPECT_TRUE(driver.opened());
}

// An owner that rebuilds itself while the menu is open deletes the menus among its children; the
// running menu must not be one of them.
TEST_F(QtPopupMenuTest, SurvivesItsOwnerDeletingItsChildMenusWhileOpen) {
    QPointer<QMenu> ownersOwn = new QMenu(&owner);
    int deleted = 0;
    PopupMenuDriver driver(QStringLiteral("Grid"), [&] {
        for (QMenu* child : owner.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            ++deleted;
            child->deleteLater();
        }
    });
    EXPECT_EQ(modalServices().trackPopupMenu(&owner, gridMenu(), QPoint(120, 90)), 170);
    EXPECT_EQ(deleted, 1) << "only the owner's own menu was its child";
    EXPECT_TRUE(ownersOwn.isNull());
}

// A window that closes under its menu takes the menu down with it: the menu is dismissed, not
// destroyed while it runs.
TEST_F(QtPopupMenuTest, IsDismissedWhenItsOwnerGoesAwayWhileOpen) {
    auto* doomed = new QWidget;
    doomed->show();
    PopupMenuDriver driver(QStringLiteral("Title"), [&] { delete doomed; });
    EXPECT_EQ(modalServices().trackPopupMenu(doomed, gridMenu(), QPoint(40, 30)), 0);
    EXPECT_TRUE(driver.opened());
}

TEST_F(QtPopupMenuTest, FollowsTheOwnersReadingDirection) {
    owner.setLayoutDirection(Qt::RightToLeft);
    PopupMenuDriver driver(QStringLiteral("Title"));
    EXPECT_EQ(modalServices().trackPopupMenu(&owner, gridMenu(), QPoint(200, 90)), 169);
    EXPECT_EQ(driver.direction(), Qt::RightToLeft);
    EXPECT_EQ(driver.shownAt(), QPoint(200, 90));
}

// In a right-to-left menu a sub-menu's title without a right-to-left letter reads as written, as an entry
// does, not "(%) Rate Of Change".
TEST_F(QtPopupMenuTest, ASubMenuTitleReadsAsWrittenInARightToLeftMenu) {
    owner.setLayoutDirection(Qt::RightToLeft);
    PopupMenu menu;
    MenuItem study = entry(1, "Rate Of Change (%)");
    study.submenu = {entry(2, "Add")};
    menu.items = {study, entry(3, "20 periods Simple M.A.")};
    QStringList shown;
    PopupMenuDriver driver(QStringLiteral("no such entry"), [&] {
        if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (const QAction* action : open->actions())
                shown << ui::testing::visualLeftToRight(action->text(), open->layoutDirection());
    });
    EXPECT_EQ(modalServices().trackPopupMenu(&owner, menu, QPoint(200, 90)), 0);
    EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), "Rate Of Change (%) | 20 periods Simple M.A.");
}

}  // namespace
}  // namespace ui
