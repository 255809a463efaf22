#pragma once
// What a PC picture disc receives: the slide show's media files under
// their names on the disc, a copy of the slide show that names them so,
// the viewer's run-time files and plug-ins, the photo-album program's INI
// file, and the disc's autorun and info files.  Collected once when the
// finish page opens; the work set copies it into folders.
//
// The slide-show copy, "autorun.inf" and "q32comm.ini" are made in a
// folder of this run's own in the system's temporary folder (two runs at
// once never share them) and deleted with the object.

#include <afx/Afx.h>

class CPCDiscContent {
public:
    // The viewer's files are looked for in lpszModuleFolder (NULL: the
    // folder of the module this code is in).
    explicit CPCDiscContent(LPCSTR lpszModuleFolder = nullptr);
    ~CPCDiscContent();
    CPCDiscContent(const CPCDiscContent&) = delete;
    CPCDiscContent& operator=(const CPCDiscContent&) = delete;

    // Collects everything for the slide show.  FALSE when a viewer file is
    // missing or unusable (message 4039 names it), or when the slide show
    // cannot be read or its files cannot be made (no message).
    BOOL PrepareFromSlideShow(LPCSTR lpszSlideShow);
    // Adds a media file; its name on the disc (unique without regard to
    // case, at most 64 characters) comes back in strDiscName.  The index.
    int AddMediaFile(LPCSTR lpszSource, CString& strDiscName);
    // Bytes of every file the disc receives (missing files count 0); the
    // number of files of the four lists in *pnCount.
    ULONGLONG GetTotalSize(int* pnCount) const;

    const CStringArray& GetSources() const { return m_sources; }
    const CStringArray& GetDiscNames() const { return m_discNames; }
    const CStringArray& GetRuntimeFiles() const { return m_runtime; }
    const CStringArray& GetFioFiles() const { return m_fio; }
    const CStringArray& GetVioFiles() const { return m_vio; }
    const CString& GetAppIni() const { return m_strAppIni; }
    const CString& GetAutorunPath() const { return m_strAutorun; }
    const CString& GetRunnerPath() const { return m_strRunner; }
    const CString& GetSlideShowPath() const { return m_strSlideShow; }
    const CString& GetInfoPath() const { return m_strInfo; }

private:
    BOOL CollectRuntimeFiles();
    BOOL MakeRunFolder();
    BOOL RewriteSlideShow(LPCSTR lpszSlideShow);
    void WriteAutorunAndInfo();

    BOOL m_bTempFilesMade = FALSE;
    CStringArray m_sources;
    CStringArray m_discNames;
    CStringArray m_runtime;
    CStringArray m_fio;
    CStringArray m_vio;
    CString m_strAppIni;
    CString m_strAutorun;
    CString m_strRunner;
    CString m_strSlideShow;
    CString m_strInfo;
    CString m_strModuleFolder;
    CString m_strRunFolder;
};
