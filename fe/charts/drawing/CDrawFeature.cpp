/*
 * Exposes one chart drawing as a COM-style object whose getters and setters read and change that
 * drawing's record in the owner's list. The object keeps only a shared link and the drawing's id.
 * Every call builds a Call, which finds the record by id and holds a reference on the owner until
 * the call returns; the call fails with E_FAIL when the owner or the record is gone. Getters check
 * their out pointer and then zero or clear it, so a failed call hands back a default value. Most
 * setters compare with the stored value first and notify the owner (repaint, menu check or
 * caption, refresh) only on a change. Dates and prices pass through the DrawingTexts helpers.
 */
#include "drawing/CDrawFeature.h"

#include <limits>
#include <utility>

#include "drawing/CDrawingList.h"
#include "drawing/DrawingTexts.h"

namespace dravik {

// One call on a drawing: finds the record and keeps the owner alive until the call returns. The record
// reference is only good until the first call into the owner (which may change the list): members read
// what they need from it before they notify the owner.
class CDrawFeature::Call {
public:
    // Without an owner or a list the record stays null and the Call tests false, so the method
    // returns E_FAIL. The owner reference is taken before the lookup, and owner_ is set only when
    // a record is found.
    Call(const DrawingLink& link, std::uint32_t drawingId) {
        if (!link.owner || !link.list)
            return;
        keep_ = com::ComPtr<com::IUnknown>(link.owner->DrawingOwnerIdentity());
        record_ = link.list->At(link.list->IndexOfId(drawingId));
        owner_ = record_ ? link.owner : nullptr;
    }

