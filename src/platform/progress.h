#pragma once
// Progress of a long run: start time, current time, count and a gauge. A screen binds a
// gauge and two labels to it through the changed() signal; runs only call start/step/finish.
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace qv {

class Progress : public QObject {
    Q_OBJECT
public:
    explicit Progress(QObject* parent = nullptr);

    // Begins a run of `total` steps (0 when unknown).
    void start(qint64 total = 0, const QString& caption = QString());
    void setTotal(qint64 total);
    void step(qint64 by = 1);
    void setCount(qint64 count);
    void setCaption(const QString& caption);
    void finish();
    // Something a screen shows beside the count changed (a counter of the run): the screens are
    // told, at most every 100 ms as with step().
    void refresh();

    bool running() const { return running_; }
    QDateTime startTime() const { return start_; }
    QDateTime currentTime() const { return QDateTime::currentDateTime(); }
    qint64 count() const { return count_; }
    qint64 total() const { return total_; }
    QString caption() const { return caption_; }
    // Gauge position 0..100 (0 when the total is unknown).
    int percent() const;
    // "hh:mm:ss" texts as the screens show them. The current time's text is made once a second
    // (a run asks for it for every employee; turning the clock into local time is not free).
    QString startTimeText() const;
    QString currentTimeText() const;

    // One step of a run that keeps the window alive between its records: the gauge moves one step
    // and, at most every 50 ms, the screens are told and pending window events run (whatever
    // setProcessEvents says). It never waits: a run spends its time on its own work.
    void breathe();
    // The same step for one record of the run that the screens name (the employee being read):
    // the caption is taken every time and shown with the next step the screens are told of.
    void breathe(const QString& caption);

    // When on (the default in the program), pending window events are processed at most every
    // 100 ms so the window stays responsive during a run.
    void setProcessEvents(bool on) { processEvents_ = on; }

signals:
    void changed();

private:
    void notify(bool force);
    QDateTime start_;
    qint64 count_ = 0;
    qint64 total_ = 0;
    QString caption_;
    bool running_ = false;
    bool processEvents_ = true;
    QElapsedTimer sinceNotify_;
    QElapsedTimer sinceBreath_;
    mutable qint64 textSecond_ = -1;      // the second (since the epoch) currentText_ shows
    mutable QString currentText_;
};

// The progress shared by the program's runs (the start screen shows it).
Progress& progress();

} // namespace qv
