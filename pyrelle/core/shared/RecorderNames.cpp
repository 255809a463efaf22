/*
 * Drops a leading "<"; the strlen(name) bytes moved include the terminating zero.
 */
#include "RecorderNames.h"

#include <cstring>

void gfnShowRecorderName(char* name) {
    if (name && name[0] == '<') memmove(name, name + 1, strlen(name));
}
