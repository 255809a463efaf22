// Replikon's one application object.
#include "ReplikonApp.h"

CReplikonApp theApp;
