/*
 * Shows the capture filter's settings in a property page and writes the edited ones back. The page
 * works on three states: the filter itself, m_InstantScrCapAttrib with the values being edited,
 * and m_OldScrCapAttrib with the values to return to. OnActivate fills the first copy from the
 * filter, the message handlers change it and mark the page dirty, and OnApplyChanges sends it back
 * in one batch; OnDisconnect restores the old copy if changes are still pending. m_bIsInitialized
 * and m_bChange keep the page's own writes to its controls from being taken for user edits.
 */
#include "CScrCapProperties.h"

#include <new>
#include <stdio.h>
#include <stdlib.h>

#include "CScrCapPin.h"
#include "RegionOrder.h"
#include "StoredSettings.h"
#include "WindowGeometry.h"
#include "resource.h"

namespace {

// OnCommand casts the selected index of these lists straight to the matching constant, and
// SelectLists does the reverse. The order of the texts must therefore follow the constant values.
const char* const kSources[] = {"Full Screen", "Active Window", "Active Client", "Window"};
const char* const kOnClose[] = {"Stop capturing", "Continue from last position", "Fill with solid color"};
const char* const kOnMinimize[] = {"Puse capturing", "Stop capturing", "Continue from last position",
                                   "Fill with solid color"};
const char* const kOnAreaChange[] = {"Capture other window", "Fill uncovered area"};
const char* const kCaptureOption[] = {"Capture visible area", "Capture all area"};
// The position here is at once the list index, the image index and the CursorIcon value, so all
// three shift if an entry is moved.
const LPCTSTR kStockCursors[] = {IDC_ARROW,    IDC_IBEAM,       IDC_WAIT,   IDC_CROSS,  IDC_UPARROW,
                                 IDC_SIZENWSE, IDC_SIZENESW,    IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL,
                                 IDC_NO,       IDC_APPSTARTING, IDC_HELP};
const int kStockCursorCount = sizeof(kStockCursors) / sizeof(kStockCursors[0]);

BOOL FlagOf(VARIANT_BOOL v)
{
    return v == VARIANT_TRUE ? 1 : 0;
}
VARIANT_BOOL ToVariant(BOOL b)
{
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}

LONG Clamp(LONG v, LONG lo, LONG hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The filter behind the page's ITorvex, when the page is connected to our own filter.
CScrCapPin* PinOf(ITorvex* pTorvex)
{
    // The cast has no run-time check. It relies on OnConnect, which keeps an ITorvex only from an
    // object whose class is CLSID_Torvex.
    return static_cast<CScrCapPin*>(pTorvex);
}

} // namespace

CUnknown* CALLBACK CScrCapProperties::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CScrCapProperties* pPage = new (std::nothrow) CScrCapProperties(pUnk);
    // The nothrow form of new returns null instead of throwing, so the failure has to be reported
    // through phr.
    if (pPage == NULL)
        *phr = E_OUTOFMEMORY;
    return pPage;
}

CScrCapProperties::CScrCapProperties(LPUNKNOWN pUnk)
    : CBasePropertyPage(TEXT("Kova Screen Capture Property Page"), pUnk, IDD_SCRCAP_PROPERTIES, IDS_PROPERTIES_TITLE),
      m_InstantScrCapAttrib(), m_bIsInitialized(FALSE), m_pITorvex(NULL), m_OldScrCapAttrib(),
      m_bCaptureSourceUpdated(TRUE), m_bGetCursorInfoFun(FALSE), m_hImgList(NULL), m_bChange(FALSE), m_CallbackData(),
      m_szSavedInfo()
{
    const int cx = GetSystemMetrics(SM_CXCURSOR);
    const int cy = GetSystemMetrics(SM_CYCURSOR);
    // One image per stock cursor, in table order. If the list cannot be created the page still
    // works, as the later uses accept a null handle.
    m_hImgList = ImageList_Create(cx, cy, ILC_COLOR4 | ILC_MASK, kStockCursorCount, 0);
    if (m_hImgList != NULL)
    {
        ImageList_SetBkColor(m_hImgList, RGB(255, 255, 255));
        for (int i = 0; i < kStockCursorCount; ++i)
            ImageList_AddIcon(m_hImgList, LoadCursor(NULL, kStockCursors[i]));
    }
    // The cursor list is an extended combo box, whose class must be registered before the dialog
    // that holds it is created.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_USEREX_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    HMODULE hUser = GetModuleHandleA("USER32.DLL");
    // Looked up at run time; where the function is missing, the page disables the actual cursor
    // choice and OnActivate falls back to the arrow.
    m_bGetCursorInfoFun = hUser != NULL && GetProcAddress(hUser, "GetCursorInfo") != NULL;
}

CScrCapProperties::~CScrCapProperties()
{
    if (m_hImgList != NULL)
        ImageList_Destroy(m_hImgList);
    // Covers a page destroyed while still connected. OnDisconnect sets the pointer to null after
    // its own Release, so the reference is not dropped twice.
    if (m_pITorvex != NULL)
        m_pITorvex->Release();
}

