// The creatable class as a client sees it: its interfaces, late binding
// through the type library, aggregation and the module's unload answer.

#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include "LogClient.h"
#include "testkit/TempDir.h"

using tracelog_test::Ref;

namespace {

// GetModuleHandleA adds no reference to the DLL, so asking does not itself keep it loaded.
// E_UNEXPECTED marks a DLL that is not loaded or lacks the export, apart from the S_OK and S_FALSE
// answers under test.
HRESULT canUnloadNow() {
    HMODULE dll = GetModuleHandleA("TraceLog.dll");
    if (!dll) return E_UNEXPECTED;
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        GetProcAddress(dll, "DllCanUnloadNow"));
    return canUnload ? canUnload() : E_UNEXPECTED;
}

TEST(ClassTest, AnswersItsInterfacesInOneObject) {
    Ref<IUnknown> unknown;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_TXXLogCObj, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IUnknown, unknown.outVoid()));
    Ref<IUnknown> dual, dispatch, f1, f2, f3, none, self;
    EXPECT_EQ(S_OK, unknown->QueryInterface(IID_ITXXLogCObj, dual.outVoid()));
    EXPECT_EQ(S_OK, unknown->QueryInterface(IID_IDispatch, dispatch.outVoid()));
    // One pointer serves both ids, because the dual interface derives from IDispatch and adds
    // nothing to it.
    EXPECT_EQ(dual.get(), dispatch.get());
    EXPECT_EQ(S_OK, unknown->QueryInterface(IID_ILogFactory, f1.outVoid()));
    EXPECT_EQ(S_OK, unknown->QueryInterface(IID_ILogFactory2, f2.outVoid()));
    EXPECT_EQ(S_OK, unknown->QueryInterface(IID_ILogFactory3, f3.outVoid()));
    EXPECT_EQ(f1.get(), f2.get());
    EXPECT_EQ(f1.get(), f3.get());
    // ILogFile belongs to the logs the factory makes, not to the factory. Both refused queries
    // must leave the pointer null.
    EXPECT_EQ(E_NOINTERFACE, unknown->QueryInterface(IID_ILogFile, none.outVoid()));
    EXPECT_EQ(E_NOINTERFACE, unknown->QueryInterface(IID_IClassFactory, none.outVoid()));
    EXPECT_EQ(nullptr, none.get());
    // Every interface leads back to the same identity.
    EXPECT_EQ(S_OK, f3->QueryInterface(IID_IUnknown, self.outVoid()));
    EXPECT_EQ(unknown.get(), self.get());
    EXPECT_EQ(S_OK, dual->QueryInterface(IID_IUnknown, self.outVoid()));
    EXPECT_EQ(unknown.get(), self.get());
}

TEST(ClassTest, IDispatchIsServedByTheTypeLibrary) {
    Ref<IDispatch> dispatch;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_TXXLogCObj, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDispatch, dispatch.outVoid()));
    UINT count = 0;
    EXPECT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    Ref<ITypeInfo> info;
    ASSERT_EQ(S_OK, dispatch->GetTypeInfo(0, 0, info.out()));
    BSTR name = nullptr;
    ASSERT_EQ(S_OK, info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr));
    EXPECT_STREQ(L"ITXXLogCObj", name);
    SysFreeString(name);
    // The single type description has index 0, so 1 is already out of range.
    EXPECT_EQ(DISP_E_BADINDEX, dispatch->GetTypeInfo(1, 0, info.out()));

    // The interface has no methods of its own; a name it lacks is unknown.
    wchar_t missing[] = L"WriteLine";
    // GetIDsOfNames takes pointers to writable strings, hence the local array instead of a
    // literal.
    LPOLESTR names[] = {missing};
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
              dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr));
    // The interface id argument of Invoke is reserved and must be IID_NULL. Another id is reported
    // as such, although member 1 does not exist either.
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE,
              dispatch->Invoke(1, IID_IDispatch, 0, DISPATCH_METHOD, &none, &result, nullptr,
                               nullptr));

    // Names the interface inherits resolve through stdole2's IDispatch.
    wchar_t addRef[] = L"AddRef";
    names[0] = addRef;
    EXPECT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    EXPECT_EQ(0x60000001, id);
}

