// Reports over what the pay run itself stored: a company made by the take-on run paying in both
// currencies, employees made through their own routine, the period paid by pay generation and
// closed by the pay update, then the Common Reports run over that history, its PDF read back and
// compared with the stored figures.
#include "common/sharedvars.h"
#include "periods/payupdate.h"
#include "reports/common/commonrun.h"
#include "reports/masterfile/leavereport.h"
#include "reports/masterfile/leavetrans.h"
#include "reports/ytd/medaidreport.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrender.h"
#include "reports/pdftext.h"
#include "reports/engine/reportrequest.h"
#include "reports/masterfile/subsreport.h"
#include "reports/ytd/ytdtranreport.h"
#include "input/subscriptions.h"
#include "input/mexp.h"
#include "input/loancapture.h"
#include "reports/masterfile/loantransreport.h"
#include "returns/nssa/nssap4.h"
#include "input/dailycost.h"
#include "input/dailywork.h"
#include "employees/personaldetails.h"
#include "reports/masterfile/medexpreport.h"
#include "reports/ytd/ytdcodesummary.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QSqlQuery>
#include <QLocale>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class PayRunReports : public qvtest::PayRunCompany<> {
protected:
    int year = 0, period = 0;   // the period the run paid and closed

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // Both currencies, a US$ salary beside the local one.
        exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
    }

    void employee(const QString& number, double zwg, double usd, const QString& more = QStringLiteral("m1pmethod = 'C'"),
                  const QString& first = QString())
    {
        createEmployee(number, ppt, first);
        setSalary(number, zwg, usd, more);
    }

    // The period generated and closed by the pay update (the fixture's run), remembered as the
    // period the reports read. A failure fails the test: the caller stops on HasFatalFailure().
    void payAndClose()
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        year = ctx().c2taxyear;
        period = ctx().c2period;
        payAndClosePeriod();
    }

    // The PDF lines of report `reportno` over the closed period (callmode "P"); the whole text in `all`.
    QStringList rangeReport(int reportno, QString* all, const CommonRunBoxes& boxes = {})
    {
        return commonReport(reportno, all, boxes, QStringLiteral("P"), year, period);
    }
    // The same over the current period (callmode "C").
    QStringList currentReport(int reportno, QString* all, const CommonRunBoxes& boxes = {})
    {
        return commonReport(reportno, all, boxes, QStringLiteral("C"), ctx().c2taxyear, ctx().c2period);
    }
    QStringList commonReport(int reportno, QString* all, const CommonRunBoxes& boxes, const QString& callmode, int viewyear, int viewperiod)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = QStringLiteral("F");
        c.viewyear = viewyear;
        c.fromperiod = viewperiod;
        c.toperiod = viewperiod;
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Range.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Range.csv"));
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }

    static QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    double tranSum(const char* column, const QString& number)
    {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, year, period});
    }
};

// Short time (96) over a year other than 2024 prints the local and the US$ short time that the pay
// update posted from the pay generation's figures.
TEST_F(PayRunReports, ShortTimeRangePrintsTheShortTimeThePayUpdatePosted)
{
    employee(QStringLiteral("00001"), 22000, 440, QStringLiteral("m1pmethod = 'C', m1stime = 2"));
    employee(QStringLiteral("00002"), 11000, 0);   // no short time: not listed
    payAndClose();
    if (HasFatalFailure())
        return;
    const double local = tranSum("t1stamt", QStringLiteral("00001")), usd = tranSum("t1nststamt", QStringLiteral("00001"));
    ASSERT_GT(local, 0);
    ASSERT_GT(usd, 0);
    QString all;
    const QStringList lines = rangeReport(96, &all);
    const QStringList mine = lines.filter(QStringLiteral("Tendai 00001"));
    ASSERT_EQ(mine.size(), 1) << all.toStdString();
    EXPECT_TRUE(mine.first().endsWith(amountText(local) + QLatin1Char(' ') + amountText(usd))) << mine.first().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Tendai 00002")).isEmpty()) << all.toStdString();
    const QStringList totals = lines.filter(QStringLiteral("Company Totals"));
    ASSERT_EQ(totals.size(), 1) << all.toStdString();
    EXPECT_TRUE(totals.first().endsWith(amountText(local) + QLatin1Char(' ') + amountText(usd))) << totals.first().toStdString();
    // Run again: the same text.
    QString again;
    const QStringList second = rangeReport(96, &again);
    EXPECT_EQ(second.filter(QStringLiteral("Moyo")) + second.filter(QStringLiteral("Totals")),
              lines.filter(QStringLiteral("Moyo")) + lines.filter(QStringLiteral("Totals")));
}

