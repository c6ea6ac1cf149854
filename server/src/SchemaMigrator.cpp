#include "SchemaMigrator.h"

#include "DatabaseError.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"

namespace backoffice {

namespace {

// ORDER: versions are consecutive from 1; never edit a released migration,
// add a new one.
const char* const kSchemaV1 = R"SQL(
CREATE TABLE users (
    id             INTEGER PRIMARY KEY,
    name           TEXT NOT NULL UNIQUE,
    public_id      TEXT NOT NULL UNIQUE,
    password_hash  TEXT NOT NULL,
    end_date       TEXT NOT NULL,
    disabled       INTEGER NOT NULL DEFAULT 0,
    failed_logins  INTEGER NOT NULL DEFAULT 0,
    locked_until   INTEGER NOT NULL DEFAULT 0,
    created_at     INTEGER NOT NULL
);
CREATE TABLE permissions (
    user_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    function_id  TEXT NOT NULL,
    end_date     TEXT NOT NULL,
    PRIMARY KEY (user_id, function_id)
);
CREATE TABLE sessions (
    id          INTEGER PRIMARY KEY,
    token_hash  BLOB NOT NULL UNIQUE,
    user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    pcid        TEXT NOT NULL DEFAULT '',
    version     TEXT NOT NULL DEFAULT '',
    created_at  INTEGER NOT NULL,
    last_seen   INTEGER NOT NULL,
    ended_at    INTEGER,
    end_reason  TEXT
);
CREATE INDEX sessions_by_user ON sessions(user_id, ended_at);
CREATE TABLE watch_groups (
    user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    group_id    TEXT NOT NULL,
    group_name  TEXT NOT NULL,
    position    INTEGER NOT NULL,
    PRIMARY KEY (user_id, group_id)
);
CREATE TABLE watch_entries (
    user_id   INTEGER NOT NULL,
    group_id  TEXT NOT NULL,
    code      TEXT NOT NULL,
    market    INTEGER NOT NULL,
    seq       INTEGER NOT NULL,
    PRIMARY KEY (user_id, code, market),
    FOREIGN KEY (user_id, group_id) REFERENCES watch_groups(user_id, group_id) ON DELETE CASCADE
);
CREATE INDEX watch_entries_by_group ON watch_entries(user_id, group_id, seq);
CREATE TABLE user_actions (
    id           INTEGER PRIMARY KEY,
    user_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    session_id   INTEGER,
    do_action    TEXT NOT NULL,
    remark       TEXT NOT NULL,
    create_time  TEXT NOT NULL,
    received_at  INTEGER NOT NULL
);
CREATE TABLE notices (
    id            INTEGER PRIMARY KEY,
    kind          TEXT NOT NULL CHECK (kind IN ('popup', 'login')),
    title         TEXT NOT NULL,
    content       TEXT NOT NULL DEFAULT '',
    url           TEXT NOT NULL DEFAULT '',
    author        TEXT NOT NULL DEFAULT '',
    publish_date  TEXT NOT NULL,
    pop_date      TEXT NOT NULL,
    expire_date   TEXT NOT NULL DEFAULT '9999-12-31',
    created_at    INTEGER NOT NULL
);
CREATE TABLE marquee (
    id        INTEGER PRIMARY KEY,
    text      TEXT NOT NULL,
    url       TEXT NOT NULL DEFAULT '',
    position  INTEGER NOT NULL
);
CREATE TABLE quick_menu (
    id        INTEGER PRIMARY KEY,
    menu      TEXT NOT NULL,
    title     TEXT NOT NULL,
    flag      TEXT NOT NULL,
    position  INTEGER NOT NULL
);
)SQL";

// Default content. ${base} and ${base_pct} in flags and URLs are replaced by
// the server's public address (plain and percent-encoded) when served.
const char* const kContentV2 = R"SQL(
INSERT INTO quick_menu (menu, title, flag, position) VALUES
 ('v2', '自选股',   'app://qml/qml/MyStockView.qml', 1),
 ('v2', '股票池',   'app://qml/qml/StockPoolView.qml', 2),
 ('v2', '涨幅排名', 'app://qml/qml/QRankingView.qml?tab=1100#block=1101&field=34&sort=0', 3),
 ('v2', '综合排名', 'app://qml/qml/QMarketTopMonitor.qml?tab=1100#block=1101', 4),
 ('v2', '板块监控', 'app://qml/qml/QMarketBlockMonitor.qml', 5),
 ('v2', '短线精灵', 'app://qml/qml/QMarketHotMonitor.qml', 6),
 ('v2', '云选股',   'app://qml/qml/CloudStockView.qml', 7),
 ('v2', '泽岐标',   'app://findview/qml/MQView.qml?formula_group_name=泽岐标&url=${base_pct}%2Fpages%2Fproduct%3Fgroup%3D%E6%B3%BD%E5%B2%90%E6%A0%87', 8),
 ('v2', '短金长银', 'app://findview/qml/MQView.qml?formula_group_name=短金长银&url=${base_pct}%2Fpages%2Fproduct%3Fgroup%3D%E7%9F%AD%E9%87%91%E9%95%BF%E9%93%B6', 9),
 ('v2', '龙禅',     'app://findview/qml/MQView.qml?formula_group_name=龙禅&url=${base_pct}%2Fpages%2Fproduct%3Fgroup%3D%E9%BE%99%E7%A6%85', 10),
 ('v2', '主升浪通道', 'app://findview/qml/MQView.qml?formula_group_name=主升浪通道&url=${base_pct}%2Fpages%2Fproduct%3Fgroup%3D%E4%B8%BB%E5%8D%87%E6%B5%AA%E9%80%9A%E9%81%93', 11),
 ('v2', '大爆炸',   'app://findview/qml/MQView.qml?formula_group_name=大爆炸&url=${base_pct}%2Fpages%2Fproduct%3Fgroup%3D%E5%A4%A7%E7%88%86%E7%82%B8', 12),
 ('v2', '潜龙出海', 'app://findview/qml/MQView.qml?formula_group_name=潜龙出海&url=${base_pct}%2Fpages%2Fproduct%3Fgroup%3D%E6%BD%9C%E9%BE%99%E5%87%BA%E6%B5%B7', 13),
 ('v2', '一石三鸟', 'app://findview/qml/MQView.qml?formula_group_name=一石三鸟&url=${base_pct}%2Fpages%2Fproduct%3Fgroup%3D%E4%B8%80%E7%9F%B3%E4%B8%89%E9%B8%9F', 14),
 ('v2', 'BS决策',   'app://findview/qml/MQView.qml?formula_group_name=BS决策&url=${base_pct}%2Fpages%2Fproduct%3Fgroup%3DBS%E5%86%B3%E7%AD%96', 15);
INSERT INTO marquee (text, url, position) VALUES
 ('欢迎使用金融终端，行情数据来自模拟交易所，仅供演示与测试。', '', 1),
 ('按 F3 查看上证指数，F4 查看深证成指，F6 打开我的自选。', '', 2),
 ('在任意界面直接键入代码或拼音首字母即可打开键盘精灵。', '', 3);
INSERT INTO notices (kind, title, content, url, author, publish_date, pop_date, created_at) VALUES
 ('login', '欢迎使用金融终端', '本终端连接模拟交易所，全部行情由模拟撮合生成。自选股保存在服务器上，换机登录后自动同步。', '', '系统管理员', date('now', '+8 hours'), date('now', '+8 hours'), strftime('%s', 'now'));
)SQL";

