// The file information window: what the library knows of a file, label by
// label, in a small modal dialog made from a template in memory.
#include <windows.h>
#include <mmreg.h>
#include <stdio.h>

#include <string>
#include <utility>
#include <vector>

#include "Q32VIDEO.h"

namespace {

// Pairs of label and value, in the order they are shown.
typedef std::vector<std::pair<std::string, std::string>> Lines;

// Text beyond 255 characters is cut, so only short pieces go through here; the path does not.
std::string format(const char* f, ...) {
    char text[256];
    va_list args;
    va_start(args, f);
    vsnprintf(text, sizeof(text), f, args);
    va_end(args);
    return text;
}

// For WAV, MPEG audio and pictures the kind settles the text; the rest are told apart by their
// stream format.
std::string kindText(const MEDIA_FILE_INFO& i) {
    switch (i.dwKind) {
    case UVIDEO_KIND_WAV: return i.dwFormatTag == WAVE_FORMAT_PCM ? "WAV (PCM)" : format("WAV (format %lu)", i.dwFormatTag);
    case UVIDEO_KIND_MP3: return i.dwFormatTag == WAVE_FORMAT_MPEG ? "MPEG audio layer I or II" : "MPEG audio layer III";
    case UVIDEO_KIND_PICTURE: return "Picture";
    default: break;
    }
    switch (i.dwStreamFormat) {
    case UVIDEO_SF_MPEG1_SYSTEM: return "MPEG-1 system stream";
    case UVIDEO_SF_MPEG2_PROGRAM: return "MPEG-2 program stream";
    case UVIDEO_SF_MPEG1_VIDEO: return "MPEG-1 video stream";
    case UVIDEO_SF_MPEG2_VIDEO: return "MPEG-2 video stream";
    case UVIDEO_SF_DVD_VOB: return "DVD video object (VOB)";
    case UVIDEO_SF_AVI: return "AVI";
    default: return "Unknown";
    }
}

std::string audioText(DWORD format) {
    switch (format) {
    case UVIDEO_AUDIO_PCM: return "PCM";
    case UVIDEO_AUDIO_MPEG_L1: return "MPEG audio layer I";
    case UVIDEO_AUDIO_MPEG_L2: return "MPEG audio layer II";
    case UVIDEO_AUDIO_MPEG_L3: return "MPEG audio layer III";
    case UVIDEO_AUDIO_AC3: return "AC3";
    case UVIDEO_AUDIO_DTS: return "DTS";
    default: return "another codec";
    }
}

// Fractions of a second are cut off: 125.9 gives 2:05 and 3725 gives 1:02:05.
std::string lengthText(double seconds) {
    const unsigned long s = (unsigned long)seconds;
    return s >= 3600 ? format("%lu:%02lu:%02lu", s / 3600, s / 60 % 60, s % 60) : format("%lu:%02lu", s / 60, s % 60);
}

// Builds the lines from the fields that are set, so the window's height depends on the file.
Lines infoLines(const MEDIA_FILE_INFO& i) {
    Lines l;
    l.emplace_back("Kind:", kindText(i));
    if (i.wHasVideo) {
        std::string picture = format("%lu x %lu", i.dwWidth, i.dwHeight);
        if (i.dwAspectX && i.dwAspectY) picture += format(", shown %lu:%lu", i.dwAspectX, i.dwAspectY);
        if (i.dwFlags & UVIDEO_FLAG_TOP_FIELD_FIRST) picture += ", interlaced, top field first";
        else if (i.dwFlags & UVIDEO_FLAG_BOTTOM_FIELD_FIRST) picture += ", interlaced, bottom field first";
        l.emplace_back("Picture:", picture);
        if (i.dwKind != UVIDEO_KIND_PICTURE) {
            // The rate is in thousandths: 25000 means 25 frames/s, and 500 frames then last 0:20.
            // A rate of 0 gives a length of 0:00 instead of a division by zero.
            const double fps = i.dwFrameRate / 1000.0;
            l.emplace_back("Frames:", format("%lu at %.3g frames/s", i.dwFrameCount, fps));
            l.emplace_back("Length:", lengthText(fps > 0 ? i.dwFrameCount / fps : 0));
            std::string video = i.dwVideoCodec == UVIDEO_VCODEC_MPEG1   ? "MPEG-1"
                                : i.dwVideoCodec == UVIDEO_VCODEC_MPEG2 ? "MPEG-2"
                                                                        : "AVI codec";
            if (i.dwVideoBitRate) video += format(", %lu kbit/s", i.dwVideoBitRate / 1000);
            if (i.dwGopLength > 1) video += format(", groups of up to %lu pictures", i.dwGopLength);
            l.emplace_back("Video:", video);
        }
    }
    if (i.wHasAudio) {
        if (!i.wHasVideo) {
            // A missing rate counts as 1, since an infinite length could not be turned into whole
            // seconds.
            const DWORD rate = i.dwSampleRate ? i.dwSampleRate : 1;
            l.emplace_back("Length:", lengthText((double)i.dwSampleCount / rate));
        }
        // Without video the Kind line has already named the sound's format.
        std::string sound = i.wHasVideo ? audioText(i.dwAudioFormat) + ", " : std::string();
        sound += format("%lu Hz, %u channel%s, %u bits", i.dwSampleRate, i.wChannels, i.wChannels == 1 ? "" : "s",
                        i.wBitsPerSample);
        if (i.dwBitRate) sound += format(", %lu kbit/s", i.dwBitRate / 1000);
        l.emplace_back("Sound:", sound);
    } else if (i.dwAudioStreams) {
        l.emplace_back("Sound:", audioText(i.dwAudioFormat) + " (not played by this program)");
    }
    if (i.wHasVideo && i.dwAudioStreams > 1) l.emplace_back("Sound streams:", format("%lu", i.dwAudioStreams));
    if (i.wHasVideo && i.dwAverageBitRate) l.emplace_back("Bit rate:", format("%lu kbit/s", i.dwAverageBitRate / 1000));
    return l;
}

// A dialog template in memory: the header, then its items.
class DialogTemplate {
public:
    DialogTemplate(const char* title, short cx, short cy) {
        dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
        dword(0);
        // The place of the item count is kept as an index, because a pointer would dangle once the
        // vector grows.
        m_countAt = m_words.size();
        m_words.push_back(0);
        // The position can stay 0, as DS_CENTER places the dialog.
        for (short v : {(short)0, (short)0, cx, cy}) m_words.push_back((WORD)v);
        m_words.push_back(0);  // no menu
        m_words.push_back(0);  // the standard class
        text(title);
        // The font size and face follow the title only because DS_SETFONT is set; without that
        // style they would be taken for the first item.
        m_words.push_back(8);
        text("MS Shell Dlg");
    }
    // Appends one control and raises the count in the header. The order of the words is the layout
    // Windows expects of an item.
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const std::string& title) {
        if (m_words.size() % 2) m_words.push_back(0);  // items begin on a DWORD
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (short v : {x, y, cx, cy}) m_words.push_back((WORD)v);
        m_words.push_back(id);
        // 0xFFFF says that the class is given as an atom: 0x0080 is a button, 0x0082 a static
        // text.
        m_words.push_back(0xFFFF);
        m_words.push_back(atom);
        text(title.c_str());
        m_words.push_back(0);  // no creation data
        ++m_words[m_countAt];
    }
    // The pointer holds until the next item is added, which may move the words.
    const DLGTEMPLATE* get() const { return (const DLGTEMPLATE*)m_words.data(); }

private:
    // The low word goes first, as a DWORD lies in memory on Windows.
    void dword(DWORD v) {
        m_words.push_back(LOWORD(v));
        m_words.push_back(HIWORD(v));
    }
    void text(const char* s) {
        // With a length of -1 the count includes the final zero. If the conversion fails, a lone
        // zero is written, an empty string, and the fields after it keep their places.
        const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
        std::vector<WCHAR> w((size_t)(n > 0 ? n : 1), 0);
        if (n > 0) MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
        m_words.insert(m_words.end(), w.begin(), w.end());
    }
    std::vector<WORD> m_words;
    size_t m_countAt = 0;
};

