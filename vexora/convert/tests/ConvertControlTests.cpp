// The convert control through the registered toolkit module over recordings of the real capture
// control (640 x 480 KSCR video of the animation with IMA ADPCM sound from the null sink's
// monitor, and a small one with KQEL sound): the thumbnail maker's calls in their order give a
// 100 x 75 RGB24 picture of the animation and leave the file free; the join's resize sequence
// sizes every frame; a target naming only the major type gets the coded frames as they are; IMA
// ADPCM sound decodes to PCM through the platform's ACM wrapper and KQEL sound through the speech
// decoder; the media information object names the KQEL stream's format tag; the processor lists
// answer the calls that add a processor; a file that cannot be opened fails and the next one
// works; and the module unloads once everything is released.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <mmreg.h>

#include "CaptureTestSupport.h"
#include "TestAviParser.h"
#include "ToolkitModule.h"
#include "VexoraValues.h"

namespace {

// Left, top, right, bottom: 660 - 20 by 500 - 20 gives the 640 x 480 the tests expect. The speech
// region is 160 x 120 by the same sum.
const RECT kRecordRegion = {20, 20, 660, 500};
const RECT kSpeechRegion = {20, 20, 180, 140};
const wchar_t kSpeechEncoderName[] = L"Kova Speech Encoder";
const WORD kKqelFormatTag = 0x514B;
const wchar_t kResizeMoniker[] =
    L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";
// The thumbnail maker's texts: the video major type, and the RGB24 subtype in lower case.
const wchar_t kVideo[] = L"{73646976-0000-0010-8000-00AA00389B71}";
const wchar_t kRgb24[] = L"{e436eb7d-524f-11ce-9f53-0020af0ba770}";
const wchar_t kAudio[] = L"{73647561-0000-0010-8000-00AA00389B71}";
// The first group of a sound subtype is the wave format tag; 1 is WAVE_FORMAT_PCM.
const wchar_t kPcm[] = L"{00000001-0000-0010-8000-00AA00389B71}";
// GUID_NULL: a target made with this subtype names only its major type.
const wchar_t kNull[] = L"{00000000-0000-0000-0000-000000000000}";
// Number that get_ProcessorObject takes for the first selected video processor; the second is one
// higher.
const long kVideoProcessor0 = 512;

// Bytes in a 24-bit DIB row, rounded up to a multiple of four. Width 5 needs 15 bytes and gets 18
// & ~3 = 16; width 100 needs 300 and stays at 300.
long Stride24(long width)
{
    return (width * 3 + 3) & ~3;
}

// A failed creation is recorded but doesn't stop the test, so callers must assert the returned
// pointer before they use it.
ComPtr<IVexoraConvert> NewConvert()
{
    ComPtr<IVexoraConvert> convert;
    EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraConvert, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraConvert,
                                              reinterpret_cast<void**>(convert.Receive())));
    return convert;
}

// Creates a sample target and a media type, fills the type from the two GUID texts and sets it as
// the accepted type. The result is empty if either object can't be created, so callers assert it.
ComPtr<IVexoraSampleTarget> NewTarget(const wchar_t* major, const wchar_t* subtype)
{
    ComPtr<IVexoraSampleTarget> target;
    ComPtr<IVexoraMediaType> type;
    EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraSampleTarget, NULL, CLSCTX_INPROC_SERVER,
                                              IID_IVexoraSampleTarget, reinterpret_cast<void**>(target.Receive())));
    EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraMediaType, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraMediaType,
                                              reinterpret_cast<void**>(type.Receive())));
    if (!target || !type)
    {
        return ComPtr<IVexoraSampleTarget>();
    }
    BSTR majorText = SysAllocString(major);
    BSTR subtypeText = SysAllocString(subtype);
    EXPECT_HRESULT_SUCCEEDED(type->put_MajorType(majorText));
    EXPECT_HRESULT_SUCCEEDED(type->put_Subtype(subtypeText));
    SysFreeString(majorText);
    SysFreeString(subtypeText);
    EXPECT_HRESULT_SUCCEEDED(target->put_AcceptedType(type.Get()));
    return target;
}

// Hands the result back unchecked, because one test expects particular opens to fail.
HRESULT PutSource(IVexoraConvert* convert, const std::wstring& path)
{
    BSTR text = SysAllocString(path.c_str());
    const HRESULT hr = convert->put_SourceFile(text);
    SysFreeString(text);
    return hr;
}

