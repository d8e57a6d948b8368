// Payslips over what the pay run stored: a company made by the take-on run paying in the local
// currency, its employees made through their own routine (one with an earning and a deduction
// line, one on his salary alone, one with ten deduction lines), the first period paid by pay
// generation and closed by the pay update and the second generated. The current payslips print
// the run's month-to-date figures and payslip lines; the past payslips of the closed period print
// its history; a second company's rows under the same numbers are never printed.
#include "common/sharedvars.h"
#include "reports/payslips/pastsliplayouts.h"
#include "reports/payslips/pastslips.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/common/monthendset.h"
#include "reports/engine/reportoutput.h"
#include "common/outputnotices.h"
#include "support/previewviewers.h"
#include "support/smtpstub.h"
#include "common/connect.h"
#include "common/mailsettings.h"
#include "platform/folders.h"
#include "platform/keyring.h"
#include "platform/settings.h"
#include "reports/payslips/payslipeach.h"
#include "app/twocurrencymonth.h"
#include "support/payruncompany.h"
#include "payslippdf.h"

#include <QDate>
#include <QDir>
#include <cmath>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPslLined = QStringLiteral("    1");   // a housing allowance and a canteen deduction
const QString kPslPlain = QStringLiteral("    2");   // his salary alone
const QString kPslMany = QStringLiteral("    3");    // ten deduction lines
constexpr int kPslHousing = 14, kPslCanteen = 6;
// Ten deductions of the take-on's plain kind, each a line of its own: as many as the employee's
// deduction lines hold.
const int kPslManyCodes[] = {1, 2, 6, 7, 8, 9, 10, 11, 13, 16};

