/*
 * Reads section PATH of the configuration into AliasSettings and checks the values a connection
 * needs: TIMEOUT must be a whole number of seconds in range, and MV and the login keys must hold
 * no control character. Path keys read as empty text when absent, while the login keys and TIMEOUT
 * keep absence apart from a blank value, so callers can tell a missing key from an empty one.
 */
#include "config/AliasConfiguration.h"

#include "config/IniFile.h"
#include "firebird/AnswerWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace brovik::config {

QString executablePath() {
    // On Linux this link names the program's real file; where it cannot be read, Qt's path is used
    // instead.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return self.isEmpty() ? QCoreApplication::applicationFilePath() : self;
}

QString defaultAliasIniPath(const QString& executableDir) {
    return QDir(executableDir).filePath(QStringLiteral("Alias.ini"));
}

AliasSettings aliasSettingsFrom(const IniFile& ini) {
    const auto key = [&ini](const char* name) { return ini.value(QStringLiteral("PATH"), QString::fromLatin1(name)); };
    AliasSettings s;
    s.mv = key("MV");
    s.mvFiles = key("MV-FILES");
    s.arquivos = key("ARQUIVOS");
    s.userDefault = key("USERDEFAULT");
    s.balTipo = key("5077_BAL_TIPO");
    s.balPort = key("5077_BAL_PORT");
    // This uses find rather than value, so a USER key that is present but blank yields an empty
    // string, which is distinct from an absent key.
    const auto login = [&ini](const char* name) { return ini.find(QStringLiteral("PATH"), QString::fromLatin1(name)); };
    s.user = login("USER");
    s.password = login("PASSWORD");
    s.role = login("ROLE");
    s.timeout = login("TIMEOUT");
    return s;
}

std::optional<std::chrono::seconds> answerBoundOf(const AliasSettings& settings) {
    if (!settings.timeout) return firebird::kDefaultAnswerBound;
    bool ok = false;
    const int seconds = settings.timeout->trimmed().toInt(&ok);
    // For example " 30 " gives 30 seconds, while "0", "3601", "1.5" and "abc" give nullopt.
    if (!ok || seconds < 1 || seconds > kMaxAnswerBound.count()) return std::nullopt;
    return std::chrono::seconds(seconds);
}

QString timeoutProblem(const AliasSettings& settings) {
    if (answerBoundOf(settings)) return {};
    // answerBoundOf fails only when TIMEOUT is present, so dereferencing it here always finds a
    // value.
    return QStringLiteral("TIMEOUT takes a whole number of seconds from 1 to %1, not \"%2\"")
        .arg(kMaxAnswerBound.count())
        .arg(*settings.timeout);
}

QString keyWithControlCharacter(const AliasSettings& settings) {
    const auto hasControl = [](const QString& text) {
        // Everything below a space counts, so a tab, CR, LF or NUL is caught, and so is DEL.
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    };
    const std::pair<const char*, std::optional<QString>> keys[] = {
        {"MV", settings.mv}, {"USER", settings.user}, {"PASSWORD", settings.password}, {"ROLE", settings.role}};
    for (const auto& [name, value] : keys)
        if (value && hasControl(*value)) return QString::fromLatin1(name);
    return {};
}

std::optional<AliasSettings> readAliasSettings(const QString& path) {
    const std::optional<IniFile> ini = IniFile::load(path);
    if (!ini) return std::nullopt;
    return aliasSettingsFrom(*ini);
}

QString whyUnreadable(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return QStringLiteral("it is a folder");
    // Opening a FIFO would wait for a writer.
    if (info.exists() && !info.isFile()) return QStringLiteral("it is not a regular file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    return {};
}

}  // namespace brovik::config