// An outer object that aggregates the class and counts its own references.
class Outer : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        // The outer object answers IUnknown itself, which gives the aggregate a single identity.
        // Other ids go to the inner object, so inner must be set before such a query.
        if (IsEqualIID(iid, IID_IUnknown)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(iid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Nothing is deleted at zero, because the object lives on the test's stack; the initial count
    // of 1 stands for that owner.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    // The inner object's own IUnknown, whose references are counted apart from the outer's. The
    // test owns it and releases it by hand.
    IUnknown* inner = nullptr;
    LONG refs = 1;
};

TEST(ClassTest, CanBeAggregated) {
    Outer outer;
    Ref<IUnknown> factoryOnly;
    // COM allows aggregation just when IUnknown is asked for, since the outer object needs the
    // inner's own IUnknown to control its lifetime.
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              CoCreateInstance(CLSID_TXXLogCObj, &outer, CLSCTX_INPROC_SERVER, IID_ILogFactory,
                               factoryOnly.outVoid()));
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_TXXLogCObj, &outer, CLSCTX_INPROC_SERVER,
                                     IID_IUnknown, reinterpret_cast<void**>(&outer.inner)));
    // The inner object keeps its outer pointer without counting it; a counted one would form a
    // cycle that keeps both alive.
    EXPECT_EQ(1, outer.refs);

    ILogFactory* factory = nullptr;
    ASSERT_EQ(S_OK, outer.inner->QueryInterface(IID_ILogFactory, reinterpret_cast<void**>(&factory)));
    // References and queries on the inner object's interfaces go to the outer.
    EXPECT_EQ(2, outer.refs);
    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), identity);
    // Each of the two pointers holds one reference on the outer object, so its count falls from 3
    // back to 1.
    identity->Release();
    factory->Release();
    EXPECT_EQ(1, outer.refs);

    IDispatch* dispatch = nullptr;
    // This time the query enters through the outer object, which passes it on to inner; the
    // reference still lands on the outer.
    ASSERT_EQ(S_OK, outer.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    EXPECT_EQ(2, outer.refs);
    dispatch->Release();
    // Zero shows that the interfaces handed out earlier left no reference on the inner object
    // itself.
    EXPECT_EQ(0u, outer.inner->Release());
}

// The S_OK answers need a module that nothing else holds, so an object left over from another test
// would make this one fail.
TEST(ClassTest, ObjectsAndServerLocksKeepTheModuleLoaded) {
    Ref<ILogFactory> factory;
    ASSERT_EQ(S_OK, tracelog_test::createFactory(factory));
    EXPECT_EQ(S_FALSE, canUnloadNow());

    // A log outlives its factory and still holds the module.
    testkit::TempDir dir;
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, factory->CreateFileLog(log.out(), dir.file("a.log").c_str(), FALSE, FALSE,
                                           FALSE, FALSE));
    factory.reset();
    EXPECT_EQ(S_FALSE, canUnloadNow());
    // Dropping the log removes the last hold on the module, so the answer changes to S_OK.
    log.reset();
    EXPECT_EQ(S_OK, canUnloadNow());

    Ref<IClassFactory> classObject;
    ASSERT_EQ(S_OK, CoGetClassObject(CLSID_TXXLogCObj, CLSCTX_INPROC_SERVER, nullptr,
                                     IID_IClassFactory, classObject.outVoid()));
    EXPECT_EQ(S_FALSE, canUnloadNow());
    EXPECT_EQ(S_OK, classObject->LockServer(TRUE));
    // The server lock outlives the class object that set it, and from here it alone keeps the
    // module loaded. A second class object is fetched to take the lock back.
    classObject.reset();
    EXPECT_EQ(S_FALSE, canUnloadNow());
    ASSERT_EQ(S_OK, CoGetClassObject(CLSID_TXXLogCObj, CLSCTX_INPROC_SERVER, nullptr,
                                     IID_IClassFactory, classObject.outVoid()));
    EXPECT_EQ(S_OK, classObject->LockServer(FALSE));
    classObject.reset();
    EXPECT_EQ(S_OK, canUnloadNow());

    // The module makes only its own class.
    auto getClassObject = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
        GetProcAddress(GetModuleHandleA("TraceLog.dll"), "DllGetClassObject"));
    ASSERT_NE(nullptr, getClassObject);
    // Starts as a non-null value to show that a refused request clears the out-pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClassObject(IID_ILogFactory, IID_IClassFactory, &object));
    EXPECT_EQ(nullptr, object);
}

}  // namespace
