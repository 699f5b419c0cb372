// A recursive lock that can also be tried without waiting, so a helper thread can give up
// taking it when it is told to end while the owner holds the lock and waits for it.
#pragma once

#include <windows.h>

class CTryLock
{
public:
    CTryLock() { InitializeCriticalSection(&m_cs); }
    ~CTryLock() { DeleteCriticalSection(&m_cs); }
    CTryLock(const CTryLock&) = delete;
    CTryLock& operator=(const CTryLock&) = delete;

    void Lock() { EnterCriticalSection(&m_cs); }
    bool TryLock() { return TryEnterCriticalSection(&m_cs) != FALSE; }
    void Unlock() { LeaveCriticalSection(&m_cs); }

    // Takes the lock unless `quit` is signalled first; true when taken.
    bool LockUnless(HANDLE quit)
    {
        while (!TryLock())
        {
            if (WaitForSingleObject(quit, 2) == WAIT_OBJECT_0)
            {
                return false;
            }
        }
        return true;
    }

private:
    CRITICAL_SECTION m_cs;
};

// Holds a CTryLock for a scope.
class CTryLockGuard
{
public:
    explicit CTryLockGuard(CTryLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CTryLockGuard() { m_lock.Unlock(); }
    CTryLockGuard(const CTryLockGuard&) = delete;
    CTryLockGuard& operator=(const CTryLockGuard&) = delete;

private:
    CTryLock& m_lock;
};
