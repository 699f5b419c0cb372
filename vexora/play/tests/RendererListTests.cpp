// The renderer collections over the platform's categories: the audio list names the platform's
// DirectSound renderer, starts on the default renderer (-1), takes an entry by index and back,
// refuses an index outside the list, and makes the chosen renderer's filter for an open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CRendererList.h"
#include "ComApartment.h"
#include "ComPtr.h"

namespace {

// Holds copies of the texts, so they outlive the COM entry they were read from.
struct Entry
{
    std::wstring name;
    std::wstring friendlyName;
};

// Takes over the BSTR and frees it. A null text becomes an empty string, since a wstring cannot be
// built from null; SysFreeString accepts null.
std::wstring TakeText(BSTR text)
{
    std::wstring result = text != NULL ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

std::vector<Entry> Entries(IVexoraRendererList* list)
{
    // If the count cannot be read it stays at -1, and the loop does not run at all.
    long count = -1;
    EXPECT_HRESULT_SUCCEEDED(list->get_Count(&count));
    std::vector<Entry> entries;
    for (long i = 0; i < count; i++)
    {
        ComPtr<IVexoraDeviceEntry> item;
        EXPECT_HRESULT_SUCCEEDED(list->get_Item(i, item.Receive()));
        // An entry that could not be had is skipped to avoid using a null pointer. The failure is
        // already recorded, though later positions no longer match the list's indexes.
        if (!item)
        {
            continue;
        }
        BSTR name = NULL;
        BSTR friendly = NULL;
        EXPECT_HRESULT_SUCCEEDED(item->get_Name(&name));
        EXPECT_HRESULT_SUCCEEDED(item->get_FriendlyName(&friendly));
        entries.push_back({TakeText(name), TakeText(friendly)});
    }
    return entries;
}

long Selected(IVexoraRendererList* list)
{
    // Starts at -2, which is neither an index nor the default's -1, so a getter that writes
    // nothing cannot pass for either.
    long index = -2;
    EXPECT_HRESULT_SUCCEEDED(list->get_SelectedIndex(&index));
    return index;
}

CLSID ClassOf(IBaseFilter* filter)
{
    CLSID clsid = CLSID_NULL;
    EXPECT_HRESULT_SUCCEEDED(filter->GetClassID(&clsid));
    return clsid;
}

// The apartment belongs to the fixture, so the lists and filters held by a test body are released
// before COM ends.
class RendererListTest : public ::testing::Test
{
protected:
    ComApartment com{COINIT_APARTMENTTHREADED};
};

} // namespace

TEST_F(RendererListTest, AudioListNamesTheDirectSoundRendererAndMakesTheChosenOne)
{
    // The raw pointer serves for calling CreateSelectedRenderer on the class. The single reference
    // is handed to the ComPtr below, so raw is valid only while that holds the list.
    CRendererList* raw = CRendererList::NewAudioList();
    ASSERT_NE(raw, nullptr);
    ComPtr<IVexoraRendererList> list;
    *list.Receive() = raw;

    const std::vector<Entry> entries = Entries(list.Get());
    long directSound = -1;
    for (size_t i = 0; i < entries.size(); i++)
    {
        EXPECT_FALSE(entries[i].name.empty());
        if (entries[i].friendlyName == L"Default DirectSound Device")
        {
            directSound = static_cast<long>(i);
        }
    }
    // Fatal, because the index found is selected further down, and -1 would quietly choose the
    // default instead.
    ASSERT_GE(directSound, 0) << "the platform's DirectSound renderer is not listed";

    // Built on the default; the default is the platform's DirectSound renderer.
    EXPECT_EQ(Selected(list.Get()), -1);
    ComPtr<IBaseFilter> renderer;
    ASSERT_HRESULT_SUCCEEDED(raw->CreateSelectedRenderer(renderer.Receive()));
    EXPECT_EQ(ClassOf(renderer.Get()), CLSID_DSoundRender);

    // An entry chosen by index makes its own filter.
    ASSERT_HRESULT_SUCCEEDED(list->Select(directSound));
    EXPECT_EQ(Selected(list.Get()), directSound);
    ComPtr<IBaseFilter> chosen;
    ASSERT_HRESULT_SUCCEEDED(raw->CreateSelectedRenderer(chosen.Receive()));
    EXPECT_EQ(ClassOf(chosen.Get()), CLSID_DSoundRender);
    // The first filter is still held here, so two different addresses mean two objects.
    EXPECT_NE(chosen.Get(), renderer.Get()) << "each open gets a renderer of its own";

    // Outside the list: refused, the choice stays.
    const long count = static_cast<long>(entries.size());
    // These are the nearest values outside the accepted range of -1 to count - 1; with three
    // entries they are 3 and -2.
    for (long bad : {count, -2L})
    {
        EXPECT_EQ(list->Select(bad), E_INVALIDARG) << bad;
        EXPECT_EQ(Selected(list.Get()), directSound) << bad;
    }

    ASSERT_HRESULT_SUCCEEDED(list->Select(0));
    EXPECT_EQ(Selected(list.Get()), 0);
    ASSERT_HRESULT_SUCCEEDED(list->Select(-1));
    EXPECT_EQ(Selected(list.Get()), -1);
}

// The platform may list no MIDI renderer at all. The checks hold even then: with a count of 0,
// index 0 is already past the end and is refused.
TEST_F(RendererListTest, MidiListStartsOnTheDefaultAndRefusesIndexesItDoesNotHold)
{
    ComPtr<IVexoraRendererList> list;
    *list.Receive() = CRendererList::NewMidiList();
    ASSERT_TRUE(list);
    const long count = static_cast<long>(Entries(list.Get()).size());
    EXPECT_EQ(Selected(list.Get()), -1);
    EXPECT_EQ(list->Select(count), E_INVALIDARG);
    EXPECT_HRESULT_SUCCEEDED(list->Select(-1));
    ComPtr<IVexoraDeviceEntry> none;
    EXPECT_EQ(list->get_Item(count, none.Receive()), E_INVALIDARG);
    // The refused call must also leave the out pointer empty.
    EXPECT_FALSE(none);
}
