/*
 * Turns a slide show into a file: pictures and sound multiplexed for a disc format, or the sound
 * alone. Both entry points first settle the format and the timeline and let ShowSound prepare its
 * sources, so an unreadable sound file fails before any coding. The video path then codes the
 * sound on a second thread while the calling thread draws and codes one picture after another; the
 * two meet again just before multiplexing. The sound path runs the same coder on the calling
 * thread. The coded result is held in memory, and the output file is opened at the very end.
 */
#include "ShowWriter.h"

#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <future>
#include <system_error>
#include <thread>

#include "ShowSound.h"

using namespace mpegcodec;

namespace snvslide {

// An unknown mode leaves `info` untouched, since the switch returns before anything is stored.
bool ModeOf(int mode, ModeInfo* info) {
    switch (mode) {
    case 1: case 4: info->format = DiscFormat::Dvd; break;
    case 6: case 7: info->format = DiscFormat::Vcd; break;
    case 8: case 9: info->format = DiscFormat::Svcd; break;
    default: return false;
    }
    // The lower mode of each pair is NTSC: 6 gives an NTSC Video CD, 7 a PAL one.
    info->ntsc = mode == 1 || mode == 6 || mode == 8;
    const VideoSettings s = FormatSettings(info->format, info->ntsc);
    info->width = s.width;
    info->height = s.height;
    return true;
}

bool AudioModeOf(int audioMode, DiscFormat* format) {
    switch (audioMode) {
    case 0: *format = DiscFormat::Dvd; return true;
    case 1: *format = DiscFormat::Svcd; return true;
    case 2: *format = DiscFormat::Vcd; return true;
    default: return false;
    }
}

double FrameRate(bool ntsc) { return ntsc ? 30000.0 / 1001.0 : 25.0; }

namespace {

// Codings of a standing picture before it is repeated.
const int kRefinements = 2;

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    FILE* f = fopen(path.c_str(), "wb");
    bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here; its failure
    // counts like a short write.
    if (f && fclose(f)) ok = false;
    if (!ok) {
        DeleteFileA(path.c_str());
        *error = "The file " + path + " cannot be written.";
    }
    return ok;
}

// The sound is coded in parts of whole Layer II frames, each on a thread of
// its own, while the mix goes on in order. A part's coder first takes the
// frames just before it and drops what it makes of them, so that its filter
// bank holds what one coder's would at that point.
const size_t kFrameSamples = 1152;
const size_t kPartFrames = 192;  // about four seconds
const size_t kLeadFrames = 2;
const size_t kPartsAtOnce = 3;

// `pcm` is interleaved stereo, hence half its size in sample frames. When leadFrames is not 0, it
// begins with that many LayII frames repeated from the part before.
AudioStream CodePart(const AudioSettings& settings, const std::vector<float>& pcm, size_t leadFrames) {
    AudioEncoder encoder(settings, settings.sampleRate, 2);
    encoder.encode(pcm.data(), pcm.size() / 2);
    AudioStream part = encoder.finish();
    if (leadFrames && leadFrames <= part.frames.size()) {
        // With a lead of 2, the bytes before the third frame go, and the offsets that stay move
        // down by as much, so the third frame starts at 0. A part with nothing beyond its lead
        // becomes empty.
        const size_t cut = leadFrames < part.frames.size() ? part.frames[leadFrames].offset : part.bytes.size();
        part.bytes.erase(part.bytes.begin(), part.bytes.begin() + cut);
        part.frames.erase(part.frames.begin(), part.frames.begin() + leadFrames);
        for (AudioFrame& f : part.frames) f.offset -= cut;
    }
    return part;
}

// Appends a part's frames, timed from the stream's start.
void AppendPart(AudioStream* out, const AudioStream& part) {
    const uint64_t rate = (uint64_t)out->settings.sampleRate;
    const size_t base = out->bytes.size();
    out->bytes.insert(out->bytes.end(), part.bytes.begin(), part.bytes.end());
    for (AudioFrame f : part.frames) {
        const uint64_t before = (uint64_t)out->frames.size() * kFrameSamples;
        f.offset += base;
        // Worked out from the count of all frames so far, in 90 kHz ticks and rounded, so rounding
        // errors don't add up: at 44100 Hz frame 1 gets 2351 (from 2351.02) and frame 100 gets
        // 235102 (from 235102.04).
        f.pts = (before * 90000 + rate / 2) / rate;
        out->frames.push_back(f);
    }
}

// A show's sound, prepared (its files found readable), coded for a format;
// false with the reason. `stop` ends it early (false, nothing said).
bool CodeSound(ShowSound& sound, const AudioSettings& settings, ProgressProc progress, void* context, int from,
               int to, const std::atomic<bool>& stop, AudioStream* out, WriteResult* result) {
    *out = AudioStream();
    // AppendPart takes the sample rate for its time stamps from here.
    out->settings = settings;
    if (!sound.measure(stop, &result->error)) return false;
    const size_t partSamples = kPartFrames * kFrameSamples, leadValues = 2 * kLeadFrames * kFrameSamples;
    // Parts under way, in show order. On an early return the futures are destroyed, and one from
    // std::async waits for its thread, so no coder outlives this call.
    std::deque<std::future<AudioStream>> coding;
    std::vector<float> lead;  // the end of the part before
    uint64_t done = 0;
    int shown = -1;
    for (bool more = true; more;) {
        std::vector<float> pcm(lead);
        const size_t leadFrames = lead.size() / (2 * kFrameSamples);
        size_t have = 0;
        while (have < partSamples) {
            if (stop) return false;
            const size_t at = pcm.size();
            pcm.resize(at + 2 * std::min<size_t>(16384, partSamples - have));
            const long n = sound.mix(&pcm[at], std::min<size_t>(16384, partSamples - have), &result->error);
            if (n < 0) return false;
            // The mix may give fewer frames than asked for, so the buffer shrinks back to what
            // came.
            pcm.resize(at + 2 * (size_t)n);
            if (!n) break;
            have += (size_t)n;
        }
        // A part cut short is the last one. When the show ends exactly on a part's edge, the next
        // round mixes nothing and leaves at the break.
        more = have == partSamples;
        if (!have) break;
        done += have;
        // Copied before `pcm` is moved into its coder. Another round follows only a full part, so
        // the lead it uses is two whole frames, 4608 values.
        lead.assign(pcm.end() - std::min(pcm.size(), leadValues), pcm.end());
        try {
            coding.push_back(std::async(std::launch::async, CodePart, settings, std::move(pcm), leadFrames));
        } catch (const std::system_error&) {
            coding.push_back(std::async(std::launch::deferred, CodePart, settings, std::move(pcm), leadFrames));
        }
        // Waits for the oldest part once three are under way, and for all of them after a short
        // last part. Taking from the front keeps the stream in order, whichever coder is done
        // first.
        while (coding.size() >= kPartsAtOnce || (!more && !coding.empty())) {
            AppendPart(out, coding.front().get());
            coding.pop_front();
        }
        const int percent = from + (int)((to - from) * done / std::max<uint64_t>(1, sound.frames()));
        if (percent != shown && progress) {
            shown = percent;
            if (!progress(context, percent)) {
                result->aborted = true;
                result->error = "The render was stopped.";
                return false;
            }
        }
    }
    // Parts still under way when the loop ended at the break.
    while (!coding.empty()) {
        AppendPart(out, coding.front().get());
        coding.pop_front();
    }
    // The repeated leads are not counted in `done`, so this is the true length of the mix.
    out->samples = done;
    return true;
}

}  // namespace

