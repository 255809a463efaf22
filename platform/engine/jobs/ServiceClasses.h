#pragma once
// The classes of this module: their ids, names and makers.

#include "JobCommon.h"

namespace jobs {

IafServiceObject* NewDiscJobService();
IafServiceObject* NewShowWriter();
IafServiceObject* NewMenuWriter();
IafServiceObject* NewProjectChecker();
IafServiceObject* NewSlideShowProject();
IafServiceObject* NewSpaceDump();
IafServiceObject* NewWorkSpaceCleaner();

struct ServiceClass {
    const GUID* id;
    const char* name;
    IafServiceObject* (*make)();
};
extern const ServiceClass kServiceClasses[];
extern const int kServiceClassCount;

// This module's instance (dialog templates).
HINSTANCE ModuleInstance();

}  // namespace jobs
