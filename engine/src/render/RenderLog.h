// One place where the render module reports recoverable trouble ("RENDER: ..."), so the line can be
// routed into the event log later without touching every caller.
#pragma once

namespace sprig {

// printf-style; writes one line tagged "RENDER:". Callers report a given fault once, then degrade.
void renderLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sprig
