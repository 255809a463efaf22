#pragma once
// Public interfaces of the recording engine (TxEngine.dll): class ids,
// interface ids, records, flag words and result codes.
//
// Every interface is laid out slot by slot: slots 0 to 2 are IUnknown's, and
// each numbered slot below sits at that vtable index.  Slots the engine does
// not offer are padding entries (ReservedN) that answer E_NOTIMPL.
//
// Unless a slot says otherwise it returns an HRESULT.  The drive-command
// slots that mirror MMC commands answer 1 for success and 0 for a failed
// command (the sense data then tells why); IsBusy answers a byte, GetBuffer
// a pointer and a few query slots a count or a BOOL, as noted per slot.

#include <windows.h>
#include <objbase.h>
#include <cstddef>

// ---------------------------------------------------------------------------
// Result codes.  Engine failures run from 0x80041389 to 0x80041643 and carry
// the string id of their message (5001 to 5699) in the low 16 bits.

#define ENGINE_E_BUSY            ((HRESULT)0x80041454L)  // 5204 recorder in use
#define ENGINE_E_NO_MEDIUM       ((HRESULT)0x80041455L)  // 5205 no disc in the recorder
#define ENGINE_E_NOT_READY       ((HRESULT)0x80041456L)  // 5206 the disc is still spinning up
#define ENGINE_E_NOT_ERASABLE    ((HRESULT)0x80041457L)  // 5207 the disc is not rewritable
#define ENGINE_E_NOT_FORMATTABLE ((HRESULT)0x80041458L)  // 5208 the disc cannot be formatted
#define ENGINE_E_DEVICE_GONE     ((HRESULT)0x8004145AL)  // 5210 the recorder was removed
#define ENGINE_E_NOT_BOUND       ((HRESULT)0x8004145BL)  // 5211 client not bound to a recorder
#define ENGINE_E_WRONG_MEDIUM    ((HRESULT)0x8004145CL)  // 5212 the recorder cannot write this disc
#define ENGINE_E_NAME_REFUSED    ((HRESULT)0x800415E6L)  // 5606 a layout name the engine refuses
#define ENGINE_E_NOT_APPENDABLE  ((HRESULT)0x800415ECL)  // 5612 the disc cannot be continued
#define ENGINE_E_SOURCE_UNREADABLE ((HRESULT)0x8004151AL) // 5402 a layout file's source cannot be read
#define ENGINE_E_SOURCE_CHANGED  ((HRESULT)0x8004151BL)  // 5403 a source file shrank while written
#define ENGINE_E_NOT_AN_IMAGE    ((HRESULT)0x8004151CL)  // 5404 no readable file system or image
#define ENGINE_E_CANNOT_CONTINUE ((HRESULT)0x800415E1L)  // 5601 the disc's file system cannot be read
#define ENGINE_E_DISC_CHANGED    ((HRESULT)0x800415E2L)  // 5602 the disc changed since the binding
#define ENGINE_E_INSIDE_ITSELF   ((HRESULT)0x800415E7L)  // 5607 a folder moved into itself
#define ENGINE_E_FILE_TOO_LARGE  ((HRESULT)0x800415E8L)  // 5608 a file the file system cannot hold
#define ENGINE_E_DISC_FULL       ((HRESULT)0x800415E9L)  // 5609 the layout does not fit on the disc
#define ENGINE_E_COPY_INSIDE_ITSELF ((HRESULT)0x800415EAL)  // 5610 a folder copied into itself
#define ENGINE_E_BAD_FILE_SYSTEM ((HRESULT)0x800415EBL)  // 5611 a file-system code that cannot be written
// Success with a message: the disc bound, but some of its folders could not
// be read; the layout holds what could be.
#define ENGINE_S_PARTLY_READ     ((HRESULT)0x000415E3L)  // 5603

// ---------------------------------------------------------------------------
// Raw disc-state flags (IEngineDevice::GetDiscFlags, IEngineDiscStatus).

#define ENGINE_DISC_WRITABLE      0x00000001u  // blank or not closed
#define ENGINE_DISC_OVERWRITABLE  0x00000002u  // set by the callers' mapping
#define ENGINE_DISC_DVD           0x00000004u
#define ENGINE_DISC_DVDPLUSRW     0x00000008u
#define ENGINE_DISC_HOLDS_DATA    0x00000010u
#define ENGINE_DISC_DVDRAM        0x00000040u
#define ENGINE_DISC_DVDPLUSR      0x00000100u
#define ENGINE_DISC_DVDRW_SEQ     0x00000200u  // DVD-RW, sequential recording
#define ENGINE_DISC_DVDRW_RO      0x00000400u  // DVD-RW, restricted overwrite
#define ENGINE_DISC_DVDR          0x00002000u
#define ENGINE_DISC_CDR           0x00004000u
#define ENGINE_DISC_CDRW          0x00008000u
#define ENGINE_DISC_ROM           0x00020000u  // DVD-ROM with 0x4, else CD-ROM
#define ENGINE_DISC_NOT_WRITABLE_HERE 0x00040000u  // this recorder cannot write the disc
#define ENGINE_DISC_DOUBLE_LAYER  0x00800000u

// Capability flags of a recorder (IEngineDevice::GetCapabilities).  The high
// byte holds the media-writing classes.
#define ENGINE_CAP_TEST_WRITE     0x00000008u
#define ENGINE_CAP_BURN_PROOF     0x00000010u
#define ENGINE_CAP_READ_CD        0x00002000u
#define ENGINE_CAP_READ_DVD       0x00004000u
#define ENGINE_CAP_PACKET_WRITE   0x00040000u
#define ENGINE_CAP_WRITE_CDR      0x01000000u
#define ENGINE_CAP_WRITE_CDRW     0x02000000u
#define ENGINE_CAP_WRITE_DVDR     0x04000000u
#define ENGINE_CAP_WRITE_DVDRW    0x08000000u
#define ENGINE_CAP_WRITE_DVDPLUSR 0x10000000u
#define ENGINE_CAP_WRITE_DVDPLUSRW 0x20000000u
#define ENGINE_CAP_WRITE_DL       0x40000000u  // double-layer DVD+R / DVD-R
#define ENGINE_CAP_WRITE_DVDRAM   0x80000000u

// Double-layer word of IEngineDiscQuery::GetCapabilities.
#define ENGINE_DL_DVDPLUSR        0x00000001u
#define ENGINE_DL_DVDR            0x00000002u
#define ENGINE_DL_LAYER_JUMP      0x00000008u

// Result word of IEngineDiscAnalysis::Analyse.
#define ENGINE_ANALYSIS_ISO9660     0x00000001u
#define ENGINE_ANALYSIS_UDF         0x00000002u
#define ENGINE_ANALYSIS_UDF102      0x00020000u
#define ENGINE_ANALYSIS_UDF150      0x00040000u
#define ENGINE_ANALYSIS_UDF200      0x00080000u
#define ENGINE_ANALYSIS_CONTINUABLE 0x10000000u  // the file system can be continued in place

// Kind flags of IEngineMediaInfo::GetKind: a code in the low 4 bits and one
// medium bit.
#define ENGINE_KIND_CD_DATA       1u
#define ENGINE_KIND_CD_AUDIO      2u
#define ENGINE_KIND_DVD_DATA      3u
#define ENGINE_KIND_DVD_VIDEO     4u
#define ENGINE_KIND_VR            5u
#define ENGINE_KIND_BLANK         8u
#define ENGINE_KIND_NO_DISC       12u
#define ENGINE_KIND_MEDIUM_CDROM  0x0100u
#define ENGINE_KIND_MEDIUM_CDR    0x0200u
#define ENGINE_KIND_MEDIUM_CDRW   0x0400u
#define ENGINE_KIND_MEDIUM_DVDROM 0x0800u
#define ENGINE_KIND_MEDIUM_DVDR   0x1000u  // DVD-R and DVD+R
#define ENGINE_KIND_MEDIUM_DVDRW  0x2000u  // DVD-RW and DVD+RW
#define ENGINE_KIND_MEDIUM_DVDRAM 0x4000u
#define ENGINE_KIND_MEDIUM_DL     0x8000u

// Flags of IEngineDevice::Erase (mode) and IEngineRewritableErase::Erase.
#define ENGINE_ERASE_FULL         0x00000001u  // device Erase: blank the whole disc
#define ENGINE_REWRITE_ERASE_FULL 0x80000000u  // rewritable erase: full, not quick
// Option bits of IEngineDvdFormatter::Format (low bits: the format kind 2 to 4
// for UDF 1.02, 1.5 and 2.0).
#define ENGINE_FORMAT_FULL        0x80000000u
#define ENGINE_FORMAT_TO_OVERWRITE 0x40000000u  // DVD-RW to restricted overwrite

