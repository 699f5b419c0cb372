// The colour dialog as the user drives it: the starting colour kept, a typed colour chosen, cancel.
#include <gtest/gtest.h>

#include "CColorDialog.h"
#include "DialogDriver.h"

namespace {

// The full dialog's red and green fields.
const int kRedEdit = 706;
const int kGreenEdit = 707;

TEST(ColorDialog, OkGivesTheStartingOrTypedColourAndCancelAnswersCancel)
{
    struct Case
    {
        const char* red; // null: leave the fields
        int button;
        INT_PTR result;
        COLORREF color;
    };
    const Case cases[] = {
        {nullptr, IDOK, IDOK, RGB(10, 20, 30)},
        {"200", IDOK, IDOK, RGB(200, 20, 30)},
        {"200", IDCANCEL, IDCANCEL, RGB(10, 20, 30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.red ? c.red : "(untouched)");
        CColorDialog dialog(RGB(10, 20, 30), CC_FULLOPEN);
        DialogDriver driver;
        std::string green;
        driver.Expect([&](DriverWindow& w) {
            green = w.Text(kGreenEdit);
            if (c.red)
                w.SetText(kRedEdit, c.red);
            w.Click(c.button);
        });
        driver.Start();
        EXPECT_EQ(c.result, dialog.DoModal());
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ("20", green);
        if (c.result == IDOK)
        {
            EXPECT_EQ(c.color, dialog.GetColor());
        }
    }
    EXPECT_NE(nullptr, CColorDialog::GetSavedCustomColors());
}

} // namespace
