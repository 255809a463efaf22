/*
 * Reads the files of VIDEO_TS in one way whether they lie in a folder or on a disc in a drive.
 * Each source lists its files once when it is made, under upper-case names that pass
 * IsVideoTsName, and find and readAll work from that list. A read gives all the bytes asked for or
 * fails. A folder that cannot be listed still gives a source, with no files in it, while a disc
 * that cannot be opened gives null.
 */
#include "DvdSource.h"

#include <discfs/ImageReader.h>
#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace shrinkengine {

namespace {

std::string Upper(std::string s)
{
    // The cast matters because toupper is not defined for negative values, which char can give for
    // letters beyond ASCII.
    for (char& c : s)
        c = (char)toupper((unsigned char)c);
    return s;
}

std::string Narrow(const std::wstring& w)
{
    int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

// The names the DVD-Video format gives the files of VIDEO_TS: VIDEO_TS.IFO,
// .BUP and .VOB, and per title set nn (01 to 99) VTS_nn_0.IFO and .BUP and
// VTS_nn_m.VOB (m 0 to 9).  Nothing else is read or copied.
bool IsVideoTsName(const std::string& name)
{
    if (name == "VIDEO_TS.IFO" || name == "VIDEO_TS.BUP" || name == "VIDEO_TS.VOB")
        return true;
    // The length is tested first because fixed positions are read after it. In VTS_01_1.VOB the
    // title set is at 4 and 5, the part at 7 and the extension from 9. Set 00 is turned away, and
    // IFO and BUP only go with part 0.
    if (name.size() != 12 || name.compare(0, 4, "VTS_") != 0 || name[6] != '_' || name[8] != '.')
        return false;
    const char t = name[4], n = name[5], m = name[7];
    if (!isdigit((unsigned char)t) || !isdigit((unsigned char)n) || (t == '0' && n == '0') ||
        !isdigit((unsigned char)m))
        return false;
    const std::string ext = name.substr(9);
    return ext == "VOB" || (m == '0' && (ext == "IFO" || ext == "BUP"));
}

bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

class FolderSource : public DvdSource {
public:
    explicit FolderSource(const std::string& videoTs) : m_folder(videoTs)
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((m_folder + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            DvdFile f;
            f.name = Upper(found.cFileName);
            f.size = ((uint64_t)found.nFileSizeHigh << 32) | found.nFileSizeLow;
            if (IsVideoTsName(f.name))
                m_files.push_back(f);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Opens and closes the file on each call, so no handle stays open between reads. A read that
    // runs past the end comes back short and counts as a failure. len must fit in 32 bits.
    bool read(const std::string& name, uint64_t offset, size_t len, void* buffer) override
    {
        HANDLE file = CreateFileA((m_folder + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)offset;
        DWORD got = 0;
        bool ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadFile(file, buffer, (DWORD)len, &got, nullptr) &&
                  got == len;
        CloseHandle(file);
        return ok;
    }

private:
    std::string m_folder;
};

// The recorder's disc as blocks for the file-system reader.
class EngineBlocks : public discfs::BlockSource {
public:
    // Borrows the reader: DiscSource holds the reference and releases it.
    explicit EngineBlocks(IEngineTrackReader* reader) : m_reader(reader) {}
    HRESULT read(uint32_t lba, uint32_t count, void* buffer) override
    {
        void* sectors = nullptr;
        int size = 0;
        // ReadSectors fills the reader's own buffer, so the data is copied from there to the
        // caller.
        HRESULT hr = m_reader->GetBuffer(0, &sectors, &size);
        if (FAILED(hr) || !sectors)
            return FAILED(hr) ? hr : E_FAIL;
        // At most 32 sectors at once and no more than the buffer holds: 16384 bytes give 8. A
        // request for 70 sectors with a step of 32 is read as 32, 32 and 6.
        const uint32_t step = std::max(1, std::min(32, size / 2048));
        uint8_t* out = static_cast<uint8_t*>(buffer);
        while (count > 0) {
            const uint32_t n = std::min(count, step);
            int got = 0;
            hr = m_reader->ReadSectors(lba, (int)n, &got);
            if (FAILED(hr))
                return hr;
            if (got != (int)n)
                return E_FAIL;
            memcpy(out, sectors, (size_t)n * 2048);
            out += (size_t)n * 2048;
            lba += n;
            count -= n;
        }
        return S_OK;
    }

private:
    IEngineTrackReader* m_reader;
};

class DiscSource : public DvdSource {
public:
    // Also runs when open() gave up halfway, so the reader may still be null.
    ~DiscSource() override
    {
        if (m_reader) {
            m_reader->ReleaseReader();
            m_reader->Release();
        }
    }
    bool open(int drive)
    {
        IUnknown* device = nullptr;
        if (FAILED(kvsGetDeviceInterface(drive, &device)) || !device)
            return false;
        void* out = nullptr;
        HRESULT hr = device->QueryInterface(IID_IEngineTrackReader, &out);
        device->Release();
        if (FAILED(hr) || !out)
            return false;
        // Stored before the steps that can still fail, so that the destructor releases it
        // whichever way open() ends.
        m_reader = static_cast<IEngineTrackReader*>(out);
        m_blocks.reset(new EngineBlocks(m_reader));
        std::vector<uint32_t> sessions;
        uint32_t next = 0;
        if (FAILED(discfs::FindSessions(*m_blocks, &sessions)) || sessions.empty())
            return false;
        // On a disc with several sessions the last one is read, as its file system is the current
        // one.
        if (FAILED(discfs::ImportSession(*m_blocks, sessions.back(), &m_layout, &next)))
            return false;
        discfs::Node* videoTs = m_layout.root->findChild(L"VIDEO_TS");
        // A disc without VIDEO_TS still opens, with no files; ReadDvdInfo then reports that it
        // holds no video DVD.
        if (!videoTs || !videoTs->isFolder())
            return true;
        for (size_t i = 0; i < videoTs->childCount(); ++i) {
            discfs::Node* node = videoTs->child(i);
            if (node->isFolder())
                continue;
            DvdFile f;
            f.name = Upper(Narrow(node->name()));
            f.size = node->size;
            if (!IsVideoTsName(f.name))
                continue;
            // Both lists grow together, so the same index gives a file and its node. The nodes
            // belong to m_layout, which has to live as long as they are used.
            m_files.push_back(f);
            m_nodes.push_back(node);
        }
        return true;
    }
    // A file can lie in several extents. The loop walks them in order, with extentStart as the
    // position in the file where the current one begins, and skips those that end before offset.
    bool read(const std::string& name, uint64_t offset, size_t len, void* buffer) override
    {
        const discfs::Node* node = nullptr;
        for (size_t i = 0; i < m_files.size(); ++i)
            if (m_files[i].name == name)
                node = m_nodes[i];
        if (!node || offset + len > node->size)
            return false;
        uint8_t* out = static_cast<uint8_t*>(buffer);
        uint64_t extentStart = 0;
        std::vector<uint8_t> block(2048);
        for (const discfs::PriorExtent& e : node->prior) {
            const uint64_t extentEnd = extentStart + e.length;
            while (len > 0 && offset < extentEnd) {
                // At byte 5000 of an extent that starts at block 1000, lba is 1002 and at is 904.
                const uint64_t inExtent = offset - extentStart;
                const uint32_t lba = e.lba + (uint32_t)(inExtent / 2048);
                const size_t at = (size_t)(inExtent % 2048);
                if (at == 0 && len >= 2048 && extentEnd - offset >= 2048) {
                    // Whole blocks straight into the caller's buffer.
                    uint32_t blocks = (uint32_t)std::min<uint64_t>(len / 2048, (extentEnd - offset) / 2048);
                    if (FAILED(m_blocks->read(lba, blocks, out)))
                        return false;
                    out += (size_t)blocks * 2048;
                    offset += (uint64_t)blocks * 2048;
                    len -= (size_t)blocks * 2048;
                    continue;
                }
                if (FAILED(m_blocks->read(lba, 1, block.data())))
                    return false;
                // A part of a block goes through the spare block, ending at the block's end, the
                // request's end or the extent's end, whichever comes first. Once that brings the
                // position to a block boundary, whole blocks can be read directly.
                const size_t n = (size_t)std::min<uint64_t>({(uint64_t)(2048 - at), (uint64_t)len, extentEnd - offset});
                memcpy(out, block.data() + at, n);
                out += n;
                offset += n;
                len -= n;
            }
            extentStart = extentEnd;
        }
        // Bytes are left over when the extents hold less than the size of the node claims.
        return len == 0;
    }

private:
    IEngineTrackReader* m_reader = nullptr;
    std::unique_ptr<EngineBlocks> m_blocks;
    discfs::Layout m_layout;
    std::vector<const discfs::Node*> m_nodes;
};

}  // namespace

const DvdFile* DvdSource::find(const std::string& name) const
{
    for (const DvdFile& f : m_files)
        if (f.name == name)
            return &f;
    return nullptr;
}

bool DvdSource::readAll(const std::string& name, std::vector<uint8_t>* bytes)
{
    const DvdFile* f = find(name);
    // The limit of 64 MiB keeps a file with a wrong size from taking all memory. An empty file
    // succeeds with no bytes, so callers check the size they need.
    if (!f || f->size > 64u * 1024 * 1024)
        return false;
    bytes->resize((size_t)f->size);
    return f->size == 0 || read(name, 0, (size_t)f->size, bytes->data());
}

std::unique_ptr<DvdSource> OpenFolderSource(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    std::string videoTs = path;
    const size_t slash = path.find_last_of("\\/");
    const std::string last = Upper(slash == std::string::npos ? path : path.substr(slash + 1));
    if (last != "VIDEO_TS") {
        if (!path.empty() && path.back() != '\\')
            videoTs += "\\";
        videoTs += "VIDEO_TS";
    }
    std::unique_ptr<DvdSource> source(new FolderSource(videoTs));
    source->label = folder;
    return source;
}

std::unique_ptr<DvdSource> OpenDiscSource(int drive)
{
    std::unique_ptr<DiscSource> source(new DiscSource);
    if (!source->open(drive))
        return nullptr;
    // drive is the drive letter's character code, so 'E' gives the label "E:".
    source->label = std::string(1, (char)drive) + ":";
    return std::unique_ptr<DvdSource>(source.release());
}

}  // namespace shrinkengine
