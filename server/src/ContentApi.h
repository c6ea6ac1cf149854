#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace backoffice {

struct ApiContext;
class UniverseSnapshot;

// Client control, notices, marquee, news, quick bar, market totals, stock pool,
// the reference files, the update description and the start images.
class ContentApi {
public:
    explicit ContentApi(const ApiContext& context) : context_(context) {}
    void registerRoutes(httplib::Server& server);

    // The server address object of "/v3clientcontrol".
    static nlohmann::json clientControl(const ApiContext& context);

private:
    void control(const httplib::Request& req, httplib::Response& res);
    void notice(const httplib::Request& req, httplib::Response& res);
    void marquee(const httplib::Request& req, httplib::Response& res);
    void fastMenu(const httplib::Request& req, httplib::Response& res);
    void news(const httplib::Request& req, httplib::Response& res);
    void newsPage(const httplib::Request& req, httplib::Response& res);
    void marketTotal(const httplib::Request& req, httplib::Response& res);
    void stockPool(const httplib::Request& req, httplib::Response& res);
    void referenceFile(const std::string& name, httplib::Response& res);
    void updateDescription(const httplib::Request& req, httplib::Response& res);
    void startImage(const httplib::Request& req, httplib::Response& res);
    void health(const httplib::Request& req, httplib::Response& res);

    // The generated text of a reference file, rebuilt when the universe
    // publishes a new snapshot.
    std::string generatedReference(const std::string& name);

    const ApiContext& context_;
    std::mutex cacheMutex_;
    std::shared_ptr<const UniverseSnapshot> cachedFor_;
    std::string cachedBoards_, cachedMargin_, cachedRatings_;
};

}  // namespace backoffice
