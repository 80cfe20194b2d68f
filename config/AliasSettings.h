#pragma once

#include <QString>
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
};

// The first of MV, USER, PASSWORD and ROLE that holds a control character (a NUL, a line
// break, ...), which no connection string or login can hold: empty when none does.
QString keyWithControlCharacter(const AliasSettings& settings);

}  // namespace brovik::config
