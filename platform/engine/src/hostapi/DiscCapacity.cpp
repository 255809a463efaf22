/*
 * Answers the two capacity queries for any object that supplies a world and a recorder letter
 * through faceWorld and faceLetter. Both queries clear their results, read the disc through
 * readDisc and fill in what the caller asked for.
 */
#include "hostapi/DiscCapacity.h"

#include <cstring>

#include "Drive.h"
#include "hostapi/MediaKinds.h"

namespace txengine {

// Gives ENGINE_E_NOT_BOUND without a recorder; op selects the fault that applies.
HRESULT DiscCapacityFace::readDisc(const char* op, RecorderState* r) const {
    char letter = faceLetter();
    if (!letter) return ENGINE_E_NOT_BOUND;
    Drive drive(faceWorld(), letter);
    HRESULT hr = drive.readDisc(r);
    if (SUCCEEDED(hr)) hr = drive.fault(op);
    return hr;
}

HRESULT STDMETHODCALLTYPE DiscCapacityFace::QueryDVDCapacity(DWORD* discFlags, BURN_DVD_LAYERS* layers,
                                                             DWORD* usableBlocks, DWORD* capacityBlocks) {
    // Clearing first means a failed query leaves zeros, not old values. Null pointers are skipped.
    if (discFlags) *discFlags = 0;
    if (layers) std::memset(layers, 0, sizeof *layers);
    if (usableBlocks) *usableBlocks = 0;
    if (capacityBlocks) *capacityBlocks = 0;
    RecorderState r;
    HRESULT hr = readDisc("QueryDVDCapacity", &r);
    if (SUCCEEDED(hr)) {
        if (discFlags) *discFlags = Drive::rawFlags(r);
        if (layers) *layers = layersOf(r);
        // The usable figure is the room still free, while the capacity is the disc's stored size.
        if (usableBlocks) *usableBlocks = Drive::freeBlocks(r);
        if (capacityBlocks) *capacityBlocks = r.capacity;
    }
    faceWorld()->log(faceLetter(), "QueryDVDCapacity", "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DiscCapacityFace::QueryCDCapacity(DWORD* discFlags, DWORD* usableBlocks) {
    if (discFlags) *discFlags = 0;
    if (usableBlocks) *usableBlocks = 0;
    RecorderState r;
    HRESULT hr = readDisc("QueryCDCapacity", &r);
    if (SUCCEEDED(hr)) {
        if (discFlags) *discFlags = Drive::rawFlags(r);
        if (usableBlocks) *usableBlocks = Drive::freeBlocks(r);
    }
    faceWorld()->log(faceLetter(), "QueryCDCapacity", "", hr);
    return hr;
}

}  // namespace txengine
