// The convert control's processor helper on the real control: the toolkit's resize processor is
// taken from the registered video processors into the selected list, and every refusal is the
// exception its caller tells apart.
#include <gtest/gtest.h>

#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "CaptureTestSupport.h"
#include "KeldraConvertHelpers.h"

namespace {
const char kResizeProcessor[] =
    "@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";
// Only the last identifier differs from the one above, so the refusal comes from the processor and
// not from its category.
const char kMissingProcessor[] =
    "@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{00000000-0000-0000-0000-000000000001}";

class ConvertHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        // Each test creates its own control, whose list of selected processors starts empty; the
        // counts in the table rely on that.
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraConvert, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraConvert,
                                                  reinterpret_cast<void**>(control.Receive())));
    }
    long SelectedVideoCount()
    {
        RefPtr<IVexoraProcessorList> selected;
        EXPECT_HRESULT_SUCCEEDED(control->get_SelectedVideoProcessors(selected.Receive()));
        // Starts at -1 so that a call which writes nothing is not mistaken for an empty list.
        long count = -1;
        EXPECT_HRESULT_SUCCEEDED(selected->get_Count(&count));
        return count;
    }
    long SelectedVideoIndex(const char* name)
    {
        RefPtr<IVexoraProcessorList> selected;
        EXPECT_HRESULT_SUCCEEDED(control->get_SelectedVideoProcessors(selected.Receive()));
        CVxBstr text(name);
        // Starts at -2, which is no index, so a Find that leaves it unwritten shows in the
        // comparison.
        long index = -2;
        EXPECT_HRESULT_SUCCEEDED(selected->Find(text.Get(), &index));
        return index;
    }

    // Declared before the control, so the control is released while the apartment still exists.
    ComApartment com{COINIT_APARTMENTTHREADED};
    RefPtr<IVexoraConvert> control;
};

// Inserted and Unchanged both return normally and only the count tells them apart; WrongKind and
// Refused differ in the type of the exception.
enum Outcome
{
    Inserted,
    Unchanged,
    WrongKind,
    Refused,
};

TEST_F(ConvertHelpersTest, AddConvertProcessorInsertsOrRefuses)
{
    // In order, on one control: each case starts from what the ones before left.
    const struct
    {
        const char* name;
        long position;
        long kind;
        Outcome outcome;
        long count; // selected video processors afterwards
    } cases[] = {
        {kResizeProcessor, 0, 2, WrongKind, 0}, {kMissingProcessor, -1, 1, Refused, 0},
        {kResizeProcessor, -1, 0, Refused, 0},  {"", 0, 1, Unchanged, 0},
        {kResizeProcessor, -1, 1, Inserted, 1}, {kResizeProcessor, 0, 1, Refused, 1},
    };
    for (const auto& c : cases)
    {
        // An empty name would print as nothing in a failure message.
        const char* label = c.name[0] == '\0' ? "(empty)" : c.name;
        try
        {
            AddConvertProcessor(control.Get(), c.name, c.position, c.kind);
            // Reached only when nothing was thrown, so a row that expects an exception fails here.
            EXPECT_TRUE(c.outcome == Inserted || c.outcome == Unchanged) << label << " kind " << c.kind;
        }
        catch (const CVxNoInterfaceException& e)
        {
            // A refusal has its own exception type, so this handler stands before the general one,
            // which is left with the wrong kind.
            EXPECT_EQ(Refused, c.outcome) << label << " kind " << c.kind;
            EXPECT_STREQ("", e.GetText());
        }
        catch (const CVxException& e)
        {
            EXPECT_EQ(WrongKind, c.outcome) << label << " kind " << c.kind;
            EXPECT_STREQ("", e.GetText());
        }
        // The count is checked after refusals too: they must leave the list as it was. The last
        // row asks for the processor that the fifth row inserted, is refused, and the count stays
        // 1.
        EXPECT_EQ(c.count, SelectedVideoCount()) << label << " kind " << c.kind;
    }
    EXPECT_EQ(0, SelectedVideoIndex(kResizeProcessor));
}
} // namespace
