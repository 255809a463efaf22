/*
 * Serves the state word and the volume label of the disc in the recorder that startingLetter
 * picks. The state calls share withRecorder, which finds, checks and saves the recorder inside one
 * world session. GetVolumeLabel holds a session only to pick the letter, then reads the disc's
 * content through Drive. Past their null checks, the calls log their result, failures included.
 */
#include "hostapi/DiscData.h"

#include <discfs/ImageReader.h>

#include <cstdio>
#include <cstring>

#include "Drive.h"
#include "LayoutDocument.h"
#include "hostapi/ActiveRecorder.h"

namespace txengine {

namespace {

const int kLabelChars = 260;

// The label of the last session of a disc holding an ISO 9660 tree.
HRESULT lastSessionLabel(const Drive& drive, const RecorderState& r, std::string* label) {
    label->clear();
    // A disc without an ISO 9660 tree is no failure: the label stays empty and the call succeeds.
    if (r.condition == DiscCondition::Blank || r.used == 0 || r.fileSystem.find("iso9660") == std::string::npos)
        return S_OK;
    discfs::FileBlockSource source;
    std::vector<uint32_t> sessions;
    std::wstring wide;
    HRESULT hr = source.open(toWide(drive.contentPath(r).c_str()));
    if (SUCCEEDED(hr)) hr = discfs::FindSessions(source, &sessions);
    if (SUCCEEDED(hr)) hr = discfs::ReadVolumeLabel(source, sessions.back(), &wide);
    if (FAILED(hr)) return engineResult(hr);
    *label = toAnsi(wide);
    return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE DiscData::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IBurnDiscData>(this, riid, IID_IBurnDiscData, ppv);
}

// The checks run in order: a recorder is chosen, it is present, no fault is taken for op. The new
// state is saved only when all three pass.
HRESULT DiscData::withRecorder(const char* op, bool change, DWORD* state, DWORD newState) {
    char letter = 0;
    HRESULT hr = S_OK;
    DWORD value = 0;
    {
        WorldSession session(*m_world);
        letter = startingLetter(session);
        RecorderState r;
        Fault f;
        if (!letter) hr = ENGINE_E_NOT_BOUND;
        else if (FAILED(hr = Drive(m_world, letter).findPresent(session, &r))) {
        } else if (session.takeFault(op, letter, &f)) {
            hr = f.hr;
        } else if (change) {
            r.dataState = newState;
            session.save(r);
        }
        // After a change this is the new state, so the log shows what was saved; a failure yields
        // 0, which GetDataState also hands to its caller.
        value = SUCCEEDED(hr) ? r.dataState : 0;
    }
    if (state) *state = value;
    char detail[16];
    std::snprintf(detail, sizeof detail, "0x%lX", (unsigned long)value);
    m_world->log(letter, op, detail, hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DiscData::GetDataState(DWORD* state) {
    if (!state) return E_POINTER;
    return withRecorder("GetDataState", false, state, 0);
}

HRESULT STDMETHODCALLTYPE DiscData::SetDataState(DWORD state) { return withRecorder("SetDataState", true, nullptr, state); }

HRESULT STDMETHODCALLTYPE DiscData::ResetData() { return withRecorder("ResetData", true, nullptr, 0); }

HRESULT STDMETHODCALLTYPE DiscData::GetVolumeLabel(char* label) {
    if (!label) return E_POINTER;
    label[0] = 0;
    char letter = 0;
    {
        WorldSession session(*m_world);
        letter = startingLetter(session);
    }
    HRESULT hr = ENGINE_E_NOT_BOUND;
    std::string text;
    if (letter) {
        Drive drive(m_world, letter);
        RecorderState r;
        hr = drive.readDisc(&r);
        if (SUCCEEDED(hr)) hr = drive.fault("GetVolumeLabel");
        if (SUCCEEDED(hr)) hr = lastSessionLabel(drive, r, &text);
    }
    // Writes at most 259 characters and the ending zero, so the caller's buffer must hold 260.
    if (SUCCEEDED(hr)) std::snprintf(label, kLabelChars, "%s", text.c_str());
    m_world->log(letter, "GetVolumeLabel", text, hr);
    return hr;
}

}  // namespace txengine
