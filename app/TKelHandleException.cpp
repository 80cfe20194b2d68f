/*
 * Logs selected application failures to a text file and, after the first written entry, runs a
 * close-connections callback once. The most recently constructed handler registers itself in a
 * file-level pointer, which handleUncaught reads to route a thrown exception. The exception
 * becomes a FailureInfo, is filtered by isLoggedMessage, and is written by writeEntry as an
 * eight-line block encoded with toWin1252 and ended with CRLF. Anything thrown while handling is
 * swallowed.
 */
#include "app/TKelHandleException.h"

#include "firebird/Win1252.h"
#include "dataset/DatabaseError.h"
#include "dataset/Format.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace brovik::app {
namespace {

// Holds the last handler constructed; a destructor clears it only if it still points at that
// handler, so destroying an older handler leaves a newer one installed.
TKelHandleException* g_installed = nullptr;

// The client library's texts for a cursor and a connection that were lost.
constexpr QStringView kLoggedText = u"Attempt to reopen an open cursor Error reading data from the connection";

const QString kRule(67, u'-');

// Lines 3 and 4: the form that was handling the event. A control gives its window; an
// object outside any window gives the nearest widget above it, else its own name.
QString nameOf(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// A null sender gives the literal "Application" with the application's name as caption; a parent
// chain holding no widget gives the sender's own name with an empty caption.
std::pair<QString, QString> formOf(const QObject* sender) {
    for (const QObject* o = sender; o; o = o->parent())
        if (o->isWidgetType()) {
            const QWidget* form = static_cast<const QWidget*>(o)->window();
            return {nameOf(form), form->windowTitle()};
        }
    if (!sender) return {QStringLiteral("Application"), QCoreApplication::applicationName()};
    return {nameOf(sender), QString()};
}

}  // namespace

// A DatabaseError reports its own class name and message; any other exception reports "Exception"
// with what() read as UTF-8.
FailureInfo FailureInfo::of(const std::exception& failure) {
    if (const auto* database = dynamic_cast<const dataset::DatabaseError*>(&failure))
        return {QString::fromLatin1(database->className()), database->message()};
    return {QStringLiteral("Exception"), QString::fromUtf8(failure.what())};
}

TKelHandleException::TKelHandleException(QString logFile)
    : FLogFile(std::move(logFile)), clock_([] { return QDateTime::currentDateTime(); }) {
    g_installed = this;
}

TKelHandleException::~TKelHandleException() {
    if (g_installed == this) g_installed = nullptr;
}

TKelHandleException* TKelHandleException::installed() { return g_installed; }

// Puts the log next to the executable: "C:/bin/Talao.exe" gives the stem "Talao" and
// "C:/bin/Talao_erro_bd.log". The directory is sliced off the original string, so its separator is
// kept.
QString TKelHandleException::logPathFor(const QString& executablePath) {
    const QFileInfo info(executablePath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that only starts with a dot has no extension.
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString dir = executablePath.left(executablePath.size() - name.size());
    return dir + stem + QStringLiteral("_erro_bd.log");
}

// The message must be a non-empty piece of kLoggedText, not the other way round. "Error reading
// data from the connection" passes, while a message that adds any text around it does not.
bool TKelHandleException::isLoggedMessage(const QString& message) {
    return !message.isEmpty() && kLoggedText.contains(message, Qt::CaseSensitive);
}

void TKelHandleException::HandleApplicationException(const QObject* sender, const std::exception& failure) {
    HandleApplicationException(sender, FailureInfo::of(failure));
}

void TKelHandleException::HandleApplicationException(const QObject* sender, const FailureInfo& failure) {
    if (!isLoggedMessage(failure.message)) return;
    // A failure of the handling itself is dropped like any unlogged failure.
    try {
        // Connections are closed only after an entry was fully written and only while the flag is
        // set. Clearing the flag first means a throw from the callback still leaves it cleared.
        if (!writeEntry(sender, failure) || !CloseConnectionsPending) return;
        CloseConnectionsPending = false;
        if (closeConnections_) closeConnections_();
    } catch (...) {
    }
}

bool TKelHandleException::writeEntry(const QObject* sender, const FailureInfo& failure) const {
    QFile file(FLogFile);
    // Unbuffered: a line that fails leaves the lines before it in the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const auto [formName, formCaption] = formOf(sender);
    const QString stamp = dataset::fmt::formatDateTime(uR"(dd" de "mmmm" de "yyyy" às "hh:nn:ss)", clock_());
    const QString lines[] = {
        QStringLiteral("Exception ocorrida em ") + stamp,
        kRule,
        QStringLiteral("Form.................: ") + formName,
        QStringLiteral("Caption do Form......: ") + formCaption,
        kRule,
        QStringLiteral("Classe da Exception..: ") + failure.className,
        QStringLiteral("Mensagem da Exception: ") + failure.message,
        QString(),
    };
    for (const QString& line : lines) {
        // The final empty line leaves a blank line between entries, and a short write stops the
        // entry with false.
        const QByteArray bytes = firebird::toWin1252(line) + "\r\n";
        if (file.write(bytes) != bytes.size()) return false;
    }
    return true;
}

void handleUncaught(const QObject* sender, std::exception_ptr failure) {
    TKelHandleException* handler = TKelHandleException::installed();
    if (!handler) return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        handler->HandleApplicationException(sender, e);
    } catch (...) {
        // A non-standard exception carries an empty message, which isLoggedMessage rejects, so it
        // is never written.
        handler->HandleApplicationException(sender, FailureInfo{QStringLiteral("Exception"), QString()});
    }
}

}  // namespace brovik::app
