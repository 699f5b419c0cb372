// Registration of the module: the COM servers, the video input device entry found by its
// moniker, the type library; and their removal.
#include "TorvexTestSupport.h"

namespace {

const WCHAR kMoniker[] = L"@device:sw:{860BB310-5D01-11D0-BD3B-00A0C911CE86}\\{E2B7DBE0-38C5-11D5-91F6-00104BDB8FF9}";

typedef HRESULT(STDAPICALLTYPE* EntryPoint)();

HRESULT CallEntry(const char* name)
{
    EntryPoint fn = reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(GetProcAddress(TorvexModule(), name)));
    return fn != NULL ? fn() : E_FAIL;
}

// The device moniker of the capture filter in the video input category, or NULL.
IMoniker* FindDevice(std::wstring* pFriendlyName, DWORD* pMerit)
{
    ComPtr<ICreateDevEnum> devEnum;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(devEnum.Receive()))))
        return NULL;
    ComPtr<IEnumMoniker> monikers;
    if (devEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, monikers.Receive(), 0) != S_OK)
        return NULL;
    IMoniker* pMoniker = NULL;
    while (monikers->Next(1, &pMoniker, NULL) == S_OK)
    {
        LPOLESTR name = NULL;
        bool match = SUCCEEDED(pMoniker->GetDisplayName(NULL, NULL, &name)) && lstrcmpW(name, kMoniker) == 0;
        CoTaskMemFree(name);
        if (match)
        {
            ComPtr<IPropertyBag> bag;
            if (SUCCEEDED(
                    pMoniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(bag.Receive()))))
            {
                VARIANT v;
                VariantInit(&v);
                if (SUCCEEDED(bag->Read(L"FriendlyName", &v, NULL)) && v.vt == VT_BSTR)
                    *pFriendlyName = v.bstrVal;
                VariantClear(&v);
                if (SUCCEEDED(bag->Read(L"FilterData", &v, NULL)) && v.vt == (VT_UI1 | VT_ARRAY) &&
                    v.parray->rgsabound[0].cElements >= 8)
                    memcpy(pMerit, static_cast<BYTE*>(v.parray->pvData) + 4, sizeof *pMerit);
                VariantClear(&v);
            }
            return pMoniker;
        }
        pMoniker->Release();
    }
    return NULL;
}

} // namespace

TEST(TorvexRegistration, RegisteredAsAVideoInputDeviceAndRemovedCleanly)
{
    ComApartment com(COINIT_APARTMENTTHREADED);
    ResetStoredSettings();
    ASSERT_EQ(S_OK, CallEntry("DllRegisterServer"));

    std::wstring friendly;
    DWORD merit = 0;
    IMoniker* pMoniker = FindDevice(&friendly, &merit);
    ASSERT_NE(nullptr, pMoniker);
    EXPECT_EQ(L"Kova Screen Capture", friendly);
    EXPECT_EQ(0x200000u, merit);
    IBaseFilter* pFilter = NULL;
    ASSERT_HRESULT_SUCCEEDED(pMoniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(&pFilter)));
    ITorvex* pTorvex = NULL;
    EXPECT_HRESULT_SUCCEEDED(pFilter->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(&pTorvex)));
    if (pTorvex != NULL)
        pTorvex->Release();
    pFilter->Release();
    pMoniker->Release();

    ITypeLib* pLib = NULL;
    ASSERT_HRESULT_SUCCEEDED(LoadRegTypeLib(LIBID_TorvexLib, 1, 0, 0, &pLib));
    pLib->Release();

    ASSERT_EQ(S_OK, CallEntry("DllUnregisterServer"));
    EXPECT_EQ(nullptr, FindDevice(&friendly, &merit));
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_Torvex, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                    reinterpret_cast<void**>(&pFilter)));
    EXPECT_TRUE(FAILED(LoadRegTypeLib(LIBID_TorvexLib, 1, 0, 0, &pLib)));
    ResetStoredSettings();
}
