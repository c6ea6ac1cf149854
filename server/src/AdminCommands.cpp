/*
 * Implements the command-line administration tool. run accepts only known command names, and parse
 * sorts the remaining words into positional arguments, command options and server-configuration
 * arguments. Before dispatch hands the command to one handler per command or family, the database
 * is opened and migrated. Handlers print results to out_ and problems to err_, and return the exit
 * status. A UsageError maps to 2 with the usage text, std::invalid_argument to 2 without it, and
 * any other exception to 1. User and password changes run inside a SqliteTransaction that is
 * committed only after every step succeeds.
 */
#include "AdminCommands.h"

#include "ApiError.h"
#include "Clock.h"
#include "ContentStore.h"
#include "DatabaseError.h"
#include "DemoAccount.h"
#include "NewsStore.h"
#include "NoticeStore.h"
#include "PasswordHasher.h"
#include "SchemaMigrator.h"
#include "ServerConfig.h"
#include "SessionStore.h"
#include "SqliteDatabase.h"
#include "SqliteTransaction.h"
#include "TextRules.h"
#include "UserStore.h"

#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace backoffice {

namespace {

// Options of the admin commands; everything else goes to the server
// configuration (--database, --data-dir, --config, --pbkdf2-iterations).
const std::set<std::string> kValueOptions = {"password", "end-date", "id",   "user",   "type",  "title",
                                             "content",  "url",      "author", "date", "pop",   "expire", "menu",
                                             "source",   "time",     "body",   "body-file"};
// These options take no value; parse stores "1" for them, so only has() matters.
const std::set<std::string> kFlagOptions = {"password-stdin", "delete"};

// Marks misuse of the command line, so run can print the usage text and exit with status 2 instead
// of 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole file as text; a file that cannot be read is an error.
std::string readTextFile(const std::string& path) {
    // Binary mode passes the file's bytes through unchanged, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Accepts only 1 through INT64_MAX. For example, "0", "-3" or "abc" throw UsageError.
int64_t requireId(const std::string& text) {
    long long id = 0;
    if (!TextRules::parseInt(text, 1, INT64_MAX, id)) throw UsageError("expected a positive number, got \"" + text + "\"");
    return id;
}

// Throws ApiError rather than UsageError, so an unknown name reaches run's std::exception branch
// and exits with 1.
UserRecord requireUser(SqliteDatabase& db, const std::string& name) {
    auto user = UserStore(db).findByName(name);
    if (!user) throw ApiError(404, ApiError::kNotFound, "no user named \"" + name + "\"");
    return *user;
}

// Subtracts one day (86400 seconds) from now and keeps only the date. revoke uses this so that an
// expired right already ended before today.
std::string yesterday(const Clock& clock) { return Clock::formatDate(clock.now() - 86400); }

// Reads one line from a terminal without echoing it.
std::string readHidden(std::istream& in, std::ostream& prompt, const char* text) {
    prompt << text << std::flush;
    termios old{};
    // Echo is turned off only when stdin is a terminal whose settings can be read; otherwise the
    // line is read plainly.
    bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(in, line);
    if (tty) {
        // Restores the saved settings. The newline is printed because the user's Enter was not
        // echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        prompt << "\n";
    }
    // Drops a trailing carriage return so that CRLF input gives the same password as LF input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

// Returns the fallback only when the option is absent. An option given with an empty value returns
// an empty string.
std::string AdminCommands::Parsed::get(const std::string& name, const std::string& fallback) const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
}

// A fixed list of names. run rejects any other name with the usage text before any argument is
// parsed.
bool AdminCommands::isAdminCommand(const std::string& name) {
    static const std::set<std::string> commands = {
        "init",          "user-add",      "user-list",      "passwd",        "user-end-date", "user-disable",
        "user-enable",   "user-rotate-id", "grant",         "revoke",        "permissions",   "session-list",
        "session-end",   "notice-add",    "notice-list",    "notice-remove", "marquee-add",   "marquee-list",
        "marquee-remove", "menu-add",     "menu-list",      "menu-remove",   "news-add",      "news-list",
        "news-remove"};
    return commands.count(name) != 0;
}

std::string AdminCommands::usage() {
    return "administration (each also takes --database FILE, --data-dir DIR or --config FILE):\n"
           "  init                                   create or upgrade the database (and the demo account)\n"
           "  user-add NAME [--end-date yyyy-MM-dd] [--password P | --password-stdin]\n"
           "  user-list\n"
           "  passwd NAME [--password P | --password-stdin]\n"
           "  user-end-date NAME yyyy-MM-dd\n"
           "  user-disable NAME | user-enable NAME   (disabling ends the user's sessions)\n"
           "  user-rotate-id NAME                    issue a new user identifier (\"user.id\")\n"
           "  grant NAME FUNCTION_ID yyyy-MM-dd      grant or re-date a right\n"
           "  revoke NAME FUNCTION_ID [--delete]     expire a right (or forget it with --delete)\n"
           "  permissions NAME\n"
           "  session-list [NAME]\n"
           "  session-end --id N | --user NAME\n"
           "  notice-add --type popup|login --title T [--content C] [--url U] [--author A]\n"
           "             [--date yyyy-MM-dd] [--pop yyyy-MM-dd] [--expire yyyy-MM-dd]\n"
           "  notice-list | notice-remove ID\n"
           "  marquee-add TEXT [--url U] | marquee-list | marquee-remove ID\n"
           "  news-add --title T --source S (--body B | --body-file F) [--time 'yyyy-MM-dd HH:mm:ss']\n"
           "  news-list | news-remove ID\n"
           "  menu-add TITLE ROUTE [--menu v2] | menu-list [--menu v2] | menu-remove ID\n";
}

// Starts at index first. Words not beginning with "--" are positional, and a repeated option
// overwrites the earlier value. For example, grant alice F1 2030-01-01 --database x.db with first
// 1 gives positional alice, F1, 2030-01-01 and serverArgs "--database", "x.db".
AdminCommands::Parsed AdminCommands::parse(const std::vector<std::string>& args, size_t first) const {
    Parsed p;
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            p.positional.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so --title=a=b gives the name title and the value "a=b".
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // A flag written with =value is still stored as "1"; the value is dropped.
        if (kFlagOptions.count(name)) {
            p.options[name] = "1";
        } else if (kValueOptions.count(name)) {
            if (!inlineValue) {
                // The next word is taken as the value even when it begins with "--".
                if (i + 1 >= args.size()) throw UsageError("option --" + name + " needs a value");
                value = args[++i];
            }
            p.options[name] = value;
        } else {
            // Unknown options are forwarded as typed for ServerConfig::fromArguments. Each
            // consumes the following word as its value, except no-demo, which stands alone.
            p.serverArgs.push_back("--" + name + (inlineValue ? "=" + value : ""));
            if (!inlineValue && name != "no-demo") {
                if (i + 1 >= args.size()) throw UsageError("option --" + name + " needs a value");
                p.serverArgs.push_back(args[++i]);
            }
        }
    }
    return p;
}

int AdminCommands::run(const std::vector<std::string>& args) {
    // An empty argument list or an unknown command prints the usage text and returns 2.
    if (args.empty() || !isAdminCommand(args[0])) {
        err_ << usage();
        return 2;
    }
    try {
        Parsed p = parse(args, 1);
        ServerConfig config = ServerConfig::fromArguments(p.serverArgs);
        std::error_code ec;
        // Creates the parent directory so that SQLite can create a new database file there. Errors
        // go into ec and are ignored here; opening the database then fails on its own.
        auto parent = std::filesystem::path(config.databasePath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        SqliteDatabase db(config.databasePath);
        // Every command migrates first, so each handler sees the current schema, not only init.
        SchemaMigrator::migrate(db);
        return dispatch(args[0], p, db, config);
    } catch (const UsageError& e) {
        err_ << "error: " << e.what() << "\n" << usage();
        return 2;
    } catch (const std::invalid_argument& e) {
        err_ << "error: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err_ << "error: " << e.what() << "\n";
        return 1;
    }
}

int AdminCommands::dispatch(const std::string& command, const Parsed& p, SqliteDatabase& db,
                            const ServerConfig& config) {
    // Requires exactly count positional arguments; any other number throws UsageError.
    auto need = [&p](size_t count) {
        if (p.positional.size() != count) {
            throw UsageError("expected " + std::to_string(count) + " argument(s), got " +
                             std::to_string(p.positional.size()));
        }
    };
    if (command == "init") {
        need(0);
        // The demo account is reported only when seeding is enabled and seedIfEmpty returns true.
        if (config.seedDemo &&
            DemoAccount::seedIfEmpty(db, PasswordHasher(config.pbkdf2Iterations), SystemClock().now())) {
            out_ << "created the demo account \"" << DemoAccount::kName << "\"\n";
        }
        out_ << "database " << config.databasePath << " at schema version " << SchemaMigrator::currentVersion(db)
             << "\n";
        return 0;
    }
    if (command == "user-add") {
        need(1);
        return userAdd(p, db, config);
    }
    if (command == "user-list") {
        need(0);
        return userList(db);
    }
    if (command == "passwd") {
        need(1);
        return passwd(p, db, config);
    }
    if (command == "user-end-date") {
        need(2);
        return userUpdate(command, p, db);
    }
    if (command == "user-disable" || command == "user-enable" || command == "user-rotate-id") {
        need(1);
        return userUpdate(command, p, db);
    }
    if (command == "grant") {
        need(3);
        return grant(p, db);
    }
    if (command == "revoke") {
        need(2);
        return revoke(p, db);
    }
    if (command == "permissions") {
        need(1);
        return permissions(p, db);
    }
    if (command == "session-list") {
        if (p.positional.size() > 1) throw UsageError("session-list takes at most one user name");
        return sessionList(p, db);
    }
    if (command == "session-end") {
        need(0);
        return sessionEnd(p, db);
    }
    if (command == "notice-add") {
        need(0);
        return noticeAdd(p, db);
    }
    if (command == "notice-list") {
        need(0);
        return noticeList(db);
    }
    if (command == "notice-remove") {
        need(1);
        return noticeRemove(p, db);
    }
    // Routes by prefix. Any name that is neither marquee- nor news- and has passed isAdminCommand
    // is one of the menu commands.
    if (command.rfind("marquee-", 0) == 0) return marquee(command, p, db);
    if (command.rfind("news-", 0) == 0) return news(command, p, db);
    return menu(command, p, db);
}

// The order is --password first. Next, with --password-stdin or a non-terminal stdin, one
// unprompted line is read, and end of input yields an empty string that the callers reject.
// Otherwise two hidden prompts go to err_, and the answers must match.
std::string AdminCommands::readPassword(const Parsed& p) {
    if (p.has("password")) return p.get("password");
    if (p.has("password-stdin") || !isatty(STDIN_FILENO)) {
        std::string line;
        std::getline(in_, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    std::string first = readHidden(in_, err_, "password: ");
    std::string second = readHidden(in_, err_, "again: ");
    if (first != second) throw std::runtime_error("the passwords differ");
    return first;
}

int AdminCommands::userAdd(const Parsed& p, SqliteDatabase& db, const ServerConfig& config) {
    const std::string& name = p.positional[0];
    // With no --end-date the user is valid until 2099-12-31. The date is passed on without a check
    // here.
    std::string endDate = p.get("end-date", "2099-12-31");
    std::string password = readPassword(p);
    if (password.empty() || !TextRules::isValidUtf8(password)) throw std::runtime_error("the password is empty or not UTF-8");
    // Hashing happens before the transaction opens, so the write transaction is not held during
    // the PBKDF2 work.
    std::string hash = PasswordHasher(config.pbkdf2Iterations).hash(password);
    SqliteTransaction tx(db);
    UserStore(db).create(name, hash, endDate, SystemClock().now());
    tx.commit();
    out_ << "created user " << name << " (valid until " << endDate << ")\n";
    return 0;
}

int AdminCommands::userList(SqliteDatabase& db) {
    for (const UserRecord& u : UserStore(db).list()) {
        out_ << u.name << "\tuntil " << u.endDate << (u.disabled ? "\tdisabled" : "") << "\tid " << u.publicId << "\n";
    }
    return 0;
}

int AdminCommands::passwd(const Parsed& p, SqliteDatabase& db, const ServerConfig& config) {
    const std::string& name = p.positional[0];
    // Looked up first so that an unknown name fails before the user is asked for a password.
    requireUser(db, name);
    std::string password = readPassword(p);
    if (password.empty() || !TextRules::isValidUtf8(password)) throw std::runtime_error("the password is empty or not UTF-8");
    std::string hash = PasswordHasher(config.pbkdf2Iterations).hash(password);
    // Whoever is logged in with the old password is logged out with it.
    SqliteTransaction tx(db);
    UserStore(db).setPasswordHash(name, hash);
    // The user is looked up again for its id. commit is reached only after both the hash update
    // and the session ending succeed.
    int ended = SessionStore(db).endAllOfUser(requireUser(db, name).id, SessionEndReason::PasswordChanged,
                                              SystemClock().now());
    tx.commit();
    out_ << "password of " << name << " changed; " << ended << " session(s) ended\n";
    return 0;
}

int AdminCommands::userUpdate(const std::string& command, const Parsed& p, SqliteDatabase& db) {
    const std::string& name = p.positional[0];
    // The lookup happens before the transaction, so an unknown name exits with 1 and nothing is
    // opened. user.id is kept for ending sessions.
    UserRecord user = requireUser(db, name);
    UserStore users(db);
    SqliteTransaction tx(db);
    if (command == "user-end-date") {
        users.setEndDate(name, p.positional[1]);
        out_ << name << " valid until " << p.positional[1] << "\n";
    } else if (command == "user-enable") {
        users.setDisabled(name, false);
        out_ << name << " enabled\n";
    } else if (command == "user-disable") {
        users.setDisabled(name, true);
        // Disabling also ends the user's open sessions, with the reason AccountClosed, in the same
        // transaction. Enabling does not reopen them.
        int ended = SessionStore(db).endAllOfUser(user.id, SessionEndReason::AccountClosed, SystemClock().now());
        out_ << name << " disabled, " << ended << " session(s) ended\n";
    } else {
        users.rotatePublicId(name);
        out_ << name << " has a new user identifier\n";
    }
    tx.commit();
    return 0;
}

// positional[1] is the function id and positional[2] the end date. Both are passed to
// UserStore::grant as given, without a transaction.
int AdminCommands::grant(const Parsed& p, SqliteDatabase& db) {
    UserRecord user = requireUser(db, p.positional[0]);
    UserStore(db).grant(user.id, p.positional[1], p.positional[2]);
    out_ << "granted " << p.positional[1] << " to " << user.name << " until " << p.positional[2] << "\n";
    return 0;
}

int AdminCommands::revoke(const Parsed& p, SqliteDatabase& db) {
    UserRecord user = requireUser(db, p.positional[0]);
    const std::string& functionId = p.positional[1];
    UserStore users(db);
    // With --delete the right is removed. Otherwise its end date is set to yesterday, so it still
    // appears in permissions. false means the user holds no such right, and the command exits with
    // 1.
    bool changed = p.has("delete") ? users.remove(user.id, functionId)
                                   : users.expire(user.id, functionId, yesterday(SystemClock()));
    if (!changed) {
        err_ << user.name << " does not hold " << functionId << "\n";
        return 1;
    }
    out_ << (p.has("delete") ? "removed " : "expired ") << functionId << " of " << user.name << "\n";
    return 0;
}

int AdminCommands::permissions(const Parsed& p, SqliteDatabase& db) {
    UserRecord user = requireUser(db, p.positional[0]);
    for (const auto& perm : UserStore(db).permissions(user.id)) out_ << perm.functionId << "\t" << perm.endDate << "\n";
    return 0;
}

int AdminCommands::sessionList(const Parsed& p, SqliteDatabase& db) {
    // Without a name, 0 is passed to listOpen in place of a user id.
    int64_t userId = p.positional.empty() ? 0 : requireUser(db, p.positional[0]).id;
    for (const SessionRecord& s : SessionStore(db).listOpen(userId)) {
        out_ << s.id << "\t" << s.userName << "\tsince " << Clock::formatDateTime(s.createdAt) << "\tseen "
             << Clock::formatDateTime(s.lastSeen) << "\t" << s.pcid << "\n";
    }
    return 0;
}

int AdminCommands::sessionEnd(const Parsed& p, SqliteDatabase& db) {
    SessionStore sessions(db);
    int64_t now = SystemClock().now();
    // Both options, or neither, throw UsageError.
    if (p.has("id") == p.has("user")) throw UsageError("session-end needs exactly one of --id and --user");
    if (p.has("id")) {
        // requireId throws UsageError for a non-positive or non-numeric id. false from end means
        // there is no open session with that id, and the command exits with 1.
        if (!sessions.end(requireId(p.get("id")), SessionEndReason::Admin, now)) {
            err_ << "no open session " << p.get("id") << "\n";
            return 1;
        }
        out_ << "session " << p.get("id") << " ended\n";
        return 0;
    }
    UserRecord user = requireUser(db, p.get("user"));
    int ended = sessions.endAllOfUser(user.id, SessionEndReason::Admin, now);
    out_ << ended << " session(s) of " << user.name << " ended\n";
    return 0;
}

// Missing options become empty strings and are not checked here; NoticeStore::add receives them as
// given. The publish date defaults to today, the pop date to the publish date, and the expiry to
// 9999-12-31.
int AdminCommands::noticeAdd(const Parsed& p, SqliteDatabase& db) {
    SystemClock clock;
    Notice n;
    n.kind = p.get("type");
    n.title = p.get("title");
    n.content = p.get("content");
    n.url = p.get("url");
    n.author = p.get("author");
    n.publishDate = p.get("date", clock.today());
    n.popDate = p.get("pop", n.publishDate);
    n.expireDate = p.get("expire", "9999-12-31");
    int64_t id = NoticeStore(db).add(n, clock.now());
    out_ << "notice " << id << " added\n";
    return 0;
}

int AdminCommands::noticeList(SqliteDatabase& db) {
    for (const auto& n : NoticeStore(db).all()) {
        // Each entry must carry the keys id, type, date and title with these JSON types, or get
        // throws and the command exits with 1.
        out_ << n["id"].get<int64_t>() << "\t" << n["type"].get<std::string>() << "\t" << n["date"].get<std::string>()
             << "\t" << n["title"].get<std::string>() << "\n";
    }
    return 0;
}

int AdminCommands::noticeRemove(const Parsed& p, SqliteDatabase& db) {
    if (!NoticeStore(db).remove(requireId(p.positional[0]))) {
        err_ << "no notice " << p.positional[0] << "\n";
        return 1;
    }
    out_ << "notice " << p.positional[0] << " removed\n";
    return 0;
}

// Serves three commands: any name other than marquee-add and marquee-list is treated as
// marquee-remove.
int AdminCommands::marquee(const std::string& command, const Parsed& p, SqliteDatabase& db) {
    ContentStore content(db);
    if (command == "marquee-add") {
        if (p.positional.size() != 1) throw UsageError("marquee-add takes the text");
        // The url defaults to an empty string.
        out_ << "marquee " << content.addMarquee(p.positional[0], p.get("url")) << " added\n";
        return 0;
    }
    if (command == "marquee-list") {
        for (const auto& m : content.marquee()) out_ << m["id"].get<int64_t>() << "\t" << m["text"].get<std::string>() << "\n";
        return 0;
    }
    if (p.positional.size() != 1) throw UsageError("marquee-remove takes the id");
    if (!content.removeMarquee(requireId(p.positional[0]))) {
        err_ << "no marquee text " << p.positional[0] << "\n";
        return 1;
    }
    out_ << "marquee " << p.positional[0] << " removed\n";
    return 0;
}

int AdminCommands::news(const std::string& command, const Parsed& p, SqliteDatabase& db) {
    NewsStore store(db);
    if (command == "news-add") {
        if (!p.positional.empty()) throw UsageError("news-add takes options only");
        // Exactly one body source is required; both or neither throw UsageError.
        if (p.has("body") == p.has("body-file")) throw UsageError("news-add needs --body or --body-file");
        NewsStore::Item item;
        item.title = p.get("title");
        item.source = p.get("source");
        item.time = p.get("time", Clock::formatDateTime(SystemClock().now()));
        // An unreadable --body-file throws runtime_error, so the command exits with 1.
        item.body = p.has("body") ? p.get("body") : readTextFile(p.get("body-file"));
        out_ << "news " << store.add(item) << " added\n";
        return 0;
    }
    if (command == "news-list") {
        // Shows at most NewsStore::kMaxListed items.
        for (const auto& n : store.latest(NewsStore::kMaxListed)) {
            out_ << n["id"].get<int64_t>() << "\t" << n["time"].get<std::string>() << "\t" << n["source"].get<std::string>()
                 << "\t" << n["title"].get<std::string>() << "\n";
        }
        return 0;
    }
    if (p.positional.size() != 1) throw UsageError("news-remove takes the id");
    if (!store.remove(requireId(p.positional[0]))) {
        err_ << "no news item " << p.positional[0] << "\n";
        return 1;
    }
    out_ << "news " << p.positional[0] << " removed\n";
    return 0;
}

int AdminCommands::menu(const std::string& command, const Parsed& p, SqliteDatabase& db) {
    ContentStore content(db);
    // The menu name defaults to "v2" for every menu command. menu-remove ignores it and removes by
    // id alone.
    std::string menuName = p.get("menu", "v2");
    if (command == "menu-add") {
        if (p.positional.size() != 2) throw UsageError("menu-add takes the title and the route");
        // The first positional argument is the title, the second the route.
        out_ << "quick-bar entry " << content.addQuickMenu(menuName, p.positional[0], p.positional[1]) << " added\n";
        return 0;
    }
    if (command == "menu-list") {
        for (const auto& m : content.quickMenu(menuName)) {
            out_ << m["id"].get<int64_t>() << "\t" << m["title"].get<std::string>() << "\t" << m["flag"].get<std::string>()
                 << "\n";
        }
        return 0;
    }
    if (p.positional.size() != 1) throw UsageError("menu-remove takes the id");
    if (!content.removeQuickMenu(requireId(p.positional[0]))) {
        err_ << "no quick-bar entry " << p.positional[0] << "\n";
        return 1;
    }
    out_ << "quick-bar entry " << p.positional[0] << " removed\n";
    return 0;
}

}  // namespace backoffice
