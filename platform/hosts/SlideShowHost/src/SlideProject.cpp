// The slide-show host's project and its file.

#include "SlideProject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Keeps the slide-show project in memory, checks edits to it and carries it to and from its text
// file. The editing methods test their arguments first and change nothing when they return FALSE.
// Load fills a separate SlideProject and copies it over this one only once the whole file has
// passed; Save writes a temporary file and moves it over the target. m_modified tells that the
// file is out of date, while m_changeMark moves on only for changes that call for a new build.
// WriteShowDocuments turns the shows into the documents the engine reads.
SlideProject::SlideProject() { New(); }

void SlideProject::New() {
    m_shows.clear();
    m_kind = kDvd;
    m_tv = 0;
    m_name.clear();
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its result with a backslash, so the folder name is appended directly.
    m_work = std::string(temp) + "SlideShowWork";
    m_path.clear();
    m_burn = SlideBurnSettings();
    // The mark moves on instead of returning to zero, so a mark remembered from the earlier
    // contents does not match the emptied project.
    ++m_changeMark;
    m_modified = FALSE;
}

bool SlideBurnSettings::operator==(const SlideBurnSettings& o) const {
    // The lengths must match the array sizes in the header. A new field has to be compared here
    // too, or SetBurnSettings will not notice that it changed.
    return std::equal(engine, engine + 11, o.engine) && std::equal(recording, recording + 6, o.recording) &&
           text1 == o.text1 && text2 == o.text2 && std::equal(output, output + 4, o.output) && folder == o.folder &&
           image == o.image && recorder == o.recorder && speed == o.speed && copies == o.copies && discName == o.discName &&
           std::equal(project, project + 10, o.project) && projectText == o.projectText;
}

void SlideProject::changed() {
    ++m_changeMark;
    m_modified = TRUE;
}

namespace {

// Refuses control characters because the project file holds one value per line: a line break
// inside a name would become a line of its own. The cast keeps bytes from 128 up, such as accented
// letters, from counting as negative and being refused.
bool validText(const std::string& s, size_t max) {
    if (s.size() > max) return false;
    for (char c : s)
        if ((unsigned char)c < 32) return false;
    return true;
}

bool validSeconds(double s) {
    return std::isfinite(s) && s >= SlideProject::kMinSeconds && s <= SlideProject::kMaxSeconds;
}

// A plain decimal number: digits with one point at most.
bool parseNumber(const std::string& text, double* value) {
    // Signs, exponents and spaces are refused below, so strtod sees nothing but digits and a
    // point. "5", "5." and ".5" pass; "." alone does not.
    if (text.empty() || text.size() > 12) return false;
    int points = 0;
    for (char c : text) {
        if (c == '.') ++points;
        else if (c < '0' || c > '9') return false;
    }
    if (points > 1 || text == ".") return false;
    *value = std::strtod(text.c_str(), nullptr);
    return true;
}

// count plain decimal 32-bit numbers separated by single spaces.
bool parseValues(const std::string& text, DWORD* values, int count) {
    std::istringstream in(text);
    std::string item;
    int n = 0;
    size_t used = 0;
    while (std::getline(in, item, ' ')) {
        // The count is tested before the store below, so surplus numbers never run past the array.
        // Ten digits at most also keep v far from overflowing 64 bits before the range test.
        if (n == count || item.empty() || item.size() > 10) return false;
        unsigned long long v = 0;
        for (char c : item) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (unsigned)(c - '0');
        }
        if (v > 0xFFFFFFFFull) return false;
        values[n++] = (DWORD)v;
        used += item.size() + 1;
    }
    // Each item was counted with one separator, though the last has none, hence the + 1. This
    // catches a trailing space, which getline does not report as another item: "1 0" gives 4
    // against 3 + 1, but "1 0 " gives 4 against 4 + 1 and is refused.
    return n == count && used == text.size() + 1;
}

std::string values(const DWORD* v, int count) {
    std::string out;
    // Single spaces between the numbers and none at the end, as parseValues demands.
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + std::to_string(v[i]);
    return out;
}

