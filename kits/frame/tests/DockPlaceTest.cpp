// The stored text of one bar's place: what it keeps, and which texts it refuses.
#include <gtest/gtest.h>

#include "ControlBarStyles.h"
#include "SECDockPlace.h"

namespace {

TEST(DockPlace, TextRoundTripsEveryField)
{
    SECDockPlace place;
    place.nBarID = 59642;
    place.bVisible = FALSE;
    place.nSide = CBRS_ALIGN_LEFT;
    place.nRow = 2;
    place.nOrder = 3;
    place.nPerMille = 1000;
    place.nThickness = 175;
    place.bFloating = TRUE;
    place.ptFloat = {-20, 640};
    SECDockPlace back;
    ASSERT_TRUE(back.Parse(place.Format()));
    EXPECT_STREQ("59642,0,L,2,3,1000,175,1,-20,640", place.Format());
    EXPECT_EQ(place.Format(), back.Format());
}

TEST(DockPlace, DamagedTextsAreRefusedAndLeaveThePlace)
{
    const char* damaged[] = {
        "",
        "garbage",
        "59642,1,T,0,0,0,0,0,0",          // a field short
        "59642,1,T,0,0,0,0,0,0,0,9",      // a field over
        "59642,1,T,0,0,0,0,0,0,0x",       // trailing text
        "0,1,T,0,0,0,0,0,0,0",            // no bar id
        "70000,1,T,0,0,0,0,0,0,0",        // not a window id
        "59642,2,T,0,0,0,0,0,0,0",        // visibility not 0 or 1
        "59642,1,X,0,0,0,0,0,0,0",        // no such side
        "59642,1,T,-1,0,0,0,0,0,0",       // negative row
        "59642,1,T,64,0,0,0,0,0,0",       // row beyond any frame
        "59642,1,T,0,0,1001,0,0,0,0",     // more than the whole side
        "59642,1,T,0,0,0,5000,0,0,0",     // thicker than any screen
        "59642,1,T,0,0,0,0,1,99999999,0", // floating far off every screen
    };
    for (const char* text : damaged)
    {
        SECDockPlace place;
        place.nBarID = 7;
        EXPECT_FALSE(place.Parse(text)) << text;
        EXPECT_EQ(7u, place.nBarID) << text;
    }
}

} // namespace
