/*
 * Manages one Firebird transaction whose options are given as words, each mapped to a TPB tag
 * through kTpbWords. The constructor checks every word and registers with the connection; start or
 * handle creates the handle lazily, and commit, rollback and abandon each clear it, so the next
 * use starts a new transaction.
 */
#include "firebird/Transaction.h"

#include "firebird/Connection.h"
#include "firebird/WatchedCall.h"

#include <array>
#include <utility>

namespace brovik::firebird {

using namespace Firebird;

namespace {

struct TpbWord {
    const char* name;
    unsigned char tag;
};

constexpr std::array<TpbWord, 10> kTpbWords = {{
    {"read", isc_tpb_read},
    {"write", isc_tpb_write},
    {"read_committed", isc_tpb_read_committed},
    {"rec_version", isc_tpb_rec_version},
    {"no_rec_version", isc_tpb_no_rec_version},
    {"concurrency", isc_tpb_concurrency},
    {"consistency", isc_tpb_consistency},
    {"nowait", isc_tpb_nowait},
    {"wait", isc_tpb_wait},
    {"autocommit", isc_tpb_autocommit},
}};

unsigned char tpbTag(const QString& word) {
    for (const TpbWord& w : kTpbWords)
        if (word.trimmed().compare(QLatin1String(w.name), Qt::CaseInsensitive) == 0) return w.tag;
    throw ClientError(QStringLiteral("Unknown transaction parameter '%1'").arg(word));
}

}  // namespace

Transaction::Transaction(QString name, Connection& connection, QStringList params)
    : name_(std::move(name)), connection_(&connection), params_(std::move(params)) {
    for (const QString& p : params_) tpbTag(p);  // a misspelt word fails here, not at the first run
    connection_->addTransaction(this);
}

Transaction::~Transaction() {
    abandon();
    connection_->removeTransaction(this);
}

void Transaction::start() {
    if (handle_) return;
    IAttachment* att = connection_->attachment();
    handle_ = fb::watched(*connection_, att, [&](ThrowStatusWrapper* st) {
        fb::Ref<IXpbBuilder> tpb(fb::util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0));
        // Tags go into the TPB in the order given, duplicates included.
        for (const QString& p : params_) tpb->insertTag(st, tpbTag(p));
        return att->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    });
}

ITransaction* Transaction::handle() {
    start();
    return handle_;
}

void Transaction::commit() {
    if (!handle_) throw ClientError(QStringLiteral("%1: transaction is not active").arg(name_));
    fb::watched(*connection_, connection_->attachmentIfAny(),
                [&](ThrowStatusWrapper* st) { handle_->commit(st); });  // releases on success
    // Cleared only after commit returned, so after a failed commit the transaction stays active
    // and can still be rolled back.
    handle_ = nullptr;
}

void Transaction::rollback() {
    if (!handle_) return;
    fb::watched(*connection_, connection_->attachmentIfAny(), [&](ThrowStatusWrapper* st) { handle_->rollback(st); });
    handle_ = nullptr;
}

void Transaction::abandon() {
    if (!handle_) return;
    // The handle is forgotten before the rollback, so it is gone even when the rollback fails; the
    // Ending kind lets the rollback run after an interrupt.
    ITransaction* t = std::exchange(handle_, nullptr);
    try {
        fb::watched(
            *connection_, connection_->attachmentIfAny(), [&](ThrowStatusWrapper* st) { t->rollback(st); },
            AnswerWatch::Call::Ending);
    } catch (const IBError&) {
        t->release();
    }
}

}  // namespace brovik::firebird
