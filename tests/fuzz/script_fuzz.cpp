// A touch script named with --script: it parses or names one bad line, and every command
// it gives stays within the limits a run relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<kal::ScriptCommand> commands;
    std::string error;
    if (kal::parseScript(text, "fuzz.txt", commands, error)) {
        for (const auto& c : commands)
            if (c.ms < 0 || c.ms > kal::kMaxScriptMs || c.touch < 0 || c.touch > kal::kMaxScriptTouch) std::abort();
    } else if (error.rfind("fuzz.txt:", 0) != 0 || error.find('\n') != std::string::npos || error.size() > 400) {
        std::abort();
    }
    return 0;
}
