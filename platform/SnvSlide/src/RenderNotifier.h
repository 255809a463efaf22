#pragma once
// Carries a render's callbacks from its worker to the thread that started
// it: a hidden (message-only) window of that thread receives the worker's posted messages
// and calls the callback; the final one (done or failed) ends the window.

#include <SnvSlide.h>

class RenderNotifier {
public:
    // On the starting thread. `renderFlag` is written there before the
    // done callback.
    static RenderNotifier* Create(const SNVRENDER_CALLBACK* callback, int* renderFlag);
    // From any thread.
    void progress(int code, int percent);
    void finish(bool done);
    // No callback any more; the window still ends with the final message.
    void silence();
    // The creator's hold; the window holds the notifier until it ends.
    void release();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    SNVRENDER_CALLBACK m_callback = {};
    int* m_flag = nullptr;
    HWND m_window = nullptr;
    volatile LONG m_silent = 0;
    volatile LONG m_refs = 2;
    int m_lastValue = -1;
};