bool WriteShowVideo(const SlideShowDoc& doc, int mode, RenderOptions options, const std::string& out,
                    ProgressProc progress, void* context, WriteResult* result) {
    ModeInfo m;
    if (!ModeOf(mode, &m)) {
        result->error = "Render mode " + std::to_string(mode) + " is not known.";
        return false;
    }
    if (!IsLocalPath(out)) {
        result->error = "The file " + out + " is on a network path, which is not written.";
        return false;
    }
    if (doc.items.empty()) {
        result->error = "The slide show has no slides.";
        return false;
    }
    ShowTimeline timeline;
    if (!timeline.build(doc, &result->error)) return false;
    const double fps = FrameRate(m.ntsc);
    // Rounded to whole frames, and at least one: 10 seconds at 30000/1001 make 299.7, so 300
    // frames.
    const uint64_t frames = std::max<uint64_t>(1, (uint64_t)std::llround(timeline.length() * fps));

    // A sound that cannot be read fails the render before the long part
    // begins; the sound is then mixed and coded beside the pictures.
    const AudioSettings soundSettings = AudioFormatSettings(m.format);
    ShowSound sound;
    if (!sound.prepare(doc, timeline, soundSettings.sampleRate, &result->error)) return false;
    AudioStream audio;
    // The sound thread gets a result of its own, so the two threads don't write to the same error
    // string.
    WriteResult soundResult;
    std::atomic<bool> stopSound(false);
    bool soundDone = false;
    std::thread soundThread([&] {
        soundDone = CodeSound(sound, soundSettings, nullptr, nullptr, 0, 0, stopSound, &audio, &soundResult);
    });
    // Each return below passes through this destructor, which tells the sound to stop and waits
    // for it. It is declared after everything the thread uses, so it is destroyed first, while
    // those objects still exist; a std::thread destroyed while joinable would end the program.
    struct Join {
        std::thread& t;
        std::atomic<bool>& stop;
        ~Join() {
            stop = true;
            if (t.joinable()) t.join();
        }
    } joinSound{soundThread, stopSound};

    options.width = m.width;
    options.height = m.height;
    SlideRenderer renderer(doc, timeline, options);
    VideoEncoder encoder(FormatSettings(m.format, m.ntsc));
    RgbImage rgb;
    YuvPicture yuv;
    FrameKey last;
    int lastSlide = -1, shown = -1, unchanged = 0;
    for (uint64_t f = 0; f < frames; ++f) {
        // Taken from the frame's number instead of adding up frame times, so no error grows over a
        // long show.
        const double t = f / fps;
        const FrameKey key = renderer.keyAt(t);
        // The first frame is drawn in any case, since `last` holds no real key yet.
        const bool same = f && key == last;
        if (!same) {
            if (!renderer.drawFrame(t, &rgb, &result->error)) return false;
            yuv = PictureFromRgb(rgb.pixels.data(), rgb.width, rgb.height);
        }
        // 0 for a picture just drawn; 1 and 2 are coded again, and from 3 on the picture is
        // repeated.
        unchanged = same ? unchanged + 1 : 0;
        last = key;
        // Each slide begins a group of its own: a player can step to it.
        const bool groupStart = key.slide != lastSlide;
        lastSlide = key.slide;
        // A picture standing still is coded a few times over (each
        // predicted picture refines it), then repeated.
        if (unchanged > kRefinements) encoder.repeat(yuv);
        else encoder.encode(yuv, groupStart);
        // Ends at 95, which leaves the rest for the wait on the sound, the multiplexing and the
        // writing.
        const int percent = (int)(95 * (f + 1) / frames);
        if (percent != shown && progress) {
            shown = percent;
            if (!progress(context, percent)) {
                result->aborted = true;
                result->error = "The render was stopped.";
                return false;
            }
        }
    }
    // Only after this join may soundDone, audio and soundResult be read here, as the thread writes
    // them without a lock. The destructor above then finds nothing to join.
    soundThread.join();
    if (!soundDone) {
        result->error = soundResult.error;
        return false;
    }
    const VideoStream video = encoder.finish();
    MuxedStream muxed;
    std::string why;
    if (!Multiplex(m.format, video, &audio, &muxed, &why)) {
        result->error = "The slide show cannot be made into a stream: " + why + ".";
        return false;
    }
    result->bytes = muxed.bytes.size();
    if (!WriteBytes(out, muxed.bytes, &result->error)) return false;
    if (progress) progress(context, 100);
    return true;
}

bool WriteShowSound(const SlideShowDoc& doc, int audioMode, const std::string& out, ProgressProc progress,
                    void* context, WriteResult* result) {
    DiscFormat format;
    if (!AudioModeOf(audioMode, &format)) {
        result->error = "Audio mode " + std::to_string(audioMode) + " is not known.";
        return false;
    }
    if (!IsLocalPath(out)) {
        result->error = "The file " + out + " cannot be written.";
        return false;
    }
    ShowTimeline timeline;
    if (!timeline.build(doc, &result->error)) return false;
    const AudioSettings settings = AudioFormatSettings(format);
    ShowSound sound;
    if (!sound.prepare(doc, timeline, settings.sampleRate, &result->error)) return false;
    AudioStream audio;
    // CodeSound needs a stop flag, but here the progress callback does the stopping, so it stays
    // false.
    const std::atomic<bool> never(false);
    if (!CodeSound(sound, settings, progress, context, 0, 99, never, &audio, result)) return false;
    result->bytes = audio.bytes.size();
    if (!WriteBytes(out, audio.bytes, &result->error)) return false;
    if (progress) progress(context, 100);
    return true;
}

}  // namespace snvslide
