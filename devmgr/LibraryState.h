#pragma once
// The library's one manager object, shared by its exports.

#include "DeviceManager.h"

extern CDeviceManager g_deviceManager;
