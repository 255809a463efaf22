// Import of an ISO 9660 / Joliet session.  The image is outside input: every
// length and address is checked before use, folders are visited once.
#include <discfs/ImageReader.h>

#include "IsoStructures.h"
#include "SessionPlan.h"
#include <discfs/DiscNames.h>
#include <discfs/Errors.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace discfs {

namespace {

const uint32_t kMaxDirBytes = 64u << 20;
const int kMaxDepth = 256;

struct Volume {
    bool joliet = false;
    uint32_t rootLba = 0, rootSize = 0, spaceSize = 0;
    std::wstring label;
};

uint64_t RecordTime(const uint8_t* p)
{
    SYSTEMTIME st = {};
    st.wYear = WORD(1900 + p[0]); st.wMonth = p[1]; st.wDay = p[2];
    st.wHour = p[3]; st.wMinute = p[4]; st.wSecond = p[5];
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) return 0;
    uint64_t t = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    int64_t offset = int64_t(int8_t(p[6])) * 15 * 60 * 10000000LL;  // quarter hours east of UTC
    return t - offset;
}

std::wstring Name(const uint8_t* id, size_t len, bool joliet)
{
    std::wstring name;
    if (joliet) {
        for (size_t i = 0; i + 1 < len; i += 2) name += wchar_t((id[i] << 8) | id[i + 1]);
    } else {
        for (size_t i = 0; i < len; ++i) name += wchar_t(id[i]);
    }
    size_t semi = name.find(L';');
    if (semi != std::wstring::npos) name.resize(semi);
    if (!joliet && !name.empty() && name.back() == L'.') name.pop_back();
    return name;
}

std::wstring Trim(std::wstring s)
{
    while (!s.empty() && (s.back() == L' ' || s.back() == 0)) s.pop_back();
    return s;
}

HRESULT ReadVolume(BlockSource& source, uint32_t start, Volume* vol)
{
    uint8_t b[kBlock];
    bool havePrimary = false;
    Volume primary, joliet;
    for (uint32_t i = 16; i < 16 + 64; ++i) {
        HRESULT hr = source.read(start + i, 1, b);
        if (FAILED(hr)) return havePrimary ? S_OK : kErrNotAnImage;
        if (memcmp(b + 1, "CD001", 5) != 0) break;
        if (b[0] == 255) break;
        if (b[0] != 1 && b[0] != 2) continue;
        bool isJoliet = b[0] == 2 && b[88] == '%' && b[89] == '/' && (b[90] == '@' || b[90] == 'C' || b[90] == 'E');
        if (b[0] == 2 && !isJoliet) continue;
        Volume v;
        v.joliet = isJoliet;
        v.rootLba = GetLE32(b + 156 + 2);
        v.rootSize = GetLE32(b + 156 + 10);
        v.spaceSize = GetLE32(b + 80);
        v.label = Trim(Name(b + 40, 32, isJoliet));
        if (isJoliet) joliet = v;
        else { primary = v; havePrimary = true; }
    }
    if (!havePrimary) return kErrNotAnImage;
    *vol = joliet.rootLba ? joliet : primary;
    vol->spaceSize = primary.spaceSize;
    if (joliet.rootLba) vol->label = joliet.label;
    return S_OK;
}

// Names that differ only in case (allowed on some discs), or that became
// the same safe name, get a "~N" suffix, since a layout holds each name
// once.  The next suffix to try is kept per name, so a folder of many equal
// names takes no longer than one of different names.
Node* AddUnique(Node* folder, const std::wstring& name, bool isFolder, std::map<std::wstring, int>* suffixes)
{
    int& n = (*suffixes)[name];
    for (int tries = 0; tries < 10000; ++tries) {
        std::wstring candidate = name;
        if (n >= 2) {
            std::wstring suffix = L"~" + std::to_wstring(n);
            candidate = name.substr(0, kMaxNameChars - suffix.size()) + suffix;
        }
        n = n < 2 ? 2 : n + 1;
        Node* added = isFolder ? folder->addFolder(candidate) : folder->addFile(candidate, 0);
        if (added) return added;
    }
    return nullptr;
}

