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
    void Add(H h, T* p) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_owned[h] = p;
    }
    void Remove(H h, T* p) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_owned.find(h);
        if (it != m_owned.end() && it->second == p) m_owned.erase(it);
    }
    T* FromHandle(H h) {
        if (!h) return nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_owned.find(h);
            if (it != m_owned.end()) return it->second;
        }
        return AfxTempObjectFromHandle<T, H>(h, Member);
    }

private:
    std::mutex m_lock;
    std::map<H, T*> m_owned;
};

}  // namespace afxui
