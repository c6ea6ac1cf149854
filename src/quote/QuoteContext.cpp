/*
 * Provides two helpers around the quote library's context: creation wrapped in a shared handle
 * whose deleter is quote_ctx_release, and security keys built from Qt strings.
 */
#include "quote/QuoteContext.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace QuoteContext {

QuoteContextHandle create() { return QuoteContextHandle(quote_ctx_create(), &quote_ctx_release); }

QuoteCodeKey makeKey(const QString& code, unsigned market) {
    QuoteCodeKey key;
    std::memset(&key, 0, sizeof key);
    const QByteArray utf8 = code.toUtf8();
    std::memcpy(key.code, utf8.constData(), std::min<size_t>(utf8.size(), sizeof key.code));
    key.market = static_cast<int8_t>(market);
    return key;
}

}  // namespace QuoteContext
