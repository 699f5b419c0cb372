// IEnumPins and IEnumMediaTypes of the base classes: Next counts, Skip, Reset, Clone and the
// answer once the set they enumerate has changed, on a real filter's pins and a real pin's types.
#include "ContractGraphTest.h"

#include "CTestPushPin.h"

namespace {

// Reset, Clone and the answers once the enumerated set changed (`change` changes it).
template <class Enum, class Item>
void ExpectOutOfSyncUntilReset(const std::function<HRESULT(Enum**)>& newEnum, const std::function<void()>& change,
                               ULONG countAfter)
{
    ComPtr<Enum> items;
    ASSERT_EQ(S_OK, newEnum(items.Receive()));
    // Moves the original off the start, so a clone that began at the first item instead would
    // fetch one item more than it.
    ASSERT_EQ(S_OK, items->Skip(1));
    ComPtr<Enum> clone;
    ASSERT_EQ(S_OK, items->Clone(clone.Receive()));
    // The clone stands where its original stood.
    Item got[8] = {};
    ULONG fetched = 0;
    // Eight is more than any set here holds, so Next hands out what is left and answers S_FALSE.
    // With one pin nothing is left after the skip; with two, one is.
    EXPECT_EQ(S_FALSE, clone->Next(8, got, &fetched));
    ULONG fetchedByOriginal = 0;
    Item gotByOriginal[8] = {};
    EXPECT_EQ(S_FALSE, items->Next(8, gotByOriginal, &fetchedByOriginal));
    EXPECT_EQ(fetchedByOriginal, fetched);
    for (ULONG i = 0; i < fetched; i++)
    {
        FreeEnumeratedItem(got[i]);
        FreeEnumeratedItem(gotByOriginal[i]);
    }
    // Both go back to the start while the set is still unchanged, so the refusals below come from
    // the change and not from a used-up position.
    EXPECT_EQ(S_OK, items->Reset());
    EXPECT_EQ(S_OK, clone->Reset());

    change();
    ComPtr<Enum> lostClone;
    // The order matters: Reset brings the enumerator back in step with the set, and the last Next
    // leaves its count and items for the checks below.
    const ContractCase cases[] = {
        {"Next", [&] { return items->Next(1, got, &fetched); }, VFW_E_ENUM_OUT_OF_SYNC},
        {"Skip", [&] { return items->Skip(1); }, VFW_E_ENUM_OUT_OF_SYNC},
        {"Clone", [&] { return items->Clone(lostClone.Receive()); }, VFW_E_ENUM_OUT_OF_SYNC},
        {"Next of a clone", [&] { return clone->Next(1, got, &fetched); }, VFW_E_ENUM_OUT_OF_SYNC},
        {"Reset", [&] { return items->Reset(); }, S_OK},
        {"Next after the reset", [&] { return items->Next(8, got, &fetched); }, S_FALSE},
    };
    ExpectAnswers(cases);
    EXPECT_FALSE(lostClone);
    EXPECT_EQ(countAfter, fetched);
    for (ULONG i = 0; i < fetched; i++)
    {
        FreeEnumeratedItem(got[i]);
    }
}

// Supplies functions that open an enumerator rather than an enumerator itself, so that a helper
// can open a fresh one whenever it needs it.
class EnumeratorContractTest : public ContractGraphTest
{
protected:
    // The function keeps a bare pointer without a reference, so the filter must outlive it.
    std::function<HRESULT(IEnumPins**)> PinsOf(IBaseFilter* pFilter)
    {
        return [pFilter](IEnumPins** pp) { return pFilter->EnumPins(pp); };
    }
    std::function<HRESULT(IEnumMediaTypes**)> TypesOf(IPin* pPin)
    {
        return [pPin](IEnumMediaTypes** pp) { return pPin->EnumMediaTypes(pp); };
    }
};

TEST_F(EnumeratorContractTest, NextAndSkipCountWhatIsLeft)
{
    {
        SCOPED_TRACE("the transform's two pins");
        ExpectEnumeratorCounts<IEnumPins, IPin*>(PinsOf(m_copy.Get()), 2);
    }
    {
        SCOPED_TRACE("the source's one type");
        ExpectEnumeratorCounts<IEnumMediaTypes, AM_MEDIA_TYPE*>(TypesOf(SourceOut()), 1);
    }
    // A transform's output has no type to offer until its input is connected, hence the connection
    // before the last count.
    ConnectAll();
    {
        SCOPED_TRACE("the connected transform output's one type");
        ExpectEnumeratorCounts<IEnumMediaTypes, AM_MEDIA_TYPE*>(TypesOf(CopyOut()), 1);
    }
}

TEST_F(EnumeratorContractTest, EnumeratorsOfAChangedSetAreOutOfSyncUntilReset)
{
    {
        SCOPED_TRACE("a pin added to the source");
        // Made in the first callback and deleted in the second. Constructing and destroying the
        // pin is all that changes the source's set, from 1 pin to 2 and back to 1.
        CTestPushPin* pAdded = NULL;
        ExpectOutOfSyncUntilReset<IEnumPins, IPin*>(
            PinsOf(m_source.Get()),
            [&] {
                HRESULT hr = S_OK;
                pAdded = new CTestPushPin(&hr, m_source.Get(), 0, L"Output");
                EXPECT_EQ(S_OK, hr);
            },
            2);
        SCOPED_TRACE("the added pin taken away");
        ExpectOutOfSyncUntilReset<IEnumPins, IPin*>(
            PinsOf(m_source.Get()), [&] { delete pAdded; }, 1);
    }
    {
        SCOPED_TRACE("the source's type changed");
        TestStreamPlan plan = NumberedFrames(30);
        ASSERT_EQ(S_OK, MakeTestVideoType(&plan.type, MEDIASUBTYPE_RGB32, 32));
        ExpectOutOfSyncUntilReset<IEnumMediaTypes, AM_MEDIA_TYPE*>(
            TypesOf(SourceOut()), [&] { m_source->SetPlan(plan); }, 1);
        // The source offers one type before and after the change, so the count cannot tell them
        // apart; the subtype shows that the new plan is in use.
        ComPtr<IEnumMediaTypes> types;
        ASSERT_EQ(S_OK, SourceOut()->EnumMediaTypes(types.Receive()));
        AM_MEDIA_TYPE* pmt = NULL;
        ASSERT_EQ(S_OK, types->Next(1, &pmt, NULL));
        EXPECT_TRUE(IsEqualGUID(MEDIASUBTYPE_RGB32, pmt->subtype));
        DeleteMediaType(pmt);
    }
}

TEST_F(EnumeratorContractTest, EnumeratorsHoldWhatTheyEnumerate)
{
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(S_OK, m_copy->EnumPins(pins.Receive()));
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(S_OK, SourceOut()->EnumMediaTypes(types.Receive()));
    // Only the enumerators keep the filters now.
    ASSERT_EQ(S_OK, m_graph.Graph()->RemoveFilter(m_copy.Get()));
    ASSERT_EQ(S_OK, m_graph.Graph()->RemoveFilter(m_source.Get()));
    // The graph's references went with RemoveFilter; dropping the fixture's own leaves the
    // enumerators to keep the pins and types valid for the calls below.
    m_copy.Reset();
    m_source.Reset();

    IPin* got[2] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_OK, pins->Next(2, got, &fetched));
    for (ULONG i = 0; i < fetched; i++)
    {
        // Next hands out each pin with a reference that the caller must give back.
        got[i]->Release();
    }
    AM_MEDIA_TYPE* pmt = NULL;
    ASSERT_EQ(S_OK, types->Next(1, &pmt, NULL));
    EXPECT_TRUE(IsEqualGUID(MEDIASUBTYPE_RGB24, pmt->subtype));
    DeleteMediaType(pmt);

    // Each enumerator answers its own interface and IUnknown, nothing else.
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(S_OK, pins.As(IID_IUnknown, unknown));
    ComPtr<IEnumPins> samePins;
    EXPECT_EQ(S_OK, pins.As(IID_IEnumPins, samePins));
    ComPtr<IEnumMediaTypes> notTypes;
    EXPECT_EQ(E_NOINTERFACE, pins.As(IID_IEnumMediaTypes, notTypes));
    EXPECT_EQ(S_OK, types.As(IID_IEnumMediaTypes, notTypes));
}

} // namespace
