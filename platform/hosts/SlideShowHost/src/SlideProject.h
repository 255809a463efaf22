#pragma once
// The slide-show host's project: slide shows of photos with their
// durations and a sound, the disc kind and TV system, the output name and
// the work folder.  Kept in a project file of its own (".ssp", text), which
// is outside input: read strictly, refused whole when anything is wrong.
//
//     TalixSlideProject 1
//     Kind 2                 0 Video CD, 1 Super Video CD, 2 DVD
//     Tv 0                   0 PAL, 1 NTSC
//     Name HOLIDAY
//     Work C:\Work
//     Show Summer            a show and its name, up to End
//     Photo 5 C:\Photos\a.jpg   seconds and the photo
//     Sound C:\Music\a.mp3
//     End
//     PageEngine 1 0 0 0 0 0 0 0 0 0 0      the burn page's settings (SlideBurnSettings)
//     PageRecording 0 0 0 0 0 0
//     PageText1 text                      PageText2 text
//     PageOutput 1 1 0 0                  PageFolder C:\Out    PageImage C:\Out\DVD.iso
//     PageDisc 0 0 1                      recorder, speed, copies
//     PageDiscName text
//     PageProject 0 0 0 1 0 0 0 0 0 0     PageProjectText text

#include <windows.h>

#include <string>
#include <vector>

struct SlidePhoto {
    std::string file;
    double seconds = 5;
};

// The burn page's settings as the project keeps them (the page's five
// records; the output name is the project's Name).
struct SlideBurnSettings {
    DWORD engine[11] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // options 15, 18, 16, 17, ...
    DWORD recording[6] = {};
    std::string text1, text2;
    DWORD output[4] = {1, 1, 0, 0};  // detail view, burn to disc, DVD folder, image file
    std::string folder = "C:\\", image = "C:\\";
    DWORD recorder = 0, speed = 0, copies = 1;
    std::string discName;  // the page's copy of the output name
    DWORD project[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};  // the fourth: menu
    std::string projectText;
    bool operator==(const SlideBurnSettings& o) const;
    bool operator!=(const SlideBurnSettings& o) const { return !(*this == o); }
};

struct SlideShow {
    std::string name;
    std::vector<SlidePhoto> photos;
    std::string sound;  // empty: none
};

class SlideProject {
public:
    // Disc kinds as the burn page numbers them.
    enum { kVcd = 0, kSvcd = 1, kDvd = 2 };
    // Bounds of a project file.
    static const int kMaxShows = 99, kMaxPhotos = 1000;
    static constexpr double kMinSeconds = 0.5, kMaxSeconds = 3600;

    SlideProject();

    void New();
    // FALSE (the project unchanged, the reason in error) when the file
    // cannot be read or is not a valid project.
    BOOL Load(const std::string& path, std::string* error);
    // Writes under a temporary name and replaces the file; FALSE (the old
    // file kept) when it cannot.
    BOOL Save(const std::string& path, std::string* error);

    // Edits; each counts as a change (the change mark moves on).
    BOOL AddShow(const std::string& name);
    BOOL RemoveShow(int show);
    BOOL AddPhoto(int show, const std::string& file, double seconds);
    BOOL RemovePhoto(int show, int photo);
    BOOL SetPhotoSeconds(int show, int photo, double seconds);
    BOOL SetSound(int show, const std::string& file);
    BOOL SetKind(int kind);
    BOOL SetTv(int ntsc);
    BOOL SetName(const std::string& name);
    BOOL SetWorkFolder(const std::string& folder);
    // The burn page's settings; storing changed ones marks the project
    // modified (no new build).
    BOOL SetBurnSettings(const SlideBurnSettings& settings);
    const SlideBurnSettings& BurnSettings() const { return m_burn; }

    const std::vector<SlideShow>& Shows() const { return m_shows; }
    int Kind() const { return m_kind; }
    int Tv() const { return m_tv; }
    const std::string& Name() const { return m_name; }
    const std::string& WorkFolder() const { return m_work; }
    const std::string& Path() const { return m_path; }
    // Moves on with every edit; the burn page compares it between jobs.
    int ChangeMark() const { return m_changeMark; }
    BOOL IsModified() const { return m_modified; }
    double ShowSeconds(int show) const;

    // Writes the shows as slide-show documents into folder (one ".sls" a
    // show, photos and sound by full path); their paths.  FALSE when a
    // file cannot be written.
    BOOL WriteShowDocuments(const std::string& folder, std::vector<std::string>* paths) const;

private:
    void changed();
    std::vector<SlideShow> m_shows;
    int m_kind = kDvd;
    int m_tv = 0;
    std::string m_name;
    std::string m_work;
    std::string m_path;
    SlideBurnSettings m_burn;
    int m_changeMark = 0;
    BOOL m_modified = FALSE;
};
