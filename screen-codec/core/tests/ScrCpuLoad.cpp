/*
 * Keeps cores busy: the constructor lists the cores the process may use and starts one spinning
 * thread for each, which pins itself before it spins. The destructor raises a shared flag that the
 * loops poll, then joins the threads.
 */
#include "ScrCpuLoad.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

namespace {
// The cores the process may run on, by number.
std::vector<unsigned> ProcessCores()
{
    std::vector<unsigned> cores;
#ifdef _WIN32
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
    {
        // A mask of binary 101 gives cores 0 and 2.
        for (unsigned core = 0; core < sizeof(DWORD_PTR) * 8; ++core)
        {
            if (process & (static_cast<DWORD_PTR>(1) << core))
                cores.push_back(core);
        }
    }
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
    {
        for (unsigned core = 0; core < CPU_SETSIZE; ++core)
        {
            if (CPU_ISSET(core, &set))
                cores.push_back(core);
        }
    }
#endif
    // After a failed query, or on another platform, one thread still runs, for core 0.
    if (cores.empty())
        cores.push_back(0);
    return cores;
}

// Keeps the calling thread on `core` (left free to move where pinning is not
// known).
void PinCallingThread(unsigned core)
{
#ifdef _WIN32
    SetThreadAffinityMask(GetCurrentThread(), static_cast<DWORD_PTR>(1) << core);
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof(set), &set);
#else
    (void)core;
#endif
}
} // namespace

CScrCpuLoad::CScrCpuLoad()
{
    for (unsigned core : ProcessCores())
    {
        m_threads.emplace_back([this, core] {
            PinCallingThread(core);
            // volatile keeps the compiler from dropping the work of the loop.
            volatile unsigned spin = 0;
            while (!m_stopping.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    }
}

CScrCpuLoad::~CScrCpuLoad()
{
    // Must come before the joins, which would otherwise wait forever.
    m_stopping = true;
    for (std::thread& thread : m_threads)
        thread.join();
}