class TreeReader {
public:
    // Files' data must end by byte `end` (the end of the volume, or of the
    // source when that comes first).
    TreeReader(BlockSource& source, bool joliet, uint64_t end) : m_source(source), m_joliet(joliet), m_end(end) {}

    // Some folder below the root could not be read (whole or in part).
    bool damaged() const { return m_damaged; }

    HRESULT readDir(Node* folder, uint32_t lba, uint32_t size, int depth)
    {
        if (depth > kMaxDepth || size > kMaxDirBytes || !m_visited.insert(lba).second) return kErrCorruptImage;
        uint32_t blocks = (size + kBlock - 1) / kBlock;
        std::vector<uint8_t> data(size_t(blocks) * kBlock);
        HRESULT hr = blocks ? m_source.read(lba, blocks, data.data()) : S_OK;
        if (FAILED(hr)) return hr;
        // The folder's records first, a file's extents joined; then the
        // entries that hold together join the layout.
        struct Entry {
            std::wstring name;
            bool folder;
            uint64_t time;
            uint32_t lba, size;             // a folder's extent
            std::vector<PriorExtent> data;  // a file's extents
            uint64_t bytes;
            bool outside;                   // data past the end of the disc
            bool continues;                 // more extents follow
        };
        std::vector<Entry> entries;
        size_t pos = 0;
        // A record that does not hold together ends this folder; what was
        // read before it stays, and its folders are still visited.
        HRESULT bad = S_OK;
        while (pos < size) {
            const uint8_t* r = &data[pos];
            uint32_t len = r[0];
            if (len == 0) {  // rest of this block is padding
                pos = (pos / kBlock + 1) * kBlock;
                continue;
            }
            if (len < 34 || pos % kBlock + len > kBlock || r[32] + 33u > len) {
                bad = kErrCorruptImage;
                break;
            }
            uint32_t extLba = GetLE32(r + 2), extLen = GetLE32(r + 10);
            uint8_t flags = r[25];
            pos += len;
            if (r[32] == 1 && (r[33] == 0 || r[33] == 1)) continue;  // "." and ".."
            std::wstring name = Name(r + 33, r[32], m_joliet);
            if (!name.empty()) name = SafeName(name);
            if (name.empty()) {
                bad = kErrCorruptImage;
                break;
            }
            const bool isFolder = (flags & 2) != 0;
            Entry* last = entries.empty() ? nullptr : &entries.back();
            if (!isFolder && last && !last->folder && last->continues && last->name == name) {
                last->continues = (flags & 0x80) != 0;
            } else {
                entries.push_back(Entry{name, isFolder, RecordTime(r + 18), extLba, extLen, {}, 0, false,
                                        !isFolder && (flags & 0x80) != 0});
                last = &entries.back();
            }
            if (isFolder) continue;
            if (extLen) last->data.push_back({extLba, extLen});
            if (extLen && uint64_t(extLba) * kBlock + extLen > m_end) last->outside = true;
            last->bytes += extLen;
        }
        struct Sub { Node* node; uint32_t lba, size; };
        std::vector<Sub> subs;
        std::map<std::wstring, int> suffixes;
        for (Entry& e : entries) {
            // A file whose data lies past the end of the disc cannot be read
            // or kept: it stays out, and the tree counts as read in part.
            if (e.outside) {
                m_damaged = true;
                continue;
            }
            Node* node = AddUnique(folder, e.name, e.folder, &suffixes);
            if (!node) {
                bad = kErrCorruptImage;
                break;
            }
            node->time = e.time;
            if (e.folder) {
                subs.push_back({node, e.lba, e.size});
            } else {
                node->onDisc = true;
                node->prior = std::move(e.data);
                node->size = e.bytes;
            }
        }
        // A folder that cannot be read stays in the tree with what could be
        // read of it; the rest of the tree is still read.
        for (const Sub& s : subs) {
            hr = readDir(s.node, s.lba, s.size, depth + 1);
            if (hr == E_OUTOFMEMORY) return hr;
            if (FAILED(hr)) m_damaged = true;
        }
        return bad;
    }

private:
    BlockSource& m_source;
    bool m_joliet;
    uint64_t m_end;
    std::set<uint32_t> m_visited;
    bool m_damaged = false;
};

}  // namespace

