// The request layouts are checked where they are declared; this program
// compiles them for the target so a packing change fails the build.
#include "Requests.h"
