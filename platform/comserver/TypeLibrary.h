#pragma once
// The type library a COM server carries as its resource "TYPELIB" 1:
// registration, removal and the type information of its interfaces.

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace comserver {

// Registers the type library of the module at modulePath (HKCR\TypeLib and
// the Interface keys of its dual and automation interfaces).
HRESULT registerTypeLib(const std::string& modulePath);
// Removes that registration.
HRESULT unregisterTypeLib(const std::string& modulePath);
// Type information for one id (interface or class) of the module's library.
HRESULT loadTypeInfo(const std::string& modulePath, REFGUID id, ITypeInfo** info);

}  // namespace comserver
