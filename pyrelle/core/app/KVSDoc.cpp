#include "KVSDoc.h"
#include "KVSApp.h"

IMPLEMENT_DYNCREATE(CKVSDoc, CDocument)

CKVSDoc::CKVSDoc() {}

CKVSDoc::~CKVSDoc() {}

BOOL CKVSDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (CKVSApp* app = KVSGetApp())
        app->m_bSkipChooser = FALSE;
    return TRUE;
}
