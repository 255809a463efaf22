/*
 * Makes the volume label out of typed text, as an ISO 9660 label in mode 1 and otherwise as a wide
 * label converted to the ANSI code page.
 */
#include "VolumeLabelEdit.h"

#include "VolumeLabels.h"

CString CVolumeLabelEdit::Normalized(const char* text, int mode) {
    if (mode == 1) {
        CAnsiBuffer label;
        label.Assign(text);
        gfnMakeIsoVolumeLabel(&label, 16);
        return label.Get() ? label.Get() : "";
    }
    CWideBuffer label;
    label.AssignAnsi(text);
    gfnMakeWideVolumeLabel(&label, 16);
    char ansi[128] = "";
    // The length -1 converts the terminator too; a NULL label leaves the buffer empty.
    if (label.Get()) ::WideCharToMultiByte(CP_ACP, 0, label.Get(), -1, ansi, sizeof ansi, NULL, NULL);
    return ansi;
}

void CVolumeLabelEdit::NormalizeLabel(CString* typed, CString* result, BOOL setText) {
    CString text;
    GetWindowText(text);
    if (typed) *typed = text;
    const CString label = Normalized(text, m_nLabelMode);
    if (setText) SetWindowText(label);
    if (result) *result = label;
}
