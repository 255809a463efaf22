// Writes disc images from generated file trees, for reading back with
// standard tools.  Usage: discfs_gen <folder> [large]
//        discfs_gen bench <source folder> <image.iso>
// The folder receives src\ (the source tree), one CASE.img per case and
// CASE.list: lines "VIEW<TAB>/path/in/image<TAB>source path under src\".
#include <discfs/Errors.h>
#include <discfs/ImageFile.h>
#include <discfs/ImageReader.h>
#include <discfs/ImageWriter.h>

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <map>
#include <string>

using namespace discfs;

namespace {

// Set once in wmain, before any source or image is written, as an absolute path.
std::wstring g_root;                          // the output folder
// Keyed by address, so a layout must still be alive when WriteList looks up its nodes. AddSource
// fills it; nodes created by an import get their entries in WriteMulti.
std::map<const Node*, std::wstring> g_expect;  // node -> its source path under src

std::string Utf8(const std::wstring& w)
{
    // The first call measures, the second converts. The length is passed explicitly, so no
    // terminating zero ends up in the string.
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), (int)w.size(), NULL, 0, NULL, NULL);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), (int)w.size(), &s[0], n, NULL, NULL);
    return s;
}

void MakeDirs(const std::wstring& path)
{
    // Starts at 3 to skip a drive root such as "C:\". For "C:\out\src" it creates "C:\out", then
    // "C:\out\src". Folders that already exist make the call fail, which does no harm.
    for (size_t i = 3; i <= path.size(); ++i)
        if (i == path.size() || path[i] == L'\\') CreateDirectoryW(path.substr(0, i).c_str(), NULL);
}

std::string Pattern(uint64_t size, unsigned seed)
{
    std::string s(size_t(size), '\0');
    // The bytes depend only on the size and seed, so each run produces the same source tree.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& c : s) { x = x * 1103515245u + 12345u; c = char(x >> 16); }
    return s;
}

// Writes a source file under src\ and adds it to the folder under a layout name.
Node* AddSource(Node* folder, const std::wstring& name, const std::wstring& rel, const std::string& bytes)
{
    // The disk name is separate from the layout name because the layout uses names Windows cannot
    // store, such as "what?*:.txt".
    std::wstring path = g_root + L"\\src\\" + rel;
    MakeDirs(path.substr(0, path.rfind(L'\\')));
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD w = 0;
    if (!bytes.empty()) WriteFile(h, bytes.data(), (DWORD)bytes.size(), &w, NULL);
    CloseHandle(h);
    Node* n = folder->addFile(name, bytes.size());
    // A refused name is a mistake in the generated tree itself, so the run ends at once, with an
    // exit code of its own.
    if (!n) { fwprintf(stderr, L"duplicate %ls\n", name.c_str()); ExitProcess(3); }
    n->sourcePath = path;
    // This is the link WriteList follows from a node in the image to the file its bytes must
    // equal.
    g_expect[n] = rel;
    return n;
}

// A generated file: content in memory, expected copy under src\.
Node* AddGenerated(Node* folder, const std::wstring& name, const std::wstring& rel, const std::string& bytes)
{
    Node* n = AddSource(folder, name, rel, bytes);
    n->sourcePath.clear();
    n->setContent(bytes);
    return n;
}

