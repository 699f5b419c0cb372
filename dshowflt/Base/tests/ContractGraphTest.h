// The fixture of the base classes' contract tests: a platform filter graph holding a source
// (CSource and CSourceStream), a copy transform (CTransformFilter) and a sink (a renderer on
// CBaseInputPin), all of them base-library filters, and what the tests call them with.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include "CTestCopyTransform.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ComApartment.h"
#include "ContractTables.h"
#include "TestIds.h"

class ContractGraphTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // source -> copy -> sink, through the graph.
    void ConnectAll();

    CBasePin* SourceOut() { return m_source->GetPin(0); }
    CBasePin* CopyIn() { return m_copy->GetPin(0); }
    CBasePin* CopyOut() { return m_copy->GetPin(1); }
    CBasePin* SinkIn() { return m_sink->GetPin(0); }

    // A media sample of the test frame size from an allocator of the test's own.
    ComPtr<IMediaSample> NewSample();

    ComApartment m_com;
    ComPtr<CTestPushSource> m_source;
    ComPtr<CTestCopyTransform> m_copy;
    ComPtr<CTestRecordingSink> m_sink;
    ComPtr<IMemAllocator> m_allocator;
    CTestGraph m_graph;
};
