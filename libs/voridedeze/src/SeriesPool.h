// Float buffers of one bar count, reused across runs of a context.
#pragma once

#include <memory>
#include <vector>

namespace vdz {

class SeriesPool {
public:
    // Makes every buffer hold at least `bars` floats; drops the buffers only
    // when the bar count grows beyond what they hold.
    void reserve(int bars);
    // Returns every buffer to the free list (start of a run).
    void releaseAll();
    int acquire();
    void release(int index);
    float *data(int index) { return buffers_[static_cast<size_t>(index)].get(); }
    size_t bufferCount() const { return buffers_.size(); }

private:
    int capacity_ = 0;
    std::vector<std::unique_ptr<float[]>> buffers_;
    std::vector<int> free_;
};

}  // namespace vdz
