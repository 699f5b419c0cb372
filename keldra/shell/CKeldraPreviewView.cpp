#include "CKeldraPreviewView.h"

#include "CKeldraSourcePreviewModel.h"
#include "CWinApp.h"
#include "DeviceContexts.h"
#include "KfwMessages.h"

namespace {

// The preview streams choice that removes the video.
const int kStreamsWithoutVideo = 1;
const UINT kHintFormat = DT_WORDBREAK | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
// Sent by the framework to ask a window for its command help (wParam unused, lParam the context).
const UINT kCommandHelpMessage = 0x0365;

} // namespace

const char CKeldraPreviewView::kDisabledHint[] =
    "Video preview is disabled. Use \"Preview\" from the main menu to enable video previewing.";

IMPLEMENT_DYNCREATE(CKeldraPreviewView)

BEGIN_MESSAGE_MAP(CKeldraPreviewView, CView)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(kCommandHelpMessage, OnCommandHelp)
END_MESSAGE_MAP()

BOOL CKeldraPreviewView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER;
    return CView::PreCreateWindow(cs);
}

void CKeldraPreviewView::OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    Redraw();
}

void CKeldraPreviewView::OnModelChanged()
{
    Redraw();
}

void CKeldraPreviewView::Redraw()
{
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CKeldraPreviewView::IsPreviewShown() const
{
    if (!HasModel())
        return FALSE;
    RefPtr<CKeldraSourcePreviewModel> preview = GetModel()->GetPreviewModel();
    return preview->IsPreviewOn() && CKeldraSourcePreviewModel::GetPreviewStreams() != kStreamsWithoutVideo;
}

BOOL CKeldraPreviewView::OnEraseBkgnd(HDC hDC)
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(hDC, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

void CKeldraPreviewView::OnPaint()
{
    CPaintDC dc(this);
    if (IsPreviewShown())
        return;
    CRect client;
    GetClientRect(&client);
    HDC hdc = dc.GetSafeHdc();
    HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(hdc, RGB(255, 255, 255));
    CRect text = client;
    ::DrawTextA(hdc, kDisabledHint, -1, &text, kHintFormat | DT_CALCRECT);
    text.OffsetRect(client.left + (client.Width() - text.Width()) / 2 - text.left,
                    client.top + (client.Height() - text.Height()) / 2 - text.top);
    ::DrawTextA(hdc, kDisabledHint, -1, &text, kHintFormat);
    ::SetTextColor(hdc, oldColor);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, oldFont);
}

void CKeldraPreviewView::OnSize(UINT, int, int)
{
    Default();
    // The hint is centred on the whole view: a size change moves it, not only the part uncovered.
    Invalidate();
}

LRESULT CKeldraPreviewView::OnCommandHelp(WPARAM, LPARAM lParam)
{
    DWORD_PTR context = static_cast<DWORD_PTR>(lParam);
    if (context == 0)
    {
        if (m_nIDHelp == 0)
            return TRUE;
        context = HID_BASE_RESOURCE + m_nIDHelp;
    }
    if (CWinApp* app = AfxGetApp())
        app->WinHelpInternal(context, HELP_CONTEXT);
    return TRUE;
}