// ---------------------------------------------------------------------------
// Records.

#pragma pack(push, 4)
// One entry of the write-speed list (IEngineWriteSpeeds::GetSpeed).
struct ENGINE_WRITE_SPEED {
    DWORD dwReserved;
    WORD wSpeed;    // in 1/wDivisor x; 0xFFFF marks the maximum-speed entry
    WORD wDivisor;
    DWORD dwKBps;   // KB/s (1000 bytes)
};
// Disc record of IEngineTrackReader::GetDiscInfo.
struct ENGINE_DISC_RECORD {
    BYTE bDiscType;    // MMC disc type: 0x00 CD-DA or CD-ROM, 0x10 CD-I, 0x20 CD-ROM XA
    BYTE bDiscStatus;  // 0 blank, 1 appendable, 2 closed
    BYTE bErasable;
    BYTE bReserved;
    int nSessionCount;
    int nFirstTrack;
    int nLastTrack;    // last track of the last session
    DWORD dwCapacity;  // blocks
    DWORD dwUsed;      // blocks
};
// Session record of IEngineTrackReader::GetSessionInfo (the last session).
struct ENGINE_SESSION_RECORD {
    int nSessionNumber;
    int nFirstTrack;
    int nLastTrack;
    DWORD dwStartSector;
    DWORD dwLength;
};
// Track record of IEngineTrackReader::GetTrackInfo.
struct ENGINE_TRACK_RECORD {
    int nTrackNumber;
    int nSessionNumber;
    DWORD dwFlags;        // ENGINE_TRACK_*
    DWORD dwStartSector;
    DWORD dwLength;
    DWORD dwNextWritable;
    DWORD dwFreeBlocks;
    DWORD dwLast;         // last recorded block of the track
};
#pragma pack(pop)
static_assert(sizeof(ENGINE_WRITE_SPEED) == 12, "write-speed entry");
static_assert(offsetof(ENGINE_WRITE_SPEED, wSpeed) == 4 && offsetof(ENGINE_WRITE_SPEED, dwKBps) == 8,
              "write-speed entry layout");
static_assert(sizeof(ENGINE_DISC_RECORD) == 24, "disc record");

// One item of a disc layout (ILayoutFolder::GetItemInfo).  The texts belong
// to the layout and stay valid until the item is removed or renamed; absent
// texts are NULL.
#pragma pack(push, 4)
struct LAYOUT_ITEM_INFO {
    DWORD dwKind;                      // 0 file, 1 folder
    const char* pszName;               // name in the ANSI code page
    const wchar_t* pwszName;           // name
    const char* pszSourceFile;         // file name of the source on the hard disk
    const char* pszSourceFolder;       // folder of that source
    const wchar_t* pwszSourceFile;
    const wchar_t* pwszSourceFolder;
    DWORD dwOrigin;                    // 0 added to the layout, 1 on the disc already
    ULONGLONG qwSize;                  // bytes (files)
    WORD wLocalTime;                   // 1: the time below is local, 0: UTC
    WORD wYear, wMonth, wDay, wHour, wMinute, wSecond;
    WORD wReserved;
};
// The extended record (ILayoutFolder::GetItemInfoEx): items of an earlier
// session carry their path on the disc (from the root, backslashes) as the
// alternative name and flag 1.
struct LAYOUT_ITEM_INFO_EX {
    LAYOUT_ITEM_INFO info;
    const char* pszAltName;
    const wchar_t* pwszAltName;
    DWORD dwFlags;                     // 1: the item's data lies on the disc
};
#pragma pack(pop)
static_assert(sizeof(LAYOUT_ITEM_INFO) == 56, "layout item record");
static_assert(offsetof(LAYOUT_ITEM_INFO, pwszSourceFolder) == 24 && offsetof(LAYOUT_ITEM_INFO, qwSize) == 32 &&
                  offsetof(LAYOUT_ITEM_INFO, wLocalTime) == 40 && offsetof(LAYOUT_ITEM_INFO, wYear) == 42 &&
                  offsetof(LAYOUT_ITEM_INFO, wSecond) == 52,
              "layout item record layout");
static_assert(sizeof(LAYOUT_ITEM_INFO_EX) == 68 && offsetof(LAYOUT_ITEM_INFO_EX, pszAltName) == 56,
              "extended layout item record");

#define LAYOUT_KIND_FILE   0u
#define LAYOUT_KIND_FOLDER 1u

// Option flags of the image objects: the file-system code in the bits of
// ENGINE_FS_CODE_MASK plus image option bits.
#define ENGINE_FS_ISO9660   0x00000001u  // ISO 9660 with Joliet
#define ENGINE_FS_UDF102    0x00000004u
#define ENGINE_FS_BRIDGE    0x00000005u  // ISO 9660 + Joliet and UDF 1.02
#define ENGINE_FS_UDF150    0x00010004u
#define ENGINE_FS_UDF200    0x00020004u
#define ENGINE_FS_UDF201    0x00030004u
#define ENGINE_FS_CODE_MASK 0x000F0005u
// Write flags of IDeviceDiscImage::Write.
#define ENGINE_WRITE_OVERWRITE  0x00000004u
#define ENGINE_WRITE_TEST       0x00000100u  // simulate: nothing is recorded
#define ENGINE_WRITE_ALWAYS     0x00200000u  // set by every caller
#define ENGINE_WRITE_KEEP_OPEN  0x80000000u  // the disc stays appendable
static_assert(sizeof(ENGINE_SESSION_RECORD) == 20, "session record");
static_assert(sizeof(ENGINE_TRACK_RECORD) == 32, "track record");

#define ENGINE_TRACK_DATA         0x04u
#define ENGINE_TRACK_FIXED_PACKET 0x10u
#define ENGINE_TRACK_PACKET       0x20u
#define ENGINE_TRACK_BLANK        0x40u

// Largest transfer of the track reader and the command buffer, in bytes.
#define ENGINE_BUFFER_BYTES (32 * 2352)

// ---------------------------------------------------------------------------
// Class and interface ids.

#define ENGINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    static constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

ENGINE_GUID(CLSID_EngineDeviceManager, 0x4281B857, 0xD41F, 0x4165, 0xB9, 0xE6, 0xBE, 0x3D, 0xD5, 0xB2, 0x41, 0x09);
ENGINE_GUID(CLSID_EngineDeviceClient, 0x9A2436EA, 0xF658, 0x4AC2, 0x8A, 0xCB, 0x73, 0x07, 0x2E, 0xDD, 0x59, 0xD1);
ENGINE_GUID(CLSID_EngineMediaInfo, 0x039CD332, 0xFB27, 0x4F71, 0x93, 0xD2, 0xDB, 0x66, 0x10, 0xBB, 0x84, 0xD3);
ENGINE_GUID(CLSID_EngineVRControl, 0xF0672315, 0x67B5, 0x4B0F, 0x8E, 0xD4, 0x7F, 0xFC, 0xF7, 0xBF, 0x09, 0xA9);
ENGINE_GUID(CLSID_EngineDiscContent, 0x1AE1A301, 0x659C, 0x4A2E, 0x84, 0xEA, 0x25, 0x29, 0xA9, 0x4D, 0xA6, 0x7B);
ENGINE_GUID(CLSID_EngineDiscAnalysis, 0xD960A3E9, 0xFF13, 0x46B3, 0x8A, 0x8A, 0x2F, 0x6F, 0x6F, 0x9D, 0x1F, 0xFD);
ENGINE_GUID(CLSID_EngineDeviceDiscImage, 0x66F69E5E, 0xB808, 0x4C51, 0xBD, 0x48, 0xE9, 0xCC, 0x01, 0x09, 0x42, 0xAD);
ENGINE_GUID(CLSID_EngineFileDiscImage, 0xBD351036, 0x74A1, 0x4904, 0xAB, 0x72, 0x56, 0x25, 0xC8, 0xE9, 0xCB, 0x18);
ENGINE_GUID(CLSID_EngineDvdFormatter, 0x8C68F8A3, 0x0F03, 0x4DAB, 0x97, 0x0E, 0x4D, 0xDD, 0xD0, 0x3E, 0xD6, 0xB0);
ENGINE_GUID(CLSID_EngineDiscScan, 0x65A0DB65, 0x1C94, 0x4A50, 0x83, 0x95, 0x95, 0x70, 0x00, 0xE7, 0xA8, 0x4B);
ENGINE_GUID(CLSID_EngineDiscPreparation, 0xB4282392, 0xEB00, 0x4326, 0x92, 0xE3, 0x8C, 0xC0, 0xA0, 0x2B, 0x9C, 0x8D);
ENGINE_GUID(CLSID_EngineFileDeleter, 0x7E89A87F, 0xD90B, 0x493D, 0x9A, 0x61, 0xA7, 0x9C, 0x72, 0x0E, 0x7E, 0x96);

