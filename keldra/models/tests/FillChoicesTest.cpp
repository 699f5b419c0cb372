// The choice lists the dialogs show, filled by the models from the real control and filters: each
// list starts empty whatever it held, the "none" entries come first, and a list offers only what
// the devices selected allow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CVxEnumeration.h"
#include "CaptureTestSupport.h"
#include "KeldraCaptureRules.h"
#include "ModelTestSupport.h"

namespace {

// Left, top, right and bottom: a region 160 pixels wide and 120 high.
const RECT kFillRegion = {40, 40, 200, 160};

// A list as a dialog holds it: filled from a list that already held an entry.
template <class T, class Fill>
RefPtr<CVxEnumeration<T>> Filled(Fill fill, const T& stale)
{
    // The old entry is put in before the fill runs. A fill that appended without clearing would
    // leave it at index 0, where the comparisons of whole lists and counts catch it.
    RefPtr<CVxEnumeration<T>> choices(new CVxEnumeration<T>());
    choices->Add(stale, "stale");
    fill(*choices);
    return choices;
}

// Copies the values out so that one comparison covers content, order and length.
template <class T>
std::vector<T> Values(const CVxEnumeration<T>& choices)
{
    std::vector<T> values;
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        values.push_back(choices.GetValue(i));
    }
    return values;
}

// Companion of Values for the lists of long: both read in index order, so position i in one result
// belongs to position i in the other.
std::vector<std::string> Texts(const IVxEnumeration<long>& choices)
{
    std::vector<std::string> texts;
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        texts.push_back(static_cast<const char*>(choices.GetText(i)));
    }
    return texts;
}

// The index of the entry with the value, compared without case, or -1.
int IndexOfName(const CVxEnumeration<CString>& choices, const CString& name)
{
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        if (choices.GetValue(i).CompareNoCase(name) == 0)
        {
            return i;
        }
    }
    return -1;
}

// Gives each test a source model of its own, built on the services and the region above.
class FillChoicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        model.reset(new SourceModelHolder(services, kFillRegion));
    }
    // Drops the model while the services and the apartment are still there.
    void TearDown() override { model.reset(); }

    // The reference is good until TearDown resets the holder.
    CKeldraSourceModel& Model() { return *model->Get(); }

    // The order matters: the services and the model are built after the apartment and destroyed
    // before it.
    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    std::unique_ptr<SourceModelHolder> model;
};

} // namespace

TEST_F(FillChoicesTest, DevicesAndCompressorsStartWithNone)
{
    CKeldraSourceModel& source = Model();
    RefPtr<CKeldraSourceStreamModel> stream = source.GetStreamModel();
    // The three fills are called through one signature, and the lambdas keep references to
    // `source` and `stream`, which live for the whole test. An empty `expected` means that no
    // particular device is required, since a machine may have no sound device.
    const struct
    {
        const char* name;
        std::function<void(IVxEnumeration<CString>&)> fill;
        CString expected;
    } cases[] = {
        {"video devices", [&](IVxEnumeration<CString>& c) { source.FillVideoDevices(c); },
         CKeldraSourceModel::ScreenCaptureMoniker},
        {"video compressors", [&](IVxEnumeration<CString>& c) { stream->FillVideoCompressorChoices(c); },
         CKeldraSourceStreamModel::DefaultVideoCompressor},
        {"audio devices", [&](IVxEnumeration<CString>& c) { source.FillAudioDevices(c); }, CString()},
    };
    for (const auto& c : cases)
    {
        RefPtr<CVxEnumeration<CString>> choices = Filled<CString>(c.fill, CString("stale"));
        // This has to be fatal, because reading entry 0 of an empty list throws.
        ASSERT_GE(choices->GetCount(), 1) << c.name;
        EXPECT_STREQ("", choices->GetValue(0)) << c.name;
        EXPECT_STREQ("<None>", choices->GetText(0)) << c.name;
        EXPECT_EQ(-1, IndexOfName(*choices, "stale")) << c.name;
        // A named entry has to be at index 1 or later, behind "<None>". The empty name of the
        // sound row matches "<None>" itself at index 0, so there the bound is 0.
        EXPECT_GE(IndexOfName(*choices, c.expected), c.expected.IsEmpty() ? 0 : 1) << c.name;
        // Every entry but the first has a name and a text.
        for (int i = 1; i < choices->GetCount(); ++i)
        {
            EXPECT_FALSE(choices->GetValue(i).IsEmpty()) << c.name << " " << i;
            EXPECT_FALSE(choices->GetText(i).IsEmpty()) << c.name << " " << i;
        }
    }
}

