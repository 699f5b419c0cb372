// The contract tables run against every shipped filter, made by its class id through COM from its
// registered module as on a user's machine, alone in a platform graph. Each test ends with the
// module's DllCanUnloadNow: once the test released the filter and its graph, nothing of the module
// is left alive.
#include <memory>

#include "CTestGraph.h"
#include "CaptureTestSupport.h"
#include "ShippedFilterRecords.h"
#include "WinePath.h"

namespace {

class ShippedFilterContractTest : public ::testing::TestWithParam<ShippedFilter>
{
protected:
    void SetUp() override
    {
        RegisterModules();
        const ShippedFilter& record = GetParam();
        m_graph.reset(new CTestGraph);
        ASSERT_EQ(S_OK, CoCreateInstance(record.clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         reinterpret_cast<void**>(m_filter.Receive())));
        ASSERT_EQ(S_OK, m_graph->Add(m_filter.Get(), kName));
    }

    void TearDown() override
    {
        m_filter.Reset();
        m_graph.reset();
        HMODULE module = GetModuleHandleW(WinePath(GetParam().modulePath).c_str());
        ASSERT_NE(nullptr, module);
        typedef HRESULT(STDAPICALLTYPE * CanUnloadFn)();
        CanUnloadFn canUnload =
            reinterpret_cast<CanUnloadFn>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
        ASSERT_NE(nullptr, canUnload);
        EXPECT_EQ(S_OK, canUnload()) << "an object of the module outlived the test";
    }

    ComPtr<IPin> Pin(const PinRecord& pin)
    {
        ComPtr<IPin> found;
        EXPECT_EQ(S_OK, m_filter->FindPin(pin.id, found.Receive())) << pin.id;
        return found;
    }

    static constexpr const wchar_t* kName = L"Under test";
    ComApartment m_com{COINIT_APARTMENTTHREADED};
    std::unique_ptr<CTestGraph> m_graph;
    ComPtr<IBaseFilter> m_filter;
};

TEST_P(ShippedFilterContractTest, PinsAreEnumeratedAndDescribeThemselves)
{
    const ShippedFilter& record = GetParam();
    IBaseFilter* pFilter = m_filter.Get();
    ExpectEnumeratorCounts<IEnumPins, IPin*>([pFilter](IEnumPins** pp) { return pFilter->EnumPins(pp); },
                                             static_cast<ULONG>(record.pins.size()));
    for (const PinRecord& pin : record.pins)
    {
        ComPtr<IPin> pPin = Pin(pin);
        ASSERT_TRUE(pPin);
        ExpectPinDescribesItself(pPin.Get(), pFilter, pin);
    }
}

TEST_P(ShippedFilterContractTest, UnconnectedPinsAnswerThatTheyAreNotConnected)
{
    for (const PinRecord& pin : GetParam().pins)
    {
        SCOPED_TRACE(testing::Message() << pin.name);
        ComPtr<IPin> pPin = Pin(pin);
        ASSERT_TRUE(pPin);
        ExpectUnconnectedPinAnswers(pPin.Get(), m_graph->Graph());
        if (pin.dir == PINDIR_OUTPUT)
        {
            ExpectOutputRefusesInputCalls(pPin.Get());
        }
    }
}

TEST_P(ShippedFilterContractTest, TheFilterFindsItsPinsAndNamesItsGraph)
{
    ExpectPinsFoundByIdOnly(m_filter.Get());
    ExpectFilterInformation(m_filter.Get(), kName, m_graph->Graph());
    ExpectStateNeedsAPointer(m_filter.Get());
    CLSID clsid = CLSID_NULL;
    EXPECT_EQ(S_OK, m_filter->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(GetParam().clsid, clsid));
}

TEST_P(ShippedFilterContractTest, InputsJudgeTypesAndAnswerTheAllocatorCalls)
{
    // A type no filter of ours takes, without a format a careless check would read.
    CMediaType refused;
    refused.SetType(&MEDIATYPE_Timecode);
    const ShippedFilter& record = GetParam();
    for (const PinRecord& pin : record.pins)
    {
        if (pin.dir != PINDIR_INPUT)
        {
            continue;
        }
        SCOPED_TRACE(testing::Message() << pin.name);
        ComPtr<IPin> pPin = Pin(pin);
        ASSERT_TRUE(pPin);
        if (record.takes != NULL)
        {
            const CMediaType taken = record.takes();
            ExpectQueryAccept(pPin.Get(), &taken, &refused);
        }
        ComPtr<IMemInputPin> input;
        ASSERT_EQ(S_OK, pPin.As(IID_IMemInputPin, input));
        ExpectMemInputPointerAnswers(input.Get());
    }
}

std::string RecordName(const testing::TestParamInfo<ShippedFilter>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFilterContractTest, testing::ValuesIn(ShippedFilters()), RecordName);

} // namespace
