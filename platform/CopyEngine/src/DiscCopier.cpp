/*
 * Copies a disc, a disc image or a folder, either into an image file or onto blank discs in a
 * recorder. Run checks the job, puts up one progress window and branches on the target. For a
 * file, the data goes to a temporary name that is then renamed. For a recorder, a source disc is
 * read into an image once, and each copy then waits for a blank disc and is written. The steps
 * pass an Outcome along; one that ends in failure has already told the user, so Run reports only
 * completion and cancellation.
 */
#include "DiscCopier.h"

#include <commdlg.h>
#include <discfs/ImageFile.h>
#include <engine/EngineDiscReader.h>
#include <kvs/TxDevMgr.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>

#include "CopyProgress.h"
#include "EngineLink.h"

namespace copyengine {

namespace {

const char kTitle[] = "Disc Copy";

// The length -1 makes n count the terminating null: "abc" gives n = 4 and a string of 3, with the
// null landing on the string's own terminator. An empty text gives n = 1 and needs no second call.
std::wstring Wide(const std::string& text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], n);
    return out;
}

// A field filled to its last byte has no terminating null, so the search stops at its size.
std::string Bounded(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The drive number is the character code of its letter: 68 gives "D:".
std::string DriveName(int drive) {
    char name[4] = {(char)drive, ':', 0, 0};
    return name;
}

// Blank, the blocks the disc holds, and whether the engine could tell.
bool ReadTargetDisc(IUnknown* device, bool* blank, DWORD* capacity) {
    Ref<IEngineTrackReader> reader(Query<IEngineTrackReader>(device, IID_IEngineTrackReader));
    ENGINE_DISC_RECORD disc = {};
    // On failure the two results keep what the caller put in them.
    if (!reader || FAILED(reader->GetDiscInfo(&disc))) return false;
    *blank = disc.bDiscStatus == 0;
    *capacity = disc.dwCapacity;
    return true;
}

// Why a recorder's disc cannot take a copy, as the drive tells it: an open
// tray, no disc, a disc that cannot be read, or one that is not blank.
std::string TargetProblem(IUnknown* device, bool read, int target) {
    const std::string drive = DriveName(target);
    Ref<IEngineDeviceControl> control(Query<IEngineDeviceControl>(device, IID_IEngineDeviceControl));
    // "Medium not present" (2/3A), with the tray open (qualifier 2) or not.
    if (control && !control->TestUnitReady() && control->GetSenseKey() == 2 && control->GetAsc() == 0x3A)
        return control->GetAscq() == 2 ? "The tray of drive " + drive + " is open."
                                       : "There is no disc in drive " + drive + ".";
    // The caller comes here only for a disc that was not both read and blank, so a disc that was
    // read must be a used one.
    return read ? "The disc in drive " + drive + " is not blank." : "The disc in drive " + drive + " cannot be read.";
}

// PathFindExtensionA returns the text from the dot on, so `extension` needs its dot, as in ".iso".
// Case does not matter.
bool HasExtension(const std::string& path, const char* extension) {
    return _stricmp(PathFindExtensionA(path.c_str()), extension) == 0;
}

// Puts the folder's contents at the root of a layout; a "VIDEO_TS" folder
// itself goes there whole, as a DVD player looks for it.
HRESULT AddFolderContents(ILayoutFolder* root, const std::string& folder) {
    // "D:\Film\VIDEO_TS" is added as one folder, while "D:\Film" has its entries added one by one,
    // so VIDEO_TS ends up at the root either way.
    if (_stricmp(PathFindFileNameA(folder.c_str()), "VIDEO_TS") == 0)
        return root->AddDiskFolder(folder.c_str(), 0, 0, 0, 0, 0, 0);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    HRESULT hr = S_OK;
    // The first entry that cannot be added ends the walk, and its error is the result.
    do {
        if (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0) continue;
        std::string path = folder + "\\" + found.cFileName;
        hr = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                 ? root->AddDiskFolder(path.c_str(), 0, 0, 0, 0, 0, 0)
                 : root->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr);
    } while (SUCCEEDED(hr) && FindNextFileA(search, &found));
    FindClose(search);
    return hr;
}

