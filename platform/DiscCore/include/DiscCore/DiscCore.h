#pragma once
// DiscCore.dll: the disc model of the video editor's projects: discs and
// disc sets, titles (video 3000, slide show 4001, first play 4003),
// chapters and their menu texts, and the sizes a burn needs.

#include "DiscCore/CChapter.h"
#include "DiscCore/CDisc.h"
#include "DiscCore/CDiscComposite.h"
#include "DiscCore/CExtTitleInfo.h"
#include "DiscCore/CFirstPlayTitle.h"
#include "DiscCore/CImageSequenceChapter.h"
#include "DiscCore/CImageSequenceTitle.h"
#include "DiscCore/CTitle.h"
#include "DiscCore/CVideoTitle.h"
#include "DiscCore/DiscRates.h"
