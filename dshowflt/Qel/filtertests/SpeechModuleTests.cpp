// The two modules as COM servers: registration into the test prefix, the encoder's settings
// in the registry and through IDispatch, and the interfaces each filter answers.
#include <cstring>
#include <string>

#include "ComPtr.h"
#include "KMMCommon.h"
#include "QelFormats.h"
#include "SpeechTestSupport.h"
#include "Tamrin.h"
#include "TamrinGuids.h"
#include "Ulvade.h"
#include "UlvadeGuids.h"

namespace {

const wchar_t kCodecsKey[] = L"SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs";
// The last part must match the subkey name that DeleteOptions removes below kCodecsKey.
const wchar_t kOptionsKey[] = L"SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs\\ULVADEX";

// Result of a category search. The defaults stand for everything that was not found, so a filter
// without readable data shows a merit of 0 and fails the comparisons.
struct FoundFilter
{
    bool found = false;
    std::wstring friendlyName;
    DWORD merit = 0;
};

// Looks for the class in a filter category through the system device enumerator.
FoundFilter FindInCategory(REFCLSID category, REFCLSID clsid)
{
    FoundFilter result;
    ComPtr<ICreateDevEnum> devEnum;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(devEnum.Receive()))))
    {
        return result;
    }
    ComPtr<IEnumMoniker> monikers;
    // For an empty category the call returns S_FALSE and no enumerator. Testing with SUCCEEDED
    // would let that through and the loop would call Next on a null pointer.
    if (devEnum->CreateClassEnumerator(category, monikers.Receive(), 0) == S_OK)
    {
        ComPtr<IMoniker> moniker;
        while (!result.found && monikers->Next(1, moniker.Receive(), NULL) == S_OK)
        {
            ComPtr<IPropertyBag> bag;
            if (SUCCEEDED(
                    moniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(bag.Receive()))))
            {
                VARIANT var;
                VariantInit(&var);
                CLSID found = CLSID_NULL;
                if (SUCCEEDED(bag->Read(L"CLSID", &var, NULL)) && var.vt == VT_BSTR &&
                    SUCCEEDED(CLSIDFromString(var.bstrVal, &found)) && IsEqualCLSID(found, clsid))
                {
                    result.found = true;
                }
                // One VARIANT serves all three reads. Clearing it frees the previous value and
                // sets the type back to empty, so the next Read may deliver whatever type is
                // stored.
                VariantClear(&var);
                if (result.found && SUCCEEDED(bag->Read(L"FriendlyName", &var, NULL)) && var.vt == VT_BSTR)
                {
                    result.friendlyName = var.bstrVal;
                }
                VariantClear(&var);
                if (result.found && SUCCEEDED(bag->Read(L"FilterData", &var, NULL)) && var.vt == (VT_ARRAY | VT_UI1))
                {
                    BYTE* pData = NULL;
                    if (SUCCEEDED(SafeArrayAccessData(var.parray, reinterpret_cast<void**>(&pData))))
                    {
                        // The packed filter data begins with a version DWORD, and the merit is the
                        // DWORD after it.
                        CopyMemory(&result.merit, pData + 4, sizeof(DWORD));
                        SafeArrayUnaccessData(var.parray);
                    }
                }
                VariantClear(&var);
            }
        }
    }
    return result;
}

// Any failure to open counts as absent, including a refusal of access, not just a missing key.
bool KeyExists(const wchar_t* path)
{
    HKEY hkey = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    {
        return false;
    }
    RegCloseKey(hkey);
    return true;
}

void DeleteOptions()
{
    HKEY hkey = NULL;
    // If the parent key cannot be opened the function does nothing and reports nothing, so it can
    // be called when no record was ever written.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCodecsKey, 0, KEY_WRITE, &hkey) == ERROR_SUCCESS)
    {
        RegDeleteTreeW(hkey, L"ULVADEX");
        RegCloseKey(hkey);
    }
}

// Takes a size so that a test can store a record that is too short. RegCreateKeyExW makes the
// missing keys of the path, so this works right after DeleteOptions. The return type has to be
// void because ASSERT_EQ leaves the function with a plain return.
void WriteOptions(const void* data, DWORD size)
{
    HKEY hkey = NULL;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_LOCAL_MACHINE, kOptionsKey, 0, NULL, 0, KEY_WRITE, NULL, &hkey, NULL));
    RegSetValueExW(hkey, L"Options", 0, REG_BINARY, static_cast<const BYTE*>(data), size);
    RegCloseKey(hkey);
}