// The same file on the same volume, however the two paths are spelt (case,
// short names, "..", links).
bool SameFile(const std::string& a, const std::string& b) {
    auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
        // Access 0 asks only for the file's attributes and all sharing is allowed, so a file in
        // use can be compared too. The backup flag lets a folder be opened.
        HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool known = GetFileInformationByHandle(file, info) != 0;
        CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION x, y;
    // A path that cannot be opened, such as a target that does not exist yet, counts as a
    // different file.
    return identify(a, &x) && identify(b, &y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// A free name in the target's folder with the target's extension, which
// tells the engine the image format.
std::string NameBeside(const std::string& target) {
    // Keeps the trailing backslash: "C:\Out\Film.iso" leads to "C:\Out\~copy-1234-0.iso" in
    // process 1234. Staying in the target's folder keeps both names on one volume, so the later
    // rename needs no copying.
    const std::string folder = target.substr(0, PathFindFileNameA(target.c_str()) - target.c_str());
    const char* extension = PathFindExtensionA(target.c_str());
    for (unsigned n = 0;; ++n) {
        char name[64];
        snprintf(name, sizeof name, "~copy-%lu-%u", GetCurrentProcessId(), n);
        const std::string path = folder + name + extension;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return path;
    }
}

}  // namespace

// The end is the highest start plus length, not the sum of the lengths, so gaps between tracks
// count: 0 + 1000 and 1150 + 500 give 1650. An image that cannot be read gives 0, which Run takes
// as "not an image".
DWORD ImageEndBlock(const std::string& image) {
    discfs::ImageFileReader reader;
    if (FAILED(reader.open(Wide(image)))) return 0;
    DWORD end = 0;
    for (const auto& t : reader.info().tracks) end = std::max<DWORD>(end, t.start + t.sectors);
    return end;
}

// The job is kept by pointer and AskSavePath writes to it, so it must outlive the copier. The
// source path is copied.
DiscCopier::DiscCopier(DISC_COPY_JOB* job) : m_job(job) {
    m_source = Bounded(job->szSourcePath, sizeof job->szSourcePath);
}

HWND DiscCopier::Owner() const { return m_job->pOwner ? m_job->pOwner->GetSafeHwnd() : nullptr; }

int DiscCopier::Ask(const std::string& text, UINT type) const {
    return MessageBoxA(Owner(), text.c_str(), kTitle, type);
}

// Returns kFailed so that a step can show the message and leave in one statement. A text longer
// than the buffer is cut.
DiscCopier::Outcome DiscCopier::Fail(HRESULT hr, const char* what) {
    char text[400];
    snprintf(text, sizeof text, "%s (error 0x%08lX).", what, (unsigned long)hr);
    Ask(text, MB_OK | MB_ICONEXCLAMATION);
    return kFailed;
}

DiscCopier::Outcome DiscCopier::EngineOutcome(HRESULT hr, const char* what, CopyProgress& progress) {
    // Comes before the test for failure: once the user has cancelled, whatever the engine returns,
    // success included, counts as a cancellation and brings no error message.
    if (hr == E_ABORT || progress.Cancelled()) return kCancelled;
    if (FAILED(hr)) {
        if (hr == ENGINE_E_DISC_FULL) {
            Ask("The copy does not fit on the disc in the target recorder.", MB_OK | MB_ICONEXCLAMATION);
            return kFailed;
        }
        return Fail(hr, what);
    }
    return kDone;
}

int DiscCopier::Run() {
    const bool imageSource = m_job->bImageSource != 0, folderSource = m_job->bFolderSource != 0;
    // An image with no blocks is refused here, before the progress window appears or a target is
    // chosen.
    if (imageSource && (m_source.empty() || ImageEndBlock(m_source) == 0)) {
        Ask("Please choose a disc image file (.ixb, .ixa or .iso) as the source.", MB_OK | MB_ICONEXCLAMATION);
        return kFailed;
    }
    if (folderSource && !IsFolder(m_source)) {
        Ask("The source folder \"" + m_source + "\" does not exist.", MB_OK | MB_ICONEXCLAMATION);
        return kFailed;
    }
    // With neither flag set the source is a disc, so nSource must name a usable recorder.
    if (!imageSource && !folderSource) {
        Ref<IUnknown> device(DeviceOf(m_job->nSource));
        if (!device) {
            Ask("Please choose the recorder that holds the disc to copy.", MB_OK | MB_ICONEXCLAMATION);
            return kFailed;
        }
    }
    if (m_job->nTarget != 0) {
        Ref<IUnknown> device(DeviceOf(m_job->nTarget));
        if (!device) {
            Ask("Please choose the recorder that writes the copy, or an image file.", MB_OK | MB_ICONEXCLAMATION);
            return kFailed;
        }
    }
    // The window disables the owner, so the checks that show messages without hiding it stand
    // above this line.
    CopyProgress progress(Owner());
    Outcome outcome = m_job->nTarget == 0 ? CopyToImageFile(progress) : CopyToRecorder(progress);
    // Enables the owner again for the closing message. A step may have hidden the window already;
    // hiding it twice changes nothing.
    progress.Hide();
    if (outcome == kDone) Ask("The copy is complete.", MB_OK | MB_ICONINFORMATION);
    else if (outcome == kCancelled) Ask("The copy was cancelled.", MB_OK | MB_ICONINFORMATION);
    return outcome;
}

bool DiscCopier::AskSavePath(std::string* path) {
    // The buffer holds the proposed name on the way in and the chosen path on the way out.
    char file[MAX_PATH] = "Copy.ixb";
    // The dialog opens in the documents folder until a file has been chosen once, and in the
    // working folder from then on.
    std::string folder = m_job->bFirstUse ? Bounded(m_job->szMyDocuments, sizeof m_job->szMyDocuments)
                                          : Bounded(m_job->szWorkingFolder, sizeof m_job->szWorkingFolder);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Owner();
    // Pairs of label and pattern, each ended by a null. The literal's own null after the last one
    // closes the list.
    ofn.lpstrFilter = "Disc image (*.ixb)\0*.ixb\0Disc image with a text header (*.ixa)\0*.ixa\0"
                      "ISO image (*.iso)\0*.iso\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = "Save the copy as";
    ofn.lpstrDefExt = "ixb";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    // A cancelled dialog and a failed one look the same here; the caller treats both as a
    // cancellation.
    if (!GetSaveFileNameA(&ofn)) return false;
    m_job->bFirstUse = 0;
    *path = file;
    return true;
}

std::string DiscCopier::TempImagePath() const {
    std::string folder = Bounded(m_job->szWorkingFolder, sizeof m_job->szWorkingFolder);
    // A working folder that is unset or no longer exists is replaced by the system's temporary
    // folder.
    if (folder.empty() || !IsFolder(folder)) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder = temp;
    }
    if (folder.back() != '\\') folder += '\\';
    char name[64];
    // Process id and tick count set the name apart from those of other processes and earlier
    // copies. WriteFolder uses only the folder part of the result.
    snprintf(name, sizeof name, "DiscCopy-%lu-%lu.ixb", GetCurrentProcessId(), GetTickCount());
    return folder + name;
}

