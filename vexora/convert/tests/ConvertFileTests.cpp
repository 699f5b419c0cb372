// The convert control writing its target file, over a recording of the real capture control
// (KSCR video of the animation with IMA ADPCM sound): the recording is written as it arrives or
// through the chosen compressors (the screen encoder, an ACM codec, the speech encoder filter),
// and every frame decodes through the screen decoder; the compressor lists hold what the
// capture control lists; the chosen compressor's pages and the AVI format page show in the
// toolkit's frame; a name replaced before the run never appears on disk; a stop, reset or
// release right after the start and a full disk (while the run writes, or as the file is
// finished) leave a readable file, the full disk is answered by the next Stop, and the control
// converts again afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CapturePageResource.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "ScopedEnvironment.h"
#include "ScrKscrDecoding.h"
#include "SmallDisk.h"
#include "TestAsfParser.h"
#include "TestAviParser.h"
#include "VexoraValues.h"

namespace {

// RECT edges on the right and bottom are exclusive, so this region is 340 - 20 = 320 pixels wide
// and 260 - 20 = 240 high.
const RECT kRecordRegion = {20, 20, 340, 260};
// The name carries no folder, so a file created under it would land in the current directory. The
// test of replaced names moves the current directory for that reason.
const wchar_t kDummyName[] = L"VxMMJoinDummyFileName";
// The failure that Convert has to hand back from Stop in both full disk tests, compared as an
// exact code and not just as some failure.
const HRESULT kDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
// Both the compressor's settings page and the AVI format page are awaited under this caption, so
// the caption alone doesn't tell them apart. The handlers look for controls of the page instead.
const char kFrameCaption[] = "Properties";
// The key frame spacing box on the screen encoder's settings page.
const int kEncoderSpacingBox = 1127;
// Format tags are compared with the first two bytes of a sound stream's format block, low byte
// first: 0x11 stands there as the bytes 11 00.
const WORD kImaAdpcmTag = 0x11;
const WORD kKqelTag = 0x514B;

// A failed creation is recorded but doesn't end the test, and the pointer comes back empty.
// Callers therefore assert on it before the first call. The calling thread must already be in a
// COM apartment.
ComPtr<IVexoraConvert> NewConvert()
{
    ComPtr<IVexoraConvert> convert;
    EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraConvert, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraConvert,
                                              reinterpret_cast<void**>(convert.Receive())));
    return convert;
}

// The setter comes in as a member pointer, so the source and the target name share one path. The
// string stays the caller's, as COM has it for input parameters, and is freed whether or not the
// call succeeds.
HRESULT PutText(IVexoraConvert* convert, HRESULT (STDMETHODCALLTYPE IVexoraConvert::*put)(BSTR),
                const std::wstring& text)
{
    BSTR value = SysAllocString(text.c_str());
    const HRESULT hr = (convert->*put)(value);
    SysFreeString(value);
    return hr;
}

// The value starts at -1, so a getter that fails without writing gives a number that doesn't pass
// for idle by accident.
long StateOf(IVexoraConvert* convert)
{
    long state = -1;
    EXPECT_HRESULT_SUCCEEDED(convert->get_State(&state));
    return state;
}

