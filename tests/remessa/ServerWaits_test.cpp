// Every wait for the database ends within the bound TIMEOUT sets: a server frozen in the
// middle of a read, a listener that takes the connection and never speaks, and an
// interrupt from another thread (the window's Cancelar) that ends the wait at once.
#include "BatchHarness.h"

#include "support/SilentListener.h"
#include "support/TestServer.h"

#include "firebird/WaitErrors.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

using namespace brovik;

namespace {

constexpr int kBoundSeconds = 2;

config::AliasSettings boundSettings(const QString& connectionString) {
    config::AliasSettings s = test::settingsFor(connectionString);
    s.timeout = QString::number(kBoundSeconds);
    return s;
}

// Runs one more query of the batch and returns how long it took to fail with E.
template <class E>
qint64 failingQueryMs(test::BatchHarness& h, QString* message = nullptr) {
    QElapsedTimer clock;
    clock.start();
    try {
        h.q.IBRemessa_Oc.close();
        h.q.IBRemessa_Oc.open();
        ADD_FAILURE() << "the query succeeded";
    } catch (const E& e) {
        if (message) *message = e.message();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another failure: " << e.what();
    }
    return clock.elapsed();
}

class ServerWaits : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    }
    void TearDown() override { server.resume(); }

    test::TestServer server;  // frozen below
    test::TestDatabase db{QStringLiteral("waits"), {QStringLiteral("tests/remessa/fixtures/batch.sql")}};
};

TEST_F(ServerWaits, FrozenServerMidReadEndsWithinTheBoundAndTheNextRunWorks) {
    test::BatchHarness h(boundSettings(server.connectionString(db.path())));
    h.openBatch(1234);
    server.pause();
    QString message;
    const qint64 ms = failingQueryMs<firebird::NoAnswerError>(h, &message);
    EXPECT_GE(ms, kBoundSeconds * 1000 - 100);
    EXPECT_LT(ms, kBoundSeconds * 1000 + 1500);
    EXPECT_EQ(message, QStringLiteral("the server 127.0.0.1:%1 did not answer within 2 s").arg(server.port()));

    server.resume();
    h.dm.IB.reattachIfLost();
    h.openBatch(1234);
    EXPECT_EQ(h.walk().size(), 4);
}

TEST_F(ServerWaits, InterruptEndsTheWaitAtOnceAndHoldsUntilCleared) {
    test::BatchHarness h(server.connectionString(db.path()));  // the default bound of 60 s
    h.openBatch(1234);
    server.pause();
    std::thread cancel([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        h.dm.IB.interrupt();
    });
    const qint64 ms = failingQueryMs<firebird::WaitInterrupted>(h);
    cancel.join();
    EXPECT_LT(ms, 1300);
    // Whatever the run tries next fails at once, also an attach, until the next run clears it.
    EXPECT_LT(failingQueryMs<firebird::WaitInterrupted>(h), 100);
    h.dm.IB.close();
    EXPECT_LT(failingQueryMs<firebird::WaitInterrupted>(h), 100);

    server.resume();
    h.dm.IB.clearInterrupt();
    h.openBatch(1234);
    EXPECT_EQ(h.walk().size(), 4);
}

TEST(ServerWaitsAtConnect, SilentListenerEndsWithinTheBound) {
    test::SilentListener listener;
    test::BatchHarness h(boundSettings(QStringLiteral("127.0.0.1/%1:/srv/mv.fdb").arg(listener.port)));
    QElapsedTimer clock;
    clock.start();
    try {
        h.openBatch(1234);
        ADD_FAILURE() << "attached to a listener that never answers";
    } catch (const firebird::NoAnswerError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("the server 127.0.0.1:%1 did not answer within 2 s").arg(listener.port));
    }
    EXPECT_LT(clock.elapsed(), kBoundSeconds * 1000 + 1500);
    EXPECT_FALSE(h.dm.IB.connected());
}

TEST_F(ServerWaits, FrozenServerAtConnectEndsWithinTheBound) {
    server.pause();
    test::BatchHarness h(boundSettings(server.connectionString(db.path())));
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(h.openBatch(1234), firebird::NoAnswerError);
    EXPECT_LT(clock.elapsed(), kBoundSeconds * 1000 + 1500);
}

}  // namespace
