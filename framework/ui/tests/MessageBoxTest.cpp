// The application's message boxes as the user sees them: the whole title has room whatever the
// text, as a short one ("Disk full.") makes the platform's box narrower than its caption and a
// window manager then shows the title cut or not at all; the text and the buttons stay whole and
// centred in the box.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AttendedBoxes.h"
#include "CWinApp.h"
#include "DialogDriver.h"

namespace {

// The box's text control, as the platform numbers it.
const int kBoxText = 0xFFFF;

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(ApplicationMessageBox, TheWholeTitleHasRoomAndTheContentStaysWholeAndCentred)
{
    // The last row's box is as wide as its text makes it: the others keep their buttons where the
    // platform's own layout puts them, as far from the middle as its are.
    const struct
    {
        const char* name;
        const char* text;
        UINT type;
        int button; // the button the user clicks, in the middle of those shown
    } rows[] = {
        {"a short text", "Disk full.", MB_OK | MB_ICONERROR, IDOK},
        {"a short text without an icon", "Join aborted.", MB_OK, IDOK},
        {"a short question", "Go on?", MB_YESNOCANCEL | MB_ICONQUESTION, IDNO},
        {"a text wider than the title",
         "A text of some length, far wider than any title of the application, that wraps no line.",
         MB_OK | MB_ICONERROR, IDOK},
    };
    std::vector<LONG> offMiddle;
    const AttendedBoxes attended;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string caption;
        int shortfall = -1;
        RECT client = {};
        RECT text = {};
        RECT button = {};
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            caption = w.Caption();
            shortfall = w.TitleShortfall();
            client = w.ClientRect();
            text = w.Rect(kBoxText);
            button = w.Rect(row.button);
            w.Click(row.button);
        });
        driver.Start();
        EXPECT_EQ(AfxMessageBox(row.text, row.type), row.button);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(caption, AfxGetAppName());
        EXPECT_EQ(shortfall, 0) << "the title lacks room";
        EXPECT_TRUE(Inside(text, client)) << "the text is cut";
        EXPECT_TRUE(Inside(button, client)) << "the button is cut";
        offMiddle.push_back((button.left + button.right) - (client.left + client.right));
    }
    for (size_t i = 0; i + 1 < offMiddle.size(); ++i)
        EXPECT_LE(std::abs(offMiddle[i] - offMiddle.back()), 2) << rows[i].name << ": the button is off the middle";
}

} // namespace
