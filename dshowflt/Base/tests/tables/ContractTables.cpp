/*
 * Checks DirectShow pins, filters, seeking and sample delivery against the exact HRESULTs the
 * contract asks for. Most checks build a table of named calls, run it through ExpectAnswers and
 * then look at what the calls left in their out parameters. Those variables often start with a
 * value no correct answer would leave, so that an untouched one shows up. The caller brings the
 * objects into the state a check needs, such as connected, stopped or started, before calling it.
 */
#include "ContractTables.h"

#include "AllocatorRequest.h"

// Runs the rows in table order and goes on after a mismatch, so a later row may rely on the effect
// of an earlier one. Codes are compared exactly, which keeps S_OK and S_FALSE apart where
// SUCCEEDED would not.
void ExpectAnswers(const ContractCase* cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        // Puts the row's name into the failure message, since the line reported below is the same
        // for all rows.
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(cases[i].expected, cases[i].call());
    }
}

// The two overloads let code that walks either kind of enumerator free an item with the same call.
void FreeEnumeratedItem(IPin* pPin)
{
    pPin->Release();
}

// An enumerated type belongs to the caller: both its format block and the structure itself must be
// freed.
void FreeEnumeratedItem(AM_MEDIA_TYPE* pmt)
{
    DeleteMediaType(pmt);
}

void ExpectUnconnectedPinAnswers(IPin* pPin, IFilterGraph* pGraph)
{
    // An address that is never dereferenced; it only shows whether ConnectedTo sets the pointer to
    // null when it fails.
    IPin* pPeer = reinterpret_cast<IPin*>(static_cast<INT_PTR>(1));
    AM_MEDIA_TYPE mt;
    // Filled with junk so that the checks after the table prove the pin cleared the type itself. A
    // zeroed structure would pass even if the pin wrote nothing.
    FillMemory(&mt, sizeof(mt), 0xCD);
    const ContractCase cases[] = {
        {"ConnectedTo", [&] { return pPin->ConnectedTo(&pPeer); }, VFW_E_NOT_CONNECTED},
        {"ConnectionMediaType", [&] { return pPin->ConnectionMediaType(&mt); }, VFW_E_NOT_CONNECTED},
        {"Disconnect", [&] { return pPin->Disconnect(); }, S_FALSE},
        {"Disconnect through the graph", [&] { return pGraph->Disconnect(pPin); }, S_FALSE},
        {"ConnectedTo without an out pointer", [&] { return pPin->ConnectedTo(NULL); }, E_POINTER},
        {"ConnectionMediaType without a type", [&] { return pPin->ConnectionMediaType(NULL); }, E_POINTER},
        {"QueryInternalConnections", [&] { return pPin->QueryInternalConnections(NULL, NULL); }, E_NOTIMPL},
    };
    ExpectAnswers(cases);
    EXPECT_EQ(nullptr, pPeer);
    EXPECT_TRUE(IsEqualGUID(GUID_NULL, mt.majortype));
    EXPECT_EQ(nullptr, mt.pbFormat);
}

void ExpectPinDescribesItself(IPin* pPin, IBaseFilter* pFilter, const PinRecord& pin)
{
    SCOPED_TRACE(testing::Message() << pin.name);
    // AddRef returns the raised count, so this is the present count plus one. With 3 references it
    // gives 4; QueryPinInfo then leaves 4 held, and the AddRef below must return 5. Nothing else
    // may take or drop a reference in between.
    const ULONG refsBefore = pFilter->AddRef();
    pFilter->Release();
    PIN_INFO info = {};
    // Must stop the check on failure, because info.pFilter is used below and would be null.
    ASSERT_EQ(S_OK, pPin->QueryPinInfo(&info));
    EXPECT_EQ(pFilter, info.pFilter);
    EXPECT_STREQ(pin.name, info.achName);
    EXPECT_EQ(pin.dir, info.dir);
    // The filter comes with a reference of the caller's.
    EXPECT_EQ(refsBefore + 1, info.pFilter->AddRef());
    // Two releases: one for the AddRef just made, one for the reference QueryPinInfo handed over.
    info.pFilter->Release();
    info.pFilter->Release();

    // Starts as the opposite direction, so a pin that returns S_OK without writing the value is
    // caught.
    PIN_DIRECTION dir = pin.dir == PINDIR_INPUT ? PINDIR_OUTPUT : PINDIR_INPUT;
    EXPECT_EQ(S_OK, pPin->QueryDirection(&dir));
    EXPECT_EQ(pin.dir, dir);
    LPWSTR id = NULL;
    EXPECT_EQ(S_OK, pPin->QueryId(&id));
    EXPECT_STREQ(pin.id, id);
    // The id is the caller's to free; CoTaskMemFree accepts null if QueryId failed.
    CoTaskMemFree(id);
    EXPECT_EQ(E_POINTER, pPin->QueryPinInfo(NULL));
    EXPECT_EQ(E_POINTER, pPin->QueryDirection(NULL));
    EXPECT_EQ(E_POINTER, pPin->QueryId(NULL));
}

