// The effects dialog driven as a user drives it: the video dialog lists the registered resize
// processor, Add appends it to the selected chain, Properties shows the entry's filter pages
// (its About page) in the toolkit's frame, Remove takes it out again. The audio dialog shows the
// chain it is given, keeps Remove and Properties off until an entry is chosen, and hands back
// the failure of an entry whose filter cannot be had.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AboutResource.h"
#include "CDeviceEntry.h"
#include "CEffectsDialog.h"
#include "CProcessorList.h"
#include "CategoryMonikers.h"
#include "ComObject.h"
#include "DialogDriver.h"
#include "NarrowText.h"
#include "PlayTestSupport.h"
#include "ProcessorCategories.h"
#include "ToolkitResource.h"

namespace {

const wchar_t kResizeDisplayName[] =
    L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";

ComPtr<IVexoraProcessorList> NewList(const GUID* pCategory)
{
    ComPtr<IVexoraProcessorList> list;
    *list.Receive() = NewComObject<CProcessorList>(pCategory);
    return list;
}

std::wstring TakeBstr(BSTR text)
{
    std::wstring result = text != NULL ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

// The filters of the selected entries as the play control hands them out: here each one bound
// afresh from the moniker of its category entry, as the registered module offers it.
class MonikerFilters : public IEffectFilterSource
{
public:
    MonikerFilters(REFCLSID category, IVexoraProcessorList* pSelected) : m_category(category), m_pSelected(pSelected) {}

    HRESULT EffectFilter(long index, IUnknown** ppFilter) override
    {
        *ppFilter = NULL;
        ComPtr<IVexoraDeviceEntry> entry;
        HRESULT hr = m_pSelected->get_Item(index, entry.Receive());
        if (FAILED(hr))
        {
            return hr;
        }
        BSTR name = NULL;
        hr = entry->get_Name(&name);
        if (FAILED(hr))
        {
            return hr;
        }
        names.push_back(TakeBstr(name));
        hr = VFW_E_NOT_FOUND;
        for (const CategoryMoniker& registered : EnumerateCategory(m_category))
        {
            if (registered.displayName == names.back())
            {
                hr = registered.moniker->BindToObject(NULL, NULL, IID_IUnknown, reinterpret_cast<void**>(ppFilter));
                break;
            }
        }
        if (SUCCEEDED(hr))
        {
            std::wstring filterName;
            ComPtr<IKMMCommon> common;
            BSTR text = NULL;
            if (SUCCEEDED((*ppFilter)->QueryInterface(IID_IKMMCommon, reinterpret_cast<void**>(common.Receive()))) &&
                SUCCEEDED(common->get_FilterName(&text)))
            {
                filterName = TakeBstr(text);
            }
            filterNames.push_back(filterName);
        }
        return hr;
    }

    // The entry names asked for, and the names of the filters handed out.
    std::vector<std::wstring> names;
    std::vector<std::wstring> filterNames;

private:
    const CLSID m_category;
    IVexoraProcessorList* m_pSelected;
};

std::string ListText(const DriverWindow& w, int id, int index)
{
    char text[256] = {};
    SendMessageA(w.Item(id), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

int ListCount(const DriverWindow& w, int id)
{
    return static_cast<int>(SendMessageW(w.Item(id), LB_GETCOUNT, 0, 0));
}

// The user picks a list entry.
void Choose(const DriverWindow& w, int id, int index)
{
    HWND box = w.Item(id);
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(w.Handle(), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

class EffectsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterModules(); }

    ComApartment com{COINIT_APARTMENTTHREADED};
};

} // namespace

TEST_F(EffectsDialogTest, VideoDialogAddsShowsPropertiesOfAndRemovesTheResizeProcessor)
{
    ComPtr<IVexoraProcessorList> registered = NewList(&CLSID_VexoraVideoProcessorCategory);
    ComPtr<IVexoraProcessorList> selected = NewList(NULL);
    MonikerFilters filters(CLSID_VexoraVideoProcessorCategory, selected.Get());
    CEffectsDialog dialog(CEffectsDialog::Kind::Video, registered.Get(), selected.Get(), &filters);

    HWND effects = NULL;
    std::string caption;
    std::string firstRegistered;
    int selectedAfterAdd = -1;
    bool removeOffAtFirst = false;
    std::string aboutProduct;
    int selectedAfterRemove = -1;
    bool removeOffAfterRemove = false;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        effects = w.Handle();
        caption = w.Caption();
        firstRegistered = ListText(w, IDC_EFFECTS_REGISTERED, 0);
        removeOffAtFirst = !w.Enabled(IDC_EFFECTS_REMOVE) && !w.Enabled(IDC_EFFECTS_PROPERTIES);
        Choose(w, IDC_EFFECTS_REGISTERED, 0);
        w.Click(IDC_EFFECTS_ADD);
        selectedAfterAdd = ListCount(w, IDC_EFFECTS_SELECTED);
        // The frame runs a modal loop of its own inside the click.
        w.PostClick(IDC_EFFECTS_PROPERTIES);
    });
    driver.Expect(
        [&](DriverWindow& w) {
            aboutProduct = w.Text(IDC_ABOUT_PRODUCT);
            HWND frame = w.Handle();
            w.PostClick(IDOK);
            // Back in the effects dialog once the frame has gone.
            if (!WaitUntil([&] { return !IsWindow(frame); }, 10000))
            {
                throw std::runtime_error("the property frame stays open");
            }
            DriverWindow back(effects);
            Choose(back, IDC_EFFECTS_SELECTED, 0);
            back.Click(IDC_EFFECTS_REMOVE);
            selectedAfterRemove = ListCount(back, IDC_EFFECTS_SELECTED);
            removeOffAfterRemove = !back.Enabled(IDC_EFFECTS_REMOVE);
            back.PostClick(IDOK);
        },
        "Properties");
    driver.Start();
    const HRESULT hr = dialog.Show(NULL);
    EXPECT_EQ(driver.Finish(), "");
    EXPECT_EQ(hr, S_OK);

    EXPECT_EQ(caption, "Video Effects");
    EXPECT_EQ(firstRegistered, "Vexora Resize Processor");
    EXPECT_TRUE(removeOffAtFirst);
    EXPECT_EQ(selectedAfterAdd, 1);
    // Properties asked for the added entry's filter and showed that filter's About page.
    ASSERT_EQ(filters.names.size(), 1u);
    EXPECT_EQ(filters.names[0], kResizeDisplayName);
    ASSERT_EQ(filters.filterNames.size(), 1u);
    EXPECT_FALSE(filters.filterNames[0].empty());
    EXPECT_EQ(aboutProduct, Narrow(filters.filterNames[0]));
    EXPECT_EQ(selectedAfterRemove, 0);
    EXPECT_TRUE(removeOffAfterRemove);
    long count = -1;
    ASSERT_HRESULT_SUCCEEDED(selected->get_Count(&count));
    EXPECT_EQ(count, 0);
}

TEST_F(EffectsDialogTest, AudioDialogShowsTheGivenChainAndHandsBackAFilterThatCannotBeHad)
{
    ComPtr<IVexoraProcessorList> registered = NewList(&CLSID_VexoraAudioProcessorCategory);
    ComPtr<IVexoraProcessorList> selected = NewList(NULL);
    for (const wchar_t* name : {L"@device:sw:{00000000-0000-0000-0000-000000000000}\\none", L"second"})
    {
        ComPtr<IVexoraDeviceEntry> entry;
        *entry.Receive() = NewComObject<CDeviceEntry>(name, std::wstring(L"Effect ") + name[0]);
        VARIANT end;
        VariantInit(&end);
        ASSERT_HRESULT_SUCCEEDED(selected->Insert(entry.Get(), end));
    }
    MonikerFilters filters(CLSID_VexoraAudioProcessorCategory, selected.Get());
    CEffectsDialog dialog(CEffectsDialog::Kind::Audio, registered.Get(), selected.Get(), &filters);

    std::string caption;
    std::vector<std::string> shown;
    bool offUntilChosen = false;
    bool onWhenChosen = false;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        caption = w.Caption();
        for (int i = 0; i < ListCount(w, IDC_EFFECTS_SELECTED); i++)
        {
            shown.push_back(ListText(w, IDC_EFFECTS_SELECTED, i));
        }
        offUntilChosen = !w.Enabled(IDC_EFFECTS_REMOVE) && !w.Enabled(IDC_EFFECTS_PROPERTIES);
        Choose(w, IDC_EFFECTS_SELECTED, 0);
        onWhenChosen = w.Enabled(IDC_EFFECTS_REMOVE) && w.Enabled(IDC_EFFECTS_PROPERTIES);
        // The first entry names no filter the system has: the dialog ends with the failure.
        w.Click(IDC_EFFECTS_PROPERTIES);
    });
    driver.Start();
    const HRESULT hr = dialog.Show(NULL);
    EXPECT_EQ(driver.Finish(), "");
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;

    EXPECT_EQ(caption, "Audio Effects");
    EXPECT_EQ(shown, (std::vector<std::string>{"Effect @", "Effect s"}));
    EXPECT_TRUE(offUntilChosen);
    EXPECT_TRUE(onWhenChosen);
    long count = -1;
    ASSERT_HRESULT_SUCCEEDED(selected->get_Count(&count));
    EXPECT_EQ(count, 2) << "showing the chain changes nothing";
}
