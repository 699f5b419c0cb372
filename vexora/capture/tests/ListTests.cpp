// The control's lists: what they hold, find/select/refresh, and the capture filter held by one
// control while another lists it.
#include <algorithm>

#include "CaptureTestSupport.h"
#include "VexoraValues.h"

namespace {

// Gives each test two controls made separately in the same process, so that one can be compared
// with the other or compete with it for the capture filter.
class ListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes before the first Create, which finds the class by its CLSID.
        RegisterModules();
        first = Create();
        second = Create();
    }

    static ComPtr<IVexoraCapture> Create()
    {
        ComPtr<IVexoraCapture> control;
        EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                                  reinterpret_cast<void**>(control.Receive())));
        return control;
    }

    // The calling convention is part of the pointer's type, so the interface's getters fit it as
    // they are. List can then read any of the five device lists through one piece of code.
    typedef HRESULT (STDMETHODCALLTYPE IVexoraCapture::*ListGetter)(IVexoraDeviceList**);
    static ComPtr<IVexoraDeviceList> List(IVexoraCapture* pControl, ListGetter getter)
    {
        ComPtr<IVexoraDeviceList> list;
        EXPECT_HRESULT_SUCCEEDED((pControl->*getter)(list.Receive()));
        return list;
    }

    // Declared before the control pointers because members are destroyed in reverse order: both
    // controls are released while the apartment object still exists.
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraCapture> first;
    ComPtr<IVexoraCapture> second;
};

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Matches a part of a text, for friendly names that the system puts other words around. Contains
// needs the whole string to be equal.
bool AnyContains(const std::vector<std::wstring>& texts, const std::wstring& part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::wstring& t) { return t.find(part) != std::wstring::npos; });
}

} // namespace

TEST_F(ListTest, ListsHoldTheSystemsDevicesAndCodecsUnderTheirNames)
{
    std::vector<std::wstring> friendly;
    EXPECT_TRUE(Contains(EntryNames(List(first.Get(), &IVexoraCapture::get_VideoDevices).Get()), kTorvexMoniker));

    std::vector<std::wstring> audioFriendly;
    EntryNames(List(first.Get(), &IVexoraCapture::get_AudioDevices).Get(), &audioFriendly);
    // Gathers the friendly names into one bracketed string, so that a failure shows what the
    // machine did offer.
    std::wstring offered;
    for (const std::wstring& name : audioFriendly)
    {
        offered += L"[" + name + L"] ";
    }
    EXPECT_TRUE(AnyContains(audioFriendly, L"Monitor of Null")) << "offered: " << offered.c_str();

    std::vector<std::wstring> codecFriendly;
    const std::vector<std::wstring> codecs =
        EntryNames(List(first.Get(), &IVexoraCapture::get_AudioCompressors).Get(), &codecFriendly);
    EXPECT_TRUE(Contains(codecs, kImaAdpcmMoniker));
    EXPECT_TRUE(Contains(codecFriendly, L"IMA ADPCM"));
    EXPECT_TRUE(Contains(codecFriendly, L"Kova Speech Encoder")) << "the speech encoder filter";

    // Our screen encoder, under its moniker and the name the user picks it by.
    std::vector<std::wstring> videoFriendly;
    const std::vector<std::wstring> videoCodecs =
        EntryNames(List(first.Get(), &IVexoraCapture::get_VideoCompressors).Get(), &videoFriendly);
    // Searched by iterator and not with Contains because the position is needed: the moniker and
    // the friendly name of one entry stand at the same index in the two vectors.
    const auto pallox =
        std::find(videoCodecs.begin(), videoCodecs.end(),
                  L"@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\{E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}");
    // Must stop the test here, since the next line turns the iterator into an index and the end
    // iterator would read past the last name.
    ASSERT_NE(pallox, videoCodecs.end());
    EXPECT_EQ(videoFriendly[pallox - videoCodecs.begin()], L"Kova Screen Capture Encoder");

    std::vector<std::wstring> rendererFriendly;
    EntryNames(List(first.Get(), &IVexoraCapture::get_AudioRenderers).Get(), &rendererFriendly);
    EXPECT_TRUE(AnyContains(rendererFriendly, L"Null")) << "the session's null sink is an audio renderer";
}