// Starts the conversion of the source into the target file and, once it has ended, stops it:
// the answer of Stop.
HRESULT Convert(IVexoraConvert* convert, const std::wstring& source, const std::wstring& target)
{
    // Each step runs only if the one before succeeded, and the first failure is the answer. Stop
    // isn't called in that case, as nothing was started.
    HRESULT hr = PutText(convert, &IVexoraConvert::put_SourceFile, source);
    if (SUCCEEDED(hr))
    {
        hr = PutText(convert, &IVexoraConvert::put_TargetFile, target);
    }
    if (SUCCEEDED(hr))
    {
        hr = convert->Start();
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // The wait ends on any state other than running, so an aborted run gets through as well as a
    // complete one. What became of the run is told by Stop, not by the state. A timeout is
    // recorded as a failure and Stop is still called.
    EXPECT_TRUE(WaitUntil([&] { return StateOf(convert) != VexoraConvertRunning; }, kCaptureWaitMs, true));
    return convert->Stop();
}

using ListGetter = HRESULT (STDMETHODCALLTYPE IVexoraConvert::*)(IVexoraProcessorList**);

// Chooses the compressor of that name as the join does (none for an empty name).
HRESULT SelectCompressor(IVexoraConvert* convert, ListGetter getter, const std::wstring& name)
{
    ComPtr<IVexoraProcessorList> list;
    HRESULT hr = (convert->*getter)(list.Receive());
    if (SUCCEEDED(hr))
    {
        // The earlier choice is cleared first, so an empty name leaves the control with no
        // compressor, and a failed search doesn't leave an old one selected.
        hr = list->Select(-1);
    }
    if (FAILED(hr) || name.empty())
    {
        return hr;
    }
    // The list is read from the system again before the search, as the caller may have changed its
    // entries.
    hr = list->Refresh();
    long index = -1;
    BSTR text = SysAllocString(name.c_str());
    if (SUCCEEDED(hr))
    {
        hr = list->Find(text, &index);
    }
    SysFreeString(text);
    // A name that isn't found can come back as success with a negative index. Passing that on to
    // Select would quietly choose no compressor, and the test would then convert without the one
    // it names, so it is turned into a failure here.
    if (SUCCEEDED(hr) && index < 0)
    {
        hr = E_FAIL;
    }
    return SUCCEEDED(hr) ? list->Select(index) : hr;
}

// The two vectors run in parallel: the same index in both belongs to the same list entry.
struct ListedNames
{
    std::vector<std::wstring> names;
    std::vector<std::wstring> friendlyNames;
};

// A template because the capture control and the convert control hand out different list
// interfaces. Both offer get_Count and get_Item with the same entry type, which is all that is
// used here.
template <class List>
ListedNames NamesOf(List* pList)
{
    ListedNames listed;
    long count = 0;
    // If the count can't be read it stays 0, the loop is skipped and the result is empty, with the
    // failure recorded.
    EXPECT_HRESULT_SUCCEEDED(pList->get_Count(&count));
    for (long i = 0; i < count; i++)
    {
        ComPtr<IVexoraDeviceEntry> entry;
        EXPECT_HRESULT_SUCCEEDED(pList->get_Item(i, entry.Receive()));
        BSTR name = NULL;
        BSTR friendly = NULL;
        EXPECT_HRESULT_SUCCEEDED(entry->get_Name(&name));
        EXPECT_HRESULT_SUCCEEDED(entry->get_FriendlyName(&friendly));
        listed.names.push_back(ToBstrText(name));
        listed.friendlyNames.push_back(ToBstrText(friendly));
    }
    return listed;
}

// The animation steps of the decoded frames of a file's video stream.
std::vector<int> DecodedSteps(const ParsedAvi& avi)
{
    // A decoding failure is recorded and the steps are made from the pictures decoded up to then,
    // so callers comparing the steps see a shorter list. The picture size is the one the parsed
    // file states, not a constant.
    std::vector<TestSample> pictures;
    EXPECT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    return PictureSteps(pictures, static_cast<long>(avi.width), static_cast<long>(avi.height));
}

// Counts the index entries that carry bytes. An entry of size 0 keeps a place in the stream's time
// without holding a picture, so this can be less than the size of the index.
size_t FramesWithData(const ParsedStream& stream)
{
    return static_cast<size_t>(std::count_if(stream.indexed.begin(), stream.indexed.end(),
                                             [](const ParsedChunkRef& c) { return c.size > 0; }));
}

// Asks only for the attributes, so the check itself neither opens nor creates the file.
bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The separator stays on the result: "C:\t\a.avi" gives "C:\t\". Without a separator find_last_of
// gives npos, npos + 1 wraps round to 0, and the result is empty.
std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// One recording is made for the whole suite, and the tests only read it. Its path, its parsed form
// and its animation steps are the measure for each converted file. They are static pointers so
// that they can be built after the modules are registered and be deleted at a known point.
class ConvertFileTest : public ::testing::Test
{
protected:
    // The order matters: the modules are registered before a control is created, the file is
    // recorded before it is parsed, and the steps come from the parsed file. The COM apartment
    // here ends with this function, so each test that uses COM opens its own.
    static void SetUpTestSuite()
    {
        RegisterModules();
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_file = new TempPath(L"convert-file-recording.avi");
        RecordAnimation({kRecordRegion, kImaAdpcmMoniker, 3.0, 8}, s_file->Path());
        // A fatal assertion inside RecordAnimation only returns from that function, so its outcome
        // has to be asked for here before the file is parsed.
        ASSERT_FALSE(HasFatalFailure());
        s_parsed = new ParsedAvi;
        ASSERT_TRUE(ParseAviFile(s_file->Path(), *s_parsed));
        // The tests take stream 0 as the video and stream 1 as the sound without looking further,
        // so a recording with one stream missing must stop here.
        ASSERT_EQ(s_parsed->streams.size(), 2u);
        s_steps = new std::vector<int>(DecodedSteps(*s_parsed));
    }
    // Deleting a null pointer does nothing, so this also works after a setup that stopped halfway.
    static void TearDownTestSuite()
    {
        delete s_steps;
        delete s_parsed;
        delete s_file;
    }

    // An assertion that fails in the suite's setup leaves s_steps null. Each test then fails here
    // instead of reading a null pointer, and an empty list would make the comparisons of steps
    // prove nothing.
    void SetUp() override { ASSERT_TRUE(s_steps != NULL && !s_steps->empty()); }

    // A finished conversion of the recording: both streams, every frame of the recording in its
    // place, each decoding to the recording's picture.
    static void ExpectWholeRecording(const std::wstring& path, WORD soundTag)
    {
        ParsedAvi avi;
        // The assertions in this helper only leave the helper. A test that calls it goes on
        // afterwards and has to parse the file itself if it needs more.
        ASSERT_TRUE(ParseAviFile(path, avi));
        ASSERT_EQ(avi.streams.size(), 2u);
        EXPECT_EQ(avi.width, s_parsed->width);
        EXPECT_EQ(avi.height, s_parsed->height);
        // Empty index entries are counted too, so a frame that lost its place in time shows here
        // even when the decoded steps agree.
        EXPECT_EQ(avi.streams[0].indexed.size(), s_parsed->streams[0].indexed.size());
        EXPECT_EQ(DecodedSteps(avi), *s_steps);
        const ParsedStream& sound = avi.streams[1];
        EXPECT_EQ(sound.type, Fourcc("auds"));
        ASSERT_GE(sound.format.size(), 2u);
        // The tag is put together low byte first: the bytes 11 00 give 0x11 | (0x00 << 8) = 0x11.
        // The assertion on the size has to come before the two reads.
        EXPECT_EQ(sound.format[0] | (sound.format[1] << 8), soundTag);
        // Only the presence of sound is checked, because a compressor may cut it into other blocks
        // than the recording has.
        EXPECT_GT(sound.indexed.size(), 0u);
    }

    static TempPath* s_file;
    static ParsedAvi* s_parsed;
    static std::vector<int>* s_steps;
};

TempPath* ConvertFileTest::s_file = NULL;
ParsedAvi* ConvertFileTest::s_parsed = NULL;
std::vector<int>* ConvertFileTest::s_steps = NULL;

TEST_F(ConvertFileTest, WritesTheRecordingAsItArrivesOrThroughTheChosenCompressors)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraCapture> capture;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(capture.Receive())));
    ComPtr<IVexoraDeviceList> soundCodecs;
    ASSERT_HRESULT_SUCCEEDED(capture->get_AudioCompressors(soundCodecs.Receive()));
    // The speech encoder is looked up by its friendly text to get the name that selects it. An
    // empty answer means it isn't in the list, and the case would otherwise run as if no
    // compressor had been asked for.
    const std::wstring speechEncoder = NameWithFriendlyText(soundCodecs.Get(), L"Kova Speech Encoder");
    ASSERT_FALSE(speechEncoder.empty());
    // An empty video or audio name means that this stream is to pass unchanged, and the same
    // emptiness later decides which streams are compared byte for byte.
    struct Case
    {
        const char* what;
        std::wstring video;
        std::wstring audio;
        WORD soundTag;
    };
    // In the third case the sound is compressed from IMA ADPCM to IMA ADPCM, so its tag alone
    // can't show that the codec ran. In the fourth the tag changes from 0x11 to 0x514B.
    const Case cases[] = {
        {"no compressor", L"", L"", kImaAdpcmTag},
        {"the screen encoder", kKscrEncoderMoniker, L"", kImaAdpcmTag},
        {"the screen encoder and IMA ADPCM", kKscrEncoderMoniker, kImaAdpcmMoniker, kImaAdpcmTag},
        {"the speech encoder filter", L"", speechEncoder, kKqelTag},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempPath target(L"convert-file-target.avi");
        ComPtr<IVexoraConvert> convert = NewConvert();
        ASSERT_TRUE(convert);
        EXPECT_HRESULT_SUCCEEDED(convert->put_CreationOption(VexoraCreateDefault));
        EXPECT_HRESULT_SUCCEEDED(convert->put_TargetFormat(VexoraTargetAvi));
        ASSERT_HRESULT_SUCCEEDED(SelectCompressor(convert.Get(), &IVexoraConvert::get_VideoCompressors, c.video));
        ASSERT_HRESULT_SUCCEEDED(SelectCompressor(convert.Get(), &IVexoraConvert::get_AudioCompressors, c.audio));
        ASSERT_HRESULT_SUCCEEDED(Convert(convert.Get(), s_file->Path(), target.Path()));
        EXPECT_EQ(StateOf(convert.Get()), VexoraConvertIdle);
        ExpectWholeRecording(target.Path(), c.soundTag);

        // Written as it arrives, every chunk keeps its bytes.
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(target.Path(), avi));
        for (size_t stream = 0; stream < 2; stream++)
        {
            // A stream that went through a compressor has new bytes and is left out. With only the
            // screen encoder chosen, stream 0 is skipped and stream 1 compared; with only the
            // speech encoder it is the other way round.
            if ((stream == 0 && !c.video.empty()) || (stream == 1 && !c.audio.empty()))
            {
                continue;
            }
            const ParsedStream& in = s_parsed->streams[stream];
            const ParsedStream& out = avi.streams[stream];
            ASSERT_EQ(out.indexed.size(), in.indexed.size()) << stream;
            for (size_t i = 0; i < in.indexed.size(); i++)
            {
                // The sizes must agree before the bytes are compared: std::equal takes its length
                // from the written chunk and would read past the recording's chunk if that one
                // were shorter.
                ASSERT_EQ(out.indexed[i].size, in.indexed[i].size) << stream << " " << i;
                EXPECT_TRUE(std::equal(avi.bytes.begin() + out.indexed[i].dataOffset,
                                       avi.bytes.begin() + out.indexed[i].dataOffset + out.indexed[i].size,
                                       s_parsed->bytes.begin() + in.indexed[i].dataOffset))
                    << stream << " " << i;
            }
        }
        // The screen encoder has to write a frame with data for each picture decoded from the
        // recording, with none left as an empty entry.
        if (!c.video.empty())
        {
            EXPECT_EQ(FramesWithData(avi.streams[0]), s_steps->size());
        }
    }
}