// Escape and the close box arrive as IDCANCEL, so they end the dialog just as the button does.
INT_PTR CALLBACK infoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Finds the module that holds this very function, which in a DLL is the DLL and not the program.
// The reference count is left alone, so nothing has to be released.
HINSTANCE thisModule() {
    HMODULE m = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&thisModule, &m);
    return m;
}

}  // namespace

// Shows the window and returns once it is closed. Sizes are in dialog units.
void uVideoShowFileInfo(MEDIA_FILE_INFO* info, HWND hwndParent) {
    if (!info) return;
    const Lines lines = infoLines(*info);
    const short margin = 7, labelWidth = 56, valueWidth = 220, lineHeight = 11;
    const short width = margin * 3 + labelWidth + valueWidth;
    const short top = margin + 2 * lineHeight;
    // Five lines, for example, give 29 + 55 + 7 + 14 + 7 = 112: the part above the lines, the
    // lines, and the button between two margins.
    const short height = (short)(top + lines.size() * lineHeight + margin + 14 + margin);
    DialogTemplate t("File Information", width, height);
    // The file's name on a line of its own, its folder shortened to fit.
    t.item(SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX, margin, margin, (short)(width - 2 * margin), 9, 100, 0x0082,
           info->szPath);
    short y = top;
    WORD id = 101;
    for (const auto& line : lines) {
        // SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
        t.item(SS_LEFT | SS_NOPREFIX, margin, y, labelWidth, 9, id++, 0x0082, line.first);
        t.item(SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, (short)(margin * 2 + labelWidth), y, valueWidth, 9, id++, 0x0082,
               line.second);
        y = (short)(y + lineHeight);
    }
    // The button's id has to be IDOK, or infoProc would not close the dialog on it.
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, (short)(width - margin - 50), (short)(height - margin - 14), 50, 14, IDOK,
           0x0080, "OK");
    DialogBoxIndirectParamA(thisModule(), t.get(), hwndParent, infoProc, 0);
}
