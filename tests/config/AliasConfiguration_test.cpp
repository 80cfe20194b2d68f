/*
 * Checks how INI text is parsed and how alias settings are built from it. IniFile::parse turns raw
 * bytes into sections and keys that are looked up without regard to case. aliasSettingsFrom reads
 * section PATH of that result into an AliasSettings. readAliasSettings, answerBoundOf and
 * timeoutProblem work on top of these. An absent section or key reads as an empty string, while
 * the optional login fields stay unset when their key is absent.
 */
#include "config/AliasConfiguration.h"
#include "config/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brovik::config;

TEST(IniFile, SectionsAndKeysInAnyCase) {
    // The second section repeats the key in another case, so this shows sections are kept apart
    // and not merged.
    const IniFile ini = IniFile::parse("[path]\nmv=srv:/db/mv.fdb\n[Other]\nMV=wrong\n");
    EXPECT_EQ(ini.value("PATH", "MV"), "srv:/db/mv.fdb");
    EXPECT_EQ(ini.value("Path", "Mv"), "srv:/db/mv.fdb");
    EXPECT_EQ(ini.value("other", "mv"), "wrong");
    // An absent key and an absent section both read as empty, with no error.
    EXPECT_EQ(ini.value("PATH", "ARQUIVOS"), "");
    EXPECT_EQ(ini.value("NOPE", "MV"), "");
}

