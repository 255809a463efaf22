/*
 * Keeps elements in one heap block that is larger than needed, so that repeated adding does not
 * reallocate each time. Between calls, slots 0 to m_nSize - 1 hold constructed objects and the
 * slots from there to m_nMaxSize are raw memory, which is why the code pairs placement new with
 * explicit destructor calls. Growing calls end in SetSize, which picks the new capacity and has
 * Reserve move the elements to a bigger block. Pointers and references to elements are therefore
 * good only until the next call that changes the size. The classes at the end fix the element type
 * or add typed pointers.
 */
#pragma once
// Growable array.  With the default growth (-1) the array grows by an
// eighth of its size, at least 4 and at most 1024 elements; new elements
// are zero-filled and then constructed.

#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/CException.h"
#include <new>
#include <string.h>
#include <utility>

// ARG_TYPE is how a new element is passed in, which need not be a reference to TYPE: it has to be
// assignable to a TYPE, and a TYPE must be constructible from it.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(-1) {}
    ~CArray() override { RemoveAll(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Gives -1 for an empty array, so a loop up to and including this index runs zero times.
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    // The index is not checked here or in the other direct accessors; the caller keeps it within 0
    // to m_nSize - 1. SetAtGrow is the call that accepts an index past the end.
    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[nIndex]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[nIndex]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[nIndex]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[nIndex]; }
    // Null after RemoveAll, but an array emptied through RemoveAt keeps its block, so test GetSize
    // rather than this pointer for emptiness.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    INT_PTR Add(ARG_TYPE newElement) {
        INT_PTR nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    const TYPE& operator[](INT_PTR nIndex) const { return m_pData[nIndex]; }
    TYPE& operator[](INT_PTR nIndex) { return m_pData[nIndex]; }

    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

protected:
    TYPE* m_pData;
    INT_PTR m_nSize;
    INT_PTR m_nMaxSize;
    // Zero or less selects the one-eighth rule in SetSize; a positive value is the fixed number of
    // extra slots per growth.
    INT_PTR m_nGrowBy;

private:
    static void ConstructElements(TYPE* p, INT_PTR n) {
        // Placement new without parentheses leaves plain types such as BYTE or a pointer
        // uninitialised, so their zero value comes from this memset.
        memset((void*)p, 0, (size_t)n * sizeof(TYPE));
        for (INT_PTR i = 0; i < n; i++) ::new ((void*)(p + i)) TYPE;
    }
    static void DestructElements(TYPE* p, INT_PTR n) {
        for (INT_PTR i = 0; i < n; i++) (p + i)->~TYPE();
    }
    // Moves n elements from src to the uninitialised memory dst (which may
    // overlap src) and leaves src uninitialised.
    static void RelocateElements(TYPE* dst, TYPE* src, INT_PTR n) {
        // Direction matters when the ranges overlap. Moving down, the lowest element goes first,
        // so each target slot has already been vacated; moving up, the highest goes first for the
        // same reason. Equal addresses need no work.
        if (dst < src) {
            for (INT_PTR i = 0; i < n; i++) {
                ::new ((void*)(dst + i)) TYPE(std::move(src[i]));
                src[i].~TYPE();
            }
        } else if (dst > src) {
            for (INT_PTR i = n - 1; i >= 0; i--) {
                ::new ((void*)(dst + i)) TYPE(std::move(src[i]));
                src[i].~TYPE();
            }
        }
    }
    void Reserve(INT_PTR nNewMax);
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reserve(INT_PTR nNewMax) {
    // Never shrinks; FreeExtra and SetSize(0) are the ways to give memory back.
    if (nNewMax <= m_nMaxSize) return;
    // Keeps the byte count below from wrapping around, which would yield a block too small for the
    // elements.
    if ((size_t)nNewMax > ((size_t)-1) / sizeof(TYPE)) AfxThrowMemoryException();
    // The nothrow form returns null, so failure is reported through the library's own exception
    // instead of std::bad_alloc. The old block is still untouched at this point.
    TYPE* pNew = static_cast<TYPE*>(::operator new((size_t)nNewMax * sizeof(TYPE), std::nothrow));
    if (pNew == nullptr) AfxThrowMemoryException();
    if (m_pData != nullptr) {
        for (INT_PTR i = 0; i < m_nSize; i++) {
            ::new ((void*)(pNew + i)) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        ::operator delete(m_pData);
    }
    m_pData = pNew;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
    if (nNewSize < 0) AfxThrowInvalidArgException();
    // A negative nGrowBy, as the internal calls pass, keeps the present setting; 0 goes back to
    // the one-eighth rule.
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    // Size zero releases the block as well as the elements, so the next growth starts from a null
    // m_pData.
    if (nNewSize == 0) {
        if (m_pData != nullptr) {
            DestructElements(m_pData, m_nSize);
            ::operator delete(m_pData);
            m_pData = nullptr;
        }
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (nNewSize > m_nMaxSize) {
        INT_PTR nGrow = m_nGrowBy;
        if (nGrow <= 0) {
            nGrow = m_nSize / 8;
            nGrow = nGrow < 4 ? 4 : (nGrow > 1024 ? 1024 : nGrow);
        }
        // The first allocation is exact, later ones add slack. Adding one by one to an empty array
        // gives capacity 1, then 5 (1 / 8 is 0, raised to 4). With 100 elements in 100 slots, the
        // next Add grows by 12 to 112.
        INT_PTR nNewMax = m_pData == nullptr ? nNewSize
                        : (nNewSize < m_nMaxSize + nGrow ? m_nMaxSize + nGrow : nNewSize);
        Reserve(nNewMax);
    }
    if (nNewSize > m_nSize)
        ConstructElements(m_pData + m_nSize, nNewSize - m_nSize);
    else if (nNewSize < m_nSize)
        DestructElements(m_pData + nNewSize, m_nSize - nNewSize);
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
    // Also covers an array that never allocated, where both counts are 0.
    if (m_nSize == m_nMaxSize) return;
    TYPE* pNew = nullptr;
    if (m_nSize != 0) {
        pNew = static_cast<TYPE*>(::operator new((size_t)m_nSize * sizeof(TYPE), std::nothrow));
        // Allocation comes before any element is moved, so the array is unchanged if this throws.
        if (pNew == nullptr) AfxThrowMemoryException();
        for (INT_PTR i = 0; i < m_nSize; i++) {
            ::new ((void*)(pNew + i)) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
    }
    ::operator delete(m_pData);
    m_pData = pNew;
    m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
        // The argument may refer to an element of this array.
        TYPE temp(newElement);
        // An index past the end also creates the slots between: setting index 5 in an array of 2
        // leaves 2 to 4 zero-filled and default-constructed.
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(temp);
    } else {
        m_pData[nIndex] = newElement;
    }
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
    INT_PTR nOldSize = m_nSize;
    // Appending to itself needs a separate copy because SetSize changes src.m_nSize too: with 3
    // elements the loop bound would become 6 and writes would run to index 8.
    if (this == &src) {
        CArray copy;
        copy.Copy(src);
        return Append(copy);
    }
    SetSize(m_nSize + src.m_nSize, -1);
    for (INT_PTR i = 0; i < src.m_nSize; i++) m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
    if (this == &src) return;
    // Sizing first means the loop assigns over constructed objects. An empty source releases this
    // array's block.
    SetSize(src.m_nSize, -1);
    for (INT_PTR i = 0; i < src.m_nSize; i++) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
    if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
    // Taken by value before anything moves, since newElement may refer to an element that the
    // resize or the shift relocates.
    TYPE temp(newElement);
    if (nIndex >= m_nSize) {
        // Inserting past the end pads the gap: index 5, count 2 on a size of 3 gives size 7, with
        // slots 3 and 4 default-constructed.
        SetSize(nIndex + nCount, -1);
    } else {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        // Drop the freshly made tail, shift the moved elements into place
        // and make new elements in the gap.
        DestructElements(m_pData + nOldSize, nCount);
        // Inserting 2 at index 1 of 5 elements: slots 5 and 6 were made raw above, elements 1 to 4
        // move to 3 to 6, and slots 1 and 2 are left raw for the construction that follows.
        RelocateElements(m_pData + nIndex + nCount, m_pData + nIndex, nOldSize - nIndex);
        ConstructElements(m_pData + nIndex, nCount);
    }
    for (INT_PTR i = 0; i < nCount; i++) m_pData[nIndex + i] = temp;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, CArray* pNewArray) {
    if (pNewArray == nullptr || pNewArray->GetSize() == 0) return;
    // The copy lets an array be inserted into itself, as the insertion below would otherwise alter
    // the source.
    CArray copy;
    copy.Copy(*pNewArray);
    // Opens the whole gap with one shift by filling it with the first element; the loop then
    // overwrites the filler with the real values.
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (INT_PTR i = 0; i < copy.GetSize(); i++) SetAt(nStartIndex + i, copy.GetAt(i));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0 || nIndex + nCount > m_nSize) AfxThrowInvalidArgException();
    INT_PTR nMoveCount = m_nSize - (nIndex + nCount);
    DestructElements(m_pData + nIndex, nCount);
    // Removing 2 at index 1 of 6 destroys 1 and 2 and moves 3 to 5 down to 1 to 3. Capacity stays
    // as it was, and a count of 0 moves nothing.
    RelocateElements(m_pData + nIndex, m_pData + nIndex + nCount, nMoveCount);
    m_nSize -= nCount;
}

// The array kinds of fixed element type.
class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
// Elements are passed as character pointers but stored as CString, so each stored string is built
// from the text up to its terminator.
class CStringArray : public CArray<CString, LPCTSTR> {
public:
    INT_PTR Add(LPCTSTR newElement) { return CArray<CString, LPCTSTR>::Add(newElement); }
    INT_PTR Add(const CString& newElement) { return CArray<CString, LPCTSTR>::Add(newElement); }
};

// An array of pointers of one type over one of the pointer arrays.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // Reinterprets the slot itself, so assigning through the result writes into the array. Over
    // CObArray this relies on the CObject part lying at the start of the pointed-to class.
    TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
    TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return (TYPE&)BASE_CLASS::operator[](nIndex); }
};
