#include "Mp3Parser.h"

#include <string.h>

namespace q32video {

namespace {

const int kBitRatesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const int kBitRatesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
const int kRates[3] = {44100, 48000, 32000};

DWORD be32(const BYTE* p) { return (DWORD)p[0] << 24 | (DWORD)p[1] << 16 | (DWORD)p[2] << 8 | p[3]; }
DWORD syncSafe32(const BYTE* p) {
    return (DWORD)(p[0] & 0x7F) << 21 | (DWORD)(p[1] & 0x7F) << 14 | (DWORD)(p[2] & 0x7F) << 7 | (p[3] & 0x7F);
}

// Size of the ID3v2 tag at p (header and footer included), 0 when there is
// none, (DWORD)-1 when its size field is not a tag size.
DWORD id3v2Size(const BYTE* p, DWORD available) {
    if (available < 10 || memcmp(p, "ID3", 3) != 0 || p[3] == 0xFF || p[4] == 0xFF) return 0;
    if ((p[6] | p[7] | p[8] | p[9]) & 0x80) return (DWORD)-1;
    return 10 + syncSafe32(p + 6) + ((p[5] & 0x10) ? 10 : 0);
}

bool sameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    return a.mpegVersion == b.mpegVersion && a.sampleRate == b.sampleRate;
}

// A frame header at pos whose next frame starts with a matching header, or
// which ends exactly at `end`.
bool frameStartsAt(const BYTE* data, DWORD pos, DWORD end, Mp3FrameHeader* header) {
    if (pos + 4 > end || !mp3ParseHeader(data + pos, header)) return false;
    const DWORD next = pos + (DWORD)header->frameBytes;
    if (next == end) return true;
    Mp3FrameHeader following;
    return next + 4 <= end && mp3ParseHeader(data + next, &following) && sameStream(*header, following);
}

// Reads the Xing/Info or VBRI frame; true when the frame at pos is one.
bool readInfoFrame(const BYTE* data, DWORD pos, const Mp3FrameHeader& h, DWORD* frames, DWORD* delay,
                   DWORD* padding, bool* hasDelay) {
    const BYTE* f = data + pos;
    const DWORD xing = 4 + (DWORD)h.sideInfoBytes;
    *hasDelay = false;
    if (xing + 8 <= (DWORD)h.frameBytes && (memcmp(f + xing, "Xing", 4) == 0 || memcmp(f + xing, "Info", 4) == 0)) {
        const DWORD flags = be32(f + xing + 4);
        DWORD at = xing + 8;
        *frames = 0;
        if (flags & 1) {
            if (at + 4 > (DWORD)h.frameBytes) return true;
            *frames = be32(f + at);
            at += 4;
        }
        if (flags & 2) at += 4;
        if (flags & 4) at += 100;
        if (flags & 8) at += 4;
        // The encoder's extension: its name, then at byte 21 the encoder
        // delay and the padding as two 12-bit values.
        if (at + 24 <= (DWORD)h.frameBytes &&
            (memcmp(f + at, "LAME", 4) == 0 || memcmp(f + at, "Lavc", 4) == 0 || memcmp(f + at, "Lavf", 4) == 0)) {
            const BYTE* d = f + at + 21;
            *delay = (DWORD)d[0] << 4 | d[1] >> 4;
            *padding = (DWORD)(d[1] & 0x0F) << 8 | d[2];
            *hasDelay = true;
        }
        return true;
    }
    const DWORD vbri = 4 + 32;
    if (vbri + 18 <= (DWORD)h.frameBytes && memcmp(f + vbri, "VBRI", 4) == 0) {
        *frames = be32(f + vbri + 14);
        return true;
    }
    return false;
}

}  // namespace

