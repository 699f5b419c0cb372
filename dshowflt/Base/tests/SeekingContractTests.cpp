// IMediaSeeking of the base classes' pass-through (CPosPassThru on the transform's output pin):
// each call reaches the pin upstream of the transform, directly and through the graph, and a
// transform with nothing seekable upstream answers E_NOTIMPL.
#include "ContractGraphTest.h"

namespace {

class SeekingContractTest : public ContractGraphTest
{
protected:
    ComPtr<IMediaSeeking> SeekingOf(IUnknown* pObject)
    {
        ComPtr<IMediaSeeking> seeking;
        // A failed query is recorded here but does not end the test, so the callers check the
        // pointer before they use it.
        EXPECT_EQ(S_OK, pObject->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(seeking.Receive())));
        return seeking;
    }
};

TEST_F(SeekingContractTest, TheTransformPassesSeekingToTheSource)
{
    ConnectAll();
    // The cast names IPin as the base through which the pin is passed as an IUnknown.
    ComPtr<IMediaSeeking> seeking = SeekingOf(static_cast<IPin*>(CopyOut()));
    ASSERT_TRUE(seeking);
    // The source plays 30 frames, so that is the duration expected through the transform. The
    // position is passed as a call because it has to be read after the seeks are made.
    ExpectSeekingReachesTheSource(seeking.Get(), 30 * TEST_FRAME_TIME, [&] { return m_source->LastSeekPosition(); });
}

TEST_F(SeekingContractTest, TheGraphSeeksTheSourceThroughTheTransformAndTheRenderer)
{
    ConnectAll();
    ComPtr<IMediaSeeking> seeking = SeekingOf(m_graph.Graph());
    ASSERT_TRUE(seeking);
    LONGLONG duration = 0;
    // The graph has to get this duration from the filters, so the 30 frames of the source show
    // that the question went all the way upstream.
    EXPECT_EQ(S_OK, seeking->GetDuration(&duration));
    EXPECT_EQ(30 * TEST_FRAME_TIME, duration);
    // Frame 20 lies inside the 30 frames, and the source's own record of the seek proves that it
    // arrived there.
    EXPECT_EQ(S_OK, m_graph.SeekTo(20 * TEST_FRAME_TIME));
    EXPECT_EQ(20 * TEST_FRAME_TIME, m_source->LastSeekPosition());
}

TEST_F(SeekingContractTest, NothingSeekableUpstreamIsNotImplemented)
{
    LONGLONG duration = 0;
    REFTIME length = 0;
    {
        SCOPED_TRACE("an unconnected transform");
        ComPtr<IMediaSeeking> seeking = SeekingOf(static_cast<IPin*>(CopyOut()));
        ASSERT_TRUE(seeking);
        EXPECT_EQ(E_NOTIMPL, seeking->GetDuration(&duration));
    }
    {
        SCOPED_TRACE("a source that does not seek");
        TestStreamPlan plan = NumberedFrames(30);
        // The frames stay the same and only the seeking is taken away, so the answer depends on
        // the source and not on a missing connection.
        plan.seekable = false;
        m_source->SetPlan(plan);
        ConnectAll();
        ComPtr<IMediaSeeking> seeking = SeekingOf(static_cast<IPin*>(CopyOut()));
        ASSERT_TRUE(seeking);
        EXPECT_EQ(E_NOTIMPL, seeking->GetDuration(&duration));
        ComPtr<IMediaPosition> position;
        // The older interface on the same pin must give the same answer. It counts in seconds as a
        // REFTIME, hence the separate variable.
        ASSERT_EQ(S_OK, seeking.As(IID_IMediaPosition, position));
        EXPECT_EQ(E_NOTIMPL, position->get_Duration(&length));
    }
}

} // namespace