ENGINE_GUID(IID_IEngineDeviceManager, 0xCECA6271, 0x427B, 0x418C, 0x8B, 0xEF, 0x58, 0xCE, 0xD2, 0x95, 0xF3, 0x08);
ENGINE_GUID(IID_IEngineDevice, 0x1DD26663, 0x857B, 0x4802, 0x9F, 0x41, 0x9C, 0x12, 0x06, 0x36, 0x83, 0xF6);
ENGINE_GUID(IID_IEngineDeviceClient, 0x6F3BB75B, 0xE60E, 0x4778, 0x8E, 0x95, 0xD8, 0x53, 0x2D, 0xAF, 0x93, 0x0B);
ENGINE_GUID(IID_IEngineRecorderClient, 0xF8D7C6FD, 0xAC0F, 0x4471, 0xB7, 0xE1, 0xD6, 0x69, 0xF7, 0x54, 0x43, 0xFB);
ENGINE_GUID(IID_IEngineDeviceControl, 0xC68476C6, 0x1FF1, 0x4E89, 0xB5, 0xDB, 0xA5, 0xCD, 0x18, 0x29, 0xEF, 0xD1);
ENGINE_GUID(IID_IEngineDeviceLock, 0x5A0E3E2D, 0xDF9C, 0x477B, 0x82, 0x83, 0x54, 0xF5, 0xBF, 0xF8, 0x04, 0x38);
ENGINE_GUID(IID_IEngineDiscStatus, 0x16FAA3B2, 0x4BB7, 0x4F6B, 0xBB, 0xE7, 0x69, 0x31, 0xD5, 0x8F, 0x41, 0xDF);
ENGINE_GUID(IID_IEngineAppendCheck, 0xACF7F608, 0x7F1C, 0x4C12, 0x99, 0x4B, 0x15, 0xF5, 0xA5, 0x1D, 0xF3, 0xD1);
ENGINE_GUID(IID_IEngineUdfMount, 0x386EA308, 0xF063, 0x48A8, 0x99, 0x2C, 0xDF, 0x40, 0xAA, 0xD4, 0xA9, 0x46);
ENGINE_GUID(IID_IEngineTrackReader, 0x57BEAA7D, 0x5B3F, 0x4902, 0x82, 0x7C, 0xBD, 0x46, 0xF0, 0xBB, 0x92, 0xDB);
ENGINE_GUID(IID_IEngineDiscInfo, 0xDC899A78, 0xE47B, 0x4FB8, 0xB2, 0x30, 0xE7, 0xBA, 0x29, 0x73, 0xB4, 0x2F);
ENGINE_GUID(IID_IEngineMediaInfo, 0x65B9F72F, 0xD50A, 0x47F3, 0xA2, 0x7E, 0xF5, 0x8A, 0x49, 0xA4, 0x49, 0x4A);
ENGINE_GUID(IID_IEngineVolume, 0xABF50EAC, 0x999E, 0x445A, 0x91, 0xEA, 0x18, 0x7D, 0x4C, 0x62, 0x8D, 0x31);
ENGINE_GUID(IID_IEngineVRControl, 0x426FCBC3, 0x2983, 0x47B2, 0x96, 0xE0, 0x26, 0x3D, 0xF4, 0x67, 0x9E, 0xA4);
ENGINE_GUID(IID_IEngineVRDisc, 0x4484B7EA, 0xE085, 0x4D5F, 0xA2, 0x04, 0xC1, 0xDB, 0xBE, 0x99, 0x5E, 0xFE);
ENGINE_GUID(IID_IEngineDiscContent, 0x4BA4AE6B, 0x4A44, 0x460A, 0x93, 0x52, 0x6C, 0x88, 0x7F, 0x7C, 0xD9, 0xA6);
ENGINE_GUID(IID_IEngineDiscAnalysis, 0x4E8EA779, 0x1090, 0x4188, 0x9D, 0x35, 0xF7, 0xCA, 0x3B, 0x05, 0xE8, 0x41);
ENGINE_GUID(IID_IEngineDiscRoom, 0xF3C3CAF0, 0x6825, 0x4540, 0x83, 0xAE, 0x9A, 0x59, 0x3B, 0x4B, 0x34, 0x1A);
ENGINE_GUID(IID_IEngineDiscQuery, 0x4DEE70BD, 0x561C, 0x4077, 0xBA, 0x59, 0x50, 0x5A, 0xA6, 0xBE, 0xDB, 0x41);
ENGINE_GUID(IID_IEngineDriveFeatures, 0x3E4CF84B, 0x6DEA, 0x4F6B, 0xAA, 0x4A, 0xC6, 0xCC, 0x6A, 0xED, 0xEE, 0x50);
ENGINE_GUID(IID_IEngineSpeed, 0x272C27B4, 0x6644, 0x4E3F, 0xAD, 0xAB, 0x38, 0xD0, 0x6F, 0xC6, 0x73, 0xE2);
ENGINE_GUID(IID_IEngineWriteSpeeds, 0x52A2A06B, 0x9EEE, 0x4778, 0xA1, 0xE9, 0x89, 0xC8, 0x0B, 0x6A, 0xC0, 0xBA);
ENGINE_GUID(IID_IEngineRewritableErase, 0xD277B6ED, 0xF137, 0x4557, 0x81, 0xA9, 0xC8, 0x11, 0x46, 0xB8, 0x5B, 0x27);
ENGINE_GUID(IID_IEngineDvdFormatter, 0x760011B4, 0x703C, 0x4182, 0xA1, 0x81, 0x82, 0x2D, 0x73, 0x09, 0xBB, 0x67);
ENGINE_GUID(IID_IEngineFormatterDevice, 0xDD1C99D4, 0x4C2D, 0x411F, 0xBD, 0xC6, 0x73, 0x01, 0xB5, 0x75, 0xD5, 0x20);
ENGINE_GUID(IID_IEngineDiscScan, 0xD21EAE61, 0xBFB0, 0x466C, 0xA9, 0x08, 0x64, 0x6A, 0xC6, 0xC5, 0xDE, 0x3F);
ENGINE_GUID(IID_IEngineDiscPreparation, 0x3392B955, 0x4CBD, 0x4FA9, 0xB0, 0x9C, 0x1A, 0x2C, 0xE9, 0xC0, 0xF8, 0xAC);
ENGINE_GUID(IID_ILayoutFolder, 0xF1923072, 0x7ADD, 0x4E96, 0x9F, 0xEB, 0x21, 0xC6, 0x43, 0x33, 0x48, 0xB1);
ENGINE_GUID(IID_IDeviceDiscImage, 0x9957C4DD, 0x1F21, 0x4F47, 0x8F, 0x0F, 0x67, 0x02, 0x66, 0x6D, 0xCA, 0xE1);
ENGINE_GUID(IID_IFileDiscImage, 0xD62E131E, 0xF520, 0x4A62, 0x9C, 0xEC, 0xBD, 0x19, 0x1C, 0x2F, 0x48, 0x81);
ENGINE_GUID(IID_IEngineImageErase, 0xE40EDB9A, 0xF0FD, 0x4A61, 0xAC, 0x1C, 0xBB, 0xFB, 0x1F, 0x72, 0xBF, 0xF7);
ENGINE_GUID(IID_IEngineProgressEvents, 0x9B3E9261, 0x71DC, 0x11D4, 0xA6, 0xF3, 0x00, 0x04, 0xAC, 0x58, 0x4C, 0xC3);
ENGINE_GUID(IID_IEngineImageBurner, 0x02552B61, 0x7C44, 0x4F74, 0xB8, 0x86, 0xF1, 0x87, 0x0C, 0x38, 0x5C, 0xB6);
ENGINE_GUID(IID_IEngineTrackListHolder, 0xACFEA12B, 0xC64B, 0x417B, 0xBD, 0x42, 0x14, 0x32, 0x7E, 0x90, 0x31, 0x02);
ENGINE_GUID(IID_IEngineTrackList, 0x7A3C51E2, 0x94B8, 0x4D1F, 0x8C, 0x27, 0x5E, 0x61, 0x0A, 0xD3, 0x44, 0x9B);
ENGINE_GUID(IID_IEngineTrackListSettings, 0xF2B9A4AB, 0x45D2, 0x4A3A, 0x83, 0xE7, 0x22, 0xF7, 0x20, 0x07, 0xC4, 0x14);
ENGINE_GUID(IID_IEngineTrack, 0x1E6D2F90, 0x3B7A, 0x4C55, 0x9E, 0x08, 0xA4, 0x71, 0xC2, 0x6B, 0x5D, 0x13);
ENGINE_GUID(IID_IEngineCdImageWriter, 0x074C70E7, 0x2589, 0x4495, 0xAF, 0x90, 0xB1, 0x8C, 0x17, 0x9D, 0x81, 0x39);
ENGINE_GUID(IID_IEngineAudioCdWriter, 0xA08396E0, 0xB4FB, 0x481F, 0x8E, 0x3E, 0xE5, 0x56, 0x8F, 0x26, 0xBA, 0x61);
ENGINE_GUID(IID_IAudioSourceStream, 0x483EBF2D, 0xFF6D, 0x40AC, 0x8B, 0xAF, 0x51, 0x50, 0xD7, 0x02, 0x98, 0x9F);
ENGINE_GUID(IID_IEngineProgressEvents2, 0x449D22C1, 0x8D1E, 0x4C7B, 0xB5, 0x9A, 0x76, 0x37, 0x65, 0xE5, 0xF6, 0x32);

