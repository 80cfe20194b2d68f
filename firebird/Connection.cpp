/*
 * Manages one client attachment, made on demand and bounded by an AnswerWatch. open attaches
 * directly for a server. For a local file it first prepares the lock folder and stops on its
 * refusal, then retries while another program holds the file, and adds a named access problem to
 * operating-system failures. attach builds the parameter block and passes the bound to the client
 * as a connect timeout; a server failure that took nearly the whole bound becomes NoAnswerError.
 * close tells registered clients and transactions to let go before detaching, and releases the
 * handle even when the detach fails.
 */
#include "firebird/Connection.h"

#include "firebird/EmbeddedDatabase.h"
#include "firebird/EmbeddedLockFolder.h"
#include "firebird/ServerAddress.h"
#include "firebird/Transaction.h"
#include "firebird/WatchedCall.h"

#include <QThread>

#include <QFileInfo>

#include <algorithm>

namespace brovik::firebird {

using namespace Firebird;

// watch_ is declared after params_, so params_.answerBound is already moved in when the watch is
// built.
Connection::Connection(QString name, ConnectionParams params)
    : name_(std::move(name)), params_(std::move(params)), watch_(std::make_unique<AnswerWatch>(params_.answerBound)) {}

Connection::~Connection() { close(); }

// A changed bound gets a new watch, and with it a cleared interrupt; an unchanged bound keeps the
// current watch and its state.
void Connection::setParams(ConnectionParams params) {
    params_ = std::move(params);
    if (watch_->bound() != params_.answerBound) watch_ = std::make_unique<AnswerWatch>(params_.answerBound);
}

bool Connection::embedded() const { return isEmbeddedDatabase(params_.database); }

// An empty server address means a local database, so the text names the file instead; the bound is
// truncated to whole seconds, so 1500 ms reads as 1 s.
NoAnswerError Connection::noAnswerError(const IBError& cause) const {
    const QString server = serverAddressOf(params_.database);
    const QString who = server.isEmpty() ? QStringLiteral("the database %1").arg(params_.database)
                                         : QStringLiteral("the server %1").arg(server);
    const int seconds = int(std::chrono::duration_cast<std::chrono::seconds>(watch_->bound()).count());
    return NoAnswerError(QStringLiteral("%1 did not answer within %2 s").arg(who).arg(seconds), isc_network_error,
                         cause.statusText(), server, params_.database, seconds);
}

WaitInterrupted Connection::interruptedError() const {
    return WaitInterrupted(QStringLiteral("the wait for the database was cancelled"), isc_cancelled);
}

namespace {

// The operating-system failures of an embedded attach, whose library text names no folder
// or no reason.
constexpr long kOsFailures[] = {isc_io_error, isc_sys_request, isc_lock_dir_access, isc_no_priv};

// How long an attach waits for another program to let go of a local database file: its
// engine holds the file only while it reads a batch.
constexpr std::chrono::seconds kInUseRetries{5};
// With a 5 s limit and a 100 ms pause, an attach is tried about fifty times before the file is
// reported in use.
constexpr std::chrono::milliseconds kInUsePause{100};

// The library names only the operation that failed ("lock"); the clerk needs to hear that
// another program holds the file.
DatabaseInUseError inUse(const IBError& e, const QString& database) {
    // A path with a slash is shown absolute; an alias is shown as given.
    const QString file = database.contains(u'/') ? QFileInfo(database).absoluteFilePath() : database;
    const QString text = QStringLiteral("database file %1 is in use by another program").arg(file);
    // The plain sentence is the message; the status text puts it before the library's own lines
    // and keeps the code and cause.
    return DatabaseInUseError(text, e.code(), text + u'\n' + e.statusText(), e.cause());
}

IBError withAccessProblem(const IBError& e, const QString& database) {
    // Only the listed operating-system codes get the extra check; any other error, or one where no
    // problem is found, comes back unchanged.
    if (std::find(std::begin(kOsFailures), std::end(kOsFailures), e.code()) == std::end(kOsFailures)) return e;
    const QString problem = embeddedAccessProblem(database, EmbeddedLockFolder::current());
    if (problem.isEmpty()) return e;
    return IBError(QStringLiteral("%1 (%2)").arg(e.message(), problem), e.code(),
                   QStringLiteral("%1 (%2)").arg(e.statusText(), problem), e.cause());
}

}  // namespace

// Refusal is checked before any attach attempt, so a refused lock folder fails at once with
// NoPermission and the library is never asked.
void Connection::open() {
    if (attachment_) return;
    if (!isEmbeddedDatabase(params_.database)) return attach();
    EmbeddedLockFolder::prepare();
    if (!EmbeddedLockFolder::refusal().isEmpty())
        throw IBError(EmbeddedLockFolder::refusal(), isc_lock_dir_access, EmbeddedLockFolder::refusal(),
                      FailureCause::NoPermission);
    // withAccessProblem returns a plain IBError, so these two errors are rethrown first to keep
    // their own types.
    try {
        attachShared();
    } catch (const DatabaseInUseError&) {
        throw;
    } catch (const WaitInterrupted&) {
        throw;
    } catch (const IBError& e) {
        throw withAccessProblem(e, params_.database);
    }
}

// The retry window is the shorter of 5 s and the answer bound: a 60 s bound gives 5 s, a 2 s bound
// gives 2 s.
void Connection::attachShared() {
    const auto until =
        std::chrono::steady_clock::now() + std::min<std::chrono::milliseconds>(kInUseRetries, watch_->bound());
    for (;;) {
        try {
            return attach();
        } catch (const IBError& e) {
            // Only a file held by another program is retried; every other failure leaves at once.
            if (e.cause() != FailureCause::FileInUse) throw;
            if (std::chrono::steady_clock::now() >= until) throw inUse(e, params_.database);
        }
        // An interrupt is honoured between attempts, not only before the first.
        if (watch_->interrupted()) throw interruptedError();
        QThread::msleep(static_cast<unsigned long>(kInUsePause.count()));
    }
}

void Connection::attach() {
    // These arrays must outlive the lambda, which hands their constData pointers to the library.
    const QByteArray path = params_.database.toUtf8();
    const QByteArray user = params_.user.toUtf8();
    const QByteArray password = params_.password.toUtf8();
    const QByteArray role = params_.role.toUtf8();
    // The client's own bound on the connect; the answer watch needs an attachment.
    QByteArray config = "ConnectionTimeout=" + QByteArray::number(qMax<qint64>(1, watch_->bound().count() / 1000));
    if (params_.wireCompression) config += "\nWireCompression=true";
    // Runs under fb::call, which turns the library's exception into IBError; the builder and
    // provider are released when the lambda returns.
    const auto attachDatabase = [&](ThrowStatusWrapper* st) {
        fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(st, isc_dpb_user_name, user.constData());
        dpb->insertString(st, isc_dpb_password, password.constData());
        if (!role.isEmpty()) dpb->insertString(st, isc_dpb_sql_role_name, role.constData());
        dpb->insertString(st, isc_dpb_lc_ctype, "WIN1252");
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        dpb->insertString(st, isc_dpb_config, config.constData());
        fb::Ref<IProvider> provider(fb::master()->getDispatcher());
        // The builder's buffer is read here, before dpb goes out of scope and releases it.
        return provider->attachDatabase(st, path.constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
    };
    if (watch_->interrupted()) throw interruptedError();
    // A server attach that fails after at least nine tenths of the bound counts as unanswered:
    // with a 60 s bound, a failure at 54 s or later becomes NoAnswerError, an earlier one keeps
    // its own error.
    const auto started = std::chrono::steady_clock::now();
    try {
        attachment_ = fb::call(attachDatabase);
    } catch (const IBError& e) {
        // The client's connect timeout ended it: a listener that accepts and never answers.
        if (!embedded() && std::chrono::steady_clock::now() - started >= watch_->bound() * 9 / 10)
            throw noAnswerError(e);
        throw;
    }
}

// May throw anything open throws; it never returns null without throwing.
IAttachment* Connection::attachment() {
    open();
    return attachment_;
}

// With no attachment there is nothing to check, and no attach is made.
void Connection::reattachIfLost() {
    if (!attachment_) return;
    try {
        fb::watched(*this, attachment_, [&](ThrowStatusWrapper* st) { attachment_->ping(st); });
        return;
    } catch (const WaitInterrupted&) {
        throw;
    } catch (const IBError& lost) {
        // close does not throw IBError, so a dead handle is always cleared before the new attempt.
        close();
        try {
            open();
        } catch (const IBError&) {
            // The ping's failure is rethrown, so the caller hears of the lost connection rather
            // than of the reattach.
            throw lost;
        }
    }
}

// Clients are told first, then transactions are abandoned, and only then is the handle taken out
// of attachment_, so the connection counts as closed whether or not the detach succeeds.
void Connection::close() {
    if (!attachment_) return;
    // Copies: a client may unregister itself while closing.
    for (ConnectionClient* c : std::vector<ConnectionClient*>(clients_)) c->connectionClosing();
    for (Transaction* t : std::vector<Transaction*>(transactions_)) t->abandon();
    IAttachment* a = std::exchange(attachment_, nullptr);
    try {
        // Releases on success.
        fb::watched(
            *this, a, [&](ThrowStatusWrapper* st) { a->detach(st); }, AnswerWatch::Call::Ending);
    } catch (const IBError&) {
        a->release();  // the server is gone; let go of the handle all the same
    }
}

// Removes every copy of the pointer; one that is not registered leaves the list unchanged.
void Connection::removeClient(ConnectionClient* c) { std::erase(clients_, c); }

void Connection::removeTransaction(Transaction* t) { std::erase(transactions_, t); }

}  // namespace brovik::firebird
