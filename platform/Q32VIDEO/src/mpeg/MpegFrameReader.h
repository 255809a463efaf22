#pragma once
// Any frame of an MPEG file, by its place in display order: the reference
// pictures it depends on are decoded from the I picture that begins their
// chain (or kept from the frame read before), so that frames read in any
// order are the same, byte for byte, as frames read in sequence.

#include <windows.h>

#include <string>
#include <vector>

#include "ByteSource.h"
#include "MpegFile.h"
#include "PictureDecoder.h"
#include "YuvFrame.h"

namespace q32video {

class MpegFrameReader {
public:
    // Reads through its own handles to the file's files.
    explicit MpegFrameReader(const MpegFile& file);
    bool ok() const { return m_ok; }
    // The frame; null with the reason when it cannot be read.  Valid until
    // the next call.
    const YuvFrame* frame(DWORD display, std::string* problem);

private:
    bool decodeInto(long coded, const YuvFrame* forward, const YuvFrame* backward, YuvFrame* out, std::string* problem);
    bool makeNewest(long reference, std::string* problem);
    bool isReference(long coded) const;

    const MpegFile& m_file;
    const VideoIndex& m_index;
    const EsView& m_es;
    ByteSource m_source;
    bool m_ok = false;
    PictureDecoder m_decoder;
    std::vector<BYTE> m_data;
    std::vector<long> m_references;   // coded indexes of the I and P pictures
    std::vector<long> m_previous;     // per picture: the reference before it in coded order, -1 none
    std::vector<long> m_chainStart;   // per picture: the I picture at or before it
    YuvFrame m_frames[3];             // two references and a B picture
    int m_newest = 0, m_older = 1;
    long m_newestCoded = -1, m_olderCoded = -1;
};

}  // namespace q32video
