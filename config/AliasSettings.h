#pragma once

#include <QString>
#include <chrono>
#include <optional>

namespace brovik::config {

// Section "PATH" of Alias.ini, as the data module keeps it. USER, PASSWORD and ROLE
// replace the built-in login when present, so a plant need not log in as the
// database administrator.
struct AliasSettings {
    QString mv;           // connection string of the production database
    QString mvFiles;      // MV-FILES
    QString arquivos;     // ARQUIVOS
    QString userDefault;  // USERDEFAULT
    QString balTipo;      // 5077_BAL_TIPO
    QString balPort;      // 5077_BAL_PORT
    std::optional<QString> user;
    std::optional<QString> password;
    std::optional<QString> role;
    std::optional<QString> timeout;  // TIMEOUT: seconds to wait for one answer of the database or CUPS
};

// What TIMEOUT gives: a whole number of seconds from 1 to kMaxAnswerBound, the default
// bound when absent; nullopt when it holds anything else.
inline constexpr std::chrono::seconds kMaxAnswerBound{3600};
std::optional<std::chrono::seconds> answerBoundOf(const AliasSettings& settings);
// Why TIMEOUT is refused, as one line; empty when it is absent or valid.
QString timeoutProblem(const AliasSettings& settings);

// The first of MV, USER, PASSWORD and ROLE that holds a control character (a NUL, a line
// break, ...), which no connection string or login can hold: empty when none does.
QString keyWithControlCharacter(const AliasSettings& settings);

}  // namespace brovik::config
