// TxDvdWriter: builds an audio DVD through the engine's audio DVD writers,
// so that a script can check the result with standard DVD tools.  The exit
// code is the HRESULT; the last line printed is the seconds the build took.
//
//   TxDvdWriter folder|image <out> tracks <wav> [<wav> ...]
//       the track-list writer: one track per WAV file
//   TxDvdWriter folder|image <out> titles ntsc|pal loop|once <wav>[,<wav>...] ...
//       the menu writer: one title per argument, its WAV files served as one
//       stream (header, then the PCM of each file in turn)
//       a title argument "ac3=<file.ac3>=<seconds>,<seconds>..." is a title
//       prepared as AC3, with its tracks' whole seconds
//   TxDvdWriter render <out.ppm> titles ...
//       the first menu page of those records as the engine draws it
//
// <out> is the DVD folder or the image file.

#include <engine/AudioSourceInterfaces.h>
#include <engine/EngineInterfaces.h>

#include "../src/AudioDvdMenu.h"
#include "WavFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A title's audio as the menu writer reads it: a WAV header, then the PCM
// of each file in turn.
class WavStream : public IAudioStream {
public:
    explicit WavStream(std::vector<Wav> files) : m_files(std::move(files)) {
        for (const Wav& w : m_files) m_total += w.bytes;
        // The header's size fields are 32 bits wide, so the total is narrowed for them, while
        // m_total keeps the 64-bit sum that GetSize reports.
        unsigned long data = (unsigned long)m_total;
        // Only the two size fields depend on the files. The last four bytes have no initialiser
        // and so start as zero until the PCM length is copied in.
        unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                               1, 0, 2, 0, 0x80, 0xBB, 0, 0, 0, 0xEE, 2, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a'};
        memcpy(m_header, h, 44);
        // A RIFF size counts everything after its own first 8 bytes: the other 36 bytes of the
        // 44-byte header, plus the PCM. 1000 bytes of PCM give 1036.
        unsigned long riff = data + 36;
        memcpy(m_header + 4, &riff, 4);
        memcpy(m_header + 40, &data, 4);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IAudioStream)) return E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_ref; }
    // The count starts at 0, so the creator holds no reference and the first AddRef makes it 1.
    // Reaching 0 closes the file and sets the flag but does not delete the object, because main
    // still reads the flag afterwards.
    ULONG STDMETHODCALLTYPE Release() override {
        if (--m_ref > 0) return m_ref;
        released = true;
        closeCurrent();
        return 0;
    }
    // The size is that of the PCM alone, without the 44 header bytes that Read delivers first.
    HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) override {
        *bytes = m_total;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(DWORD low, DWORD) override {
        if (low > 44) return S_OK;
        m_pos = low;
        // The PCM starts again at the first file whatever the header offset is, so a seek to 44
        // skips the header and a seek to 0 replays it.
        m_file = 0;
        m_inFile = 0;
        closeCurrent();
        return S_OK;
    }
    // Fills the buffer across the header and file boundaries: a first read of 100 bytes gets the
    // 44 header bytes and 56 bytes of PCM. At the end of the last file it returns S_OK with a
    // short or zero count. On failure, count still holds what was copied before it.
    HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) override {
        char* p = (char*)buffer;
        *count = 0;
        while (length && m_pos < 44) {
            *p++ = (char)m_header[m_pos++];
            --length;
            ++*count;
        }
        while (length && m_file < m_files.size()) {
            const Wav& w = m_files[m_file];
            // This test comes before the open, so a file with no PCM is passed over without being
            // opened.
            if (m_inFile == w.bytes) {
                ++m_file;
                m_inFile = 0;
                closeCurrent();
                continue;
            }
            // Each file is opened once, at its first read, and read on from there.
            if (!m_open) {
                m_open = fopen(w.path.c_str(), "rb");
                if (!m_open) return E_FAIL;
                // The offset matters after a Close in mid-file: m_file and m_inFile survive it, so
                // the next read reopens the same file and resumes where it stopped.
                if (fseek(m_open, w.dataAt + (long)m_inFile, SEEK_SET)) return E_FAIL;
            }
            // Stops at the end of the PCM, so chunks that follow it in the WAV file never reach
            // the stream.
            unsigned long n = std::min<unsigned long>(length, w.bytes - m_inFile);
            n = (unsigned long)fread(p, 1, n, m_open);
            // Fewer bytes than asked for is fine, as the loop reads again. None at all means the
            // file ends before the PCM length it was listed with.
            if (!n) return E_FAIL;
            p += n;
            length -= n;
            m_inFile += n;
            *count += n;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Open() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close() override {
        closeCurrent();
        return S_OK;
    }
    bool released = false;

private:
    // Can be called repeatedly, with or without an open file, since the pointer is nulled each
    // time. The read position is left alone.
    void closeCurrent() {
        if (m_open) fclose(m_open);
        m_open = nullptr;
    }

    std::vector<Wav> m_files;
    unsigned long long m_total = 0;
    unsigned char m_header[44];
    // Counts header bytes only and stops at 44; from there m_file and m_inFile hold the position.
    DWORD m_pos = 0;
    size_t m_file = 0;
    unsigned long m_inFile = 0;
    FILE* m_open = nullptr;  // file m_file, positioned at m_inFile
    long m_ref = 0;
};

// Yields one more part than there are commas, so a string without a comma comes back whole and an
// empty string gives one empty part. A path that contains a comma cannot be passed this way.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t c; (c = s.find(',', at)) != std::string::npos; at = c + 1) out.push_back(s.substr(at, c - at));
    out.push_back(s.substr(at));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: TxDvdWriter folder|image <out> tracks <wav>... | titles ntsc|pal loop|once <wavs>...\n");
        return 2;
    }
    CoInitialize(nullptr);
    bool image = !strcmp(argv[1], "image");
    const char* out = argv[2];
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    LARGE_INTEGER t0, t1, freq;
    QueryPerformanceFrequency(&freq);
    HRESULT hr;
    if (!strcmp(argv[3], "tracks")) {
        // The pointers start null so that the releases at the end of the branch can run after a
        // failure at any step.
        IEngineAudioDvdWriter* writer = nullptr;
        IEngineTrackListHolder* holder = nullptr;
        IUnknown* list = nullptr;
        hr = CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_ALL, IID_IEngineAudioDvdWriter, (void**)&writer);
        if (SUCCEEDED(hr))
            hr = CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_ALL, IID_IEngineTrackListHolder, (void**)&holder);
        if (SUCCEEDED(hr)) hr = holder->GetTrackList(&list);
        IEngineTrackList* tl = nullptr;
        if (SUCCEEDED(hr)) hr = list->QueryInterface(IID_IEngineTrackList, (void**)&tl);
        for (int i = 4; SUCCEEDED(hr) && i < argc; ++i) {
            IUnknown* t = nullptr;
            IEngineTrack* track = nullptr;
            hr = tl->AddTrack(&t);
            if (SUCCEEDED(hr)) hr = t->QueryInterface(IID_IEngineTrack, (void**)&track);
            if (SUCCEEDED(hr)) hr = track->SetSourceFile(argv[i], 0, 0);
            if (track) track->Release();
            if (t) t->Release();
        }
        // Both counter reads stand outside the success test, because the elapsed time is printed
        // even when nothing was written. Preparing the track list is not part of the measured
        // time.
        QueryPerformanceCounter(&t0);
        if (SUCCEEDED(hr))
            hr = image ? writer->WriteImage(list, out, "AUDIO_DVD", temp, 0, 0, nullptr)
                       : writer->WriteFolder(list, out, temp, 0, 0, nullptr);
        QueryPerformanceCounter(&t1);
        if (tl) tl->Release();
        if (list) list->Release();
        if (holder) holder->Release();
        if (writer) writer->Release();
    } else {
        // The menu form needs at least one title at argv[6], and the vector below is sized by argc
        // - 6.
        if (argc < 7) return 2;
        std::vector<AUDIO_DVD_TITLE> titles(argc - 6);
        // Each title keeps a raw pointer into its own inner vector, so a track list must not
        // change size once pTracks is set.
        std::vector<std::vector<AUDIO_DVD_TRACK>> tracks(titles.size());
        std::vector<WavStream*> streams;
        hr = S_OK;
        std::vector<std::string> ac3Paths(titles.size());
        for (size_t i = 0; i < titles.size(); ++i) {
            const std::string arg = argv[6 + i];
            if (arg.compare(0, 4, "ac3=") == 0) {
                // For "ac3=a.ac3=180,200" the second equals sign is at 9, so the path is the 5
                // characters from 4, "a.ac3", and the tracks last 180 and 200 seconds. Without a
                // second equals sign the title has a path and no tracks.
                const size_t eq = arg.find('=', 4);
                ac3Paths[i] = arg.substr(4, eq == std::string::npos ? std::string::npos : eq - 4);
                const std::vector<std::string> seconds = eq == std::string::npos ? std::vector<std::string>() : split(arg.substr(eq + 1));
                tracks[i].resize(seconds.size());
                memset(tracks[i].data(), 0, tracks[i].size() * sizeof(AUDIO_DVD_TRACK));
                for (size_t k = 0; k < seconds.size(); ++k) {
                    snprintf(tracks[i][k].szTitle, 520, "Track %u of title %u", (unsigned)k + 1, (unsigned)i + 1);
                    tracks[i][k].dwSeconds = (DWORD)atoi(seconds[k].c_str());
                }
                memset(&titles[i], 0, sizeof titles[i]);
                titles[i].nTracks = (DWORD)seconds.size();
                titles[i].pTracks = tracks[i].data();
                // pStream stays null here: an AC3 title is given by its path, and it adds nothing
                // to the streams checked after the build.
                snprintf(titles[i].szPath, sizeof titles[i].szPath, "%s", ac3Paths[i].c_str());
                continue;
            }
            std::vector<Wav> files;
            for (const std::string& p : split(argv[6 + i])) {
                Wav w;
                // An unreadable file does not end the loop. The failed hr later keeps the menu
                // from being rendered or written.
                if (!readWav(p, &w)) hr = E_INVALIDARG;
                files.push_back(w);
            }
            tracks[i].resize(files.size());
            memset(tracks[i].data(), 0, tracks[i].size() * sizeof(AUDIO_DVD_TRACK));
            for (size_t k = 0; k < files.size(); ++k) {
                snprintf(tracks[i][k].szTitle, 520, "Track %u of title %u", (unsigned)k + 1, (unsigned)i + 1);
                // Four bytes make one stereo 16-bit sample frame, and the seconds are rounded up:
                // at 48000 Hz, 480004 bytes are 120001 frames, or 3 seconds. The inner test avoids
                // dividing by a rate of zero.
                tracks[i][k].dwSeconds = (DWORD)((files[k].bytes / 4 + files[k].rate - 1) / (files[k].rate ? files[k].rate : 1));
            }
            memset(&titles[i], 0, sizeof titles[i]);
            titles[i].nTracks = (DWORD)files.size();
            titles[i].pTracks = tracks[i].data();
            streams.push_back(new WavStream(files));
            titles[i].pStream = streams.back();
        }
        AUDIO_DVD_MENU menu;
        memset(&menu, 0, sizeof menu);
        menu.nTitles = (DWORD)titles.size();
        menu.pTitles = titles.data();
        strcpy(menu.szFontName, "Arial");
        menu.nFontSize = 28;
        menu.crTextForeNormal = 0xFFFFFF;
        menu.crTextBackNormal = 0x402010;
        menu.crTextForeHighlight = 0x00FFFF;
        menu.crTextBackHighlight = 0x800000;
        menu.crBackground = 0x402010;
        menu.nSafeAreaPercentage = 90;
        menu.nTextAlignment = 1;
        // Any word other than "pal" selects NTSC, and any word other than "loop" plays once.
        menu.bTVSystem = !strcmp(argv[4], "pal") ? 1 : 0;
        menu.bLoopDiscPlaying = !strcmp(argv[5], "loop") ? 1 : 0;
        PAGE_INDEX_STYLE index;
        memset(&index, 0, sizeof index);
        strcpy(index.szFontName, "Arial");
        index.nFontSize = 20;
        index.crForeground = 0xC0C0C0;
        index.crBackground = 0x402010;
        index.nAlignment = 2;
        menu.bShowPageIndex = 1;
        // The menu points to this local and to the titles vector, so both must outlive the render
        // or write call.
        menu.pPageIndex = &index;
        if (!strcmp(argv[1], "render")) {
            dvdvideo::MenuInput pages;
            dvdvideo::TvFormat fmt = dvdvideo::FormatOf(menu.bTVSystem ? dvdvideo::TvSystem::Pal : dvdvideo::TvSystem::Ntsc);
            if (SUCCEEDED(hr)) hr = txengine::RenderMenu(menu, fmt, &pages);
            // The file is opened only once a page exists, so a failed render does not create or
            // truncate it. Binary mode keeps Windows from expanding pixel bytes that equal a
            // newline.
            FILE* f = SUCCEEDED(hr) && !pages.pages.empty() ? fopen(out, "wb") : nullptr;
            if (!f) return (int)E_FAIL;
            fprintf(f, "P6\n%d %d\n255\n", fmt.width, fmt.height);
            for (uint32_t px : pages.pages[0].pixels) {
                // A pixel holds red in bits 16 to 23, then green, then blue in the lowest byte,
                // and P6 wants them in that order: 0x402010 becomes 0x40, 0x20, 0x10.
                unsigned char rgb[3] = {(unsigned char)(px >> 16), (unsigned char)(px >> 8), (unsigned char)px};
                fwrite(rgb, 1, 3, f);
            }
            fclose(f);
            return 0;
        }
        IEngineAudioDvdMenuWriter* writer = nullptr;
        if (SUCCEEDED(hr))
            hr = CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_ALL, IID_IEngineAudioDvdMenuWriter,
                                  (void**)&writer);
        QueryPerformanceCounter(&t0);
        if (SUCCEEDED(hr))
            hr = image ? writer->WriteImage(&menu, out, "AUDIO_DVD", temp, 0, 0, nullptr)
                       : writer->WriteFolder(&menu, out, temp, 0, 0, nullptr);
        QueryPerformanceCounter(&t1);
        // The writer goes before the streams are checked, so that references it may still hold are
        // dropped first.
        if (writer) writer->Release();
        // The engine holds each stream only while it reads.
        for (WavStream* s : streams)
            if (SUCCEEDED(hr) && !s->released) {
                // A stream that was never referenced also ends up here, since its flag is set only
                // by a Release. The check is skipped after a failed build, which may not have
                // reached the streams, and setting hr limits it to one message.
                fprintf(stderr, "a title stream was not released\n");
                hr = E_FAIL;
            }
    }
    printf("%.3f\n", double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart));
    CoUninitialize();
    // Errors go to stderr, so the seconds stay the last line on stdout.
    if (FAILED(hr)) fprintf(stderr, "failed: 0x%08lx\n", (unsigned long)hr);
    return (int)hr;
}
