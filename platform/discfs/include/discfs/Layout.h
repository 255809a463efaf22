#pragma once
// Disc layout: the tree of folders and files that an image is written from,
// with the volume label and the file-system code.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace discfs {

// File-system codes as the burning programs pass them.
enum : uint32_t {
    kFsIso9660 = 0x1,          // ISO 9660 with Joliet
    kFsUdf102 = 0x4,           // UDF 1.02
    kFsBridge = 0x5,           // ISO 9660 + Joliet and UDF 1.02 on one volume
    kFsUdf150 = 0x10004,       // UDF 1.50
    kFsUdf200 = 0x20004,       // UDF 2.00
    kFsUdf201 = 0x30004,       // UDF 2.01
    kFsUdf250 = 0x40004,       // UDF 2.50: known by name, not written
    kFsCodeMask = 0xF0005,     // the bits of a flags word that carry the code
};

// What one file-system code asks for.
struct FileSystemKind {
    bool iso = false;          // ISO 9660 + Joliet trees
    bool udf = false;          // UDF volume and file set
    uint16_t udfRevision = 0;  // 0x0102, 0x0150, 0x0200 or 0x0201
};
// False for codes that cannot be written (0x40004, unknown bits).
bool DecodeFileSystem(uint32_t code, FileSystemKind* kind);

// One extent of a file that lies on the disc already (earlier session).
struct PriorExtent {
    uint32_t lba = 0;          // absolute block address
    uint32_t length = 0;       // bytes
};

// Reads generated content: fills len bytes of the file from offset.
using ContentReader = std::function<bool(uint64_t offset, void* buffer, uint32_t len)>;

class Node {
public:
    Node(const std::wstring& name, bool isFolder);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    bool isFolder() const { return m_folder; }
    const std::wstring& name() const { return m_name; }
    Node* parent() const { return m_parent; }

    // Modification time as a Win32 FILETIME value (100 ns since 1601, UTC).
    uint64_t time = 0;
    // Files: byte size and where the bytes come from (exactly one of them).
    uint64_t size = 0;
    std::wstring sourcePath;            // a file on disk
    ContentReader content;              // generated content
    std::vector<PriorExtent> prior;     // data of an earlier session
    // The file lies on the disc already (read from an earlier session), also
    // when it holds no data and so has no extent.
    bool onDisc = false;
    // Files' data lies in the order of this rank (then in tree order): a
    // format that addresses files by their distance on the disc sets it.
    uint32_t dataRank = 0;

    // Folders: children in insertion order, looked up by name without
    // regard to case in O(log n).
    size_t childCount() const { return m_children.size(); }
    Node* child(size_t i) const { return m_children[i].get(); }
    Node* findChild(const std::wstring& name) const;
    // Adds a child; NULL when the name is empty, already used in this
    // folder (without regard to case), or this node is not a folder.
    Node* addFolder(const std::wstring& name);
    Node* addFile(const std::wstring& name, uint64_t size);
    bool removeChild(size_t i);
    bool rename(const std::wstring& name);
    // Moving and copying: a child taken out keeps its subtree; adding a node
    // fails (and leaves it with the caller) under the rules of addFolder.
    std::unique_ptr<Node> takeChild(size_t i);
    Node* addNode(std::unique_ptr<Node>& node);
    // A copy of this node and everything below it, without a parent.
    std::unique_ptr<Node> clone() const;

    // Convenience for tests and generators: content held in memory.
    void setContent(std::string bytes);

private:
    Node* adopt(std::unique_ptr<Node>& node);
    static std::wstring Fold(const std::wstring& name);

    std::wstring m_name;
    bool m_folder;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::map<std::wstring, Node*> m_index;  // folded name -> child
};

struct Layout {
    Layout() : root(new Node(L"", true)) {}
    std::unique_ptr<Node> root;
    std::wstring volumeLabel;
    uint32_t fileSystem = kFsIso9660;
    uint64_t time = 0;                  // volume creation time (FILETIME); 0 = now
};

}  // namespace discfs
