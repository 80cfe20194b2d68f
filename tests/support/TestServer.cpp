/*
 * Runs a private Firebird server process for tests, reachable only on 127.0.0.1. The constructor
 * calls start(), which checks the installed server, picks a free port and builds a root folder
 * from links, copies and generated configuration. It then sets the SYSDBA password through isql in
 * embedded mode and hands over to launch(). launch() starts the server and polls the port until it
 * accepts. A failure is caught and kept in reason_, and a null process_ marks the server as
 * unavailable. stop(), pause() and resume() signal that process, and restart() launches again in
 * the same root on the same port.
 */
#include "TestServer.h"

#include "TestDatabase.h"
#include "TestPaths.h"
#include "Loopback.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <csignal>
#include <unistd.h>

#include <stdexcept>

namespace brovik::test {
namespace {

const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kInstallRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kSystemSecurityDb = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

// Binds a loopback socket to port 0 so the kernel picks a port, then reads it back with
// getsockname. Returns 0 when bind or getsockname fails, and start() treats 0 as failure.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// True only when a TCP connect to the loopback port succeeds; the socket is closed either way, so
// this is a pure readiness probe.
bool accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Truncates any existing file; an open failure throws, which aborts start().
void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(text.toUtf8());
}

// Both the server and isql get this environment, so both read their configuration from root and
// keep lock files in root/lock.
QProcessEnvironment serverEnvironment(const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    return env;
}

}  // namespace

// Function-local static: built on the first call and destroyed at process exit, when its
// destructor stops the server and removes the folder.
TestServer& TestServer::shared() {
    static TestServer server;
    return server;
}

// Never throws: a failed start leaves process_ null, so available() is false, and reason_ holds
// the text for GTEST_SKIP().
TestServer::TestServer() {
    try {
        start();
    } catch (const std::exception& e) {
        // launch() may have created process_ before it threw, so it is cleared here to keep
        // available() false.
        process_.reset();
        reason_ = QStringLiteral("Firebird server on loopback could not start: %1").arg(QString::fromUtf8(e.what()));
    }
}

// The server is stopped before its folder is removed; root_ is empty when start() failed before
// naming it.
TestServer::~TestServer() {
    stop();
    if (!root_.isEmpty()) QDir(root_).removeRecursively();
}

QString TestServer::connectionString(const QString& databasePath) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(databasePath);
}

void TestServer::start() {
    if (!QFile::exists(kServer))
        throw std::runtime_error(kServer.toStdString() + " is not installed (package firebird3.0-server)");
    if (!QFile::exists(kSystemSecurityDb)) throw std::runtime_error(kSystemSecurityDb.toStdString() + " is missing");
    port_ = freePort();
    if (port_ == 0) throw std::runtime_error("no free port on loopback");
    // The pid and port keep the folders apart, both between test processes and between instances
    // in one process, e.g. testserver-4242-40123.
    root_ = QStringLiteral("%1/testserver-%2-%3")
                .arg(QString::fromUtf8(kBinaryDir))
                .arg(QCoreApplication::applicationPid())
                .arg(port_);
    // Clears what an earlier instance with the same pid and port may have left.
    QDir(root_).removeRecursively();
    QDir().mkpath(root_ + QStringLiteral("/lock"));
    for (const char* item : {"firebird.msg", "plugins", "UDF", "lib", "plugins.conf"})
        QFile::link(kInstallRoot + u'/' + QLatin1String(item), root_ + u'/' + QLatin1String(item));
    // The character sets load only from real files (through links the server knows no WIN1252).
    QDir().mkpath(root_ + QStringLiteral("/intl"));
    for (const char* item : {"intl/libfbintl.so", "intl/fbintl.conf"})
        if (!QFile::copy(kInstallRoot + u'/' + QLatin1String(item), root_ + u'/' + QLatin1String(item)))
            throw std::runtime_error(std::string("cannot copy ") + item);
    // The server works on its own copy, so the password change below leaves the system security
    // database untouched.
    const QString securityDb = root_ + QStringLiteral("/security3.fdb");
    if (!QFile::copy(kSystemSecurityDb, securityDb)) throw std::runtime_error("cannot copy the security database");
    writeFile(root_ + QStringLiteral("/firebird.conf"),
              QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                             "ServerMode = Super\nUdfAccess = None\n")
                  .arg(port_)
                  .arg(securityDb));
    writeFile(root_ + QStringLiteral("/databases.conf"),
              QStringLiteral("security.db = %1\n{\n  RemoteAccess = false\n}\n").arg(securityDb));

    // Set the password in embedded mode, on this server's own security database.
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment(root_));
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -bail stops at the first failing statement so the exit code reports it.
    isql.start(QStringLiteral("isql-fb"), {"-q", "-bail", "-user", "SYSDBA", securityDb});
    isql.write("CREATE OR ALTER USER SYSDBA PASSWORD 'plumtrace';\nCOMMIT;\n");
    isql.closeWriteChannel();
    // A 30 s timeout or a non-zero exit throws with the merged output.
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0)
        throw std::runtime_error("setting the SYSDBA password failed: " + isql.readAll().toStdString());

    // The server is launched only after the password is set on its security database.
    launch();
}

// Does nothing while a process exists, or when start() never got as far as naming root_. On
// success, whyUnavailable() is emptied again.
void TestServer::restart() {
    if (process_ || root_.isEmpty()) return;
    try {
        launch();
        reason_.clear();
    } catch (const std::exception& e) {
        process_.reset();
        reason_ = QStringLiteral("Firebird server on loopback could not restart: %1").arg(QString::fromUtf8(e.what()));
    }
}

void TestServer::launch() {
    // Replaces any earlier process object, so restart() gets a fresh one.
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(serverEnvironment(root_));
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(kServer, {"-p", QString::number(port_)});
    if (!process_->waitForStarted(10000)) throw std::runtime_error(process_->errorString().toStdString());
    // Polls at most 100 times, 100 ms apart (about 10 s), and stops early with the server's output
    // if it exits.
    for (int i = 0; i < 100 && !accepts(port_); ++i) {
        if (process_->state() != QProcess::Running)
            throw std::runtime_error("the server ended: " + process_->readAll().toStdString());
        QThread::msleep(100);
    }
    // One last probe after the loop, since the loop can end on its count with the port still
    // closed.
    if (!accepts(port_))
        throw std::runtime_error("the server does not accept connections on port " + std::to_string(port_));
}

void TestServer::pause() {
    // Sends the signal only while a process exists; a stopped process is not reaped and its
    // connections stay open.
    if (process_) ::kill(pid_t(process_->processId()), SIGSTOP);
}

void TestServer::resume() {
    if (process_) ::kill(pid_t(process_->processId()), SIGCONT);
}

void TestServer::stop() {
    if (!process_) return;
    // A SIGSTOPped process does not act on SIGTERM until continued, so it is resumed first.
    resume();
    process_->terminate();
    // Escalates to SIGKILL after 10 s, then waits up to 5 s more.
    if (!process_->waitForFinished(10000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    process_.reset();
    reason_ = QStringLiteral("the server was stopped");
}

}  // namespace brovik::test
