/*
 * Holds the last real-time snapshot of one index. Name and code are decoded from fixed,
 * zero-padded arrays. setRecord stores a copy and signals only when its bytes differ from the
 * stored record.
 */
#include "models/IndexBoard.h"

#include <cstring>

namespace {

// A zero-padded text field of a record; the field may be full, without a
// terminating zero.
QString fieldText(const char* field, size_t size) {
    const void* end = std::memchr(field, 0, size);
    const int length = end ? int(static_cast<const char*>(end) - field) : int(size);
    return QString::fromUtf8(field, length);
}

}  // namespace

IndexBoard::IndexBoard(QObject* parent) : QObject(parent) { std::memset(&m_record, 0, sizeof m_record); }

QString IndexBoard::name() const { return fieldText(m_record.info.name, sizeof m_record.info.name); }

QString IndexBoard::code() const { return fieldText(m_record.info.code, sizeof m_record.info.code); }

void IndexBoard::setRecord(const QuoteRealTimeMarket& record) {
    QuoteRealTimeMarket copy;
    std::memcpy(&copy, &record, sizeof copy);
    // The pointer is cleared before comparing, so a new reply pointer alone never counts as a
    // change.
    copy.texts = nullptr;
    if (std::memcmp(&copy, &m_record, sizeof copy) == 0) return;
    std::memcpy(&m_record, &copy, sizeof copy);
    emit dataChanged();
}
