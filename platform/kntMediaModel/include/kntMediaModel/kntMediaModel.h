#pragma once
// kntMediaModel.dll: the titles of the authoring program's disc model over
// MediaCore's media objects and clips: video titles (of files, of the
// host's project, recordings), image sequences and slide shows of the
// slide-show service, their chapters, scenes, segments and menu texts.

#include "kntMediaModel/CExtTitleInfo.h"
#include "kntMediaModel/CExtensionInfo.h"
#include "kntMediaModel/CGenericTitle.h"
#include "kntMediaModel/CImageSequenceTitleZQ.h"
#include "kntMediaModel/CTitleChapter.h"
#include "kntMediaModel/MediaModelKinds.h"
