// The subject's observer list:
// - AddObserver ignores null; otherwise adds a reference and appends, so an
//   observer added twice is told twice;
// - RemoveObserver drops every occurrence, releasing one reference for each;
// - UpdateAllObservers calls OnUpdate in insertion order, skipping the sender;
//   an exception from an observer ends the broadcast and reaches the caller.
//   Observers removed by an earlier observer during the broadcast are not
//   called; observers added during it wait for the next broadcast.
// - the destructor releases the observers still listed.
// The reference count and the GUID query are left to the derived class.
#pragma once

#include <vector>

#include "IMessage.h"
#include "IObserver.h"
#include "ISubject.h"

namespace stingray {
namespace foundation {
class ISubjectImpl : public ISubject
{
public:
    ISubjectImpl() = default;
    ISubjectImpl(const ISubjectImpl&) = delete;
    ISubjectImpl& operator=(const ISubjectImpl&) = delete;
    ~ISubjectImpl() override;

    bool QueryGuid(REFGUID guid, void** object) override;
    void AddObserver(IObserver* observer) override;
    void RemoveObserver(IObserver* observer) override;
    void UpdateAllObservers(IObserver* sender, IMessage* message) override;

protected:
    bool IsObserver(IObserver* observer) const;

    std::vector<IObserver*> m_observers;
};
} // namespace foundation
} // namespace stingray
