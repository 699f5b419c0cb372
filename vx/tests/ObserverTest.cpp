#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CRefCountImpl.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CVxMessage.h"
#include "CVxSubjectObserverImp.h"
#include "CVxView.h"
#include "FoundationGuids.h"
#include "ISubjectImpl.h"

using namespace stingray::foundation;

namespace {
const unsigned int ChangedMessageId = CVxMessage::AllocateTypeID();
const unsigned int OtherMessageId = CVxMessage::AllocateTypeID();
const unsigned int UnlistedMessageId = CVxMessage::AllocateTypeID();

std::vector<std::string> g_log;

// A model: a subject first, as views require.
class Model : public CRefCountImpl<ISubjectImpl>
{
};

class LoggingView : public CVxView<Model>
{
public:
    explicit LoggingView(std::string name, bool throws = false) : m_name(std::move(name)), m_throws(throws) {}
    const VXOBSERVERMAPENTRY* GetObserverMap() const override { return s_map; }
    void OnModelChanged() override { ++modelChanges; }
    int modelChanges = 0;

private:
    void OnChanged(ISubject*, IMessage*)
    {
        g_log.push_back(m_name + ":changed");
        if (m_throws)
            throw CVxHRFailedException(E_FAIL);
    }
    void OnChangedAgain(ISubject*, IMessage*) { g_log.push_back(m_name + ":second"); }
    void OnOther(ISubject*, IMessage*) { g_log.push_back(m_name + ":other"); }

    static const VXOBSERVERMAPENTRY s_map[];
    std::string m_name;
    bool m_throws;
};

const VXOBSERVERMAPENTRY LoggingView::s_map[] = {
    VX_OBSERVER_ENTRY(ChangedMessageId, LoggingView, OnChanged),
    VX_OBSERVER_ENTRY(ChangedMessageId, LoggingView, OnChangedAgain),
    VX_OBSERVER_ENTRY(OtherMessageId, LoggingView, OnOther),
    VX_OBSERVER_MAP_END,
};

class MaplessView : public CVxView<Model>
{
};

// A subject that observes: the worklist's shape.
class Composite : public CVxSubjectObserverImp
{
public:
    ~Composite() override { ++destroyed; }
    const VXOBSERVERMAPENTRY* GetObserverMap() const override { return s_map; }
    static int destroyed;

private:
    void OnChanged(ISubject*, IMessage*) { g_log.push_back("composite"); }
    static const VXOBSERVERMAPENTRY s_map[];
};
int Composite::destroyed = 0;
const VXOBSERVERMAPENTRY Composite::s_map[] = {
    VX_OBSERVER_ENTRY(ChangedMessageId, Composite, OnChanged),
    VX_OBSERVER_MAP_END,
};

class ObserverTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
};
} // namespace

TEST_F(ObserverTest, TypeIdsAreDistinctAndSequential)
{
    EXPECT_EQ(ChangedMessageId + 1, OtherMessageId);
    EXPECT_EQ(OtherMessageId + 1, UnlistedMessageId);
    CVxMessage message(OtherMessageId);
    EXPECT_EQ(OtherMessageId, message.GetTypeID());
    message.SetTypeID(ChangedMessageId);
    EXPECT_EQ(ChangedMessageId, message.GetTypeID());
    void* part = nullptr;
    EXPECT_TRUE(message.QueryGuid(IID_IMessage, &part));
    EXPECT_EQ(static_cast<IMessage*>(&message), part);
    EXPECT_FALSE(message.QueryGuid(IID_IObserver, &part));
    EXPECT_EQ(nullptr, part);
}

