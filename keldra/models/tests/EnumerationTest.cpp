/*
 * Checks that CVxEnumeration keeps values and texts paired through adding, removing, replacing and
 * clearing, and that an index outside the list throws and changes nothing.
 */
#include <gtest/gtest.h>

#include "CVxEnumeration.h"
#include "CVxException.h"
#include "RefPtr.h"

namespace {

TEST(Enumeration, ValuesAndTextsStayAligned)
{
    RefPtr<CVxEnumeration<CString>> choices(new CVxEnumeration<CString>());
    choices->Add("", "<None>");
    choices->Add("@device:a", "First");
    choices->Add("@device:b", "Second");
    // Removing index 1 moves the third entry down from 2 to 1; its value and its text have to move
    // together.
    choices->RemoveAt(1);
    ASSERT_EQ(2, choices->GetCount());
    EXPECT_STREQ("@device:b", choices->GetValue(1));
    EXPECT_STREQ("Second", choices->GetText(1));
    choices->SetText(0, "Default");
    choices->SetValue(0, "@device:c");
    EXPECT_STREQ("Default", choices->GetText(0));
    EXPECT_STREQ("@device:c", choices->GetValue(0));
    choices->RemoveAll();
    EXPECT_EQ(0, choices->GetCount());
}

TEST(Enumeration, AnIndexOutsideTheListThrows)
{
    RefPtr<CVxEnumeration<long>> choices(new CVxEnumeration<long>());
    choices->Add(7, "seven");
    // With one entry only index 0 is valid. Index 1 equals the count and is the first one past the
    // end.
    for (int index : {-1, 1, 2})
    {
        EXPECT_THROW(choices->GetValue(index), CVxException) << index;
        EXPECT_THROW(choices->GetText(index), CVxException) << index;
        EXPECT_THROW(choices->SetValue(index, 1), CVxException) << index;
        EXPECT_THROW(choices->SetText(index, "x"), CVxException) << index;
    }
    // The refused SetValue calls must not have touched the existing entry.
    EXPECT_EQ(7, choices->GetValue(0));
}

} // namespace