// Both ASF formats are written by the toolkit's ASF mux as the samples come, and an ASF file is
// a source again: the recording goes to ASF and back to AVI with every frame and sound block.
TEST_F(ConvertFileTest, WritesAsfTargetsAndReadsThemBack)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    // The loop uses the plain numbers of the two ASF formats. The format test below reads 9 back
    // after setting VexoraTargetAsf.
    for (long format : {8L, 9L})
    {
        SCOPED_TRACE(format);
        TempPath asfTarget(L"convert-file-target.asf");
        ComPtr<IVexoraConvert> convert = NewConvert();
        ASSERT_TRUE(convert);
        EXPECT_HRESULT_SUCCEEDED(convert->put_CreationOption(VexoraCreateDefault));
        EXPECT_HRESULT_SUCCEEDED(convert->put_TargetFormat(format));
        ASSERT_HRESULT_SUCCEEDED(Convert(convert.Get(), s_file->Path(), asfTarget.Path()));
        EXPECT_EQ(StateOf(convert.Get()), VexoraConvertIdle);
        ParsedAsf asf;
        ASSERT_TRUE(ParseAsfFile(asfTarget.Path(), asf));
        // The text after << is evaluated only when the check fails, so front() isn't called on an
        // empty list.
        EXPECT_TRUE(asf.faults.empty()) << asf.faults.front();
        ASSERT_EQ(asf.streams.size(), 2u);
        for (size_t stream = 0; stream < 2; stream++)
        {
            const ParsedStream& in = s_parsed->streams[stream];
            // The expected objects are the recording's chunks in order, less the empty ones, since
            // those have no data to put into an object. Chunk sizes of 900, 0 and 120, for
            // example, would ask for two objects.
            std::vector<std::vector<uint8_t>> expected;
            for (const ParsedChunkRef& chunk : in.indexed)
            {
                if (chunk.size != 0)
                {
                    expected.emplace_back(s_parsed->bytes.begin() + chunk.dataOffset,
                                          s_parsed->bytes.begin() + chunk.dataOffset + chunk.size);
                }
            }
            const std::vector<ParsedAsfObject>& objects = asf.streams[stream].objects;
            ASSERT_EQ(objects.size(), expected.size()) << stream;
            for (size_t i = 0; i < objects.size(); i++)
            {
                EXPECT_EQ(objects[i].data, expected[i]) << stream << " " << i;
            }
        }

        TempPath aviTarget(L"convert-file-back.avi");
        // The way back uses a new control, so nothing set for the ASF target can carry over into
        // the AVI run.
        ComPtr<IVexoraConvert> back = NewConvert();
        ASSERT_TRUE(back);
        EXPECT_HRESULT_SUCCEEDED(back->put_CreationOption(VexoraCreateDefault));
        EXPECT_HRESULT_SUCCEEDED(back->put_TargetFormat(VexoraTargetAvi));
        ASSERT_HRESULT_SUCCEEDED(Convert(back.Get(), asfTarget.Path(), aviTarget.Path()));
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(aviTarget.Path(), avi));
        ASSERT_EQ(avi.streams.size(), 2u);
        // Video is counted by its frames with data, as the AVI index may hold empty entries that
        // the ASF file has no object for. Sound is counted by its whole index.
        EXPECT_EQ(FramesWithData(avi.streams[0]), asf.streams[0].objects.size());
        EXPECT_EQ(avi.streams[1].indexed.size(), asf.streams[1].objects.size());
    }
}