TEST_F(FillChoicesTest, WhatTheSelectedDevicesAllow)
{
    CKeldraSourceModel& source = Model();
    RefPtr<CKeldraSourceStreamModel> stream = source.GetStreamModel();
    // Clearing the sound device makes the first half come out the same on machines with and
    // without sound hardware. The two assertions below confirm that state before the lists are
    // read.
    source.SetAudioDevice("");
    ASSERT_TRUE(source.HasVideoDevice());
    ASSERT_FALSE(source.IsAudioAvailable());

    // Video alone: every capture mode, no master stream, no renderer.
    EXPECT_EQ(Values(*Filled<long>([&](IVxEnumeration<long>& c) { stream->FillCaptureModeChoices(c); }, 99L)),
              (std::vector<long>{KeldraContinuousMode, KeldraTimeDelayMode, KeldraManualMode}));
    // The list is a temporary that lives to the end of the full expression, long enough for its
    // count to be read.
    EXPECT_EQ(Filled<long>([&](IVxEnumeration<long>& c) { stream->FillMasterStreamChoices(c); }, 99L)->GetCount(), 0);
    EXPECT_EQ(Filled<CString>([&](IVxEnumeration<CString>& c) { source.FillAudioRenderers(c); }, CString("stale"))
                  ->GetCount(),
              0);
    // The taps are the sound preview's: the control offers none for video alone.
    EXPECT_EQ(Filled<long>([&](IVxEnumeration<long>& c) { source.FillPreviewTaps(c); }, 99L)->GetCount(), 0);

    // The screen capture filter's sizes, each shown as its text.
    RefPtr<CVxEnumeration<CSize>> sizes =
        Filled<CSize>([&](IVxEnumeration<CSize>& c) { source.FillVideoSizes(c); }, CSize(1, 1));
    // Each text is rebuilt from its value, so a size of 160 by 120 has to read "(160 X 120)". How
    // many sizes there are is left open.
    for (int i = 0; i < sizes->GetCount(); ++i)
    {
        CString text;
        text.Format("(%d X %d)", static_cast<int>(sizes->GetValue(i).cx), static_cast<int>(sizes->GetValue(i).cy));
        EXPECT_STREQ(text, sizes->GetText(i)) << i;
        // The old entry was 1 by 1, so a width of 1 would mean that the list was not cleared.
        EXPECT_NE(sizes->GetValue(i).cx, 1) << "the stale entry stayed";
    }

    // With sound too: the three master choices, the default renderer first, and of the sound
    // preview's taps the input, the one the control offers.
    source.EnsureAudioDevice();
    // Whether there is sound depends on the machine. GTEST_SKIP leaves the test at this point,
    // after the checks for video alone have run.
    if (!source.IsAudioAvailable())
    {
        GTEST_SKIP() << "no sound capture device in this session: the choices with sound are not shown";
    }
    // The order is part of the check: -1 comes first, then 0 and 1.
    EXPECT_EQ(Values(*Filled<long>([&](IVxEnumeration<long>& c) { stream->FillMasterStreamChoices(c); }, 99L)),
              (std::vector<long>{-1, 0, 1}));
    RefPtr<CVxEnumeration<CString>> renderers =
        Filled<CString>([&](IVxEnumeration<CString>& c) { source.FillAudioRenderers(c); }, CString("stale"));
    ASSERT_GE(renderers->GetCount(), 1);
    // The default renderer is stored as an empty value, as "<None>" is in the device lists, so
    // only the text tells the two meanings apart.
    EXPECT_STREQ("", renderers->GetValue(0));
    EXPECT_STREQ("Default", renderers->GetText(0));
    RefPtr<CVxEnumeration<CString>> audioCompressors =
        Filled<CString>([&](IVxEnumeration<CString>& c) { stream->FillAudioCompressorChoices(c); }, CString("stale"));
    // An index of at least 1 means that the compressor was found and is not the first entry.
    EXPECT_GE(IndexOfName(*audioCompressors, CKeldraSourceStreamModel::DefaultAudioCompressor), 1);
    // With sound selected the list holds the values 0, 1 and 2 with their texts in the same order,
    // where video alone gave an empty list.
    RefPtr<CVxEnumeration<long>> taps = Filled<long>([&](IVxEnumeration<long>& c) { source.FillPreviewTaps(c); }, 99L);
    EXPECT_EQ(Values(*taps), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(Texts(*taps), (std::vector<std::string>{"Input", "Input & Effects", "Output"}));
}

TEST_F(FillChoicesTest, WithoutAVideoDeviceOnlyContinuousCapture)
{
    // Built straight from the services without SourceModelHolder, so it has no video device
    // selected; the assertion below makes sure of it.
    RefPtr<CKeldraSourceModel> bare(new CKeldraSourceModel(services));
    ASSERT_FALSE(bare->HasVideoDevice());
    bare->SetAudioDevice("");
    // Time delay and manual capture drop out without video, while continuous capture stays even
    // though sound has been cleared too.
    EXPECT_EQ(
        Values(*Filled<long>([&](IVxEnumeration<long>& c) { bare->GetStreamModel()->FillCaptureModeChoices(c); }, 99L)),
        (std::vector<long>{KeldraContinuousMode}));
    EXPECT_EQ(Filled<long>([&](IVxEnumeration<long>& c) { bare->FillPreviewTaps(c); }, 99L)->GetCount(), 0);
}

TEST_F(FillChoicesTest, FixedListsOfTheScreenCaptureAndPreviewModels)
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = Model().GetScreenCaptureModel();
    // A pointer to a member function lets one table drive the five fills. Each has to keep this
    // exact signature to fit in it.
    typedef void (CKeldraSourceScreenCaptureModel::*Fill)(IVxEnumeration<long>&);
    // The text tables list their entries from the highest id down; the cursor options go up.
    const struct
    {
        Fill fill;
        std::vector<long> values;
        std::vector<std::string> texts;
    } cases[] = {
        {&CKeldraSourceScreenCaptureModel::FillWindowCaptureChoices,
         {1, 0},
         {"Capture all area", "Capture visible area"}},
        {&CKeldraSourceScreenCaptureModel::FillOnCloseChoices,
         {2, 1, 0},
         {"Fill with color", "Continue capturing from last source position", "Stop capturing"}},
        {&CKeldraSourceScreenCaptureModel::FillOnMinimizeChoices,
         {3, 2, 1, 0},
         {"Fill with color", "Continue capturing from last source position", "Stop capturing", "Pause video feeds"}},
        {&CKeldraSourceScreenCaptureModel::FillOnAreaChangedChoices,
         {1, 0},
         {"Fill with color", "Fill using background"}},
        {&CKeldraSourceScreenCaptureModel::FillCursorOptionChoices,
         {0, 1, 2},
         {"Capture actual cursor", "Don't capture the cursor", "Capture custom cursor"}},
    };
    for (const auto& c : cases)
    {
        // The fill runs on the list that Filled prepared. The parentheses around the member access
        // in the lambda are needed because a call binds tighter than the .* operator.
        RefPtr<CVxEnumeration<long>> choices =
            Filled<long>([&](IVxEnumeration<long>& e) { ((*screen).*c.fill)(e); }, 99L);
        EXPECT_EQ(Values(*choices), c.values);
        EXPECT_EQ(Texts(*choices), c.texts);
    }
    // The zoom values are int and not long, so Filled is used with int and its old entry is a
    // plain 99.
    RefPtr<CVxEnumeration<int>> zoom =
        Filled<int>([&](IVxEnumeration<int>& e) { Model().GetPreviewModel()->FillPreviewZoomChoices(e); }, 99);
    // Values run down while indexes run up, so the two must not be mixed: index 0 holds value 7,
    // "Fit To Window", index 4 holds value 3, "100%", and index 7 holds value 0, "25%".
    EXPECT_EQ(Values(*zoom), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_STREQ("Fit To Window", zoom->GetText(0));
    EXPECT_STREQ("100%", zoom->GetText(4));
    EXPECT_STREQ("25%", zoom->GetText(7));
}
