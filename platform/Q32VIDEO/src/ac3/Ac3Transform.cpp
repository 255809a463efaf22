/*
 * Computes 256 MDCT coefficients from 512 samples, as one long transform or two short ones. The
 * window, twiddles and cosines sit in one shared table object, built on first use and only read
 * afterwards. The long path folds the windowed samples to 256, packs them into 128 complex values
 * and runs two 64-point FFTs; the short path and the reference are direct sums. Nothing is kept
 * between calls, so the caller supplies the overlapping samples itself.
 */
#include "Ac3Transform.h"

#include <math.h>

#include <complex>

namespace q32video {
namespace ac3 {

namespace {

const double kPi = 3.14159265358979323846;

// Power series of the Bessel function: term k is the one before times (x / 2k) squared. The
// largest argument used here is 5 * pi, about 15.7, so the terms shrink from k = 8 on.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

struct Tables {
    float window[512];
    // Long transform: pre- and post-twiddles and the 64-point FFT's roots.
    std::complex<float> pre[128], post[128], roots[64], half[64];
    // Short transforms: the cosines of each (coefficient, sample) pair.
    float shortCos[2][128][256];
    Tables() {
        double kaiser[257], total = 0;
        for (int n = 0; n <= 256; ++n) {
            const double r = 2.0 * n / 256 - 1.0;
            kaiser[n] = besselI0(kPi * 5.0 * sqrt(1.0 - r * r));
            total += kaiser[n];
        }
        // Running sums of the 257 symmetric Kaiser values, the last of which enters the total
        // only. This makes window[n] squared plus window[255 - n] squared equal 1, which
        // overlapped blocks need to add up to the input again.
        double run = 0;
        for (int n = 0; n < 256; ++n) {
            run += kaiser[n];
            window[n] = window[511 - n] = (float)sqrt(run / total);
        }
        for (int n = 0; n < 64; ++n) {
            roots[n] = std::polar(1.0f, (float)(-2 * kPi * n / 64));
            half[n] = std::polar(1.0f, (float)(-2 * kPi * n / 128));
        }
        for (int n = 0; n < 128; ++n) {
            pre[n] = std::polar(1.0f, (float)(-kPi * (4 * n + 1) / 1024.0));
            post[n] = std::polar(1.0f, (float)(-kPi * n / 256.0));
        }
        // An alpha of -1 cancels the phase term for the first short transform; an alpha of 1 gives
        // the second a shift of pi / 2 * (2k + 1).
        for (int half = 0; half < 2; ++half) {
            const double alpha = half == 0 ? -1.0 : 1.0;
            for (int k = 0; k < 128; ++k)
                for (int n = 0; n < 256; ++n)
                    shortCos[half][k][n] =
                        (float)(-2.0 / 256 * cos(2 * kPi / 1024 * (2 * n + 1) * (2 * k + 1) + kPi / 4 * (2 * k + 1) * (1 + alpha)));
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// Complex products written out (the library's operator checks for
// infinities on every call).
inline std::complex<float> mul(const std::complex<float>& a, const std::complex<float>& b) {
    return std::complex<float>(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

// In-place radix-2 FFT of 64 points.
void fft64(std::complex<float>* a, const std::complex<float>* roots) {
    // Bit-reversed reordering: j counts with its carry running downwards from bit 32, so element 1
    // trades places with 32. The test i < j swaps each pair once, not back again.
    for (int i = 1, j = 0; i < 64; ++i) {
        int bit = 32;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (int len = 2; len <= 64; len <<= 1) {
        // One table of 64 roots serves each stage: at len 8 the step is 8, so k = 1 takes
        // roots[8], an eighth of a turn.
        const int step = 64 / len;
        for (int i = 0; i < 64; i += len)
            for (int k = 0; k < len / 2; ++k) {
                const std::complex<float> t = mul(a[i + k + len / 2], roots[k * step]);
                a[i + k + len / 2] = a[i + k] - t;
                a[i + k] += t;
            }
    }
}

}  // namespace

void LongMdctReference(const float* samples, float* coef) {
    const Tables& t = tables();
    for (int k = 0; k < 256; ++k) {
        double s = 0;
        for (int n = 0; n < 512; ++n)
            s += t.window[n] * samples[n] * cos(2 * kPi / 2048 * (2 * n + 1) * (2 * k + 1) + kPi / 4 * (2 * k + 1));
        coef[k] = (float)(-2.0 / 512 * s);
    }
}

void LongMdct(const float* samples, float* coef) {
    const Tables& t = tables();
    float x[512];
    for (int n = 0; n < 512; ++n) x[n] = t.window[n] * samples[n];
    // Fold the 512 windowed samples into 256 (a DCT-IV's input).
    float u[256];
    for (int n = 0; n < 128; ++n) {
        u[n] = -x[383 - n] - x[384 + n];
        u[128 + n] = x[n] - x[255 - n];
    }
    // The DCT-IV of 256 points through a complex FFT of 128.
    std::complex<float> z[128];
    // Even inputs become real parts and odd ones, taken from the end, imaginary parts: z[0] holds
    // u[0] and u[255].
    for (int n = 0; n < 128; ++n) z[n] = mul(std::complex<float>(u[2 * n], u[255 - 2 * n]), t.pre[n]);
    // 128-point FFT as a radix-2 step over two 64-point ones.
    std::complex<float> even[64], odd[64];
    for (int n = 0; n < 64; ++n) {
        even[n] = z[2 * n];
        odd[n] = z[2 * n + 1];
    }
    fft64(even, t.roots);
    fft64(odd, t.roots);
    std::complex<float> Z[128];
    for (int k = 0; k < 64; ++k) {
        const std::complex<float> w = mul(t.half[k], odd[k]);
        Z[k] = even[k] + w;
        Z[k + 64] = even[k] - w;
    }
    for (int k = 0; k < 128; ++k) {
        // Each complex result yields two coefficients: k = 0 fills 0 and 255, k = 127 fills 254
        // and 1.
        const std::complex<float> y = mul(Z[k], t.post[k]);
        coef[2 * k] = -2.0f / 512 * y.real();
        coef[255 - 2 * k] = 2.0f / 512 * y.imag();
    }
}

void ShortMdct(const float* samples, float* coef) {
    const Tables& t = tables();
    float x[512];
    for (int n = 0; n < 512; ++n) x[n] = t.window[n] * samples[n];
    // Samples 0 to 255 give the even coefficients and 256 to 511 the odd ones, so k = 3 lands in 6
    // and 7.
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k < 128; ++k) {
            float s = 0;
            const float* c = t.shortCos[half][k];
            const float* in = x + 256 * half;
            for (int n = 0; n < 256; ++n) s += c[n] * in[n];
            coef[2 * k + half] = s;
        }
}

}  // namespace ac3
}  // namespace q32video
