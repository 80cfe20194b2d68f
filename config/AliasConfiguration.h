#pragma once

#include "config/AliasSettings.h"

#include <QString>
#include <optional>

namespace brovik::config {

class IniFile;

// The running program's file, known before the application object exists.
QString executablePath();

// The configuration file beside the executable.
QString defaultAliasIniPath(const QString& executableDir);

AliasSettings aliasSettingsFrom(const IniFile& ini);
// nullopt when the file does not exist: the program then ends silently.
std::optional<AliasSettings> readAliasSettings(const QString& path);
// Why the file cannot be read as a configuration ("No such file or directory", "it is a
// folder", "Permission denied"); empty when it can.
QString whyUnreadable(const QString& path);

}  // namespace brovik::config
