/*
 * Keeps the counters of a run and announces changes at a limited rate. Setters go through notify,
 * while breathe has its own shorter interval and runs window events itself. Since those events are
 * handled inside the calls, other code may run, and may even change this object, before a step
 * returns.
 */
#include "platform/progress.h"

#include <QCoreApplication>

namespace qv {

Progress::Progress(QObject* parent) : QObject(parent) {}

void Progress::start(qint64 total, const QString& caption)
{
    start_ = QDateTime::currentDateTime();
    count_ = 0;
    total_ = total < 0 ? 0 : total;
    caption_ = caption;
    running_ = true;
    sinceBreath_.invalidate();   // the run's first step is shown
    notify(true);
}

void Progress::setTotal(qint64 total)
{
    total_ = total < 0 ? 0 : total;
    notify(true);
}

void Progress::step(qint64 by)
{
    count_ += by;
    notify(false);
}

void Progress::setCount(qint64 count)
{
    count_ = count;
    notify(false);
}

void Progress::setCaption(const QString& caption)
{
    caption_ = caption;
    notify(true);
}

void Progress::finish()
{
    // Cleared before the signal, so a receiver already sees the run as ended.
    running_ = false;
    notify(true);
}

void Progress::refresh() { notify(false); }

int Progress::percent() const
{
    if (total_ <= 0) return 0;
    // Clamped first, so 7 of 5 gives 100 and a negative count gives 0; 1 of 3 gives 33, rounded
    // down.
    qint64 c = count_ < 0 ? 0 : (count_ > total_ ? total_ : count_);
    return int(c * 100 / total_);
}

QString Progress::startTimeText() const { return start_.isValid() ? start_.toString(QStringLiteral("hh:mm:ss")) : QString(); }

QString Progress::currentTimeText() const
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = ms / 1000;
    if (second != textSecond_) {
        textSecond_ = second;
        currentText_ = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("hh:mm:ss"));
    }
    return currentText_;
}

void Progress::notify(bool force)
{
    if (!force && sinceNotify_.isValid() && sinceNotify_.elapsed() < 100) return;
    // Restarted before the signal, so an unforced step made from a receiver or a window event is
    // held back by the interval.
    sinceNotify_.restart();
    emit changed();
    if (processEvents_ && QCoreApplication::instance()) QCoreApplication::processEvents();
}

void Progress::breathe()
{
    ++count_;
    if (sinceBreath_.isValid() && sinceBreath_.elapsed() < 50) return;
    sinceBreath_.restart();
    // Also resets the other timer, so a step right after this one does not announce again.
    sinceNotify_.restart();
    emit changed();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void Progress::breathe(const QString& caption)
{
    caption_ = caption;
    breathe();
}

Progress& progress()
{
    static Progress p;
    return p;
}

} // namespace qv