bool ReadOptions(QEL_ENCODER_OPTIONS* options)
{
    DWORD size = sizeof(*options);
    DWORD type = 0;
    // A value larger than the structure makes RegGetValueW fail, but a smaller one succeeds with a
    // smaller size, so the size is compared as well.
    return RegGetValueW(HKEY_LOCAL_MACHINE, kOptionsKey, L"Options", RRF_RT_REG_BINARY, &type, options, &size) ==
               ERROR_SUCCESS &&
           size == sizeof(*options);
}

// Returns an empty string when the interface or the name is not available, which then fails the
// comparison in the test. The BSTR belongs to the caller, so it is copied and freed here.
std::wstring FilterName(IUnknown* pFilter)
{
    ComPtr<IKMAVBase> base;
    if (FAILED(pFilter->QueryInterface(IID_IKMAVBase, reinterpret_cast<void**>(base.Receive()))))
    {
        return L"";
    }
    BSTR name = NULL;
    std::wstring text;
    if (SUCCEEDED(base->GetFilterName(&name)))
    {
        text = name;
        SysFreeString(name);
    }
    return text;
}

TEST(SpeechModuleTest, RegistrationPutsTheEncoderAmongAudioCompressorsAndTakesItOutAgain)
{
    ComApartment com;
    FilterModule encoder(KOVA_ULVADE_PATH);
    FilterModule decoder(KOVA_TAMRIN_PATH);
    ASSERT_TRUE(encoder.Loaded() && decoder.Loaded());
    // The category is empty on this platform until something registers there.
    ASSERT_EQ(S_OK, encoder.Call("DllRegisterServer"));
    ASSERT_EQ(S_OK, decoder.Call("DllRegisterServer"));

    const FoundFilter compressor = FindInCategory(CLSID_AudioCompressorCategory, CLSID_QelEncoder);
    EXPECT_TRUE(compressor.found);
    EXPECT_EQ(L"Kova Speech Encoder", compressor.friendlyName);
    EXPECT_EQ(0x200000u, compressor.merit);
    // The encoder is listed in two categories with the same merit, while the decoder is expected
    // in the legacy category alone.
    EXPECT_EQ(0x200000u, FindInCategory(CLSID_LegacyAmFilterCategory, CLSID_QelEncoder).merit);
    const FoundFilter decoderEntry = FindInCategory(CLSID_LegacyAmFilterCategory, CLSID_QelDecoder);
    EXPECT_TRUE(decoderEntry.found);
    EXPECT_EQ(L"Kova Speech Decoder", decoderEntry.friendlyName);
    EXPECT_EQ(0x600000u, decoderEntry.merit);
    EXPECT_FALSE(FindInCategory(CLSID_AudioCompressorCategory, CLSID_QelDecoder).found);

    // Created by COM through the registered servers.
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_QelEncoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(filter.Receive())));
    EXPECT_EQ(L"Kova Speech Encoder", FilterName(filter.Get()));
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_QelDecoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(filter.Receive())));
    EXPECT_EQ(L"Kova Speech Decoder", FilterName(filter.Get()));
    filter.Reset();
    // The encoder's record has its key by now; the same check after unregistering shows that
    // DllUnregisterServer removes it.
    EXPECT_TRUE(KeyExists(kOptionsKey));

    ASSERT_EQ(S_OK, encoder.Call("DllUnregisterServer"));
    ASSERT_EQ(S_OK, decoder.Call("DllUnregisterServer"));
    EXPECT_FALSE(FindInCategory(CLSID_AudioCompressorCategory, CLSID_QelEncoder).found);
    EXPECT_FALSE(FindInCategory(CLSID_LegacyAmFilterCategory, CLSID_QelEncoder).found);
    EXPECT_FALSE(FindInCategory(CLSID_LegacyAmFilterCategory, CLSID_QelDecoder).found);
    EXPECT_FALSE(KeyExists(kOptionsKey));
    // Both modules are still loaded through the FilterModule objects, but COM looks the class up
    // in the registry, where it no longer exists.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_QelEncoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                    reinterpret_cast<void**>(filter.Receive())));
}

