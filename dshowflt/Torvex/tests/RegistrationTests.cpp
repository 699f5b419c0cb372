// Registration of the module: the COM servers, the video input device entry found by its
// moniker, the type library; and their removal.
#include "TorvexTestSupport.h"

namespace {

// The search compares this whole string, case included, with the display name: the category's
// class id in braces, a backslash, then the filter's own.
const WCHAR kMoniker[] = L"@device:sw:{860BB310-5D01-11D0-BD3B-00A0C911CE86}\\{E2B7DBE0-38C5-11D5-91F6-00104BDB8FF9}";

typedef HRESULT(STDAPICALLTYPE* EntryPoint)();

// Looks the export up by name in the loaded module. A missing export gives E_FAIL, so the caller's
// S_OK assertion fails instead of a null pointer being called.
HRESULT CallEntry(const char* name)
{
    EntryPoint fn = reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(GetProcAddress(TorvexModule(), name)));
    return fn != NULL ? fn() : E_FAIL;
}

// The device moniker of the capture filter in the video input category, or none.
ComPtr<IMoniker> FindDevice(std::wstring* pFriendlyName, DWORD* pMerit)
{
    ComPtr<IMoniker> moniker;
    ComPtr<ICreateDevEnum> devEnum;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(devEnum.Receive()))))
        return moniker;
    ComPtr<IEnumMoniker> monikers;
    // An empty category gives S_FALSE and no enumerator, which SUCCEEDED would let through, so
    // only S_OK goes on.
    if (devEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, monikers.Receive(), 0) != S_OK)
        return moniker;
    while (monikers->Next(1, moniker.Receive(), NULL) == S_OK)
    {
        LPOLESTR name = NULL;
        // When the name cannot be read, the comparison is skipped and name stays NULL, which
        // CoTaskMemFree accepts.
        bool match = SUCCEEDED(moniker->GetDisplayName(NULL, NULL, &name)) && lstrcmpW(name, kMoniker) == 0;
        CoTaskMemFree(name);
        if (match)
        {
            ComPtr<IPropertyBag> bag;
            if (SUCCEEDED(
                    moniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(bag.Receive()))))
            {
                VARIANT v;
                VariantInit(&v);
                if (SUCCEEDED(bag->Read(L"FriendlyName", &v, NULL)) && v.vt == VT_BSTR)
                    *pFriendlyName = v.bstrVal;
                // Frees the string and empties the variant so that the next read can use it again.
                VariantClear(&v);
                // The merit is the second DWORD of the blob, hence the minimum of 8 bytes: bytes 4
                // to 7 holding 00 00 20 00 give 0x200000. A shorter or missing blob leaves the
                // caller's value as it was.
                if (SUCCEEDED(bag->Read(L"FilterData", &v, NULL)) && v.vt == (VT_UI1 | VT_ARRAY) &&
                    v.parray->rgsabound[0].cElements >= 8)
                    memcpy(pMerit, static_cast<BYTE*>(v.parray->pvData) + 4, sizeof *pMerit);
                VariantClear(&v);
            }
            return moniker;
        }
    }
    moniker.Reset();
    return moniker;
}

} // namespace

TEST(TorvexRegistration, RegisteredAsAVideoInputDeviceAndRemovedCleanly)
{
    // Declared first, so it is destroyed after every COM pointer below has been released.
    ComApartment com(COINIT_APARTMENTTHREADED);
    ResetStoredSettings();
    ASSERT_EQ(S_OK, CallEntry("DllRegisterServer"));

    std::wstring friendly;
    DWORD merit = 0;
    {
        // The block's end releases the moniker and the filter before the module is unregistered.
        const ComPtr<IMoniker> moniker = FindDevice(&friendly, &merit);
        ASSERT_TRUE(moniker);
        EXPECT_EQ(L"Kova Screen Capture", friendly);
        EXPECT_EQ(0x200000u, merit);
        ComPtr<IBaseFilter> filter;
        ASSERT_HRESULT_SUCCEEDED(
            moniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(filter.Receive())));
        ComPtr<ITorvex> torvex;
        EXPECT_HRESULT_SUCCEEDED(filter.As(IID_ITorvex, torvex));
    }

    ComPtr<ITypeLib> lib;
    ASSERT_HRESULT_SUCCEEDED(LoadRegTypeLib(LIBID_TorvexLib, 1, 0, 0, lib.Receive()));
    lib.Reset();

    ASSERT_EQ(S_OK, CallEntry("DllUnregisterServer"));
    // Without a match neither output is written; the empty pointer alone tells that the entry has
    // gone.
    EXPECT_FALSE(FindDevice(&friendly, &merit));
    ComPtr<IBaseFilter> unregistered;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_Torvex, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                    reinterpret_cast<void**>(unregistered.Receive())));
    EXPECT_TRUE(FAILED(LoadRegTypeLib(LIBID_TorvexLib, 1, 0, 0, lib.Receive())));
    ResetStoredSettings();
}
