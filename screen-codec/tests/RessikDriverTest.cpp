// The KSCR Video for Windows driver, through the compression manager and
// through its DriverProc directly.
#include "ComApartment.h"
#include "ComPtr.h"
#include "ProcessMemory.h"
#include "RessikTestDriver.h"
#include "ScrCodec.h"
#include "ScrCodecState.h"
#include "ScrFormatTail.h"
#include "ScrTestPictures.h"

#include <gtest/gtest.h>
#include <ocidl.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {
// Ends in a backslash so that the tests can append the subkey's name.
constexpr const char* kNtKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\";

// Gives an empty string when the value is missing, is not a string or does not fit in MAX_PATH, so
// the tests use empty() to check that an entry is absent.
std::string ReadText(const std::string& key, const char* name)
{
    char value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

// A path may be stored in its short 8.3 form, so both sides of a comparison are brought to the
// long form. If the call fails, the result is empty.
std::string LongPath(const std::string& path)
{
    char buffer[MAX_PATH] = {};
    GetLongPathNameA(path.c_str(), buffer, MAX_PATH);
    return buffer;
}

// Direct calls into the driver's entry point with instances it opened.
class RessikDriverProc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_proc = RessikTestDriver::Instance().DriverProc();
        ASSERT_NE(m_proc, nullptr);
        // DRV_OPEN goes out with id 0, since no instance exists yet, and the value returned is the
        // id for later messages. No open record is passed, which the driver accepts.
        m_id = Send(0, DRV_OPEN, 0, 0);
        ASSERT_NE(m_id, 0);
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, and then there is no instance to
        // close and perhaps no entry point to call.
        if (m_id)
            Send(m_id, DRV_CLOSE, 0, 0);
    }
    LRESULT Send(LRESULT id, UINT message, LPARAM p1, LPARAM p2)
    {
        return m_proc(static_cast<DWORD_PTR>(id), nullptr, message, p1, p2);
    }
    // Goes to the fixture's own instance. Plain numbers and literal zeros end up here, since the
    // template below takes only typed pointers; that is why a null header is cast to its pointer
    // type in the calls.
    LRESULT Send(UINT message, LPARAM p1, LPARAM p2 = 0) { return Send(m_id, message, p1, p2); }
    template <class A, class B>
    LRESULT Send(UINT message, A* p1, B* p2)
    {
        return Send(m_id, message, reinterpret_cast<LPARAM>(p1), reinterpret_cast<LPARAM>(p2));
    }
    SCR_CODEC_STATE State()
    {
        SCR_CODEC_STATE state{};
        Send(ICM_GETSTATE, reinterpret_cast<LPARAM>(&state), sizeof state);
        return state;
    }

    DRIVERPROC m_proc = nullptr;
    LRESULT m_id = 0;
};
} // namespace

TEST(RessikRegistration, RegistersAsVidcKscrAndOpensByHandler)
{
    RessikTestDriver& driver = RessikTestDriver::Instance();
    ASSERT_NE(driver.Module(), nullptr);
    // S_FALSE is a success code too, so the exact value is compared and not merely success.
    ASSERT_EQ(driver.Register(), S_FALSE);

    const std::string path = ReadText(std::string(kNtKey) + "Drivers32", "vidc.KSCR");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(lstrcmpiA(LongPath(path).c_str(), LongPath(driver.Path()).c_str()), 0) << path;
    EXPECT_EQ(ReadText(std::string(kNtKey) + "Userinstallable.drivers", "vidc.KSCR"), path);
    // The description is filed under the driver's path as a value name, so the text has to be used
    // exactly as Drivers32 holds it and not in its long form.
    EXPECT_EQ(ReadText(std::string(kNtKey) + "drivers.desc", path.c_str()), "Kova Screen Capture Codec (VFW)");

    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);
    ICINFO info{};
    ASSERT_EQ(ICGetInfo(hic, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.fccHandler, kKscr);
    EXPECT_EQ(info.dwFlags, 0xACu);
    EXPECT_STREQ(info.szName, L"Kova-KSCR");
    EXPECT_STREQ(info.szDescription, L"Kova Screen Capture Codec (VFW)");
    ICClose(hic);
}