DiscCopier::Outcome DiscCopier::CopyToImageFile(CopyProgress& progress) {
    // The progress window has disabled the owner, which the save dialog needs as its parent.
    progress.Hide();
    std::string target;
    if (!AskSavePath(&target)) return kCancelled;
    if (m_job->bImageSource && SameFile(m_source, target)) {
        Ask("\"" + target + "\" is the image being copied: the copy cannot be saved over it. Please choose another file.",
            MB_OK | MB_ICONEXCLAMATION);
        return kFailed;
    }
    progress.Show();
    // The image is written under a name of its own beside the target and
    // replaces it only when complete: a failed or cancelled copy leaves a
    // file that was there as it was.
    for (;;) {
        // Chosen anew in each round, because the extension changes when an ISO target gives way to
        // a disc image.
        const std::string temp = NameBeside(target);
        bool needsDiscImage = false;
        Outcome outcome = WriteImageFile(progress, target, temp, &needsDiscImage);
        if (outcome == kDone && !MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
            outcome = Fail(HRESULT_FROM_WIN32(GetLastError()), ("The copy could not be saved as " + target).c_str());
        // Also reached when the rename failed, so the temporary file is gone after every outcome
        // but kDone.
        if (outcome != kDone) DeleteFileA(temp.c_str());
        if (!needsDiscImage) return outcome;
        // A disc of several sessions or with audio tracks goes into a disc
        // image, not an ISO image.
        progress.Hide();
        // The flag is set only for a target ending in ".iso", so four characters can be cut:
        // "C:\Out\Film.iso" becomes "C:\Out\Film.ixb".
        const std::string image = target.substr(0, target.size() - 4) + ".ixb";
        std::string question = "The disc in drive " + DriveName(m_job->nSource) +
                               " holds more than one session or track, and an ISO image holds only one. Save the "
                               "copy as the disc image " + image + " instead?";
        // The save dialog asked about overwriting the ISO name only, so replacing a file under the
        // new name has to be announced here.
        if (GetFileAttributesA(image.c_str()) != INVALID_FILE_ATTRIBUTES)
            question += " The file of that name is replaced.";
        if (Ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return kCancelled;
        // The new extension cannot raise the flag again, so the loop runs twice at most.
        target = image;
        progress.Show();
    }
}

// `path` receives the data. `target` is the name the user chose: it appears in the stage texts and
// decides whether the ISO case applies.
DiscCopier::Outcome DiscCopier::WriteImageFile(CopyProgress& progress, const std::string& target,
                                               const std::string& path, bool* needsDiscImage) {
    if (m_job->bFolderSource) {
        progress.SetStage(("Writing the folder to " + target).c_str());
        Ref<IFileDiscImage> image(
            static_cast<IFileDiscImage*>(CreateEngineObject(CLSID_EngineFileDiscImage, IID_IFileDiscImage)));
        // A missing engine object becomes an error code, so it passes through EngineOutcome like a
        // failed write.
        HRESULT hr = image ? FillLayout(image.get()) : E_NOINTERFACE;
        DWORD blocks = 0, high = 0;
        if (SUCCEEDED(hr)) hr = image->Write(0, 0, path.c_str(), &progress, &blocks, &high);
        return EngineOutcome(hr, "The folder could not be written to the image file", progress);
    }
    if (m_job->bImageSource) {
        progress.SetStage(("Copying the image to " + target).c_str());
        if (!CopyFileA(m_source.c_str(), path.c_str(), FALSE))
            return Fail(HRESULT_FROM_WIN32(GetLastError()), "The image file could not be copied");
        return kDone;
    }
    Ref<IUnknown> device(DeviceOf(m_job->nSource));
    Ref<IEngineDiscReader> reader(
        static_cast<IEngineDiscReader*>(CreateEngineObject(CLSID_EngineDiscReader, IID_IEngineDiscReader)));
    progress.SetStage(("Reading the disc in " + DriveName(m_job->nSource) + " to " + target).c_str());
    HRESULT hr = reader ? reader->ReadDisc(device.get(), path.c_str(), &progress, 0, 0) : E_NOINTERFACE;
    // An ISO image holds one data track from the disc's first block: the
    // caller offers a disc image instead.
    if (hr == ENGINE_E_NOT_AN_IMAGE && HasExtension(target, ".iso")) {
        if (needsDiscImage) *needsDiscImage = true;
        return kFailed;
    }
    return EngineOutcome(hr, "The disc could not be read", progress);
}

DiscCopier::Outcome DiscCopier::SourceImage(CopyProgress& progress, std::string* image, bool* temporary) {
    *temporary = false;
    // The user's own image is used where it lies, and `temporary` stays false so that
    // CopyToRecorder does not delete it.
    if (m_job->bImageSource) {
        *image = m_source;
        return kDone;
    }
    *image = TempImagePath();
    *temporary = true;
    // `temporary` is already true at this point, so the caller also deletes a partial file after a
    // failed or cancelled read.
    Ref<IUnknown> device(DeviceOf(m_job->nSource));
    Ref<IEngineDiscReader> reader(
        static_cast<IEngineDiscReader*>(CreateEngineObject(CLSID_EngineDiscReader, IID_IEngineDiscReader)));
    progress.SetStage(("Reading the disc in " + DriveName(m_job->nSource)).c_str());
    HRESULT hr = reader ? reader->ReadDisc(device.get(), image->c_str(), &progress, 0, 0) : E_NOINTERFACE;
    return EngineOutcome(hr, "The source disc could not be read", progress);
}

// Loops until the recorder holds a blank disc. Without a prompt the disc in the drive is examined
// first; with one, the disc there is known to be the wrong one, so the user is asked to change it
// before any test.
DiscCopier::Outcome DiscCopier::ReadyTarget(CopyProgress& progress, DWORD blocksNeeded, const char* prompt) {
    const int target = m_job->nTarget;
    for (;;) {
        std::string why = prompt ? prompt : "";
        if (!prompt) {
            Ref<IUnknown> device(DeviceOf(target));
            bool blank = false;
            DWORD capacity = 0;
            const bool read = ReadTargetDisc(device.get(), &blank, &capacity);
            if (read && blank) {
                // Equal sizes fit. A folder copy passes 0 and so gets through here; WriteFolder
                // compares the sizes itself once the layout is known.
                if (capacity < blocksNeeded) {
                    char text[300];
                    snprintf(text, sizeof text,
                             "The disc in drive %s is too small for this copy: it needs %lu blocks and the disc "
                             "holds %lu.",
                             DriveName(target).c_str(), (unsigned long)blocksNeeded, (unsigned long)capacity);
                    progress.Hide();
                    Ask(text, MB_OK | MB_ICONEXCLAMATION);
                    return kFailed;
                }
                return kDone;
            }
            why = TargetProblem(device.get(), read, target);
        }
        // The prompt serves for one round; after that the inserted disc is examined, and the next
        // text tells what is wrong with it.
        prompt = nullptr;
        progress.Hide();
        // The tray opens before the question appears, so the user can change the disc while the
        // box is up.
        kvsEject(target, KVS_TRAY_OPEN);
        const std::string text = why + " Insert a blank disc into drive " + DriveName(target) + " and click OK.";
        if (Ask(text, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return kCancelled;
        // The drive is closed and given time to become ready before the loop reads the disc again,
        // as a disc just loaded does not answer at once.
        kvsEject(target, KVS_TRAY_CLOSE);
        kvsWaitForReady(target, 30, FALSE);
        progress.Show();
    }
}

DiscCopier::Outcome DiscCopier::WriteImage(CopyProgress& progress, const std::string& image, int copy) {
    Ref<IUnknown> device(DeviceOf(m_job->nTarget));
    Ref<IEngineDeviceControl> control(Query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl));
    Ref<IEngineImageBurner> burner(
        static_cast<IEngineImageBurner*>(CreateEngineObject(CLSID_EngineDeviceClient, IID_IEngineImageBurner)));
    if (!control || !burner) return Fail(E_NOINTERFACE, "The target recorder cannot be used");
    // Speed control is optional: a recorder without this interface writes at the speed it has. A
    // job speed of 0 or less selects the maximum.
    if (Ref<IEngineSpeed> speed{Query<IEngineSpeed>(device.get(), IID_IEngineSpeed)}) {
        if (m_job->nWriteSpeed > 0) speed->SelectSpeed(m_job->nWriteSpeed);
        else speed->SelectMaxSpeed(-1);
    }
    char stage[200];
    // The simulated write comes before each real one. If it fails or is cancelled, the function
    // returns before anything is recorded.
    if (m_job->bTestWrite) {
        snprintf(stage, sizeof stage, "Test write of copy %d of %d to drive %s", copy, m_job->nCopies,
                 DriveName(m_job->nTarget).c_str());
        progress.SetStage(stage);
        Outcome test = EngineOutcome(burner->Burn(image.c_str(), control.get(), &progress, ENGINE_BURN_SIMULATE, 0),
                                     "The test write failed", progress);
        if (test != kDone) return test;
    }
    snprintf(stage, sizeof stage, "Writing copy %d of %d to drive %s", copy, m_job->nCopies,
             DriveName(m_job->nTarget).c_str());
    progress.SetStage(stage);
    return EngineOutcome(burner->Burn(image.c_str(), control.get(), &progress, 0, 0), "The copy could not be written",
                         progress);
}

DiscCopier::Outcome DiscCopier::WriteFolder(CopyProgress& progress, int copy) {
    Ref<IUnknown> device(DeviceOf(m_job->nTarget));
    Ref<IDeviceDiscImage> image(
        static_cast<IDeviceDiscImage*>(CreateEngineObject(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage)));
    if (!device || !image) return Fail(E_NOINTERFACE, "The target recorder cannot be used");
    HRESULT hr = image->Bind(device.get());
    // The order matters: the image is bound to the recorder, then filled, and only then can its
    // size be compared with the disc.
    if (SUCCEEDED(hr)) hr = FillLayout(image.get());
    DWORD blocks = 0, capacity = 0;
    if (SUCCEEDED(hr)) hr = image->GetSize(0, &blocks, &capacity);
    if (FAILED(hr)) return EngineOutcome(hr, "The folder could not be prepared for writing", progress);
    if (blocks > capacity) {
        char text[300];
        snprintf(text, sizeof text,
                 "The disc in drive %s is too small for this copy: it needs %lu blocks and the disc holds %lu.",
                 DriveName(m_job->nTarget).c_str(), (unsigned long)blocks, (unsigned long)capacity);
        progress.Hide();
        Ask(text, MB_OK | MB_ICONEXCLAMATION);
        return kFailed;
    }
    std::string temp = TempImagePath();
    // Cuts the file name and its backslash, leaving the folder: "C:\Work\DiscCopy-1-2.ixb" gives
    // "C:\Work". TempImagePath puts a backslash before the name, so the search finds one.
    temp.resize(temp.rfind('\\'));
    char stage[200];
    int speed = 0;
    if (m_job->bTestWrite) {
        snprintf(stage, sizeof stage, "Test write of copy %d of %d", copy, m_job->nCopies);
        progress.SetStage(stage);
        Outcome test = EngineOutcome(
            image->Write(temp.c_str(), 0, 0, ENGINE_WRITE_ALWAYS | ENGINE_WRITE_TEST, &progress, &speed),
            "The test write failed", progress);
        if (test != kDone) return test;
    }
    snprintf(stage, sizeof stage, "Writing copy %d of %d to drive %s", copy, m_job->nCopies,
             DriveName(m_job->nTarget).c_str());
    progress.SetStage(stage);
    return EngineOutcome(image->Write(temp.c_str(), 0, 0, ENGINE_WRITE_ALWAYS, &progress, &speed),
                         "The folder could not be written", progress);
}

// Builds the same layout for an image file and for a recorder. Each step runs only if those before
// it succeeded, so the first error is returned.
HRESULT DiscCopier::FillLayout(IEngineDiscImageBase* image) const {
    ILayoutFolder* root = nullptr;
    HRESULT hr = image->GetRoot(&root);
    Ref<ILayoutFolder> rootRef(root);
    if (SUCCEEDED(hr)) hr = AddFolderContents(root, m_source);
    // A DVD-Video folder is written with UDF beside ISO 9660, as players read it.
    const bool video =
        IsFolder(m_source + "\\VIDEO_TS") || _stricmp(PathFindFileNameA(m_source.c_str()), "VIDEO_TS") == 0;
    if (SUCCEEDED(hr)) hr = image->SetFlags(video ? ENGINE_FS_BRIDGE : ENGINE_FS_ISO9660);
    // The label is the last part of the source path: "D:\Film" gives "Film".
    if (SUCCEEDED(hr)) hr = image->SetVolumeLabel(PathFindFileNameA(m_source.c_str()));
    return hr;
}

DiscCopier::Outcome DiscCopier::CopyToRecorder(CopyProgress& progress) {
    std::string image;
    bool temporary = false;
    Outcome outcome = kDone;
    // A disc is read once, however many copies follow. A folder has no image: its name stays empty
    // and `needed` is 0.
    if (!m_job->bFolderSource) outcome = SourceImage(progress, &image, &temporary);
    const DWORD needed = image.empty() ? 0 : ImageEndBlock(image);
    // With one recorder for both ends, the source disc is still in the drive after reading and
    // must be changed before the first copy.
    const bool sameRecorder = !m_job->bImageSource && !m_job->bFolderSource && m_job->nSource == m_job->nTarget;
    // Keeps the number between 1 and 99: 0 gives one copy and 150 gives 99.
    const int copies = std::max(1, std::min(99, m_job->nCopies));
    for (int copy = 1; outcome == kDone && copy <= copies; ++copy) {
        // A null prompt remains only for the first copy into a drive that did not hold the source,
        // where a blank disc may already be waiting.
        const char* prompt = nullptr;
        if (copy > 1) prompt = "The copy is written.";
        else if (sameRecorder) prompt = "The source disc has been read.";
        outcome = ReadyTarget(progress, needed, prompt);
        if (outcome == kDone)
            outcome = m_job->bFolderSource ? WriteFolder(progress, copy) : WriteImage(progress, image, copy);
    }
    // Runs after success, failure and cancellation alike, as every path through the loop ends
    // here.
    if (temporary) DeleteFileA(image.c_str());
    // Only the last disc is ejected here; between copies ReadyTarget opens the tray whatever this
    // setting says.
    if (outcome == kDone && m_job->bAutoEject) kvsEject(m_job->nTarget, KVS_TRAY_OPEN);
    return outcome;
}

}  // namespace copyengine
