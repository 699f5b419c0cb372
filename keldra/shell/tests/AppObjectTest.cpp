// The application object on the real models: what CreateModels makes and the accessors hand
// out, the state change it broadcasts, and the worklist path with its title.
#include <gtest/gtest.h>

#include <vector>

#include "CKeldraApp.h"
#include "CKeldraAppStateChangedMessage.h"
#include "CVxException.h"
#include "FoundationGuids.h"
#include "IMessage.h"
#include "IObserver.h"
#include "KeldraAppConstants.h"
#include "Registration.h"
#include "ShellTestSupport.h"

namespace {

// Keeps the type id (and, for a state change, the reason) of every broadcast it sees.
class MessageLog : public stingray::foundation::IObserver
{
public:
    bool QueryGuid(REFGUID guid, void** object) override
    {
        const bool match = guid == stingray::foundation::IID_IObserver;
        if (object != nullptr)
            *object = match ? static_cast<stingray::foundation::IObserver*>(this) : nullptr;
        return match;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message) override
    {
        ids.push_back(message->GetTypeID());
        if (message->GetTypeID() == AppStateChangedMessageId)
            reasons.push_back(static_cast<CKeldraAppStateChangedMessage*>(message)->GetState());
    }
    size_t Count(unsigned int id) const
    {
        size_t count = 0;
        for (unsigned int seen : ids)
            count += seen == id ? 1 : 0;
        return count;
    }

    std::vector<unsigned int> ids;
    std::vector<int> reasons;
};

class AppObjectTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterShellModules(); }

    ProgramRegistryKey m_registry;
};

TEST_F(AppObjectTest, CreateModelsMakesEveryMemberAndTheProjectStateCurrent)
{
    CKeldraApp app;
    ASSERT_EQ(&app, KeldraGetApp());
    MessageLog log;
    const Registration logging = Observe(app, &log);

    RefPtr<CKeldraProjectModel> worklist;
    app.GetProjectModel(worklist);
    EXPECT_FALSE(worklist);
    RefPtr<CKeldraAppState> state;
    EXPECT_THROW(app.GetCurrentState(state), CVxException);

    app.CreateModels();

    RefPtr<CKeldraSourceModel> source;
    RefPtr<CKeldraAppSettingsModel> settings;
    RefPtr<CKeldraAppDrawingOptionsModel> drawing;
    RefPtr<CKeldraMediaInfo> mediaInfo;
    RefPtr<CVxHotkeyWnd> hotkeyWnd;
    RefPtr<CVxDDEWnd> ddeWnd;
    app.GetProjectModel(worklist);
    app.GetSourceModel(source);
    app.GetSettingsModel(settings);
    app.GetDrawingOptionsModel(drawing);
    app.GetMediaInfo(mediaInfo);
    app.GetHotkeyWnd(hotkeyWnd);
    app.GetDDEWnd(ddeWnd);
    EXPECT_TRUE(worklist && source && settings && drawing && mediaInfo);
    ASSERT_TRUE(hotkeyWnd && ddeWnd);
    EXPECT_TRUE(::IsWindow(hotkeyWnd->GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(ddeWnd->GetSafeHwnd()));

    // The drawing pad's five cursors, in order.
    CArray<UINT> cursors;
    drawing->GetCursorIds(cursors);
    ASSERT_EQ(5, cursors.GetSize());
    for (INT_PTR i = 0; i < cursors.GetSize(); ++i)
        EXPECT_EQ(131u + static_cast<UINT>(i), cursors[i]);

    // The DDE names are the framework's atoms for the service and the topic.
    char name[64] = "";
    ::GlobalGetAtomNameA(app.GetDDEApplicationAtom(), name, sizeof name);
    EXPECT_STREQ("KOVAKELDRA", name);
    ::GlobalGetAtomNameA(app.GetDDETopicAtom(), name, sizeof name);
    EXPECT_STREQ("system", name);

    // Each accessor hands out the one object the application holds.
    RefPtr<CKeldraProjectModel> again;
    app.GetProjectModel(again);
    EXPECT_EQ(worklist.Get(), again.Get());

    app.GetCurrentState(state);
    ASSERT_TRUE(state);
    EXPECT_EQ(1u, log.Count(AppStateChangedMessageId));
    EXPECT_EQ(std::vector<int>{0}, log.reasons);

    // The project state is current already; any other reason is no state of ours.
    app.SetState(0);
    app.SetState(1);
    EXPECT_EQ(1u, log.Count(AppStateChangedMessageId));
}

TEST_F(AppObjectTest, SpareControlIsMadeOnFirstRequestAndKept)
{
    CKeldraApp app;
    RefPtr<CKeldraSpare> first;
    RefPtr<CKeldraSpare> second;
    app.GetSpare(first);
    app.GetSpare(second);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_TRUE(first->GetCaptureControl());
}

TEST_F(AppObjectTest, WorklistPathFollowsTheRulesOfEachChange)
{
    CKeldraApp app;
    app.SetRegistryKey(kCompanyName);
    app.LoadStdProfileSettings(4);
    app.CreateModels();
    RefPtr<CKeldraAppSettingsModel> settings;
    app.GetSettingsModel(settings);
    MessageLog log;
    const Registration logging = Observe(app, &log);

    struct Step
    {
        const char* path;
        const char* expectedPath;
        const char* expectedTitle;
        size_t broadcasts;
        int recentCount;
        const char* recentFirst;
    };
    const Step steps[] = {
        {"C:\\work\\One.mcw", "C:\\work\\One.mcw", "One.mcw", 1, 1, "C:\\work\\One.mcw"},
        // The same file in other letters is no change: no message, no new recent entry.
        {"c:\\WORK\\one.MCW", "C:\\work\\One.mcw", "One.mcw", 1, 1, "C:\\work\\One.mcw"},
        {"C:\\work/sub/Two.mcw", "C:\\work/sub/Two.mcw", "Two.mcw", 2, 2, "C:\\work/sub/Two.mcw"},
        // The unnamed worklist: the recent list stays, the message comes every time.
        {"", "", "Default", 3, 2, "C:\\work/sub/Two.mcw"},
        {"", "", "Default", 4, 2, "C:\\work/sub/Two.mcw"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.path);
        app.SetWorklistPath(step.path);
        EXPECT_STREQ(step.expectedPath, app.GetWorklistPath());
        EXPECT_STREQ(step.expectedPath, settings->GetLastWorklistPath());
        EXPECT_STREQ(step.expectedTitle, app.GetWorklistTitle());
        EXPECT_EQ(step.broadcasts, log.Count(WorklistPathChangedMessageId));
        ASSERT_EQ(step.recentCount, app.m_pRecentFileList->GetCount());
        EXPECT_STREQ(step.recentFirst, (*app.m_pRecentFileList)[0]);
    }
}

} // namespace
