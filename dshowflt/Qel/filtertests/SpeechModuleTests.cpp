// The two modules as COM servers: registration into the test prefix, the encoder's settings
// in the registry and through IDispatch, and the interfaces each filter answers.
#include <cstring>
#include <string>

#include "KMMCommon.h"
#include "QelFormats.h"
#include "SpeechTestSupport.h"
#include "Tamrin.h"
#include "TamrinGuids.h"
#include "Ulvade.h"
#include "UlvadeGuids.h"

namespace {

const wchar_t kCodecsKey[] = L"SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs";
const wchar_t kOptionsKey[] = L"SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs\\ULVADEX";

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
    ICreateDevEnum* pDevEnum = NULL;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&pDevEnum))))
    {
        return result;
    }
    IEnumMoniker* pEnum = NULL;
    if (pDevEnum->CreateClassEnumerator(category, &pEnum, 0) == S_OK)
    {
        IMoniker* pMoniker = NULL;
        while (!result.found && pEnum->Next(1, &pMoniker, NULL) == S_OK)
        {
            IPropertyBag* pBag = NULL;
            if (SUCCEEDED(pMoniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(&pBag))))
            {
                VARIANT var;
                VariantInit(&var);
                CLSID found = CLSID_NULL;
                if (SUCCEEDED(pBag->Read(L"CLSID", &var, NULL)) && var.vt == VT_BSTR &&
                    SUCCEEDED(CLSIDFromString(var.bstrVal, &found)) && IsEqualCLSID(found, clsid))
                {
                    result.found = true;
                }
                VariantClear(&var);
                if (result.found && SUCCEEDED(pBag->Read(L"FriendlyName", &var, NULL)) && var.vt == VT_BSTR)
                {
                    result.friendlyName = var.bstrVal;
                }
                VariantClear(&var);
                if (result.found && SUCCEEDED(pBag->Read(L"FilterData", &var, NULL)) && var.vt == (VT_ARRAY | VT_UI1))
                {
                    BYTE* pData = NULL;
                    if (SUCCEEDED(SafeArrayAccessData(var.parray, reinterpret_cast<void**>(&pData))))
                    {
                        CopyMemory(&result.merit, pData + 4, sizeof(DWORD));
                        SafeArrayUnaccessData(var.parray);
                    }
                }
                VariantClear(&var);
                pBag->Release();
            }
            pMoniker->Release();
        }
        pEnum->Release();
    }
    pDevEnum->Release();
    return result;
}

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
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCodecsKey, 0, KEY_WRITE, &hkey) == ERROR_SUCCESS)
    {
        RegDeleteTreeW(hkey, L"ULVADEX");
        RegCloseKey(hkey);
    }
}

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
    return RegGetValueW(HKEY_LOCAL_MACHINE, kOptionsKey, L"Options", RRF_RT_REG_BINARY, &type, options, &size) ==
               ERROR_SUCCESS &&
           size == sizeof(*options);
}

std::wstring FilterName(IUnknown* pFilter)
{
    IKMAVBase* pBase = NULL;
    if (FAILED(pFilter->QueryInterface(IID_IKMAVBase, reinterpret_cast<void**>(&pBase))))
    {
        return L"";
    }
    BSTR name = NULL;
    std::wstring text;
    if (SUCCEEDED(pBase->GetFilterName(&name)))
    {
        text = name;
        SysFreeString(name);
    }
    pBase->Release();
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
    EXPECT_EQ(0x200000u, FindInCategory(CLSID_LegacyAmFilterCategory, CLSID_QelEncoder).merit);
    const FoundFilter decoderEntry = FindInCategory(CLSID_LegacyAmFilterCategory, CLSID_QelDecoder);
    EXPECT_TRUE(decoderEntry.found);
    EXPECT_EQ(L"Kova Speech Decoder", decoderEntry.friendlyName);
    EXPECT_EQ(0x600000u, decoderEntry.merit);
    EXPECT_FALSE(FindInCategory(CLSID_AudioCompressorCategory, CLSID_QelDecoder).found);

    // Created by COM through the registered servers.
    IBaseFilter* pFilter = NULL;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_QelEncoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(&pFilter)));
    EXPECT_EQ(L"Kova Speech Encoder", FilterName(pFilter));
    pFilter->Release();
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_QelDecoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(&pFilter)));
    EXPECT_EQ(L"Kova Speech Decoder", FilterName(pFilter));
    pFilter->Release();
    EXPECT_TRUE(KeyExists(kOptionsKey));

    ASSERT_EQ(S_OK, encoder.Call("DllUnregisterServer"));
    ASSERT_EQ(S_OK, decoder.Call("DllUnregisterServer"));
    EXPECT_FALSE(FindInCategory(CLSID_AudioCompressorCategory, CLSID_QelEncoder).found);
    EXPECT_FALSE(FindInCategory(CLSID_LegacyAmFilterCategory, CLSID_QelEncoder).found);
    EXPECT_FALSE(FindInCategory(CLSID_LegacyAmFilterCategory, CLSID_QelDecoder).found);
    EXPECT_FALSE(KeyExists(kOptionsKey));
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_QelEncoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                    reinterpret_cast<void**>(&pFilter)));
}

