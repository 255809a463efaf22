/*
 * Maps class ids to the functions that build their objects. A caller finds an entry with
 * findEngineClass, or walks the whole table from engineClasses, and calls the entry's create with
 * a world and the interface it wants. Entries use the make template where a plain constructor
 * taking the world is enough, and a maker function of their own otherwise. The table is constant,
 * so lookups share no changing state.
 */
#include "EngineClasses.h"

#include <engine/EngineInterfaces.h>
#include <engine/PictureDiscInterfaces.h>

#include <new>

#include "AudioDvdWriter.h"
#include "DeviceClient.h"
#include "DeviceManager.h"
#include "DiscImage.h"
#include "DiscPreparation.h"
#include "DiscReader.h"
#include "DiscServices.h"
#include "FileDeleter.h"
#include "MediaInfo.h"
#include "VRControl.h"
#include "hostapi/BurnDeviceCtrl.h"
#include "hostapi/BurnEngine.h"
#include "hostapi/DiscData.h"
#include "hostapi/LayerProbe.h"
#include "picturedisc/DataWriter.h"
#include "picturedisc/DvdBuilder.h"
#include "picturedisc/PictureProject.h"
#include "picturedisc/VcdBuilder.h"

namespace txengine {

namespace {

// Hands the new object's riid to ppv and drops the creation reference.
template <class T, class I>
HRESULT make(const std::shared_ptr<World>& world, REFIID riid, void** ppv) {
    // The nothrow form returns null when memory runs out, which becomes an HRESULT instead of an
    // exception crossing the COM boundary.
    T* obj = new (std::nothrow) T(world);
    if (!obj) return E_OUTOFMEMORY;
    HRESULT hr = static_cast<I*>(obj)->QueryInterface(riid, ppv);
    // On success the caller's reference keeps the object alive. When QueryInterface failed, this
    // release drops the last one, so obj must not be touched afterwards.
    static_cast<I*>(obj)->Release();
    return hr;
}

const EngineClass kClasses[] = {
    {&CLSID_EngineDeviceManager, "Recording engine device manager", make<DeviceManager, IEngineDeviceManager>},
    {&CLSID_EngineDeviceClient, "Recording engine device client", MakeDeviceClientObject},
    {&CLSID_EngineMediaInfo, "Recording engine media information", make<MediaInfo, IEngineMediaInfo>},
    {&CLSID_EngineVRControl, "Recording engine VR control", make<VRControl, IEngineVRControl>},
    {&CLSID_EngineDiscContent, "Recording engine disc content", make<DiscContent, IEngineDiscContent>},
    {&CLSID_EngineDiscAnalysis, "Recording engine disc analysis", make<DiscAnalysis, IEngineDiscAnalysis>},
    {&CLSID_EngineDvdFormatter, "Recording engine DVD formatter", make<DvdFormatter, IEngineDvdFormatter>},
    {&CLSID_EngineDiscScan, "Recording engine disc scan", make<DiscScan, IEngineDiscScan>},
    {&CLSID_EngineDeviceDiscImage, "Recording engine recorder-bound disc image", make<DeviceDiscImage, IDeviceDiscImage>},
    {&CLSID_EngineFileDiscImage, "Recording engine disc image", make<FileDiscImage, IFileDiscImage>},
    {&CLSID_EngineDiscPreparation, "Recording engine disc preparation", make<DiscPreparation, IEngineDiscPreparation>},
    {&CLSID_EngineDiscReader, "Recording engine disc reader", make<DiscReader, IEngineDiscReader>},
    {&CLSID_EngineFileDeleter, "Recording engine file deleter", make<FileDeleter, IEngineRecorderClient>},
    {&CLSID_EngineLayerProbe, "Recording engine dual-layer probe", make<LayerProbe, IEngineLayerProbe>},
    {&CLSID_BurnDeviceCtrl, "Recording engine device controller", make<BurnDeviceCtrl, IBurnDeviceCtrl>},
    {&CLSID_BurnEngine, "Recording engine status", make<BurnEngine, IBurnEngineStatus>},
    {&CLSID_BurnDiscData, "Recording engine disc data", make<DiscData, IBurnDiscData>},
    {&CLSID_PictureDiscProject, "Recording engine picture-disc project", MakePictureProject},
    {&CLSID_PictureDvdBuilder, "Recording engine picture DVD builder", make<DvdBuilder, IPictureDvdBuilder>},
    {&CLSID_PictureVcdBuilder, "Recording engine picture Video CD builder", MakeVcdBuilder},
    {&CLSID_PictureSvcdBuilder, "Recording engine picture Super Video CD builder", MakeSvcdBuilder},
    {&CLSID_PcDiscDataWriter, "Recording engine PC-disc data writer", make<DataWriter, IPcDiscDataWriter>},
};

}  // namespace

// count must not be null. The array stays owned here and must not be freed.
const EngineClass* engineClasses(int* count) {
    *count = (int)(sizeof kClasses / sizeof kClasses[0]);
    return kClasses;
}

// Returns nullptr for a class id that is not in the table.
const EngineClass* findEngineClass(REFCLSID clsid) {
    for (const auto& c : kClasses)
        if (IsEqualCLSID(*c.clsid, clsid)) return &c;
    return nullptr;
}

}  // namespace txengine
