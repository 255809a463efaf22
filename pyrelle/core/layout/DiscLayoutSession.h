#pragma once
// The disc layout of a data or MP3 project, kept in the recording engine's
// image objects: a detached image (no recorder; it can also write an image
// file) and a recorder-bound image (sees the disc in its recorder and
// writes the next session to it).  Before each copy of a detached layout is
// written, a fresh recorder-bound image is bound, the disc is checked (and
// erased when the user agrees) and the layout is copied into it.

#include "afx/Afx.h"

#include <engine/EngineInterfaces.h>

struct BURN_REQUEST;

class CDiscLayoutSession {
public:
    CDiscLayoutSession();
    ~CDiscLayoutSession();

    // Releases both image objects; detached, no recorder.
    void Reset();
    HRESULT Create(int recorder, BOOL detached, BOOL showErrors, BOOL strict, BOOL refreshDiscInfo);

    // Calls on the active object: the layout image in detached mode (when
    // there is one), else the recorder-bound image.
    HRESULT GetRootFolder(ILayoutFolder** folder);
    HRESULT GetImageFlags(DWORD* flags);
    HRESULT SetImageFlags(DWORD flags);
    HRESULT GetVolumeLabel(const char** label, const wchar_t** wideLabel);
    HRESULT SetVolumeLabel(const char* label);
    int GetDeviceIndex() const { return m_nRecorder; }
    HRESULT IsEmpty(BOOL* empty);
    HRESULT HasSourceFile(const char* path, BOOL* found);

    // Binds a recorder-bound image to the recorder's disc.  Tolerant: a
    // disc the engine cannot continue answers 1 (the caller erases it).
    HRESULT BindDevice(int recorder, BOOL tolerant);
    // Makes one copy of the request ready on the recorder: disc checks and
    // prompts, erase, binding, option flags and the copied layout.  Every
    // failure releases the recorder-bound image.
    HRESULT PrepareWrite(BURN_REQUEST* request, CWnd* window, BOOL prompt, BOOL checkSpace);
    HRESULT EndWrite(int recorder) { return ReleaseDeviceImage(recorder); }
    HRESULT ReleaseDeviceImage(int recorder);
    HRESULT CopyLayoutToDeviceImage();
    // Erases the disc through the recorder-bound image; on a worker of its
    // own when a window is given.
    HRESULT EraseDisc(DWORD fileSystem, DWORD eraseFlags, CWnd* window);
    // Checks every source file of the layout before a burn (see
    // SourceCheck.h): 0 done, 1 stopped by the user, a failure otherwise.
    HRESULT CheckSources(BOOL allowLarge, BOOL checkOpen, BOOL log);

    // The objects themselves (borrowed), for the burn request.
    IDeviceDiscImage* GetDeviceImage() const { return m_pDeviceImage; }
    IFileDiscImage* GetLayoutImage() const { return m_pLayoutImage; }
    BOOL IsDetached() const { return m_bDetached; }
    BOOL IsPrepared() const { return m_bPrepared; }

private:
    CDiscLayoutSession(const CDiscLayoutSession&) = delete;
    CDiscLayoutSession& operator=(const CDiscLayoutSession&) = delete;

    IEngineDiscImageBase* Active() const;
    void ReleaseDevicePart();

    IDeviceDiscImage* m_pDeviceImage;
    IFileDiscImage* m_pLayoutImage;
    BOOL m_bDetached;
    int m_nRecorder;
    BOOL m_bPrepared;
};

// Erases the disc behind a recorder-bound image: the UDF kind of the
// file-system code (0x10000 / 0x20000 / 0x30000) with the erase flags.
HRESULT gfnEraseDisc(IUnknown* deviceImage, DWORD fileSystem, DWORD eraseFlags);
// Runs gfnEraseDisc on an ERASE_IMAGE_REQUEST.
UINT gfnEraseDiscThreadProc(LPVOID request);

// What must happen to the disc before a write.  actions keeps the marks of
// questions already answered; OK to a question adds the action bits and
// check-again (1) and returns E_FAIL; Cancel gives E_ABORT.  A disc is
// never scheduled for erasing without the user's answer.
enum {
    DISC_ACTION_CHECK_AGAIN = 0x1,
    DISC_ACTION_ERASE = 0x10,
    DISC_ACTION_ERASE_FULL = 0x20,
    DISC_ACTION_ERASE_FORMAT = 0x40,
    DISC_ACTION_ERASE_PACKET = 0x80,
    DISC_ACTION_BLANK_CD = 0x100,
    DISC_ACTION_BITS = 0x1F1,
};
HRESULT gfnCheckDiscBeforeWrite(int drive, DWORD fileSystem, BOOL prompt, DWORD* actions);
