#pragma once
// TaskCore.dll: the task framework of the wizard host.  A host implements
// CuTaskManager and drives a task library's CuPageTask; the task's pages
// (CuTaskOptionPage) come from page libraries in the host's folder.

#include "TaskCore/CTaskPageCmd.h"
#include "TaskCore/CuPageTask.h"
#include "TaskCore/CuTaskManager.h"
#include "TaskCore/CuTaskOptionPage.h"
