#pragma once
// What the tests share as clients of TraceLog: a small owning pointer, the
// factory made through CoCreateInstance, and a recording sink.

#include <windows.h>

#include <string>
#include <vector>

#include "TraceLog.h"

namespace tracelog_test {

// Owns one reference.
template <class T>
class Ref {
public:
    Ref() = default;
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    T** out() {
        reset();
        return &m_p;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }
    void reset() {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

// A new TXXLogCObj, asked for its factory interface under iid.
HRESULT createFactory(Ref<ILogFactory>& factory, REFIID iid = IID_ILogFactory);

// Records every call a sink log makes, in order.
class RecordingSink : public ILogSink {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP Reset() override;
    STDMETHODIMP Output(const char* text, int lineEnd) override;
    STDMETHODIMP Reserved1() override;
    STDMETHODIMP Reserved2() override;
    STDMETHODIMP Finish(int a, int b) override;

    // The pieces written since the last clear, joined, "\r\n" for a line end.
    std::string text() const;
    // "Reset", "Output(<text>|<flag>)", "Finish(a,b)", "Reserved".
    std::vector<std::string> calls;
    // Lives on the stack; the count shows the references others hold.
    LONG refs = 0;
    HRESULT outputResult = S_OK;
};

}  // namespace tracelog_test
