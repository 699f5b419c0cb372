#include "CKeldraProjectThumbnailView.h"

#include "CKeldraApp.h"
#include "CKeldraItemChangedMessage.h"
#include "CMenuCmdUI.h"
#include "CMenu.h"
#include "CVxException.h"
#include "KeldraShellResources.h"
#include "KeldraWorklistMessageIds.h"
#include "KfwMessages.h"
#include "VxPictureFunctions.h"

namespace {

const char* const kListTexts[] = {
    "<None>",
    "Are you sure you want to remove selected item(s) from the worklist?",
    "Are you sure you want to remove selected item(s) from the worklist and disk?",
    "Are you sure you want to remove selected item(s) from the worklist and disk permanently?",
    "Failed to import worklist file.",
    "Unknown error occurred.",
    "Failed to save worklist.",
    "Failed to load worklist",
    "To add items, please use \"New\" or \"Add\" from the \"File\" menu.",
};

const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE |
                         LVS_EDITLABELS | LVS_OWNERDATA;
const COLORREF kPlaceholderMask = RGB(192, 192, 192);
const int kPaletteNumber = 2;
const int kLabelLimit = 255;

// Copies the text into a caller's buffer, cut to its size.
void CopyTruncated(const CString& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    ::lstrcpynA(buffer, text, size);
}

} // namespace

const char* CKeldraProjectThumbnailView::Text(TextId id)
{
    return kListTexts[id];
}

BEGIN_MESSAGE_MAP(CKeldraProjectThumbnailView, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_QUERYNEWPALETTE, OnQueryNewPalette)
    ON_MESSAGE(WM_PALETTECHANGED, OnPaletteChanged)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnDoubleClick)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetDispInfo)
    ON_NOTIFY_REFLECT(LVN_GETINFOTIPA, OnGetInfoTip)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITA, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnSelectionChanged)
    ON_NOTIFY_REFLECT(LVN_ODSTATECHANGED, OnSelectionChanged)
    ON_COMMAND(ID_KELDRA_NEW_RECORDING_ITEM, OnNewVideoRecording)
    ON_COMMAND(ID_KELDRA_ADD_VIDEOS_ITEM, OnAddExistingVideos)
    ON_COMMAND(ID_KELDRA_ITEM_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_KELDRA_ITEM_REFRESH, OnRefresh)
    ON_COMMAND(ID_KELDRA_ITEM_PLAY_NORMAL, OnPlayNormal)
    ON_COMMAND(ID_KELDRA_PLAY_NORMAL, OnPlayNormal)
    ON_COMMAND(ID_KELDRA_ITEM_PLAY_FULL_SCREEN, OnPlayFullScreen)
    ON_COMMAND(ID_KELDRA_PLAY_FULL_SCREEN, OnPlayFullScreen)
    ON_COMMAND(ID_KELDRA_ITEM_PLAY, OnPlay)
    ON_COMMAND(ID_KELDRA_ITEM_RENAME, OnRename)
    ON_COMMAND(ID_KELDRA_FILE_RENAME, OnRename)
    ON_COMMAND(ID_KELDRA_ITEM_REMOVE, OnRemove)
    ON_COMMAND(ID_KELDRA_REMOVE_FROM_WORKLIST, OnRemove)
    ON_COMMAND(ID_KELDRA_ITEM_REMOVE_TO_RECYCLE_BIN, OnRemoveToRecycleBin)
    ON_COMMAND(ID_KELDRA_REMOVE_TO_RECYCLE_BIN, OnRemoveToRecycleBin)
    ON_COMMAND(ID_KELDRA_ITEM_REMOVE_PERMANENTLY, OnRemovePermanently)
    ON_COMMAND(ID_KELDRA_REMOVE_PERMANENTLY, OnRemovePermanently)
    ON_COMMAND(ID_KELDRA_ITEM_INFORMATION, OnShowInformation)
    ON_COMMAND(ID_KELDRA_FILE_INFORMATION, OnShowInformation)
    ON_COMMAND(ID_KELDRA_ITEM_SPEEDUP, OnSpeedUp)
    ON_COMMAND(ID_KELDRA_SPEEDUP_CAPTURING, OnSpeedUp)
    ON_COMMAND(ID_KELDRA_ITEM_START_CAPTURING, OnStartCapturing)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_NEW_RECORDING_ITEM, OnUpdateNewVideoRecording)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ADD_VIDEOS_ITEM, OnUpdateAddExistingVideos)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_SELECT_ALL, OnUpdateWhenIdleWithItems)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_REFRESH, OnUpdateWhenIdleWithItems)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_PLAY_NORMAL, OnUpdatePlayNormal)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_PLAY_NORMAL, OnUpdatePlayNormal)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_PLAY_FULL_SCREEN, OnUpdatePlayFullScreen)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_PLAY_FULL_SCREEN, OnUpdatePlayFullScreen)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_PLAY, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_RENAME, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_FILE_RENAME, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_INFORMATION, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_REMOVE, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_REMOVE_FROM_WORKLIST, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_REMOVE_TO_RECYCLE_BIN, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_REMOVE_TO_RECYCLE_BIN, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_REMOVE_PERMANENTLY, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_REMOVE_PERMANENTLY, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_FILE_INFORMATION, OnUpdateShowSelectedItemInfo)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_SPEEDUP, OnUpdateSpeedUp)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_SPEEDUP_CAPTURING, OnUpdateSpeedUp)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_ITEM_START_CAPTURING, OnUpdateStartCapturing)