bool mp3ParseHeader(const BYTE* p, Mp3FrameHeader* h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;
    const int layer = (p[1] >> 1) & 3;
    const int bitIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitIndex == 0 || bitIndex == 15 || rateIndex == 3 || (p[3] & 3) == 2)
        return false;
    const bool v1 = version == 3;
    h->mpegVersion = v1 ? 10 : version == 2 ? 20 : 25;
    h->sampleRate = kRates[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
    h->bitRate = (v1 ? kBitRatesV1 : kBitRatesV2)[bitIndex] * 1000;
    h->channels = (p[3] >> 6) == 3 ? 1 : 2;
    h->samplesPerFrame = v1 ? 1152 : 576;
    h->frameBytes = (v1 ? 144 : 72) * h->bitRate / h->sampleRate + ((p[2] >> 1) & 1);
    h->sideInfoBytes = v1 ? (h->channels == 1 ? 17 : 32) : (h->channels == 1 ? 9 : 17);
    return true;
}

DWORD mp3TagBytes(const BYTE* head, DWORD available) {
    DWORD pos = 0;
    for (;;) {
        const DWORD tag = id3v2Size(head + pos, available - pos);
        if (tag == 0) return pos;
        if (tag == (DWORD)-1) return tag;
        pos += tag;
        if (pos > available - 10) return pos;  // what follows is not in view
    }
}

bool mp3HasFrames(const BYTE* data, DWORD size) {
    Mp3FrameHeader h;
    for (DWORD pos = 0; pos + 4 <= size; ++pos) {
        if (!mp3ParseHeader(data + pos, &h)) continue;
        const DWORD next = pos + (DWORD)h.frameBytes;
        Mp3FrameHeader following;
        if (next + 4 > size || (mp3ParseHeader(data + next, &following) && sameStream(h, following))) return true;
    }
    return false;
}

Mp3ScanResult mp3Scan(const BYTE* data, DWORD size, Mp3Stream* s) {
    memset(s, 0, sizeof(*s));
    DWORD pos = 0;
    // Tags before the audio; several may follow each other.
    for (;;) {
        const DWORD tag = id3v2Size(data + pos, size - pos);
        if (tag == 0) break;
        if (tag == (DWORD)-1 || tag > size - pos) return Mp3ScanResult::damaged;
        pos += tag;
    }
    DWORD end = size;
    if (end - pos >= 128 && memcmp(data + end - 128, "TAG", 3) == 0) end -= 128;

    // The first frame: the first header followed by a matching one.
    Mp3FrameHeader h;
    while (pos < end && !frameStartsAt(data, pos, end, &h)) ++pos;
    if (pos >= end) return Mp3ScanResult::notMp3;

    DWORD declaredFrames = 0, delay = 0, padding = 0;
    bool hasDelay = false;
    if (readInfoFrame(data, pos, h, &declaredFrames, &delay, &padding, &hasDelay)) {
        pos += (DWORD)h.frameBytes;
        if (pos < end && !frameStartsAt(data, pos, end, &h)) return Mp3ScanResult::damaged;
        if (pos >= end) return Mp3ScanResult::notMp3;
    }
    s->first = h;
    s->audioStart = pos;

    // Every frame to the end; bytes between frames that are not a frame are
    // passed over, a frame running past the end means the file was cut.
    DWORD frames = 0;
    unsigned long long audioBytes = 0;
    while (pos + 4 <= end) {
        Mp3FrameHeader f;
        if (!mp3ParseHeader(data + pos, &f) || !sameStream(f, s->first)) {
            ++pos;
            continue;
        }
        // One decoder reads the stream with the first frame's channels: a
        // frame right behind the last that changes them cannot be read; a
        // sync pattern elsewhere is passed over.
        if (f.channels != s->first.channels) {
            if (pos == (frames ? s->audioEnd : s->audioStart)) return Mp3ScanResult::damaged;
            ++pos;
            continue;
        }
        if ((DWORD)f.frameBytes > end - pos) {
            // Right behind the last frame this is a frame cut short; a sync
            // pattern inside trailing bytes is not.
            if (frames == 0 || pos == s->audioEnd) return Mp3ScanResult::damaged;
            ++pos;
            continue;
        }
        ++frames;
        audioBytes += (DWORD)f.frameBytes;
        pos += (DWORD)f.frameBytes;
        s->audioEnd = pos;
    }
    if (frames == 0) return Mp3ScanResult::notMp3;
    if (declaredFrames > frames) return Mp3ScanResult::damaged;

    const unsigned long long decoded = (unsigned long long)frames * (DWORD)h.samplesPerFrame;
    if (decoded > 0xFFFFFFFFull) return Mp3ScanResult::damaged;
    s->frameCount = frames;
    // The decoder's synthesis filter puts 529 samples before the first one
    // the encoder was given; the encoder's own delay comes on top.
    if (hasDelay && decoded > (unsigned long long)delay + padding) {
        s->skipSamples = delay + 529;
        s->totalSamples = (DWORD)(decoded - delay - padding);
    } else {
        s->skipSamples = 0;
        s->totalSamples = (DWORD)decoded;
    }
    // In whole kbit/s, as bit rates are named: a constant rate's padding
    // bytes do not make 128 kbit/s into 127.998.
    s->averageBitRate = (DWORD)((audioBytes * 8 * (DWORD)h.sampleRate / decoded + 500) / 1000 * 1000);
    return Mp3ScanResult::ok;
}

