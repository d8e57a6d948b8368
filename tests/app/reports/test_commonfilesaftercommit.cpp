// The files of a Common Reports run go in place only once the run's rows are kept: on a company
// made by the take-on run with its pay generated, report 5's pay-point spreadsheet (net salary,
// "Output Pay Point Totals") is written after the commit; a run whose commit the database
// refuses leaves no file and says so, and the next run writes it.
#include "common/context.h"
#include "common/sharedvars.h"
#include "reports/common/commonrun.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QTemporaryDir>

using qv::ctx;
using qv::dm;

namespace {

class CommonFilesAfterCommit : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir out;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
        for (const char* number : {"  123", "  124"}) {
            createEmployee(QString::fromLatin1(number), ppt);
            setSalary(QString::fromLatin1(number), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        // A commit the database refuses while the connection's switch is on: the database's own
        // commit trigger, as a server that cannot keep a run's work refuses it.
        exec(QStringLiteral("create exception qvrefusedcommit 'The commit was refused'"));
        dm().ibquorin.commit();
        // It refuses the commit of a transaction that marked pay-master rows for a report, as the
        // run's own transaction does, and lets every other through.
        exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = 'ABC'"));
        dm().ibquorin.commit();
        exec(QStringLiteral("create trigger qvrefusecommit on transaction commit as begin "
                            "if (rdb$get_context('USER_SESSION', 'QVREFUSE') = '1' and exists(select 1 from qvpmaster "
                            "where p5comp = 'ABC' and p5fmedaid = 'Y')) then exception qvrefusedcommit; end"));
        dm().ibquorin.commit();
    }
    static void refuseCommits(bool on)
    {
        scalar(QStringLiteral("select rdb$set_context('USER_SESSION', 'QVREFUSE', ?) from rdb$database"),
               {on ? QStringLiteral("1") : QString()});
    }
    bool runReport5()
    {
        ctx().reportno = 5;
        ctx().allowcode = 0;
        ctx().callmode = QStringLiteral("C");
        ctx().printmode = QStringLiteral("E");
        ctx().viewyear = ctx().c2taxyear;
        ctx().csvfolder = ctx().pdffolder = out.path();
        qv::vars().outfilename = QStringLiteral("ABC Salary.csv");
        qv::vars().outfilepath = out.filePath(qv::vars().outfilename);
        qv::CommonRunBoxes boxes;
        boxes.boxes.cmball = QStringLiteral("Yes");
        boxes.boxes.cmbsalary = QStringLiteral("No");
        boxes.boxes.cmbnostra = QStringLiteral("ZWG");
        boxes.cmbppt = QStringLiteral("Yes");
        dialogs->clear();
        return qv::runCommonReport(boxes);
    }
};

TEST_F(CommonFilesAfterCommit, TheReport5FileComesOnlyWithTheRunsCommit)
{
    refuseCommits(true);
    dm().ibquorin.commit();
    EXPECT_FALSE(runReport5());
    EXPECT_TRUE(dialogs->texts().join('|').contains(QStringLiteral("The commit was refused"))) << dialogs->texts().join('|').toStdString();
    refuseCommits(false);
    dm().ibquorin.rollback();
    EXPECT_FALSE(QFile::exists(qv::vars().outfilepath)) << "no file for a run that was not kept";
    EXPECT_FALSE(dialogs->texts().isEmpty()) << "the failure is told";

    ASSERT_TRUE(runReport5()) << dialogs->texts().join('|').toStdString();
    QFile f(qv::vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qv::vars().outfilepath.toStdString();
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("123")) << text.constData();
    EXPECT_TRUE(text.contains("124")) << text.constData();
}

} // namespace
