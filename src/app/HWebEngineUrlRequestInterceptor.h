#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Marks every request of the embedded browser with the terminal's software
// flag and a fixed browser identification. Keeps no state.
class HWebEngineUrlRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    static const char* const kSoftwareFlagsName;
    static const char* const kSoftwareFlagsValue;
    static const char* const kUserAgent;
};
