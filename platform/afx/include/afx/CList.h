/*
 * Keeps a sequence whose elements are reached through POSITION values, which are node pointers
 * cast to an opaque type, so null stands for both an empty list and the end of a walk. Insertions
 * get a filled node from NewNode and then relink the neighbours or the end pointers. Removals
 * unlink the node first and finish in FreeNode, which puts it on a free list for the next
 * insertion. The blocks behind the nodes return to the heap only when the list is destroyed.
 */
#pragma once
// Doubly linked list addressed by POSITION.  Nodes are taken from blocks of
// nBlockSize nodes and never move while they are in the list.

#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/CException.h"
#include <new>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        // Constructed only while the node is in the list; on the free list it is raw memory and
        // only pNext has a meaning.
        TYPE data;
    };

public:
    explicit CList(INT_PTR nBlockSize = 10)
        : m_pNodeHead(nullptr), m_pNodeTail(nullptr), m_nCount(0), m_pNodeFree(nullptr),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CList() override {
        RemoveAll();
        // The blocks are raw memory, so this runs no element destructors; RemoveAll must have run
        // them before.
        for (void* p : m_blocks) ::operator delete(p);
    }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty: the end accessors and RemoveHead and RemoveTail follow the end
    // pointer without a test.
    TYPE& GetHead() { return m_pNodeHead->data; }
    const TYPE& GetHead() const { return m_pNodeHead->data; }
    TYPE& GetTail() { return m_pNodeTail->data; }
    const TYPE& GetTail() const { return m_pNodeTail->data; }

    TYPE RemoveHead() {
        CNode* pOld = m_pNodeHead;
        // Copied out before FreeNode destroys the element in the node.
        TYPE value = pOld->data;
        m_pNodeHead = pOld->pNext;
        // Removing the only element leaves no new head, so the tail has to become null as well.
        if (m_pNodeHead != nullptr) m_pNodeHead->pPrev = nullptr; else m_pNodeTail = nullptr;
        FreeNode(pOld);
        return value;
    }
    TYPE RemoveTail() {
        CNode* pOld = m_pNodeTail;
        TYPE value = pOld->data;
        m_pNodeTail = pOld->pPrev;
        if (m_pNodeTail != nullptr) m_pNodeTail->pNext = nullptr; else m_pNodeHead = nullptr;
        FreeNode(pOld);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) {
        CNode* p = NewNode(nullptr, m_pNodeHead, newElement);
        if (m_pNodeHead != nullptr) m_pNodeHead->pPrev = p; else m_pNodeTail = p;
        m_pNodeHead = p;
        return (POSITION)p;
    }
    POSITION AddTail(ARG_TYPE newElement) {
        CNode* p = NewNode(m_pNodeTail, nullptr, newElement);
        if (m_pNodeTail != nullptr) m_pNodeTail->pNext = p; else m_pNodeHead = p;
        m_pNodeTail = p;
        return (POSITION)p;
    }
    void AddHead(CList* pNewList) {
        // Walks the source from its tail so that its order survives: putting A, B before X adds B,
        // then A, and gives A, B, X.
        for (POSITION pos = pNewList->GetTailPosition(); pos != nullptr;) AddHead(pNewList->GetPrev(pos));
    }
    void AddTail(CList* pNewList) {
        for (POSITION pos = pNewList->GetHeadPosition(); pos != nullptr;) AddTail(pNewList->GetNext(pos));
    }
    void RemoveAll() {
        for (CNode* p = m_pNodeHead; p != nullptr;) {
            // Read before FreeNode, which reuses pNext to link the node into the free list.
            CNode* pNext = p->pNext;
            FreeNode(p);
            p = pNext;
        }
        m_pNodeHead = m_pNodeTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // Moves rPosition on before returning the current element, so a caller that saved the old
    // position can remove that element and continue the walk. rPosition must not be null.
    TYPE& GetNext(POSITION& rPosition) {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }
    TYPE& GetAt(POSITION position) { return ((CNode*)position)->data; }
    const TYPE& GetAt(POSITION position) const { return ((CNode*)position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { ((CNode*)pos)->data = newElement; }
    // The position is dead afterwards. The freed node is the first one handed out again, so a
    // stale POSITION may soon refer to a different element.
    void RemoveAt(POSITION position) {
        CNode* p = (CNode*)position;
        if (p == m_pNodeHead) m_pNodeHead = p->pNext; else p->pPrev->pNext = p->pNext;
        if (p == m_pNodeTail) m_pNodeTail = p->pPrev; else p->pNext->pPrev = p->pPrev;
        FreeNode(p);
    }
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        // Without a position the element goes to the head; InsertAfter sends it to the tail
        // instead.
        if (position == nullptr) return AddHead(newElement);
        CNode* pOld = (CNode*)position;
        CNode* p = NewNode(pOld->pPrev, pOld, newElement);
        if (pOld->pPrev != nullptr) pOld->pPrev->pNext = p; else m_pNodeHead = p;
        pOld->pPrev = p;
        return (POSITION)p;
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        if (position == nullptr) return AddTail(newElement);
        CNode* pOld = (CNode*)position;
        CNode* p = NewNode(pOld, pOld->pNext, newElement);
        if (pOld->pNext != nullptr) pOld->pNext->pPrev = p; else m_pNodeTail = p;
        pOld->pNext = p;
        return (POSITION)p;
    }
    // Position of the first element equal to searchValue after startAfter.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        // The search starts behind startAfter, so passing the last match back in finds the next
        // one and not the same one again.
        CNode* p = startAfter == nullptr ? m_pNodeHead : ((CNode*)startAfter)->pNext;
        for (; p != nullptr; p = p->pNext)
            if (p->data == searchValue) return (POSITION)p;
        return nullptr;
    }
    POSITION FindIndex(INT_PTR nIndex) const {
        // Bounds are checked here because the walk from the head has no null test; index 2 takes
        // two steps, so the cost grows with the index.
        if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
        CNode* p = m_pNodeHead;
        while (nIndex-- > 0) p = p->pNext;
        return (POSITION)p;
    }

protected:
    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value) {
        if (m_pNodeFree == nullptr) {
            CNode* pBlock = static_cast<CNode*>(::operator new(sizeof(CNode) * (size_t)m_nBlockSize, std::nothrow));
            if (pBlock == nullptr) AfxThrowMemoryException();
            m_blocks.push_back(pBlock);
            // Linked from the last node to the first, so that nodes are handed out in address
            // order: with 10 nodes, index 9 goes in first and index 0 ends up in front.
            for (INT_PTR i = m_nBlockSize - 1; i >= 0; i--) {
                pBlock[i].pNext = m_pNodeFree;
                m_pNodeFree = &pBlock[i];
            }
        }
        CNode* p = m_pNodeFree;
        CNode* pFreeNext = p->pNext;
        ::new ((void*)&p->data) TYPE(value);
        // Taken off the free list only once the element has been constructed, so a throwing copy
        // constructor leaves the free list and the count as they were.
        m_pNodeFree = pFreeNext;
        p->pPrev = pPrev;
        p->pNext = pNext;
        m_nCount++;
        return p;
    }
    void FreeNode(CNode* p) {
        p->data.~TYPE();
        p->pNext = m_pNodeFree;
        m_pNodeFree = p;
        m_nCount--;
    }

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    INT_PTR m_nCount;
    CNode* m_pNodeFree;
    INT_PTR m_nBlockSize;
    std::vector<void*> m_blocks;
};

class CPtrList : public CList<void*, void*> {
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};
class CObList : public CList<CObject*, CObject*> {
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};
// Elements are held as CString but passed as LPCTSTR. The using lines keep the inherited
// overloads, among them the ones that add a whole list, from being hidden by the two CString
// forms.
class CStringList : public CList<CString, LPCTSTR> {
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, LPCTSTR>(nBlockSize) {}
    using CList<CString, LPCTSTR>::AddHead;
    using CList<CString, LPCTSTR>::AddTail;
    POSITION AddHead(const CString& s) { return CList<CString, LPCTSTR>::AddHead((LPCTSTR)s); }
    POSITION AddTail(const CString& s) { return CList<CString, LPCTSTR>::AddTail((LPCTSTR)s); }
};

// Adds casts around a pointer list and no storage of its own. The reference casts reinterpret the
// stored pointer without adjusting it, so TYPE must be a pointer with the same value as the base
// list's pointer. Methods not redeclared here, such as Find, still use the base type.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    POSITION AddHead(TYPE p) { return BASE_CLASS::AddHead(p); }
    POSITION AddTail(TYPE p) { return BASE_CLASS::AddTail(p); }
};
