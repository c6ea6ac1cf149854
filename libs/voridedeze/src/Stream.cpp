/*
 * Queues series kernels as nodes and runs them over growing stretches of bars. add links each
 * series operand to the latest queued node writing its buffer. flush calls each node's kernel, in
 * queue order, up to the lesser of the target bar and its producers' progress. It then returns
 * scratch and released buffers to the pool and empties the queue. validUntil uses an AVX2 build of
 * the shared loop when the CPU has it.
 */
#include "Stream.h"

#include <algorithm>

#include "Context.h"
#include "Simd.h"
#include "Value.h"

namespace vdz {

namespace {

inline int validUntilLoop(const float *x, int from, int to, float invalid)
{
    constexpr int kBlock = 64;
    int i = from;
    // Checks whole 64-float blocks without an early exit so the loop vectorises, and the element
    // loop then finds the exact bar. Example: from 0, to 100, invalid at 70. Block 0–63 passes,
    // 64–127 would pass to, and the element loop stops at 70.
    while (i + kBlock <= to) {
        int bad = 0;
        for (int k = 0; k < kBlock; ++k)  // vectorises
            bad |= x[i + k] == invalid ? 1 : 0;
        if (bad != 0)
            break;
        i += kBlock;
    }
    while (i < to && x[i] != invalid)
        ++i;
    return i;
}

#if VDZ_AVX2
VDZ_TARGET_AVX2 int validUntilAvx2(const float *x, int from, int to, float invalid)
{
    return validUntilLoop(x, from, to, invalid);
}
#endif

}  // namespace

int validUntil(const float *x, int from, int to, float invalid)
{
#if VDZ_AVX2
    if (hasAvx2())
        return validUntilAvx2(x, from, to, invalid);
#endif
    return validUntilLoop(x, from, to, invalid);
}

int Stream::producerOf(const float *data) const
{
    // Latest first: a kernel writing over its operand's buffer follows it.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const StreamNode &node = nodes_[static_cast<size_t>(i)];
        if (node.out == data || node.out2 == data)
            return i;
    }
    return -1;
}

bool Stream::holds(const float *data) const { return data != nullptr && producerOf(data) >= 0; }

StreamNode *Stream::findQueued(StreamKernel kernel, const float *input, int N)
{
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        // done == 0 matches only nodes that have not run yet.
        if (it->kernel == kernel && it->in[0] == input && it->N == N && it->done == 0)
            return &*it;
    }
    return nullptr;
}

StreamNode &Stream::add(FmlContext &ctx, StreamKernel kernel, const Value *args, int count, float *out)
{
    StreamNode node;
    node.kernel = kernel;
    node.ctx = &ctx;
    node.bars = ctx.bars;
    node.out = out;
    for (int k = 0; k < count && k < StreamNode::kMaxOperands; ++k) {
        if (args[k].kind == Kind::Series) {
            node.in[k] = args[k].data;
            node.producer[k] = producerOf(args[k].data);
            if (k == 0)
                node.inputStart = args[k].validFrom;
        } else {
            node.number[k] = args[k].number;
        }
    }
    nodes_.push_back(node);
    return nodes_.back();
}

void Stream::flush(FmlContext &ctx)
{
    if (nodes_.empty())
        return;
    // Every node uses the first node's bar count.
    const int n = nodes_.front().bars;
    for (int target = std::min(kStretch, n);; target = std::min(target + kStretch, n)) {
        for (StreamNode &node : nodes_) {
            int limit = target;
            for (int k = 0; k < StreamNode::kMaxOperands; ++k) {
                // A producer was queued before this node, so it has already run in this pass.
                // Capping at its done keeps this node from going past bars its producer has
                // reached.
                if (node.producer[k] >= 0)
                    limit = std::min(limit, nodes_[static_cast<size_t>(node.producer[k])].done);
            }
            if (limit > node.done)
                node.kernel(node, limit);
        }
        if (target >= n)
            break;
    }
    for (StreamNode &node : nodes_) {
        if (node.scratchBuffer >= 0)
            ctx.pool.release(node.scratchBuffer);
    }
    for (int buffer : released_)
        ctx.pool.release(buffer);
    nodes_.clear();
    released_.clear();
}

void Stream::reset()
{
    nodes_.clear();
    released_.clear();
}

}  // namespace vdz
