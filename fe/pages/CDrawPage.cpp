/*
 * A property page for editing the chart's drawings: a drop-down list of drawings by name, the
 * shared drawing value controls below it, and a Remove button, laid out in code. BindPage takes
 * the extension as an IDrawingPageOwner, and every other member goes through financial_, doing
 * nothing while it is null. The page remembers the shown drawing by its id in currentId_, not by
 * index, and maps it back through IndexOfId whenever it acts. showing_ is raised while controls
 * are being filled, so onCommand ignores the notifications that filling causes.
 */
#include "pages/CDrawPage.h"

#include "com/ComPtr.h"
#include "drawing/CDrawingFeatures.h"
#include "drawing/DrawingOwner.h"
#include "drawing/DrawingPageOwner.h"
#include "pages/PageCombos.h"

namespace dravik {
namespace {

constexpr int kDrawPageMargin = 10;
constexpr int kDrawPageDialogId = 348;
constexpr int kListWidth = 260;

// DrawingValueControlTemplates reports the total height of its controls in `height`, which places
// Remove and sizes the page. Example with height 200: Remove sits at y 246, and the page is 290
// wide and 280 tall.
PageLayout drawPageLayout() {
    PageLayout layout;
    layout.titleId = kDrawPageTitleId;
    layout.helpId = kDrawPageTitleId + 1;
    layout.helpDocId = kDrawPageTitleId + 2;
    layout.dialogId = kDrawPageDialogId;
    layout.controls.push_back({IDC_DRAW_LIST, ui::ControlKind::DropDownList, QString(),
                               QRect(kDrawPageMargin, kDrawPageMargin, kListWidth, 22)});
    int height = 0;
    for (ui::ControlTemplate& control :
         DrawingValueControlTemplates(kDrawPageMargin, kDrawPageMargin + 36, &height))
        layout.controls.push_back(std::move(control));
    const int bottom = kDrawPageMargin + 36 + height;
    layout.controls.push_back({IDC_DRAW_REMOVE, ui::ControlKind::PushButton, QStringLiteral("Remove"),
                               QRect(kDrawPageMargin, bottom, 100, 24)});
    layout.size = QSize(2 * kDrawPageMargin + kListWidth + 10, bottom + 24 + kDrawPageMargin);
    return layout;
}

}  // namespace

CDrawPage::CDrawPage() : CFinancialPropertyPage(drawPageLayout()) {}

com::HRESULT CDrawPage::BindPage() {
    // E_INVALIDARG when the extension does not implement IDrawingPageOwner.
    financial_ = dynamic_cast<IDrawingPageOwner*>(extension());
    return financial_ ? com::S_OK : com::E_INVALIDARG;
}

void CDrawPage::ReleasePage() {
    financial_ = nullptr;
    // Clearing the id means a later bind starts with no drawing remembered.
    currentId_ = 0;
}

DrawingControlContext CDrawPage::context() const {
    return {financial_, colorTable(), adapter()};
}

int CDrawPage::currentDrawing() const {
    // The index is looked up from the remembered id on each call, so it follows the drawing if the
    // list has changed.
    return financial_ && currentId_ != 0 ? financial_->PageDrawings().list().IndexOfId(currentId_) : -1;
}

void CDrawPage::fillDrawingList(ui::Dialog& dialog) {
    dialog.resetContent(IDC_DRAW_LIST);
    if (!financial_)
        return;
    const CDrawingList& list = financial_->PageDrawings().list();
    for (int i = 0; i < list.Count(); ++i)
        dialog.addString(IDC_DRAW_LIST, QString::fromStdString(list.At(i)->Name()), i);
}

void CDrawPage::LoadPage(ui::Dialog& dialog) {
    fillDrawingList(dialog);
    FillDrawingValueLists(dialog, context());
    showDrawing(dialog, openingDrawing());
}

int CDrawPage::openingDrawing() const {
    if (!financial_ || financial_->PageDrawings().list().Count() == 0)
        return -1;
    // The page opens on the drawing the owner has selected, else the first drawing; an empty list
    // gives -1.
    const int selected = financial_->PageSelectedDrawing();
    return selected >= 0 ? selected : 0;
}

void CDrawPage::showDrawing(ui::Dialog& dialog, int index) {
    showing_ = true;
    DrawingRecord* record = financial_ ? financial_->PageDrawings().list().At(index) : nullptr;
    // A null record (page unbound or no drawing at index) clears currentId_ and the list
    // selection.
    currentId_ = record ? record->id : 0;
    dialog.setCurSel(IDC_DRAW_LIST, record ? index : -1);
    if (record) {
        ShowDrawingValues(dialog, context(), *record);
        dialog.enableItem(IDC_DRAW_REMOVE, record->Enabled());
    } else {
        // Nothing to edit: empty fields, every control but the list disabled.
        dialog.setItemText(IDC_DRAW_FROM, QString());
        dialog.setItemText(IDC_DRAW_TO, QString());
        for (const int id :
             {IDC_DRAW_FROM, IDC_DRAW_TO, IDC_DRAW_FREE, IDC_DRAW_ON_SERIES, IDC_DRAW_SERIES, IDC_DRAW_COLOR,
              IDC_DRAW_WIDTH, IDC_DRAW_STYLE, IDC_DRAW_CONFIGURE, IDC_DRAW_REMOVE})
            dialog.enableItem(id, false);
        dialog.showItem(IDC_DRAW_CONFIGURE, false);
    }
    showing_ = false;
}

com::HRESULT CDrawPage::ApplyPage(ui::Dialog& dialog) {
    const int index = currentDrawing();
    // Writes into the drawing shown, found by id. When nothing is shown, the apply answers S_OK
    // with no effect.
    DrawingRecord* record = financial_ ? financial_->PageDrawings().list().At(index) : nullptr;
    if (!record)
        return com::S_OK;
    // An anchor set from a typed date has moved the drawing: the container learns it as it learns of a
    // move with the mouse, so that whatever it keeps of the old ends goes.
    const bool moved = ReadDrawingValues(dialog, context(), *record);
    // The order is repaint first, then Moved only when an anchor changed, then PageCommit for
    // every apply.
    financial_->PageDrawingOwner().RepaintDrawings();
    if (moved)
        financial_->PageDrawings().RaiseEvent(DrawingEvent::Moved, index);
    financial_->PageDrawings().RaiseEvent(DrawingEvent::PageCommit, index);
    return com::S_OK;
}

bool CDrawPage::onCommand(ui::Dialog& dialog, int id, int code) {
    // While showing_ is set, notifications are swallowed and never reach the base handler.
    if (showing_)
        return true;
    switch (id) {
        case IDC_DRAW_LIST:
            if (code == ui::CBN_SELCHANGE)
                chooseDrawing(dialog);
            return true;
        case IDC_DRAW_REMOVE:
            if (code == ui::BN_CLICKED)
                removeDrawing(dialog);
            return true;
        case IDC_DRAW_CONFIGURE:
            if (code == ui::BN_CLICKED)
                configureDrawing(dialog);
            return true;
        case IDC_DRAW_COLOR:
            RepaintLineLists(dialog);
            break;
        case IDC_DRAW_FREE:
        case IDC_DRAW_ON_SERIES:
            FollowPlacementClick(dialog, id, code);
            break;
        default:
            break;
    }
    // List, Remove and Configure notifications end above. Colour and placement changes also go on
    // to the base handler.
    return CFinancialPropertyPage::onCommand(dialog, id, code);
}

void CDrawPage::chooseDrawing(ui::Dialog& dialog) {
    const int chosen = dialog.curSel(IDC_DRAW_LIST);
    // The chosen id is read before apply() runs and mapped back to an index afterwards, so the
    // choice survives any change to the list while the old drawing is applied.
    const std::uint32_t chosenId = financial_ && financial_->PageDrawings().list().At(chosen)
                                       ? financial_->PageDrawings().list().At(chosen)->id
                                       : 0;
    // The pending changes belong to the drawing shown so far.
    if (isDirty())
        apply();
    SetDirty(false);
    showDrawing(dialog, financial_ ? financial_->PageDrawings().list().IndexOfId(chosenId) : -1);
}

void CDrawPage::removeDrawing(ui::Dialog& dialog) {
    const int index = currentDrawing();
    if (index < 0 || !financial_)
        return;
    financial_->PageDrawings().RemoveDrawingByUser(index);
    // The removed drawing's pending changes go with it.
    SetDirty(false);
    showing_ = true;
    // The refill runs under showing_ so its notifications are ignored. Afterwards the first
    // remaining drawing, if any, is shown.
    fillDrawingList(dialog);
    showing_ = false;
    showDrawing(dialog, financial_->PageDrawings().list().Count() > 0 ? 0 : -1);
}

void CDrawPage::configureDrawing(ui::Dialog& dialog) {
    const int index = currentDrawing();
    if (index < 0 || !financial_)
        return;
    // The id is kept so that the event after the dialog names the drawing by its index at that
    // moment.
    const std::uint32_t id = currentId_;
    com::ComPtr<IDrawFeature> feature;
    if (com::FAILED(financial_->PageDrawings().CreateFeatureObject(index, feature.put())) || !feature)
        return;
    com::VARIANT_BOOL changed = com::VARIANT_FALSE;
    // The dialog's address is passed as an integer.
    feature->ShowParametersDlg(reinterpret_cast<std::intptr_t>(&dialog), &changed);
    // PrivateBytesCommit is raised only when the feature reports a change.
    if (changed == com::VARIANT_TRUE)
        financial_->PageDrawings().RaiseEvent(DrawingEvent::PrivateBytesCommit,
                                              financial_->PageDrawings().list().IndexOfId(id));
}

void CDrawPage::onDrawItem(ui::Dialog& dialog, const ui::DrawItem& item) {
    // Owner-drawn list items are painted by the shared drawing value code with the page's text
    // module.
    DrawDrawingValueItem(dialog, *textModule(), item);
}

}  // namespace dravik
