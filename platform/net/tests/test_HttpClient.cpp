// The HTTP client against a server on the loopback interface: states, progress, headers, body file,
// credentials, failures and the proxy. Nothing here needs the internet.
#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkReply>

#include <memory>
#include <vector>

#include "net/HttpClient.h"
#include "testsupport/LoopbackHttpServer.h"
#include "testsupport/TempFolder.h"

using net::HttpClient;
using net::HttpErrorKind;
using net::HttpState;
using testsupport::HttpAnswer;
using testsupport::LoopbackHttpServer;

namespace {

// Every event of the client in order: states as their numbers, an error as -1.
struct EventLog {
    std::vector<int> sequence;
    std::vector<std::int64_t> progress;
    std::vector<net::HttpError> errors;
    QString headerAtFirstProgress;
    int idles = 0;

    void attach(HttpClient& client) {
        net::HttpEvents events;
        events.state = [this](HttpState s) {
            sequence.push_back(static_cast<int>(s));
            idles += s == HttpState::Idle ? 1 : 0;
        };
        events.progress = [this, &client](std::int64_t received) {
            if (progress.empty()) {
                headerAtFirstProgress = client.headers().find(QStringLiteral("tarnwick-length:"));
            }
            progress.push_back(received);
        };
        events.error = [this](const net::HttpError& e) {
            sequence.push_back(-1);
            errors.push_back(e);
        };
        client.setEvents(std::move(events));
    }
    bool waitForIdle(int count = 1, int timeoutMs = 10000) {
        return testsupport::waitUntil([&] { return idles >= count; }, timeoutMs);
    }
};

QByteArray readAll(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class HttpClientTest : public ::testing::Test {
protected:
    QString url(const char* pathAndQuery) const {
        return QStringLiteral("http://%1%2").arg(server.hostAndPort(), QLatin1String(pathAndQuery));
    }
    QString bodyFile() const { return QString::fromStdString(folder.file("Socket.Log")); }

    testsupport::TempFolder folder{"tarnwick-net"};
    LoopbackHttpServer server;
    HttpClient client;
    EventLog log;
};

}  // namespace

TEST_F(HttpClientTest, SuccessfulTransferReportsTheFiveStatesProgressHeadersAndBody) {
    const QByteArray body = testsupport::crlfLines({"MARKET", "END", "EXIT"});
    server.answerWith(testsupport::answer(body, 200, {{"tarnwick-length", "12|3"}}));
    log.attach(client);
    client.setUrl(url("/cgi-bin/loader/loader.cgi?1=17&c_1=3&VERSION=1.0.0"));
    client.setBodyFile(bodyFile());
    client.get();
    EXPECT_TRUE(log.sequence.empty()) << "no event may come from inside get()";
    ASSERT_TRUE(log.waitForIdle());

    EXPECT_EQ(log.sequence, (std::vector<int>{4, 5, 6, 7, 0}));
    ASSERT_FALSE(log.progress.empty());
    EXPECT_EQ(log.progress.back(), body.size());
    EXPECT_EQ(log.headerAtFirstProgress, QStringLiteral("tarnwick-length: 12|3"));
    EXPECT_EQ(readAll(folder / "Socket.Log"), body);
    EXPECT_EQ(client.httpStatus(), 200);
    EXPECT_FALSE(client.busy());
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/cgi-bin/loader/loader.cgi?1=17&c_1=3&VERSION=1.0.0");
    EXPECT_TRUE(request.header("Authorization").isEmpty());
}

TEST_F(HttpClientTest, UserNameAndPasswordGoAsBasicCredentials) {
    server.answerWith(testsupport::answer("x"));
    log.attach(client);
    client.setUrl(url("/a"));
    client.get(QStringLiteral("tarnwick"), QStringLiteral("m8rq2z"));
    ASSERT_TRUE(log.waitForIdle());
    ASSERT_EQ(server.requests().size(), 1u);
    // base64 of "tarnwick:m8rq2z"
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Basic dGFybndpY2s6bThycTJ6");
    EXPECT_EQ(client.body(), "x");
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(HttpClientTest, RefusedConnectionIsOneErrorBeforeTheFinalIdle) {
    log.attach(client);
    client.setUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackHttpServer::closedPort()));
    client.get();
    ASSERT_TRUE(log.waitForIdle());
    EXPECT_EQ(log.sequence, (std::vector<int>{4, -1, 0}));
    EXPECT_EQ(log.errors[0].kind, HttpErrorKind::Network);
    EXPECT_TRUE(log.progress.empty());
}

