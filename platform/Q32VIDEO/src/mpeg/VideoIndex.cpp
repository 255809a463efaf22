/*
 * Scans a whole video elementary stream once for start codes and builds the index for random
 * access: each picture's place, size and type, its group, and the sequence state it decodes with.
 * The scan works in overlapping blocks and passes headers to the parsers; the passes after it look
 * for features the decoder lacks and work out the display order. Pictures point into states and
 * groups by number, so entries there must keep their places.
 */
#include "VideoIndex.h"

#include <stdio.h>
#include <string.h>

namespace q32video {

namespace {

const size_t kBlock = 1 << 20;
const size_t kLookAhead = 320;  // every header fits (a sequence header with both matrices: 140)

// The codes that end the picture before them. Slices, extensions and user data belong to the
// picture and do not.
bool boundary(BYTE code) {
    return code == kPictureStart || code == kGroupStart || code == kSequenceHeader || code == kSequenceEnd;
}

// Empty when the decoder can handle the stream. The profile is in bits 4 to 6 and the level in the
// low 4: 0x48 is profile 4 (main) at level 8 (main). Profile 5 is simple and level 10 low, both
// within main. MPEG-1 has no such field, so just its format and size are tested.
std::string levelProblem(const SequenceHeader& s) {
    if (s.chromaFormat != 1) return s.chromaFormat == 2 ? "its video is 4:2:2" : "its video is 4:4:4";
    if (s.mpeg2) {
        const int pl = s.profileLevel;
        if (pl & 0x80) return "its video uses a profile above main profile";
        const int profile = (pl >> 4) & 7, level = pl & 15;
        if (profile != 4 && profile != 5) return "its video uses a profile above main profile";
        if (level != 8 && level != 10) return "its video uses a level above main level";
    }
    if (s.width > 720 || s.height > 576) return "its picture is larger than main level allows (720 x 576)";
    return "";
}

}  // namespace

// Interlaced MPEG-2 rounds each field up to whole macroblocks, so the count is even: a height of
// 240 gives 16 rows there, but 15 in a progressive stream.
int VideoIndex::macroblockRows() const {
    const SequenceHeader& s = first();
    if (s.mpeg2 && !s.progressiveSequence) return 2 * ((s.height + 31) / 32);
    return (s.height + 15) / 16;
}

// False with *failure means there is nothing usable. A stream that is indexed but cannot be
// decoded still returns true, with the reason in problem. The lists are added to and not cleared
// first, so build() expects an empty index.
bool VideoIndex::build(ByteSource& source, const EsView& es, std::string* failure) {
    std::vector<BYTE> buffer(kBlock + kLookAhead + 8, 0);
    unsigned long long base = 0;
    SequenceHeader current;
    bool haveSequence = false;
    enum { kNone, kAfterSequence, kAfterPicture } after = kNone;
    long long open = -1;       // the picture whose end is not yet known
    bool groupHeader = false;  // a group header since the last I picture
    int maxSlice = 0;
    const unsigned long long total = es.size();
    while (base < total) {
        size_t got = 0;
        const size_t want = (size_t)(total - base < kBlock + kLookAhead ? total - base : kBlock + kLookAhead);
        if (!es.read(source, base, buffer.data(), want, &got) || got != want) {
            *failure = "it cannot be read";
            return false;
        }
        memset(buffer.data() + got, 0, 8);
        const bool last = base + got >= total;
        // Except in the last block, scanning stops kLookAhead bytes early, so a header found at
        // the very end of the range is still whole in the buffer; the next block starts at that
        // point. In the last block, stopping 3 bytes early keeps b[i + 3] within the data.
        const size_t scanEnd = last ? (got >= 3 ? got - 3 : 0) : got - kLookAhead;
        const BYTE* b = buffer.data();
        for (size_t i = 0; i < scanEnd; ++i) {
            // A byte above 1 cannot be part of 00 00 01, so no start code begins at i, i + 1 or i
            // + 2, and the loop moves on by 3.
            if (b[i + 2] > 1) {
                i += 2;
                continue;
            }
            if (b[i] || b[i + 1] || b[i + 2] != 1) continue;
            const BYTE code = b[i + 3];
            const unsigned long long at = base + i;
            if (code >= kSliceFirst && code <= kSliceLast) {
                // A slice's code is its macroblock row counted from 1, so the highest one tells
                // how far down the picture reaches: 36 is the last row at a height of 576.
                if (code > maxSlice) maxSlice = code;
                i += 3;
                continue;
            }
            if (boundary(code) && open >= 0) {
                IndexedPicture& p = pictures[(size_t)open];
                // The size runs to the next boundary code, so it takes in the picture's
                // extensions, user data, slices and stuffing.
                p.bytes = (DWORD)(at - p.esOffset);
                p.lastRowSeen = maxSlice >= macroblockRows();
                open = -1;
            }
            BitReader r(b + i + 4, (last ? got - i - 4 : kLookAhead - 4));
            switch (code) {
            case kSequenceHeader: {
                SequenceHeader s;
                if (!parseSequenceHeader(r, &s)) {
                    after = kNone;
                    break;  // a damaged header: the previous one stays
                }
                if (haveSequence && !(s.width == current.width && s.height == current.height) && problem.empty())
                    problem = "its picture size changes within the stream";
                current = s;
                haveSequence = true;
                // Each header gets its own state, even a repeated one, as it may change the
                // matrices; pictures refer to the newest by number.
                states.push_back(current);
                after = kAfterSequence;
                break;
            }
            case kExtension: {
                int id = 0;
                if (after == kAfterSequence) {
                    // Parsed into a copy, so a damaged extension leaves current as it was. A good
                    // one updates the state its header has just added, before any picture uses it.
                    SequenceHeader s = current;
                    if (parseExtension(r, &id, &s, nullptr)) {
                        current = s;
                        states.back() = current;
                    }
                } else if (after == kAfterPicture && !pictures.empty()) {
                    IndexedPicture& p = pictures.back();
                    PictureHeader h;
                    SequenceHeader s = current;
                    if (parseExtension(r, &id, &s, &h)) {
                        if (id == kPictureCodingExtension) {
                            p.structure = (BYTE)h.structure;
                            p.topFieldFirst = h.topFieldFirst;
                            p.progressiveFrame = h.progressiveFrame;
                            p.repeatFirstField = h.repeatFirstField;
                        } else if (id == kQuantMatrixExtension) {
                            // New matrices from this picture on.
                            current = s;
                            // A new entry rather than a change to the old one, which earlier
                            // pictures still point to.
                            states.push_back(current);
                            p.state = (WORD)(states.size() - 1);
                        }
                    }
                }
                break;
            }
            case kGroupStart: {
                GroupHeader g;
                if (parseGroupHeader(r, &g)) {
                    groups.push_back({(DWORD)pictures.size(), g.closed, g.brokenLink});
                    groupHeader = true;
                }
                after = kNone;
                break;
            }
            case kPictureStart: {
                PictureHeader h;
                after = kNone;
                if (!haveSequence || !parsePictureHeader(r, &h)) break;  // nothing to decode it with
                // State numbers must fit a WORD. Stopping here leaves room for the one more state
                // that a matrix extension of this picture may add.
                if (states.size() > 0xFFFF) break;
                if (groups.empty() || (h.type == kPictureI && !groupHeader))
                    groups.push_back({(DWORD)pictures.size(), false, false});
                if (h.type == kPictureI) groupHeader = false;
                IndexedPicture p = {};
                p.esOffset = at;
                p.state = (WORD)(states.size() - 1);
                p.type = (BYTE)h.type;
                p.structure = kFramePicture;
                p.progressiveFrame = true;
                p.group = (DWORD)groups.size() - 1;
                pictures.push_back(p);
                open = (long long)pictures.size() - 1;
                maxSlice = 0;
                after = kAfterPicture;
                break;
            }
            case kSequenceEnd:
                // True just when the end code is the last thing in the stream; a later one
                // replaces the answer of an earlier one.
                endCode = at + 4 >= total;
                after = kNone;
                break;
            default:
                break;  // user data and the like
            }
            i += 3;
        }
        base += scanEnd;
        if (last) break;
    }
    // No boundary code followed the last picture, so it runs to the end of the stream.
    if (open >= 0) {
        IndexedPicture& p = pictures[(size_t)open];
        p.bytes = (DWORD)(total - p.esOffset);
        p.lastRowSeen = maxSlice >= macroblockRows();
    }
    // Pictures are stored only once a sequence header has been read, so past this check
    // states.back() exists.
    if (pictures.empty()) {
        *failure = haveSequence ? "it holds no picture" : "it holds no video sequence";
        return false;
    }
    // MPEG-2 begins a slice on every macroblock row (an MPEG-1 slice may run
    // on over several rows and say nothing of where the picture ends).
    if (states.back().mpeg2 && !pictures.back().lastRowSeen) {
        *failure = "it ends within a picture (the file is cut off)";
        return false;
    }
    // What the decoder cannot do.
    for (const SequenceHeader& s : states) {
        // The first reason found is kept, including a size change noted during the scan.
        if (!problem.empty()) break;
        problem = levelProblem(s);
    }
    for (const IndexedPicture& p : pictures) {
        if (!problem.empty()) break;
        if (p.structure != kFramePicture) problem = "its video is coded in field pictures";
        else if (p.type == kPictureD) problem = "its video holds D pictures";
    }
    // The order pictures are shown in: a reference picture waits for the
    // next one; a B picture that lacks a reference (the open group a stream
    // starts with) and a P picture without an I before it cannot be shown.
    long long waiting = -1;
    int references = 0;
    for (size_t c = 0; c < pictures.size(); ++c) {
        const IndexedPicture& p = pictures[c];
        if (p.type == kPictureB) {
            const bool closed = groups[p.group].closed;
            // A B picture normally needs two references before it. Straight after the first one it
            // can be shown only if its group is closed, as it then predicts from the later picture
            // alone.
            if (references >= 2 || (references == 1 && closed)) display.push_back((DWORD)c);
            continue;
        }
        if (p.type == kPictureP && references == 0) continue;
        // Coded I0 P1 B2 B3 P4 comes out as 0, 2, 3, 1, 4: P1 is held back until P4 arrives, and
        // P4 is added after the loop.
        if (waiting >= 0) display.push_back((DWORD)waiting);
        waiting = (long long)c;
        ++references;
    }
    if (waiting >= 0) display.push_back((DWORD)waiting);
    for (size_t g = 0; g < groups.size(); ++g) {
        // A group ends where the next begins, so with 15 pictures and groups at 0 and 12 the
        // lengths are 12 and 3.
        const DWORD end = g + 1 < groups.size() ? groups[g + 1].firstPicture : (DWORD)pictures.size();
        const DWORD length = end - groups[g].firstPicture;
        if (length > maxGroupLength) maxGroupLength = length;
        allClosed = allClosed && groups[g].closed;
    }
    for (const IndexedPicture& p : pictures) pulldown = pulldown || p.repeatFirstField;
    if (display.empty()) {
        *failure = "it holds no picture that can be shown";
        return false;
    }
    return true;
}

}  // namespace q32video