// ---------------------------------------------------------------------------
// Interfaces.

// A padding slot that the engine does not offer.
#define ENGINE_PAD(n) \
    virtual HRESULT STDMETHODCALLTYPE Reserved##n() { return E_NOTIMPL; }

// Progress callbacks, implemented by the engine's callers.  Long operations
// take either face as an IUnknown*; the engine asks it for
// IEngineProgressEvents2, then IEngineProgressEvents.  OnProgress's cancel
// answer TRUE stops the operation with E_ABORT.
struct IEngineProgressEvents : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnStatus(int statusId) = 0;                 // 3
    virtual HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) = 0;  // 4
};
struct IEngineProgressEvents2 : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnStatus(int statusId) = 0;                 // 3
    virtual HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) = 0;  // 4
};

// The recorder list.
struct IEngineDeviceManager : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4)
    virtual HRESULT STDMETHODCALLTYPE GetDeviceCount(int* count) = 0;                        // 5
    // The engine keeps the string ("<" and the drive letter first) for the
    // manager's lifetime.
    virtual HRESULT STDMETHODCALLTYPE GetDeviceName(int index, char** name) = 0;             // 6
    virtual HRESULT STDMETHODCALLTYPE GetDeviceAddress(int index, int* a1, int* a2, int* a3) = 0;  // 7
    ENGINE_PAD(8)
    // A new device object (IEngineDevice) that the caller releases.
    virtual HRESULT STDMETHODCALLTYPE GetDevice(int index, IUnknown** device) = 0;           // 9
    // The engine's about box, modal.
    virtual HRESULT STDMETHODCALLTYPE ShowAboutBox(HWND parent) = 0;                         // 10
};

// The device object that GetDevice returns.
struct IEngineDevice : public IUnknown {
    ENGINE_PAD(3)
    // Raw disc-state flags (ENGINE_DISC_*) and, when second is not NULL, the
    // free blocks.
    virtual HRESULT STDMETHODCALLTYPE GetDiscFlags(DWORD* flags, DWORD* second) = 0;  // 4
    ENGINE_PAD(5)
    virtual HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* caps) = 0;               // 6
    ENGINE_PAD(7)
    virtual HRESULT STDMETHODCALLTYPE SetBurnProof(int on) = 0;                       // 8
    ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11)
    // Blanks a CD-RW or DVD-RW (a DVD+RW or DVD-RAM is emptied as well):
    // mode ENGINE_ERASE_FULL blanks the whole disc, otherwise a quick blank;
    // progress may be NULL.
    virtual HRESULT STDMETHODCALLTYPE Erase(int mode, IUnknown* progress) = 0;        // 12
};

// Direction of IEngineDeviceControl::ExecuteCommand.
#define ENGINE_CMD_DATA_IN  8
#define ENGINE_CMD_DATA_OUT 4
#define ENGINE_CMD_NO_DATA  0

// Drive commands, on the device object and on the bound recorder client.
struct IEngineDeviceControl : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6)
    // Sense data of the last command.
    virtual int STDMETHODCALLTYPE GetSenseKey() = 0;  // 7
    virtual int STDMETHODCALLTYPE GetAsc() = 0;       // 8
    virtual int STDMETHODCALLTYPE GetAscq() = 0;      // 9
    // MODE SENSE(10); 1 on success.
    virtual int STDMETHODCALLTYPE ModeSense(BYTE* buffer, int length, int pageControl, int pageCode) = 0;  // 10
    ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14)
    // READ DISC INFORMATION; 1 on success.
    virtual int STDMETHODCALLTYPE ReadDiscInformation(BYTE* buffer, int length) = 0;  // 15
    ENGINE_PAD(16) ENGINE_PAD(17) ENGINE_PAD(18)
    // READ DVD STRUCTURE; 1 on success.
    virtual int STDMETHODCALLTYPE ReadDvdStructure(BYTE* buffer, int length, int layer, int address,
                                                   int format) = 0;  // 19
    // GET CONFIGURATION; 1 on success.
    virtual int STDMETHODCALLTYPE GetConfiguration(BYTE* buffer, int length, int requestType,
                                                   int startFeature) = 0;  // 20
    // GET PERFORMANCE; 1 on success.
    virtual int STDMETHODCALLTYPE GetPerformance(BYTE* buffer, int length, int type, int dataType,
                                                 int count) = 0;  // 21
    // SET CD SPEED in KB/s (0xFFFF = the highest); 1 on success.
    virtual int STDMETHODCALLTYPE SetSpeed(int speed, int readSpeed) = 0;  // 22
    ENGINE_PAD(23) ENGINE_PAD(24) ENGINE_PAD(25) ENGINE_PAD(26) ENGINE_PAD(27)
    ENGINE_PAD(28) ENGINE_PAD(29) ENGINE_PAD(30) ENGINE_PAD(31) ENGINE_PAD(32)
    // Opens (1) or closes (0) the tray.
    virtual HRESULT STDMETHODCALLTYPE SetTray(int open) = 0;  // 33
    ENGINE_PAD(34) ENGINE_PAD(35)
    // TEST UNIT READY; 1 when ready, else 0 with the sense data set.
    virtual int STDMETHODCALLTYPE TestUnitReady() = 0;  // 36
    ENGINE_PAD(37)
    virtual HRESULT STDMETHODCALLTYPE SetMediumRemoval(int prevent) = 0;  // 38
    ENGINE_PAD(39)
    // The object's command buffer (ENGINE_BUFFER_BYTES) and its size.
    virtual BYTE* STDMETHODCALLTYPE GetBuffer(int* size) = 0;  // 40
    // Takes the recorder for this caller (S_OK, nestable) or answers
    // ENGINE_E_BUSY while another party holds it.
    virtual HRESULT STDMETHODCALLTYPE Lock() = 0;    // 41
    virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;  // 42
    // Nonzero while another party holds the recorder or it runs a long
    // operation.
    virtual BYTE STDMETHODCALLTYPE IsBusy() = 0;     // 43
    ENGINE_PAD(44)
    // Sets the command time-out and waits up to that many seconds for the
    // drive to become ready; 1 when it is.
    virtual int STDMETHODCALLTYPE SetTimeout(int seconds) = 0;  // 45
    ENGINE_PAD(46) ENGINE_PAD(47) ENGINE_PAD(48) ENGINE_PAD(49) ENGINE_PAD(50)
    // A raw command block (MECHANISM STATUS, TEST UNIT READY, START STOP UNIT,
    // READ CAPACITY, INQUIRY); 1 on success.
    virtual int STDMETHODCALLTYPE ExecuteCommand(int direction, BYTE* buffer, int bufferLength,
                                                 int commandLength, const BYTE* command) = 0;  // 51
};

// Exclusive use of a recorder.
struct IEngineDeviceLock : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Lock() = 0;    // 3
    virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;  // 4
};

struct IEngineDiscStatus : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14)
    ENGINE_PAD(15)
    // Raw disc-state flags, free blocks, the medium's capacity and the
    // capacity as recorded so far (equal to it for a disc without data).
    virtual HRESULT STDMETHODCALLTYPE GetDiscStatus(DWORD* status, DWORD* free, DWORD* capacity,
                                                    DWORD* recordedCapacity) = 0;  // 16
};

struct IEngineAppendCheck : public IUnknown {
    // 1 when the disc is closed, 0 when more can be written.
    virtual HRESULT STDMETHODCALLTYPE GetClosed(int* closed) = 0;  // 3
};