TEST_F(HttpClientTest, StatusOf400OrMoreFailsAndItsBodyIsNotKept) {
    for (const int status : {400, 404, 500, 503}) {
        for (const bool toFile : {true, false}) {
            SCOPED_TRACE(testing::Message() << status << (toFile ? " into the file" : " in memory"));
            EventLog events;
            events.attach(client);
            server.answerWith(testsupport::answer("error page", status));
            client.setUrl(url("/x"));
            client.setBodyFile(toFile ? bodyFile() : QString());
            client.get();
            ASSERT_TRUE(events.waitForIdle());
            EXPECT_EQ(events.sequence, (std::vector<int>{4, 5, 6, 7, -1, 0}));
            ASSERT_EQ(events.errors.size(), 1u);
            EXPECT_EQ(events.errors[0].kind, HttpErrorKind::HttpStatus);
            EXPECT_EQ(events.errors[0].code, status);
            // Counted as it arrives, kept nowhere.
            EXPECT_EQ(events.progress.back(), 10);
            EXPECT_FALSE(std::filesystem::exists(folder / "Socket.Log"));
            EXPECT_TRUE(client.body().isEmpty());
        }
    }
    // 399 is still an answer.
    server.answerWith(testsupport::answer("kept", 399));
    EventLog events;
    events.attach(client);
    client.setBodyFile(bodyFile());
    client.get();
    ASSERT_TRUE(events.waitForIdle());
    EXPECT_TRUE(events.errors.empty());
    EXPECT_EQ(readAll(folder / "Socket.Log"), "kept");
}

// The server announces 100 bytes, sends 40 and closes: the transfer fails and leaves no part behind.
TEST_F(HttpClientTest, TransferBrokenPartWayKeepsNothing) {
    const QByteArray body(100, 'x');
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "into the file" : "in memory");
        EventLog events;
        events.attach(client);
        server.answerWith(testsupport::cutShort(testsupport::answer(body), 40, false));
        client.setUrl(url("/x"));
        client.setBodyFile(toFile ? bodyFile() : QString());
        client.get();
        ASSERT_TRUE(events.waitForIdle());
        ASSERT_EQ(events.errors.size(), 1u);
        EXPECT_EQ(events.errors[0].kind, HttpErrorKind::Network);
        ASSERT_FALSE(events.progress.empty());
        EXPECT_EQ(events.progress.back(), 40);
        EXPECT_FALSE(std::filesystem::exists(folder / "Socket.Log"));
        EXPECT_TRUE(client.body().isEmpty());
    }
}

// Timeouts of a tenth of a second: each case below would otherwise wait for ever.
TEST_F(HttpClientTest, ServerThatNeverAnswersOrStallsTimesOut) {
    struct Case {
        const char* name;
        HttpAnswer answer;
        std::vector<int> sequence;
        std::int64_t received;
    };
    const Case cases[] = {
        {"never answers", testsupport::silence(), {4, 5, 6, 7, -1, 0}, 0},
        {"stalls after the headers",
         testsupport::cutShort(testsupport::answer("EXIT\r\n"), 0, true),
         {4, 5, 6, 7, -1, 0},
         0},
        {"stalls part-way",
         testsupport::cutShort(testsupport::answer("0123456789"), 4, true),
         {4, 5, 6, 7, -1, 0},
         4},
    };
    // Limits of their own, so that each message is seen to name the limit that ran out.
    client.setTimeouts({150, 100});
    client.setBodyFile(bodyFile());
    client.setUrl(url("/x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog events;
        events.attach(client);
        server.answerWith(c.answer);
        client.get();
        ASSERT_TRUE(events.waitForIdle(1, 3000));
        EXPECT_EQ(events.sequence, c.sequence);
        ASSERT_EQ(events.errors.size(), 1u);
        EXPECT_EQ(events.errors[0].kind, HttpErrorKind::Network);
        EXPECT_EQ(events.errors[0].code, QNetworkReply::TimeoutError);
        EXPECT_EQ(events.errors[0].description.toStdString(), "127.0.0.1 sent nothing for 100 ms");
        EXPECT_EQ(events.progress.empty() ? 0 : events.progress.back(), c.received);
        EXPECT_FALSE(std::filesystem::exists(folder / "Socket.Log"));
    }
}

TEST_F(HttpClientTest, ConnectionThatIsNeverAcceptedTimesOut) {
    testsupport::UnansweredPort port;
    log.attach(client);
    client.setTimeouts({100, 150});
    client.setUrl(QStringLiteral("http://%1/x").arg(port.hostAndPort()));
    client.get();
    ASSERT_TRUE(log.waitForIdle(1, 3000));
    EXPECT_EQ(log.sequence, (std::vector<int>{4, -1, 0}));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].code, QNetworkReply::TimeoutError);
    EXPECT_EQ(log.errors[0].description.toStdString(), "No connection to 127.0.0.1 within 100 ms");
}

