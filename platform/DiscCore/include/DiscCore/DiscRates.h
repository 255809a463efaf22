#pragma once
// The rates the size estimates count, shared by the disc models (MediaCore).
#include "MediaCore/DiscRates.h"
