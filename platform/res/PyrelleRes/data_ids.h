// Ids of the texts of the data-disc road: the disc checks before a write,
// the copy and image workers and the source check.
#pragma once

#define IDS_NEXT_DISC            20054
#define IDS_ERASE_FULL_FIRST     21010
#define IDS_ERASE_FIRST          21011
#define IDS_UDF_ON_WRITE_ONCE    21025
#define IDS_ERASE_HOW            21028
#define IDS_DL_CLOSE             21062
#define IDS_DL_CLOSE_OR_OPEN     21063
#define IDS_IMAGE_NO_ROOM        61255
#define IDS_LAYOUT_TOO_LARGE     61256
#define IDS_SOURCE_MISSING       61259
#define IDS_SOURCE_TOO_LARGE     61260
#define IDS_SOURCE_UNREADABLE    61269
#define IDS_SOURCE_LOG           61271
#define IDS_IMAGE_OVER_LIMIT     61658
