// Pyrelle's one application object.
#include "KVSApp.h"

CKVSApp theApp;
