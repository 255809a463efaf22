#include "MpegFrameReader.h"

#include <string.h>

#include <algorithm>

namespace q32video {

MpegFrameReader::MpegFrameReader(const MpegFile& file)
    : m_file(file), m_index(file.index), m_es(file.streams[(size_t)file.video].es) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < file.source.fileCount(); ++i) paths.push_back(file.source.path(i));
    m_ok = m_source.open(paths);
    const size_t n = m_index.pictures.size();
    m_previous.assign(n, -1);
    m_chainStart.assign(n, -1);
    // For coded pictures I P B B P, m_previous becomes -1, 0, 1, 1, 1 and m_chainStart 0 for all
    // five. The entry is stored before `previous` moves on, so a reference does not name itself.
    long previous = -1, lastI = -1;
    for (size_t c = 0; c < n; ++c) {
        const int type = m_index.pictures[c].type;
        m_previous[c] = previous;
        if (type == kPictureI) lastI = (long)c;
        m_chainStart[c] = lastI;
        if (type == kPictureI || type == kPictureP) {
            m_references.push_back((long)c);
            previous = (long)c;
        }
    }
}

bool MpegFrameReader::isReference(long coded) const {
    const int type = m_index.pictures[(size_t)coded].type;
    return type == kPictureI || type == kPictureP;
}

// False means the bytes could not be read whole; damage found while decoding is dropped and still
// counts as success.
bool MpegFrameReader::decodeInto(long coded, const YuvFrame* forward, const YuvFrame* backward, YuvFrame* out,
                                 std::string* problem) {
    const IndexedPicture& p = m_index.pictures[(size_t)coded];
    m_data.resize((size_t)p.bytes + 8);
    size_t got = 0;
    if (!m_es.read(m_source, p.esOffset, m_data.data(), p.bytes, &got) || got != p.bytes) {
        *problem = "it cannot be read";
        return false;
    }
    // The buffer is reused, so without this the bytes of an earlier, longer picture could follow
    // this one.
    memset(m_data.data() + p.bytes, 0, 8);
    std::string damage;
    // A damaged picture is shown as far as it decodes, the rest hidden.
    m_decoder.decode(m_data.data(), p.bytes, m_index.states[p.state], forward, backward, out, &damage);
    return true;
}

// `target` must be a reference picture. On success m_frames[m_newest] holds it and the older frame
// holds what was newest just before.
bool MpegFrameReader::makeNewest(long target, std::string* problem) {
    if (m_newestCoded == target) return true;
    const long start = m_chainStart[(size_t)target];
    if (start < 0) {
        *problem = "a picture has no I picture before it";
        return false;
    }
    // Carry on from the newest reference held when it is on the way.
    long from = start;
    if (m_newestCoded >= start && m_newestCoded < target) {
        // There is a next entry, since the target itself lies beyond the one held. With references
        // 0, 3, 6, 9 and 3 held, a target of 9 decodes 6 and 9.
        const auto next = std::upper_bound(m_references.begin(), m_references.end(), m_newestCoded);
        from = *next;
    }
    for (auto it = std::lower_bound(m_references.begin(), m_references.end(), from);
         it != m_references.end() && *it <= target; ++it) {
        const long c = *it;
        const bool predicted = m_index.pictures[(size_t)c].type == kPictureP;
        const YuvFrame* forward = predicted && m_newestCoded >= 0 ? &m_frames[m_newest] : nullptr;
        // The picture overwrites the older frame, because a P picture still predicts from the
        // newest; the swap then renames the two.
        if (!decodeInto(c, forward, nullptr, &m_frames[m_older], problem)) {
            m_newestCoded = m_olderCoded = -1;
            return false;
        }
        std::swap(m_newest, m_older);
        m_olderCoded = m_newestCoded;
        m_newestCoded = c;
    }
    return m_newestCoded == target;
}

const YuvFrame* MpegFrameReader::frame(DWORD display, std::string* problem) {
    if (!m_ok) {
        *problem = "it cannot be opened";
        return nullptr;
    }
    if (display >= m_index.display.size()) {
        *problem = "it has no frame " + std::to_string(display);
        return nullptr;
    }
    const long coded = (long)m_index.display[display];
    if (isReference(coded)) return makeNewest(coded, problem) ? &m_frames[m_newest] : nullptr;
    // A B picture: between the two references before it in coded order.
    const long backward = m_previous[(size_t)coded];
    const long forward = backward >= 0 ? m_previous[(size_t)backward] : -1;
    if (backward < 0) {
        *problem = "a picture lacks its reference pictures";
        return nullptr;
    }
    if (!(m_newestCoded == backward && (forward < 0 || m_olderCoded == forward))) {
        if (forward >= 0 && !makeNewest(forward, problem)) return nullptr;
        if (!makeNewest(backward, problem)) return nullptr;
    }
    const YuvFrame* f = forward >= 0 && m_olderCoded == forward ? &m_frames[m_older] : nullptr;
    // A B picture gets the third frame, so both references remain for the pictures after it.
    if (!decodeInto(coded, f, &m_frames[m_newest], &m_frames[2], problem)) return nullptr;
    return &m_frames[2];
}

}  // namespace q32video
