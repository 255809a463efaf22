// Layout tree and file-system codes.
#include <discfs/Layout.h>

#include <windows.h>

#include <cstring>

namespace discfs {

// Decodes a file-system code into ISO and UDF flags, and keeps an editable tree of folders and
// files. A folder stores its children twice: m_children owns them in the order they were added,
// and m_index finds them by upper-cased name. Additions go through adopt and removals through
// takeChild, which change both containers together, while rename replaces only the index key.
// Names that differ only in case therefore count as the same name within a folder.
bool DecodeFileSystem(uint32_t code, FileSystemKind* kind)
{
    FileSystemKind k;
    switch (code) {
    case kFsIso9660: k.iso = true; break;
    case kFsBridge: k.iso = true; k.udf = true; k.udfRevision = 0x0102; break;
    case kFsUdf102: k.udf = true; k.udfRevision = 0x0102; break;
    case kFsUdf150: k.udf = true; k.udfRevision = 0x0150; break;
    case kFsUdf200: k.udf = true; k.udfRevision = 0x0200; break;
    case kFsUdf201: k.udf = true; k.udfRevision = 0x0201; break;
    default: return false;
    }
    if (kind) *kind = k;
    return true;
}

Node::Node(const std::wstring& name, bool isFolder) : m_name(name), m_folder(isFolder) {}

std::wstring Node::Fold(const std::wstring& name)
{
    std::wstring folded = name;
    if (!folded.empty()) CharUpperBuffW(&folded[0], (DWORD)folded.size());
    return folded;
}

Node* Node::findChild(const std::wstring& name) const
{
    auto it = m_index.find(Fold(name));
    return it == m_index.end() ? nullptr : it->second;
}

Node* Node::adopt(std::unique_ptr<Node>& node)
{
    // On a refusal node is not moved from, so the caller still owns it and can try again under
    // another name.
    if (!node || !m_folder || node->m_name.empty()) return nullptr;
    std::wstring key = Fold(node->m_name);
    if (m_index.count(key)) return nullptr;
    node->m_parent = this;
    Node* raw = node.get();
    m_children.push_back(std::move(node));
    m_index.emplace(std::move(key), raw);
    return raw;
}

Node* Node::addFolder(const std::wstring& name)
{
    std::unique_ptr<Node> node(new Node(name, true));
    return adopt(node);
}

Node* Node::addFile(const std::wstring& name, uint64_t size)
{
    std::unique_ptr<Node> node(new Node(name, false));
    node->size = size;
    return adopt(node);
}

Node* Node::addNode(std::unique_ptr<Node>& node)
{
    // A folder cannot go below itself.
    for (const Node* p = this; p && node; p = p->m_parent)
        if (p == node.get()) return nullptr;
    return adopt(node);
}

std::unique_ptr<Node> Node::takeChild(size_t i)
{
    if (i >= m_children.size()) return nullptr;
    std::unique_ptr<Node> node = std::move(m_children[i]);
    m_index.erase(Fold(node->m_name));
    m_children.erase(m_children.begin() + i);
    node->m_parent = nullptr;
    return node;
}

std::unique_ptr<Node> Node::clone() const
{
    std::unique_ptr<Node> copy(new Node(m_name, m_folder));
    copy->time = time;
    copy->size = size;
    copy->sourcePath = sourcePath;
    copy->content = content;
    copy->prior = prior;
    copy->onDisc = onDisc;
    copy->dataRank = dataRank;
    for (const auto& child : m_children) {
        // The copy is deep, but a reader installed by setContent shares its bytes with the
        // original's.
        std::unique_ptr<Node> c = child->clone();
        copy->adopt(c);
    }
    return copy;
}

bool Node::removeChild(size_t i)
{
    return takeChild(i) != nullptr;
}

bool Node::rename(const std::wstring& name)
{
    if (name.empty()) return false;
    if (!m_parent) { m_name = name; return true; }
    std::wstring oldKey = Fold(m_name), newKey = Fold(name);
    if (newKey != oldKey && m_parent->m_index.count(newKey)) return false;
    // The old key goes first because a change of case only, "readme" to "README", gives equal
    // keys: emplace would then add nothing and the erase would drop the entry.
    m_parent->m_index.erase(oldKey);
    m_parent->m_index.emplace(newKey, this);
    m_name = name;
    return true;
}

void Node::setContent(std::string bytes)
{
    auto data = std::make_shared<std::string>(std::move(bytes));
    size = data->size();
    sourcePath.clear();
    prior.clear();
    onDisc = false;
    content = [data](uint64_t offset, void* buffer, uint32_t len) {
        // Subtracting avoids overflow in offset + len. With 10 bytes held, 4 bytes at offset 8
        // fail, as only 2 are left; no partial read is made.
        if (offset > data->size() || data->size() - offset < len) return false;
        memcpy(buffer, data->data() + offset, len);
        return true;
    };
}

}  // namespace discfs
