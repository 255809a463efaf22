/*
 * Declares a client that joins the inherited drive commands to two interfaces, one for recorder
 * settings and one for disc and capability queries. The capability methods are one-line tests of
 * single bits through reads(), writes() and feature(), each reading the recorder's state at the
 * time of the call. The settings go the other way: Set methods store them, and the plain getters
 * near the end hand them to the writers.
 */
#pragma once
// The recorder client a device-client binding returns: recorder
// information, the write settings of the next job and the drive commands.

#include "DriveCommands.h"

namespace txengine {

class RecorderClient : public DriveCommands, public IEngineRecorderClient, public IEngineDiscInfo {
public:
    RecorderClient(std::shared_ptr<World> world, char letter);
    // Deletes the critical section the constructor set up, so no call may still be inside
    // GetDescription.
    ~RecorderClient() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    // IEngineRecorderClient
    HRESULT STDMETHODCALLTYPE RemoveFile(const char* path) override;
    HRESULT STDMETHODCALLTYPE GetImageEntryCount(const char* path, int* count) override;
    // The text belongs to the client; the caller must not free it and should copy it to keep it
    // longer than the client.
    const char* STDMETHODCALLTYPE GetDescription() override;
    HRESULT STDMETHODCALLTYPE Open(int reserved1, int reserved2) override;
    HRESULT STDMETHODCALLTYPE GetMaxSpeeds(DWORD* readKBps, DWORD* readPerX, DWORD* writeKBps,
                                           DWORD* writePerX) override;
    // Affects later jobs through testWrite(); a recorder without ENGINE_CAP_TEST_WRITE refuses a
    // nonzero value.
    HRESULT STDMETHODCALLTYPE SetTestWrite(int on) override;
    HRESULT STDMETHODCALLTYPE SetRecorderOption(int on) override;
    HRESULT STDMETHODCALLTYPE SetWriteSpeed(int kbps) override;

    // IEngineDiscInfo
    HRESULT STDMETHODCALLTYPE GetDiscSpace(DWORD* status, DWORD* free, DWORD* capacity, DWORD* used,
                                           DWORD* blockSize, int, int) override;
    HRESULT STDMETHODCALLTYPE GetCounts(int* sessions, int* tracks) override;
    // These answers concern the recorder, not the disc in it. One read bit covers the ROM, R, RW,
    // +R and +RW kinds, so those five methods always agree for the same state.
    BOOL STDMETHODCALLTYPE CanReadDvdRom() override { return reads(ENGINE_CAP_READ_DVD); }
    BOOL STDMETHODCALLTYPE CanReadDvdR() override { return reads(ENGINE_CAP_READ_DVD); }
    BOOL STDMETHODCALLTYPE CanReadDvdRw() override { return reads(ENGINE_CAP_READ_DVD); }
    // Tested with the write bit, so a recorder without DVD-RAM writing answers FALSE here as well.
    BOOL STDMETHODCALLTYPE CanReadDvdRam() override { return writes(ENGINE_CAP_WRITE_DVDRAM); }
    BOOL STDMETHODCALLTYPE CanReadDvdPlusR() override { return reads(ENGINE_CAP_READ_DVD); }
    BOOL STDMETHODCALLTYPE CanReadDvdPlusRw() override { return reads(ENGINE_CAP_READ_DVD); }
    // The four CD methods share one bit in the same way, audio included.
    BOOL STDMETHODCALLTYPE CanReadCdRom() override { return reads(ENGINE_CAP_READ_CD); }
    BOOL STDMETHODCALLTYPE CanReadCdR() override { return reads(ENGINE_CAP_READ_CD); }
    BOOL STDMETHODCALLTYPE CanReadCdRw() override { return reads(ENGINE_CAP_READ_CD); }
    BOOL STDMETHODCALLTYPE CanReadCdAudio() override { return reads(ENGINE_CAP_READ_CD); }
    // Each write method tests the bit of its own kind. ENGINE_CAP_WRITE_DL is not looked at, so
    // TRUE for DVD-R or DVD+R says nothing about double-layer discs, which need that bit too in
    // the media table.
    BOOL STDMETHODCALLTYPE CanWriteDvdR() override { return writes(ENGINE_CAP_WRITE_DVDR); }
    BOOL STDMETHODCALLTYPE CanWriteDvdRw() override { return writes(ENGINE_CAP_WRITE_DVDRW); }
    BOOL STDMETHODCALLTYPE CanWriteDvdRam() override { return writes(ENGINE_CAP_WRITE_DVDRAM); }
    BOOL STDMETHODCALLTYPE CanWriteDvdPlusR() override { return writes(ENGINE_CAP_WRITE_DVDPLUSR); }
    BOOL STDMETHODCALLTYPE CanWriteDvdPlusRw() override { return writes(ENGINE_CAP_WRITE_DVDPLUSRW); }
    BOOL STDMETHODCALLTYPE CanWriteCdR() override { return writes(ENGINE_CAP_WRITE_CDR); }
    BOOL STDMETHODCALLTYPE CanWriteCdRw() override { return writes(ENGINE_CAP_WRITE_CDRW); }
    // The numbers are bit positions in the features field, not in the capability word used above.
    // They are not contiguous: 26 and 31 have no method here.
    BOOL STDMETHODCALLTYPE SupportsCdText() override { return feature(25); }
    BOOL STDMETHODCALLTYPE SupportsRawWrite() override { return feature(27); }
    BOOL STDMETHODCALLTYPE SupportsSessionAtOnce() override { return feature(28); }
    BOOL STDMETHODCALLTYPE SupportsBurnProof() override { return feature(29); }
    // Comes from a feature bit, whereas SetTestWrite checks the ENGINE_CAP_TEST_WRITE capability.
    // The two are separate, so a recorder's description has to set both to be consistent.
    BOOL STDMETHODCALLTYPE SupportsTestWrite() override { return feature(30); }
    BOOL STDMETHODCALLTYPE SupportsMultiSession() override { return feature(32); }
    BOOL STDMETHODCALLTYPE SupportsPacketWrite() override { return feature(33); }
    BOOL STDMETHODCALLTYPE SupportsOverburn() override { return feature(34); }
    BOOL STDMETHODCALLTYPE SupportsDiscAtOnce() override { return feature(35); }
    BOOL STDMETHODCALLTYPE SupportsTrackAtOnce() override { return feature(36); }
    int STDMETHODCALLTYPE GetBufferSize() override;

    // Write settings the writers of a job read.
    bool testWrite() const { return m_testWrite != 0; }
    bool recorderOption() const { return m_recorderOption != 0; }
    // The raw argument of the last SetWriteSpeed, so it can be 0 or negative, and a writer has to
    // allow for that.
    int writeSpeed() const { return m_writeSpeed; }

private:
    // The three helpers differ in the word they test: reads and writes look in the capabilities,
    // feature in the features.
    BOOL reads(DWORD cap);
    BOOL writes(DWORD cap);
    BOOL feature(int slot);
    RecorderState state();
    CRITICAL_SECTION m_guard;  // over m_description
    std::string m_description;
    // Set with interlocked exchanges, so they need no lock. The speed stays -1 until SetWriteSpeed
    // is called.
    LONG m_testWrite = 0, m_recorderOption = 0, m_writeSpeed = -1;
};

// Deletes an existing file for the program before it writes that file anew.
HRESULT removeFileFor(const World* world, const char* path);

}  // namespace txengine