END_MESSAGE_MAP()

CKeldraProjectThumbnailView::CKeldraProjectThumbnailView() = default;

CKeldraProjectThumbnailView::~CKeldraProjectThumbnailView()
{
    DestroyWindow();
    if (m_placeholder)
        ::DestroyIcon(m_placeholder);
}

BOOL CKeldraProjectThumbnailView::CreateView(CWnd* parent, UINT id)
{
    if (!Create(kListStyle, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_INFOTIP);
    SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
    return TRUE;
}

int CKeldraProjectThumbnailView::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    m_accelerators = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_KELDRA_WORKLIST_ACCELERATORS));
    if (!m_images.Create(kImageWidth, kImageHeight, ILC_COLOR24, 0, 0))
        return -1;
    SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
    SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
    CreateBuiltInPalette(kPaletteNumber, m_palette);
    m_placeholder =
        CreateIconFromBitmap(IDB_KELDRA_WORKLIST_PLACEHOLDER, kPlaceholderSize, kPlaceholderSize, kPlaceholderMask);
    m_timer = SetTimer(kThumbnailTimer, kThumbnailPeriodMs);
    return 0;
}

void CKeldraProjectThumbnailView::OnDestroy()
{
    if (m_timer)
        KillTimer(m_timer);
    m_timer = 0;
    Default();
}

void CKeldraProjectThumbnailView::OnTimer(UINT_PTR id)
{
    if (id == kThumbnailTimer)
        StepThumbnails();
}

BOOL CKeldraProjectThumbnailView::PreTranslateMessage(MSG* pMsg)
{
    if (CListCtrl::PreTranslateMessage(pMsg))
        return TRUE;
    if (!m_acceleratorsActive || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    HACCEL table = GetAccelerators();
    return table && ::TranslateAcceleratorA(m_hWnd, table, pMsg);
}

// The model.

void CKeldraProjectThumbnailView::OnModelChanged()
{
    Rebuild();
}

const VXOBSERVERMAPENTRY* CKeldraProjectThumbnailView::GetObserverMap() const
{
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(WorklistChangedMessageId, CKeldraProjectThumbnailView, OnWorklistChanged),
        VX_OBSERVER_ENTRY(WorklistItemChangedMessageId, CKeldraProjectThumbnailView, OnItemChanged),
        VX_OBSERVER_ENTRY(WorklistSelectionChangedMessageId, CKeldraProjectThumbnailView, OnModelSelectionChanged),
        VX_OBSERVER_MAP_END};
    return map;
}

