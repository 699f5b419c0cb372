// The control hint reads the string of the control's id from the module's resources.
#include <gtest/gtest.h>

#include <string>

#include "ControlHint.h"

namespace {

std::wstring TextOf(HWND hwnd)
{
    WCHAR text[300] = L"";
    GetWindowTextW(hwnd, text, 300);
    return text;
}

TEST(ControlHintTest, ShowsTheStringOfTheControlUnderTheMouseOnceItChanges)
{
    HWND parent = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, parent);
    // For a child window the menu argument carries the control id, which is what selects the
    // string.
    HWND withHint = CreateWindowW(L"BUTTON", L"", WS_CHILD, 0, 0, 10, 10, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(2001)), NULL, NULL);
    HWND withoutHint = CreateWindowW(L"BUTTON", L"", WS_CHILD, 0, 20, 10, 10, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(2002)), NULL, NULL);
    HWND text = CreateWindowW(L"STATIC", L"start", WS_CHILD, 0, 40, 100, 10, parent, NULL, NULL, NULL);
    ASSERT_TRUE(withHint && withoutHint && text);

    // With no last control, the first call counts as a change and sets the text.
    ControlHintState state = {NULL};
    SetControlHint(&state, withHint, text);
    EXPECT_EQ(L"Moves the block size", TextOf(text));
    EXPECT_EQ(withHint, state.lastControl);

    // The same control again leaves the text as it is.
    SetWindowTextW(text, L"changed");
    // The text set by hand acts as a marker: a call that loaded the string again would overwrite
    // it.
    SetControlHint(&state, withHint, text);
    EXPECT_EQ(L"changed", TextOf(text));

    // Id 2002 is expected to have no string, so the previous hint must give way to an empty text.
    SetControlHint(&state, withoutHint, text);
    EXPECT_EQ(L"", TextOf(text));
    EXPECT_EQ(withoutHint, state.lastControl);
    // Destroying the parent destroys its three children too.
    DestroyWindow(parent);
}

} // namespace