// News for the home page, with a few items a fresh store starts with.
const char* const kNewsV3 = R"SQL(
CREATE TABLE news (
    id            INTEGER PRIMARY KEY,
    title         TEXT NOT NULL,
    source        TEXT NOT NULL,
    published_at  TEXT NOT NULL,
    body          TEXT NOT NULL
);
CREATE INDEX news_by_time ON news(published_at);
INSERT INTO news (title, source, published_at, body) VALUES
 ('沪深市场交易时间提示', '终端资讯', datetime('now', '+8 hours', '-3 hours'),
  '沪深两市连续竞价时段为每个交易日 9:30-11:30 和 13:00-15:00（北京时间），9:15-9:25 为开盘集合竞价。' || char(10) ||
  '周末及法定节假日休市，具体安排以交易所公告为准。'),
 ('涨跌幅限制一览：主板 10%，创业板和科创板 20%', '终端资讯', datetime('now', '+8 hours', '-2 hours'),
  '主板股票的日涨跌幅限制为前收盘价的 10%，风险警示（ST、*ST）股票为 5%，创业板和科创板股票为 20%。' || char(10) ||
  '首页的涨跌分布中，“涨停”“跌停”按涨跌停价统计，其余区间按涨跌幅统计。'),
 ('板块监控：按行业、地区、概念查看板块强弱', '终端资讯', datetime('now', '+8 hours', '-1 hours'),
  '点击快捷栏的“板块监控”，可按行业、地区、概念查看全部板块指数的涨幅排名，以及领涨、领跌板块。' || char(10) ||
  '选中一个板块即可在右侧看到它的成分股实时行情，双击成分股打开分时图。'),
 ('行情说明：本终端行情来自模拟交易所', '系统公告', datetime('now', '+8 hours', '-20 minutes'),
  '本终端连接的是模拟交易所，全部行情由模拟撮合生成，与真实市场无关，仅供演示与测试，不构成任何投资建议。');
)SQL";