// Returns the index the list reports, where -1 stands for a name that is absent. The start value
// -2 keeps a call that wrote nothing apart from that answer.
long Find(IVexoraProcessorList* list, const wchar_t* name)
{
    BSTR text = SysAllocString(name);
    long index = -2;
    EXPECT_HRESULT_SUCCEEDED(list->Find(text, &index));
    SysFreeString(text);
    return index;
}

// Starts at -1, which can't be a count, so a call that sets nothing fails the comparisons in the
// tests.
long Count(IVexoraProcessorList* list)
{
    long count = -1;
    EXPECT_HRESULT_SUCCEEDED(list->get_Count(&count));
    return count;
}

// What the program's helper that adds a processor to a convert control concludes.
enum class AddResult
{
    Inserted,
    BadKind,
    NotInstalled,
    AlreadyThere,
    Failed,
};

// The program's steps: registered and selected list of the kind (slots 26 to 29), find in both,
// refuse a missing processor or one already at the position, else insert the registered entry.
AddResult AddConvertProcessor(IVexoraConvert* convert, const wchar_t* name, long position, long kind)
{
    // Kind 0 picks the audio lists and kind 1 the video lists; other values are refused before the
    // control is touched.
    if (kind != 0 && kind != 1)
    {
        return AddResult::BadKind;
    }
    ComPtr<IVexoraProcessorList> registered;
    ComPtr<IVexoraProcessorList> selected;
    const HRESULT hrLists = kind == 0 ? convert->get_RegisteredAudioProcessors(registered.Receive())
                                      : convert->get_RegisteredVideoProcessors(registered.Receive());
    const HRESULT hrSelected = kind == 0 ? convert->get_SelectedAudioProcessors(selected.Receive())
                                         : convert->get_SelectedVideoProcessors(selected.Receive());
    if (FAILED(hrLists) || FAILED(hrSelected))
    {
        return AddResult::Failed;
    }
    const long r = Find(registered.Get(), name);
    const long s = Find(selected.Get(), name);
    // Checked before r is used as an index into the registered list.
    if (r == -1)
    {
        return AddResult::NotInstalled;
    }
    // The test against -1 matters because -1 is also the position that means append. For a
    // processor not yet selected, s and position are then both -1, and without it the first append
    // would be taken for AlreadyThere. A processor found at 0 and requested at -1 is added a
    // second time.
    if (s == position && s != -1)
    {
        return AddResult::AlreadyThere;
    }
    // The entry comes from the registered list and goes into the selected one.
    ComPtr<IVexoraDeviceEntry> entry;
    if (FAILED(registered->get_Item(r, entry.Receive())))
    {
        return AddResult::Failed;
    }
    // A VT_I4 variant owns no memory, so it needs no VariantClear.
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = position;
    return SUCCEEDED(selected->Insert(entry.Get(), at)) ? AddResult::Inserted : AddResult::Failed;
}

// Fetches the selected processor's object by its number and asks it for the resize interface. The
// pointer is empty if either step fails, and callers assert it.
ComPtr<IVexoraResize> ResizeOf(IVexoraConvert* convert, long kind)
{
    ComPtr<IUnknown> object;
    ComPtr<IVexoraResize> resize;
    EXPECT_HRESULT_SUCCEEDED(convert->get_ProcessorObject(kind, object.Receive()));
    if (object)
    {
        EXPECT_HRESULT_SUCCEEDED(object->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(resize.Receive())));
    }
    return resize;
}

// Copies a byte array out of a variant, which stays the caller's to clear. A variant of another
// type, or an array that can't be accessed, gives an empty vector.
std::vector<BYTE> BytesOf(VARIANT& data)
{
    std::vector<BYTE> bytes;
    if (data.vt != (VT_ARRAY | VT_UI1))
    {
        return bytes;
    }
    BYTE* p = NULL;
    if (SUCCEEDED(SafeArrayAccessData(data.parray, reinterpret_cast<void**>(&p))))
    {
        // The element count is that of the first dimension; the code takes the array as
        // one-dimensional.
        bytes.assign(p, p + data.parray->rgsabound[0].cElements);
        // Access locks the array and a locked array can't be destroyed, so this must come before
        // the caller's VariantClear.
        SafeArrayUnaccessData(data.parray);
    }
    return bytes;
}

