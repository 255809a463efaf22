#pragma once
// What the UDF reader driver and this library agree on: device names,
// control codes, the per-operation identifiers of the NT family and the
// signature that opens a status reply.

#include <windows.h>

namespace udf {

const char kHelperDevice9x[] = "\\\\.\\TXCDRHLP";
const char kDriverDevice9x[] = "\\\\.\\TXNUDF";

// Windows 9x family: the driver number of the drive leads every input.
const DWORD kQuery9x   = 0x220110;
const DWORD kSet9x     = 0x220100;
const DWORD kCommit9x  = 0x90020;
const DWORD kEnable1_9x = 0x220020;
const DWORD kEnable2_9x = 0x220030;
const DWORD kStatus9x  = 0x90010;

// NT family: sent to the drive itself, a 16-byte operation identifier first.
const DWORD kQueryNT   = 0x222AF8;
const DWORD kSetNT     = 0x222AF8;
const DWORD kCommitNT  = 0x92AD8;
const DWORD kEnableNT  = 0x222AF4;
const DWORD kStatusNT  = 0x92AD4;

enum Operation { OpQuery, OpSet, OpCommit, OpEnable1, OpEnable2, OpCount };

// Operation identifiers of the NT family, one per operation.
extern const GUID kOperationIds[OpCount];

// First 16 bytes of every valid status reply.
const BYTE kStatusSignature[16] = {'T', 'X', 'N', 'U', 'D', 'F', ' ', 'S',
                                   'T', 'A', 'T', 'U', 'S', ' ', 'V', '1'};
const DWORD kStatusReplySize = 128;

// State word: bit 0 set means the UDF reader is off for the drive.
const DWORD kStateReaderOff = 0x1;

}  // namespace udf