// The pages that show the line `line` (a whole line, or its end after a blank).
int pslPagesWithLine(const std::vector<QString>& pages, const QString& line)
{
    int n = 0;
    for (const QString& p : pages)
        for (const QString& l : p.split(QLatin1Char('\n')))
            if (l == line || l.endsWith(QLatin1Char(' ') + line)) {
                ++n;
                break;
            }
    return n;
}
// The one page that shows `line`, empty when none or more than one does.
QString pslPageWithLine(const std::vector<QString>& pages, const QString& line)
{
    QString found;
    int n = 0;
    for (const QString& p : pages)
        for (const QString& l : p.split(QLatin1Char('\n')))
            if (l == line || l.endsWith(QLatin1Char(' ') + line)) {
                found = p;
                ++n;
                break;
            }
    return n == 1 ? found : QString();
}
// Whether a line of `page` holds `part` whole: at its start or after a blank, and at its end or
// before a blank.
bool pslShows(const QString& page, const QString& part)
{
    for (const QString& l : page.split(QLatin1Char('\n'))) {
        const QString t = QLatin1Char(' ') + l + QLatin1Char(' ');
        if (t.contains(QLatin1Char(' ') + part + QLatin1Char(' '))) return true;
    }
    return false;
}
// Every row of the tables a payslip run reads or might touch, as text.
QStringList pslEveryRow()
{
    QStringList out;
    for (const char* t : {"qvpayallow", "qvpaydedn", "qvpayline", "qvtmaster", "qvpmaster", "qvppt", "qvltran", "qvtran", "qvytdallow",
                          "qvytddedn", "qvmaster", "qvmoney", "qvmtd", "qvcodates", "qvcotots", "qvless", "qvearn"}) {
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

// The fixtures of this file with a second company beside the first.
template <class B>
class PslCompanies : public B {
protected:
    // Two companies in one file: the run's rows of this company copied by hand as company XYZ's
    // under the same numbers and pay point, their amounts ten times as large, so that a payslip
    // straying into the other company shows figures of its own.
    static void secondCompany()
    {
        B::copyToSecondCompany("QVMASTER", {QStringLiteral("M1SALARY"), QStringLiteral("M1GROSS"), QStringLiteral("M1NET")}, 10);
        B::copyToSecondCompany("QVPMASTER", {QStringLiteral("P5SALARY"), QStringLiteral("P5GROSS"), QStringLiteral("P5NET")}, 10);
        B::copyToSecondCompany("QVMTD", {QStringLiteral("M3SALARY"), QStringLiteral("M3GROSS"), QStringLiteral("M3PRGROSS"), QStringLiteral("M3NET"),
                                      QStringLiteral("M3PAYE"), QStringLiteral("M3TOTDEDNS"), QStringLiteral("M3ODEDNS"), QStringLiteral("M3EARNINGS")},
                            10);
        QStringList allow, dedn;
        for (int k = 1; k <= 20; ++k) {
            allow << QStringLiteral("P3AMT%1").arg(k);
            dedn << QStringLiteral("P4AMT%1").arg(k);
        }
        B::copyToSecondCompany("QVPAYALLOW", allow, 10);
        B::copyToSecondCompany("QVPAYDEDN", dedn, 10);
        B::copyToSecondCompany("QVCOTOTS", {QStringLiteral("C7GROSS"), QStringLiteral("C7NET"), QStringLiteral("C7PAYEAMT"), QStringLiteral("C7CASHAMT")}, 10);
        B::copyToSecondCompany("QVTRAN", {QStringLiteral("T1GROSS"), QStringLiteral("T1NET"), QStringLiteral("T1SALARY"), QStringLiteral("T1PAYE")}, 10);
        B::copyToSecondCompany("QVYTDALLOW", {QStringLiteral("Y1AMT")}, 10);
        B::copyToSecondCompany("QVYTDDEDN", {QStringLiteral("Y2AMT")}, 10);
        dm().ibquorin.commit();
    }
};

class PslRun : public PslCompanies<qvtest::PayRunCompany<>> {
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
        // The bordered layout, as the Payslips screen stores the layout of its last run.
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        createEmployee(kPslLined, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Lined"));
        setSalary(kPslLined, 22000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(kPslLined, 1, kPslHousing, 2500, 0, QStringLiteral("N"));
        createEmployee(kPslPlain, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Plain"));
        setSalary(kPslPlain, 18000, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(kPslMany, ppt, QStringLiteral("Sipho"), QStringLiteral("M"), QStringLiteral("Many"));
        setSalary(kPslMany, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        monthsLines(0);
        moreStaff();
        // The one-off lines are cleared by the pay update: the clerk types them again for the
        // next period, at other amounts.
        payHistory(1, {}, [this](int) {
            monthsLines(100);
            moreNextMonth();
        });
    }

    // Further employees of a fixture's own, made before the first period is paid.
    virtual void moreStaff() {}
    // Their lines typed again for the next period, once it is started.
    virtual void moreNextMonth() {}

    // The month's one-off deduction lines: the canteen of the lined employee, the ten lines of
    // the other one, `more` above their first amounts.
    void monthsLines(double more)
    {
        exec(QStringLiteral("delete from qvless where l1comp = 'ABC' and l1number in (?, ?)"), {kPslLined, kPslMany});
        addDeduction(kPslLined, 1, kPslCanteen, more + 150, QStringLiteral("N"));
        int seq = 1;
        for (int code : kPslManyCodes) {
            addDeduction(kPslMany, seq, code, more + 10.0 + seq, QStringLiteral("N"));
            ++seq;
        }
    }

    PastSlipRequest pastRequest(int period) const { return qvtest::pastSlipRequest(historyYear, period, QStringLiteral("N"), ppt); }
    // The past payslips of `period` printed to a PDF; its pages.
    std::vector<QString> pastSlips(int period)
    {
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("past"));
        QDir().mkpath(c.pdffolder);
        // The file's name as the Past Payslips screen gives it.
        vars().outfilename = pastFileTitle(QStringLiteral("ABC"), c.periodpayday[size_t(period)]) + QStringLiteral(".pdf");
        dialogs->clear();
        repvars().pdffile.clear();
        EXPECT_EQ(runpastslips(pastRequest(period), nullptr), PastRunResult::Printed) << dialogs->texts().join('|').toStdString();
        return qvtest::slipPages(repvars().pdffile);
    }

    static double stored(const char* table, const char* prefix, const QString& number, const QString& name)
    {
        return money(table, prefix, number, name.toLatin1().constData());
    }
    static double sum(const QString& sql, const QVariantList& binds = {}) { return num(QStringLiteral("select coalesce(sum(") + sql, binds); }
};

const QString kPslEmployees[] = {kPslLined, kPslPlain, kPslMany};

// Each employee's bordered payslip, once: his salary, allowances, gross, deductions, PAYE and net
// as the run stored them in his month-to-date row, every line the run wrote for his payslip with
// its code, name and amount, the gross less the deductions his net; the company totals page the
// sums of the employees' rows and the company row the run stored for the period.
TEST_F(PslRun, EachSlipPrintsWhatTheRunStoredAndTheTotalsPageTheirSums)
{
    const std::vector<QString> pages = qvtest::slipPages(qvtest::currentPayslips(*dialogs));
    const QString all = qvtest::slipWhole(pages);
    EXPECT_EQ(payslipreq().printed, 3) << all.toStdString();
    for (const QString& number : kPslEmployees) {
        SCOPED_TRACE(number.toStdString());
        const QString slip = pslPageWithLine(pages, QStringLiteral("Employee No. ") + number.trimmed());
        ASSERT_FALSE(slip.isEmpty()) << all.toStdString();
        auto m3 = [&](const char* name) { return money("qvmtd", "m3", number, name); };
        struct Line {
            const char* caption;
            const char* field;
        };
        for (const Line& k : {Line{"Allowances", "m3earnings"}, Line{"Gross", "m3prgross"}, Line{"Standard", "m3dedns"},
                              Line{"Sundry Dedns", "m3odedns"}, Line{"PAYE", "m3paye"}, Line{"Tot Dedns", "m3totdedns"},
                              Line{"Net Pay Due", "m3net"}}) {
            EXPECT_TRUE(pslShows(slip, QString::fromLatin1(k.caption) + QLatin1Char(' ') + qvtest::printedAmount(m3(k.field))))
                << k.caption << " " << m3(k.field) << "\n" << slip.toStdString();
        }
        EXPECT_TRUE(slip.contains(QStringLiteral("Basic Salary ") + qvtest::printedAmount(m3("m3salary")))) << slip.toStdString();
        EXPECT_NE(cents(m3("m3net")), 0);
        EXPECT_EQ(cents(m3("m3prgross")) - cents(m3("m3totdedns")), cents(m3("m3net")));
        int lines = 0;
        for (int slot = 1; slot <= 20; ++slot) {
            for (const auto& [table, p, codeName] : {std::tuple{"qvpayallow", "p3", "all"}, std::tuple{"qvpaydedn", "p4", "ded"}}) {
                const double amount = money(table, p, number, QStringLiteral("%1amt%2").arg(QLatin1String(p)).arg(slot).toLatin1().constData());
                if (amount == 0) continue;
                ++lines;
                const int code = field(table, p, number, QStringLiteral("%1%2%3").arg(QLatin1String(p), QLatin1String(codeName)).arg(slot).toLatin1().constData()).toInt();
                const QString desc = text(table, p, number, QStringLiteral("%1desc%2").arg(QLatin1String(p)).arg(slot).toLatin1().constData());
                // A line of no code (the sundry line) prints none.
                const QString shown = (code != 0 ? QString::number(code) + QLatin1Char(' ') : QString()) + desc + QLatin1Char(' ') + qvtest::printedAmount(amount);
                EXPECT_TRUE(pslShows(slip, shown)) << table << " slot " << slot << "\n" << slip.toStdString();
            }
        }
        EXPECT_EQ(lines, number == kPslLined ? 2 : number == kPslMany ? 10 : 0);
    }
    // The company totals page: the sums of what the run stored for the period.
    const QString totals = pslPageWithLine(pages, QStringLiteral("Pay Point 999 Company Totals Acme Trading"));
    ASSERT_FALSE(totals.isEmpty()) << all.toStdString();
    const QString mtd = QStringLiteral("m3%1), 0) from qvmtd where m3comp = 'ABC' and m3number <> '99999'");
    const double gross = sum(mtd.arg(QStringLiteral("gross"))), net = sum(mtd.arg(QStringLiteral("net"))), paye = sum(mtd.arg(QStringLiteral("paye")));
    const QVariantList company{historyYear, openPeriod};
    const QString cotots = QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?");
    EXPECT_EQ(cents(num(cotots.arg(QStringLiteral("c7gross")), company)), cents(gross));
    EXPECT_EQ(cents(num(cotots.arg(QStringLiteral("c7net")), company)), cents(net));
    EXPECT_TRUE(pslShows(totals, QStringLiteral("This Run ") + qvtest::printedAmount(gross) + QLatin1Char(' ') + qvtest::printedAmount(net))) << totals.toStdString();
    EXPECT_TRUE(pslShows(totals, QStringLiteral("Cash 3 ") + qvtest::printedAmount(net))) << totals.toStdString();
    EXPECT_TRUE(pslShows(totals, QStringLiteral("100 PAYE 3 ") + qvtest::printedAmount(paye))) << totals.toStdString();
    EXPECT_TRUE(pslShows(totals, QStringLiteral("410 Gross Pay 3 ") + qvtest::printedAmount(gross) + QStringLiteral(" 410 Net Pay 3 ") + qvtest::printedAmount(net)))
        << totals.toStdString();
    const double housing = sum(QStringLiteral("p3amt1), 0) from qvpayallow where p3comp = 'ABC' and p3all1 = ?"), {kPslHousing});
    EXPECT_TRUE(pslShows(totals, QStringLiteral("14 Housing Allowance 1 ") + qvtest::printedAmount(housing))) << totals.toStdString();
}

// Printed again, and printed with a second company's rows under the same numbers beside them:
// the same text each time, nothing of the other company.
TEST_F(PslRun, TheSameTextEachTimeAndNothingOfAnotherCompany)
{
    const QString first = qvtest::slipWhole(qvtest::slipPages(qvtest::currentPayslips(*dialogs)));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(qvtest::slipWhole(qvtest::slipPages(qvtest::currentPayslips(*dialogs))), first);
    secondCompany();
    const QString beside = qvtest::slipWhole(qvtest::slipPages(qvtest::currentPayslips(*dialogs)));
    EXPECT_EQ(beside, first);
    EXPECT_EQ(payslipreq().printed, 3);
    // The other company's rows are there to be strayed into.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmtd where m3comp = 'XYZ' and m3number <> '99999'")).toInt(), 3);
    EXPECT_FALSE(beside.contains(qvtest::printedAmount(10 * money("qvmtd", "m3", kPslLined, "m3net")))) << beside.toStdString();
}

// The ten deduction lines of one employee: his payslip prints nine of them as they were typed and
// the one past its limit of ten lines (his PAYE takes one) as the sundry line; the sundry lines
// and the rounding deduction add up to the sundry deductions the run stored for him.
TEST_F(PslRun, TheSundryLinesAddUpToTheStoredSundryDeductions)
{
    const std::vector<QString> pages = qvtest::slipPages(qvtest::currentPayslips(*dialogs));
    const QString slip = pslPageWithLine(pages, QStringLiteral("Employee No. ") + kPslMany.trimmed());
    ASSERT_FALSE(slip.isEmpty()) << qvtest::slipWhole(pages).toStdString();
    double lines = 0;
    for (int slot = 1; slot <= 20; ++slot) lines += money("qvpaydedn", "p4", kPslMany, QStringLiteral("p4amt%1").arg(slot).toLatin1().constData());
    EXPECT_EQ(cents(lines + money("qvmtd", "m3", kPslMany, "m3roundbf")), cents(money("qvmtd", "m3", kPslMany, "m3odedns")));
    // What the clerk typed: every line of the month counted once.
    double typed = 0;
    for (int k = 1; k <= 10; ++k) typed += 100 + 10 + k;
    EXPECT_EQ(cents(money("qvmtd", "m3", kPslMany, "m3odedns") - money("qvmtd", "m3", kPslMany, "m3roundbf")), cents(typed));
    for (int k = 1; k <= 9; ++k) {
        const int code = kPslManyCodes[k - 1];
        const QString desc = scalar(QStringLiteral("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = ?"), {code}).toString().trimmed();
        EXPECT_TRUE(pslShows(slip, QStringLiteral("%1 %2 ").arg(code).arg(desc) + qvtest::printedAmount(100 + 10 + k))) << code << "\n" << slip.toStdString();
    }
    EXPECT_TRUE(pslShows(slip, QStringLiteral("Sundry Dedns ") + qvtest::printedAmount(100 + 10 + 10))) << slip.toStdString();
    EXPECT_TRUE(pslShows(slip, QStringLiteral("Total Sundry ") + qvtest::printedAmount(money("qvmtd", "m3", kPslMany, "m3odedns")))) << slip.toStdString();
}

// The past payslips of the closed period: each employee's slip holds the period's history row
// (salary, gross, PAYE, NSSA, net) and every allowance and deduction line of the period as the
// pay update stored them; the ten lines of one employee fit the column whole; nothing stored
// changes, a second run prints the same text, and another company's history under the same
// numbers is never printed.
TEST_F(PslRun, PastSlipsPrintTheClosedPeriodsHistoryAndChangeNothing)
{
    const int period = closedPeriods.at(0);
    dm().ibquorin.commit();
    const QStringList before = pslEveryRow();
    const double usdrate = ctx().c2usdrate;
    const std::vector<QString> pages = pastSlips(period);
    const QString all = qvtest::slipWhole(pages);
    EXPECT_EQ(QFileInfo(repvars().pdffile).fileName(), vars().outfilename);
    EXPECT_TRUE(vars().outfilename.startsWith(QStringLiteral("ABC Past Payslip %1 ").arg(historyYear))) << vars().outfilename.toStdString();
    const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period})
                               .toString()
                               .trimmed();
    EXPECT_TRUE(all.contains(QStringLiteral("Acme Trading Pay Period %1 Pay Date %2 Past Payslip").arg(period).arg(payday))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Payroll Totals"))) << all.toStdString();
    for (const QString& number : kPslEmployees) {
        SCOPED_TRACE(number.toStdString());
        const QString head = QStringLiteral("Employee No. ") + number.trimmed() + QLatin1Char(' ');
        EXPECT_EQ(int(all.count(head)), 1) << all.toStdString();
        const int from = int(all.indexOf(head));
        ASSERT_GE(from, 0);
        const int next = int(all.indexOf(QStringLiteral("Employee No. "), from + 1));
        const QString slip = all.mid(from, next < 0 ? -1 : next - from);
        auto t1 = [&](const char* name) {
            return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                           .arg(QLatin1String(name)),
                       {number, historyYear, period});
        };
        for (const auto& [caption, name] : {std::pair{"Salary", "t1salary"}, std::pair{"Gross", "t1gross"}, std::pair{"NSSA", "t1nssae"},
                                            std::pair{"PAYE", "t1paye"}, std::pair{"Net Pay", "t1net"}}) {
            EXPECT_TRUE(pslShows(slip, QString::fromLatin1(caption) + QLatin1Char(' ') + qvtest::printedAmount(t1(name))))
                << caption << " " << t1(name) << "\n" << slip.toStdString();
        }
        EXPECT_EQ(cents(t1("t1gross") - t1("t1paye") - t1("t1dedns") - t1("t1odedns")), cents(t1("t1net")));
        // Not the figures of the period generated since.
        const double now = money("qvmtd", "m3", number, "m3net");
        if (cents(now) != cents(t1("t1net"))) {
            EXPECT_FALSE(pslShows(slip, QStringLiteral("Net Pay ") + qvtest::printedAmount(now))) << slip.toStdString();
        }
        int lines = 0;
        for (const auto& [table, prefix, codeTable] : {std::tuple{"qvytdallow", "y1", "allow"}, std::tuple{"qvytddedn", "y2", "dedn"}}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1%2, %1amt from %3 where %1comp = 'ABC' and %1number = ? and %1year = ? and "
                                                            "%1period = ? and %1amt <> 0 order by %1seq")
                                                 .arg(QLatin1String(prefix), QLatin1String(codeTable), QLatin1String(table)),
                                             {number, historyYear, period});
            while (q.next()) {
                const int code = q.value(0).toInt();
                const QString desc = scalar(QStringLiteral("select %1desc from qv%2 where %1comp = 'ABC' and %1%2 = ?")
                                                .arg(QLatin1String(codeTable == QLatin1String("allow") ? "a1" : "d1"), QLatin1String(codeTable)),
                                            {code}).toString().trimmed();
                // The sundry codes are printed as lines with their code; the salary (allowance 0)
                // and the standard ones (PAYE, NSSA, rounding) in the summary beside them.
                if (code == 0 || code >= 90) continue;
                ++lines;
                EXPECT_TRUE(pslShows(slip, QString::number(code) + QLatin1Char(' ') + desc + QLatin1Char(' ') + qvtest::printedAmount(q.value(1).toDouble())))
                    << table << " " << code << "\n" << slip.toStdString();
            }
        }
        EXPECT_EQ(lines, number == kPslLined ? 2 : number == kPslMany ? 10 : 0);
    }
    dm().ibquorin.commit();
    EXPECT_EQ(pslEveryRow(), before);
    EXPECT_EQ(ctx().c2usdrate, usdrate);
    EXPECT_EQ(ctx().c2comp, QStringLiteral("ABC"));

    secondCompany();
    EXPECT_EQ(qvtest::slipWhole(pastSlips(period)), all);
}

// The past payslips rebuilt in memory: each slip's figures the history row of the period, its
// lines the period's allowance and deduction rows, in the order stored; an employee whose rows
// fill the column keeps every line, none folded into a sundry line.
TEST_F(PslRun, PastSlipsRebuiltInMemoryHoldTheStoredHistory)
{
    const int period = closedPeriods.at(0);
    const std::vector<PastSlip> slips = rebuildPastSlips(pastRequest(period));
    ASSERT_EQ(slips.size(), 3u);
    for (size_t i = 0; i < slips.size(); ++i) {
        const PastSlip& s = slips[i];
        SCOPED_TRACE(s.number.toStdString());
        const QString number = kPslEmployees[i];
        EXPECT_EQ(s.number.trimmed(), number.trimmed());
        auto t1 = [&](const char* name) {
            return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                           .arg(QLatin1String(name)),
                       {number, historyYear, period});
        };
        EXPECT_EQ(cents(s.amt[1]), cents(t1("t1salary")));
        EXPECT_EQ(cents(s.amt[4]), cents(t1("t1gross")));
        EXPECT_EQ(cents(s.damt[11]), cents(t1("t1net")));
        EXPECT_EQ(cents(s.damt[9]), cents(t1("t1paye")));
        EXPECT_EQ(cents(s.qty[3]), cents(t1("t1nssac")));
        EXPECT_EQ(cents(s.usdrate), cents(t1("t1usdrate")));
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2dedn, y2amt from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? "
                                                        "and y2period = ? and y2dedn < 90 and y2amt <> 0 order by y2seq"),
                                         {number, historyYear, period});
        size_t k = 1;
        while (q.next()) {
            ASSERT_LE(k, 10u);
            EXPECT_EQ(s.dedn[k].code, q.value(0).toInt()) << k;
            EXPECT_EQ(cents(s.dedn[k].amt), cents(q.value(1).toDouble())) << k;
            ++k;
        }
        EXPECT_EQ(k - 1, number == kPslLined ? 1u : number == kPslMany ? 10u : 0u);
        for (size_t j = 1; j <= 20; ++j) EXPECT_NE(s.dedn[j].desc, QStringLiteral("Sundry Dedns")) << j;
    }
    EXPECT_EQ(slips[0].allow[1].code, kPslHousing);
    EXPECT_EQ(cents(slips[0].allow[1].amt), 250000);
    EXPECT_TRUE(pastDataExists(QStringLiteral("ABC"), historyYear, period));
    EXPECT_FALSE(pastDataExists(QStringLiteral("ABC"), historyYear, openPeriod));
    // Another company's history of the open period does not count as this company's.
    secondCompany();
    // The second company's hand-copied rows moved to the open period.
    exec(QStringLiteral("update qvytddedn set y2period = ? where y2comp = 'XYZ'"), {openPeriod});
    EXPECT_FALSE(pastDataExists(QStringLiteral("ABC"), historyYear, openPeriod));
}

