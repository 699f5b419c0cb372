/*
 * Owns the open drivers and looks them up by id, which is the object's address as a number. Ids
 * are compared, never dereferenced, so an unknown one simply yields null.
 */
#include "CRessikInstanceList.h"

#include <algorithm>

namespace {
class CListLock
{
public:
    explicit CListLock(CRITICAL_SECTION* lock) : m_lock(lock) { EnterCriticalSection(m_lock); }
    ~CListLock() { LeaveCriticalSection(m_lock); }
    CListLock(const CListLock&) = delete;
    CListLock& operator=(const CListLock&) = delete;

private:
    CRITICAL_SECTION* m_lock;
};
} // namespace

CRessikInstanceList::CRessikInstanceList()
{
    InitializeCriticalSection(&m_lock);
}

CRessikInstanceList::~CRessikInstanceList()
{
    Clear();
    DeleteCriticalSection(&m_lock);
}

bool CRessikInstanceList::Add(std::unique_ptr<CRessikDriver> instance)
{
    CListLock lock(&m_lock);
    try
    {
        m_instances.push_back(std::move(instance));
        return true;
    }
    catch (...)
    {
        // The list could not grow; the parameter still owns the instance and destroys it on
        // return.
        return false;
    }
}

std::unique_ptr<CRessikDriver> CRessikInstanceList::Remove(DWORD_PTR id)
{
    CListLock lock(&m_lock);
    const auto it = std::find_if(m_instances.begin(), m_instances.end(), [id](const auto& instance) {
        return reinterpret_cast<DWORD_PTR>(instance.get()) == id;
    });
    if (it == m_instances.end())
        return nullptr;
    // Ownership moves out first, so erase removes an empty pointer and not the driver.
    std::unique_ptr<CRessikDriver> instance = std::move(*it);
    m_instances.erase(it);
    return instance;
}

// The lock covers only the search; the returned pointer lasts until the instance is removed or
// cleared.
CRessikDriver* CRessikInstanceList::Find(DWORD_PTR id)
{
    CListLock lock(&m_lock);
    for (const auto& instance : m_instances)
        if (reinterpret_cast<DWORD_PTR>(instance.get()) == id)
            return instance.get();
    return nullptr;
}

void CRessikInstanceList::Clear()
{
    // Declared outside the locked scope, so the drivers are destroyed after the lock is released.
    std::vector<std::unique_ptr<CRessikDriver>> instances;
    {
        CListLock lock(&m_lock);
        instances.swap(m_instances);
    }
}
