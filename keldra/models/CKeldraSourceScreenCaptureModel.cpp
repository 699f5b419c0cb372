/*
 * Reads and writes the screen capture filter's settings through a few templates, so that
 * transaction, broadcast and error handling are written once. The getters pass a pointer to an
 * ITorvex getter to ReadValue or ReadFlag; the setters pass a lambda with the put to Change or,
 * for the region edges, to ChangeRegion. A region edge is limited against the opposite edge the
 * filter holds at that moment. AttachFilterCallback registers the callback whose close and
 * minimise reports can end in a posted stop. Serialize stores nineteen values and loads them
 * through the same setters inside one outer transaction.
 */
#include "CKeldraSourceScreenCaptureModel.h"

#include <cstring>

#include "CArchive.h"
#include "CKeldraSourceModel.h"
#include "CKeldraStateDepository.h"
#include "CTransaction.h"
#include "CVxStringDepository.h"
#include "VxHResult.h"
#include "KeldraTextChoices.h"

namespace {
// A pointer to one of the owner's broadcasts, so that a setter can tell Change whom to inform:
// window options, capture area or capture source.
typedef void (CKeldraSourceModel::*Notification)();

// A static inside the function is built on the first call, so the texts do not depend on the order
// in which the program's global objects are constructed. The other text functions here follow the
// same pattern.
const CVxStringDepository& WindowCaptureTexts()
{
    static const CVxStringDepository texts{{0, "Capture visible area"}, {1, "Capture all area"}};
    return texts;
}

const CVxStringDepository& OnCloseTexts()
{
    static const CVxStringDepository texts{
        {0, "Stop capturing"}, {1, "Continue capturing from last source position"}, {2, "Fill with color"}};
    return texts;
}

const CVxStringDepository& OnMinimizeTexts()
{
    static const CVxStringDepository texts{{0, "Pause video feeds"},
                                           {1, "Stop capturing"},
                                           {2, "Continue capturing from last source position"},
                                           {3, "Fill with color"}};
    return texts;
}

const CVxStringDepository& OnAreaChangeTexts()
{
    static const CVxStringDepository texts{{0, "Fill using background"}, {1, "Fill with color"}};
    return texts;
}

const CVxStringDepository& CursorOptionTexts()
{
    static const CVxStringDepository texts{
        {0, "Capture actual cursor"}, {1, "Don't capture the cursor"}, {2, "Capture custom cursor"}};
    return texts;
}

// The filter's stock cursor icons are 0 to 12; 13 is the actual cursor.
const int kStockCursorCount = 13;
// Close, minimise and area-change reports.
const long kNotifyMask = NOTIFY_CLOSE | NOTIFY_MINIMIZE | NOTIFY_AREACHANGE;

// V is deduced from the getter's parameter, so long, float and enum properties share this one
// function. The HRESULT goes through VxCheck before the value is handed back, so a failed call is
// not mistaken for a setting of zero.
template <class V>
V ReadValue(const CKeldraSourceModel& owner, HRESULT (STDMETHODCALLTYPE ITorvex::*getter)(V*))
{
    V value = V();
    VxCheck((owner.GetTorvex().Get()->*getter)(&value));
    return value;
}

// VARIANT_TRUE is -1, so the flag is turned into a plain 1 or 0. Callers and Serialize can then
// treat it as an ordinary int: -1 from the filter becomes 1.
int ReadFlag(const CKeldraSourceModel& owner, HRESULT (STDMETHODCALLTYPE ITorvex::*getter)(VARIANT_BOOL*))
{
    return ReadValue(owner, getter) != VARIANT_FALSE ? 1 : 0;
}

// One change of the filter: a transaction around the put, the broadcast on every path (before
// the transaction closes), then the failure, if any, goes on.
template <class Put>
void Change(CKeldraSourceModel& owner, Notification notify, Put put)
{
    // Declared before the transaction and so released after it: locals are destroyed in reverse
    // order, and the transaction still has a live filter when it closes.
    RefPtr<ITorvex> torvex = owner.GetTorvex();
    CTransaction transaction(torvex.Get());
    try
    {
        // The put does its own VxCheck. The failure has to arrive here as an exception, because a
        // returned HRESULT would be lost.
        put(torvex.Get());
    }
    catch (...)
    {
        (owner.*notify)();
        throw;
    }
    (owner.*notify)();
}

// A region edge: as a change, but a failed call of the filter is passed over.
template <class Put>
void ChangeRegion(CKeldraSourceModel& owner, Put put)
{
    // Change has already sent its broadcast when the exception arrives here, so listeners read the
    // edge again even after a failed put. Exceptions other than CVxHRFailedException still reach
    // the caller.
    try
    {
        Change(owner, &CKeldraSourceModel::NotifyFilterAreaChanged, put);
    }
    catch (const CVxHRFailedException&)
    {
        // The edge stays where the filter has it.
    }
}

} // namespace