TEST(SpeechModuleTest, EncoderSettingsPersistInTheRegistryRecord)
{
    ComApartment com;
    FilterModule module(KOVA_ULVADE_PATH);
    ASSERT_TRUE(module.Loaded());
    // A record left by an earlier run would replace the defaults checked below.
    DeleteOptions();

    ComPtr<IQelEncoderDisp> settings;
    ASSERT_EQ(S_OK, module.Create(CLSID_QelEncoder, IID_IQelEncoderDisp, reinterpret_cast<void**>(settings.Receive())));
    LONG value = 0;
    const struct
    {
        // The calling convention is part of the pointer's type and has to match the interface
        // methods, which matters in 32-bit builds.
        HRESULT (STDMETHODCALLTYPE IQelEncoderDisp::*get)(LONG*);
        LONG expected;
    } defaults[] = {
        {&IQelEncoderDisp::get_BlockSize, 512},      {&IQelEncoderDisp::get_MaxSilentPower, 1000},
        {&IQelEncoderDisp::get_Quantizer, 1},        {&IQelEncoderDisp::get_BitPerSec, 32000},
        {&IQelEncoderDisp::get_SamplingFreq, 44100},
    };
    for (const auto& d : defaults)
    {
        ASSERT_EQ(S_OK, (settings.Get()->*d.get)(&value));
        EXPECT_EQ(d.expected, value);
    }
    // Every value differs from its default, so a setting that is not stored or not read back
    // cannot pass unnoticed.
    ASSERT_EQ(S_OK, settings->put_BlockSize(256));
    ASSERT_EQ(S_OK, settings->put_MaxSilentPower(700));
    ASSERT_EQ(S_OK, settings->put_Quantizer(2));
    ASSERT_EQ(S_OK, settings->put_BitPerSec(12000));
    ASSERT_EQ(S_OK, settings->put_SamplingFreq(22050));
    // Drops the last reference, which destroys the encoder and makes it write the record read
    // below.
    settings.Reset();

    // Written when the filter goes: the five settings and three zeros.
    QEL_ENCODER_OPTIONS stored = {};
    ASSERT_TRUE(ReadOptions(&stored));
    const QEL_ENCODER_OPTIONS expected = {256, 700, 2, 12000, 22050, {0, 0, 0}};
    EXPECT_EQ(0, std::memcmp(&expected, &stored, sizeof(stored)));

    // A new filter reads them, also through IDispatch by name.
    ComPtr<IDispatch> dispatch;
    // The pointer is requested as IQelEncoderDisp and kept as its base IDispatch, which is why the
    // static_cast back to IQelEncoderDisp further down is valid.
    ASSERT_EQ(S_OK, module.Create(CLSID_QelEncoder, IID_IQelEncoderDisp, reinterpret_cast<void**>(dispatch.Receive())));
    LPOLESTR name = const_cast<LPOLESTR>(L"BitPerSec");
    DISPID id = 0;
    ASSERT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(4, id);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    VARIANT result;
    VariantInit(&result);
    // A property read takes no arguments, so the parameter block is empty, and the value arrives
    // in a VARIANT as a 32-bit integer.
    ASSERT_EQ(S_OK, dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL));
    EXPECT_EQ(VT_I4, result.vt);
    EXPECT_EQ(12000, result.lVal);
    static_cast<IQelEncoderDisp*>(dispatch.Get())->get_BlockSize(&value);
    EXPECT_EQ(256, value);
}

