// IDispatch over the type library embedded in the module (this test program carries the test
// filters' type library as its resource 1 TYPELIB).
#include <gtest/gtest.h>

#include "CTestCommonSource.h"
#include "CTestGraph.h"
#include "ComApartment.h"

namespace {

// Gives each test its own source filter in a COM apartment, with helpers that query an interface
// and look up a member's dispatch id by name.
class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(S_OK, MakeFilter(CTestCommonSource::CreateInstance, m_source)); }

    template <class I>
    ComPtr<I> Query(REFIID riid)
    {
        // A failed query is recorded but leaves the pointer empty, so the tests assert on it
        // before using it.
        ComPtr<I> p;
        EXPECT_HRESULT_SUCCEEDED(m_source->QueryInterface(riid, reinterpret_cast<void**>(p.Receive())));
        return p;
    }

    static DISPID IdOf(IDispatch* pDisp, const wchar_t* name)
    {
        // GetIDsOfNames takes names that are not const, hence the cast.
        LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(S_OK, pDisp->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
        return id;
    }

    // Members are destroyed in reverse order, so the filter is released before the apartment goes.
    ComApartment m_com;
    ComPtr<CTestCommonSource> m_source;
};

TEST_F(DispatchTest, NamesMapToTheDispatchIdsOfTheTypeLibrary)
{
    ComPtr<IDispatch> common = Query<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(common);
    EXPECT_EQ(1, IdOf(common.Get(), L"FilterName"));
    EXPECT_EQ(10, IdOf(common.Get(), L"OutputPinsCount"));
    EXPECT_EQ(28, IdOf(common.Get(), L"OutSamplesPerSec"));
    UINT count = 0;
    EXPECT_EQ(S_OK, common->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(E_POINTER, common->GetTypeInfoCount(NULL));

    ComPtr<ITestSourceControl> control = Query<ITestSourceControl>(IID_ITestSourceControl);
    ASSERT_TRUE(control);
    // Id 1 is also FilterName above: dispatch ids are counted per interface, so the two do not
    // clash.
    EXPECT_EQ(1, IdOf(control.Get(), L"FrameLimit"));
}

TEST_F(DispatchTest, PropertyPutAndGetGoThroughInvoke)
{
    ComPtr<ITestSourceControl> control = Query<ITestSourceControl>(IID_ITestSourceControl);
    ASSERT_TRUE(control);

    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 42;
    // A property put passes the new value as an argument named DISPID_PROPERTYPUT, so the counts
    // below are one argument, of which one is named.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&value, &putId, 1, 1};
    ASSERT_EQ(S_OK, control->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put, NULL, NULL, NULL));
    LONG limit = 0;
    // Read through the filter's own getter, which shows that the put reached the filter without
    // relying on Invoke for the answer.
    ASSERT_EQ(S_OK, m_source->get_FrameLimit(&limit));
    EXPECT_EQ(42, limit);

    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    ASSERT_EQ(S_OK,
              control->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL));
    EXPECT_EQ(VT_I4, result.vt);
    EXPECT_EQ(42, result.lVal);

    // The common interface answers through the same machinery.
    ComPtr<IDispatch> common = Query<IDispatch>(IID_IDispatch);
    // The earlier result was a VT_I4, which owns nothing, so it can be initialised again without
    // being cleared.
    VariantInit(&result);
    ASSERT_EQ(S_OK, common->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL));
    EXPECT_EQ(VT_BSTR, result.vt);
    EXPECT_STREQ(L"Kova Test Source", result.bstrVal);
    // Frees the string that Invoke returned in the variant.
    VariantClear(&result);
}

TEST_F(DispatchTest, OnlyTypeInfoZeroAndTheNullInterfaceIdAreServed)
{
    ComPtr<IDispatch> common = Query<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(common);

    // A pointer that is not null to begin with, so the check below proves that the failed call
    // reset it. It is never dereferenced.
    ITypeInfo* pNone = reinterpret_cast<ITypeInfo*>(static_cast<INT_PTR>(1));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, common->GetTypeInfo(1, LOCALE_USER_DEFAULT, &pNone));
    EXPECT_EQ(nullptr, pNone);
    ComPtr<ITypeInfo> pti;
    ASSERT_EQ(S_OK, common->GetTypeInfo(0, LOCALE_USER_DEFAULT, pti.Receive()));
    TYPEATTR* pAttr = NULL;
    ASSERT_EQ(S_OK, pti->GetTypeAttr(&pAttr));
    EXPECT_TRUE(IsEqualGUID(IID_IKMMCommon, pAttr->guid));
    // The attributes belong to the type info and go back to the same object that gave them.
    pti->ReleaseTypeAttr(pAttr);

    DISPPARAMS none = {NULL, NULL, 0, 0};
    VARIANT result;
    VariantInit(&result);
    // The interface id argument of Invoke is reserved and must be IID_NULL. Member 1 is readable,
    // as the test above shows, so the refusal comes from the id alone, and the result stays empty.
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE,
              common->Invoke(1, IID_IUnknown, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL));
    EXPECT_EQ(VT_EMPTY, result.vt);
}

TEST_F(DispatchTest, MembersAFilterDoesNotAnswerAreNotImplemented)
{
    ComPtr<IKMMCommon> common = Query<IKMMCommon>(IID_IKMMCommon);
    ASSERT_TRUE(common);
    LONG value = 0;
    // These members exist in the interface but this filter has no answer for them; the output pin
    // count, which it does answer, shows that the interface itself works.
    EXPECT_EQ(E_NOTIMPL, common->LoadSettings());
    EXPECT_EQ(E_NOTIMPL, common->get_InWidth(0, &value));
    EXPECT_EQ(E_NOTIMPL, common->get_InputPinsCount(&value));
    EXPECT_EQ(S_OK, common->get_OutputPinsCount(&value));
    EXPECT_EQ(1, value);
}

} // namespace
