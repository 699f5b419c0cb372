// The framework's doubly linked list of strings, walked with POSITION cookies.
#pragma once

#include "CObject.h"
#include "CString.h"

// Hands out references to the strings inside its nodes, and POSITION values that are the node
// addresses themselves. A walk starts at GetHeadPosition or GetTailPosition and passes its
// POSITION to GetNext or GetPrev until it becomes null. Removing a node ends the life of its
// references and POSITION, while those of other nodes stay valid.
class CStringList : public CObject
{
public:
    CStringList() = default;
    // Nodes are owned through raw pointers, so a member-by-member copy would make two lists delete
    // the same nodes.
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    ~CStringList() override;

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    CString& GetHead();
    const CString& GetHead() const;
    CString& GetTail();
    const CString& GetTail() const;
    CString RemoveHead();
    CString RemoveTail();
    POSITION AddHead(LPCTSTR text);
    POSITION AddTail(LPCTSTR text);
    void AddTail(const CStringList& other);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    CString& GetNext(POSITION& pos);
    const CString& GetNext(POSITION& pos) const;
    CString& GetPrev(POSITION& pos);
    const CString& GetPrev(POSITION& pos) const;
    CString& GetAt(POSITION pos);
    const CString& GetAt(POSITION pos) const;
    void SetAt(POSITION pos, LPCTSTR text);
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, LPCTSTR text);
    POSITION InsertAfter(POSITION pos, LPCTSTR text);
    POSITION Find(LPCTSTR text, POSITION startAfter = nullptr) const;
    POSITION FindIndex(INT_PTR index) const;

private:
    struct Node
    {
        // Link fills a node by position, so these members must stay in the order next, prev, data.
        Node* next;
        Node* prev;
        CString data;
    };
    static Node* ToNode(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    static POSITION ToPos(Node* node) { return reinterpret_cast<POSITION>(node); }
    Node* Link(Node* prev, Node* next, LPCTSTR text);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};