// The period generated but not closed has no history: the past payslips say so and write no file.
TEST_F(PslRun, APeriodNotClosedSaysItHasNoHistoryAndPrintsNothing)
{
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("past"));
    QDir().mkpath(c.pdffolder);
    dialogs->clear();
    repvars().pdffile.clear();
    EXPECT_EQ(runpastslips(pastRequest(openPeriod), nullptr), PastRunResult::NoData);
    EXPECT_EQ(dialogs->texts(), QStringList{kNoPastData});
    EXPECT_TRUE(QDir(c.pdffolder).entryList(QDir::Files).isEmpty());
}

// The previews shown through the test's viewer (kept for the whole program: a viewer installed
// by one test may outlive it).
int pslPreviews = 0;

// The Payslips screen's request for the whole run in the stored layout, to the PDF folder.
void pslRequest()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(c.pdffolder);
    resetPayslipRequest();
    loadStoredPayslipOptions();
    payslipreq().earlychoice = QStringLiteral("A");
    payslipreq().typeletter = QStringLiteral("B");
}

// Nobody selected: "Nothing to Print" and no file, whether the choice takes nobody (nobody was
// paid early) or the picked number is no employee of this company.
TEST_F(PslRun, NothingSelectedSaysNothingToPrintAndWritesNoFile)
{
    secondCompany();
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"paid early only", [] { payslipreq().earlychoice = QStringLiteral("E"); }},
        {"a number of no employee", [] {
             payslipreq().specificstaff = QStringLiteral("Y");
             payslipreq().picked[1] = QStringLiteral("    9");
         }},
        {"layout letter A", [] { payslipreq().typeletter = QStringLiteral("A"); }},
        {"layout letter R", [] { payslipreq().typeletter = QStringLiteral("R"); }},
    };
    for (const Case& k : cases) {
        pslRequest();
        k.set();
        dialogs->clear();
        EXPECT_FALSE(b67preview()) << k.name;
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Nothing to Print")}) << k.name;
        EXPECT_TRUE(QDir(ctx().pdffolder).entryList(QDir::Files).isEmpty()) << k.name;
    }
}

// The preview of picked employees shows their payslips only, writes no file.
TEST_F(PslRun, PreviewShowsThePickedEmployeesOnly)
{
    rep::setReportViewer(std::make_unique<qvtest::PreviewCounter>(&pslPreviews));
    pslPreviews = 0;
    pslRequest();
    ctx().printmode = QStringLiteral("P");
    payslipreq().specificstaff = QStringLiteral("Y");
    payslipreq().picked[3] = kPslPlain;
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pslPreviews, 1);
    EXPECT_EQ(payslipreq().printed, 1);
    EXPECT_TRUE(QDir(ctx().pdffolder).entryList(QDir::Files).isEmpty());
}

