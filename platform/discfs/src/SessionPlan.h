#pragma once
// The allocation of one session: every name mapped, every structure and
// file placed at its block.  Both the size calculation and the writer work
// from this plan, so the size reported is the size written.

#include <discfs/ImageWriter.h>

#include <string>
#include <vector>

namespace discfs {

const uint32_t kBlock = 2048;
const uint64_t kMaxIsoExtent = 0xFFFFF800ull;  // largest block-aligned ISO extent
const uint32_t kMaxUdfExtent = 0x3FFFF800u;    // largest block-aligned UDF extent

struct PlanRef {
    std::u16string name;  // mapped name (without ISO version)
    bool folder = false;
    int target = 0;       // dir index of the same tree, or file index
};

struct PlanFile {
    const Node* node = nullptr;
    uint64_t size = 0;
    uint32_t dataLba = 0;                 // absolute; new data only
    std::vector<PriorExtent> extents;     // absolute extents (new or prior)
    uint32_t udfFe = 0;                   // partition-relative block of its file entry
    uint64_t uniqueId = 0;
};

// Joliet and UDF share the folder tree of the layout.
struct PlanDir {
    const Node* node = nullptr;
    std::u16string jolName;      // name in the parent's Joliet folder
    int parent = 0;
    std::vector<PlanRef> joliet, udf;
    uint32_t jolLba = 0, jolSize = 0;
    uint32_t udfFe = 0, udfData = 0, udfSize = 0;  // partition-relative
    uint32_t subdirs = 0;
    uint64_t uniqueId = 0;
};

// The ISO 9660 tree: the same folders, but those deeper than eight levels
// hang under a relocation folder at the root.
struct IsoDir {
    const Node* node = nullptr;  // NULL for the relocation folder
    std::u16string name;         // name in the parent's ISO folder
    int parent = 0;
    int planDir = -1;            // matching PlanDir, -1 for the relocation folder
    std::vector<PlanRef> entries;
    uint32_t lba = 0, size = 0;
};

class SessionPlan {
public:
    HRESULT build(const Layout& layout, const WriteOptions& options);

    FileSystemKind kind;
    uint32_t start = 0;        // first block (absolute)
    uint32_t end = 0;          // one past the last block (absolute)
    uint64_t now = 0;          // FILETIME used for undated items
    std::wstring label;
    int isoLevel = 2;

    std::vector<PlanFile> files;   // in tree order
    std::vector<size_t> dataOrder; // files' indices in the order their data lies
    std::vector<PlanDir> dirs;     // breadth-first, children in Joliet order
    std::vector<IsoDir> isoDirs;   // breadth-first, children in ISO order

    // Placement (absolute blocks); 0 when absent.
    uint32_t pvd = 0, svd = 0, term = 0, bea = 0, nsr = 0, tea = 0;
    uint32_t mainVds = 0, reserveVds = 0, lvid = 0, avdp1 = 0, avdp2 = 0;
    uint32_t isoPathL = 0, isoPathM = 0, jolPathL = 0, jolPathM = 0;
    uint32_t isoPathSize = 0, jolPathSize = 0;   // bytes
    uint32_t partStart = 0, partLength = 0, fsd = 0;
    uint32_t dataStart = 0;
    uint64_t nextUniqueId = 0;

    uint64_t timeOf(const Node* node) const { return node && node->time ? node->time : now; }

private:
    HRESULT collect(const Layout& layout);
    void buildIsoTree();
    HRESULT allocate();
};

}  // namespace discfs
