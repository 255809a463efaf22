#pragma once
// Media kind, media value and sizes of the disc in a recorder, as the disc
// copy application shows them.

#include <kvs/TxDevMgr.h>

class CDeviceManager;

HRESULT QueryMediaInfo(const CDeviceManager& manager, int index, DRIVE_MEDIA_INFO* info);
