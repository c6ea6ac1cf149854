#pragma once

#include <httplib.h>

#include <string>

namespace backoffice {

struct ApiContext;
class HtmlPage;
class UniverseSnapshot;
struct SecurityProfile;

// The web pages the terminal opens in its browser views: F9 "深度分析",
// F10 "个股资料", F11 "个股诊断" per security (query: code, market), the
// condition-stock page and the formula-group product page.
class InfoPages {
public:
    explicit InfoPages(const ApiContext& context) : context_(context) {}
    void registerRoutes(httplib::Server& server);

private:
    using Page = std::string (InfoPages::*)(const UniverseSnapshot&, size_t) const;
    void securityPage(const httplib::Request& req, httplib::Response& res, Page page) const;
    std::string profilePage(const UniverseSnapshot& u, size_t i) const;
    std::string analysisPage(const UniverseSnapshot& u, size_t i) const;
    std::string diagnosisPage(const UniverseSnapshot& u, size_t i) const;
    void conditionStock(const httplib::Request& req, httplib::Response& res) const;
    void product(const httplib::Request& req, httplib::Response& res) const;

    const ApiContext& context_;
};

}  // namespace backoffice
