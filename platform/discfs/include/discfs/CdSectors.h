#pragma once
// Raw CD-ROM sectors of 2352 bytes (ECMA-130, CD-ROM XA): the sync pattern,
// the header with the sector's address, and for Mode 2 the sub-header, the
// user data of Form 1 (2048 bytes, EDC and ECC) or Form 2 (2324 bytes, EDC).
// Video CDs and Super Video CDs are written in such sectors.

#include <cstdint>

namespace discfs {

const uint32_t kRawSectorBytes = 2352;
const uint32_t kForm1Bytes = 2048;
const uint32_t kForm2Bytes = 2324;
// The disc address of block 0 is 00:02:00: the first 150 sectors of the
// program area are the first track's pregap.
const uint32_t kAddressOffset = 150;

// Sub-mode bits of a Mode 2 sub-header.
enum : uint8_t {
    kSubEndOfRecord = 0x01,
    kSubVideo = 0x02,
    kSubAudio = 0x04,
    kSubData = 0x08,
    kSubTrigger = 0x10,
    kSubForm2 = 0x20,
    kSubRealTime = 0x40,
    kSubEndOfFile = 0x80,
};

// The sub-header of a Mode 2 sector (written twice in the sector).
struct XaSubheader {
    uint8_t file = 0;     // file number
    uint8_t channel = 0;  // channel number
    uint8_t submode = 0;  // kSub* bits; kSubForm2 chooses the form
    uint8_t coding = 0;   // coding information
};

// A minute, second and frame address in BCD, as CD tables and the Video CD
// files write it.
struct BcdMsf {
    uint8_t minute = 0, second = 0, frame = 0;
};
// The address of block lba (counted from 00:02:00 on).
BcdMsf MsfOfBlock(uint32_t lba);
uint8_t ToBcd(uint32_t value);  // 0 to 99

// Writes the raw sector of block lba: Form 1 takes 2048 bytes of data,
// Form 2 (kSubForm2 in the sub-header) 2324; data NULL stands for zeros.
// Every field is computed: sync, header, sub-header, EDC and (Form 1) ECC.
void MakeMode2Sector(uint32_t lba, const XaSubheader& sub, const void* data, uint8_t* raw);

// Writes the raw Mode 1 sector of block lba (the sector of a CD's data
// track): sync, header, 2048 bytes of data (NULL: zeros), EDC and ECC.
void MakeMode1Sector(uint32_t lba, const void* data, uint8_t* raw);

// What a raw sector tells about itself.
inline bool IsForm2(const uint8_t* raw) { return (raw[18] & kSubForm2) != 0; }
inline const uint8_t* UserData(const uint8_t* raw) { return raw + 24; }

enum class SectorCheck { Good, BadSync, BadHeader, BadEdc, BadEcc };
// Checks a raw Mode 2 sector that should lie at block lba: sync, header
// (address and mode), the two copies of the sub-header, EDC and, for
// Form 1, ECC.  A Form 2 sector whose EDC field is zero has none and passes.
SectorCheck CheckMode2Sector(const uint8_t* raw, uint32_t lba);

}  // namespace discfs
