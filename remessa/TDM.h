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
    firebird::Connection IB2;  // never attached: mirrors the suite's data module, whose tools expect it
    firebird::Connection IB3;  // never attached: kept for parity with the suite's data module
    firebird::Connection IB4;  // never attached: kept for parity with the suite's data module
    firebird::Connection IBF;  // the files database; never attached, kept for parity with the suite
    firebird::Transaction IBT;
    firebird::Transaction IBTQM;  // on IB3, never started: kept for parity with the suite's data module
    Query IBGrade;
    Query IBProduto_Sku;
    Query ibModelo_Producao_Cota;

private:
    config::AliasSettings settings_;
};

}  // namespace brovik::remessa
