// The encoder's settings through each of its interfaces: ITorvexEncoder,
// IAMVideoCompression, IKMMCommon (registry, INI file, memory block) and
// IPersistStream; and the registration of both filter modules.
#include "AdoptReference.h"
#include "KMMCommon.h"
#include "RessikTestDriver.h"
#include "ScrCodecState.h"
#include "ScrFilterTestGraph.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "TorvexEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Gives each test a newly created encoder, loaded from a codec key with known contents, and the
// two interfaces through which most checks go. A test usually changes the settings through one
// interface and reads them back through Spacing and Quality, so it shows that the interfaces share
// one state. The tests also write the machine's real codec key, which is why SetUp sets it again
// each time.
class ScrEncoderSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The filter is created by its class ID, so registration has to come first.
        ASSERT_TRUE(SUCCEEDED(ScrFilterModules::Register()));
        // Written before the filter exists, because its constructor loads the key. This also
        // replaces whatever the encoder of an earlier test stored when it was destroyed.
        WriteCodecKey(10, 4);
        m_filter = CreateFilter(CLSID_ScrEncoder);
        ASSERT_TRUE(m_filter);
        ASSERT_EQ(m_filter.As(IID_ITorvexEncoder, m_encoder), S_OK);
        ASSERT_EQ(m_filter.As(IID_IKMMCommon, m_common), S_OK);
    }

    LONG Spacing()
    {
        // Starts at -1, which the encoder never reports as a spacing (it clamps negatives to 0),
        // so a getter that writes nothing shows up as a mismatch.
        LONG spacing = -1;
        m_encoder->get_KeyFrameSpace(&spacing);
        return spacing;
    }
    BYTE Quality()
    {
        // 0 lies outside the factor's range of 1 to 9, so it can't pass for a value the getter
        // delivered.
        BYTE quality = 0;
        m_encoder->get_QFactor(&quality);
        return quality;
    }
    void Set(LONG spacing, BYTE quality)
    {
        m_encoder->put_KeyFrameSpace(spacing);
        m_encoder->put_QFactor(quality);
    }

    // Declared first and so destroyed last, after the interface pointers below have released the
    // filter.
    ScrFilterModules m_modules;
    ComPtr<IBaseFilter> m_filter;
    ComPtr<ITorvexEncoder> m_encoder;
    ComPtr<IKMMCommon> m_common;
};

// Owns a BSTR for the length of a call. The conversion only lends the string, so a callee must not
// free it; copying is deleted because two owners would free it twice.
class Bstr
{
public:
    explicit Bstr(const std::wstring& text) : m_text(SysAllocString(text.c_str())) {}
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};
} // namespace

TEST_F(ScrEncoderSettings, ConstructionLoadsTheCodecKeyAndDestructionStoresIt)
{
    EXPECT_EQ(Spacing(), 10);
    EXPECT_EQ(Quality(), 4);
    Set(33, 6);
    // All three pointers hold references to the same filter. Only when the last is gone does the
    // destructor run and store 33 and 6, so the key is read after that.
    m_common.Reset();
    m_encoder.Reset();
    m_filter.Reset();
    DWORD value = 0;
    ASSERT_TRUE(ReadCodecKey("KeyFrameSpacing", &value));
    EXPECT_EQ(value, 33u);
    ASSERT_TRUE(ReadCodecKey("QFactor", &value));
    EXPECT_EQ(value, 6u);
}

