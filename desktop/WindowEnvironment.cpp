#include "WindowEnvironment.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// An address a client reaches over a local socket only: every one of its ';'-separated entries a
// "unix:" transport naming a path, an abstract socket or the runtime folder's bus. Anything else
// can start a program ("autolaunch:", "unixexec:", "launchd:") or open an internet socket
// ("tcp:", "nonce-tcp:"), and the bus library tries the entries in turn.
bool localBusAddress(std::string_view address) {
    if (address.empty()) return false;
    size_t start = 0;
    while (start <= address.size()) {
        const size_t end = std::min(address.find(';', start), address.size());
        const std::string_view entry = address.substr(start, end - start);
        if (!entry.empty()) {
            if (!entry.starts_with("unix:")) return false;
            const std::string_view keys = entry.substr(5);
            bool names = false;
            size_t k = 0;
            while (k <= keys.size()) {
                const size_t comma = std::min(keys.find(',', k), keys.size());
                const std::string_view pair = keys.substr(k, comma - k);
                names = names || pair.starts_with("path=") || pair.starts_with("abstract=") ||
                        pair == "runtime=yes";
                k = comma + 1;
            }
            if (!names) return false;
        }
        start = end + 1;
    }
    return true;
}

// A sound-server list ("PULSE_SERVER") of local sockets only: each space-separated entry a
// "unix:" path or an absolute path, after an optional "{machine}" prefix. A bare name or a
// "tcp:" / "tcp6:" entry is a server over the network.
bool localSoundServers(std::string_view list) {
    size_t start = 0;
    bool any = false;
    while (start < list.size()) {
        const size_t end = std::min(list.find(' ', start), list.size());
        std::string_view entry = list.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        if (entry.front() == '{') {
            const size_t close = entry.find('}');
            if (close == std::string_view::npos) return false;
            entry.remove_prefix(close + 1);
        }
        if (!entry.starts_with("unix:/") && !entry.starts_with("/")) return false;
        any = true;
    }
    return any;
}

// A value as a bus address holds it: bytes outside the few that stand for themselves %-escaped.
std::string escapedValue(std::string_view v) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : v) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

void prepareWindowEnvironment() {
    // The windowing library talks to the session bus (input methods, the screen saver). With no
    // bus address in the environment, the bus library looks for the user's bus socket and, when
    // there is none, starts a bus daemon through dbus-launch: a program of its own, left running
    // after the game. An inherited address may ask for the same ("autolaunch:") or for a
    // connection over the network ("tcp:host=...,port=..."). Only a local socket is kept; any
    // other address is replaced by the standard socket, which keeps the first step and drops the
    // rest: a missing socket only fails to connect, and the library carries on without a bus.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !localBusAddress(bus)) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const std::string dir =
            runtime && *runtime == '/' ? runtime : "/run/user/" + std::to_string(::getuid());
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + escapedValue(dir + "/bus")).c_str(), 1);
    }
    // The system bus, where anything asks for it, is the system's own socket.
    const char* system = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (system && !localBusAddress(system)) ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // The input-method bus is reached through the same library: an address that is not a local
    // socket goes, and the input method's own configuration file is read instead.
    const char* ime = std::getenv("IBUS_ADDRESS");
    if (ime && !localBusAddress(ime)) ::unsetenv("IBUS_ADDRESS");
    // The sound library's client connects to the server named here, over the network if it says
    // so; without it, to the user's own local server.
    const char* sound = std::getenv("PULSE_SERVER");
    if (sound && !localSoundServers(sound)) ::unsetenv("PULSE_SERVER");
}
