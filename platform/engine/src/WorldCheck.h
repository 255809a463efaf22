#pragma once
// What the engine accepts from a world: the folder it names, the recorders
// world.ini describes and the run-time values kept there.  A world the
// engine cannot use is an error, never a different world; a value it can
// repair is repaired in the file and noted in the call log.

#include <windows.h>

#include <string>
#include <vector>

#include "IniFile.h"
#include "World.h"

namespace txengine {

// Time scales above real time only stall callers: the slowest world runs
// at the speed of a real drive.
const double kMaxTimeScale = 1.0;
// The longest a loaded disc spins up (2 s at real time).
const ULONGLONG kSpinUpMs = 2000;

// Why folder cannot hold a world (an HRESULT from the system's error), or
// S_OK.  A missing folder is created when its parent exists.
HRESULT prepareWorldFolder(const std::string& folder, std::string* why);

// Why the world as a whole cannot be used (two recorders with one drive
// letter, a letter that is no drive), or an empty string.
std::string worldProblem(const IniFile& ini);

// Why one recorder cannot be used (a content file that is no plain name in
// the world folder, a medium the engine does not know), or an empty string.
// medium is the Medium key as written.
std::string recorderProblem(const RecorderState& r, const std::string& medium);

// Why a content file name is refused, or an empty string.
std::string contentFileProblem(const std::string& name);

// Repairs values the engine can put right (a time scale outside 0 to the
// maximum, used blocks above the capacity, a ready time that is not in the
// next spin-up) and describes each repair in notes as "letter text".
void repairWorld(IniFile& ini, ULONGLONG nowMs, std::vector<std::pair<char, std::string>>* notes);

// A time scale brought into 0 .. kMaxTimeScale (not-a-number gives 0).
double boundedTimeScale(double scale);

}  // namespace txengine
