/*
 * Hands out indices of float buffers, each sized to the current capacity. acquire reuses the last
 * freed index or appends a new buffer, and release or releaseAll give indices back.
 */
#include "SeriesPool.h"

namespace vdz {

void SeriesPool::reserve(int bars)
{
    const int wanted = bars < 1 ? 1 : bars;
    if (wanted <= capacity_)
        return;
    buffers_.clear();
    free_.clear();
    capacity_ = wanted;
}

void SeriesPool::releaseAll()
{
    free_.clear();
    // Pushed in descending order so that acquire pops index 0 first.
    for (int i = static_cast<int>(buffers_.size()) - 1; i >= 0; --i)
        free_.push_back(i);
}

int SeriesPool::acquire()
{
    if (!free_.empty()) {
        const int index = free_.back();
        free_.pop_back();
        return index;
    }
    buffers_.push_back(std::make_unique<float[]>(static_cast<size_t>(capacity_)));
    free_.reserve(buffers_.size());
    return static_cast<int>(buffers_.size()) - 1;
}

void SeriesPool::release(int index)
{
    if (index >= 0)
        free_.push_back(index);
}

}  // namespace vdz
