/*
 * Makes its window the source model's preview target from construction to destruction, withdrawing
 * it before the window goes, and judges a live preview by the picture shown.
 */
#include "PreviewHost.h"

#include "CKeldraSourceModel.h"
#include "CaptureTestSupport.h"
#include "WaitUntil.h"

PreviewHost::PreviewHost()
    : m_window(CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"Preview", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 300, 40,
                               320, 240, NULL, NULL, GetModuleHandleW(NULL), NULL))
{
    CKeldraSourceModel::SetPreviewWindow(m_window);
}

PreviewHost::~PreviewHost()
{
    CKeldraSourceModel::SetPreviewWindow(NULL);
    DestroyWindow(m_window);
}

bool PreviewHost::ShowsTheAnimationMoving() const
{
    // The first wait stores a readable step here; in the second, a negative reading stays below 5
    // and the wait goes on.
    int first = -1;
    return WaitUntil(
               [&] {
                   first = AnimationWindow::StepShownBy(m_window);
                   return first >= 0;
               },
               kCaptureWaitMs, true) &&
           WaitUntil([&] { return AnimationWindow::StepShownBy(m_window) - first >= 5; }, kCaptureWaitMs, true);
}