// Expects pOut and pIn to be connected already and pIdleIn to be free. Both ends are tried, since
// an input must refuse by itself and not rely on the output to do so.
void ExpectSecondConnectionRefused(IFilterGraph* pGraph, IPin* pOut, IPin* pIn, IPin* pIdleIn, const AM_MEDIA_TYPE* pmt)
{
    const ContractCase cases[] = {
        {"connecting a connected output through the graph", [&] { return pGraph->ConnectDirect(pOut, pIdleIn, NULL); },
         VFW_E_ALREADY_CONNECTED},
        {"connecting a connected output", [&] { return pOut->Connect(pIdleIn, pmt); }, VFW_E_ALREADY_CONNECTED},
        {"a connected input receiving a connection", [&] { return pIn->ReceiveConnection(pOut, pmt); },
         VFW_E_ALREADY_CONNECTED},
    };
    ExpectAnswers(cases);
    // A refused attempt must leave the idle pin as it was, with no half-made connection.
    ComPtr<IPin> idlePeer;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, pIdleIn->ConnectedTo(idlePeer.Receive()));
}

void ExpectConnectionNamesBothEnds(IPin* pOut, IPin* pIn, const AM_MEDIA_TYPE* pExpected)
{
    // CMediaType frees the format blocks that ConnectionMediaType allocates for the caller.
    CMediaType types[2];
    // Each row holds the pin that is asked and the peer it must name, so one loop covers both
    // directions.
    IPin* ends[2][2] = {{pOut, pIn}, {pIn, pOut}};
    for (int end = 0; end < 2; end++)
    {
        ComPtr<IPin> peer;
        EXPECT_EQ(S_OK, ends[end][0]->ConnectedTo(peer.Receive()));
        EXPECT_EQ(ends[end][1], peer.Get());
        EXPECT_EQ(S_OK, ends[end][0]->ConnectionMediaType(&types[end]));
    }
    EXPECT_TRUE(types[0] == types[1]);
    // With no expected type, it is enough that the two ends agree.
    if (pExpected != NULL)
    {
        EXPECT_TRUE(types[0] == CMediaType(*pExpected));
    }
}

// The filters must be paused or running and pOut connected to pIn. The idle input has to answer
// VFW_E_NOT_STOPPED although it is free: the state alone forbids the connection.
void ExpectStartedConnectionHeld(IFilterGraph* pGraph, IPin* pOut, IPin* pIn, IPin* pIdleIn, const AM_MEDIA_TYPE* pmt)
{
    const ContractCase cases[] = {
        {"Disconnect of an output", [&] { return pOut->Disconnect(); }, VFW_E_NOT_STOPPED},
        {"Disconnect of an input", [&] { return pIn->Disconnect(); }, VFW_E_NOT_STOPPED},
        {"Disconnect through the graph", [&] { return pGraph->Disconnect(pIn); }, VFW_E_NOT_STOPPED},
        {"an idle input receiving a connection", [&] { return pIdleIn->ReceiveConnection(pOut, pmt); },
         VFW_E_NOT_STOPPED},
    };
    ExpectAnswers(cases);
}

// These calls travel downstream and are meant for input pins, so an output pin has to reject them.
void ExpectOutputRefusesInputCalls(IPin* pPin)
{
    const ContractCase cases[] = {
        {"EndOfStream", [&] { return pPin->EndOfStream(); }, E_UNEXPECTED},
        {"BeginFlush", [&] { return pPin->BeginFlush(); }, E_UNEXPECTED},
        {"EndFlush", [&] { return pPin->EndFlush(); }, E_UNEXPECTED},
    };
    ExpectAnswers(cases);
}

// A refusal is S_FALSE, which is a success code; callers that test with SUCCEEDED would take it
// for acceptance.
void ExpectQueryAccept(IPin* pPin, const AM_MEDIA_TYPE* pTaken, const AM_MEDIA_TYPE* pRefused)
{
    const ContractCase cases[] = {
        {"a type the pin takes", [&] { return pPin->QueryAccept(pTaken); }, S_OK},
        {"a type the pin refuses", [&] { return pPin->QueryAccept(pRefused); }, S_FALSE},
        {"no type", [&] { return pPin->QueryAccept(NULL); }, E_POINTER},
    };
    ExpectAnswers(cases);
}