TEST_F(HttpClientTest, BodyFileIsWrittenFreshForEveryRequest) {
    folder.write("Socket.Log", "an older and much longer answer that must not survive");
    server.answerWith(testsupport::answer("new"));
    log.attach(client);
    client.setUrl(url("/x"));
    client.setBodyFile(bodyFile());
    client.get();
    ASSERT_TRUE(log.waitForIdle(1));
    EXPECT_EQ(readAll(folder / "Socket.Log"), "new");
    // An empty answer leaves an empty file.
    server.answerWith(testsupport::answer(""));
    client.get();
    ASSERT_TRUE(log.waitForIdle(2));
    EXPECT_EQ(readAll(folder / "Socket.Log"), "");
    // A request that fails leaves no trace of an earlier answer.
    server.answerWith(testsupport::answer("again"));
    client.get();
    ASSERT_TRUE(log.waitForIdle(3));
    client.setUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackHttpServer::closedPort()));
    client.get();
    ASSERT_TRUE(log.waitForIdle(4));
    EXPECT_FALSE(std::filesystem::exists(folder / "Socket.Log"));
}

TEST_F(HttpClientTest, ProxyReceivesTheAbsoluteUriOfTheRequest) {
    server.answerWith(testsupport::answer("through the proxy"));
    log.attach(client);
    client.setProxy(server.hostAndPort());
    client.setProxyUserName(QStringLiteral("pu"));
    client.setProxyPassword(QStringLiteral("pp"));
    client.setUrl(QStringLiteral("http://data.tarnwick.invalid/cgi-bin/loader/loader.cgi?VERSION=1.0.0"));
    client.get();
    ASSERT_TRUE(log.waitForIdle());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target,
              "http://data.tarnwick.invalid/cgi-bin/loader/loader.cgi?VERSION=1.0.0");
    EXPECT_EQ(client.body(), "through the proxy");
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(HttpClientTest, UnusableUrlOrProxyFailsWithoutContactingAnyone) {
    log.attach(client);
    client.setUrl(QStringLiteral("ftp://127.0.0.1/x"));
    client.get();
    ASSERT_TRUE(log.waitForIdle(1));
    client.setUrl(url("/x"));
    client.setProxy(QStringLiteral("127.0.0.1:0"));
    client.get();
    ASSERT_TRUE(log.waitForIdle(2));
    EXPECT_EQ(log.sequence, (std::vector<int>{-1, 0, -1, 0}));
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(log.errors[0].kind, HttpErrorKind::InvalidRequest);
    EXPECT_EQ(log.errors[1].kind, HttpErrorKind::InvalidRequest);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, FinalIdleMayStartTheNextRequestOrDestroyTheClient) {
    server.answerWith(testsupport::answer("second"));
    auto owned = std::make_unique<HttpClient>();
    std::vector<int> states;
    bool retried = false;
    bool destroyed = false;
    owned->setUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackHttpServer::closedPort()));
    net::HttpEvents events;
    events.state = [&](HttpState s) {
        states.push_back(static_cast<int>(s));
        if (s != HttpState::Idle) {
            return;
        }
        if (!retried) {
            retried = true;
            owned->setUrl(url("/retry"));
            owned->get();
        } else {
            owned.reset();
            destroyed = true;
        }
    };
    owned->setEvents(std::move(events));
    owned->get();
    ASSERT_TRUE(testsupport::waitUntil([&] { return destroyed; }));
    EXPECT_EQ(states, (std::vector<int>{4, 0, 4, 5, 6, 7, 0}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/retry");
}

TEST_F(HttpClientTest, StateHandlerMayDestroyTheClientBetweenStates) {
    server.answerWith(testsupport::answer("x"));
    auto owned = std::make_unique<HttpClient>();
    std::vector<int> states;
    net::HttpEvents events;
    events.state = [&](HttpState s) {
        states.push_back(static_cast<int>(s));
        if (s == HttpState::Connected) {
            owned.reset();
        }
    };
    owned->setEvents(std::move(events));
    owned->setUrl(url("/x"));
    owned->get();
    ASSERT_TRUE(testsupport::waitUntil([&] { return owned == nullptr; }));
    testsupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(states, (std::vector<int>{4, 5}));
}

TEST_F(HttpClientTest, DestroyingTheClientDuringATransferEndsItSilently) {
    server.answerWith(testsupport::hangUp());
    int events = 0;
    {
        HttpClient shortLived;
        net::HttpEvents counting;
        counting.state = [&](HttpState) { ++events; };
        counting.error = [&](const net::HttpError&) { ++events; };
        shortLived.setEvents(std::move(counting));
        shortLived.setUrl(url("/x"));
        shortLived.get();
    }
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(events, 0);
}
