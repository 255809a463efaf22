// The mutation kit: the mutator's cases are the same for the same seed and
// stay where they are told, guarded blocks lie against unmapped pages, and
// the runner bounds and names its cases.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <set>

#include "testkit/TempDir.h"
#include "testkit/mutation/GuardPages.h"
#include "testkit/mutation/MutationRun.h"

using testkit::GuardPages;
using testkit::Mutator;

namespace {

bool mapped(const void* p) {
    MEMORY_BASIC_INFORMATION m = {};
    return VirtualQuery(p, &m, sizeof m) == sizeof m && m.State == MEM_COMMIT &&
           !(m.Protect & (PAGE_NOACCESS | PAGE_GUARD));
}

std::string sample() {
    std::string s;
    for (int i = 0; i < 512; ++i) s += (char)(i * 7);
    return s;
}

}  // namespace

TEST(Mutator, SameSeedSameCasesOtherSeedOthers) {
    Mutator a(7), b(7), c(8);
    std::set<std::string> seen;
    int differ = 0;
    for (int i = 0; i < 50; ++i) {
        std::string ea, eb;
        const std::string x = a.mutate(sample(), &ea), y = b.mutate(sample(), &eb);
        EXPECT_EQ(x, y);
        EXPECT_EQ(ea, eb);
        EXPECT_FALSE(ea.empty());
        differ += c.mutate(sample()) != x;
        seen.insert(x);
    }
    EXPECT_GT(differ, 40);
    EXPECT_GT(seen.size(), 40u);
}

TEST(Mutator, EditsStayInTheRegionAndHitTheFields) {
    Mutator m(3);
    m.region(100, 200).field(120, 4).field(150, 2, true);
    const std::string original = sample();
    int fieldHits = 0;
    for (int i = 0; i < 300; ++i) {
        std::string edits;
        const std::string s = m.mutate(original, &edits);
        // Cut, extended or moved: the rest has moved with it.
        if (s.size() != original.size() || edits.find("remove") != std::string::npos ||
            edits.find("insert") != std::string::npos)
            continue;
        EXPECT_TRUE(original.compare(0, 100, s, 0, 100) == 0) << i << ": " << edits;
        EXPECT_TRUE(original.compare(200, std::string::npos, s, 200, std::string::npos) == 0) << i << ": " << edits;
        fieldHits += s.compare(120, 4, original, 120, 4) != 0 || s.compare(150, 2, original, 150, 2) != 0;
    }
    EXPECT_GT(fieldHits, 50);
}

TEST(GuardPages, BlocksLieAgainstUnmappedPagesOnTheChosenSide) {
    for (size_t size : {1u, 13u, 24u, 4096u, 5000u, 70000u}) {
        char* after;
        char* before;
        {
            GuardPages guard(GuardPages::After);
            after = new char[size];
        }
        {
            GuardPages guard(GuardPages::Before);
            before = new char[size];
        }
        ASSERT_TRUE(GuardPages::guarded(after));
        ASSERT_TRUE(GuardPages::guarded(before));
        after[0] = after[size - 1] = 1;
        before[0] = before[size - 1] = 1;
        EXPECT_TRUE(mapped(after) && mapped(after + size - 1)) << size;
        EXPECT_FALSE(mapped(after + size)) << size;
        EXPECT_FALSE(mapped(before - 1)) << size;
        // Freed blocks are unmapped as well, also outside the scope.
        delete[] after;
        delete[] before;
        EXPECT_FALSE(mapped(after)) << size;
        EXPECT_FALSE(mapped(before)) << size;
    }
    // An object is as aligned as its size allows; outside a scope blocks
    // come from the heap.
    {
        GuardPages guard(GuardPages::After);
        double* d = new double[3];
        EXPECT_EQ(0u, (uintptr_t)d % 8);
        delete[] d;
    }
    int* plain = new int(5);
    EXPECT_FALSE(GuardPages::guarded(plain));
    delete plain;
}

TEST(GuardPages, AReadPastTheEndFaults) {
    EXPECT_DEATH(
        {
            GuardPages guard(GuardPages::After);
            volatile char* p = new char[10];
            p[10] = p[9];
        },
        "");
}

TEST(MutationRun, RunsTheOriginalThenEveryCaseUnderGuardPages) {
    Mutator m(1);
    testkit::MutationRun run;
    run.name = "kit";
    run.cases = 20;
    int calls = 0, guarded = 0;
    run.run("original bytes", m, [&](const testkit::MutationCase& c) {
        if (calls++ == 0) {
            EXPECT_EQ(-1, c.index);
            EXPECT_EQ("original bytes", c.bytes);
        }
        EXPECT_EQ(c.bytes, std::string(c.data.begin(), c.data.end()));
        guarded += c.data.empty() || GuardPages::guarded(c.data.data());
    });
    EXPECT_EQ(21, calls);
    EXPECT_EQ(21, guarded);
}

TEST(MutationRun, ASlowCaseFailsAndLeavesItsInput) {
    DeleteFileA("mutation-cases\\slow--1.bin");
    EXPECT_NONFATAL_FAILURE(
        {
            Mutator m(1);
            testkit::MutationRun run;
            run.name = "slow";
            run.cases = 0;
            run.timeLimitMs = 10;
            run.run("slow input", m, [](const testkit::MutationCase&) {
                // Work, not waiting: the bound counts processor time, so the
                // case spins until it has used 100 ms of it, however long a
                // loaded machine takes to give them.
                auto used = [] {
                    FILETIME c, e, k, u;
                    GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
                    return ((ULONGLONG)k.dwHighDateTime << 32 | k.dwLowDateTime) +
                           ((ULONGLONG)u.dwHighDateTime << 32 | u.dwLowDateTime);
                };
                const ULONGLONG start = used();
                volatile unsigned spin = 0;
                while (used() - start < 100 * 10000ull) ++spin;
            });
        },
        "took");
    EXPECT_EQ("slow input", testkit::readFile("mutation-cases\\slow--1.bin"));
}