TEST_F(ConvertFileTest, TellsTheSourceStreamsAndDuration)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraConvert> convert = NewConvert();
    ASSERT_TRUE(convert);
    long mask = 0;
    double seconds = 0;
    // Without a source there are no streams to tell, and the control answers with a wrong state
    // instead of an empty mask. After ResetSource the duration answers in the same way.
    EXPECT_EQ(convert->get_StreamMask(&mask), VFW_E_WRONG_STATE);
    ASSERT_HRESULT_SUCCEEDED(PutText(convert.Get(), &IVexoraConvert::put_SourceFile, s_file->Path()));
    ASSERT_HRESULT_SUCCEEDED(convert->get_StreamMask(&mask));
    EXPECT_EQ(mask, VexoraConvertVideoStream | VexoraConvertAudioStream);
    ASSERT_HRESULT_SUCCEEDED(convert->get_SourceDuration(&seconds));
    const ParsedStream& video = s_parsed->streams[0];
    // Scale divided by rate is the length of one frame in seconds: 75 frames with scale 1 and rate
    // 25 would last 75 * 1 / 25 = 3 seconds.
    const double videoSeconds = static_cast<double>(video.length) * video.scale / video.rate;
    // The file's duration may exceed the video's, as the sound can end later. Less than a second
    // of that is allowed, and 0.01 seconds for rounding downwards.
    EXPECT_GE(seconds, videoSeconds - 0.01);
    EXPECT_LT(seconds, videoSeconds + 1.0);
    EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
    EXPECT_EQ(convert->get_SourceDuration(&seconds), VFW_E_WRONG_STATE);

    // AVI and the two ASF formats are written; another format fails and the format stays.
    long format = -1;
    EXPECT_HRESULT_SUCCEEDED(convert->put_TargetFormat(VexoraTargetJoinAsf));
    EXPECT_HRESULT_SUCCEEDED(convert->put_TargetFormat(VexoraTargetAsf));
    EXPECT_EQ(convert->put_TargetFormat(3), E_INVALIDARG);
    ASSERT_HRESULT_SUCCEEDED(convert->get_TargetFormat(&format));
    EXPECT_EQ(format, 9);
    EXPECT_HRESULT_SUCCEEDED(convert->put_TargetFormat(VexoraTargetAvi));
}

