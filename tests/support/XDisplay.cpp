/*
 * Starts an Xvfb server on a display it picks itself and reads that display's number. When asked,
 * it also starts openbox on that display and waits until openbox manages windows. environment()
 * and tool() run other programs against that display. Each Child ends its process when the display
 * is destroyed.
 */
#include "XDisplay.h"

#include <QDeadlineTimer>
#include <QThread>

namespace brovik::test {

Child::~Child() {
    // Nothing to end when the process never started or has already exited.
    if (process->state() == QProcess::NotRunning) return;
    process->terminate();
    // SIGTERM first, and SIGKILL only after 5 s without exit.
    if (process->waitForFinished(5000)) return;
    process->kill();
    process->waitForFinished(5000);
}

XDisplay::XDisplay(bool windowManager) {
    xvfb.process->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd 1: the server picks a free display and writes its number to stdout.
    xvfb.process->start(QStringLiteral("Xvfb"),
                        {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    // On a 20 s timeout, name stays empty and no window manager is started.
    if (!xvfb.process->waitForReadyRead(20000)) return;
    // A line such as "99\n" becomes ":99".
    name = QStringLiteral(":") + QString::fromLatin1(xvfb.process->readLine().trimmed());
    if (!windowManager) return;
    wm.process->setProcessEnvironment(environment());
    wm.process->start(QStringLiteral("openbox"), {});
    wm.process->waitForStarted();
    // openbox announces itself on the root window once it manages windows.
    const QDeadlineTimer deadline(10000);
    // Polls every 50 ms for up to 10 s; the constructor returns either way.
    while (!deadline.hasExpired() && !tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"))
        QThread::msleep(50);
}

QProcessEnvironment XDisplay::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString XDisplay::tool(const char* program, const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QString::fromLatin1(program), args);
    // Waits up to 15 s and returns whatever output there was, even from a timed-out run.
    p.waitForFinished(15000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

}  // namespace brovik::test
