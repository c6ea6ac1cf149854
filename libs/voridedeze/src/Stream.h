// Stream: calls whose kernels can run a stretch of bars at a time are not
// computed when the program reaches them; they are queued here and run
// together, all queued kernels over one cache-sized stretch of bars before
// the next, so intermediate series are read back while still in cache.
// Every kernel keeps the exact arithmetic (and order of operations) of its
// whole-series form, so the results are the same bits.
#pragma once

#include <vector>

struct FmlContext;

namespace vdz {

struct Value;
struct StreamNode;

// First bar in [from, to) whose value is `invalid`, or to. Looks at blocks
// of bars branch-free, so long valid stretches cost a vector pass.
int validUntil(const float *x, int from, int to, float invalid);

// Advances node.done towards limit (never beyond); inputs are valid below
// limit. A kernel may stop short while it needs more input to stay exact,
// but must reach limit when limit is the bar count.
using StreamKernel = void (*)(StreamNode &node, int limit);

struct StreamNode {
    static constexpr int kMaxOperands = 3;

    StreamKernel kernel = nullptr;
    FmlContext *ctx = nullptr;
    int bars = 0;
    const float *in[kMaxOperands] = {};   // null: the operand is number[k]
    float number[kMaxOperands] = {};
    int producer[kMaxOperands] = {-1, -1, -1};  // queued node writing in[k], or -1
    int inputStart = -1;                   // in[0]'s shape (Value::validFrom)
    float *out = nullptr;
    float *out2 = nullptr;                 // a second output of a fused kernel, or null
    int done = 0;                          // bars below it are written

    // Parameters.
    int N = 0;
    double weight = 0.0;
    bool flag = false;                     // window sums: N = 0 counts from the first run only
    float *scratch = nullptr;
    int scratchBuffer = -1;

    // Running state.
    bool inRun = false;
    bool firstDone = false;
    int runStart = 0;
    int scanned = 0;
    int sinceExact = 0;
    int lastExact = 0;
    double y = 0.0, sum = 0.0, shift = 0.0;
    double sums1[4] = {}, sums2[4] = {};   // window sums of the latest four bars, by bar & 3
    float extreme = 0.0f;

    // End of the valid stretch of in[0] from bar `from`, below limit.
    int validEnd(int from, int limit, float invalid) const
    {
        return inputStart >= 0 && from >= inputStart ? limit : validUntil(in[0], from, limit, invalid);
    }
};

class Stream {
public:
    // Bars per stretch: a few dozen series of this length fit the L2 cache.
    static constexpr int kStretch = 4096;

    // Off: every call runs at once over the whole series (the reference
    // the stretch-wise kernels are checked against).
    void setQueueing(bool on) { queueing_ = on; }
    bool queueing() const { return queueing_; }
    bool pending() const { return !nodes_.empty(); }
    // Queues a kernel writing out, reading the numeric operands args[0..count).
    StreamNode &add(FmlContext &ctx, StreamKernel kernel, const Value *args, int count, float *out);
    // True when data is the output of a queued kernel (not yet computed).
    bool holds(const float *data) const;
    // The queued node running kernel over input with that N, not started
    // yet, or null (for fusing a second call into it).
    StreamNode *findQueued(StreamKernel kernel, const float *input, int N);
    // A pool buffer to give back once the queue has run.
    void releaseLater(int buffer) { released_.push_back(buffer); }
    // Runs every queued kernel to the last bar and empties the queue.
    void flush(FmlContext &ctx);
    // Drops the queue without running it (clean).
    void reset();

private:
    int producerOf(const float *data) const;

    std::vector<StreamNode> nodes_;
    std::vector<int> released_;
    bool queueing_ = true;
};

}  // namespace vdz
