// The request layouts are checked where they are declared; this program
// compiles them for the target, beside the types they point to, so a
// packing or declaration change fails the build.
#include "afx/Afx.h"
#include "BusyDialog.h"
#include "ProgressSink.h"
#include "Requests.h"
