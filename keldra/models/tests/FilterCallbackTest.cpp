// The program's side of the screen capture filter's callback: the region as the region tool
// hands it over, and the closed or minimised window passed to the listener, nothing else.
#include <gtest/gtest.h>

#include "CKeldraFilterCallback.h"

namespace {

class CountingListener : public CKeldraFilterCallbackNotifications
{
public:
    void OnSourceWindowClosed() override { ++closed; }
    void OnSourceWindowMinimized() override { ++minimized; }
    int closed = 0;
    int minimized = 0;
};

TEST(FilterCallback, ReportsReachTheListenerByKind)
{
    const struct
    {
        NotifyCallbackConstants code;
        int closed;
        int minimized;
    } cases[] = {{NOTIFY_CLOSE, 1, 0}, {NOTIFY_MINIMIZE, 0, 1}, {NOTIFY_AREACHANGE, 0, 0}};
    for (const auto& c : cases)
    {
        CKeldraFilterCallback callback;
        CountingListener listener;
        // Before a listener is set a report goes nowhere.
        EXPECT_EQ(S_OK, callback.NotifyCallbackProc(c.code, NULL));
        callback.SetListener(&listener);
        EXPECT_EQ(S_OK, callback.NotifyCallbackProc(c.code, NULL));
        EXPECT_EQ(c.closed, listener.closed) << c.code;
        EXPECT_EQ(c.minimized, listener.minimized) << c.code;
    }
}

TEST(FilterCallback, KeepsTheRegionAsGiven)
{
    CKeldraFilterCallback callback;
    RECT region = callback.GetRegion();
    EXPECT_TRUE(IsRectEmpty(&region));
    EXPECT_EQ(S_OK, callback.RegionDataProc(300, 200, 100, 50, NULL));
    region = callback.GetRegion();
    EXPECT_EQ(300, region.left);
    EXPECT_EQ(200, region.top);
    EXPECT_EQ(100, region.right);
    EXPECT_EQ(50, region.bottom);
    callback.ClearRegion();
    region = callback.GetRegion();
    EXPECT_TRUE(IsRectEmpty(&region));
    EXPECT_EQ(S_OK, callback.WindowDataProc(0, WINDOW_SELECT_STATUS_SELECTED, NULL));
}

TEST(FilterCallback, LivesWithItsOwner)
{
    CKeldraFilterCallback callback;
    EXPECT_EQ(0u, callback.AddRef());
    EXPECT_EQ(0u, callback.Release());
    void* pInterface = &callback;
    EXPECT_EQ(E_NOINTERFACE, callback.QueryInterface(IID_IUnknown, &pInterface));
    EXPECT_EQ(nullptr, pInterface);
}

} // namespace
