// OLE started for the application's lifetime.
#include <gtest/gtest.h>

#include <ole2.h>

#include "CWinApp.h"

namespace {

TEST(Ole, StartedOnceForTheApplicationAndEndedWithIt)
{
    CWinApp* app = AfxGetApp();
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(AfxOleInit()) << "a second start keeps the first";
    // S_FALSE says the thread already had OLE running, yet it counts as a start of its own, so the
    // OleUninitialize below balances it before ExitInstance ends the application's start.
    EXPECT_EQ(S_FALSE, ::OleInitialize(nullptr)) << "OLE runs on the thread";
    ::OleUninitialize();
    app->ExitInstance();
    HRESULT fresh = ::OleInitialize(nullptr);
    EXPECT_EQ(S_OK, fresh) << "the application's start was ended";
    if (SUCCEEDED(fresh))
        ::OleUninitialize();
}

} // namespace
