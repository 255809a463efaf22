#pragma once
// The picture disc's DVD builder: the project's tracks as the titles of a
// DVD-Video (a video file re-multiplexed, still pictures each held for its
// duration over the sound), the clip played first, written into the
// caller's DVD folder and, with the hook's files, into an image.

#include <engine/PictureDiscInterfaces.h>

#include <memory>

#include "../ComBase.h"
#include "../World.h"

namespace txengine {

class DvdBuilder : public ObjectBase, public IPictureDvdBuilder {
public:
    explicit DvdBuilder(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Build(IPictureContentCenter* center, IPictureDiscCallBack* callback, DWORD flags,
                                    const char* volumeLabel, const char* dvdFolder, const char* imagePath,
                                    IExtraContentHook* hook, int checkSources, int, int) override;

private:
    std::shared_ptr<World> m_world;
};

}  // namespace txengine
