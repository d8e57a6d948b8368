// The platform stand-ins: console and scripted dialogs, progress, folders and the process runner.
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/progress.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTime>
#include <gtest/gtest.h>

TEST(ScriptedDialogs, RecordsEveryTextAndAnswersFromTheScript)
{
    qvtest::ScriptedDialogsGuard d;
    d->answer(qv::Answer::No);
    d->answer(qv::Answer::Cancel);
    d->answerText("ABC");
    qv::dialogs().message("Saved");
    EXPECT_FALSE(qv::dialogs().confirm("Are you sure?"));
    EXPECT_EQ(qv::dialogs().yesNoCancel("Save changes?"), qv::Answer::Cancel);
    QString v;
    EXPECT_TRUE(qv::dialogs().inputText("Company", "Code", v));
    EXPECT_EQ(v, "ABC");
    EXPECT_FALSE(qv::dialogs().inputText("Company", "Code", v));  // script exhausted: cancelled
    EXPECT_TRUE(qv::dialogs().okCancel("Go on?"));                // default answer
    qv::dialogs().error("Invalid password");
    EXPECT_EQ(d->texts(), QStringList({"Saved", "Are you sure?", "Save changes?", "Code", "Code", "Go on?", "Invalid password"}));
    EXPECT_EQ(d->texts(qv::ScriptedDialogs::Kind::Error), QStringList({"Invalid password"}));
    EXPECT_TRUE(d->saw("Saved"));
    EXPECT_EQ(d->last(), "Invalid password");
}

// With no screen, nothing is taken as the operator's consent, and every text is on record.
TEST(ConsoleDialogs, AreTheDefaultAndNeverConsent)
{
    std::unique_ptr<qv::Dialogs> installed = qv::setDialogs(nullptr);   // back to the default
    EXPECT_NE(dynamic_cast<qv::ConsoleDialogs*>(&qv::dialogs()), nullptr);

    testing::internal::CaptureStderr();
    qv::Dialogs& d = qv::dialogs();
    d.message("Saved");
    EXPECT_FALSE(d.confirm("Delete every employee?"));
    EXPECT_FALSE(d.okCancel("Overwrite the backup?"));
    EXPECT_EQ(d.yesNoCancel("Save changes?"), qv::Answer::Cancel);
    QString value = "as it was";
    EXPECT_FALSE(d.inputText("Company", "Code", value));
    EXPECT_EQ(value, "as it was");
    EXPECT_EQ(d.openFileName("Import file", "/tmp", "*.csv"), QString());
    EXPECT_EQ(d.saveFileName("Export file", "/tmp", "*.csv"), QString());
    EXPECT_EQ(d.folderName("Backup folder", "/tmp"), QString());
    d.error("Invalid password");
    const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    for (const char* text : {"Saved", "Delete every employee?", "Overwrite the backup?", "Save changes?", "Code", "Import file",
                             "Export file", "Backup folder", "Invalid password"})
        EXPECT_TRUE(said.contains(QLatin1String(text))) << text;
    EXPECT_TRUE(said.contains("answered No")) << said.toStdString();

    qv::setDialogs(std::move(installed));
}

TEST(Progress, CountsAndGauge)
{
    qv::Progress p;
    p.setProcessEvents(false);
    int changes = 0;
    QObject::connect(&p, &qv::Progress::changed, [&] { ++changes; });
    p.start(200, "Updating");
    for (int i = 0; i < 50; ++i) p.step();
    EXPECT_EQ(p.count(), 50);
    EXPECT_EQ(p.percent(), 25);
    EXPECT_TRUE(p.running());
    EXPECT_TRUE(p.startTime().isValid());
    p.finish();
    EXPECT_FALSE(p.running());
    EXPECT_GE(changes, 2);
    p.start(0);
    p.step(10);
    EXPECT_EQ(p.percent(), 0);  // unknown total
}