TEST_F(ConvertFileTest, CompressorListsHoldWhatTheCaptureControlLists)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraCapture> capture;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(capture.Receive())));
    ComPtr<IVexoraConvert> convert = NewConvert();
    ASSERT_TRUE(convert);
    // Each kind pairs the two getters that must agree with one compressor known to be installed.
    struct Kind
    {
        const char* what;
        HRESULT (STDMETHODCALLTYPE IVexoraCapture::*captureList)(IVexoraDeviceList**);
        ListGetter convertList;
        const wchar_t* known;
    };
    const Kind kinds[] = {
        {"video", &IVexoraCapture::get_VideoCompressors, &IVexoraConvert::get_VideoCompressors, kKscrEncoderMoniker},
        {"audio", &IVexoraCapture::get_AudioCompressors, &IVexoraConvert::get_AudioCompressors, kImaAdpcmMoniker},
    };
    for (const Kind& k : kinds)
    {
        SCOPED_TRACE(k.what);
        ComPtr<IVexoraDeviceList> captureList;
        ComPtr<IVexoraProcessorList> list;
        ASSERT_HRESULT_SUCCEEDED((capture.Get()->*k.captureList)(captureList.Receive()));
        ASSERT_HRESULT_SUCCEEDED((convert.Get()->*k.convertList)(list.Receive()));
        const ListedNames expected = NamesOf(captureList.Get());
        const ListedNames listed = NamesOf(list.Get());
        EXPECT_EQ(listed.names, expected.names);
        EXPECT_EQ(listed.friendlyNames, expected.friendlyNames);
        // Two empty lists would compare equal, so a known compressor must be among the entries as
        // well.
        ASSERT_NE(std::find(listed.names.begin(), listed.names.end(), k.known), listed.names.end());
        // The value starts at 0, so the -1 has to come from the control.
        long selected = 0;
        ASSERT_HRESULT_SUCCEEDED(list->get_SelectedIndex(&selected));
        EXPECT_EQ(selected, -1) << "nothing chosen: written as it arrives";

        // An entry added after the selected one, then one removed before it: the selection
        // stays on its entry.
        const long count = static_cast<long>(listed.names.size());
        ASSERT_GE(count, 1);
        // With three entries, index 2 is selected and two are appended, which makes five. Removing
        // entry 0 leaves four and moves the selection to 3 - 2 = 1, still on the same entry. With
        // a single entry the selected one is itself removed, and the expected 1 - 2 = -1 means
        // nothing is selected.
        ASSERT_HRESULT_SUCCEEDED(list->Select(count - 1));
        ComPtr<IVexoraDeviceEntry> entry;
        ASSERT_HRESULT_SUCCEEDED(captureList->get_Item(0, entry.Receive()));
        // An empty variant as the position appends: the last name is checked below to be that of
        // the inserted entry. The same entry goes in twice, so duplicates are accepted, and it
        // comes from the other control's list.
        VARIANT atEnd;
        VariantInit(&atEnd);
        ASSERT_HRESULT_SUCCEEDED(list->Insert(entry.Get(), atEnd));
        ASSERT_HRESULT_SUCCEEDED(list->Insert(entry.Get(), atEnd));
        long added = 0;
        ASSERT_HRESULT_SUCCEEDED(list->get_Count(&added));
        EXPECT_EQ(added, count + 2);
        ASSERT_HRESULT_SUCCEEDED(list->RemoveAt(0));
        ASSERT_HRESULT_SUCCEEDED(list->get_SelectedIndex(&selected));
        EXPECT_EQ(selected, count - 2);
        EXPECT_EQ(NamesOf(list.Get()).names.back(), expected.names[0]);
        // After two insertions and one removal there are count + 1 entries, so index count + 1 is
        // the first one past the end. Both calls must refuse it.
        EXPECT_EQ(list->RemoveAt(count + 1), E_INVALIDARG);
        EXPECT_EQ(list->Select(count + 1), E_INVALIDARG);
        ASSERT_HRESULT_SUCCEEDED(list->Select(-1));
        ASSERT_HRESULT_SUCCEEDED(list->get_SelectedIndex(&selected));
        EXPECT_EQ(selected, -1);

        // The update before a search reads the system again.
        ASSERT_HRESULT_SUCCEEDED(list->Refresh());
        // The two added entries are gone and the removed first one is back, so changes made by
        // hand don't outlast a refresh.
        EXPECT_EQ(NamesOf(list.Get()).names, expected.names);
    }
}