// The owner is kept as a plain pointer and no reference is taken, so it must live as long as this
// model is used. The depository is the last member to be built, so the owner pointer and the
// callback are already in place when it receives this object.
CKeldraSourceScreenCaptureModel::CKeldraSourceScreenCaptureModel(CKeldraSourceModel* pOwner)
    : m_pOwner(pOwner), m_depository(new CKeldraStateDepository(this))
{
}

// Defaulted here and not in the header, because the header only forward-declares
// CKeldraStateDepository and releasing the RefPtr needs the full type. It is private, so the
// object cannot live on the stack or be deleted from outside.
CKeldraSourceScreenCaptureModel::~CKeldraSourceScreenCaptureModel() = default;

int CKeldraSourceScreenCaptureModel::GetWindowCaptureOption() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_WindowCaptureOption);
}

int CKeldraSourceScreenCaptureModel::GetOnSourceClose() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_OnSourceClose);
}

int CKeldraSourceScreenCaptureModel::GetOnSourceMinimize() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_OnSourceMinimize);
}

int CKeldraSourceScreenCaptureModel::GetOnSourceAreaChange() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_OnSourceAreaChange);
}

int CKeldraSourceScreenCaptureModel::GetCursorIcon() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_CursorIcon);
}

int CKeldraSourceScreenCaptureModel::GetShowCursor() const
{
    return ReadFlag(*m_pOwner, &ITorvex::get_ShowCursor);
}

int CKeldraSourceScreenCaptureModel::GetTrackWindow() const
{
    return ReadFlag(*m_pOwner, &ITorvex::get_TrackWindow);
}

// The filter call behind this is the one for the cursor picture; CURSOR_ACTUAL is one of its
// values. The answer therefore says nothing about whether the cursor is shown, which GetShowCursor
// tells.
BOOL CKeldraSourceScreenCaptureModel::IsActualCursor() const
{
    return GetCursorIcon() == CURSOR_ACTUAL;
}

COLORREF CKeldraSourceScreenCaptureModel::GetFillColor() const
{
    return static_cast<COLORREF>(ReadValue(*m_pOwner, &ITorvex::get_FillColor));
}

float CKeldraSourceScreenCaptureModel::GetCaptureFrameRate() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_CaptureFrameRate);
}

int CKeldraSourceScreenCaptureModel::GetEnableRegion() const
{
    return ReadFlag(*m_pOwner, &ITorvex::get_EnableRegion);
}

int CKeldraSourceScreenCaptureModel::GetShowPanWindow() const
{
    return ReadFlag(*m_pOwner, &ITorvex::get_ShowPanWindow);
}

int CKeldraSourceScreenCaptureModel::GetShowCrossLines() const
{
    return ReadFlag(*m_pOwner, &ITorvex::get_ShowCrossLines);
}

int CKeldraSourceScreenCaptureModel::GetShowWHInfo() const
{
    return ReadFlag(*m_pOwner, &ITorvex::get_ShowWHInfo);
}

int CKeldraSourceScreenCaptureModel::GetShowXYPosInfo() const
{
    return ReadFlag(*m_pOwner, &ITorvex::get_ShowXYPosInfo);
}

int CKeldraSourceScreenCaptureModel::GetRegionLeft() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_RegionLeft);
}

int CKeldraSourceScreenCaptureModel::GetRegionRight() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_RegionRight);
}

int CKeldraSourceScreenCaptureModel::GetRegionTop() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_RegionTop);
}

int CKeldraSourceScreenCaptureModel::GetRegionBottom() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_RegionBottom);
}

int CKeldraSourceScreenCaptureModel::GetSourceWidth() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_SourceWidth);
}

int CKeldraSourceScreenCaptureModel::GetSourceHeight() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_SourceHeight);
}

int CKeldraSourceScreenCaptureModel::GetCaptureSource() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_CaptureSource);
}

int CKeldraSourceScreenCaptureModel::GetSourceWindowHandle() const
{
    return ReadValue(*m_pOwner, &ITorvex::get_SourceWindowHandle);
}