TEST(Progress, BreatheStepsAndRunsPendingEventsAtMostEvery50Ms)
{
    // A run's breathing step moves the gauge every time; the window is told and its queued work
    // runs (even when the gauge itself does not process events) on the first step and then only
    // once 50 ms have passed since the last time, never by waiting.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    qv::Progress p;
    p.setProcessEvents(false);
    int changes = 0;
    QObject::connect(&p, &qv::Progress::changed, [&] { ++changes; });
    p.start(10);
    int ran = 0;
    QMetaObject::invokeMethod(&p, [&] { ++ran; }, Qt::QueuedConnection);
    const int changesBefore = changes;
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    p.breathe();
    EXPECT_EQ(p.count(), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(changes, changesBefore + 1);

    QMetaObject::invokeMethod(&p, [&] { ++ran; }, Qt::QueuedConnection);
    for (int i = 0; i < 100; ++i)
        p.breathe();
    EXPECT_EQ(p.count(), 101);
    if (sinceFirst.elapsed() < 50) {   // a machine that stalls that long lets the window in: fine
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(changes, changesBefore + 1);
    }

    QThread::msleep(60);
    p.breathe();
    EXPECT_EQ(p.count(), 102);
    EXPECT_EQ(ran, 2);
}

TEST(Progress, BreathingWithACaptionShowsTheRecordOfTheToldStep)
{
    // The screens are told on a run's first step (a step of an earlier run just before does not
    // hold it back) with that step's caption; the steps in between update the caption silently.
    qv::Progress p;
    p.setProcessEvents(false);
    QStringList told;
    QObject::connect(&p, &qv::Progress::changed, [&] { told << p.caption(); });
    p.start(3);
    p.breathe(QStringLiteral("first run"));
    p.finish();
    told.clear();
    p.start(3, QStringLiteral("NSSA"));
    QElapsedTimer since;
    since.start();
    p.breathe(QStringLiteral("00001 Moyo"));
    p.breathe(QStringLiteral("00002 Ncube"));
    EXPECT_EQ(p.caption(), "00002 Ncube");
    EXPECT_EQ(p.count(), 2);
    if (since.elapsed() < 50)
        EXPECT_EQ(told, (QStringList{"NSSA", "00001 Moyo"}));
    else
        EXPECT_EQ(told.mid(0, 2), (QStringList{"NSSA", "00001 Moyo"}));
}

TEST(Progress, CurrentTimeTextFollowsTheClock)
{
    // The text is the local clock's, made again when the second changes.
    qv::Progress p;
    for (int i = 0; i < 3; ++i) {
        const QTime before = QTime::currentTime();
        const QString text = p.currentTimeText();
        const QTime after = QTime::currentTime();
        const QTime shown = QTime::fromString(text, "hh:mm:ss");
        ASSERT_TRUE(shown.isValid()) << text.toStdString();
        if (after < before) continue;   // midnight passed in between
        EXPECT_GE(shown, QTime(before.hour(), before.minute(), before.second())) << text.toStdString();
        EXPECT_LE(shown, QTime(after.hour(), after.minute(), after.second())) << text.toStdString();
        if (i < 2) QThread::msleep(1100);
    }
}

TEST(Folders, RootFromOverrideWithFixedSubFolders)
{
    qvtest::TempRoot root;
    EXPECT_EQ(qv::rootFolder(), root.path());
    ASSERT_TRUE(qv::ensureRootFolders());
    EXPECT_TRUE(QDir(root.path() + "/files/Screenshots").exists());
    EXPECT_TRUE(QDir(root.path() + "/progfiles").exists());
    EXPECT_EQ(qv::joinPath("a/", "/b"), "a/b");
}

TEST(Process, ExitStatusOutputEnvironmentAndTimeout)
{
    qv::ProcessOptions o;
    o.environment.insert("QV_SECRET", "s3cret");
    auto r = qv::runProcess("/bin/sh", {"-c", "printf \"$QV_SECRET\"; exit 3"}, o);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, "s3cret");
    EXPECT_FALSE(r.ok());
    qv::ProcessOptions quick;
    quick.timeoutMs = 300;
    auto t = qv::runProcess("/bin/sleep", {"20"}, quick);
    EXPECT_TRUE(t.timedOut);
    EXPECT_FALSE(t.ok());
    auto missing = qv::runProcess("/nonexistent/program", {});
    EXPECT_FALSE(missing.started);
}

// Two programs piped: all of the first's output reaches the second (more than a pipe holds, so
// neither may wait on the other), each status and standard error is its own, one time-out ends both.
TEST(Process, RunPipeFeedsTheSecondFromTheFirst)
{
    qv::ProcessOptions o;
    o.environment.insert("QV_SECRET", "s3cret");
    auto r = qv::runPipe("/bin/sh", {"-c", "head -c 3000000 /dev/zero; printf \"$QV_SECRET\" >&2"}, "/bin/sh",
                         {"-c", "wc -c; printf oops >&2; exit 4"}, o);
    EXPECT_TRUE(r.first.ok());
    EXPECT_EQ(r.first.errors, "s3cret");
    EXPECT_EQ(r.second.exitCode, 4);
    EXPECT_EQ(r.second.output.trimmed(), "3000000");
    EXPECT_EQ(r.second.errors, "oops");
    EXPECT_FALSE(r.ok());
    // The second ends at once: the first, still writing, fails on its closed pipe.
    auto broken = qv::runPipe("/bin/sh", {"-c", "exec yes"}, "/bin/true", {}, o);
    EXPECT_TRUE(broken.second.ok());
    EXPECT_FALSE(broken.first.ok());
    qv::ProcessOptions quick;
    quick.timeoutMs = 300;
    auto t = qv::runPipe("/bin/sleep", {"20"}, "/bin/cat", {}, quick);
    EXPECT_TRUE(t.first.timedOut);
    EXPECT_TRUE(t.second.timedOut);
    EXPECT_FALSE(t.ok());
    auto missing = qv::runPipe("/bin/true", {}, "/nonexistent/program", {});
    EXPECT_FALSE(missing.second.started);
    EXPECT_FALSE(missing.ok());
}
