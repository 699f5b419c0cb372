// IBaseFilter and IMediaFilter of the base classes (CBaseFilter under a source, a transform and a
// renderer) in a platform graph: finding pins, the filter's information, its state and clock.
#include "ContractGraphTest.h"

#include <vector>

namespace {

class FilterContractTest : public ContractGraphTest
{
protected:
    struct Filter
    {
        const wchar_t* name;
        IBaseFilter* filter;
    };

    std::vector<Filter> Filters()
    {
        return {{L"Source", m_source.Get()}, {L"Copy", m_copy.Get()}, {L"Sink", m_sink.Get()}};
    }

    // The state every filter reports, when they all agree; -1 otherwise.
    int CommonState()
    {
        int common = -2;
        for (const Filter& f : Filters())
        {
            FILTER_STATE state = State_Stopped;
            if (f.filter->GetState(0, &state) != S_OK || (common != -2 && common != state))
            {
                return -1;
            }
            common = state;
        }
        return common;
    }
};

TEST_F(FilterContractTest, EveryPinIsFoundByItsIdAndNothingElse)
{
    for (const Filter& f : Filters())
    {
        SCOPED_TRACE(testing::Message() << f.name);
        ExpectPinsFoundByIdOnly(f.filter);
    }
}

TEST_F(FilterContractTest, InformationNamesTheGraphWithAReference)
{
    for (const Filter& f : Filters())
    {
        SCOPED_TRACE(testing::Message() << f.name);
        ExpectFilterInformation(f.filter, f.name, m_graph.Graph());
    }

    CLSID clsid = CLSID_NULL;
    EXPECT_EQ(S_OK, m_copy->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(CLSID_TestCopyTransform, clsid));

    // A filter taken out of the graph names none.
    ASSERT_EQ(S_OK, m_graph.Graph()->RemoveFilter(m_sink.Get()));
    FILTER_INFO info = {};
    ASSERT_EQ(S_OK, m_sink->QueryFilterInfo(&info));
    EXPECT_EQ(nullptr, info.pGraph);
    EXPECT_EQ(nullptr, m_sink->GetFilterGraph());
}

TEST_F(FilterContractTest, StateAndClockFollowTheGraph)
{
    ConnectAll();
    EXPECT_EQ(State_Stopped, CommonState());
    ASSERT_EQ(S_OK, m_graph.Pause());
    EXPECT_EQ(State_Paused, CommonState());
    ASSERT_EQ(S_OK, m_graph.Run());
    OAFilterState graphState = State_Stopped;
    ASSERT_EQ(S_OK, m_graph.GetState(&graphState));
    EXPECT_EQ(State_Running, graphState);
    EXPECT_EQ(State_Running, CommonState());

    // Every filter runs on the graph's clock.
    ComPtr<IMediaFilter> graphFilter;
    ASSERT_EQ(S_OK, m_graph.Graph()->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(graphFilter.Receive())));
    ComPtr<IReferenceClock> clock;
    ASSERT_EQ(S_OK, graphFilter->GetSyncSource(clock.Receive()));
    ASSERT_TRUE(clock);
    for (const Filter& f : Filters())
    {
        SCOPED_TRACE(testing::Message() << f.name);
        ComPtr<IReferenceClock> filterClock;
        EXPECT_EQ(S_OK, f.filter->GetSyncSource(filterClock.Receive()));
        EXPECT_EQ(clock.Get(), filterClock.Get());
        ExpectStateNeedsAPointer(f.filter);
    }

    ASSERT_EQ(S_OK, m_graph.Stop());
    EXPECT_EQ(State_Stopped, CommonState());
    // Without a clock a filter has none to give.
    ASSERT_EQ(S_OK, m_sink->SetSyncSource(NULL));
    ComPtr<IReferenceClock> none;
    EXPECT_EQ(S_OK, m_sink->GetSyncSource(none.Receive()));
    EXPECT_FALSE(none);
    CRefTime streamTime;
    EXPECT_EQ(VFW_E_NO_CLOCK, m_sink->StreamTime(streamTime));
}

} // namespace