TEST_F(ConvertFileTest, PagesOfTheChosenCompressorAndOfTheAviFormatShowInTheToolkitFrame)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraConvert> convert = NewConvert();
    ASSERT_TRUE(convert);
    struct Expectation
    {
        long kind;
        bool has;
    };
    // The control is captured by reference, so each call asks about its state at that moment. The
    // text in when and the page kind go into the message, as several kinds are checked from the
    // same line.
    auto expectPages = [&](const char* when, std::initializer_list<Expectation> expected) {
        for (const Expectation& e : expected)
        {
            VARIANT_BOOL has = VARIANT_FALSE;
            EXPECT_HRESULT_SUCCEEDED(convert->HasPropertyPage(e.kind, &has)) << when << " " << e.kind;
            EXPECT_EQ(has, e.has ? VARIANT_TRUE : VARIANT_FALSE) << when << " " << e.kind;
        }
    };
    expectPages("nothing chosen", {{0, false}, {1, false}, {2, false}, {3, false}});
    // Showing a page that HasPropertyPage denies fails with an error and must not open a frame,
    // since no driver is running here to close one.
    EXPECT_EQ(convert->ShowPropertyPage(VexoraConvertVideoCompressorPage, 0), E_INVALIDARG);

    ASSERT_HRESULT_SUCCEEDED(
        SelectCompressor(convert.Get(), &IVexoraConvert::get_VideoCompressors, kKscrEncoderMoniker));
    ASSERT_HRESULT_SUCCEEDED(SelectCompressor(convert.Get(), &IVexoraConvert::get_AudioCompressors, kImaAdpcmMoniker));
    // A name is enough for the format page to be offered; no file of that name has to exist.
    ASSERT_HRESULT_SUCCEEDED(PutText(convert.Get(), &IVexoraConvert::put_TargetFile, kDummyName));
    // The ACM codec has no page of its own.
    expectPages("compressors and a target file", {{0, true}, {1, false}, {2, true}});

    bool encoderPage = false;
    {
        // The expectation is set and the driver started before the page is shown, because the
        // frame is handled while ShowPropertyPage runs. The handler only notes what it sees, and
        // the checks follow after Finish.
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                encoderPage = w.Exists(kEncoderSpacingBox);
                w.PostClick(IDCANCEL);
            },
            kFrameCaption);
        driver.Start();
        EXPECT_HRESULT_SUCCEEDED(convert->ShowPropertyPage(VexoraConvertVideoCompressorPage, 0));
        EXPECT_EQ(driver.Finish(), "");
    }
    EXPECT_TRUE(encoderPage) << "the screen encoder's settings page";

    // The format page's choice is applied with OK and shown again on the next showing.
    for (const bool full : {true, false})
    {
        // The box must start unchecked. The first round finds it off and clicks it on; the second
        // finds it on and clicks it off. As wasFull starts with the value expected, a page that
        // never showed is caught by formatPage and the driver's answer, not by this variable.
        bool wasFull = !full;
        bool formatPage = false;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                formatPage = w.Exists(IDC_FORMAT_MASTER) && w.Exists(IDC_FORMAT_FULL_INTERLEAVE);
                wasFull = w.Checked(IDC_FORMAT_FULL_INTERLEAVE);
                w.Click(IDC_FORMAT_FULL_INTERLEAVE);
                w.PostClick(IDOK);
            },
            kFrameCaption);
        driver.Start();
        EXPECT_HRESULT_SUCCEEDED(convert->ShowPropertyPage(VexoraConvertFormatPage, 0));
        EXPECT_EQ(driver.Finish(), "");
        EXPECT_TRUE(formatPage);
        EXPECT_EQ(wasFull, !full);
    }

    // A target object in place of the file: no format page.
    ComPtr<IVexoraSampleTarget> target;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraSampleTarget, NULL, CLSCTX_INPROC_SERVER,
                                              IID_IVexoraSampleTarget, reinterpret_cast<void**>(target.Receive())));
    // Setting an object takes the place of the file name, which reads back empty below. The chosen
    // video compressor isn't touched and keeps its page.
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    expectPages("a target object", {{0, true}, {2, false}});
    BSTR path = NULL;
    ASSERT_HRESULT_SUCCEEDED(convert->get_TargetFile(&path));
    EXPECT_EQ(ToBstrText(path), L"");
}

