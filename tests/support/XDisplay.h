#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace brovik::test {

// A process of the test's own, ended by its id when the test ends.
struct Child {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Child() {
        if (process->state() == QProcess::NotRunning) return;
        process->terminate();
        if (process->waitForFinished(5000)) return;
        process->kill();
        process->waitForFinished(5000);
    }
};

// A private X server (Xvfb) on a display of its own, with or without a window manager
// (openbox), for windows of the program run as separate processes.
class Display {
public:
    explicit Display(bool windowManager);
    QProcessEnvironment environment() const;
    // What an X tool (xdotool, xprop, xwininfo) prints on this display.
    QString tool(const char* program, const QStringList& args) const;

    QString name;  // ":N"; empty when Xvfb did not start

private:
    Child xvfb, wm;
};

}  // namespace brovik::test
