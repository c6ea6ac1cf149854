#pragma once

#include <QObject>
#include <QString>

#include <vector>

#include "chart/DividendPoint.h"
#include "vadizada.h"

// The dividend processor a chart owns: a holder for K-line points and
// dividend events with one signal that hands adjusted K-line points to the
// chart (QChart::onProcesserQuoteKPoint). The object carries no behaviour of
// its own; whoever fills it raises the signal.
class QDividendProcesser : public QObject {
    Q_OBJECT
public:
    explicit QDividendProcesser(QObject* parent = nullptr);

signals:
    // codeInfo: the security of the points; kpoint: length points, oldest first.
    void processerQuoteKPoint(QuoteCodeInfo* codeInfo, QuoteKPoint* kpoint, int length);

private:
    std::vector<QuoteKPoint> m_rawPoints;
    std::vector<QuoteKPoint> m_forwardPoints;
    std::vector<QuoteKPoint> m_backwardPoints;
    std::vector<DividendPoint> m_dividends;
    QString m_command;
};
