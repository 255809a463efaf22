/*
 * Builds source and output paths from environment variables and sets a manager's working folder
 * and profile for one of six discs.
 */
#include "AvcFixtures.h"

#include "testkit/EnvPath.h"

namespace avctest {

std::string Source(const std::string& name) { return testkit::windowsPathFromEnv("AVCONVERT_SOURCES") + "\\" + name; }

std::string OutputFolder() { return testkit::windowsPathFromEnv("AVCONVERT_OUTPUT"); }

void ForDisc(CReuseMgr& mgr, const std::string& folder, Disc disc, bool keepCompliant, bool acceptMpegAudio) {
    // Indexed by Disc, so it must keep the enum's order: SvcdPal is 4 and gives format 4.
    static const int formats[] = {1, 1, 2, 2, 4, 4};
    const bool pal = disc == DvdPal || disc == VcdPal || disc == SvcdPal;
    DWORD flags = keepCompliant ? AVC_PROFILE_KEEP_COMPLIANT | AVC_PROFILE_REMULTIPLEX : AVC_PROFILE_CONVERT;
    if (!pal && !acceptMpegAudio) flags |= AVC_PROFILE_NO_MPEG_AUDIO_NTSC;
    mgr.fnSetWorkingDirectory(folder.c_str());
    mgr.fnSetProfile(pal ? 2 : 1, formats[disc], flags, 0);
}

}  // namespace avctest
