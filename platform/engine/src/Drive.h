#pragma once
// One virtual recorder seen through the world file: its answers to queries
// and drive commands, and the changes that trays, locks, erases and formats
// make.  Each call reads the world afresh, so every object and process that
// names the same drive sees the same state.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "World.h"

namespace txengine {

class TaskProgress;

// Sense data of the last drive command.
struct Sense {
    BYTE key = 0, asc = 0, ascq = 0;
};

class Drive {
public:
    Drive(std::shared_ptr<World> world, char letter) : m_world(std::move(world)), m_letter(letter) {}

    char letter() const { return m_letter; }
    const std::shared_ptr<World>& world() const { return m_world; }

    // The recorder as it stands; ENGINE_E_DEVICE_GONE when it has been
    // removed or never existed, ENGINE_E_BAD_WORLD when its description
    // cannot be used.
    HRESULT read(RecorderState* out) const;

    // Held by another program, by another process's lock or job, or running
    // a long operation.
    static bool busy(const RecorderState& r);
    // A job of another process that is still running holds the recorder.
    static bool jobOfOtherProcess(const RecorderState& r);
    // Why the drive cannot read its disc now (S_OK when it can), with the
    // sense a real drive gives.
    static HRESULT unitState(const RecorderState& r, Sense* sense);
    static DWORD rawFlags(const RecorderState& r);
    static DWORD freeBlocks(const RecorderState& r);
    static bool canWrite(const RecorderState& r);
    // Speeds of the inserted disc's family (DVD or CD), highest first.
    static std::vector<DWORD> writeSpeeds(const RecorderState& r);
    static std::vector<DWORD> readSpeeds(const RecorderState& r);
    static DWORD perX(const RecorderState& r) { return r.hasDisc() && r.medium->dvd ? 1385 : 176; }

    // A query that needs the disc: gone, busy, no disc and not ready fail.
    HRESULT readDisc(RecorderState* out) const;

    HRESULT lock();
    HRESULT unlock();
    HRESULT setTray(bool open);
    HRESULT setSpeed(DWORD kbps);  // 0 or 0xFFFF: the highest

    // Runs a long operation: checks and takes the drive, reports progress
    // (each percent) to the caller's progress interface, obeys injected faults
    // and cancel, and applies finish to the recorder when it completes.
    HRESULT runOperation(const char* name, IUnknown* progress, DWORD nominalMs,
                         const std::function<HRESULT(const RecorderState&)>& check,
                         const std::function<void(RecorderState&)>& finish);

    // The frame of every long operation: check, take an injected fault, mark
    // the drive busy, run work (which reports through TaskProgress), free the
    // drive and apply finish when work succeeded.
    HRESULT runTask(const char* name, IUnknown* progress,
                    const std::function<HRESULT(const RecorderState&)>& check,
                    const std::function<HRESULT(TaskProgress&)>& work,
                    const std::function<void(RecorderState&)>& finish);

    // An injected fault for an operation that has no progress; S_OK when none.
    HRESULT fault(const char* operation) const;
    void log(const char* operation, const std::string& detail, HRESULT hr) const {
        m_world->log(m_letter, operation, detail, hr);
    }

    // Drive command replies (MMC layouts), written into buffer up to length.
    // Each answers 1 on success, else 0 with the sense set.
    int readDiscInformation(BYTE* buffer, int length, Sense* sense) const;
    int readDvdStructure(BYTE* buffer, int length, int format, Sense* sense) const;
    int getConfiguration(BYTE* buffer, int length, Sense* sense) const;
    int modeSense(BYTE* buffer, int length, int pageControl, int pageCode, Sense* sense) const;
    int getPerformance(BYTE* buffer, int length, int type, Sense* sense) const;
    int testUnitReady(Sense* sense) const;
    int executeCommand(BYTE* buffer, int length, int commandLength, const BYTE* command, Sense* sense);

    // Content of the disc: 2048-byte sectors of the content file, zeros
    // where nothing was written.
    bool readSectors(DWORD sector, int count, BYTE* out) const;
    std::string contentPath(const RecorderState& r) const { return m_world->file(r.contentFile); }
    // A disc burned from an image with audio or Mode 2 tracks keeps that
    // image beside its content file, named after it with the image's
    // extension (".ixb" or ".ixa"): its path, or "" when there is none.
    std::wstring keptImage(const RecorderState& r) const;
    // Deletes the kept image (a disc that is erased or written anew).
    void deleteKeptImages(const RecorderState& r) const;

    // The recorder in a loaded world, when it is still attached and its
    // description can be used (else why not).
    HRESULT findPresent(WorldSession& session, RecorderState* out) const;

private:
    std::shared_ptr<World> m_world;
    char m_letter;
};

// Progress reporting to either progress face of a caller.
class ProgressReporter {
public:
    explicit ProgressReporter(IUnknown* progress);
    ~ProgressReporter();
    // FALSE when the caller asks to cancel.
    bool report(int percent);

private:
    IUnknown* m_face = nullptr;  // IEngineProgressEvents or IEngineProgressEvents2
};

// Progress of one long operation: reports each percent to the caller,
// stops at an injected fault's percent or at the caller's cancel.
class TaskProgress {
public:
    TaskProgress(IUnknown* progress, const Fault* fault);
    // FALSE when the operation must stop (stopReason tells why).
    bool report(int percent);
    // Every percent from 1 to 100, stepMs apart (a timed or simulated
    // operation); S_OK or why it stopped.
    HRESULT runPercents(DWORD stepMs);
    // Byte progress turned into percents.
    bool reportBytes(uint64_t done, uint64_t total);
    HRESULT stopReason() const { return m_stop; }
    // The operation's result once work returned hr.
    HRESULT result(HRESULT hr) const;

private:
    ProgressReporter m_reporter;
    Fault m_fault;
    bool m_faulted = false;
    HRESULT m_stop = S_OK;
    int m_last = 0;
};

void putBE16(BYTE* p, unsigned v);
void putBE32(BYTE* p, unsigned long v);

}  // namespace txengine
