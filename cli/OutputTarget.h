#pragma once

#include <QString>

namespace brovik::cli {

// True when writing `file` would write over the database file the connection string
// names on this machine (itself, a link to it or another name of the same file): a local
// path, or a server on the loopback address.
bool overwritesDatabase(const QString& file, const QString& connectionString);

// True when `file` is "-" or names what standard output already is (/dev/stdout, the
// file it was redirected to): the file's bytes then go there and nothing else may.
bool isStandardOutput(const QString& file);

}  // namespace brovik::cli
