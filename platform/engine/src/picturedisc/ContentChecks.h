#pragma once
// What every picture-disc build checks before it starts, and how it turns
// an authoring core's failure into its result: the caller is told the file
// and what was wrong with it in a text, the result is one of the engine's.

#include <string>

#include "BuildReport.h"
#include "PictureProject.h"

namespace txengine {

// PICDISC_E_EMPTY without tracks; PICDISC_E_NO_SOURCE, naming it, for a
// video, clip or sound file that does not exist.
HRESULT CheckContent(const ProjectContent& content, BuildReport& report);

// The build's result for a core's failure hr with its problem text:
// notCompliant (the core's own code for a source it does not take) becomes
// PICDISC_E_NOT_COMPLIANT; E_ABORT, E_OUTOFMEMORY and the engine's codes
// the caller names (5001 to 5399) stay; a source that cannot be read
// becomes PICDISC_E_NO_SOURCE and any other PICDISC_E_OUTPUT.
HRESULT BuildFailure(HRESULT hr, HRESULT notCompliant, const std::string& problem, BuildReport& report);

// The disc's TV system: as a track set it, else that of the first video
// (the clip's when no track holds one): PAL unless its frame rate is NTSC's.
bool DiscIsPal(const ProjectContent& content);

// A text of the ANSI code page as the cores' paths.
std::wstring WidePath(const std::string& path);

}  // namespace txengine
