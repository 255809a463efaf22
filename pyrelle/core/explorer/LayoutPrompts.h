#pragma once
// The questions that adding, moving and copying layout items ask about one
// item.  They run on whichever thread asks (the add workers ask from their
// own) as the program's item questions (replace file, replace folder,
// folder exists, and the message with "skip such items").  They can be
// replaced as a whole, for instance by tests that answer them; NULL entries
// keep the program's dialogs.

#include "afx/Afx.h"
#include <engine/EngineInterfaces.h>

enum {
    // Replace and folder-exists questions.
    LAYOUT_ANSWER_REPLACE = 0,
    LAYOUT_ANSWER_REPLACE_ALL = 1,
    LAYOUT_ANSWER_SKIP = 2,
    LAYOUT_ANSWER_STOP = 3,
    // Skip questions (a refused file, an unreadable folder).
    LAYOUT_ANSWER_SKIP_THIS = 0,
    LAYOUT_ANSWER_SKIP_SUCH = 1,
    LAYOUT_ANSWER_SKIP_STOP = 2,
};

struct LAYOUT_PROMPTS {
    // A file of that name exists; `incoming` is NULL when the incoming file
    // lies on the hard disk at diskPath.
    int (*pfnReplaceFile)(const char* name, const LAYOUT_ITEM_INFO_EX* existing, const LAYOUT_ITEM_INFO_EX* incoming,
                          const char* diskPath);
    int (*pfnReplaceFolder)(const char* name, const LAYOUT_ITEM_INFO_EX* existing,
                            const LAYOUT_ITEM_INFO_EX* incoming);
    // A folder being imported exists in the layout: replace = reuse it.
    int (*pfnFolderExists)(const char* name);
    // A question with a text: skip this, skip such, stop.
    int (*pfnSkipQuestion)(const char* text);
};
void gfnSetLayoutPrompts(const LAYOUT_PROMPTS* prompts);

int gfnAskReplaceFile(const char* name, const LAYOUT_ITEM_INFO_EX* existing, const LAYOUT_ITEM_INFO_EX* incoming,
                      const char* diskPath);
int gfnAskReplaceFolder(const char* name, const LAYOUT_ITEM_INFO_EX* existing, const LAYOUT_ITEM_INFO_EX* incoming);
int gfnAskFolderExists(const char* name);
int gfnAskSkipQuestion(const char* text);

// A message box with string textId; %1 (and a printf %s) replaced by the
// argument when one is given.
int gfnLayoutMessage(UINT textId, const char* argument = NULL, UINT type = MB_OK);
