/*
 * Finds menu items by id through nested submenus, draws owner-drawn entries to images, and wraps
 * left-to-right texts shown in right-to-left menus. Searches go depth first in menu order, so the
 * first match wins.
 */
#include "ui/PopupMenu.h"

#include <algorithm>

#include <QImage>

namespace ui {

namespace {

// One template body serves both the const and the non-const find. A separator is never matched,
// but its submenu is still searched, and an id inside an earlier item's submenu is found before
// the same id further on at the top level.
template <typename Items>
auto findIn(Items& items, int id) -> decltype(&items[0]) {
    for (auto& item : items) {
        if (!item.separator && item.id == id)
            return &item;
        if (auto found = findIn(item.submenu, id))
            return found;
    }
    return nullptr;
}

void collectOwnerDrawn(const std::vector<MenuItem>& items, std::vector<int>& ids) {
    for (const MenuItem& item : items) {
        if (item.ownerDrawn && !item.separator)
            ids.push_back(item.id);
        collectOwnerDrawn(item.submenu, ids);
    }
}

}  // namespace

const MenuItem* PopupMenu::find(int id) const {
    return findIn(items, id);
}
MenuItem* PopupMenu::find(int id) {
    return findIn(items, id);
}

bool PopupMenu::isChoosable(int id) const {
    const MenuItem* item = find(id);
    return item && !item->disabled && item->submenu.empty();
}

QImage PopupMenu::renderOwnerDrawn(int id) const {
    // A zero or negative measured size still gets a 1 x 1 image, but the drawing rectangle keeps
    // the measured size.
    const gdi::Size size = measureItem ? measureItem(id) : gdi::Size{16, 16};
    auto dc = gdi::createImageDC(std::max(1, size.cx), std::max(1, size.cy));
    if (!dc)
        return {};
    if (drawItem)
        drawItem(id, dc.get(), {0, 0, size.cx, size.cy}, false);
    return dc->image();
}

std::vector<int> PopupMenu::ownerDrawnIds() const {
    std::vector<int> ids;
    collectOwnerDrawn(items, ids);
    return ids;
}

namespace {

constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);

bool hasRightToLeftLetter(const QString& text) {
    // Only strong right-to-left letters count; digits and punctuation do not, so "20 M.A." is
    // still isolated.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.direction() == QChar::DirR || c.direction() == QChar::DirAL; });
}

}  // namespace

QString menuEntryText(Qt::LayoutDirection direction, const QString& text) {
    // An empty text stays as it is, so no bare pair of isolate marks is produced.
    if (direction != Qt::RightToLeft || text.isEmpty() || hasRightToLeftLetter(text))
        return text;
    return kFirstStrongIsolate + text + kPopDirectionalIsolate;
}

}  // namespace ui