// The tree every file-system case is written from.
void BuildMixed(Layout& layout)
{
    Node* root = layout.root.get();
    layout.volumeLabel = L"Mixed Tree 1";
    // Each use takes the next seed, so inserting a patterned file here changes the content of
    // those after it.
    unsigned seed = 1;
    AddSource(root, L"readme.txt", L"m\\readme.txt", "Hello from the disc.\r\n");
    AddSource(root, L"empty.dat", L"m\\empty.dat", "");
    // One full block, then one byte into a second, then 147 blocks with the last partly filled.
    AddSource(root, L"block.bin", L"m\\block.bin", Pattern(2048, seed++));
    AddSource(root, L"odd.bin", L"m\\odd.bin", Pattern(2049, seed++));
    AddSource(root, L"big.bin", L"m\\big.bin", Pattern(300000, seed++));
    AddSource(root, L"no_extension", L"m\\no_extension", Pattern(10, seed++));
    AddSource(root, L"UPPER lower Mixed.Name.With.Dots.txt", L"m\\dots.txt", Pattern(77, seed++));
    std::wstring longName(100, L'x');
    // 154 characters in all: too many for ISO 9660 and for the 64 of Joliet, but within the 254 of
    // UDF.
    longName = L"A very long file name that no short form can hold " + longName + L".txt";
    AddSource(root, longName, L"m\\long1.txt", Pattern(1000, seed++));
    AddSource(root, std::wstring(200, L'w') + L".txt", L"m\\long2.txt", Pattern(20, seed++));
    // Equal to the name before it for 200 characters, so the two clash once cut to Joliet length,
    // while UDF can hold both in full.
    AddSource(root, std::wstring(200, L'w') + L"\x00E9.txt", L"m\\long3.txt", Pattern(21, seed++));
    // This name and the next first differ at character 141. They need two bytes per character, of
    // which UDF holds 127, so they clash there as well.
    AddSource(root, std::wstring(140, L'\x0416') + L"1.txt", L"m\\long4.txt", Pattern(22, seed++));
    AddSource(root, std::wstring(140, L'\x0416') + L"2.txt", L"m\\long5.txt", Pattern(23, seed++));
    AddGenerated(root, L"generated.bin", L"m\\generated.bin", Pattern(5000, seed++));
    AddSource(root, L"what?*:.txt", L"m\\punct.txt", Pattern(12, seed++));
    AddSource(root, L"semi;colon.txt", L"m\\semi.txt", Pattern(13, seed++));
    Node* collide = root->addFolder(L"collide");
    // The first four become the same ISO name, FILE_1.TXT, because "+", the blank and "=" all turn
    // into "_". The last two come close to it without being equal.
    const wchar_t* same[] = {L"file+1.txt", L"file 1.txt", L"file_1.txt", L"file=1.txt", L"file[1].txt",
                             L"file_1.txt.txt"};
    for (int i = 0; i < 6; ++i)
        AddSource(collide, same[i], L"m\\collide\\c" + std::to_wstring(i), Pattern(100 + i, seed++));
    // The variants differ only after 70 characters, beyond the cut for both ISO 9660 and Joliet.
    std::wstring stem(70, L'q');
    for (int i = 0; i < 3; ++i)
        AddSource(collide, stem + L"-variant" + std::to_wstring(i) + L".txt",
                  L"m\\collide\\long" + std::to_wstring(i), Pattern(50 + i, seed++));
    // The number comes after 49 characters: lost in an ISO name of 31, kept in a Joliet name of
    // 64. Folders therefore clash in one view and not in the other.
    std::wstring folderStem = L"Folder with a long name that is cut short ";
    for (int i = 0; i < 3; ++i) {
        Node* f = collide->addFolder(folderStem + L"number " + std::to_wstring(i));
        AddSource(f, L"inside.txt", L"m\\collide\\in" + std::to_wstring(i), Pattern(30 + i, seed++));
    }
    Node* uni = root->addFolder(L"\x65E5\x672C\x8A9E \x00DCn\x00EF");
    // The literal is split after an escape because a following "c" or "d" would be read as another
    // hexadecimal digit.
    AddSource(uni, L"\x00DCn\x00EF" L"c\x00F8" L"d\x00E9 \x30D5\x30A1\x30A4\x30EB.txt", L"m\\uni1.txt",
              Pattern(64, seed++));
    Node* deep = root;
    // Twelve levels go beyond the eight of the ISO 9660 hierarchy, and a file at each level shows
    // whether its path can still be reached.
    for (int level = 1; level <= 12; ++level) {
        deep = deep->addFolder(L"level" + std::to_wstring(level));
        AddSource(deep, L"at" + std::to_wstring(level) + L".txt", L"m\\deep\\at" + std::to_wstring(level),
                  Pattern(level * 10, seed++));
    }
    Node* many = root->addFolder(L"many");
    // A directory record takes 33 bytes plus the name, so 300 of them need several blocks. File 0
    // is empty, as its size is i * 7.
    for (int i = 0; i < 300; ++i) {
        wchar_t name[32];
        wsprintfW(name, L"file number %03d.dat", i);
        AddSource(many, name, L"m\\many\\" + std::to_wstring(i), Pattern(i * 7, seed++));
    }
    root->addFolder(L"empty folder");
}

