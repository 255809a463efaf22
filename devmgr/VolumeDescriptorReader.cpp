/*
 * Works out how many blocks of a data disc are in use, looking at its last session. The entry
 * point obtains the engine's track reader, and FindUsedBlocks either answers from a track record
 * or picks a start sector for ReadDescriptor. The buffer pointer is fetched once, before the
 * reads, and inspected after them. The output is zeroed first, so it stays 0 when no descriptor
 * turns up.
 */
#include "VolumeDescriptorReader.h"

#include <string.h>

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

namespace {

bool IsPacketTrack(DWORD flags) {
    return (flags & ENGINE_TRACK_DATA) && (flags & ENGINE_TRACK_PACKET) &&
           !(flags & ENGINE_TRACK_FIXED_PACKET);
}

// Reads the 16 sectors from start + 16 and takes the volume space size of
// a primary volume descriptor in the first of them.
HRESULT ReadDescriptor(IEngineTrackReader* reader, const BYTE* buffer, int sectorSize,
                       DWORD start, DWORD* used) {
    int read = 0;
    HRESULT hr = sectorSize == 2048 ? reader->ReadSectors(start + 16, 16, &read)
                                    : reader->ReadRawSectors(0, start + 16, 16, &read);
    // ISO 9660 puts the identifier after a one-byte type. Its absence is no error: the read's
    // result is returned and the output stays as it was.
    if (SUCCEEDED(hr) && memcmp(buffer + 1, "CD001", 5) == 0) {
        DWORD size;
        memcpy(&size, buffer + 80, 4);  // both-endian field, little-endian half
        *used = size;
    }
    return hr;
}

HRESULT FindUsedBlocks(IEngineTrackReader* reader, DWORD* used) {
    BYTE* buffer = nullptr;
    int valid = 0;
    HRESULT hr = reader->GetBuffer(0, (void**)&buffer, &valid);
    if (FAILED(hr)) return hr;
    if (!buffer) return S_OK;

    int sectorSize = 2048;
    ENGINE_DISC_RECORD disc;
    memset(&disc, 0, sizeof(disc));
    hr = reader->GetDiscInfo(&disc);
    // Without disc information the start of the session record serves instead, with 2048-byte
    // sectors.
    if (FAILED(hr)) {
        ENGINE_SESSION_RECORD session;
        memset(&session, 0, sizeof(session));
        hr = reader->GetSessionInfo(&session);
        if (FAILED(hr)) return hr;
        return ReadDescriptor(reader, buffer, sectorSize, session.dwStartSector, used);
    }
    if (disc.bDiscType == 0x20) sectorSize = 2352;
    // A single session starts at sector 0, so its descriptor is looked for at sector 16.
    if (disc.nSessionCount == 1 || disc.nLastTrack < 1)
        return ReadDescriptor(reader, buffer, sectorSize, 0, used);

    // Walk back from the last track to the first track of the last session.
    for (int n = disc.nLastTrack; n >= 1; --n) {
        ENGINE_TRACK_RECORD track;
        memset(&track, 0, sizeof(track));
        hr = reader->GetTrackInfo(0, n, &track);
        if (FAILED(hr)) return hr;
        bool packet = IsPacketTrack(track.dwFlags);
        if (track.dwFlags & ENGINE_TRACK_BLANK) {  // blank track
            *used = packet ? 2 * track.dwNextWritable : track.dwNextWritable;
            return hr;
        }
        // Must come before the lookup of track n - 1, which does not exist for the first track.
        if (n == 1) return ReadDescriptor(reader, buffer, sectorSize, track.dwStartSector, used);
        if (packet) {
            *used = 2 * track.dwLast;
            return hr;
        }
        ENGINE_TRACK_RECORD previous;
        memset(&previous, 0, sizeof(previous));
        hr = reader->GetTrackInfo(0, n - 1, &previous);
        if (FAILED(hr)) return hr;
        // A change of session number marks the first track of the last session. With tracks 1-2 in
        // session 1 and 3-4 in session 2, the walk passes 4 and reads at the start of 3.
        if (previous.nSessionNumber != track.nSessionNumber)
            return ReadDescriptor(reader, buffer, sectorSize, track.dwStartSector, used);
    }
    return hr;
}

}  // namespace

HRESULT ReadUsedBlocksFromVolumeDescriptor(IUnknown* device, DWORD* used) {
    *used = 0;
    IEngineTrackReader* reader = nullptr;
    if (FAILED(device->QueryInterface(IID_IEngineTrackReader, (void**)&reader)) || !reader)
        return E_NOINTERFACE;
    HRESULT hr = FindUsedBlocks(reader, used);
    // A recorder in use keeps its reader session for its owner.
    if (hr != KVS_E_DEVICE_BUSY) reader->ReleaseReader();
    // Balances the QueryInterface above, whether or not the reader session was given up.
    reader->Release();
    return hr;
}
