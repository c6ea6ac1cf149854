/*
 * Builds a quote context from a JSON board description given by QML, requests its list and, at
 * each realtime reply for that context, republishes the code, market and name of every record as
 * one list. Only one context is held at a time: a refused description keeps the current context
 * and list, while an accepted one replaces both. The page calls move that same context's page, and
 * their replies arrive through the same slot.
 */
#include "models/MultiStockModel.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QtGlobal>

#include <cstring>

#include "quote/QuoteProxy.h"

namespace {

// A zero-padded text field of a record; the field may be full, without a
// terminating zero.
QString fieldText(const char* field, size_t size) {
    // Example: an 8-byte field holding "abc" and five zeros gives length 3; a field with no zero
    // gives all 8 bytes.
    const void* end = std::memchr(field, 0, size);
    const int length = end ? int(static_cast<const char*>(end) - field) : int(size);
    return QString::fromUtf8(field, length);
}

QJsonObject entryOf(const QuoteCodeInfo& info) {
    return QJsonObject{{QStringLiteral("code"), fieldText(info.code, sizeof info.code)},
                       {QStringLiteral("market"), int(info.market)},
                       {QStringLiteral("name"), fieldText(info.name, sizeof info.name)}};
}

}  // namespace

MultiStockModel::MultiStockModel(QObject* parent) : QObject(parent) {
    // Blocking, so the records in rpl->body stay valid while the slot copies them.
    connect(QuoteProxy::instance(), &QuoteProxy::quotePeroidRealTime, this, &MultiStockModel::onQuotePeroidRealTime,
            Qt::BlockingQueuedConnection);
}

// The library answers only "refused"; the JSON reader tells a text that is
// no JSON object apart from one whose members the library rejects.
QString MultiStockModel::refusalReason(const QByteArray& text) {
    // Only runs after the library has refused the text, so a text that parses as a JSON object
    // gets the third reason.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("not JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset);
    if (!doc.isObject()) return QStringLiteral("not a JSON object");
    return QStringLiteral("a member has the wrong type or is out of range");
}

bool MultiStockModel::setCtx(QString str) {
    // The UTF-8 bytes stay alive in `text` until the warning below has used them.
    const QByteArray text = str.toUtf8();
    quote_ctx_t* parsed = quote_ctx_parse(text.constData());
    if (!parsed) {
        qWarning("MultiStockModel::setCtx: the quote library refused the board description, %s; "
                 "the previous list stays. Text: %s",
                 qUtf8Printable(refusalReason(text)), text.left(200).constData());
        return false;
    }
    m_ctx = QuoteContextHandle(parsed, &quote_ctx_release);  // the previous context goes with its last owner
    // The option is set after ownership moves to m_ctx, so the context is released even though
    // these calls do not report failure.
    quote_ctx_set_option(parsed, QUOTE_OPTION_LIST);
    quote_ctx_request(parsed);
    return true;
}

void MultiStockModel::pageUp() {
    // Before the first accepted description there is no context, and paging does nothing.
    if (m_ctx) quote_ctx_page_up(m_ctx.get());
}

void MultiStockModel::pageDown() {
    if (m_ctx) quote_ctx_page_down(m_ctx.get());
}

void MultiStockModel::onQuotePeroidRealTime(QuoteReply* rpl) {
    // Replies of other models and of replaced contexts are dropped.
    if (!rpl || !m_ctx || rpl->ctx != m_ctx.get()) return;
    const auto* records = static_cast<const QuoteRealTimeMarket*>(rpl->body);
    // A reply without a body is treated as zero records, so the view receives an empty list.
    const uint32_t count = records ? rpl->count : 0;
    while (!m_list.isEmpty()) m_list.removeLast();
    for (uint32_t i = 0; i < count; ++i) m_list.append(entryOf(records[i].info));
    emit dataChange(QVariant(m_list));
}
