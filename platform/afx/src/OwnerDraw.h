#pragma once
// Hands the owner-draw messages that a parent reflects back to a control
// to the control's drawing virtuals.

#include <windows.h>

namespace afxui {

// WM_DRAWITEM only (buttons, statics).
template <class T>
bool ReflectDraw(T* pCtrl, UINT message, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return false;
    pCtrl->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return true;
}

// The four item messages of list boxes and combo boxes.
template <class T>
bool ReflectItems(T* pCtrl, UINT message, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        pCtrl->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        pCtrl->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        result = pCtrl->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case WM_DELETEITEM:
        pCtrl->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        return false;
    }
    if (pResult) *pResult = result;
    return true;
}

}  // namespace afxui