struct IEngineUdfMount : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9) ENGINE_PAD(10)
    virtual HRESULT STDMETHODCALLTYPE Unmount() = 0;  // 11
    virtual HRESULT STDMETHODCALLTYPE Mount() = 0;    // 12
};

// Reads the disc's records and sectors.
struct IEngineTrackReader : public IUnknown {
    // The reader's sector buffer (ENGINE_BUFFER_BYTES) and its size in bytes.
    virtual HRESULT STDMETHODCALLTYPE GetBuffer(int reserved, void** buffer, int* size) = 0;  // 3
    ENGINE_PAD(4) ENGINE_PAD(5)
    virtual HRESULT STDMETHODCALLTYPE GetSessionInfo(ENGINE_SESSION_RECORD* session) = 0;   // 6
    virtual HRESULT STDMETHODCALLTYPE GetDiscInfo(ENGINE_DISC_RECORD* disc) = 0;            // 7
    virtual HRESULT STDMETHODCALLTYPE GetTrackInfo(int reserved, int track,
                                                   ENGINE_TRACK_RECORD* info) = 0;          // 8
    // 2048-byte sectors into the buffer; count read out.
    virtual HRESULT STDMETHODCALLTYPE ReadSectors(DWORD sector, int count, int* read) = 0;  // 9
    // 2352-byte sectors into the buffer.
    virtual HRESULT STDMETHODCALLTYPE ReadRawSectors(int reserved, DWORD sector, int count,
                                                     int* read) = 0;                         // 10
    // Ends the reading session.
    virtual HRESULT STDMETHODCALLTYPE ReleaseReader() = 0;  // 11
};

// Recorder information on the bound recorder client.  The query slots answer
// a BOOL.
struct IEngineDiscInfo : public IUnknown {
    ENGINE_PAD(3)
    // Disc-state flags, free blocks, capacity, used blocks and block size.
    virtual HRESULT STDMETHODCALLTYPE GetDiscSpace(DWORD* status, DWORD* free, DWORD* capacity,
                                                   DWORD* used, DWORD* blockSize, int reserved1,
                                                   int reserved2) = 0;  // 4
    ENGINE_PAD(5)
    virtual HRESULT STDMETHODCALLTYPE GetCounts(int* sessions, int* tracks) = 0;  // 6
    virtual BOOL STDMETHODCALLTYPE CanReadDvdRom() = 0;     // 7
    virtual BOOL STDMETHODCALLTYPE CanReadDvdR() = 0;       // 8
    virtual BOOL STDMETHODCALLTYPE CanReadDvdRw() = 0;      // 9
    virtual BOOL STDMETHODCALLTYPE CanReadDvdRam() = 0;     // 10
    virtual BOOL STDMETHODCALLTYPE CanReadDvdPlusR() = 0;   // 11
    virtual BOOL STDMETHODCALLTYPE CanReadDvdPlusRw() = 0;  // 12
    virtual BOOL STDMETHODCALLTYPE CanReadCdRom() = 0;      // 13
    virtual BOOL STDMETHODCALLTYPE CanReadCdR() = 0;        // 14
    virtual BOOL STDMETHODCALLTYPE CanReadCdRw() = 0;       // 15
    virtual BOOL STDMETHODCALLTYPE CanReadCdAudio() = 0;    // 16
    ENGINE_PAD(17)
    virtual BOOL STDMETHODCALLTYPE CanWriteDvdR() = 0;      // 18
    virtual BOOL STDMETHODCALLTYPE CanWriteDvdRw() = 0;     // 19
    virtual BOOL STDMETHODCALLTYPE CanWriteDvdRam() = 0;    // 20
    virtual BOOL STDMETHODCALLTYPE CanWriteDvdPlusR() = 0;  // 21
    virtual BOOL STDMETHODCALLTYPE CanWriteDvdPlusRw() = 0; // 22
    virtual BOOL STDMETHODCALLTYPE CanWriteCdR() = 0;       // 23
    virtual BOOL STDMETHODCALLTYPE CanWriteCdRw() = 0;      // 24
    virtual BOOL STDMETHODCALLTYPE SupportsCdText() = 0;    // 25
    ENGINE_PAD(26)
    virtual BOOL STDMETHODCALLTYPE SupportsRawWrite() = 0;       // 27
    virtual BOOL STDMETHODCALLTYPE SupportsSessionAtOnce() = 0;  // 28
    virtual BOOL STDMETHODCALLTYPE SupportsBurnProof() = 0;      // 29
    virtual BOOL STDMETHODCALLTYPE SupportsTestWrite() = 0;      // 30
    ENGINE_PAD(31)
    virtual BOOL STDMETHODCALLTYPE SupportsMultiSession() = 0;   // 32
    virtual BOOL STDMETHODCALLTYPE SupportsPacketWrite() = 0;    // 33
    virtual BOOL STDMETHODCALLTYPE SupportsOverburn() = 0;       // 34
    virtual BOOL STDMETHODCALLTYPE SupportsDiscAtOnce() = 0;     // 35
    virtual BOOL STDMETHODCALLTYPE SupportsTrackAtOnce() = 0;    // 36
    ENGINE_PAD(37) ENGINE_PAD(38) ENGINE_PAD(39) ENGINE_PAD(40) ENGINE_PAD(41) ENGINE_PAD(42)
    // The recorder's buffer in KB.
    virtual int STDMETHODCALLTYPE GetBufferSize() = 0;           // 43
};

// The bound recorder client (IEngineDeviceClient::Bind).  The file deleter
// answers the same interface id and offers slots 7 and 8 only; the bound
// client deletes files and counts image entries too.
struct IEngineRecorderClient : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6)
    // Deletes a file (an output file about to be written again).
    virtual HRESULT STDMETHODCALLTYPE RemoveFile(const char* path) = 0;  // 7
    // The folders and files of an image file's file system (".iso", ".ixb",
    // ".ixa": the tree of its last data session); a failure for a file that
    // holds no readable image, a truncated one included.
    virtual HRESULT STDMETHODCALLTYPE GetImageEntryCount(const char* path, int* count) = 0;  // 8
    // Vendor, model and firmware of the recorder; kept by the client.
    virtual const char* STDMETHODCALLTYPE GetDescription() = 0;  // 9
    // Reads the recorder and its disc afresh (arguments 0, 0).
    virtual HRESULT STDMETHODCALLTYPE Open(int reserved1, int reserved2) = 0;  // 10
    // Highest read and write speeds in KB/s with the KB/s of their 1x.
    virtual HRESULT STDMETHODCALLTYPE GetMaxSpeeds(DWORD* readKBps, DWORD* readPerX,
                                                   DWORD* writeKBps, DWORD* writePerX) = 0;  // 11
    ENGINE_PAD(12)
    virtual HRESULT STDMETHODCALLTYPE SetTestWrite(int on) = 0;        // 13
    virtual HRESULT STDMETHODCALLTYPE SetRecorderOption(int on) = 0;   // 14 buffer-underrun protection
    ENGINE_PAD(15) ENGINE_PAD(16)
    // Write speed in KB/s, -1 for the highest.
    virtual HRESULT STDMETHODCALLTYPE SetWriteSpeed(int kbps) = 0;     // 17
};

// Burns an image file (".iso", ".ixb", ".ixa") to the blank disc of the
// recorder whose IEngineDeviceControl is given; on the device-client class.
// flags: ENGINE_BURN_SIMULATE records nothing.
#define ENGINE_BURN_SIMULATE 0x00000080u
struct IEngineImageBurner : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Burn(const char* imagePath, IUnknown* recorderControl, IUnknown* progress,
                                           DWORD flags, int reserved) = 0;  // 3
};

// The device-client class's binding interface.
struct IEngineDeviceClient : public IUnknown {
    // deviceControl is a device's IEngineDeviceControl; bound receives the
    // recorder client (IUnknown answering IEngineRecorderClient).
    virtual HRESULT STDMETHODCALLTYPE Bind(IUnknown* deviceControl, IUnknown** bound) = 0;  // 3
};

