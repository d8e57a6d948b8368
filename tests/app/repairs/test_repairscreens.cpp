// The two repair screens driven offscreen: Fix Corrupt Database and Change Leave and Loan
// Transaction Dates.
#include "app/qvfixcorruptionscr.h"
#include "app/qvfixldatesscr.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/settings.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a small shell script to stand in for an external tool. It returns the path, so the call
// can be passed straight to a setting.
QString writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body);
    f.close();
    // Set after the file is closed. Without the owner's execute bit the script could not be
    // started as a program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(FixCorruptionScreen, NoRunsNothingYesValidatesAndReconnects)
{
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard d;
    qvtest::TempCompany company;
    // The context is cleared after the company is made, so the dbfile compared at the end was
    // filled in later and is not left over from the set-up.
    qv::ctx() = qv::Context{};
    const QString log = root.file("gfix.log");
    // The script appends its arguments to the log and exits 0, so the log's mere existence proves
    // that the tool was started.
    qv::setSetting("Tools/gfix", writeScript(root.file("gfix"), QString("echo \"$*\" >> '%1'\nexit 0\n").arg(log).toUtf8()));

    qv::TqvfixCorruption screen(company.dm());
    // The answer is queued before the call because FormActivate asks its question while it runs.
    d->answer(qv::Answer::No);
    EXPECT_FALSE(screen.FormActivate());
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(company.db().isOpen());

    d->answer(qv::Answer::Yes);
    EXPECT_TRUE(screen.FormActivate());
    EXPECT_TRUE(d->saw("Database validation completed successfully."));
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_TRUE(company.db().isOpen());  // connected again
    EXPECT_EQ(qv::ctx().dbfile, company.fileName());
}

// Shown as the menu shows it: No closes the screen at once (no empty window is left), Yes runs
// the validation and closes it too.
TEST(FixCorruptionScreen, ShownItClosesAfterNoAsAfterYes)
{
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard d;
    qvtest::TempCompany company;
    qv::ctx() = qv::Context{};
    const QString log = root.file("gfix.log");
    qv::setSetting("Tools/gfix", writeScript(root.file("gfix"), QString("echo \"$*\" >> '%1'\nexit 0\n").arg(log).toUtf8()));
    // No has to come first: both passes share one log that is not removed between them, so a Yes
    // pass before it would make the No pass find the file.
    for (const qv::Answer a : {qv::Answer::No, qv::Answer::Yes}) {
        SCOPED_TRACE(a == qv::Answer::No ? "No" : "Yes");
        qv::TqvfixCorruption screen(company.dm());
        EXPECT_EQ(screen.windowTitle(), QStringLiteral("Fix Corrupt Database"));
        d->clear();
        d->answer(a);
        screen.show();
        // Runs the event loop for 50 ms, so a close triggered by showing the screen can take
        // effect before visibility is checked.
        QTest::qWait(50);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(screen.result(), a == qv::Answer::No ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(QFile::exists(log), a == qv::Answer::Yes);
        EXPECT_TRUE(company.db().isOpen());
    }
}

TEST(FixDatesScreen, EnquiryAccessIsRefusedFullAccessRuns)
{
    qvtest::ScriptedDialogsGuard d;
    qvtest::TempCompany company;
    qv::ctx() = qv::Context{};
    qv::ctx().c2comp = "ABC";
    qv::ctx().accesslevel = "E";
    // The date is stored as unpadded day/month/year text, the form the repair is to rewrite.
    company.db().exec("INSERT INTO QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY) "
                      "VALUES ('ABC', '    1', 2025, 1, 'AN', 'T', '5/3/2019', 1)");
    company.db().commit();
    qv::Tqvfixldates screen(company.dm());
    screen.show();
    QTest::keyClick(&screen, Qt::Key_F9);
    EXPECT_TRUE(d->saw("Password only allows Operator to Enquire"));
    // The refused F9 must leave the text exactly as inserted.
    EXPECT_EQ(company.db().scalar("SELECT L3FROM FROM QVLTRAN").toString().trimmed(), "5/3/2019");

    // Access is raised before a second screen is built, and this time the button starts the repair
    // instead of the key.
    qv::ctx().accesslevel = "Y";
    qv::Tqvfixldates again(company.dm());
    again.show();
    again.findChild<QPushButton*>("btnfix")->click();
    EXPECT_TRUE(d->last().startsWith("Transaction dates changed")) << d->last().toStdString();
    // 5/3/2019 is read as 5 March, so it becomes 2019/03/05: year first, with month and day padded
    // to two digits.
    EXPECT_EQ(company.db().scalar("SELECT L3FROM FROM QVLTRAN").toString().trimmed(), "2019/03/05");
}

} // namespace

#include "app/appscreens.h"
#include "screens/common/screenregistry.h"

TEST(AppScreens, RepairScreensAreRegisteredForTheMenu)
{
    // Nothing here unregisters the screens again, so this test leaves them in the registry.
    qv::installAppScreens();
    EXPECT_TRUE(qv::screens().has("TqvfixCorruption"));
    EXPECT_TRUE(qv::screens().has("Tqvfixldates"));
}