// The NSSA figures of a period are the same while the period is current (its month-to-date
// records) and once the pay update has closed it (its history): a US$ back pay among the
// employee's US$ earnings in both, in the P4 return and in the NSSA advice (23).
TEST_F(PayRunReports, NssaFiguresOfAPeriodAreTheSameCurrentAndClosed)
{
    employee(QStringLiteral("00003"), 22000, 440);
    // The back-pay code paid in US$, its flag as the allowance codes screen keeps it.
    exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 12"));
    ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = 12")).toString().trimmed(), QStringLiteral("P"));
    addEarning(QStringLiteral("00003"), 20, 12, 50, 0, QStringLiteral("Y"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_GT(money("qvmtd", "m3", QStringLiteral("00003"), "m3usbackpay"), 0);
    const int y = ctx().c2taxyear, p = ctx().c2period;
    struct Case {
        const char* what;
        std::function<QString(bool current)> line;   // the employee's line
    };
    const std::vector<Case> cases{
        {"P4 return",
         [&](bool current) {
             nssa::P4Options o;
             o.comp = QStringLiteral("ABC");
             o.companyMode = QStringLiteral("E");
             o.year = y;
             o.current = current;
             o.currentPeriod = p;
             o.fromPeriod = p;
             o.toPeriod = p;
             o.currency = QStringLiteral("B");
             o.employeePercent = 4.5L;
             o.employerPercent = 4.5L;
             o.currentPayDate = ctx().c2paydate;
             o.csvPath = QDir(qv::filesFolder()).filePath(current ? QStringLiteral("ABC P4 current.csv") : QStringLiteral("ABC P4 closed.csv"));
             const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
             EXPECT_TRUE(r.ok) << r.failure.toStdString();
             QStringList his;
             for (const QByteArray& l : r.text.split('\n'))
                 if (l.contains(",00003,"))
                     his << QString::fromLatin1(l.trimmed());
             EXPECT_EQ(his.size(), 1) << r.text.constData();
             return his.value(0);
         }},
        {"NSSA advice (23)",
         [&](bool current) {
             QString all;
             CommonRunBoxes boxes;
             boxes.boxes.cmbnostra = QStringLiteral("US$");   // the US$ figures
             const QStringList lines = current ? currentReport(23, &all, boxes) : commonReport(23, &all, boxes, QStringLiteral("P"), y, p);
             const QStringList his = lines.filter(QStringLiteral("Tendai 00003"));
             EXPECT_EQ(his.size(), 1) << all.toStdString();
             return his.value(0);
         }},
    };
    std::vector<QString> current;
    for (const Case& k : cases)
        current.push_back(k.line(true));
    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_FALSE(current[i].isEmpty());
        EXPECT_EQ(cases[i].line(false).toStdString(), current[i].toStdString());
    }
}

// Two employees whose numbers differ only by blanks, "    9" and "9", each made by the employee
// routine and paid by the run: each has his own sums in the reports keyed by employee number.
TEST_F(PayRunReports, NumbersThatDifferOnlyByBlanksKeepTheirOwnSums)
{
    employee(QStringLiteral("    9"), 22000, 440, QStringLiteral("m1pmethod = 'C', m1stime = 2"), QStringLiteral("Rudo"));
    employee(QStringLiteral("9"), 11000, 0, QStringLiteral("m1pmethod = 'C', m1stime = 1"), QStringLiteral("Farai"));
    payAndClose();
    if (HasFatalFailure())
        return;
    const QString justified = QStringLiteral("    9"), bare = QStringLiteral("9");
    ASSERT_NE(cents(tranSum("t1stamt", justified)), cents(tranSum("t1stamt", bare)));

    // Short time (96): his own local and US$ short time on each line.
    QString all;
    const QStringList lines = rangeReport(96, &all);
    for (const auto& [number, first] : {std::pair{justified, QStringLiteral("Rudo")}, std::pair{bare, QStringLiteral("Farai")}}) {
        const QStringList his = lines.filter(QStringLiteral("Moyo ") + first);
        ASSERT_EQ(his.size(), 1) << all.toStdString();
        EXPECT_TRUE(his.first().endsWith(amountText(tranSum("t1stamt", number)) + QLatin1Char(' ') + amountText(tranSum("t1nststamt", number))))
            << number.toStdString() << ": " << his.first().toStdString();
    }

    // The year-to-date allowances summary (112): his own salary on each line.
    CodeSummaryOptions o;
    o.report = 112;
    o.year = year;
    o.fromperiod = period;
    o.toperiod = period;
    o.path = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Summary.csv"));
    const CodeSummaryResult r = a120longsumm(o);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    QFile f(o.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList file = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& number : {justified, bare}) {
        const double salary = num(QStringLiteral("select sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                                 "and y1period = ? and y1allow = 0"),
                                  {number, year, period});
        ASSERT_GT(salary, 0) << number.toStdString();
        QStringList mine;
        for (const QString& l : file)
            if (l.section(QLatin1Char(','), 1, 1) == number || l.section(QLatin1Char(','), 1, 1) == number.trimmed())
                mine << l;
        EXPECT_TRUE(std::any_of(mine.cbegin(), mine.cend(), [&](const QString& l) {
            return l.section(QLatin1Char(','), 2, 2).toDouble() == salary;
        })) << number.toStdString() << " " << salary << "\n" << file.join('\n').toStdString();
    }
}

// The leave report over the same two employees: a line each, with the leave due the leave routine
// gives him alone (one set of leave rows for both would print one line with their sum).
TEST_F(PayRunReports, LeaveReportKeepsEachNumbersOwnLeave)
{
    employee(QStringLiteral("    9"), 22000, 440, QStringLiteral("m1pmethod = 'C', m1days = 22"), QStringLiteral("Rudo"));
    employee(QStringLiteral("9"), 11000, 0, QStringLiteral("m1pmethod = 'C', m1days = 22"), QStringLiteral("Farai"));
    payAndClose();
    if (HasFatalFailure())
        return;
    LeaveReportOptions o;
    o.year = year;
    o.yearToDate = true;
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res)) << dialogs->texts().join('\n').toStdString();
    QStringList lines;
    const rep::Document doc = rep::render(*leaveReportLayout(o, QStringLiteral("P")), true);
    for (int p = 0; p < int(doc.pages.size()); ++p)
        lines << rep::pageLines(doc, p);
    const QString all = lines.join('\n');
    double total = 0;
    for (const QString& first : {QStringLiteral("Rudo"), QStringLiteral("Farai")}) {
        const QStringList his = lines.filter(QRegularExpression(QStringLiteral("^9 ") + first + QStringLiteral(" Moyo ")));
        ASSERT_EQ(his.size(), 1) << first.toStdString() << "\n" << all.toStdString();
        const double due = his.first().section(QLatin1Char(' '), 3, 3).toDouble();
        EXPECT_GT(due, 0) << his.first().toStdString();
        total += due;
    }
    // The two dues are each his own: together the report's total.
    const QStringList totals = lines.filter(QRegularExpression(QStringLiteral("^Totals ")));
    ASSERT_FALSE(totals.isEmpty()) << all.toStdString();
    EXPECT_NEAR(totals.first().section(QLatin1Char(' '), 1, 1).toDouble(), total, 0.0005) << all.toStdString();
    EXPECT_EQ(res.marked, 2);
}

