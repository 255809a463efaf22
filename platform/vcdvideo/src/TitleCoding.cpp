/*
 * Turns project titles and menu pages into packs held in a TrackStream. CodeTitle takes one of two
 * paths: a finished MPEG stream is checked and then copied or re-multiplexed, while frames and
 * stills are encoded, given sound of the same length and multiplexed. CodePage encodes a single
 * still, whose playing time follows its music. Playing time and chapter packs are derived from the
 * stored packs at the end, so the TrackStream must have been created and be empty when it comes
 * in. The first failure reason given stays in `problem`.
 */
#include "TitleCoding.h"

#include <mpegcodec/MpegCodec.h>

#include <algorithm>
#include <cmath>

namespace vcdvideo {

namespace {

mpegcodec::DiscFormat CodecFormat(const FormatFacts& f) {
    return f.kind == DiscKind::Vcd ? mpegcodec::DiscFormat::Vcd : mpegcodec::DiscFormat::Svcd;
}

// The first call counts the terminating zero, so "abc" gives n = 4 and a string of 3 characters;
// the second writes that zero onto the string's own terminator. A failed conversion (0) and an
// empty text (1) both give an empty string.
std::string Ansi(const std::wstring& w) {
    int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    return s;
}

// Writes only into an empty `problem`, so the innermost message, which is set first, survives when
// an outer step fails too. A null `problem` is accepted, and the code is passed through for use in
// a return.
HRESULT Fail(std::string* problem, HRESULT hr, const std::string& why) {
    if (problem && problem->empty()) *problem = why;
    return hr;
}

// A picture in the coder's form, scaled to width x height when it has
// another size.
mpegcodec::YuvPicture ToYuv(const Picture& p, int width, int height) {
    mpegcodec::RgbImage image;
    image.width = p.width;
    image.height = p.height;
    image.pixels = p.pixels;
    // Scaling has to come before the conversion, which reads the pixels as width x height.
    if (image.width != width || image.height != height) image = mpegcodec::ScaleImage(image, width, height);
    return mpegcodec::PictureFromRgb(image.pixels.data(), width, height);
}

// Widening to size_t before the multiplication keeps the product of two large sizes from being
// computed as int.
bool ValidPicture(const Picture& p) {
    return p.width > 0 && p.height > 0 && p.pixels.size() == (size_t)p.width * p.height;
}

// Drops the audio frames that would sound after `ticks` (90 kHz).
void CutAudio(mpegcodec::AudioStream* a, uint64_t ticks) {
    // The scan takes the frames to be in rising time order. With `ticks` at 90000 a frame stamped
    // 89000 stays and one stamped 91000 goes. The bytes are cut where the last kept frame ends, so
    // they stay in step with the frame table; when even the first frame is too late, both become
    // empty.
    size_t keep = 0;
    while (keep < a->frames.size() && a->frames[keep].pts < ticks) ++keep;
    if (keep == a->frames.size()) return;
    a->bytes.resize(keep ? a->frames[keep - 1].offset + a->frames[keep - 1].size : 0);
    a->frames.resize(keep);
}

// The sound of a title or page as Layer II: from its PCM source or its
// file; silence of `seconds` when it has none (a Video CD's sequences
// carry sound).  seconds 0: the sound's own length.
HRESULT CodeSound(const FormatFacts& f, const VcdProject* project, const Sound& sound, double seconds,
                  mpegcodec::AudioStream* out, std::string* problem) {
    mpegcodec::AudioSettings settings = mpegcodec::AudioFormatSettings(CodecFormat(f));
    // Menu music comes without a project and keeps the format's own audio rate.
    if (f.kind == DiscKind::Svcd && project) settings.bitRate = project->svcd.audioBitRate;
    // PCM wins when a sound has both a PCM source and a file.
    if (!sound.pcm && !sound.file.empty()) {
        std::string error;
        if (!mpegcodec::EncodeAudioFile(Ansi(sound.file), settings, out, &error))
            return Fail(problem, VCD_E_SOURCE_NOT_COMPLIANT, Ansi(sound.file) + ": " + error);
    } else {
        const int rate = sound.pcm ? sound.pcm->rate() : 44100;
        const int channels = sound.pcm ? sound.pcm->channels() : 2;
        mpegcodec::AudioEncoder encoder(settings, rate, channels);
        if (!encoder.valid() || rate <= 0 || channels < 1 || channels > 2)
            return Fail(problem, VCD_E_SOURCE_NOT_COMPLIANT, "sound of a rate or channel count that cannot be coded");
        // Length 0 becomes the largest 64-bit number, read below as "until the source ends".
        // Otherwise 2 s at 44100 Hz is 88200 samples per channel: with full reads, 21 steps of
        // 4096 and a last one of 2184.
        const uint64_t wanted = seconds > 0 ? (uint64_t)std::llround(seconds * rate) : ~0ull;
        std::vector<int16_t> samples(4096 * (size_t)channels);
        uint64_t done = 0;
        while (done < wanted) {
            const uint32_t step = (uint32_t)std::min<uint64_t>(4096, wanted - done);
            uint32_t got = 0;
            if (sound.pcm) {
                HRESULT hr = sound.pcm->read(samples.data(), step, &got);
                if (FAILED(hr)) return Fail(problem, hr, "the sound cannot be read");
            }
            // Nothing read means there is no source or it has ended. A fixed length is then filled
            // up with silence, so that the sound lasts as long as the pictures.
            if (!got) {
                if (wanted == ~0ull) break;  // the sound's own length
                std::fill(samples.begin(), samples.end(), 0);
                got = step;
            }
            encoder.encodePcm16(samples.data(), got);
            done += got;
        }
        *out = encoder.finish();
    }
    // A sound file is encoded whole whatever `seconds` says, so its surplus is removed here.
    if (seconds > 0) CutAudio(out, (uint64_t)std::llround(seconds * 90000));
    return S_OK;
}

// The multiplexed stream is built in memory first; append refuses it unless it is a whole number
// of packs. A null `audio` gives a stream without sound.
HRESULT Mux(const FormatFacts& f, const mpegcodec::VideoStream& video, const mpegcodec::AudioStream* audio,
            TrackStream* out, std::string* problem) {
    mpegcodec::MuxedStream muxed;
    std::string error;
    if (!mpegcodec::Multiplex(CodecFormat(f), video, audio, &muxed, &error))
        return Fail(problem, VCD_E_SOURCE_NOT_COMPLIANT, "the streams cannot be multiplexed: " + error);
    return out->append(muxed.bytes.data(), muxed.bytes.size());
}

}  // namespace

std::vector<uint64_t> ChapterStarts(const Title& title, uint64_t* frames) {
    std::vector<uint64_t> chapters;
    *frames = 0;
    if (title.kind == Title::Kind::Frames) {
        *frames = title.frameCount;
        chapters = title.chapterFrames;
    } else {
        for (size_t i = 0; i < title.stills.size(); ++i) {
            // A still starts at the sum of the lengths before it: stills of 75, 50 and 25 frames
            // with the third marked as a chapter give starts 0 and 125.
            if (i == 0 || title.stills[i].chapter) chapters.push_back(*frames);
            *frames += title.stills[i].frames;
        }
    }
    // Frame 0 is added even when it is listed already; sorting brings duplicates together so that
    // unique can remove them. For 100 frames {50, 0, 50, 120} becomes {0, 50}. A title without
    // frames loses the 0 as well and gives an empty list.
    chapters.push_back(0);
    std::sort(chapters.begin(), chapters.end());
    chapters.erase(std::unique(chapters.begin(), chapters.end()), chapters.end());
    while (!chapters.empty() && chapters.back() >= *frames) chapters.pop_back();
    return chapters;
}

namespace {

// Frames and held pictures through the video coder.
HRESULT CodePictures(const FormatFacts& f, const VcdProject& project, const Title& title, TrackStream* out,
                     const StreamProgress& progress, std::string* problem) {
    if (!title.pictures) return Fail(problem, VCD_E_BAD_PROJECT, "a title without pictures");
    mpegcodec::VideoSettings settings =
        mpegcodec::FormatSettings(CodecFormat(f), !f.pal, mpegcodec::Aspect::Standard4x3, f.width);
    settings.width = f.width;
    if (f.kind == DiscKind::Svcd) {
        settings.bitRate = std::min<uint32_t>(project.svcd.videoBitRate, settings.maxBitRate);
        // The fill rate may exceed the chosen bit rate by an eighth at most: 2400000 allows
        // 2700000.
        settings.fillRate = std::min(settings.fillRate, settings.bitRate + settings.bitRate / 8);
    }
    mpegcodec::VideoEncoder encoder(settings);
    uint64_t frames = 0;
    // This list marks the chapter frames for the coder and is looked up again in the finished
    // packs, so both uses must see the same frames.
    const std::vector<uint64_t> chapters = ChapterStarts(title, &frames);
    if (!frames) return Fail(problem, VCD_E_BAD_PROJECT, "a title without frames");
    Picture picture;
    mpegcodec::YuvPicture yuv;
    size_t item = 0;
    uint64_t itemEnd = 0;
    for (uint64_t frame = 0; frame < frames; ++frame) {
        const bool chapter = std::binary_search(chapters.begin(), chapters.end(), frame);
        bool fresh = title.kind == Title::Kind::Frames;
        // Moves to the still that covers this frame; `item` ends one past it, hence `item - 1`
        // below. With lengths 3, 0 and 2, frame 3 passes the empty still and lands on index 2.
        // `item` stays in range because `frames` is the sum of the same lengths.
        if (title.kind == Title::Kind::Stills)
            while (frame >= itemEnd) {
                itemEnd += title.stills[item].frames;
                fresh = frame < itemEnd;
                ++item;
            }
        // A held still is fetched and converted once, and its other frames encode the same `yuv`
        // again.
        if (fresh) {
            const uint64_t index = title.kind == Title::Kind::Frames ? frame : item - 1;
            HRESULT hr = title.pictures->picture(index, &picture);
            if (FAILED(hr)) return Fail(problem, hr, "picture " + std::to_string(index) + " cannot be had");
            if (!ValidPicture(picture)) return Fail(problem, E_INVALIDARG, "picture " + std::to_string(index) + " is empty");
            yuv = ToYuv(picture, settings.width, settings.height);
        }
        if (!encoder.encode(yuv, chapter)) return Fail(problem, E_FAIL, "the video coder refused a frame");
        // The callback is asked at every eighth frame; the last tenth of the progress is left for
        // the sound and the multiplexing.
        if (progress && frame % 8 == 0 && !progress(0.9 * double(frame) / double(frames))) return E_ABORT;
    }
    const mpegcodec::VideoStream video = encoder.finish();
    const double seconds = double(frames) / f.fps;
    mpegcodec::AudioStream audio;
    HRESULT hr = CodeSound(f, &project, title.sound, seconds, &audio, problem);
    if (SUCCEEDED(hr)) hr = Mux(f, video, &audio, out, problem);
    if (FAILED(hr)) return hr;
    out->seconds = out->span();
    out->chapterPacks = ChapterPacks(*out, chapters);
    // ChapterPacks leaves out a chapter that has no access point of its own, so a shorter list
    // shows that the coder did not start one there.
    if (out->chapterPacks.size() != chapters.size())
        return Fail(problem, E_FAIL, "a chapter does not begin with an access point");
    return progress && !progress(1.0) ? E_ABORT : S_OK;
}

// A compliant stream already in the format's packs (2324 bytes each, with
// the pack headers of its MPEG version, or empty sectors of zeros), as a
// Video CD or SVCD maker writes it, is carried pack for pack; false, with
// `out` emptied, when it is not.
bool CarryPacks(const FormatFacts& f, const std::wstring& path, TrackStream* out, const StreamProgress& progress,
                HRESULT* hr) {
    *hr = S_OK;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // `hr` stays S_OK here, so the caller goes on to re-multiplex.
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool packed = GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart % kPackBytes == 0;
    std::vector<uint8_t> buffer(kPackBytes * 256);
    for (uint64_t done = 0; packed && SUCCEEDED(*hr) && done < (uint64_t)size.QuadPart;) {
        DWORD got = 0;
        const DWORD want = (DWORD)std::min<uint64_t>(buffer.size(), (uint64_t)size.QuadPart - done);
        if (!ReadFile(h, buffer.data(), want, &got, nullptr) || got != want) {
            *hr = HRESULT_FROM_WIN32(ERROR_READ_FAULT);
            break;
        }
        for (DWORD at = 0; packed && at < got; at += kPackBytes) {
            const uint8_t* p = &buffer[at];
            // Top bits 01 in the fifth byte mark an MPEG-2 pack header. The outer comparison
            // demands them for an SVCD and rules them out for a Video CD, so packs of the other
            // kind are not carried.
            packed = (!p[0] && !p[1] && p[2] == 1 && p[3] == 0xBA && ((p[4] & 0xC0) == 0x40) == (f.kind == DiscKind::Svcd)) ||
                     std::all_of(p, p + kPackBytes, [](uint8_t b) { return b == 0; });  // an empty sector
        }
        if (packed) *hr = out->append(buffer.data(), got);
        done += got;
        if (SUCCEEDED(*hr) && progress && !progress(0.9 * double(done) / double(size.QuadPart))) *hr = E_ABORT;
    }
    CloseHandle(h);
    // Batches before the one that did not fit are stored already; without clearing them, the
    // re-multiplexed packs would be appended behind them.
    if (!packed) out->clear();
    return packed && SUCCEEDED(*hr);
}

// A compliant stream: carried pack for pack when it is in the format's
// packs already, else re-multiplexed; its elementary streams unchanged
// either way.
HRESULT StreamTitle(const FormatFacts& f, const Title& title, TrackStream* out, const StreamProgress& progress,
                    std::string* problem) {
    const std::string path = Ansi(title.source);
    std::string error;
    if (!mpegcodec::CheckDiscStream(CodecFormat(f), path, &error))
        return Fail(problem, VCD_E_SOURCE_NOT_COMPLIANT, error);
    HRESULT hr = S_OK;
    // False has two meanings: with `hr` still good the file is merely not in the format's packs,
    // with `hr` failed the work must stop.
    if (!CarryPacks(f, title.source, out, progress, &hr)) {
        if (FAILED(hr)) return Fail(problem, hr, path + ": cannot be read");
        mpegcodec::MuxedStream muxed;
        if (!mpegcodec::Remultiplex(CodecFormat(f), path, &muxed, &error))
            return Fail(problem, VCD_E_SOURCE_NOT_COMPLIANT, path + ": " + error);
        if (progress && !progress(0.8)) return E_ABORT;
        hr = out->append(muxed.bytes.data(), muxed.bytes.size());
        if (FAILED(hr)) return hr;
    }
    out->seconds = out->span();
    // A source has access points where its maker put them, so a chapter moves on to the next one
    // and is dropped when none follows; the list may be shorter than the one asked for.
    out->chapterPacks = ChapterPacks(*out, title.chapterFrames);
    return S_OK;
}

}  // namespace

FormatFacts FactsOf(const VcdProject& p) {
    FormatFacts f;
    f.kind = p.kind;
    f.pal = p.tv == TvSystem::Pal;
    f.fps = f.pal ? 25.0 : 30000.0 / 1001.0;
    f.height = p.kind == DiscKind::Vcd ? (f.pal ? 288 : 240) : (f.pal ? 576 : 480);
    // An SVCD width other than 352 becomes 480.
    f.width = p.kind == DiscKind::Vcd ? 352 : (p.svcd.width == 352 ? 352 : 480);
    const mpegcodec::VideoSettings still = mpegcodec::StillSettings(CodecFormat(f), !f.pal, p.highResolutionMenus);
    f.stillWidth = still.width;
    f.stillHeight = still.height;
    f.highResolutionStills = p.highResolutionMenus;
    return f;
}

HRESULT CodeTitle(const FormatFacts& format, const VcdProject& project, const Title& title, TrackStream* out,
                  const StreamProgress& progress, std::string* problem) {
    switch (title.kind) {
    case Title::Kind::Stream:
        return StreamTitle(format, title, out, progress, problem);
    case Title::Kind::Frames:
    case Title::Kind::Stills:
    default:
        return CodePictures(format, project, title, out, progress, problem);
    }
}

HRESULT CodePage(const FormatFacts& format, const MenuPage& page, TrackStream* out, std::string* problem) {
    if (!ValidPicture(page.picture)) return Fail(problem, VCD_E_BAD_PROJECT, "a menu page without its picture");
    const mpegcodec::VideoSettings settings =
        mpegcodec::StillSettings(CodecFormat(format), !format.pal, format.highResolutionStills);
    const mpegcodec::VideoStream still =
        mpegcodec::EncodeStill(settings, ToYuv(page.picture, settings.width, settings.height));
    mpegcodec::AudioStream music;
    if (page.music.present()) {
        // Length 0 lets the music run to its own end.
        HRESULT hr = CodeSound(format, nullptr, page.music, 0, &music, problem);
        if (FAILED(hr)) return hr;
    }
    out->still = true;
    out->highResolution = format.highResolutionStills;
    HRESULT hr = Mux(format, still, page.music.present() ? &music : nullptr, out, problem);
    if (FAILED(hr)) return hr;
    // 441000 samples at 44100 Hz give 10 s; a page without music gets 0.
    out->seconds = music.frames.empty() ? 0 : double(music.samples) / music.settings.sampleRate;
    out->chapterPacks.assign(1, 0);
    return S_OK;
}

}  // namespace vcdvideo