// Returns the format block of the type the target was connected with, and its subtype text if the
// caller asks for it. The tests call it after Start. With no connected type the vector is empty
// and *pSubtype is left as it was.
std::vector<BYTE> ConnectedFormat(IVexoraSampleTarget* target, std::wstring* pSubtype = NULL)
{
    ComPtr<IVexoraMediaType> type;
    EXPECT_HRESULT_SUCCEEDED(target->get_ConnectedType(type.Receive()));
    if (!type)
    {
        return {};
    }
    if (pSubtype != NULL)
    {
        BSTR subtype = NULL;
        EXPECT_HRESULT_SUCCEEDED(type->get_Subtype(&subtype));
        *pSubtype = ToBstrText(subtype);
    }
    VARIANT format;
    VariantInit(&format);
    EXPECT_HRESULT_SUCCEEDED(type->get_Format(&format));
    std::vector<BYTE> bytes = BytesOf(format);
    VariantClear(&format);
    return bytes;
}

// One sample copied out of the toolkit's object. The length is what the sample itself reports,
// kept apart from data.size().
struct Sample
{
    std::vector<BYTE> data;
    long length = 0;
    bool sync = false;
};

// Waits for the next sample and copies its data, sync flag and length. The first failure is
// returned as it is, so AllSamples can tell the end of the stream from other errors; sample may
// then be partly filled.
HRESULT Next(IVexoraSampleTarget* target, DWORD timeoutMs, Sample& sample)
{
    ComPtr<IVexoraSample> next;
    HRESULT hr = target->NextSample(static_cast<long>(timeoutMs), next.Receive());
    // On failure there may be no sample object, so this returns before next is used.
    if (FAILED(hr))
    {
        return hr;
    }
    VARIANT data;
    VariantInit(&data);
    hr = next->get_Data(&data);
    if (FAILED(hr))
    {
        return hr;
    }
    sample.data = BytesOf(data);
    VariantClear(&data);
    VARIANT_BOOL sync = VARIANT_FALSE;
    hr = next->get_SyncPoint(&sync);
    sample.sync = sync != VARIANT_FALSE;
    return SUCCEEDED(hr) ? next->get_ActualLength(&sample.length) : hr;
}

// Every sample until the end of the stream.
std::vector<Sample> AllSamples(IVexoraSampleTarget* target)
{
    std::vector<Sample> samples;
    // One Sample serves for all reads; push_back copies it before the next call overwrites it.
    Sample sample;
    HRESULT hr = S_OK;
    while ((hr = Next(target, kCaptureWaitMs, sample)) == S_OK)
    {
        samples.push_back(sample);
    }
    // A timeout or an error ends the loop too, and is reported here. The samples read so far are
    // still returned.
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS));
    return samples;
}

// Reads four bytes with memcpy, as the offset need not be aligned. The tests use it on a
// VIDEOINFOHEADER, whose BITMAPINFOHEADER starts at byte 48: the width is at 52 and the height at
// 56. Too short a format gives 0, which then fails the size checks.
LONG Int32At(const std::vector<BYTE>& bytes, size_t offset)
{
    LONG value = 0;
    if (bytes.size() >= offset + 4)
    {
        memcpy(&value, &bytes[offset], 4);
    }
    return value;
}

// The recordings for the program, three seconds each of the animation with sound.
class ConvertControlTest : public testing::Test
{
protected:
    // Makes both recordings once for all tests and parses the first as the reference. A fatal
    // failure inside RecordAnimation returns from that function only, hence the HasFatalFailure
    // check after each call.
    static void SetUpTestSuite()
    {
        RegisterModules();
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_file = new TempPath(L"convert-recording.avi");
        RecordAnimation({kRecordRegion, kImaAdpcmMoniker, 3.0, 8}, s_file->Path());
        ASSERT_FALSE(HasFatalFailure());
        s_speech = new TempPath(L"convert-speech.avi");
        RecordAnimation({kSpeechRegion, kSpeechEncoderName, 3.0, 8}, s_speech->Path());
        ASSERT_FALSE(HasFatalFailure());
        // Created after both recordings have succeeded, which lets SetUp tell from this pointer
        // whether they exist.
        s_parsed = new ParsedAvi;
        ASSERT_TRUE(ParseAviFile(s_file->Path(), *s_parsed));
        ASSERT_EQ(s_parsed->streams.size(), 2u);
    }
    // Deleting a null pointer does nothing, so this also works when a recording failed and the
    // later objects were never made.
    static void TearDownTestSuite()
    {
        delete s_parsed;
        delete s_file;
        delete s_speech;
    }

