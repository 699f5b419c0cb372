// One 100 x 75 thumbnail of a 1920 x 1080 KSCR recording, made with the thumbnail maker's calls
// in their order (source file to sample, then the three closing calls), timed picture by picture.
// The recording is a busy screen scene coded by the screen codec and written by the toolkit's
// AVI mux. Prints milliseconds per picture; only what a picture must be is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "AviTestPlans.h"
#include "CaptureTestSupport.h"
#include "ScrBenchScenes.h"
#include "ScrCodec.h"
#include "ScrFormatTail.h"
#include "TestMediaTypes.h"
#include "VexoraValues.h"

namespace {

const long kWidth = 1920;
const long kHeight = 1080;
const int kFrames = 10;
const int kPictures = 20;
const DWORD kScreenCodec = MAKEFOURCC('K', 'S', 'C', 'R');
const wchar_t kResizeMoniker[] =
    L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";

// The coded frames of the scene, the first one a key frame.
struct CodedScene
{
    std::vector<std::vector<BYTE>> frames;
    std::vector<bool> keys;
};

// One codec object codes the frames in order, and the scene advances after each, so the first
// coded frame is the scene's opening picture.
CodedScene CodeScene()
{
    CodedScene coded;
    CScrBenchScene scene(CScrBenchScene::Busy, kWidth, kHeight);
    CScrCodec codec;
    codec.ScrInitEncoder(kWidth, kHeight, 24);
    // Twice the raw picture's size leaves room for a frame that grows when coded. The buffer is
    // reused, and only the `length` bytes written are copied out of it.
    std::vector<uint8_t> output(scene.ImageSize() * 2);
    for (int n = 0; n < kFrames; n++)
    {
        uint32_t length = 0;
        int key = 0;
        codec.ScrEncode(scene.Picture(), output.data(), &length, &key);
        coded.frames.emplace_back(output.begin(), output.begin() + length);
        coded.keys.push_back(key != 0);
        scene.Advance();
    }
    return coded;
}

// The plan's callbacks hold a reference to `coded`, so the coded scene must outlive the plan and
// must not be a temporary. The test keeps it in a local variable until the recording is written.
TestStreamPlan KscrPlan(const CodedScene& coded)
{
    TestStreamPlan plan;
    // The FOURCC's subtype: {FOURCC-0000-0010-8000-00AA00389B71}.
    GUID subtype = MEDIATYPE_Video;
    // MEDIATYPE_Video already ends in the fixed part that FOURCC subtypes share, so only Data1 has
    // to change.
    subtype.Data1 = kScreenCodec;
    MakeVideoType(&plan.type, subtype, 24, kScreenCodec, kWidth, kHeight, kFrameTime);
    // The codec's format block: the bitmap header followed by the codec's tail.
    BYTE* format = plan.type.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER) + sizeof(SCR_FORMAT_TAIL));
    // Enlarging the block keeps what MakeVideoType wrote but may move it, so the header is reached
    // through the returned pointer.
    VIDEOINFOHEADER* info = reinterpret_cast<VIDEOINFOHEADER*>(format);
    info->bmiHeader.biSize = kScrBitmapHeaderSize;
    ScrFillFormatTail(reinterpret_cast<SCR_FORMAT_TAIL*>(format + sizeof(VIDEOINFOHEADER)));
    plan.samples = kFrames;
    size_t largest = 0;
    for (const std::vector<BYTE>& frame : coded.frames)
    {
        largest = std::max(largest, frame.size());
    }
    // The fill callback copies a whole frame without looking at the buffer size it is given, so
    // the buffers must hold the largest one.
    plan.bufferSize = static_cast<long>(largest);
    plan.fill = [&coded](int n, BYTE* data, long) {
        std::copy(coded.frames[n].begin(), coded.frames[n].end(), data);
        return static_cast<long>(coded.frames[n].size());
    };
    // The cast makes the lambda return a plain bool, whatever type the vector<bool> element access
    // yields.
    plan.sync = [&coded](int n) { return static_cast<bool>(coded.keys[n]); };
    // Frame n runs from n to n + 1 frame times, so the frames follow each other without gaps.
    plan.start = [](int n) { return REFERENCE_TIME(n) * kFrameTime; };
    plan.stop = [](int n) { return REFERENCE_TIME(n + 1) * kFrameTime; };
    return plan;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // For example, 25,000 ticks at 10,000,000 ticks per second are 2.5 ms.
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The thumbnail factory's objects, set up as it sets them up.
struct Factory
{
    // A constructor cannot use gtest's ASSERT macros, which return a value-less result, so
    // failures are only recorded here. The test then checks `resize`, which is obtained only when
    // both `convert` and `target` exist.
    Factory()
    {
        EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraConvert, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraConvert,
                                                  reinterpret_cast<void**>(convert.Receive())));
        EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraSampleTarget, NULL, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraSampleTarget, reinterpret_cast<void**>(target.Receive())));
        if (!convert || !target)
        {
            return;
        }
        ComPtr<IVexoraProcessorList> registered;
        ComPtr<IVexoraProcessorList> selected;
        ComPtr<IVexoraDeviceEntry> entry;
        EXPECT_HRESULT_SUCCEEDED(convert->get_RegisteredVideoProcessors(registered.Receive()));
        EXPECT_HRESULT_SUCCEEDED(convert->get_SelectedVideoProcessors(selected.Receive()));
        BSTR name = SysAllocString(kResizeMoniker);
        long index = -1;
        EXPECT_HRESULT_SUCCEEDED(registered->Find(name, &index));
        SysFreeString(name);
        EXPECT_HRESULT_SUCCEEDED(registered->get_Item(index, entry.Receive()));
        // The resizer goes in at position 0, which makes it the first video processor that
        // get_ProcessorObject is asked for below.
        VARIANT at;
        VariantInit(&at);
        at.vt = VT_I4;
        at.lVal = 0;
        EXPECT_HRESULT_SUCCEEDED(selected->Insert(entry.Get(), at));
        ComPtr<IUnknown> object;
        EXPECT_HRESULT_SUCCEEDED(convert->get_ProcessorObject(VexoraFirstVideoProcessorObject, object.Receive()));
        EXPECT_HRESULT_SUCCEEDED(object->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(resize.Receive())));
        EXPECT_HRESULT_SUCCEEDED(resize->put_Option1(-1));
        EXPECT_HRESULT_SUCCEEDED(resize->put_Option2(0));
        EXPECT_HRESULT_SUCCEEDED(resize->put_Option3(0));
        EXPECT_HRESULT_SUCCEEDED(resize->put_Option4(4));
        ComPtr<IVexoraMediaType> type;
        EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraMediaType, NULL, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraMediaType, reinterpret_cast<void**>(type.Receive())));
        BSTR major = SysAllocString(L"{73646976-0000-0010-8000-00AA00389B71}");
        // This is the RGB24 subtype, so samples reach the target as uncompressed 24-bit pictures.
        BSTR subtype = SysAllocString(L"{e436eb7d-524f-11ce-9f53-0020af0ba770}");
        EXPECT_HRESULT_SUCCEEDED(type->put_MajorType(major));
        EXPECT_HRESULT_SUCCEEDED(type->put_Subtype(subtype));
        SysFreeString(major);
        SysFreeString(subtype);
        EXPECT_HRESULT_SUCCEEDED(target->put_AcceptedType(type.Get()));
    }

    // One grab into bits: the first failing step's HRESULT, or S_OK.
    HRESULT Grab(const std::wstring& path, std::vector<BYTE>& bits)
    {
        BSTR source = SysAllocString(path.c_str());
        long width = 0;
        long height = 0;
        ComPtr<IVexoraSample> sample;
        VARIANT data;
        VariantInit(&data);
        // The target and the source are set before the resizer is asked for its input size, and
        // the output size is set before Start.
        HRESULT hr = convert->put_TargetObject(target.Get());
        hr = SUCCEEDED(hr) ? convert->put_SourceFile(source) : hr;
        // The input size is not used afterwards; the two calls are there because they belong to
        // the sequence being timed.
        hr = SUCCEEDED(hr) ? resize->get_InputWidth(&width) : hr;
        hr = SUCCEEDED(hr) ? resize->get_InputHeight(&height) : hr;
        hr = SUCCEEDED(hr) ? resize->put_OutputWidth(100) : hr;
        hr = SUCCEEDED(hr) ? resize->put_OutputHeight(75) : hr;
        hr = SUCCEEDED(hr) ? convert->Start() : hr;
        hr = SUCCEEDED(hr) ? target->NextSample(10000, sample.Receive()) : hr;
        hr = SUCCEEDED(hr) ? sample->get_Data(&data) : hr;
        BYTE* p = NULL;
        hr = SUCCEEDED(hr) ? SafeArrayAccessData(data.parray, reinterpret_cast<void**>(&p)) : hr;
        if (SUCCEEDED(hr))
        {
            // The bytes are copied out while the array is locked, since `p` is valid only until
            // SafeArrayUnaccessData. The array has one dimension, whose element count is taken as
            // the number of bytes.
            bits.assign(p, p + data.parray->rgsabound[0].cElements);
            SafeArrayUnaccessData(data.parray);
        }
        // Clearing the variant destroys the array, which has to be unlocked by then.
        VariantClear(&data);
        // The closing calls run after a failed grab too, so the next one does not start on a
        // control still set up. Their results are dropped, and the caller gets the first failure
        // from the steps above.
        convert->Stop();
        convert->ResetTarget();
        convert->ResetSource();
        SysFreeString(source);
        return hr;
    }

    // Members are released in reverse order: the resizer first, then the target, and the control
    // last.
    ComPtr<IVexoraConvert> convert;
    ComPtr<IVexoraSampleTarget> target;
    ComPtr<IVexoraResize> resize;
};

