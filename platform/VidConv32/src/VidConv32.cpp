/*
 * Converts PCM audio between sample widths, channel counts and rates. vcAudioConvert checks both
 * formats, counts in whole frames and takes one of two ways: at equal rates convertSameRate does
 * the work, otherwise toFloat, the resampler and fromFloat follow one another. A stream carries
 * what has to last between calls, so it must be opened first, given the same two formats each time
 * and closed by its owner. Without a stream, a change of rate borrows a temporary one and pushes
 * silence behind the block to get its last frames out.
 */
#include "VidConv32.h"

#include <math.h>
#include <string.h>
#include <xmmintrin.h>

#include <new>
#include <vector>

#include "AvBase.h"
#include "AvResampler.h"

// Equal rates use pending and leave the resampler idle; different rates use the resampler, with in
// and out as working buffers that keep their memory from call to call. The resampler counts in the
// target's channels, because toFloat mixes the channels before it.
struct VC_AUDIO_STREAM {
    WAVEFORMATEX source;
    WAVEFORMATEX target;
    bool sameRate;
    std::vector<BYTE> pending;  // same rate: converted frames not yet taken
    AvResampler resampler;
    std::vector<float> in;
    std::vector<float> out;
};

namespace {

// The block size must agree with channels and width (24-bit stereo: 2 * 24 / 8 = 6), since the
// code below steps by either. Refusing zero channels and rates also keeps the later divisions by
// block size and rate defined.
bool isPcm(const WAVEFORMATEX* f) {
    return f && f->wFormatTag == WAVE_FORMAT_PCM && f->nChannels > 0 && f->nSamplesPerSec > 0 &&
           (f->wBitsPerSample == 8 || f->wBitsPerSample == 16 || f->wBitsPerSample == 24 ||
            f->wBitsPerSample == 32) &&
           f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8;
}

// Three fields are enough: isPcm has fixed the tag and made the block size follow from them.
bool sameFormat(const WAVEFORMATEX* a, const WAVEFORMATEX* b) {
    return a->nChannels == b->nChannels && a->wBitsPerSample == b->wBitsPerSample &&
           a->nSamplesPerSec == b->nSamplesPerSec;
}

// One sample as a value in [-1, 1).
inline float sampleAt(const BYTE* p, int bits) {
    switch (bits) {
    // 8-bit PCM is unsigned with its middle at 128: 0 becomes -1, 128 becomes 0 and 255 becomes
    // 127/128.
    case 8: return (float)((int)p[0] - 128) * (1.0f / 128);
    case 16: return (float)(short)(p[0] | p[1] << 8) * (1.0f / 32768);
    // The three bytes are put at the top of a 32-bit value so that the shift back by 8 carries the
    // sign down: FF FF FF becomes FFFFFF00 and then -1.
    case 24: return (float)((int)((DWORD)p[0] << 8 | (DWORD)p[1] << 16 | (DWORD)p[2] << 24) >> 8) * (1.0f / 8388608);
    default: return (float)((double)(INT32)((DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24) *
                            (1.0 / 2147483648.0));
    }
}

// Source frames as float frames of the target's channel count: a mono
// source is heard on both sides, a stereo one mixed to mono at half each;
// of more channels, the first two are front left and right, the third the
// centre (heard on both sides at -3 dB), the fourth the low-frequency
// channel (left out) and the fifth and sixth the surrounds.
void toFloat(const BYTE* src, DWORD frames, int bits, int inCh, int outCh, float* out) {
    const int bytes = bits / 8;
    std::vector<float> f((size_t)inCh);
    for (DWORD i = 0; i < frames; ++i) {
        const BYTE* p = src + (size_t)i * inCh * bytes;
        float* o = out + (size_t)i * outCh;
        if (inCh == outCh) {
            for (int c = 0; c < inCh; ++c) o[c] = sampleAt(p + c * bytes, bits);
            continue;
        }
        for (int c = 0; c < inCh; ++c) f[(size_t)c] = sampleAt(p + c * bytes, bits);
        float left, right;
        if (inCh == 1) {
            left = right = f[0];
        } else if (inCh == 2) {
            left = f[0];
            right = f[1];
        } else {
            const float c3 = 0.70710678f;
            left = f[0] + (inCh > 2 ? c3 * f[2] : 0) + (inCh > 4 ? c3 * f[4] : 0);
            right = f[1] + (inCh > 2 ? c3 * f[2] : 0) + (inCh > 5 ? c3 * f[5] : inCh > 4 ? c3 * f[4] : 0);
            // Dividing by the sum of the weights keeps the mix within full scale. With six
            // channels the sum is 1 + 0.7071 + 0.7071 = 2.4142, so channels all at 1.0 give 1.0
            // again; with three or four it is 1.7071.
            const float norm = 1.0f / (1.0f + c3 + (inCh > 4 ? c3 : 0));
            left *= norm;
            right *= norm;
        }
        if (outCh == 1) {
            o[0] = inCh == 1 ? f[0] : 0.5f * (left + right);
        } else {
            o[0] = left;
            o[1] = right;
            // Target channels past the second get silence, since the mix yields just left and
            // right.
            for (int c = 2; c < outCh; ++c) o[c] = 0;
        }
    }
}

// 16-bit output, the common case, without the x87 unit's rounding-mode
// switches: SSE's truncating conversion, corrected to the nearest step.
__attribute__((target("sse"))) void toPcm16(const float* in, size_t values, BYTE* out) {
    for (size_t i = 0; i < values; ++i) {
        float v = in[i] * 32768.0f + 0.5f;
        // Clipped before the conversion, as the low 16 bits of a larger number would wrap to the
        // other sign: 1.0 gives 32768.5 and is held at 32767.
        if (v >= 32767.0f) v = 32767.0f;
        if (v <= -32768.0f) v = -32768.0f;
        // Adding a half and rounding down gives the nearest step, but this conversion cuts towards
        // zero. A sample of -1.7 steps gives v = -1.2, which is cut to -1; that is above v, so one
        // is taken off and -2 results.
        int n = _mm_cvtt_ss2si(_mm_set_ss(v));
        if ((float)n > v) --n;  // truncation went up for a negative value
        out[2 * i] = (BYTE)n;
        out[2 * i + 1] = (BYTE)(n >> 8);
    }
}

// Float values to PCM: the nearest step, clipped at full scale.
void fromFloat(const float* in, size_t values, int bits, BYTE* out) {
    // toPcm16 is compiled for SSE and may run only on a processor that has it; others take the
    // loop below, which rounds and clips by the same rule.
    if (bits == 16 && avHasSse()) {
        toPcm16(in, values, out);
        return;
    }
    const double scale = ldexp(1.0, bits - 1);
    const double top = scale - 1;
    for (size_t i = 0; i < values; ++i) {
        double v = floor((double)in[i] * scale + 0.5);
        if (v > top) v = top;
        if (v < -scale) v = -scale;
        const long long n = (long long)v;
        switch (bits) {
        // Moves the signed range -128..127 to the unsigned 0..255 of 8-bit PCM. The wider formats
        // store their bytes lowest first.
        case 8: out[i] = (BYTE)(n + 128); break;
        case 16: out[2 * i] = (BYTE)n; out[2 * i + 1] = (BYTE)(n >> 8); break;
        case 24: out[3 * i] = (BYTE)n; out[3 * i + 1] = (BYTE)(n >> 8); out[3 * i + 2] = (BYTE)(n >> 16); break;
        default:
            for (int b = 0; b < 4; ++b) out[4 * i + b] = (BYTE)(n >> (8 * b));
        }
    }
}

// Converting between widths and channel counts at the same rate needs no
// float: exact for every width (32-bit values keep all their bits).
void convertSameRate(const WAVEFORMATEX* s, const BYTE* src, DWORD frames, const WAVEFORMATEX* t, BYTE* dst) {
    if (s->nChannels == t->nChannels && s->wBitsPerSample == t->wBitsPerSample) {
        memcpy(dst, src, (size_t)frames * s->nBlockAlign);
        return;
    }
    std::vector<float> f((size_t)frames * t->nChannels);
    // A float holds 24 significant bits, so 32-bit samples would lose their lowest ones on the way
    // through toFloat; this branch stays with integers.
    if (s->wBitsPerSample == 32 && t->wBitsPerSample == 32) {
        // Channel mixing of 32-bit PCM in double precision.
        for (DWORD i = 0; i < frames; ++i) {
            const INT32* in = (const INT32*)(src + (size_t)i * s->nBlockAlign);
            INT32* o = (INT32*)(dst + (size_t)i * t->nBlockAlign);
            for (int c = 0; c < t->nChannels; ++c) {
                // 64 bits wide because two samples near 2147483647 overflow 32 bits when added;
                // half the sum fits again. A mono target here has a source of at least two
                // channels, as equal channel counts went through the memcpy above.
                long long v = 0;
                if (s->nChannels == 1) v = in[0];
                else if (t->nChannels == 1) v = ((long long)in[0] + in[1]) / 2;
                else v = c < s->nChannels ? in[c] : 0;
                o[c] = (INT32)v;
            }
        }
        return;
    }
    toFloat(src, frames, s->wBitsPerSample, s->nChannels, t->nChannels, f.data());
    fromFloat(f.data(), f.size(), t->wBitsPerSample, dst);
}

}  // namespace

int vcPCMFillSilence(void* buffer, DWORD bytes, const WAVEFORMATEX* format) {
    if (!buffer) return 0;
    memset(buffer, format && format->wBitsPerSample == 8 ? 0x80 : 0, bytes);
    return (int)bytes;
}

VC_AUDIO_STREAM* vcAudioStreamOpen(const WAVEFORMATEX* source, const WAVEFORMATEX* target) {
    if (!isPcm(source) || !isPcm(target)) return nullptr;
    VC_AUDIO_STREAM* s = new (std::nothrow) VC_AUDIO_STREAM;
    if (!s) return nullptr;
    s->source = *source;
    s->target = *target;
    // Only the structure itself is copied, so the copies must not announce extra bytes behind it.
    s->source.cbSize = s->target.cbSize = 0;
    s->sameRate = source->nSamplesPerSec == target->nSamplesPerSec;
    // Set up for equal rates as well, so a failure here refuses the stream in either case.
    if (!s->resampler.init((int)source->nSamplesPerSec, (int)target->nSamplesPerSec, target->nChannels)) {
        delete s;
        return nullptr;
    }
    return s;
}

void vcAudioStreamClose(VC_AUDIO_STREAM* stream) { delete stream; }

unsigned long long vcAudioStreamSeek(VC_AUDIO_STREAM* stream, unsigned long long targetFrame) {
    if (!stream) return 0;
    // Held frames belong to the old place and would otherwise come out first after the seek.
    stream->pending.clear();
    return stream->sameRate ? targetFrame : stream->resampler.seek(targetFrame);
}

DWORD vcAudioStreamInputFor(VC_AUDIO_STREAM* stream, DWORD targetFrames) {
    if (!stream) return 0;
    if (stream->sameRate) {
        // Frames already converted count towards the request: with 30 held and 100 wanted, 70 more
        // are needed.
        const DWORD held = (DWORD)(stream->pending.size() / stream->target.nBlockAlign);
        return targetFrames > held ? targetFrames - held : 0;
    }
    const unsigned long long n = stream->resampler.inputNeeded(targetFrames);
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : (DWORD)n;
}

namespace {

int convertStream(VC_AUDIO_STREAM* s, const BYTE* src, DWORD srcFrames, BYTE* dst, DWORD dstFrames) {
    const int ch = s->target.nChannels;
    if (s->sameRate) {
        const DWORD block = s->target.nBlockAlign;
        // The direct way is open only while nothing is held; otherwise new frames would overtake
        // the older ones.
        if (s->pending.empty() && srcFrames <= dstFrames) {
            convertSameRate(&s->source, src, srcFrames, &s->target, dst);
            return (int)srcFrames;
        }
        const size_t held = s->pending.size();
        s->pending.resize(held + (size_t)srcFrames * block);
        convertSameRate(&s->source, src, srcFrames, &s->target, s->pending.data() + held);
        // New frames were added behind the held ones and are handed out from the front. With 10
        // held, 20 new and room for 25, 25 are written and 5 stay for the next call.
        const size_t n = s->pending.size() / block < dstFrames ? s->pending.size() / block : dstFrames;
        memcpy(dst, s->pending.data(), n * block);
        s->pending.erase(s->pending.begin(), s->pending.begin() + n * block);
        return (int)n;
    }
    // A call without source frames is allowed and just draws what the resampler can still give.
    if (srcFrames) {
        s->in.resize((size_t)srcFrames * ch);
        toFloat(src, srcFrames, s->source.wBitsPerSample, s->source.nChannels, ch, s->in.data());
        s->resampler.push(s->in.data(), srcFrames);
    }
    s->out.resize((size_t)dstFrames * ch);
    const unsigned made = s->resampler.pull(s->out.data(), dstFrames);
    fromFloat(s->out.data(), (size_t)made * ch, s->target.wBitsPerSample, dst);
    return (int)made;
}

}  // namespace

int vcAudioConvert(const WAVEFORMATEX* sourceFormat, const void* source, DWORD sourceBytes,
                   const WAVEFORMATEX* targetFormat, void* target, DWORD targetBytes, VC_AUDIO_STREAM* stream) {
    if (!isPcm(sourceFormat) || !isPcm(targetFormat) || (!source && sourceBytes) || (!target && targetBytes))
        return -1;
    // Bytes that do not fill a whole frame at the end of either buffer are left out.
    const DWORD srcFrames = sourceBytes / sourceFormat->nBlockAlign;
    const DWORD dstFrames = targetBytes / targetFormat->nBlockAlign;
    const BYTE* src = (const BYTE*)source;
    BYTE* dst = (BYTE*)target;
    if (stream) {
        if (!sameFormat(&stream->source, sourceFormat) || !sameFormat(&stream->target, targetFormat)) return -1;
        return convertStream(stream, src, srcFrames, dst, dstFrames) * targetFormat->nBlockAlign;
    }
    if (sourceFormat->nSamplesPerSec == targetFormat->nSamplesPerSec) {
        // With no stream to hold a surplus, source frames beyond the target's room are not
        // converted.
        const DWORD n = srcFrames < dstFrames ? srcFrames : dstFrames;
        convertSameRate(sourceFormat, src, n, targetFormat, dst);
        return (int)(n * targetFormat->nBlockAlign);
    }
    // A block on its own: silence around it, as many target frames as its
    // length gives.
    VC_AUDIO_STREAM* once = vcAudioStreamOpen(sourceFormat, targetFormat);
    if (!once) return -1;
    // Computed in 64 bits: 100000 frames from 44100 to 48000 multiply to 4800000000, too much for
    // a DWORD, and give 108843 frames, rounded down.
    unsigned long long want = (unsigned long long)srcFrames * targetFormat->nSamplesPerSec / sourceFormat->nSamplesPerSec;
    if (want > dstFrames) want = dstFrames;
    int made = convertStream(once, src, srcFrames, dst, (DWORD)want);
    // The first pass can fall short of want, because the filter needs source frames past the end
    // of the block. The stream says how many, and that much silence brings out the rest, written
    // behind the frames already made.
    const DWORD tail = vcAudioStreamInputFor(once, (DWORD)(want - made));
    if (tail) {
        std::vector<BYTE> silence((size_t)tail * sourceFormat->nBlockAlign);
        vcPCMFillSilence(silence.data(), (DWORD)silence.size(), sourceFormat);
        made += convertStream(once, silence.data(), tail, dst + (size_t)made * targetFormat->nBlockAlign,
                              (DWORD)(want - made));
    }
    vcAudioStreamClose(once);
    return made * targetFormat->nBlockAlign;
}