// The right edge lies just outside the region, so the width is a plain difference: edges 100 and
// 740 give 640. With the region off, the edges are ignored and the whole source counts. Each part
// is a separate call to the filter, not one snapshot.
int CKeldraSourceScreenCaptureModel::GetCaptureWidth() const
{
    return GetEnableRegion() ? GetRegionRight() - GetRegionLeft() : GetSourceWidth();
}

int CKeldraSourceScreenCaptureModel::GetCaptureHeight() const
{
    return GetEnableRegion() ? GetRegionBottom() - GetRegionTop() : GetSourceHeight();
}

BOOL CKeldraSourceScreenCaptureModel::IsEntireScreenSource() const
{
    return GetCaptureSource() == CAPTURE_FULLSCREEN;
}

BOOL CKeldraSourceScreenCaptureModel::IsActiveWindowSource() const
{
    return GetCaptureSource() == CAPTURE_ACTIVEWINDOW;
}

BOOL CKeldraSourceScreenCaptureModel::IsActiveClientSource() const
{
    return GetCaptureSource() == CAPTURE_ACTIVECLIENT;
}

BOOL CKeldraSourceScreenCaptureModel::IsSelectedWindowSource() const
{
    return GetCaptureSource() == CAPTURE_SELECTEDWINDOW;
}

// The desktop area is no capture source of its own: it is the full screen with the region switched
// on. IsEntireScreenSource is true for it as well, so code that must tell the two apart has to ask
// here.
BOOL CKeldraSourceScreenCaptureModel::IsDesktopAreaSource() const
{
    return GetEnableRegion() && IsEntireScreenSource();
}

// Visibility is tested first, because a hidden cursor still has a picture in the filter. With the
// cursor hidden and picture 13 set, the answer is NoCursor, not ActualCursor.
int CKeldraSourceScreenCaptureModel::GetCursorOption() const
{
    if (!GetShowCursor())
    {
        return NoCursor;
    }
    return IsActualCursor() ? ActualCursor : CustomCursor;
}

// The int is cast to the filter's enum without a range test here. If the filter refuses the value,
// the failed HRESULT reaches the caller through VxCheck, after the broadcast. The next three
// setters work the same way.
void CKeldraSourceScreenCaptureModel::SetWindowCaptureOption(int option)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged, [&](ITorvex* pTorvex) {
        VxCheck(pTorvex->put_WindowCaptureOption(static_cast<WindowCaptureOptionConstants>(option)));
    });
}

void CKeldraSourceScreenCaptureModel::SetOnSourceClose(int option)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_OnSourceClose(static_cast<SourceCloseConstants>(option))); });
}

void CKeldraSourceScreenCaptureModel::SetOnSourceMinimize(int option)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged, [&](ITorvex* pTorvex) {
        VxCheck(pTorvex->put_OnSourceMinimize(static_cast<SourceMinimizeConstants>(option)));
    });
}

void CKeldraSourceScreenCaptureModel::SetOnSourceAreaChange(int option)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged, [&](ITorvex* pTorvex) {
        VxCheck(pTorvex->put_OnSourceAreaChange(static_cast<SourceAreaChangeConstants>(option)));
    });
}

void CKeldraSourceScreenCaptureModel::SetCursorIcon(int icon)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_CursorIcon(static_cast<CursorIconConstants>(icon))); });
}

void CKeldraSourceScreenCaptureModel::SetShowCursor(BOOL show)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_ShowCursor(VxVariantBool(show))); });
}

void CKeldraSourceScreenCaptureModel::SetTrackWindow(BOOL track)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_TrackWindow(VxVariantBool(track))); });
}

// Switching off writes the arrow, whatever picture was set before: with picture 5 in use, FALSE
// replaces it by the arrow. A caller that wants a certain custom picture must call SetCursorIcon
// afterwards.
void CKeldraSourceScreenCaptureModel::SetActualCursor(BOOL actual)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_CursorIcon(actual ? CURSOR_ACTUAL : CURSOR_ARROW)); });
}

void CKeldraSourceScreenCaptureModel::SetFillColor(COLORREF color)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_FillColor(static_cast<long>(color))); });
}

void CKeldraSourceScreenCaptureModel::SetCaptureFrameRate(float rate)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterWindowOptionsChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_CaptureFrameRate(rate)); });
}

// From here on the setters broadcast a change of the area, not of the window options. Unlike the
// region edges below, a failed put of these flags is passed on to the caller.
void CKeldraSourceScreenCaptureModel::SetEnableRegion(BOOL enable)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterAreaChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_EnableRegion(VxVariantBool(enable))); });
}