void ExpectPinsFoundByIdOnly(IBaseFilter* pFilter)
{
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(S_OK, pFilter->EnumPins(pins.Receive()));
    IPin* pPin = NULL;
    int count = 0;
    // The fetched count may be NULL because one pin is asked for at a time. Next hands over a
    // reference, which is released at the end of the loop.
    while (pins->Next(1, &pPin, NULL) == S_OK)
    {
        count++;
        LPWSTR id = NULL;
        EXPECT_EQ(S_OK, pPin->QueryId(&id));
        if (id != NULL)
        {
            ComPtr<IPin> found;
            EXPECT_EQ(S_OK, pFilter->FindPin(id, found.Receive()));
            // The lookup must give back the same pin object, not merely some pin with an equal id.
            EXPECT_EQ(pPin, found.Get()) << id;
            CoTaskMemFree(id);
        }
        pPin->Release();
    }
    // Without this, a filter that lists no pins would pass the loop unchecked.
    EXPECT_GT(count, 0);

    // Not null at first, so the check after the table shows that the failed lookups cleared it.
    IPin* pNone = reinterpret_cast<IPin*>(static_cast<INT_PTR>(1));
    const ContractCase cases[] = {
        {"an unknown id", [&] { return pFilter->FindPin(L"No such pin", &pNone); }, VFW_E_NOT_FOUND},
        {"no id", [&] { return pFilter->FindPin(NULL, &pNone); }, E_POINTER},
        {"no out pointer", [&] { return pFilter->FindPin(L"Input", NULL); }, E_POINTER},
        {"EnumPins without an out pointer", [&] { return pFilter->EnumPins(NULL); }, E_POINTER},
    };
    ExpectAnswers(cases);
    EXPECT_EQ(nullptr, pNone);
}

void ExpectFilterInformation(IBaseFilter* pFilter, const wchar_t* name, IFilterGraph* pGraph)
{
    FILTER_INFO info = {};
    ASSERT_EQ(S_OK, pFilter->QueryFilterInfo(&info));
    EXPECT_STREQ(name, info.achName);
    ASSERT_NE(nullptr, info.pGraph);
    // The two graph pointers may be different interfaces of one object. COM guarantees a stable
    // pointer only for IUnknown, so identity is compared through that.
    ComPtr<IUnknown> graph;
    ComPtr<IUnknown> expected;
    info.pGraph->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(graph.Receive()));
    pGraph->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(expected.Receive()));
    EXPECT_EQ(expected.Get(), graph.Get());
    // QueryFilterInfo adds a reference to the graph, which the caller must drop.
    info.pGraph->Release();

    LPWSTR vendor = NULL;
    const ContractCase cases[] = {
        {"QueryFilterInfo without a record", [&] { return pFilter->QueryFilterInfo(NULL); }, E_POINTER},
        {"GetClassID without an out pointer", [&] { return pFilter->GetClassID(NULL); }, E_POINTER},
        {"QueryVendorInfo", [&] { return pFilter->QueryVendorInfo(&vendor); }, E_NOTIMPL},
    };
    ExpectAnswers(cases);
}

void ExpectStateNeedsAPointer(IBaseFilter* pFilter)
{
    // A timeout of 0 keeps GetState from waiting for a state change to finish.
    EXPECT_EQ(E_POINTER, pFilter->GetState(0, NULL));
    EXPECT_EQ(E_POINTER, pFilter->GetSyncSource(NULL));
}

void ExpectSeekingReachesTheSource(IMediaSeeking* pSeeking, LONGLONG duration,
                                   const std::function<LONGLONG()>& lastSeek)
{
    LONGLONG got = 0;
    // A third lies away from both ends, so a seek that is ignored or runs to the end is noticed. A
    // duration of 10000000 gives 3333333; one below 3 would give 0 and prove nothing.
    LONGLONG position = duration / 3;
    LONGLONG current = 0;
    DWORD capabilities = 0;
    GUID format = GUID_NULL;
    double rate = 0.0;
    // Row order matters: SetPositions has to come before GetCurrentPosition, and GetRate reads the
    // rate before the invalid SetRate.
    const ContractCase cases[] = {
        {"GetDuration", [&] { return pSeeking->GetDuration(&got); }, S_OK},
        {"GetCapabilities", [&] { return pSeeking->GetCapabilities(&capabilities); }, S_OK},
        {"GetTimeFormat", [&] { return pSeeking->GetTimeFormat(&format); }, S_OK},
        {"IsFormatSupported of frames", [&] { return pSeeking->IsFormatSupported(&TIME_FORMAT_FRAME); }, S_FALSE},
        {"SetPositions",
         [&] {
             // Only the start moves; AM_SEEKING_NoPositioning lets the stop pointer be NULL.
             return pSeeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning);
         },
         S_OK},
        {"GetCurrentPosition", [&] { return pSeeking->GetCurrentPosition(&current); }, S_OK},
        {"GetRate", [&] { return pSeeking->GetRate(&rate); }, S_OK},
        {"SetRate of zero", [&] { return pSeeking->SetRate(0.0); }, E_INVALIDARG},
        {"GetDuration without an out pointer", [&] { return pSeeking->GetDuration(NULL); }, E_POINTER},
    };
    ExpectAnswers(cases);
    EXPECT_EQ(duration, got);
    EXPECT_NE(0u, capabilities & AM_SEEKING_CanSeekAbsolute);
    EXPECT_TRUE(IsEqualGUID(TIME_FORMAT_MEDIA_TIME, format));
    // Asks the source's side what it was told, which shows that the seek was passed on and not
    // just remembered by the filter under test.
    EXPECT_EQ(duration / 3, lastSeek());
    EXPECT_EQ(duration / 3, current);
    EXPECT_EQ(1.0, rate);
}