HRESULT CScrCapProperties::OnConnect(IUnknown* pUnknown)
{
    CheckPointer(pUnknown, E_POINTER);
    // The page reaches the capture pin itself (for the region tool): only our own filter.
    IPersist* pPersist = NULL;
    // Starting from CLSID_NULL makes an object without IPersist, or one whose GetClassID fails,
    // fail the comparison below like any foreign filter.
    CLSID clsid = CLSID_NULL;
    if (SUCCEEDED(pUnknown->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&pPersist))))
    {
        pPersist->GetClassID(&clsid);
        pPersist->Release();
    }
    // S_FALSE is a success code, so the page can still be shown without a filter. m_pITorvex then
    // stays null, which is why OnActivate, OnApplyChanges and the WM_COMMAND branch test it.
    if (clsid != CLSID_Torvex || FAILED(pUnknown->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(&m_pITorvex))))
        return S_FALSE;
    return S_OK;
}

HRESULT CScrCapProperties::OnDisconnect()
{
    // Still dirty means the edits were never applied. Some handlers have already written to the
    // filter by then, such as OnWindowData, so the old values are sent back and not merely
    // forgotten.
    if (m_bDirty)
    {
        m_InstantScrCapAttrib = m_OldScrCapAttrib;
        if (m_pITorvex != NULL)
            SetScrCap_Attributes(m_InstantScrCapAttrib);
    }
    if (m_pITorvex == NULL)
        return E_UNEXPECTED;
    // The filter's callback object belongs to its client (the main program): it stays.
    m_pITorvex->Release();
    m_pITorvex = NULL;
    return S_OK;
}

// Reads the filter's settings one by one into pA. m_pITorvex must not be null, and only the result
// of the last getter is returned.
HRESULT CScrCapProperties::GetScrCap_Attributes(SCRCAP_ATTRIBUTES* pA)
{
    ITorvex* t = m_pITorvex;
    VARIANT_BOOL v = VARIANT_FALSE;
    t->get_RegionLeft(&pA->lLeft);
    t->get_RegionTop(&pA->lTop);
    t->get_RegionRight(&pA->lRight);
    t->get_RegionBottom(&pA->lBottom);
    t->get_CursorIcon(&pA->CursorIcon);
    t->get_CaptureFrameRate(&pA->fFrameRate);
    t->get_EnableRegion(&v);
    pA->bEnableRgn = FlagOf(v);
    t->get_ShowCursor(&v);
    pA->bShowCursor = FlagOf(v);
    t->get_ShowPanWindow(&v);
    pA->bShowPanWindow = FlagOf(v);
    t->get_ShowCrossLines(&v);
    pA->bShowCrossLines = FlagOf(v);
    t->get_ShowXYPosInfo(&v);
    pA->bShowXYPosInfo = FlagOf(v);
    t->get_ShowWHInfo(&v);
    pA->bShowWHInfo = FlagOf(v);
    t->get_TrackWindow(&v);
    pA->bTrackWindow = FlagOf(v);
    // The getter wants a long while the field is a COLORREF, so the colour passes through a local.
    long fill = 0;
    t->get_FillColor(&fill);
    pA->crFillColor = static_cast<COLORREF>(fill);
    t->get_OnSourceClose(&pA->OnSourceClose);
    t->get_OnSourceMinimize(&pA->OnSourceMinimize);
    t->get_OnSourceAreaChange(&pA->OnSourceAreaChange);
    t->get_WindowCaptureOption(&pA->WndCapOption);
    t->get_SourceWidth(&pA->lSourceWidth);
    t->get_SourceHeight(&pA->lSourceHeight);
    t->get_CaptureSource(&pA->CaptSource);
    return t->get_SourceWindowHandle(&pA->lWndHandle);
}

HRESULT CScrCapProperties::SetScrCap_Attributes(const SCRCAP_ATTRIBUTES& a)
{
    ITorvex* t = m_pITorvex;
    // Opens the batch, so that the header is rebuilt and the graph reconnected once at the end
    // instead of after single settings.
    t->ChangeSettings(VARIANT_TRUE);
    t->put_WindowCaptureOption(a.WndCapOption);
    // The source goes before the region, since either call resets the region to the whole source.
    // A window dropped by the finder is sent by its handle; in the other case the filter resolves
    // the source itself.
    if (m_bCaptureSourceUpdated)
        t->put_CaptureSource(a.CaptSource);
    else
        t->put_SourceWindowHandle(a.lWndHandle);
    t->put_CaptureFrameRate(a.fFrameRate);
    t->put_CursorIcon(a.CursorIcon);
    t->put_ShowCursor(ToVariant(a.bShowCursor));
    t->put_ShowCrossLines(ToVariant(a.bShowCrossLines));
    t->put_ShowXYPosInfo(ToVariant(a.bShowXYPosInfo));
    t->put_ShowWHInfo(ToVariant(a.bShowWHInfo));
    t->put_ShowPanWindow(ToVariant(a.bShowPanWindow));
    // In an order that accepts a region wholly left of or above the one the filter holds.
    PutRegionOrdered(t, a.lLeft, a.lTop, a.lRight, a.lBottom);
    t->put_EnableRegion(ToVariant(a.bEnableRgn));
    t->put_TrackWindow(ToVariant(a.bTrackWindow));
    t->put_OnSourceClose(a.OnSourceClose);
    t->put_OnSourceMinimize(a.OnSourceMinimize);
    t->put_OnSourceAreaChange(a.OnSourceAreaChange);
    t->put_FillColor(static_cast<long>(a.crFillColor));
    // Closes the batch; without this call the pin's m_bDisableFillBuffer flag would stay set.
    t->ChangeSettings(VARIANT_FALSE);
    return S_OK;
}

