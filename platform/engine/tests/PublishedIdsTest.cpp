// A caller that knows the engine only by its published ids, in their
// registry text form, creates every class and reaches every interface it
// answers, each on the object that answers it.

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// Turns the braced text form into a GUID. The text has 38 characters, so 40 wide ones hold it with
// its terminator, which the length of -1 makes the conversion copy. A malformed id is reported
// with its text and the test goes on; ASSERT cannot be used in a function that returns a value.
GUID fromText(const char* text) {
    wchar_t wide[40] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 40);
    GUID id = {};
    EXPECT_EQ(NOERROR, CLSIDFromString(wide, &id)) << text;
    return id;
}

// Gives only the result of the query: the reference that a successful QueryInterface adds is
// released when face goes out of scope. Any interface pointer may be kept in a Ptr<IUnknown>,
// since every COM interface begins with the methods of IUnknown.
HRESULT queryText(IUnknown* object, const char* iid) {
    // A null object, as after a failed creation, turns into a failed expectation at the caller
    // instead of a crash.
    if (!object) return E_POINTER;
    Ptr<IUnknown> face;
    return object->QueryInterface(fromText(iid), (void**)face.out());
}

// The ids are spelled out here and not taken from the engine's constants. If a constant were
// changed, code built with it would still agree with itself, but this test would fail as a caller
// with the old id would.
TEST(PublishedIds, EveryClassIsMadeWithItsCreationInterface) {
    testkit::EngineWorld world;
    world.add(testkit::EngineWorld::cdWriter('F')).write();
    // Each row is a pair, not a class: an id comes back once for every interface it must be
    // created with. The class starting 9A2436EA stands in five rows, and the interface starting
    // 41AB6389 is expected of two different classes.
    const struct {
        const char* clsid;
        // Requested in the creation call itself, not queried for afterwards.
        const char* iid;
    } classes[] = {
        {"{4281B857-D41F-4165-B9E6-BE3DD5B24109}", "{CECA6271-427B-418C-8BEF-58CED295F308}"},
        {"{9A2436EA-F658-4AC2-8ACB-73072EDD59D1}", "{6F3BB75B-E60E-4778-8E95-D8532DAF930B}"},
        {"{039CD332-FB27-4F71-93D2-DB6610BB84D3}", "{65B9F72F-D50A-47F3-A27E-F58A49A4494A}"},
        {"{F0672315-67B5-4B0F-8ED4-7FFCF7BF09A9}", "{426FCBC3-2983-47B2-96E0-263DF4679EA4}"},
        {"{1AE1A301-659C-4A2E-84EA-2529A94DA67B}", "{4BA4AE6B-4A44-460A-9352-6C887F7CD9A6}"},
        {"{D960A3E9-FF13-46B3-8A8A-2F6F6F9D1FFD}", "{4E8EA779-1090-4188-9D35-F7CA3B05E841}"},
        {"{66F69E5E-B808-4C51-BD48-E9CC010942AD}", "{9957C4DD-1F21-4F47-8F0F-6702666DCAE1}"},
        {"{BD351036-74A1-4904-AB72-5625C8E9CB18}", "{D62E131E-F520-4A62-9CEC-BD191C2F4881}"},
        {"{8C68F8A3-0F03-4DAB-970E-4DDDD03ED6B0}", "{760011B4-703C-4182-A181-822D7309BB67}"},
        {"{65A0DB65-1C94-4A50-8395-957000E7A84B}", "{D21EAE61-BFB0-466C-A908-646AC6C5DE3F}"},
        {"{B4282392-EB00-4326-92E3-8CC0A02B9C8D}", "{3392B955-4CBD-4FA9-B09C-1A2CE9C0F8AC}"},
        {"{7E89A87F-D90B-493D-9A61-A79C720E7E96}", "{F8D7C6FD-AC0F-4471-B7E1-D669F75443FB}"},
        // The objects of the burn libraries.
        {"{374792AB-AE15-4C1A-A18B-D4158472C87C}", "{E809F300-5AEE-4D2D-AFA6-C9CD43E40F22}"},
        {"{039CD332-FB27-4F71-93D2-DB6610BB84D3}", "{C1766506-DBD2-41E2-9F20-1353DF254F7F}"},
        {"{1432C91F-AABF-4412-8314-0E8F06B02DF5}", "{D6F36358-27AE-4082-AA45-53C3DF6B95D3}"},
        {"{1432C91F-AABF-4412-8314-0E8F06B02DF5}", "{E92D3F98-9A84-4AC2-A953-14AC08C7EF99}"},
        {"{1432C91F-AABF-4412-8314-0E8F06B02DF5}", "{05815FA8-BA09-4DDB-9E8C-391CA1285D0C}"},
        {"{D68591D2-7499-4DE2-ACC8-00AA967D14C8}", "{84753ACE-0A11-4FF7-A15A-DED4C92BF4B7}"},
        {"{F59227A3-91C3-4492-9011-D0C233FA4E74}", "{AFE341FD-A1A9-43F7-B582-F74204E19F27}"},
        // The writers of the device-client class.
        {"{9A2436EA-F658-4AC2-8ACB-73072EDD59D1}", "{A08396E0-B4FB-481F-8E3E-E5568F26BA61}"},
        {"{9A2436EA-F658-4AC2-8ACB-73072EDD59D1}", "{ACFEA12B-C64B-417B-BD42-14327E903102}"},
        {"{9A2436EA-F658-4AC2-8ACB-73072EDD59D1}", "{074C70E7-2589-4495-AF90-B18C179D8139}"},
        {"{9A2436EA-F658-4AC2-8ACB-73072EDD59D1}", "{02552B61-7C44-4F74-B886-F1870C385CB6}"},
        // The picture-disc objects.
        {"{E69C308A-0582-4BFF-B3DA-697BB2BB5CDA}", "{1A48D528-09FA-4619-BBAF-F23257D7BA4D}"},
        {"{BB37EFA1-7BA6-437D-99AA-16E023451DE2}", "{419B092C-B966-492C-8F4A-5149178273D8}"},
        {"{94515F8C-8451-4067-9816-4166B3418F0B}", "{41AB6389-8DC4-46C0-9E32-B09E9C5C0A6C}"},
        {"{D19355DC-9045-4B3A-B321-1710330B5AB8}", "{41AB6389-8DC4-46C0-9E32-B09E9C5C0A6C}"},
        {"{09076121-9B82-463F-AB64-571692399646}", "{F05C28B4-66F8-42CA-B4C0-3D0DCEB06C32}"},
    };
    // Failures are only expected, not asserted, so one run names every pair that fails.
    for (const auto& c : classes) {
        // Declared inside the loop, so each object is released before the next one is made and no
        // row leans on an object of another.
        Ptr<IUnknown> object;
        // Succeeds only if the class is registered and the new object answers the interface, so
        // either fault shows here; the two ids in the message tell which row it was.
        EXPECT_EQ(S_OK, CoCreateInstance(fromText(c.clsid), nullptr, CLSCTX_ALL, fromText(c.iid),
                                         (void**)object.out()))
            << c.clsid << " " << c.iid;
    }
}