void CKeldraProjectThumbnailView::OnWorklistChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    Rebuild();
}

void CKeldraProjectThumbnailView::Rebuild()
{
    if (!m_hWnd)
        return;
    DeleteAllItems();
    const int count = HasModel() ? GetModel()->GetCount() : 0;
    const WPARAM items = static_cast<WPARAM>(count);
    // An owner-data icon list may leave the items the count adds at the first item's place (Wine
    // does): they would all paint there, over each other, until a resize arranged the list. The
    // list arranges itself on every resize anyway (LVS_AUTOARRANGE): arranged now, every item has
    // its own place, and the count set again measures the scroll range over those places, so the
    // last item can be made visible and the whole list repaints.
    // Arranging invalidates every item it places, one by one: for a list of 100,000 items that
    // took most of the time the list needed to show. The list draws nothing while it is counted
    // and arranged; the count set again repaints it whole. Turning drawing off clears and
    // restores the visible style, so a list that is not visible is arranged as it stands.
    const BOOL drawing = (GetStyle() & WS_VISIBLE) != 0;
    if (drawing)
        SendMessage(WM_SETREDRAW, FALSE);
    SendMessage(LVM_SETITEMCOUNT, items, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    SendMessage(LVM_ARRANGE, LVA_DEFAULT);
    if (drawing)
        SendMessage(WM_SETREDRAW, TRUE);
    SendMessage(LVM_SETITEMCOUNT, items, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    if (count > 0)
        SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(count - 1), FALSE);
    m_thumbnailsMissing = TRUE;
}

void CKeldraProjectThumbnailView::OnItemChanged(stingray::foundation::ISubject*,
                                                stingray::foundation::IMessage* message)
{
    if (!m_hWnd)
        return;
    const int index = static_cast<CKeldraItemChangedMessage*>(message)->GetValue();
    SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(index), index);
    UpdateWindow();
}

void CKeldraProjectThumbnailView::OnModelSelectionChanged(stingray::foundation::ISubject*,
                                                          stingray::foundation::IMessage*)
{
    if (!m_selectionSync)
        return;
    ApplyModelSelection();
    m_selectionSync = FALSE;
}

void CKeldraProjectThumbnailView::UpdateSelectionFromModel()
{
    // The list's own change notifications must not write the half-applied selection back.
    const BOOL syncing = m_selectionSync;
    m_selectionSync = TRUE;
    ApplyModelSelection();
    m_selectionSync = syncing;
}

void CKeldraProjectThumbnailView::ApplyModelSelection()
{
    if (!m_hWnd || !HasModel())
        return;
    CKeldraProjectModel* model = GetModel();
    const int count = model->GetCount();
    for (int i = 0; i < count && i < GetItemCount(); ++i)
    {
        const BOOL selected = model->GetItem(i)->IsSelected();
        if (selected == IsSelected(i))
            continue;
        LVITEMA item = {};
        item.stateMask = LVIS_SELECTED;
        item.state = selected ? LVIS_SELECTED : 0;
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

BOOL CKeldraProjectThumbnailView::IsSelected(int index) const
{
    return (::SendMessageA(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

int CKeldraProjectThumbnailView::SelectedCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
}

void CKeldraProjectThumbnailView::OnSelectionChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_selectionSync || !HasModel())
        return;
    const int count = GetItemCount();
    CArray<int> flags;
    flags.SetSize(count);
    // The list is asked for its selected items only, not for the state of each of thousands.
    for (int i = static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
         i >= 0 && i < count; i = static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
        flags[i] = 1;
    // The model's broadcast comes back to this view: applied with the flag set, it writes nothing.
    m_selectionSync = TRUE;
    try
    {
        GetModel()->SetSelection(flags);
    }
    catch (...)
    {
        m_selectionSync = FALSE;
        throw;
    }
    m_selectionSync = FALSE;
}

// Item texts and label editing.

void CKeldraProjectThumbnailView::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    if (info->item.mask & LVIF_IMAGE)
        info->item.iImage = -1;
    if (!(info->item.mask & LVIF_TEXT) || !HasModel() || info->item.iItem < 0 ||
        info->item.iItem >= GetModel()->GetCount())
        return;
    CString name = GetModel()->GetItem(info->item.iItem)->GetFileName();
    CopyTruncated(name.IsEmpty() ? CString(Text(TextNone)) : name, info->item.pszText, info->item.cchTextMax);
}

void CKeldraProjectThumbnailView::OnGetInfoTip(NMHDR* header, LRESULT* result)
{
    *result = 0;
    NMLVGETINFOTIPA* tip = reinterpret_cast<NMLVGETINFOTIPA*>(header);
    if (!HasModel() || tip->iItem < 0 || tip->iItem >= GetModel()->GetCount())
        return;
    CopyTruncated(GetModel()->GetItem(tip->iItem)->GetInfoTip(), tip->pszText, tip->cchTextMax);
}

void CKeldraProjectThumbnailView::OnBeginLabelEdit(NMHDR*, LRESULT* result)
{
    HWND edit = reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL));
    if (!edit)
    {
        *result = TRUE;
        return;
    }
    ::SendMessageA(edit, EM_LIMITTEXT, kLabelLimit, 0);
    // Only an edit that really starts takes the keys from the accelerators.
    m_acceleratorsActive = FALSE;
    *result = FALSE;
}

