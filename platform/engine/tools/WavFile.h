/*
 * Walks the chunks of a RIFF file from the front, keeps the format fields it meets and stops at
 * the sample data, which stays on disk behind the recorded offset.
 */
#pragma once
// The PCM of a WAV file: where its data starts, how long it is and its
// format.  Shared by the engine's helper programs.

#include <cstdio>
#include <cstring>
#include <string>

struct Wav {
    std::string path;
    long dataAt = 0;
    unsigned long bytes = 0;
    unsigned rate = 0;
    unsigned channels = 0;
    unsigned bits = 0;
};

inline bool readWav(const std::string& path, Wav* w) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[12];
    bool ok = fread(h, 1, 12, f) == 12 && !memcmp(h, "RIFF", 4);
    while (ok) {
        unsigned char c[8];
        if (fread(c, 1, 8, f) != 8) {
            ok = false;
            break;
        }
        // The size is little-endian: the bytes 10 02 00 00 (hex) give 0x210, or 528.
        unsigned long len = c[4] | c[5] << 8 | c[6] << 16 | (unsigned long)c[7] << 24;
        if (!memcmp(c, "fmt ", 4)) {
            unsigned char fm[16];
            ok = fread(fm, 1, 16, f) == 16;
            w->channels = fm[2] | fm[3] << 8;
            w->rate = fm[4] | fm[5] << 8 | fm[6] << 16;
            w->bits = fm[14] | fm[15] << 8;
            // Sixteen bytes of the chunk are already read, so one of 18 bytes leaves 2 to skip.
            fseek(f, (long)len - 16, SEEK_CUR);
        } else if (!memcmp(c, "data", 4)) {
            w->dataAt = ftell(f);
            w->bytes = len;
            break;
        } else {
            fseek(f, (long)len, SEEK_CUR);
        }
    }
    fclose(f);
    w->path = path;
    return ok;
}