    // Stops a test at once when a recording failed, before it uses files that aren't there.
    void SetUp() override { ASSERT_TRUE(s_parsed != NULL); }

    // The recording's video chunks that hold a frame (an empty chunk is a dropped frame).
    static std::vector<ParsedChunkRef> VideoFrames()
    {
        std::vector<ParsedChunkRef> frames;
        for (const ParsedChunkRef& chunk : s_parsed->streams[0].indexed)
        {
            if (chunk.size > 0)
            {
                frames.push_back(chunk);
            }
        }
        return frames;
    }

    // A copy of the recording a test may delete.
    static std::wstring CopyOfRecording(const TempPath& copy)
    {
        // FALSE lets the copy replace a file already at that path.
        EXPECT_TRUE(CopyFileW(s_file->Path().c_str(), copy.Path().c_str(), FALSE));
        return copy.Path();
    }

    static TempPath* s_file;
    static TempPath* s_speech;
    static ParsedAvi* s_parsed;
    // The fixture outlives the test body, so interfaces held in a test's local variables are
    // released before this apartment goes.
    ComApartment com{COINIT_APARTMENTTHREADED};
};

TempPath* ConvertControlTest::s_file = NULL;
TempPath* ConvertControlTest::s_speech = NULL;
ParsedAvi* ConvertControlTest::s_parsed = NULL;

// Works on a copy because it deletes the file at the end. The inner block releases the control,
// the target and the resize interface before the module is asked whether it can unload.
TEST_F(ConvertControlTest, ThumbnailCallsGiveA100x75PictureOfTheAnimationAndFreeTheFile)
{
    TempPath copy(L"convert-thumbnail.avi");
    const std::wstring path = CopyOfRecording(copy);
    {
        // The factory's set-up, in its order.
        ComPtr<IVexoraConvert> convert = NewConvert();
        ComPtr<IVexoraSampleTarget> target = NewTarget(kVideo, kRgb24);
        ASSERT_TRUE(convert && target);
        ASSERT_EQ(AddConvertProcessor(convert.Get(), kResizeMoniker, 0, 1), AddResult::Inserted);
        ComPtr<IVexoraResize> resize = ResizeOf(convert.Get(), kVideoProcessor0);
        ASSERT_TRUE(resize);
        ASSERT_HRESULT_SUCCEEDED(resize->put_Option1(-1));
        ASSERT_HRESULT_SUCCEEDED(resize->put_Option2(0));
        ASSERT_HRESULT_SUCCEEDED(resize->put_Option3(0));
        ASSERT_HRESULT_SUCCEEDED(resize->put_Option4(4));

        // The grab.
        ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
        // Opening the source comes before the size queries: the resize filter must already report
        // the input size here, before Start. The output size is then set while the control is
        // still stopped.
        ASSERT_HRESULT_SUCCEEDED(PutSource(convert.Get(), path));
        long width = 0;
        long height = 0;
        ASSERT_HRESULT_SUCCEEDED(resize->get_InputWidth(&width));
        ASSERT_HRESULT_SUCCEEDED(resize->get_InputHeight(&height));
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        ASSERT_HRESULT_SUCCEEDED(resize->put_OutputWidth(100));
        ASSERT_HRESULT_SUCCEEDED(resize->put_OutputHeight(75));
        ASSERT_HRESULT_SUCCEEDED(convert->Start());
        long state = 0;
        ASSERT_HRESULT_SUCCEEDED(convert->get_State(&state));
        // The control reports 2 once started and 0 after the closing calls.
        EXPECT_EQ(state, 2);
        const std::vector<BYTE> format = ConnectedFormat(target.Get());
        // 48 bytes of VIDEOINFOHEADER fields and 40 of BITMAPINFOHEADER, so both size reads below
        // lie inside the format.
        ASSERT_GE(format.size(), 88u);
        EXPECT_EQ(Int32At(format, 52), 100);
        EXPECT_EQ(Int32At(format, 56), 75);
        Sample picture;
        ASSERT_HRESULT_SUCCEEDED(Next(target.Get(), 10000, picture));
        // 300 bytes by 75 rows is 22500. It is asserted because the pixel reads below index
        // straight into this buffer.
        ASSERT_GE(picture.data.size(), static_cast<size_t>(Stride24(100) * 75));
        // The animation fills the recorded region: one colour of its sequence everywhere.
        const POINT places[] = {{50, 37}, {2, 2}, {97, 2}, {2, 72}, {97, 72}};
        // The centre pixel, at 300 * 37 + 50 * 3 = 11250, sets the step that the four points near
        // the corners must match. Whether the rows run top down or bottom up makes no difference
        // to a picture of one colour.
        const int step = AnimationWindow::StepOfPixel(&picture.data[Stride24(100) * 37 + 50 * 3]);
        // Needed beside the comparison below: five pixels that all gave the same negative step
        // would agree with each other.
        EXPECT_GE(step, 0);
        for (const POINT& at : places)
        {
            EXPECT_EQ(AnimationWindow::StepOfPixel(&picture.data[Stride24(100) * at.y + at.x * 3]), step)
                << at.x << "," << at.y;
        }

        // The three closing calls.
        ASSERT_HRESULT_SUCCEEDED(convert->Stop());
        ASSERT_HRESULT_SUCCEEDED(convert->ResetTarget());
        ASSERT_HRESULT_SUCCEEDED(convert->ResetSource());
        ASSERT_HRESULT_SUCCEEDED(convert->get_State(&state));
        EXPECT_EQ(state, 0);
        // Deleted while the control still exists, so it must be ResetSource and not the control's
        // release that closes the file.
        EXPECT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
    }
    // Asked outside the block, when the interfaces held in it have been released.
    EXPECT_EQ(ToolkitCanUnloadNow(), S_OK);
}

