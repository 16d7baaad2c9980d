// Calls to the host activity's static methods. A method the host lacks is skipped.
#pragma once

inline constexpr const char* kHostClass = "com/vendrik/mellowtusk/Mellowtusk";
inline constexpr const char* kHostSignature = "()Lcom/vendrik/mellowtusk/Mellowtusk;";
// Returns whether the call was made.
bool callHost(const char* method);
// Hands the host the ad unit identifier (a build setting).
void openAdUnit();