// The medium in a drive given by path ("E:").
struct IEngineMediaInfo : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Open(const char* path, int reserved1, int reserved2) = 0;  // 3
    // ENGINE_KIND_* code and medium bit.
    virtual HRESULT STDMETHODCALLTYPE GetKind(DWORD* kind) = 0;        // 4
    // The volume (IEngineVolume), released by the caller.
    virtual HRESULT STDMETHODCALLTYPE GetVolume(IUnknown** volume) = 0;  // 5
    // The number of tracks on the disc.
    virtual HRESULT STDMETHODCALLTYPE GetValue(int* value) = 0;        // 6
    ENGINE_PAD(7) ENGINE_PAD(8) ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13)
    // Raw disc-state flags (ENGINE_DISC_*) with ENGINE_DISC_VR_KEEPABLE
    // (engine/BurnEngineInterfaces.h) when the disc is a DVD+RW whose
    // video-recording titles the recorder can keep.
    virtual HRESULT STDMETHODCALLTYPE GetDiscFlags(DWORD* flags) = 0;  // 14
};

struct IEngineVolume : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9)
    // Recorded blocks of 2048 bytes (returned, not an HRESULT).
    virtual DWORD STDMETHODCALLTYPE GetBlockCount() = 0;  // 10
};

// Video-recording discs.  States of GetState: 0 no recorder selected, 1 no
// disc, 2 not a video-recording disc, 5 a video-recording disc.
struct IEngineVRControl : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6)
    virtual HRESULT STDMETHODCALLTYPE SelectDevice(int index) = 0;  // 7
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;                  // 8
    ENGINE_PAD(9) ENGINE_PAD(10)
    // The number of recorded titles.
    virtual HRESULT STDMETHODCALLTYPE GetValue(int* value) = 0;     // 11
    ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14) ENGINE_PAD(15) ENGINE_PAD(16)
    virtual HRESULT STDMETHODCALLTYPE GetState(int* state) = 0;     // 17
};

struct IEngineVRDisc : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9) ENGINE_PAD(10)
    // format: the disc's recording format; mode: 1 video, 3 VR, 4 VR finalised.
    virtual HRESULT STDMETHODCALLTYPE GetFormat(int* format, int* reserved, int* mode) = 0;  // 11
    virtual HRESULT STDMETHODCALLTYPE GetBlocks(DWORD* count, DWORD* blockSize) = 0;         // 12
    ENGINE_PAD(13) ENGINE_PAD(14) ENGINE_PAD(15) ENGINE_PAD(16)
    virtual HRESULT STDMETHODCALLTYPE GetValue(int* value) = 0;                              // 17
    virtual HRESULT STDMETHODCALLTYPE GetRecordedBytes(ULONGLONG* bytes) = 0;                // 18
};

struct IEngineDiscContent : public IUnknown {
    // Used blocks of the disc in a device (IEngineDevice).
    virtual HRESULT STDMETHODCALLTYPE GetUsedBlocks(IUnknown* device, DWORD* used) = 0;  // 3
};

struct IEngineDiscAnalysis : public IUnknown {
    // source: any interface of a device object (track reader, disc status).
    // flags: ENGINE_ANALYSIS_*.
    virtual HRESULT STDMETHODCALLTYPE Analyse(IUnknown* source, DWORD* flags) = 0;  // 3
};

// Room left on a disc holding data, on the device object.
struct IEngineDiscRoom : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14)
    ENGINE_PAD(15) ENGINE_PAD(16) ENGINE_PAD(17)
    virtual HRESULT STDMETHODCALLTYPE GetRoom(DWORD* flags, DWORD* used, DWORD* free,
                                              DWORD* capacity) = 0;  // 18
};

// Capability query on the device object.
struct IEngineDiscQuery : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14)
    ENGINE_PAD(15) ENGINE_PAD(16) ENGINE_PAD(17) ENGINE_PAD(18) ENGINE_PAD(19) ENGINE_PAD(20)
    ENGINE_PAD(21) ENGINE_PAD(22)
    // Capability flags and the double-layer word (ENGINE_DL_*).
    virtual HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* caps, DWORD* doubleLayer, int reserved1,
                                                      int reserved2) = 0;  // 23
};

// Drive feature word on the device object: 0x8001 when the drive reads and
// writes CD-Text.
struct IEngineDriveFeatures : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14)
    ENGINE_PAD(15) ENGINE_PAD(16) ENGINE_PAD(17) ENGINE_PAD(18) ENGINE_PAD(19) ENGINE_PAD(20)
    ENGINE_PAD(21) ENGINE_PAD(22) ENGINE_PAD(23) ENGINE_PAD(24) ENGINE_PAD(25) ENGINE_PAD(26)
    ENGINE_PAD(27) ENGINE_PAD(28) ENGINE_PAD(29) ENGINE_PAD(30) ENGINE_PAD(31) ENGINE_PAD(32)
    virtual HRESULT STDMETHODCALLTYPE GetFeatures(DWORD* features) = 0;  // 33
};

// Write-speed choice on the device object.
struct IEngineSpeed : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6)
    virtual HRESULT STDMETHODCALLTYPE SelectMaxSpeed(int minusOne) = 0;  // 7
    virtual HRESULT STDMETHODCALLTYPE SelectSpeed(int kbps) = 0;         // 8
};

// The recorder's write speeds for the inserted disc: the maximum-speed entry
// first, then each speed from the highest down.  No entries without a disc
// the recorder can write.
struct IEngineWriteSpeeds : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0;                          // 3
    virtual HRESULT STDMETHODCALLTYPE GetSpeed(int index, ENGINE_WRITE_SPEED* entry) = 0;  // 4
};

// Erase of a rewritable disc on the device object.
struct IEngineRewritableErase : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14)
    // flags: ENGINE_REWRITE_ERASE_FULL for a full erase; speedTarget, when not
    // NULL, receives the speed in tenths of x while the erase runs.
    virtual HRESULT STDMETHODCALLTYPE EraseDisc(DWORD flags, int reserved, IUnknown* progress,
                                                int* speedTarget) = 0;  // 15
};

// DVD formatter (class CLSID_EngineDvdFormatter).
struct IEngineDvdFormatter : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13)
    // Formats the bound device's disc: kind 2, 3 or 4 (UDF 1.02, 1.5, 2.0)
    // OR the ENGINE_FORMAT_* options.
    virtual HRESULT STDMETHODCALLTYPE Format(DWORD kindAndOptions, IUnknown* progress) = 0;  // 14
    ENGINE_PAD(15) ENGINE_PAD(16) ENGINE_PAD(17) ENGINE_PAD(18) ENGINE_PAD(19) ENGINE_PAD(20)
    ENGINE_PAD(21) ENGINE_PAD(22) ENGINE_PAD(23) ENGINE_PAD(24) ENGINE_PAD(25) ENGINE_PAD(26)
    // Finishes the format (writes the file system's closing structures).
    virtual HRESULT STDMETHODCALLTYPE Finish(int reserved, IUnknown* progress) = 0;  // 27
};

struct IEngineFormatterDevice : public IUnknown {
    ENGINE_PAD(3)
    virtual HRESULT STDMETHODCALLTYPE SetDevice(IUnknown* device) = 0;  // 4
};

// Disc scan (class CLSID_EngineDiscScan): checks every recorded block of a
// rewritable disc holding a continuable file system.
struct IEngineDiscScan : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    virtual HRESULT STDMETHODCALLTYPE Scan(HWND parent, int letter, int flags) = 0;  // 9
};

// Disc preparation (class CLSID_EngineDiscPreparation): blocks that a layout
// takes on the disc in a given UDF format.
struct IEngineDiscPreparation : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE EstimateBlocks(IUnknown* discStatus, int formatCode, DWORD mode,
                                                     IUnknown* rootFolder, DWORD* blocks,
                                                     DWORD* second) = 0;  // 3
};

// ---------------------------------------------------------------------------
// Disc layouts and the image objects that hold and write them.

