/*
 * Turns compressed audio into 16-bit PCM through a Windows ACM stream. A successful open comes
 * first; each decode then queues its input in m_in and has convert run the queue through the codec
 * in steps, appending the PCM to the caller's vector. Bytes the codec leaves unused stay queued
 * for the next call. A reset keeps the stream open but drops the queue, so decoding can start
 * again on other input.
 */
#include "AcmDecoder.h"

#include <string.h>

namespace q32video {

namespace {
const DWORD kInputStep = 16384;
}

AcmDecoder::~AcmDecoder() { close(); }

bool AcmDecoder::open(const WAVEFORMATEX* source) {
    close();
    memset(&m_pcm, 0, sizeof(m_pcm));
    m_pcm.wFormatTag = WAVE_FORMAT_PCM;
    m_pcm.nChannels = source->nChannels;
    m_pcm.nSamplesPerSec = source->nSamplesPerSec;
    m_pcm.wBitsPerSample = 16;
    m_pcm.nBlockAlign = (WORD)(m_pcm.nChannels * 2);
    m_pcm.nAvgBytesPerSec = m_pcm.nSamplesPerSec * m_pcm.nBlockAlign;
    if (acmStreamOpen(&m_stream, nullptr, (LPWAVEFORMATEX)source, &m_pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
        MMSYSERR_NOERROR) {
        m_stream = nullptr;
        return false;
    }
    m_blockAlign = source->nBlockAlign ? source->nBlockAlign : 1;
    DWORD dstBytes = 0;
    if (acmStreamSize(m_stream, kInputStep, &dstBytes, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR || dstBytes == 0)
        dstBytes = kInputStep * 64;
    // This buffer serves every later conversion, so it is sized for a full kInputStep of input
    // plus 65536 spare bytes; when the codec gives no size, the guess before the spare is 16384 *
    // 64 = 1048576.
    m_dst.assign(dstBytes + 65536, 0);
    m_started = false;
    return true;
}

void AcmDecoder::close() {
    if (m_stream) acmStreamClose(m_stream, 0);
    m_stream = nullptr;
    m_in.clear();
}

void AcmDecoder::reset() {
    if (m_stream) acmStreamReset(m_stream, 0);
    m_in.clear();
    m_started = false;
}

bool AcmDecoder::convert(DWORD flags, std::vector<BYTE>& out) {
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof(header);
    DWORD length = (DWORD)m_in.size() < kInputStep ? (DWORD)m_in.size() : kInputStep;
    std::vector<BYTE> src(m_in.begin(), m_in.begin() + length);
    if (src.empty()) src.push_back(0);
    header.pbSrc = src.data();
    header.cbSrcLength = length;
    header.pbDst = m_dst.data();
    header.cbDstLength = (DWORD)m_dst.size();
    if (acmStreamPrepareHeader(m_stream, &header, 0) != MMSYSERR_NOERROR) return false;
    // The first conversion after open or reset carries the start flag; m_started changes only on
    // success, so a failed first try sends it again.
    if (!m_started) flags |= ACM_STREAMCONVERTF_START;
    const MMRESULT r = acmStreamConvert(m_stream, &header, flags);
    acmStreamUnprepareHeader(m_stream, &header, 0);
    if (r != MMSYSERR_NOERROR) return false;
    m_started = true;
    out.insert(out.end(), m_dst.data(), m_dst.data() + header.cbDstLengthUsed);
    m_in.erase(m_in.begin(), m_in.begin() + header.cbSrcLengthUsed);
    return true;
}

bool AcmDecoder::decode(const BYTE* input, DWORD bytes, bool end, std::vector<BYTE>& out) {
    if (!m_stream) return false;
    // With a block of 1024 and 2500 bytes queued, a codec that takes the two whole blocks leaves
    // 452, which ends the loop until more input arrives.
    m_in.insert(m_in.end(), input, input + bytes);
    // Whole blocks while more input follows; everything at the end.
    while (m_in.size() >= (end ? 1 : m_blockAlign)) {
        const size_t before = m_in.size();
        if (!convert(end ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN, out)) return false;
        if (m_in.size() == before) break;  // the codec waits for more
    }
    if (end) {
        // Whatever the codec still holds.
        for (int i = 0; i < 4; ++i) {
            const size_t produced = out.size();
            // Input the codec did not take is dropped here; these passes offer an empty source
            // with the end flag until one adds no PCM or four are done.
            m_in.clear();
            ACMSTREAMHEADER header = {};
            header.cbStruct = sizeof(header);
            BYTE none = 0;
            header.pbSrc = &none;
            header.cbSrcLength = 0;
            header.pbDst = m_dst.data();
            header.cbDstLength = (DWORD)m_dst.size();
            if (acmStreamPrepareHeader(m_stream, &header, 0) != MMSYSERR_NOERROR) break;
            const MMRESULT r = acmStreamConvert(m_stream, &header, ACM_STREAMCONVERTF_END);
            acmStreamUnprepareHeader(m_stream, &header, 0);
            if (r != MMSYSERR_NOERROR) break;
            out.insert(out.end(), m_dst.data(), m_dst.data() + header.cbDstLengthUsed);
            if (out.size() == produced) break;
        }
    }
    return true;
}

}  // namespace q32video
