// Checks over a company made by the take-on run (its company-totals employee "99999" among its
// master rows), its employees made through their own routines and a period paid by pay generation
// and closed by the pay update:
// - the NSSA P4 return walks and counts the employees alone, never the company-totals row.
#include "common/context.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "payroll/nssa.h"
#include "payroll/payrun.h"
#include "platform/progress.h"
#include "returns/nssa/nssap4.h"
#include "support/payruncompany.h"

#include <QDir>
#include <gtest/gtest.h>

#include <set>

using namespace qv;

namespace {

// Two employees paid for a period, the period closed and the next one generated.
class QnpChecks : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N1'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(QStringLiteral("    2"), 15000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N2'"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        a126nssapcent();
        ctx().accesslevel = QStringLiteral("Y");
        dialogs->clear();
    }

    // The employees of the company as its master rows hold them, the company-totals row left out.
    std::set<QString> staff() const
    {
        std::set<QString> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number from qvmaster where m1comp = 'ABC' and m1number <> '99999'"));
        while (q.next())
            out.insert(nssa::nssaKey(q.value(0)));
        return out;
    }

    nssa::P4Options p4Options() const
    {
        nssa::P4Options o;
        o.comp = QStringLiteral("ABC");
        o.companyMode = ctx().p7flag122;
        o.year = historyYear;
        o.current = false;
        o.currentPeriod = ctx().c2period;
        o.currentPayDate = ctx().c2paydate;
        o.fromPeriod = o.toPeriod = closedPeriods.front();
        o.currency = QStringLiteral("Z");
        o.monthly = true;
        o.employeePercent = payrun().nssaepcent;
        o.employerPercent = payrun().nssacpcent;
        o.companyNssaNumber = QStringLiteral("12345678");
        o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC qnp NSSA P4.csv"));
        return o;
    }
};

// The return over the closed period: the run's progress counts the two employees and nothing
// else, the walk holds them alone, and each has his line with the contributions the period
// stored; the current return of the generated period likewise.
TEST_F(QnpChecks, NssaP4WalksAndCountsTheEmployeesAlone)
{
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '99999'")), 1.0)
        << "the take-on's company-totals row";
    const std::set<QString> employees = staff();
    ASSERT_EQ(employees, (std::set<QString>{QStringLiteral("    1"), QStringLiteral("    2")}));
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "current period" : "closed period");
        nssa::P4Options o = p4Options();
        o.current = current;
        Progress walkProgress;
        nssa::NssaWalk w;
        {
            // The walk reads inside a run's transaction, as the returns call it; nothing to keep.
            RunTransaction reading(dm().ibquorin);
            w = nssa::walkNssa(dm().ibquorin, o, &walkProgress);
        }
        std::set<QString> walked;
        for (const nssa::NssaEmployee& e : w.employees)
            walked.insert(e.line.number);
        EXPECT_EQ(walked, employees);
        EXPECT_EQ(walkProgress.total(), qint64(employees.size()));
        EXPECT_EQ(walkProgress.count(), qint64(employees.size()));

        Progress runProgress;
        const nssa::P4Result r = nssa::runP4(dm().ibquorin, o, &runProgress);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(runProgress.total(), qint64(employees.size()));
        EXPECT_EQ(runProgress.count(), qint64(employees.size()));
        EXPECT_EQ(r.lines, int(employees.size())) << r.text.constData();
        // Each line's works number and the total NSSA the period stored for him.
        const QList<QByteArray> lines = r.text.split('\n');
        std::set<QString> printed;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            const QList<QByteArray> cells = lines[i].trimmed().split(',');
            ASSERT_GE(cells.size(), 14) << lines[i].constData();
            const QString number = QString::fromLatin1(cells[1]);
            printed.insert(number);
            const double stored =
                current ? num(QStringLiteral("select m3nssae + m3nssac from qvmtd where m3comp = 'ABC' and m3number = ?"), {number})
                        : num(QStringLiteral("select t1nssae + t1nssac from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                             "and t1period = ?"),
                              {number, historyYear, closedPeriods.front()});
            EXPECT_GT(stored, 0) << number.toStdString();
            EXPECT_EQ(QString::fromLatin1(cells[11]), nssa::p4Amount(stored)) << lines[i].constData();
        }
        EXPECT_EQ(printed, employees) << r.text.constData();
    }
}

} // namespace