TEST(RessikRegistration, ServesAndRegistersItsAboutPage)
{
    RessikTestDriver& driver = RessikTestDriver::Instance();
    ASSERT_EQ(driver.Register(), S_FALSE);
    const char* const key = "CLSID\\{E2B7DB7E-38C5-11D5-91F6-00104BDB8FF9}";
    char name[128] = {};
    DWORD size = sizeof name;
    // A null value name reads the key's default value.
    ASSERT_EQ(RegGetValueA(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, name, &size), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Kova Screen Capture About Property Page");

    // Declared before the page, so the page is released while the apartment still exists.
    const ComApartment com(COINIT_APARTMENTTHREADED);
    const CLSID about = {0xE2B7DB7E, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
    ComPtr<IPropertyPage> page;
    ASSERT_EQ(CoCreateInstance(about, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(page.Receive())),
              S_OK);
    PROPPAGEINFO info{};
    info.cb = sizeof info;
    EXPECT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_STREQ(info.pszTitle, L"About");
    // GetPageInfo hands these strings over to the caller, who frees them with the COM allocator.
    // Null strings are fine here.
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
}

TEST(RessikRegistration, UnregisterRemovesDriverEntriesAndCodecKey)
{
    RessikTestDriver& driver = RessikTestDriver::Instance();
    ASSERT_EQ(driver.Register(), S_FALSE);
    // Read before unregistering, because it names the drivers.desc entry checked afterwards and is
    // itself removed.
    const std::string path = ReadText(std::string(kNtKey) + "Drivers32", "vidc.KSCR");
    // Makes sure the codec key exists, so that its absence later shows that Unregister removed it.
    WriteCodecKey(4, 5);

    EXPECT_EQ(driver.Unregister(), S_FALSE);
    EXPECT_TRUE(ReadText(std::string(kNtKey) + "Drivers32", "vidc.KSCR").empty());
    EXPECT_TRUE(ReadText(std::string(kNtKey) + "Userinstallable.drivers", "vidc.KSCR").empty());
    EXPECT_TRUE(ReadText(std::string(kNtKey) + "drivers.desc", path.c_str()).empty());
    DWORD value = 0;
    EXPECT_FALSE(ReadCodecKey("KeyFrameSpacing", &value));
    EXPECT_EQ(ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS), nullptr);

    // Puts the registration back for tests that run later in this process and open the driver by
    // its handler.
    ASSERT_EQ(driver.Register(), S_FALSE);
}

TEST_F(RessikDriverProc, OpenTakesNoRecordOrAVidcRecordAndRefusesOtherTypes)
{
    ICOPEN open{};
    open.dwSize = sizeof open;
    // This is the stream type 'vids', which is easily confused with the compressor type 'vidc' in
    // ICTYPE_VIDEO; only the latter opens an instance.
    open.fccType = mmioFOURCC('v', 'i', 'd', 's');
    EXPECT_EQ(Send(0, DRV_OPEN, 0, reinterpret_cast<LPARAM>(&open)), 0);

    open.fccType = ICTYPE_VIDEO;
    // A value the driver would not leave by chance, so the zero checked below shows that it wrote
    // the field.
    open.dwError = 12345;
    const LRESULT id = Send(0, DRV_OPEN, 0, reinterpret_cast<LPARAM>(&open));
    EXPECT_NE(id, 0);
    EXPECT_EQ(open.dwError, 0u);
    EXPECT_EQ(Send(id, DRV_CLOSE, 0, 0), 1);
    // Closing it again, or any id the driver never made, does nothing.
    EXPECT_EQ(Send(id, DRV_CLOSE, 0, 0), 1);
    EXPECT_EQ(Send(0x1234, DRV_CLOSE, 0, 0), 1);
    // Nor does a message reach an instance through such an id.
    ICINFO info{};
    EXPECT_EQ(Send(id, ICM_GETINFO, reinterpret_cast<LPARAM>(&info), sizeof info), ICERR_BADHANDLE);
}

TEST_F(RessikDriverProc, OpensAndClosesFromSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // Four threads make 400 instances in all while the fixture's own stays open, so opening,
    // looking up and closing overlap. Results inside the threads are not checked.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 100; ++i)
            {
                const LRESULT id = Send(0, DRV_OPEN, 0, 0);
                ICINFO info{};
                Send(id, ICM_GETINFO, reinterpret_cast<LPARAM>(&info), sizeof info);
                Send(id, DRV_CLOSE, 0, 0);
            }
        });
    for (auto& thread : threads)
        thread.join();
    ICINFO info{};
    // The fixture's instance must still be found after all the others came and went. The answer is
    // the size of the record: 24 bytes of numbers and 544 bytes of wide text, 568 together.
    EXPECT_EQ(Send(ICM_GETINFO, &info, reinterpret_cast<void*>(sizeof info)), 568);
}

