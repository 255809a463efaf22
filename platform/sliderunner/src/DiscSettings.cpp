/*
 * Turns two ini files on the disc into the window's caption and the two play switches, with a
 * default for whatever file or key is missing.
 */
#include "DiscSettings.h"

#include <windows.h>

#include <sliderunner/DiscPaths.h>

namespace sliderunner {

namespace {

std::string text(const std::string& file, const char* section, const char* key) {
    char value[256] = "";
    GetPrivateProfileStringA(section, key, "", value, sizeof value, file.c_str());
    return value;
}

}  // namespace

void DiscSettings::read(const std::string& root) {
    const std::string info = root + SLIDERUNNER_INFO_FILE, settings = root + SLIDERUNNER_SETTINGS_FILE;
    const std::string name = text(info, "Info", "Name"), version = text(info, "Info", "Version");
    // A version without a name is dropped and the plain caption used.
    caption = name.empty() ? "Slide Show" : version.empty() ? name : name + " " + version;
    playVideo = GetPrivateProfileIntA("VIODRIVER", "TalixVideoPlay", 0, settings.c_str()) == 0;
    playSound = GetPrivateProfileIntA("VIODRIVER", "TalixAudioPlay", 0, settings.c_str()) == 0;
}

}  // namespace sliderunner