std::string number(double v) {
    char buf[32];
    // Three decimals, then the trailing zeros go: 2.5 becomes "2.500" and then "2.5". The point
    // stops the stripping, so 10 goes from "10.000" to "10." to "10" and not to "1".
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

BOOL SlideProject::Load(const std::string& path, std::string* error) {
    auto refuse = [&](int line, const char* why) {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        return FALSE;
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "the file cannot be opened";
        return FALSE;
    }
    f.seekg(0, std::ios::end);
    // The limit is 4 MiB (4 << 20 = 4194304 bytes), measured by seeking to the end; the position
    // is set back before reading.
    if (f.tellg() > (std::streamoff)(4 << 20)) {
        if (error) *error = "the file is too large for a project";
        return FALSE;
    }
    f.seekg(0);
    SlideProject p;
    // The constructor has filled in the default work folder. Clearing it lets the end of this
    // method tell whether the file named one.
    p.m_work.clear();
    std::string line;
    int n = 0;
    // Null outside a show, otherwise the show being filled; it also decides which keys are
    // accepted. It points into p.m_shows, which grows only while show is null, so the vector
    // cannot move its elements under the pointer.
    SlideShow* show = nullptr;
    bool header = false;
    while (std::getline(f, line)) {
        ++n;
        // The file is opened in binary mode, so the carriage return of each line end is still
        // there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!validText(line, 600)) return refuse(n, "a control character or an overlong line");
        const size_t sp = line.find(' ');
        // Only the first space separates, so a value may hold spaces itself. A line without a
        // space is all key with an empty value.
        const std::string key = line.substr(0, sp), value = sp == std::string::npos ? "" : line.substr(sp + 1);
        if (!header) {
            if (key != "TalixSlideProject" || value != "1") return refuse(n, "not a slide-show project of version 1");
            header = true;
            continue;
        }
        double v = 0;
        if (show) {
            if (key == "End") {
                show = nullptr;
            } else if (key == "Photo") {
                // The seconds stand first so that the file name can contain spaces: "5 C:\My
                // Photos\a.jpg" splits into "5" and the whole rest.
                const size_t sp2 = value.find(' ');
                if (sp2 == std::string::npos || !parseNumber(value.substr(0, sp2), &v) || !validSeconds(v))
                    return refuse(n, "a photo needs its seconds (0.5 to 3600) and its file");
                const std::string file = value.substr(sp2 + 1);
                if (file.empty() || file.size() >= MAX_PATH) return refuse(n, "a photo's file name");
                if ((int)show->photos.size() >= kMaxPhotos) return refuse(n, "too many photos");
                show->photos.push_back({file, v});
            } else if (key == "Sound") {
                if (value.size() >= MAX_PATH || !show->sound.empty()) return refuse(n, "a show's sound");
                show->sound = value;
            } else {
                return refuse(n, "an unknown key in a show");
            }
            continue;
        }
        if (key == "Kind") {
            if (value.size() != 1 || value[0] < '0' || value[0] > '2') return refuse(n, "a disc kind of 0, 1 or 2");
            p.m_kind = value[0] - '0';
        } else if (key == "Tv") {
            if (value != "0" && value != "1") return refuse(n, "a TV system of 0 or 1");
            p.m_tv = value[0] - '0';
        } else if (key == "Name") {
            if (value.size() > 32) return refuse(n, "an output name of more than 32 characters");
            p.m_name = value;
        } else if (key == "Work") {
            if (value.size() >= MAX_PATH) return refuse(n, "a work folder path");
            p.m_work = value;
        } else if (key == "PageEngine") {
            if (!parseValues(value, p.m_burn.engine, 11)) return refuse(n, "eleven numbers of the burn page");
        } else if (key == "PageRecording") {
            if (!parseValues(value, p.m_burn.recording, 6)) return refuse(n, "six numbers of the burn page");
        } else if (key == "PageOutput") {
            if (!parseValues(value, p.m_burn.output, 4)) return refuse(n, "four numbers of the burn page");
        } else if (key == "PageDisc") {
            DWORD disc[3];
            // disc is not initialised, so parseValues has to succeed before its elements are
            // compared. The bounds are those of SetBurnSettings.
            if (!parseValues(value, disc, 3) || disc[0] > 0xFFFF || disc[1] > 0xFFFF || disc[2] < 1 || disc[2] > 100)
                return refuse(n, "a recorder, a speed and 1 to 100 copies");
            p.m_burn.recorder = disc[0];
            p.m_burn.speed = disc[1];
            p.m_burn.copies = disc[2];
        } else if (key == "PageProject") {
            if (!parseValues(value, p.m_burn.project, 10)) return refuse(n, "ten numbers of the burn page");
        } else if (key == "PageText1" || key == "PageText2" || key == "PageFolder" || key == "PageImage" ||
                   key == "PageProjectText" || key == "PageDiscName") {
            // The chain below picks the member to assign, with projectText as the remaining case.
            // A key added to the condition above needs its own arm, or its value lands in
            // projectText.
            if (value.size() >= MAX_PATH) return refuse(n, "a text of the burn page");
            (key == "PageText1"    ? p.m_burn.text1
             : key == "PageDiscName" ? p.m_burn.discName
             : key == "PageText2"  ? p.m_burn.text2
             : key == "PageFolder" ? p.m_burn.folder
             : key == "PageImage"  ? p.m_burn.image
                                   : p.m_burn.projectText) = value;
        } else if (key == "Show") {
            if ((int)p.m_shows.size() >= kMaxShows) return refuse(n, "too many shows");
            if (value.size() > 64) return refuse(n, "a show name of more than 64 characters");
            p.m_shows.push_back({value, {}, {}});
            show = &p.m_shows.back();
        } else {
            return refuse(n, "an unknown key");
        }
    }
    if (!header) return refuse(n, "not a slide-show project");
    if (show) return refuse(n, "the file ends inside a show");
    // A file without a work folder keeps the one this project has now.
    if (p.m_work.empty()) p.m_work = m_work;
    p.m_path = path;
    // Counts on from this object's mark, not from p's, which starts low. With a mark of 7 the
    // loaded project gets 8; p's own 1 could equal a mark seen earlier.
    p.m_changeMark = m_changeMark + 1;
    *this = p;
    return TRUE;
}

BOOL SlideProject::Save(const std::string& path, std::string* error) {
    // The temporary file lies in the target's own folder, so replacing the target is a rename and
    // not a copy across volumes.
    const std::string temp = path + ".new";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (f) {
            f << "TalixSlideProject 1\r\nKind " << m_kind << "\r\nTv " << m_tv << "\r\nName " << m_name
              << "\r\nWork " << m_work << "\r\n";
            const SlideBurnSettings& b = m_burn;
            // The counts and the order within each line have to agree with what Load parses; a
            // changed array length must be changed in both.
            f << "PageEngine " << values(b.engine, 11) << "\r\nPageRecording " << values(b.recording, 6)
              << "\r\nPageText1 " << b.text1 << "\r\nPageText2 " << b.text2 << "\r\nPageOutput "
              << values(b.output, 4) << "\r\nPageFolder " << b.folder << "\r\nPageImage " << b.image
              << "\r\nPageDisc " << b.recorder << ' ' << b.speed << ' ' << b.copies << "\r\nPageDiscName " << b.discName << "\r\nPageProject "
              << values(b.project, 10) << "\r\nPageProjectText " << b.projectText << "\r\n";
            for (const SlideShow& s : m_shows) {
                f << "Show " << s.name << "\r\n";
                for (const SlidePhoto& p : s.photos) f << "Photo " << number(p.seconds) << ' ' << p.file << "\r\n";
                if (!s.sound.empty()) f << "Sound " << s.sound << "\r\n";
                f << "End\r\n";
            }
            // Pushes the buffered text out now, so that a full disk shows in the stream's state
            // before it is tested.
            f.flush();
        }
        if (!f) {
            DeleteFileA(temp.c_str());
            if (error) *error = "the file cannot be written";
            return FALSE;
        }
    }
    // Reached only after the block has closed the stream, since Windows would not move the file
    // while it is open that way.
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temp.c_str());
        if (error) *error = "the file cannot be replaced";
        return FALSE;
    }
    // Path and modified flag change only once the new file is in place. The change mark stays, as
    // saving alters no content.
    m_path = path;
    m_modified = FALSE;
    return TRUE;
}

