// The payroll summary of the current period in two periods the runs made, each on a company made
// by the take-on run paying in the local currency only with employees made through their own
// routine. A final FDS period: January and February of 2024 paid in ZWL by pay generation and closed by
// the pay update, March (the end of the year's first semester) started through the Start of Pay
// screen as the "Final FDS Pay Run of Tax Year" for semester 1 and generated; the summary names
// the final run, its semester and currency under the title and "All Employees" (or the FDS filter
// chosen), prints each employee's master salary in place of the net time, and its company totals
// are the stored figures. A period whose allowance codes run the control sheet past line 97, one
// employee's deduction above his pay: the negative-pay column shows his stored negative pay.
// Printed twice, the same text.
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/period/summaries.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"
#include "payrollsummaryrequest.h"
#include "summaryperiod.h"

#include <QComboBox>
#include <cmath>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

struct QeaSumStaff {
    const char* number;
    const char* first;
    double january, february;   // worth in ZWG; January and February 2024 were paid in ZWL at the changeover rate
};
const QeaSumStaff kQeaSumStaff[] = {{"    1", "Tendai", 21000, 34500.35}, {"    2", "Rudo", 9800, 9800}};

// The request of the current payroll summary (report 2) previewed, every payment method, as the
// Common Reports screen's choice "All".
void qeaSummaryRequest(PlainTextField& pagebox)
{
    qvtest::requestPayrollSummary(pagebox, QStringLiteral("P"));
    ctx().m1pmethod = QStringLiteral("A");
}

class QeaSummaryFinalFds : public qvtest::SummaryPeriodTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        summaryCompany(QStringLiteral("N"), 2024);
        if (HasFatalFailure())
            return;
        for (const QeaSumStaff& s : kQeaSumStaff) {
            createEmployee(QString::fromLatin1(s.number), ppt, QString::fromLatin1(s.first));
            setSalary(QString::fromLatin1(s.number), s.january * kZwlPerZwg, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        for (const QeaSumStaff& s : kQeaSumStaff)
            setSalary(QString::fromLatin1(s.number), s.february * kZwlPerZwg, 0, QStringLiteral("m1pmethod = 'C'"));
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        qeaStartFinalFds();
        if (HasFatalFailure())
            return;
        summaryPeriod();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ctx().c2period, 3);
        ASSERT_EQ(ctx().c3finalfds, QStringLiteral("Y"));
    }

    // The period the pay update moved the company to (March) started through the Start of Pay
    // screen with "Final FDS Pay Run of Tax Year" Yes and semester 1, its questions answered Yes.
    void qeaStartFinalFds()
    {
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        {
            auto start = std::make_unique<Tqvcodates>();
            start->show();
            QApplication::processEvents();
            ASSERT_EQ(start->editperiod(), 3);
            ASSERT_TRUE(startOfPayOffersStart(*start));
            auto* finalrun = start->findChild<QComboBox*>(QStringLiteral("cmbfinalrun"));
            ASSERT_NE(finalrun, nullptr);
            ASSERT_TRUE(finalrun->isVisibleTo(start.get())) << "Start of Pay offers no final FDS run at the end of the first semester";
            finalrun->setCurrentText(QStringLiteral("Yes"));
            if (auto* sem = start->findChild<QComboBox*>(QStringLiteral("cmbsem")); sem && sem->isVisibleTo(start.get()))
                sem->setCurrentText(QStringLiteral("1"));
            start->edtcrossrateEnter();
            start->edtcrossrate->setText(QStringLiteral("25"));
            start->edtcrossrateExit();
            start->btnstartClick();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2period, 3) << dialogs->texts().join('\n').toStdString();
        const QeaFdsMark mark = qeaMark();
        ASSERT_EQ(mark.finalfds, QStringLiteral("Y")) << dialogs->texts().join('\n').toStdString();
        ASSERT_EQ(mark.zfinalfds, QStringLiteral("R"));
        ASSERT_EQ(mark.sem, QStringLiteral("1"));
    }
    struct QeaFdsMark {
        QString finalfds, zfinalfds, sem;
    };
    // The final-run marks of March as the screen stored them.
    static QeaFdsMark qeaMark()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c3finalfds, c3zfinalfds, c3sem from qvcodates where c3comp = 'ABC' and c3year = 2024 "
                                                        "and c3period = 3"));
        if (!q.next())
            return {};
        return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
    }

    // The preview's lines of the current payroll summary.
    QStringList qeaPreview() { return summaryPreview([this] { qeaSummaryRequest(pagebox); }); }
};