TEST_F(ScrEncoderSettings, BadValuesAreClampedOrRefused)
{
    m_encoder->put_KeyFrameSpace(-5);
    EXPECT_EQ(Spacing(), 0);
    Set(7, 5);
    // The setter treats the two values differently: a negative spacing is clamped, but a factor
    // outside 1 to 9 is ignored with S_OK, leaving the 5 in place.
    for (BYTE bad : {BYTE(0), BYTE(10), BYTE(69)})
    {
        EXPECT_EQ(m_encoder->put_QFactor(bad), S_OK);
        EXPECT_EQ(Quality(), 5) << int(bad);
    }
    // Stored values out of range are clamped when loaded.
    WriteCodecKey(200, 12);
    EXPECT_EQ(m_common->LoadSettings(), S_OK);
    EXPECT_EQ(Spacing(), 150);
    EXPECT_EQ(Quality(), 9);
    // Loading clamps a factor of 0 up to 1, where put_QFactor would have kept the old value.
    WriteCodecKey(5, 0);
    EXPECT_EQ(m_common->LoadSettings(), S_OK);
    EXPECT_EQ(Quality(), 1);
    EXPECT_EQ(m_encoder->get_KeyFrameSpace(nullptr), E_POINTER);
    EXPECT_EQ(m_encoder->get_QFactor(nullptr), E_POINTER);
}

TEST_F(ScrEncoderSettings, RegistryCommitAndLoadRoundTrip)
{
    Set(42, 8);
    EXPECT_EQ(m_common->CommitSettings(), S_OK);
    DWORD value = 0;
    ASSERT_TRUE(ReadCodecKey("KeyFrameSpacing", &value));
    EXPECT_EQ(value, 42u);
    // Moves the live settings away from the stored ones, so that only a real load can bring 42 and
    // 8 back.
    Set(1, 1);
    EXPECT_EQ(m_common->LoadSettings(), S_OK);
    EXPECT_EQ(Spacing(), 42);
    EXPECT_EQ(Quality(), 8);
}

TEST_F(ScrEncoderSettings, IniExportAndImportRoundTrip)
{
    const TempPath ini(L"scr_encoder_settings.ini");
    const std::wstring& path = ini.Path();
    const Bstr file(path);
    Set(17, 3);
    ASSERT_EQ(m_common->ExportSettings(file), S_OK);
    char text[16] = {};
    const std::string ansi(path.begin(), path.end());
    GetPrivateProfileStringA("Kova Screen Capture Encoder", "KeyFrameSpace", "", text, sizeof text, ansi.c_str());
    EXPECT_STREQ(text, "17");
    GetPrivateProfileStringA("Kova Screen Capture Encoder", "QFactor", "", text, sizeof text, ansi.c_str());
    // The factor is stored as the single character with code 3, not as the digit "3", while the
    // spacing is decimal text.
    EXPECT_STREQ(text, "\x03");

    Set(99, 9);
    EXPECT_EQ(m_common->ImportSettings(file), S_OK);
    EXPECT_EQ(Spacing(), 17);
    EXPECT_EQ(Quality(), 3);

    // A file without the section: the spacing becomes 0, the factor stays.
    Set(20, 6);
    const Bstr missing(path + L".missing");
    EXPECT_EQ(m_common->ImportSettings(missing), S_OK);
    EXPECT_EQ(Spacing(), 0);
    EXPECT_EQ(Quality(), 6);

    // An empty factor: the spacing is set, then the import fails.
    WritePrivateProfileStringA("Kova Screen Capture Encoder", "KeyFrameSpace", "12", ansi.c_str());
    WritePrivateProfileStringA("Kova Screen Capture Encoder", "QFactor", "", ansi.c_str());
    // An empty factor is an error, unlike an absent one. The import isn't undone: the spacing is
    // already 12 when it fails, and the factor keeps its 6.
    EXPECT_EQ(m_common->ImportSettings(file), E_FAIL);
    EXPECT_EQ(Spacing(), 12);
    EXPECT_EQ(Quality(), 6);
}

TEST_F(ScrEncoderSettings, MemoryBlockRoundTrips)
{
    LONG size = 0;
    // A null block asks only for the size, which the second call then passes back in.
    EXPECT_EQ(m_common->WriteToMemory(nullptr, &size), S_OK);
    EXPECT_EQ(size, 5);
    Set(64, 7);
    BYTE block[5] = {};
    EXPECT_EQ(m_common->WriteToMemory(block, &size), S_OK);
    SCR_CODEC_STATE state;
    // The copy relies on the state filling exactly these five bytes, without padding between or
    // after its fields.
    std::memcpy(&state, block, sizeof state);
    EXPECT_EQ(state.keyFrameSpacing, 64);
    EXPECT_EQ(state.qFactor, 7);

    Set(1, 1);
    EXPECT_EQ(m_common->LoadFromMemory(block), S_OK);
    EXPECT_EQ(Spacing(), 64);
    EXPECT_EQ(Quality(), 7);
    EXPECT_EQ(m_common->LoadFromMemory(nullptr), E_POINTER);
}