TEST_F(ObserverTest, FirstMatchingEntryWinsAndUnknownIdsAreIgnored)
{
    Model model;
    LoggingView view("v");
    view.SetModel(&model);
    CVxMessage changed(ChangedMessageId), other(OtherMessageId), unlisted(UnlistedMessageId);
    model.UpdateAllObservers(nullptr, &changed);
    model.UpdateAllObservers(nullptr, &other);
    model.UpdateAllObservers(nullptr, &unlisted);
    view.OnUpdate(&model, nullptr);
    EXPECT_EQ((std::vector<std::string>{"v:changed", "v:other"}), g_log);

    MaplessView mapless;
    mapless.SetModel(&model);
    EXPECT_NO_THROW(model.UpdateAllObservers(nullptr, &changed));
    mapless.SetModel(nullptr);
    view.SetModel(nullptr);
}

TEST_F(ObserverTest, ThrowingHandlerStopsTheBroadcastAndReachesTheSender)
{
    Model model;
    LoggingView first("first"), thrower("thrower", true), last("last");
    for (LoggingView* v : {&first, &thrower, &last})
        v->SetModel(&model);
    CVxMessage changed(ChangedMessageId);
    try
    {
        model.UpdateAllObservers(nullptr, &changed);
        ADD_FAILURE() << "the handler's exception did not arrive";
    }
    catch (const CVxHRFailedException& e)
    {
        EXPECT_EQ(E_FAIL, e.GetHResult());
    }
    EXPECT_EQ((std::vector<std::string>{"first:changed", "thrower:changed"}), g_log);
}

TEST_F(ObserverTest, ViewsAttachOnceAndDetach)
{
    Model model;
    LoggingView view("v");
    EXPECT_FALSE(view.HasModel());
    EXPECT_THROW(view.GetModel(), CVxException);
    view.SetModel(&model);
    view.SetModel(&model); // detaches and attaches again: still listed once
    EXPECT_EQ(2, view.modelChanges);
    EXPECT_EQ(&model, view.GetModel());
    CVxMessage changed(ChangedMessageId);
    model.UpdateAllObservers(nullptr, &changed);
    EXPECT_EQ(1u, g_log.size());

    view.SetModel(nullptr);
    EXPECT_EQ(3, view.modelChanges);
    EXPECT_FALSE(view.HasModel());
    model.UpdateAllObservers(nullptr, &changed);
    EXPECT_EQ(1u, g_log.size());

    // A destroyed view is no longer told.
    {
        LoggingView temporary("temporary");
        temporary.SetModel(&model);
    }
    model.UpdateAllObservers(nullptr, &changed);
    EXPECT_EQ(1u, g_log.size());

    EXPECT_EQ(1u, view.AddRef());
    EXPECT_EQ(1u, view.Release());
    void* part = nullptr;
    EXPECT_TRUE(view.QueryGuid(IID_IObserver, &part));
    EXPECT_EQ(static_cast<CVxObserverDispatcher*>(&view), part);
}

TEST_F(ObserverTest, SubjectObserverSharesOneCountAndObserves)
{
    Composite::destroyed = 0;
    CRefCountImpl<Composite>* composite = new CRefCountImpl<Composite>;
    composite->AddRef();
    Model source;
    source.AddObserver(composite); // the observer part
    EXPECT_EQ(2u, composite->GetRefCount());
    CVxMessage changed(ChangedMessageId);
    source.UpdateAllObservers(nullptr, &changed);
    EXPECT_EQ((std::vector<std::string>{"composite"}), g_log);

    // It tells its own observers, skipping the sender.
    LoggingView view("v");
    composite->ISubjectImpl::AddObserver(&view);
    composite->UpdateAllObservers(&view, &changed);
    EXPECT_EQ(1u, g_log.size());
    composite->UpdateAllObservers(nullptr, &changed);
    EXPECT_EQ(2u, g_log.size());
    composite->ISubjectImpl::RemoveObserver(&view);

    void* part = nullptr;
    EXPECT_TRUE(composite->QueryGuid(IID_IObserver, &part));
    EXPECT_EQ(static_cast<CVxObserverDispatcher*>(composite), part);

    source.RemoveObserver(composite);
    EXPECT_EQ(0, Composite::destroyed);
    composite->Release();
    EXPECT_EQ(1, Composite::destroyed);
}
