#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kal {

// Diagnostic lines. They carry no behaviour: the game never reads them back.
// A long party writes a few lines a turn, so only the latest lines are kept, and the
// first errors beside them: the first error is the one worth reading, however late
// someone looks.
class Console {
public:
    static constexpr size_t kKeepLines = 1000;
    static constexpr size_t kKeepErrors = 100;

    void log(const std::string& line) {
        ++total_;
        if (line.rfind("ERROR: ", 0) == 0) {
            ++errorTotal_;
            if (errors_.size() < kKeepErrors) errors_.push_back(line);
        }
        lines_.push_back(line);
        if (lines_.size() > kKeepLines) lines_.pop_front();
        if (echo_) echo_(line);
    }
    void error(const std::string& line) { log("ERROR: " + line); }
    // The latest lines, oldest first.
    const std::deque<std::string>& lines() const { return lines_; }
    // The first errors, even those that have left `lines`.
    const std::vector<std::string>& errors() const { return errors_; }
    size_t total() const { return total_; }
    size_t errorTotal() const { return errorTotal_; }
    void setEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

private:
    std::deque<std::string> lines_;
    std::vector<std::string> errors_;
    size_t total_ = 0, errorTotal_ = 0;
    std::function<void(const std::string&)> echo_;
};

}  // namespace kal
