#pragma once
// What a conversion makes: the disc's format and TV system and the settings
// that decide a converted file.

#include <windows.h>

#include <cstdint>
#include <string>

#include <mpegcodec/MpegCodec.h>

namespace avconvert {

struct Target {
    int discFormat = 1;  // 1 DVD, 2 Video CD, 4 SVCD
    bool pal = false;
    bool wide = false;
    bool acceptMpegAudioNtsc = false;
    uint32_t videoBitRate = 0;  // average, bit/s (0: the format's)
    // Everything that decides a converted file, as text: a cached file
    // made under another key is not taken.
    std::string key;

    mpegcodec::DiscFormat format() const {
        return discFormat == 2 ? mpegcodec::DiscFormat::Vcd
               : discFormat == 4 ? mpegcodec::DiscFormat::Svcd
                                 : mpegcodec::DiscFormat::Dvd;
    }
    DWORD frameRate() const { return pal ? 25000 : 29970; }
    const char* formatName() const { return discFormat == 2 ? "Video CD" : discFormat == 4 ? "SVCD" : "DVD"; }
};

}  // namespace avconvert