TEST_F(ConvertFileTest, ReplacedTargetNameNeverAppearsOnDisk)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    TempPath target(L"convert-file-named.avi");
    const std::wstring folder = FolderOf(target.Path());
    wchar_t previous[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    // The dummy name is relative, so the current directory is moved to the target's folder. A file
    // wrongly created under it would then turn up at a place the test can look at.
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    {
        // The scope releases the control before the directory is restored and the disk searched,
        // so a file it might create on its release would be found too.
        ComPtr<IVexoraConvert> convert = NewConvert();
        ASSERT_TRUE(convert);
        // As the join does: the dummy name first, the format page asked for, then the real name.
        ASSERT_HRESULT_SUCCEEDED(PutText(convert.Get(), &IVexoraConvert::put_SourceFile, s_file->Path()));
        ASSERT_HRESULT_SUCCEEDED(PutText(convert.Get(), &IVexoraConvert::put_TargetFile, kDummyName));
        VARIANT_BOOL has = VARIANT_FALSE;
        EXPECT_HRESULT_SUCCEEDED(convert->HasPropertyPage(VexoraConvertFormatPage, &has));
        EXPECT_EQ(has, VARIANT_TRUE);
        EXPECT_FALSE(FileExists(kDummyName));
        // Convert sets the source again and puts the real name over the dummy one, which is the
        // replacement under test.
        ASSERT_HRESULT_SUCCEEDED(Convert(convert.Get(), s_file->Path(), target.Path()));
        BSTR path = NULL;
        ASSERT_HRESULT_SUCCEEDED(convert->get_TargetFile(&path));
        EXPECT_EQ(ToBstrText(path), target.Path());
        // Back to the dummy name between runs, and the target let go of.
        ASSERT_HRESULT_SUCCEEDED(PutText(convert.Get(), &IVexoraConvert::put_TargetFile, kDummyName));
        ASSERT_HRESULT_SUCCEEDED(convert->ResetSource());
        ASSERT_HRESULT_SUCCEEDED(convert->ResetTarget());
    }
    SetCurrentDirectoryW(previous);
    // Both places are searched, the directory during the run and the one before it. FolderOf
    // leaves its separator on, while the other path needs one added.
    EXPECT_FALSE(FileExists(folder + kDummyName));
    EXPECT_FALSE(FileExists(std::wstring(previous) + L"\\" + kDummyName));
    ExpectWholeRecording(target.Path(), kImaAdpcmTag);
}

TEST_F(ConvertFileTest, EndedRightAfterTheStartTheFileIsOneTheToolkitReads)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    // The ending takes the smart pointer itself by reference, so that the release case can empty
    // it.
    struct Ending
    {
        const char* how;
        std::function<HRESULT(ComPtr<IVexoraConvert>&)> end;
    };
    const Ending endings[] = {
        {"stopped", [](ComPtr<IVexoraConvert>& c) { return c->Stop(); }},
        {"source reset", [](ComPtr<IVexoraConvert>& c) { return c->ResetSource(); }},
        {"target reset", [](ComPtr<IVexoraConvert>& c) { return c->ResetTarget(); }},
        {"released",
         [](ComPtr<IVexoraConvert>& c) {
             // Releasing the last reference has no result of its own, so S_OK stands in for one.
             // The pointer is null from here on, which is why the state is asked only if it still
             // holds a control.
             c.Reset();
             return S_OK;
         }},
    };
    for (const Ending& e : endings)
    {
        SCOPED_TRACE(e.how);
        TempPath target(L"convert-file-stopped.avi");
        ComPtr<IVexoraConvert> convert = NewConvert();
        ASSERT_TRUE(convert);
        ASSERT_HRESULT_SUCCEEDED(
            SelectCompressor(convert.Get(), &IVexoraConvert::get_VideoCompressors, kKscrEncoderMoniker));
        ASSERT_HRESULT_SUCCEEDED(PutText(convert.Get(), &IVexoraConvert::put_SourceFile, s_file->Path()));
        ASSERT_HRESULT_SUCCEEDED(PutText(convert.Get(), &IVexoraConvert::put_TargetFile, target.Path()));
        ASSERT_HRESULT_SUCCEEDED(convert->Start());
        // Nothing waits between the start and the end, so how much was written depends on timing
        // and may be no frame at all. The checks below ask for a readable file, not for a number
        // of frames.
        EXPECT_HRESULT_SUCCEEDED(e.end(convert));
        if (convert)
        {
            EXPECT_EQ(StateOf(convert.Get()), VexoraConvertIdle);
        }

        // Header, index and the frames written so far, each decoding to the recording's picture.
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(target.Path(), avi));
        ASSERT_GE(avi.streams.size(), 1u);
        if (FramesWithData(avi.streams[0]) > 0)
        {
            const std::vector<int> steps = DecodedSteps(avi);
            ASSERT_LE(steps.size(), s_steps->size());
            // The steps must be the beginning of the recording's: five decoded frames are compared
            // with its first five. The assertion on the sizes keeps std::equal from reading past
            // the recording's list.
            EXPECT_TRUE(std::equal(steps.begin(), steps.end(), s_steps->begin()));
            // A second control takes the file as a source, so it is read by the toolkit as well as
            // by the test's parser.
            ComPtr<IVexoraConvert> reader = NewConvert();
            ASSERT_TRUE(reader);
            EXPECT_HRESULT_SUCCEEDED(PutText(reader.Get(), &IVexoraConvert::put_SourceFile, target.Path()));
        }
    }
}

