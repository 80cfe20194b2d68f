#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace brovik::app {

// Keeps the window's events flowing while the batch is read on another thread, and offers
// Cancelar once the read has run for half a second.
class ReadProgress {
public:
    // `label` takes the seconds since `since` as %1.
    ReadProgress(QWidget* parent, QString label, const QElapsedTimer& since);
    ~ReadProgress();

    // False once Cancelar was clicked.
    bool keepGoing();

private:
    void openDialog();

    QWidget* parent_;
    QString label_;
    QElapsedTimer started_, lastEvents_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
};

}  // namespace brovik::app
