// A change of format while the pin is connected: the graph is rebuilt with the new size, a
// refusal is reported to the user, and recording the downstream connections stays within its
// array.
#include "ReconnectGraph.h"
#include "TorvexTestSupport.h"

namespace {

class ReconnectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetStoredSettings();
        ASSERT_HRESULT_SUCCEEDED(CreateTorvex(&m_pFilter));
        ASSERT_HRESULT_SUCCEEDED(m_pFilter->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(&m_pTorvex)));
        m_pTorvex->put_ShowCursor(VARIANT_FALSE);
        m_pTorvex->put_CaptureFrameRate(15.0f);
        m_pTorvex->put_EnableRegion(VARIANT_TRUE);
        m_pTorvex->put_RegionRight(64);
        m_pTorvex->put_RegionBottom(48);
        m_pGraph = new CaptureGraph(m_pFilter);
        ASSERT_HRESULT_SUCCEEDED(m_pGraph->Connect());
    }

    void TearDown() override
    {
        delete m_pGraph;
        m_pTorvex->Release();
        m_pFilter->Release();
        ResetStoredSettings();
    }

    void ChangeRegionTo(LONG right, LONG bottom)
    {
        m_pTorvex->ChangeSettings(VARIANT_TRUE);
        m_pTorvex->put_RegionRight(right);
        m_pTorvex->put_RegionBottom(bottom);
        m_pTorvex->ChangeSettings(VARIANT_FALSE);
    }

    ComApartment m_com{COINIT_APARTMENTTHREADED};
    IBaseFilter* m_pFilter = NULL;
    ITorvex* m_pTorvex = NULL;
    CaptureGraph* m_pGraph = NULL;
};

} // namespace

TEST_F(ReconnectTest, ChangingTheRegionWhileRunningReconnectsWithTheNewSize)
{
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Run());
    ASSERT_TRUE(m_pGraph->Sink()->WaitForSamples(2, 10000));
    MessageBoxWatcher boxes;
    ChangeRegionTo(100, 80);
    const BITMAPINFOHEADER bih = m_pGraph->Sink()->ConnectedHeader();
    EXPECT_EQ(100, bih.biWidth);
    EXPECT_EQ(80, bih.biHeight);
    m_pGraph->Sink()->ClearSamples();
    ASSERT_TRUE(m_pGraph->Sink()->WaitForSamples(2, 10000));
    const Frame frame = m_pGraph->LastFrame();
    EXPECT_TRUE(frame.Valid());
    FILTER_STATE state = State_Stopped;
    m_pFilter->GetState(1000, &state);
    EXPECT_EQ(State_Running, state);
    m_pGraph->Stop();
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ReconnectTest, ARefusedChangeIsReportedAndLeavesThePinUnconnected)
{
    m_pGraph->Sink()->AcceptOnlyWidth(64);
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Run());
    ASSERT_TRUE(m_pGraph->Sink()->WaitForSamples(2, 10000));
    std::vector<std::string> seen;
    {
        MessageBoxWatcher boxes;
        ChangeRegionTo(100, 80);
        Sleep(500);
        seen = boxes.Seen();
    }
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Fail|The down stream filter refused the change.\rYou can try changing the display mode to 24 or 32-bit",
              seen[0]);
    VARIANT_BOOL connected = VARIANT_TRUE;
    EXPECT_EQ(S_OK, m_pTorvex->get_ConnectionStatus(&connected));
    EXPECT_EQ(VARIANT_FALSE, connected);
}

TEST_F(ReconnectTest, ConnectionRecordsStopAtTheEndOfTheirArray)
{
    // Capture -> Smart Tee -> two sinks: three connections downstream of the capture pin.
    ComPtr<IBaseFilter> tee;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_SmartTee, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                              reinterpret_cast<void**>(tee.Receive())));
    IPin* pOut = OutputPin(m_pFilter);
    m_pGraph->Graph()->Disconnect(pOut);
    m_pGraph->Graph()->Disconnect(m_pGraph->Sink()->InputPin());
    CVideoSink* pSecond = CVideoSink::Create();
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Graph()->AddFilter(tee.Get(), L"Tee"));
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Graph()->AddFilter(pSecond, L"Second sink"));
    IPin* pTeeIn = NULL;
    IEnumPins* pEnum = NULL;
    tee->EnumPins(&pEnum);
    IPin* pins[3] = {};
    ULONG got = 0;
    pEnum->Next(3, pins, &got);
    pEnum->Release();
    ASSERT_EQ(3u, got);
    pTeeIn = pins[0];
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Graph()->ConnectDirect(pOut, pTeeIn, NULL));
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Graph()->ConnectDirect(pins[1], m_pGraph->Sink()->InputPin(), NULL));
    ASSERT_HRESULT_SUCCEEDED(m_pGraph->Graph()->ConnectDirect(pins[2], pSecond->InputPin(), NULL));

    // Room for two records only, right before an inaccessible page.
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    BYTE* base = static_cast<BYTE*>(VirtualAlloc(NULL, 2 * si.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(base + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &old);
    tagConnection* records = reinterpret_cast<tagConnection*>(base + si.dwPageSize - 2 * sizeof(tagConnection));
    ZeroMemory(records, 2 * sizeof(tagConnection));
    long count = 0;
    EXPECT_EQ(S_OK, BuildConnectionsArray(pOut, records, 2, &count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(pTeeIn, records[0].pConnectedTo);
    EXPECT_EQ(S_OK, CleanAfterReconnection(records, count));
    VirtualFree(base, 0, MEM_RELEASE);

    tagConnection all[8] = {};
    count = 0;
    EXPECT_EQ(S_OK, BuildConnectionsArray(pOut, all, 8, &count));
    EXPECT_EQ(3, count);
    CleanAfterReconnection(all, count);

    m_pGraph->Graph()->Disconnect(pins[2]);
    m_pGraph->Graph()->Disconnect(pSecond->InputPin());
    m_pGraph->Graph()->RemoveFilter(pSecond);
    for (IPin* p : pins)
        p->Release();
    pSecond->Release();
    pOut->Release();
}
