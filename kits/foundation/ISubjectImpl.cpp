#include "ISubjectImpl.h"

#include <algorithm>

namespace stingray {
namespace foundation {
ISubjectImpl::~ISubjectImpl()
{
    std::vector<IObserver*> observers;
    observers.swap(m_observers);
    for (IObserver* observer : observers)
        observer->Release();
}

bool ISubjectImpl::QueryGuid(REFGUID, void** object)
{
    if (object)
        *object = nullptr;
    return false;
}

void ISubjectImpl::AddObserver(IObserver* observer)
{
    if (!observer)
        return;
    m_observers.push_back(observer);
    observer->AddRef();
}

void ISubjectImpl::RemoveObserver(IObserver* observer)
{
    if (!observer)
        return;
    size_t removed = static_cast<size_t>(std::count(m_observers.begin(), m_observers.end(), observer));
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
    while (removed-- > 0)
        observer->Release();
}

bool ISubjectImpl::IsObserver(IObserver* observer) const
{
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void ISubjectImpl::UpdateAllObservers(IObserver* sender, IMessage* message)
{
    const std::vector<IObserver*> snapshot(m_observers);
    for (IObserver* observer : snapshot)
    {
        if (observer != sender && IsObserver(observer))
            observer->OnUpdate(this, message);
    }
}
} // namespace foundation
} // namespace stingray
