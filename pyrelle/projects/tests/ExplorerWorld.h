#pragma once
// Base of the explorer's tests: a layout session over a virtual DVD writer,
// a folder for source trees, and recorded answers to the explorer's
// questions and message boxes.

#include "DeviceListWorld.h"
#include "DiscLayoutSession.h"
#include "LayoutItemNames.h"
#include "LayoutPrompts.h"

#include <testkit/DropFiles.h>
#include <testkit/TempDir.h>
#include <testkit/UiAnswers.h>

#include <deque>
#include <string>
#include <vector>

class ExplorerWorld : public DeviceListWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of `bytes` bytes below the source folder; its path.
    std::string File(const std::string& relative, size_t bytes = 10);
    // The names of a folder's children in order, "/" after folder names.
    static std::string Names(ILayoutFolder* folder);
    // The folder at a backslash path below the root (one reference), or NULL.
    ILayoutFolder* Folder(const char* path);
    // Ids of the message boxes shown so far, by their text.
    std::vector<std::string> Messages() const;

    // Answers of the item questions, taken in order (default: replace).
    std::deque<int> answers;
    std::vector<std::string> asked;  // "file:NAME", "folder:NAME", "exists:NAME", "skip:TEXT"

    testkit::TempDir dir;
    testkit::UiAnswers ui;
    CDiscLayoutSession session;
    ILayoutFolder* root = nullptr;
};
