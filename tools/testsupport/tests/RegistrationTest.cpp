#include "Registration.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A subject that lists its observers, as a model's observer list does.
struct ListingSubject
{
    void AddObserver(int* observer) { observers.push_back(observer); }
    void RemoveObserver(int* observer)
    {
        ++removals;
        observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
    }
    std::vector<int*> observers;
    int removals = 0;
};

// What a failing case reaches: it lives beyond the case, as the application's models do.
ListingSubject g_subject;
int g_observer = 0;

void FailWhileObserving()
{
    const Registration observing = Observe(g_subject, &g_observer);
    ASSERT_EQ(1u, g_subject.observers.size());
    ASSERT_TRUE(false) << "made to fail while observing";
}

} // namespace

TEST(Registration, AFailedCheckLeavesNothingRegistered)
{
    EXPECT_FATAL_FAILURE(FailWhileObserving(), "made to fail while observing");
    EXPECT_TRUE(g_subject.observers.empty());
}

TEST(Registration, EachWayOfEndingUndoesOnceAndOnlyWhatItHolds)
{
    // Each case ends the holders of observers 1 and 2 its own way: the observers still listed
    // just after that; once the holders have gone none, each removed once.
    struct Case
    {
        const char* name;
        void (*end)(Registration& first, Registration& second);
        std::vector<int> listedAfter;
    };
    const Case cases[] = {
        {"nothing ended before the holders go", [](Registration&, Registration&) {}, {1, 2}},
        {"End undoes at once, and again does nothing",
         [](Registration& first, Registration&) {
             first.End();
             first.End();
         },
         {2}},
        {"a moved holder undoes where it went, the moved-from one nothing",
         [](Registration& first, Registration&) {
             Registration moved(std::move(first));
             first.End();
         },
         {2}},
        {"assigned, a holder undoes what it held first",
         [](Registration& first, Registration& second) { first = std::move(second); },
         {2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ListingSubject subject;
        int one = 1;
        int two = 2;
        {
            Registration first = Observe(subject, &one);
            Registration second = Observe(subject, &two);
            c.end(first, second);
            std::vector<int> listed;
            for (const int* observer : subject.observers)
                listed.push_back(*observer);
            EXPECT_EQ(c.listedAfter, listed);
        }
        EXPECT_TRUE(subject.observers.empty());
        EXPECT_EQ(2, subject.removals);
    }
}