void CKeldraSourceScreenCaptureModel::SetShowPanWindow(BOOL show)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterAreaChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_ShowPanWindow(VxVariantBool(show))); });
}

void CKeldraSourceScreenCaptureModel::SetShowCrossLines(BOOL show)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterAreaChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_ShowCrossLines(VxVariantBool(show))); });
}

void CKeldraSourceScreenCaptureModel::SetShowWHInfo(BOOL show)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterAreaChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_ShowWHInfo(VxVariantBool(show))); });
}

void CKeldraSourceScreenCaptureModel::SetShowXYPosInfo(BOOL show)
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterAreaChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_ShowXYPosInfo(VxVariantBool(show))); });
}

// The right edge is read inside the transaction, and the left edge is kept at least one pixel
// before it, then at zero or above. With right at 500, an x of 600 becomes 499 and an x of -20
// becomes 0.
void CKeldraSourceScreenCaptureModel::SetRegionLeft(int x)
{
    ChangeRegion(*m_pOwner, [&](ITorvex* pTorvex) {
        long right = 0;
        VxCheck(pTorvex->get_RegionRight(&right));
        long left = x >= right ? right - 1 : x;
        VxCheck(pTorvex->put_RegionLeft(left < 0 ? 0 : left));
    });
}

// The edge is first pushed to at least one pixel beyond the left one, then cut to the source
// width; the width comes last and so wins. With left at 100 and a width of 1920, an x of 50
// becomes 101 and an x of 2000 becomes 1920.
void CKeldraSourceScreenCaptureModel::SetRegionRight(int x)
{
    ChangeRegion(*m_pOwner, [&](ITorvex* pTorvex) {
        long left = 0;
        long width = 0;
        VxCheck(pTorvex->get_RegionLeft(&left));
        VxCheck(pTorvex->get_SourceWidth(&width));
        long right = left >= x ? left + 1 : x;
        VxCheck(pTorvex->put_RegionRight(right > width ? width : right));
    });
}

// The vertical twin of SetRegionLeft: with bottom at 400, a y of 450 becomes 399, and a negative y
// becomes 0.
void CKeldraSourceScreenCaptureModel::SetRegionTop(int y)
{
    ChangeRegion(*m_pOwner, [&](ITorvex* pTorvex) {
        long bottom = 0;
        VxCheck(pTorvex->get_RegionBottom(&bottom));
        long top = y >= bottom ? bottom - 1 : y;
        VxCheck(pTorvex->put_RegionTop(top < 0 ? 0 : top));
    });
}

// The vertical twin of SetRegionRight: with top at 300 and a source height of 1080, a y of 300
// becomes 301 and a y of 1200 becomes 1080.
void CKeldraSourceScreenCaptureModel::SetRegionBottom(int y)
{
    ChangeRegion(*m_pOwner, [&](ITorvex* pTorvex) {
        long top = 0;
        long height = 0;
        VxCheck(pTorvex->get_RegionTop(&top));
        VxCheck(pTorvex->get_SourceHeight(&height));
        long bottom = top >= y ? top + 1 : y;
        VxCheck(pTorvex->put_RegionBottom(bottom > height ? height : bottom));
    });
}

void CKeldraSourceScreenCaptureModel::SetRegion(const RECT& region)
{
    SetRegionLeft(region.left);
    SetRegionRight(region.right);
    SetRegionTop(region.top);
    SetRegionBottom(region.bottom);
}

void CKeldraSourceScreenCaptureModel::SelectEntireScreenSource()
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterCaptureSourceChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_CaptureSource(CAPTURE_FULLSCREEN)); });
}

void CKeldraSourceScreenCaptureModel::SelectActiveWindowSource()
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterCaptureSourceChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_CaptureSource(CAPTURE_ACTIVEWINDOW)); });
}

void CKeldraSourceScreenCaptureModel::SelectActiveClientSource()
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterCaptureSourceChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->put_CaptureSource(CAPTURE_ACTIVECLIENT)); });
}

// No capture source is written here; the choice is left to the filter's own tool. The broadcast
// follows when the call returns, so listeners then ask the filter for the source it has.
void CKeldraSourceScreenCaptureModel::SelectWindowTool()
{
    Change(*m_pOwner, &CKeldraSourceModel::NotifyFilterCaptureSourceChanged,
           [&](ITorvex* pTorvex) { VxCheck(pTorvex->SelectWindowTool()); });
}

