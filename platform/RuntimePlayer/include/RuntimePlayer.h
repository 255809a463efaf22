#pragma once
// RuntimePlayer.dll, the runtime-player library a DVD builder asks which
// files put the runtime player on a disc.  A module of the host run time
// (its strings and arrays are afx.dll's).  Callers load it by its full path
// and find the call by name:
//
//   "IncludeRunTimePlayer" (key name, version, flags, reserved, reserved,
//   scratch, folder files, root files): fills `rootFiles` with the full
//   paths of the files that go to the disc's root (the player, its
//   autorun.inf, the video library it loads from its own folder) and
//   `folderFiles` with those of the files that go into the disc's
//   runtime-player folder (the player's button faces, which it finds
//   there).  It takes them from the folder "Player" beside this library,
//   the same set the wizard pages collect.  The key name and version of
//   the program that makes the disc, the flags and the scratch array are
//   not read: this player plays every such disc.  Both arrays are emptied
//   first.  TRUE when the player's program is in the set; FALSE (both
//   arrays empty) when the set is missing.

#include <afx/CArray.h>
#include <afx/CString.h>

#define RUNTIMEPLAYER_INCLUDE_CALL "IncludeRunTimePlayer"

typedef BOOL (*PFN_INCLUDE_RUNTIME_PLAYER)(CString keyName, CString version, int flags, int reserved1,
                                          int reserved2, CStringArray* scratch, CStringArray* folderFiles,
                                          CStringArray* rootFiles);
