#pragma once
// What a reuse manager keeps: its profile, the saved settings in use, what
// the checks of sources were prepared with, and the cache of converted
// files.

#include <AvConvert.h>

#include <map>
#include <string>

#include "ConvertedCache.h"
#include "Target.h"

struct CReuseMgr::Impl {
    explicit Impl(CReuseMgr* owner) : self(owner) {}

    CReuseMgr* self;
    // The source clip of a single-title build.
    std::string clipSource, clipAudio;
    DWORD clipIn = 0, clipOut = 0;

    bool profileSet = false;
    int timeBase = 0, discFormat = 1, quality = 0;
    DWORD profileFlags = 0;

    SAVEDATA* saved = nullptr;  // the caller's block, or &own
    SAVEDATA own = {};

    // What fnPrepareCheckConvertTitleDS said of a source, by its path.
    struct Prepared {
        int normalize = 0, factor = 0, sections = 0;
    };
    std::map<std::string, Prepared> prepared;

    std::string error, lastReason;
    avconvert::ConvertedCache cache;

    // What conversions make now.
    avconvert::Target target() const;
    int convertParam() const;
    // Whether a source must be converted: 1 (the reason in *why), 0, or -1
    // when it cannot be read (the reason in *why, naming the file).
    int check(const std::string& source, DWORD in, DWORD out, const std::string& audio, int mode, std::string* why);
    // The cache folder of the working folder ("" without one).
    std::string cacheFolder() const;
    bool fail(const std::string& why) {
        error = why;
        return false;
    }
};
