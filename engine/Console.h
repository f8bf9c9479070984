#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kal {

// Diagnostic lines. They carry no behaviour: the game never reads them back.
class Console {
public:
    void log(const std::string& line) {
        lines_.push_back(line);
        if (echo_) echo_(line);
    }
    void error(const std::string& line) { log("ERROR: " + line); }
    const std::vector<std::string>& lines() const { return lines_; }
    void setEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> echo_;
};

}  // namespace kal
