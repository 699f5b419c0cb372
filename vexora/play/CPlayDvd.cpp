/*
 * Stands between a client and the DVD navigator. A command takes m_cs, asks Allowed whether the
 * disc permits it now, and only then calls m_control; the two property getters read m_info
 * directly. Detach takes the same lock to drop both interfaces together, so no command finds one
 * without the other. ChangeRegion uses the navigator only to locate the disc and then hands over
 * to a system dialog outside the lock.
 */
#include "CPlayDvd.h"

#include <string>

#include "DvdRegionDialog.h"

namespace {

const ULONG kAnyDomain = 0;
// Each mask has bit 1 << domain set. With the menus numbered 2 and 3 this one is 4 | 8 = 12, and
// the title domain, 4, gives 16.
const ULONG kMenuDomains = (1u << DVD_DOMAIN_VideoManagerMenu) | (1u << DVD_DOMAIN_VideoTitleSetMenu);
const ULONG kTitleDomain = 1u << DVD_DOMAIN_Title;
// A region is changed only while no menu or title plays.
const ULONG kQuietDomains = (1u << DVD_DOMAIN_FirstPlay) | (1u << DVD_DOMAIN_Stop);
// A flag that no operation has: only the domain is asked.
const ULONG kNoFlag = 0;

} // namespace

CPlayDvd::CPlayDvd(IDvdControl2* pControl, IDvdInfo2* pInfo)
    : CUnknown(TEXT("Vexora disc"), NULL), m_control(pControl), m_info(pInfo)
{
}