TEST(SpeechModuleTest, UnusableStoredRecordsLeaveTheDefaults)
{
    ComApartment com;
    FilterModule module(KOVA_ULVADE_PATH);
    ASSERT_TRUE(module.Loaded());
    const QEL_ENCODER_OPTIONS oddBlock = {300, 700, 2, 12000, 22050, {0, 0, 0}};
    // Block size 128 differs from the default of 512, so the result tells whether the record was
    // used. The first case stores this same record one byte short and must therefore yield 512.
    const QEL_ENCODER_OPTIONS good = {128, 700, 2, 12000, 22050, {0, 0, 0}};
    struct Case
    {
        const char* what;
        const void* data;
        DWORD size;
        LONG blockSize;
    };
    const Case cases[] = {
        {"31 bytes", &good, 31, 512},
        {"block size 300", &oddBlock, sizeof(oddBlock), 512},
        {"valid", &good, sizeof(good), 128},
    };
    for (const Case& c : cases)
    {
        // The encoder from the previous pass was released at the end of the loop body and wrote
        // its own record, so the key is cleared before each case and once more after the loop.
        DeleteOptions();
        WriteOptions(c.data, c.size);
        ComPtr<IQelEncoderDisp> settings;
        ASSERT_EQ(S_OK,
                  module.Create(CLSID_QelEncoder, IID_IQelEncoderDisp, reinterpret_cast<void**>(settings.Receive())));
        LONG value = 0;
        settings->get_BlockSize(&value);
        EXPECT_EQ(c.blockSize, value) << c.what;
    }
    DeleteOptions();
}

TEST(SpeechModuleTest, FiltersListTheirPagesAndAnswerTheirInterfaces)
{
    ComApartment com;
    FilterModule encoder(KOVA_ULVADE_PATH);
    FilterModule decoder(KOVA_TAMRIN_PATH);
    struct Case
    {
        FilterModule* module;
        const CLSID* clsid;
        std::vector<CLSID> pages;
    };
    const Case cases[] = {
        {&encoder, &CLSID_QelEncoder, {CLSID_QelEncoderPropertyPage, CLSID_QelEncoderAboutPage}},
        {&decoder, &CLSID_QelDecoder, {CLSID_QelDecoderAboutPage}},
    };
    for (const Case& c : cases)
    {
        ComPtr<ISpecifyPropertyPages> pages;
        ASSERT_EQ(S_OK,
                  c.module->Create(*c.clsid, IID_ISpecifyPropertyPages, reinterpret_cast<void**>(pages.Receive())));
        CAUUID list = {};
        ASSERT_EQ(S_OK, pages->GetPages(&list));
        ASSERT_EQ(c.pages.size(), list.cElems);
        // The pages are compared by position, so their order counts as well as their number.
        for (ULONG i = 0; i < list.cElems; i++)
        {
            EXPECT_TRUE(IsEqualCLSID(c.pages[i], list.pElems[i]));
            // Each page is made by the module's own factory.
            ComPtr<IPropertyPage> page;
            EXPECT_EQ(S_OK,
                      c.module->Create(list.pElems[i], IID_IPropertyPage, reinterpret_cast<void**>(page.Receive())));
        }
        // GetPages allocates the array with the COM task allocator and leaves it to the caller to
        // free.
        CoTaskMemFree(list.pElems);
    }

    // The decoder's seeking object is shared by the filter and its output pin.
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, decoder.Create(CLSID_QelDecoder, IID_IBaseFilter, reinterpret_cast<void**>(filter.Receive())));
    ComPtr<IMediaSeeking> fromFilter;
    ComPtr<IMediaSeeking> fromPin;
    ComPtr<ISeekingPassThru> passThru;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(fromFilter.Receive())));
    ComPtr<IPin> out;
    *out.Receive() = FindPin(filter.Get(), L"Out");
    ASSERT_TRUE(out);
    ASSERT_EQ(S_OK, out->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(fromPin.Receive())));
    EXPECT_EQ(fromFilter.Get(), fromPin.Get());
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_ISeekingPassThru, reinterpret_cast<void**>(passThru.Receive())));
    // By this point the seeking object has already been handed out, and a call to Init from
    // outside must fail.
    EXPECT_EQ(E_FAIL, passThru->Init(FALSE, out.Get()));
    ComPtr<ISpeechDecoder> speech;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_ISpeechDecoder, reinterpret_cast<void**>(speech.Receive())));
    // Set to 7 beforehand and expected to be 7 afterwards: the call succeeds but leaves the
    // caller's variable as it was. A null pointer is still refused.
    LONG option = 7;
    EXPECT_EQ(S_OK, speech->GetDecoderOption(&option));
    EXPECT_EQ(7, option);
    EXPECT_EQ(E_POINTER, speech->GetDecoderOption(NULL));
    EXPECT_EQ(S_OK, speech->SetDecoderOption(3));
}

} // namespace