// Two employees "    9" and "9" paying medical aid by fixed amounts of their money records (as the
// money screen keeps them) and a loan each saved as Loan Capture saves it, both currencies paid and
// the period closed by the runs (the pay update posts each loan's repayment).
class BlankNumberPayRun : public PayRunReports {
protected:
    const QString justified = QStringLiteral("    9"), bare = QStringLiteral("9");

    void SetUp() override
    {
        PayRunReports::SetUp();
        if (HasFatalFailure())
            return;
        employee(justified, 22000, 440, QStringLiteral("m1pmethod = 'C', m1paymedaid = 'A', m1medaidno = 'R100', m1nssano = 'NR100'"),
                 QStringLiteral("Rudo"));
        employee(bare, 11000, 0, QStringLiteral("m1pmethod = 'C', m1paymedaid = 'A', m1medaidno = 'F200', m1nssano = 'NF200'"), QStringLiteral("Farai"));
        setMedicalAid();
        dm().ibquorin.commit();
        const QString heldAccess = ctx().accesslevel;
        ctx().accesslevel = QStringLiteral("Y");
        for (const auto& [number, loanno, amt, repay] : {std::tuple{justified, "4711", 1000.0, 100.0}, std::tuple{bare, "4822", 600.0, 60.0}}) {
            LoanDetails loan;
            loan.loanno = loanKey(QLatin1String(loanno));
            loan.date = QDate(2025, 1, 10);
            loan.code = 501;
            loan.type = QStringLiteral("M");
            loan.amt = amt;
            loan.repay = repay;
            ASSERT_TRUE(saveloan(number, loan)) << dialogs->texts().join('|').toStdString();
        }
        ctx().accesslevel = heldAccess;
        payAndClose();
    }
    void setMedicalAid()
    {
        // Their medical aid and the leave allowance days the pay update posts.
        for (const auto& [number, e, c, days] : {std::tuple{justified, 20.0, 30.0, 2.5}, std::tuple{bare, 5.0, 7.0, 1.25}})
            exec(QStringLiteral("update qvmoney set m2medaide = ?, m2medaidc = ?, m2lveallow = ? where m2comp = 'ABC' and m2number = ?"),
                 {e, c, days, number});
    }
    static QStringList layoutLines(const rep::LayoutPtr& layout)
    {
        QStringList lines;
        const rep::Document doc = rep::render(*layout, true);
        for (int p = 0; p < int(doc.pages.size()); ++p)
            lines << rep::pageLines(doc, p);
        return lines;
    }
    // The one line in `lines` with the word `word` (his first name or medical aid number), its
    // words; empty (a failure) otherwise.
    static QStringList wordsOf(const QStringList& lines, const QString& word, const QString& all)
    {
        const QStringList his = lines.filter(QRegularExpression(QStringLiteral("\\b") + word + QStringLiteral("\\b")));
        EXPECT_EQ(his.size(), 1) << word.toStdString() << "\n" << all.toStdString();
        return his.isEmpty() ? QStringList() : his.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // Each employee's number, first name, medical aid number and loan number.
    struct Staff {
        QString number, first, medaidno, loanno;
    };
    std::vector<Staff> staff() const
    {
        return {{justified, QStringLiteral("Rudo"), QStringLiteral("R100"), QStringLiteral("4711")},
                {bare, QStringLiteral("Farai"), QStringLiteral("F200"), QStringLiteral("4822")}};
    }
    // His loan line's amount, balance and current deduction: the stored loan, less the repayment
    // the pay update posted to it in the closed period and this period's deduction (the balance
    // printed as after this period's repayment, in whole units here).
    QStringList loanWords(const QString& number, const QString& loanno)
    {
        const double amt = num(QStringLiteral("select l6amt from qvloan where l6comp = 'ABC' and l6number = ? and l6loanno = ?"),
                               {number, loanKey(loanno)});
        const double repay = num(QStringLiteral("select l6repay from qvloan where l6comp = 'ABC' and l6number = ? and l6loanno = ?"),
                                 {number, loanKey(loanno)});
        const double posted = num(QStringLiteral("select sum(l5amt) from qvlntran where l5comp = 'ABC' and l5number = ? and l5loanno = ? "
                                                 "and l5type = 'R' and l5taxyear = ? and l5period = ?"),
                                  {number, loanKey(loanno), year, period});
        EXPECT_GT(amt, 0) << number.toStdString();
        EXPECT_EQ(cents(posted), cents(repay)) << number.toStdString() << ": the repayment posted to his loan";
        return {amountText(amt), QLocale(QLocale::English).toString(amt - posted - repay, 'f', 0), amountText(repay)};
    }
};

// Each report a line per employee with his own figures: one set of sums for both would print
// their sum (or one's figures) on both lines.
TEST_F(BlankNumberPayRun, EachNumberHasHisOwnFiguresInTheReportsOverTheClosedPeriod)
{
    ASSERT_GT(tranSum("t1medaidtot", justified), 0);
    ASSERT_GT(tranSum("t1medaidtot", bare), 0);
    ASSERT_NE(cents(tranSum("t1medaidtot", justified)), cents(tranSum("t1medaidtot", bare)));
    struct Case {
        const char* what;
        std::function<QStringList(QString*)> lines;
        std::vector<const char*> columns;   // his sums of the closed period's history on his line
        char findBy;                        // his line found by: 'f' his first name, 'm' his medical aid number,
                                            // 's' his period line's first amount, his local salary, 'l' his loan number
        std::function<QStringList(const Staff&)> stored = {};   // other stored figures on his line, as printed
    };
    const std::vector<Case> cases{
        {"payroll by period in both currencies (2)",
         [&](QString* all) { return rangeReport(2, all); },
         {"t1netsal", "t1gross", "t1nstsalary", "t1nstgross"},
         'f'},
        {"medical aid contributions by period",
         [&](QString* all) {
             MedAidOptions o;
             o.year = year;
             o.fromperiod = period;
             o.toperiod = period;
             MedAidResult r;
             if (!runMedicalAidByPeriod(o, r)) {
                 *all = dialogs->texts().join('|');
                 return QStringList();
             }
             const QStringList lines = layoutLines(medAidLayout(o));
             *all = lines.join('\n');
             return lines;
         },
         {"t1medaidtot", "t1medaidc"},
         'm'},
        {"year-to-date transactions, both currencies",
         [&](QString* all) {
             YtdTranOptions o;
             o.year = year;
             o.fromperiod = period;
             o.toperiod = period;
             o.periodmode = QStringLiteral("E");
             o.ranges.toppt = QStringLiteral("~~~");   // every pay point
             FrameCounts n;
             if (!runYtdTranRows(o, n)) {
                 *all = dialogs->texts().join('|');
                 return QStringList();
             }
             auto rows = ytdTranLines(o);
             const QStringList lines = layoutLines(ytdTranLayout(o, rows.get(), n.marked));
             *all = lines.join('\n');
             // Each employee's heading line once, under his own number.
             QStringList heads = lines.filter(QRegularExpression(QStringLiteral("^9 Moyo$")));
             if (heads.size() != 2)
                 ADD_FAILURE() << "employee headings " << heads.size() << "\n" << all->toStdString();
             return lines;
         },
         {"t1netsal", "t1nstsalary"},
         's'},
        {"NSSA advice (23), his own NSSA number",
         [&](QString* all) { return rangeReport(23, all); },
         {},
         'f',
         [&](const Staff& st) { return QStringList{QStringLiteral("N") + st.medaidno}; }},
        {"loan transactions, a line per loan",
         [&](QString* all) {
             LoanTransOptions o;
             o.year = year;
             o.fromperiod = period;
             o.toperiod = period;
             o.transactions = false;
             LoanTransResult r;
             if (!runLoanTransactions(o, r)) {
                 *all = dialogs->texts().join('|');
                 return QStringList();
             }
             const QStringList lines = layoutLines(loanTransLayout(o, QStringLiteral("P")));
             *all = lines.join('\n');
             // One loan each: two printed.
             if (lines.filter(QRegularExpression(QStringLiteral("^Company Totals 2 Loans Printed$"))).size() != 1)
                 ADD_FAILURE() << "loans printed\n" << all->toStdString();
             return lines;
         },
         {},
         'l',
         [&](const Staff& s) { return loanWords(s.number, s.loanno); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QString all;
        const QStringList lines = k.lines(&all);
        ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
        for (const Staff& s : staff()) {
            const auto& [number, first, medaidno, loanno] = s;
            const QString word = k.findBy == 'm'   ? medaidno
                                 : k.findBy == 'f' ? first
                                 : k.findBy == 'l' ? loanno
                                                   : QStringLiteral("\\d+ \\d\\d/\\d\\d/\\d{4} ") + QRegularExpression::escape(amountText(tranSum("t1netsal", number)));
            const QStringList words = wordsOf(lines, word, all);
            for (const char* col : k.columns) {
                const double v = tranSum(col, number);
                EXPECT_TRUE(words.contains(amountText(v))) << number.toStdString() << " " << col << " " << v << ": " << words.join(' ').toStdString();
            }
            if (k.stored)
                for (const QString& w : k.stored(s))
                    EXPECT_TRUE(words.contains(w)) << number.toStdString() << " " << w.toStdString() << ": " << words.join(' ').toStdString();
        }
    }
}

// The current medical aid deductions of the next period, generated by pay generation: each his own
// month-to-date contributions, and his own details.
TEST_F(BlankNumberPayRun, CurrentMedicalAidKeepsEachNumbersOwnDeductions)
{
    startNextPeriod();
    if (HasFatalFailure())
        return;
    setMedicalAid();
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    CurrentMedAidOptions o;
    int read = 0, printed = 0;
    ASSERT_TRUE(runCurrentMedicalAid(o, read, printed)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(printed, 2);
    const QStringList lines = layoutLines(currentMedAidLayout(o));
    const QString all = lines.join('\n');
    for (const auto& [number, first, medaidno, loanno] : staff()) {
        const double e = num(QStringLiteral("select m3medaide + m3medaiddep from qvmtd where m3comp = 'ABC' and m3number = ?"), {number});
        const double c = num(QStringLiteral("select m3medaidc from qvmtd where m3comp = 'ABC' and m3number = ?"), {number});
        ASSERT_GT(e, 0) << number.toStdString();
        const QStringList words = wordsOf(lines, medaidno, all);
        for (double v : {e, c, e + c})
            EXPECT_TRUE(words.contains(amountText(v))) << number.toStdString() << " " << v << ": " << words.join(' ').toStdString();
        // His own birth date from his own dates row.
        EXPECT_TRUE(words.contains(QStringLiteral("01/06/1985"))) << words.join(' ').toStdString();
    }
}

// The PAYE of the last three periods over the next period generated by pay generation: each
// employee's line (found by his PAYE of the closed period) with his own master fields (his
// identity number), read by his stored number.
TEST_F(BlankNumberPayRun, PayeOfTheLastPeriodsKeepsEachNumbersOwnMasterFields)
{
    startNextPeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    QString all;
    const QStringList lines = currentReport(31, &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    for (const Staff& st : staff()) {
        // His line: the one with his PAYE of the closed period.
        const double paye = tranSum("t1paye", st.number);
        ASSERT_GT(paye, 0) << st.number.toStdString();
        const QStringList words = wordsOf(lines, QRegularExpression::escape(amountText(paye)), all);
        for (const QString& w : text("qvmaster", "m1", st.number, "m1idno").split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(words.contains(w)) << st.number.toStdString() << " " << w.toStdString() << ": " << words.join(' ').toStdString() << "\n"
                                           << all.toStdString();
    }
}

// The leave journal listing's leave allowances: a line each with his own allowance, and both
// counted among the employees printed.
TEST_F(BlankNumberPayRun, LeaveAllowanceListingCountsEachNumber)
{
    for (const auto& [number, days] : {std::pair{justified, 2.5}, std::pair{bare, 1.25}})
        ASSERT_EQ(tranSum("t1lveallow", number), days) << number.toStdString();
    LeaveJournalOptions o;
    o.year = year;
    o.fromperiod = period;
    o.toperiod = period;
    o.kind = LeaveJournalKind::Allowances;
    int n = 0;
    const QStringList lines = layoutLines(leaveJournalLayout(o, &n));
    const QString all = lines.join('\n');
    EXPECT_EQ(n, 2) << all.toStdString();
    for (const char* days : {"2.500", "1.250"})
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^9 Moyo .*Leave Allowance ") + QLatin1String(days) + QLatin1Char('$'))).size(), 1)
            << days << "\n" << all.toStdString();
    const QStringList totals = lines.filter(QRegularExpression(QStringLiteral("^Company Totals ")));
    ASSERT_EQ(totals.size(), 1) << all.toStdString();
    EXPECT_TRUE(totals.first().startsWith(QStringLiteral("Company Totals 2 Employees Printed"))) << totals.first().toStdString();
}

// The leave transactions of the tax year: each his own line with the leave due the leave routine
// gives him alone, and his own leave allowance period.
TEST_F(BlankNumberPayRun, LeaveTransactionsKeepEachNumbersOwnLines)
{
    LeaveTransOptions o;
    o.year = year;
    LeaveTransResult res;
    ASSERT_TRUE(runLeaveTransactions(o, res)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(res.marked, 2);
    const QStringList lines = layoutLines(leaveTransLayout(o, QStringLiteral("P")));
    const QString all = lines.join('\n');
    double due = 0;
    for (const char* days : {"2.500", "1.250"}) {
        const QString d = QLatin1String(days);
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\S+ 9 Moyo Br Fwd .* Curr Allow ") + d + QStringLiteral(" Leave Due ") + d + QLatin1Char('$')))
                      .size(),
                  1)
            << days << "\n" << all.toStdString();
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral(" Normal Leave Leave Allowance ") + d + QLatin1Char('$'))).size(), 1)
            << days << "\n" << all.toStdString();
        due += d.toDouble();
    }
    // The company's leave due the sum of the two.
    const QStringList totals = lines.filter(QRegularExpression(QStringLiteral("^2 Employees Printed .* Leave Due ")));
    ASSERT_FALSE(totals.isEmpty()) << all.toStdString();
    EXPECT_EQ(totals.last().section(QLatin1Char(' '), -1).toDouble(), due) << all.toStdString();
}

// Reports that print each employee's lines under his own heading and close them with his own
// total: the NSSA claim forms over the closed period, the daily costs by employee of the daily
// work saved as the daily work screen saves it, and the earnings by employee of the next period
// generated by pay generation. One group for "9" and "    9" prints one heading over their sum.
TEST_F(BlankNumberPayRun, GroupedReportsGiveEachNumberHisOwnHeadingAndTotal)
{
    const auto sumOf = [&](const char* sql, const QString& number) { return num(QLatin1String(sql), {number}); };
    struct Case {
        const char* what;
        std::function<QStringList(QString*)> lines;
        std::function<QString(const Staff&)> heading;                         // his heading line, a pattern
        const char* total;                                                    // an employee's total line, a pattern
        std::function<std::vector<double>(const QString& number)> figures;   // his stored figures on his total line
    };
    const std::vector<Case> cases{
        {"NSSA claim forms of every employee",
         [&](QString* all) {
             CommonRunBoxes boxes;
             boxes.boxes.cmbsalary = QStringLiteral("No");   // "Terminated Only" No
             return rangeReport(41, all, boxes);
         },
         [](const Staff& s) { return QStringLiteral("^First Name ") + s.first + QLatin1Char('$'); },
         "^Totals ",
         [&](const QString& number) { return std::vector<double>{tranSum("t1nssae", number), tranSum("t1nssac", number)}; }},
        {"daily costs by employee",
         [&](QString* all) {
             for (const auto& [number, day, qty] : {std::tuple{justified, 3, 2.0}, std::tuple{bare, 5, 1.5}})
                 if (saveDailyQty(number, day, cost, qty) != QString())
                     ADD_FAILURE() << dialogs->texts().join('|').toStdString();
             DailyRunOptions o;
             o.reportNo = 1;
             DailyRunResult r;
             if (!runDailyValuation(o, r)) {
                 *all = dialogs->texts().join('|');
                 return QStringList();
             }
             const rep::Document doc = dailyCostDocument(o, QStringLiteral("P"), cost, cost, QStringLiteral("14/12/2026 at 10:00"));
             QStringList lines;
             for (int p = 0; p < int(doc.pages.size()); ++p)
                 lines << rep::pageLines(doc, p);
             *all = lines.join('\n');
             if (lines.filter(QRegularExpression(QStringLiteral("^Employees 2 "))).size() != 1)
                 ADD_FAILURE() << "employees counted\n" << all->toStdString();
             return lines;
         },
         [](const Staff& s) { return QStringLiteral("^9 Moyo ") + s.first + QLatin1Char('$'); },
         "^Total Days Worked ",
         [&](const QString& number) {
             return std::vector<double>{sumOf("select sum(d9qty) from qvdayman where d9comp = 'ABC' and d9number = ?", number),
                                        sumOf("select sum(d9amt) from qvdayman where d9comp = 'ABC' and d9number = ?", number)};
         }},
        {"earnings by employee of the next period",
         [&](QString* all) {
             startNextPeriod();
             if (HasFatalFailure())
                 return QStringList();
             addEarning(justified, 50, 14, 2500, 0, QStringLiteral("N"));
             addEarning(bare, 50, 14, 1500, 0, QStringLiteral("N"));
             dm().ibquorin.commit();
             if (!a003startup() || startRun() != PayGenOutcome::Finished) {
                 *all = dialogs->texts().join('|');
                 return QStringList();
             }
             dm().ibquorin.commit();
             if (!a003startup())
                 return QStringList();
             return currentReport(69, all);
         },
         [](const Staff& s) { return QStringLiteral("^9 Moyo ") + s.first + QStringLiteral("( \\S+)?$"); },
         "^Employee Total ",
         [&](const QString& number) {
             return std::vector<double>{sumOf("select sum(e2amt) from qvearn where e2comp = 'ABC' and e2number = ?", number)};
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QString all;
        const QStringList lines = k.lines(&all);
        EXPECT_FALSE(lines.isEmpty()) << all.toStdString();
        const QRegularExpression total(QLatin1String(k.total));
        EXPECT_EQ(lines.filter(total).size(), 2) << all.toStdString();
        for (const Staff& s : staff()) {
            const QRegularExpression heading(k.heading(s));
            const QStringList his = lines.filter(heading);
            EXPECT_EQ(his.size(), 1) << s.first.toStdString() << "\n" << all.toStdString();
            if (his.size() != 1)
                continue;
            // His total: the first total line after his heading.
            qsizetype at = lines.indexOf(his.first()) + 1;
            while (at < lines.size() && !total.match(lines.at(at)).hasMatch())
                ++at;
            EXPECT_LT(at, lines.size()) << s.first.toStdString() << "\n" << all.toStdString();
            if (at >= lines.size())
                continue;
            const QStringList words = lines.at(at).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const double v : k.figures(s.number)) {
                EXPECT_GT(v, 0) << s.number.toStdString();
                EXPECT_TRUE(words.contains(amountText(v))) << s.number.toStdString() << " " << v << ": " << lines.at(at).toStdString();
            }
        }
    }
}

// Reports of rows an input screen keeps (subscriptions, medical expenses): each employee's own
// rows, as the screen's save writes them, on his line alone, both counted among the employees
// printed, and the total the sum of the two.
TEST_F(BlankNumberPayRun, InputRowsReportsKeepEachNumbersOwnRows)
{
    ctx().accesslevel = QStringLiteral("Y");
    struct Case {
        const char* what;
        std::function<QString(const QString& number, const QString& amount, const QString& refer)> save;
        std::function<QStringList(int* marked, int* lines)> report;
        const char* totals;                   // the company totals line
        std::pair<const char*, const char*> printed;   // the two amounts as the layout prints them
    };
    const std::vector<Case> cases{
        {"subscriptions",
         [&](const QString& number, const QString& amount, const QString& refer) {
             Subscription sub;
             sub.number = number;
             sub.period = period;
             sub.amountText = amount;
             sub.refer = refer;
             sub.date = QStringLiteral("15/01/2025");
             return saveSubscription(sub);
         },
         [&](int* marked, int* lines) {
             SubsOptions o;
             o.year = subsYear();
             o.fromperiod = period;
             o.toperiod = period;
             SubsResult res;
             if (!runSubscriptions(o, res))
                 return QStringList();
             const QStringList out = layoutLines(subscriptionsLayout(o, &res));
             *marked = res.marked;
             *lines = res.lines;
             return out;
         },
         "2 Employees Printed Company Totals 27.50",
         {"20.00", "7.50"}},
        {"medical expenses",
         [&](const QString& number, const QString& amount, const QString& refer) {
             MedExpense e;
             e.number = number;
             e.year = year;
             e.period = period;
             e.date = QStringLiteral("15/01/2025");
             e.refer = refer;
             e.amount = amount.toDouble();
             e.medaid = QStringLiteral("CIM");
             e.currency = QStringLiteral("US$");
             return saveMedicalExpense(e);
         },
         [&](int* marked, int* lines) {
             MedExpOptions o;
             o.year = year;
             o.fromperiod = period;
             o.toperiod = period;
             MedExpResult res;
             if (!runMedicalExpenses(o, res))
                 return QStringList();
             const QStringList out = layoutLines(medExpLayout(o, QStringLiteral("P"), &res));
             *marked = res.marked;
             *lines = res.lines;
             return out;
         },
         "2 Employees Printed 27.5",
         {"20", "7.5"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto& [number, amount, refer] : {std::tuple{justified, "20", "R1"}, std::tuple{bare, "7.5", "F1"}})
            ASSERT_EQ(k.save(number, QLatin1String(amount), QLatin1String(refer)), QString()) << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
        int marked = 0, printed = 0;
        const QStringList lines = k.report(&marked, &printed);
        const QString all = lines.join('\n');
        ASSERT_FALSE(lines.isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(marked, 2) << all.toStdString();
        EXPECT_EQ(printed, 2) << all.toStdString();
        for (const auto& [refer, amount] : {std::pair{"R1", k.printed.first}, std::pair{"F1", k.printed.second}})
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("\\b") + QLatin1String(refer) + QStringLiteral("\\b.* ") + QLatin1String(amount) + QLatin1Char('$'))).size(),
                      1)
                << refer << "\n" << all.toStdString();
        // The last count line is the company's.
        const QStringList counted = lines.filter(QRegularExpression(QStringLiteral("^\\d+ Employees Printed ")));
        ASSERT_FALSE(counted.isEmpty()) << all.toStdString();
        EXPECT_EQ(counted.last(), QLatin1String(k.totals)) << all.toStdString();
    }
}

// The NSSA employee master (37), a spreadsheet of the closed period: each employee's line with his
// own identity and NSSA numbers, read by his stored number (one set of particulars for "9" and
// "    9" would print one employee's numbers on both lines).
TEST_F(BlankNumberPayRun, NssaEmployeeMasterKeepsEachNumbersOwnParticulars)
{
    Context& c = ctx();
    c.reportno = 37;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("E");
    c.viewyear = year;
    c.fromperiod = period;
    c.toperiod = period;
    c.csvfolder = c.pdffolder = qv::filesFolder();
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Nssa Master");
    vars().firstemp.clear();
    vars().lastemp.clear();
    vars().outfilename = QStringLiteral("ABC Nssa Master.csv");
    vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
    QFile::remove(vars().outfilepath);
    dialogs->clear();
    ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QString all = QString::fromLatin1(f.readAll());
    QStringList head;
    std::vector<QStringList> body;
    for (const QString& raw : all.split(QLatin1Char('\n'))) {
        QStringList cells = raw.trimmed().split(QStringLiteral("\",\""));
        for (QString& cell : cells)
            cell.remove(QLatin1Char('"'));
        if (cells.value(0) == QLatin1String("Pay Point"))
            head = cells;
        else if (!head.isEmpty() && cells.size() == head.size())
            body.push_back(cells);
    }
    ASSERT_FALSE(head.isEmpty()) << all.toStdString();
    const qsizetype first = head.indexOf(QStringLiteral("First Name")), idno = head.indexOf(QStringLiteral("ID Number")),
                    nssano = head.indexOf(QStringLiteral("NSSA Number"));
    ASSERT_GE(first, 0) << all.toStdString();
    ASSERT_GE(idno, 0) << all.toStdString();
    ASSERT_GE(nssano, 0) << all.toStdString();
    for (const Staff& s : staff()) {
        std::vector<QStringList> his;
        for (const QStringList& cells : body)
            if (cells.value(first) == s.first)
                his.push_back(cells);
        ASSERT_EQ(his.size(), 1u) << s.first.toStdString() << "\n" << all.toStdString();
        EXPECT_EQ(his.front().value(idno).trimmed(), text("qvmaster", "m1", s.number, "m1idno")) << all.toStdString();
        EXPECT_EQ(his.front().value(nssano).trimmed(), QStringLiteral("N") + s.medaidno) << all.toStdString();
    }
}

// The NSSA advice (23) over the closed period once "9" is a consultant, saved as the personal
// details screen saves his employment type: a consultant adds nothing, so his line goes, and
// "    9" keeps his own line with his own WCIF (one consultant mark for both numbers
// would leave both out).
TEST_F(BlankNumberPayRun, NssaAdviceLeavesOutTheConsultantAlone)
{
    SundryDetails d;
    d.etypename = QStringLiteral("Consultant");
    ASSERT_EQ(saveSundryDetails(bare, d, false), QString()) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(scalar(QStringLiteral("select p6etype from qvpersonal where p6comp = 'ABC' and p6number = ?"), {bare}).toString().trimmed(),
              QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = ? and p6etype = 'N'"), {justified}).toInt(), 0);
    QString all;
    const QStringList lines = rangeReport(23, &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("\\bFarai\\b"))).isEmpty()) << all.toStdString();
    const QStringList words = wordsOf(lines, QStringLiteral("Rudo"), all);
    EXPECT_TRUE(words.contains(QStringLiteral("NR100"))) << words.join(' ').toStdString();
    const double netsal = tranSum("t1netsal", justified);   // his WCIF base
    ASSERT_GT(netsal, 0);
    EXPECT_TRUE(words.contains(amountText(netsal))) << netsal << ": " << words.join(' ').toStdString();
    for (const char* count : {"^Employees Printed 1$", "^Employees for WCIF 1$"})
        EXPECT_EQ(lines.filter(QRegularExpression(QLatin1String(count))).size(), 1) << count << "\n" << all.toStdString();
}

} // namespace
