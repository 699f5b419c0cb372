// Services of the codec on systems without a registry: settings live in a
// process-wide in-memory store (key paths compared without case, as the
// registry does), and the trace is dropped.
#include "ScrPlatform.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {
using ValueMap = std::map<std::string, uint32_t>;

std::mutex g_storeLock;
// The map is built on first use, so the store works even if called while other globals are still
// being constructed. Callers must hold g_storeLock for as long as they use the reference or an
// iterator into it.
std::map<std::string, ValueMap>& Store()
{
    static std::map<std::string, ValueMap> store;
    return store;
}

std::string Folded(const char* text)
{
    std::string folded(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold.
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}
} // namespace

void ScrTrace(const void*, const char*)
{
}

bool ScrTraceListened()
{
    return false;
}

unsigned ScrUsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // Reached on other systems, or when the affinity query fails; the library may answer 0 for
    // "unknown", which becomes 1.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

bool ScrRegReadDword(const char* keyPath, const char* valueName, uint32_t* value)
{
    std::lock_guard<std::mutex> lock(g_storeLock);
    // Uses find, not the index operator, so that reading a missing key does not create it.
    const auto key = Store().find(Folded(keyPath));
    if (key == Store().end())
        return false;
    const auto found = key->second.find(Folded(valueName));
    if (found == key->second.end())
        return false;
    *value = found->second;
    return true;
}

void ScrRegWriteDwords(const char* keyPath, const ScrRegDword* values, size_t count)
{
    std::lock_guard<std::mutex> lock(g_storeLock);
    // Creates the key if it is missing, even when count is 0; values not named in the list keep
    // their contents.
    ValueMap& key = Store()[Folded(keyPath)];
    for (size_t i = 0; i < count; ++i)
        key[Folded(values[i].name)] = values[i].value;
}
