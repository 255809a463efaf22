/*
 * Converts interleaved float audio from one sample rate to another with a table of windowed-sinc
 * filters, or copies it when the rates are equal (m_half is then 0). init must come first; it
 * reduces the rates to m_up / m_down, builds the table and seeks to output frame 0. The caller
 * then pushes source frames from the one seek returned, as many as inputNeeded says, and pulls
 * output. The position is m_index plus m_phase / m_up source frames. While filtering, buffer
 * positions run m_half ahead of source frames, so that the silence before the stream's start needs
 * no negative numbers.
 */
#include "AvResampler.h"

#include "AvBase.h"

#include <math.h>
#include <numeric>
#include <string.h>
#include <windows.h>
#include <xmmintrin.h>

namespace {

const double kPi = 3.14159265358979323846;
// Pass band to 94.3 % of the lower Nyquist frequency (20.8 kHz for CD
// audio); the Kaiser window (beta 8) keeps the stop band near -80 dB.
const double kCutoff = 0.9433;
const double kBeta = 8.0;
// Taps on each side of the centre when the rate does not go down; buildFilter widens this for a
// falling rate.
const int kHalfTaps = 48;
// Above this many phases the table stays at 4096 steps and pull blends two neighbouring rows
// instead.
const unsigned kMaxPhases = 4096;


// Sums the power series of the Bessel function I0, each term made from the one before: for x = 2
// the terms are 1, 1, 0.25, 0.028 and so on, about 2.28 in all. It stops once a term is too small
// to change the double.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-17) break;
    }
    return sum;
}

// The filter's dot product, four floats at a time.  Compiled for SSE and
// called only when the processor has it.
__attribute__((target("sse"))) void dotStereo(const float* in, const float* pairs, int taps, float* out) {
    // in: taps stereo frames; pairs: each tap twice.
    // Four sums side by side, so that the additions do not wait on each
    // other.
    __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps(), c = _mm_setzero_ps(), d = _mm_setzero_ps();
    int j = 0;
    for (; j + 8 <= taps; j += 8) {
        // The loads are unaligned because the input may begin at any frame of the buffer.
        a = _mm_add_ps(a, _mm_mul_ps(_mm_loadu_ps(in + 2 * j), _mm_loadu_ps(pairs + 2 * j)));
        b = _mm_add_ps(b, _mm_mul_ps(_mm_loadu_ps(in + 2 * j + 4), _mm_loadu_ps(pairs + 2 * j + 4)));
        c = _mm_add_ps(c, _mm_mul_ps(_mm_loadu_ps(in + 2 * j + 8), _mm_loadu_ps(pairs + 2 * j + 8)));
        d = _mm_add_ps(d, _mm_mul_ps(_mm_loadu_ps(in + 2 * j + 12), _mm_loadu_ps(pairs + 2 * j + 12)));
    }
    float sum[4];
    _mm_storeu_ps(sum, _mm_add_ps(_mm_add_ps(a, b), _mm_add_ps(c, d)));
    // Lanes 0 and 2 gathered left samples, lanes 1 and 3 right ones, since the input is
    // interleaved.
    float left = sum[0] + sum[2], right = sum[1] + sum[3];
    // The taps left over when the count is no multiple of 8: 48000 to 44100 Hz gives 106 taps, so
    // 2 are done here.
    for (; j < taps; ++j) {
        left += in[2 * j] * pairs[2 * j];
        right += in[2 * j + 1] * pairs[2 * j];
    }
    out[0] = left;
    out[1] = right;
}

__attribute__((target("sse"))) float dotMono(const float* in, const float* taps_, int taps) {
    __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
    int j = 0;
    for (; j + 8 <= taps; j += 8) {
        a = _mm_add_ps(a, _mm_mul_ps(_mm_loadu_ps(in + j), _mm_loadu_ps(taps_ + j)));
        b = _mm_add_ps(b, _mm_mul_ps(_mm_loadu_ps(in + j + 4), _mm_loadu_ps(taps_ + j + 4)));
    }
    float sum[4];
    _mm_storeu_ps(sum, _mm_add_ps(a, b));
    float acc = sum[0] + sum[1] + sum[2] + sum[3];
    for (; j < taps; ++j) acc += in[j] * taps_[j];
    return acc;
}

}  // namespace

