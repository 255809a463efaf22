#pragma once
// Every picture of a video elementary stream, found in one pass: where it
// lies, its type and its headers in force, the groups of pictures, and the
// order pictures are shown in.  Random access to any frame starts here.

#include <windows.h>

#include <string>
#include <vector>

#include "ByteSource.h"
#include "EsView.h"
#include "VideoHeaders.h"

namespace q32video {

struct IndexedPicture {
    unsigned long long esOffset;  // the picture start code
    DWORD bytes;                  // up to the next picture, group, sequence header or end code
    WORD state;                   // the sequence header (with its matrices) in force
    BYTE type;                    // PictureType
    BYTE structure;               // PictureStructure
    bool topFieldFirst;
    bool progressiveFrame;
    bool repeatFirstField;
    bool lastRowSeen;             // a slice of the last macroblock row starts in it
    DWORD group;                  // its group of pictures
};

struct IndexedGroup {
    DWORD firstPicture;           // in coded order
    bool closed, brokenLink;      // (a stream without group headers: one group per I picture, open)
};

class VideoIndex {
public:
    // Scans the stream.  False with the reason when it cannot be read (or
    // holds no picture); `problem` also gets the reason a stream that was
    // indexed cannot be decoded (field pictures, 4:2:2, above main level).
    bool build(ByteSource& source, const EsView& es, std::string* failure);

    std::vector<SequenceHeader> states;
    std::vector<IndexedPicture> pictures;  // coded order
    std::vector<IndexedGroup> groups;
    std::vector<DWORD> display;            // display order -> coded index; pictures that can be shown
    std::string problem;                   // why it cannot be decoded, "" when it can
    bool endCode = false;                  // the stream ends with a sequence end code
    DWORD maxGroupLength = 0;
    bool allClosed = true;
    bool pulldown = false;

    const SequenceHeader& first() const { return states.front(); }
    // Macroblock rows of a frame.
    int macroblockRows() const;
};

}  // namespace q32video
