#pragma once
// Names the wizard's projects keep in the registry and in their files; they
// stay as they are, since saved files and settings rely on them.

// Under HKEY_CURRENT_USER: the wizard's key, the folder of the last project
// and the recent-project list (values 0 to 9, newest first).
#define REG_KEY_PRJ_ROOT "Software\\Talix Systems\\DVD Wizard"
#define REG_VALUE_PRJ_FOLDER "LastProjectFolder"
#define REG_KEY_PREOPEN_PRJ "Software\\Talix Systems\\DVD Wizard\\Recent Projects"
#define REG_VALUE_PREOPEN_PRJ "Project%d"
#define PRJ_RECENT_COUNT 10

// Project files.
#define PRJ_FILE_EXTENSION ".dwz"
#define PRJ_FILE_FILTER "DVD wizard projects (*.dwz)|*.dwz|All files (*.*)|*.*||"
// The first line of every project file, and the version this library
// writes (it reads every version up to it).
#define PRJ_FILE_SIGNATURE "[Talix DVD Wizard Project]"
#define PRJ_FILE_VERSION 1
// The program a project belongs to: this host's projects carry this name.
#define PRJ_OWNER_WIZARD "DVD Wizard"
