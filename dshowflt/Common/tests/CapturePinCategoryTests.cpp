// The capture pin category that the screen capture pin and the toolkit's sound capture pin both
// answer through IKsPropertySet: one table for Get, one for QuerySupported, exact HRESULTs.
#include <gtest/gtest.h>

#include "CapturePinCategory.h"

namespace {

// A property set that is not the pin set.
const GUID kOtherSet = {0x6A3F0D51, 0x2C7B, 0x4E19, {0x9B, 0x40, 0x11, 0x5D, 0x8E, 0x27, 0xC3, 0x06}};

TEST(CapturePinCategoryTest, GetAnswersTheCategoryAndItsSizeOnly)
{
    const struct
    {
        const char* name;
        const GUID* set;
        DWORD id;
        bool data;
        DWORD size;
        bool returned;
        HRESULT hr;
        DWORD sizeReturned; // 0: left as it was
        bool categoryWritten;
    } cases[] = {
        {"another set", &kOtherSet, AMPROPERTY_PIN_CATEGORY, true, sizeof(GUID), true, E_PROP_SET_UNSUPPORTED, 0,
         false},
        {"another property", &AMPROPSETID_Pin, AMPROPERTY_PIN_MEDIUM, true, sizeof(GUID), true, E_PROP_ID_UNSUPPORTED,
         0, false},
        {"nowhere to answer", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, false, sizeof(GUID), false, E_POINTER, 0,
         false},
        {"size only", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, false, 0, true, S_OK, sizeof(GUID), false},
        {"short buffer", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, true, sizeof(GUID) - 1, true, E_UNEXPECTED,
         sizeof(GUID), false},
        {"whole buffer", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, true, sizeof(GUID), true, S_OK, sizeof(GUID), true},
        {"whole buffer, no size asked", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, true, sizeof(GUID), false, S_OK, 0,
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUID category = GUID_NULL;
        DWORD returned = 0;
        EXPECT_EQ(c.hr, K_GetCapturePinCategory(*c.set, c.id, c.data ? &category : NULL, c.size,
                                                c.returned ? &returned : NULL));
        EXPECT_EQ(c.sizeReturned, returned);
        EXPECT_TRUE(IsEqualGUID(c.categoryWritten ? PIN_CATEGORY_CAPTURE : GUID_NULL, category));
    }
}

TEST(CapturePinCategoryTest, QuerySupportedOffersTheCategoryForReadingOnly)
{
    const struct
    {
        const char* name;
        const GUID* set;
        DWORD id;
        bool support;
        HRESULT hr;
        DWORD supportReturned; // 0: left as it was
    } cases[] = {
        {"another set", &kOtherSet, AMPROPERTY_PIN_CATEGORY, true, E_PROP_SET_UNSUPPORTED, 0},
        {"another property", &AMPROPSETID_Pin, AMPROPERTY_PIN_MEDIUM, true, E_PROP_ID_UNSUPPORTED, 0},
        {"the category", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, true, S_OK, KSPROPERTY_SUPPORT_GET},
        {"the category, support not asked", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, false, S_OK, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DWORD support = 0;
        EXPECT_EQ(c.hr, K_QueryCapturePinCategory(*c.set, c.id, c.support ? &support : NULL));
        EXPECT_EQ(c.supportReturned, support);
    }
}

} // namespace