// A folder (or, answering the same interface, a file) of a disc layout.
// GetItem hands out one object per item, so objects can be compared by
// pointer.  The out arguments may be NULL.
struct ILayoutFolder : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0;                           // 3
    virtual HRESULT STDMETHODCALLTYPE GetItemInfo(int index, LAYOUT_ITEM_INFO* info) = 0;  // 4
    // Removes a child with everything below it.
    virtual HRESULT STDMETHODCALLTYPE RemoveChild(int index) = 0;                         // 5
    virtual HRESULT STDMETHODCALLTYPE GetItem(int index, IUnknown** item) = 0;            // 6
    // S_FALSE and NULL at the root.
    virtual HRESULT STDMETHODCALLTYPE GetParent(IUnknown** parent) = 0;                   // 7
    // The wide name wins; without it the ANSI name is taken.  S_OK: the
    // folder was made.  S_FALSE: the folder holds an item of that name
    // already; info and newIndex describe it, and when it is a folder (the
    // record's kind LAYOUT_KIND_FOLDER: it may be used) folder receives it.
    virtual HRESULT STDMETHODCALLTYPE AddFolder(const char* name, const wchar_t* wideName, int* newIndex,
                                                LAYOUT_ITEM_INFO* info, IUnknown** folder) = 0;  // 8
    // Without a name the file's own name is taken.
    virtual HRESULT STDMETHODCALLTYPE AddFile(const char* sourcePath, const char* name, const wchar_t* wideName,
                                              int* newIndex, LAYOUT_ITEM_INFO* info) = 0;      // 9
    // The root folder of the layout this item belongs to (the root answers
    // itself); one reference for the caller.
    virtual HRESULT STDMETHODCALLTYPE GetRootFolder(IUnknown** root) = 0;                  // 10
    // Adds a folder of the hard disk with all its files and folders; the
    // further arguments are 0.
    virtual HRESULT STDMETHODCALLTYPE AddDiskFolder(const char* path, int r1, int r2, int r3, int r4, int r5,
                                                    int r6) = 0;                               // 11
    ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14)
    virtual HRESULT STDMETHODCALLTYPE GetItemInfoEx(int index, LAYOUT_ITEM_INFO_EX* info) = 0;  // 15
    // ENGINE_E_NAME_REFUSED for a name the layout cannot take.
    virtual HRESULT STDMETHODCALLTYPE RenameChild(int index, const char* name, const wchar_t* wideName) = 0;  // 16
    ENGINE_PAD(17)
    // Moves a child into another folder of the same layout.
    virtual HRESULT STDMETHODCALLTYPE MoveChild(int index, IUnknown* target) = 0;           // 18
    // Writes a child file's content to folder\fileName.
    virtual HRESULT STDMETHODCALLTYPE ExtractChild(int index, const char* folder, const char* fileName) = 0;  // 19
    ENGINE_PAD(20) ENGINE_PAD(21)
    // Copies a child (with everything below it) into another folder, also
    // one of another layout when nothing copied lies on a disc already.
    virtual HRESULT STDMETHODCALLTYPE CopyChild(int index, IUnknown* target) = 0;           // 22
};

// The slots both image objects share.
struct IEngineDiscImageBase : public IUnknown {
    // Recorder-bound image: the recorder's device object; detached image: NULL.
    virtual HRESULT STDMETHODCALLTYPE Bind(IUnknown* device) = 0;                    // 3
    virtual HRESULT STDMETHODCALLTYPE GetRoot(ILayoutFolder** root) = 0;            // 4
    // Non-zero when the layout's option flags read as 3.
    virtual HRESULT STDMETHODCALLTYPE GetState(INT_PTR* state) = 0;                 // 5
    virtual HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) = 0;                   // 6
    virtual HRESULT STDMETHODCALLTYPE SetFlags(DWORD flags) = 0;                    // 7
    // The texts belong to the image object.
    virtual HRESULT STDMETHODCALLTYPE GetVolumeLabel(const char** label, const wchar_t** wideLabel) = 0;  // 8
    virtual HRESULT STDMETHODCALLTYPE SetVolumeLabel(const char* label) = 0;        // 9
};

// The layout bound to a recorder: it starts with the files of the disc in
// it (when it holds data) and writes the next session to it.
struct IDeviceDiscImage : public IEngineDiscImageBase {
    // Records the layout; flags ENGINE_WRITE_*; speed, when not NULL,
    // receives the write speed: the factor for a CD, nine times the factor
    // for a DVD.
    virtual HRESULT STDMETHODCALLTYPE Write(const char* tempFolder, DWORD mode, int reserved, DWORD flags,
                                            IUnknown* progress, int* speed) = 0;       // 10
    // blocks: what the disc holds once the layout is written (its earlier
    // sessions included); capacity: the disc's blocks.  2048-byte blocks.
    virtual HRESULT STDMETHODCALLTYPE GetSize(DWORD flags, DWORD* blocks, DWORD* capacity) = 0;  // 11
    ENGINE_PAD(12) ENGINE_PAD(13)
    // Bytes of the session the layout makes.
    virtual HRESULT STDMETHODCALLTYPE GetByteSize(int reserved, int reserved2, ULONGLONG* bytes) = 0;  // 14
};

// A layout on its own, written to an image file (".iso", ".ixb", ".ixa").
struct IFileDiscImage : public IEngineDiscImageBase {
    // blocks and high receive the blocks written (low and high word).
    virtual HRESULT STDMETHODCALLTYPE Write(DWORD mode, int reserved, const char* imagePath, IUnknown* progress,
                                            DWORD* blocks, DWORD* high) = 0;           // 10
    // blocks of the image; capacity 0.
    virtual HRESULT STDMETHODCALLTYPE GetSize(DWORD flags, DWORD* blocks, DWORD* capacity) = 0;  // 11
    ENGINE_PAD(12) ENGINE_PAD(13)
    virtual HRESULT STDMETHODCALLTYPE GetByteSize(int reserved, int reserved2, ULONGLONG* bytes) = 0;  // 14
};

// Erase through the recorder-bound image: kind 2, 3 or 4 (the UDF kind of
// the file system to come); flags as IEngineRewritableErase::EraseDisc.
// The layout is emptied.
struct IEngineImageErase : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Erase(int kind, DWORD flags, IUnknown* progress) = 0;  // 3
};

// ---------------------------------------------------------------------------
// Audio CDs: a track list (from the holder on the device-client class), its
// tracks and their sources, written to an image file or to a disc.

// The audio source a caller hands to a track (implemented by the caller).
// The engine keeps one reference while it holds the source, reads 44.1 kHz
// 16-bit stereo PCM from it between Open and Close, and asks it for no other
// interface.
struct IAudioSourceStream : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Open(int reserved1, int reserved2) = 0;              // 3
    virtual HRESULT STDMETHODCALLTYPE Close(int reserved1, int reserved2) = 0;             // 4
    virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) = 0;  // 5
    virtual HRESULT STDMETHODCALLTYPE Seek(int origin, DWORD low, DWORD high) = 0;         // 6
    virtual HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) = 0;                       // 7
};

struct IEngineTrackListHolder : public IUnknown {
    // The holder's track list (IEngineTrackList), one reference for the caller.
    virtual HRESULT STDMETHODCALLTYPE GetTrackList(IUnknown** list) = 0;  // 3
};

// CD-Text pack types the image keeps: 0x80 title, 0x81 performer (disc and
// tracks); others are accepted and not recorded.
struct IEngineTrackList : public IUnknown {
    // A new track at the end (IEngineTrack), one reference for the caller.
    virtual HRESULT STDMETHODCALLTYPE AddTrack(IUnknown** track) = 0;  // 3
    ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8)
    virtual HRESULT STDMETHODCALLTYPE SetCatalog(const char* catalog) = 0;  // 9
    ENGINE_PAD(10) ENGINE_PAD(11)
    // track 0: the disc.
    virtual HRESULT STDMETHODCALLTYPE SetCdText(int track, int packType, int reserved, const char* text) = 0;  // 12
    ENGINE_PAD(13) ENGINE_PAD(14) ENGINE_PAD(15)
    virtual HRESULT STDMETHODCALLTYPE SetCdTextLanguage(int reserved, int language) = 0;  // 16
};

// Recording settings of a track list; kept as given.
struct IEngineTrackListSettings : public IUnknown {
    ENGINE_PAD(3)
    virtual HRESULT STDMETHODCALLTYPE SetTrackModeA(int value) = 0;  // 4
    ENGINE_PAD(5)
    virtual HRESULT STDMETHODCALLTYPE SetOption6(int value) = 0;     // 6
    virtual HRESULT STDMETHODCALLTYPE SetTrackModeB(int value) = 0;  // 7
    ENGINE_PAD(8) ENGINE_PAD(9) ENGINE_PAD(10)
    virtual HRESULT STDMETHODCALLTYPE SetOption11(int value) = 0;    // 11
    ENGINE_PAD(12)
    virtual HRESULT STDMETHODCALLTYPE SetOption13(int value) = 0;    // 13
};

struct IEngineTrack : public IUnknown {
    // An IAudioSourceStream.
    virtual HRESULT STDMETHODCALLTYPE SetSourceStream(IUnknown* stream) = 0;                   // 3
    // A WAV file of 44.1 kHz 16-bit stereo PCM.
    virtual HRESULT STDMETHODCALLTYPE SetSourceFile(const char* path, int reserved1, int reserved2) = 0;  // 4
    ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7) ENGINE_PAD(8) ENGINE_PAD(9) ENGINE_PAD(10)
    ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13)
    virtual HRESULT STDMETHODCALLTYPE SetIsrc(const char* isrc) = 0;  // 14
    ENGINE_PAD(15) ENGINE_PAD(16) ENGINE_PAD(17) ENGINE_PAD(18) ENGINE_PAD(19)
    virtual HRESULT STDMETHODCALLTYPE SetOption20(int value) = 0;  // 20
    ENGINE_PAD(21)
    virtual HRESULT STDMETHODCALLTYPE SetOption22(int value) = 0;  // 22
    ENGINE_PAD(23)
    virtual HRESULT STDMETHODCALLTYPE SetOption24(int value) = 0;  // 24
};

