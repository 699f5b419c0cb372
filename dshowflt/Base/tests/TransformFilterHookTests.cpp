// What filters built on the transform filter rely on: an output pin of the filter's own (the
// NewOutputPin hook), the results Transform may give in a real graph (S_OK delivers, S_FALSE
// skips, another success code drops the sample and the stream goes on), and the pin uses that
// let an output pin be reconnected while the graph runs (CPinFlowControl, CPinUse).
#include <gtest/gtest.h>
#include <streams.h>

#include <cstring>
#include <map>
#include <vector>

#include "CPinUse.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ComApartment.h"
#include "ComPtr.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"

namespace {

const LONG kWidth = 8;
const LONG kHeight = 4;
const REFERENCE_TIME kFrameTime = 400000;

// {6C1D8E52-2E4B-4F8A-9B1D-3A7C52E1D901}
const CLSID CLSID_HookTransform = {0x6c1d8e52, 0x2e4b, 0x4f8a, {0x9b, 0x1d, 0x3a, 0x7c, 0x52, 0xe1, 0xd9, 0x01}};

// An output pin that counts its completed connections.
class CCountingOutputPin : public CTransformOutputPin
{
public:
    CCountingOutputPin(CTransformFilter* pFilter, HRESULT* phr)
        : CTransformOutputPin(NAME("Counting output pin"), pFilter, phr, L"XForm Out"), m_connections(0)
    {
    }

    HRESULT CompleteConnect(IPin* pReceivePin) override
    {
        const HRESULT hr = CTransformOutputPin::CompleteConnect(pReceivePin);
        if (SUCCEEDED(hr))
        {
            m_connections++;
        }
        return hr;
    }

    int Connections() const { return m_connections; }

private:
    int m_connections;
};

// Copies RGB24 video through its own output pin; Transform gives the result the test chose for
// the sample (by the first byte of its data), S_OK for the others.
class CHookTransform : public CTransformFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
    {
        CHookTransform* pFilter = new (std::nothrow) CHookTransform(pUnk);
        if (pFilter == NULL)
        {
            *phr = E_OUTOFMEMORY;
        }
        return pFilter;
    }

    void SetResult(BYTE sample, HRESULT hr) { m_results[sample] = hr; }
    CCountingOutputPin* OwnOutputPin() { return m_pOwnOutput; }

    HRESULT CheckInputType(const CMediaType* mtIn) override
    {
        return *mtIn->Subtype() == MEDIASUBTYPE_RGB24 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override
    {
        return *mtIn == *mtOut ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) override
    {
        return RequestAllocatorBuffers(pAlloc, pProp, 1,
                                       static_cast<long>(m_pInput->CurrentMediaType().GetSampleSize()));
    }
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override
    {
        if (iPosition < 0)
        {
            return E_INVALIDARG;
        }
        return iPosition > 0 ? VFW_S_NO_MORE_ITEMS : pMediaType->Set(m_pInput->CurrentMediaType());
    }
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override
    {
        BYTE* pSrc = NULL;
        BYTE* pDst = NULL;
        pIn->GetPointer(&pSrc);
        pOut->GetPointer(&pDst);
        const long length = pIn->GetActualDataLength();
        std::memcpy(pDst, pSrc, length);
        pOut->SetActualDataLength(length);
        const auto result = m_results.find(pSrc[0]);
        return result != m_results.end() ? result->second : S_OK;
    }

protected:
    CTransformOutputPin* NewOutputPin(HRESULT* phr) override
    {
        m_pOwnOutput = new (std::nothrow) CCountingOutputPin(this, phr);
        return m_pOwnOutput;
    }

private:
    explicit CHookTransform(LPUNKNOWN pUnk)
        : CTransformFilter(NAME("Hook transform"), pUnk, CLSID_HookTransform), m_pOwnOutput(NULL)
    {
    }

    std::map<BYTE, HRESULT> m_results;
    CCountingOutputPin* m_pOwnOutput;
};

// Samples 0..count-1 of RGB24 video, each filled with its number.
TestStreamPlan NumberedFrames(int count)
{
    CMediaType type;
    MakeVideoType(&type, MEDIASUBTYPE_RGB24, 24, BI_RGB, kWidth, kHeight, kFrameTime);
    std::vector<TestSample> samples;
    for (int n = 0; n < count; n++)
    {
        samples.push_back({std::vector<BYTE>(type.GetSampleSize(), static_cast<BYTE>(n)), true});
    }
    return PlanOfSamples(type, samples, kFrameTime);
}

class TransformFilterHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CreateFilter(CHookTransform::CreateInstance, m_transform), S_OK);
        m_pTransform = static_cast<CHookTransform*>(m_transform.Get());
        *m_sink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24);
        ASSERT_TRUE(m_sink);
    }

    // The source's frames through the transform into the sink.
    void Connect(int frames)
    {
        ASSERT_EQ(CTestPushSource::Create(NumberedFrames(frames), m_source.Receive()), S_OK);
        ASSERT_EQ(m_graph.Add(m_source.Get(), L"Source"), S_OK);
        ASSERT_EQ(m_graph.Add(m_transform.Get(), L"Transform"), S_OK);
        ASSERT_EQ(m_graph.Add(m_sink.Get(), L"Sink"), S_OK);
        ASSERT_EQ(m_graph.ConnectDirect(m_source.Get(), m_transform.Get()), S_OK);
        ASSERT_EQ(m_graph.ConnectDirect(m_transform.Get(), m_sink.Get()), S_OK);
    }

    ComApartment m_com;
    CTestGraph m_graph;
    ComPtr<IBaseFilter> m_source;
    ComPtr<IBaseFilter> m_transform;
    CHookTransform* m_pTransform = NULL;
    ComPtr<CTestRecordingSink> m_sink;
};

