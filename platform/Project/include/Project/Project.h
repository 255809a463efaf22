#pragma once
// Project.dll: the DVD wizard's projects (CEzProject), their file format
// and the handler that creates, opens and saves them (CPrjHandler).

#include "Project/CEzProject.h"
#include "Project/CPrjHandler.h"
#include "Project/ProjectNames.h"
