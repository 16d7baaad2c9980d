// The game's command line, as a launcher, a test or a person types it: NUL-separated bytes
// become argv. Any argv must parse into usable options or fail with a message.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "sprig/Harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"mellowtusk"};
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(char(data[i]));
        }
    }
    if (!cur.empty()) args.push_back(cur);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    sprig::Options opt;
    std::string error;
    if (!sprig::parseCommandLine(int(args.size()), argv.data(), opt, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    if (opt.help) return 0;
    FUZZ_CHECK(opt.language.size() == 2);
    FUZZ_CHECK(opt.windowWidth > 0 && opt.windowHeight > 0);
    return 0;
}
