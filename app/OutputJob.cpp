#include "app/OutputJob.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <vector>

namespace brovik::app {

struct OutputJob::State : reports::PdfProgress {
    std::shared_ptr<const reports::Document> document;
    Work work;
    std::atomic<int> written = 0, total = 0;
    std::atomic<bool> cancelled = false, ended = false;
    tickets::PrintOutcome outcome;  // the thread's until `ended`
    std::unique_ptr<QThread> thread;

    bool pageWritten(int pages, int of) override {
        written.store(pages, std::memory_order_relaxed);
        total.store(of, std::memory_order_relaxed);
        return !cancelled.load();
    }
};

namespace {

constexpr int kReapInterval = 200;  // ms

}  // namespace

// Jobs whose window has closed. They end on their own (cancelled) and are freed here, on
// the window's thread, so that nothing of the document is destroyed on theirs.
std::vector<std::shared_ptr<OutputJob::State>>& OutputJob::closedJobs() {
    static std::vector<std::shared_ptr<State>> jobs;
    return jobs;
}

void OutputJob::reapClosed() {
    auto& jobs = closedJobs();
    std::erase_if(jobs, [](const auto& job) { return job->ended.load() && job->thread->wait(); });
    if (!jobs.empty()) QTimer::singleShot(kReapInterval, &OutputJob::reapClosed);
}

OutputJob::OutputJob(std::shared_ptr<const reports::Document> document, Work work) : state_(std::make_shared<State>()) {
    state_->document = std::move(document);
    state_->work = std::move(work);
    State* state = state_.get();
    state_->thread.reset(QThread::create([state] {
        state->outcome = state->work(*state);
        state->ended.store(true);
    }));
    state_->thread->start();
}

OutputJob::~OutputJob() {
    if (ended()) {
        state_->thread->wait();
        return;
    }
    cancel();
    closedJobs().push_back(std::move(state_));
    if (closedJobs().size() == 1) QTimer::singleShot(kReapInterval, &OutputJob::reapClosed);
}

void OutputJob::cancel() { state_->cancelled.store(true); }

int OutputJob::pagesWritten() const { return state_->written.load(std::memory_order_relaxed); }

int OutputJob::pagesToWrite() const { return state_->total.load(std::memory_order_relaxed); }

bool OutputJob::ended() const { return state_->ended.load(); }

const tickets::PrintOutcome& OutputJob::outcome() const { return state_->outcome; }

bool OutputJob::settleClosed(int ms) {
    const QDeadlineTimer deadline(ms);
    auto& jobs = closedJobs();
    std::erase_if(jobs, [&](const auto& job) { return job->thread->wait(deadline); });
    if (jobs.empty()) return true;
    // Stuck past the deadline (a printing system that no longer answers): the program ends
    // without them, and their state is never freed under their feet.
    for (auto& job : jobs) new std::shared_ptr<State>(std::move(job));
    jobs.clear();
    return false;
}

}  // namespace brovik::app
