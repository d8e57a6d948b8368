// The past payslips printed from history rows that no run of this program writes: deductions of
// fractions of a cent, rounded to cents before the sundry line sums them, and a leave balance of
// a year before the company's first, cut to the leave type's maximum; a period whose history rows
// are all nought. The past payslips of periods the runs paid and closed are tested over those runs
// (tests/app/reports/test_payrunpayslips.cpp).
#include "reports/payslips/pastsliplayouts.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class PastSlipLayouts : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("Abc Traders");
        c.c2taxyear = 2024;
        c.c2period = 7;
        c.p7flag88 = QStringLiteral("N");
        c.c2f6.clear();
        c.c3crossrate = 99;   // the current period's rate: not the one a past period prints
        c.periodpayday[4] = QStringLiteral("30/04/2024");
        c.pdffolder = dir.path();
        c.printmode = QStringLiteral("F");
        vars().outfilename = pastFileTitle(QStringLiteral("ABC"), QStringLiteral("30/04/2024")) + QStringLiteral(".pdf");
        // Two companies in one file: the employees of the hand-made history below, whose rows no
        // run writes, and another company's under the same numbers.
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            // The pay point of those employees.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', ?)"), {k, k + QStringLiteral(" Head Office")});
            for (const char* n : {"00001", "00002"})
                // The employees of the history below, which no run of this program writes.
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1current, m1pmethod, m1days, m1endyr) "
                                    "values (?, ?, ?, 'Tendai', '001', 'Y', 'C', 0, 0)"),
                     {k, QString::fromLatin1(n), k == QLatin1String("ABC") ? QStringLiteral("Moyo") : QStringLiteral("Other")});
        }
        addPeriod(QStringLiteral("ABC"), 2024, 4, QStringLiteral("30/04/2024"), QStringLiteral("30/04/2024"), 12.5);
        // Employee 1 holds 40 days of leave against a maximum of 5: a balance brought forward from
        // 2023, a year before the company's first, which none of its runs can write.
        exec(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc, l2max) values ('ABC', 'LE', 'Normal Leave', 5)"));
        // The 2023 balance itself, by hand for the reason above.
        exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3actyear, l3qty) "
                            "values ('ABC', '00001', 2023, 12, 'LE', 'B', '2023/12/31', 2023, 40)"));
    }

    // The history row of the period beside the hand-made rows of each case (each case says why
    // no run writes them).
    void tran(const QString& comp, const QString& number, double gross, double net, double paye, double nstgross = 0)
    {
        // By hand with the rest of the case's history, which no run writes (see the case).
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1paydate, t1gross, t1net, t1salary, t1paye, "
                            "t1dedns, t1odedns, t1nstgross, t1nstnet, t1usdrate) values (?, ?, 2024, 4, '001', '30/04/2024', ?, ?, ?, ?, 0, ?, ?, ?, 25.5)"),
             {comp, number, gross, net, gross, paye, gross - net - paye, nstgross, nstgross});
    }
    void allow(const QString& comp, const QString& number, int seq, int code, double amt)
    {
        // By hand with the rest of the case's history, which no run writes (see the case).
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1actyear) "
                            "values (?, ?, 2024, 4, ?, ?, 0, ?, 2024)"),
             {comp, number, seq, code, amt});
    }
    void dedn(const QString& comp, const QString& number, int seq, int code, double amt)
    {
        // By hand with the rest of the case's history, which no run writes (see the case).
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2qty, y2amt, y2actyear) "
                            "values (?, ?, 2024, 4, ?, ?, 0, ?, 2024)"),
             {comp, number, seq, code, amt});
    }
    PastSlipRequest request(const QString& mode, int period = 4) const
    {
        PastSlipRequest rq;
        rq.comp = QStringLiteral("ABC");
        rq.year = 2024;
        rq.period = period;
        rq.mode = mode;
        rq.fromppt = QStringLiteral("001");
        rq.toppt = QStringLiteral("999");
        return rq;
    }
    // Every row of the tables a payslip run could touch, as text.
    QStringList everyRow()
    {
        QStringList out;
        for (const char* t : {"qvpayallow", "qvpaydedn", "qvpayline", "qvtmaster", "qvpmaster", "qvppt", "qvltran", "qvtran", "qvytdallow",
                              "qvytddedn", "qvmaster", "qvmoney", "qvmtd", "qvcodates"}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from ") + QLatin1String(t));
            QStringList rows;
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
                rows << cols.join(QLatin1Char('|'));
            }
            rows.sort();
            out << QLatin1String(t) + QLatin1Char(':') + rows.join(QLatin1Char('\n'));
        }
        return out;
    }
    QString pdf() const { return repvars().pdffile; }
    QString pageText(int page = 1) const { return qvtest::pdfPageLines(pdf(), page).join(QLatin1Char('\n')); }

    QTemporaryDir dir;
    qvtest::ScriptedDialogsGuard dialogs;
};

