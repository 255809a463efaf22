// A project of the DVD wizard and its file.

#include "Project/CEzProject.h"

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>

#include "DiscCore/DiscRates.h"

#include "Project/ProjectNames.h"

namespace {

// Values stay on one line: CR, LF and '%' are written as %0D, %0A, %25.
CString escape(const CString& value) {
    // Writing '%' itself as %25 makes the step reversible: a value that holds the text "%0A" is
    // stored as "%250A" and comes back as "%0A", not as a line feed.
    CString out;
    for (int i = 0; i < value.GetLength(); ++i) {
        const char c = value[i];
        if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else if (c == '%') out += "%25";
        else out += c;
    }
    return out;
}

CString unescape(const CString& value) {
    CString out;
    for (int i = 0; i < value.GetLength(); ++i) {
        // Two characters must follow the '%'; a '%' nearer the end is kept as it is. In "a%0A" the
        // sign is at 1 and the length is 4, so 1 + 2 < 4 holds and the sequence is decoded.
        if (value[i] == '%' && i + 2 < value.GetLength()) {
            const CString hex = value.Mid(i + 1, 2);
            out += (char)strtol(hex, nullptr, 16);
            // Together with the loop's own step this passes the sign and both digits, so a decoded
            // '%' is not looked at again.
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Only the value is escaped, so a key must hold no '=' or line break and must not begin with '['.
// The fixed names used here keep to that.
void line(CString& out, LPCTSTR key, const CString& value) { out += CString(key) + "=" + escape(value) + "\r\n"; }
void line(CString& out, LPCTSTR key, long value) {
    CString text;
    text.Format("%ld", value);
    line(out, key, text);
}

// One section of a project file: its name and its lines in order.
struct Section {
    CString name;
    std::vector<std::pair<CString, CString>> values;
    // Gives the first line with the key. Keys that repeat (Chapter, Image, Scene, MenuFile) need a
    // walk over values instead.
    CString get(LPCTSTR key, LPCTSTR fallback = "") const {
        for (const auto& v : values)
            if (v.first == key) return v.second;
        return fallback;
    }
    long getInt(LPCTSTR key, long fallback = 0) const {
        const CString text = get(key, "");
        // A key with an empty value counts as absent and gives the fallback. Text that does not
        // begin with a number gives 0, not the fallback.
        return text.IsEmpty() ? fallback : strtol(text, nullptr, 10);
    }
};

// Splits the file into sections without judging keys or version. On success there is at least one
// section, the head with the project-wide values, so callers may use front() unchecked. On failure
// error holds a message for the user, and sections may be partly filled.
bool readSections(LPCTSTR path, std::vector<Section>* sections, CString* error) {
    // Binary mode keeps the bytes as they were written; the CR before each LF is taken off below,
    // so files with either line ending are read.
    FILE* f = fopen(path, "rb");
    if (f == nullptr) {
        error->Format("The project %s cannot be opened.", path);
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0 && text.size() < 64 * 1024 * 1024) text.append(buffer, n);
    fclose(f);
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line needs no line feed. Then at becomes size + 1, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(at, end - at);
        at = end + 1;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (first) {
            if (l != PRJ_FILE_SIGNATURE) {
                error->Format("%s is no DVD wizard project.", path);
                return false;
            }
            first = false;
            // The head is stored under the whole signature, brackets included. Pushing it here is
            // also what makes sections->back() valid for the key lines that follow.
            sections->push_back(Section{PRJ_FILE_SIGNATURE, {}});
            continue;
        }
        if (l.empty()) continue;
        // Tested before the search for '=', so a bracketed line opens a section even if it holds
        // an equals sign.
        if (l[0] == '[' && l.back() == ']') {
            sections->push_back(Section{CString(l.substr(1, l.size() - 2).c_str()), {}});
            continue;
        }
        // The first '=' divides key and value, so a value may hold more of them:
        // "Source=C:\a=b.mpg" gives the key Source and the value C:\a=b.mpg.
        const size_t eq = l.find('=');
        if (eq == std::string::npos) {
            error->Format("The project %s is damaged.", path);
            return false;
        }
        // Unescaping waits until the lines are split; done earlier, a decoded line feed would cut
        // its value in two.
        sections->back().values.push_back({CString(l.substr(0, eq).c_str()), unescape(CString(l.substr(eq + 1).c_str()))});
    }
    // Still set only when the file is empty, as no line was there to compare with the signature.
    if (first) {
        error->Format("%s is no DVD wizard project.", path);
        return false;
    }
    return true;
}

// Writes the lines of one title; the caller has already written the section line. Keys and value
// layouts must match readTitle, which turns the section back into a title.
void writeTitle(CString& out, const CTitle* title) {
    line(out, "Kind", title->GetKind());
    line(out, "Name", title->GetName());
    line(out, "Extension", title->GetExtensionText());
    if (title->GetKind() == TITLE_KIND_VIDEO) {
        const CVideoTitle* video = static_cast<const CVideoTitle*>(title);
        line(out, "Source", video->GetSourcePath());
        line(out, "MarkIn", video->GetMarkIn());
        line(out, "MarkOut", video->GetMarkOut());
        line(out, "Start", video->GetStartPosition());
        // Both lines are left out when there is no replacement file. The flag has its own line, so
        // a file that is chosen but switched off is kept.
        if (!video->GetReplaceAudioFile().IsEmpty()) {
            line(out, "ReplaceAudio", video->GetReplaceAudioFile());
            line(out, "ReplaceAudioOn", video->IsReplaceAudioEnabled());
        }
        for (int i = 0; i < title->GetChapterNumber(); ++i) line(out, "Chapter", title->GetChapter(i)->GetClipPosition());
    } else if (title->GetKind() == TITLE_KIND_IMAGE_SEQUENCE) {
        for (int i = 0; i < title->GetChapterNumber(); ++i) {
            const CImageSequenceChapter* c = static_cast<const CImageSequenceChapter*>(title->GetChapter(i));
            CString value;
            // The path comes last because the reader takes everything after the second bar as the
            // path. An image shown for 5 seconds with rotation 90 gives "5.000|90|C:\a.jpg";
            // durations are rounded to three decimals.
            value.Format("%.3f|%d|%s", c->GetSecDuration(), c->GetMediaObject()->GetRotation(),
                         (LPCTSTR)c->GetMediaObject()->GetPath());
            line(out, "Image", value);
        }
    }
    CExtTitleInfo* ext = const_cast<CTitle*>(title)->GetExtTitleInfo();
    for (int i = 0; i < ext->GetSceneTextCount(); ++i) {
        CString value;
        // The index is stored with the text, so the reader sets each text by its number and does
        // not depend on the order of the lines.
        value.Format("%d|%s", i, (LPCTSTR)ext->GetSceneText(i));
        line(out, "Scene", value);
    }
}

// Rebuilds a title from its section, or gives null for a kind it does not know, which Load skips.
// A source that cannot be opened does not stop it: the title is still made, so the user can link
// it again.
std::unique_ptr<CTitle> readTitle(const Section& s) {
    std::unique_ptr<CTitle> title;
    const long kind = s.getInt("Kind");
    if (kind == TITLE_KIND_VIDEO) {
        std::shared_ptr<CMediaObject> media(new CMediaObject);
        const BOOL opened = media->Open(s.get("Source"));
        std::unique_ptr<CClip> clip(new CClip(media));
        const DWORD in = (DWORD)s.getInt("MarkIn"), out = (DWORD)s.getInt("MarkOut");
        if (!opened || !clip->SetMarks(in, out)) {
            // Marks cannot be set in the usual way on a source that did not open, so the saved
            // ones are kept for a later relink. If the source opened but refused the marks,
            // nothing more is done with them.
            if (!opened) clip->KeepMarks(in, out);
        }
        CVideoTitle* video = new CVideoTitle(std::move(clip));
        title.reset(video);
        video->SetStartPosition((DWORD)s.getInt("Start"));
        if (!s.get("ReplaceAudio").IsEmpty()) video->SetReplaceAudio(s.get("ReplaceAudio"), s.getInt("ReplaceAudioOn"));
    } else if (kind == TITLE_KIND_IMAGE_SEQUENCE) {
        CImageSequenceTitle* show = new CImageSequenceTitle;
        title.reset(show);
        for (const auto& v : s.values) {
            if (v.first != "Image") continue;
            const int bar1 = v.second.Find('|');
            const int bar2 = bar1 < 0 ? -1 : v.second.Find('|', bar1 + 1);
            // An entry without two bars is passed over. For "5.000|90|C:\a.jpg" the bars are at 5
            // and 8, which gives "5.000", "90" and the path from 9 on.
            if (bar2 < 0) continue;
            std::shared_ptr<CMediaObject> media(new CMediaObject);
            // The result is not looked at, so an image whose file is gone is still handed to the
            // title.
            media->Open(v.second.Mid(bar2 + 1));
            media->SetRotation(atoi(v.second.Mid(bar1 + 1, bar2 - bar1 - 1)));
            show->AddImage(media, atof(v.second.Left(bar1)));
        }
    } else {
        return nullptr;
    }
    title->SetName(s.get("Name"));
    title->SetExtensionText(s.get("Extension"));
    // A second walk over the lines, since these keys repeat and the title must exist before
    // chapters and scene texts can be added.
    for (const auto& v : s.values) {
        if (v.first == "Chapter" && kind == TITLE_KIND_VIDEO) {
            // Chapters of an unlinked title are kept as they were saved.
            CVideoTitle* video = static_cast<CVideoTitle*>(title.get());
            const DWORD at = (DWORD)strtoul(v.second, nullptr, 10);
            // A chapter that a linked title refuses is dropped; only an unlinked title gets it
            // through AddSavedChapter.
            if (video->AddChapter(at) == nullptr && !video->IsLinked()) video->AddSavedChapter(at);
        } else if (v.first == "Scene") {
            const int bar = v.second.Find('|');
            // A bar at 0 would mean there is no index, so such a line is ignored. "2|Beach" has
            // its bar at 1 and sets text 2 to "Beach".
            if (bar > 0) title->GetExtTitleInfo()->SetSceneText(atoi(v.second.Left(bar)), v.second.Mid(bar + 1));
        }
    }
    title->GetExtTitleInfo()->IsSceneTextModified(TRUE);
    return title;
}

}  // namespace

// Starts as unmodified but not yet burned. Settings that live on the disc are put on disc 0, which
// the getters of this class also ask.
CEzProject::CEzProject(int nTimeBase, int nDiscFormat, LPCTSTR lpszFolder, LPCTSTR lpszName)
    : m_strFolder(lpszFolder ? lpszFolder : ""), m_strName(lpszName ? lpszName : ""), m_nTimeBase(nTimeBase),
      m_bVcdCompliant(FALSE), m_bMultiDisc(FALSE), m_dwMaxDiscMB(0), m_nFrameType(0), m_bDoNotConvert(TRUE),
      m_nOkCapture(0), m_nStopTape(0), m_nTitleValue(0), m_bModified(FALSE), m_bBurningModified(TRUE) {
    m_items[0] = m_items[1] = m_items[2] = 0;
    CDisc* disc = m_discs.GetDisc(0);
    disc->SetDiscFormat(nDiscFormat);
    disc->SetTvSystem(nTimeBase);
    disc->SetTimeBase(nTimeBase);
    m_dwMaxDiscMB = DiscCapacityMB(nDiscFormat);
    CString volume = m_strName;
    // The extension is cut at the last dot: "My.Trip.dwz" gives "My.Trip". A dot in first place
    // does not count, so ".dwz" stays whole and the volume name does not become empty.
    if (volume.ReverseFind('.') > 0) volume = volume.Left(volume.ReverseFind('.'));
    disc->SetVolumeName(volume);
}

CEzProject::~CEzProject() {}

// Adds the backslash only where it is missing, so "C:" and "C:\" both lead to "C:\A.dwz". Without
// a folder the result is the bare name, relative to the current directory.
CString CEzProject::GetProjectPath() const {
    if (m_strFolder.IsEmpty()) return m_strName;
    CString folder = m_strFolder;
    if (folder.Right(1) != "\\") folder += "\\";
    return folder + m_strName;
}

int CEzProject::GetDiscFormat() const { return GetDisc(0)->GetDiscFormat(); }
int CEzProject::fnGetPrjTvSystem() const { return GetDisc(0)->GetTvSystem(); }

void CEzProject::fnSetPrjTvSystem(int nTvSystem) {
    // Disc 0 stands for the whole set here, which relies on all discs having the same TV system.
    if (GetDisc(0)->GetTvSystem() == nTvSystem) return;
    for (int i = 0; i < m_discs.GetDiscNumber(); ++i) m_discs.GetDisc(i)->SetTvSystem(nTvSystem);
    SetModified();
}

// The TV system follows the time base, so a caller that wants a different one must call
// fnSetPrjTvSystem after this, not before.
void CEzProject::fnSetTimeBase(int nTimeBase) {
    Set(m_nTimeBase, nTimeBase);
    for (int i = 0; i < m_discs.GetDiscNumber(); ++i) m_discs.GetDisc(i)->SetTimeBase(nTimeBase);
    fnSetPrjTvSystem(nTimeBase);
}

BOOL CEzProject::IsCreateMenu() const { return GetDisc(0)->IsCreateMenu(); }

void CEzProject::SetCreateMenu(BOOL b) {
    if (GetDisc(0)->IsCreateMenu() == b) return;
    GetDisc(0)->SetMenuExist(b);
    SetModified();
}

BOOL CEzProject::IsShowDVDSceneNum() const { return GetDisc(0)->IsShowDVDSceneNum(); }

void CEzProject::SetShowDVDSceneNum(BOOL b) {
    if (GetDisc(0)->IsShowDVDSceneNum() == b) return;
    GetDisc(0)->SetShowDVDSceneNum(b);
    SetModified();
}

int CEzProject::GetItemValue(int nItem) const {
    // Maps the wizard's item numbers to array places: 5 to 0, 11 to 1, 12 to 2. Other numbers read
    // as 0, and SetItemValue ignores them.
    return nItem == 5 ? m_items[0] : nItem == 11 ? m_items[1] : nItem == 12 ? m_items[2] : 0;
}

void CEzProject::SetItemValue(int nItem, int nValue) {
    int* field = nItem == 5 ? &m_items[0] : nItem == 11 ? &m_items[1] : nItem == 12 ? &m_items[2] : nullptr;
    if (field != nullptr) Set(*field, nValue);
}

void CEzProject::fnSetSaveDataForMakeDisc(const void* pData, size_t cb) {
    // Makes a copy, so the caller keeps its buffer. A null pointer counts as no data whatever cb
    // says, and so clears the saved settings.
    std::vector<BYTE> data((const BYTE*)pData, (const BYTE*)pData + (pData ? cb : 0));
    if (data != m_saveData) {
        m_saveData = data;
        SetModified();
    }
}

const CString& CEzProject::fnGetBurnPath(int nWhich) const {
    // Gives the returned reference something lasting to refer to when the index is out of range.
    static const CString none;
    return nWhich >= 0 && nWhich < kBurnPathCount ? m_burn[nWhich] : none;
}

// Does not mark the project as modified; the paths reach the file with the next save. An index out
// of range is ignored and null clears the path.
void CEzProject::fnSetBurnPath(int nWhich, LPCTSTR lpszPath) {
    if (nWhich >= 0 && nWhich < kBurnPathCount) m_burn[nWhich] = lpszPath ? lpszPath : "";
}

int CEzProject::RemoveUnlinkTitle(bool bWithFirstPlay, bool) {
    int removed = 0;
    for (int d = 0; d < m_discs.GetDiscNumber(); ++d) {
        CDisc* disc = m_discs.GetDisc(d);
        // Goes from the last title down, since a removal shifts only the titles behind it. With
        // titles 1 and 3 of 0 to 3 unlinked, 3 goes first and 1 is still in its place.
        for (int i = disc->GetTitleNumber() - 1; i >= 0; --i)
            if (!disc->IsTitleLinked(i) && disc->RemoveTitle(i)) ++removed;
        // Index -1 stands for the first play title in IsTitleLinked.
        if (bWithFirstPlay && !disc->IsTitleLinked(-1)) {
            disc->SetFirstPlayTitle(nullptr);
            ++removed;
        }
    }
    if (removed > 0) SetModified();
    return removed;
}

int CEzProject::RemoveUnlinkMenuRelatedFile() {
    int removed = GetDisc(0)->ForgetMissingTemplates();
    // Counts down so that erasing does not move entries still to be checked. The test comes before
    // the decrement because size_t cannot go below zero.
    for (size_t i = m_menuFiles.size(); i-- > 0;) {
        if (::GetFileAttributesA(m_menuFiles[i]) == INVALID_FILE_ATTRIBUTES) {
            m_menuFiles.erase(m_menuFiles.begin() + i);
            ++removed;
        }
    }
    if (removed > 0) SetModified();
    return removed;
}

// Builds the whole file as text; Load reads the same keys. The project-wide lines must come before
// the first section line, since the reader gives each line to the section opened last. Folder and
// name are not written: Load takes them from the path, so a moved file knows its new place.
CString CEzProject::Serialise() const {
    CString out = PRJ_FILE_SIGNATURE "\r\n";
    line(out, "Version", PRJ_FILE_VERSION);
    line(out, "Owner", CString(PRJ_OWNER_WIZARD));
    line(out, "TimeBase", m_nTimeBase);
    const CDisc* disc = GetDisc(0);
    line(out, "DiscFormat", disc->GetDiscFormat());
    line(out, "TvSystem", disc->GetTvSystem());
    line(out, "Volume", disc->GetVolumeName());
    line(out, "Menu", disc->IsCreateMenu());
    for (int m = 0; m <= disc->GetTitleNumber(); ++m) {
        CString key;
        key.Format("Template%d", m);
        // Only menus with a template of their own (chapter menus follow the
        // main menu's otherwise).
        if (!disc->GetOwnMenuTemplate(m).IsEmpty()) line(out, key, disc->GetOwnMenuTemplate(m));
    }
    line(out, "SceneNumbers", disc->IsShowDVDSceneNum());
    line(out, "VcdCompliant", m_bVcdCompliant);
    line(out, "MultiDisc", m_bMultiDisc);
    line(out, "MaxDiscMB", (long)m_dwMaxDiscMB);
    line(out, "FrameType", m_nFrameType);
    line(out, "DoNotConvert", m_bDoNotConvert);
    line(out, "Item5", m_items[0]);
    line(out, "Item11", m_items[1]);
    line(out, "Item12", m_items[2]);
    line(out, "OkCapture", m_nOkCapture);
    line(out, "StopTape", m_nStopTape);
    line(out, "TitleValue", m_nTitleValue);
    CString hex;
    // Two hex digits for each byte keep binary data on one text line: the bytes 10 and 255 become
    // "0AFF".
    for (BYTE b : m_saveData) {
        char two[3];
        sprintf(two, "%02X", b);
        hex += two;
    }
    line(out, "SaveData", hex);
    for (int i = 0; i < kBurnPathCount; ++i) {
        CString key;
        key.Format("Burn%d", i);
        line(out, key, m_burn[i]);
    }
    for (const CString& f : m_menuFiles) line(out, "MenuFile", f);
    if (disc->GetFirstPlayTitle() != nullptr && disc->GetFirstPlayTitle()->GetActiveObject() != nullptr) {
        out += "[FirstPlay]\r\n";
        writeTitle(out, disc->GetFirstPlayTitle()->GetActiveObject());
    }
    // Every disc's titles, in order (a disc set is dealt out again on load).
    for (int d = 0; d < m_discs.GetDiscNumber(); ++d)
        for (int i = 0; i < m_discs.GetDisc(d)->GetTitleNumber(); ++i) {
            out += "[Title]\r\n";
            writeTitle(out, m_discs.GetDisc(d)->GetTitle(i));
        }
    return out;
}

// Writes beside the target and then moves the new file over it, so a failure on the way leaves the
// old project as it was. Changes no flags, which lets SaveOnDisc share it with Save.
BOOL CEzProject::WriteTo(const CString& path) const {
    const CString text = Serialise();
    const CString temporary = path + ".new";
    HANDLE h = ::CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    // A short write counts as a failure. The flush puts the data on the disk before the move
    // replaces the old file.
    const BOOL ok = ::WriteFile(h, (LPCTSTR)text, text.GetLength(), &written, nullptr) && written == (DWORD)text.GetLength() &&
                    ::FlushFileBuffers(h);
    ::CloseHandle(h);
    if (!ok || !::MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(temporary);
        return FALSE;
    }
    return TRUE;
}

int CEzProject::Save() {
    // Without a name the path would be the folder alone, so this is refused before anything is
    // written.
    if (m_strName.IsEmpty() || !WriteTo(GetProjectPath())) return -1;
    // Only the flag for saving is cleared; a saved project can still differ from the last burn.
    m_bModified = FALSE;
    return 0;
}

int CEzProject::SaveOnDisc(LPCTSTR lpszFolder) {
    if (lpszFolder == nullptr || *lpszFolder == '\0') return -1;
    CString folder(lpszFolder);
    if (folder.Right(1) != "\\") folder += "\\";
    return WriteTo(folder + "KTR2" PRJ_FILE_EXTENSION) ? 0 : -1;
}

// The caller owns the project returned. Lines are checked first and the object is made only after
// the version test, so the early returns have nothing to free.
CEzProject* CEzProject::Load(LPCTSTR lpszPath, CString* pError) {
    std::vector<Section> sections;
    CString error;
    if (!readSections(lpszPath, &sections, &error)) {
        if (pError != nullptr) *pError = error;
        return nullptr;
    }
    const Section& head = sections.front();
    // A file without a version line gives 0 and is refused by the test below.
    const long version = head.getInt("Version", 0);
    if (version < 1 || version > PRJ_FILE_VERSION) {
        if (pError != nullptr) pError->Format("The project %s was written by a later version and cannot be read.", lpszPath);
        return nullptr;
    }
    CString path(lpszPath);
    const int slash = path.ReverseFind('\\');
    // The constructor fills in defaults from format and name. The lines below replace them with
    // the saved values, and keys that are absent keep a default, as with the disc size.
    CEzProject* project = new CEzProject((int)head.getInt("TimeBase", 1), (int)head.getInt("DiscFormat", 1),
                                         slash >= 0 ? path.Left(slash) : CString(), slash >= 0 ? path.Mid(slash + 1) : path);
    CDisc* disc = project->GetDisc(0);
    disc->SetTvSystem((int)head.getInt("TvSystem", project->m_nTimeBase));
    disc->SetVolumeName(head.get("Volume"));
    disc->SetMenuExist(head.getInt("Menu", 1));
    disc->SetShowDVDSceneNum(head.getInt("SceneNumbers"));
    // Fields are set directly and not through Set, as loading is no change by the user.
    project->m_bVcdCompliant = head.getInt("VcdCompliant");
    project->m_bMultiDisc = head.getInt("MultiDisc");
    project->m_dwMaxDiscMB = (DWORD)head.getInt("MaxDiscMB", project->m_dwMaxDiscMB);
    project->m_nFrameType = (int)head.getInt("FrameType");
    project->m_bDoNotConvert = head.getInt("DoNotConvert", 1);
    project->m_items[0] = (int)head.getInt("Item5");
    project->m_items[1] = (int)head.getInt("Item11");
    project->m_items[2] = (int)head.getInt("Item12");
    project->m_nOkCapture = (int)head.getInt("OkCapture");
    project->m_nStopTape = (int)head.getInt("StopTape");
    project->m_nTitleValue = (int)head.getInt("TitleValue");
    const CString hex = head.get("SaveData");
    // Takes two digits at a time, so "0AFF" gives the bytes 10 and 255; a single digit left at the
    // end is ignored.
    for (int i = 0; i + 1 < hex.GetLength(); i += 2) project->m_saveData.push_back((BYTE)strtol(hex.Mid(i, 2), nullptr, 16));
    for (int i = 0; i < kBurnPathCount; ++i) {
        CString key;
        key.Format("Burn%d", i);
        project->m_burn[i] = head.get(key);
    }
    for (const auto& v : head.values)
        if (v.first == "MenuFile") project->m_menuFiles.push_back(v.second);
    // Section 0 is the head, so titles start at 1. All of them go to disc 0 at first, in file
    // order; a section not named FirstPlay is taken as an ordinary title.
    for (size_t i = 1; i < sections.size(); ++i) {
        std::unique_ptr<CTitle> title = readTitle(sections[i]);
        if (!title) continue;
        if (sections[i].name == "FirstPlay")
            disc->SetFirstPlayTitle(std::move(title));
        else
            disc->AdoptTitle(std::move(title));
    }
    // Menu templates once the titles are there; a template that cannot be
    // read is forgotten (the menu falls back to the renderer's default).
    for (const auto& v : head.values)
        if (v.first.Left(8) == "Template" && !v.second.IsEmpty()) disc->SetMenuTemplate(atoi(v.first.Mid(8)), v.second, nullptr);
    // Must come after the titles are adopted and the templates set: until here everything is on
    // disc 0, and the templates are numbered by that disc's menus.
    if (project->m_bMultiDisc) project->m_discs.ConfigureDisc(project->m_dwMaxDiscMB);
    project->m_bModified = FALSE;
    // The file does not record whether the project was burned, so a loaded one counts as changed
    // since the last burn.
    project->m_bBurningModified = TRUE;
    return project;
}

// Reads and checks the file like Load, but builds no project and opens no sources. TRUE is also
// returned for another program's project, so callers must look at both results.
BOOL CEzProject::IsLegalExistProject(LPCTSTR lpszPath, bool& bBelongsElsewhere) {
    bBelongsElsewhere = false;
    std::vector<Section> sections;
    CString error;
    if (lpszPath == nullptr || !readSections(lpszPath, &sections, &error)) return FALSE;
    const long version = sections.front().getInt("Version", 0);
    if (version < 1 || version > PRJ_FILE_VERSION) return FALSE;
    // A file without an owner line gives an empty text here and so counts as belonging elsewhere.
    bBelongsElsewhere = sections.front().get("Owner") != PRJ_OWNER_WIZARD;
    return TRUE;
}
