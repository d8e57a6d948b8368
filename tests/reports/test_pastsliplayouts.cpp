// The past payslips printed from the history of company ABC beside company XYZ with the same
// employee numbers: the one-currency layout's amounts are the period's QVTRAN, QVYTDALLOW and
// QVYTDDEDN rows (twelve allowances and twelve deductions end in the sundry lines), the leave due
// of an employee above the leave maximum is worked out, and no row of any table changes; the
// two-currency layout places the US$ allowances in its second column under the chosen period's
// interbank rate; a period without history and one without pay say so and print nothing.
#include "reports/pastsliplayouts.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "pdftext.h"
#include "platform/dialogs.h"
#include "reports/reportheads.h"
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

// The fixture gives ABC and XYZ the same pay point and employee numbers, so a read that forgets
// the company shows up as a wrong name or amount. A test adds history through tran, allow and
// dedn, commits, copies the tables with everyRow, calls runpastslips with a request and then reads
// the PDF back. The history helpers are fixed to 2024 period 4, and the context's current period
// is 7, so the run must take its figures from the requested period.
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
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', ?)"), {k, k + QStringLiteral(" Head Office")});
            // The names differ between the companies although the numbers do not: Moyo is ABC's
            // employee and Other is XYZ's. The word "Other" on a page therefore means that a
            // master row of the wrong company was read.
            for (const char* n : {"00001", "00002"})
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1current, m1pmethod, m1days, m1endyr) "
                                    "values (?, ?, ?, 'Tendai', '001', 'Y', 'C', 0, 0)"),
                     {k, QString::fromLatin1(n), k == QLatin1String("ABC") ? QStringLiteral("Moyo") : QStringLiteral("Other")});
        }
        // The rate 12.5 stored with period 4 differs both from the context's 99 and from the 25.5
        // that tran writes into t1usdrate, so the printed rate tells which of the three was used.
        addPeriod(QStringLiteral("ABC"), 2024, 4, QStringLiteral("30/04/2024"), QStringLiteral("30/04/2024"), 12.5);
        // The current period's payslip rows and print marks, which a reprint of a past period leaves alone.
        exec(QStringLiteral("insert into qvpayallow (p3comp, p3number, p3all1, p3amt1, p3desc1) values ('ABC', '00001', 1, 777, 'Now')"));
        exec(QStringLiteral("insert into qvpaydedn (p4comp, p4number, p4ded1, p4amt1, p4desc1) values ('ABC', '00001', 1, 77, 'Now')"));
        exec(QStringLiteral("insert into qvpayline (p7comp, p7number, p7amt1) values ('ABC', '00001', 777)"));
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid) values ('ABC', '001', '00001', 'Y')"));
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid) values ('XYZ', '001', '00001', 'Y')"));
        // Employee 1 holds 40 days of leave against a maximum of 5.
        exec(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc, l2max) values ('ABC', 'LE', 'Normal Leave', 5)"));
        // The balance row lies in the year before the one printed, so the leave due has to be
        // carried over from 2023. The 40 days exceed the 5 of l2max, and the slip must show 5
        // while this row keeps its 40.
        exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3actyear, l3qty) "
                            "values ('ABC', '00001', 2023, 12, 'LE', 'B', '2023/12/31', 2023, 40)"));
    }

    // Writes one employee's totals for the period. The other deductions are worked out as gross
    // less net less PAYE, so 5000, 3800 and 700 give 500 and the row balances. The US$ gross also
    // serves as the US$ net, and its default of 0 leaves the employee with local pay only.
    void tran(const QString& comp, const QString& number, double gross, double net, double paye, double nstgross = 0)
    {
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1paydate, t1gross, t1net, t1salary, t1paye, "
                            "t1dedns, t1odedns, t1nstgross, t1nstnet, t1usdrate) values (?, ?, 2024, 4, '001', '30/04/2024', ?, ?, ?, ?, 0, ?, ?, ?, 25.5)"),
             {comp, number, gross, net, gross, paye, gross - net - paye, nstgross, nstgross});
    }
    // Adds one allowance line with quantity 0. The caller chooses seq, which must differ between
    // the lines of an employee because the slip's slots are filled in that order. Nothing is
    // committed here; the test commits once its history is complete.
    void allow(const QString& comp, const QString& number, int seq, int code, double amt)
    {
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1actyear) "
                            "values (?, ?, 2024, 4, ?, ?, 0, ?, 2024)"),
             {comp, number, seq, code, amt});
    }
    void dedn(const QString& comp, const QString& number, int seq, int code, double amt)
    {
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2qty, y2amt, y2actyear) "
                            "values (?, ?, 2024, 4, ?, ?, 0, ?, 2024)"),
             {comp, number, seq, code, amt});
    }
    // Asks for ABC's slips of pay points 001 to 999, a range that takes in the fixture's single
    // pay point. Mode "A" gives the one-currency layout and "E" the two-currency one.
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
                // The column count comes from the result itself, so a change in a column that no
                // test names is still noticed.
                for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
                rows << cols.join(QLatin1Char('|'));
            }
            // The select has no order of its own, so the rows are sorted before they are joined;
            // otherwise a different reading order would look like a change.
            rows.sort();
            // The table name goes in front of the rows, so an empty table still has its entry and
            // a difference names the table it was found in.
            out << QLatin1String(t) + QLatin1Char(':') + rows.join(QLatin1Char('\n'));
        }
        return out;
    }
    QString pdf() const { return repvars().pdffile; }
    // The lines are joined with line breaks, so a text searched for with contains must stand
    // within one printed line.
    QString pageText(int page = 1) const { return qvtest::pdfPageLines(pdf(), page).join(QLatin1Char('\n')); }

    // This directory is the context's PDF folder, which lets the last test prove that nothing was
    // printed by finding it empty. It is deleted with the fixture.
    QTemporaryDir dir;
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(PastSlipLayouts, OneCurrencyPayslipPrintsThePeriodsHistoryAndChangesNoRow)
{
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 5000, 3800, 700);
    tran(QStringLiteral("XYZ"), QStringLiteral("00001"), 91234, 81234, 111);
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values ('ABC', 3, 'Housing')"));
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values ('ABC', 21, 'Canteen')"));
    for (int k = 1; k <= 12; ++k) {
        allow(QStringLiteral("ABC"), QStringLiteral("00001"), k, k < 8 ? k : k + 10, 10.0 * k);
        dedn(QStringLiteral("ABC"), QStringLiteral("00001"), k, 20 + k, 1.234 * k);
    }
    allow(QStringLiteral("XYZ"), QStringLiteral("00001"), 1, 3, 4321);
    dm().ibquorin.commit();
    const QStringList before = everyRow();
    // The rate is remembered because a run for a past period works through the shared context and
    // must leave the current rate there as it found it.
    const double usdrate = ctx().c2usdrate;

    int printed = 0;
    ASSERT_EQ(runpastslips(request(QStringLiteral("A")), nullptr, &printed), PastRunResult::Printed) << dialogs->texts().join('\n').toStdString();
    // Employee 00002 has a master row but no history in the period, so one slip is counted
    // although two employees exist.
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(QFileInfo(pdf()).fileName(), QStringLiteral("ABC Past Payslip 2024  300424.pdf"));
    const QString text = pageText();
    for (const char* want : {"5,000.00", "3,800.00", "700.00", "Housing", "30.00", "Canteen", "1.23", "Sundry Allow", "330.00", "Sundry Dedns",
                             "Moyo", "Abc Traders", "Pay Period 4 Pay Date 30/04/2024"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
    // 12.34 + 13.57 + 14.81, the deductions rounded to cents before they are summed.
    EXPECT_TRUE(text.contains(QStringLiteral("40.72"))) << text.toStdString();
    // The leave above the maximum is cut to it, as the leave routines cut it, on paper only.
    EXPECT_TRUE(text.contains(QStringLiteral("Leave Due 5"))) << text.toStdString();
    // The first two amounts and the name belong to XYZ, and 777.00 is ABC's current payslip row,
    // which must not be mistaken for the past period's. No totals page follows the slip either.
    for (const char* never : {"91,234.00", "4,321.00", "Other", "777.00", "Payroll Totals"})
        EXPECT_FALSE(text.contains(QLatin1String(never))) << never;

    // The commit closes whatever transaction the run left open, so the tables are compared as they
    // stand afterwards.
    dm().ibquorin.commit();
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(ctx().c2usdrate, usdrate);
    EXPECT_EQ(ctx().c2comp, QStringLiteral("ABC"));
}

TEST_F(PastSlipLayouts, TwoCurrencyPayslipPutsUsdAllowancesInTheSecondColumnAtThePeriodsRate)
{
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 5000, 3800, 700, 300);
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values ('ABC', 7, 'Transport', 'Y')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values ('ABC', 5, 'Overtime', 'N')"));
    // No allowance row is added for code 221. The caption "Salary" expected beside it is the one
    // stored here under code 1.
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values ('ABC', 1, 'Salary', 'N')"));
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 1, 5, 100);
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 2, 221, 40);
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 3, 7, 25);
    dm().ibquorin.commit();
    const QStringList before = everyRow();

    ASSERT_EQ(runpastslips(request(QStringLiteral("E")), nullptr), PastRunResult::Printed) << dialogs->texts().join('\n').toStdString();
    const QStringList lines = qvtest::pdfPageLines(pdf(), 1);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Interbank Rate 12.5"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Interbank Rate 99")));
    // Overtime under the local income; code 221 (the US$ side of salary) and the flagged
    // transport allowance under the US$ income (392 points to the right), in that order.
    const auto pages = qvtest::pdfPageWords(pdf());
    ASSERT_FALSE(pages.empty());
    // Finds the first word on page one with exactly this text. A missing word is recorded as a
    // failure and an empty word is returned, so the test goes on to its remaining checks instead
    // of stopping.
    auto wordAt = [&](const char* t) {
        for (const qvtest::PdfWord& w : pages[0])
            if (w.text == QLatin1String(t)) return w;
        ADD_FAILURE() << t;
        return qvtest::PdfWord{};
    };
    const qvtest::PdfWord overtime = wordAt("Overtime"), salary = wordAt("Salary"), transport = wordAt("Transport");
    EXPECT_NEAR(salary.x0, transport.x0, 1);
    // Positions are in points. The tolerance of 2 absorbs small differences in placing while still
    // telling the second column from the first.
    EXPECT_NEAR(salary.x0 - overtime.x0, 392, 2);
    EXPECT_LT(salary.y0, transport.y0);
    // Each column is filled from its own top: Salary is the second line of the history but the
    // first US$ one, so it stands level with Overtime.
    EXPECT_NEAR(overtime.y0, salary.y0, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("221 Salary 40.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("7 Transport 25.00"))) << text.toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(everyRow(), before);
}

TEST_F(PastSlipLayouts, APeriodWithoutHistoryOrWithoutPaySaysSoAndPrintsNothing)
{
    // A history row with zero amounts makes the period exist without anything to pay. That is the
    // difference between the NoSlips case of period 4 and the NoData case of period 6.
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 0, 0, 0);
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 1, 3, 0);
    // Another company's history in period 6 does not count as this company's.
    exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1actyear) "
                        "values ('XYZ', '00001', 2024, 6, 1, 3, 50, 2024)"));
    dm().ibquorin.commit();
    struct Case {
        int period;
        PastRunResult result;
        QString message;
    };
    for (const Case& k : {Case{6, PastRunResult::NoData, kNoPastData}, Case{4, PastRunResult::NoSlips, kNoPastSlips}}) {
        // The recorded messages are cleared for each case because the check below compares the
        // whole list, not just whether the message is among them.
        dialogs->clear();
        repvars().pdffile.clear();
        EXPECT_EQ(runpastslips(request(QStringLiteral("A"), k.period), nullptr), k.result) << k.period;
        EXPECT_EQ(dialogs->texts(), QStringList{k.message});
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

} // namespace
