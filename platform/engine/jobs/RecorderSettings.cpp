// The recorder settings dialog (template IDD_RECORDER_SETTINGS of this
// module).

#include "RecorderSettings.h"

#include "ServiceClasses.h"
#include "resource.h"

#include <cstdio>
#include <string>

namespace jobs {

namespace {

// Fills the recorder dialog and hands the chosen speed back through the caller's index.
// ShowRecorderSettings keeps this record on its stack and passes its address to proc, which stores
// it in the dialog's user data for later messages. The speeds listed at initialization stay here,
// and a position in that list is what the caller receives. Cancel leaves the caller's index as it
// was.
struct DialogData {
    const Recorder* recorder;
    int* speed;
    std::vector<Speed> speeds;
};

// The separator goes before each name but the first: CD-R and DVD+R capabilities give "CD-R,
// DVD+R".
std::string writesText(DWORD caps) {
    static const struct {
        DWORD bit;
        const char* name;
    } kinds[] = {{ENGINE_CAP_WRITE_CDR, "CD-R"},         {ENGINE_CAP_WRITE_CDRW, "CD-RW"},
                 {ENGINE_CAP_WRITE_DVDR, "DVD-R"},       {ENGINE_CAP_WRITE_DVDRW, "DVD-RW"},
                 {ENGINE_CAP_WRITE_DVDPLUSR, "DVD+R"},   {ENGINE_CAP_WRITE_DVDPLUSRW, "DVD+RW"},
                 {ENGINE_CAP_WRITE_DL, "double layer"}, {ENGINE_CAP_WRITE_DVDRAM, "DVD-RAM"}};
    std::string out;
    for (const auto& k : kinds)
        if (caps & k.bit) out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out.empty() ? "nothing" : out;
}

const char* discText(int type) {
    // Indexed by disc type, so the order has to follow the JOB_DISC_ values. A type outside 0 to 9
    // gives an empty text.
    static const char* texts[] = {"No disc",  "A disc that cannot be written", "CD-R",  "CD-RW", "DVD-ROM",
                                  "DVD-R",    "DVD-RW",                        "DVD+R", "DVD+RW", "Double-layer DVD"};
    return type >= 0 && type <= 9 ? texts[type] : "";
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    // Still null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT, so d must not
    // be used outside the cases below.
    DialogData* d = reinterpret_cast<DialogData*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<DialogData*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, (LONG_PTR)d);
        const Recorder& r = *d->recorder;
        SetDlgItemTextA(dlg, IDC_REC_NAME, r.name.c_str());
        const char drive[3] = {r.letter, ':', 0};
        SetDlgItemTextA(dlg, IDC_REC_DRIVE, drive);
        SetDlgItemTextA(dlg, IDC_REC_WRITES, writesText(r.caps).c_str());
        char text[160];
        std::snprintf(text, sizeof text, "%lu KB", (unsigned long)BufferKB(r));
        SetDlgItemTextA(dlg, IDC_REC_BUFFER, text);
        // The comma appears only when both features are there: "buffer-underrun protection, test
        // write".
        std::snprintf(text, sizeof text, "%s%s%s", (r.caps & ENGINE_CAP_BURN_PROOF) ? "buffer-underrun protection" : "",
                      (r.caps & ENGINE_CAP_BURN_PROOF) && (r.caps & ENGINE_CAP_TEST_WRITE) ? ", " : "",
                      (r.caps & ENGINE_CAP_TEST_WRITE) ? "test write" : "");
        SetDlgItemTextA(dlg, IDC_REC_FEATURES, text[0] ? text : "none");
        // The disc is read once, while the dialog opens; a disc changed later is not shown.
        const DiscFacts disc = ReadDisc(r);
        if (disc.read)
            std::snprintf(text, sizeof text, "%s, %s: %d MB, %d MB free", discText(disc.type),
                          disc.state == JOB_STATE_BLANK ? "blank" : disc.state == JOB_STATE_APPENDABLE ? "appendable" : "closed",
                          disc.capacityMB, disc.roomMB);
        else
            std::snprintf(text, sizeof text, "%s", discText(JOB_DISC_NONE));
        SetDlgItemTextA(dlg, IDC_REC_DISC, text);
        ListSpeeds(r, &d->speeds);
        // The selected position is used as the speed index, so the box has to keep the order of
        // the list and must not sort it.
        for (const Speed& s : d->speeds) SendDlgItemMessageA(dlg, IDC_REC_SPEED, CB_ADDSTRING, 0, (LPARAM)s.text.c_str());
        // An index outside the list selects nothing.
        if (*d->speed >= 0 && *d->speed < (int)d->speeds.size())
            SendDlgItemMessageA(dlg, IDC_REC_SPEED, CB_SETCURSEL, *d->speed, 0);
        EnableWindow(GetDlgItem(dlg, IDC_REC_SPEED), !d->speeds.empty());
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            const int sel = (int)SendDlgItemMessageA(dlg, IDC_REC_SPEED, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 without a selection; the earlier speed is then kept.
            if (sel >= 0) *d->speed = sel;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

bool ShowRecorderSettings(HWND owner, const Recorder& recorder, int* speed) {
    DialogData d{&recorder, speed, {}};
    // The call is modal, so d outlives the dialog. OK and Cancel both end it with a positive value
    // and count as shown; 0 and -1 mean that it could not be opened.
    return DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(IDD_RECORDER_SETTINGS), owner, proc, (LPARAM)&d) > 0;
}

}  // namespace jobs
