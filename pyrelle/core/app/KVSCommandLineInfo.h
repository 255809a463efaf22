#pragma once
// Pyrelle's command line: a project flag ("dc", "dd", "mc", "md", "ac",
// "ad", "advd", "de", "me", "hide") and up to three numbers naming the
// recorder by its address.

#include "afx/Afx.h"

class CKVSCommandLineInfo : public CCommandLineInfo {
public:
    CKVSCommandLineInfo();

    void ParseParam(const char* param, BOOL isFlag, BOOL isLast) override;
    // FALSE when no number was taken; otherwise the three numbers (those
    // not given are 0).
    BOOL GetNumbers(int* n1, int* n2, int* n3) const;

    // One row of the flag table: what the project type sets.
    struct ProjectType {
        const char* flag;
        int type;
        int family;
        int discKind;
        BOOL existingDisc;
    };
    // The row of a type; NULL for an unknown type.
    static const ProjectType* FindType(int type);

    BOOL m_bHide;
    int m_nNumberCount;
    int m_nNumbers[3];
    int m_nType;
};
