// The contract tables of DirectShow's interfaces with their exact answers, each run against any
// filter: the base-library test filters in a graph of their own and every shipped filter made
// from its registered module. A table takes the filter (or pin) under test and what it must be.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include <functional>

#include "ComPtr.h"

// One call of a contract table and the answer it must give.
struct ContractCase
{
    const char* what;
    std::function<HRESULT()> call;
    HRESULT expected;
};

// Runs every case of a table, each with its name in the failure message.
void ExpectAnswers(const ContractCase* cases, size_t count);

template <size_t N>
void ExpectAnswers(const ContractCase (&cases)[N])
{
    ExpectAnswers(cases, N);
}

// What a pin must say of itself.
struct PinRecord
{
    const wchar_t* name;
    const wchar_t* id;
    PIN_DIRECTION dir;
};

// IPin of an unconnected pin of a filter in the graph: nothing to name, nothing to disconnect.
void ExpectUnconnectedPinAnswers(IPin* pPin, IFilterGraph* pGraph);
// QueryPinInfo (with a reference to its filter), QueryDirection and QueryId of a pin.
void ExpectPinDescribesItself(IPin* pPin, IBaseFilter* pFilter, const PinRecord& pin);
// A connected output and input refuse a second connection, through the graph and directly; the
// idle input is another filter's, unconnected.
void ExpectSecondConnectionRefused(IFilterGraph* pGraph, IPin* pOut, IPin* pIn, IPin* pIdleIn,
                                   const AM_MEDIA_TYPE* pmt);
// Each end of a connection names the other and both report one type (the expected one when given).
void ExpectConnectionNamesBothEnds(IPin* pOut, IPin* pIn, const AM_MEDIA_TYPE* pExpected);
// While the graph is paused or running, neither end of a connection lets go of it and an idle
// input takes no new one.
void ExpectStartedConnectionHeld(IFilterGraph* pGraph, IPin* pOut, IPin* pIn, IPin* pIdleIn, const AM_MEDIA_TYPE* pmt);
// EndOfStream and the flush calls flow into inputs only.
void ExpectOutputRefusesInputCalls(IPin* pPin);
// QueryAccept of a type the pin takes, of one it refuses and of none.
void ExpectQueryAccept(IPin* pPin, const AM_MEDIA_TYPE* pTaken, const AM_MEDIA_TYPE* pRefused);

// FindPin finds every pin by its id and nothing else.
void ExpectPinsFoundByIdOnly(IBaseFilter* pFilter);
// QueryFilterInfo names the filter and its graph (with a reference); the calls without an out
// pointer fail so.
void ExpectFilterInformation(IBaseFilter* pFilter, const wchar_t* name, IFilterGraph* pGraph);
// GetState and GetSyncSource without an out pointer.
void ExpectStateNeedsAPointer(IBaseFilter* pFilter);

// IMediaSeeking of a filter's output passes every call to the seekable source upstream, whose
// stream lasts `duration`: a seek to a tenth of it reaches the source (`lastSeek` reads where the
// source was last seeked to).
void ExpectSeekingReachesTheSource(IMediaSeeking* pSeeking, LONGLONG duration,
                                   const std::function<LONGLONG()>& lastSeek);

// A sample of `size` bytes, all of them data, from a memory allocator made and committed on the
// first call (kept in `allocator`); none when the allocator fails.
ComPtr<IMediaSample> NewTestSample(ComPtr<IMemAllocator>& allocator, long size);
// An input refuses a sample while its filter is stopped and drops it while flushing; `pause`
// pauses the graph.
void ExpectSampleRefusedWhileStoppedOrFlushing(IPin* pIn, IMediaSample* pSample, const std::function<HRESULT()>& pause);

// IMemInputPin of an input pin whatever its filter: the allocator calls and the calls without
// what they work on.
void ExpectMemInputPointerAnswers(IMemInputPin* pInput);

void FreeEnumeratedItem(IPin* pPin);
void FreeEnumeratedItem(AM_MEDIA_TYPE* pmt);

// Next and Skip on an enumerator of `count` items (at least one), each case on a fresh
// enumerator: skip, then ask for a number of items with or without a count.
template <class Enum, class Item>
void ExpectEnumeratorCounts(const std::function<HRESULT(Enum**)>& newEnum, ULONG count)
{
    struct Case
    {
        const char* what;
        ULONG skip;
        HRESULT skipped;
        ULONG asked;
        bool withCount;
        HRESULT answer;
        ULONG fetched;
    };
    const Case cases[] = {
        {"all of them", 0, S_OK, count, true, S_OK, count},
        {"one more than there are", 0, S_OK, count + 1, true, S_FALSE, count},
        {"none", 0, S_OK, 0, true, S_OK, 0},
        {"one without a count", 0, S_OK, 1, false, S_OK, 1},
        {"two without a count", 0, S_OK, 2, false, E_INVALIDARG, 0},
        {"two after skipping all but one", count - 1, S_OK, 2, true, S_FALSE, 1},
        {"one after skipping all", count, S_OK, 1, true, S_FALSE, 0},
        {"one after skipping past the end", count + 1, S_FALSE, 1, true, S_FALSE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ComPtr<Enum> items;
        ASSERT_EQ(S_OK, newEnum(items.Receive()));
        EXPECT_EQ(c.skipped, items->Skip(c.skip));
        Item got[8] = {};
        ULONG fetched = 99;
        EXPECT_EQ(c.answer, items->Next(c.asked, got, c.withCount ? &fetched : NULL));
        if (c.withCount)
        {
            EXPECT_EQ(c.fetched, fetched);
        }
        for (ULONG i = 0; i < c.fetched; i++)
        {
            EXPECT_NE(nullptr, got[i]);
            if (got[i] != NULL)
            {
                FreeEnumeratedItem(got[i]);
            }
        }
        EXPECT_EQ(E_POINTER, items->Next(1, NULL, &fetched));
        EXPECT_EQ(E_POINTER, items->Clone(NULL));
    }
}
