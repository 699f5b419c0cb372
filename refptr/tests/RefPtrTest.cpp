// The holder's count: every way a reference comes in or goes keeps the object's count equal to the
// holders and hands-out that still own one, and the object goes with the last release.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "RefPtr.h"

namespace {

// Counts its references and says when it was deleted.
class Counted
{
public:
    explicit Counted(bool* deleted) : m_deleted(deleted) {}
    unsigned long AddRef() { return ++m_count; }
    unsigned long Release()
    {
        const unsigned long count = --m_count;
        if (count == 0)
        {
            *m_deleted = true;
            delete this;
        }
        return count;
    }
    unsigned long Count() const { return m_count; }

private:
    ~Counted() = default;
    unsigned long m_count = 0;
    bool* m_deleted;
};

} // namespace

TEST(RefPtrTest, KeepsOneReferencePerOwner)
{
    struct Case
    {
        const char* what;
        // Works on a holder `held` of a new object; answers the references it handed out.
        std::function<int(RefPtr<Counted>& held)> act;
        unsigned long count; // the object's count while `held` still lives
        bool holds;          // whether `held` still holds it
    } cases[] = {
        {"held", [](RefPtr<Counted>&) { return 0; }, 1, true},
        {"copied",
         [](RefPtr<Counted>& held) {
             RefPtr<Counted> copy(held);
             return copy.Get() == held.Get() && held->Count() == 2 ? 0 : -1;
         },
         1, true},
        {"copy-assigned over another object",
         [](RefPtr<Counted>& held) {
             bool otherDeleted = false;
             RefPtr<Counted> other(new Counted(&otherDeleted));
             other = held;
             return otherDeleted && held->Count() == 2 ? 0 : -1;
         },
         1, true},
        {"assigned to itself",
         [](RefPtr<Counted>& held) {
             RefPtr<Counted>& same = held;
             held = same;
             return 0;
         },
         1, true},
        {"moved out",
         [](RefPtr<Counted>& held) {
             RefPtr<Counted> moved(std::move(held));
             return moved->Count() == 1 ? 0 : -1;
         },
         0, false},
        {"move-assigned out",
         [](RefPtr<Counted>& held) {
             RefPtr<Counted> moved;
             moved = std::move(held);
             return moved->Count() == 1 ? 0 : -1;
         },
         0, false},
        {"swapped with an empty holder",
         [](RefPtr<Counted>& held) {
             RefPtr<Counted> other;
             other.Swap(held);
             return other->Count() == 1 ? 0 : -1;
         },
         0, false},
        {"reset",
         [](RefPtr<Counted>& held) {
             held.Reset();
             return 0;
         },
         0, false},
        {"receiving", [](RefPtr<Counted>& held) { return *held.Receive() == nullptr ? 0 : -1; }, 0, false},
        {"detached",
         [](RefPtr<Counted>& held) {
             Counted* p = held.Detach();
             held = RefPtr<Counted>(p);
             p->Release();
             return 0;
         },
         1, true},
    };
    for (const Case& c : cases)
    {
        bool deleted = false;
        {
            Counted* object = new Counted(&deleted);
            RefPtr<Counted> held(object);
            EXPECT_EQ(0, c.act(held)) << c.what;
            EXPECT_EQ(c.holds, held.Get() == object) << c.what;
            EXPECT_EQ(c.holds, static_cast<bool>(held)) << c.what;
            EXPECT_EQ(c.count == 0, deleted) << c.what;
            if (c.holds)
            {
                EXPECT_EQ(c.count, held->Count()) << c.what;
                EXPECT_EQ(object, &*held) << c.what;
            }
        }
        EXPECT_TRUE(deleted) << c.what;
    }
}
