#pragma once
// The formats by the names the command-line tools take: dvd, svcd, vcd.

#include <mpegcodec/MpegCodec.h>

#include <cstring>

inline bool ParseFormat(const char* s, mpegcodec::DiscFormat* format) {
    if (!std::strcmp(s, "dvd")) *format = mpegcodec::DiscFormat::Dvd;
    else if (!std::strcmp(s, "svcd")) *format = mpegcodec::DiscFormat::Svcd;
    else if (!std::strcmp(s, "vcd")) *format = mpegcodec::DiscFormat::Vcd;
    else return false;
    return true;
}