BOOL SlideProject::AddShow(const std::string& name) {
    if ((int)m_shows.size() >= kMaxShows || !validText(name, 64)) return FALSE;
    m_shows.push_back({name, {}, {}});
    changed();
    return TRUE;
}

BOOL SlideProject::RemoveShow(int show) {
    if (show < 0 || show >= (int)m_shows.size()) return FALSE;
    // Later shows move down by one, so indices held by a caller shift with them.
    m_shows.erase(m_shows.begin() + show);
    changed();
    return TRUE;
}

BOOL SlideProject::AddPhoto(int show, const std::string& file, double seconds) {
    // The index tests come first: the last condition reads m_shows[show] and relies on them having
    // passed.
    if (show < 0 || show >= (int)m_shows.size() || file.empty() || !validText(file, MAX_PATH - 1) ||
        !validSeconds(seconds) || (int)m_shows[show].photos.size() >= kMaxPhotos)
        return FALSE;
    m_shows[show].photos.push_back({file, seconds});
    changed();
    return TRUE;
}

BOOL SlideProject::RemovePhoto(int show, int photo) {
    if (show < 0 || show >= (int)m_shows.size() || photo < 0 || photo >= (int)m_shows[show].photos.size())
        return FALSE;
    m_shows[show].photos.erase(m_shows[show].photos.begin() + photo);
    changed();
    return TRUE;
}

