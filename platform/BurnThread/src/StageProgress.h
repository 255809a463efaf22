#pragma once
// Progress of a job made of stages: each stage has its share of the 100
// percent; a stage reports done/total and hears whether the user cancelled.
// StageSink hands a stage's percents from the engine's operations.

#include <engine/EngineInterfaces.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "BuildCore.h"

namespace btcore {

// Stages of a job, each with its share of the 100 percent.
class Stages {
public:
    Stages(CoreHooks& hooks) : m_hooks(hooks) {}
    void Add(int id, int weight) { m_stages.push_back({id, weight}); }
    // The percent range of a stage.
    void Range(int id, int* from, int* to) const {
        int total = 0, before = 0, own = 0;
        for (const auto& s : m_stages) total += s.second;
        for (const auto& s : m_stages) {
            if (s.first == id) {
                own = s.second;
                break;
            }
            before += s.second;
        }
        *from = total ? before * 100 / total : 0;
        *to = total ? (before + own) * 100 / total : 100;
    }
    // Reports done/total of a stage; true: cancelled.
    bool Report(int id, uint64_t done, uint64_t total) {
        int from, to;
        Range(id, &from, &to);
        const int percent = from + (int)(total ? (uint64_t)(to - from) * std::min(done, total) / total : 0);
        if (percent == m_last) return m_cancelled;
        m_last = percent;
        m_cancelled = m_hooks.Progress(percent) || m_cancelled;
        return m_cancelled;
    }
    bool Cancelled() const { return m_cancelled; }

private:
    CoreHooks& m_hooks;
    std::vector<std::pair<int, int>> m_stages;
    int m_last = -1;
    bool m_cancelled = false;
};

enum StageId { kConvert, kWrite, kImage, kRecord };

// The engine's progress sink of one stage.
class StageSink : public IEngineProgressEvents {
public:
    StageSink(Stages& stages, int id) : m_stages(stages), m_id(id) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEngineProgressEvents) ||
            IsEqualIID(iid, IID_IEngineProgressEvents2)) {
            *out = static_cast<IEngineProgressEvents*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatus(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) override {
        const bool stop = m_stages.Report(m_id, (uint64_t)std::max(0, std::min(100, percent)), 100);
        if (cancel) *cancel = stop ? TRUE : FALSE;
        return S_OK;
    }

private:
    Stages& m_stages;
    int m_id;
};

}  // namespace btcore
