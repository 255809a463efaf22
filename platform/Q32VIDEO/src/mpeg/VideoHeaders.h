#pragma once
// The headers of an MPEG-1 (ISO/IEC 11172-2) or MPEG-2 (ISO/IEC 13818-2)
// video stream that describe the stream and each picture.

#include <windows.h>

#include "BitReader.h"

namespace q32video {

enum StartCode : BYTE {
    kPictureStart = 0x00,
    kSliceFirst = 0x01,
    kSliceLast = 0xAF,
    kUserData = 0xB2,
    kSequenceHeader = 0xB3,
    kSequenceError = 0xB4,
    kExtension = 0xB5,
    kSequenceEnd = 0xB7,
    kGroupStart = 0xB8,
};

enum PictureType { kPictureI = 1, kPictureP = 2, kPictureB = 3, kPictureD = 4 };
enum PictureStructure { kTopField = 1, kBottomField = 2, kFramePicture = 3 };

struct SequenceHeader {
    int width = 0, height = 0;        // size extensions included
    int aspectCode = 0;               // aspect_ratio_information (MPEG-1: pel aspect code)
    int frameRateCode = 0;
    int frameRateExtN = 0, frameRateExtD = 0;
    unsigned bitRate = 0;             // units of 400 bit/s (extension included)
    unsigned vbvBufferSize = 0;       // units of 16 kbit
    bool constrained = false;
    BYTE intraMatrix[64];             // in raster order
    BYTE nonIntraMatrix[64];
    bool loadedIntra = false, loadedNonIntra = false;
    // From the sequence extension: an MPEG-2 stream has one.
    bool mpeg2 = false;
    int profileLevel = 0;             // profile_and_level_indication
    bool progressiveSequence = true;
    int chromaFormat = 1;             // 1 = 4:2:0, 2 = 4:2:2, 3 = 4:4:4
    bool lowDelay = false;
    // From the sequence display extension, when there is one.
    int displayWidth = 0, displayHeight = 0;
    int matrixCoefficients = 0;

    SequenceHeader();
    // The frame rate as a fraction; false for a forbidden code.
    bool frameRate(unsigned* num, unsigned* den) const;
    bool sameStream(const SequenceHeader& o) const;
};

struct GroupHeader {
    unsigned timeCode = 0;
    bool closed = false;
    bool brokenLink = false;
};

struct PictureHeader {
    int temporalReference = 0;
    int type = 0;                     // PictureType
    int vbvDelay = 0;
    // MPEG-1 motion codes (and the MPEG-2 f_codes below).
    bool fullPelForward = false, fullPelBackward = false;
    int forwardCode = 0, backwardCode = 0;
    // The picture coding extension (MPEG-2).
    bool hasCodingExtension = false;
    int fCode[2][2] = {{15, 15}, {15, 15}};  // [forward/backward][horizontal/vertical]
    int intraDcPrecision = 0;         // 0 to 3: 8 to 11 bits
    int structure = kFramePicture;
    bool topFieldFirst = false;
    bool framePredFrameDct = true;
    bool concealmentMotionVectors = false;
    bool qScaleType = false;
    bool intraVlcFormat = false;
    bool alternateScan = false;
    bool repeatFirstField = false;
    bool chroma420Type = false;
    bool progressiveFrame = true;
};

// The reader stands after the 32-bit start code; each returns false for a
// header that is damaged or uses a forbidden value.
bool parseSequenceHeader(BitReader& r, SequenceHeader* s);
bool parseGroupHeader(BitReader& r, GroupHeader* g);
bool parsePictureHeader(BitReader& r, PictureHeader* p);

enum ExtensionId {
    kSequenceExtension = 1,
    kSequenceDisplayExtension = 2,
    kQuantMatrixExtension = 3,
    kPictureCodingExtension = 8,
};
// An extension after the sequence header or a picture header: updates `s`
// or `p` (either may be null when the extension cannot belong to it).  The
// extension's id goes to *id.
bool parseExtension(BitReader& r, int* id, SequenceHeader* s, PictureHeader* p);

// The default matrices and the zigzag order the matrices are sent in.
extern const BYTE kDefaultIntraMatrix[64];
extern const BYTE kZigzag[64];     // scan position -> raster position
extern const BYTE kAlternate[64];

}  // namespace q32video
