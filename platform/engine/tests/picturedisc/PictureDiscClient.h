#pragma once
// A client of the engine's picture-disc objects that knows only their ids
// and operations and calls them in the order the picture-disc plug-in does:
// the project is prepared for a new run, a video track or a still track
// (with the Video CD's introduction clip first) is added, the project's
// state is asked, and a builder (or the data writer) runs on a worker
// thread with the burn manager's callback bound to a window of the test,
// which records every progress message as it arrives.  The hook adds the
// extra files through the layout folder's slots 9 and 11.

#include <engine/PictureDiscInterfaces.h>

#include <burnmanager/BurnManagerOlder.h>

#include <string>
#include <utility>
#include <vector>

struct DiscOrder {
    enum class Kind { Dvd, Vcd, Svcd, DataCd, DataDvd };
    Kind kind = Kind::Dvd;
    bool pal = true;
    std::string video;                          // a video track, or
    IPictureImageSource* stills = nullptr;      // a still track
    std::string sound;                          // of the still track
    std::string intro;                          // a Video CD's clip (still discs)
    std::vector<std::string> rootFiles;         // the hook's files (slot 9)
    std::vector<std::string> folders;           // and folders (slot 11)
    HRESULT hookAnswer = S_OK;                  // what the hook answers
    std::string label = "PICTURES";
    bool joliet = false;
    int cancelAt = -1;                          // Stop once the build reports this percent
    std::string image;                          // the image file
    std::string dvdFolder;                      // the DVD folder
};

struct DiscRun {
    HRESULT state = S_OK;   // the project's state before the build
    HRESULT result = E_FAIL;
    bool built = false;     // a builder ran
    // Progress messages in order: code and value; a text's value is its
    // index in texts.
    std::vector<std::pair<UINT, long>> records;
    std::vector<std::string> texts;
    int hookCalls = 0;
    DWORD hookThread = 0;
    // Percent values of code 1, in order.
    std::vector<long> percents() const;
    std::vector<long> statuses() const;
};

// Runs the order; the engine's world must be set up.
DiscRun RunPictureDisc(const DiscOrder& order);
