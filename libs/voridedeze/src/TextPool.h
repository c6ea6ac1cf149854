// Texts made during a run (CON2STR, STRCAT). Strings are reused across runs
// and keep stable addresses until the next run.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vdz {

class TextPool {
public:
    void reset() { used_ = 0; }
    const char *make(const char *data, size_t length)
    {
        if (used_ == texts_.size())
            texts_.push_back(std::make_unique<std::string>());
        std::string &s = *texts_[used_++];
        s.assign(data, length);
        return s.c_str();
    }

private:
    std::vector<std::unique_ptr<std::string>> texts_;
    size_t used_ = 0;
};

}  // namespace vdz