// 44100 to 48000 Hz has the divisor 300, so m_up is 160 and m_down 147: each output frame advances
// 147/160 of a source frame. Rates or channels of zero or less are refused before any member
// changes.
bool AvResampler::init(int sourceRate, int targetRate, int channels) {
    if (sourceRate <= 0 || targetRate <= 0 || channels <= 0) return false;
    const unsigned g = std::gcd((unsigned)sourceRate, (unsigned)targetRate);
    m_up = (unsigned)targetRate / g;
    m_down = (unsigned)sourceRate / g;
    m_channels = channels;
    m_downWhole = m_down / m_up;
    m_downFraction = m_down % m_up;
    if (m_up == m_down) {
        m_half = 0;
        m_table.clear();
    } else {
        buildFilter();
    }
    // Comes last because seek needs m_half and the ratio.
    seek(0);
    return true;
}

void AvResampler::buildFilter() {
    // When the rate falls, the cutoff falls with it and the filter grows by the same factor: 96000
    // to 48000 Hz gives scale 0.5, 96 taps a side and 192 in all. The cap of 384 a side takes
    // effect when the rate falls by more than 8 to 1.
    const double scale = m_up < m_down ? (double)m_up / m_down : 1.0;
    m_half = (int)ceil(kHalfTaps / scale);
    if (m_half > kHalfTaps * 8) m_half = kHalfTaps * 8;
    m_interpolate = m_up > kMaxPhases;
    m_phases = m_interpolate ? kMaxPhases : m_up;
    const int taps = 2 * m_half;
    const double fc = 0.5 * kCutoff * scale;  // cycles per source frame
    const double i0Beta = besselI0(kBeta);
    // One row more than there are phases, so that pull finds a next row to blend with even from
    // the last phase.
    m_table.assign((size_t)(m_phases + 1) * taps, 0.0f);
    for (unsigned p = 0; p <= m_phases; ++p) {
        float* row = &m_table[(size_t)p * taps];
        double sum = 0;
        std::vector<double> c((size_t)taps);
        for (int j = 0; j < taps; ++j) {
            // The tap's distance from the output's position in source frames. In row 0 the centre
            // is tap m_half - 1; later rows shift it towards the next source frame.
            const double t = (j - m_half + 1) - (double)p / m_phases;
            const double x = 2 * fc * t;
            // At the centre sin(x)/x would be 0/0, so its limit 1 is used.
            const double sinc = fabs(x) < 1e-12 ? 1.0 : sin(kPi * x) / (kPi * x);
            const double r = t / m_half;
            const double w = fabs(r) >= 1 ? 0.0 : besselI0(kBeta * sqrt(1 - r * r)) / i0Beta;
            c[(size_t)j] = 2 * fc * sinc * w;
            sum += c[(size_t)j];
        }
        // Each phase passes a constant unchanged.
        for (int j = 0; j < taps; ++j) row[j] = (float)(c[(size_t)j] / sum);
    }
    m_vector = avHasSse() != FALSE;
    m_pairs.clear();
    // Each tap stored twice lets dotStereo multiply two stereo frames with one load. Blended rows
    // change with each output frame, so they get no such copy.
    if (m_channels == 2 && !m_interpolate) {
        m_pairs.resize(m_table.size() * 2);
        for (size_t i = 0; i < m_table.size(); ++i) m_pairs[2 * i] = m_pairs[2 * i + 1] = m_table[i];
    }
}

unsigned long long AvResampler::seek(unsigned long long outputFrame) {
    const unsigned long long position = outputFrame * m_down;
    m_index = position / m_up;
    m_phase = position % m_up;
    // The first source frame the next output reads, held from there with
    // silence before the stream's start.
    const unsigned long long firstHeld = m_index + 1;  // source m_index - m_half + 1
    m_bufStart = m_half == 0 ? m_index : firstHeld;
    m_buf.clear();
    if (m_half == 0) return m_index;
    // Near the start the filter reaches back before source frame 0. With m_half 48 and output
    // frame 0, firstHeld is 1, so 47 silent frames are held and pushing begins at source frame 0.
    const unsigned long long sourceFirst = firstHeld > (unsigned long long)m_half ? firstHeld - m_half : 0;
    const unsigned long long silent = sourceFirst + m_half - firstHeld;
    m_buf.assign((size_t)silent * m_channels, 0.0f);
    return sourceFirst;
}

