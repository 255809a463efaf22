// Default command-line parsing: a file name opens it, the standard flags
// set their fields.

#include "afx/CCommandLineInfo.h"

// Turns command-line words into a startup request: ParseParam sorts them into flags and plain
// words, and ParseLast settles the command after the final one. Until a flag or file name changes
// it, the request is FileNew with the splash shown.
CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag) ParseParamFlag(pszParam);
    else ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

// Case is ignored, unknown flags are dropped, and the last flag that names a command wins.
void CCommandLineInfo::ParseParamFlag(LPCSTR pszParam) {
    if (lstrcmpi(pszParam, "pt") == 0) m_nShellCommand = FilePrintTo;
    else if (lstrcmpi(pszParam, "p") == 0) m_nShellCommand = FilePrint;
    else if (lstrcmpi(pszParam, "Unregister") == 0 || lstrcmpi(pszParam, "Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (lstrcmpi(pszParam, "Register") == 0 || lstrcmpi(pszParam, "Regserver") == 0)
        m_nShellCommand = AppRegister;
    else if (lstrcmpi(pszParam, "dde") == 0) m_nShellCommand = FileDDE;
    else if (lstrcmpi(pszParam, "Embedding") == 0) m_bRunEmbedded = TRUE;
    else if (lstrcmpi(pszParam, "Automation") == 0) m_bRunAutomated = TRUE;
    else if (lstrcmpi(pszParam, "nologo") == 0) m_bShowSplash = FALSE;
}

// Position decides the meaning: after "pt", the words a, b, c, d become file, printer, driver and
// port. Without "pt" before them, words after the file name are dropped.
void CCommandLineInfo::ParseParamNotFlag(LPCTSTR pszParam) {
    if (m_strFileName.IsEmpty()) m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
    if (!bLast) return;
    // A file name alone means open; with "p" the command stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    if (m_bRunEmbedded || m_bRunAutomated) m_bShowSplash = FALSE;
}