// The options of a run are stored and committed (a second look after a rollback sees them), the
// dot-matrix letter "D" stored as the bordered "B"; another company's options stay as they were.
TEST_F(PslRun, OptionsAreStoredAndCommittedAndDBecomesB)
{
    secondCompany();
    copyToSecondCompany("QVPARAM", {}, 1);
    dm().ibquorin.commit();
    const QString xyz68 = scalar(QStringLiteral("select p7flag68 from qvparam where p7comp = 'XYZ'")).toString();
    struct Flag {
        const char* name;
        const char* value;
    };
    const Flag flags[] = {{"q1flag12", "N"}, {"q1flag15", "T"}, {"q1flag88", "W"}, {"q1flag59", "A"}};
    auto stored = [](const char* name) {
        return scalar(QStringLiteral("select %1 from qvquest where q1comp = 'ABC' and q1seq = '0'").arg(QLatin1String(name))).toString().trimmed();
    };
    // The take-on's own choices are other ones.
    for (const Flag& f : flags) EXPECT_NE(stored(f.name), QString::fromLatin1(f.value)) << f.name;
    pslRequest();
    PayslipRequest& r = payslipreq();
    r.typeletter = QStringLiteral("D");
    r.nettime = QStringLiteral("N");
    r.idno = QStringLiteral("T");
    r.namestyle = QStringLiteral("W");
    r.ratetouse = QStringLiteral("A");
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    dm().ibquorin.rollback();
    EXPECT_EQ(scalar(QStringLiteral("select p7flag68 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("B"));
    for (const Flag& f : flags) EXPECT_EQ(stored(f.name), QString::fromLatin1(f.value)) << f.name;
    EXPECT_EQ(scalar(QStringLiteral("select p7flag68 from qvparam where p7comp = 'XYZ'")).toString(), xyz68);
}

// A payslip PDF written again replaces the one there; a PDF folder that is a file is reported
// once, and the run is not done.
TEST_F(PslRun, AFailedPdfIsReportedAndAnExistingOneIsReplaced)
{
    pslRequest();
    ASSERT_TRUE(b67preview());
    const QString pdf = payslipreq().pdffile;
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_FALSE(qvtest::slipWhole(qvtest::slipPages(pdf)).contains(QStringLiteral("Please note the new rates")));
    pslRequest();
    payslipreq().comment = QStringLiteral("Please note the new rates");
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(payslipreq().pdffile, pdf);
    EXPECT_TRUE(qvtest::slipWhole(qvtest::slipPages(pdf)).contains(QStringLiteral("Please note the new rates")));
    const QString blocker = QDir(qv::filesFolder()).filePath(QStringLiteral("blocker"));
    QFile b(blocker);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    pslRequest();
    ctx().pdffolder = blocker;
    dialogs->clear();
    EXPECT_FALSE(b67preview());
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("Error Cannot Create PDF File "))) << dialogs->texts()[0].toStdString();
}

// The bordered payslip's switches over the run's figures: each case's texts shown on the lined
// employee's slip or not.
TEST_F(PslRun, BorderedSlipFollowsItsSwitches)
{
    const QString nssa = qvtest::printedAmount(money("qvmtd", "m3", kPslLined, "m3nssae"));
    // The years of service the run wrote for him (started 1 January 2020) and his pay point's name.
    const int worked = scalar(QStringLiteral("select d3worked from qvdates where d3comp = 'ABC' and d3number = ?"), {kPslLined}).toInt();
    EXPECT_GT(worked, 0);
    const QString pptDesc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    ASSERT_FALSE(pptDesc.isEmpty());
    struct Case {
        const char* name;
        std::function<void()> set;
        QStringList present, absent;
    };
    const std::vector<Case> cases = {
        {"the standard captions", [] {}, {QStringLiteral("NSSA ") + nssa, QStringLiteral("Tin No"), QStringLiteral("Tendai Lined")},
         {QStringLiteral("NSSF"), QStringLiteral("Please note")}},
        {"the payslip comment", [] { payslipreq().comment = QStringLiteral("Please note the new rates"); }, {QStringLiteral("Please note the new rates")}, {}},
        {"Kenya", [] { ctx().c2country = QStringLiteral("Ken"); }, {QStringLiteral("NSSF ") + nssa}, {QStringLiteral("NSSA ") + nssa}},
        {"Zambia", [] { ctx().c2country = QStringLiteral("Zam"); }, {QStringLiteral("NAPSA ") + nssa}, {QStringLiteral("NSSA ") + nssa}},
        {"initials and no number", [] {
             payslipreq().namestyle = QStringLiteral("N");
             payslipreq().idno = QStringLiteral("N");
         },
         {}, {QStringLiteral("Tendai Lined"), QStringLiteral("Tin No"), QStringLiteral("ID No")}},
        {"net basic salary", [] { ctx().p7flag62 = QStringLiteral("Y"); }, {QStringLiteral("Net Basic Salary")}, {QStringLiteral("Short Time")}},
        {"long comment", [] {
             payslipreq().longcomment = QStringLiteral("Y");
             payslipreq().longcomments = {QStringLiteral("Line two"), QStringLiteral("Line three"), QStringLiteral("Line four"), QStringLiteral("Line five")};
         },
         {QStringLiteral("Line two"), QStringLiteral("Line five")}, {}},
        {"no long comment unless asked", [] { payslipreq().longcomments = {QStringLiteral("Line two")}; }, {}, {QStringLiteral("Line two")}},
        {"company name in the heading", [] {}, {QStringLiteral("Quorin Acme Trading")}, {}},
        {"years worked", [] { payslipreq().namestyle = QStringLiteral("W"); }, {QStringLiteral("Worked %1 Years Lined").arg(worked)},
         {QStringLiteral("Tendai Lined")}},
        // The heading switch as the company's report options keep it.
        {"pay point in place of the company by the heading switch", [] { ctx().p7flag84 = QStringLiteral("Y"); },
         {QStringLiteral("Pay Point ") + ppt.trimmed() + QLatin1Char(' ') + pptDesc + QStringLiteral(" Quorin")}, {QStringLiteral("Quorin Acme Trading")}},
    };
    const Context saved = ctx();
    for (const Case& k : cases) {
        ctx() = saved;
        pslRequest();
        k.set();
        dialogs->clear();
        ASSERT_TRUE(b67preview()) << k.name << dialogs->texts().join(QLatin1Char('|')).toStdString();
        const QString slip = pslPageWithLine(qvtest::slipPages(payslipreq().pdffile), QStringLiteral("Employee No. ") + kPslLined.trimmed());
        ASSERT_FALSE(slip.isEmpty()) << k.name;
        for (const QString& p : k.present) EXPECT_TRUE(slip.contains(p)) << k.name << ": " << p.toStdString() << "\n" << slip.toStdString();
        for (const QString& p : k.absent) EXPECT_FALSE(slip.contains(p)) << k.name << ": " << p.toStdString() << "\n" << slip.toStdString();
    }
    ctx() = saved;
}

// The logo layout: the signature lines and the cost centre; a missing logo said once before the
// file's notice.
TEST_F(PslRun, LogoLayoutPrintsSignatureLines)
{
    Context& c = ctx();
    c.p7flag67 = QStringLiteral("Y");
    const QString logo = QDir(qv::filesFolder()).filePath(QStringLiteral("missing.png"));
    c.logofile = logo;
    pslRequest();
    payslipreq().typeletter = QStringLiteral("L");
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString pdf = payslipreq().pdffile;
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("No Company Logo Available ") + logo, qv::writtenNotice(pdf, false)}));
    const QString all = qvtest::slipWhole(qvtest::slipPages(pdf));
    EXPECT_TRUE(all.contains(QStringLiteral("Prepared"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Centre"))) << all.toStdString();
    for (const QString& number : kPslEmployees)
        EXPECT_TRUE(pslShows(all, qvtest::printedAmount(money("qvmtd", "m3", number, "m3net")))) << number.toStdString() << "\n" << all.toStdString();
}

// The month-end set writes the payslips of its pay-point range without a screen.
TEST_F(PslRun, MonthEndSetWritesThePdfWithoutAScreen)
{
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(c.pdffolder);
    c.p7flag68 = QStringLiteral("B");
    dialogs->clear();
    ASSERT_TRUE(d60monthendpayslips(ppt, ppt)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(payslipreq().printed, 3);
    const QString pdf = payslipreq().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    const std::vector<QString> pages = qvtest::slipPages(pdf);
    for (const QString& number : kPslEmployees)
        EXPECT_EQ(pslPagesWithLine(pages, QStringLiteral("Employee No. ") + number.trimmed()), 1) << number.toStdString();
}

// The cost-centre payslip: each paid employee of the company's cost centre with his net as
// stored, and under it the company totals with the levy and PAYE the run stored for the period.
TEST_F(PslRun, CostCentreSlipPrintsTheStoredNetsAndTheLevyTheRunStored)
{
    pslRequest();
    payslipreq().typeletter = QStringLiteral("C");
    payslipreq().changed = QStringLiteral("Y");
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const std::vector<QString> pages = qvtest::slipPages(payslipreq().pdffile);
    const QString all = qvtest::slipWhole(pages);
    for (const QString& number : kPslEmployees)
        EXPECT_TRUE(pslShows(all, qvtest::printedAmount(money("qvmtd", "m3", number, "m3net")))) << number.toStdString() << "\n" << all.toStdString();
    const QString row = QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?");
    const QVariantList at{historyYear, openPeriod};
    const double aids = num(row.arg(QStringLiteral("c7aidsamt")), at), noaids = num(row.arg(QStringLiteral("c7payenoaids")), at),
                 payeamt = num(row.arg(QStringLiteral("c7payeamt")), at);
    EXPECT_NE(cents(aids), 0);
    EXPECT_EQ(cents(aids + noaids), cents(payeamt));
    int totals = 0;
    for (const QString& p : pages) {
        if (!p.contains(QStringLiteral("Total PAYE"))) continue;
        ++totals;
        EXPECT_TRUE(p.contains(QStringLiteral("AIDS Levy ") + qvtest::printedAmount(aids))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("PAYE ") + qvtest::printedAmount(noaids))) << p.toStdString();
    }
    EXPECT_EQ(totals, 1) << all.toStdString();
}

// The last line of `text` that holds `caption` and nothing but amounts after it, or empty.
QString pslLineOf(const QString& text, const QString& caption)
{
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(caption) + QStringLiteral("( -?[\\d,]+(\\.\\d+)?)*$"));
    QString found;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (re.match(l).hasMatch()) found = l;
    return found;
}

// The mini, blank and payroll analysis layouts over the run's figures: each employee once, and
// their payroll totals the sums of the employees' month-to-date rows.
TEST_F(PslRun, LayoutTotalsAreTheSumsOfTheStoredRows)
{
    const QString mtd = QStringLiteral("%1), 0) from qvmtd where m3comp = 'ABC' and m3number <> '99999'");
    const double salary = sum(mtd.arg(QStringLiteral("m3salary"))), net = sum(mtd.arg(QStringLiteral("m3net"))),
                 allow = sum(mtd.arg(QStringLiteral("m3earnings"))), paye = sum(mtd.arg(QStringLiteral("m3paye"))),
                 aids = sum(mtd.arg(QStringLiteral("m3aids")));
    ASSERT_NE(cents(aids), 0);
    for (const char* letter : {"M", "K", "N"}) {
        SCOPED_TRACE(letter);
        pslRequest();
        payslipreq().typeletter = QString::fromLatin1(letter);
        dialogs->clear();
        ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        const QString printed = qvtest::slipWhole(qvtest::slipPages(payslipreq().pdffile));
        for (const QString& number : kPslEmployees) {
            const QString surname = text("qvmaster", "m1", number, "m1name");
            EXPECT_EQ(int(printed.count(QRegularExpression(QStringLiteral("\\b") + surname + QStringLiteral("\\b")))), 1) << surname.toStdString() << "\n" << printed.toStdString();
        }
        EXPECT_EQ(pslLineOf(printed, QStringLiteral("Net Pay")), QStringLiteral("Net Pay ") + qvtest::printedAmount(net)) << printed.toStdString();
        EXPECT_EQ(pslLineOf(printed, QStringLiteral("Employees Printed")), QStringLiteral("Employees Printed 3")) << printed.toStdString();
        if (QLatin1String(letter) == QLatin1String("N")) continue;
        // The mini layout leaves the salary blank unless the company keeps no separate bonus run.
        const bool salaryShown = QLatin1String(letter) != QLatin1String("M") || ctx().c2sepbonus.trimmed() == QLatin1String("N");
        EXPECT_EQ(pslLineOf(printed, QStringLiteral("Basic Salary")), salaryShown ? QStringLiteral("Basic Salary ") + qvtest::printedAmount(salary) : QStringLiteral("Basic Salary"))
            << ctx().c2sepbonus.toStdString() << "\n" << printed.toStdString();
        EXPECT_EQ(pslLineOf(printed, QStringLiteral("Allowances")), QStringLiteral("Allowances ") + qvtest::printedAmount(allow)) << printed.toStdString();
        EXPECT_EQ(pslLineOf(printed, QStringLiteral("PAYE excl AIDS")), QStringLiteral("PAYE excl AIDS ") + qvtest::printedAmount(paye - aids)) << printed.toStdString();
        EXPECT_EQ(pslLineOf(printed, QStringLiteral("AIDS Levy")), QStringLiteral("AIDS Levy ") + qvtest::printedAmount(aids)) << printed.toStdString();
    }
}

// One PDF for each employee, without e-mail: each file holds his own payslip alone, with his own
// net as the run stored it, and the run names the count and the folder; a second run writes the
// same files again.
TEST_F(PslRun, EachEmployeesOwnPdfHoldsHisSlipAlone)
{
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        resetPayslipRequest();
        loadStoredPayslipOptions();
        PayslipRequest& r = payslipreq();
        r.earlychoice = QStringLiteral("A");
        r.typeletter = QStringLiteral("B");
        r.onepdfeach = QStringLiteral("Y");
        r.emailslips = QStringLiteral("N");
        dialogs->clear();
        ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("3 payslip PDF files written in ") + QDir::toNativeSeparators(c.payslippdffolder)})
            << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.pdfcount, 3);
        ASSERT_EQ(r.pdffiles.size(), 3);
        EXPECT_EQ(QDir(c.payslippdffolder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 3);
        for (const QString& number : kPslEmployees) {
            const QString surname = text("qvmaster", "m1", number, "m1name");
            QStringList mine;
            for (const QString& f : r.pdffiles)
                if (QFileInfo(f).fileName().contains(surname)) mine << f;
            ASSERT_EQ(mine.size(), 1) << surname.toStdString() << " " << r.pdffiles.join(QLatin1Char('|')).toStdString();
            const QString slip = qvtest::slipWhole(qvtest::slipPages(mine[0]));
            EXPECT_TRUE(slip.contains(QStringLiteral("Employee No. ") + number.trimmed() + QLatin1Char('\n'))) << slip.toStdString();
            EXPECT_TRUE(pslShows(slip, QStringLiteral("Net Pay Due ") + qvtest::printedAmount(money("qvmtd", "m3", number, "m3net")))) << slip.toStdString();
            for (const QString& other : kPslEmployees)
                if (other != number) {
                    EXPECT_FALSE(slip.contains(text("qvmaster", "m1", other, "m1name"))) << slip.toStdString();
                }
        }
    }
}

