// The host's project object.

#include "HostProjectObject.h"

// Builds an engine project from the host's slide shows for whoever asks through IProjectSource.
// GetEngineProject has the shows written as documents, creates the engine object and feeds it the
// document paths, disc kind, TV system and name. EstimateSizes takes the same route with a
// temporary project, which it frees before returning.
BYTE CHostProjectObject::afQuery(REFIID iid, void** out, CafErrorInfo* error) {
    if (!out) return 0;
    *out = nullptr;
    if (IsEqualGUID(iid, IID_IProjectSource)) {
        *out = static_cast<IProjectSource*>(this);
        return 1;
    }
    if (error) {
        *error = CafErrorInfo{&AFCAT_ENGINE_JOB, JOBERR_UNKNOWN_INTERFACE, AF_SEVERITY_FAILED, nullptr, 0, 0};
    }
    return 0;
}

BYTE CHostProjectObject::GetEngineProject(IafServiceObject** project, CafErrorInfo* error) {
    if (!project) return 0;
    *project = nullptr;
    std::vector<std::string> shows;
    const std::string folder = m_project->WorkFolder() + "\\Shows";
    // CreateDirectoryA makes one level only, so the work folder has to exist before
    // WriteShowDocuments creates Shows inside it. The result is ignored because the folder may
    // already be there.
    CreateDirectoryA(m_project->WorkFolder().c_str(), nullptr);
    if (!m_project->WriteShowDocuments(folder, &shows)) {
        if (error)
            *error = CafErrorInfo{&AFCAT_ENGINE_JOB, JOBERR_WORK_FOLDER, AF_SEVERITY_FAILED, nullptr, GetLastError(), 0};
        return 0;
    }
    void* made = nullptr;
    if (!CafObjectFactory::afCreateObject(CLSID_SlideShowProject, &made, error)) return 0;
    IafServiceObject* object = static_cast<IafServiceObject*>(made);
    void* face = nullptr;
    ISlideShowProject* p = object->afQuery(IID_ISlideShowProject, &face, error) ? static_cast<ISlideShowProject*>(face)
                                                                               : nullptr;
    bool ok = p != nullptr;
    // The first document the engine refuses ends the loop and skips the settings below.
    for (size_t i = 0; ok && i < shows.size(); ++i) ok = p->AddShow(shows[i].c_str(), error) != 0;
    if (ok) ok = p->SetDiscKind(m_project->Kind()) && p->SetTvSystem(m_project->Tv()) &&
                 p->SetName(m_project->Name().c_str());
    if (!ok) {
        // The caller receives the object only on success, so a half-filled one is freed here and
        // *project stays null.
        CafObjectFactory::afFreeObject(&made, nullptr);
        return 0;
    }
    *project = object;
    return 1;
}

BOOL CHostProjectObject::EstimateSizes(JOB_PROJECT_SIZES* sizes, int* seconds, CafErrorInfo* error) {
    IafServiceObject* project = nullptr;
    if (!GetEngineProject(&project, error)) return FALSE;
    void* face = nullptr;
    BOOL ok = project->afQuery(IID_ISlideShowProject, &face, error) &&
              static_cast<ISlideShowProject*>(face)->EstimateSizes(sizes, seconds, error);
    CafObjectFactory::afFreeObject((void**)&project, nullptr);
    return ok;
}
