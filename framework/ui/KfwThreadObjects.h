// Per-thread framework objects (the temporary handle maps, the kept exception) that end with
// their thread.
//
// The toolchain keeps `thread_local` variables in emulated thread storage, and when a thread ends
// that storage is freed before the destructors of its objects run: an object with a destructor
// in a `thread_local` is destroyed after its memory is gone, which corrupts the heap as soon as a
// thread other than the main one has used it (a player library run from a second thread hung in
// the heap). So such objects live on the heap, reached through a system thread slot, and the
// framework destroys them itself when their thread ends, or when the module that holds this copy
// of the framework is unloaded by the thread. Plain values (pointers, handles) stay `thread_local`.
#pragma once

namespace kfw {

typedef void* (*ThreadObjectCreate)();
typedef void (*ThreadObjectDestroy)(void* object);

// The calling thread's object of the kind key names, made with create on its first use (throws
// std::bad_alloc when it cannot be made).
void* GetThreadObject(const void* key, ThreadObjectCreate create, ThreadObjectDestroy destroy);
// The calling thread's object of that kind, or null when the thread has not made one.
void* FindThreadObject(const void* key) noexcept;

// One kind of per-thread object: declare it at namespace scope, e.g.
//   kfw::ThreadObject<TempMap> t_temp;   ...   t_temp.Get()[handle]
// The objects are destroyed in the reverse order of their making; a destructor may still use the
// kinds made before its own.
template <class T>
class ThreadObject
{
public:
    constexpr ThreadObject() = default;
    ThreadObject(const ThreadObject&) = delete;
    ThreadObject& operator=(const ThreadObject&) = delete;

    T& Get() { return *static_cast<T*>(GetThreadObject(this, &Create, &Destroy)); }
    T* Find() noexcept { return static_cast<T*>(FindThreadObject(this)); }

private:
    static void* Create() { return new T(); }
    static void Destroy(void* object) { delete static_cast<T*>(object); }

    // Gives every kind its own address, the key of its objects.
    char m_key = 0;
};

} // namespace kfw
