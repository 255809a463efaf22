/*
 * Asks the engine for its buffer and refuses it when it is null or too small.
 */
#include "CommandBuffer.h"

#include <engine/EngineInterfaces.h>

BYTE* CommandBufferFor(IEngineDeviceControl* control, int needed) {
    int size = 0;
    BYTE* buffer = control ? control->GetBuffer(&size) : nullptr;
    return buffer && size >= needed ? buffer : nullptr;
}