// The final FDS period's summary: under the title "Final FDS Run Semester 1 - Just ZWG Periods"
// in place of the pay days left, "All Employees", the master salary column in place of the net
// time: each employee's line ends with his stored master salary (in the layout's whole amounts),
// the company totals are the period's stored figures and the sum of the master salaries; printed
// twice, the same text. With the FDS filter "Just Negative" chosen the caption says so.
TEST_F(QeaSummaryFinalFds, FinalFdsPeriodNamesItsRunAndPrintsTheMasterSalary)
{
    if (HasFatalFailure())
        return;
    repvars().fdsfilter.clear();
    const QStringList lines = qeaPreview();
    ASSERT_GE(lines.size(), 6) << lines.join('\n').toStdString();
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_EQ(repvars().daysleftcaption, QStringLiteral("Final FDS Run  Semester 1 - Just ZWG Periods"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Final FDS Run  Semester 1 - Just ZWG Periods"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Pay Days Left"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("All Employees"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Net Standard Sundry Net Master"))) << all.toStdString();
    // The PAYE column shows only when the period deducted PAYE.
    const bool paye = num(QStringLiteral("select c7paye from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2024 and c7period = 3")) != 0;
    double salaries = 0;
    for (const QeaSumStaff& s : kQeaSumStaff) {
        const QString number = QString::fromLatin1(s.number);
        // The master salary in the layout's whole amounts.
        const long long salary = std::llround(money("qvmaster", "m1", number, "m1salary"));
        ASSERT_GT(salary, 0) << s.number;
        salaries += money("qvmaster", "m1", number, "m1salary");
        const QString lead = number.trimmed() + QLatin1Char(' ') + QLatin1String(s.first) + QStringLiteral(" Moyo ");
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(lead) + QStringLiteral(".* ")
                                                  + QRegularExpression::escape(QLocale(QLocale::English).toString(salary)) + QStringLiteral("$")))
                      .size(),
                  1)
            << lead.toStdString() << salary << "\n" << all.toStdString();
    }
    // The company totals: the stored figures of the period's staff, then the sum of their master
    // salaries (summed as stored, then shown whole).
    const QStringList company{QStringLiteral("Company Totals"), qvtest::summarySums(qvtest::summaryCurrentStaff(), qvtest::summaryCents, paye),
                              qvtest::summaryWhole(salaries)};
    EXPECT_TRUE(lines.contains(company.join(QLatin1Char(' ')))) << company.join(QLatin1Char(' ')).toStdString() << "\n" << all.toStdString();
    EXPECT_EQ(qvtest::untimed(qeaPreview()), qvtest::untimed(lines)) << "printed twice";

    repvars().fdsfilter = QStringLiteral("M");
    const QStringList negatives = qeaPreview();
    repvars().fdsfilter.clear();
    EXPECT_TRUE(negatives.contains(QStringLiteral("Just Negatives Printed"))) << negatives.join('\n').toStdString();
    EXPECT_FALSE(negatives.contains(QStringLiteral("All Employees"))) << negatives.join('\n').toStdString();
}

// A period of as many allowance codes as the control sheet has lines up to 97: a company made by
// the take-on run paying in the local currency only, new taxable allowance codes as the Allowance
// Codes screen saves them, the first employee paid one of each, the second's deduction above his
// pay (his negative pay carried to the next period); the period generated.
class QeaSummaryNegative : public qvtest::SummaryPeriodTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        summaryCompany();
        if (HasFatalFailure())
            return;
        const QString pay = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'");
        negativePayEmployee(QStringLiteral("    2"));
        // The new codes: the ordinary local codes the take-on left free, shared out among the
        // earners (a payslip holds so many allowance lines).
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1allow from qvallow where a1comp = 'ABC'"));
        QSet<int> taken;
        while (q.next())
            taken.insert(q.value(0).toInt());
        int code = 0, lines = 0;
        for (const QString& number : kQeaEarners) {
            createEmployee(number, ppt);
            setSalary(number, 5000, 0, pay);
            for (int seq = 1; seq <= kQeaLinesEach; ++seq) {
                do
                    ++code;
                while (taken.contains(code) || (code >= 80 && code <= 120));
                ASSERT_LT(code, 220) << "no free local allowance code";
                exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag) values ('ABC', ?, ?, ?, 'T', 'N')"),
                     {code, QStringLiteral("Extra %1").arg(code), QStringLiteral("X%1").arg(code)});
                addEarning(number, seq, code, 10, 0, QStringLiteral("N"));
                ++lines;
            }
        }
        ASSERT_GE(lines, 97);
        summaryPeriod();
    }
    static constexpr int kQeaLinesEach = 17;
    const QStringList kQeaEarners{QStringLiteral("    1"), QStringLiteral("    3"), QStringLiteral("    4"), QStringLiteral("    5"),
                                  QStringLiteral("    6"), QStringLiteral("    7")};
};

// A period whose control sheet has a line 97 (its codes run to so many lines): the summary shows
// the negative-pay column; the employee whose deductions passed his pay shows his stored negative
// pay, the others nothing in it; printed twice, the same text.
TEST_F(QeaSummaryNegative, NegativePayColumnShowsWhenTheControlSheetHasALine97)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? and c6period = ? "
                                 "and c6seq = 97"),
                  {ctx().c2taxyear, ctx().c2period}),
              1)
        << "the run wrote no control line 97";
    const double negative = money("qvmtd", "m3", QStringLiteral("    2"), "m3negall");
    ASSERT_LT(negative, 0) << "the run carried no negative pay";
    const QStringList lines = summaryPreview([this] { qeaSummaryRequest(pagebox); });
    ASSERT_GE(lines.size(), 6) << lines.join('\n').toStdString();
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_EQ(lines[2], QStringLiteral("Net Standard Sundry Net Negative Net")) << all.toStdString();
    const QStringList farai = lines.filter(QRegularExpression(QStringLiteral("^2 ")));
    ASSERT_EQ(farai.size(), 1) << all.toStdString();
    EXPECT_TRUE(farai[0].contains(QLatin1Char(' ') + qvtest::summaryWhole(negative) + QLatin1Char(' '))) << farai[0].toStdString() << "\n" << all.toStdString();
    // Pay not below 0: no negative pay printed.
    for (const QString& number : kQeaEarners) {
        const QStringList line = lines.filter(QRegularExpression(QStringLiteral("^") + number.trimmed() + QLatin1Char(' ')));
        ASSERT_EQ(line.size(), 1) << number.toStdString() << "\n" << all.toStdString();
        EXPECT_FALSE(line[0].contains(QLatin1Char('-'))) << line[0].toStdString();
    }
    EXPECT_EQ(qvtest::untimed(summaryPreview([this] { qeaSummaryRequest(pagebox); })), qvtest::untimed(lines)) << "printed twice";
}

} // namespace
