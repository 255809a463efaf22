#pragma once
// kntDiscModel.dll: the authoring program's disc model: the disc, its first
// play, its menus and sizes, the project and its file (FORMAT.md), over the
// titles of kntMediaModel.

#include "kntDiscModel/CDisc.h"
#include "kntDiscModel/CDiscGlobalMiscFunc.h"
#include "kntDiscModel/CFirstPlayTitle.h"
#include "kntDiscModel/CKTRProject.h"
#include "kntDiscModel/IKTRProject.h"
#include "kntMediaModel/kntMediaModel.h"
