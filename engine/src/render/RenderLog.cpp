/*
 * Formats a message into a stack buffer, cutting it at 511 characters, and logs it.
 */
#include "render/RenderLog.h"

#include <cstdarg>
#include <cstdio>

#include "sprig/Log.h"

namespace sprig {

void renderLog(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logLine("RENDER: %s", buf);
}

}  // namespace sprig
