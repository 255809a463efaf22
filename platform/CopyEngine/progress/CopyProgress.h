#pragma once
// The copier's own progress window (the shrinker's too): what it is doing,
// a bar and Cancel.
// It is the engine's progress sink too: each report updates the bar and
// lets the window answer the user, so the copy may run on the caller's
// user-interface thread.  The owner is disabled while the window is up.

#include <engine/EngineInterfaces.h>

namespace copyengine {

// Window class of the progress window.
extern const char kProgressClass[];

class CopyProgress : public IEngineProgressEvents {
public:
    explicit CopyProgress(HWND owner, const char* title = "Copying");
    ~CopyProgress();
    CopyProgress(const CopyProgress&) = delete;
    CopyProgress& operator=(const CopyProgress&) = delete;

    // The stage the next reports belong to.
    void SetStage(const char* text);
    bool Cancelled() const { return m_cancelled; }
    // Hides the window (and enables the owner) while the copier asks the user.
    void Hide();
    void Show();
    HWND Window() const { return m_window; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatus(int statusId) override;
    HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) override;

private:
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Pump();

    HWND m_owner;
    bool m_ownerWasEnabled;
    HWND m_window = nullptr;
    HWND m_text = nullptr;
    HWND m_bar = nullptr;
    HWND m_cancel = nullptr;
    bool m_cancelled = false;
};

}  // namespace copyengine
