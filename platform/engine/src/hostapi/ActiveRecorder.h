#pragma once
// Which recorder the burn libraries' objects answer for: the recorder
// numbers of their records, the world's recorder used last, and the drive
// texts that name a recorder.

#include <engine/BurnEngineInterfaces.h>

#include <string>

#include "World.h"

namespace txengine {

// The five numbers of a recorder's record (_deviceinfotag).
struct RecorderNumbers {
    int address1 = 0;  // drive letter
    int address2 = 0;  // host adapter
    long target = 0, lun = 0, caps = 0;
};
RecorderNumbers numbersOf(const RecorderState& r);

// The letter of the recorder (present or not) with these address numbers,
// or 0.
char letterForAddress(const WorldSession& session, int address1, int address2);

// The recorder used last ([World] LastUsed), or 0 when none was chosen.
char lastUsedLetter(const WorldSession& session);
void setLastUsed(WorldSession& session, char letter);

// The recorder a new object answers for: the one used last while it is
// present, else the first present recorder; 0 without one.
char startingLetter(const WorldSession& session);

// The letter of a drive text ("E:", "e", "E:\"); 0 for a text that names
// no drive.
char letterOfDriveText(const char* text);

// The record of a recorder: "(E:) VENDOR MODEL REVISION <E:>", its device
// name and its numbers.
_deviceinfotag recordOf(const RecorderState& r);

}  // namespace txengine