STDMETHODIMP CPlayDvd::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    // IDispatch is answered with the IVexoraDvd pointer, so scripting clients and typed clients
    // reach the same methods.
    if (riid == IID_IVexoraDvd || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraDvd*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

void CPlayDvd::Detach()
{
    // Waits for a command in progress, which may be using the pointers released here.
    CAutoLock lock(&m_cs);
    m_control.Reset();
    m_info.Reset();
}

HRESULT CPlayDvd::Allowed(ULONG flag, ULONG domains)
{
    // Testing m_info alone also covers m_control for the callers, since Detach releases both; the
    // constructor must therefore be given both.
    if (!m_info)
    {
        return VFW_E_WRONG_STATE;
    }
    ULONG prohibited = 0;
    HRESULT hr = m_info->GetCurrentUOPS(&prohibited);
    if (FAILED(hr))
    {
        return hr;
    }
    // The flag is tested before the domain, so an operation that fails both tests reports the
    // inhibition. With kNoFlag the test cannot fail.
    if ((prohibited & flag) != 0)
    {
        return VFW_E_DVD_OPERATION_INHIBITED;
    }
    if (domains == kAnyDomain)
    {
        return S_OK;
    }
    DVD_DOMAIN domain = DVD_DOMAIN_Stop;
    hr = m_info->GetCurrentDomain(&domain);
    if (FAILED(hr))
    {
        return hr;
    }
    // The range is checked before the shift, because shifting by a negative or too large domain
    // value would be undefined.
    const bool known = domain >= DVD_DOMAIN_FirstPlay && domain <= DVD_DOMAIN_Stop;
    return known && (domains & (1u << domain)) != 0 ? S_OK : VFW_E_DVD_INVALIDDOMAIN;
}

STDMETHODIMP CPlayDvd::get_ProhibitedOperations(long* pMask)
{
    CheckPointer(pMask, E_POINTER);
    *pMask = 0;
    CAutoLock lock(&m_cs);
    if (!m_info)
    {
        return VFW_E_WRONG_STATE;
    }
    ULONG prohibited = 0;
    const HRESULT hr = m_info->GetCurrentUOPS(&prohibited);
    if (SUCCEEDED(hr))
    {
        *pMask = static_cast<long>(prohibited);
    }
    return hr;
}

STDMETHODIMP CPlayDvd::get_Domain(long* pDomain)
{
    CheckPointer(pDomain, E_POINTER);
    *pDomain = 0;
    CAutoLock lock(&m_cs);
    if (!m_info)
    {
        return VFW_E_WRONG_STATE;
    }
    DVD_DOMAIN domain = DVD_DOMAIN_Stop;
    const HRESULT hr = m_info->GetCurrentDomain(&domain);
    if (SUCCEEDED(hr))
    {
        *pDomain = static_cast<long>(domain);
    }
    return hr;
}

STDMETHODIMP CPlayDvd::ShowMenu(long menu)
{
    if (menu != DVD_MENU_Root && menu != DVD_MENU_Title)
    {
        return E_INVALIDARG;
    }
    CAutoLock lock(&m_cs);
    // Menus are checked by flag alone, so they can be called up from a title as well as from
    // another menu.
    const HRESULT hr = Allowed(menu == DVD_MENU_Root ? UOP_FLAG_ShowMenu_Root : UOP_FLAG_ShowMenu_Title, kAnyDomain);
    return FAILED(hr) ? hr : m_control->ShowMenu(static_cast<DVD_MENU_ID>(menu), DVD_CMD_FLAG_None, NULL);
}

STDMETHODIMP CPlayDvd::Resume()
{
    CAutoLock lock(&m_cs);
    const HRESULT hr = Allowed(UOP_FLAG_Resume, kMenuDomains);
    return FAILED(hr) ? hr : m_control->Resume(DVD_CMD_FLAG_None, NULL);
}

STDMETHODIMP CPlayDvd::Back()
{
    CAutoLock lock(&m_cs);
    const HRESULT hr = Allowed(UOP_FLAG_ReturnFromSubMenu, kMenuDomains);
    return FAILED(hr) ? hr : m_control->ReturnFromSubmenu(DVD_CMD_FLAG_None, NULL);
}

STDMETHODIMP CPlayDvd::PreviousChapter()
{
    CAutoLock lock(&m_cs);
    const HRESULT hr = Allowed(UOP_FLAG_PlayPrev_Or_Replay_Chapter, kTitleDomain);
    return FAILED(hr) ? hr : m_control->PlayPrevChapter(DVD_CMD_FLAG_None, NULL);
}

STDMETHODIMP CPlayDvd::NextChapter()
{
    CAutoLock lock(&m_cs);
    const HRESULT hr = Allowed(UOP_FLAG_PlayNext_Chapter, kTitleDomain);
    return FAILED(hr) ? hr : m_control->PlayNextChapter(DVD_CMD_FLAG_None, NULL);
}

STDMETHODIMP CPlayDvd::ChangeRegion(long ownerWindow)
{
    // A window handle has 32 significant bits, so it survives the trip through a long. A null
    // owner is accepted; a stale handle is not.
    const HWND owner = static_cast<HWND>(LongToHandle(ownerWindow));
    if (owner != NULL && !IsWindow(owner))
    {
        return E_INVALIDARG;
    }
    wchar_t folder[MAX_PATH] = {};
    {
        CAutoLock lock(&m_cs);
        // The lock covers only the check and the copy of the path into a local buffer; nothing
        // after this block touches the navigator.
        HRESULT hr = Allowed(kNoFlag, kQuietDomains);
        if (FAILED(hr))
        {
            return hr;
        }
        ULONG length = 0;
        hr = m_info->GetDVDDirectory(folder, MAX_PATH, &length);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    // The system region is the region of the drive the disc is in. A disc copied to a folder of
    // any other drive has no region to change: only the disc's own regions decide there.
    folder[MAX_PATH - 1] = L'\0';
    // "D:\VIDEO_TS" gives "D:\", whose first letter goes to the dialog. An empty or network path
    // is not a CD-ROM root and is refused below.
    const std::wstring root = std::wstring(folder).substr(0, 3);
    if (GetDriveTypeW(root.c_str()) != DRIVE_CDROM)
    {
        return VFW_E_DVD_OPERATION_INHIBITED;
    }
    // The system's dialog runs modally without the lock, so that the disc may close meanwhile.
    return ShowDvdRegionDialog(owner, static_cast<char>(root[0]));
}