TEST_F(RessikDriverProc, AnswersInfoOnlyForAFullRecord)
{
    ICINFO info{};
    // Four bytes short of the full 568, so the request is refused; a null record of the right size
    // is refused too.
    EXPECT_EQ(Send(ICM_GETINFO, reinterpret_cast<LPARAM>(&info), 564), -13);
    EXPECT_EQ(Send(ICM_GETINFO, 0, 568), -13);
    EXPECT_EQ(Send(ICM_GETINFO, reinterpret_cast<LPARAM>(&info), 568), 568);
    EXPECT_EQ(info.fccType, ICTYPE_VIDEO);
    EXPECT_EQ(info.dwVersion, 1u);
    EXPECT_EQ(info.dwVersionICM, 0x104u);
}

TEST_F(RessikDriverProc, StateRecordRoundTripsAndRefusesBadValues)
{
    // Without a buffer the answer is the number of bytes the state record needs.
    EXPECT_EQ(Send(ICM_GETSTATE, 0, 0), 5);
    SCR_CODEC_STATE state{42, 7};
    EXPECT_EQ(Send(ICM_SETSTATE, reinterpret_cast<LPARAM>(&state), 5), ICERR_OK);
    EXPECT_EQ(State().keyFrameSpacing, 42);
    EXPECT_EQ(State().qFactor, 7);

    // A short record changes nothing.
    SCR_CODEC_STATE other{3, 3};
    EXPECT_EQ(Send(ICM_SETSTATE, reinterpret_cast<LPARAM>(&other), 4), ICERR_BADSIZE);
    EXPECT_EQ(State().keyFrameSpacing, 42);
    // A negative spacing becomes 0; a quality factor outside 1..9 is refused.
    SCR_CODEC_STATE bad{-5, 0};
    // The message succeeds although one value is refused: the spacing goes from 42 to 0, while the
    // quality factor keeps the 7 set by the first record.
    EXPECT_EQ(Send(ICM_SETSTATE, reinterpret_cast<LPARAM>(&bad), 5), ICERR_OK);
    EXPECT_EQ(State().keyFrameSpacing, 0);
    EXPECT_EQ(State().qFactor, 7);
    // No record: the defaults.
    EXPECT_EQ(Send(ICM_SETSTATE, 0, 0), ICERR_OK);
    EXPECT_EQ(State().keyFrameSpacing, 0);
    EXPECT_EQ(State().qFactor, 2);
    // A buffer too small for the record is not written past.
    uint8_t small[4] = {};
    EXPECT_EQ(Send(ICM_GETSTATE, reinterpret_cast<LPARAM>(small), 4), ICERR_BADSIZE);
}

