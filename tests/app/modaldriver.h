#pragma once
// The operator of a test that runs the program's real modal loops: a list of steps, each waiting
// until the window in front (QApplication::activeModalWidget(), else the active window) is the
// one it expects and then acting on it. Steps are taken from a zero-delay timer, so they run
// inside whatever modal loop is running; a step that acts by opening a modal window returns only
// when that window closes, and the steps after it are taken meanwhile from its loop.
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace qvtest {

class ModalDriver {
public:
    using Ready = std::function<bool(QWidget* front)>;
    using Act = std::function<void(QWidget* front)>;

    // The window in front: the active modal window, else the active window.
    static QWidget* front()
    {
        if (QWidget* m = QApplication::activeModalWidget())
            return m;
        return QApplication::activeWindow();
    }

    ModalDriver& then(const QString& what, Ready ready, Act act)
    {
        steps_.push_back({what, std::move(ready), std::move(act)});
        return *this;
    }

    // Starts taking the steps. `giveUp` runs once when a step has waited `waitMs` (it should end
    // the loops so that the test can report where it stuck).
    void start(std::function<void()> giveUp, int waitMs = 60000)
    {
        giveUp_ = std::move(giveUp);
        waitMs_ = waitMs;
        deadline_ = QDeadlineTimer(waitMs_);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    void stop() { timer_.stop(); }

    bool done() const { return next_ >= steps_.size(); }
    // The step it waits for ("" when done), and the steps taken.
    QString waitingFor() const { return done() ? QString() : steps_[next_].what; }
    QStringList taken() const { return taken_; }
    bool gaveUp() const { return gaveUp_; }

private:
    struct Step {
        QString what;
        Ready ready;
        Act act;
    };
    void tick()
    {
        if (busy_ || done())
            return;
        if (deadline_.hasExpired()) {
            if (!gaveUp_) {
                gaveUp_ = true;
                timer_.stop();
                if (giveUp_)
                    giveUp_();
            }
            return;
        }
        QWidget* w = front();
        const Step& s = steps_[next_];
        busy_ = true;
        const bool ready = s.ready(w);
        busy_ = false;
        if (!ready)
            return;
        ++next_;
        taken_ << s.what;
        deadline_ = QDeadlineTimer(waitMs_);
        // Acted from a timer of its own: an act that opens a modal window returns when the window
        // closes, and the polling timer (never re-entered by Qt while its own slot runs) must be
        // free to take the next steps from that window's loop meanwhile.
        // A window gone before its step could act: the step waits again.
        QTimer::singleShot(0, qApp, [this, act = s.act, target = QPointer<QWidget>(w)] {
            if (!target) {
                --next_;
                taken_.removeLast();
                return;
            }
            act(target.data());
        });
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QStringList taken_;
    QTimer timer_;
    QDeadlineTimer deadline_;
    int waitMs_ = 60000;
    bool busy_ = false;
    bool gaveUp_ = false;
    std::function<void()> giveUp_;
};

} // namespace qvtest
