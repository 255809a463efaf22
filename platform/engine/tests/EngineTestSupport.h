#pragma once
// Helpers of the engine's tests: engine objects made as a client makes them
// (CoCreateInstance after registration), a small owning pointer and a
// progress sink that records what the engine reports.

#include <engine/EngineInterfaces.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/EngineWorld.h"

namespace enginetest {

// Owns one reference.
template <class T>
class Ptr {
public:
    Ptr() = default;
    explicit Ptr(T* p) : m_p(p) {}
    ~Ptr() { reset(); }
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
    Ptr(Ptr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    Ptr& operator=(Ptr&& o) noexcept {
        if (this != &o) {
            reset();
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    T** out() {
        reset();
        return &m_p;
    }
    void reset() {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

template <class T>
Ptr<T> create(REFCLSID clsid, REFIID iid) {
    Ptr<T> p;
    EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, (void**)p.out()));
    return p;
}

template <class T>
Ptr<T> query(IUnknown* obj, REFIID iid) {
    Ptr<T> p;
    if (obj) obj->QueryInterface(iid, (void**)p.out());
    return p;
}

// The device object of the recorder with this letter, found through the
// device manager's names as the device-manager library does.
Ptr<IEngineDevice> deviceFor(char letter);
// The bound recorder client of a device.
Ptr<IEngineRecorderClient> clientFor(char letter);

// Runs the engine's probe program (TxEngineProbe) beside this test with
// arguments and answers its exit code; with process, starts it and hands
// over its handle instead of waiting.
DWORD runProbe(const std::string& args, HANDLE* process = nullptr);
// The same for another program of the engine beside this test.
DWORD runBeside(const char* program, const std::string& args, HANDLE* process = nullptr);

// Records the engine's progress reports; asks to cancel at cancelAt.
class ProgressSink : public IEngineProgressEvents2 {
public:
    explicit ProgressSink(int cancelAt = 0) : m_cancelAt(cancelAt) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatus(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) override;

    std::vector<int> percents;

private:
    int m_cancelAt;
};

// A world with the given recorders, written and made current.
class WorldTest : public ::testing::Test {
protected:
    testkit::EngineWorld world;
};

}  // namespace enginetest