// The payslips e-mailed to the staff of the run-made period through a local SMTP server
// (tests/support/smtpstub.py) with a certificate made for the test: the addresses as the personal
// details screen keeps them.
// The mail server's account, its certificate and the settings that reach it, as the e-mail
// settings screen keeps them; the keyring of the program restored at the end.
struct PslMailServer {
    const QString password = QStringLiteral("abcd efgh ijkl mnop");
    std::unique_ptr<Keyring> previousKeyring;
    qvtest::TestCertificates certs;
    qvtest::TestCertificates::Pair good;
    void start()
    {
        ensureRootFolders();
        ASSERT_TRUE(certs.ok());
        good = certs.make(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1"), true);
        ASSERT_TRUE(certs.ok());
        previousKeyring = setKeyring(std::make_unique<MemoryKeyring>());
        keyring().store(kBuiltInMailKey, password);
        setSetting(kMailHostSetting, QStringLiteral("127.0.0.1"));
        setSetting(kMailUserSetting, QStringLiteral("payslips@quorin.test"));
        setSetting(kMailPayslipSenderSetting, QStringLiteral("payslips@quorin.test"));
        setSetting(kMailCaFileSetting, certs.ca());
        mailvars() = MailSettings();
        ctx().compemail = QStringLiteral("office@abc.test");
        rep::setReportViewer(std::make_unique<qvtest::PreviewCounter>(&pslPreviews));
    }
    void stop()
    {
        if (previousKeyring)
            setKeyring(std::move(previousKeyring));
    }
    // The addresses of `numbers` as the personal details screen keeps them.
    static void addresses(const std::vector<QString>& numbers)
    {
        for (const QString& number : numbers)
            // The personal details screen's e-mail address of the employee.
            exec(QStringLiteral("update or insert into qvpersonal (p6comp, p6number, p6longemail) values ('ABC', ?, ?) matching (p6comp, p6number)"),
                 {number, QStringLiteral("staff%1@abc.test").arg(number.trimmed())});
        dm().ibquorin.commit();
    }
    static void exec(const QString& sql, const QVariantList& binds) { dm().ibquorin.exec(sql, binds); }
};

// A request for one PDF each, e-mailed through the server on `port`.
void pslMailRequest(int port)
{
    pslRequest();
    setSetting(kMailPortSetting, QString::number(port));
    payslipreq().onepdfeach = QStringLiteral("Y");
    payslipreq().emailslips = QStringLiteral("Y");
}

// The payslips e-mailed to the staff of the run-made period through a local SMTP server
// (tests/support/smtpstub.py) with a certificate made for the test.
class PslMail : public PslRun {
protected:
    PslMailServer server;
    const QString& kPslPassword = server.password;
    qvtest::TestCertificates::Pair& good = server.good;

    void SetUp() override
    {
        PslRun::SetUp();
        if (HasFatalFailure())
            return;
        server.start();
        if (HasFatalFailure())
            return;
        PslMailServer::addresses({kPslLined, kPslPlain, kPslMany});
    }
    void TearDown() override
    {
        server.stop();
        PslRun::TearDown();
    }
};

// Each employee's message goes to his own address with his own payslip alone, his net as the run
// stored it; the other company's staff, under the same numbers, get nothing; no password is in
// the log.
TEST_F(PslMail, EachEmployeeGetsHisOwnSlipAtHisOwnAddress)
{
    secondCompany();
    copyToSecondCompany("QVPERSONAL", {}, 1);
    // The other company's staff at an address of their own.
    exec(QStringLiteral("update qvpersonal set p6longemail = 'stranger@xyz.test' where p6comp = 'XYZ'"));
    dm().ibquorin.commit();
    qvtest::SmtpStub stub(good);
    pslRequest();
    setSetting(kMailPortSetting, QString::number(stub.port()));
    payslipreq().onepdfeach = QStringLiteral("Y");
    payslipreq().emailslips = QStringLiteral("Y");
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 3u) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(payslipreq().emailcount, 3);
    for (const qvtest::SmtpMessage& m : msgs) {
        const QString to = m.headers.value(QStringLiteral("to"));
        QString number;
        for (const QString& n : kPslEmployees)
            if (to == QStringLiteral("staff%1@abc.test").arg(n.trimmed())) number = n;
        ASSERT_FALSE(number.isEmpty()) << to.toStdString();
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(m.rcpt, QStringList{QLatin1Char('<') + to + QLatin1Char('>')});
        ASSERT_EQ(m.parts.size(), 2u);
        const QString file = QDir(qv::filesFolder()).filePath(QStringLiteral("attached.pdf"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(m.parts[1].payload);
        f.close();
        const QString slip = qvtest::slipWhole(qvtest::slipPages(file));
        EXPECT_TRUE(pslShows(slip, QStringLiteral("Net Pay Due ") + qvtest::printedAmount(money("qvmtd", "m3", number, "m3net")))) << slip.toStdString();
        for (const QString& other : kPslEmployees)
            if (other != number) {
                EXPECT_FALSE(slip.contains(text("qvmaster", "m1", other, "m1name"))) << slip.toStdString();
            }
    }
    QFile log(joinPath(progFolder(), QStringLiteral("emaillog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logText.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3) << logText.toStdString();
    EXPECT_FALSE(logText.contains(kPslPassword));
    EXPECT_FALSE(logText.contains(QStringLiteral("stranger@xyz.test")));
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.contains(kPslPassword));
    QFile ini(settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("abcd efgh"));
}

// The files, the messages and the end message of an e-mailed run: the approval preview of the
// first employee and its two questions; one file each, named by pay point, number, surname (the
// employee routine keeps no initials) and pay point name; an employee without a personal row
// named in the end message; one whose long address is empty reached at his short one; each
// message's subject, greeting and return receipt; the log a line for each message sent.
TEST_F(PslMail, TheFilesTheMessagesAndTheEndMessage)
{
    // As the personal details screen keeps them: one employee with no personal row, one with
    // his short address alone.
    exec(QStringLiteral("delete from qvpersonal where p6comp = 'ABC' and p6number = ?"), {kPslPlain});
    exec(QStringLiteral("update qvpersonal set p6longemail = '', p6email = 'sk@staff.test' where p6comp = 'ABC' and p6number = ?"), {kPslMany});
    dm().ibquorin.commit();
    qvtest::SmtpStub stub(good);
    pslPreviews = 0;
    pslMailRequest(stub.port());
    payslipreq().longcomments = {QStringLiteral("Thank you"), QString(), QStringLiteral("Bonus <next> month & more"), QString()};
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const PayslipRequest& r = payslipreq();
    EXPECT_EQ(pslPreviews, 1);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), (QStringList{kLayoutUnhappy, kLayoutSure}));
    EXPECT_EQ(r.pdfcount, 4);   // the preview counted
    EXPECT_EQ(r.emailcount, 2);
    const QString pptName = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString();
    QStringList names;
    for (const QString& number : kPslEmployees) {
        // The employee routine keeps no initials: the surname alone.
        EXPECT_TRUE(text("qvmaster", "m1", number, "m1inits").isEmpty());
        const QString surname = text("qvmaster", "m1", number, "m1name");
        names << slipFileTitle(QStringLiteral("ABC"), QStringLiteral("B"), QStringLiteral(" ") + ctx().c2paydate.left(2) + ctx().c2paydate.mid(3, 2) + ctx().c2paydate.right(2),
                               openPeriod, slipFileTag(ppt, number), surname, pptName)
                     + QStringLiteral(".pdf");
    }
    names.sort();
    EXPECT_EQ(QDir(ctx().payslippdffolder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name), names);
    const QString end = dialogs->texts(ScriptedDialogs::Kind::Message).value(0);
    EXPECT_EQ(end, kEmailsSent + QStringLiteral("\n\n") + kNoEmailTo + QLatin1Char('\n') + kPslPlain + QStringLiteral(" Plain: no e-mail address"))
        << end.toStdString();
    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("staff%1@abc.test").arg(kPslLined.trimmed()));
    EXPECT_EQ(msgs[1].headers.value(QStringLiteral("to")), QStringLiteral("sk@staff.test"));
    const QString month = QDate::fromString(ctx().c2paydate, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("MMMM yyyy"));
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("subject")), QStringLiteral("Payslip for %1 for Lined").arg(month));
    EXPECT_EQ(msgs[1].headers.value(QStringLiteral("subject")), QStringLiteral("Payslip for %1 for Many").arg(month));
    for (const qvtest::SmtpMessage& m : msgs) EXPECT_EQ(m.headers.value(QStringLiteral("disposition-notification-to")), QStringLiteral("office@abc.test"));
    const QString body = QString::fromUtf8(msgs[1].parts[0].payload);
    EXPECT_TRUE(body.startsWith(QStringLiteral("Dear Sipho,\n\r<br /><br />Please find attached the PDF for"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("<br /><br />Thank you<br /><br />Bonus &lt;next&gt; month &amp; more"))) << body.toStdString();
    EXPECT_EQ(stub.count("auth"), 2);
    QFile log(joinPath(progFolder(), QStringLiteral("emaillog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Payslip for %1 for Lined Sent to staff%2@abc.test Thank you Bonus <next> month & more").arg(month, kPslLined.trimmed())))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Payslip for %1 for Many Sent to sk@staff.test").arg(month))) << lines[1].toStdString();
}

