/*
 * Turns a disc image into a raw BIN file plus the CUE sheet that describes it. WriteBinCue opens
 * the image and hands the reader to Write, which goes through the tracks in order, streaming their
 * sectors to the BIN while it builds the sheet in memory. Two positions run side by side: where
 * the next sector lands in the file, and where the last track ended on the disc. Their bookkeeping
 * gives the index times and the gaps to fill. The sheet reaches the disk only after the BIN has
 * been closed without error.
 */
#include <discfs/BinCue.h>

#include <discfs/CdSectors.h>
#include <discfs/ImageFile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace discfs {

namespace {

// The first call measures and the second converts. Passing the length keeps the terminating zero
// out of the count, so the string holds text only.
std::string Utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &out[0], n, nullptr, nullptr);
    return out;
}

// Sectors as a CUE sheet counts them: mm:ss:ff at 75 a second.
std::string Msf(uint32_t sectors) {
    // For example, 12400 sectors give 02:45:25. Times count from the start of the BIN, without the
    // two seconds that disc addresses add.
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
    return text;
}

// A CD-Text line: the text in quotes, quotes inside it made single.
std::string TextLine(const char* indent, const char* key, std::string value) {
    for (char& c : value)
        if (c == '"') c = '\'';
    return std::string(indent) + key + " \"" + value + "\"\r\n";
}

