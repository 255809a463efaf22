#pragma once
// A caller that knows the engine only as the burn libraries do: class and
// interface ids in their registry text form, and vtable slots by number
// (slots 0 to 2 are IUnknown's).

#include <windows.h>
#include <objbase.h>

#include "EngineTestSupport.h"

namespace enginetest {

inline GUID guidOf(const char* text) {
    wchar_t wide[40] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 40);
    GUID id = {};
    EXPECT_EQ(NOERROR, CLSIDFromString(wide, &id)) << text;
    return id;
}

// An object of class clsid asked for interface iid, in process.
inline Ptr<IUnknown> makeObject(const char* clsid, const char* iid) {
    Ptr<IUnknown> object;
    EXPECT_EQ(S_OK, CoCreateInstance(guidOf(clsid), nullptr, CLSCTX_INPROC_SERVER, guidOf(iid), (void**)object.out()))
        << clsid << " " << iid;
    return object;
}

// The object's interface iid, or an empty pointer.
inline Ptr<IUnknown> faceOf(IUnknown* object, const char* iid) {
    Ptr<IUnknown> face;
    if (object) object->QueryInterface(guidOf(iid), (void**)face.out());
    return face;
}

// Calls the entry at slot of face with args.
template <class R, class... A>
R slot(IUnknown* face, int number, A... args) {
    using Entry = R(STDMETHODCALLTYPE*)(IUnknown*, A...);
    Entry* table = *reinterpret_cast<Entry**>(face);
    return table[number](face, args...);
}

// The ids the burn libraries name.
constexpr char kLayerProbeClass[] = "{374792AB-AE15-4C1A-A18B-D4158472C87C}";
constexpr char kLayerProbe[] = "{E809F300-5AEE-4D2D-AFA6-C9CD43E40F22}";
constexpr char kDiscInfo[] = "{E92D3F98-9A84-4AC2-A953-14AC08C7EF99}";
constexpr char kBusy[] = "{05815FA8-BA09-4DDB-9E8C-391CA1285D0C}";
constexpr char kEngineStatus[] = "{84753ACE-0A11-4FF7-A15A-DED4C92BF4B7}";
constexpr char kMediaInfoClass[] = "{039CD332-FB27-4F71-93D2-DB6610BB84D3}";
constexpr char kMediaInfo[] = "{65B9F72F-D50A-47F3-A27E-F58A49A4494A}";
constexpr char kMenuSpace[] = "{C1766506-DBD2-41E2-9F20-1353DF254F7F}";
constexpr char kCleanUpClass[] = "{7E89A87F-D90B-493D-9A61-A79C720E7E96}";
constexpr char kCleanUp[] = "{F8D7C6FD-AC0F-4471-B7E1-D669F75443FB}";
// The engine's own ids for the objects the burn libraries hold.
constexpr char kDeviceCtrlClass[] = "{1432C91F-AABF-4412-8314-0E8F06B02DF5}";
constexpr char kDeviceCtrl[] = "{D6F36358-27AE-4082-AA45-53C3DF6B95D3}";
constexpr char kEngineClass[] = "{D68591D2-7499-4DE2-ACC8-00AA967D14C8}";
constexpr char kDiscDataClass[] = "{F59227A3-91C3-4492-9011-D0C233FA4E74}";
constexpr char kDiscData[] = "{AFE341FD-A1A9-43F7-B582-F74204E19F27}";

}  // namespace enginetest
