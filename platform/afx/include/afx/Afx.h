#pragma once
// The class library: include this one header.

#include "afx/AfxDefs.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/CRect.h"
#include "afx/CException.h"
#include "afx/CArray.h"
#include "afx/CList.h"
#include "afx/CMap.h"
#include "afx/CFile.h"
#include "afx/CArchive.h"
#include "afx/AfxTempMap.h"
#include "afx/CGdiObject.h"
#include "afx/CDC.h"
#include "afx/CCmdTarget.h"
#include "afx/CWnd.h"
#include "afx/CWinThread.h"
#include "afx/CCommandLineInfo.h"
#include "afx/CWinApp.h"
#include "afx/CDialog.h"
#include "afx/CDataExchange.h"
#include "afx/CFileDialog.h"
#include "afx/CFrameWnd.h"
#include "afx/CControlBar.h"
#include "afx/CDocument.h"
#include "afx/CView.h"
#include "afx/CDocTemplate.h"
#include "afx/AfxTestSeam.h"

#if __has_include("afx/AfxUi.h")
#include "afx/AfxUi.h"
#endif