void CKeldraProjectThumbnailView::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    *result = FALSE;
    m_acceleratorsActive = TRUE;
    NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    if (!info->item.pszText || !*info->item.pszText || !HasModel())
        return;
    try
    {
        GetModel()->RenameItem(info->item.iItem, info->item.pszText);
    }
    catch (const CVxException& error)
    {
        if (*error.GetText())
            AfxMessageBox(error.GetText(), MB_OK | MB_ICONERROR);
    }
}

// Window messages.

LRESULT CKeldraProjectThumbnailView::OnQueryNewPalette(WPARAM, LPARAM)
{
    if (m_palette.GetSafeHandle())
    {
        HDC dc = GetDC();
        HPALETTE old = ::SelectPalette(dc, m_palette, FALSE);
        ::RealizePalette(dc);
        ::SelectPalette(dc, old, FALSE);
        ReleaseDC(dc);
    }
    Invalidate();
    return TRUE;
}

LRESULT CKeldraProjectThumbnailView::OnPaletteChanged(WPARAM wParam, LPARAM)
{
    if (reinterpret_cast<HWND>(wParam) != m_hWnd)
        Invalidate();
    return 0;
}

LRESULT CKeldraProjectThumbnailView::OnContextMenu(WPARAM, LPARAM lParam)
{
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_KELDRA_WORKLIST_CONTEXT_MENU));
    if (!menu)
        return 0;
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (at.x < 0 || at.y < 0)
    {
        // The menu key: the list's client origin.
        at = POINT{0, 0};
        ClientToScreen(&at);
    }
    HMENU popup = ::GetSubMenu(menu, SelectedCount() > 0 ? 1 : 0);
    CWnd* main = AfxGetMainWnd();
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, main ? main->m_hWnd : m_hWnd, nullptr);
    ::DestroyMenu(menu);
    return 0;
}

LRESULT CKeldraProjectThumbnailView::OnDoubleClick(WPARAM, LPARAM lParam)
{
    LVHITTESTINFO hit = {};
    hit.pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const int index = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (index >= 0 && HasModel())
    {
        RefPtr<CKeldraAppState> state;
        KeldraGetApp()->GetCurrentState(state);
        // The same rule as Enter: never while a recording runs, never the file being recorded.
        if (state && state->CanPlaySelectedItem())
            PlayFirstSelected();
    }
    return Default();
}

LRESULT CKeldraProjectThumbnailView::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = Default();
    if (HIWORD(lParam))
        return result;
    CMenuCmdUI state;
    state.UpdatePopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), nullptr, this, TRUE);
    return result;
}

LRESULT CKeldraProjectThumbnailView::OnHelpHitTest(WPARAM, LPARAM)
{
    return kHelpContext;
}
