#pragma once
// The engine's file deleter: removes an output file (an image about to be
// written again, or one whose write failed) through the recording engine.

#include <windows.h>
#include <objbase.h>

struct IEngineRecorderClient;

class CEngineFileDeleter {
public:
    CEngineFileDeleter();
    ~CEngineFileDeleter();

    // Keeps the path and makes the engine object when there is none yet.
    HRESULT Create(const char* path);
    // Deletes the kept path; E_FAIL without an engine object.
    HRESULT Delete();

private:
    CEngineFileDeleter(const CEngineFileDeleter&) = delete;
    CEngineFileDeleter& operator=(const CEngineFileDeleter&) = delete;

    IEngineRecorderClient* m_pDeleter;
    char m_szPath[260];
};
