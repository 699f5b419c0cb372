/*
 * Builds the graph each contract test starts from: SetUp creates the filters and adds them
 * unconnected, so a test can still change the source's plan before ConnectAll joins them from
 * upstream to downstream.
 */
#include "ContractGraphTest.h"

void ContractGraphTest::SetUp()
{
    *m_source.Receive() = CTestPushSource::Create(NumberedFrames(30));
    *m_sink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video);
    ASSERT_TRUE(m_source && m_sink);
    ASSERT_EQ(S_OK, MakeFilter(CTestCopyTransform::CreateInstance, m_copy));
    ASSERT_EQ(S_OK, m_graph.Add(m_source.Get(), L"Source"));
    ASSERT_EQ(S_OK, m_graph.Add(m_copy.Get(), L"Copy"));
    ASSERT_EQ(S_OK, m_graph.Add(m_sink.Get(), L"Sink"));
}

void ContractGraphTest::ConnectAll()
{
    ASSERT_EQ(S_OK, m_graph.ConnectDirect(m_source.Get(), m_copy.Get()));
    ASSERT_EQ(S_OK, m_graph.ConnectDirect(m_copy.Get(), m_sink.Get()));
}

ComPtr<IMediaSample> ContractGraphTest::NewSample()
{
    // Three bytes per pixel, as RGB24 needs.
    return NewTestSample(m_allocator, TEST_WIDTH * TEST_HEIGHT * 3);
}
