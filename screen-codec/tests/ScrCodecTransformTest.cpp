// The codec filters' transform base on a copy codec made in the test program,
// where what it keeps beside the stream shows: the frame position, counted
// from a seek passed upstream through the output pin.
#include "AdoptReference.h"
#include "CCodecFramePosition.h"
#include "CCodecTransformFilter.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ScrFilterTestGraph.h"
#include "TestGraphPins.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

namespace {
// {5B0E67A1-7C3D-4E55-9A0F-2D6B8C41E7A3}
const CLSID CLSID_CopyCodec = {0x5b0e67a1, 0x7c3d, 0x4e55, {0x9a, 0x0f, 0x2d, 0x6b, 0x8c, 0x41, 0xe7, 0xa3}};

// Copies 24-bit pictures through unchanged.
class CCopyCodecFilter : public CCodecTransformFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
    {
        CCopyCodecFilter* pFilter = new (std::nothrow) CCopyCodecFilter(pUnk, phr);
        if (pFilter == NULL)
            *phr = E_OUTOFMEMORY;
        return pFilter;
    }

    HRESULT CheckInputType(const CMediaType* mtIn) override
    {
        return *mtIn->Subtype() == MEDIASUBTYPE_RGB24 && *mtIn->FormatType() == FORMAT_VideoInfo ? S_OK : E_FAIL;
    }
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override
    {
        return *mtIn == *mtOut ? S_OK : E_FAIL;
    }
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override
    {
        if (iPosition < 0)
            return E_INVALIDARG;
        return iPosition > 0 ? VFW_S_NO_MORE_ITEMS : pMediaType->Set(m_pInput->CurrentMediaType());
    }
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) override
    {
        return RequestAllocatorBuffers(pAllocator, pProp, 1, static_cast<long>(m_inImageSize));
    }
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override
    {
        BYTE* pSource = NULL;
        BYTE* pTarget = NULL;
        if (FAILED(pIn->GetPointer(&pSource)) || FAILED(pOut->GetPointer(&pTarget)) ||
            pIn->GetActualDataLength() > pOut->GetSize())
            return E_UNEXPECTED;
        std::memcpy(pTarget, pSource, static_cast<size_t>(pIn->GetActualDataLength()));
        return pOut->SetActualDataLength(pIn->GetActualDataLength());
    }

private:
    CCopyCodecFilter(LPUNKNOWN pUnk, HRESULT* phr)
        : CCodecTransformFilter(NAME("Copy codec"), pUnk, CLSID_CopyCodec, phr)
    {
    }
};
} // namespace

// A seek through the output pin reaches the source; the frames after it
// count from the seek point.
TEST(ScrCodecTransform, FramesCountFromASeekPassedUpstreamThroughTheOutputPin)
{
    const ComApartment com;
    const ScrTestPictures pictures(32, 16);
    TestStreamPlan plan =
        PlanOfSamples(RgbVideoType(32, 16, 24, MEDIASUBTYPE_RGB24), PictureSamples(pictures, 20), kScrFrameTime);
    // Once seeked, the source stamps its samples from the seek point on, as a
    // file source does: the test moves its times when the seek is done.
    const auto segmentStart = std::make_shared<REFERENCE_TIME>(0);
    plan.start = [segmentStart](int n) { return n * kScrFrameTime - *segmentStart; };
    plan.stop = [segmentStart](int n) { return (n + 1) * kScrFrameTime - *segmentStart; };
    plan.seekable = true;
    CTestGraph graph;
    const ComPtr<CTestPushSource> source = AdoptReference(CTestPushSource::Create(plan));
    ComPtr<IBaseFilter> codec;
    ASSERT_EQ(CreateFilter(CCopyCodecFilter::CreateInstance, codec), S_OK);
    CCopyCodecFilter* pCodec = static_cast<CCopyCodecFilter*>(codec.Get());
    const ComPtr<CTestRecordingSink> sink =
        AdoptReference(CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24));
    ASSERT_EQ(graph.Add(source.Get(), L"Source"), S_OK);
    ASSERT_EQ(graph.Add(codec.Get(), L"Codec"), S_OK);
    ASSERT_EQ(graph.Add(sink.Get(), L"Sink"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(source.Get(), codec.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(codec.Get(), sink.Get()), S_OK);

    const ComPtr<IPin> out = AdoptReference(FindPin(codec.Get(), L"Out"));
    ASSERT_TRUE(out);
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(out.As(IID_IMediaSeeking, seeking), S_OK);
    LONGLONG position = 10 * kScrFrameTime;
    ASSERT_EQ(seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning), S_OK);
    EXPECT_EQ(source->LastSeekPosition(), 10 * kScrFrameTime);
    EXPECT_EQ(pCodec->CurrentFrame(), 10);
    *segmentStart = position;

    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_TRUE(WaitUntil([&] { return sink->EndOfStreamCount() == 1; }, 10000));
    const std::vector<TestSample> samples = sink->Samples();
    ASSERT_EQ(samples.size(), 10u);
    EXPECT_EQ(samples[0].data, pictures.Frame(10));
    EXPECT_EQ(samples[0].start, 0);
    // The last sample starts 9 frames after the seek point: frame 10 + 9 + 1.
    EXPECT_EQ(pCodec->CurrentFrame(), 20);
    // Stopped, the filter is back before the first frame (the graph's own
    // Stop would seek it again).
    ASSERT_EQ(codec->Stop(), S_OK);
    EXPECT_EQ(pCodec->CurrentFrame(), 0);
}

// Where a stream that starts before time 0 and a known frame count put the
// frame position.
TEST(ScrCodecTransform, FramePositionOfEarlySamplesAndAKnownCount)
{
    CCodecFramePosition position;
    EXPECT_EQ(position.CurrentFrame(), 0);
    struct Step
    {
        const char* what;
        void (*apply)(CCodecFramePosition&);
        LONGLONG expected;
    };
    const Step steps[] = {
        {"a sample at -2,000,000 moves the count to it", [](CCodecFramePosition& p) { p.OnSample(-2000000); }, 1},
        {"then one at 0 is 2,000,000 later", [](CCodecFramePosition& p) { p.OnSample(0); }, 7},
        {"another early sample moves the count again", [](CCodecFramePosition& p) { p.OnSample(-333333); }, 1},
        {"a stop forgets it", [](CCodecFramePosition& p) { p.OnStop(); }, 0},
        {"a seek to frame 10", [](CCodecFramePosition& p) { p.OnSeek(10); }, 10},
        {"counts on from there", [](CCodecFramePosition& p) { p.OnSample(5 * CCodecFramePosition::FRAME_DURATION); },
         16},
        {"up to the frame count once known",
         [](CCodecFramePosition& p) {
             p.OnDuration(12);
             p.OnSample(5 * CCodecFramePosition::FRAME_DURATION);
         },
         12},
    };
    for (const Step& step : steps)
    {
        step.apply(position);
        EXPECT_EQ(position.CurrentFrame(), step.expected) << step.what;
    }
}
