// The list and control helpers on the real capture control: our filters are found under their
// monikers, selections go by name, and the property page query answers for what is selected.
#include "CKeldraSourceModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraListHelpers.h"
#include "ModelTestSupport.h"

namespace {

// Holds a capture control taken from the services' spare, so each test starts on a fixture of its
// own.
class CaptureHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        RefPtr<CKeldraSpare> spare;
        services.GetSpare(spare);
        control = spare->GetCaptureControl();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the control
        // without checking it again.
        ASSERT_TRUE(control);
    }

    // Members are destroyed in reverse order, so the control is released first, then the services,
    // and the apartment goes last. Moving `com` down would release COM objects after their
    // apartment.
    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    RefPtr<IVexoraCapture> control;
};

// Finds the first exact match, case included, and gives -1 when there is none. Callers assert on
// the result before they use it as an index.
int IndexOf(const CStringArray& names, const char* name)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
    {
        if (names[i].Compare(name) == 0)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST_F(CaptureHelpersTest, OurFiltersAreListedUnderTheirMonikers)
{
    RefPtr<IVexoraDeviceList> devices;
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoDevices(devices.Receive()));
    CStringArray names;
    CStringArray friendlyNames;
    // The two arrays run in parallel: an index found in the names also addresses the friendly
    // name, which is why their sizes are compared first.
    const int count = ListEntryNames(devices.Get(), names, friendlyNames);
    EXPECT_EQ(count, names.GetSize());
    EXPECT_EQ(names.GetSize(), friendlyNames.GetSize());
    const int torvex = IndexOf(names, CKeldraSourceModel::ScreenCaptureMoniker);
    ASSERT_GE(torvex, 0) << "the screen capture filter is not listed";
    EXPECT_FALSE(friendlyNames[torvex].IsEmpty());

    RefPtr<IVexoraDeviceList> compressors;
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoCompressors(compressors.Receive()));
    ListEntryNames(compressors.Get(), names, friendlyNames);
    const int pallox = IndexOf(names, CKeldraSourceStreamModel::DefaultVideoCompressor);
    ASSERT_GE(pallox, 0) << "our encoder is not listed";
    // MakeLower changes the string in place, so a copy is lowered and the failure message still
    // prints the name as listed.
    CString friendly = friendlyNames[pallox];
    friendly.MakeLower();
    EXPECT_GE(friendly.Find("kova "), 0) << static_cast<const char*>(friendlyNames[pallox]);
}

TEST_F(CaptureHelpersTest, SelectionsGoByName)
{
    SelectCaptureVideoDevice(control.Get(), CKeldraSourceModel::ScreenCaptureMoniker);
    EXPECT_STREQ(CKeldraSourceModel::ScreenCaptureMoniker, GetCaptureVideoDeviceName(control.Get()));
    // Selecting the selected device again changes nothing.
    SelectCaptureVideoDevice(control.Get(), CKeldraSourceModel::ScreenCaptureMoniker);
    EXPECT_STREQ(CKeldraSourceModel::ScreenCaptureMoniker, GetCaptureVideoDeviceName(control.Get()));

    SelectCaptureVideoCompressor(control.Get(), CKeldraSourceStreamModel::DefaultVideoCompressor);
    EXPECT_STREQ(CKeldraSourceStreamModel::DefaultVideoCompressor, GetCaptureVideoCompressorName(control.Get()));
    EXPECT_FALSE(GetCaptureVideoCompressorFriendlyName(control.Get()).IsEmpty());
    // Page 14 follows the compressor selected: it is reported here and no longer once the
    // selection is empty.
    EXPECT_TRUE(HasCapturePropertyPage(control.Get(), 14)) << "our encoder has a settings page";

    // An unknown name and an empty one both leave nothing selected.
    SelectCaptureVideoCompressor(control.Get(), "@device:sw:{no such codec}");
    // The encoder was selected just before, so an empty name here proves that the unknown name
    // cleared the selection and did not merely fail to change it.
    EXPECT_STREQ("", GetCaptureVideoCompressorName(control.Get()));
    // Selects the encoder again so that the empty name, too, has a selection to clear.
    SelectCaptureVideoCompressor(control.Get(), CKeldraSourceStreamModel::DefaultVideoCompressor);
    SelectCaptureVideoCompressor(control.Get(), "");
    EXPECT_STREQ("", GetCaptureVideoCompressorName(control.Get()));
    EXPECT_FALSE(HasCapturePropertyPage(control.Get(), 14));

    SelectCaptureVideoDevice(control.Get(), "");
    EXPECT_STREQ("", GetCaptureVideoDeviceName(control.Get()));
}

TEST_F(CaptureHelpersTest, TheEncodersPageIsShownModally)
{
    SelectCaptureVideoDevice(control.Get(), CKeldraSourceModel::ScreenCaptureMoniker);
    SelectCaptureVideoCompressor(control.Get(), CKeldraSourceStreamModel::DefaultVideoCompressor);
    // Stops the test before the modal call if there is no page to show.
    ASSERT_TRUE(HasCapturePropertyPage(control.Get(), 14));
    bool pageShown = false;
    DialogDriver driver;
    // The lambda writes to `pageShown` by reference, so that variable is declared before the
    // driver and outlives it. Clicking Cancel is what lets the modal call below return.
    driver.Expect([&](DriverWindow& w) {
        pageShown = w.ChildDialog() != NULL;
        w.Click(IDCANCEL);
    });
    // The driver has to be running before the page opens, because ShowCapturePropertyPage does not
    // return until the dialog is closed.
    driver.Start();
    ShowCapturePropertyPage(control.Get(), 14, NULL);
    // Finish returns a text, and an empty one means that the expected dialog came and was handled.
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(pageShown) << "the frame showed no page";
}

} // namespace
