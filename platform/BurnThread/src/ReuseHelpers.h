#pragma once
// What the bases ask of AvConvert's reuse manager, for the sources that
// cannot include AvConvert.h beside the authoring face's option set.

#include <windows.h>

class CReuseMgr;
class CPlayListComposite;
class CVideoPlayList;

namespace btcore {

CReuseMgr* NewReuseMgr();
void DeleteReuseMgr(CReuseMgr* reuse);
void SetWorkingDirectory(CReuseMgr* reuse, LPCSTR folder);
HRESULT FreeConvertSpace(CReuseMgr* reuse);
// Whether the title's source must be converted (mode 4 or 8; 0: the
// manager's own parameter).
BOOL TitleNeedsConversion(CReuseMgr* reuse, CVideoPlayList* title, int mode);
// Titles of the roots whose source must be converted.
int CountConversions(CReuseMgr* reuse, CPlayListComposite* firstPlay, CPlayListComposite* titles, int mode);

}  // namespace btcore