// After a conversion whose disk filled up (answered by the Stop that ended it): the failure is
// answered once, the file holds what was written whole, and the control converts again into
// another folder.
void ExpectConvertsAgainAfterFullDisk(IVexoraConvert* convert, const std::wstring& cutPath, const std::wstring& source)
{
    EXPECT_EQ(StateOf(convert), VexoraConvertIdle);
    // The Stop inside Convert has already given the disk full failure. This one must succeed, or
    // the old failure would be taken for that of a later run.
    EXPECT_HRESULT_SUCCEEDED(convert->Stop()) << "answered once";
    ParsedAvi cut;
    ASSERT_TRUE(ParseAviFile(cutPath, cut));
    ASSERT_FALSE(cut.streams.empty());

    TempPath elsewhere(L"convert-file-after-full.avi");
    ASSERT_HRESULT_SUCCEEDED(Convert(convert, source, elsewhere.Path()));
    ParsedAvi whole;
    ASSERT_TRUE(ParseAviFile(elsewhere.Path(), whole));
    ASSERT_EQ(whole.streams.size(), 2u);
    // The complete file must have more video entries than the cut one, which also proves that the
    // first run really ended short.
    EXPECT_GT(whole.streams[0].indexed.size(), cut.streams[0].indexed.size());
}

TEST_F(ConvertFileTest, FullDiskIsAnsweredByTheNextStopAndTheControlConvertsAgain)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    // The file output's room, capped below the recording's size, as a full disk would. The
    // output flushes when a RIFF chunk closes: small chunks fill the room while the run writes,
    // reported by the writer as the run's abort; else the room runs out as the file is finished.
    struct RoomCase
    {
        const char* when;
        const wchar_t* split;
    };
    const RoomCase cases[] = {
        {"as the file is finished", NULL},
        {"while the run writes", L"16384"},
    };
    for (const RoomCase& c : cases)
    {
        SCOPED_TRACE(c.when);
        TempPath target(L"convert-file-full.avi");
        ComPtr<IVexoraConvert> convert = NewConvert();
        ASSERT_TRUE(convert);
        {
            // The variables hold only for this scope. The next conversion runs after they are
            // restored, and would otherwise meet the same limit of 20000 bytes.
            ScopedEnvironment room(L"VEXORA_FILE_ROOM_BYTES", L"20000");
            // Chunks split at 16384 bytes let the first one fit into the room of 20000, while two
            // would need about 32768, so the room runs out with the run still going.
            ScopedEnvironment split(L"VEXORA_AVI_RIFF_SPLIT_BYTES", c.split);
            EXPECT_EQ(Convert(convert.Get(), s_file->Path(), target.Path()), kDiskFull);
        }
        ExpectConvertsAgainAfterFullDisk(convert.Get(), target.Path(), s_file->Path());
        // What was kept is the recording's beginning, every frame whole.
        ParsedAvi cut;
        ASSERT_TRUE(ParseAviFile(target.Path(), cut));
        if (FramesWithData(cut.streams[0]) > 0)
        {
            const std::vector<int> steps = DecodedSteps(cut);
            ASSERT_LE(steps.size(), s_steps->size());
            EXPECT_TRUE(std::equal(steps.begin(), steps.end(), s_steps->begin()));
        }
    }
}

TEST_F(ConvertFileTest, FullFileSystemIsAnsweredByTheNextStopAndTheControlConvertsAgain)
{
    const std::wstring folder = SmallDiskFolder();
    // An empty folder name means that there is no small disk to fill. The test is then skipped,
    // not failed.
    if (folder.empty())
    {
        GTEST_SKIP() << "KOVA_SMALL_DISK is not set: the test session could not mount a small file system";
    }
    ComApartment com{COINIT_APARTMENTTHREADED};
    const std::wstring path = folder + L"\\convert-file-full.avi";
    ComPtr<IVexoraConvert> convert = NewConvert();
    ASSERT_TRUE(convert);
    {
        // The filler is still in scope during the second conversion, so that one succeeds by going
        // to another folder and not because room was made on the small disk.
        DiskFiller filler(folder, 16 * 1024);
        EXPECT_EQ(Convert(convert.Get(), s_file->Path(), path), kDiskFull);
        ExpectConvertsAgainAfterFullDisk(convert.Get(), path, s_file->Path());
    }
    // This path isn't held by a TempPath, so the file is deleted by hand.
    DeleteFileW(path.c_str());
}

} // namespace