    // Every method tests this before using record() or owner(), since both dereference without a
    // check.
    explicit operator bool() const { return record_ != nullptr; }
    DrawingRecord& record() { return *record_; }
    IDrawingOwner& owner() { return *owner_; }

private:
    // Declared first, released last.
    com::ComPtr<com::IUnknown> keep_;
    // Null unless a record was found; keep_ holds the reference, not this pointer.
    IDrawingOwner* owner_ = nullptr;
    DrawingRecord* record_ = nullptr;
};

namespace {

// Getters reset their out string first, so a failing call hands back a default Bstr, which the
// tests see as null.
void clear(com::Bstr* out) {
    *out = com::Bstr();
}

}  // namespace

// Stores only the shared link and the id; the owner is reached through the link anew on each call.
CDrawFeature::CDrawFeature(std::shared_ptr<const DrawingLink> link, std::uint32_t drawingId)
    : link_(std::move(link)), drawingId_(drawingId) {}

// Shared getter for a plain record field. A null out gives E_POINTER, and the out value is zeroed
// before the lookup, so E_FAIL leaves 0. The stored value is converted with static_cast to the out
// type.
template <typename Field, typename Out>
com::HRESULT CDrawFeature::getField(Field DrawingRecord::*field, Out* out) {
    if (!out)
        return com::E_POINTER;
    *out = Out{};
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    *out = static_cast<Out>(call.record().*field);
    return com::S_OK;
}

// Shared setter. An equal value returns S_OK without any owner call, so repeated puts cost no
// repaint; otherwise the field is written and RepaintDrawings is the last use of the record.
template <typename Field>
com::HRESULT CDrawFeature::putField(Field DrawingRecord::*field, Field value) {
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    if (call.record().*field == value)
        return com::S_OK;
    call.record().*field = value;
    call.owner().RepaintDrawings();
    return com::S_OK;
}

// --- pen and series -------------------------------------------------------------------------------------

com::HRESULT CDrawFeature::get_Color(LONG* value) {
    return getField(&DrawingRecord::color, value);
}

com::HRESULT CDrawFeature::put_Color(LONG value) {
    // Cast to COLORREF, so negative LONG values such as 0x80000005 are stored as that unsigned
    // value and read back unchanged, as the tests check.
    return putField(&DrawingRecord::color, static_cast<com::COLORREF>(value));
}

com::HRESULT CDrawFeature::get_LineStyle(SHORT* value) {
    return getField(&DrawingRecord::lineStyle, value);
}

com::HRESULT CDrawFeature::put_LineStyle(SHORT value) {
    return putField(&DrawingRecord::lineStyle, value);
}

com::HRESULT CDrawFeature::get_LineWidth(SHORT* value) {
    return getField(&DrawingRecord::lineWidth, value);
}

com::HRESULT CDrawFeature::put_LineWidth(SHORT value) {
    return putField(&DrawingRecord::lineWidth, value);
}

com::HRESULT CDrawFeature::get_SignalLineStyle(SHORT* value) {
    return getField(&DrawingRecord::signalLineStyle, value);
}

com::HRESULT CDrawFeature::put_SignalLineStyle(SHORT value) {
    return putField(&DrawingRecord::signalLineStyle, value);
}

com::HRESULT CDrawFeature::get_WorkSeries(LONG* value) {
    return getField(&DrawingRecord::workSeries, value);
}

com::HRESULT CDrawFeature::put_WorkSeries(LONG value) {
    // The record keeps a 16-bit series number: a wider value would name another series.
    if (value < std::numeric_limits<SHORT>::min() || value > std::numeric_limits<SHORT>::max())
        return com::E_INVALIDARG;
    return putField(&DrawingRecord::workSeries, static_cast<SHORT>(value));
}

// Reads the byte through getField into a local. On E_FAIL the local stays 0, so VARIANT_FALSE is
// written together with the failure code.
com::HRESULT CDrawFeature::get_FreeDraw(VARIANT_BOOL* value) {
    if (!value)
        return com::E_POINTER;
    std::uint8_t freeDraw = 0;
    const HRESULT result = getField(&DrawingRecord::freeDraw, &freeDraw);
    *value = com::toVariantBool(freeDraw != 0);
    return result;
}

com::HRESULT CDrawFeature::put_FreeDraw(VARIANT_BOOL value) {
    // Only VARIANT_TRUE stores 1. Any other value, 1 included, stores 0, unlike put_Visible and
    // put_Enable, which treat any non-zero value as true.
    return putField(&DrawingRecord::freeDraw, static_cast<std::uint8_t>(value == com::VARIANT_TRUE ? 1 : 0));
}

// --- state --------------------------------------------------------------------------------------------

com::HRESULT CDrawFeature::getState(bool (DrawingRecord::*state)() const, VARIANT_BOOL* value) {
    // `state` is a const predicate of the record such as Visible or Enabled; after the null check
    // the out value is VARIANT_FALSE until the predicate answers.
    if (!value)
        return com::E_POINTER;
    *value = com::VARIANT_FALSE;
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    *value = com::toVariantBool((call.record().*state)());
    return com::S_OK;
}

com::HRESULT CDrawFeature::get_Visible(VARIANT_BOOL* value) {
    return getState(&DrawingRecord::Visible, value);
}

com::HRESULT CDrawFeature::put_Visible(VARIANT_BOOL value) {
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    DrawingRecord& record = call.record();
    const bool show = value != com::VARIANT_FALSE;
    if (!record.Enabled()) {
        // Kept for when the drawing is enabled again; nothing shows now.
        record.state = show ? kDrawingShownByRange : kDrawingHiddenByRange;
        return com::S_OK;
    }
    // An enabled drawing takes only the two plain states. An equal state returns before the owner
    // is called, so neither the menu nor the screen changes.
    const std::int16_t state = show ? kDrawingShown : kDrawingHidden;
    if (record.state == state)
        return com::S_OK;
    record.state = state;
    // The command is copied before the first owner call, because calls into the owner may change
    // the list and leave the record reference invalid.
    const std::int16_t command = record.toolCommand;
    call.owner().SetDrawingCommandChecked(command, show);
    call.owner().RepaintDrawings();
    return com::S_OK;
}

com::HRESULT CDrawFeature::get_Enable(VARIANT_BOOL* value) {
    return getState(&DrawingRecord::Enabled, value);
}

// Enabling clears the lock and turns a ByRange state back into its plain one; disabling does the
// reverse and sets the lock. For example, a shown drawing that is disabled goes from kDrawingShown
// to kDrawingShownByRange with lock 1, so its wish to be shown is kept.
com::HRESULT CDrawFeature::put_Enable(VARIANT_BOOL value) {
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    DrawingRecord& record = call.record();
    const std::int16_t oldState = record.state;
    const std::uint8_t oldLock = record.lock;
    if (value != com::VARIANT_FALSE) {
        record.lock = 0;
        if (record.state == kDrawingHiddenByRange)
            record.state = kDrawingHidden;
        else if (record.state == kDrawingShownByRange)
            record.state = kDrawingShown;
    } else {
        if (record.state == kDrawingHidden)
            record.state = kDrawingHiddenByRange;
        else if (record.state == kDrawingShown)
            record.state = kDrawingShownByRange;
        record.lock = 1;
    }
    // Old state and lock are compared together: disabling a drawing that is already disabled
    // changes neither and skips both owner calls.
    if (record.state == oldState && record.lock == oldLock)
        return com::S_OK;
    // An enabled drawing may still lie outside the data: the chart hides it by range again.
    if (record.lock == 0)
        call.owner().RefreshDrawings();
    // Repaints on every real change in either direction; only the refresh depends on the
    // direction.
    call.owner().RepaintDrawings();
    return com::S_OK;
}

// --- texts --------------------------------------------------------------------------------------------

com::HRESULT CDrawFeature::getDate(double DrawingRecord::*x, com::Bstr* out) {
    // Unlike the other getters, a null out gives E_INVALIDARG. The x value is read before the
    // owner is asked for the scale, and a missing scale gives E_FAIL with the out string already
    // cleared.
    if (!out)
        return com::E_INVALIDARG;
    clear(out);
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    const double value = call.record().*x;
    const CDateScale* scale = call.owner().DrawingDateScale();
    if (!scale)
        return com::E_FAIL;
    *out = com::Bstr::fromUtf8(DrawingDateText(*scale, value, call.owner().DrawingPointDates()));
    return com::S_OK;
}

// `position` and `x` name the two record fields of one end (from/xFrom or to/xTo), and both are
// written from one parsed anchor. Parsing does not clamp, so a date outside the data stores
// position -1 with the date itself.
com::HRESULT CDrawFeature::putDate(double DrawingRecord::*position, double DrawingRecord::*x,
                                   const com::Bstr& text) {
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    const CDateScale* scale = call.owner().DrawingDateScale();
    if (!scale)
        return com::E_FAIL;
    const std::optional<DrawingAnchor> anchor = ParseDrawingDate(
        *scale, text.toUtf8(), call.owner().DrawingDateLocale(), false, call.owner().DrawingPointDates());
    // Unreadable text returns before any write, so the record and the repaint count stay as they
    // were.
    if (!anchor)
        return com::E_INVALIDARG;
    DrawingRecord& record = call.record();
    // Nothing is done only when both parts equal the stored ones; a new time within the same
    // period still changes x and repaints.
    if (record.*position == anchor->position && record.*x == anchor->x)
        return com::S_OK;
    record.*position = anchor->position;
    record.*x = anchor->x;
    call.owner().RepaintDrawings();
    return com::S_OK;
}

com::HRESULT CDrawFeature::get_From(com::Bstr* value) {
    return getDate(&DrawingRecord::xFrom, value);
}

com::HRESULT CDrawFeature::put_From(const com::Bstr& value) {
    return putDate(&DrawingRecord::from, &DrawingRecord::xFrom, value);
}

com::HRESULT CDrawFeature::get_To(com::Bstr* value) {
    return getDate(&DrawingRecord::xTo, value);
}

com::HRESULT CDrawFeature::put_To(const com::Bstr& value) {
    return putDate(&DrawingRecord::to, &DrawingRecord::xTo, value);
}

// Unlike getDate, a null out gives E_POINTER here.
com::HRESULT CDrawFeature::getPrice(double DrawingRecord::*field, com::Bstr* out) {
    if (!out)
        return com::E_POINTER;
    clear(out);
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    // A drawing on a series reads its prices there, also before it is painted at new anchors.
    call.owner().FollowDrawingSeries(call.record());
    // Read after FollowDrawingSeries, so the text shows whatever price the owner left in the
    // record.
    const double price = call.record().*field;
    *out = com::Bstr::fromUtf8(DrawingPriceText(price, call.owner().DrawingPriceAxis()));
    return com::S_OK;
}

// The text is parsed with the axis first. putField then builds its own Call, so the record is
// looked up again, and an equal price skips the repaint.
com::HRESULT CDrawFeature::putPrice(double DrawingRecord::*field, const com::Bstr& text) {
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    const std::optional<double> price = ParseDrawingPrice(text.toUtf8(), call.owner().DrawingPriceAxis());
    if (!price)
        return com::E_INVALIDARG;
    return putField(field, *price);
}

com::HRESULT CDrawFeature::get_FromPrice(com::Bstr* value) {
    return getPrice(&DrawingRecord::fromPrice, value);
}

com::HRESULT CDrawFeature::put_FromPrice(const com::Bstr& value) {
    return putPrice(&DrawingRecord::fromPrice, value);
}

com::HRESULT CDrawFeature::get_ToPrice(com::Bstr* value) {
    return getPrice(&DrawingRecord::toPrice, value);
}

com::HRESULT CDrawFeature::put_ToPrice(const com::Bstr& value) {
    return putPrice(&DrawingRecord::toPrice, value);
}

com::HRESULT CDrawFeature::get_Name(com::Bstr* value) {
    if (!value)
        return com::E_POINTER;
    clear(value);
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    *value = com::Bstr::fromUtf8(call.record().Name());
    return com::S_OK;
}

// SetName may cut the text to the field's size, so the stored names before and after are compared,
// not the input. For example, 30 two-byte letters and the same text plus more both store 58 bytes,
// and the second put calls no owner method.
com::HRESULT CDrawFeature::put_Name(const com::Bstr& value) {
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    DrawingRecord& record = call.record();
    const std::string before = record.Name();
    record.SetName(value.toUtf8());
    const std::string name = record.Name();
    if (name == before)
        return com::S_OK;
    // Copied before SetDrawingCommandText for the same reason as in put_Visible. A new name
    // updates the command's text but does not repaint.
    const std::int16_t command = record.toolCommand;
    call.owner().SetDrawingCommandText(command, name);
    return com::S_OK;
}

com::HRESULT CDrawFeature::get_UserData(com::Bstr* value) {
    if (!value)
        return com::E_POINTER;
    clear(value);
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    *value = com::Bstr::fromUtf8(call.record().UserData());
    return com::S_OK;
}

// No equality check and no owner call: the user data is stored through SetUserData, cut to 255
// bytes in the tests, and never repainted.
com::HRESULT CDrawFeature::put_UserData(const com::Bstr& value) {
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    call.record().SetUserData(value.toUtf8());
    return com::S_OK;
}

// --- parameters ---------------------------------------------------------------------------------------

com::HRESULT CDrawFeature::get_ExtraBytes(SHORT* count) {
    if (!count)
        return com::E_POINTER;
    *count = 0;
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    *count = static_cast<SHORT>(call.record().extraBytes.size());
    return com::S_OK;
}

// Range checks are left to GetExtraByte, which the tests show returns E_INVALIDARG outside the
// bytes. The out byte is zeroed first, so that case leaves 0.
com::HRESULT CDrawFeature::get_ExtraByte(SHORT position, std::uint8_t* value) {
    if (!value)
        return com::E_POINTER;
    *value = 0;
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    return call.record().GetExtraByte(position, value);
}

com::HRESULT CDrawFeature::put_ExtraByte(SHORT position, std::uint8_t value) {
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    DrawingRecord& record = call.record();
    // The current byte is read first. This checks the position and lets an equal value return S_OK
    // (the code found) without a repaint.
    std::uint8_t current = 0;
    const HRESULT found = record.GetExtraByte(position, &current);
    if (com::FAILED(found) || current == value)
        return found;
    record.SetExtraByte(position, value);
    call.owner().RepaintDrawings();
    return com::S_OK;
}

// Zeroes changed first, then needs a record (E_FAIL otherwise). A drawing without parameters
// returns S_OK with changed VARIANT_FALSE and runs no dialog.
com::HRESULT CDrawFeature::ShowParametersDlg(std::intptr_t parent, VARIANT_BOOL* changed) {
    if (!changed)
        return com::E_POINTER;
    *changed = com::VARIANT_FALSE;
    Call call(*link_, drawingId_);
    if (!call)
        return com::E_FAIL;
    if (!hasParameters())
        return com::S_OK;
    // The dialog gets this object, so it may call the put methods, which repaint on their own. The
    // Call's reference keeps the owner alive even if the dialog drops every other reference. A
    // true result sets changed and repaints once more.
    if (call.owner().RunDrawingParameters(*this, parent)) {
        *changed = com::VARIANT_TRUE;
        call.owner().RepaintDrawings();
    }
    return com::S_OK;
}

}  // namespace dravik
