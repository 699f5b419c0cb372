// The toolkit's media type object through the registered module: GUID texts in any letter case
// come back in one canonical upper-case form, malformed texts fail and change nothing, the
// preparation calls empty the type, dispatch reaches the same slots, and the module can unload
// once every object is released.
#include <gtest/gtest.h>

#include "CaptureTestSupport.h"
#include "ToolkitModule.h"

namespace {

// Runs a media type object, created through COM, by putting GUID texts and reading them back. The
// read helpers record a failing getter themselves and return the text, while the put helpers
// return the HRESULT so that a test can expect a failure. Googletest builds a new fixture for each
// test, so no test sees values left by another.
const wchar_t kVideoUpper[] = L"{73646976-0000-0010-8000-00AA00389B71}";
const wchar_t kRgb24Upper[] = L"{E436EB7D-524F-11CE-9F53-0020AF0BA770}";

class MediaTypeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        // A fatal failure here makes googletest skip the test body, so no test runs on an object
        // that was not created.
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraMediaType, NULL, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraMediaType, reinterpret_cast<void**>(type.Receive())));
    }

    std::wstring Major()
    {
        BSTR text = NULL;
        EXPECT_HRESULT_SUCCEEDED(type->get_MajorType(&text));
        return ToBstrText(text);
    }
    std::wstring Subtype()
    {
        BSTR text = NULL;
        EXPECT_HRESULT_SUCCEEDED(type->get_Subtype(&text));
        return ToBstrText(text);
    }
    // NULL goes on as a NULL BSTR, whereas L"" becomes an allocated string of length zero; the
    // malformed texts include both.
    HRESULT PutMajor(const wchar_t* text)
    {
        BSTR value = text != NULL ? SysAllocString(text) : NULL;
        const HRESULT hr = type->put_MajorType(value);
        SysFreeString(value);
        return hr;
    }
    HRESULT PutSubtype(const wchar_t* text)
    {
        BSTR value = text != NULL ? SysAllocString(text) : NULL;
        const HRESULT hr = type->put_Subtype(value);
        SysFreeString(value);
        return hr;
    }

    // Members are destroyed in reverse order, so declaring this before the pointer releases the
    // object while the apartment object still exists.
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraMediaType> type;
};

TEST_F(MediaTypeTest, GuidTextsInAnyCaseComeBackInUpperCase)
{
    // One object serves all rows, so moving from the video to the RGB24 GUID would expose a put
    // that succeeds without storing. The all-zero GUID is valid input.
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {kVideoUpper, kVideoUpper},
        {L"{73646976-0000-0010-8000-00aa00389b71}", kVideoUpper},
        {L"{e436eb7d-524f-11ce-9f53-0020af0ba770}", kRgb24Upper},
        {L"{E436eb7D-524f-11Ce-9F53-0020aF0Ba770}", kRgb24Upper},
        {L"{00000000-0000-0000-0000-000000000000}", L"{00000000-0000-0000-0000-000000000000}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        ASSERT_HRESULT_SUCCEEDED(PutMajor(c.in));
        EXPECT_EQ(Major(), c.out);
        ASSERT_HRESULT_SUCCEEDED(PutSubtype(c.in));
        EXPECT_EQ(Subtype(), c.out);
    }
}

TEST_F(MediaTypeTest, MalformedGuidTextFailsAndChangesNothing)
{
    // Two different starting values reveal a failed put that clears a property or writes into the
    // other one.
    ASSERT_HRESULT_SUCCEEDED(PutMajor(kVideoUpper));
    ASSERT_HRESULT_SUCCEEDED(PutSubtype(kRgb24Upper));
    // The last four texts keep the full 38 characters, so a length check alone would not reject
    // them: a G digit, a hyphen moved two places, spaces, and parentheses.
    const wchar_t* malformed[] = {
        NULL,
        L"",
        L"73646976-0000-0010-8000-00AA00389B71",
        L"{73646976-0000-0010-8000-00AA00389B7}",
        L"{73646976-0000-0010-8000-00AA00389B711}",
        L"{73646976-0000-0010-8000-00AA00389G71}",
        L"{73646976-0000-0010-800000-AA00389B71}",
        L"{73646976 0000 0010 8000 00AA00389B71}",
        L"(73646976-0000-0010-8000-00AA00389B71)",
    };
    for (const wchar_t* text : malformed)
    {
        SCOPED_TRACE(text != NULL ? text : L"(null)");
        EXPECT_EQ(PutMajor(text), E_INVALIDARG);
        EXPECT_EQ(PutSubtype(text), E_INVALIDARG);
        EXPECT_EQ(Major(), kVideoUpper);
        EXPECT_EQ(Subtype(), kRgb24Upper);
    }
}

TEST_F(MediaTypeTest, PreparationCallsEmptyTheTypeAndTheFormatIsAByteArray)
{
    ASSERT_HRESULT_SUCCEEDED(PutMajor(kVideoUpper));
    ASSERT_HRESULT_SUCCEEDED(type->ClearFormat());
    EXPECT_EQ(Major(), kVideoUpper);
    VARIANT format;
    ASSERT_HRESULT_SUCCEEDED(type->get_Format(&format));
    EXPECT_EQ(format.vt, VT_ARRAY | VT_UI1);
    LONG upper = 0;
    ASSERT_HRESULT_SUCCEEDED(SafeArrayGetUBound(format.parray, 1, &upper));
    // An array's element count is upper minus lower plus one, so with lower bound 0 an upper bound
    // of -1 means no elements.
    EXPECT_EQ(upper, -1);
    VariantClear(&format);
    BSTR formatType = NULL;
    ASSERT_HRESULT_SUCCEEDED(type->get_FormatType(&formatType));
    EXPECT_EQ(ToBstrText(formatType), L"{00000000-0000-0000-0000-000000000000}");
    // Unlike ClearFormat, which left the video GUID in place above, this resets the major type as
    // well.
    ASSERT_HRESULT_SUCCEEDED(type->Clear());
    EXPECT_EQ(Major(), L"{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(Subtype(), L"{00000000-0000-0000-0000-000000000000}");
}

TEST_F(MediaTypeTest, DispatchReachesTheSameSlots)
{
    ComPtr<IDispatch> dispatch;
    ASSERT_HRESULT_SUCCEEDED(type->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Receive())));
    LPOLESTR name = const_cast<LPOLESTR>(L"Subtype");
    DISPID id = 0;
    ASSERT_HRESULT_SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    // Fixes the id itself, so renumbering the property fails here.
    EXPECT_EQ(id, 11);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(L"{e436eb7d-524f-11ce-9f53-0020af0ba770}");
    // By COM convention, a property put passes its new value as a named argument with this id.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    ASSERT_HRESULT_SUCCEEDED(
        dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, NULL, NULL, NULL));
    // The caller still owns the argument after Invoke and frees its string.
    VariantClear(&value);
    EXPECT_EQ(Subtype(), kRgb24Upper);
}

TEST_F(MediaTypeTest, ModuleUnloadsOnceEveryObjectIsReleased)
{
    EXPECT_EQ(ToolkitCanUnloadNow(), S_FALSE);
    // Released here, not left to the fixture's destructor, so that the second answer can be
    // checked inside the test.
    type.Reset();
    EXPECT_EQ(ToolkitCanUnloadNow(), S_OK);
}

} // namespace
