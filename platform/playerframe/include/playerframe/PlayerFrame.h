#pragma once
// The window of a player on a disc: the picture on black at the top (a DIB
// stretched into the area, or, without one, the player's notice in the
// middle, never a black screen), a strip with the notice below it, and a
// bar of buttons that stand for the player's keys.  A registered message
// answers the player's state field by field.

#include <windows.h>

#include <string>
#include <vector>

namespace playerframe {

struct FrameButton {
    int id;
    const char* text;
    UINT key;  // the key the button stands for
};

class PlayerFrame {
public:
    virtual ~PlayerFrame() = default;
    HWND hwnd() const { return m_hwnd; }
    // The player's keys, whichever of its windows has the focus; true
    // when the key was one of them.
    virtual bool key(UINT vk) = 0;
    // Runs the thread's messages until the window is closed, keys first.
    int run();

protected:
    struct Setup {
        const char* windowClass;
        std::string caption;
        int pictureWidth, pictureHeight;  // the client's picture area at the start
        const FrameButton* buttons;
        int buttonCount;
        int noticeId;                     // the notice strip's child id
        const char* stateMessage;         // registered; wParam the field
        int show;
    };
    // Makes the window, its buttons and its notice strip; false when it
    // cannot be made.  A button is a push button unless buttonStyle says
    // otherwise.
    bool createFrame(const Setup& setup);
    virtual DWORD buttonStyle(const FrameButton&) const { return BS_PUSHBUTTON; }
    // What the player does with its window's messages; the frame's own
    // come to handle() first, the rest go to DefWindowProc.
    virtual LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void tick() = 0;
    virtual void paint() = 0;
    virtual LRESULT state(WPARAM field) = 0;
    virtual void closing() {}
    // The area of the picture at an aspect (ax : ay), as large as the
    // window allows, centred above the strip.
    RECT pictureRect(int ax, int ay) const;
    // Paints the frame with the picture at v (or the notice there).
    void paintFrame(const RECT& v, const std::vector<BYTE>& picture);
    void setNotice(int kind, const std::string& text);
    int noticeKind() const { return m_noticeKind; }
    void setButtonText(int id, const char* text);
    void enableButtons(bool enable);

    HWND m_hwnd = nullptr;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void layout();

    Setup m_setup = {};
    HWND m_notice = nullptr;
    int m_noticeKind = 0;
    UINT m_stateMessage = 0;
};

}  // namespace playerframe