TEST_F(RessikDriverProc, QueriesAcceptOnlyCodableBottomUpPictures)
{
    struct Case
    {
        const char* name;
        BITMAPINFOHEADER in;
        LRESULT compress;
    };
    // Each side may be at most 16384 and the image at most 256 MB, which is 268,435,456 bytes. At
    // full width a row takes 16384 x 3 = 49,152 bytes, so 5461 rows make 268,419,072 and fit,
    // while 5462 rows make 268,468,224 and do not.
    const Case cases[] = {
        {"rgb24", RgbHeader(640, 480), ICERR_OK},
        {"rgb16", RgbHeader(640, 480, 16), ICERR_BADFORMAT},
        {"rgb32", RgbHeader(640, 480, 32), ICERR_BADFORMAT},
        {"top-down", RgbHeader(640, -480), ICERR_BADFORMAT},
        {"zero width", RgbHeader(0, 480), ICERR_BADFORMAT},
        {"wider than frame coordinates", RgbHeader(70000, 2), ICERR_BADFORMAT},
        {"wider than a screen", RgbHeader(16385, 2), ICERR_BADFORMAT},
        {"taller than a screen", RgbHeader(2, 16385), ICERR_BADFORMAT},
        // 65535 x 65535 x 3 bytes: the image size does not fit in 32 bits.
        {"image size beyond 32 bits", RgbHeader(65535, 65535), ICERR_BADFORMAT},
        {"16384 x 16384: image size past 256 MB", RgbHeader(16384, 16384), ICERR_BADFORMAT},
        {"image size just past 256 MB", RgbHeader(16384, 5462), ICERR_BADFORMAT},
        {"largest picture", RgbHeader(16384, 5461), ICERR_OK},
        {"largest side", RgbHeader(16384, 1), ICERR_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A null output asks only whether the input could be compressed at all.
        EXPECT_EQ(Send(ICM_COMPRESS_QUERY, &c.in, static_cast<BITMAPINFOHEADER*>(nullptr)), c.compress);
        // The compressed form of the same geometry, as the decompressor sees it.
        BITMAPINFOHEADER coded = c.in;
        coded.biCompression = kKscr;
        // The decompressor keeps the same limits on geometry as the compressor, so a picture
        // refused by one is refused by the other.
        const LRESULT expected = c.in.biBitCount == 24 ? c.compress : ICERR_BADFORMAT;
        EXPECT_EQ(Send(ICM_DECOMPRESS_QUERY, &coded, static_cast<BITMAPINFOHEADER*>(nullptr)), expected);
    }
    // A missing input header is a bad parameter, which the driver reports differently from a
    // header it cannot code.
    EXPECT_EQ(Send(ICM_COMPRESS_QUERY, 0, 0), ICERR_BADPARAM);
    EXPECT_EQ(Send(ICM_DECOMPRESS_QUERY, 0, 0), ICERR_BADPARAM);

    const BITMAPINFOHEADER in = RgbHeader(64, 48);
    BITMAPINFOHEADER out = in;
    EXPECT_EQ(Send(ICM_COMPRESS_QUERY, &in, &out), ICERR_BADFORMAT); // output not KSCR
    out.biCompression = kKscr;
    EXPECT_EQ(Send(ICM_COMPRESS_QUERY, &in, &out), ICERR_OK);
    // Hosts allocate their output buffer by this answer; it equals the size of the uncompressed
    // picture.
    EXPECT_EQ(Send(ICM_COMPRESS_GET_SIZE, &in, &out), static_cast<LRESULT>(in.biSizeImage));

    // Decompression only to uncompressed 24-bit pictures of the same size.
    BITMAPINFOHEADER coded = in;
    coded.biCompression = kKscr;
    BITMAPINFOHEADER target = RgbHeader(64, 48);
    EXPECT_EQ(Send(ICM_DECOMPRESS_QUERY, &coded, &target), ICERR_OK);
    target = RgbHeader(64, 48, 32);
    EXPECT_EQ(Send(ICM_DECOMPRESS_QUERY, &coded, &target), ICERR_BADFORMAT);
    target = RgbHeader(64, -48);
    EXPECT_EQ(Send(ICM_DECOMPRESS_QUERY, &coded, &target), ICERR_BADFORMAT);
    // The record points to coded and target and does not copy them, so giving target a new value
    // below changes what the second query sees.
    ICDECOMPRESSEX ex{};
    ex.lpbiSrc = &coded;
    ex.lpbiDst = &target;
    EXPECT_EQ(Send(ICM_DECOMPRESSEX_QUERY, &ex, reinterpret_cast<void*>(sizeof ex)), ICERR_BADFORMAT);
    target = RgbHeader(64, 48);
    EXPECT_EQ(Send(ICM_DECOMPRESSEX_QUERY, &ex, reinterpret_cast<void*>(sizeof ex)), ICERR_OK);
}

// Beginning to decompress the largest picture takes no picture's worth of memory: the codec makes
// its picture when a first frame decodes, so a header claiming a huge picture over frames of
// garbage costs nothing.
TEST_F(RessikDriverProc, DecompressBeginMakesNoPictureBeforeAFrameDecodes)
{
    BITMAPINFOHEADER coded = RgbHeader(16384, 5461);
    coded.biCompression = kKscr;
    const BITMAPINFOHEADER target = RgbHeader(16384, 5461);
    const SIZE_T before = CommittedPrivateBytes();
    ASSERT_EQ(Send(ICM_DECOMPRESS_BEGIN, &coded, &target), ICERR_OK);
    const SIZE_T after = CommittedPrivateBytes();
    // The picture itself would take 268,419,072 bytes, about 256 MB. The 32 MB allowance leaves
    // room for small allocations and still catches a picture made too early.
    EXPECT_LT(after, before + 32 * 1024 * 1024) << "committed " << (after - before) / (1024 * 1024) << " MB";
    Send(ICM_DECOMPRESS_END, 0, 0);
}

TEST_F(RessikDriverProc, FormatsCarryTheTailAndTheInputGeometry)
{
    BITMAPINFOHEADER in = RgbHeader(50, 30);
    // The two resolutions differ by one so that swapping or duplicating them would show.
    in.biXPelsPerMeter = 2835;
    in.biYPelsPerMeter = 2836;
    // With no output header the driver returns the size of the format: 40 bytes of header and 12
    // of tail.
    EXPECT_EQ(Send(ICM_COMPRESS_GET_FORMAT, &in, static_cast<BITMAPINFOHEADER*>(nullptr)), 52);
    // The tail has to follow the header without a gap, because the driver writes both through the
    // header's address.
    struct
    {
        BITMAPINFOHEADER header;
        SCR_FORMAT_TAIL tail;
    } format{};
    ASSERT_EQ(Send(ICM_COMPRESS_GET_FORMAT, &in, &format.header), ICERR_OK);
    EXPECT_EQ(format.header.biSize, 52u);
    EXPECT_EQ(format.header.biWidth, 50);
    EXPECT_EQ(format.header.biHeight, 30);
    EXPECT_EQ(format.header.biBitCount, 24);
    EXPECT_EQ(format.header.biCompression, kKscr);
    // A row of 50 pixels has 150 bytes and is padded to a multiple of four, 152; 30 rows make 4560
    // bytes.
    EXPECT_EQ(format.header.biSizeImage, 152u * 30u);
    EXPECT_EQ(format.header.biXPelsPerMeter, 2835);
    EXPECT_EQ(format.header.biYPelsPerMeter, 2836);
    EXPECT_EQ(std::memcmp(format.tail.tag, "Kova", 4), 0);
    EXPECT_EQ(format.tail.length, 12u);
    EXPECT_EQ(format.tail.version, 1u);

    // The decompressed format is a plain header of 40 bytes; the tail belongs only to the coded
    // form.
    EXPECT_EQ(Send(ICM_DECOMPRESS_GET_FORMAT, &format.header, static_cast<BITMAPINFOHEADER*>(nullptr)), 40);
    BITMAPINFOHEADER decoded{};
    ASSERT_EQ(Send(ICM_DECOMPRESS_GET_FORMAT, &format.header, &decoded), ICERR_OK);
    EXPECT_EQ(decoded.biSize, 40u);
    EXPECT_EQ(decoded.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(decoded.biBitCount, 24);
    EXPECT_EQ(decoded.biSizeImage, 152u * 30u);
    EXPECT_EQ(decoded.biWidth, 50);

    // A format the driver does not take has no compressed form.
    const BITMAPINFOHEADER rgb16 = RgbHeader(50, 30, 16);
    EXPECT_EQ(Send(ICM_COMPRESS_GET_FORMAT, &rgb16, &format.header), ICERR_BADFORMAT);
}

TEST_F(RessikDriverProc, AnswersTheSmallMessages)
{
    // With the query flag and -1 for the window, the message only asks whether the dialog exists,
    // so nothing opens and the test cannot block.
    EXPECT_EQ(Send(ICM_ABOUT, -1, ICMF_ABOUT_QUERY), ICERR_OK);
    EXPECT_EQ(Send(ICM_CONFIGURE, -1, ICMF_CONFIGURE_QUERY), ICERR_OK);
    // Preset to something other than zero, so the zero below has to come from the driver.
    DWORD rate = 99;
    EXPECT_EQ(Send(ICM_GETDEFAULTKEYFRAMERATE, reinterpret_cast<LPARAM>(&rate)), ICERR_OK);
    EXPECT_EQ(rate, 0u);
    // These must be answered as unsupported, and not with zero, because zero is ICERR_OK and would
    // tell the host that the request was carried out.
    for (UINT message :
         std::initializer_list<UINT>{ICM_GETQUALITY, ICM_SETQUALITY, ICM_GETDEFAULTQUALITY, ICM_COMPRESS_FRAMES_INFO,
                                     ICM_DECOMPRESS_GET_PALETTE, ICM_DECOMPRESS_SET_PALETTE, UINT(ICM_USER + 999)})
        EXPECT_EQ(Send(message, 0, 0), ICERR_UNSUPPORTED) << message;
    for (UINT message :
         std::initializer_list<UINT>{DRV_LOAD, DRV_ENABLE, DRV_DISABLE, DRV_QUERYCONFIGURE, DRV_INSTALL, DRV_REMOVE})
        EXPECT_EQ(Send(message, 0, 0), 1) << message;
}

TEST(RessikCompression, RoundTripsByteExactWithKeyFramesAtTheSpacing)
{
    RessikTestDriver::Instance();
    const ScrTestPictures pictures(50, 30);
    constexpr int kFrames = 10;

    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);
    // A spacing of 2 puts two difference frames between key frames, so 0, 3, 6 and 9 are key
    // frames among the ten.
    SCR_CODEC_STATE state{2, 6};
    ASSERT_EQ(ICSetState(hic, &state, sizeof state), static_cast<DWORD>(ICERR_OK));
    const std::vector<CodedFrame> coded = CompressThroughManager(hic, pictures, kFrames);
    ICClose(hic);

    // The driver hands out exactly the codec's frames and key flags.
    CScrCodec codec;
    codec.ScrSetKeyFrameSpacing(2);
    codec.ScrSetEncodingQuality(6);
    ASSERT_EQ(codec.ScrInitEncoder(50, 30, 24), SCR_OK);
    codec.ScrStartEncoding();
    // One buffer serves all frames, so only the first length bytes belong to the current one and
    // the rest may be left from earlier frames.
    std::vector<uint8_t> expected(pictures.ImageSize());
    for (int i = 0; i < kFrames; ++i)
    {
        SCOPED_TRACE(i);
        uint32_t length = 0;
        int key = 0;
        ASSERT_EQ(codec.ScrEncode(pictures.Frame(i).data(), expected.data(), &length, &key), SCR_OK);
        EXPECT_EQ(coded[i].keyFrame, i % 3 == 0);
        EXPECT_EQ(coded[i].keyFrame, key != 0);
        EXPECT_EQ(coded[i].data, std::vector<uint8_t>(expected.begin(), expected.begin() + length));
    }

    HIC decoder = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_DECOMPRESS);
    ASSERT_NE(decoder, nullptr);
    // Made from a plain RGB header with no tail behind it; decompression begins from such a header
    // as well.
    BITMAPINFOHEADER codedFormat = RgbHeader(50, 30);
    codedFormat.biCompression = kKscr;
    BITMAPINFOHEADER out = RgbHeader(50, 30);
    ASSERT_EQ(ICDecompressBegin(decoder, &codedFormat, &out), ICERR_OK);
    std::vector<uint8_t> picture(pictures.ImageSize());
    for (int i = 0; i < kFrames; ++i)
    {
        SCOPED_TRACE(i);
        // The decoder takes the length of the coded data from here, so it must be set before each
        // call.
        codedFormat.biSizeImage = static_cast<DWORD>(coded[i].data.size());
        const DWORD flags = coded[i].keyFrame ? 0 : ICDECOMPRESS_NOTKEYFRAME;
        ASSERT_EQ(ICDecompress(decoder, flags, &codedFormat, const_cast<uint8_t*>(coded[i].data.data()), &out,
                               picture.data()),
                  static_cast<DWORD>(ICERR_OK));
        EXPECT_EQ(picture, pictures.Frame(i));
    }
    // A preroll frame is decoded but not to be drawn.
    codedFormat.biSizeImage = static_cast<DWORD>(coded[0].data.size());
    // Frame 0 is a key frame, so it can be decoded even though the decoder has just finished the
    // last frame.
    EXPECT_EQ(ICDecompress(decoder, ICDECOMPRESS_PREROLL, &codedFormat, const_cast<uint8_t*>(coded[0].data.data()),
                           &out, picture.data()),
              static_cast<DWORD>(ICERR_DONTDRAW));
    ICDecompressEnd(decoder);
    ICClose(decoder);
}