// Deductions of fractions of a cent, which no run writes (the pay update keeps every amount in
// cents), each rounded to cents before the sundry line sums them; twelve of them, more lines than
// an employee's record holds; the leave of a balance above the maximum cut to it on paper only.
TEST_F(PastSlipLayouts, SubCentDeductionsAreRoundedBeforeTheSundrySumAndLeaveAboveTheMaximumIsCut)
{
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 5000, 3800, 700);
    tran(QStringLiteral("XYZ"), QStringLiteral("00001"), 91234, 81234, 111);
    // The deduction code's name, as the deduction codes screen keeps it.
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values ('ABC', 21, 'Canteen')"));
    for (int k = 1; k <= 12; ++k) dedn(QStringLiteral("ABC"), QStringLiteral("00001"), k, 20 + k, 1.234 * k);
    allow(QStringLiteral("XYZ"), QStringLiteral("00001"), 1, 3, 4321);
    dm().ibquorin.commit();
    const QStringList before = everyRow();

    int printed = 0;
    ASSERT_EQ(runpastslips(request(QStringLiteral("A")), nullptr, &printed), PastRunResult::Printed) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(printed, 1);
    const QString text = pageText();
    for (const char* want : {"Canteen", "1.23", "Sundry Dedns"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
    // 12.34 + 13.57 + 14.81, the deductions rounded to cents before they are summed.
    EXPECT_TRUE(text.contains(QStringLiteral("40.72"))) << text.toStdString();
    // The leave above the maximum is cut to it, as the leave routines cut it, on paper only.
    EXPECT_TRUE(text.contains(QStringLiteral("Leave Due 5"))) << text.toStdString();
    for (const char* never : {"91,234.00", "4,321.00", "Other"})
        EXPECT_FALSE(text.contains(QLatin1String(never))) << never;

    dm().ibquorin.commit();
    EXPECT_EQ(everyRow(), before);
}

// A period whose history rows are all nought says there are no payslips and prints nothing. No
// run writes such rows: the pay update keeps no history of an employee paid nothing (a month of
// no pay, closed, leaves none, and says it has none). Another company's history of a period does
// not count as this company's.
TEST_F(PastSlipLayouts, APeriodWithoutHistoryOrWithoutPaySaysSoAndPrintsNothing)
{
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 0, 0, 0);
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 1, 3, 0);
    // Two companies in one file: another company's history in period 6, by hand with the
    // nought rows above.
    exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1actyear) "
                        "values ('XYZ', '00001', 2024, 6, 1, 3, 50, 2024)"));
    dm().ibquorin.commit();
    struct Case {
        int period;
        PastRunResult result;
        QString message;
    };
    for (const Case& k : {Case{6, PastRunResult::NoData, kNoPastData}, Case{4, PastRunResult::NoSlips, kNoPastSlips}}) {
        dialogs->clear();
        repvars().pdffile.clear();
        EXPECT_EQ(runpastslips(request(QStringLiteral("A"), k.period), nullptr), k.result) << k.period;
        EXPECT_EQ(dialogs->texts(), QStringList{k.message});
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

} // namespace