TEST_F(ConvertControlTest, JoinResizeSequenceGivesEveryFrameAtThatSize)
{
    ComPtr<IVexoraConvert> convert = NewConvert();
    ComPtr<IVexoraSampleTarget> target = NewTarget(kVideo, kRgb24);
    ASSERT_TRUE(convert && target);
    // Position -1 appends; on the empty list that makes it video processor 0, the one fetched
    // next.
    ASSERT_EQ(AddConvertProcessor(convert.Get(), kResizeMoniker, -1, 1), AddResult::Inserted);
    ComPtr<IVexoraResize> resize = ResizeOf(convert.Get(), kVideoProcessor0);
    ASSERT_TRUE(resize);
    // A braced list is evaluated from left to right, so the calls run in the order written: the
    // filter is disabled, set up and enabled again. Here the output size is set before any source
    // is open, unlike in the thumbnail test.
    const HRESULT steps[] = {resize->put_Enabled(0),       resize->put_Option1(0), resize->put_Option2(0),
                             resize->put_Option3(-1),      resize->put_Option4(4), resize->put_OutputWidth(64),
                             resize->put_OutputHeight(48), resize->put_Enabled(-1)};
    for (const HRESULT hr : steps)
    {
        ASSERT_HRESULT_SUCCEEDED(hr);
    }
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    ASSERT_HRESULT_SUCCEEDED(PutSource(convert.Get(), s_file->Path()));
    ASSERT_HRESULT_SUCCEEDED(convert->Start());
    const std::vector<BYTE> format = ConnectedFormat(target.Get());
    EXPECT_EQ(Int32At(format, 52), 64);
    EXPECT_EQ(Int32At(format, 56), 48);
    const std::vector<Sample> samples = AllSamples(target.Get());
    // Empty chunks give no sample, so the count is compared with the chunks that hold a frame.
    EXPECT_EQ(samples.size(), VideoFrames().size());
    for (size_t n = 0; n < samples.size(); n++)
    {
        // A row of 64 pixels takes 192 bytes, so each sample must report 192 * 48 = 9216.
        EXPECT_EQ(samples[n].length, Stride24(64) * 48) << n;
        // The middle pixel, at 192 * 24 + 32 * 3 = 4704. Only a colour of the sequence is asked
        // for, since the step changes from frame to frame.
        EXPECT_GE(AnimationWindow::StepOfPixel(&samples[n].data[Stride24(64) * 24 + 32 * 3]), 0) << n;
    }
    // Nobody calls Stop here: the control must get back to 0 by itself after the last sample.
    // Starting at 2 keeps a get_State call that writes nothing from ending the wait.
    long state = 2;
    EXPECT_TRUE(WaitUntil(
        [&] {
            convert->get_State(&state);
            return state == 0;
        },
        kCaptureWaitMs, false));
}

