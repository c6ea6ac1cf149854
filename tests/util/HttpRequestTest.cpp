/*
 * Drives HttpRequest against a local LoopbackServer through a QNetworkAccessManager and checks
 * several things: the order of its signals, and its status and ready state on success and on each
 * error path. It also checks how methods, headers, cookies and bodies are sent and how replies are
 * decoded. SignalLog records each signal by name as it arrives, and waitUntil keeps the event loop
 * running, since replies arrive only through events. Further cases cover URL placeholders filled
 * from login data, the cookie jar's file, timeouts, reuse of one object and use from QML.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>

#include <functional>
#include <memory>

#include "LoopbackServer.h"
#include "formula/QBaseService.h"
#include "util/HttpRequest.h"
#include "util/HttpRequestFactory.h"
#include "util/NetworkCookieJar.h"

namespace {

// Runs the event loop in 10 ms slices until done returns true or ms milliseconds pass, then
// returns done's final result, so a condition met on the last pass still counts.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Records the request's signals in the order they arrive.
class SignalLog {
public:
    // Each connection uses context_ as its receiver, so it is dropped when the log is destroyed
    // and a later signal cannot reach a destroyed log.
    explicit SignalLog(HttpRequest* r) {
        connect(r, &HttpRequest::started, "started");
        connect(r, &HttpRequest::finished, "finished");
        connect(r, &HttpRequest::error, "error");
        connect(r, &HttpRequest::timeout, "timeout");
        connect(r, &HttpRequest::abort, "abort");
        connect(r, &HttpRequest::responseTextChanged, "responseTextChanged");
        connect(r, &HttpRequest::statusChanged, "statusChanged");
        connect(r, &HttpRequest::statusTextChanged, "statusTextChanged");
        // The handler reads the ready state when the signal arrives and logs its number, so the
        // log shows which state each change reached.
        QObject::connect(r, &HttpRequest::readyStateChanged, &context_,
                         [this, r] { names << "readyState=" + QString::number(r->readyState()); });
    }
    int count(const QString& name) const { return names.count(name); }
    bool ended() const { return count("finished") + count("error") > 0; }

    QStringList names;

private:
    template <typename Signal>
    void connect(HttpRequest* r, Signal signal, const char* name) {
        QObject::connect(r, signal, &context_, [this, name] { names << name; });
    }
    QObject context_;
};

class HttpRequestTest : public ::testing::Test {
protected:
    QUrl url(const std::string& path) const { return QUrl(QString::fromStdString(server_.url(path))); }

    // Every request shares manager_, which reaches server_; without a manager, send fails at once,
    // as a case below shows.
    std::unique_ptr<HttpRequest> makeRequest() {
        auto request = std::make_unique<HttpRequest>();
        request->setNetworkAccessManager(&manager_);
        return request;
    }

    // Sends a GET and waits for its end.
    void get(HttpRequest* request, SignalLog* log, const std::string& path) {
        request->open("GET", url(path));
        request->send();
        ASSERT_TRUE(waitUntil([log] { return log->ended(); })) << path;
    }

    LoopbackServer server_;
    QNetworkAccessManager manager_;
};

// ---- status paths ----------------------------------------------------------

TEST_F(HttpRequestTest, SuccessEndsFinishedWithStatus200) {
    auto request = makeRequest();
    SignalLog log(request.get());
    get(request.get(), &log, "/ok");

    // An abort is logged first even on a fresh object, before started. The ready state moves to 1
    // on start and to 3, the Finished state checked below, before finished is emitted.
    EXPECT_EQ(log.names, QStringList({"abort", "started", "readyState=1", "responseTextChanged", "statusChanged",
                                       "readyState=3", "finished"}));
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->readyState(), HttpRequest::Finished);
    EXPECT_EQ(request->statusText(), "");
    EXPECT_EQ(request->responseText(), "hello");
    EXPECT_TRUE(request->getAllResponseHeader().contains(QJsonObject{{"X-Test", "1"}}));
}

TEST_F(HttpRequestTest, NotFoundEndsInErrorWithStatus203) {
    auto request = makeRequest();
    SignalLog log(request.get());
    get(request.get(), &log, "/missing");

    // status holds the network error code, not the HTTP 404. The reply body is still kept as
    // responseText, and error is the last signal, with no finished.
    EXPECT_EQ(request->status(), HttpRequest::ContentNotFoundError);
    EXPECT_EQ(request->readyState(), HttpRequest::Error);
    EXPECT_FALSE(request->statusText().isEmpty());
    EXPECT_EQ(request->responseText(), "nope");
    EXPECT_EQ(log.count("error"), 1);
    EXPECT_EQ(log.count("finished"), 0);
    EXPECT_EQ(log.names.last(), "error");
}

TEST_F(HttpRequestTest, RefusedConnectionTakesTheErrorPath) {
    auto request = makeRequest();
    SignalLog log(request.get());
    // The case expects nothing to listen at this address, so the reply fails with a refused
    // connection.
    request->open("GET", QUrl("http://127.0.0.1:1/ok"));
    request->send();
    ASSERT_TRUE(waitUntil([&] { return log.ended(); }));
    EXPECT_EQ(request->status(), HttpRequest::ConnectionRefusedError);
    EXPECT_EQ(request->readyState(), HttpRequest::Error);
}

TEST_F(HttpRequestTest, WithoutManagerSendFailsAtOnce) {
    HttpRequest request;
    SignalLog log(&request);
    request.open("GET", url("/ok"));
    request.send();
    // Without a manager, send still aborts first and then reports an error at once, with no
    // started, and the state stays UnStart.
    EXPECT_EQ(log.names, QStringList({"abort", "error"}));
    EXPECT_EQ(request.readyState(), HttpRequest::UnStart);
}

struct MethodCase {
    const char* method;
    const char* path;
    const char* body;
};

class HttpMethodTest : public HttpRequestTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(HttpMethodTest, DispatchesOnTheUpperCasedMethod) {
    auto request = makeRequest();
    SignalLog log(request.get());
    request->open(GetParam().method, url(GetParam().path));
    request->setRequestHeader("Content-Type", "text/plain; charset=utf-8");
    request->send(QStringLiteral("数据"));
    ASSERT_TRUE(waitUntil([&] { return log.ended(); }));
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->responseText(), QString::fromUtf8(GetParam().body));
}

// Method names match in any letter case. The echo path answers with the upper-cased method and the
// body it received, so the DELETE row shows that no body goes with it, and HEAD gives an empty
// response.
INSTANTIATE_TEST_SUITE_P(Methods, HttpMethodTest,
                         ::testing::Values(MethodCase{"get", "/ok", "hello"}, MethodCase{"GET", "/ok", "hello"},
                                           MethodCase{"post", "/echo", "POST 数据"},
                                           MethodCase{"Put", "/echo", "PUT 数据"},
                                           MethodCase{"DELETE", "/echo", "DELETE"},
                                           MethodCase{"head", "/ok", ""}));

TEST_F(HttpRequestTest, UnknownMethodDoesNothing) {
    auto request = makeRequest();
    SignalLog log(request.get());
    request->open("PATCH", url("/echo"));
    // The log is cleared after open so the check sees only what send emits; for an unknown method
    // that is nothing at all, not even abort.
    log.names.clear();
    request->send("x");
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_EQ(request->readyState(), HttpRequest::UnStart);
}

TEST_F(HttpRequestTest, OneObjectServesTwoRequestsInTurn) {
    auto request = makeRequest();
    SignalLog log(request.get());
    get(request.get(), &log, "/ok");
    EXPECT_EQ(request->responseText(), "hello");

    // Reopening a finished object resets it to UnStart so the same object can send again.
    request->open("get", url("/plain"));
    EXPECT_EQ(request->readyState(), HttpRequest::UnStart);
    request->send();
    ASSERT_TRUE(waitUntil([&] { return log.count("finished") == 2; }));
    // One more event pass after the second finished shows that no extra finished or error arrives
    // late.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count("finished"), 2);
    EXPECT_EQ(log.count("error"), 0);
    EXPECT_EQ(request->responseText(), QStringLiteral("plain 正文"));
}

TEST_F(HttpRequestTest, SendWhileLoadingIsIgnored) {
    auto request = makeRequest();
    SignalLog log(request.get());
    request->open("GET", url("/slow?ms=200"));
    request->send();
    // The second send comes while the first is loading and is dropped, so started is logged only
    // once.
    request->send();
    request->setTimeout(5);  // ignored while loading
    EXPECT_EQ(request->getTimeout(), 30000);
    ASSERT_TRUE(waitUntil([&] { return log.ended(); }));
    EXPECT_EQ(log.count("started"), 1);
    EXPECT_EQ(log.count("finished"), 1);
}

// ---- URL placeholders ------------------------------------------------------

TEST_F(HttpRequestTest, PlaceholdersTakeLoginValuesThenBaseInformation) {
    // appVer is empty in the login data, so its placeholder falls back to the base information
    // value. The user id contains a space, & and =, which are percent-encoded so they stay one
    // query value.
    QBaseService().setLoginInfo(QJsonObject{{"user", QJsonObject{{"id", "u 42&x=1"}, {"n", 7}}}, {"appVer", ""}});
    auto request = makeRequest();
    SignalLog log(request.get());
    get(request.get(), &log,
        "/echo?user={{user.id}}&n={{user.n}}&app={{appName}}&ver={{appVer}}&none={{no.such}}&again={{user.n}}");
    // An unknown placeholder becomes empty text, a number becomes its decimal text, and a repeated
    // placeholder is filled each time it appears.
    EXPECT_EQ(request->responseText(),
              "/echo?user=u%2042%26x%3D1&n=7&app=TAVIKStockPro&ver=tavik_winpc_tax1_1.000006&none=&again=7");
}

// ---- headers and cookies ---------------------------------------------------

TEST_F(HttpRequestTest, RequestCookiesBuildTheCookieHeader) {
    auto request = makeRequest();
    request->open("GET", url("/cookie"));
    // QJsonObject keeps its keys sorted, so a comes before b in the header. Every pair ends with
    // "; ", and the number 1 becomes the text 1.
    request->setRequestCookies(QJsonObject{{"b", "2"}, {"a", 1}});
    EXPECT_EQ(request->getRequestHeader("Cookie"), "a=1; b=2; ");
    request->setRequestHeader(QJsonObject{{"X-One", "1"}, {"X-Two", 2}});
    EXPECT_EQ(request->getRequestHeader("X-Two"), "2");
    EXPECT_EQ(request->getRequestHeader("X-None"), "");
    SignalLog log(request.get());
    request->send();
    ASSERT_TRUE(waitUntil([&] { return log.ended(); }));
    EXPECT_TRUE(request->responseText().startsWith("a=1; b=2;")) << request->responseText().toStdString();
}

TEST_F(HttpRequestTest, JarCookiesGoWithEveryRequestUnlessCookiesWereSet) {
    // setCookieJar hands the jar to manager_, which owns it from here on, so the test never
    // deletes it.
    auto* jar = new NetworkCookieJar;
    manager_.setCookieJar(jar);
    {
        auto request = makeRequest();
        SignalLog log(request.get());
        get(request.get(), &log, "/setcookie");
        // The /setcookie reply stores a single cookie in the jar; a second cookie, for another
        // domain, is added by hand.
        ASSERT_EQ(jar->cookies().size(), 1);
        QNetworkCookie foreign("other", "x");
        foreign.setDomain("example.com");
        foreign.setPath("/");
        ASSERT_TRUE(jar->insertCookie(foreign));
    }
    {
        auto request = makeRequest();
        SignalLog log(request.get());
        get(request.get(), &log, "/cookie");
        // Every jar cookie in its full form, whatever its URL.
        EXPECT_TRUE(request->responseText().startsWith("sid=abc; ")) << request->responseText().toStdString();
        EXPECT_TRUE(request->responseText().contains("path=/")) << request->responseText().toStdString();
        EXPECT_TRUE(request->responseText().contains("other=x; domain=example.com")) << request->responseText().toStdString();
    }
    {
        auto request = makeRequest();
        SignalLog log(request.get());
        request->open("GET", url("/cookie"));
        request->setRequestCookies(QJsonObject{{"a", "1"}});
        request->send();
        ASSERT_TRUE(waitUntil([&] { return log.ended(); }));
        // The script's cookies go out as set: neither our jar rule nor Qt's
        // own cookie loading replaces them.
        EXPECT_EQ(request->responseText(), "a=1;") << request->responseText().toStdString();
    }
}

TEST_F(HttpRequestTest, JarSavesEveryCookieOnALine) {
    NetworkCookieJar jar;
    QNetworkCookie a("a", "1");
    a.setDomain("example.com");
    a.setPath("/");
    QNetworkCookie b("b", "2");
    b.setDomain("example.org");
    b.setPath("/x");
    ASSERT_TRUE(jar.insertCookie(a));
    ASSERT_TRUE(jar.insertCookie(b));
    ASSERT_TRUE(jar.save());
    QFile file(NetworkCookieJar::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Two cookies give two lines plus the empty part after the final newline; their order in the
    // file is not fixed, so the texts are sorted before they are checked.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], "");
    QStringList texts = {QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1])};
    texts.sort();
    EXPECT_EQ(texts[0], "a=1; domain=example.com; path=/");
    EXPECT_EQ(texts[1], "b=2; domain=example.org; path=/x");
}

// ---- timeouts --------------------------------------------------------------

TEST_F(HttpRequestTest, TimeoutAbortsThenTakesTheErrorPath) {
    auto request = makeRequest();
    SignalLog log(request.get());
    // The 150 ms timeout is set before open, against a reply delayed 3000 ms; the 2000 ms wait is
    // shorter than that delay, so only the timeout can end the request in time.
    request->setTimeout(150);
    request->open("GET", url("/slow?ms=3000"));
    log.names.clear();
    request->send();
    ASSERT_TRUE(waitUntil([&] { return log.ended(); }, 2000));
    // On timeout the reply is aborted first. Then timeout is emitted, the status and ready state
    // move to the error values checked below, and error comes last.
    const QStringList expected = {"started", "readyState=1", "abort", "timeout", "statusChanged",
                                  "readyState=2", "statusTextChanged", "error"};
    EXPECT_EQ(log.names, expected);
    EXPECT_EQ(request->status(), HttpRequest::OperationCanceledError);
    EXPECT_EQ(request->readyState(), HttpRequest::Error);
}

TEST_F(HttpRequestTest, StaleTimerOfAnEarlierSendDoesNothing) {
    auto request = makeRequest();
    SignalLog log(request.get());
    request->setTimeout(200);
    request->open("GET", url("/slow?ms=2000"));
    request->send();
    // Spins the event loop for 30 ms so the first request is under way before it is replaced.
    waitUntil([] { return false; }, 30);
    // A new request on the same object: the running one ends on the error
    // path now, and its timer must not touch the new one.
    request->open("GET", url("/slow?ms=500"));
    EXPECT_EQ(log.count("error"), 1);
    EXPECT_EQ(request->readyState(), HttpRequest::UnStart);
    // If the first request's 200 ms timer still acted, it would fire during the 500 ms wait for
    // the second reply and log a timeout.
    request->setTimeout(0);
    request->send();
    ASSERT_TRUE(waitUntil([&] { return log.count("finished") == 1; }, 3000));
    EXPECT_EQ(log.count("timeout"), 0);
    EXPECT_EQ(request->responseText(), "slow");
}

TEST_F(HttpRequestTest, ClearAbortsAndForgetsTheRequest) {
    auto request = makeRequest();
    SignalLog log(request.get());
    request->setRequestHeader("X-Keep", "1");
    request->open("GET", url("/slow?ms=2000"));
    request->send();
    // clear aborts the running reply and also drops the request headers and the response headers,
    // leaving the object UnStart.
    request->clear();
    EXPECT_EQ(request->readyState(), HttpRequest::UnStart);
    EXPECT_EQ(request->getRequestHeader("X-Keep"), "");
    EXPECT_TRUE(request->getAllResponseHeader().isEmpty());
    // Waits 100 ms to show that the aborted reply emits no finished afterwards.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(log.count("finished"), 0);
}

// ---- bodies ----------------------------------------------------------------

struct BodyCase {
    const char* path;
    const char* text;
};

class HttpBodyTest : public HttpRequestTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(HttpBodyTest, DecodesBody) {
    auto request = makeRequest();
    SignalLog log(request.get());
    get(request.get(), &log, GetParam().path);
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->responseText(), QString::fromUtf8(GetParam().text));
}

// The gzip paths are sent compressed and must come out as the plain text; /plain needs no
// decoding.
INSTANTIATE_TEST_SUITE_P(Bodies, HttpBodyTest,
                         ::testing::Values(BodyCase{"/gzip", "你好 gzip 正文"}, BodyCase{"/gzip2", "first,second"},
                                           BodyCase{"/plain", "plain 正文"},
                                           // past the inflation cap, and cut short: unreadable, not fatal
                                           BodyCase{"/bomb", ""}, BodyCase{"/truncated", ""}));

TEST(HttpRequestBody, CorruptGzipReadsEmpty) {
    // decodeBody is static, so compressed bytes from LoopbackServer::gzip can be fed to it
    // directly, without a request.
    QByteArray body = QByteArray::fromStdString(LoopbackServer::gzip("some text that is long enough"));
    // Altering one byte inside the compressed data makes decoding fail, and a failed decode must
    // give empty text.
    body[12] = char(body[12] ^ 0x5A);
    EXPECT_EQ(HttpRequest::decodeBody(body), "");
    EXPECT_EQ(HttpRequest::decodeBody(QByteArray("\x1f\x8b\x08", 3)), "");
    // These two bytes alone come back unchanged as text, while the three-byte input above that
    // starts with them reads empty.
    EXPECT_EQ(HttpRequest::decodeBody(QByteArray("\x1f\x8b", 2)), QString::fromUtf8("\x1f\x8b"));
}

// ---- QML -------------------------------------------------------------------

TEST_F(HttpRequestTest, ScriptsUseTheFactoryAndTheComponent) {
    // Registers both types under the Network module that the QML source imports; the factory is a
    // singleton whose create makes new requests.
    qmlRegisterType<HttpRequest>("Network", 1, 0, "HttpRequest");
    qmlRegisterSingletonType<HttpRequestFactory>("Network", 1, 0, "HttpRequestFactory", &HttpRequestFactory::create);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml 2.15
        import Network 1.0
        QtObject {
            property string text
            property int status: -1
            property int state: -1
            property string headers
            property HttpRequest direct: HttpRequest {}
            function go(url) {
                var r = HttpRequestFactory.create();
                r.setRequestHeader({"X-A": "1", "X-N": 2});
                r.setRequestHeader("X-B", "b");
                r.setRequestCookies({"k": "v"});
                headers = [r.getRequestHeader("X-A"), r.getRequestHeader("X-N"), r.getRequestHeader("X-B"),
                           r.getRequestHeader("Cookie")].join("|");
                r.finished.connect(function() { text = r.responseText; status = r.status; state = r.readyState; });
                r.open("get", url);
                r.send();
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* direct = root->property("direct").value<HttpRequest*>();
    ASSERT_NE(direct, nullptr);
    // An HttpRequest made in QML picks up the engine's network access manager without being given
    // one.
    EXPECT_EQ(direct->networkAccessManager(), engine.networkAccessManager());

    QMetaObject::invokeMethod(root.get(), "go", Q_ARG(QVariant, QString::fromStdString(server_.url("/ok"))));
    // status starts at -1 in the QML object, so a change shows that the finished handler has run.
    ASSERT_TRUE(waitUntil([&] { return root->property("status").toInt() != -1; }));
    EXPECT_EQ(root->property("text").toString(), "hello");
    EXPECT_EQ(root->property("status").toInt(), 200);
    EXPECT_EQ(root->property("state").toInt(), int(HttpRequest::Finished));
    // The object form of setRequestHeader turns the number 2 into "2", and the Cookie header built
    // from the cookies has the same trailing "; " as in C++.
    EXPECT_EQ(root->property("headers").toString(), "1|2|b|k=v; ");
}

}  // namespace
