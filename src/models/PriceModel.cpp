#include "models/PriceModel.h"

#include <cstring>

namespace {

constexpr int kLevels = 5;

QString fieldText(const char* field, size_t size) {
    const void* end = std::memchr(field, 0, size);
    const int length = end ? int(static_cast<const char*>(end) - field) : int(size);
    return QString::fromUtf8(field, length);
}

// Out is the variant's type: float for prices, qint64 for volumes (int64_t
// is `long` here, which the QML layer would not take as a number).
template <typename Out, typename T>
QVariantList levels(const T (&values)[kLevels], bool highestFirst) {
    QVariantList list;
    list.reserve(kLevels);
    for (int i = 0; i < kLevels; ++i)
        list.append(QVariant::fromValue(static_cast<Out>(values[highestFirst ? kLevels - 1 - i : i])));
    return list;
}

}  // namespace

PriceModel::PriceModel(QObject* parent) : QObject(parent) { std::memset(&m_rt, 0, sizeof m_rt); }

bool PriceModel::bindDataSignal(QObject* obj) {
    if (!obj) return false;
    return connect(obj, SIGNAL(updatePrice(QuoteRealTimeMarket&)), this, SLOT(onUpdatePrice(QuoteRealTimeMarket&)));
}

void PriceModel::onUpdatePrice(QuoteRealTimeMarket& rt) {
    // A snapshot that carries no identity keeps the one of the previous snapshot.
    const QuoteCodeInfo previous = m_rt.info;
    std::memcpy(&m_rt, &rt, sizeof m_rt);
    m_rt.texts = nullptr;  // belongs to the reply; never read after it
    if (m_rt.info.code[0] == 0) m_rt.info = previous;
    emit dataChanged();
}

QString PriceModel::nameValue() const { return fieldText(m_rt.info.name, sizeof m_rt.info.name); }

QString PriceModel::codeValue() const { return fieldText(m_rt.info.code, sizeof m_rt.info.code); }

QString PriceModel::marketName() const {
    switch (m_rt.info.market) {
    case QUOTE_MARKET_SH: return QStringLiteral("沪");
    case QUOTE_MARKET_SZ: return QStringLiteral("深");
    default: return QString();
    }
}

bool PriceModel::marginTrading() const {
    char code[sizeof m_rt.info.code + 1] = {};
    std::memcpy(code, m_rt.info.code, sizeof m_rt.info.code);
    return quote_margin_is(code, m_rt.info.market) == 1;
}

QStringList PriceModel::buyTag() const {
    return {QStringLiteral("买一"), QStringLiteral("买二"), QStringLiteral("买三"), QStringLiteral("买四"),
            QStringLiteral("买五")};
}

QStringList PriceModel::sellTag() const {
    return {QStringLiteral("卖五"), QStringLiteral("卖四"), QStringLiteral("卖三"), QStringLiteral("卖二"),
            QStringLiteral("卖一")};
}

QVariantList PriceModel::buyPrice() const { return levels<float>(m_rt.buy_price, false); }

QVariantList PriceModel::sellPrice() const { return levels<float>(m_rt.sell_price, true); }

QVariantList PriceModel::buyVol() const { return levels<qint64>(m_rt.buy_vol, false); }

QVariantList PriceModel::sellVol() const { return levels<qint64>(m_rt.sell_vol, true); }

// Market values are figured in single precision, as the price header shows them.
double PriceModel::floatSharesSum() const {
    const float value = static_cast<float>(m_rt.float_shares) * m_rt.close;
    return value;
}

double PriceModel::totalSharesSum() const {
    const float value = static_cast<float>(m_rt.total_shares) * m_rt.close;
    return value;
}
