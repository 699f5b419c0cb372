#include "ScrBlockPool.h"

#include <cstdlib>

namespace {
constexpr int kSmallestClassBits = 5;
// Free blocks one class keeps: enough for four writers at once.
constexpr size_t kKeptPerClass = 16;
// The class of blocks too large to keep; they go straight back to the heap.
constexpr uint32_t kUnpooled = 0xFFFFFFFFu;

// Each block starts with its class, padded so the caller's bytes keep the
// heap's alignment.
struct alignas(std::max_align_t) BlockHeader
{
    uint32_t sizeClass;
};

size_t ClassBytes(uint32_t sizeClass)
{
    return size_t{1} << (sizeClass + kSmallestClassBits);
}

uint32_t ClassOf(size_t bytes, int classes)
{
    for (int sizeClass = 0; sizeClass < classes; ++sizeClass)
    {
        if (bytes <= ClassBytes(static_cast<uint32_t>(sizeClass)))
            return static_cast<uint32_t>(sizeClass);
    }
    return kUnpooled;
}

BlockHeader* HeaderOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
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
    const size_t payload = sizeClass == kUnpooled ? bytes : ClassBytes(sizeClass);
    if (payload > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + payload));
    if (!header)
        return nullptr;
    header->sizeClass = sizeClass;
    return header + 1;
}

void CScrBlockPool::Give(void* block)
{
    if (!block)
        return;
    BlockHeader* header = HeaderOf(block);
    const uint32_t sizeClass = header->sizeClass;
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
    std::free(header);
}

void CScrBlockPool::Release()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (std::vector<void*>& kept : m_free)
    {
        for (void* block : kept)
            std::free(HeaderOf(block));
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
