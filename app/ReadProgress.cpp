/*
 * Limits event processing to one round per 50 ms while a read runs elsewhere. Once half a second
 * has passed on the given timer, it opens an application-modal progress dialog with Cancelar, and
 * each later round writes the elapsed seconds into its label.
 */
#include "app/ReadProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace brovik::app {
namespace {

constexpr int kEventInterval = 50;  // ms between event rounds
constexpr int kDialogDelay = 500;

}  // namespace

ReadProgress::ReadProgress(QWidget* parent, QString label, const QElapsedTimer& since)
    : parent_(parent), label_(std::move(label)), started_(since) {
    // An invalid timer, with no click time, counts from construction instead.
    if (!started_.isValid()) started_.start();
    lastEvents_.start();
}

ReadProgress::~ReadProgress() = default;

bool ReadProgress::keepGoing() {
    if (lastEvents_.elapsed() < kEventInterval) return !cancelled_;
    lastEvents_.restart();
    if (!dialog_ && started_.elapsed() >= kDialogDelay) openDialog();
    if (dialog_) dialog_->setLabelText(label_.arg(started_.elapsed() / 1000));
    QCoreApplication::processEvents();
    return !cancelled_;
}

void ReadProgress::openDialog() {
    // A 0 to 0 range shows a busy bar, since the read's length is unknown.
    dialog_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancelar"), 0, 0, parent_);
    dialog_->setWindowTitle(QStringLiteral("Brovik"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, dialog_.get(), [this] { cancelled_ = true; });
    dialog_->show();
}

}  // namespace brovik::app
