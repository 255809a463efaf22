#pragma once
// What the conversion manager's tests share: the sources make_sources.sh
// made, managers set up for a disc, and the folder where conversions are
// left for readback.sh.

#include <AvConvert.h>

#include <string>

namespace avctest {

// A source of %AVCONVERT_SOURCES% by name.
std::string Source(const std::string& name);
// %AVCONVERT_OUTPUT% ("" when not set).
std::string OutputFolder();

enum Disc { DvdPal, DvdNtsc, VcdPal, VcdNtsc, SvcdPal, SvcdNtsc };
// A manager working in folder for that disc: compliant sources kept (or
// everything converted), MPEG audio on NTSC DVDs accepted or not.
void ForDisc(CReuseMgr& mgr, const std::string& folder, Disc disc, bool keepCompliant = true,
           bool acceptMpegAudio = false);

}  // namespace avctest
