/*
 * Scans byte by byte for the next 00 00 01 prefix and leaves the reader on its first zero, or at
 * the data's end.
 */
#include "BitReader.h"

namespace q32video {

bool BitReader::nextStartCode() {
    alignToByte();
    const size_t bytes = m_bits / 8;
    for (size_t i = m_pos / 8; i + 3 <= bytes; ++i) {
        if (m_data[i + 2] > 1) {
            i += 2;  // no prefix can end before i + 3
            continue;
        }
        if (m_data[i] == 0 && m_data[i + 1] == 0 && m_data[i + 2] == 1) {
            m_pos = i * 8;
            return true;
        }
    }
    m_pos = m_bits;
    return false;
}

}  // namespace q32video