TEST_F(ConvertControlTest, MajorTypeOnlyTargetGetsTheCodedFramesWithTheirSyncPoints)
{
    ComPtr<IVexoraConvert> convert = NewConvert();
    ComPtr<IVexoraSampleTarget> target = NewTarget(kVideo, kNull);
    ASSERT_TRUE(convert && target);
    // A selected processor stays off a path that is not decoded.
    ASSERT_EQ(AddConvertProcessor(convert.Get(), kResizeMoniker, 0, 1), AddResult::Inserted);
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    ASSERT_HRESULT_SUCCEEDED(PutSource(convert.Get(), s_file->Path()));
    ASSERT_HRESULT_SUCCEEDED(convert->Start());
    std::wstring subtype;
    const std::vector<BYTE> format = ConnectedFormat(target.Get(), &subtype);
    EXPECT_EQ(subtype, L"{5243534B-0000-0010-8000-00AA00389B71}"); // 'KSCR'
    // The width is still 640, so the selected resize filter took no part.
    EXPECT_EQ(Int32At(format, 52), 640);
    const std::vector<Sample> samples = AllSamples(target.Get());
    const std::vector<ParsedChunkRef> frames = VideoFrames();
    // Fatal on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(samples.size(), frames.size());
    ASSERT_FALSE(samples.empty());
    EXPECT_TRUE(samples[0].sync);
    for (size_t n = 0; n < samples.size(); n++)
    {
        EXPECT_EQ(samples[n].length, static_cast<long>(frames[n].size)) << n;
        // The key flag parsed from the file must arrive as the sample's sync point.
        EXPECT_EQ(samples[n].sync, frames[n].key) << n;
        // Compared with the chunk's bytes in the recording itself, so a frame that was decoded and
        // coded again would not match.
        EXPECT_EQ(0, memcmp(samples[n].data.data(), &s_parsed->bytes[frames[n].dataOffset], frames[n].size)) << n;
    }
}

TEST_F(ConvertControlTest, SoundDecodesToPcm)
{
    // One row for each recording, with the format tag its sound stream must carry. The tag is
    // checked first, so a recording made with another codec can't pass for the one named.
    const struct
    {
        const char* name;
        const std::wstring path;
        WORD formatTag;
    } cases[] = {
        {"IMA ADPCM", s_file->Path(), WAVE_FORMAT_IMA_ADPCM},
        {"KQEL", s_speech->Path(), kKqelFormatTag},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParsedAvi parsed;
        ASSERT_TRUE(ParseAviFile(c.path, parsed));
        ASSERT_EQ(parsed.streams.size(), 2u);
        WAVEFORMATEX recorded = {};
        ASSERT_GE(parsed.streams[1].format.size(), 16u);
        // The first 16 bytes run from the tag to the bits per sample. The trailing cbSize stays 0,
        // as a PCM format may end before it.
        memcpy(&recorded, parsed.streams[1].format.data(), 16);
        EXPECT_EQ(recorded.wFormatTag, c.formatTag);

        ComPtr<IVexoraConvert> convert = NewConvert();
        ComPtr<IVexoraSampleTarget> target = NewTarget(kAudio, kPcm);
        ASSERT_TRUE(convert && target);
        ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
        ASSERT_HRESULT_SUCCEEDED(PutSource(convert.Get(), c.path));
        ASSERT_HRESULT_SUCCEEDED(convert->Start());
        const std::vector<BYTE> format = ConnectedFormat(target.Get());
        ASSERT_GE(format.size(), 16u);
        WAVEFORMATEX pcm = {};
        memcpy(&pcm, format.data(), 16);
        EXPECT_EQ(pcm.wFormatTag, WAVE_FORMAT_PCM);
        // Decoding must keep the rate and the channels; a resampled or mixed result fails.
        EXPECT_EQ(pcm.nSamplesPerSec, recorded.nSamplesPerSec);
        EXPECT_EQ(pcm.nChannels, recorded.nChannels);
        const std::vector<Sample> samples = AllSamples(target.Get());
        size_t bytes = 0;
        for (const Sample& sample : samples)
        {
            bytes += sample.length;
        }
        // Total of the coded sound in the file. IMA ADPCM stores four bits a sample, so its PCM
        // comes to roughly four times this.
        size_t coded = 0;
        for (const ParsedChunkRef& chunk : parsed.streams[1].indexed)
        {
            coded += chunk.size;
        }
        // The codec takes fewer than 16 bits a sample: more PCM bytes come out than went in.
        EXPECT_GT(bytes, coded);
        // Without this a file with no sound data could satisfy the comparison above with any
        // output at all.
        EXPECT_GT(coded, 0u);
    }
}

