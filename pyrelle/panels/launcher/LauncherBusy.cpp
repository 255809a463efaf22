/*
 * Disables the launcher window for the object's lifetime and enables it again only if it was
 * enabled before, so nested holders work.
 */
#include "LauncherBusy.h"

CLauncherBusy::CLauncherBusy(CWnd* launcher)
    : m_hLauncher(launcher ? launcher->GetSafeHwnd() : nullptr), m_bWasEnabled(FALSE) {
    if (!m_hLauncher) return;
    m_bWasEnabled = ::IsWindowEnabled(m_hLauncher);
    if (m_bWasEnabled) ::EnableWindow(m_hLauncher, FALSE);
}

CLauncherBusy::~CLauncherBusy() {
    if (m_hLauncher && m_bWasEnabled && ::IsWindow(m_hLauncher)) ::EnableWindow(m_hLauncher, TRUE);
}
