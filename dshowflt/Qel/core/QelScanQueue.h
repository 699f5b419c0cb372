// First-in first-out queue of (coefficient index, symbol) pairs for the breadth-first
// dominant pass. One pass queues each coefficient at most once, so a block's size bounds it.
#pragma once

#include "QelFormats.h"

#include <cstdint>

class QelScanQueue
{
public:
    struct Entry
    {
        uint32_t index;
        uint32_t symbol;
    };

    void Clear() { m_head = m_tail = 0; }
    bool Empty() const { return m_head == m_tail; }
    // A full queue drops the entry; a pass over a block never fills it.
    void Push(uint32_t index, uint32_t symbol)
    {
        if (m_tail < kQelMaxBlockSize)
            m_entries[m_tail++] = Entry{index, symbol};
    }
    Entry Pop() { return m_entries[m_head++]; }

private:
    Entry m_entries[kQelMaxBlockSize];
    uint32_t m_head = 0;
    uint32_t m_tail = 0;
};
