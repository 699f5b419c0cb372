// The memory block checks against pages of known protections: whole blocks inside a page, blocks
// that run into a page the process may not use, free address space, and sizes that wrap.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "MemoryAccess.h"

namespace {

// Three pages reserved together: read-write, then the page the case names, then read-write.
class PageTriple
{
public:
    explicit PageTriple(DWORD middle)
    {
        SYSTEM_INFO info = {};
        ::GetSystemInfo(&info);
        m_page = info.dwPageSize;
        m_base = static_cast<BYTE*>(::VirtualAlloc(nullptr, 3 * m_page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (m_base == nullptr || !::VirtualProtect(m_base + m_page, m_page, middle, &old))
            ADD_FAILURE() << "cannot set the pages up";
    }
    ~PageTriple() { ::VirtualFree(m_base, 0, MEM_RELEASE); }
    PageTriple(const PageTriple&) = delete;
    PageTriple& operator=(const PageTriple&) = delete;

    BYTE* Middle() const { return m_base + m_page; }
    size_t Page() const { return m_page; }

private:
    size_t m_page = 0;
    BYTE* m_base = nullptr;
};

TEST(MemoryAccessTest, ABlockIsAllowedOnlyWhereEveryPageAllowsIt)
{
    const struct
    {
        const char* name;
        DWORD middle;
        bool readable;
        bool writable;
    } cases[] = {
        {"read-write", PAGE_READWRITE, true, true},
        {"read-only", PAGE_READONLY, true, false},
        {"no access", PAGE_NOACCESS, false, false},
        {"guard", PAGE_READWRITE | PAGE_GUARD, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PageTriple pages(c.middle);
        BYTE* middle = pages.Middle();
        const size_t page = pages.Page();
        // Inside the page, and across the page before and after it.
        EXPECT_EQ(c.readable, K_IsReadableMemory(middle + 16, 32));
        EXPECT_EQ(c.writable, K_IsWritableMemory(middle + 16, 32));
        EXPECT_EQ(c.readable, K_IsReadableMemory(middle - 8, 16));
        EXPECT_EQ(c.writable, K_IsWritableMemory(middle - 8, 16));
        EXPECT_EQ(c.readable, K_IsReadableMemory(middle + page - 8, 16));
        // The neighbours alone are always whole: up to the last byte before the middle page.
        EXPECT_TRUE(K_IsReadableMemory(middle - page, page));
        EXPECT_TRUE(K_IsWritableMemory(middle - page, page));
        // A block over all three pages is as good as its worst page.
        EXPECT_EQ(c.readable, K_IsReadableMemory(middle - page, 3 * page));
        EXPECT_EQ(c.writable, K_IsWritableMemory(middle - page, 3 * page));
    }
    // The guard page is still armed: the check did not touch it.
    PageTriple guarded(PAGE_READWRITE | PAGE_GUARD);
    EXPECT_FALSE(K_IsReadableMemory(guarded.Middle(), 1));
    MEMORY_BASIC_INFORMATION region = {};
    ASSERT_NE(0u, ::VirtualQuery(guarded.Middle(), &region, sizeof region));
    EXPECT_NE(0u, region.Protect & PAGE_GUARD);
}

TEST(MemoryAccessTest, FreeAddressesNullAndWrappingSizesAreRefusedAndAnEmptyBlockIsAllowed)
{
    BYTE* freed = static_cast<BYTE*>(::VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(nullptr, freed);
    ASSERT_TRUE(::VirtualFree(freed, 0, MEM_RELEASE));
    EXPECT_FALSE(K_IsReadableMemory(freed, 16));
    EXPECT_FALSE(K_IsWritableMemory(freed, 16));
    BYTE* reserved = static_cast<BYTE*>(::VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(nullptr, reserved);
    EXPECT_FALSE(K_IsReadableMemory(reserved, 16));
    ::VirtualFree(reserved, 0, MEM_RELEASE);

    EXPECT_FALSE(K_IsReadableMemory(nullptr, 4));
    EXPECT_FALSE(K_IsWritableMemory(nullptr, 4));
    BYTE block[16] = {};
    EXPECT_FALSE(K_IsReadableMemory(block, SIZE_MAX));
    EXPECT_FALSE(K_IsWritableMemory(block, SIZE_MAX - 4));
    EXPECT_TRUE(K_IsReadableMemory(block, 0));
    EXPECT_TRUE(K_IsReadableMemory(block, sizeof block));
    EXPECT_TRUE(K_IsWritableMemory(block, sizeof block));
}

} // namespace