TEST_F(ScrEncoderSettings, PersistStreamRoundTripsAndIgnoresAShortRecord)
{
    ComPtr<IPersistStream> persist;
    ASSERT_EQ(m_filter.As(IID_IPersistStream, persist), S_OK);
    ULARGE_INTEGER max{};
    EXPECT_EQ(persist->GetSizeMax(&max), S_OK);
    // GetSizeMax gives an upper bound; the record that Save writes below takes 5 bytes.
    EXPECT_EQ(max.QuadPart, 24u);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive()), S_OK);
    Set(21, 2);
    ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    EXPECT_EQ(stat.cbSize.QuadPart, 5u);

    Set(3, 9);
    LARGE_INTEGER zero{};
    // Save leaves the position at the end of the record, so Load would find nothing without this
    // rewind.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(persist->Load(stream.Get()), S_OK);
    EXPECT_EQ(Spacing(), 21);
    EXPECT_EQ(Quality(), 2);

    // Four bytes only: nothing changes.
    ULARGE_INTEGER four{};
    // One byte short of the 5-byte record. Load must refuse it as a whole and not apply the part
    // that did arrive.
    four.QuadPart = 4;
    stream->SetSize(four);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    Set(3, 9);
    EXPECT_NE(persist->Load(stream.Get()), S_OK);
    EXPECT_EQ(Spacing(), 3);
    EXPECT_EQ(Quality(), 9);
}