TEST_F(ConvertControlTest, MediaInformationNamesTheKqelFormatTag)
{
    ComPtr<IVexoraMediaInfo> info;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraMediaInfo, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraMediaInfo,
                                              reinterpret_cast<void**>(info.Receive())));
    BSTR path = SysAllocString(s_speech->Path().c_str());
    ASSERT_HRESULT_SUCCEEDED(info->put_SourceFile(path));
    SysFreeString(path);
    long streams = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_StreamCount(&streams));
    ASSERT_EQ(streams, 2);
    // The queries below answer for the selected stream. Stream 1 is the sound, as in the parsed
    // recordings.
    ASSERT_HRESULT_SUCCEEDED(info->put_SelectedStream(1));
    BSTR major = NULL;
    ASSERT_HRESULT_SUCCEEDED(info->get_MajorType(&major));
    EXPECT_EQ(ToBstrText(major), L"{73647561-0000-0010-8000-00AA00389B71}");
    ComPtr<IVexoraMediaType> type;
    ASSERT_HRESULT_SUCCEEDED(info->get_MediaType(type.Receive()));
    VARIANT format;
    VariantInit(&format);
    ASSERT_HRESULT_SUCCEEDED(type->get_Format(&format));
    const std::vector<BYTE> bytes = BytesOf(format);
    VariantClear(&format);
    // 18 bytes is a whole WAVEFORMATEX, cbSize included.
    ASSERT_GE(bytes.size(), 18u);
    WORD tag = 0;
    // The format tag is the first field, two bytes long.
    memcpy(&tag, bytes.data(), 2);
    EXPECT_EQ(tag, kKqelFormatTag);
    long rate = 0;
    long channels = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_SampleRate(&rate));
    ASSERT_HRESULT_SUCCEEDED(info->get_Channels(&channels));
    EXPECT_GT(rate, 0);
    EXPECT_GT(channels, 0);
    long value = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_FormatValue(&value));
    EXPECT_NE(value, 2);
}

