/*
 * Tests how QuoteProxy::onUpdate, called from a thread other than the GUI thread as the engine
 * would call it, routes each reply type to its signals and records the server name and state, and
 * how ServerStateModel follows that state. Replies go through quotetest::deliverFromEngineThread,
 * which keeps the GUI thread processing events, because SignalLog connects with
 * BlockingQueuedConnection and the delivering thread waits for each slot. The proxy is one shared
 * instance, so the fixture turns delivery back on and resets the state to an empty, disconnected
 * server before every test.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include "QuoteTestSupport.h"
#include "quote/QuoteProxy.h"
#include "quote/ServerStateModel.h"

namespace {

// Records, on the GUI thread, which proxy signals arrived and in what order.
class SignalLog : public QObject {
public:
    // A blocking queued connection makes each emission wait until the GUI thread has run the
    // lambda, so when onUpdate returns every note has been made and the reply it points at still
    // exists.
    SignalLog() {
        QuoteProxy* p = QuoteProxy::instance();
        const auto blocking = Qt::BlockingQueuedConnection;
        connect(p, &QuoteProxy::quotePeroidRealTime, this, [this](QuoteReply* r) { note("realtime", r); }, blocking);
        connect(p, &QuoteProxy::quoteReplayTypeMinute, this, [this](QuoteReply* r) { note("minute", r); }, blocking);
        connect(p, &QuoteProxy::quoteReplayTypeKLine, this, [this](QuoteReply* r) { note("kline", r); }, blocking);
        connect(p, &QuoteProxy::quoteReplayTypeDividend, this, [this](QuoteReply* r) { note("dividend", r); }, blocking);
        connect(p, &QuoteProxy::quoteReplayTypePrice, this, [this](QuoteReply* r) { note("price", r); }, blocking);
        connect(p, &QuoteProxy::quoteCodes, this, [this](QuoteReply* r) { note("codes", r); }, blocking);
        connect(p, &QuoteProxy::quoteDetail, this, [this](QuoteReply* r) { note("detail", r); }, blocking);
        connect(p, &QuoteProxy::quoteServerState, this, [this](QuoteReply* r) { note("state", r); }, blocking);
        connect(p, &QuoteProxy::quoteStockTip, this, [this](QuoteReply* r) { note("tip", r); }, blocking);
    }
    // Signal names in arrival order; replies holds the pointer each one carried, index for index.
    std::vector<std::string> names;
    std::vector<QuoteReply*> replies;
    // Stays true only while every note runs on the thread that owns the log, the GUI thread it was
    // made on.
    bool onGuiThread = true;

private:
    void note(const char* name, QuoteReply* r) {
        names.push_back(name);
        replies.push_back(r);
        onGuiThread = onGuiThread && QThread::currentThread() == thread();
    }
};

// desc and state are members and the reply points into them, so an instance must not be copied or
// moved once built.
struct ServerStateReply {
    QuoteServerDesc desc;
    QuoteServerState state;
    QuoteReply reply;
    ServerStateReply(const char* name, int connected) {
        // name may be nullptr, which the nameless case uses.
        desc = {"sim://local", name, "sim"};
        state = {&desc, connected};
        // Zeroes every field of the reply before type, count and body are set.
        reply = {};
        reply.type = QUOTE_REPLY_SERVER_STATE;
        reply.count = 1;
        reply.body = &state;
    }
};

class QuoteProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuoteProxy::instance()->setDeliveryEnabled(true);
        // Resets the shared proxy to an empty name and state 0, so a test never starts with the
        // previous test's server.
        ServerStateReply reset("", 0);
        quotetest::deliverFromEngineThread(&reset.reply);
    }
};

TEST_F(QuoteProxyTest, EachReplyTypeReachesItsSignals) {
    // Expected signals per reply type, in the order they are emitted; the last four types expect
    // none.
    const struct {
        uint16_t type;
        std::vector<std::string> signalNames;
    } cases[] = {
        {QUOTE_REPLY_CODES, {"codes"}},
        {QUOTE_REPLY_REALTIME, {"realtime", "price"}},  // the boards first, then the hubs
        {QUOTE_REPLY_MINUTE, {"minute"}},
        {QUOTE_REPLY_KLINE, {"kline"}},
        {QUOTE_REPLY_DETAIL, {"detail"}},
        {QUOTE_REPLY_DIVIDEND, {"dividend"}},
        {QUOTE_REPLY_STOCK_TIP, {"tip"}},
        {0, {}},
        {8, {}},
        {10, {}},
        {0xFFFF, {}},
    };
    for (const auto& c : cases) {
        // A fresh log each round, so names holds only this type's signals.
        SignalLog log;
        // Value-initialised: the body is null and the count is 0.
        QuoteReply reply{};
        reply.type = c.type;
        quotetest::deliverFromEngineThread(&reply);
        EXPECT_EQ(log.names, c.signalNames) << "type " << c.type;
        // Equal pointers show that the slots received the caller's reply and not a copy of it.
        for (QuoteReply* r : log.replies) EXPECT_EQ(r, &reply) << "the reply itself is handed on, not a copy";
        EXPECT_TRUE(log.onGuiThread);
    }
}

TEST_F(QuoteProxyTest, ServerStateIsRecordedAndAnnounced) {
    SignalLog log;
    ServerStateReply connected("上海主站", 1);
    quotetest::deliverFromEngineThread(&connected.reply);
    EXPECT_EQ(log.names, std::vector<std::string>{"state"});
    EXPECT_EQ(QuoteProxy::instance()->serverName(), QStringLiteral("上海主站"));
    EXPECT_EQ(QuoteProxy::instance()->serverState(), 1);

    // Other types leave the state alone.
    QuoteReply unused{};
    // Type 8 also emits nothing in the previous test.
    unused.type = 8;
    quotetest::deliverFromEngineThread(&unused);
    EXPECT_EQ(QuoteProxy::instance()->serverState(), 1);

    // A description without a name gives an empty name and still emits.
    ServerStateReply nameless(nullptr, 0);
    quotetest::deliverFromEngineThread(&nameless.reply);
    // Two state emissions so far: connected and nameless.
    EXPECT_EQ(log.names.size(), 2u);
    EXPECT_EQ(QuoteProxy::instance()->serverName(), QString());
    EXPECT_EQ(QuoteProxy::instance()->serverState(), 0);

    // So does a body without a description.
    QuoteServerState bare{nullptr, 1};
    QuoteReply bareReply{};
    bareReply.type = QUOTE_REPLY_SERVER_STATE;
    bareReply.body = &bare;
    // count stays 0 here, and the state is still expected to be read.
    quotetest::deliverFromEngineThread(&bareReply);
    EXPECT_EQ(QuoteProxy::instance()->serverName(), QString());
    EXPECT_EQ(QuoteProxy::instance()->serverState(), 1);
}

TEST_F(QuoteProxyTest, RepliesWithoutBodiesOrNullRepliesDoNoHarm) {
    SignalLog log;
    ServerStateModel model;
    QuoteReply noBody{};
    noBody.type = QUOTE_REPLY_SERVER_STATE;
    quotetest::deliverFromEngineThread(&noBody);
    EXPECT_EQ(model.serverState(), 0);
    EXPECT_EQ(model.serverName(), QString());
    quotetest::deliverFromEngineThread(nullptr);
    // One signal over both deliveries, and the model keeps state 0 and an empty name after the
    // reply without a body.
    EXPECT_EQ(log.names.size(), 1u);
}

TEST_F(QuoteProxyTest, DeliveryOffStillRecordsTheState) {
    SignalLog log;
    // With delivery off no signal may reach the log, but the server name must still be stored.
    QuoteProxy::instance()->setDeliveryEnabled(false);
    ServerStateReply connected("备用站", 1);
    quotetest::deliverFromEngineThread(&connected.reply);
    QuoteReply codes{};
    codes.type = QUOTE_REPLY_CODES;
    quotetest::deliverFromEngineThread(&codes);
    // Turned back on before the checks, since the proxy is shared with later tests.
    QuoteProxy::instance()->setDeliveryEnabled(true);
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(QuoteProxy::instance()->serverName(), QStringLiteral("备用站"));
}

TEST_F(QuoteProxyTest, ServerStateModelStartsFromTheProxyAndFollowsReplies) {
    ServerStateModel before;
    EXPECT_EQ(before.serverName(), QString());
    EXPECT_EQ(before.serverState(), 0);
    // Counts the model's dataChanged emissions.
    QSignalSpy changed(&before, &ServerStateModel::dataChanged);

    ServerStateReply connected("深圳站", 1);
    quotetest::deliverFromEngineThread(&connected.reply);
    // One state reply gives exactly one change notice.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(before.property("server_name").toString(), QStringLiteral("深圳站"));
    EXPECT_EQ(before.property("server_state").toInt(), 1);

    // A model made later shows the connection at once.
    ServerStateModel after;
    EXPECT_EQ(after.property("server_name").toString(), QStringLiteral("深圳站"));
    EXPECT_EQ(after.property("server_state").toInt(), 1);

    ServerStateReply lost("深圳站", 0);
    quotetest::deliverFromEngineThread(&lost.reply);
    EXPECT_EQ(after.serverState(), 0);
    EXPECT_EQ(before.serverState(), 0);
}

// Name and state are written on the engine thread and read on the GUI
// thread; run under ThreadSanitizer this shows any unguarded access.
TEST_F(QuoteProxyTest, StateReadsRaceFreeWithEngineWrites) {
    // Nothing is emitted, so this plain std::thread needs no GUI thread to serve blocking slots.
    QuoteProxy::instance()->setDeliveryEnabled(false);  // no receivers to serve
    std::atomic<bool> stop{false};
    std::thread engine([&] {
        ServerStateReply a("主站甲", 1), b("主站乙", 0);
        // Odd i sends a and even i sends b, 1000 of each.
        for (int i = 0; i < 2000; ++i) QuoteProxy::instance()->onUpdate(i % 2 ? &a.reply : &b.reply);
        stop = true;
    });
    int reads = 0;
    while (!stop) {
        const QString name = QuoteProxy::instance()->serverName();
        // Each read must see a whole name: one of the two, or the empty one left by SetUp.
        EXPECT_TRUE(name == "主站甲" || name == "主站乙" || name.isEmpty());
        ++reads;
    }
    engine.join();
    QuoteProxy::instance()->setDeliveryEnabled(true);
    // At least one read must have run before the writer set stop.
    EXPECT_GT(reads, 0);
}

}  // namespace
