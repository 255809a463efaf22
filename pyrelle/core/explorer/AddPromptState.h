#pragma once
// The answers one add operation (one drop, one folder, one list) keeps for
// all its items.

#include <windows.h>

struct CAddPromptState {
    BOOL bSkipRejected;           // files the filter refuses are skipped without asking
    BOOL bReplaceAll;             // clashing names are replaced (files) or reused (folders) without asking
    BOOL bSkipRejectedInFolders;  // unreadable sub-folders are skipped without asking
    BOOL bAbort;                  // the user stopped; every loop ends at its next check
};
static_assert(sizeof(CAddPromptState) == 16, "CAddPromptState");
