#pragma once

// What the main phase needs beside its QML engine: the formula registry, the
// quote engine on its own thread, the reference files handed to the quote
// library and the stock dictionary. start() runs the steps in order on the
// GUI thread; stop() shuts the quote engine down and joins its thread. The
// main QML engine must be gone before stop() so no view receives replies
// while the engine winds down.
class MainPhaseServices {
public:
    MainPhaseServices() = default;
    MainPhaseServices(const MainPhaseServices&) = delete;
    MainPhaseServices& operator=(const MainPhaseServices&) = delete;
    ~MainPhaseServices();

    void start();
    void stop();

private:
    bool m_started = false;
};
