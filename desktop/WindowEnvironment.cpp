#include "WindowEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

void prepareWindowEnvironment() {
    // The windowing library talks to the session bus (input methods, the screen saver). With no
    // bus address in the environment, the bus library looks for the user's bus socket and, when
    // there is none, starts a bus daemon through dbus-launch: a program of its own, left running
    // after the game. Naming the standard socket keeps the first step and drops the second: a
    // missing socket only fails to connect, and the library carries on without a bus.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus && *bus) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime && *runtime ? runtime : "/run/user/" + std::to_string(::getuid());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir + "/bus").c_str(), 1);
}