// Written out instead of using Change, because several puts and the region tool belong to one
// transaction. The transaction stays open while the tool runs, and the edge setters open their own
// transactions inside it.
void CKeldraSourceScreenCaptureModel::SelectDesktopAreaSource()
{
    RefPtr<ITorvex> torvex = m_pOwner->GetTorvex();
    CTransaction transaction(torvex.Get());
    VxCheck(torvex->put_CaptureSource(CAPTURE_FULLSCREEN));
    VxCheck(torvex->put_EnableRegion(VARIANT_TRUE));
    // Cleared before the tool runs, so that a region left by an earlier run cannot be taken for
    // the result of this one.
    m_callback.ClearRegion();
    VxCheck(torvex->SelectRegionTool());
    SetRegion(m_callback.GetRegion());
    m_pOwner->NotifyFilterCaptureSourceChanged();
}

// Each case is two separate changes, so listeners hear two broadcasts. The order keeps a wrong
// picture off the screen: the picture is set before the cursor is shown, and the cursor is hidden
// before the picture goes back to the arrow.
void CKeldraSourceScreenCaptureModel::SetCursorOption(int option)
{
    switch (option)
    {
    case ActualCursor:
        SetActualCursor(TRUE);
        SetShowCursor(TRUE);
        break;
    case NoCursor:
        SetShowCursor(FALSE);
        SetActualCursor(FALSE);
        break;
    // The custom choice starts from the arrow; the picture itself is picked afterwards with
    // SetCursorIcon.
    case CustomCursor:
        SetActualCursor(FALSE);
        SetShowCursor(TRUE);
        break;
    // Reached before any setter has run, so an unknown option leaves the filter as it was.
    default:
        throw CVxException("");
    }
}

void CKeldraSourceScreenCaptureModel::FillWindowCaptureChoices(IVxEnumeration<long>& choices)
{
    FillChoicesFromTexts(choices, WindowCaptureTexts());
}

void CKeldraSourceScreenCaptureModel::FillOnCloseChoices(IVxEnumeration<long>& choices)
{
    FillChoicesFromTexts(choices, OnCloseTexts());
}

void CKeldraSourceScreenCaptureModel::FillOnMinimizeChoices(IVxEnumeration<long>& choices)
{
    FillChoicesFromTexts(choices, OnMinimizeTexts());
}

void CKeldraSourceScreenCaptureModel::FillOnAreaChangedChoices(IVxEnumeration<long>& choices)
{
    FillChoicesFromTexts(choices, OnAreaChangeTexts());
}

// The loop needs the CursorOption values to stay consecutive, and each of them needs an entry with
// the same number in CursorOptionTexts.
void CKeldraSourceScreenCaptureModel::FillCursorOptionChoices(IVxEnumeration<long>& choices)
{
    choices.RemoveAll();
    for (long option = ActualCursor; option <= CustomCursor; ++option)
    {
        choices.Add(option, CursorOptionTexts().GetString(static_cast<int>(option)));
    }
}

// The old entries go first, so with a hidden or actual cursor the list ends up empty and not
// stale. Otherwise it holds icons 0 to 12. All entries carry the same text, so the icon number is
// what tells them apart.
void CKeldraSourceScreenCaptureModel::FillCustomCursorChoices(IVxEnumeration<long>& choices)
{
    choices.RemoveAll();
    if (!GetShowCursor() || IsActualCursor())
    {
        return;
    }
    for (long icon = 0; icon < kStockCursorCount; ++icon)
    {
        choices.Add(icon, "<empty>");
    }
}

// The listener is set before the filter gets the callback, so that the first report already finds
// it. The filter receives the address of a member, so this model must stay alive while the filter
// can still call. Window tracking is switched on at every attach, and a later load writes the
// stored flag over it.
void CKeldraSourceScreenCaptureModel::AttachFilterCallback()
{
    m_callback.SetListener(this);
    RefPtr<ITorvex> torvex = m_pOwner->GetTorvex();
    VxCheck(torvex->SetCallbackObject(&m_callback, NULL));
    VxCheck(torvex->put_NotifyCallback(kNotifyMask));
    SetTrackWindow(TRUE);
}

RefPtr<CKeldraStateDepository> CKeldraSourceScreenCaptureModel::GetStateDepository() const
{
    return m_depository;
}