TEST(RessikCompression, OpeningLoadsTheSettingsClampedAndClosingStoresThem)
{
    RessikTestDriver& driver = RessikTestDriver::Instance();
    WriteCodecKey(200, 12); // clamped on loading
    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);
    SCR_CODEC_STATE state{};
    ASSERT_EQ(ICGetState(hic, &state, sizeof state), 5u);
    // Loading brings both values into range, 200 to 150 and 12 to 9. This differs from
    // ICM_SETSTATE, which ignores a quality factor out of range and keeps the old one.
    EXPECT_EQ(state.keyFrameSpacing, 150);
    EXPECT_EQ(state.qFactor, 9);
    ICClose(hic);

    // The compression manager opens further instances of its own around the
    // caller's, each storing what it holds when closed; so the closing of one
    // instance is watched through the entry point.
    DRIVERPROC proc = driver.DriverProc();
    const LRESULT id = proc(0, nullptr, DRV_OPEN, 0, 0);
    ASSERT_NE(id, 0);
    // Unlike the 150 and 9 that the instances above held, so finding these values in the registry
    // shows that this instance stored them.
    state = {17, 4};
    proc(id, nullptr, ICM_SETSTATE, reinterpret_cast<LPARAM>(&state), sizeof state);
    // The return value says nothing about the stored settings, so they are read back from the
    // registry below.
    EXPECT_EQ(proc(id, nullptr, DRV_CLOSE, 0, 0), 1);
    DWORD spacing = 0, quality = 0;
    ASSERT_TRUE(ReadCodecKey("KeyFrameSpacing", &spacing));
    ASSERT_TRUE(ReadCodecKey("QFactor", &quality));
    EXPECT_EQ(spacing, 17u);
    EXPECT_EQ(quality, 4u);
}