TEST(ThumbnailBench, OnePictureOfA1920x1080KscrRecording)
{
    RegisterModules();
    ComApartment com{COINIT_APARTMENTTHREADED};
    const CodedScene coded = CodeScene();
    TempPath file(L"thumbnail-bench.avi");
    ASSERT_HRESULT_SUCCEEDED(RecordAvi({KscrPlan(coded)}, file.Path()));

    // Declared after the apartment object, so its interfaces are released before the apartment is
    // left. It is set up once, outside the timed part.
    Factory factory;
    ASSERT_TRUE(factory.resize);
    std::vector<double> times;
    for (int i = 0; i < kPictures; i++)
    {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        // Created inside the timed part, so each picture pays for its own allocation and copy; the
        // checks come after the clock is read.
        std::vector<BYTE> bits;
        const HRESULT hr = factory.Grab(file.Path(), bits);
        QueryPerformanceCounter(&end);
        ASSERT_HRESULT_SUCCEEDED(hr) << i;
        // Rows of a 24-bit picture are padded to four bytes: 100 * 3 = 300 is already a multiple
        // of four, so 75 rows need 22,500 bytes.
        ASSERT_GE(bits.size(), static_cast<size_t>(((100 * 3 + 3) & ~3) * 75)) << i;
        times.push_back(Milliseconds(start, end));
    }
    // Sorting puts the minimum first and the maximum last. With 20 pictures the median printed is
    // element 10, the upper of the two middle values.
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (const double t : times)
    {
        sum += t;
    }
    printf("thumbnail 1920x1080 KSCR -> 100x75 RGB24: %d pictures, mean %.1f ms, median %.1f ms, "
           "min %.1f ms, max %.1f ms per picture\n",
           kPictures, sum / kPictures, times[kPictures / 2], times.front(), times.back());
}

} // namespace
