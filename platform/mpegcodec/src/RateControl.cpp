#include "RateControl.h"

#include <algorithm>
#include <cmath>

namespace mpegcodec {

namespace {

uint32_t FillRate(const VideoSettings& s) {
    if (s.constantRate) return s.bitRate;
    return s.fillRate ? std::min(s.fillRate, s.maxBitRate) : s.maxBitRate;
}

}  // namespace

RateControl::RateControl(const VideoSettings& s)
    : m_s(s),
      m_ticks(s.ntsc ? 3003 : 3600),
      m_buffer((long long)s.vbvBytes * 8 * 90000),
      m_fill((long long)FillRate(s) * (long long)m_ticks),
      m_perFrame((double)s.bitRate * m_ticks / 90000),
      // At a constant rate the savings are what the buffer holds; at a
      // variable one two seconds, so that pictures that change little
      // leave bits to the ones that change much.
      m_reach(s.constantRate ? (double)s.vbvBytes * 4 : 2.0 * s.bitRate),
      m_xi(80.0 * s.bitRate / 115),
      m_xp(30.0 * s.bitRate / 115) {
    // A constant-rate stream starts with the buffer most of the way full;
    // a variable one is decoded from a full buffer.
    m_fullness = s.constantRate ? m_buffer / 10 * 8 : m_buffer;
    // Round to whole ticks of the fill rate.
    long long rate = FillRate(s);
    m_fullness = m_fullness / rate * rate;
}

uint64_t RateControl::startupDelay() const {
    long long rate = FillRate(m_s);
    return (uint64_t)((m_fullness + rate - 1) / rate);
}

int RateControl::quantiser(PictureType type) const {
    const double fill = (double)m_fill / 90000, full = (double)m_fullness / 90000;
    // Savings are spent over the next dozen pictures; the buffer is drawn
    // down a sixteenth at a time, so that a long demanding run shares it
    // and leaves room for the intra picture after it.
    double target = m_perFrame + m_bank / 12;
    double cap = fill + std::max(0.0, full - fill) / 16;
    target = std::clamp(target, m_perFrame / 8, std::max(cap, m_perFrame / 8));
    double q;
    if (type == PictureType::P) {
        double reserve = reserveCap();
        target = std::min(target, reserve);
        q = m_xp / target;
        if (m_q > 0) q = std::clamp(q, m_q * 0.8 - 0.5, m_q * 1.25 + 0.5);
        q = std::max(q, m_xp / reserve);
    } else {
        // Intra pictures a little finer than the recent predicted ones, so
        // that a picture refined while it stood keeps its quality.
        q = m_qFine > 0 ? m_qFine * 0.9 : m_xi / (target * 4);
    }
    int low = (m_s.standard == Standard::Mpeg1 && type == PictureType::I) ? 2 : 1;
    return std::clamp((int)std::lround(q), low, 31);
}

double RateControl::reserveCap() const {
    // The pictures up to the next intra one share what the buffer holds
    // and what arrives until then, less what the intra picture will take.
    const double fill = (double)m_fill / 90000, full = (double)m_fullness / 90000;
    int m = std::max(1, m_s.gopFrames - m_sinceIntra);
    double intra = m_xi / std::max(1.0, m_qFine * 0.9);
    return std::max(m_perFrame / 8, (full + m * fill - intra) / m);
}

size_t RateControl::maxBytes(PictureType type) const {
    double bits = (double)(m_fullness / 90000);
    // An intra picture leaves the predicted ones after it some room; a
    // predicted one leaves the next intra picture most of its share.
    if (type == PictureType::I) bits *= 0.7;
    else bits = std::min(bits, std::max(bits / 3, reserveCap() * 2));
    return (size_t)(bits / 8);
}

uint16_t RateControl::vbvDelay(size_t headerBytes) const {
    if (!m_s.constantRate) return 0xFFFF;
    long long rate = FillRate(m_s);
    long long d = (m_fullness - (long long)headerBytes * 8 * 90000) / rate;
    return (uint16_t)std::clamp<long long>(d, 0, 0xFFFE);
}

size_t RateControl::stuffing(size_t bytes) const {
    if (!m_s.constantRate) return 0;
    long long next = m_fullness - (long long)bytes * 8 * 90000 + m_fill;
    if (next <= m_buffer) return 0;
    return (size_t)((next - m_buffer + 8 * 90000 - 1) / (8 * 90000));
}

void RateControl::commit(PictureType type, size_t bytes, int q) {
    m_fullness = std::min(m_fullness - (long long)bytes * 8 * 90000 + m_fill, m_buffer);
    double bits = (double)bytes * 8;
    if (type == PictureType::I) {
        m_xi = bits * q;
        if (m_q <= 0) m_q = m_qFine = q / 0.9;
        m_sinceIntra = 1;
    } else {
        ++m_sinceIntra;
        m_xp = m_xp * 0.6 + bits * q * 0.4;
        m_q = q;
        m_qFine = std::min(m_qFine * 1.1, (double)q);
    }
    m_bank = std::clamp(m_bank + m_perFrame - bits, -m_reach, m_reach);
}

}  // namespace mpegcodec
