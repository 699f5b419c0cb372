/*
 * Builds the list from separately allocated nodes, which it owns and deletes. Insertions go
 * through Link and single removals through RemoveAt, and these two keep m_head, m_tail, the
 * neighbour pointers and m_count in step. A POSITION is a node's address, so it stays valid until
 * that node is removed, and null marks the end of a walk.
 */
#include "CStringList.h"

#include <stdexcept>

CStringList::~CStringList()
{
    RemoveAll();
}

// Splices a node between two neighbours; a null neighbour means that end of the list, so the head
// or tail pointer is set instead. On an empty list both are null and the new node becomes head and
// tail.
CStringList::Node* CStringList::Link(Node* prev, Node* next, LPCTSTR text)
{
    // The text is copied before the list is touched, so it may come from a node of this list.
    Node* node = new Node{next, prev, CString(text)};
    (prev ? prev->next : m_head) = node;
    (next ? next->prev : m_tail) = node;
    ++m_count;
    return node;
}

CString& CStringList::GetHead()
{
    if (!m_head)
        throw std::out_of_range("CStringList is empty");
    return m_head->data;
}

const CString& CStringList::GetHead() const
{
    return const_cast<CStringList*>(this)->GetHead();
}

CString& CStringList::GetTail()
{
    if (!m_tail)
        throw std::out_of_range("CStringList is empty");
    return m_tail->data;
}

const CString& CStringList::GetTail() const
{
    return const_cast<CStringList*>(this)->GetTail();
}

CString CStringList::RemoveHead()
{
    // GetHead throws on an empty list before anything is removed, and the copy outlives the node
    // that RemoveAt deletes.
    CString text = GetHead();
    RemoveAt(ToPos(m_head));
    return text;
}

CString CStringList::RemoveTail()
{
    CString text = GetTail();
    RemoveAt(ToPos(m_tail));
    return text;
}

POSITION CStringList::AddHead(LPCTSTR text)
{
    return ToPos(Link(nullptr, m_head, text));
}

POSITION CStringList::AddTail(LPCTSTR text)
{
    return ToPos(Link(m_tail, nullptr, text));
}

void CStringList::AddTail(const CStringList& other)
{
    for (Node* node = other.m_head; node; node = node->next)
        AddTail(node->data);
}

void CStringList::RemoveAll()
{
    while (m_head)
    {
        Node* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = nullptr;
    m_count = 0;
}

POSITION CStringList::GetHeadPosition() const
{
    return ToPos(m_head);
}

POSITION CStringList::GetTailPosition() const
{
    return ToPos(m_tail);
}

CString& CStringList::GetNext(POSITION& pos)
{
    // The position must not be null. It moves on before the text is returned, so a caller that
    // kept the old position can remove that node and continue.
    Node* node = ToNode(pos);
    pos = ToPos(node->next);
    return node->data;
}

const CString& CStringList::GetNext(POSITION& pos) const
{
    return const_cast<CStringList*>(this)->GetNext(pos);
}

CString& CStringList::GetPrev(POSITION& pos)
{
    Node* node = ToNode(pos);
    pos = ToPos(node->prev);
    return node->data;
}

const CString& CStringList::GetPrev(POSITION& pos) const
{
    return const_cast<CStringList*>(this)->GetPrev(pos);
}

CString& CStringList::GetAt(POSITION pos)
{
    return ToNode(pos)->data;
}

const CString& CStringList::GetAt(POSITION pos) const
{
    return ToNode(pos)->data;
}

void CStringList::SetAt(POSITION pos, LPCTSTR text)
{
    ToNode(pos)->data = text;
}

void CStringList::RemoveAt(POSITION pos)
{
    Node* node = ToNode(pos);
    (node->prev ? node->prev->next : m_head) = node->next;
    (node->next ? node->next->prev : m_tail) = node->prev;
    delete node;
    --m_count;
}

POSITION CStringList::InsertBefore(POSITION pos, LPCTSTR text)
{
    if (!pos)
        return AddHead(text);
    Node* next = ToNode(pos);
    return ToPos(Link(next->prev, next, text));
}

POSITION CStringList::InsertAfter(POSITION pos, LPCTSTR text)
{
    if (!pos)
        return AddTail(text);
    Node* prev = ToNode(pos);
    return ToPos(Link(prev, prev->next, text));
}

POSITION CStringList::Find(LPCTSTR text, POSITION startAfter) const
{
    // The search begins after startAfter, so passing the last hit finds the next one. Null text
    // matches an empty string, as Compare treats it.
    Node* node = startAfter ? ToNode(startAfter)->next : m_head;
    for (; node; node = node->next)
        if (node->data == text)
            return ToPos(node);
    return nullptr;
}

POSITION CStringList::FindIndex(INT_PTR index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    Node* node = m_head;
    while (index-- > 0)
        node = node->next;
    return ToPos(node);
}
