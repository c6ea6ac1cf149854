#pragma once

#include <QObject>
#include <memory>

class QQmlEngine;
class QuoteEngineThread;

// Prepares the private environment, registers the program's QML types and
// formulas, and runs the quote engine on the simulated exchange for the
// whole test run, so views get real replies.
class ViewTestSetup : public QObject {
    Q_OBJECT
public:
    ViewTestSetup();
    ~ViewTestSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    std::unique_ptr<QuoteEngineThread> m_engine;
};
