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
    ~Child();
};

// A private X server (Xvfb on a free display), optionally with a window manager (openbox)
// that frames the windows. `name` stays empty when Xvfb could not start.
class XDisplay {
public:
    explicit XDisplay(bool windowManager);

    // The environment a program needs to show its windows here.
    QProcessEnvironment environment() const;
    // Runs an X tool (xdotool, xprop, xwininfo) on this display; its standard output.
    QString tool(const char* program, const QStringList& args) const;

    QString name;

private:
    Child xvfb, wm;
};

}  // namespace brovik::test