TEST(SpeechModuleTest, EncoderSettingsPersistInTheRegistryRecord)
{
    ComApartment com;
    FilterModule module(KOVA_ULVADE_PATH);
    ASSERT_TRUE(module.Loaded());
    DeleteOptions();

    IQelEncoderDisp* pSettings = NULL;
    ASSERT_EQ(S_OK, module.Create(CLSID_QelEncoder, IID_IQelEncoderDisp, reinterpret_cast<void**>(&pSettings)));
    LONG value = 0;
    const struct
    {
        HRESULT (STDMETHODCALLTYPE IQelEncoderDisp::*get)(LONG*);
        LONG expected;
    } defaults[] = {
        {&IQelEncoderDisp::get_BlockSize, 512},      {&IQelEncoderDisp::get_MaxSilentPower, 1000},
        {&IQelEncoderDisp::get_Quantizer, 1},        {&IQelEncoderDisp::get_BitPerSec, 32000},
        {&IQelEncoderDisp::get_SamplingFreq, 44100},
    };
    for (const auto& d : defaults)
    {
        ASSERT_EQ(S_OK, (pSettings->*d.get)(&value));
        EXPECT_EQ(d.expected, value);
    }
    ASSERT_EQ(S_OK, pSettings->put_BlockSize(256));
    ASSERT_EQ(S_OK, pSettings->put_MaxSilentPower(700));
    ASSERT_EQ(S_OK, pSettings->put_Quantizer(2));
    ASSERT_EQ(S_OK, pSettings->put_BitPerSec(12000));
    ASSERT_EQ(S_OK, pSettings->put_SamplingFreq(22050));
    pSettings->Release();

    // Written when the filter goes: the five settings and three zeros.
    QEL_ENCODER_OPTIONS stored = {};
    ASSERT_TRUE(ReadOptions(&stored));
    const QEL_ENCODER_OPTIONS expected = {256, 700, 2, 12000, 22050, {0, 0, 0}};
    EXPECT_EQ(0, std::memcmp(&expected, &stored, sizeof(stored)));

    // A new filter reads them, also through IDispatch by name.
    IDispatch* pDispatch = NULL;
    ASSERT_EQ(S_OK, module.Create(CLSID_QelEncoder, IID_IQelEncoderDisp, reinterpret_cast<void**>(&pDispatch)));
    LPOLESTR name = const_cast<LPOLESTR>(L"BitPerSec");
    DISPID id = 0;
    ASSERT_EQ(S_OK, pDispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(4, id);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(S_OK, pDispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL));
    EXPECT_EQ(VT_I4, result.vt);
    EXPECT_EQ(12000, result.lVal);
    static_cast<IQelEncoderDisp*>(pDispatch)->get_BlockSize(&value);
    EXPECT_EQ(256, value);
    pDispatch->Release();
}

TEST(SpeechModuleTest, UnusableStoredRecordsLeaveTheDefaults)
{
    ComApartment com;
    FilterModule module(KOVA_ULVADE_PATH);
    ASSERT_TRUE(module.Loaded());
    const QEL_ENCODER_OPTIONS oddBlock = {300, 700, 2, 12000, 22050, {0, 0, 0}};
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
        DeleteOptions();
        WriteOptions(c.data, c.size);
        IQelEncoderDisp* pSettings = NULL;
        ASSERT_EQ(S_OK, module.Create(CLSID_QelEncoder, IID_IQelEncoderDisp, reinterpret_cast<void**>(&pSettings)));
        LONG value = 0;
        pSettings->get_BlockSize(&value);
        EXPECT_EQ(c.blockSize, value) << c.what;
        pSettings->Release();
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
        ISpecifyPropertyPages* pPages = NULL;
        ASSERT_EQ(S_OK, c.module->Create(*c.clsid, IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pPages)));
        CAUUID list = {};
        ASSERT_EQ(S_OK, pPages->GetPages(&list));
        ASSERT_EQ(c.pages.size(), list.cElems);
        for (ULONG i = 0; i < list.cElems; i++)
        {
            EXPECT_TRUE(IsEqualCLSID(c.pages[i], list.pElems[i]));
            // Each page is made by the module's own factory.
            IPropertyPage* pPage = NULL;
            EXPECT_EQ(S_OK, c.module->Create(list.pElems[i], IID_IPropertyPage, reinterpret_cast<void**>(&pPage)));
            if (pPage != NULL)
            {
                pPage->Release();
            }
        }
        CoTaskMemFree(list.pElems);
        pPages->Release();
    }

    // The decoder's seeking object is shared by the filter and its output pin.
    IBaseFilter* pDecoder = NULL;
    ASSERT_EQ(S_OK, decoder.Create(CLSID_QelDecoder, IID_IBaseFilter, reinterpret_cast<void**>(&pDecoder)));
    IMediaSeeking* pFromFilter = NULL;
    IMediaSeeking* pFromPin = NULL;
    ISeekingPassThru* pPassThru = NULL;
    ASSERT_EQ(S_OK, pDecoder->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pFromFilter)));
    IPin* pOut = FindPin(pDecoder, L"Out");
    ASSERT_NE(nullptr, pOut);
    ASSERT_EQ(S_OK, pOut->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pFromPin)));
    EXPECT_EQ(pFromFilter, pFromPin);
    ASSERT_EQ(S_OK, pDecoder->QueryInterface(IID_ISeekingPassThru, reinterpret_cast<void**>(&pPassThru)));
    EXPECT_EQ(E_FAIL, pPassThru->Init(FALSE, pOut));
    ISpeechDecoder* pSpeech = NULL;
    ASSERT_EQ(S_OK, pDecoder->QueryInterface(IID_ISpeechDecoder, reinterpret_cast<void**>(&pSpeech)));
    LONG option = 7;
    EXPECT_EQ(S_OK, pSpeech->GetDecoderOption(&option));
    EXPECT_EQ(7, option);
    EXPECT_EQ(E_POINTER, pSpeech->GetDecoderOption(NULL));
    EXPECT_EQ(S_OK, pSpeech->SetDecoderOption(3));
    pSpeech->Release();
    pPassThru->Release();
    pFromPin->Release();
    pFromFilter->Release();
    pOut->Release();
    pDecoder->Release();
}

} // namespace
