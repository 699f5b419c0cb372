// The capture pin category that the screen capture pin and the toolkit's sound capture pin both
// answer through IKsPropertySet: one table for Get, one for QuerySupported, exact HRESULTs.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "CapturePinCategory.h"

namespace {

// What a case asks about: another property set, another property of the pin set, or the category.
enum class Asked
{
    OtherSet,
    OtherProperty,
    Category,
};

// A property set that is not the pin set.
const GUID kOtherSet = {0x6A3F0D51, 0x2C7B, 0x4E19, {0x9B, 0x40, 0x11, 0x5D, 0x8E, 0x27, 0xC3, 0x06}};

const GUID& SetOf(Asked asked)
{
    return asked == Asked::OtherSet ? kOtherSet : AMPROPSETID_Pin;
}

DWORD PropertyOf(Asked asked)
{
    return asked == Asked::OtherProperty ? AMPROPERTY_PIN_MEDIUM : AMPROPERTY_PIN_CATEGORY;
}

TEST(CapturePinCategoryTest, GetAnswersTheCategoryAndItsSizeOnly)
{
    // bufferSize 0: no buffer given. sizeReturned 0: the size was left as it was.
    const struct
    {
        const char* name;
        Asked asked;
        DWORD bufferSize;
        bool sizeAsked;
        std::tuple<HRESULT, DWORD, bool> expected; // result, size returned, category written
    } cases[] = {
        {"another set", Asked::OtherSet, sizeof(GUID), true, {E_PROP_SET_UNSUPPORTED, 0, false}},
        {"another property", Asked::OtherProperty, sizeof(GUID), true, {E_PROP_ID_UNSUPPORTED, 0, false}},
        {"nowhere to answer", Asked::Category, 0, false, {E_POINTER, 0, false}},
        {"size only", Asked::Category, 0, true, {S_OK, sizeof(GUID), false}},
        {"short buffer", Asked::Category, sizeof(GUID) - 1, true, {E_UNEXPECTED, sizeof(GUID), false}},
        {"whole buffer", Asked::Category, sizeof(GUID), true, {S_OK, sizeof(GUID), true}},
        {"whole buffer, no size asked", Asked::Category, sizeof(GUID), false, {S_OK, 0, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUID category = GUID_NULL;
        DWORD returned = 0;
        const HRESULT hr =
            K_GetCapturePinCategory(SetOf(c.asked), PropertyOf(c.asked), c.bufferSize != 0 ? &category : NULL,
                                    c.bufferSize, c.sizeAsked ? &returned : NULL);
        EXPECT_EQ(c.expected, std::make_tuple(hr, returned, category != GUID_NULL));
        EXPECT_TRUE(category == GUID_NULL || category == PIN_CATEGORY_CAPTURE);
    }
}

TEST(CapturePinCategoryTest, QuerySupportedOffersTheCategoryForReadingOnly)
{
    const struct
    {
        const char* name;
        Asked asked;
        bool supportAsked;
        std::pair<HRESULT, DWORD> expected; // result, support returned (0: left as it was)
    } cases[] = {
        {"another set", Asked::OtherSet, true, {E_PROP_SET_UNSUPPORTED, 0}},
        {"another property", Asked::OtherProperty, true, {E_PROP_ID_UNSUPPORTED, 0}},
        {"the category", Asked::Category, true, {S_OK, KSPROPERTY_SUPPORT_GET}},
        {"the category, support not asked", Asked::Category, false, {S_OK, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DWORD support = 0;
        const HRESULT hr =
            K_QueryCapturePinCategory(SetOf(c.asked), PropertyOf(c.asked), c.supportAsked ? &support : NULL);
        EXPECT_EQ(c.expected, std::make_pair(hr, support));
    }
}

} // namespace