namespace {

const char* const kGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
    "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40",
    "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave",
    "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock"};

std::string fixedText(const BYTE* p, size_t n) {
    size_t len = 0;
    while (len < n && p[len]) ++len;
    while (len > 0 && p[len - 1] == ' ') --len;
    return std::string((const char*)p, len);
}

std::string fromWide(const std::wstring& w) {
    if (w.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), &out[0], n, nullptr, nullptr);
    return out;
}

// An ID3v2 text: its encoding byte, then the text (Latin-1, UTF-16 with or
// without byte order mark, or UTF-8), in the system's code page.
std::string id3Text(const BYTE* p, DWORD n) {
    if (n == 0) return std::string();
    const BYTE encoding = p[0];
    ++p;
    --n;
    std::wstring w;
    if (encoding == 1 || encoding == 2) {
        bool bigEndian = encoding == 2;
        if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) { bigEndian = false; p += 2; n -= 2; }
        else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) { bigEndian = true; p += 2; n -= 2; }
        for (DWORD i = 0; i + 1 < n; i += 2) {
            const wchar_t c = bigEndian ? (wchar_t)(p[i] << 8 | p[i + 1]) : (wchar_t)(p[i + 1] << 8 | p[i]);
            if (c == 0) break;
            w += c;
        }
    } else if (encoding == 3) {
        DWORD len = 0;
        while (len < n && p[len]) ++len;
        const int m = MultiByteToWideChar(CP_UTF8, 0, (const char*)p, (int)len, nullptr, 0);
        w.resize((size_t)m);
        if (m) MultiByteToWideChar(CP_UTF8, 0, (const char*)p, (int)len, &w[0], m);
    } else {
        for (DWORD i = 0; i < n && p[i]; ++i) w += (wchar_t)p[i];
    }
    return fromWide(w);
}

std::string genreName(const std::string& text) {
    // "(17)" or "17" name a genre of the numbered list.
    const char* s = text.c_str();
    if (*s == '(') ++s;
    char* stop = nullptr;
    const long n = strtol(s, &stop, 10);
    if (stop != s && (*stop == 0 || *stop == ')') && n >= 0 && n < (long)(sizeof(kGenres) / sizeof(kGenres[0])))
        return kGenres[n];
    return text;
}