TEST_F(TransformFilterHookTest, TheFiltersOwnOutputPinIsTheOneThatConnects)
{
    ASSERT_NO_FATAL_FAILURE(Connect(3));
    CCountingOutputPin* pOwn = m_pTransform->OwnOutputPin();
    ASSERT_NE(pOwn, nullptr);
    EXPECT_EQ(m_pTransform->GetPin(1), pOwn);
    ComPtr<IPin> out;
    *out.Receive() = FindPin(m_transform.Get(), L"Out");
    EXPECT_EQ(out.Get(), static_cast<IPin*>(pOwn));
    EXPECT_EQ(pOwn->Connections(), 1);
    EXPECT_EQ(m_graph.RunToCompletion(10000), S_OK);
    EXPECT_EQ(m_sink->Samples().size(), 3u);
}

TEST_F(TransformFilterHookTest, OnlySuccessWithS_OKDeliversAndTheStreamGoesOnAfterTheOthers)
{
    // 122: a success code other than S_OK and S_FALSE, as a codec's "nothing to show" result.
    m_pTransform->SetResult(2, static_cast<HRESULT>(122));
    m_pTransform->SetResult(4, S_FALSE);
    ASSERT_NO_FATAL_FAILURE(Connect(6));
    EXPECT_EQ(m_graph.RunToCompletion(10000), S_OK);
    std::vector<BYTE> delivered;
    for (const TestSample& sample : m_sink->Samples())
    {
        delivered.push_back(sample.data.empty() ? 0xFF : sample.data[0]);
    }
    EXPECT_EQ(delivered, (std::vector<BYTE>{0, 1, 3, 5}));
    EXPECT_EQ(m_sink->EndOfStreamCount(), 1);
}

TEST(PinUseTest, AUseHoldsABlockBackAndAStoppingFilterReleasesAUseWaitingOnABlock)
{
    HRESULT hr = S_OK;
    CPinFlowControl flow(&hr);
    ASSERT_EQ(hr, S_OK);
    CAMEvent blocked(TRUE);
    {
        const CPinUse use(flow);
        ASSERT_EQ(use.Result(), S_OK);
        // The block waits for the use to end.
        EXPECT_EQ(flow.Block(AM_PIN_FLOW_CONTROL_BLOCK, blocked), S_FALSE);
        EXPECT_FALSE(blocked.Check());
    }
    EXPECT_TRUE(blocked.Check());
    EXPECT_EQ(flow.Block(AM_PIN_FLOW_CONTROL_BLOCK, NULL), VFW_E_PIN_ALREADY_BLOCKED);

    // A use of the blocked pin gives up while the filter's stop event is set.
    CAMEvent stop(TRUE);
    flow.SetStopEvent(stop);
    stop.Set();
    {
        const CPinUse use(flow);
        EXPECT_EQ(use.Result(), VFW_E_STATE_CHANGED);
    }
    // That use left no user behind: once unblocked, a new block holds at once.
    EXPECT_EQ(flow.Block(0, NULL), S_OK);
    blocked.Reset();
    EXPECT_EQ(flow.Block(AM_PIN_FLOW_CONTROL_BLOCK, blocked), S_OK);
    EXPECT_TRUE(blocked.Check());
}

} // namespace
