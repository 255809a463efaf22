#pragma once
// The sessions and tracks of a disc: the engine records where it wrote each
// one, so that readers of the table of contents find a later session where
// its volume descriptor lies.  A disc that world.ini describes only by its
// counts is split evenly.

#include <engine/EngineInterfaces.h>

#include <vector>

#include "World.h"

namespace txengine {

// The recorded tracks in order (empty for a blank disc).
std::vector<TrackExtent> recordedTracks(const RecorderState& r);
// Records a data session of blocks written at start as the disc's next
// session and track, and counts it.
void addSessionTrack(RecorderState& r, DWORD start, DWORD blocks);
// The record of one track (1 to the last, an open disc's blank track
// included); false for a track the disc does not have.
bool trackRecord(const RecorderState& r, int track, ENGINE_TRACK_RECORD* info);
// The record of the disc's last recorded session.
void lastSessionRecord(const RecorderState& r, ENGINE_SESSION_RECORD* session);

}  // namespace txengine