TEST_F(ScrEncoderSettings, VideoCompressionInterfaceOnFilterAndOutputPin)
{
    const ComPtr<IPin> out = AdoptReference(FindPin(m_filter.Get(), L"Out"));
    ASSERT_TRUE(out);
    ComPtr<IAMVideoCompression> compression;
    ASSERT_EQ(out.As(IID_IAMVideoCompression, compression), S_OK);

    double quality = 0;
    EXPECT_EQ(compression->put_Quality(0.5), S_OK);
    EXPECT_EQ(compression->get_Quality(&quality), S_OK);
    // The quality is kept as a level in ninths: 0.5 is 4.5 ninths and comes back as 5/9. Passing
    // -1 selects level 7.
    EXPECT_DOUBLE_EQ(quality, 5.0 / 9.0);
    EXPECT_EQ(compression->put_Quality(-1), S_OK);
    EXPECT_EQ(compression->get_Quality(&quality), S_OK);
    EXPECT_DOUBLE_EQ(quality, 7.0 / 9.0);
    // The level is apart from the codec's quality factor.
    EXPECT_EQ(Quality(), 4);

    // Unlike the quality level, the key frame rate is the same setting as the codec's spacing.
    EXPECT_EQ(compression->put_KeyFrameRate(9), S_OK);
    long rate = 0;
    EXPECT_EQ(compression->get_KeyFrameRate(&rate), S_OK);
    EXPECT_EQ(rate, 9);
    EXPECT_EQ(Spacing(), 9);
    EXPECT_EQ(compression->put_PFramesPerKeyFrame(1), E_NOTIMPL);

    int versionSize = 0;
    int descriptionSize = 0;
    // The start values differ from the expected results, so each output has to be written by the
    // call.
    long keyRate = -1, pFrames = 0, caps = 0;
    double defaultQuality = 0;
    EXPECT_EQ(compression->GetInfo(nullptr, &versionSize, nullptr, &descriptionSize, &keyRate, &pFrames,
                                   &defaultQuality, &caps),
              S_OK);
    // Sizes count bytes with the terminator: "1.0" takes four wide characters, 8 bytes.
    EXPECT_EQ(versionSize, 8);
    EXPECT_EQ(descriptionSize, 54);
    EXPECT_EQ(keyRate, 0);
    EXPECT_EQ(pFrames, -1);
    EXPECT_DOUBLE_EQ(defaultQuality, 2.0);
    // 5 is 1 + 4, the DirectShow flags for adjustable quality and key frame spacing.
    EXPECT_EQ(caps, 5);
    WCHAR version[8] = {};
    WCHAR shortText[5] = {};
    int size = sizeof version;
    // Ten bytes hold five wide characters, so the description is cut to four and still terminated.
    int shortSize = sizeof shortText;
    EXPECT_EQ(compression->GetInfo(version, &size, shortText, &shortSize, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_STREQ(version, L"1.0");
    EXPECT_STREQ(shortText, L"Scre");
}

TEST_F(ScrEncoderSettings, CommonInterfaceDescribesThePins)
{
    BSTR name = nullptr;
    EXPECT_EQ(m_common->get_FilterName(&name), S_OK);
    EXPECT_STREQ(name, L"Kova Screen Capture Encoder");
    // The caller owns each returned name and frees it before the variable is used again.
    SysFreeString(name);
    EXPECT_EQ(m_common->get_InputPinName(0, &name), S_OK);
    EXPECT_STREQ(name, L"XForm In");
    SysFreeString(name);
    EXPECT_EQ(m_common->get_OutputPinName(0, &name), S_OK);
    EXPECT_STREQ(name, L"XForm Out");
    SysFreeString(name);
    EXPECT_EQ(m_common->get_OutputPinName(1, &name), E_INVALIDARG);
    LONG value = 0;
    EXPECT_EQ(m_common->get_InputPinsCount(&value), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(m_common->get_InWidth(0, &value), S_OK);
    // An unconnected pin has no width and answers -1 with S_OK; an index past the only input pin
    // is an error instead.
    EXPECT_EQ(value, -1);
    EXPECT_EQ(m_common->get_InWidth(1, &value), E_INVALIDARG);
    EXPECT_EQ(m_common->get_OutputPinStreamType(0, &value), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(m_common->get_InChannels(0, &value), E_NOTIMPL);
    VARIANT_BOOL connected = VARIANT_TRUE;
    EXPECT_EQ(m_common->get_IsKovaInputPinConnected(0, &connected), S_OK);
    EXPECT_EQ(connected, VARIANT_FALSE);
    EXPECT_EQ(m_common->get_FilterState(&value), S_OK);
    EXPECT_EQ(value, 0);
}

namespace {
// Looks for a filter by its friendly name among the registered video compressors. A COM failure
// also gives false, so a false result tells little unless another name is found.
bool InVideoCompressorCategory(const wchar_t* name)
{
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(devices.Receive()))))
        return false;
    ComPtr<IEnumMoniker> monikers;
    // An empty category returns S_FALSE and no enumerator, which a FAILED test would let through.
    if (devices->CreateClassEnumerator(CLSID_VideoCompressorCategory, monikers.Receive(), 0) != S_OK)
        return false;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.Receive(), nullptr) == S_OK)
    {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(bag.Receive()))))
            continue;
        VARIANT value;
        VariantInit(&value);
        // The type is checked before bstrVal is read, and the comparison is finished before
        // VariantClear frees the string.
        const bool named = SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && value.vt == VT_BSTR &&
                           lstrcmpW(value.bstrVal, name) == 0;
        VariantClear(&value);
        if (named)
            return true;
    }
    return false;
}
} // namespace

TEST_F(ScrEncoderSettings, OnlyTheEncoderIsAVideoCompressor)
{
    EXPECT_TRUE(InVideoCompressorCategory(L"Kova Screen Capture Encoder"));
    // The encoder found just before shows that the enumeration works, so this false means the
    // decoder is absent from the category.
    EXPECT_FALSE(InVideoCompressorCategory(L"Kova Screen Capture Decoder"));
}
