/*
 * Builds a property sheet from COM property pages and relays between the two. Show creates the
 * pages through AddPage, describes each one to the sheet with a blank in-memory dialog, and blocks
 * in PropertySheetW until the user closes it. The host dialog's procedure finds its page entry
 * again through the dialog's user data and turns sheet messages into Activate, Move, Apply and
 * Deactivate. Changes travel the other way, from the page through its site to the sheet.
 * ReleasePages undoes the links between pages, object and sites on each way out.
 */
#include "CPropertyFrame.h"

#include <commctrl.h>

#include <cstddef>
#include <string>

#include "ToolkitResource.h"

namespace {

// An empty dialog that hosts one page inside the sheet; the page's own window fills it.
struct alignas(4) BlankTemplate
{
    DLGTEMPLATE dialog;
    WORD menu;
    WORD windowClass;
    WORD title;
};
// The menu, class and title words are read straight after the header, so padding there would make
// the template unreadable. Zero in each means no menu, the default dialog class and an empty
// title.
static_assert(offsetof(BlankTemplate, menu) == sizeof(DLGTEMPLATE), "the template's arrays follow its header");

// A page's size in pixels as dialog units of the sheet's font ("MS Shell Dlg", 8 points).
SIZE DialogUnitsOf(SIZE pixels)
{
    // Half the pixel size is the estimate returned when the font cannot be measured.
    SIZE units = {pixels.cx / 2, pixels.cy / 2};
    HDC dc = GetDC(NULL);
    if (dc == NULL)
    {
        return units;
    }
    // A negative height asks for the character height without internal leading: 8 points at 96 dpi
    // give -11.
    HFONT font = CreateFontW(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg");
    HGDIOBJ previous = font != NULL ? SelectObject(dc, font) : NULL;
    static const WCHAR kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TEXTMETRICW metrics = {};
    SIZE extent = {};
    if (GetTextMetricsW(dc, &metrics) && GetTextExtentPoint32W(dc, kAlphabet, 52, &extent))
    {
        const LONG baseX = (extent.cx / 26 + 1) / 2;
        const LONG baseY = metrics.tmHeight;
        if (baseX > 0 && baseY > 0)
        {
            // Both divisions round up, so the host is not made smaller than the page by a fraction
            // of a unit.
            units.cx = (pixels.cx * 4 + baseX - 1) / baseX;
            units.cy = (pixels.cy * 8 + baseY - 1) / baseY;
        }
    }
    // A font still selected into a DC must not be deleted, so the previous one goes back first.
    if (previous != NULL)
    {
        SelectObject(dc, previous);
    }
    if (font != NULL)
    {
        DeleteObject(font);
    }
    ReleaseDC(NULL, dc);
    return units;
}

} // namespace

// The site through which a page reports a change: it enables the frame's Apply button. It
// belongs to its page entry, which takes it back from the page before it goes.
class CPropertyFrame::CPageSite : public IPropertyPageSite
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        CheckPointer(ppv, E_POINTER);
        if (riid == IID_IUnknown || riid == IID_IPropertyPageSite)
        {
            *ppv = static_cast<IPropertyPageSite*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    // Reaching zero deletes nothing, because the site is a member of its page entry and lives
    // exactly as long as that entry.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_refs)); }

    STDMETHODIMP OnStatusChange(DWORD flags) override
    {
        // Without a host window there is no sheet to tell, so the change is passed over.
        if ((flags & PROPPAGESTATUS_DIRTY) != 0 && host != NULL)
        {
            SendMessageW(GetParent(host), PSM_CHANGED, reinterpret_cast<WPARAM>(host), 0);
        }
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* pLocale) override
    {
        CheckPointer(pLocale, E_POINTER);
        *pLocale = GetUserDefaultLCID();
        return S_OK;
    }
    STDMETHODIMP GetPageContainer(IUnknown** ppUnk) override
    {
        CheckPointer(ppUnk, E_POINTER);
        *ppUnk = NULL;
        return E_NOTIMPL;
    }
    // S_FALSE tells the page that the frame did not use the keystroke.
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

    // The sheet page that hosts the page's window while it is shown.
    HWND host = NULL;

private:
    LONG m_refs = 1;
};

struct CPropertyFrame::Page
{
    // Declared before the site and so destroyed after it: the page must have given the site back
    // by then, or its last Release could call into a dead object.
    ComPtr<IPropertyPage> page;
    CPageSite site;
    // The two flags record how far AddPage got, so that ReleasePages undoes only the steps that
    // succeeded.
    bool sited = false;
    bool connected = false;
    std::wstring title;
    BlankTemplate host = {};
};

CPropertyFrame::CPropertyFrame() = default;

CPropertyFrame::~CPropertyFrame()
{
    ReleasePages();
}

HRESULT CPropertyFrame::AddPage(REFCLSID clsid, IUnknown* pObject)
{
    // The entry joins the list before anything can fail, so Show can clean up a half-made page
    // with ReleasePages. It is held by pointer because the page keeps the address of its site,
    // which must not move when the vector grows.
    m_pages.emplace_back(new Page);
    Page& entry = *m_pages.back();
    HRESULT hr = CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                  reinterpret_cast<void**>(entry.page.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = entry.page->SetPageSite(&entry.site);
        entry.sited = SUCCEEDED(hr);
    }
    if (SUCCEEDED(hr))
    {
        hr = entry.page->SetObjects(1, &pObject);
        entry.connected = SUCCEEDED(hr);
    }
    PROPPAGEINFO info = {};
    info.cb = sizeof(info);
    if (SUCCEEDED(hr))
    {
        hr = entry.page->GetPageInfo(&info);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    if (info.pszTitle != NULL)
    {
        entry.title = info.pszTitle;
    }
    // GetPageInfo allocates these strings for the caller; the title was copied above and the other
    // two are not used.
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    const SIZE units = DialogUnitsOf(info.size);
    entry.host.dialog.style = WS_CHILD | DS_CONTROL | DS_3DLOOK;
    entry.host.dialog.cx = static_cast<short>(units.cx);
    entry.host.dialog.cy = static_cast<short>(units.cy);
    return S_OK;
}

void CPropertyFrame::ReleasePages()
{
    for (const std::unique_ptr<Page>& entry : m_pages)
    {
        if (entry->connected)
        {
            // The page lets go of the object first and of the site second, while both still exist.
            entry->page->SetObjects(0, NULL);
        }
        if (entry->sited)
        {
            entry->page->SetPageSite(NULL);
        }
    }
    m_pages.clear();
}

HRESULT CPropertyFrame::Show(HWND parent, IUnknown* pObject, const CAUUID& pages)
{
    // Each call starts from an empty list. One page that fails fails the whole call, and no
    // partial sheet is shown.
    ReleasePages();
    for (ULONG i = 0; i < pages.cElems; ++i)
    {
        const HRESULT hr = AddPage(pages.pElems[i], pObject);
        if (FAILED(hr))
        {
            ReleasePages();
            return hr;
        }
    }
    // These structures point into the entries for the template, title and page, so the entries
    // have to stay until the modal call returns.
    std::vector<PROPSHEETPAGEW> sheetPages(m_pages.size());
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        PROPSHEETPAGEW& sheetPage = sheetPages[i];
        sheetPage.dwSize = sizeof(sheetPage);
        sheetPage.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
        sheetPage.hInstance = g_hInst;
        sheetPage.pResource = &m_pages[i]->host.dialog;
        sheetPage.pszTitle = m_pages[i]->title.c_str();
        sheetPage.pfnDlgProc = HostProc;
        sheetPage.lParam = reinterpret_cast<LPARAM>(m_pages[i].get());
    }
    WCHAR caption[64] = {};
    LoadStringW(g_hInst, IDS_PROPERTY_FRAME_CAPTION, caption, ARRAYSIZE(caption));
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.hwndParent = parent;
    header.hInstance = g_hInst;
    header.pszCaption = caption;
    header.nPages = static_cast<UINT>(sheetPages.size());
    header.ppsp = sheetPages.data();
    const INT_PTR result = PropertySheetW(&header);
    ReleasePages();
    // Only a negative result is a failure; closing the sheet with Cancel also gives S_OK.
    return result < 0 ? E_FAIL : S_OK;
}

INT_PTR CALLBACK CPropertyFrame::HostProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // No exception may leave a window procedure into the system code that called it; the message
    // then counts as not handled.
    try
    {
        return HostMessage(hwnd, uMsg, wParam, lParam);
    }
    catch (...)
    {
        return FALSE;
    }
}

