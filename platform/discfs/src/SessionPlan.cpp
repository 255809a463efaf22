// Allocation of a session: names, tree order and block addresses.
#include "SessionPlan.h"

#include "DvdVideoPlacement.h"
#include "IsoStructures.h"
#include <discfs/NameMapper.h>
#include "UdfStructures.h"
#include <discfs/Errors.h>

#include <algorithm>
#include <unordered_map>

namespace discfs {

namespace {

// Plans a whole session in memory: which names go into which directory and at which block each
// structure and file lies. build checks the options, then runs collect, buildIsoTree and allocate
// in that order, each relying on what the one before left in the plan. collect lists folders and
// files with their Joliet and UDF names, buildIsoTree derives the separate ISO folder tree, and
// allocate hands out addresses with one rising block counter. Folders and files refer to each
// other by index, because the vectors grow while they are filled. After a failure the plan is left
// partly filled.
std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

uint64_t Blocks(uint64_t bytes) { return (bytes + kBlock - 1) / kBlock; }

// A file's allocation descriptors, 8 bytes each, have to fit in one block behind 176 other bytes;
// build refuses files that would need more.
const size_t kMaxUdfAllocationDescs = (kBlock - 176) / 8;
const uint64_t kMaxFileSize = 1ull << 42;  // far beyond any disc; keeps the arithmetic safe

}  // namespace

HRESULT SessionPlan::build(const Layout& layout, const WriteOptions& options)
{
    if (!DecodeFileSystem(layout.fileSystem & kFsCodeMask, &kind)) return kErrBadFileSystem;
    if (options.isoLevel < 0 || options.isoLevel > 3) return E_INVALIDARG;
    start = options.startLba;
    label = layout.volumeLabel;
    // A layout time of zero means none is set; the clock is then read once, and the plan keeps
    // that value.
    if (layout.time) now = layout.time;
    else {
        FILETIME ft;
        GetSystemTimeAsFileTime(&ft);
        now = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    }
    isoLevel = options.isoLevel ? options.isoLevel : 2;
    HRESULT hr = collect(layout);
    if (FAILED(hr)) return hr;
    // UDF is planned only for a session that starts at block 0 and whose files all bring new data,
    // none with extents from before.
    if (kind.udf && (start != 0 || std::any_of(files.begin(), files.end(),
                                               [](const PlanFile& f) { return !f.node->prior.empty(); })))
        return kErrUnsupported;
    for (const PlanFile& f : files) {
        if (f.size <= 0xFFFFFFFFull) continue;
        if (kind.iso) {
            // This tests the caller's option, not isoLevel, which already holds 2 when the option
            // was 0. An explicit level 1 or 2 refuses the file, while 0 lets the plan rise to
            // level 3.
            if (options.isoLevel == 1 || options.isoLevel == 2) return kErrFileTooLarge;
            isoLevel = 3;
        }
        // Adding 1 covers a last partial extent; for an exact multiple the count is one too high,
        // which errs towards refusing.
        if (kind.udf && f.size / kMaxUdfExtent + 1 > kMaxUdfAllocationDescs) return kErrFileTooLarge;
    }
    buildIsoTree();
    // Path tables number folders with 16 bits.
    if (kind.iso && (isoDirs.size() > 0xFFFF || dirs.size() > 0xFFFF)) return kErrVolumeTooLarge;
    return allocate();
}

HRESULT SessionPlan::collect(const Layout& layout)
{
    files.clear();
    dirs.clear();
    dirs.push_back(PlanDir());
    dirs[0].node = layout.root.get();
    std::vector<std::wstring> jol, udf;
    std::vector<size_t> order;
    // dirs grows inside this loop, which visits the tree breadth first, so a parent has a lower
    // index than its children. Since push_back can move the elements, the entries are gathered in
    // local vectors and dirs[d] is looked up afresh.
    for (size_t d = 0; d < dirs.size(); ++d) {
        const Node* node = dirs[d].node;
        size_t n = node->childCount();
        UniqueNames jolNames(64, true), udfNames(254, true);
        jol.resize(n);
        udf.resize(n);
        order.resize(n);
        for (size_t i = 0; i < n; ++i) {
            jol[i] = jolNames.make(JolietName(node->child(i)->name()));
            std::wstring u = UdfName(node->child(i)->name());
            udf[i] = udfNames.make(u, UdfNameLimit(u));
            order[i] = i;
        }
        std::vector<std::u16string> keys(n);
        for (size_t i = 0; i < n; ++i) keys[i] = U16(jol[i]);
        // The Joliet order also numbers the folders and files, and the UDF list follows it, so
        // both lists share the same targets.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return IsoIdentLess(keys[a], keys[b]); });
        std::vector<PlanRef> jolRefs, udfRefs;
        jolRefs.reserve(n);
        udfRefs.reserve(n);
        for (size_t i : order) {
            const Node* child = node->child(i);
            PlanRef ref;
            ref.folder = child->isFolder();
            if (ref.folder) {
                ref.target = (int)dirs.size();
                PlanDir sub;
                sub.node = child;
                sub.parent = (int)d;
                sub.jolName = keys[i];
                dirs.push_back(std::move(sub));
                dirs[d].subdirs++;
            } else {
                ref.target = (int)files.size();
                PlanFile f;
                f.node = child;
                f.size = child->size;
                if (f.size > kMaxFileSize) return kErrFileTooLarge;
                if (!child->prior.empty()) {
                    f.extents = child->prior;
                } else {
                    uint64_t left = f.size;
                    // The body runs at least once, so an empty file still gets one extent, of
                    // length 0.
                    do {
                        PriorExtent e;
                        // The test is on what is left, so the last extent takes the whole
                        // remainder as soon as that fits in 32 bits.
                        e.length = (uint32_t)std::min<uint64_t>(left, left > 0xFFFFFFFFull ? kMaxIsoExtent : left);
                        f.extents.push_back(e);
                        left -= e.length;
                    } while (left);
                }
                files.push_back(std::move(f));
            }
            ref.name = keys[i];
            jolRefs.push_back(ref);
            ref.name = U16(udf[i]);
            udfRefs.push_back(ref);
        }
        dirs[d].joliet = std::move(jolRefs);
        dirs[d].udf = std::move(udfRefs);
    }
    return S_OK;
}

void SessionPlan::buildIsoTree()
{
    isoDirs.clear();
    if (!kind.iso) return;
    // Depth of each folder in the ISO tree; deeper than eight levels moves
    // the folder under the relocation folder (level 2, its children level 3).
    std::vector<int> depth(dirs.size(), 1);
    std::vector<char> moved(dirs.size(), 0);
    std::vector<int> movedList;
    for (size_t d = 1; d < dirs.size(); ++d) {
        // One pass is enough because parents come first. A folder at level 9 is moved and counts
        // as level 3, so its child counts as 4; further down the same branch, original level 15
        // reaches 9 again and is moved too.
        depth[d] = depth[dirs[d].parent] + 1;
        if (depth[d] > 8) {
            moved[d] = 1;
            depth[d] = 3;
            movedList.push_back((int)d);
        }
    }
    const std::wstring movedName = L"RR_MOVED";
    isoDirs.push_back(IsoDir());
    isoDirs[0].node = dirs[0].node;
    isoDirs[0].planDir = 0;
    struct Pending { std::u16string name; bool folder; int target; int planDir; };
    for (size_t i = 0; i < isoDirs.size(); ++i) {
        UniqueNames names(31, true, isoLevel == 1 ? 8 : 31);
        std::vector<Pending> items;
        int pd = isoDirs[i].planDir;
        if (pd == 0 && !movedList.empty()) {
            // Reserving the name first makes a root folder of the user's called "rr_moved" give
            // way, as "RR_MOVED~1" at level 2.
            names.reserve(movedName);
            // A planDir of -1 marks the relocation folder, which has no counterpart in dirs; its
            // own pass takes the branch that lists the moved folders.
            items.push_back({U16(movedName), true, -1, -1});
        }
        if (pd >= 0) {
            for (const PlanRef& r : dirs[pd].joliet) {
                // A moved folder is left out under its real parent, as it is listed in the
                // relocation folder instead; its contents still come from its own dirs entry.
                if (r.folder && moved[r.target]) continue;
                const Node* n = r.folder ? dirs[r.target].node : files[r.target].node;
                items.push_back({U16(names.make(IsoName(n->name(), r.folder, isoLevel))), r.folder,
                                 r.folder ? -1 : r.target, r.folder ? r.target : -1});
            }
        } else {
            for (int d : movedList)
                items.push_back({U16(names.make(IsoName(dirs[d].node->name(), true, isoLevel))), true, -1, d});
        }
        // Mapping and "~N" suffixes can change the order, so the Joliet order no longer holds.
        // Sorting comes before the indexes are given out, so that sibling folders are numbered in
        // name order.
        std::sort(items.begin(), items.end(),
                  [](const Pending& a, const Pending& b) { return IsoIdentLess(a.name, b.name); });
        std::vector<PlanRef> entries;
        entries.reserve(items.size());
        for (Pending& p : items) {
            PlanRef ref;
            ref.name = std::move(p.name);
            ref.folder = p.folder;
            if (p.folder) {
                ref.target = (int)isoDirs.size();
                IsoDir sub;
                sub.node = p.planDir >= 0 ? dirs[p.planDir].node : nullptr;
                sub.parent = (int)i;
                sub.planDir = p.planDir;
                sub.name = ref.name;
                isoDirs.push_back(std::move(sub));
            } else {
                ref.target = p.target;
            }
            entries.push_back(std::move(ref));
        }
        isoDirs[i].entries = std::move(entries);
    }
}

HRESULT SessionPlan::allocate()
{
    // The first 16 blocks of a session are the system area; descriptors start behind it. With both
    // file systems at start 0, the ISO ones take 16 to 18 and the UDF ones 19 to 21.
    uint64_t cur = uint64_t(start) + 16;
    if (kind.iso) { pvd = (uint32_t)cur++; svd = (uint32_t)cur++; term = (uint32_t)cur++; }
    if (kind.udf) {
        bea = (uint32_t)cur++; nsr = (uint32_t)cur++; tea = (uint32_t)cur++;
        mainVds = start + 32;
        reserveVds = start + 48;
        lvid = start + 64;
        avdp1 = start + 256;
        // The anchor has its fixed place at block 256, so allocation resumes right behind it and
        // the blocks left over below stay unused.
        cur = uint64_t(start) + 257;
    }
    if (kind.iso) {
        // Tables and directories are built here only for their sizes, before the addresses in them
        // are known. Their length must therefore not depend on an address, or the later structures
        // would overlap.
        isoPathSize = (uint32_t)BuildPathTable(*this, false, false).size();
        jolPathSize = (uint32_t)BuildPathTable(*this, true, false).size();
        isoPathL = (uint32_t)cur; cur += Blocks(isoPathSize);
        isoPathM = (uint32_t)cur; cur += Blocks(isoPathSize);
        jolPathL = (uint32_t)cur; cur += Blocks(jolPathSize);
        jolPathM = (uint32_t)cur; cur += Blocks(jolPathSize);
        for (size_t i = 0; i < isoDirs.size(); ++i) {
            // The records come padded to whole blocks, so the division is exact.
            isoDirs[i].size = (uint32_t)BuildIsoDirectory(*this, (int)i, false).size();
            isoDirs[i].lba = (uint32_t)cur;
            cur += isoDirs[i].size / kBlock;
        }
        for (size_t i = 0; i < dirs.size(); ++i) {
            dirs[i].jolSize = (uint32_t)BuildIsoDirectory(*this, (int)i, true).size();
            dirs[i].jolLba = (uint32_t)cur;
            cur += dirs[i].jolSize / kBlock;
        }
    }
    if (kind.udf) {
        partStart = (uint32_t)cur;
        fsd = (uint32_t)cur++;
        nextUniqueId = 16;
        for (size_t i = 0; i < dirs.size(); ++i) {
            PlanDir& d = dirs[i];
            // The root has id 0; other folders and then the files count up from 16.
            d.uniqueId = i == 0 ? 0 : nextUniqueId++;
            // From here UDF addresses count from partStart, unlike fsd, which is an absolute
            // block.
            d.udfFe = (uint32_t)(cur++ - partStart);
            d.udfSize = (uint32_t)BuildUdfDirectory(*this, (int)i).size();
            d.udfData = (uint32_t)(cur - partStart);
            cur += Blocks(d.udfSize);
        }
        for (PlanFile& f : files) {
            f.uniqueId = nextUniqueId++;
            f.udfFe = (uint32_t)(cur++ - partStart);
        }
    }
    dataStart = (uint32_t)cur;
    // A DVD-Video folder's files come first, where their tables place them
    // (counted from VIDEO_TS.IFO); the others follow in the order of their
    // rank.
    const std::vector<DvdVideoFile> dvd = PlaceDvdVideo(*dirs[0].node);
    // Zero can stand for "not placed" because cur is past the system area by now, so no real
    // address is 0.
    std::vector<uint64_t> wanted(files.size(), 0);
    dataOrder.clear();
    if (!dvd.empty()) {
        std::unordered_map<const Node*, size_t> index;
        for (size_t i = 0; i < files.size(); ++i) index.emplace(files[i].node, i);
        for (const DvdVideoFile& d : dvd) {
            // at throws for a node that is not in files, so the placement may name only files of
            // this layout.
            const size_t i = index.at(d.node);
            dataOrder.push_back(i);
            wanted[i] = cur + d.offset;
        }
    }
    const size_t placed = dataOrder.size();
    for (size_t i = 0; i < files.size(); ++i)
        if (!wanted[i]) dataOrder.push_back(i);
    // Only the part behind the placed files is sorted, and stably, so files of equal rank keep
    // their plan order.
    std::stable_sort(dataOrder.begin() + placed, dataOrder.end(),
                     [&](size_t a, size_t b) { return files[a].node->dataRank < files[b].node->dataRank; });
    for (size_t i : dataOrder) {
        PlanFile& f = files[i];
        // Data already on the disc keeps its extents and takes no new blocks.
        if (!f.node->prior.empty()) continue;
        // A wanted address ahead of cur leaves a gap of unused blocks in front of the file.
        if (wanted[i] > cur) cur = wanted[i];
        // An empty file gets address 0 and does not advance cur.
        f.dataLba = f.size ? (uint32_t)cur : 0;
        uint64_t lba = cur;
        for (PriorExtent& e : f.extents) {
            e.lba = f.size ? (uint32_t)lba : 0;
            lba += Blocks(e.length);
        }
        cur += Blocks(f.size);
        // cur has 64 bits, so a volume that is too large goes past the limit here instead of
        // wrapping; addresses already cut to 32 bits are void with the failed plan.
        if (cur > 0xFFFFFFF0ull) return kErrVolumeTooLarge;
    }
    if (kind.udf) {
        // The second anchor is the last block, and the partition ends just before it: with
        // partStart 300 and avdp2 1000 it has 700 blocks, 300 to 999.
        avdp2 = (uint32_t)cur++;
        partLength = avdp2 - partStart;
    }
    if (cur > 0xFFFFFFF0ull) return kErrVolumeTooLarge;
    // end is one past the last block used.
    end = (uint32_t)cur;
    return S_OK;
}

}  // namespace discfs
