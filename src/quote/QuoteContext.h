#pragma once

#include <QString>

#include <memory>

#include "vadizada.h"

// Shared ownership of a quote library subscription context: the last owner
// releases it with quote_ctx_release (which also cancels it).
using QuoteContextHandle = std::shared_ptr<quote_ctx_t>;

namespace QuoteContext {

// A fresh context held by a shared handle.
QuoteContextHandle create();

// The 17-byte security key: the code's UTF-8 bytes in a zeroed 16-byte field
// (longer codes are cut at 16 bytes), then the market byte.
QuoteCodeKey makeKey(const QString& code, unsigned market);

}  // namespace QuoteContext
