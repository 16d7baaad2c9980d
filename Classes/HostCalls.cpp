/*
 * Calls argument-free host methods by name and passes the ad unit identifier to the platform's
 * openURL.
 */
#include "HostCalls.h"

#include "sprig/Platform.h"

#ifndef MT_AD_UNIT_ID
#define MT_AD_UNIT_ID "ca-app-pub-0000000000000000/0000000000"
#endif

bool callHost(const char* method) { return sprig::callHostStatic(kHostClass, method, kHostSignature); }

void openAdUnit() { sprig::Platform::instance().openURL(MT_AD_UNIT_ID); }
