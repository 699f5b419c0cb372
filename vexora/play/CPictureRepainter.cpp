#include "CPictureRepainter.h"

#include <streams.h>

#include "OwnWindow.h"

namespace {

const wchar_t kRepainterClass[] = L"VexoraPlayRepainter";
const UINT kRepainterMessage = WM_APP + 1;

} // namespace

CPictureRepainter::~CPictureRepainter()
{
    LetGo();
}

LRESULT CALLBACK CPictureRepainter::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRepainterMessage)
    {
        const HWND picture = reinterpret_cast<HWND>(wParam);
        if (IsWindow(picture))
        {
            RedrawWindow(picture, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CPictureRepainter::Prepare()
{
    if (m_window != NULL)
    {
        return;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = g_hInst;
    wc.lpszClassName = kRepainterClass;
    if (RegisterClassW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    {
        return;
    }
    m_window = CreateWindowExW(0, kRepainterClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, g_hInst, NULL);
    if (m_window != NULL)
    {
        // The class keeps the system's procedure; this window alone repaints, until it is let go.
        SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CPictureRepainter::WindowProc));
    }
}

void CPictureRepainter::Repaint(HWND window)
{
    if (m_window != NULL && window != NULL)
    {
        PostMessageW(m_window, kRepainterMessage, reinterpret_cast<WPARAM>(window), 0);
    }
}

void CPictureRepainter::LetGo()
{
    LetGoOfOwnWindow(m_window, kRepainterClass);
}
