/*
 * Digests notification records, turns result codes into words and checks that a disc is ready.
 * Texts come from loadEngineText and are used both for the error box and for callers who want the
 * bare string. The notification filter keeps state between calls, which ResetLastDispTime resets.
 * No recorder letter is kept: AcceptDisc chooses one anew on each call.
 */
#include "hostapi/BurnEngine.h"

#include <cstdio>
#include <string>

#include "Drive.h"
#include "hostapi/ActiveRecorder.h"
#include "hostapi/EngineTexts.h"

namespace txengine {

namespace {
const char kErrorCaption[] = "Recording engine";
// GetRCString passes this length on without being told the real size, so its callers must provide
// a buffer of at least 260 characters.
const int kTextChars = 260;
}  // namespace

HRESULT STDMETHODCALLTYPE BurnEngine::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IBurnEngineStatus>(this, riid, IID_IBurnEngineStatus, ppv);
}

BOOL STDMETHODCALLTYPE BurnEngine::NotifyFilter(_cbnotify_tag* record) {
    BOOL taken = m_filter.digest(record) ? TRUE : FALSE;
    // Progress records are digested like the others but not logged. The null test is needed
    // because the filter receives the pointer unchecked.
    if (record && record->nKind != BURN_NOTIFY_PROGRESS) {
        char detail[32];
        std::snprintf(detail, sizeof detail, "%d %ld -> %d", record->nKind, record->lValue, taken);
        m_world->log(0, "NotifyFilter", detail, S_OK);
    }
    return taken;
}

std::string errorBoxText(long code, const char* text) {
    char message[kTextChars];
    if (!loadEngineText((DWORD)code, message, sizeof message)) {
        // A code the engine has no words for is shown as it stands.
        loadEngineText(kGeneralErrorText, message, sizeof message);
    }
    char number[32];
    // The unsigned cast prints failure codes, which are negative as long, in eight digits: E_FAIL
    // appears as 0x80004005.
    std::snprintf(number, sizeof number, "Code: 0x%08lX", (unsigned long)code);
    std::string box = std::string(message) + "\n\n" + number;
    if (text && *text) box += std::string("\n\n") + text;
    return box;
}

HRESULT STDMETHODCALLTYPE BurnEngine::ShowErrorCode(HWND owner, long code, const char* text) {
    std::string box = errorBoxText(code, text);
    // MessageBoxA returns 0 when it fails, and GetLastError is read before another call can
    // replace the error.
    HRESULT hr = MessageBoxA(owner, box.c_str(), kErrorCaption, MB_OK | MB_ICONEXCLAMATION)
                     ? S_OK
                     : HRESULT_FROM_WIN32(GetLastError());
    char detail[16];
    std::snprintf(detail, sizeof detail, "0x%08lX", (unsigned long)code);
    m_world->log(0, "ShowErrorCode", detail, hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE BurnEngine::GetRCString(DWORD code, char* buffer) {
    if (!buffer) return E_POINTER;
    HRESULT hr = loadEngineText(code, buffer, kTextChars) ? S_OK : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    m_world->log(0, "GetRCString", std::to_string(code), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE BurnEngine::ResetLastDispTime() {
    m_filter.resetDisplayTime();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BurnEngine::AcceptDisc(int) {
    char letter = 0;
    {
        // The session is closed before Drive reads the recorder.
        WorldSession session(*m_world);
        letter = startingLetter(session);
    }
    HRESULT hr = ENGINE_E_NOT_BOUND;
    if (letter) {
        Drive drive(m_world, letter);
        RecorderState r;
        hr = drive.read(&r);
        // A missing disc is reported ahead of any fault set for this call.
        if (SUCCEEDED(hr) && !r.hasDisc()) hr = ENGINE_E_NO_MEDIUM;
        if (SUCCEEDED(hr)) hr = drive.fault("AcceptDisc");
    }
    m_world->log(letter, "AcceptDisc", "", hr);
    return hr;
}

}  // namespace txengine