// The server refusing the second message ends the run: the third employee gets no file and no
// message, and the end names who got nothing and why.
TEST_F(PslMail, ARefusedMessageEndsTheRunAndTheEndNamesWhoGotNothing)
{
    qvtest::SmtpStubOptions o;
    o.refuse = {2};
    qvtest::SmtpStub stub(good, o);
    pslMailRequest(stub.port());
    dialogs->clear();
    b67preview();
    const PayslipRequest& r = payslipreq();
    EXPECT_EQ(QDir(ctx().payslippdffolder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);
    EXPECT_EQ(stub.messages().size(), 1u);
    EXPECT_EQ(r.emailcount, 2);
    EXPECT_EQ(r.pdfrunstate, QStringLiteral("C"));
    const QStringList messages = dialogs->texts(ScriptedDialogs::Kind::Message);
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].startsWith(kSmtpFailed + QStringLiteral("\n554"))) << messages[0].toStdString();
    EXPECT_EQ(messages[1], kNoEmailTo + QLatin1Char('\n') + kPslPlain + QStringLiteral(" Plain: the e-mail could not be sent\n") + kPslMany
                               + QStringLiteral(" Many: not reached, the run ended after a failed e-mail"))
        << messages[1].toStdString();
    EXPECT_FALSE(dialogs->saw(kEmailsSent));
}

// The approval refused, at its first question or its second: no file written, nothing sent.
TEST_F(PslMail, RefusedApprovalWritesAndSendsNothing)
{
    qvtest::SmtpStub stub(good);
    pslPreviews = 0;
    for (int no = 0; no < 2; ++no) {
        SCOPED_TRACE(no);
        pslRequest();
        setSetting(kMailPortSetting, QString::number(stub.port()));
        payslipreq().onepdfeach = QStringLiteral("Y");
        payslipreq().emailslips = QStringLiteral("Y");
        dialogs->clear();
        if (no == 1) dialogs->answer(Answer::Yes);
        dialogs->answer(Answer::No);
        EXPECT_FALSE(b67preview());
        EXPECT_TRUE(QDir(ctx().payslippdffolder).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
        EXPECT_EQ(payslipreq().pdfrunstate, QStringLiteral("C"));
        EXPECT_FALSE(dialogs->saw(kEmailsSent));
    }
    EXPECT_EQ(pslPreviews, 2);
    EXPECT_TRUE(stub.events().empty());
}

// An address that is a list, or carries a further header, is not one address: nothing is sent to
// it, the employee is named in the end message and his PDF is kept.
TEST_F(PslMail, AnAddressListIsNotAnAddressThePdfIsKept)
{
    // Addresses typed on the personal details screen that are not one address each.
    exec(QStringLiteral("update qvpersonal set p6longemail = 'a@x.com, b@y.com' where p6comp = 'ABC' and p6number = ?"), {kPslLined});
    exec(QStringLiteral("update qvpersonal set p6longemail = ? where p6comp = 'ABC' and p6number = ?"),
         {QStringLiteral("rudo@staff.test\r\nBcc: all@evil.test"), kPslPlain});
    dm().ibquorin.commit();
    qvtest::SmtpStub stub(good);
    pslRequest();
    setSetting(kMailPortSetting, QString::number(stub.port()));
    payslipreq().onepdfeach = QStringLiteral("Y");
    payslipreq().emailslips = QStringLiteral("Y");
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(payslipreq().pdffiles.size(), 3);
    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("staff%1@abc.test").arg(kPslMany.trimmed()));
    const QString end = dialogs->texts(ScriptedDialogs::Kind::Message).value(0);
    EXPECT_TRUE(end.startsWith(kEmailsSent + QStringLiteral("\n\n") + kNoEmailTo)) << end.toStdString();
    EXPECT_TRUE(end.contains(QStringLiteral("the e-mail address \"a@x.com, b@y.com\" is not one valid address"))) << end.toStdString();
    EXPECT_TRUE(end.contains(QStringLiteral("the e-mail address \"rudo@staff.test Bcc: all@evil.test\" is not one valid address"))) << end.toStdString();
}

// A message sent whose log line cannot be written is reported as sent and not logged, and the run
// goes on to the next employee.
TEST_F(PslMail, ALogThatCannotBeWrittenIsReportedAndTheRunGoesOn)
{
    ASSERT_TRUE(QDir().mkpath(joinPath(progFolder(), QStringLiteral("emaillog.txt"))));   // a folder where the log should be
    qvtest::SmtpStub stub(good);
    pslRequest();
    setSetting(kMailPortSetting, QString::number(stub.port()));
    payslipreq().onepdfeach = QStringLiteral("Y");
    payslipreq().emailslips = QStringLiteral("Y");
    dialogs->clear();
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(stub.messages().size(), 3u);
    const QStringList messages = dialogs->texts(ScriptedDialogs::Kind::Message);
    ASSERT_EQ(messages.size(), 4) << messages.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(messages[i].contains(QLatin1String("was e-mailed, but the e-mail log could not be written"))) << messages[i].toStdString();
    EXPECT_EQ(messages[3], kEmailsSent);
    for (const QString& m : messages) EXPECT_FALSE(m.contains(QLatin1String("Error Sending Email")));
}

// Without the e-mail account set up, e-mailing says so before anything is done; without e-mail a
// file that cannot be written is reported with its name while the others are written.
TEST_F(PslMail, NoAccountSaysSoAndAFileThatCannotBeWrittenIsReported)
{
    keyring().remove(kBuiltInMailKey);
    pslPreviews = 0;
    pslRequest();
    payslipreq().onepdfeach = QStringLiteral("Y");
    payslipreq().emailslips = QStringLiteral("Y");
    dialogs->clear();
    EXPECT_FALSE(b67preview());
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().value(0).startsWith(QLatin1String("The e-mail account is not set up"))) << dialogs->texts().value(0).toStdString();
    EXPECT_EQ(pslPreviews, 0);

    pslRequest();
    payslipreq().onepdfeach = QStringLiteral("Y");
    ASSERT_TRUE(b67preview());
    const QStringList files = payslipreq().pdffiles;
    ASSERT_EQ(files.size(), 3);
    for (const QString& f : files) QFile::remove(f);
    ASSERT_TRUE(QDir().mkpath(files[1]));   // a folder where the second file goes
    dialogs->clear();
    pslRequest();
    payslipreq().onepdfeach = QStringLiteral("Y");
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(payslipreq().pdffiles, (QStringList{files[0], files[2]}));
    EXPECT_EQ(payslipreq().pdfcount, 2);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Error Cannot Create PDF File ") + files[1]
                                            + QStringLiteral(" Please Press Enter to continue without it")});
    EXPECT_TRUE(QFileInfo(files[0]).isFile());
    EXPECT_TRUE(QFileInfo(files[2]).isFile());
}

