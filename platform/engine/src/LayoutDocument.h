#pragma once
// The disc layout that an image object holds: the tree of discfs nodes, the
// volume label and option flags, the texts handed out in item records and
// the one COM object of each item.  One lock guards it all, so the layout can
// be used from any thread.

#include <engine/EngineInterfaces.h>
#include <discfs/Layout.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace txengine {

class LayoutFolder;

class LayoutDocument : public std::enable_shared_from_this<LayoutDocument> {
public:
    LayoutDocument();

    std::recursive_mutex& lock() { return m_lock; }
    discfs::Layout& layout() { return m_layout; }
    // Replaces the tree (a disc's layout was read, the disc was erased);
    // objects of the old items stop working.
    void replace(discfs::Layout layout);

    // The item's object, made on first use; one reference for the caller.
    HRESULT objectFor(discfs::Node* node, ILayoutFolder** out);
    // Called by an object whose last reference goes, under the lock.
    void forget(discfs::Node* node);
    // Detaches the objects and texts of a subtree that is about to go.
    void dropSubtree(discfs::Node* node);

    // Item records; the texts live until the item goes or is renamed.
    void fillInfo(discfs::Node* node, LAYOUT_ITEM_INFO* info);
    void fillInfoEx(discfs::Node* node, LAYOUT_ITEM_INFO_EX* info);

    // Label and flags of the image object.
    DWORD flags = ENGINE_FS_ISO9660;
    void setLabel(const std::wstring& label);
    const char* labelA() const { return m_labelA.c_str(); }
    const wchar_t* labelW() const { return m_layout.volumeLabel.c_str(); }

    // Where the data of items of an earlier session lies (the disc's content
    // file); empty for a layout without such items.
    std::wstring priorSource;

    // A copy of the layout to write from, so that the layout stays usable
    // (and callers' progress handlers may read it) while a write runs.
    discfs::Layout snapshot();

    // Session blocks of the layout written at startLba with the file system
    // of the flags.
    HRESULT sessionBlocks(uint32_t startLba, DWORD fileSystem, uint64_t* blocks);

private:
    // Kept small, as a record may be asked for every item of a large
    // layout: the wide source file name points into the node's own source
    // path, and the source folders, which many files share, are kept once.
    using Folder = std::unordered_map<std::wstring, std::string>::value_type;  // wide and ANSI
    struct Texts {
        std::string nameA, srcFileA;
        const Folder* srcFolder = nullptr;
    };
    struct DiscPath {
        std::wstring alt;
        std::string altA;
    };
    Texts& textsOf(discfs::Node* node);

    std::recursive_mutex m_lock;
    discfs::Layout m_layout;
    std::string m_labelA;
    std::unordered_map<discfs::Node*, LayoutFolder*> m_objects;
    std::unordered_map<discfs::Node*, Texts> m_texts;
    std::unordered_map<std::wstring, std::string> m_folders;  // never shrinks: source folders are few
    std::unordered_map<discfs::Node*, DiscPath> m_discPaths;
};

// Text conversions in the ANSI code page.
std::wstring toWide(const char* text);
std::string toAnsi(const std::wstring& text);
// discfs results as engine results.
HRESULT engineResult(HRESULT hr);

}  // namespace txengine
