// The back-office program: "serve" runs the HTTP services; the other
// commands administer the database (see README.md).
#include "AdminCommands.h"
#include "BackOffice.h"
#include "Clock.h"
#include "UniverseFactory.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>

namespace {

// Parses the server options, starts the back office and blocks the main thread until SIGINT or
// SIGTERM, then stops the server. Returns 2 for bad options, 1 for any exception while starting or
// running, and 0 after a clean stop.
int serve(const std::vector<std::string>& args) {
    using namespace backoffice;
    ServerConfig config;
    try {
        config = ServerConfig::fromArguments(args);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "error: %s\noptions:\n%s", e.what(), ServerConfig::optionHelp().c_str());
        return 2;
    }
    // Block the stop signals in every thread the server starts; the main
    // thread takes them synchronously below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The mask must be in place before BackOffice starts any thread, because new threads inherit
    // it; a worker could otherwise receive the signal instead of sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Ignoring SIGPIPE makes a write to a closed socket fail with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        auto universe = UniverseFactory::create(config);
        BackOffice server(config, universe, std::make_shared<SystemClock>());
        int port = server.start();
        std::fprintf(stderr, "back office listening on %s (port %d), database %s, universe %s\n",
                     server.baseUrl().c_str(), port, config.databasePath.c_str(), universe->sourceName().c_str());
        std::fprintf(stderr, "client control: %s/v3clientcontrol\n", server.baseUrl().c_str());
        int signal = 0;
        // sigwait takes the pending signal from the blocked set, so no handler runs for it.
        sigwait(&stopSignals, &signal);
        std::fprintf(stderr, "stopping on signal %d\n", signal);
        server.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // args drops the program name, so args[0] is the command word.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << "usage: backoffice serve [options]\n       backoffice COMMAND [arguments] [options]\n\n"
                  << "serve options (--name value or --name=value):\n"
                  << backoffice::ServerConfig::optionHelp() << "\n"
                  << backoffice::AdminCommands::usage();
        // Running with no arguments prints the usage but exits 2 as an error; an explicit help
        // request exits 0.
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "serve") return serve({args.begin() + 1, args.end()});
    // Any other first word, including an unknown one, goes to AdminCommands with the full argument
    // list.
    backoffice::AdminCommands admin(std::cin, std::cout, std::cerr);
    return admin.run(args);
}
