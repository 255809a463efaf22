#pragma once
// The host's project object as the burn page receives it: a service object
// whose IProjectSource makes an engine project (through DvdClient) from the
// host's slide shows, written as slide-show documents into the work folder.

#include <DvdClient.h>
#include <engine/DiscJobServices.h>

#include "SlideProject.h"

class CHostProjectObject : public IafServiceObject, public IProjectSource {
public:
    explicit CHostProjectObject(const SlideProject* project) : m_project(project) {}
    virtual ~CHostProjectObject() {}

    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override;
    void STDMETHODCALLTYPE afDestroy() override { delete this; }
    // A new engine project of the host's shows, disc kind, TV system and
    // name; the caller frees it with afFreeObject.
    BYTE STDMETHODCALLTYPE GetEngineProject(IafServiceObject** project, CafErrorInfo* error) override;

    // The sizes of the project's outputs and its playing time, through an
    // engine project made for the purpose.
    BOOL EstimateSizes(JOB_PROJECT_SIZES* sizes, int* seconds, CafErrorInfo* error);

private:
    const SlideProject* m_project;
};
