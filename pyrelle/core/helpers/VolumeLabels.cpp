/*
 * Rewrites a label in place so that it fits the character set and length of a disc's volume
 * descriptor. The ISO path first maps the characters, then cuts by bytes, then by characters; the
 * wide path only cuts. Both store "_" when the text is empty.
 */
#include "VolumeLabels.h"

#include <string>
#include <vector>

void gfnNormalizeIsoLabel(CAnsiBuffer* label)
{
    if (!label)
        return;
    const unsigned char* in = (const unsigned char*)(label->Get() ? label->Get() : "");
    std::string out;
    size_t lastDot = std::string::npos;
    bool inRun = false;
    for (; *in; ++in) {
        unsigned char c = *in;
        // The second byte of a pair can look like a letter or a dot, so it is copied unmapped. The
        // test of in[1] keeps the loop from stepping over the terminator.
        if (IsDBCSLeadByte(c) && in[1]) {
            out += (char)c;
            out += (char)*++in;
            inRun = false;
        } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || c == '~' || c >= 128) {
            out += (char)c;
            inRun = false;
        } else if (c >= 'a' && c <= 'z') {
            out += (char)(c - 'a' + 'A');
            inRun = false;
        } else if (c == '.') {
            // Each new dot turns the one before it into "_", found by its index in the output:
            // "a.b  c.txt" becomes "A_B_C.TXT".
            if (lastDot != std::string::npos)
                out[lastDot] = '_';
            lastDot = out.size();
            out += '.';
            inRun = false;
        } else if (!inRun) {
            out += '_';
            inRun = true;
        }
    }
    if (out.empty())
        out = "_";
    label->Assign(out.c_str());
}

void gfnMakeIsoVolumeLabel(CAnsiBuffer* label, unsigned maxChars)
{
    if (!label)
        return;
    gfnNormalizeIsoLabel(label);
    std::string text = label->Get();
    if (text.size() > 32) {
        // Never split a double-byte pair: find where byte 32 falls.
        size_t cut = 0;
        // With 31 single bytes followed by a pair, the pair would end at 33, so the cut stays at
        // 31.
        while (cut < 32) {
            size_t step = IsDBCSLeadByte((BYTE)text[cut]) && cut + 1 < text.size() ? 2 : 1;
            if (cut + step > 32)
                break;
            cut += step;
        }
        text.resize(cut);
    }
    if (maxChars > 32)
        maxChars = 32;
    // maxChars counts characters, not bytes, so the text is shortened in its wide form and
    // converted back.
    int wlen = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(wlen > 0 ? wlen : 1);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), (int)wide.size());
    if (wcslen(wide.data()) > maxChars)
        wide[maxChars] = 0;
    int alen = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> ansi(alen > 0 ? alen : 1);
    WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, ansi.data(), (int)ansi.size(), nullptr, nullptr);
    label->Assign(ansi.data());
}

void gfnMakeWideVolumeLabel(CWideBuffer* label, unsigned maxChars)
{
    if (!label)
        return;
    // 63 characters of two bytes take the same 126 bytes as 126 characters of one byte.
    unsigned limit = label->IsAscii() ? 126 : 63;
    if (maxChars < limit)
        limit = maxChars;
    std::wstring text = label->Get() ? label->Get() : L"";
    if (text.size() > limit)
        text.resize(limit);
    if (text.empty())
        text = L"_";
    label->Assign(text.c_str());
}
