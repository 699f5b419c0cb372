// The processor lists over the registered toolkit module: the registered video list reads the
// video processor category (the resize processor under its moniker name) and cannot be edited;
// a selected list takes entries at a position or at its end, finds them by name, removes them and
// keeps its selection on the same entry while others come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CDeviceEntry.h"
#include "CProcessorList.h"
#include "CaptureTestSupport.h"
#include "ComObject.h"
#include "ProcessorCategories.h"

namespace {

// A software device's moniker name is its category's GUID followed by the instance's GUID. The
// tests compare the text whole, braces and backslash included.
const wchar_t kResizeDisplayName[] =
    L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";

// With a category the list reads the registered processors and refuses edits; with NULL it starts
// empty and the test fills it.
ComPtr<IVexoraProcessorList> NewList(const GUID* pCategory)
{
    ComPtr<IVexoraProcessorList> list;
    *list.Receive() = NewComObject<CProcessorList>(pCategory);
    return list;
}

// The friendly name differs from the name ("Friendly a" for "a"), so a list that searched by the
// wrong one would not find the entry.
ComPtr<IVexoraDeviceEntry> NewEntry(const wchar_t* name)
{
    ComPtr<IVexoraDeviceEntry> entry;
    *entry.Receive() = NewComObject<CDeviceEntry>(name, std::wstring(L"Friendly ") + name);
    return entry;
}

long FindName(IVexoraProcessorList* list, const wchar_t* name)
{
    BSTR text = SysAllocString(name);
    // Find answers -1 for a missing name, so starting from -2 shows a call that succeeded without
    // writing its result.
    long index = -2;
    // EXPECT rather than ASSERT: ASSERT returns without a value, which a function returning long
    // cannot do, and it would skip the SysFreeString below.
    EXPECT_HRESULT_SUCCEEDED(list->Find(text, &index));
    SysFreeString(text);
    return index;
}

std::wstring NameAt(IVexoraProcessorList* list, long index)
{
    ComPtr<IVexoraDeviceEntry> entry;
    if (FAILED(list->get_Item(index, entry.Receive())))
    {
        // A failing index becomes a visible text, so a comparison of whole lists shows where the
        // entry was missing.
        return L"<none>";
    }
    BSTR name = NULL;
    EXPECT_HRESULT_SUCCEEDED(entry->get_Name(&name));
    // A null BSTR counts as an empty string, while building a std::wstring from a null pointer is
    // undefined.
    std::wstring result = name != NULL ? name : L"";
    SysFreeString(name);
    return result;
}

std::vector<std::wstring> Names(IVexoraProcessorList* list)
{
    long count = 0;
    EXPECT_HRESULT_SUCCEEDED(list->get_Count(&count));
    std::vector<std::wstring> names;
    for (long i = 0; i < count; i++)
    {
        names.push_back(NameAt(list, i));
    }
    return names;
}

// Builds the optional position as a 32-bit integer variant; -1 asks for the end of the list, as
// NoPosition does.
VARIANT Position(long at)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = at;
    return v;
}

// What an automation caller passes for a left-out optional argument.
VARIANT NoPosition()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

class ProcessorListTest : public testing::Test
{
protected:
    void SetUp() override { RegisterModules(); }

    // As a member it is constructed before SetUp runs and destroyed after the test body's ComPtr
    // locals have released their objects.
    ComApartment com;
};

TEST_F(ProcessorListTest, RegisteredVideoListHoldsTheResizeProcessorAndCannotBeEdited)
{
    ComPtr<IVexoraProcessorList> video = NewList(&CLSID_VexoraVideoProcessorCategory);
    ASSERT_TRUE(video);
    // Other processors may be registered too, so the index is looked up and not taken to be 0.
    const long index = FindName(video.Get(), kResizeDisplayName);
    ASSERT_GE(index, 0);
    ComPtr<IVexoraDeviceEntry> entry;
    ASSERT_HRESULT_SUCCEEDED(video->get_Item(index, entry.Receive()));
    BSTR friendly = NULL;
    ASSERT_HRESULT_SUCCEEDED(entry->get_FriendlyName(&friendly));
    EXPECT_STREQ(friendly, L"Vexora Resize Processor");
    SysFreeString(friendly);
    // The entry and the index are both valid here, so the refusal comes from the kind of list and
    // not from a bad argument.
    EXPECT_EQ(video->Insert(entry.Get(), NoPosition()), E_ACCESSDENIED);
    EXPECT_EQ(video->RemoveAt(index), E_ACCESSDENIED);
    ASSERT_HRESULT_SUCCEEDED(video->Select(index));
    ASSERT_HRESULT_SUCCEEDED(video->Refresh());
    long selected = 0;
    ASSERT_HRESULT_SUCCEEDED(video->get_SelectedIndex(&selected));
    // Refreshing a registered list drops its selection, though the entry is found at the same
    // index afterwards.
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(FindName(video.Get(), kResizeDisplayName), index);

    // The audio category is there for processors to come; its list may be empty.
    ComPtr<IVexoraProcessorList> audio = NewList(&CLSID_VexoraAudioProcessorCategory);
    long count = -1;
    ASSERT_HRESULT_SUCCEEDED(audio->get_Count(&count));
    EXPECT_GE(count, 0);
    EXPECT_EQ(FindName(audio.Get(), kResizeDisplayName), -1);
}