// A month paid in both currencies with e-mailed payslips: one employee paid in both, one paid
// nothing in either currency (no payslip).
class PslMailBoth : public PslCompanies<qvtest::PayRunCompany<>> {
protected:
    static inline const QString kPaid = QStringLiteral("    1"), kUnpaid = QStringLiteral("    2");
    PslMailServer server;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // The bordered layout, as the Payslips screen stores the layout of its last run.
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        createEmployee(kPaid, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Both"));
        setSalary(kPaid, 11000, 250, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(kUnpaid, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Unpaid"));
        setSalary(kUnpaid, 0, 0, QStringLiteral("m1pmethod = 'C'"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        server.start();
        if (HasFatalFailure())
            return;
        PslMailServer::addresses({kPaid, kUnpaid});
    }
    void TearDown() override
    {
        server.stop();
        PayRunCompany::TearDown();
    }
};

// Picked employees e-mailed: the one paid in both currencies gets his both-currency slip; the one
// the run paid nothing gets no file and no message, even with an earlier file of his name in the
// folder; each message sent is said once.
TEST_F(PslMailBoth, OnlySlipsWrittenInThisRunAreSent)
{
    qvtest::SmtpStub stub(server.good);
    pslMailRequest(stub.port());
    payslipreq().specificstaff = QStringLiteral("Y");
    payslipreq().picked[1] = kPaid;
    payslipreq().picked[2] = kUnpaid;
    ctx().kindletter = QStringLiteral("Q");
    b61subfolders();
    const QString pptName = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString();
    const QString date = QStringLiteral(" ") + ctx().c2paydate.left(2) + ctx().c2paydate.mid(3, 2) + ctx().c2paydate.right(2);
    const QString stale = ctx().payslippdffolder + QLatin1Char('/')
                          + slipFileTitle(QStringLiteral("ABC"), QStringLiteral("B"), date, ctx().c2period, slipFileTag(ppt, kUnpaid), QStringLiteral("Unpaid"), pptName)
                          + QStringLiteral(".pdf");
    {
        QFile f(stale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << stale.toStdString();
        f.write("%PDF-1.4 an earlier payslip");
    }
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("staff%1@abc.test").arg(kPaid.trimmed()));
    const QString file = QDir(qv::filesFolder()).filePath(QStringLiteral("attached.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(msgs[0].parts[1].payload);
    f.close();
    const QString slip = qvtest::slipWhole(qvtest::slipPages(file));
    EXPECT_TRUE(slip.contains(QStringLiteral("US$ Deductions"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(qvtest::printedAmount(money("qvmtd", "m3", kPaid, "m3nstnet")))) << slip.toStdString();
    EXPECT_FALSE(slip.contains(QStringLiteral("Unpaid")));
    EXPECT_EQ(payslipreq().pdffiles.size(), 1);
    // The run dropped the employee paid nothing (his pay-master row neither current nor here),
    // so the picked list finds no payslip of his to send.
    EXPECT_EQ(scalar(QStringLiteral("select p5current from qvpmaster where p5comp = 'ABC' and p5number = ?"), {kUnpaid}).toString().trimmed(), QStringLiteral("N"));
    const QStringList messages = dialogs->texts(ScriptedDialogs::Kind::Message);
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages[0], kEmailSentFor + kPaid);
    EXPECT_TRUE(messages[1].startsWith(kEmailsSent)) << messages[1].toStdString();
}

// An employee with eleven earning lines: the past payslip of the closed period prints nine of them
// as stored and the tenth and later summed on the sundry line; the payslip of the generated period
// prints every line the run wrote for it, which add up to his allowances.
class PslManyEarnings : public PslRun {
protected:
    static inline const QString kEarner = QStringLiteral("    4");
    static constexpr int kLines = 11;
    // Eleven allowances of the take-on.
    static constexpr int kCodes[kLines] = {3, 6, 11, 14, 16, 17, 87, 89, 92, 4, 5};
    void moreStaff() override
    {
        createEmployee(kEarner, ppt, QStringLiteral("Farai"), QStringLiteral("M"), QStringLiteral("Earner"));
        setSalary(kEarner, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        earnings();
    }
    // The one-off lines are cleared by the pay update: typed again for the next period.
    void moreNextMonth() override { earnings(); }
    void earnings()
    {
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = ?"), {kEarner});
        for (int k = 1; k <= kLines; ++k) addEarning(kEarner, k, kCodes[k - 1], 100.0 * k, 0, QStringLiteral("N"));
    }
};

TEST_F(PslManyEarnings, EarningsPastTheColumnAreSummedOnTheSundryLineAndEveryLineIsPrinted)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1allow, y1amt from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                                    "and y1period = ? and y1allow <> 0 and y1allow < 95 and y1amt <> 0 order by y1seq"),
                                     {kEarner, historyYear, closedPeriods.at(0)});
    std::vector<std::pair<int, double>> stored;
    while (q.next()) stored.emplace_back(q.value(0).toInt(), q.value(1).toDouble());
    ASSERT_GT(stored.size(), 10u) << "the history holds more lines than the column";
    double sundry = 0;
    for (size_t i = 9; i < stored.size(); ++i) sundry += stored[i].second;
    // The past payslip of the closed period: in memory and printed.
    const std::vector<PastSlip> slips = rebuildPastSlips(pastRequest(closedPeriods.at(0)));
    const auto it = std::find_if(slips.begin(), slips.end(), [](const PastSlip& s) { return s.number.trimmed() == kEarner.trimmed(); });
    ASSERT_NE(it, slips.end());
    for (size_t k = 1; k <= 9; ++k) {
        EXPECT_EQ(it->allow[k].code, stored[k - 1].first) << k;
        EXPECT_EQ(cents(it->allow[k].amt), cents(stored[k - 1].second)) << k;
    }
    EXPECT_EQ(it->allow[10].code, 0);
    EXPECT_EQ(it->allow[10].desc, QStringLiteral("Sundry Allow"));
    EXPECT_EQ(cents(it->allow[10].amt), cents(sundry));
    const QString past = qvtest::slipWhole(pastSlips(closedPeriods.at(0)));
    EXPECT_TRUE(pslShows(past, QStringLiteral("Sundry Allow ") + qvtest::printedAmount(sundry))) << past.toStdString();
    // The payslip of the generated period, from the lines the run wrote for it.
    const QString slip = pslPageWithLine(qvtest::slipPages(qvtest::currentPayslips(*dialogs)), QStringLiteral("Employee No. ") + kEarner.trimmed());
    ASSERT_FALSE(slip.isEmpty());
    double lines = 0;
    for (int slot = 1; slot <= 20; ++slot) {
        const double amount = money("qvpayallow", "p3", kEarner, QStringLiteral("p3amt%1").arg(slot).toLatin1().constData());
        if (amount == 0) continue;
        lines += amount;
        const int code = field("qvpayallow", "p3", kEarner, QStringLiteral("p3all%1").arg(slot).toLatin1().constData()).toInt();
        const QString desc = text("qvpayallow", "p3", kEarner, QStringLiteral("p3desc%1").arg(slot).toLatin1().constData());
        // The first line prints no code of 0 or 3.
        const QString shown = (slot == 1 && (code == 0 || code == 3) ? QString() : QString::number(code) + QLatin1Char(' ')) + desc + QLatin1Char(' ') + qvtest::printedAmount(amount);
        EXPECT_TRUE(pslShows(slip, shown)) << slot << "\n" << slip.toStdString();
    }
    double typed = 0;
    for (int k = 1; k <= kLines; ++k) typed += 100.0 * k;
    EXPECT_EQ(cents(lines), cents(typed));
    EXPECT_EQ(cents(lines), cents(money("qvmtd", "m3", kEarner, "m3earnings") - money("qvmtd", "m3", kEarner, "m3roundall")));
}

// A month paid in both currencies: one PDF holds the bordered payslips of the employees paid
// locally alone, then the both-currency payslips of those with US$ lines (one slip each), then the
// one totals page, whose levy and PAYE are those the run stored for the company.
class PslBoth : public PslCompanies<qvtest::TwoCurrencyMonth> {};

TEST_F(PslBoth, OnePdfHoldsTheBorderedThenTheBothCurrencySlipsAndTheTotalsTheRunStored)
{
    const QString pdf = qvtest::currentPayslips(*dialogs);
    const std::vector<QString> pages = qvtest::slipPages(pdf);
    const QString all = qvtest::slipWhole(pages);
    EXPECT_EQ(payslipreq().parts, (QStringList{QStringLiteral("Tqvqborderall"), QStringLiteral("Tqvqbnstborder")}));
    EXPECT_EQ(payslipreq().printed, 4) << "one payslip each";
    // 1 bordered, 2 both currencies, 3 totals.
    std::vector<int> kinds;
    for (const QString& p : pages)
        kinds.push_back(p.contains(QStringLiteral("US$ Deductions")) ? 2 : p.contains(QStringLiteral("Total PAYE")) ? 3 : 1);
    ASSERT_EQ(kinds.size(), 5u) << all.toStdString();
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end())) << all.toStdString();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 1), 1) << all.toStdString();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 3), 1) << all.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Zwgonly Moyo")) || pages[0].contains(QStringLiteral("Moyo Zwgonly"))) << pages[0].toStdString();
    // Each both-currency slip's nets are the stored ones, each currency apart.
    for (const char* first : {"Usdonly", "Bothpay", "Bothaid"}) {
        const QString number = scalar(QStringLiteral("select m1number from qvmaster where m1comp = 'ABC' and m1first = ?"), {QString::fromLatin1(first)}).toString();
        QString slip;
        int slips = 0;
        for (size_t i = 0; i < pages.size(); ++i)
            if (kinds[i] == 2 && pages[i].contains(QString::fromLatin1(first))) {
                slip = pages[i];
                ++slips;
            }
        ASSERT_EQ(slips, 1) << first << "\n" << all.toStdString();
        const double zwg = money("qvmtd", "m3", number, "m3net"), usd = money("qvmtd", "m3", number, "m3nstnet");
        EXPECT_TRUE(usd != 0);
        EXPECT_TRUE(slip.contains(QStringLiteral("Net Pay ") + qvtest::printedAmount(usd))) << first << "\n" << slip.toStdString();
        if (zwg != 0) EXPECT_TRUE(slip.contains(QStringLiteral("Net Pay ") + qvtest::printedAmount(zwg))) << first << "\n" << slip.toStdString();
        // Each currency's gross less its deductions is its net, as stored and as printed.
        struct Side {
            const char *grossCaption, *gross, *dednsCaption, *dedns, *net;
        };
        for (const Side& k : {Side{"Gross Pay", "m3prgross", "Total Dedns", "m3totdedns", "m3net"},
                              Side{"Gross", "m3prnstgross", "Tot Dedns", "m3nsttotdedns", "m3nstnet"}}) {
            const double g = money("qvmtd", "m3", number, k.gross), d = money("qvmtd", "m3", number, k.dedns), n = money("qvmtd", "m3", number, k.net);
            EXPECT_EQ(cents(g) - cents(d), cents(n)) << first << " " << k.net;
            if (g == 0) continue;
            EXPECT_TRUE(slip.contains(QString::fromLatin1(k.grossCaption) + QLatin1Char(' ') + qvtest::printedAmount(g))) << first << " " << k.gross << "\n" << slip.toStdString();
            EXPECT_TRUE(slip.contains(QString::fromLatin1(k.dednsCaption) + QLatin1Char(' ') + qvtest::printedAmount(d))) << first << " " << k.dedns << "\n" << slip.toStdString();
        }
    }
    const QString totals = pages.back();
    const QString row = QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?");
    const QVariantList at{ctx().c2taxyear, ctx().c2period};
    const double payeamt = num(row.arg(QStringLiteral("c7payeamt")), at), aids = num(row.arg(QStringLiteral("c7aidsamt")), at),
                 noaids = num(row.arg(QStringLiteral("c7payenoaids")), at);
    EXPECT_NE(cents(payeamt), 0);
    EXPECT_EQ(cents(aids + noaids), cents(payeamt));
    EXPECT_TRUE(totals.contains(QStringLiteral("AIDS Levy ") + qvtest::printedAmount(aids))) << totals.toStdString();
    EXPECT_TRUE(totals.contains(QStringLiteral("PAYE ") + qvtest::printedAmount(noaids))) << totals.toStdString();
    EXPECT_TRUE(totals.contains(QStringLiteral("Total PAYE ") + qvtest::printedAmount(payeamt))) << totals.toStdString();
    // Printed again, and beside a second company's rows: the same text.
    EXPECT_EQ(qvtest::slipWhole(qvtest::slipPages(qvtest::currentPayslips(*dialogs))), all);
    secondCompany();
    EXPECT_EQ(qvtest::slipWhole(qvtest::slipPages(qvtest::currentPayslips(*dialogs))), all);
}

