#pragma once

#include <QString>

#include <memory>

class QuoteEngineThread;

// What the main phase needs beside its QML engine: the quote engine on its
// own thread, the reference files handed to the quote library and the stock
// dictionary. start() runs the steps in order on the GUI thread; stop() shuts
// the quote engine down and joins its thread. The main QML engine must be
// gone before stop() so no view receives replies while the engine winds down.
class MainPhaseServices {
public:
    MainPhaseServices();
    MainPhaseServices(const MainPhaseServices&) = delete;
    MainPhaseServices& operator=(const MainPhaseServices&) = delete;
    ~MainPhaseServices();

    void start();
    void stop();

    // Hands "board.json", "stock_rzrq.json" and "stock_rating.json" of the
    // data directory to the quote library, in this order; empty or missing
    // files are skipped. Answers how many files were handed over.
    static int loadReferenceFiles();

private:
    std::unique_ptr<QuoteEngineThread> m_engine;
};