TEST_F(ProcessorListTest, SelectedListInsertsFindsRemovesAndKeepsItsSelection)
{
    ComPtr<IVexoraProcessorList> registered = NewList(&CLSID_VexoraVideoProcessorCategory);
    ComPtr<IVexoraDeviceEntry> resize;
    ASSERT_HRESULT_SUCCEEDED(registered->get_Item(FindName(registered.Get(), kResizeDisplayName), resize.Receive()));

    ComPtr<IVexoraProcessorList> selected = NewList(NULL);
    // The temporary holder lets go of its entry at the end of the statement, so the list needs a
    // reference of its own.
    ASSERT_HRESULT_SUCCEEDED(selected->Insert(NewEntry(L"a").Get(), NoPosition()));
    ASSERT_HRESULT_SUCCEEDED(selected->Insert(NewEntry(L"b").Get(), Position(-1)));
    ASSERT_HRESULT_SUCCEEDED(selected->Select(1));
    // At position 0 the registered entry goes first; the selection stays on "b".
    ASSERT_HRESULT_SUCCEEDED(selected->Insert(resize.Get(), Position(0)));
    EXPECT_EQ(Names(selected.Get()), (std::vector<std::wstring>{kResizeDisplayName, L"a", L"b"}));
    EXPECT_EQ(FindName(selected.Get(), kResizeDisplayName), 0);
    EXPECT_EQ(FindName(selected.Get(), L"b"), 2);
    EXPECT_EQ(FindName(selected.Get(), L"missing"), -1);
    long index = -2;
    ASSERT_HRESULT_SUCCEEDED(selected->get_SelectedIndex(&index));
    EXPECT_EQ(index, 2);

    // A position equal to the count appends: with three entries, 3 is accepted. With the four
    // there are then, 5 lies past the end, and -2 is below the one negative value allowed.
    ASSERT_HRESULT_SUCCEEDED(selected->Insert(NewEntry(L"c").Get(), Position(3)));
    EXPECT_EQ(selected->Insert(NewEntry(L"d").Get(), Position(5)), E_INVALIDARG);
    EXPECT_EQ(selected->Insert(NewEntry(L"d").Get(), Position(-2)), E_INVALIDARG);
    // Removing "a" in front of the selected "b" moves the selection from 2 to 1; removing "b"
    // itself then leaves nothing selected.
    ASSERT_HRESULT_SUCCEEDED(selected->RemoveAt(1));
    EXPECT_EQ(Names(selected.Get()), (std::vector<std::wstring>{kResizeDisplayName, L"b", L"c"}));
    ASSERT_HRESULT_SUCCEEDED(selected->get_SelectedIndex(&index));
    EXPECT_EQ(index, 1);
    ASSERT_HRESULT_SUCCEEDED(selected->RemoveAt(1));
    ASSERT_HRESULT_SUCCEEDED(selected->get_SelectedIndex(&index));
    EXPECT_EQ(index, -1);
    // Two entries remain, so 2 is the first index out of range.
    EXPECT_EQ(selected->RemoveAt(2), E_INVALIDARG);
    EXPECT_EQ(selected->Select(2), E_INVALIDARG);

    // Refresh keeps what was selected for the graph.
    ASSERT_HRESULT_SUCCEEDED(selected->Refresh());
    EXPECT_EQ(Names(selected.Get()), (std::vector<std::wstring>{kResizeDisplayName, L"c"}));
    ComPtr<IVexoraDeviceEntry> first;
    ASSERT_HRESULT_SUCCEEDED(selected->get_Item(0, first.Receive()));
    BSTR friendly = NULL;
    ASSERT_HRESULT_SUCCEEDED(first->get_FriendlyName(&friendly));
    EXPECT_STREQ(friendly, L"Vexora Resize Processor");
    SysFreeString(friendly);
}

} // namespace
