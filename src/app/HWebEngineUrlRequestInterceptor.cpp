/*
 * Sets two headers on every request the embedded browser makes: the software flag, which start-up
 * code also stores as a cookie, and a fixed user agent.
 */
#include "app/HWebEngineUrlRequestInterceptor.h"

const char* const HWebEngineUrlRequestInterceptor::kSoftwareFlagsName = "SoftwareFlags";
const char* const HWebEngineUrlRequestInterceptor::kSoftwareFlagsValue = "zaz_erazu_1.0";
const char* const HWebEngineUrlRequestInterceptor::kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/85.0.4183.102 Safari/537.36";

void HWebEngineUrlRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    info.setHttpHeader(kSoftwareFlagsName, kSoftwareFlagsValue);
    info.setHttpHeader("user-agent", kUserAgent);
}