// Makes and commits the allocator on the first call and reuses it afterwards, so size counts only
// when the allocator is empty. An empty sample is returned on failure, which the caller must check
// for.
ComPtr<IMediaSample> NewTestSample(ComPtr<IMemAllocator>& allocator, long size)
{
    ComPtr<IMediaSample> sample;
    if (!allocator)
    {
        if (FAILED(CoCreateInstance(CLSID_MemoryAllocator, NULL, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                    reinterpret_cast<void**>(allocator.Receive()))))
        {
            return sample;
        }
        ALLOCATOR_PROPERTIES request = {};
        if (FAILED(RequestAllocatorBuffers(allocator.Get(), &request, 4, size)) || FAILED(allocator->Commit()))
        {
            // Drops the allocator that could not be set up, so the next call starts afresh instead
            // of asking an uncommitted one for buffers.
            allocator.Reset();
            return sample;
        }
    }
    // With no flags GetBuffer waits for a free buffer, so callers must release samples before the
    // pool runs out.
    if (SUCCEEDED(allocator->GetBuffer(sample.Receive(), NULL, NULL, 0)))
    {
        // Marks the whole buffer as valid data; its contents are not written here.
        sample->SetActualDataLength(sample->GetSize());
    }
    return sample;
}

// Has to be called with the filter stopped; the caller's pause function then moves it on, since a
// flush is tested on an active pin.
void ExpectSampleRefusedWhileStoppedOrFlushing(IPin* pIn, IMediaSample* pSample, const std::function<HRESULT()>& pause)
{
    ComPtr<IMemInputPin> input;
    ASSERT_EQ(S_OK, pIn->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(input.Receive())));
    // Any value but 0 would do: ReceiveMultiple must reset the count even when it refuses the
    // samples.
    long processed = 99;
    const ContractCase stopped[] = {
        {"Receive while stopped", [&] { return input->Receive(pSample); }, VFW_E_WRONG_STATE},
        {"ReceiveMultiple while stopped", [&] { return input->ReceiveMultiple(&pSample, 1, &processed); },
         VFW_E_WRONG_STATE},
    };
    ExpectAnswers(stopped);
    EXPECT_EQ(0, processed);
    ASSERT_EQ(S_OK, pause());
    // The rows form one sequence: the sample is refused only between BeginFlush and EndFlush, and
    // the last row takes the pin out of flushing again.
    const ContractCase flushing[] = {
        {"BeginFlush", [&] { return pIn->BeginFlush(); }, S_OK},
        {"Receive while flushing", [&] { return input->Receive(pSample); }, S_FALSE},
        {"EndFlush", [&] { return pIn->EndFlush(); }, S_OK},
    };
    ExpectAnswers(flushing);
}

void ExpectMemInputPointerAnswers(IMemInputPin* pInput)
{
    ComPtr<IMemAllocator> allocator;
    long processed = 99;
    // Gives ReceiveMultiple a valid array whose one entry is null, so the missing count is the
    // argument under test; the pin must refuse before it touches the entry.
    IMediaSample* none = NULL;
    const ContractCase cases[] = {
        {"GetAllocator", [&] { return pInput->GetAllocator(allocator.Receive()); }, S_OK},
        {"GetAllocator without an out pointer", [&] { return pInput->GetAllocator(NULL); }, E_POINTER},
        {"NotifyAllocator without an allocator", [&] { return pInput->NotifyAllocator(NULL, FALSE); }, E_POINTER},
        {"Receive without a sample", [&] { return pInput->Receive(NULL); }, E_POINTER},
        {"ReceiveMultiple without samples", [&] { return pInput->ReceiveMultiple(NULL, 2, &processed); }, E_POINTER},
        {"ReceiveMultiple without a count", [&] { return pInput->ReceiveMultiple(&none, 1, NULL); }, E_POINTER},
    };
    ExpectAnswers(cases);
    // S_OK alone is not enough; an allocator must really have been handed over.
    EXPECT_TRUE(allocator);
}
