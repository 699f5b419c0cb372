#include "KfwThreadObjects.h"

#include <windows.h>

#include <atomic>
#include <new>
#include <vector>

namespace kfw {
namespace {

struct Entry
{
    const void* key;
    void* object;
    ThreadObjectDestroy destroy;
};

// What one thread has made, in the order it was made.
struct ThreadObjects
{
    std::vector<Entry> entries;
};

// The system thread slot of this module's copy of the framework, taken on first use.
std::atomic<DWORD> g_slot(TLS_OUT_OF_INDEXES);

DWORD Slot()
{
    DWORD slot = g_slot.load();
    if (slot != TLS_OUT_OF_INDEXES)
        return slot;
    const DWORD made = ::TlsAlloc();
    if (made == TLS_OUT_OF_INDEXES)
        return made;
    if (g_slot.compare_exchange_strong(slot, made))
        return made;
    ::TlsFree(made); // another thread took the slot first: `slot` holds it now
    return slot;
}

ThreadObjects* Current(DWORD slot) noexcept
{
    return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<ThreadObjects*>(::TlsGetValue(slot));
}

// Destroys the calling thread's objects, newest first, while the older ones are still there.
void DestroyThreadObjects() noexcept
{
    const DWORD slot = g_slot.load();
    ThreadObjects* objects = Current(slot);
    if (!objects)
        return;
    while (!objects->entries.empty())
    {
        const Entry last = objects->entries.back();
        objects->entries.pop_back();
        last.destroy(last.object);
    }
    ::TlsSetValue(slot, nullptr);
    delete objects;
}

// Called by the system for this module on every thread's end and when the module is unloaded;
// a process that is ending (reserved set) takes everything with it, nothing is destroyed then.
void NTAPI EndThreadObjects(PVOID, DWORD reason, PVOID reserved)
{
    if (reason == DLL_THREAD_DETACH)
    {
        DestroyThreadObjects();
    }
    else if (reason == DLL_PROCESS_DETACH && !reserved)
    {
        DestroyThreadObjects();
        // The unloaded module's slot goes back; the system clears it in every thread.
        const DWORD slot = g_slot.exchange(TLS_OUT_OF_INDEXES);
        if (slot != TLS_OUT_OF_INDEXES)
            ::TlsFree(slot);
    }
}

} // namespace

void* GetThreadObject(const void* key, ThreadObjectCreate create, ThreadObjectDestroy destroy)
{
    const DWORD slot = Slot();
    if (slot == TLS_OUT_OF_INDEXES)
        throw std::bad_alloc();
    ThreadObjects* objects = Current(slot);
    if (!objects)
    {
        objects = new ThreadObjects;
        if (!::TlsSetValue(slot, objects))
        {
            delete objects;
            throw std::bad_alloc();
        }
    }
    for (const Entry& entry : objects->entries)
    {
        if (entry.key == key)
            return entry.object;
    }
    objects->entries.reserve(objects->entries.size() + 1);
    void* object = create();
    objects->entries.push_back({key, object, destroy});
    return object;
}

void* FindThreadObject(const void* key) noexcept
{
    ThreadObjects* objects = Current(g_slot.load());
    if (!objects)
        return nullptr;
    for (const Entry& entry : objects->entries)
    {
        if (entry.key == key)
            return entry.object;
    }
    return nullptr;
}

} // namespace kfw

// The module's thread-end callbacks are the pointers the run-time gathers in these sections; the
// entry is kept even though nothing refers to it.
extern "C" __attribute__((section(".CRT$XLK"), used)) const PIMAGE_TLS_CALLBACK kfw_end_thread_objects =
    kfw::EndThreadObjects;