TEST_F(ListTest, NamesAreTheSameOnEveryControl)
{
    const ListGetter getters[] = {&IVexoraCapture::get_AudioDevices, &IVexoraCapture::get_VideoDevices,
                                  &IVexoraCapture::get_AudioCompressors, &IVexoraCapture::get_VideoCompressors,
                                  &IVexoraCapture::get_AudioRenderers};
    for (ListGetter getter : getters)
    {
        const std::vector<std::wstring> a = EntryNames(List(first.Get(), getter).Get());
        // Two empty lists would compare equal and prove nothing, so each list must hold something
        // first.
        EXPECT_FALSE(a.empty());
        // Comparing whole vectors checks the order too, so an index means the same entry on both
        // controls.
        EXPECT_EQ(a, EntryNames(List(second.Get(), getter).Get()));
    }
}

TEST_F(ListTest, FindSelectAndRefresh)
{
    ComPtr<IVexoraDeviceList> codecs = List(first.Get(), &IVexoraCapture::get_AudioCompressors);
    long selected = 0;
    ASSERT_HRESULT_SUCCEEDED(codecs->get_SelectedIndex(&selected));
    // A list nobody has selected from reports -1, not its first entry.
    EXPECT_EQ(selected, -1);

    BSTR missing = SysAllocString(L"@device:cm:no such codec");
    // Starts at 0 so that the -1 below must have been written by Find. A name that is not in the
    // list is no error: the call succeeds and the index alone tells.
    long index = 0;
    ASSERT_HRESULT_SUCCEEDED(codecs->Find(missing, &index));
    SysFreeString(missing);
    EXPECT_EQ(index, -1);

    ASSERT_HRESULT_SUCCEEDED(SelectByName(codecs.Get(), kImaAdpcmMoniker));
    BSTR ima = SysAllocString(kImaAdpcmMoniker);
    ASSERT_HRESULT_SUCCEEDED(codecs->Find(ima, &index));
    SysFreeString(ima);
    ASSERT_HRESULT_SUCCEEDED(codecs->get_SelectedIndex(&selected));
    EXPECT_EQ(selected, index);

    // Refresh keeps a selection that is still offered.
    ASSERT_HRESULT_SUCCEEDED(codecs->Refresh());
    ASSERT_HRESULT_SUCCEEDED(codecs->get_SelectedIndex(&selected));
    EXPECT_EQ(selected, index);

    long count = 0;
    ASSERT_HRESULT_SUCCEEDED(codecs->get_Count(&count));
    // Valid indexes run from 0 to count - 1, so count is the first one past the end: with 3
    // entries, Select(3) is refused. Select and get_Item keep the same limit.
    EXPECT_EQ(codecs->Select(count), E_INVALIDARG);
    ComPtr<IVexoraDeviceEntry> entry;
    EXPECT_EQ(codecs->get_Item(count, entry.Receive()), E_INVALIDARG);

    // -1 is the one index outside the list that Select takes. It clears the selection.
    ASSERT_HRESULT_SUCCEEDED(codecs->Select(-1));
    ASSERT_HRESULT_SUCCEEDED(codecs->get_SelectedIndex(&selected));
    EXPECT_EQ(selected, -1);
}