unsigned long long AvResampler::inputNeeded(unsigned frames) const {
    if (frames == 0) return 0;
    const unsigned long long held = m_bufStart + m_buf.size() / m_channels;
    unsigned long long lastIndex, end;
    if (m_half == 0) {
        lastIndex = m_index + frames - 1;
        end = lastIndex + 1;
    } else {
        // The source position of the last frame asked for, found as repeated steps in pull would
        // find it. The end must agree with pull's loop condition, or pull would stop short of the
        // frames promised.
        lastIndex = m_index + (m_phase + (unsigned long long)(frames - 1) * m_down) / m_up;
        end = lastIndex + 2 * (unsigned long long)m_half + 1;
    }
    return end > held ? end - held : 0;
}

void AvResampler::push(const float* frames, unsigned count) {
    m_buf.insert(m_buf.end(), frames, frames + (size_t)count * m_channels);
}

void AvResampler::compact() {
    const unsigned long long first = m_half == 0 ? m_index : m_index + 1;
    if (first <= m_bufStart) return;
    const size_t drop = (size_t)(first - m_bufStart);
    // The position can lie beyond what is held. The start then moves only by the frames held, so
    // that the next push still joins on without a gap.
    if (drop * m_channels >= m_buf.size()) {
        m_bufStart += m_buf.size() / m_channels;
        m_buf.clear();
        return;
    }
    m_buf.erase(m_buf.begin(), m_buf.begin() + drop * m_channels);
    m_bufStart = first;
}

unsigned AvResampler::pull(float* out, unsigned maxFrames) {
    const int ch = m_channels;
    const unsigned long long held = m_bufStart + m_buf.size() / ch;
    unsigned made = 0;
    if (m_half == 0) {
        if (m_index < held) {
            const unsigned long long n = held - m_index < maxFrames ? held - m_index : maxFrames;
            memcpy(out, &m_buf[(size_t)(m_index - m_bufStart) * ch], (size_t)n * ch * sizeof(float));
            made = (unsigned)n;
            m_index += n;
        }
        compact();
        return made;
    }
    const int taps = 2 * m_half;
    // Runs only while all taps of the next output are held, so it may make fewer frames than
    // asked, even none.
    while (made < maxFrames && m_index + taps + 1 <= held) {
        const float* in = &m_buf[(size_t)(m_index + 1 - m_bufStart) * ch];
        const float* row;
        float frac = 0;
        if (m_interpolate) {
            // Scales the phase to the table: with m_up 44101, phase 44100 gives 4095.9, a blend of
            // rows 4095 and 4096.
            const double pos = (double)m_phase * m_phases / m_up;
            const unsigned r = (unsigned)pos;
            frac = (float)(pos - r);
            row = &m_table[(size_t)r * taps];
        } else {
            row = &m_table[(size_t)m_phase * taps];
        }
        float* o = out + (size_t)made * ch;
        if (m_vector && ch == 2 && !m_interpolate) {
            dotStereo(in, &m_pairs[(size_t)m_phase * taps * 2], taps, o);
        } else if (m_vector && ch == 1 && !m_interpolate) {
            o[0] = dotMono(in, row, taps);
        } else if (ch == 2 && !m_interpolate) {
            float a0 = 0, a1 = 0, b0 = 0, b1 = 0;
            int j = 0;
            // taps is twice m_half and so even; steps of two leave none over.
            for (; j + 1 < taps; j += 2) {
                a0 += in[2 * j] * row[j];
                a1 += in[2 * j + 1] * row[j];
                b0 += in[2 * j + 2] * row[j + 1];
                b1 += in[2 * j + 3] * row[j + 1];
            }
            o[0] = a0 + b0;
            o[1] = a1 + b1;
        } else {
            const float* next = row + taps;
            for (int c = 0; c < ch; ++c) {
                float acc = 0;
                for (int j = 0; j < taps; ++j) {
                    const float k = m_interpolate ? row[j] + (next[j] - row[j]) * frac : row[j];
                    acc += in[j * ch + c] * k;
                }
                o[c] = acc;
            }
        }
        ++made;
        // 64-bit division is a library call on this processor: step by the
        // whole and the fractional part of the ratio instead.
        m_index += m_downWhole;
        m_phase += m_downFraction;
        // Both addends are below m_up, so one subtraction is enough. From 96000 to 44100 Hz
        // (320/147) the step is 2 whole frames and 26/147.
        if (m_phase >= m_up) {
            m_phase -= m_up;
            ++m_index;
        }
    }
    // Erasing moves all that remains in the buffer, so it waits until more than 65536 frames are
    // used up.
    if (m_index + 1 > m_bufStart + 65536) compact();
    return made;
}
