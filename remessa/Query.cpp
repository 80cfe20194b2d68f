/*
 * Named-parameter query over the firebird client layer. setSql parses the text into positional SQL
 * and a list of names, and Param handles write into paramValues_. doOpen starts the transaction,
 * prepares the statement once, binds values by position and converts each raw row into the
 * declared fields through a cached column map. Prefetched rows found under the bound parameters'
 * key stand in for running the statement. New text or a closing connection drops the statement,
 * the map and the prefetched rows.
 */
#include "remessa/Query.h"

#include "dataset/DataError.h"
#include "dataset/ValueConversion.h"
#include "firebird/Statement.h"
#include "firebird/Transaction.h"

#include <type_traits>

namespace brovik::remessa {

// Rows pass from the client layer into fields without conversion.
static_assert(std::is_same_v<firebird::SqlValue, dataset::Value>);

const QString& Param::name() const { return query_->parsed_.names[index_]; }

const dataset::Value& Param::value() const { return query_->paramValues_[index_]; }

void Param::setValue(const dataset::Value& v) { query_->paramValues_[index_] = v; }

Query::Query(QString name, firebird::Transaction& transaction)
    : dataset::ParamDataset(std::move(name)), transaction_(&transaction) {
    // Registered so connectionClosing reaches this query; the destructor removes the registration.
    connection().addClient(this);
}

Query::~Query() { connection().removeClient(this); }

firebird::Connection& Query::connection() const { return transaction_->connection(); }

void Query::setSql(const QStringList& lines) { setSql(lines.join(u'\n')); }

void Query::setSql(const QString& text) {
    close();
    // The statement and column map were made for the old text and must not be reused for the new
    // one.
    statement_.reset();
    columnMap_.clear();
    clearPrefetched();
    sql_ = text;
    parsed_ = firebird::parseNamedParams(text);
    // Every parameter starts empty; bindParams copies value positionOwner[pos] into each statement
    // position.
    paramValues_.assign(parsed_.names.size(), dataset::Value{});
}

void Query::declareField(dataset::FieldDef def) { addField(std::move(def)); }

void Query::declareFields(std::initializer_list<dataset::FieldDef> defs) {
    for (const dataset::FieldDef& d : defs) addField(d);
}

Param Query::paramByName(QStringView name) {
    for (int i = 0; i < paramCount(); ++i)
        if (parsed_.names[i].compare(name, Qt::CaseInsensitive) == 0) return Param(*this, i);
    throw dataset::DataError(QStringLiteral("%1: Parameter '%2' not found").arg(this->name(), name.toString()));
}

firebird::Statement& Query::prepare() {
    if (!statement_) statement_ = std::make_unique<firebird::Statement>(*transaction_, parsed_.sql);
    return *statement_;
}

void Query::bindParams() {
    firebird::Statement& st = prepare();
    for (int pos = 0; pos < st.paramCount() && pos < static_cast<int>(parsed_.positionOwner.size()); ++pos)
        st.setParam(pos, paramValues_[parsed_.positionOwner[pos]]);
}

// Kept while the statement lives: a detail query re-opens for every master row.
const std::vector<int>& Query::columnMap() {
    // A map already sized for every field is reused; declaring a field after it was built makes
    // the sizes differ and rebuilds it.
    if (columnMap_.size() == fieldDefs().size()) return columnMap_;
    const auto& columns = statement_->columns();
    std::vector<int> map(fieldDefs().size(), -1);
    for (std::size_t f = 0; f < fieldDefs().size(); ++f) {
        const dataset::FieldDef& def = fieldDefs()[f];
        // Calculated fields keep -1 and take no column.
        if (def.calculated) continue;
        for (std::size_t c = 0; c < columns.size() && map[f] < 0; ++c)
            if (columns[c].name.compare(def.name, Qt::CaseInsensitive) == 0) map[f] = static_cast<int>(c);
        // A stored field with no column of its name fails the open with DataError.
        if (map[f] < 0) throw dataset::DataError(QStringLiteral("%1: Field '%2' not found").arg(name(), def.name));
    }
    columnMap_ = std::move(map);
    return columnMap_;
}

void Query::appendConverted(std::vector<dataset::Value>&& raw) {
    const std::vector<int>& map = columnMap();
    const auto& columns = statement_->columns();
    dataset::Row row(fieldDefs().size());
    for (std::size_t f = 0; f < map.size(); ++f)
        if (map[f] >= 0) row[f] = dataset::convertColumn(raw[map[f]], columns[map[f]].scale, fieldDefs()[f]);
    appendRow(std::move(row));
}

void Query::doOpen() {
    // The transaction is started before prepare builds the statement on it.
    transaction_->start();
    bindParams();
    // Built before the prefetched branch, so a field with no column fails the open even when no
    // rows come back.
    columnMap();
    if (!prefetched_.isEmpty()) {
        const auto found = prefetched_.constFind(statement_->paramKey());
        if (found != prefetched_.constEnd()) {
            // Each raw row is copied out of the kept set so it can be moved into conversion while
            // the set stays for the next open.
            for (std::vector<dataset::Value> raw : *found) appendConverted(std::move(raw));
            return;
        }
    }
    statement_->execute([&](std::vector<dataset::Value>&& raw) { appendConverted(std::move(raw)); });
}

void Query::execSql() {
    close();
    transaction_->start();
    bindParams();
    // Runs the statement without a row callback, so nothing is appended to the dataset.
    statement_->execute();
}

void Query::connectionClosing() {
    close();
    clearPrefetched();
    statement_.reset();
    columnMap_.clear();
}

}  // namespace brovik::remessa
