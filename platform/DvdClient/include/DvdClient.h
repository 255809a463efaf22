#pragma once
// DvdClient.dll: the object factory of the slide-show authoring program.
// It makes service objects by class id and frees them.
//
// A service object is not a COM object: slot 0 of its table is the
// interface query (interface id, &out, error information or NULL), which
// returns a byte, non-zero on success; an interface obtained from it has
// operations of its own from slot 0 on and lives as long as the object.
// Slot 1 destroys the object and is the factory's alone: callers free a
// service object with afFreeObject.
//
// Where a class comes from: the registry key HKEY_CLASSES_ROOT\CLSID\{id}
// with a subkey "DvdClientService" names the module in its InProcServer32
// value (a full path); the module exports afProvideObject.  The factory
// loads such a module once, by that path, and keeps it.

#include <windows.h>

#include <ErrorReport.h>

#ifdef DVDCLIENT_BUILD
#define DVDCLIENT_API __declspec(dllexport)
#else
#define DVDCLIENT_API __declspec(dllimport)
#endif

// The first two slots of every service object.
struct IafServiceObject {
    virtual BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) = 0;  // 0
    virtual void STDMETHODCALLTYPE afDestroy() = 0;                                          // 1
};

// A provider module's export: makes an object of a class it registered;
// FALSE (error filled when given) when it cannot.
typedef BOOL(WINAPI* AF_PROVIDE_OBJECT)(const GUID* clsid, IafServiceObject** object, CafErrorInfo* error);
#define AF_PROVIDE_OBJECT_NAME "afProvideObject"
#define AF_SERVICE_KEY "DvdClientService"

// The factory's failures, in this category, with the class id (create) as
// the detail identifier.
// {0B51D469-CDEE-402D-83FA-650A32A4574C}
static const GUID AFCAT_DVDCLIENT = {0x0B51D469, 0xCDEE, 0x402D, {0x83, 0xFA, 0x65, 0x0A, 0x32, 0xA4, 0x57, 0x4C}};
#define AF_E_NO_OBJECT_POINTER 1   // no place for the object was given
#define AF_E_CLASS_UNKNOWN 2       // no service class registered under that id
#define AF_E_MODULE_REFUSED 3      // the module's path is not a full path, or it does not load
#define AF_E_NOT_A_PROVIDER 4      // the module has no afProvideObject
#define AF_E_CREATE_FAILED 5       // the module could not make the object (its own error, when it gave one)
#define AF_E_UNKNOWN_OBJECT 6      // afFreeObject: not an object of this factory, or freed already

class DVDCLIENT_API CafObjectFactory {
public:
    // Makes an object of the class; *object receives it.  TRUE only with an
    // object; on failure *object is NULL and error (when given) is filled
    // with severity AF_SEVERITY_FAILED.
    static BOOL afCreateObject(const GUID& clsid, void** object, CafErrorInfo* error);
    // Frees an object this factory made and sets *object to NULL.  An
    // object it does not know (NULL, freed already, made elsewhere) is not
    // touched: FALSE with AF_E_UNKNOWN_OBJECT.
    static BOOL afFreeObject(void** object, CafErrorInfo* error);
    // The number of objects made and not yet freed (for leak checks).
    static int afLiveObjectCount();
};
