/*
 * Turns layouts and written images into maps from path to text, which tests can compare whole. A
 * layout is walked recursively through its folder interface. For an image, the last session is
 * imported and each file's bytes are gathered from its extents through a read callback; plain
 * images and image files share this path and differ only in how the callback serves a byte offset.
 * Failures on the reading side are not reported to gtest but show as missing entries or a marker
 * text, while adding source files does report them.
 */
#include "ImageTestSupport.h"

#include <discfs/ImageFile.h>
#include <discfs/ImageReader.h>

#include <functional>

namespace enginetest {

namespace {

// Keeps just the low byte of each character, which is enough for ASCII names; others come out
// changed.
std::string narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += (char)c;
    return s;
}

void walk(ILayoutFolder* folder, const std::string& prefix, std::map<std::string, std::string>* out) {
    int count = 0;
    if (FAILED(folder->GetCount(&count))) return;
    for (int i = 0; i < count; ++i) {
        LAYOUT_ITEM_INFO info;
        if (FAILED(folder->GetItemInfo(i, &info))) continue;
        std::string path = prefix + info.pszName;
        // A folder adds no entry of its own, so an empty one leaves no trace in the map.
        if (info.dwKind == LAYOUT_KIND_FOLDER) {
            Ptr<IUnknown> child;
            if (SUCCEEDED(folder->GetItem(i, child.out())))
                walk(query<ILayoutFolder>(child.get(), IID_ILayoutFolder).get(), path + "\\", out);
        } else {
            std::string source;
            if (info.pszSourceFile)
                source = std::string(info.pszSourceFolder ? info.pszSourceFolder : "") +
                         (info.pszSourceFolder ? "\\" : "") + info.pszSourceFile;
            (*out)[path] = source;
        }
    }
}

std::map<std::string, std::string> readFrom(discfs::BlockSource& source,
                                            const std::function<bool(uint64_t, size_t, void*)>& readAt) {
    std::map<std::string, std::string> files;
    std::vector<uint32_t> sessions;
    discfs::Layout layout;
    uint32_t next = 0;
    // The order of the tests matters: back() must not be called on an empty list, so that is ruled
    // out before the import.
    if (FAILED(discfs::FindSessions(source, &sessions)) || sessions.empty() ||
        FAILED(discfs::ImportSession(source, sessions.back(), &layout, &next)))
        return files;
    // A std::function captured by reference, so that the lambda can call itself for subfolders.
    std::function<void(const discfs::Node&, const std::string&)> visit = [&](const discfs::Node& n,
                                                                           const std::string& prefix) {
        for (size_t i = 0; i < n.childCount(); ++i) {
            const discfs::Node& c = *n.child(i);
            std::string path = prefix + narrow(c.name());
            if (c.isFolder()) {
                visit(c, path + "\\");
                continue;
            }
            std::string bytes;
            for (const auto& e : c.prior) {
                std::string part(e.length, '\0');
                // The cast keeps the offset in 64 bits: block 2097152 already starts at 4 GiB. An
                // extent that fails to read becomes a marker, so a comparison fails visibly while
                // the other extents are still gathered.
                if (e.length && !readAt((uint64_t)e.lba * 2048, e.length, &part[0])) part = "<unreadable>";
                bytes += part;
            }
            files[path] = bytes;
        }
    };
    visit(*layout.root, "");
    return files;
}

std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

std::map<std::string, std::string> layoutFiles(ILayoutFolder* root) {
    std::map<std::string, std::string> files;
    if (root) walk(root, "", &files);
    return files;
}

std::map<std::string, std::string> readImage(const std::string& path) {
    discfs::FileBlockSource source;
    if (FAILED(source.open(wide(path)))) return {};
    return readFrom(source, [&](uint64_t at, size_t len, void* buf) { return SUCCEEDED(source.readAt(at, len, buf)); });
}

std::map<std::string, std::string> readImageFile(const std::string& path) {
    discfs::ImageFileReader reader;
    if (FAILED(reader.open(wide(path)))) return {};
    return readFrom(reader, [&](uint64_t at, size_t len, void* buf) {
        // Whole blocks through the reader, then the bytes asked for.
        uint32_t first = (uint32_t)(at / 2048);
        // Rounds up to cover the request: for at = 5000 and len = 3000, first is 2 and the offset
        // in it 904, so (904 + 3000 + 2047) / 2048 gives 2 blocks, bytes 4096 to 8191. The copy
        // then starts at 904.
        uint32_t count = (uint32_t)((at % 2048 + len + 2047) / 2048);
        std::string blocks((size_t)count * 2048, '\0');
        if (FAILED(reader.read(first, count, &blocks[0]))) return false;
        memcpy(buf, blocks.data() + at % 2048, len);
        return true;
    });
}

void addFiles(ILayoutFolder* folder, const testkit::TempDir& dir, const std::map<std::string, std::string>& files) {
    // The map hands the files over sorted by name, so they are added in that order and not in the
    // order the caller wrote them.
    for (const auto& f : files) {
        std::string path = dir.writeFile(f.first, f.second);
        EXPECT_EQ(S_OK, folder->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr)) << f.first;
    }
}

}  // namespace enginetest
