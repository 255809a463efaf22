#pragma once
// The picture disc's Video CD and Super Video CD builders: the project's
// tracks as the disc's titles (a video file re-multiplexed, still pictures
// as the disc's stills, each for its duration over the sound), the clip
// played first, the hook's files in the first track's file system, written
// as an image of Mode 2 tracks.

#include <engine/PictureDiscInterfaces.h>

#include <memory>

#include "../ComBase.h"
#include "../World.h"

namespace txengine {

class VcdBuilder : public ObjectBase, public IPictureVcdBuilder {
public:
    VcdBuilder(std::shared_ptr<World> world, bool superVideoCd) : m_world(std::move(world)), m_svcd(superVideoCd) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Build(IPictureContentCenter* center, IPictureDiscCallBack* callback, DWORD flags,
                                    const char* volumeLabel, const char* imagePath, IExtraContentHook* hook,
                                    int checkSources, int, int) override;

private:
    std::shared_ptr<World> m_world;
    bool m_svcd;
};

HRESULT MakeVcdBuilder(const std::shared_ptr<World>& world, REFIID riid, void** ppv);
HRESULT MakeSvcdBuilder(const std::shared_ptr<World>& world, REFIID riid, void** ppv);

}  // namespace txengine
