// The preview pane without a running preview: black, with the hint centred in white.
#include <gtest/gtest.h>

#include <memory>

#include "CFrameWnd.h"
#include "CKeldraPreviewView.h"
#include "WaitUntil.h"

namespace {

// Builds a real frame whose create context makes the view, forces a paint and reads pixels back
// from the view's DC. The wait for white in the middle band comes first, so the later checks for
// no white elsewhere run on a view that has drawn its hint.
TEST(PreviewViewTest, WithoutPreviewShowsTheCentredHintOnBlack)
{
    std::unique_ptr<CFrameWnd> frame(new CFrameWnd);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CKeldraPreviewView);
    ASSERT_TRUE(
        frame->Create("Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 400), nullptr, 0, 0, &context));
    HWND view = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST);
    ASSERT_TRUE(view);
    EXPECT_EQ(static_cast<LONG>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER),
              ::GetWindowLongA(view, GWL_STYLE) & static_cast<LONG>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER));
    ::SetForegroundWindow(frame->m_hWnd);
    ::RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    RECT client = {};
    ::GetClientRect(view, &client);
    // White pixels only in a band around the middle; black in the corners and at the edges.
    auto whiteRows = [&](int top, int bottom) {
        HDC dc = ::GetDC(view);
        int count = 0;
        for (int y = top; y < bottom; ++y)
        {
            // Every second column is sampled to halve the slow GetPixel calls; a clipped pixel
            // yields CLR_INVALID, which does not count as white.
            for (int x = 0; x < client.right; x += 2)
                count += ::GetPixel(dc, x, y) == RGB(255, 255, 255);
        }
        ::ReleaseDC(view, dc);
        return count;
    };
    int middle = client.bottom / 2;
    EXPECT_TRUE(WaitUntil([&] { return whiteRows(middle - 12, middle + 12) > 20; }, 10000, true));
    // With a client height of 360, middle is 180: white is sought in rows 168 to 191 and ruled out
    // in 0 to 139 and 220 to 359.
    EXPECT_EQ(0, whiteRows(0, middle - 40));
    EXPECT_EQ(0, whiteRows(middle + 40, client.bottom));
    HDC dc = ::GetDC(view);
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(dc, 2, 2));
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(dc, client.right - 3, client.bottom - 3));
    ::ReleaseDC(view, dc);
    frame->DestroyWindow();
}

} // namespace
