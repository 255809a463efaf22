#pragma once
// Resource ids of TraceLog.dll.

#define IDS_PROJNAME 104
#define IDR_TXXLOGCOBJ 101
