/*
 * Holds an audio track list with its tracks, CD-Text and settings, and writes it as an audio CD
 * image. Callers add tracks, give each a stream or a WAV path, and nothing is opened until the
 * list is written. The DVD writers read the same list by way of from() and tracks(), while
 * writeImage works on it directly. The list's own fields are guarded by m_lock, and its tracks are
 * reference counted, shared between the list and whoever asked for them.
 */
#include "AudioTracks.h"

#include <discfs/ImageFile.h>

#include <new>

#include "Drive.h"
#include "LayoutDocument.h"

namespace txengine {

namespace {

// Private id through which the engine finds its own track list.
constexpr GUID IID_ITrackListAccess = {0x6B0E9C34, 0x52D1, 0x4A7E, {0x91, 0x3F, 0x0C, 0x88, 0x2A, 0x5D, 0xE1, 0x76}};

// Goes by way of UTF-16. The length of -1 makes the count include the closing zero, so a two-byte
// result reports 3 and the string gets 2; the second call puts that zero on the string's own
// terminator.
std::string utf8(const std::string& ansi) {
    std::wstring w = toWide(ansi.c_str());
    if (w.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    return s;
}

// The PCM of a WAV file of 44.1 kHz 16-bit stereo: where it starts and its
// length.
HRESULT openWav(const std::string& path, discfs::FileBlockSource* file, uint64_t* offset, uint64_t* bytes) {
    if (FAILED(file->open(toWide(path.c_str())))) return ENGINE_E_SOURCE_UNREADABLE;
    char riff[12];
    if (FAILED(file->readAt(0, 12, riff)) || memcmp(riff, "RIFF", 4) || memcmp(riff + 8, "WAVE", 4))
        return ENGINE_E_SOURCE_UNREADABLE;
    bool format = false;
    // Walks the chunks after the 12-byte RIFF header, each with an 8-byte head of name and length.
    // Unknown chunks are skipped, and running out of file means there was no usable data.
    for (uint64_t at = 12; at + 8 <= file->size();) {
        char head[8];
        if (FAILED(file->readAt(at, 8, head))) break;
        uint32_t len;
        memcpy(&len, head + 4, 4);
        if (!memcmp(head, "fmt ", 4) && len >= 16) {
            unsigned char fmt[16];
            if (FAILED(file->readAt(at + 8, 16, fmt))) break;
            // Accepts format tag 1 (plain PCM), two channels, 44100 Hz and 16 bits; the fields are
            // little-endian.
            format = fmt[0] == 1 && fmt[1] == 0 && fmt[2] == 2 && fmt[3] == 0 &&
                     (fmt[4] | fmt[5] << 8 | fmt[6] << 16 | (uint32_t)fmt[7] << 24) == 44100 && fmt[14] == 16;
        } else if (!memcmp(head, "data", 4)) {
            // The format has to be known before the data, so a data chunk without an accepted fmt
            // chunk ahead of it ends the search. The length is cut to what the file holds: a head
            // at 36 claiming 4 GB in a file of 1,000,044 bytes gives 1,000,000.
            if (!format) break;
            *offset = at + 8;
            *bytes = std::min<uint64_t>(len, file->size() - at - 8);
            return S_OK;
        }
        // Chunks are padded to an even length: one of 27 bytes at 12 puts the next at 48.
        at += 8 + len + (len & 1);
    }
    return ENGINE_E_SOURCE_UNREADABLE;
}

}  // namespace

// ---------------------------------------------------------------------------

AudioTrack::~AudioTrack() {
    if (stream) stream->Release();
}

HRESULT STDMETHODCALLTYPE AudioTrack::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineTrack>(this, riid, IID_IEngineTrack, ppv);
}

HRESULT STDMETHODCALLTYPE AudioTrack::SetSourceStream(IUnknown* source) {
    if (!source) return E_POINTER;
    // The caller hands its stream face; asking it for interfaces would add
    // no reference, so the engine takes the one it keeps here.
    source->AddRef();
    // Comes after the AddRef, so setting the same stream again cannot free it in between.
    if (stream) stream->Release();
    // The cast checks nothing: the caller must pass the IAudioSourceStream pointer itself.
    stream = static_cast<IAudioSourceStream*>(source);
    file.clear();
    return S_OK;
}

// Only the path is kept; a missing or unsuitable file shows up when the track is read. The stream
// is dropped, so that it does not take precedence over the file.
HRESULT STDMETHODCALLTYPE AudioTrack::SetSourceFile(const char* path, int, int) {
    if (!path || !*path) return E_POINTER;
    if (stream) stream->Release();
    stream = nullptr;
    file = path;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioTrack::SetIsrc(const char* text) {
    isrc = text ? text : "";
    return S_OK;
}

// ---------------------------------------------------------------------------

AudioTrackList::~AudioTrackList() {
    for (AudioTrack* t : m_tracks) t->Release();
}

HRESULT STDMETHODCALLTYPE AudioTrackList::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (answerInterface<IEngineTrackList>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineTrackList>(riid, IID_IEngineTrackList, this, ppv) ||
        answerInterface<IEngineTrackList>(riid, IID_ITrackListAccess, this, ppv) ||
        answerInterface<IEngineTrackListSettings>(riid, IID_IEngineTrackListSettings, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// Other implementations do not know the private id and fail the query, which is what makes the
// downcast below valid. The result carries no reference of its own and lasts as long as the
// caller's obj.
AudioTrackList* AudioTrackList::from(IUnknown* obj) {
    IEngineTrackList* list = nullptr;
    if (!obj || FAILED(obj->QueryInterface(IID_ITrackListAccess, (void**)&list)) || !list) return nullptr;
    list->Release();  // the caller holds obj
    return static_cast<AudioTrackList*>(list);
}

// Hands out a copy that stays usable after the lock is gone, even if the list itself goes away. In
// return the caller must release each track once, as jobFromTrackList does.
std::vector<AudioTrack*> AudioTrackList::tracks() {
    std::lock_guard<std::mutex> hold(m_lock);
    for (AudioTrack* t : m_tracks) static_cast<IEngineTrack*>(t)->AddRef();
    return m_tracks;
}

HRESULT STDMETHODCALLTYPE AudioTrackList::AddTrack(IUnknown** track) {
    if (!track) return E_POINTER;
    *track = nullptr;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_tracks.size() >= 99) return E_INVALIDARG;  // an audio CD holds 99 tracks
    AudioTrack* t = new (std::nothrow) AudioTrack();
    if (!t) return E_OUTOFMEMORY;
    m_tracks.push_back(t);
    // The reference from creation belongs to the list and is released in its destructor; this
    // second one is the caller's.
    t->AddRef();
    *track = static_cast<IEngineTrack*>(t);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioTrackList::SetCatalog(const char* catalog) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_catalog = catalog ? catalog : "";
    return S_OK;
}

// Track 0 stands for the disc, 1 to 99 for the tracks. A later text for the same track and pack
// type replaces the earlier one, and null stores an empty text. The text is kept as given and
// converted to UTF-8 when writeImage looks it up.
HRESULT STDMETHODCALLTYPE AudioTrackList::SetCdText(int track, int packType, int, const char* text) {
    if (track < 0 || track > 99 || packType < 0x80 || packType > 0x8F) return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(m_lock);
    m_cdText[{track, packType}] = text ? text : "";
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioTrackList::SetCdTextLanguage(int, int language) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_language = language;
    return S_OK;
}

HRESULT AudioTrackList::keep(int slot, int value) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_settings[slot] = value;
    return S_OK;
}

HRESULT AudioTrackList::writeImage(const std::wstring& path, IUnknown* progress) {
    discfs::ImageFormat format;
    // The path decides the format. ISO is refused because it holds a data file system and has no
    // place for audio tracks.
    if (!discfs::ImageFormatFromPath(path, &format) || format == discfs::ImageFormat::Iso) return E_INVALIDARG;
    // Held until the image is finished, so other threads' calls on the list wait. The mutex is not
    // recursive: a progress receiver must not call the list's locking methods from its callback.
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_tracks.empty()) return E_INVALIDARG;
    // Pack type 0x80 is the title and 0x81 the performer; a text that was never set comes out
    // empty.
    auto text = [this](int track, int pack) {
        auto it = m_cdText.find({track, pack});
        return it == m_cdText.end() ? std::string() : utf8(it->second);
    };
    discfs::ImageInfo info;
    info.medium = discfs::kMediumCdR;
    info.flags = discfs::kDiscClosed;
    info.catalog = m_catalog;
    info.title = text(0, 0x80);
    info.performer = text(0, 0x81);
    std::vector<discfs::TrackWriter> writers;
    // The sources: WAV files and opened streams, closed again at the end.
    std::vector<std::unique_ptr<discfs::FileBlockSource>> files;
    // Gets a stream only after its Open succeeded, so each Close at the end matches an Open, also
    // when a later track fails.
    std::vector<IAudioSourceStream*> opened;
    HRESULT hr = S_OK;
    uint32_t start = 0;
    for (size_t i = 0; SUCCEEDED(hr) && i < m_tracks.size(); ++i) {
        AudioTrack* t = m_tracks[i];
        uint64_t bytes = 0;
        discfs::ContentReader reader;
        if (t->stream) {
            IAudioSourceStream* s = t->stream;
            hr = s->Open(0, 0);
            if (FAILED(hr)) break;
            opened.push_back(s);
            hr = s->GetSize(&bytes);
            // The engine reads each stream once, from its start.
            reader = [s](uint64_t, void* buffer, uint32_t len) {
                char* p = (char*)buffer;
                // A stream may give less than asked, so the loop goes on until the buffer is full:
                // 64 KB can arrive as 40 and 24. An end before that is a failure, not silence.
                while (len) {
                    DWORD got = 0;
                    if (FAILED(s->Read(p, len, &got)) || got == 0 || got > len) return false;
                    p += got;
                    len -= got;
                }
                return true;
            };
        } else if (!t->file.empty()) {
            files.emplace_back(new discfs::FileBlockSource());
            discfs::FileBlockSource* f = files.back().get();
            uint64_t offset = 0;
            hr = openWav(t->file, f, &offset, &bytes);
            // Captures the raw file pointer, which stays valid while files grows, since the vector
            // moves only the owning pointers. The files must live until WriteImageFile returns.
            reader = [f, offset](uint64_t at, void* buffer, uint32_t len) {
                return SUCCEEDED(f->readAt(offset + at, len, buffer));
            };
        } else {
            hr = E_INVALIDARG;  // a track without a source
        }
        if (FAILED(hr)) break;
        discfs::ImageTrack track;
        discfs::TrackWriter writer;
        discfs::MakeAudioTrack(bytes, reader, &track, &writer);
        track.session = 1;
        track.number = (uint32_t)i + 1;
        track.start = start;
        track.isrc = t->isrc;
        track.title = text((int)i + 1, 0x80);
        track.performer = text((int)i + 1, 0x81);
        // Needs the sector count that MakeAudioTrack filled in. Tracks of 10,000 and 15,000
        // sectors put the third one at 25,000.
        start += track.sectors;
        info.tracks.push_back(track);
        // Pushed together with the track above, so both vectors keep the same order and length.
        writers.push_back(writer);
    }
    if (SUCCEEDED(hr)) {
        TaskProgress task(progress, nullptr);
        hr = discfs::WriteImageFile(path, format, info, writers,
                                    [&task](uint64_t done, uint64_t total) { return task.reportBytes(done, total); });
        hr = task.result(hr);
    }
    // Reached from every break above as well as after the write; the readers use the streams until
    // then.
    for (IAudioSourceStream* s : opened) s->Close(0, 0);
    return engineResult(hr);
}

}  // namespace txengine
