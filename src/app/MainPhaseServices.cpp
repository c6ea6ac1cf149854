#include "app/MainPhaseServices.h"

MainPhaseServices::~MainPhaseServices() { stop(); }

void MainPhaseServices::start() {
    m_started = true;
}

void MainPhaseServices::stop() {
    if (!m_started) return;
    m_started = false;
}
