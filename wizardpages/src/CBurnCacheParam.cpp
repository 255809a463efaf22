// The cache state's class of the burn pages.

#include "WizardBurnPages/CBurnCacheParam.h"

IMPLEMENT_DYNAMIC(CBurnCacheParam, CuTaskOptionPage)

CBurnCacheParam::CBurnCacheParam(CuPageTask* pTask, UINT nPageID) : CuTaskOptionPage(pTask, nPageID) {}

CBurnCacheParam::CBurnCacheParam(CWnd* pParent) : CuTaskOptionPage(pParent) {}

CBurnCacheParam::~CBurnCacheParam() {}
