// The framework's hash map. The bucket count is fixed when the table is first
// used (InitHashTable before the first insertion); an entry's bucket is
// HashKey(key) modulo that count, new entries are linked in at the head of
// their bucket, and iteration walks the buckets in ascending order, each from
// its head. Callers rely on that order, so it must not change.
#pragma once

#include <cstdint>
#include <vector>

#include "CObject.h"
#include "KfwTypes.h"

// Integral keys: the 32-bit value shifted right by four.
inline UINT HashKey(int key)
{
    return static_cast<UINT>(static_cast<std::uint32_t>(key) >> 4);
}
inline UINT HashKey(unsigned int key)
{
    return static_cast<UINT>(key >> 4);
}
inline UINT HashKey(long key)
{
    return static_cast<UINT>(static_cast<std::uint32_t>(key) >> 4);
}
inline UINT HashKey(unsigned long key)
{
    return static_cast<UINT>(static_cast<std::uint32_t>(key) >> 4);
}

// Strings: hash = hash * 33 + byte over the bytes of the text, from 0.
UINT HashKey(LPCTSTR key);

template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* element, const ARG_TYPE* key)
{
    return *element == *key;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject
{
public:
    explicit CMap(INT_PTR blockSize = 10) { (void)blockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    void InitHashTable(UINT hashSize)
    {
        if (m_count == 0 && hashSize > 0)
        {
            m_buckets.assign(hashSize, nullptr);
            m_hashSize = hashSize;
        }
    }
    UINT GetHashTableSize() const { return m_hashSize; }
    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const Assoc* assoc = Find(key);
        if (!assoc)
            return FALSE;
        value = assoc->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key)
    {
        if (Assoc* assoc = Find(key))
            return assoc->value;
        if (m_buckets.empty())
            m_buckets.assign(m_hashSize, nullptr);
        UINT bucket = HashKey(key) % m_hashSize;
        Assoc* assoc = new Assoc{m_buckets[bucket], bucket, KEY(key), VALUE()};
        m_buckets[bucket] = assoc;
        ++m_count;
        return assoc->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty())
            return FALSE;
        Assoc** link = &m_buckets[HashKey(key) % m_hashSize];
        for (; *link; link = &(*link)->next)
        {
            if (CompareElements(&(*link)->key, &key))
            {
                Assoc* dead = *link;
                *link = dead->next;
                delete dead;
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (Assoc*& head : m_buckets)
        {
            while (head)
            {
                Assoc* next = head->next;
                delete head;
                head = next;
            }
        }
        m_count = 0;
    }

    POSITION GetStartPosition() const { return m_count == 0 ? nullptr : ToPos(FirstFrom(0)); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        const Assoc* assoc = reinterpret_cast<const Assoc*>(pos);
        key = assoc->key;
        value = assoc->value;
        pos = ToPos(assoc->next ? assoc->next : FirstFrom(assoc->bucket + 1));
    }

private:
    struct Assoc
    {
        Assoc* next;
        UINT bucket;
        KEY key;
        VALUE value;
    };
    static POSITION ToPos(const Assoc* assoc) { return reinterpret_cast<POSITION>(const_cast<Assoc*>(assoc)); }
    const Assoc* FirstFrom(UINT bucket) const
    {
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket])
                return m_buckets[bucket];
        return nullptr;
    }
    Assoc* Find(const ARG_KEY& key) const
    {
        if (m_buckets.empty())
            return nullptr;
        for (Assoc* assoc = m_buckets[HashKey(key) % m_hashSize]; assoc; assoc = assoc->next)
            if (CompareElements(&assoc->key, &key))
                return assoc;
        return nullptr;
    }

    std::vector<Assoc*> m_buckets;
    UINT m_hashSize = 17;
    INT_PTR m_count = 0;
};