// The stop is posted and not made here, because a graph stopped from its own streaming thread can
// end up waiting for itself. With another close option, or when no capture is running, the report
// has no effect here. No exception may leave this method, since its caller is the filter.
void CKeldraSourceScreenCaptureModel::OnSourceWindowClosed()
{
    try
    {
        if (GetOnSourceClose() == CLOSE_STOP_CAPTURING && m_pOwner->GetCaptureState() == CKeldraSourceModel::Capturing)
        {
            m_pOwner->PostDelayedStop();
        }
    }
    catch (...)
    {
        // The filter's streaming thread goes on; the capture just keeps running.
    }
}

// Works as OnSourceWindowClosed does, but against the minimise option. Only the stop choice is
// acted on; for the pause, continue and fill choices this method does nothing.
void CKeldraSourceScreenCaptureModel::OnSourceWindowMinimized()
{
    try
    {
        if (GetOnSourceMinimize() == MINIMIZE_STOP_CAPTURING &&
            m_pOwner->GetCaptureState() == CKeldraSourceModel::Capturing)
        {
            m_pOwner->PostDelayedStop();
        }
    }
    catch (...)
    {
        // The filter's streaming thread goes on; the capture just keeps running.
    }
}

// The stored form is nineteen 32-bit values without names or a count. The order of writing and the
// indexes used for loading must therefore change together.
void CKeldraSourceScreenCaptureModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The rate is stored as its bit pattern, so that loading can read all nineteen values as
        // ints. A rate of 10.0 is stored as 0x41200000.
        const float rate = GetCaptureFrameRate();
        std::uint32_t rateBits = 0;
        std::memcpy(&rateBits, &rate, sizeof(rateBits));
        ar << GetWindowCaptureOption() << GetOnSourceClose() << GetOnSourceMinimize() << GetOnSourceAreaChange();
        ar << GetCursorIcon() << GetShowCursor() << GetTrackWindow() << static_cast<int>(IsActualCursor() ? 1 : 0);
        ar << static_cast<std::uint32_t>(GetFillColor()) << rateBits;
        ar << GetEnableRegion() << GetShowPanWindow() << GetShowCrossLines() << GetShowWHInfo() << GetShowXYPosInfo();
        ar << GetRegionLeft() << GetRegionRight() << GetRegionTop() << GetRegionBottom();
        return;
    }
    // All values are read before the first one is set, so an archive that fails midway leaves the
    // filter untouched. Slots 0 to 3 are the window options, 4 to 7 the cursor and tracking, 8 the
    // colour, 9 the rate, 10 to 14 the region flags and 15 to 18 the edges.
    int values[19] = {};
    for (int& value : values)
    {
        ar >> value;
    }
    float rate = 0.0f;
    // The bits are copied, not converted: converting the stored 0x41200000 as a number would give
    // a rate of about 1.09 billion instead of 10.0.
    std::memcpy(&rate, &values[9], sizeof(rate));
    // The values go in as one batch: a connected filter reconnects once for all of them, not
    // once per value (with the preview running each reconnection restarts its graph).
    RefPtr<ITorvex> torvex = m_pOwner->GetTorvex();
    // The batch joins only the work of the filter. The setters below still send their broadcasts
    // one by one, while the batch is open.
    CTransaction batch(torvex.Get());
    SetWindowCaptureOption(values[0]);
    SetOnSourceClose(values[1]);
    SetOnSourceMinimize(values[2]);
    SetOnSourceAreaChange(values[3]);
    // The actual-cursor flag goes in before the cursor picture: switched off it writes the arrow
    // picture, which would replace a custom picture stored with it. The picture stored is the
    // one the filter showed, and the flag was read from that same picture.
    SetActualCursor(values[7]);
    // With picture 5 and flag 0 stored, the line above writes the arrow and this one puts 5 in its
    // place.
    SetCursorIcon(values[4]);
    SetShowCursor(values[5]);
    SetTrackWindow(values[6]);
    SetFillColor(static_cast<COLORREF>(values[8]));
    SetCaptureFrameRate(rate);
    SetEnableRegion(values[10]);
    SetShowPanWindow(values[11]);
    SetShowCrossLines(values[12]);
    SetShowWHInfo(values[13]);
    SetShowXYPosInfo(values[14]);
    // The edges pass through the same limits as edges set by the user. A failed put of an edge
    // does not end the load, whereas a failure of one of the settings above does.
    SetRegionLeft(values[15]);
    SetRegionRight(values[16]);
    SetRegionTop(values[17]);
    SetRegionBottom(values[18]);
}
