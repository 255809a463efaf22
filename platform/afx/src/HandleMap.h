#pragma once
// Maps system handles to the objects that own them.  Objects register
// themselves when they take a handle; FromHandle of a handle nobody owns
// gives the library's temporary wrapper (freed at the thread's idle time).

#include <map>
#include <mutex>

#include "afx/AfxTempMap.h"

namespace afxui {

template <class T, class H, H T::*Member>
class HandleMap {
public:
    explicit HandleMap(const CRuntimeClass* pClass) : m_pClass(pClass) {}
    // The object takes the handle; FALSE when either is missing or the
    // object already holds one.
    BOOL Attach(T* p, H h) {
        if (!h || p->*Member) return FALSE;
        p->*Member = h;
        std::lock_guard<std::mutex> lock(m_lock);
        m_owned[h] = p;
        return TRUE;
    }
    // The object lets its handle go (without destroying it) and returns it.
    H Detach(T* p) {
        H h = p->*Member;
        p->*Member = NULL;
        if (h) {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_owned.find(h);
            if (it != m_owned.end() && it->second == p) m_owned.erase(it);
        }
        return h;
    }
    T* FromHandle(H h) {
        if (!h) return nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_owned.find(h);
            if (it != m_owned.end()) return it->second;
        }
        CObject* temp = AfxLookupTempObject(m_pClass, (HANDLE)h);
        if (temp) return static_cast<T*>(temp);
        T* wrapper = new T;
        wrapper->*Member = h;
        AfxAddTempObject(m_pClass, (HANDLE)h, wrapper,
                         [](CObject* o) { static_cast<T*>(o)->*Member = nullptr; });
        return wrapper;
    }

private:
    const CRuntimeClass* m_pClass;
    std::mutex m_lock;
    std::map<H, T*> m_owned;
};

}  // namespace afxui