TEST(RessikCompression, CodesAKeyFrameWhenAskedAndFlagsWhatItCoded)
{
    RessikTestDriver::Instance();
    const ScrTestPictures pictures(50, 30);
    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);
    SCR_CODEC_STATE state{2, 2};
    ICSetState(hic, &state, sizeof state);
    // Spacing 2 gives key frames 0, 3, 6; a request at 4 restarts the count.
    const std::vector<CodedFrame> coded = CompressThroughManager(hic, pictures, 9, {4});
    ASSERT_EQ(coded.size(), 9u);
    // Key frame 0 is followed by two difference frames and key frame 3. The request makes 4 a key
    // frame as well, and counting anew from there brings the next at 7, where the old rhythm would
    // have given 6.
    const bool expected[] = {true, false, false, true, true, false, false, true, false};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(coded[i].keyFrame, expected[i]) << i;

    // A flag word that the host preset is cleared for a difference frame;
    // other index flags stay.
    BITMAPINFOHEADER in = RgbHeader(pictures.Width(), pictures.Height());
    std::vector<uint8_t> format(ICCompressGetFormatSize(hic, &in));
    auto* out = reinterpret_cast<BITMAPINFOHEADER*>(format.data());
    ASSERT_EQ(ICCompressGetFormat(hic, &in, out), ICERR_OK);
    // The run above ended at frame 8, one difference frame after key frame 7. The key frame
    // expected first here therefore shows that beginning again restarts the count.
    ASSERT_EQ(ICCompressBegin(hic, &in, out), ICERR_OK);
    std::vector<uint8_t> buffer(ICCompressGetSize(hic, &in, out));
    for (int i = 0; i < 2; ++i)
    {
        std::vector<uint8_t> picture = pictures.Frame(i);
        // Both flags are set before each call. For frame 0 the word must come back as
        // AVIIF_KEYFRAME alone; for frame 1, a difference frame, the key bit is taken out and
        // AVIIF_NOTIME remains.
        DWORD flags = AVIIF_KEYFRAME | AVIIF_NOTIME, ckid = 0;
        ICCompress(hic, 0, out, buffer.data(), &in, picture.data(), &ckid, &flags, i, 0, 0, nullptr, nullptr);
        EXPECT_EQ(flags, i == 0 ? DWORD(AVIIF_KEYFRAME) : DWORD(AVIIF_NOTIME)) << i;
    }
    ICCompressEnd(hic);
    ICClose(hic);
}