INT_PTR CPropertyFrame::HostMessage(HWND hwnd, UINT uMsg, WPARAM, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG)
    {
        // For a sheet page, WM_INITDIALOG brings the PROPSHEETPAGEW, whose own lParam is the entry
        // set in Show.
        Page* pEntry = reinterpret_cast<Page*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(pEntry));
        // Set before Activate, so a change the page reports while it is being activated already
        // reaches the sheet.
        pEntry->site.host = hwnd;
        RECT client;
        GetClientRect(hwnd, &client);
        pEntry->page->Activate(hwnd, &client, TRUE);
        return TRUE;
    }
    Page* pEntry = reinterpret_cast<Page*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no entry yet.
    if (pEntry == NULL)
    {
        return FALSE;
    }
    switch (uMsg)
    {
    case WM_SIZE:
    {
        RECT client;
        GetClientRect(hwnd, &client);
        pEntry->page->Move(&client);
        return TRUE;
    }
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY)
        {
            // A page that refuses its changes keeps the frame open.
            LONG_PTR result = PSNRET_NOERROR;
            // IsPageDirty answers S_FALSE for an unchanged page, which is also a success code,
            // hence the comparison with S_OK.
            if (pEntry->page->IsPageDirty() == S_OK && FAILED(pEntry->page->Apply()))
            {
                result = PSNRET_INVALID_NOCHANGEPAGE;
            }
            // A dialog procedure returns a notification's result through DWLP_MSGRESULT; the TRUE
            // below only says that it is set.
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // The page destroys its window while the host still exists, and clearing the host stops
        // later status changes from going to a dead window.
        pEntry->page->Deactivate();
        pEntry->site.host = NULL;
        break;
    default:
        break;
    }
    return FALSE;
}
