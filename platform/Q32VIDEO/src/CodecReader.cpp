/*
 * Serves reads at any position of 16-bit PCM from a codec that only runs forwards. open starts the
 * decoder and has to succeed before the first read. read lets feed decode chunks until the window
 * in m_pcm covers the request, copies from it and drops what lies before; a read before the window
 * has restart begin again at the first compressed byte.
 */
#include "CodecReader.h"

#include <string.h>

namespace q32video {

void fillSilence(BYTE* out, DWORD bytes, DWORD bits) { memset(out, bits == 8 ? 0x80 : 0, bytes); }

CodecReader::CodecReader(std::unique_ptr<ByteStream> bytes, const CodecStream& stream)
    : m_bytes(std::move(bytes)), m_stream(stream) {
    blockBytes = stream.channels * 2;
}

bool CodecReader::open() {
    if (m_stream.format.size() < sizeof(WAVEFORMATEX) || !m_decoder.open((const WAVEFORMATEX*)m_stream.format.data()) ||
        m_decoder.output().nChannels != m_stream.channels)
        return false;
    restart();
    return true;
}

bool CodecReader::read(DWORD start, DWORD count, BYTE* out) {
    // Raw decoded frames hold the codec's delay before the real ones.
    const unsigned long long first = (unsigned long long)start + m_stream.skip;
    const unsigned long long total = (unsigned long long)m_stream.samples + m_stream.skip;
    // Frames past the stream's end become silence: with 1000 samples and a skip of 100, reading
    // 100 frames at 950 gives first 1050 and last 1100, so 50 are copied and 50 filled.
    const unsigned long long last = first + count < total ? first + count : total;
    if (first < m_windowStart) restart();
    while (!m_finished && m_windowStart + m_pcm.size() / blockBytes < last)
        if (!feed()) return false;
    const unsigned long long windowEnd = m_windowStart + m_pcm.size() / blockBytes;
    // A stream that ends early has lost frames: only the codec's own
    // latency at the very end may come short.
    if (last > windowEnd && last - windowEnd > m_stream.slack) return false;
    DWORD done = 0;
    if (first < windowEnd && first < last) {
        const unsigned long long upto = last < windowEnd ? last : windowEnd;
        done = (DWORD)(upto - first);
        memcpy(out, m_pcm.data() + (size_t)(first - m_windowStart) * blockBytes, (size_t)done * blockBytes);
    }
    fillSilence(out + (size_t)done * blockBytes, (count - done) * blockBytes, 16);
    // Frames before this read are not kept: a read of them starts over.
    if (first > m_windowStart) {
        // The drop stops at the decoded end, so m_windowStart still counts exactly the frames the
        // decoder has put out.
        const unsigned long long drop = (first < windowEnd ? first : windowEnd) - m_windowStart;
        m_pcm.erase(m_pcm.begin(), m_pcm.begin() + (size_t)drop * blockBytes);
        m_windowStart += drop;
    }
    return true;
}

void CodecReader::restart() {
    m_decoder.reset();
    m_pcm.clear();
    m_windowStart = 0;
    m_next = m_stream.begin;
    m_finished = false;
}

bool CodecReader::feed() {
    BYTE chunk[32768];
    const DWORD want = m_stream.end - m_next < sizeof(chunk) ? (DWORD)(m_stream.end - m_next) : (DWORD)sizeof(chunk);
    if (want && !m_bytes->read(m_next, chunk, want)) return false;
    m_next += want;
    const bool end = m_next >= m_stream.end;
    if (!m_decoder.decode(chunk, want, end, m_pcm)) return false;
    // A partial frame left in m_pcm would break the frame counts that read derives from its size.
    if (m_pcm.size() % blockBytes) return false;
    m_finished = end;
    return true;
}

}  // namespace q32video
