// Where a backend hands its replies: the engine's delivery to the caller's
// callback.
#pragma once

#include "ContextState.h"
#include "vadizada.h"

namespace vadizada {

class ReplySink {
public:
    virtual ~ReplySink() = default;
    // Delivers one reply for ctx (null for replies of no context). Replies of
    // released contexts are dropped. Answers false once the engine is
    // stopping: the backend then abandons what it was doing.
    virtual bool deliver(QuoteReply& reply, const ContextState* ctx) = 0;
    virtual bool stopping() const = 0;
};

}  // namespace vadizada
