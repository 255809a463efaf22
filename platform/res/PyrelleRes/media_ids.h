// Ids of the recorder, file-system, media and disc-scan texts.
#pragma once

// Media and disc-type names (shared with the disc copy program).
#define IDS_MEDIA_DVDRW        1036
#define IDS_MEDIA_DVDROM       1064
#define IDS_MEDIA_DVDR         1065
#define IDS_MEDIA_DVDRAM       1067
#define IDS_MEDIA_DVDPLUSR     1069
#define IDS_MEDIA_DVDPLUSRW    1071
#define IDS_MEDIA_CDROM        1079
#define IDS_MEDIA_CDR          1081
#define IDS_MEDIA_CDRW         1083

// The recorder list's entry for "no recorder".
#define IDS_NO_RECORDER        20007

// File systems.
#define IDS_FS_ISO9660         20008
#define IDS_FS_BRIDGE          20009
#define IDS_FS_UDF102          20010
#define IDS_FS_UDF150          20011
#define IDS_FS_UDF200          20012
#define IDS_FS_UDF201          20013

// Disc scan.
#define IDS_SCAN_NOT_WRITABLE_HERE 5256
#define IDS_NO_DISC_INFO       20072
#define IDS_SCAN_NOT_POSSIBLE  61650
