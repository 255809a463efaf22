// Ids of the texts of the layout explorer: adding files and folders,
// moving, copying, pasting, renaming and new folders.
#pragma once

#define IDS_EXPL_FILTER_REFUSED     61223
#define IDS_EXPL_NAME_CLASH         61224
#define IDS_EXPL_NAME_REFUSED       61229
#define IDS_EXPL_RENAME_FAILED      61230
#define IDS_EXPL_PATH_MISSING       61236
#define IDS_EXPL_DRIVE_ROOT         61243
#define IDS_EXPL_NEW_FOLDER         61244
#define IDS_EXPL_ITEM_GONE          61249
#define IDS_EXPL_INSIDE_INCOMING    61250
#define IDS_EXPL_INTO_ITSELF        61251
#define IDS_EXPL_LEADING_DOT        61253
#define IDS_EXPL_FILE_TOO_LARGE     61258
#define IDS_EXPL_SKIP_FOLDER        61272
#define IDS_EXPL_EMPTY_NAME         21003
#define IDS_EXPL_BAD_CHARACTER      21004
#define IDS_EXPL_DROP_SAME_FOLDER   21007
#define IDS_EXPL_DROP_INSIDE        21008
#define IDS_EXPL_DROP_FAILED        21009
#define IDS_EXPL_PASTE_FAILED       21014
#define IDS_EXPL_PASTE_INSIDE       21015
#define IDS_EXPL_PASTE_SAME_FOLDER  21016