TEST_F(ListTest, CaptureFilterHeldByOneControlIsListedButRefusedByAnother)
{
    ComPtr<IVexoraDeviceList> mine = List(first.Get(), &IVexoraCapture::get_VideoDevices);
    ASSERT_HRESULT_SUCCEEDED(SelectByName(mine.Get(), kTorvexMoniker));
    long state = -1;
    ASSERT_HRESULT_SUCCEEDED(first->get_State(&state));
    // Selecting a device moves the control on from 0, the state of a fresh control, to 1.
    EXPECT_EQ(state, 1);

    ComPtr<IVexoraDeviceList> theirs = List(second.Get(), &IVexoraCapture::get_VideoDevices);
    // Lists the devices anew while the first control holds the filter, so the check below shows
    // that a filter in use is still offered.
    ASSERT_HRESULT_SUCCEEDED(theirs->Refresh());
    EXPECT_TRUE(Contains(EntryNames(theirs.Get()), kTorvexMoniker));
    // The result is kept and only tested for failure, as no particular error code is part of the
    // rule.
    const HRESULT hr = SelectByName(theirs.Get(), kTorvexMoniker);
    EXPECT_TRUE(FAILED(hr)) << "one capture filter per process";
    // Starts at 0 so that -1 must come from the control: a refused selection leaves nothing
    // selected.
    long selected = 0;
    ASSERT_HRESULT_SUCCEEDED(theirs->get_SelectedIndex(&selected));
    EXPECT_EQ(selected, -1);

    // Selecting it again on the holder keeps it; letting it go frees it for the other.
    EXPECT_HRESULT_SUCCEEDED(SelectByName(mine.Get(), kTorvexMoniker));
    // The holder has to clear its selection before the other control selects, or the filter would
    // be refused again as above.
    ASSERT_HRESULT_SUCCEEDED(mine->Select(-1));
    EXPECT_HRESULT_SUCCEEDED(SelectByName(theirs.Get(), kTorvexMoniker));

    ComPtr<IUnknown> source;
    EXPECT_HRESULT_SUCCEEDED(second->get_VideoSource(1, source.Receive()));
    ComPtr<ITorvex> torvex;
    // Only an object that answers for ITorvex will do, which shows that the second control now
    // hands out the capture filter as its source.
    EXPECT_HRESULT_SUCCEEDED(source.As(IID_ITorvex, torvex));
}