void CScrCapProperties::SetText(int id, const char* pszText)
{
    SetDlgItemTextA(m_Dlg, id, pszText);
}

void CScrCapProperties::FillLists()
{
    struct
    {
        int id;
        const char* const* items;
        int count;
    } lists[] = {
        {IDC_SOURCE_LIST, kSources, 4},          {IDC_ON_CLOSE, kOnClose, 3},
        {IDC_ON_MINIMIZE, kOnMinimize, 4},       {IDC_ON_AREA_CHANGE, kOnAreaChange, 2},
        {IDC_CAPTURE_OPTION, kCaptureOption, 2},
    };
    for (const auto& list : lists)
    {
        // The page can be activated more than once, and without the reset each activation would
        // add the entries again.
        SendDlgItemMessageA(m_Dlg, list.id, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < list.count; ++i)
            SendDlgItemMessageA(m_Dlg, list.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.items[i]));
    }
    HWND hCursorList = GetDlgItem(m_Dlg, IDC_CURSOR_LIST);
    SendMessageA(hCursorList, CB_RESETCONTENT, 0, 0);
    SendMessageA(hCursorList, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hImgList));
    for (int i = 0; i < kStockCursorCount; ++i)
    {
        COMBOBOXEXITEMA item;
        ZeroMemory(&item, sizeof item);
        // The entries carry a picture and no text, so only the image fields are marked as valid.
        item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = i;
        item.iImage = item.iSelectedImage = i;
        SendMessageA(hCursorList, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void CScrCapProperties::SelectLists()
{
    const SCRCAP_ATTRIBUTES& a = m_InstantScrCapAttrib;
    SendDlgItemMessageA(m_Dlg, IDC_SOURCE_LIST, CB_SETCURSEL, a.CaptSource, 0);
    SendDlgItemMessageA(m_Dlg, IDC_ON_CLOSE, CB_SETCURSEL, a.OnSourceClose, 0);
    SendDlgItemMessageA(m_Dlg, IDC_ON_MINIMIZE, CB_SETCURSEL, a.OnSourceMinimize, 0);
    SendDlgItemMessageA(m_Dlg, IDC_ON_AREA_CHANGE, CB_SETCURSEL, a.OnSourceAreaChange, 0);
    SendDlgItemMessageA(m_Dlg, IDC_CAPTURE_OPTION, CB_SETCURSEL, a.WndCapOption, 0);
    // A value above CURSOR_HELP has no entry in the list, so the first one is shown in its place.
    const int cursor = a.CursorIcon <= CURSOR_HELP ? a.CursorIcon : 0;
    SendDlgItemMessageA(m_Dlg, IDC_CURSOR_LIST, CB_SETCURSEL, cursor, 0);
}

void CScrCapProperties::SetChecks()
{
    const SCRCAP_ATTRIBUTES& a = m_InstantScrCapAttrib;
    CheckDlgButton(m_Dlg, IDC_SHOW_CURSOR, a.bShowCursor ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_Dlg, IDC_ACTUAL_CURSOR, a.CursorIcon == CURSOR_ACTUAL ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_Dlg, IDC_ENABLE_REGION, a.bEnableRgn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_Dlg, IDC_SHOW_PAN, a.bShowPanWindow ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_Dlg, IDC_SHOW_CROSS, a.bShowCrossLines ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_Dlg, IDC_SHOW_XY, a.bShowXYPosInfo ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_Dlg, IDC_SHOW_WH, a.bShowWHInfo ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_Dlg, IDC_TRACK_WINDOW, a.bTrackWindow ? BST_CHECKED : BST_UNCHECKED);
}

void CScrCapProperties::WriteFrameRate()
{
    char text[32];
    snprintf(text, sizeof text, "%2.2f", static_cast<double>(m_InstantScrCapAttrib.fFrameRate));
    // Setting the text sends EN_CHANGE before the call returns. While m_bChange is set, OnCommand
    // ignores it, so the rounded text does not overwrite the stored rate: 29.976 is shown as 29.98
    // but kept in full.
    m_bChange = TRUE;
    SetText(IDC_FRAME_RATE, text);
    m_bChange = FALSE;
}

void CScrCapProperties::WriteEdges()
{
    const LONG edges[4] = {m_InstantScrCapAttrib.lLeft, m_InstantScrCapAttrib.lTop, m_InstantScrCapAttrib.lRight,
                           m_InstantScrCapAttrib.lBottom};
    const int ids[4] = {IDC_LEFT, IDC_TOP, IDC_RIGHT, IDC_BOTTOM};
    // As in WriteFrameRate, the flag hides the edit messages. Without it the first field written
    // would be clamped against its neighbours and written again.
    m_bChange = TRUE;
    for (int i = 0; i < 4; ++i)
        SetDlgItemInt(m_Dlg, ids[i], static_cast<UINT>(edges[i]), TRUE);
    m_bChange = FALSE;
}

void CScrCapProperties::CreateFinderControl()
{
    HWND hPlace = GetDlgItem(m_Dlg, IDC_FINDER_PLACE);
    // Used as it stands when the dialog has no placeholder control: a 32 by 32 finder in the top
    // left corner.
    RECT rc = {0, 0, 32, 32};
    if (hPlace != NULL)
    {
        GetWindowRect(hPlace, &rc);
        // Both corners go from screen to dialog coordinates in one call, because the finder is
        // created as a child of the dialog.
        MapWindowPoints(HWND_DESKTOP, m_Dlg, reinterpret_cast<POINT*>(&rc), 2);
    }
    const POINT pos = {rc.left, rc.top};
    const SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    m_CapToolWnd.Create(m_Dlg, pos, size);
    m_CapToolWnd.SetCaptureMode(m_InstantScrCapAttrib.WndCapOption == CAPTUREOPTION_VISIBLE_WINDOW);
    ShowWindow(m_CapToolWnd.GetHwnd(), SW_SHOW);
}

HRESULT CScrCapProperties::OnActivate()
{
    if (m_pITorvex == NULL)
        return S_FALSE;
    GetScrCap_Attributes(&m_InstantScrCapAttrib);
    // The values to return to are taken only while nothing is pending. If the page is shown again
    // with unapplied edits, the older copy must survive for OnDisconnect.
    if (!m_bDirty)
        m_OldScrCapAttrib = m_InstantScrCapAttrib;
    // The region tool passes this block to the page's callback object, so it has to point at the
    // current dialog.
    m_CallbackData.pTorvex = m_pITorvex;
    m_CallbackData.pPage = this;
    m_CallbackData.hPage = m_Dlg;
    FillLists();
    SelectLists();
    WriteFrameRate();
    // The actual cursor cannot be followed on this system, so the filter itself is switched at
    // once, without waiting for Apply.
    if (m_InstantScrCapAttrib.CursorIcon == CURSOR_ACTUAL && !m_bGetCursorInfoFun)
    {
        m_InstantScrCapAttrib.CursorIcon = CURSOR_ARROW;
        m_pITorvex->put_CursorIcon(CURSOR_ARROW);
    }
    SetChecks();
    DisplayWindowInfo(m_InstantScrCapAttrib.CaptSource, WindowFromLong(m_InstantScrCapAttrib.lWndHandle),
                      WINDOW_SELECT_STATUS_SELECTED);
    WriteEdges();
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    const int spins[4] = {IDC_LEFT_SPIN, IDC_TOP_SPIN, IDC_RIGHT_SPIN, IDC_BOTTOM_SPIN};
    // The even positions are the left and right edges and take the screen width; the odd ones, top
    // and bottom, take the height.
    for (int i = 0; i < 4; ++i)
        SendDlgItemMessageA(m_Dlg, spins[i], UDM_SETRANGE32, 0, (i % 2 == 0) ? cx : cy);
    SendDlgItemMessageA(m_Dlg, IDC_FRAME_RATE_SPIN, UDM_SETRANGE32, 0, 30);
    EnableControls();
    CreateFinderControl();
    // Set last: until now the edit handlers treat changes as the page filling its own controls.
    m_bIsInitialized = TRUE;
    return S_OK;
}

HRESULT CScrCapProperties::OnDeactivate()
{
    // Cleared before the finder is destroyed, so that edit messages arriving from here on are not
    // taken for the user's.
    m_bIsInitialized = FALSE;
    m_CapToolWnd.Destroy();
    return S_OK;
}

HRESULT CScrCapProperties::OnApplyChanges()
{
    // Applied values become the new values to return to, so a later cancel undoes only what was
    // changed after this point.
    m_OldScrCapAttrib = m_InstantScrCapAttrib;
    if (m_pITorvex != NULL)
        SetScrCap_Attributes(m_InstantScrCapAttrib);
    return S_OK;
}

void CScrCapProperties::EnableControls()
{
    const SCRCAP_ATTRIBUTES& a = m_InstantScrCapAttrib;
    // The reactions to a closed, minimized or covered window, and the fill colour with them, are
    // offered only when a window is the source.
    const BOOL window = a.CaptSource != CAPTURE_FULLSCREEN;
    const BOOL region = a.bEnableRgn;
    // One table decides the state of the listed controls, so each call sets them all from the
    // current settings. The cursor list, for example, needs the cursor shown and the actual cursor
    // not chosen.
    const struct
    {
        int id;
        BOOL enabled;
    } controls[] = {
        {IDC_SOURCE_LIST, TRUE},
        {IDC_FRAME_RATE, TRUE},
        {IDC_FRAME_RATE_SPIN, TRUE},
        {IDC_SHOW_CURSOR, TRUE},
        {IDC_ENABLE_REGION, TRUE},
        {IDC_ACTUAL_CURSOR, a.bShowCursor && m_bGetCursorInfoFun},
        {IDC_CURSOR_LIST, a.bShowCursor && a.CursorIcon != CURSOR_ACTUAL},
        {IDC_ON_CLOSE, window},
        {IDC_ON_MINIMIZE, window},
        {IDC_ON_AREA_CHANGE, window},
        {IDC_CAPTURE_OPTION, window},
        {IDC_TRACK_WINDOW, window},
        {IDC_FILL_COLOR, window},
        {IDC_LEFT, region},
        {IDC_TOP, region},
        {IDC_RIGHT, region},
        {IDC_BOTTOM, region},
        {IDC_LEFT_SPIN, region},
        {IDC_TOP_SPIN, region},
        {IDC_RIGHT_SPIN, region},
        {IDC_BOTTOM_SPIN, region},
        {IDC_REGION_TOOL, region},
        {IDC_SHOW_PAN, region},
        {IDC_SHOW_CROSS, region},
        {IDC_SHOW_XY, region},
        {IDC_SHOW_WH, region},
    };
    for (const auto& c : controls)
        EnableWindow(GetDlgItem(m_Dlg, c.id), c.enabled);
}

// Fills the three information fields for a window. The status decides how: SELECTED shows and
// remembers the texts, UPDATE only shows them, and CANCELED brings back the remembered ones.
void CScrCapProperties::DisplayWindowInfo(CaptureSourceConstants source, HWND hWnd, WindowSelectStatusConstants status)
{
    const int ids[3] = {IDC_WINDOW_HANDLE, IDC_WINDOW_TEXT, IDC_WINDOW_RECT};
    // Without a window the remembered texts are cleared too, so a later cancel cannot bring back
    // an earlier window. This test comes before the one for CANCELED and wins over it.
    if (hWnd == NULL)
    {
        for (int i = 0; i < 3; ++i)
        {
            m_szSavedInfo[i][0] = '\0';
            SetText(ids[i], "");
        }
        return;
    }
    if (status == WINDOW_SELECT_STATUS_CANCELED)
    {
        ShowSavedWindowInfo();
        return;
    }
    char texts[3][128] = {};
    // The two zeros are a fixed prefix, not padding: handle 0x1A2B4 is shown as 0x001a2b4.
    snprintf(texts[0], sizeof texts[0], "0x00%lx", static_cast<unsigned long>(HandleToUlong(hWnd)));
    GetWindowTextA(hWnd, texts[1], sizeof texts[1]);
    // A minimized window has no useful rectangle on screen, so its field stays empty.
    if (!IsIconic(hWnd))
    {
        RECT rc = {0, 0, 0, 0};
        GetVisibleWindow(hWnd, source, &rc);
        snprintf(texts[2], sizeof texts[2], "(%ld, %ld)-(%ld, %ld) %ldx%ld", static_cast<long>(rc.left),
                 static_cast<long>(rc.top), static_cast<long>(rc.right), static_cast<long>(rc.bottom),
                 static_cast<long>(rc.right - rc.left), static_cast<long>(rc.bottom - rc.top));
    }
    for (int i = 0; i < 3; ++i)
    {
        SetText(ids[i], texts[i]);
        if (status == WINDOW_SELECT_STATUS_SELECTED)
            lstrcpynA(m_szSavedInfo[i], texts[i], sizeof m_szSavedInfo[i]);
    }
}

void CScrCapProperties::ShowSavedWindowInfo()
{
    SetText(IDC_WINDOW_HANDLE, m_szSavedInfo[0]);
    SetText(IDC_WINDOW_TEXT, m_szSavedInfo[1]);
    SetText(IDC_WINDOW_RECT, m_szSavedInfo[2]);
}

// Changes only the page's copy and selects the whole source as region; callers show the result
// with WriteEdges.
void CScrCapProperties::SetSourceRegion(LONG width, LONG height)
{
    m_InstantScrCapAttrib.lSourceWidth = width;
    m_InstantScrCapAttrib.lSourceHeight = height;
    m_InstantScrCapAttrib.lLeft = 0;
    m_InstantScrCapAttrib.lTop = 0;
    m_InstantScrCapAttrib.lRight = width;
    m_InstantScrCapAttrib.lBottom = height;
}

void CScrCapProperties::OnSourceSelected(CaptureSourceConstants source)
{
    SCRCAP_ATTRIBUTES& a = m_InstantScrCapAttrib;
    a.CaptSource = source;
    HWND hWnd = WindowFromLong(a.lWndHandle);
    if (source == CAPTURE_FULLSCREEN)
        hWnd = NULL;
    else if (source != CAPTURE_SELECTEDWINDOW)
        hWnd = GetForegroundWindow();
    a.lWndHandle = LongFromWindow(hWnd);
    EnableControls();
    RECT rc = {0, 0, 0, 0};
    GetVisibleWindow(hWnd, source, &rc);
    SetSourceRegion(rc.right - rc.left, rc.bottom - rc.top);
    WriteEdges();
    DisplayWindowInfo(source, hWnd, WINDOW_SELECT_STATUS_SELECTED);
    // Makes the next apply name the source through put_CaptureSource instead of passing a dropped
    // window's handle.
    m_bCaptureSourceUpdated = TRUE;
}

// Clamps the typed edge against its neighbours in the page's copy, which keeps left below right
// and top below bottom. With right at 500, a typed left of 600 is stored and shown as 499.
void CScrCapProperties::OnEdgeChanged(WORD id)
{
    if (!m_bIsInitialized || m_bChange)
        return;
    SCRCAP_ATTRIBUTES& a = m_InstantScrCapAttrib;
    BOOL ok = FALSE;
    // An empty or unreadable field gives 0 here, which then goes through the same clamping as a
    // typed number.
    const LONG typed = static_cast<LONG>(GetDlgItemInt(m_Dlg, id, &ok, TRUE));
    LONG* pEdge;
    LONG lo, hi;
    switch (id)
    {
    case IDC_LEFT:
        pEdge = &a.lLeft;
        lo = 0;
        hi = a.lRight - 1;
        break;
    case IDC_TOP:
        pEdge = &a.lTop;
        lo = 0;
        hi = a.lBottom - 1;
        break;
    case IDC_RIGHT:
        pEdge = &a.lRight;
        lo = a.lLeft + 1;
        hi = a.lSourceWidth;
        break;
    // Stands for IDC_BOTTOM, as OnCommand passes on only the four edge fields.
    default:
        pEdge = &a.lBottom;
        lo = a.lTop + 1;
        hi = a.lSourceHeight;
        break;
    }
    const LONG value = Clamp(typed, lo, hi);
    *pEdge = value;
    // Zero is written back even when it needed no clamping, because it may come from an emptied
    // field, which would otherwise stay blank while the copy holds 0.
    if (value != typed || typed == 0)
    {
        m_bChange = TRUE;
        SetDlgItemInt(m_Dlg, id, static_cast<UINT>(value), TRUE);
        m_bChange = FALSE;
    }
}

void CScrCapProperties::OnFrameRateEdited()
{
    if (!m_bIsInitialized || m_bChange)
        return;
    char text[32] = {};
    GetDlgItemTextA(m_Dlg, IDC_FRAME_RATE, text, sizeof text);
    const float typed = static_cast<float>(atof(text));
    m_InstantScrCapAttrib.fFrameRate = ClampFrameRate(typed);
    // The field is rewritten only when the typed value is out of range. Rewriting valid input
    // would disturb typing, turning "2" into "2.00" before the user could go on to "25". Text that
    // is not a number counts as 0 and is replaced.
    if (typed <= 0.1f || typed > 30.0f)
        WriteFrameRate();
}

void CScrCapProperties::OnFrameRateSpin(int delta)
{
    float& rate = m_InstantScrCapAttrib.fFrameRate;
    if (delta > 0 && rate < 30.0f)
        rate += 1.0f;
    else if (delta < 0 && rate > 0.1f)
        rate -= 1.0f;
    // A whole step can overshoot: 29.5 becomes 30.5 and 0.5 becomes -0.5, so the result is clamped
    // afterwards.
    rate = ClampFrameRate(rate);
    WriteFrameRate();
    // WriteFrameRate hides its edit message from OnCommand, so the page has to be marked as
    // changed here.
    SetPageDirty();
}

void CScrCapProperties::RunRegionTool()
{
    if (!m_InstantScrCapAttrib.bEnableRgn)
        return;
    VARIANT_BOOL saved = VARIANT_FALSE;
    // The pin does not open the tool while its own region flag is off, and the page's check box
    // may not have been applied yet. The flag is forced on for the call and then put back.
    m_pITorvex->get_EnableRegion(&saved);
    m_pITorvex->put_EnableRegion(VARIANT_TRUE);
    // The page's own sink receives the rectangle; the filter's client keeps its callback.
    PinOf(m_pITorvex)->RunRegionTool(&m_UserCallback, reinterpret_cast<BYTE*>(&m_CallbackData));
    m_pITorvex->put_EnableRegion(saved);
    // The rectangle that OnRegionData stores belongs to the full screen, a source that has to be
    // sent through put_CaptureSource.
    m_bCaptureSourceUpdated = TRUE;
}

void CScrCapProperties::ChooseFillColor()
{
    // The dialog requires room for 16 colours. Being static, the user's custom colours last from
    // one opening to the next.
    static COLORREF custom[16];
    CHOOSECOLORA cc;
    ZeroMemory(&cc, sizeof cc);
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = m_Dlg;
    cc.rgbResult = m_InstantScrCapAttrib.crFillColor;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    if (ChooseColorA(&cc))
    {
        m_InstantScrCapAttrib.crFillColor = cc.rgbResult;
        // Brings a WM_PAINT, whose handler draws the swatch in the new colour.
        InvalidateRect(m_Dlg, NULL, TRUE);
    }
}

// Takes one control's new state into m_InstantScrCapAttrib. Branches that end in break mark the
// page dirty; notifications that change nothing return before that.
void CScrCapProperties::OnCommand(WORD id, WORD code)
{
    // Commands can arrive before OnActivate has finished, so the copy is first read from the
    // filter to hold real values.
    if (!m_bIsInitialized && m_pITorvex != NULL)
        GetScrCap_Attributes(&m_InstantScrCapAttrib);
    SCRCAP_ATTRIBUTES& a = m_InstantScrCapAttrib;
    // Asked of whichever control sent the command; the answer means something only for the combo
    // boxes and is used only in their branches.
    const int selection = static_cast<int>(SendDlgItemMessageA(m_Dlg, id, CB_GETCURSEL, 0, 0));
    switch (id)
    {
    case IDC_CURSOR_LIST:
        if (code != CBN_SELCHANGE)
            return;
        a.CursorIcon = static_cast<CursorIconConstants>(selection);
        break;
    case IDC_SOURCE_LIST:
        if (code != CBN_SELCHANGE)
            return;
        OnSourceSelected(static_cast<CaptureSourceConstants>(selection));
        break;
    case IDC_FRAME_RATE:
        if (code != EN_CHANGE || !m_bIsInitialized || m_bChange)
            return;
        OnFrameRateEdited();
        break;
    case IDC_LEFT:
    case IDC_TOP:
    case IDC_RIGHT:
    case IDC_BOTTOM:
        if (code != EN_CHANGE || !m_bIsInitialized || m_bChange)
            return;
        OnEdgeChanged(id);
        break;
    case IDC_SHOW_CURSOR:
        a.bShowCursor = IsChecked(IDC_SHOW_CURSOR);
        EnableControls();
        break;
    case IDC_ACTUAL_CURSOR:
        // While the actual cursor is chosen the list rests on its first entry. Clearing the box
        // takes the list's entry again, or the first when the list reports no selection with a
        // negative value.
        if (IsChecked(IDC_ACTUAL_CURSOR))
        {
            a.CursorIcon = CURSOR_ACTUAL;
            SendDlgItemMessageA(m_Dlg, IDC_CURSOR_LIST, CB_SETCURSEL, 0, 0);
        }
        else
        {
            const LRESULT sel = SendDlgItemMessageA(m_Dlg, IDC_CURSOR_LIST, CB_GETCURSEL, 0, 0);
            a.CursorIcon = static_cast<CursorIconConstants>(sel >= 0 ? sel : 0);
        }
        EnableControls();
        break;
    case IDC_TRACK_WINDOW:
        a.bTrackWindow = IsChecked(IDC_TRACK_WINDOW);
        EnableControls();
        break;
    case IDC_CAPTURE_OPTION:
        if (code != CBN_SELCHANGE)
            return;
        a.WndCapOption = static_cast<WindowCaptureOptionConstants>(selection);
        // The finder has to follow the option at once, since it can be used before the settings
        // are applied.
        m_CapToolWnd.SetCaptureMode(a.WndCapOption == CAPTUREOPTION_VISIBLE_WINDOW);
        EnableControls();
        break;
    case IDC_ENABLE_REGION:
    case IDC_SHOW_CROSS:
    case IDC_SHOW_XY:
    case IDC_SHOW_WH:
        // These four boxes share a branch, so all of them are read again whichever was clicked.
        a.bEnableRgn = IsChecked(IDC_ENABLE_REGION);
        a.bShowCrossLines = IsChecked(IDC_SHOW_CROSS);
        a.bShowXYPosInfo = IsChecked(IDC_SHOW_XY);
        a.bShowWHInfo = IsChecked(IDC_SHOW_WH);
        EnableControls();
        break;
    case IDC_SHOW_PAN:
        a.bShowPanWindow = IsChecked(IDC_SHOW_PAN);
        break;
    case IDC_ON_CLOSE:
    case IDC_ON_MINIMIZE:
    case IDC_ON_AREA_CHANGE:
        if (code != CBN_SELCHANGE)
            return;
        if (id == IDC_ON_CLOSE)
            a.OnSourceClose = static_cast<SourceCloseConstants>(selection);
        else if (id == IDC_ON_MINIMIZE)
            a.OnSourceMinimize = static_cast<SourceMinimizeConstants>(selection);
        else
            a.OnSourceAreaChange = static_cast<SourceAreaChangeConstants>(selection);
        break;
    case IDC_FILL_COLOR:
        ChooseFillColor();
        break;
    case IDC_REGION_TOOL:
        RunRegionTool();
        break;
    default:
        return;
    }
    SetPageDirty();
}

// Receives the rectangle drawn with the region tool. It turns the source into the full screen and
// changes only the page's copy, so the filter gets it on Apply.
void CScrCapProperties::OnRegionData(LONG lLeft, LONG lTop, LONG lRight, LONG lBottom)
{
    // CB_SETCURSEL sends no CBN_SELCHANGE, so OnSourceSelected does not run and reset the region
    // to the whole screen.
    SendDlgItemMessageA(m_Dlg, IDC_SOURCE_LIST, CB_SETCURSEL, CAPTURE_FULLSCREEN, 0);
    m_InstantScrCapAttrib.CaptSource = CAPTURE_FULLSCREEN;
    m_InstantScrCapAttrib.lLeft = lLeft;
    m_InstantScrCapAttrib.lTop = lTop;
    m_InstantScrCapAttrib.lRight = lRight;
    m_InstantScrCapAttrib.lBottom = lBottom;
    DisplayWindowInfo(CAPTURE_FULLSCREEN, NULL, WINDOW_SELECT_STATUS_SELECTED);
    WriteEdges();
    EnableControls();
    SetPageDirty();
}

void CScrCapProperties::OnWindowData(HWND hWnd, WindowSelectStatusConstants status)
{
    // Tracking and cancelling affect only the information fields; neither the settings nor the
    // dirty mark change.
    if (status != WINDOW_SELECT_STATUS_SELECTED)
    {
        DisplayWindowInfo(CAPTURE_SELECTEDWINDOW, hWnd, status);
        return;
    }
    // Goes to the filter at once, without waiting for Apply. The dirty mark set below makes
    // OnDisconnect write the old values back if the change is not kept.
    m_pITorvex->put_SourceWindowHandle(LongFromWindow(hWnd));
    SendDlgItemMessageA(m_Dlg, IDC_SOURCE_LIST, CB_SETCURSEL, CAPTURE_SELECTEDWINDOW, 0);
    DisplayWindowInfo(CAPTURE_SELECTEDWINDOW, hWnd, WINDOW_SELECT_STATUS_SELECTED);
    WriteEdges();
    SetPageDirty();
}

INT_PTR CScrCapProperties::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_PAINT:
    {
        HWND hSwatch = GetDlgItem(m_Dlg, IDC_FILL_SWATCH);
        if (hSwatch != NULL)
        {
            RECT rc;
            GetWindowRect(hSwatch, &rc);
            MapWindowPoints(HWND_DESKTOP, m_Dlg, reinterpret_cast<POINT*>(&rc), 2);
            // GetDC, unlike BeginPaint, does not validate the update region, so the base class
            // still receives a normal WM_PAINT to handle.
            HDC hdc = GetDC(m_Dlg);
            HBRUSH hBrush = CreateSolidBrush(m_InstantScrCapAttrib.crFillColor);
            FillRect(hdc, &rc, hBrush);
            DeleteObject(hBrush);
            ReleaseDC(m_Dlg, hdc);
        }
        break;
    }
    case WM_SETCURSOR:
    {
        char text[128] = {};
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
        // Help texts are string resources with the same number as their control. A control without
        // one, or the bare dialog, leaves the text empty and so clears the status line.
        if (reinterpret_cast<HWND>(wParam) != m_Dlg && id != 0)
            LoadStringA(g_hInst, static_cast<UINT>(id), text, sizeof text);
        SetText(IDC_STATUS_LINE, text);
        break;
    }
    case WM_NOTIFY:
    {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (pHdr != NULL && pHdr->idFrom == IDC_FRAME_RATE_SPIN && pHdr->code == UDN_DELTAPOS)
        {
            // OnFrameRateSpin takes a positive step as faster, the opposite of the sign that is
            // used here, hence the minus.
            OnFrameRateSpin(-reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
            return FALSE;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(m_Dlg, IDC_STATUS_LINE))
        {
            HDC hdc = reinterpret_cast<HDC>(wParam);
            // A COLORREF holds blue in its high byte, so this is a strong blue.
            SetTextColor(hdc, 0xE60000);
            SetBkMode(hdc, TRANSPARENT);
            // A brush owned by the system, which must not be deleted; it paints the text's
            // background in the dialog colour.
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_COMMAND:
        if (m_pITorvex != NULL)
            OnCommand(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_FINDER_TRACK:
        // While the finder is dragged, the fields show the window under it without remembering it,
        // so a cancelled drag can return to the last chosen window.
        if (lParam == FINDER_TRACK_CANCELED)
            ShowSavedWindowInfo();
        else
            DisplayWindowInfo(CAPTURE_SELECTEDWINDOW, reinterpret_cast<HWND>(wParam), WINDOW_SELECT_STATUS_UPDATE);
        return TRUE;
    case WM_FINDER_DROP:
    {
        const HWND hWnd = reinterpret_cast<HWND>(wParam);
        SCRCAP_ATTRIBUTES& a = m_InstantScrCapAttrib;
        a.lWndHandle = LongFromWindow(hWnd);
        // Tells SetScrCap_Attributes to send this handle with put_SourceWindowHandle;
        // put_CaptureSource would use the handle the filter already holds.
        m_bCaptureSourceUpdated = FALSE;
        a.CaptSource = CAPTURE_SELECTEDWINDOW;
        RECT rc = {0, 0, 0, 0};
        // The size, and with it the limits for the edge fields, depends on whether the whole
        // window or only its visible part is captured.
        if (a.WndCapOption == CAPTUREOPTION_ALL_WINDOW)
            GetAllWindow(hWnd, CAPTURE_SELECTEDWINDOW, &rc);
        else
            GetVisibleWindow(hWnd, CAPTURE_SELECTEDWINDOW, &rc);
        SetSourceRegion(rc.right - rc.left, rc.bottom - rc.top);
        SendDlgItemMessageA(m_Dlg, IDC_SOURCE_LIST, CB_SETCURSEL, CAPTURE_SELECTEDWINDOW, 0);
        DisplayWindowInfo(CAPTURE_SELECTEDWINDOW, hWnd, WINDOW_SELECT_STATUS_SELECTED);
        WriteEdges();
        EnableControls();
        SetPageDirty();
        return TRUE;
    }
    default:
        break;
    }
    return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}
