/*
 * Exercises the observer list of ISubjectImpl and the two reference-counting bases. Recorder
 * observers write their names to a log shared within a test, so one vector comparison checks both
 * who was called and in which order, while their counters show how many references the subject
 * holds. A hook in Recorder lets a test throw or change the list in the middle of a broadcast.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CNoRefCountImpl.h"
#include "CRefCountImpl.h"
#include "FoundationGuids.h"
#include "ISubjectImpl.h"

using namespace stingray::foundation;

namespace {
class PlainMessage : public CRefCountImpl<IMessage>
{
public:
    // Answers only for IID_IMessage and hands out the pointer without adding a reference.
    bool QueryGuid(REFGUID guid, void** object) override
    {
        *object = guid == IID_IMessage ? this : nullptr;
        return *object != nullptr;
    }
    unsigned int GetTypeID() const override { return 7; }
    void Sprint(CString&) override {}
};

// Records its calls in a shared log; counts references without deleting.
class Recorder : public IObserver
{
public:
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    bool QueryGuid(REFGUID, void** object) override
    {
        *object = nullptr;
        return false;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    void OnUpdate(ISubject*, IMessage*) override
    {
        // Logged before the hook runs, so an observer whose hook throws still appears in the log.
        m_log.push_back(m_name);
        if (onUpdate)
            onUpdate();
    }

    int refs = 0;
    std::function<void()> onUpdate;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class Subject : public CNoRefCountImpl<ISubjectImpl>
{
};

struct Thrown
{
};
} // namespace

TEST(SubjectTest, AddIgnoresNullAndKeepsDuplicates)
{
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log);
    Subject subject;
    subject.AddObserver(nullptr);
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.AddObserver(&a);
    EXPECT_EQ(2, a.refs);
    PlainMessage message;
    subject.UpdateAllObservers(nullptr, &message);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), log);

    // One removal drops both entries of a, and with them both references.
    subject.RemoveObserver(&a);
    EXPECT_EQ(0, a.refs);
    log.clear();
    subject.UpdateAllObservers(nullptr, &message);
    EXPECT_EQ((std::vector<std::string>{"b"}), log);
}

TEST(SubjectTest, BroadcastSkipsTheSenderAndStopsAtTheFirstException)
{
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log), c("c", log);
    b.onUpdate = [] { throw Thrown(); };
    Subject subject;
    for (Recorder* r : {&a, &b, &c})
        subject.AddObserver(r);
    PlainMessage message;
    EXPECT_THROW(subject.UpdateAllObservers(&c, &message), Thrown);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), log);

    log.clear();
    b.onUpdate = nullptr;
    subject.UpdateAllObservers(&b, &message);
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), log);
}

TEST(SubjectTest, ObserverRemovedDuringTheBroadcastIsNotCalled)
{
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log);
    Subject subject;
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    // a is called first and takes b out while the broadcast is running, before b's turn has come.
    a.onUpdate = [&] { subject.RemoveObserver(&b); };
    PlainMessage message;
    subject.UpdateAllObservers(nullptr, &message);
    EXPECT_EQ((std::vector<std::string>{"a"}), log);
}

TEST(SubjectTest, DestructorReleasesTheObserversStillListed)
{
    std::vector<std::string> log;
    Recorder a("a", log);
    {
        // The scope destroys the subject while a is still listed twice, so two references have to
        // come back.
        Subject subject;
        subject.AddObserver(&a);
        subject.AddObserver(&a);
        EXPECT_EQ(2, a.refs);
    }
    EXPECT_EQ(0, a.refs);
}

TEST(RefCountTest, LastReleaseDeletesAndNoRefCountAnswersOne)
{
    // Static because a local class cannot use the automatic variables of its enclosing function.
    static int destroyed = 0;
    struct Counted : PlainMessage
    {
        ~Counted() override { ++destroyed; }
    };
    Counted* counted = new Counted;
    // A new object starts at zero, so the first AddRef takes ownership. The count runs 0, 1, 2, 1,
    // 0, and counted must not be used after the last step.
    EXPECT_EQ(0u, counted->GetRefCount());
    EXPECT_EQ(1u, counted->AddRef());
    EXPECT_EQ(2u, counted->AddRef());
    EXPECT_EQ(1u, counted->Release());
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(0u, counted->Release());
    EXPECT_EQ(1, destroyed);

    Subject subject;
    EXPECT_EQ(1u, subject.AddRef());
    EXPECT_EQ(1u, subject.Release());
    // Starts out non-null so that the last check shows a refused query clearing it.
    void* part = &subject;
    EXPECT_FALSE(subject.QueryGuid(IID_IObserver, &part));
    EXPECT_EQ(nullptr, part);
}