int WriteList(const std::wstring& name, const Layout& layout, const WriteOptions& options)
{
    // Opened in binary so that lines end in a bare newline.
    FILE* f = _wfopen((g_root + L"\\" + name + L".list").c_str(), L"wb");
    // The options must be those the image was written with, since they decide which short names
    // the paths contain. A node may be listed more than once, under different view letters.
    HRESULT hr = ListImagePaths(layout, options, [&](char view, const std::wstring& path, const Node& node) {
        std::wstring rel = g_expect[&node];
        // The list uses forward slashes on both sides, ready for tools outside Windows.
        for (auto& c : rel) if (c == L'\\') c = L'/';
        fprintf(f, "%c\t%s\t%s\n", view, Utf8(path).c_str(), Utf8(rel).c_str());
    });
    fclose(f);
    return SUCCEEDED(hr) ? 0 : 1;
}

// Writes one case and checks that the size computed first is the size written.
int WriteCase(const std::wstring& name, const Layout& layout, const WriteOptions& options = WriteOptions())
{
    uint64_t blocks = 0;
    HRESULT hr = ComputeSessionBlocks(layout, options, &blocks);
    std::wstring path = g_root + L"\\" + name + L".img";
    DWORD t0 = GetTickCount();
    // Nothing is written when planning fails; its error is then the one reported.
    if (SUCCEEDED(hr)) hr = WriteIsoFile(layout, options, path, ProgressFn());
    if (FAILED(hr)) { fwprintf(stderr, L"%ls: error 0x%08lx\n", name.c_str(), (unsigned long)hr); return 1; }
    WIN32_FILE_ATTRIBUTE_DATA a;
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a);
    uint64_t size = (uint64_t(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    printf("%s: %llu blocks in %lu ms\n", Utf8(name).c_str(), (unsigned long long)blocks,
           (unsigned long)(GetTickCount() - t0));
    // The planned size has to match the file on disk exactly. A difference counts as a failure,
    // and no list is written for the case.
    if (size != blocks * 2048) {
        fprintf(stderr, "%s: size %llu, computed %llu blocks\n", Utf8(name).c_str(), (unsigned long long)size,
                (unsigned long long)blocks);
        return 1;
    }
    return WriteList(name, layout, options);
}

void MapPaths(const Node* folder, const std::wstring& path, std::map<std::wstring, const Node*>* out)
{
    for (size_t i = 0; i < folder->childCount(); ++i) {
        const Node* c = folder->child(i);
        // Keys look like "/dir/sub/b.bin". Only files are entered; folders appear just as parts of
        // a path.
        std::wstring p = path + L"/" + c->name();
        if (c->isFolder()) MapPaths(c, p, out);
        else (*out)[p] = c;
    }
}

// Two sessions: the second imports the first, drops one file, replaces one,
// adds new ones, and is appended to the same image.
int WriteMulti()
{
    Layout one;
    one.volumeLabel = L"Session One";
    Node* root = one.root.get();
    AddSource(root, L"keep.txt", L"s1\\keep.txt", Pattern(1234, 100));
    AddSource(root, L"gone.txt", L"s1\\gone.txt", Pattern(99, 101));
    AddSource(root, L"replaced.txt", L"s1\\replaced-old.txt", Pattern(5000, 102));
    Node* dir = root->addFolder(L"dir");
    AddSource(dir, L"a.bin", L"s1\\a.bin", Pattern(70000, 103));
    AddSource(dir->addFolder(L"sub"), L"b.bin", L"s1\\b.bin", Pattern(4096, 104));
    std::wstring path = g_root + L"\\multi.img";
    HRESULT hr = WriteIsoFile(one, WriteOptions(), path, ProgressFn());
    std::map<std::wstring, const Node*> before, after;
    // Recorded before the import, whose nodes are new objects: the path is all that ties them to
    // the files they came from.
    MapPaths(one.root.get(), L"", &before);

    Layout two;
    uint32_t next = 0;
    if (SUCCEEDED(hr)) {
        // The source is destroyed at the end of this block, before the append writes to the same
        // image.
        FileBlockSource source;
        std::vector<uint32_t> sessions;
        hr = source.open(path);
        if (SUCCEEDED(hr)) hr = FindSessions(source, &sessions);
        if (SUCCEEDED(hr)) hr = ImportSession(source, sessions.back(), &two, &next);
    }
    if (FAILED(hr)) { fprintf(stderr, "multi: session one 0x%08lx\n", (unsigned long)hr); return 1; }
    MapPaths(two.root.get(), L"", &after);
    // Each imported file takes over the source of the file that had its path in session one, so
    // the final list also covers data the second session does not write again.
    for (auto& p : after) g_expect[p.second] = g_expect[before[p.first]];
    root = two.root.get();
    // Names are unique in a folder, so at most one child goes per name. The pointers in after are
    // not used again once nodes have been removed.
    for (const wchar_t* name : {L"gone.txt", L"replaced.txt"})
        for (size_t i = 0; i < root->childCount(); ++i)
            if (root->child(i)->name() == name) root->removeChild(i);
    // Same name, other bytes: a reader that still follows the first session would find 5000 bytes
    // here instead of 3000.
    AddSource(root, L"replaced.txt", L"s2\\replaced-new.txt", Pattern(3000, 200));
    AddSource(root->findChild(L"dir"), L"c.bin", L"s2\\c.bin", Pattern(10000, 201));
    AddSource(root->addFolder(L"new"), L"x.txt", L"s2\\x.txt", Pattern(10, 202));
    two.volumeLabel = L"Session Two";

    WriteOptions options;
    // Planning and listing need the real start, so that both describe the session the append
    // produces.
    options.startLba = next;
    uint64_t blocks = 0;
    uint32_t start = 0;
    hr = ComputeSessionBlocks(two, options, &blocks);
    if (SUCCEEDED(hr)) hr = AppendSessionToFile(two, options, path, ProgressFn(), &start);
    if (FAILED(hr)) { fprintf(stderr, "multi: session two 0x%08lx\n", (unsigned long)hr); return 1; }
    FileBlockSource check;
    check.open(path);
    // The new session must begin at the block the import named and end with the file, with no gap
    // before it and nothing after it.
    if (start != next || check.size() != (uint64_t(start) + blocks) * 2048) {
        fprintf(stderr, "multi: size %llu, session at %u, %llu blocks\n", (unsigned long long)check.size(), start,
                (unsigned long long)blocks);
        return 1;
    }
    // Leaves the start block of the second session beside the image, so that a reader can be
    // pointed at it.
    FILE* f = _wfopen((g_root + L"\\multi.sbsector").c_str(), L"wb");
    fprintf(f, "%u\n", start);
    fclose(f);
    return WriteList(L"multi", two, options);
}

// Writes the layout into an ".ixb" or ".ixa" image with an audio track
// after it, reads the data track back out through the image reader (as the
// engine does when it burns an image) and leaves it as a plain image.
int WriteThroughImageFile(const std::wstring& name, const std::wstring& ext, const Layout& layout)
{
    ImageInfo info;
    info.medium = kMediumCdR;
    info.title = "Mixed";
    ImageTrack data, audio;
    TrackWriter dataWriter, audioWriter;
    HRESULT hr = MakeDataTrack(layout, WriteOptions(), &data, &dataWriter);
    // Ten full audio sectors of 2352 bytes and 100 bytes of an eleventh, so the end of the track
    // does not fall on a sector boundary.
    std::string pcm = Pattern(2352 * 10 + 100, 7);
    // The callback refers to pcm and runs only when the image is written, so pcm has to live until
    // then.
    MakeAudioTrack(pcm.size(), [&](uint64_t at, void* buf, uint32_t len) {
        memcpy(buf, pcm.data() + at, len);
        return true;
    }, &audio, &audioWriter);
    audio.number = 2;
    // 150 sectors are the two-second gap before an audio track, at 75 sectors a second.
    audio.start = data.sectors + 150;
    // Tracks and writers are matched by position, so both lists put the data track first.
    info.tracks = {data, audio};
    std::wstring container = g_root + L"\\" + name + L"." + ext;
    if (SUCCEEDED(hr)) hr = WriteImageFile(container, ext == L"ixb" ? ImageFormat::Ixb : ImageFormat::Ixa, info,
                                           {dataWriter, audioWriter}, ProgressFn());
    ImageFileReader reader;
    if (SUCCEEDED(hr)) hr = reader.open(container);
    // The container must give back both tracks and the data track's length before its sectors are
    // copied.
    if (SUCCEEDED(hr) && (reader.info().tracks.size() != 2 || reader.info().tracks[0].sectors != data.sectors))
        hr = E_FAIL;
    HANDLE out = INVALID_HANDLE_VALUE;
    if (SUCCEEDED(hr)) {
        out = CreateFileW((g_root + L"\\" + name + L".img").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        std::vector<char> block(2048 * 64);
        for (uint32_t at = 0; at < data.sectors && SUCCEEDED(hr); at += 64) {
            // The last piece may be shorter: 130 sectors are read as 64, 64 and 2.
            uint32_t n = data.sectors - at < 64 ? data.sectors - at : 64;
            hr = reader.readSectors(0, at, n, block.data());
            DWORD w;
            WriteFile(out, block.data(), n * 2048, &w, NULL);
        }
        CloseHandle(out);
    }
    if (FAILED(hr)) { fprintf(stderr, "%s: 0x%08lx\n", Utf8(name).c_str(), (unsigned long)hr); return 1; }
    // Default options, as given to MakeDataTrack above, so the listed names match the track.
    return WriteList(name, layout, WriteOptions());
}

// A file over 4 GiB from a sparse source: several ISO 9660 extents and
// several UDF allocation descriptors.
int WriteLarge()
{
    std::wstring rel = L"large\\sparse.bin";
    std::wstring path = g_root + L"\\src\\" + rel;
    MakeDirs(g_root + L"\\src\\large");
    // 4305453179 bytes, just over 10 MiB past the limit of a 32-bit length.
    const uint64_t size = 0x100000000ull + (10u << 20) + 123;
    std::string head = Pattern(1 << 20, 301), tail = Pattern(1 << 20, 302);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD w;
    WriteFile(h, head.data(), (DWORD)head.size(), &w, NULL);
    LARGE_INTEGER at;
    // The space between head and tail is never written and reads as zeros. The tail lies wholly
    // beyond the first 4 GiB, so a wrong start or length of a later extent shows up there.
    at.QuadPart = int64_t(size - tail.size());
    SetFilePointerEx(h, at, NULL, FILE_BEGIN);
    WriteFile(h, tail.data(), (DWORD)tail.size(), &w, NULL);
    CloseHandle(h);
    Layout layout;
    layout.fileSystem = kFsBridge;
    // The size is given by hand and has to equal that of the file, as a source of another size is
    // refused.
    Node* n = layout.root->addFolder(L"large")->addFile(L"sparse.bin", size);
    n->sourcePath = path;
    g_expect[n] = rel;
    Node* small = AddSource(layout.root.get(), L"small.txt", L"large\\small.txt", "after the large file");
    (void)small;
    return WriteCase(L"large", layout);
}

// Adds a disk folder's contents to a layout folder, depth first.
void AddDiskFolder(Node* folder, const std::wstring& path)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
    // A folder that cannot be listed stays in the layout without content.
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = fd.cFileName;
        // Following these two would lead back into the same folder or up out of the tree.
        if (name == L"." || name == L"..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A refused name yields null, and the folder is then skipped with all that lies below
            // it.
            if (Node* sub = folder->addFolder(name)) AddDiskFolder(sub, path + L"\\" + name);
        } else if (Node* f = folder->addFile(name, (uint64_t(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow)) {
            f->sourcePath = path + L"\\" + name;
            // The two halves of the FILETIME are joined into one 64-bit number.
            f->time = (uint64_t(fd.ftLastWriteTime.dwHighDateTime) << 32) | fd.ftLastWriteTime.dwLowDateTime;
        }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

// Times building the layout of a disk tree and writing its ISO 9660 +
// Joliet image, and reports the memory the process peaked at.
int Bench(const std::wstring& source, const std::wstring& image)
{
    DWORD t0 = GetTickCount();
    Layout layout;
    layout.fileSystem = kFsIso9660;
    AddDiskFolder(layout.root.get(), source);
    DWORD t1 = GetTickCount();
    PROCESS_MEMORY_COUNTERS mem = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &mem, sizeof mem);
    // The peak only ever rises, so it is saved here to tell the cost of the layout from that of
    // the write.
    size_t afterLayout = mem.PeakWorkingSetSize;
    uint64_t blocks = 0;
    // Timed on its own, so that planning can be told apart from writing.
    HRESULT hr = ComputeSessionBlocks(layout, WriteOptions(), &blocks);
    DWORD t2 = GetTickCount();
    if (SUCCEEDED(hr)) hr = WriteIsoFile(layout, WriteOptions(), image, ProgressFn());
    DWORD t3 = GetTickCount();
    GetProcessMemoryInfo(GetCurrentProcess(), &mem, sizeof mem);
    printf("layout %lu ms (peak %lu MB), size %lu ms, write %lu ms (peak %lu MB), %llu blocks, result 0x%08lx\n",
           (unsigned long)(t1 - t0), (unsigned long)(afterLayout >> 20), (unsigned long)(t2 - t1),
           (unsigned long)(t3 - t2), (unsigned long)(mem.PeakWorkingSetSize >> 20), (unsigned long long)blocks,
           (unsigned long)hr);
    return FAILED(hr);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    if (std::wstring(argv[1]) == L"bench") return argc == 4 ? Bench(argv[2], argv[3]) : 2;
    wchar_t full[MAX_PATH];
    // Made absolute because MakeDirs expects a drive root in the first three characters.
    GetFullPathNameW(argv[1], MAX_PATH, full, NULL);
    g_root = full;
    MakeDirs(g_root);
    bool large = argc > 2 && std::wstring(argv[2]) == L"large";
    // Failures are counted rather than ending the run, so one bad case does not hide the results
    // of the others.
    int failures = 0;
    Layout mixed;
    // One tree serves all the mixed cases, so its source files are written once and the g_expect
    // entries stay valid; only the file system code changes in between.
    BuildMixed(mixed);
    const struct { const wchar_t* name; uint32_t fs; } cases[] = {
        {L"iso", kFsIso9660}, {L"bridge", kFsBridge}, {L"udf102", kFsUdf102},
        {L"udf150", kFsUdf150}, {L"udf200", kFsUdf200}, {L"udf201", kFsUdf201},
    };
    for (const auto& c : cases) {
        mixed.fileSystem = c.fs;
        failures += WriteCase(c.name, mixed);
    }
    WriteOptions level1;
    level1.isoLevel = 1;
    mixed.fileSystem = kFsIso9660;
    failures += WriteCase(L"iso-level1", mixed, level1);
    // A bridge image carries both file systems, so one container puts the ISO 9660 and UDF
    // structures through the image reader.
    mixed.fileSystem = kFsBridge;
    failures += WriteThroughImageFile(L"fromixb", L"ixb", mixed);
    failures += WriteThroughImageFile(L"fromixa", L"ixa", mixed);
    failures += WriteMulti();
    // Left out unless asked for, as it writes a source and an image of more than 4 GiB each.
    if (large) failures += WriteLarge();
    return failures ? 1 : 0;
}
