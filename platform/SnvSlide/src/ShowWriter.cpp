#include "ShowWriter.h"

#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "ShowSound.h"

using namespace mpegcodec;

namespace snvslide {

bool ModeOf(int mode, ModeInfo* info) {
    switch (mode) {
    case 1: case 4: info->format = DiscFormat::Dvd; break;
    case 6: case 7: info->format = DiscFormat::Vcd; break;
    case 8: case 9: info->format = DiscFormat::Svcd; break;
    default: return false;
    }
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
    if (f && fclose(f)) ok = false;
    if (!ok) {
        DeleteFileA(path.c_str());
        *error = "The file " + path + " cannot be written.";
    }
    return ok;
}

// A show's sound, prepared (its files found readable), coded for a format;
// false with the reason. `stop` ends it early (false, nothing said).
bool CodeSound(ShowSound& sound, const AudioSettings& settings, ProgressProc progress, void* context, int from,
               int to, const std::atomic<bool>& stop, AudioStream* out, WriteResult* result) {
    AudioEncoder encoder(settings, settings.sampleRate, 2);
    std::vector<float> pcm(2 * 16384);
    uint64_t done = 0;
    long n;
    int shown = -1;
    while ((n = sound.mix(pcm.data(), 16384, &result->error)) > 0) {
        if (stop) return false;
        encoder.encode(pcm.data(), (size_t)n);
        done += (uint64_t)n;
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
    if (n < 0) return false;
    *out = encoder.finish();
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
    const uint64_t frames = std::max<uint64_t>(1, (uint64_t)std::llround(timeline.length() * fps));

    // A sound that cannot be read fails the render before the long part
    // begins; the sound is then mixed and coded beside the pictures.
    const AudioSettings soundSettings = AudioFormatSettings(m.format);
    ShowSound sound;
    if (!sound.prepare(doc, timeline, soundSettings.sampleRate, &result->error)) return false;
    AudioStream audio;
    WriteResult soundResult;
    std::atomic<bool> stopSound(false);
    bool soundDone = false;
    std::thread soundThread([&] {
        soundDone = CodeSound(sound, soundSettings, nullptr, nullptr, 0, 0, stopSound, &audio, &soundResult);
    });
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
        const double t = f / fps;
        const FrameKey key = renderer.keyAt(t);
        const bool same = f && key == last;
        if (!same) {
            if (!renderer.drawFrame(t, &rgb, &result->error)) return false;
            yuv = PictureFromRgb(rgb.pixels.data(), rgb.width, rgb.height);
        }
        unchanged = same ? unchanged + 1 : 0;
        last = key;
        // Each slide begins a group of its own: a player can step to it.
        const bool groupStart = key.slide != lastSlide;
        lastSlide = key.slide;
        // A picture standing still is coded a few times over (each
        // predicted picture refines it), then repeated.
        if (unchanged > kRefinements) encoder.repeat(yuv);
        else encoder.encode(yuv, groupStart);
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
    const std::atomic<bool> never(false);
    if (!CodeSound(sound, settings, progress, context, 0, 99, never, &audio, result)) return false;
    result->bytes = audio.bytes.size();
    if (!WriteBytes(out, audio.bytes, &result->error)) return false;
    if (progress) progress(context, 100);
    return true;
}

}  // namespace snvslide
