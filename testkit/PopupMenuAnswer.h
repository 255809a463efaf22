#pragma once
// Answers the class library's pop-up menus (CMenu::TrackPopupMenu) in a
// test: while the object lives, every pop-up is "chosen" with the given
// command (0: dismissed) without showing, and the items it offered are
// kept for checks.  Header only: test programs that include it link the
// class library.

#include <vector>

#include "afx/Afx.h"

namespace testkit {

class PopupMenuAnswer {
public:
    explicit PopupMenuAnswer(UINT command) : m_command(command) { AfxSetPopupMenuHook(&Answer, this); }
    ~PopupMenuAnswer() { AfxSetPopupMenuHook(nullptr, nullptr); }
    PopupMenuAnswer(const PopupMenuAnswer&) = delete;
    PopupMenuAnswer& operator=(const PopupMenuAnswer&) = delete;

    void setCommand(UINT command) { m_command = command; }
    int shown() const { return m_shown; }
    // Command ids of the last menu shown (0 for separators, -1 for sub-menus).
    const std::vector<UINT>& lastItems() const { return m_items; }
    // State flags (MF_GRAYED, MF_CHECKED, ...) of a command in the last menu.
    UINT lastState(UINT command) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == command) return m_states[i];
        return (UINT)-1;
    }

private:
    static UINT AFX_CDECL Answer(HMENU hMenu, UINT, void* pContext) {
        auto* self = static_cast<PopupMenuAnswer*>(pContext);
        ++self->m_shown;
        self->m_items.clear();
        self->m_states.clear();
        for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; ++i) {
            self->m_items.push_back(::GetMenuItemID(hMenu, i));
            self->m_states.push_back(::GetMenuState(hMenu, i, MF_BYPOSITION));
        }
        return self->m_command;
    }

    UINT m_command;
    int m_shown = 0;
    std::vector<UINT> m_items;
    std::vector<UINT> m_states;
};

}  // namespace testkit
