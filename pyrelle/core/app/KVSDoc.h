#pragma once
// Pyrelle's document, so far with what start-up needs: a new document takes
// the start choice and clears the skip flag.

#include "afx/Afx.h"

class CKVSDoc : public CDocument {
    DECLARE_DYNCREATE(CKVSDoc)
public:
    CKVSDoc();
    ~CKVSDoc() override;

    BOOL OnNewDocument() override;
};