// Covers interfaces that callers reach from an object they already hold. The object matters as
// much as the id: each is queried on the device, client, image, folder or list where it is
// expected, and an answer from elsewhere would not count.
TEST(PublishedIds, EveryQueriedInterfaceIsAnsweredWhereCallersAskForIt) {
    testkit::EngineWorld world;
    world.add(testkit::EngineWorld::dvdWriter('E')).write();
    // A device that belongs to a drive of the world, so the world has to be written first.
    auto device = deviceFor('E');
    ASSERT_TRUE(device);
    for (const char* iid : {"{C68476C6-1FF1-4E89-B5DB-A5CD1829EFD1}", "{5A0E3E2D-DF9C-477B-8283-54F5BFF80438}",
                            "{16FAA3B2-4BB7-4F6B-BBE7-6931D58F41DF}", "{ACF7F608-7F1C-4C12-994B-15F5A51DF3D1}",
                            "{386EA308-F063-48A8-992C-DF40AAD4A946}", "{57BEAA7D-5B3F-4902-827C-BD46F0BB92DB}",
                            "{F3C3CAF0-6825-4540-83AE-9A593B4B341A}", "{4DEE70BD-561C-4077-BA59-505AA6BEDB41}",
                            "{3E4CF84B-6DEA-4F6B-AA4A-C6CC6AEDEE50}", "{272C27B4-6644-4E3F-ADAB-38D06FC673E2}",
                            "{52A2A06B-9EEE-4778-A1E9-89C80B6AC0BA}", "{D277B6ED-F137-4557-81A9-C81146B85B27}"})
        EXPECT_EQ(S_OK, queryText(device.get(), iid)) << "device " << iid;

    // This client is bound to a drive, unlike one fresh from CoCreateInstance. The first id below
    // is also the creation interface of a class in the table of the other test, so two kinds of
    // object must answer it.
    auto client = clientFor('E');
    for (const char* iid : {"{F8D7C6FD-AC0F-4471-B7E1-D669F75443FB}", "{DC899A78-E47B-4FB8-B230-E7BA2973B42F}"})
        EXPECT_EQ(S_OK, queryText(client.get(), iid)) << "bound client " << iid;

    // Queried right after creation, with no drive opened or bound; the disc image and the
    // formatter below are treated the same way.
    auto vr = create<IEngineVRControl>(CLSID_EngineVRControl, IID_IEngineVRControl);
    EXPECT_EQ(S_OK, queryText(vr.get(), "{4484B7EA-E085-4D5F-A204-C1DBBE995EFE}"));

    auto image = create<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage);
    EXPECT_EQ(S_OK, queryText(image.get(), "{E40EDB9A-F0FD-4A61-AC1C-BBFB1F72BFF7}"));
    auto formatter = create<IEngineDvdFormatter>(CLSID_EngineDvdFormatter, IID_IEngineDvdFormatter);
    EXPECT_EQ(S_OK, queryText(formatter.get(), "{DD1C99D4-4C2D-411F-BDC6-7301B575D520}"));

    auto layout = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    // A null argument binds the image to no recorder. It comes before GetRoot, and the folder
    // interface is then queried on the root, not on the image.
    ASSERT_EQ(S_OK, layout->Bind(nullptr));
    Ptr<ILayoutFolder> root;
    ASSERT_EQ(S_OK, layout->GetRoot(root.out()));
    EXPECT_EQ(S_OK, queryText(root.get(), "{F1923072-7ADD-4E96-9FEB-21C6433348B1}"));

    // The track list cannot be made by a class id here; it is handed out by the device-client
    // class through its holder interface, without binding a drive.
    auto holder = create<IEngineTrackListHolder>(CLSID_EngineDeviceClient, IID_IEngineTrackListHolder);
    Ptr<IUnknown> list;
    // Asserted, because without a list the query below would only report E_POINTER and hide the
    // real cause.
    ASSERT_EQ(S_OK, holder->GetTrackList(list.out()));
    EXPECT_EQ(S_OK, queryText(list.get(), "{F2B9A4AB-45D2-4A3A-83E7-22F72007C414}"));
}

}  // namespace
}  // namespace enginetest
