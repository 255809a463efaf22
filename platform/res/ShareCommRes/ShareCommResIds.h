#pragma once
// ShareCommRes.dll: the folder browser's dialog.

#define IDD_BROWSE_FOLDER 1000
#define IDC_BROWSE_TREE 1001
#define IDC_BROWSE_PATH 1002
#define IDC_BROWSE_PROMPT 1003