// Writes a track list as an audio CD image (".ixb" or ".ixa").
struct IEngineCdImageWriter : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE WriteImage(IUnknown* trackList, const char* imagePath, IUnknown* progress,
                                                 const char* tempFolder, DWORD flags, int reserved) = 0;  // 3
};

// Writes a track list to the blank CD of the recorder whose
// IEngineDeviceControl is given; flags ENGINE_BURN_SIMULATE records nothing.
struct IEngineAudioCdWriter : public IUnknown {
    ENGINE_PAD(3)
    virtual HRESULT STDMETHODCALLTYPE Write(IUnknown* trackList, IUnknown* recorderControl, IUnknown* progress,
                                            DWORD flags, int reserved) = 0;  // 4
};

// ---------------------------------------------------------------------------
// Audio DVDs: a DVD-Video folder ("VIDEO_TS" and "AUDIO_TS") or its image
// file, from a track list or from menu records with one stream per title.
// The writers are served by the device-client class.

ENGINE_GUID(IID_IEngineAudioDvdWriter, 0xD2799642, 0xC0D3, 0x467D, 0x85, 0x5F, 0x5D, 0x7C, 0xFF, 0x99, 0xDC, 0xCB);
ENGINE_GUID(IID_IEngineAudioDvdMenuWriter, 0xB2E5D784, 0x0AC9, 0x4259, 0xB1, 0x84, 0xDC, 0x54, 0x78, 0x28, 0xEA, 0x73);

// A title's audio as one WAV stream (IAudioStream of the audio sources'
// faces, engine/AudioSourceInterfaces.h): a 44-byte RIFF/WAVE header, then
// the PCM; its GetSize gives the PCM bytes without the header.  The engine
// keeps one reference while it reads and asks it for no other interface.
struct IAudioStream;

#pragma pack(push, 4)
struct AUDIO_DVD_TRACK {
    char szTitle[520];
    DWORD dwSeconds;       // length in whole seconds, rounded up
    BYTE reserved[32];
};
struct AUDIO_DVD_TITLE {
    DWORD nTracks;                 // 1..99
    AUDIO_DVD_TRACK* pTracks;
    IAudioStream* pStream;         // or NULL: the prepared file below
    char szPath[292];
};
struct PAGE_INDEX_STYLE {
    char szFontName[128];
    DWORD nFontSize;
    DWORD crBackground, crForeground, crBorder;
    DWORD nStyle, nEffect, nBorderSizeX, nBorderSizeY;
    BYTE bCharSet;
    BYTE reserved[3];
    DWORD nAlignment;
};
// Colours are red + green x 256 + blue x 65536.
struct AUDIO_DVD_MENU {
    DWORD nTitles;
    AUDIO_DVD_TITLE* pTitles;
    char szFontName[128];
    DWORD nFontSize;
    DWORD crTextBackNormal, crTextForeNormal, crTextBorderNormal;
    DWORD crTextBackHighlight, crTextForeHighlight, crTextBorderHighlight;
    BYTE reserved1[8];
    DWORD nTextAlignment;
    DWORD nTextNormalStyle;
    DWORD nTextBorderNormalOffsetX;
    DWORD nTextHighlightStyle;
    DWORD nTextBorderHighlightOffsetX;
    DWORD nTextNormalEffect;
    DWORD nTextBorderNormalOffsetY;
    DWORD nTextHighlightEffect;
    DWORD nTextBorderHighlightOffsetY;
    BYTE bCharSet;
    BYTE reserved2[3];
    PAGE_INDEX_STYLE* pPageIndex;  // NULL without a page index
    BYTE reserved3[12];
    DWORD nAntiAliasFilterType;
    DWORD nSafeAreaPercentage;
    DWORD nDiscType;
    DWORD nBackgroundType;
    BYTE bLoopDiscPlaying;
    BYTE reserved4[3];
    DWORD crBackground;
    BYTE bTVSystem;
    BYTE bShowPageIndex;
    BYTE reserved5[26];
};
#pragma pack(pop)
static_assert(sizeof(AUDIO_DVD_TRACK) == 556 && offsetof(AUDIO_DVD_TRACK, dwSeconds) == 520, "audio DVD track record");
static_assert(sizeof(AUDIO_DVD_TITLE) == 304 && offsetof(AUDIO_DVD_TITLE, pStream) == 8 &&
                  offsetof(AUDIO_DVD_TITLE, szPath) == 12,
              "audio DVD title record");
static_assert(sizeof(PAGE_INDEX_STYLE) == 168 && offsetof(PAGE_INDEX_STYLE, nFontSize) == 128 &&
                  offsetof(PAGE_INDEX_STYLE, crBackground) == 132 && offsetof(PAGE_INDEX_STYLE, nStyle) == 144 &&
                  offsetof(PAGE_INDEX_STYLE, nBorderSizeY) == 156 && offsetof(PAGE_INDEX_STYLE, bCharSet) == 160 &&
                  offsetof(PAGE_INDEX_STYLE, nAlignment) == 164,
              "page index record");
static_assert(sizeof(AUDIO_DVD_MENU) == 280, "audio DVD menu record");
static_assert(offsetof(AUDIO_DVD_MENU, szFontName) == 8 && offsetof(AUDIO_DVD_MENU, nFontSize) == 136 &&
                  offsetof(AUDIO_DVD_MENU, crTextBackNormal) == 140 && offsetof(AUDIO_DVD_MENU, crTextBorderHighlight) == 160 &&
                  offsetof(AUDIO_DVD_MENU, nTextAlignment) == 172 && offsetof(AUDIO_DVD_MENU, nTextBorderNormalOffsetX) == 180 &&
                  offsetof(AUDIO_DVD_MENU, nTextNormalEffect) == 192 && offsetof(AUDIO_DVD_MENU, nTextBorderHighlightOffsetY) == 204 &&
                  offsetof(AUDIO_DVD_MENU, bCharSet) == 208 && offsetof(AUDIO_DVD_MENU, pPageIndex) == 212 &&
                  offsetof(AUDIO_DVD_MENU, nAntiAliasFilterType) == 228 && offsetof(AUDIO_DVD_MENU, nSafeAreaPercentage) == 232 &&
                  offsetof(AUDIO_DVD_MENU, nDiscType) == 236 && offsetof(AUDIO_DVD_MENU, nBackgroundType) == 240 &&
                  offsetof(AUDIO_DVD_MENU, bLoopDiscPlaying) == 244 && offsetof(AUDIO_DVD_MENU, crBackground) == 248 &&
                  offsetof(AUDIO_DVD_MENU, bTVSystem) == 252 && offsetof(AUDIO_DVD_MENU, bShowPageIndex) == 253,
              "audio DVD menu record layout");

// From a track list: its tracks (IAudioSourceStream of 44.1 kHz or WAV
// files) in titles of up to 99 chapters.
struct IEngineAudioDvdWriter : public IUnknown {
    ENGINE_PAD(3)
    // tvSystem: 0 NTSC, 1 PAL (the menu writer takes it from its records).
    virtual HRESULT STDMETHODCALLTYPE WriteImage(IUnknown* trackList, const char* imagePath, const char* volumeLabel,
                                                 const char* tempFolder, DWORD flags, int tvSystem,
                                                 IUnknown* progress) = 0;  // 4
    virtual HRESULT STDMETHODCALLTYPE WriteFolder(IUnknown* trackList, const char* folder, const char* tempFolder,
                                                  int tvSystem, int reserved, IUnknown* progress) = 0;  // 5
};

// From menu records: one title per record, with a menu of its tracks.
struct IEngineAudioDvdMenuWriter : public IUnknown {
    ENGINE_PAD(3)
    virtual HRESULT STDMETHODCALLTYPE WriteImage(const AUDIO_DVD_MENU* menu, const char* imagePath,
                                                 const char* volumeLabel, const char* tempFolder, int reserved1,
                                                 int reserved2, IUnknown* progress) = 0;  // 4
    virtual HRESULT STDMETHODCALLTYPE WriteFolder(const AUDIO_DVD_MENU* menu, const char* folder,
                                                  const char* tempFolder, int reserved1, int reserved2,
                                                  IUnknown* progress) = 0;  // 5
};
