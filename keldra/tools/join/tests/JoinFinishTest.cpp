// Finishing a join on a toolkit whose every call fails: FinishJoin tries each step all the same
// and never throws, CompleteJoin reports the first failure, and the target lets go of both
// objects when it goes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CMMMediaTarget.h"
#include "CVxHRFailedException.h"
#include "CaptureTestSupport.h"
#include "JoinToolkit.h"
#include "RefPtr.h"
#include "SwitchableToolkit.h"

namespace {

TEST(JoinFinish, EveryStepIsTriedAndNothingThrowsWhenEveryCallFails)
{
    RegisterModules();
    ComApartment com{COINIT_APARTMENTTHREADED};
    SwitchableConvert convert(CreateJoinToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert).Get());
    SwitchableMultiStreamSource source(
        CreateJoinToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource)
            .Get());
    {
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget(&convert, &source));
        convert.failing = true;
        source.failing = true;

        target->FinishJoin();
        EXPECT_EQ(convert.failed, (std::vector<std::string>{"get_State", "Stop", "put_TargetFile", "ResetSource"}));
        EXPECT_EQ(source.failed, (std::vector<std::string>{"get_StreamCount", "EndStream", "EndStream"}));

        HRESULT reported = S_OK;
        try
        {
            target->CompleteJoin();
        }
        catch (const CVxHRFailedException& e)
        {
            reported = e.GetHResult();
        }
        EXPECT_EQ(reported, kScriptedFailure);
    }
    // The target's end ran on the failing objects too, and gave both back.
    EXPECT_EQ(convert.References(), 0);
    EXPECT_EQ(source.References(), 0);
}

} // namespace