// Owns one output file. The destructor closes the handle on early exits, while close() is called
// on success so that its error can be reported.
class Output {
public:
    ~Output() {
        if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    }
    HRESULT open(const std::wstring& path) {
        m_file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return m_file == INVALID_HANDLE_VALUE ? HRESULT_FROM_WIN32(GetLastError()) : S_OK;
    }
    HRESULT write(const void* data, size_t bytes) {
        DWORD written = 0;
        if (!WriteFile(m_file, data, (DWORD)bytes, &written, nullptr) || written != bytes)
            return HRESULT_FROM_WIN32(GetLastError());
        return S_OK;
    }
    HRESULT close() {
        const BOOL closed = CloseHandle(m_file);
        // Cleared even when closing failed, so the destructor does not close the same handle
        // twice.
        m_file = INVALID_HANDLE_VALUE;
        return closed ? S_OK : HRESULT_FROM_WIN32(GetLastError());
    }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

HRESULT Write(ImageFileReader& reader, const std::wstring& bin, const std::wstring& cue) {
    const ImageInfo& info = reader.info();
    if (info.tracks.empty()) return E_INVALIDARG;
    Output data;
    HRESULT hr = data.open(bin);
    if (FAILED(hr)) return hr;
    std::string sheet = "REM Disc image converted to BIN and CUE\r\n";
    // Catalog numbers and, below, ISRCs are written only at their full lengths of 13 and 12
    // characters; others are left out of the sheet.
    if (info.catalog.size() == 13) sheet += "CATALOG " + info.catalog + "\r\n";
    if (!info.performer.empty()) sheet += TextLine("", "PERFORMER", info.performer);
    if (!info.title.empty()) sheet += TextLine("", "TITLE", info.title);
    // Only the file name goes into the sheet, so the pair can be moved to another folder together.
    const size_t slash = bin.find_last_of(L"\\/");
    sheet += "FILE \"" + Utf8(slash == std::wstring::npos ? bin : bin.substr(slash + 1)) + "\" BINARY\r\n";

    // A CD's data goes in raw sectors, as the BIN files of CD tools hold
    // it; a DVD has no other sectors than its 2048-byte blocks.
    const bool dvd = (info.medium & 0x0FFF0000u) != 0;
    const uint32_t dataSize = dvd ? 2048 : kRawSectorBytes;
    std::vector<uint8_t> sector(kRawSectorBytes);
    // The last track tells whether there are several sessions, which relies on tracks being listed
    // in session order. Single-session sheets get no session remarks.
    const bool sessions = info.tracks.back().session > 1;
    uint32_t at = 0;        // sectors written to the bin so far
    uint32_t discEnd = 0;   // the disc block after the last track written
    uint32_t session = 0;
    std::vector<BYTE> buffer;
    const uint32_t step = 256;
    for (size_t i = 0; SUCCEEDED(hr) && i < info.tracks.size(); ++i) {
        const ImageTrack& t = info.tracks[i];
        const bool audio = t.kind == kTrackAudio;
        const uint32_t size = audio ? 2352 : dataSize;
        if (sessions && t.session != session) {
            session = t.session;
            char mark[32];
            std::snprintf(mark, sizeof mark, "REM SESSION %02u\r\n", session);
            sheet += mark;
        }
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02u %s\r\n", t.number,
                      audio                       ? "AUDIO"
                      : t.kind == kTrackMode2     ? "MODE2/2352"
                      : dvd                       ? "MODE1/2048"
                                                  : "MODE1/2352");
        sheet += line;
        if (!t.title.empty()) sheet += TextLine("    ", "TITLE", t.title);
        if (!t.performer.empty()) sheet += TextLine("    ", "PERFORMER", t.performer);
        if (t.isrc.size() == 12) sheet += "    ISRC " + t.isrc + "\r\n";
        // The disc's blocks between the last track and this one (the gap of
        // a new session) stay where they are: the track's pregap in the file.
        const uint32_t gap = t.start > discEnd ? t.start - discEnd : 0;
        // With track 1 at blocks 0 to 999 and track 2 starting at 12400, the gap is 11400 sectors:
        // INDEX 00 is 00:13:25 and INDEX 01 is 02:45:25.
        if (gap) {
            // Empty sectors of the track's own kind (silence for audio).
            sheet += "    INDEX 00 " + Msf(at) + "\r\n";
            for (uint32_t lba = discEnd; SUCCEEDED(hr) && lba < t.start; ++lba) {
                // The zeros are themselves the output for audio and DVD blocks; for CD data tracks
                // the sector builders then add sync, header and checksums for this disc address.
                std::fill(sector.begin(), sector.end(), 0);
                if (t.kind == kTrackMode2)
                    MakeMode2Sector(lba, {0, 0, kSubForm2, 0}, nullptr, sector.data());
                else if (!audio && !dvd)
                    MakeMode1Sector(lba, nullptr, sector.data());
                hr = data.write(sector.data(), size);
            }
            at += gap;
        } else if (t.pregap && audio && i > 0) {
            // PREGAP describes silence that is not stored in the file, so the file position does
            // not advance here, unlike in the gap case above.
            sheet += "    PREGAP " + Msf(t.pregap) + "\r\n";
        }
        sheet += "    INDEX 01 " + Msf(at) + "\r\n";
        // Sized anew for each track, since the sector size in the image can differ from one track
        // to the next.
        buffer.resize((size_t)step * t.sectorSize());
        for (uint32_t first = 0; SUCCEEDED(hr) && first < t.sectors; first += step) {
            // The last piece may be shorter: 600 sectors are read as 256, 256 and 88.
            const uint32_t count = std::min(step, t.sectors - first);
            hr = reader.readSectors(i, first, count, buffer.data());
            if (SUCCEEDED(hr) && size != t.sectorSize()) {
                for (uint32_t k = 0; SUCCEEDED(hr) && k < count; ++k) {
                    // The image holds bare 2048-byte blocks here, so each is wrapped into a raw
                    // sector. The address in its header is the disc block, not the position in the
                    // BIN.
                    MakeMode1Sector(t.start + first + k, buffer.data() + (size_t)k * 2048, sector.data());
                    hr = data.write(sector.data(), sector.size());
                }
            } else if (SUCCEEDED(hr)) {
                hr = data.write(buffer.data(), (size_t)count * size);
            }
        }
        at += t.sectors;
        // Taken from the track's own start rather than added up, so the next gap is measured in
        // disc blocks.
        discEnd = t.start + t.sectors;
    }
    if (SUCCEEDED(hr)) hr = data.close();
    if (SUCCEEDED(hr)) {
        Output text;
        hr = text.open(cue);
        if (SUCCEEDED(hr)) hr = text.write(sheet.data(), sheet.size());
        if (SUCCEEDED(hr)) hr = text.close();
    }
    return hr;
}

}  // namespace

HRESULT WriteBinCue(const std::wstring& image, const std::wstring& bin, const std::wstring& cue) {
    ImageFileReader reader;
    HRESULT hr = reader.open(image);
    if (SUCCEEDED(hr)) hr = Write(reader, bin, cue);
    if (FAILED(hr)) {
        // Write has returned by now and its Output objects have closed their handles; files opened
        // without sharing could not be deleted earlier.
        DeleteFileW(bin.c_str());
        DeleteFileW(cue.c_str());
    }
    return hr;
}

}  // namespace discfs
