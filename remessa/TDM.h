#pragma once

#include "config/AliasSettings.h"
#include "firebird/Connection.h"
#include "remessa/Query.h"
#include "firebird/Transaction.h"

namespace brovik::remessa {

// The shared data module: the connections, their transactions and the three shared
// queries. Nothing attaches when it is created; a connection attaches when its first
// query opens, and IBT starts with the first statement and stays open until IB closes.
class TDM {
public:
    // Applies the regional settings and points IB..IB4 at settings.mv.
    explicit TDM(config::AliasSettings settings = {});
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    const config::AliasSettings& settings() const { return settings_; }
    // The login every connection uses: the built-in one, or what the settings give.
    static firebird::ConnectionParams connectionParams(const config::AliasSettings& settings, const QString& database);

    firebird::Connection IB;
    firebird::Connection IB2;
    firebird::Connection IB3;
    firebird::Connection IB4;
    firebird::Connection IBF;
    firebird::Transaction IBT;
    firebird::Transaction IBTQM;
    Query IBGrade;
    Query IBProduto_Sku;
    Query ibModelo_Producao_Cota;

private:
    config::AliasSettings settings_;
};

}  // namespace brovik::remessa