BOOL SlideProject::SetPhotoSeconds(int show, int photo, double seconds) {
    if (show < 0 || show >= (int)m_shows.size() || photo < 0 || photo >= (int)m_shows[show].photos.size() ||
        !validSeconds(seconds))
        return FALSE;
    m_shows[show].photos[photo].seconds = seconds;
    changed();
    return TRUE;
}

BOOL SlideProject::SetSound(int show, const std::string& file) {
    // An empty file name passes and takes the show's sound away.
    if (show < 0 || show >= (int)m_shows.size() || !validText(file, MAX_PATH - 1)) return FALSE;
    m_shows[show].sound = file;
    changed();
    return TRUE;
}

BOOL SlideProject::SetKind(int kind) {
    if (kind < kVcd || kind > kDvd) return FALSE;
    // Compared before the assignment, so choosing the same kind again does not call for a new
    // build.
    if (kind != m_kind) changed();
    m_kind = kind;
    return TRUE;
}

BOOL SlideProject::SetTv(int ntsc) {
    if (ntsc != 0 && ntsc != 1) return FALSE;
    if (ntsc != m_tv) changed();
    m_tv = ntsc;
    return TRUE;
}

BOOL SlideProject::SetName(const std::string& name) {
    if (!validText(name, 32)) return FALSE;
    if (name != m_name) m_modified = TRUE;  // the name is the volume's: no new build
    m_name = name;
    return TRUE;
}

BOOL SlideProject::SetWorkFolder(const std::string& folder) {
    if (folder.empty() || !validText(folder, MAX_PATH - 1)) return FALSE;
    if (folder != m_work) changed();
    m_work = folder;
    return TRUE;
}

BOOL SlideProject::SetBurnSettings(const SlideBurnSettings& settings) {
    // Save writes these texts one to a line, so a control character or an overlong text would make
    // a file that Load refuses.
    for (const std::string* text : {&settings.text1, &settings.text2, &settings.folder, &settings.image,
                                    &settings.projectText, &settings.discName})
        if (!validText(*text, MAX_PATH - 1)) return FALSE;
    if (settings.recorder > 0xFFFF || settings.speed > 0xFFFF || settings.copies < 1 || settings.copies > 100)
        return FALSE;
    // Sets the flag directly and does not call changed(), which would also move the change mark.
    if (settings != m_burn) m_modified = TRUE;
    m_burn = settings;
    return TRUE;
}

// An index out of range gives 0, the same as a show without photos.
double SlideProject::ShowSeconds(int show) const {
    double total = 0;
    if (show >= 0 && show < (int)m_shows.size())
        for (const SlidePhoto& p : m_shows[show].photos) total += p.seconds;
    return total;
}

BOOL SlideProject::WriteShowDocuments(const std::string& folder, std::vector<std::string>* paths) const {
    // paths must not be null. After a FALSE it holds the documents finished before the failure.
    paths->clear();
    CreateDirectoryA(folder.c_str(), nullptr);
    for (size_t i = 0; i < m_shows.size(); ++i) {
        const SlideShow& s = m_shows[i];
        std::ostringstream doc;
        doc << "TalixSlideShow 1\r\n";
        // The fade length is the smaller of 0.5 and half the photo's time: a second photo of 5
        // seconds gets 0.5, one of 0.6 seconds gets 0.3. The first photo has nothing to fade from.
        for (size_t k = 0; k < s.photos.size(); ++k) {
            doc << "Item\r\nFile " << s.photos[k].file << "\r\nDuration " << number(s.photos[k].seconds) << "\r\n";
            // A cross-fade into every photo after the first, at most half of it.
            if (k > 0) doc << "Transition 1 " << number(std::min(0.5, s.photos[k].seconds / 2)) << "\r\n";
            doc << "End\r\n";
        }
        if (!s.sound.empty()) doc << "Sound\r\nStart 0\r\nFile " << s.sound << "\r\nEnd\r\n";
        char name[32];
        // Numbered from 1, so the first show becomes show01.sls; kMaxShows of 99 keeps the number
        // to two digits. Existing documents of the same name are overwritten.
        std::snprintf(name, sizeof name, "\\show%02d.sls", (int)i + 1);
        const std::string path = folder + name;
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << doc.str();
        // Flushing before the test makes a failed open and a failed write both show here.
        if (!f.flush()) return FALSE;
        paths->push_back(path);
    }
    return TRUE;
}
