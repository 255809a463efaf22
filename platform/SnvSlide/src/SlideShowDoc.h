#pragma once
// A slide show document in memory: its slides, its sound sections and the
// data flag, read from and written to the text format of FORMAT.md.

#include <string>
#include <vector>

namespace snvslide {

// What a slide shows.
enum ItemKind { kPicture = 0, kVideoClip = 1, kMovingPicture = 2 };
// What a slide's second file is.
enum SecondKind { kNoSecond = 0, kNarration = 1, kOverlay = 2 };
// How a slide comes in over the one before it.
enum TransitionKind { kCut = 0, kCrossFade = 1, kFadeThroughBlack = 2 };

// Bounds of what a document may hold.
const size_t kMaxItems = 10000;
const size_t kMaxSections = 256;
const size_t kMaxSectionFiles = 256;
const size_t kMaxPath = 259;        // characters of a file field
const size_t kMaxCaption = 500;     // characters of a caption
const double kMaxDuration = 3600;   // seconds of one slide, a transition or a section's start
const size_t kMaxFileBytes = 16 * 1024 * 1024;

struct SlideItem {
    int kind = kPicture;
    std::string file;       // as the document holds it: absolute once loaded, or as replaced
    std::string file2;
    int file2Kind = kNoSecond;
    double duration = 5;    // seconds on screen (a clip: 0 plays it whole)
    std::string caption;
    int rotation = 0;       // 0, 90, 180 or 270 degrees clockwise
    int transition = kCut;  // into this slide, over the start of its duration
    double transitionTime = 0;
};

struct SoundSection {
    double start = 0;                // seconds from the show's start
    std::vector<std::string> files;  // played one after the other
};

class SlideShowDoc {
public:
    std::vector<SlideItem> items;
    std::vector<SoundSection> sounds;
    bool dataFlag = false;  // the show must be rendered as video: no still pictures
    std::string folder;     // the document's own folder, with a trailing backslash

    // Reads a document; relative file names resolve against its folder.
    // False with a reason for a file that is not a document of a known
    // version or holds anything out of bounds; the document is then empty.
    bool load(const std::string& path, std::string* error);
    bool parse(const std::string& text, const std::string& folder, std::string* error);
    std::string text() const;
    bool save(const std::string& path, std::string* error) const;

    // Whether anything forbids still pictures: a transition other than a
    // cut, a moving picture or a video clip.
    bool needsVideo() const;
    // Every slide's duration rounded to whole seconds (at least one) and
    // every transition a cut: the timing of a still-picture disc.
    void setStillDurations();
};

// A file field made a full path against a folder (absolute fields stay).
std::string ResolvePath(const std::string& folder, const std::string& field);
// Whether a path may be opened: never a network or device path.
bool IsLocalPath(const std::string& path);

}  // namespace snvslide
