#pragma once
// Base of the data and MP3 page tests: the data-disc road's world of
// virtual recorders, the program's resource library and skin, an
// application object for the project's choices, and a page made the way
// the view makes it, inside a top-level window.

#include "DataDiscWorld.h"

#include "DataClientDlg.h"
#include "KVSApp.h"
#include "afx/CDynLinkLibrary.h"

#include <memory>
#include <string>
#include <vector>

class PagesWorld : public datadisc::DataDiscWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // A page of the family (1 data, 2 MP3) for a disc kind (0 CD, 1 DVD,
    // 2 DVD with a menu) with the current recorder, its project started
    // (mode 1: continuing the disc in the recorder).  Any earlier page goes.
    CDataClientDlg* Page(int family, int discKind, int recorder, int mode = 0);
    // Files and folders dropped on the explorer's root, as from the shell.
    int Drop(const std::vector<std::string>& paths);
    // The list's rows as "name|size|third column", one per row.
    std::vector<std::string> Rows();
    std::vector<UINT> Boxes() const;

    CKVSApp app;
    CWnd host;
    CDataClientDlg* page = nullptr;

private:
    // The program's resource library in the chain, for this test only.
    std::unique_ptr<CDynLinkLibrary> m_chain;
};