TEST(IniFile, ToleratesWhatEditorsLeave) {
    // The text in what is streamed as the failure message, so a failing entry of the table can be
    // told apart.
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* mv;
    };
    // Lines that are neither a section nor a key are skipped, including an unclosed "[PATH". Keys
    // before any section belong to none. A repeated key keeps its first value, and whitespace
    // around a value is trimmed. Surrounding double quotes are removed, and only the first '='
    // splits key from value. The binary case passes its length, 14, because the embedded NUL bytes
    // would end a C string early.
    const Case cases[] = {
        {"CRLF", "[PATH]\r\nMV=C:\\db\\mv.fdb\r\nARQUIVOS=x\r\n", "C:\\db\\mv.fdb"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[PATH]\nMV=a.fdb\n", "a.fdb"},
        {"comments and garbage", "; note\n#more\ngarbage line\n[PATH\n=novalue\n[PATH]\nrubbish\nMV = b.fdb \n",
         "b.fdb"},
        {"keys before any section", "MV=top.fdb\n[PATH]\n", ""},
        {"first key wins", "[PATH]\nMV=first\nmv=second\n", "first"},
        {"quoted value", "[PATH]\nMV=\"c:/a b/c.fdb\"\n", "c:/a b/c.fdb"},
        {"value holding '='", "[PATH]\nMV=a=b\n", "a=b"},
        {"no final line break", "[PATH]\nMV=z.fdb", "z.fdb"},
        {"empty file", "", ""},
        {"binary", QByteArray("\x00\xFF\x01[PATH]\x00MV=1", 14), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::parse(c.bytes).value("PATH", "MV"), QString::fromUtf8(c.mv)) << c.what;
}

// The first value is valid UTF-8. The second is not, and is read as Windows-1252 instead, so both
// yield accented text.
TEST(IniFile, DecodesUtf8ElseWindows1252) {
    EXPECT_EQ(IniFile::parse("[PATH]\nARQUIVOS=C:\\Produ\xC3\xA7\xC3\xA3o\n").value("PATH", "ARQUIVOS"),
              QString::fromUtf8("C:\\Produção"));
    EXPECT_EQ(IniFile::parse("[PATH]\nARQUIVOS=C:\\Produ\xE7\xE3o \x80\n").value("PATH", "ARQUIVOS"),
              QString::fromUtf8("C:\\Produção €"));
}

// The keys mix case and use a hyphen and a numeric prefix, and each still lands in its own
// AliasSettings field.
TEST(AliasConfiguration, ReadsTheKeysOfSectionPath) {
    const IniFile ini = IniFile::parse(
        "[Path]\nmv=host:/d/mv.fdb\nMV-FILES=f\nArquivos=a\nUserDefault=u\n"
        "5077_bal_tipo=t\n5077_BAL_PORT=COM1\nuser=ana\nPASSWORD=pw\nRole=r\n");
    const brovik::config::AliasSettings s = aliasSettingsFrom(ini);
    EXPECT_EQ(s.mv, "host:/d/mv.fdb");  // passed through unchanged
    EXPECT_EQ(s.mvFiles, "f");
    EXPECT_EQ(s.arquivos, "a");
    EXPECT_EQ(s.userDefault, "u");
    EXPECT_EQ(s.balTipo, "t");
    EXPECT_EQ(s.balPort, "COM1");
    EXPECT_EQ(s.user, "ana");
    EXPECT_EQ(s.password, "pw");
    EXPECT_EQ(s.role, "r");
    // Present but empty is a value; absent keeps the built-in login.
    const brovik::config::AliasSettings partial = aliasSettingsFrom(IniFile::parse("[PATH]\nUSER=\n"));
    // Comparing with QString() checks that the optional holds a value and that the value is empty.
    EXPECT_EQ(partial.user, QString());
    EXPECT_FALSE(partial.password.has_value());

    // Without section PATH everything reads empty; the first run fails at the connection.
    const brovik::config::AliasSettings none = aliasSettingsFrom(IniFile::parse("[MV]\nMV=x\n"));
    EXPECT_TRUE(none.mv.isEmpty());
    EXPECT_FALSE(none.user.has_value());
}

TEST(AliasConfiguration, MissingFileIsNotAnEmptyOne) {
    QTemporaryDir dir;
    EXPECT_FALSE(readAliasSettings(dir.filePath("Alias.ini")).has_value());
    EXPECT_FALSE(readAliasSettings(dir.path()).has_value());  // a folder is no file
    QFile empty(dir.filePath("Alias.ini"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Unlike the absent path above, a zero-byte file still yields settings.
    ASSERT_TRUE(readAliasSettings(dir.filePath("Alias.ini")).has_value());
    // defaultAliasIniPath joins the folder and Alias.ini with a slash.
    EXPECT_EQ(defaultAliasIniPath("/opt/brovik/bin"), "/opt/brovik/bin/Alias.ini");
}

TEST(AliasConfiguration, TimeoutIsAWholeNumberOfSeconds) {
    using brovik::config::answerBoundOf;
    using brovik::config::timeoutProblem;
    struct Case {
        const char* ini;
        int seconds;  // 0: refused
    };
    // Without a TIMEOUT key the bound is 60. Accepted values run from 1 to 3600, with surrounding
    // spaces trimmed and the key read in any case. Zero, negative, fractional, non-numeric and
    // empty values are refused, as is a number too large for the range.
    const Case cases[] = {
        {"[PATH]\nMV=x\n", 60},           {"[PATH]\nTIMEOUT=2\n", 2},           {"[path]\ntimeout= 15 \n", 15},
        {"[PATH]\nTIMEOUT=3600\n", 3600}, {"[PATH]\nTIMEOUT=0\n", 0},           {"[PATH]\nTIMEOUT=-5\n", 0},
        {"[PATH]\nTIMEOUT=3601\n", 0},    {"[PATH]\nTIMEOUT=1.5\n", 0},         {"[PATH]\nTIMEOUT=abc\n", 0},
        {"[PATH]\nTIMEOUT=\n", 0},        {"[PATH]\nTIMEOUT=99999999999\n", 0},
    };
    for (const Case& c : cases) {
        // Every failure inside this iteration is tagged with the INI text.
        SCOPED_TRACE(c.ini);
        const brovik::config::AliasSettings s = aliasSettingsFrom(IniFile::parse(c.ini));
        if (c.seconds == 0) {
            // A refused value gives an empty bound and a message that begins with the fixed text.
            EXPECT_FALSE(answerBoundOf(s));
            EXPECT_TRUE(timeoutProblem(s).startsWith("TIMEOUT takes a whole number of seconds from 1 to 3600, not \""))
                << timeoutProblem(s).toStdString();
        } else {
            // Accepted values come back as std::chrono::seconds, and timeoutProblem gives no text.
            EXPECT_EQ(answerBoundOf(s), std::chrono::seconds(c.seconds));
            EXPECT_TRUE(timeoutProblem(s).isEmpty());
        }
    }
}
