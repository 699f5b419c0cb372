// IDispatch over the type library embedded in the module (this test program carries the test
// filters' type library as its resource 1 TYPELIB).
#include "TestGraph.h"

namespace {

class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_source = MakeFilter<CTestSource>(CTestSource::CreateInstance);
        ASSERT_NE(nullptr, m_source);
    }
    void TearDown() override { ReleaseFilter(m_source); }

    template <class I>
    I* Query(REFIID riid)
    {
        I* p = NULL;
        EXPECT_HRESULT_SUCCEEDED(m_source->QueryInterface(riid, reinterpret_cast<void**>(&p)));
        return p;
    }

    static DISPID IdOf(IDispatch* pDisp, const wchar_t* name)
    {
        LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(S_OK, pDisp->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
        return id;
    }

    ComApartment m_com;
    CTestSource* m_source = NULL;
};

TEST_F(DispatchTest, NamesMapToTheDispatchIdsOfTheTypeLibrary)
{
    IDispatch* pCommon = Query<IDispatch>(IID_IDispatch);
    ASSERT_NE(nullptr, pCommon);
    EXPECT_EQ(1, IdOf(pCommon, L"FilterName"));
    EXPECT_EQ(10, IdOf(pCommon, L"OutputPinsCount"));
    EXPECT_EQ(28, IdOf(pCommon, L"OutSamplesPerSec"));
    UINT count = 0;
    EXPECT_EQ(S_OK, pCommon->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(E_POINTER, pCommon->GetTypeInfoCount(NULL));
    pCommon->Release();

    IDispatch* pControl = Query<ITestSourceControl>(IID_ITestSourceControl);
    ASSERT_NE(nullptr, pControl);
    EXPECT_EQ(1, IdOf(pControl, L"FrameLimit"));
    pControl->Release();
}

TEST_F(DispatchTest, PropertyPutAndGetGoThroughInvoke)
{
    IDispatch* pControl = Query<ITestSourceControl>(IID_ITestSourceControl);
    ASSERT_NE(nullptr, pControl);

    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 42;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&value, &putId, 1, 1};
    ASSERT_EQ(S_OK, pControl->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put, NULL, NULL, NULL));
    LONG limit = 0;
    ASSERT_EQ(S_OK, m_source->get_FrameLimit(&limit));
    EXPECT_EQ(42, limit);

    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    ASSERT_EQ(S_OK,
              pControl->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL));
    EXPECT_EQ(VT_I4, result.vt);
    EXPECT_EQ(42, result.lVal);
    pControl->Release();

    // The common interface answers through the same machinery.
    IDispatch* pCommon = Query<IDispatch>(IID_IDispatch);
    VariantInit(&result);
    ASSERT_EQ(S_OK,
              pCommon->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL));
    EXPECT_EQ(VT_BSTR, result.vt);
    EXPECT_STREQ(L"Kova Test Source", result.bstrVal);
    VariantClear(&result);
    pCommon->Release();
}

TEST_F(DispatchTest, OnlyTypeInfoZeroAndTheNullInterfaceIdAreServed)
{
    IDispatch* pCommon = Query<IDispatch>(IID_IDispatch);
    ASSERT_NE(nullptr, pCommon);

    ITypeInfo* pti = reinterpret_cast<ITypeInfo*>(static_cast<INT_PTR>(1));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, pCommon->GetTypeInfo(1, LOCALE_USER_DEFAULT, &pti));
    EXPECT_EQ(nullptr, pti);
    ASSERT_EQ(S_OK, pCommon->GetTypeInfo(0, LOCALE_USER_DEFAULT, &pti));
    TYPEATTR* pAttr = NULL;
    ASSERT_EQ(S_OK, pti->GetTypeAttr(&pAttr));
    EXPECT_TRUE(IsEqualGUID(IID_IKMMCommon, pAttr->guid));
    pti->ReleaseTypeAttr(pAttr);
    pti->Release();

    DISPPARAMS none = {NULL, NULL, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE,
              pCommon->Invoke(1, IID_IUnknown, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL));
    EXPECT_EQ(VT_EMPTY, result.vt);
    pCommon->Release();
}

TEST_F(DispatchTest, MembersAFilterDoesNotAnswerAreNotImplemented)
{
    IKMMCommon* pCommon = Query<IKMMCommon>(IID_IKMMCommon);
    ASSERT_NE(nullptr, pCommon);
    LONG value = 0;
    EXPECT_EQ(E_NOTIMPL, pCommon->LoadSettings());
    EXPECT_EQ(E_NOTIMPL, pCommon->get_InWidth(0, &value));
    EXPECT_EQ(E_NOTIMPL, pCommon->get_InputPinsCount(&value));
    EXPECT_EQ(S_OK, pCommon->get_OutputPinsCount(&value));
    EXPECT_EQ(1, value);
    pCommon->Release();
}

} // namespace
