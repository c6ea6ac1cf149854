#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace backoffice {

class SqliteDatabase;
struct ServerConfig;

// The administration commands of the back-office program. They work on the
// database file directly (SQLite lets them run while the server serves), so
// an ended session or a revoked right takes effect at the next request.
class AdminCommands {
public:
    AdminCommands(std::istream& in, std::ostream& out, std::ostream& err) : in_(in), out_(out), err_(err) {}

    // args: the command name and its arguments (without "serve"). Returns the
    // process exit status: 0 done, 1 failed, 2 usage error.
    int run(const std::vector<std::string>& args);
    static bool isAdminCommand(const std::string& name);
    static std::string usage();

private:
    struct Parsed {
        std::vector<std::string> positional;
        std::map<std::string, std::string> options;
        std::vector<std::string> serverArgs;
        bool has(const std::string& name) const { return options.count(name) != 0; }
        std::string get(const std::string& name, const std::string& fallback = {}) const;
    };

    Parsed parse(const std::vector<std::string>& args, size_t first) const;
    int dispatch(const std::string& command, const Parsed& p, SqliteDatabase& db, const ServerConfig& config);
    std::string readPassword(const Parsed& p);

    int userAdd(const Parsed& p, SqliteDatabase& db, const ServerConfig& config);
    int userList(SqliteDatabase& db);
    int passwd(const Parsed& p, SqliteDatabase& db, const ServerConfig& config);
    int userUpdate(const std::string& command, const Parsed& p, SqliteDatabase& db);
    int grant(const Parsed& p, SqliteDatabase& db);
    int revoke(const Parsed& p, SqliteDatabase& db);
    int permissions(const Parsed& p, SqliteDatabase& db);
    int sessionList(const Parsed& p, SqliteDatabase& db);
    int sessionEnd(const Parsed& p, SqliteDatabase& db);
    int noticeAdd(const Parsed& p, SqliteDatabase& db);
    int noticeList(SqliteDatabase& db);
    int noticeRemove(const Parsed& p, SqliteDatabase& db);
    int marquee(const std::string& command, const Parsed& p, SqliteDatabase& db);
    int news(const std::string& command, const Parsed& p, SqliteDatabase& db);
    int menu(const std::string& command, const Parsed& p, SqliteDatabase& db);

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace backoffice
