/*
 * Turns the bits of sequence, group and picture headers and their extensions into plain structs,
 * and holds the scan and matrix tables these need. A sequence header must be parsed before its
 * extension, because the extension adds high bits to sizes and rates already stored and marks the
 * stream as MPEG-2. Likewise the picture coding extension fills in fields of a PictureHeader.
 * Values are read first and overrun() is asked at the end, so one test covers a header that stops
 * early.
 */
#include "VideoHeaders.h"

#include <string.h>

namespace q32video {

const BYTE kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                          12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                          35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                          58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Runs down the columns sooner than the zigzag does: its first four positions are 0, 8, 16 and 24,
// the top of column 0.
const BYTE kAlternate[64] = {0,  8,  16, 24, 1,  9,  2,  10, 17, 25, 32, 40, 48, 56, 57, 49,
                             41, 33, 26, 18, 3,  11, 4,  12, 19, 27, 34, 42, 50, 58, 35, 43,
                             51, 59, 20, 28, 5,  13, 6,  14, 21, 29, 36, 44, 52, 60, 37, 45,
                             53, 61, 22, 30, 7,  15, 23, 31, 38, 46, 54, 62, 39, 47, 55, 63};

const BYTE kDefaultIntraMatrix[64] = {8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37,
                                      19, 22, 26, 27, 29, 34, 34, 38, 22, 22, 26, 27, 29, 34, 37, 40,
                                      22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32, 35, 40, 48, 58,
                                      26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};

namespace {

// Matrices arrive in zigzag order and are stored in raster order: the third byte sent (i = 2) goes
// to position 8, the start of the second row. A zero entry is forbidden and ends the reading with
// the matrix partly overwritten, so callers should pass one they can throw away.
bool readMatrix(BitReader& r, BYTE* matrix) {
    for (int i = 0; i < 64; ++i) {
        const int v = (int)r.get(8);
        if (v == 0) return false;
        matrix[kZigzag[i]] = (BYTE)v;
    }
    return true;
}

}  // namespace

// A stream that loads no matrices uses these: the default intra matrix, already in raster order,
// and a flat 16 for the rest.
SequenceHeader::SequenceHeader() {
    memcpy(intraMatrix, kDefaultIntraMatrix, 64);
    memset(nonIntraMatrix, 16, 64);
}

// The extension scales the base rate by (N + 1) / (D + 1): code 3 with N = 1 and D = 0 gives 50/1.
// The fraction is not reduced, and the outputs stay untouched when the answer is false.
bool SequenceHeader::frameRate(unsigned* num, unsigned* den) const {
    static const unsigned rates[9][2] = {{0, 0},       {24000, 1001}, {24, 1}, {25, 1},       {30000, 1001},
                                         {30, 1},      {50, 1},       {60000, 1001}, {60, 1}};
    if (frameRateCode < 1 || frameRateCode > 8) return false;
    *num = rates[frameRateCode][0] * (unsigned)(frameRateExtN + 1);
    *den = rates[frameRateCode][1] * (unsigned)(frameRateExtD + 1);
    return true;
}

// Bit rate, aspect code, matrices and the frame rate extension are not compared, so headers that
// differ just in those count as the same stream.
bool SequenceHeader::sameStream(const SequenceHeader& o) const {
    return width == o.width && height == o.height && frameRateCode == o.frameRateCode && mpeg2 == o.mpeg2 &&
           chromaFormat == o.chromaFormat && progressiveSequence == o.progressiveSequence;
}

bool parseSequenceHeader(BitReader& r, SequenceHeader* s) {
    // A repeated header starts over: matrices it does not load are the
    // defaults again, and its extension follows it.
    SequenceHeader fresh;
    fresh.width = (int)r.get(12);
    fresh.height = (int)r.get(12);
    fresh.aspectCode = (int)r.get(4);
    fresh.frameRateCode = (int)r.get(4);
    fresh.bitRate = r.get(18);
    if (!r.get1()) return false;  // marker
    fresh.vbvBufferSize = r.get(10);
    fresh.constrained = r.get1();
    if (r.get1()) {
        if (!readMatrix(r, fresh.intraMatrix)) return false;
        fresh.loadedIntra = true;
    }
    if (r.get1()) {
        if (!readMatrix(r, fresh.nonIntraMatrix)) return false;
        fresh.loadedNonIntra = true;
    }
    // Nothing reaches *s until all checks have passed, so a damaged header leaves the caller's
    // values as they were.
    if (r.overrun() || fresh.width == 0 || fresh.height == 0 || fresh.aspectCode == 0 || fresh.frameRateCode == 0 ||
        fresh.frameRateCode > 8)
        return false;
    *s = fresh;
    return true;
}

bool parseGroupHeader(BitReader& r, GroupHeader* g) {
    g->timeCode = r.get(25);
    g->closed = r.get1();
    g->brokenLink = r.get1();
    return !r.overrun();
}

bool parsePictureHeader(BitReader& r, PictureHeader* p) {
    *p = PictureHeader();
    p->temporalReference = (int)r.get(10);
    p->type = (int)r.get(3);
    p->vbvDelay = (int)r.get(16);
    if (p->type == kPictureP || p->type == kPictureB) {
        p->fullPelForward = r.get1();
        p->forwardCode = (int)r.get(3);
        if (p->forwardCode == 0) return false;
    }
    if (p->type == kPictureB) {
        p->fullPelBackward = r.get1();
        p->backwardCode = (int)r.get(3);
        if (p->backwardCode == 0) return false;
    }
    // extra_information_picture: flag bits each followed by a byte.
    while (r.get1() && !r.overrun()) r.skip(8);
    // D pictures pass here, as their header is valid; types 0 and 5 to 7 do not.
    return !r.overrun() && p->type >= kPictureI && p->type <= kPictureD;
}

// An extension whose target is null, or whose id is not handled, is accepted with just its id
// read. A false answer can leave *s or *p partly changed, so pass a copy if the old values matter.
bool parseExtension(BitReader& r, int* id, SequenceHeader* s, PictureHeader* p) {
    *id = (int)r.get(4);
    switch (*id) {
    case kSequenceExtension: {
        if (!s) return true;
        s->mpeg2 = true;
        s->profileLevel = (int)r.get(8);
        s->progressiveSequence = r.get1();
        s->chromaFormat = (int)r.get(2);
        // The extension holds the bits above the 12 of the sequence header: a low part of 1024
        // with an extension of 1 gives 5120. As the bits are ORed in, they must meet a freshly
        // parsed header.
        s->width |= (int)r.get(2) << 12;
        s->height |= (int)r.get(2) << 12;
        s->bitRate |= r.get(12) << 18;
        if (!r.get1()) return false;
        s->vbvBufferSize |= r.get(8) << 10;
        s->lowDelay = r.get1();
        s->frameRateExtN = (int)r.get(2);
        s->frameRateExtD = (int)r.get(5);
        return !r.overrun() && s->chromaFormat != 0;
    }
    case kSequenceDisplayExtension: {
        if (!s) return true;
        r.skip(3);  // video_format
        if (r.get1()) {
            r.skip(16);  // colour_primaries, transfer_characteristics
            s->matrixCoefficients = (int)r.get(8);
        }
        s->displayWidth = (int)r.get(14);
        if (!r.get1()) return false;
        s->displayHeight = (int)r.get(14);
        return !r.overrun();
    }
    case kQuantMatrixExtension: {
        if (!s) return true;
        // A matrix that is not sent keeps its present values, unlike in a sequence header, where
        // it falls back to the default.
        if (r.get1()) {
            if (!readMatrix(r, s->intraMatrix)) return false;
            s->loadedIntra = true;
        }
        if (r.get1()) {
            if (!readMatrix(r, s->nonIntraMatrix)) return false;
            s->loadedNonIntra = true;
        }
        // The chroma matrices of 4:2:2 and 4:4:4 streams are not used.
        return !r.overrun();
    }
    case kPictureCodingExtension: {
        if (!p) return true;
        p->hasCodingExtension = true;
        for (int d = 0; d < 2; ++d)
            for (int c = 0; c < 2; ++c) p->fCode[d][c] = (int)r.get(4);
        p->intraDcPrecision = (int)r.get(2);
        p->structure = (int)r.get(2);
        p->topFieldFirst = r.get1();
        p->framePredFrameDct = r.get1();
        p->concealmentMotionVectors = r.get1();
        p->qScaleType = r.get1();
        p->intraVlcFormat = r.get1();
        p->alternateScan = r.get1();
        p->repeatFirstField = r.get1();
        p->chroma420Type = r.get1();
        p->progressiveFrame = r.get1();
        // Structure 0 is reserved; 1 to 3 are the PictureStructure values.
        return !r.overrun() && p->structure != 0;
    }
    default:
        return true;
    }
}

}  // namespace q32video