// Saved stock-picking strategies, one set per account.
const char* const kStrategiesV4 = R"SQL(
CREATE TABLE strategies (
    id          INTEGER PRIMARY KEY,
    user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name        TEXT NOT NULL,
    definition  TEXT NOT NULL,
    updated_at  INTEGER NOT NULL,
    UNIQUE (user_id, name)
);
)SQL";

}  // namespace

// Built once on first call as a function-local static, whose initialisation C++ makes thread-safe,
// and returned by reference. Entries must stay in ascending, gap-free order because migrate()
// applies them in vector order and latestVersion() trusts back(). Version 2 only inserts rows into
// tables with no unique key on those columns, so running it twice would duplicate them; the
// user_version check is what keeps each entry to a single run.
const std::vector<SchemaMigrator::Migration>& SchemaMigrator::migrations() {
    static const std::vector<Migration> all = {
        {1, "users, permissions, sessions, watch-lists, actions, notices, marquee, quick bar", kSchemaV1},
        {2, "default quick bar, marquee and welcome notice", kContentV2},
        {3, "news items", kNewsV3},
        {4, "saved stock-picking strategies", kStrategiesV4},
    };
    return all;
}

// Needs a non-empty list, since back() on an empty vector is undefined; with the four entries
// above it returns 4.
int SchemaMigrator::latestVersion() { return migrations().back().version; }

int SchemaMigrator::currentVersion(SqliteDatabase& db) {
    SqliteStatement stmt(db, "PRAGMA user_version");
    stmt.step();
    return static_cast<int>(stmt.columnInt(0));
}

// Worked case: a store at level 2, with the list ending at 4, reads current = 2 and passes the
// newer-than check. It skips entries 1 and 2, then runs 3 and 4, each in its own transaction,
// leaving user_version at 4. A store at level 5 throws before any statement runs, and one already
// at 4 opens no transaction at all.
void SchemaMigrator::migrate(SqliteDatabase& db) {
    int current = currentVersion(db);
    if (current > latestVersion()) {
        throw DatabaseError("database schema version " + std::to_string(current) +
                            " is newer than this program supports (" + std::to_string(latestVersion()) + ")");
    }
    // Each entry commits on its own, so entries committed before a failing one keep their recorded
    // level and a later migrate() call resumes after them.
    for (const Migration& m : migrations()) {
        if (m.version <= current) continue;
        SqliteTransaction tx(db);
        // Another process may have migrated between our read and the lock.
        if (currentVersion(db) >= m.version) continue;
        db.execute(m.sql);
        db.execute("PRAGMA user_version = " + std::to_string(m.version));
        // Until this commit, other connections still see the previous level and none of the
        // script's changes.
        tx.commit();
    }
}

}  // namespace backoffice
