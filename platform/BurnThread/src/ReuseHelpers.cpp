/*
 * Wraps the reuse manager in free functions and decides which titles need their source converted.
 * CountConversions walks the children of both roots and asks TitleNeedsConversion about each one.
 */
#include "ReuseHelpers.h"

#include <burnthread/BurnPlayList.h>

#include <AvConvert.h>

#include <cstring>
#include <new>

namespace btcore {

CReuseMgr* NewReuseMgr() { return new (std::nothrow) CReuseMgr(); }

void DeleteReuseMgr(CReuseMgr* reuse) { delete reuse; }

void SetWorkingDirectory(CReuseMgr* reuse, LPCSTR folder) {
    if (reuse) reuse->fnSetWorkingDirectory(folder);
}

HRESULT FreeConvertSpace(CReuseMgr* reuse) {
    if (!reuse) return E_NOINTERFACE;
    HRESULT hr = reuse->LoadAllConvertedFile();
    // The cache is cleared only after the converted files were loaded; a failed load is returned
    // as it is.
    return FAILED(hr) ? hr : reuse->fnClearCache();
}

BOOL TitleNeedsConversion(CReuseMgr* reuse, CVideoPlayList* title, int mode) {
    if (!title) return FALSE;
    // A title joined from several elements is converted whatever its sources hold.
    if (title->fnIsNeedConvert() || title->fnGetElementCount() > 1) return TRUE;
    GUID guid;
    // A title with an engine of its own, or without elements, is left alone.
    if (title->m_fnGetEngineGUID(&guid) || !reuse || title->fnGetElementCount() < 1) return FALSE;
    const PLAYLIST_ELEMENT* e = title->fnGetElement(0);
    if (strncmp((LPCSTR)e->strSource, "GUID:", 5) == 0) return FALSE;
    DWORD flags = 0;
    const long need = reuse->fnIsVideoNeedConvert(e->strSource, e->dwFirstScene, e->dwLastScene, e->strAudio, &flags,
                                                  mode ? mode : reuse->fnGetConvertParam(), 0);
    return need > 0;
}

int CountConversions(CReuseMgr* reuse, CPlayListComposite* firstPlay, CPlayListComposite* titles, int mode) {
    int count = 0;
    // A null root is skipped, and children that are no CVideoPlayList come back null from the
    // downcast, which counts as not needing conversion.
    for (CPlayListComposite* root : {firstPlay, titles})
        for (int i = 0; root && i < root->fnGetCount(); ++i)
            if (TitleNeedsConversion(reuse, DYNAMIC_DOWNCAST(CVideoPlayList, root->fnGetAt(i)), mode)) ++count;
    return count;
}

}  // namespace btcore
