// The two recorder questions an older host asks by their decorated names
// (aliases in SNVWVCD.def): there is never a rewritable recorder to report,
// and the host's list of names is left as it is.

#include <afx/Afx.h>

extern "C" int SnvIsCDRWAvailable(int) { return 0; }

extern "C" void SnvGetCDRWNameArray(CStringArray&) {}