TEST_F(ListTest, VideoSizesAndDeviceInformation)
{
    ComPtr<IVexoraDeviceInfo> info;
    ASSERT_HRESULT_SUCCEEDED(first->get_VideoDeviceInfo(info.Receive()));
    // Starts as true so that false must have been written. With no device selected the control
    // still gives an information object, and it reports no audio.
    VARIANT_BOOL hasAudio = VARIANT_TRUE;
    ASSERT_HRESULT_SUCCEEDED(info->get_HasAudio(&hasAudio));
    EXPECT_EQ(hasAudio, VARIANT_FALSE);

    ASSERT_HRESULT_SUCCEEDED(SelectByName(List(first.Get(), &IVexoraCapture::get_VideoDevices).Get(), kTorvexMoniker));
    ComPtr<IVexoraSizeList> sizes;
    ASSERT_HRESULT_SUCCEEDED(first->get_VideoSizes(sizes.Receive()));
    long count = 0;
    ASSERT_HRESULT_SUCCEEDED(sizes->get_Count(&count));
    ASSERT_GE(count, 1);
    ComPtr<IVexoraSizeEntry> size;
    // The size looked up is the list's own first entry, so the test depends on no fixed screen
    // size. Find wants an exact match: if the entry is 320 by 240, then 321 by 240 gives -1.
    ASSERT_HRESULT_SUCCEEDED(sizes->get_Item(0, size.Receive()));
    long width = 0;
    long height = 0;
    ASSERT_HRESULT_SUCCEEDED(size->get_Width(&width));
    ASSERT_HRESULT_SUCCEEDED(size->get_Height(&height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    long index = -1;
    ASSERT_HRESULT_SUCCEEDED(sizes->Find(width, height, &index));
    EXPECT_EQ(index, 0);
    ASSERT_HRESULT_SUCCEEDED(sizes->Find(width + 1, height, &index));
    EXPECT_EQ(index, -1);
    // The index holds -1 from the failed search, so 0 must come from the list: the first size
    // counts as selected before any call to Select.
    ASSERT_HRESULT_SUCCEEDED(sizes->get_SelectedIndex(&index));
    EXPECT_EQ(index, 0);
    EXPECT_HRESULT_SUCCEEDED(sizes->Select(0));
}

TEST_F(ListTest, StoredValuesAndReservedSlots)
{
    ASSERT_HRESULT_SUCCEEDED(first->put_PersistedFlagA(-1));
    // 2.5 and 1.25 have exact binary forms, so the values read back can be compared for equality
    // without a tolerance.
    ASSERT_HRESULT_SUCCEEDED(first->put_PersistedRealA(2.5));
    ASSERT_HRESULT_SUCCEEDED(first->put_PersistedFlagB(-1));
    ASSERT_HRESULT_SUCCEEDED(first->put_PersistedTime(1.25));
    VARIANT_BOOL flag = 0;
    double real = 0;
    EXPECT_HRESULT_SUCCEEDED(first->get_PersistedFlagA(&flag));
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_HRESULT_SUCCEEDED(first->get_PersistedFlagB(&flag));
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_HRESULT_SUCCEEDED(first->get_PersistedRealA(&real));
    EXPECT_EQ(real, 2.5);
    EXPECT_HRESULT_SUCCEEDED(first->get_PersistedTime(&real));
    EXPECT_EQ(real, 1.25);
    // Reserved methods keep their places in the vtable so that later methods do not move, and they
    // answer E_NOTIMPL.
    EXPECT_EQ(first->Reserved13(), E_NOTIMPL);
    EXPECT_EQ(first->Reserved121(), E_NOTIMPL);
    // A fresh control has no device to record from, in ASF as in AVI; AfterStop is harmless.
    ASSERT_HRESULT_SUCCEEDED(first->put_TargetFormat(VexoraTargetAsf));
    VARIANT_BOOL can = VARIANT_TRUE;
    ASSERT_HRESULT_SUCCEEDED(first->CanCaptureInMode(VexoraStartContinuous, &can));
    EXPECT_EQ(can, VARIANT_FALSE);
    EXPECT_HRESULT_SUCCEEDED(first->AfterStop());
}

// The slots the callers rely on, checked on the raw vtable: slot 25 is the state getter and
// slot 124 the first operation after the highest given slot.
TEST_F(ListTest, OperationsSitAtTheirSlots)
{
    typedef HRESULT(STDMETHODCALLTYPE * GetLong)(IVexoraCapture*, long*);
    // A COM interface pointer points to a pointer to its method table. Slots count from 0, with
    // the three IUnknown methods first, and each call passes the interface pointer itself as the
    // first argument.
    void** vtable = *reinterpret_cast<void***>(first.Get());
    long state = -1;
    ASSERT_HRESULT_SUCCEEDED(reinterpret_cast<GetLong>(vtable[25])(first.Get(), &state));
    EXPECT_EQ(state, 0);
    typedef HRESULT(STDMETHODCALLTYPE * PutLong)(IVexoraCapture*, long);
    // The argument 0 is refused, so the error code tells that the expected operation sits in this
    // slot.
    EXPECT_EQ(reinterpret_cast<PutLong>(vtable[124])(first.Get(), 0), E_INVALIDARG) << "PreallocateFile(0)";
    long format = -1;
    // The setter in slot 75 and the getter in slot 74 are checked as a pair: the 2 written through
    // one must come back through the other, and format starts at -1.
    ASSERT_HRESULT_SUCCEEDED(reinterpret_cast<PutLong>(vtable[75])(first.Get(), 2));
    ASSERT_HRESULT_SUCCEEDED(reinterpret_cast<GetLong>(vtable[74])(first.Get(), &format));
    EXPECT_EQ(format, 2);
}
