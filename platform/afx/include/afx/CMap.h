/*
 * Maps keys to values through a table of singly linked chains, one per bucket. HashKey modulo the
 * table size picks the bucket, and the key's own comparison decides within the chain. The table is
 * allocated at the first insertion and does not grow, so a large map should get its size from
 * InitHashTable while still empty. Iteration visits the buckets in index order, which is unrelated
 * to the order of insertion.
 */
#pragma once
// Hash map with POSITION iteration.  Keys are hashed by HashKey, which has
// forms for integers, pointers and strings.

#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/CException.h"
#include <new>

template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key) {
    // Drops the low four bits, so the integer keys 0 to 15 all share one bucket.
    return (UINT)(((DWORD_PTR)key) >> 4);
}
template <>
inline UINT AFXAPI HashKey<LPCTSTR>(LPCTSTR key) {
    // Hashes the characters, not the address, so equal strings in different buffers meet. Each
    // step is hash * 33 + character: "AB" gives 65 * 33 + 66 = 2211, which is bucket 1 of 17. The
    // key must not be null.
    UINT nHash = 0;
    while (*key) nHash = (nHash << 5) + nHash + (BYTE)*key++;
    return nHash;
}
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key) {
    return HashKey<LPCTSTR>((LPCTSTR)key);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    struct CAssoc {
        CAssoc* pNext;
        // The bucket index, already reduced by the table size, not the full hash; GetNextAssoc
        // resumes its scan from it.
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    // The block size is accepted but has no effect, as associations are allocated one by one.
    explicit CMap(INT_PTR nBlockSize = 10)
        : m_pHashTable(nullptr), m_nHashTableSize(17), m_nCount(0) { UNUSED(nBlockSize); }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Leaves rValue untouched when the key is absent.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        UINT nHash;
        CAssoc* p = GetAssocAt(key, nHash);
        if (p == nullptr) return FALSE;
        rValue = p->value;
        return TRUE;
    }
    // Inserts a missing key with a value-initialized value (null or zero for pointers and
    // numbers), so use Lookup for a mere test. The reference stays valid until its key is removed,
    // because associations do not move.
    VALUE& operator[](ARG_KEY key) {
        UINT nHash;
        CAssoc* p = GetAssocAt(key, nHash);
        if (p == nullptr) {
            // Keeps the same size, so the nHash computed above still names the right bucket.
            if (m_pHashTable == nullptr) InitHashTable(m_nHashTableSize);
            p = new CAssoc{m_pHashTable[nHash], nHash, KEY(key), VALUE()};
            m_pHashTable[nHash] = p;
            m_nCount++;
        }
        return p->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key) {
        if (m_pHashTable == nullptr) return FALSE;
        UINT nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
        // pp points at the link that leads to the association, so the first in a chain is unlinked
        // in the same way as a later one.
        for (CAssoc** pp = &m_pHashTable[nHash]; *pp != nullptr; pp = &(*pp)->pNext) {
            if ((*pp)->key == key) {
                CAssoc* p = *pp;
                *pp = p->pNext;
                delete p;
                m_nCount--;
                return TRUE;
            }
        }
        return FALSE;
    }
    // Frees the table too but keeps its size for the next insertion. Objects behind pointer values
    // are not deleted.
    void RemoveAll() {
        if (m_pHashTable != nullptr) {
            for (UINT i = 0; i < m_nHashTableSize; i++) {
                for (CAssoc* p = m_pHashTable[i]; p != nullptr;) {
                    CAssoc* pNext = p->pNext;
                    delete p;
                    p = pNext;
                }
            }
            delete[] m_pHashTable;
            m_pHashTable = nullptr;
        }
        m_nCount = 0;
    }

    // Returns a marker instead of an association; GetNextAssoc looks for the first one when it
    // sees the marker.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        CAssoc* p = (CAssoc*)rNextPosition;
        if (rNextPosition == BEFORE_START_POSITION) {
            p = nullptr;
            for (UINT i = 0; i < m_nHashTableSize && p == nullptr; i++) p = m_pHashTable[i];
        }
        rKey = p->key;
        rValue = p->value;
        CAssoc* pNext = p->pNext;
        // At the end of a chain, goes on with the next filled bucket: after bucket 4 the scan
        // starts at 5. The successor is found before returning, so the caller may remove the key
        // just delivered, but not the one that follows.
        for (UINT i = p->nHashValue + 1; pNext == nullptr && i < m_nHashTableSize; i++) pNext = m_pHashTable[i];
        rNextPosition = (POSITION)pNext;
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
        // Ignored while the map holds elements, since their stored bucket indexes fit only the
        // current size.
        if (m_nCount != 0 || hashSize == 0) return;
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
        m_nHashTableSize = hashSize;
        if (bAllocNow) {
            m_pHashTable = new CAssoc*[hashSize];
            for (UINT i = 0; i < hashSize; i++) m_pHashTable[i] = nullptr;
        }
    }

protected:
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const {
        // Set even when there is no table yet, because operator[] uses it to insert after a miss.
        nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
        if (m_pHashTable == nullptr) return nullptr;
        for (CAssoc* p = m_pHashTable[nHash]; p != nullptr; p = p->pNext)
            if (p->key == key) return p;
        return nullptr;
    }

    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    INT_PTR m_nCount;

private:
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {};
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {};