// One PDF for each employee of the month paid in both currencies: one page each, the both-currency
// payslip for those with US$ lines and the bordered one for the employee paid locally alone,
// nobody else's name in it.
TEST_F(PslBoth, EachEmployeesOwnPdfHoldsTheOneSlipHisCurrenciesCallFor)
{
    ctx().printmode = QStringLiteral("F");
    resetPayslipRequest();
    loadStoredPayslipOptions();
    PayslipRequest& r = payslipreq();
    r.earlychoice = QStringLiteral("A");
    r.onepdfeach = QStringLiteral("Y");
    r.emailslips = QStringLiteral("N");
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(r.pdffiles.size(), 4) << r.pdffiles.join(QLatin1Char('|')).toStdString();
    const char* const firsts[] = {"Usdonly", "Zwgonly", "Bothpay", "Bothaid"};
    for (const char* first : firsts) {
        QStringList mine;
        for (const QString& f : r.pdffiles)
            if (qvtest::pdfPageLines(f, 1).join(QLatin1Char('\n')).contains(QString::fromLatin1(first))) mine << f;
        ASSERT_EQ(mine.size(), 1) << first;
        EXPECT_EQ(qvtest::pdfPageCount(mine[0]), 1) << first;
        const QString slip = qvtest::pdfPageLines(mine[0], 1).join(QLatin1Char('\n'));
        const QString number = scalar(QStringLiteral("select m1number from qvmaster where m1comp = 'ABC' and m1first = ?"), {QString::fromLatin1(first)}).toString();
        const bool usd = money("qvmtd", "m3", number, "m3nstnet") != 0;
        EXPECT_EQ(slip.contains(QStringLiteral("US$ Deductions")), usd) << first << "\n" << slip.toStdString();
        EXPECT_TRUE(slip.contains(qvtest::printedAmount(usd ? money("qvmtd", "m3", number, "m3nstnet") : money("qvmtd", "m3", number, "m3net")))) << first << "\n" << slip.toStdString();
        for (const char* other : firsts)
            if (QLatin1String(other) != QLatin1String(first)) {
                EXPECT_FALSE(slip.contains(QString::fromLatin1(other))) << first << " holds " << other;
            }
    }
}

// A month paid in both currencies and closed, the next one started at another cross rate: an
// employee paid in both with a housing allowance in the local currency and a transport allowance
// in US$, the transport code's US$ mark set as the allowance codes screen keeps it.
class PslBothPast : public PslCompanies<qvtest::PayRunCompany<>> {
protected:
    static inline const QString kBoth = QStringLiteral("    1");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // The bordered layout, as the Payslips screen stores the layout of its last run.
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        // The transport allowance marked as paid in US$, as the allowance codes screen keeps it.
        exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 6"));
        createEmployee(kBoth, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Both"));
        setSalary(kBoth, 11000, 1000, QStringLiteral("m1pmethod = 'C'"));
        addEarning(kBoth, 1, kPslHousing, 2500, 0, QStringLiteral("N"));
        addEarning(kBoth, 2, 6, 40, 0, QStringLiteral("Y"));
        payHistory(1, {QStringLiteral("30")});
    }
    PastSlipRequest pastRequest() const { return qvtest::pastSlipRequest(historyYear, closedPeriods.at(0), QStringLiteral("E"), ppt); }
};

// The past payslip of the month paid in both currencies: each allowance of the period in the
// column of its currency (the US$ salary and the US$-marked transport in the second, 392 points to
// the right of the housing allowance), under the period's own cross rate, not the current one;
// each currency's nets as the history holds them; nothing stored changes and another company's
// history is never printed.
TEST_F(PslBothPast, UsdAllowancesStandInTheSecondColumnUnderThePeriodsRate)
{
    const int period = closedPeriods.at(0);
    const double rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    const double now = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, openPeriod});
    ASSERT_NE(cents(rate), cents(now));
    // In memory: every allowance row of the period in the column its code and mark call for.
    const std::vector<PastSlip> slips = rebuildPastSlips(pastRequest());
    ASSERT_EQ(slips.size(), 1u);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y.y1allow, y.y1amt, a.a1nstflag from qvytdallow y left join qvallow a on a.a1comp = y.y1comp "
                                                    "and a.a1allow = y.y1allow where y.y1comp = 'ABC' and y.y1number = ? and y.y1year = ? and "
                                                    "y.y1period = ? and y.y1allow not in (0, 99) and y.y1amt <> 0"),
                                     {kBoth, historyYear, period});
    int first = 0, second = 0;
    while (q.next()) {
        const int code = q.value(0).toInt();
        const bool usd = pastAllowanceInSecondColumn(code, QStringLiteral("E"), q.value(2).toString().trimmed());
        int found = 0;
        for (int k = 1; k <= 20; ++k)
            if (slips[0].allow[size_t(k)].code == code) {
                found = k;
                EXPECT_EQ(cents(slips[0].allow[size_t(k)].amt), cents(q.value(1).toDouble())) << code;
            }
        ASSERT_NE(found, 0) << code;
        EXPECT_EQ(found >= 11, usd) << code << " in slot " << found;
        ++(usd ? second : first);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    dm().ibquorin.commit();
    const QStringList before = pslEveryRow();
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("past"));
    QDir().mkpath(c.pdffolder);
    dialogs->clear();
    ASSERT_EQ(runpastslips(pastRequest(), nullptr), PastRunResult::Printed) << dialogs->texts().join('|').toStdString();
    const QString pdf = repvars().pdffile;
    const QString text = qvtest::slipWhole(qvtest::slipPages(pdf));
    EXPECT_TRUE(pslShows(text, QStringLiteral("Interbank Rate ") + QString::number(rate))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Interbank Rate ") + QString::number(now))) << text.toStdString();
    auto t1 = [&](const char* name) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(QLatin1String(name)),
                   {kBoth, historyYear, period});
    };
    EXPECT_TRUE(pslShows(text, QStringLiteral("Net Pay ") + qvtest::printedAmount(t1("t1net")))) << text.toStdString();
    EXPECT_TRUE(pslShows(text, QStringLiteral("US$ Net Pay ") + qvtest::printedAmount(t1("t1nstnet")))) << text.toStdString();
    EXPECT_TRUE(pslShows(text, QStringLiteral("14 Housing Allowance 2,500.00"))) << text.toStdString();
    EXPECT_TRUE(pslShows(text, QStringLiteral("6 Transport 40.00"))) << text.toStdString();
    // Paid in cash: the bank the take-on gave him is stored, and named on no payment line.
    ASSERT_NE(money("qvmaster", "m1", kBoth, "m1bank"), 0);
    EXPECT_TRUE(pslShows(text, QStringLiteral("ZWG Cash"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ZWG Bank"))) << text.toStdString();
    EXPECT_TRUE(pslShows(text, QStringLiteral("100 US$ Salary ") + qvtest::printedAmount(money("qvmaster", "m1", kBoth, "m1nstsal")))) << text.toStdString();
    // Where the words stand: the US$ column 392 points right of the local one, the US$ salary
    // under the transport.
    const auto pages = qvtest::pdfPageWords(pdf);
    ASSERT_FALSE(pages.empty());
    auto wordAt = [&](const char* t) {
        for (const qvtest::PdfWord& w : pages[0])
            if (w.text == QLatin1String(t)) return w;
        ADD_FAILURE() << t;
        return qvtest::PdfWord{};
    };
    const qvtest::PdfWord housing = wordAt("Housing"), transport = wordAt("Transport");
    qvtest::PdfWord salary;
    for (const qvtest::PdfWord& w : pages[0])
        if (w.text == QLatin1String("US$") && std::fabs(w.x0 - transport.x0) < 40 && w.y0 > transport.y0 && salary.text.isEmpty()) salary = w;
    EXPECT_NEAR(transport.x0 - housing.x0, 392, 2);
    EXPECT_NEAR(housing.y0, transport.y0, 1);
    EXPECT_FALSE(salary.text.isEmpty());
    EXPECT_LT(transport.y0, salary.y0);
    dm().ibquorin.commit();
    EXPECT_EQ(pslEveryRow(), before);
    secondCompany();
    dialogs->clear();
    ASSERT_EQ(runpastslips(pastRequest(), nullptr), PastRunResult::Printed) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(qvtest::slipWhole(qvtest::slipPages(repvars().pdffile)), text);
}

// A month in which the company's only employee was paid nothing, closed by the pay update.
class PslUnpaid : public qvtest::PayRunCompany<> {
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
        createEmployee(kPslPlain, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Unpaid"));
        setSalary(kPslPlain, 0, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(1);
    }
};

// The pay update keeps no history of an employee paid nothing: the past payslips of that month
// say there is none and write no file.
TEST_F(PslUnpaid, AMonthOfNoPayLeavesNoHistoryAndNoPastSlips)
{
    const int period = closedPeriods.at(0);
    for (const char* t : {"qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?", "qvytdallow where y1comp = 'ABC' and y1year = ? and y1period = ?",
                          "qvytddedn where y2comp = 'ABC' and y2year = ? and y2period = ?"})
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + QLatin1String(t), {historyYear, period}).toInt(), 0) << t;
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("past"));
    QDir().mkpath(c.pdffolder);
    const PastSlipRequest rq = qvtest::pastSlipRequest(historyYear, period, QStringLiteral("N"), ppt);
    dialogs->clear();
    EXPECT_EQ(runpastslips(rq, nullptr), PastRunResult::NoData);
    EXPECT_EQ(dialogs->texts(), QStringList{kNoPastData});
    EXPECT_TRUE(QDir(c.pdffolder).entryList(QDir::Files).isEmpty());
}

} // namespace
