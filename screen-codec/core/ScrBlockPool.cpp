/*
 * Hands out heap blocks that carry their size class in a small header just before the caller's
 * bytes. Take rounds a request up to its class and reuses the block of that class returned last,
 * else it calls malloc. Give reads the header to find the list the block belongs on, so callers
 * pass no size. The lists, the total of kept bytes and the failure countdown change together under
 * one lock, while malloc runs outside it.
 */
#include "ScrBlockPool.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kSmallestClassBits = 5;
// Free blocks one class keeps: enough for four writers at once.
constexpr size_t kKeptPerClass = 16;
// The class of blocks too large to keep; they go straight back to the heap.
constexpr uint32_t kUnpooled = 0xFFFFFFFFu;

// Each block starts with its class, padded so the caller's bytes keep the
// heap's alignment.
constexpr size_t kBlockHeaderBytes = alignof(std::max_align_t);

size_t ClassBytes(uint32_t sizeClass)
{
    return size_t{1} << (sizeClass + kSmallestClassBits);
}

// For example, 33 bytes do not fit class 0 (32) and get class 1 (64); a request for 0 bytes gets
// class 0.
uint32_t ClassOf(size_t bytes, int classes)
{
    for (int sizeClass = 0; sizeClass < classes; ++sizeClass)
    {
        if (bytes <= ClassBytes(static_cast<uint32_t>(sizeClass)))
            return static_cast<uint32_t>(sizeClass);
    }
    return kUnpooled;
}

uint8_t* StartOf(void* block)
{
    return static_cast<uint8_t*>(block) - kBlockHeaderBytes;
}

uint32_t ClassOfBlock(void* block)
{
    uint32_t sizeClass = 0;
    std::memcpy(&sizeClass, StartOf(block), sizeof(sizeClass));
    return sizeClass;
}
} // namespace

CScrBlockPool::CScrBlockPool()
{
    for (std::vector<void*>& kept : m_free)
        kept.reserve(kKeptPerClass);
}

CScrBlockPool::~CScrBlockPool()
{
    Release();
}

void* CScrBlockPool::Take(size_t bytes)
{
    const uint32_t sizeClass = ClassOf(bytes, kClasses);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Tested before the lists, so a recycled block counts as well; with a count of 1 the very
        // next call fails.
        if (m_failCountdown > 0 && --m_failCountdown == 0)
            return nullptr;
        if (sizeClass != kUnpooled && !m_free[sizeClass].empty())
        {
            void* block = m_free[sizeClass].back();
            m_free[sizeClass].pop_back();
            m_keptBytes -= ClassBytes(sizeClass);
            return block;
        }
    }
    // A pooled block gets the full size of its class, so it fits any later request of that class.
    const size_t payload = sizeClass == kUnpooled ? bytes : ClassBytes(sizeClass);
    if (payload > SIZE_MAX - kBlockHeaderBytes)
        return nullptr;
    auto* start = static_cast<uint8_t*>(std::malloc(kBlockHeaderBytes + payload));
    if (!start)
        return nullptr;
    std::memcpy(start, &sizeClass, sizeof(sizeClass));
    return start + kBlockHeaderBytes;
}

void CScrBlockPool::Give(void* block)
{
    if (!block)
        return;
    const uint32_t sizeClass = ClassOfBlock(block);
    if (sizeClass != kUnpooled)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<void*>& kept = m_free[sizeClass];
        if (kept.size() < kKeptPerClass)
        {
            kept.push_back(block);
            m_keptBytes += ClassBytes(sizeClass);
            return;
        }
    }
    std::free(StartOf(block));
}

void CScrBlockPool::Release()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (std::vector<void*>& kept : m_free)
    {
        for (void* block : kept)
            std::free(StartOf(block));
        // Clearing keeps the reserved capacity, so Give still needs no allocation afterwards.
        kept.clear();
    }
    m_keptBytes = 0;
}

size_t CScrBlockPool::KeptBytes() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_keptBytes;
}

void CScrBlockPool::FailTakeAfter(uint32_t count)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_failCountdown = count;
}