TEST_F(ConvertControlTest, ProcessorListsAnswerTheCallsThatAddAProcessor)
{
    ComPtr<IVexoraConvert> convert = NewConvert();
    ASSERT_TRUE(convert);
    // The rows run in order on one control, so each count includes what the earlier rows added.
    // The third row finds the filter at 0, where it was requested, and adds nothing. The fourth
    // asks for -1, which differs from 0, and makes two. The refused rows leave the count as it
    // was.
    const struct
    {
        const char* name;
        const wchar_t* processor;
        long position;
        long kind;
        AddResult expected;
        long selectedVideo;
    } steps[] = {
        {"kind 2 is no kind", kResizeMoniker, 0, 2, AddResult::BadKind, 0},
        {"resize at 0", kResizeMoniker, 0, 1, AddResult::Inserted, 1},
        {"resize again at 0, where it is", kResizeMoniker, 0, 1, AddResult::AlreadyThere, 1},
        {"resize appended", kResizeMoniker, -1, 1, AddResult::Inserted, 2},
        {"no audio processor of that name", kResizeMoniker, 0, 0, AddResult::NotInstalled, 2},
        {"unknown video processor", L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{0}", 0, 1,
         AddResult::NotInstalled, 2},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(AddConvertProcessor(convert.Get(), step.processor, step.position, step.kind), step.expected);
        ComPtr<IVexoraProcessorList> selected;
        ASSERT_HRESULT_SUCCEEDED(convert->get_SelectedVideoProcessors(selected.Receive()));
        EXPECT_EQ(Count(selected.Get()), step.selectedVideo);
    }

    // Each selected entry has its own filter, the same one every time it is asked for.
    ComPtr<IUnknown> first;
    ComPtr<IUnknown> again;
    ComPtr<IUnknown> second;
    ASSERT_HRESULT_SUCCEEDED(convert->get_ProcessorObject(kVideoProcessor0, first.Receive()));
    ASSERT_HRESULT_SUCCEEDED(convert->get_ProcessorObject(kVideoProcessor0, again.Receive()));
    ASSERT_HRESULT_SUCCEEDED(convert->get_ProcessorObject(kVideoProcessor0 + 1, second.Receive()));
    EXPECT_EQ(first.Get(), again.Get());
    EXPECT_NE(first.Get(), second.Get());
    ComPtr<IUnknown> none;
    // Two processors are selected, so their numbers are 512 and 513, and 514 is the first one
    // refused. No audio processor was ever added, so the first audio number is refused too, and so
    // is 0.
    EXPECT_EQ(convert->get_ProcessorObject(kVideoProcessor0 + 2, none.Receive()), E_INVALIDARG);
    EXPECT_EQ(convert->get_ProcessorObject(VexoraFirstAudioProcessorObject, none.Receive()), E_INVALIDARG);
    EXPECT_EQ(convert->get_ProcessorObject(0, none.Receive()), E_INVALIDARG);
    EXPECT_FALSE(none);

    ComPtr<IVexoraProcessorList> audio;
    ASSERT_HRESULT_SUCCEEDED(convert->get_RegisteredAudioProcessors(audio.Receive()));
    // The number of audio processors depends on the machine. Count starts at -1, so this asks only
    // that the list answered.
    EXPECT_GE(Count(audio.Get()), 0);
    // This control has neither a source nor a target, and Start must refuse it with this code.
    EXPECT_EQ(convert->Start(), VFW_E_WRONG_STATE);
}

TEST_F(ConvertControlTest, SourceThatCannotBeOpenedFailsAndTheNextFileWorks)
{
    TempPath text(L"convert-not-media.avi");
    {
        // Opened with no sharing, so the handle has to be closed before the control can open the
        // file.
        HANDLE file = CreateFileW(text.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const char words[] = "these are words, not pictures";
        DWORD written = 0;
        WriteFile(file, words, sizeof words, &written, NULL);
        CloseHandle(file);
    }
    ComPtr<IVexoraConvert> convert = NewConvert();
    ComPtr<IVexoraSampleTarget> target = NewTarget(kVideo, kRgb24);
    ASSERT_TRUE(convert && target);
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    // A file that exists but holds no media gives this exact code; for the missing path below any
    // failure will do.
    EXPECT_EQ(PutSource(convert.Get(), text.Path()), VFW_E_INVALID_FILE_FORMAT);
    EXPECT_HRESULT_FAILED(PutSource(convert.Get(), text.Path() + L".missing"));
    BSTR source = NULL;
    ASSERT_HRESULT_SUCCEEDED(convert->get_SourceFile(&source));
    // After the failed opens the control must not keep either path as its source.
    EXPECT_EQ(ToBstrText(source), L"");
    // The delete works only if the failed open left no handle that blocks it.
    EXPECT_TRUE(DeleteFileW(text.Path().c_str()));
    // A target is set by now, so it is the source that Start lacks.
    EXPECT_EQ(convert->Start(), VFW_E_WRONG_STATE);

    // The same control and target are used again, so the failed opens must not have spoiled them.
    ASSERT_HRESULT_SUCCEEDED(PutSource(convert.Get(), s_file->Path()));
    ASSERT_HRESULT_SUCCEEDED(convert->get_SourceFile(&source));
    EXPECT_EQ(ToBstrText(source), s_file->Path());
    ASSERT_HRESULT_SUCCEEDED(convert->Start());
    Sample picture;
    ASSERT_HRESULT_SUCCEEDED(Next(target.Get(), 10000, picture));
    // With no resize selected the picture keeps the recorded size: 1920 * 480 = 921600 bytes.
    EXPECT_EQ(picture.length, Stride24(640) * 480);
}

} // namespace