FileBlockSource::~FileBlockSource()
{
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
}

HRESULT FileBlockSource::open(const std::wstring& path)
{
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    m_size = 0;
    m_file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (m_file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_file, &size)) return HRESULT_FROM_WIN32(GetLastError());
    m_size = uint64_t(size.QuadPart);
    return S_OK;
}

HRESULT FileBlockSource::read(uint32_t lba, uint32_t count, void* buffer)
{
    uint64_t len = uint64_t(count) * kBlock;
    if (len > 0x7FFFFFFF) return E_INVALIDARG;
    return readAt(uint64_t(lba) * kBlock, size_t(len), buffer);
}

HRESULT FileBlockSource::readAt(uint64_t at, size_t len, void* buffer)
{
    if (m_file == INVALID_HANDLE_VALUE) return E_UNEXPECTED;
    if (len > 0x7FFFFFFF) return E_INVALIDARG;
    if (at > m_size || len > m_size - at) return kErrCorruptImage;
    LARGE_INTEGER pos;
    pos.QuadPart = int64_t(at);
    if (!SetFilePointerEx(m_file, pos, NULL, FILE_BEGIN)) return HRESULT_FROM_WIN32(GetLastError());
    DWORD got = 0;
    if (!ReadFile(m_file, buffer, DWORD(len), &got, NULL)) return HRESULT_FROM_WIN32(GetLastError());
    return got == len ? S_OK : kErrCorruptImage;
}

HRESULT FindSessions(BlockSource& source, std::vector<uint32_t>* starts)
{
    if (!starts) return E_POINTER;
    starts->clear();
    // A session follows where the volume before it ends, or after the
    // lead-out and lead-in a CD puts between sessions (11400 blocks after
    // the first session, 6900 after later ones).
    uint32_t start = 0;
    Volume v;
    if (SUCCEEDED(ReadVolume(source, start, &v))) starts->push_back(start);
    while (!starts->empty() && v.spaceSize > start && starts->size() < 1000) {
        bool found = false;
        for (uint32_t gap : {0u, 11400u, 6900u}) {
            uint64_t next = uint64_t(v.spaceSize) + gap;
            Volume nv;
            if (next < 0xFFFFFFF0ull && SUCCEEDED(ReadVolume(source, uint32_t(next), &nv))) {
                start = uint32_t(next);
                v = nv;
                starts->push_back(start);
                found = true;
                break;
            }
        }
        if (!found) break;
    }
    return starts->empty() ? kErrNotAnImage : S_OK;
}

HRESULT ReadVolumeLabel(BlockSource& source, uint32_t sessionStart, std::wstring* label)
{
    if (!label) return E_POINTER;
    Volume v;
    HRESULT hr = ReadVolume(source, sessionStart, &v);
    if (FAILED(hr)) return hr;
    *label = v.label;
    return S_OK;
}

HRESULT ImportSession(BlockSource& source, uint32_t sessionStart, Layout* layout, uint32_t* nextSession)
{
    if (!layout) return E_POINTER;
    Volume v;
    HRESULT hr = ReadVolume(source, sessionStart, &v);
    if (FAILED(hr)) return hr;
    Layout fresh;
    fresh.volumeLabel = v.label;
    TreeReader reader(source, v.joliet, std::min<uint64_t>(uint64_t(v.spaceSize) * kBlock, source.size()));
    hr = reader.readDir(fresh.root.get(), v.rootLba, v.rootSize, 0);
    if (FAILED(hr)) return hr;
    layout->root = std::move(fresh.root);
    layout->volumeLabel = fresh.volumeLabel;
    if (nextSession) *nextSession = v.spaceSize;
    return reader.damaged() ? S_FALSE : S_OK;
}

}  // namespace discfs
