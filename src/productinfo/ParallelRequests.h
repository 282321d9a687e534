#pragma once

#include <QObject>

#include <functional>
#include <memory>

// A fixed number of questions to a web service, asked a few at a time without blocking the
// window, with progress and a way to stop. An answer that comes after the end is dropped.
class ParallelRequests : public QObject {
    Q_OBJECT
public:
    ~ParallelRequests() override;

    // finished(false) at once when there is nothing to ask.
    void start();
    // Answers that still come in are dropped; finished(true) follows at once.
    void cancel();

    int total() const { return m_total; }
    int done() const { return m_done; }
    bool isFinished() const { return m_finished; }
    bool wasCancelled() const { return m_cancelled; }

Q_SIGNALS:
    void progress(int done, int total);
    void finished(bool cancelled);

protected:
    ParallelRequests(int parallel, QObject *parent);
    // How many questions there are; before start.
    void setTotal(int total) { m_total = total; }
    // Record keeps an answer: it runs only while the run goes on, so it may touch members.
    using Answered = std::function<void(const std::function<void()> &record)>;
    // Asks question index (from 0); answered must follow once, later or at once.
    virtual void ask(int index, Answered answered) = 0;

private:
    void next();
    void finish(bool cancelled);

    int m_parallel = 4;
    int m_total = 0;
    int m_started = 0;
    int m_done = 0;
    bool m_finished = false;
    bool m_cancelled = false;
    // Shared with the callbacks, so that an answer after the run ended is ignored.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