void readId3v2(const BYTE* p, DWORD tagSize, Mp3Tags* t) {
    const int major = p[3];
    if (major < 2 || major > 4) return;
    DWORD pos = 10;
    if (major >= 3 && (p[5] & 0x40) && pos + 4 <= tagSize) {  // extended header
        // Its size (with its own four bytes in 2.4, without them in 2.3)
        // must keep the frames inside the tag.
        const unsigned long long skip = major == 4 ? syncSafe32(p + pos) : (unsigned long long)be32(p + pos) + 4;
        if (skip < 6 || pos + skip > tagSize) return;
        pos += (DWORD)skip;
    }
    const DWORD idBytes = major == 2 ? 3 : 4;
    const DWORD headBytes = major == 2 ? 6 : 10;
    while (pos + headBytes <= tagSize && p[pos] != 0) {
        const BYTE* f = p + pos;
        DWORD n = major == 2 ? ((DWORD)f[3] << 16 | (DWORD)f[4] << 8 | f[5])
                             : major == 4 ? syncSafe32(f + 4) : be32(f + 4);
        if (n > tagSize - pos - headBytes) break;
        const std::string id((const char*)f, idBytes);
        const BYTE* body = f + headBytes;
        std::string* field = nullptr;
        if (id == "TIT2" || id == "TT2") field = &t->title;
        else if (id == "TPE1" || id == "TP1") field = &t->artist;
        else if (id == "TALB" || id == "TAL") field = &t->album;
        else if (id == "TYER" || id == "TDRC" || id == "TYE") field = &t->year;
        else if (id == "TCON" || id == "TCO") field = &t->genre;
        if (field) {
            *field = id3Text(body, n);
            if (field == &t->genre) *field = genreName(*field);
        } else if (id == "TRCK" || id == "TRK") {
            t->track = atoi(id3Text(body, n).c_str());
        } else if ((id == "COMM" || id == "COM") && n > 4) {
            // Encoding, language, a description ended by a NUL, the text.
            std::string enc((const char*)body, 1);
            const BYTE* d = body + 4;
            DWORD left = n - 4;
            const bool wide = body[0] == 1 || body[0] == 2;
            DWORD skip = 0;
            while (skip < left && (wide ? (skip + 1 < left && (d[skip] | d[skip + 1])) : d[skip])) skip += wide ? 2 : 1;
            skip += wide ? 2 : 1;
            if (skip <= left) {
                std::string body2 = enc + std::string((const char*)d + skip, left - skip);
                t->comment = id3Text((const BYTE*)body2.data(), (DWORD)body2.size());
            }
        }
        pos += headBytes + n;
    }
}

}  // namespace

bool mp3ReadTags(const BYTE* data, DWORD size, Mp3Tags* t) {
    *t = Mp3Tags();
    bool any = false;
    if (size >= 128 && memcmp(data + size - 128, "TAG", 3) == 0) {
        const BYTE* v1 = data + size - 128;
        t->title = fixedText(v1 + 3, 30);
        t->artist = fixedText(v1 + 33, 30);
        t->album = fixedText(v1 + 63, 30);
        t->year = fixedText(v1 + 93, 4);
        t->comment = fixedText(v1 + 97, v1[125] == 0 && v1[126] != 0 ? 28 : 30);
        if (v1[125] == 0 && v1[126] != 0) t->track = v1[126];
        if (v1[127] < sizeof(kGenres) / sizeof(kGenres[0])) t->genre = kGenres[v1[127]];
        any = true;
    }
    const DWORD tag = id3v2Size(data, size);
    if (tag != 0 && tag != (DWORD)-1 && tag <= size) {
        Mp3Tags v2;
        readId3v2(data, tag, &v2);
        if (!v2.title.empty()) t->title = v2.title;
        if (!v2.artist.empty()) t->artist = v2.artist;
        if (!v2.album.empty()) t->album = v2.album;
        if (!v2.year.empty()) t->year = v2.year;
        if (!v2.comment.empty()) t->comment = v2.comment;
        if (!v2.genre.empty()) t->genre = v2.genre;
        if (v2.track) t->track = v2.track;
        any = true;
    }
    return any;
}

}  // namespace q32video
