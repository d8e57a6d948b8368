// The PAYE listings of report 1 and the figures of the PAYE, ZIMRA and NSSA returns: the AIDS-levy
// split, the advice's due month, the WCIF return's period texts, the NSSA advice's WCIF over its
// councils, the ZIMRA remittance advice totals, the PAYE calculation file's kind; report 1 run
// through the Common Reports over a company beside a second company with the same employee
// numbers and pay points and ten times the figures.
#include "reports/commonrun.h"
#include "reports/nssaadvice.h"
#include "reports/payefigures.h"
#include "reports/payelistings.h"
#include "reports/payereads.h"
#include "reports/payeworkrows.h"
#include "reports/wcifreturn.h"
#include "reports/payecalcfile.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "db/separateread.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Turns an amount into whole cents so that results can be compared exactly. Rounding to the
// nearest cent absorbs binary fractions: 15.432 becomes 1543.
long long cents(long double v) { return std::llround(double(v) * 100); }

// The levy is contained in the PAYE as 3 parts of 103, not added to it. For 100.50 that is 2.927,
// rounded to 2.93, which leaves 97.57. For 0.01 the levy rounds to nothing and the whole cent
// stays with the PAYE.
TEST(PayeFigures, AidsSplit)
{
    struct Case {
        double paye;
        long long excl, levy;
    } cases[] = {{103.00, 10000, 300}, {1030.00, 100000, 3000}, {100.50, 9757, 293}, {0.01, 1, 0}, {0, 0, 0}};
    for (const Case& k : cases) {
        const AidsSplit s = aidsSplit(k.paye);
        EXPECT_EQ(cents(s.levy), k.levy) << k.paye;
        EXPECT_EQ(cents(s.excl), k.excl) << k.paye;
        // The two parts must add up to the PAYE to the cent, whatever the rounding of the levy
        // did, because the reports print all three figures side by side.
        EXPECT_EQ(cents(s.excl + s.levy), cents(k.paye)) << k.paye;
    }
}

// The caption names the month of the date given, while the due date is the 10th of the month after
// it. December is the case that needs care: 20/12/2024 gives 10 / 1 / 2025, so the year has to
// move as well.
TEST(PayeFigures, DueMonth)
{
    struct Case {
        QDate date;
        const char *caption, *due;
    } cases[] = {{QDate(2025, 6, 25), "June 2025", "10 / 7 / 2025"},
                 {QDate(2024, 12, 20), "December 2024", "10 / 1 / 2025"},
                 {QDate(2026, 3, 31), "March 2026", "10 / 4 / 2026"}};
    for (const Case& k : cases) {
        const DueMonth d = duemonth(k.date);
        EXPECT_EQ(d.monthCaption, QLatin1String(k.caption));
        EXPECT_EQ(d.dueDate, QLatin1String(k.due));
    }
}

// The text runs to the last day of the month in which the last pay day falls, so 25 June gives 30
// June and February follows the leap year. The year 2009 is an exception: it starts on 1 February
// and ends on 31 December although the pay day given is in July.
TEST(PayeFigures, WcifReturnPeriodTexts)
{
    struct Case {
        int year;
        QDate last;
        const char *period, *range;
    } cases[] = {
        {2024, QDate(2024, 6, 25), "During the period 1st January, 2024 to 30th June, 2024", "1/1/2024 - 30/6/2024"},
        {2024, QDate(2024, 7, 25), "During the period 1st January, 2024 to 31st July, 2024", "1/1/2024 - 31/7/2024"},
        {2024, QDate(2024, 2, 23), "During the period 1st January, 2024 to 29th February, 2024", "1/1/2024 - 29/2/2024"},
        {2025, QDate(2025, 2, 21), "During the period 1st January, 2025 to 28th February, 2025", "1/1/2025 - 28/2/2025"},
        {2024, QDate(2024, 12, 20), "During the period 1st January, 2024 to 31st December, 2024", "1/1/2024 - 31/12/2024"},
        {2009, QDate(2009, 7, 25), "During the period 1st February, 2009 to 31st December, 2009", "1/2/2009 - 31/12/2009"}};
    for (const Case& k : cases) {
        const WcifTexts t = wcifPeriodTexts(k.year, k.last);
        EXPECT_EQ(t.period, QLatin1String(k.period));
        EXPECT_EQ(t.range, QLatin1String(k.range));
    }
    EXPECT_EQ(dayOrdinal(22), QLatin1String("22nd"));
    EXPECT_EQ(dayOrdinal(23), QLatin1String("23rd"));
    // The teens do not follow their last digit: 11 takes "th", although 1 takes "st".
    EXPECT_EQ(dayOrdinal(11), QLatin1String("11th"));
}

TEST(PayeFigures, NssaWcifDueOverCouncils)
{
    // The rate is a percentage: 1234.56 at 1.25 gives 15.432, rounded to 15.43.
    EXPECT_EQ(cents(wcifDue({{1234.56L, 1.25L}})), 1543);
    // Each council's base at its own rate: 1000 at 1.25 % and 2000 at 2 %, not 3000 at either.
    EXPECT_EQ(cents(wcifDue({{1000, 1.25L}, {2000, 2}})), 1250 + 4000);
    // Without a council there is nothing due, and the sum is 0 instead of an error.
    EXPECT_EQ(cents(wcifDue({})), 0);
}

// Builds a company row whose remaining figures are fixed so that each source leaves its own trace.
// With a gross of 1000 the total is 1000 + 10 = 1010.00, the local part 500 + 5 = 505.00 and the
// US$ part 40 + 2 = 42.00, which are the gross figures in the table of cases below.
AdviceRow adviceRow(double payeamt, double rtpaye, double nstpaye, double zadj, double uadj, double gross, int paye, int count)
{
    AdviceRow r;
    r.payeamt = payeamt;
    r.rtpaye = rtpaye;
    r.nstpaye = nstpaye;
    r.zwgadjust = zadj;
    r.usdadjust = uadj;
    r.gross = gross;
    r.ben = 10;
    r.rtgross = gross / 2;
    r.rtben = 5;
    r.nstgr = 40;
    r.nstben = 2;
    r.paye = paye;
    r.count = count;
    return r;
}

// The same row is added under five combinations of company mode and period mode, and the expected
// figures show which fields were chosen. With scopeP the period's mode selects the amounts and the
// caption, while the company's mode decides whether the US$ fields are shown, so the last two
// cases let the modes disagree.
TEST(PayeFigures, ZimraAdviceByScopeAndMode)
{
    struct Case {
        bool scopeP;
        const char *company, *period;
        long long paid, adj, usdPaid, usdAdj, gross, usdGross;
        const char* caption;
        bool usdShown;
    } cases[] = {
        // A ZWG company now: the paid group holds c7payeamt, the adjustment the ZWG one.
        {false, "N", "N", 103000, 2060, 0, 0, 101000, 0, "ZWG", false},
        // US$ only now: the US$ adjustment; caption "US$"; no US$ fields.
        {false, "A", "A", 103000, 1030, 0, 0, 101000, 0, "US$", false},
        // Both currencies now: the local PAYE c7rtpaye, the US$ groups filled.
        {false, "E", "E", 51500, 2060, 10300, 1030, 50500, 4200, "ZWG", true},
        // A past period paid in US$ only by a company now in both: the period's mode decides the
        // groups, the company's mode the US$ fields.
        {true, "E", "A", 103000, 1030, 0, 0, 101000, 0, "US$", true},
        {true, "N", "C", 51500, 2060, 10300, 1030, 50500, 4200, "ZWG", false},
    };
    for (const Case& k : cases) {
        ZimraAdvice a(k.scopeP, QLatin1String(k.company), QLatin1String(k.period));
        a.add(adviceRow(1030, 515, 103, 20.60, 10.30, 1000, 7, 9));
        EXPECT_EQ(cents(a.paid.total), k.paid) << k.company << k.period;
        // Both parts are taken from the same split, so the levy and the PAYE without it must give
        // back the total in each group.
        EXPECT_EQ(cents(a.paid.levy + a.paid.excl), k.paid);
        EXPECT_EQ(cents(a.adjustment.total), k.adj) << k.company << k.period;
        EXPECT_EQ(cents(a.total.total), k.paid + k.adj);
        EXPECT_EQ(cents(a.usdPaid.total), k.usdPaid) << k.company << k.period;
        EXPECT_EQ(cents(a.usdAdjustment.total), k.usdAdj) << k.company << k.period;
        EXPECT_EQ(cents(a.usdTotal.total), k.usdPaid + k.usdAdj);
        EXPECT_EQ(cents(a.gross), k.gross) << k.company << k.period;
        EXPECT_EQ(cents(a.usdGross), k.usdGross) << k.company << k.period;
        EXPECT_EQ(a.currencyCaption(), QLatin1String(k.caption));
        EXPECT_EQ(a.showsUsdPaid(), k.usdShown) << k.company << k.period;
    }
    // 1030.00 splits into 1000.00 and the levy 30.00.
    ZimraAdvice one(false, QStringLiteral("N"), QStringLiteral("N"));
    // The remaining amounts are 0 here, so the split can be seen by itself.
    one.add(adviceRow(1030, 0, 0, 0, 0, 0, 1, 1));
    EXPECT_EQ(cents(one.paid.excl), 100000);
    EXPECT_EQ(cents(one.paid.levy), 3000);
}

// The amounts are summed over the rows, but the staff counts are replaced by those of each new
// row, since adding up the same staff for three periods would count them three times.
TEST(PayeFigures, ZimraAdviceRangeAndMissingRow)
{
    // A three-period range: PAYE and gross summed over the rows, the staff counts of the last.
    ZimraAdvice range(true, QStringLiteral("N"), QStringLiteral("N"));
    range.add(adviceRow(103, 0, 0, 0, 0, 1000, 5, 8));
    range.add(adviceRow(206, 0, 0, 0, 0, 2000, 6, 9));
    range.add(adviceRow(100.50, 0, 0, 0, 0, 3000, 7, 10));
    EXPECT_EQ(cents(range.paid.total), 40950);
    // The three levies are 3.00, 6.00 and 2.93.
    EXPECT_EQ(cents(range.paid.levy), 300 + 600 + 293);
    // The gross includes the benefits of 10.00 in each of the three rows, hence the 30.00 on top
    // of 6000.00.
    EXPECT_EQ(cents(range.gross), 600000 + 3000);
    EXPECT_EQ(range.staffText(true), QStringLiteral("Number of Staff      10"));
    // The argument chooses the count: true gives the number of staff, here 10, and false the
    // number who pay PAYE, here 7.
    EXPECT_EQ(range.staffText(false), QStringLiteral("Number of Staff      7"));
    // No company row: every figure and count is 0, nothing of another period.
    ZimraAdvice none(false, QStringLiteral("N"), QStringLiteral("N"));
    // An advice to which no row was added must already hold zeros, because that is what gets
    // printed when the company row is not there.
    EXPECT_EQ(cents(none.paid.total) + cents(none.gross) + none.staff + none.payers, 0);
    EXPECT_EQ(none.staffText(true), QStringLiteral("Number of Staff      0"));
}

// The kind is derived from the period's mode and the marks of its workings. In mode "E" a "Z" and
// a "U" together give " Both" in either order. No marks at all, or one that is not recognised,
// leave the suffix and mark empty and set the error instead.
TEST(PayeFigures, PayeCalculationFileKind)
{
    struct Case {
        const char* mode;
        std::vector<QString> marks;
        const char *suffix, *mark;
        bool error;
    } cases[] = {{"E", {QStringLiteral("Z"), QStringLiteral("U")}, " Both", "U", false},
                 {"E", {QStringLiteral("U"), QStringLiteral("Z")}, " Both", "U", false},
                 {"N", {QStringLiteral("Z"), QStringLiteral("Z")}, " ZWG", "Z", false},
                 {"A", {QStringLiteral("A")}, " US$", "A", false},
                 {"E", {}, "", "", true},
                 {"E", {QStringLiteral("Z"), QStringLiteral("Q")}, "", "", true}};
    for (const Case& k : cases) {
        const PayeFileKind f = payeFileKind(QLatin1String(k.mode), k.marks);
        EXPECT_EQ(f.suffix, QLatin1String(k.suffix));
        EXPECT_EQ(f.mark, QLatin1String(k.mark));
        EXPECT_EQ(!f.error.isEmpty(), k.error);
    }
    // The message must quote the mark that was not understood, so that the working can be found.
    EXPECT_TRUE(payeFileKind(QStringLiteral("E"), {QStringLiteral("Q")}).error.contains(QLatin1String("\"Q\"")));
}

// ---- report 1 through the Common Reports --------------------------------------------------------

class PayeReports : public qvtest::TwoCompanyReportTest {
protected:
    // The companies are built first and the context is set afterwards. The starting point is a
    // company in ZWG throughout, with the levy in its own column and the client number in the
    // heading; tests that need another currency or heading change these fields before they run.
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag84 = QStringLiteral("N");
        c.c2sepaids = QStringLiteral("Y");
        c.c2zimraclientno = QStringLiteral("ZC12345");
        for (int p = 1; p <= 3; ++p)
            c.periodcurrency[size_t(p)] = QStringLiteral("N");
        dm().ibquorin.commit();
    }

    // Employees 1 and 2 at pay point 001, 3 at 002; their month-to-date records and the history
    // of periods 1 and 2 (period 2 twice period 1), all times k.
    void addCompany(const QString& comp, double k) override
    {
        // Three pay points are written, of which 999 has no employees and serves as the company's
        // own. Each has a BP number that differs from the client number, so the heading test can
        // tell which one was printed.
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bpno, p1print) values (?, ?, ?, ?, 'Y')"),
                 {comp, ppt, QStringLiteral("Point ") + ppt, QStringLiteral("BP") + ppt});
        // The columns are number, pay point, first name, net salary, PAYE and gross. Employee 2
        // has no PAYE and is the one that the "Yes" or "No" for staff without PAYE adds or leaves
        // out. Employee 3 has 100.50, whose levy does not come out in whole cents.
        const std::tuple<const char*, const char*, const char*, double, double, double> emps[] = {
            {"    1", "001", "Tendai", 1150, 103, 2000}, {"    2", "001", "Rudo", 600, 0, 700}, {"    3", "002", "Farai", 300, 100.50, 900}};
        int seq = 0;
        for (const auto& [num, ppt, first, netsal, paye, gross] : emps) {
            const QString number = QString::fromLatin1(num);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1grade, m1idno, m1tinno) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, 'G1', ?, ?)"),
                 {comp, number, QString::fromLatin1(ppt), QString::fromLatin1(first), QStringLiteral("63-%1").arg(number.trimmed()),
                  QStringLiteral("T%1").arg(number.trimmed())});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent, p5paye) values (?, ?, ?, 'Moyo', ?, 'N', 'Y', 0, 0, 'N', ?)"),
                 {comp, QString::fromLatin1(ppt), number, QString::fromLatin1(first), paye * k});
            // The benefits of 50 and the non-taxable 20 are not multiplied by k. They turn a gross
            // of 2000 into the 2030.00 that the current listing shows.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3paye, m3rtgspaye, m3aids, m3gross, m3ben, m3nontax) "
                                "values (?, ?, ?, ?, ?, ?, ?, 50, 20)"),
                 {comp, number, netsal * k, paye * k, paye * k, double(a341(paye * k)), gross * k});
            // Period p holds p times the figures, so employee 1 has a PAYE of 103 in period 1 and
            // 206 in period 2. The different sizes show which period a report has read, and the
            // sum 309 shows that it has read both.
            for (int p = 1; p <= 2; ++p) {
                exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1paye, t1aids, t1zwgadjust, "
                                    "t1usdadjust) values (?, ?, 2025, ?, ?, ?, ?, ?, 0)"),
                     {comp, number, p, netsal * k * p, paye * k * p, double(a341(paye * k * p)), 1.5 * k * p});
                // The PAYE is also stored as a deduction line with code 100, equal to t1paye. The
                // sequence number runs on over employees and periods, so no two lines share one.
                exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, ?, 2025, ?, ?, "
                                    "100, ?)"),
                     {comp, number, p, ++seq, paye * k * p});
            }
        }
        // The company totals grow with the period, except for the benefits, which stay at 150.
        // Period 2 has a gross of 7200 and a PAYE of 2060. Two of the three staff pay PAYE, so the
        // two counts can be told apart. The periods' rate is 25.
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString(), 25);
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7gross, c7ben, c7payeamt, c7paye, "
                                "c7count) values (?, '999', 2025, ?, 'N', ?, ?, ?, 2, 3)"),
                 {comp, period, 3600 * k * period, 150 * k, 1030 * k * period});
        }
    }
    // Returns the levy alone, taken from the same split the reports use, so the stored AIDS
    // figures agree with the PAYE beside them.
    static long double a341(double v) { return aidsSplit(v).levy; }

    QString salaryBox = QStringLiteral("Yes");   // "Print Salary", "Terminated Only", ...

    // Runs one of the common reports and returns the path of what it wrote: the spreadsheet for
    // print mode "E", the PDF otherwise, or an empty string if the run was refused. Call mode "C"
    // is the current period and "P" the range from one period to another. The argument named all
    // is the answer to printing staff without PAYE.
    QString run(const QString& callmode, const QString& printmode, int from = 3, int to = 3, const QString& all = QStringLiteral("No"),
                int reportno = 1)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = printmode;
        c.fromperiod = from;
        c.toperiod = to;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Paye");
        vars().outfilename = QStringLiteral("ABC Paye.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Paye.csv"));
        // Both earlier outputs are removed first. Otherwise a run that wrote nothing would leave
        // the file of the run before, and the test would read that one.
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Paye.pdf")));
        CommonRunBoxes boxes;
        boxes.boxes.cmball = all;
        boxes.boxes.cmbsalary = salaryBox;
        boxes.boxes.cmbnostra = QStringLiteral("ZWG");
        boxes.cmbppt = QStringLiteral("No");
        // A refused run is reported through the empty path and not as a failure here, because some
        // tests expect the refusal.
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    // Returns the spreadsheet with its date and time replaced by fixed words, so two runs made at
    // different times can be compared byte for byte. Unlike run and pdfLines it includes staff
    // without PAYE unless told otherwise.
    QByteArray sheet(const QString& callmode, int from = 3, int to = 3, const QString& all = QStringLiteral("Yes"))
    {
        QFile f(run(callmode, QStringLiteral("E"), from, to, all));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
        QByteArray bytes = f.readAll();
        const QByteArray stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        const int at = bytes.indexOf(stamp);
        EXPECT_GE(at, 0);
        if (at >= 0)
            bytes.replace(at, stamp.size() + 8, "DATE\",\"TIME");
        return bytes;
    }

    // Prints to PDF and returns the text lines. Staff without PAYE are left out, so employee 2 is
    // absent from the printed PAYE listings.
    QStringList pdfLines(const QString& callmode, int from = 3, int to = 3, int reportno = 1)
    {
        const QString pdf = run(callmode, QStringLiteral("F"), from, to, QStringLiteral("No"), reportno);
        EXPECT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
        const QStringList lines = qvtest::pdfLines(pdf);
        return lines;
    }
};

TEST_F(PayeReports, CurrentSpreadsheetByteForByte)
{
    // Period 3 is not in the history rows, so the figures can come only from the month-to-date
    // records.
    const QByteArray got = sheet(QStringLiteral("C"));
    // Every line: the month-to-date PAYE, its levy, PAYE less the levy, net salary and gross +
    // benefits - non-taxable; with "Print Staff with No PAYE" the employee without PAYE too, his
    // PAYE less the levy blank; nothing of the other company.
    const QByteArray want =
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"Tin Number\",\"PAYE\",\"AIDS\",\"PAYE excl Aids\","
        "\"Salary\",\"Gross\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"T1\",\"103.00\",\"3.00\",\"100.00\",\"1150.00\",\"2030.00\"\r\n"
        "\"001\",\"Point 001\",\"2\",\"Moyo\",\"Rudo\",\"G1\",\"63-2\",\"T2\",\"0.00\",\"0.00\",\"\",\"600.00\",\"730.00\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"G1\",\"63-3\",\"T3\",\"100.50\",\"2.93\",\"97.57\",\"300.00\",\"930.00\"\r\n"
        "\"Company Totals\",\"3\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"\",\"203.50\",\"5.93\",\"197.57\",\"2050.00\",\"3690.00\"\r\n";
    const int headAt = got.indexOf("\"Pay Point\"");
    ASSERT_GE(headAt, 0) << got.toStdString();
    // The comparison starts at the column captions. The lines before them hold the date and are
    // checked just for their beginning and the report's title.
    EXPECT_EQ(got.mid(headAt).toStdString(), want.toStdString());
    EXPECT_TRUE(got.startsWith("\"Quorin\"")) << got.toStdString();
    EXPECT_TRUE(got.left(headAt).contains("Current PAYE")) << got.toStdString();
}

TEST_F(PayeReports, CurrentPrintedLinesAndTotals)
{
    // Employee 2 is left out here, and the totals follow: the salary falls by his 600.00 to
    // 1,450.00 and the gross by his 730.00 to 2,960.00, compared with the spreadsheet that
    // includes him.
    const QStringList lines = pdfLines(QStringLiteral("C"));
    const QString text = lines.join(QLatin1Char('\n'));
    QStringList listed;
    // Keeps the employee lines and the totals in the order printed, so the list below checks
    // sequence and completeness as well as the figures.
    for (const QString& l : lines)
        if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
            listed << l;
    const QStringList want{QStringLiteral("1 Moyo Tendai G1 63-1 T1 103.00 3.00 100.00 1,150.00 2,030.00"),
                           QStringLiteral("Pay Point Totals 103.00 3.00 100.00 1,150.00 2,030.00"),
                           QStringLiteral("3 Moyo Farai G1 63-3 T3 100.50 2.93 97.57 300.00 930.00"),
                           QStringLiteral("Pay Point Totals 100.50 2.93 97.57 300.00 930.00"),
                           QStringLiteral("Company Totals 203.50 5.93 197.57 1,450.00 2,960.00")};
    EXPECT_EQ(listed, want) << text.toStdString();
    for (const char* t : {"Current PAYE Report", "Only Printed Staff paying PAYE", "ZIMRA Client No ZC12345", "Employees Printed 2"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    // While the switch is "N" the heading shows the client number, so no BP number may be on the
    // page.
    EXPECT_FALSE(text.contains(QLatin1String("BP001"))) << text.toStdString();
    // The company switch prints each pay point's BP number instead of the client number.
    ctx().p7flag84 = QStringLiteral("Y");
    const QString perPoint = pdfLines(QStringLiteral("C")).join(QLatin1Char('\n'));
    EXPECT_TRUE(perPoint.contains(QLatin1String("Pay Point 001 Point 001 BP001"))) << perPoint.toStdString();
    EXPECT_FALSE(perPoint.contains(QLatin1String("ZC12345"))) << perPoint.toStdString();
    // Without the separate levy one PAYE column holds the PAYE with the levy.
    ctx().c2sepaids = QStringLiteral("N");
    // The same employee line now lacks the levy and the PAYE without it: after the PAYE of 103.00
    // the salary follows directly.
    const QString oneColumn = pdfLines(QStringLiteral("C")).join(QLatin1Char('\n'));
    EXPECT_TRUE(oneColumn.contains(QLatin1String("1 Moyo Tendai G1 63-1 T1 103.00 1,150.00 2,030.00"))) << oneColumn.toStdString();
    EXPECT_FALSE(oneColumn.contains(QLatin1String("less Aids"))) << oneColumn.toStdString();
}

// The expected figures are sums over two periods. For employee 1 the PAYE is 103 + 206 = 309.00,
// the adjustment 1.50 + 3.00 = 4.50, the levy 3 + 6 = 9.00 and the salary 1150 + 2300 = 3450.00.
// For employee 3 the levies 2.93 and 5.85 give 8.78.
TEST_F(PayeReports, YtdRangeSumsTheHistory)
{
    const QByteArray got = sheet(QStringLiteral("P"), 1, 2);
    // Periods 1 and 2 summed (period 2 holds twice period 1); the ZWG adjustment of a ZWG period;
    // employee 2, without PAYE, listed with "Print Staff with No PAYE" and his PAYE less AIDS blank.
    const QByteArray want =
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"Adjustment\",\"Std PAYE\",\"PAYE + Adjustment\","
        "\"AIDS\",\"PAYE excl Aids\",\"Salary\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"4.50\",\"309.00\",\"313.50\",\"9.00\",\"300.00\",\"3450.00\"\r\n"
        "\"001\",\"Point 001\",\"2\",\"Moyo\",\"Rudo\",\"G1\",\"63-2\",\"4.50\",\"0.00\",\"4.50\",\"0.00\",\"\",\"1800.00\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"G1\",\"63-3\",\"4.50\",\"301.50\",\"306.00\",\"8.78\",\"292.72\",\"900.00\"\r\n"
        "\"Company Totals\",\"3\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"13.50\",\"610.50\",\"624.00\",\"17.78\",\"592.72\",\"6150.00\"\r\n";
    const int headAt = got.indexOf("\"Pay Point\"");
    ASSERT_GE(headAt, 0) << got.toStdString();
    EXPECT_EQ(got.mid(headAt).toStdString(), want.toStdString());
    EXPECT_TRUE(got.left(headAt).contains("YTD PAYE Totals")) << got.toStdString();
    // A US$ period's adjustment is the US$ one (none stored here).
    exec(QStringLiteral("update qvcotots set c7usenostra = 'A' where c7comp = 'ABC' and c7period = 2"));
    // Period 2 alone is then run. Its ZWG adjustment of 3.00 is still stored, so the expected 0.25
    // proves that the period's currency chose the column; 206.00 + 0.25 gives 206.25.
    exec(QStringLiteral("update qvtran set t1usdadjust = 0.25 where t1comp = 'ABC' and t1period = 2"));
    dm().ibquorin.commit();
    const QByteArray usd = sheet(QStringLiteral("P"), 2, 2);
    EXPECT_TRUE(usd.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"0.25\",\"206.00\",\"206.25\""))
        << usd.toStdString() << dialogs->texts().join('|').toStdString();
}

// The run's two large reads (the year's PAYE rows and the range's history summed), made on
// connections of their own while the walk goes on, give the lines the run's own reads give; so does
// a run whose separate reads fail (their connection cannot open): it reads on its own connection.
TEST_F(PayeReports, SeparateReadsGiveThePlainReadsLines)
{
    // The settings and the counts are references to objects outside the test. The settings must
    // therefore be put back after a change, and the counts keep rising while the test runs, which
    // is why copies of them are taken for comparison.
    PayeReadSettings& settings = payereadsettings();
    const PayeReadCounts& counts = payereadcounts();
    auto cannotOpen = [] {
        // Copies the login of the working connection and changes just the path, so the separate
        // connection fails on opening while the run's own goes on working.
        ConnectionLogin l = ConnectionLogin::of(dm().ibquorin);
        l.path += QStringLiteral(".missing");
        return l;
    };
    struct Case {
        int from, to;
        const char* all;
        bool usdLast;   // the last period of the range paid in US$: its US$ adjustment printed
    } cases[] = {{1, 2, "Yes", false}, {1, 2, "No", false}, {2, 2, "No", false}, {1, 1, "Yes", false}, {1, 2, "No", true}, {2, 2, "Yes", true}};
    // Each case makes three runs with the same data: without separate reads, with them, and with
    // separate reads that fail. The first gives the lines that the other two must repeat.
    for (const Case& k : cases) {
        const std::string what = std::to_string(k.from) + "-" + std::to_string(k.to) + " " + k.all + (k.usdLast ? " US$" : "");
        // The currency and the US$ adjustment of period 2 are written for each case, including the
        // ones in ZWG, because the case before may have left the other value.
        exec(QStringLiteral("update qvcotots set c7usenostra = ? where c7comp = 'ABC' and c7period = 2"),
             {k.usdLast ? QStringLiteral("A") : QStringLiteral("N")});
        exec(QStringLiteral("update qvtran set t1usdadjust = ? where t1comp = 'ABC' and t1period = 2"), {k.usdLast ? 0.25 : 0.0});
        dm().ibquorin.commit();
        // A copy by value, not a reference: the counts go on changing during the runs and are
        // compared with these starting values.
        const PayeReadCounts before = counts;
        settings.separate = false;
        const QByteArray plain = sheet(QStringLiteral("P"), k.from, k.to, QLatin1String(k.all));
        // With separate reads switched off none of the three counts may move; otherwise the plain
        // run would not be an independent yardstick.
        EXPECT_EQ(counts.taken + counts.failed + counts.differed, before.taken + before.failed + before.differed) << what;
        ASSERT_TRUE(plain.contains("\"Company Totals\"")) << what << plain.toStdString();
        settings.separate = true;
        const QByteArray separate = sheet(QStringLiteral("P"), k.from, k.to, QLatin1String(k.all));
        EXPECT_EQ(counts.taken, before.taken + 2) << what;   // the PAYE rows and the sums
        EXPECT_EQ(separate.toStdString(), plain.toStdString()) << what;
        // The setting holds the function itself, which is called for when a separate connection is
        // wanted. The empty value set after the run restores the usual login before the next case.
        settings.login = cannotOpen;
        const QByteArray failing = sheet(QStringLiteral("P"), k.from, k.to, QLatin1String(k.all));
        settings.login = {};
        // Both reads fail, so the failed count rises by two, while the taken count stays at the
        // two of the run before. The spreadsheet is still complete because the run then reads on
        // its own connection.
        EXPECT_EQ(counts.failed, before.failed + 2) << what;
        EXPECT_EQ(counts.taken, before.taken + 2) << what;
        EXPECT_EQ(counts.differed, before.differed) << what;
        EXPECT_EQ(failing.toStdString(), plain.toStdString()) << what;
    }
    // The printed report likewise (but for the time it was run).
    auto printed = [&] {
        QStringList lines = pdfLines(QStringLiteral("P"), 1, 2);
        // The line with "Run on" holds the time, which may differ between the prints, so it is
        // removed before the lines are compared.
        lines.removeIf([](const QString& l) { return l.contains(QLatin1String("Run on")); });
        return lines;
    };
    settings.separate = false;
    const QStringList plain = printed();
    ASSERT_TRUE(plain.join(QLatin1Char('\n')).contains(QLatin1String("Company Totals"))) << plain.join(QLatin1Char('\n')).toStdString();
    settings.separate = true;
    const int taken = counts.taken;
    EXPECT_EQ(printed(), plain);
    // The printed report starts the same two reads as the spreadsheet.
    EXPECT_EQ(counts.taken, taken + 2);
    settings.login = cannotOpen;
    EXPECT_EQ(printed(), plain);
    settings.login = {};
    // The current report reads nothing of the kind.
    const PayeReadCounts before = counts;
    // The current listing takes its figures from the month-to-date records, so no read of the
    // history is started and the counts stay where they were.
    sheet(QStringLiteral("C"));
    EXPECT_EQ(counts.taken + counts.failed + counts.differed, before.taken + before.failed + before.differed);
}

// The range's sums read as the run starts stand only for the company, year and range they were
// read for: asked for another, they are dropped (and read again by the layout), never handed over.
TEST_F(PayeReports, SeparateSumsOfAnotherCompanyYearOrRangeAreDropped)
{
    // startpayereads takes no arguments; what it reads for is set here in the context. The cases
    // below then ask for the result with arguments of their own.
    Context& c = ctx();
    c.reportno = 1;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    const PayeExec plainExec = [](const QString& sql, const QVariantList& binds) { return dm().ibquorin.exec(sql, binds); };
    // The same sums read directly on the test's connection serve as the expected result. They are
    // keyed by the employee number without its leading blanks, hence the lookup with "1" and not
    // with the stored five characters.
    const PayeRangeSumsByEmployee plain = readpayerangesums(plainExec, {}, QStringLiteral("ABC"), 2025, 1, 2);
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(cents(plain.value(QStringLiteral("1")).paye), 30900);
    EXPECT_EQ(cents(plain.value(QStringLiteral("3")).zwgadjust), 450);
    // The first case matches what was read. The others change one part at a time, the company, the
    // year, the start and the end, so each part is shown to count by itself.
    struct Case {
        const char* comp;
        int year, from, to;
        bool same;
    } cases[] = {{"ABC", 2025, 1, 2, true}, {"XYZ", 2025, 1, 2, false}, {"ABC", 2024, 1, 2, false}, {"ABC", 2025, 2, 2, false},
                 {"ABC", 2025, 1, 3, false}};
    const PayeReadCounts& counts = payereadcounts();
    for (const Case& k : cases) {
        const PayeReadCounts before = counts;
        // The reads are started anew for each case, since asking for the sums uses them up whether
        // they fit or not.
        startpayereads();
        const std::optional<PayeRangeSumsByEmployee> got = takepayerangesums(QLatin1String(k.comp), k.year, k.from, k.to);
        EXPECT_EQ(got.has_value(), k.same) << k.comp << k.year << k.from << k.to;
        if (got) {
            EXPECT_TRUE(*got == plain);
        }
        EXPECT_EQ(counts.taken, before.taken + (k.same ? 1 : 0));
        // Sums that were read but do not fit are counted as differed, not as failed: the read
        // itself worked.
        EXPECT_EQ(counts.differed, before.differed + (k.same ? 0 : 1));
        // Taken or dropped, it is gone.
        EXPECT_FALSE(takepayerangesums(QStringLiteral("ABC"), 2025, 1, 2).has_value());
        // The sums are one of the two reads; this discards the other, so that nothing is left over
        // for the next case.
        droppayereads();
    }
}

// The grade, identity number and TIN on each line are those of the employee's master row as the
// run leaves it stored (the walk right-justifies a short grade and writes it back), and a master
// row changed before the next run shows its new values there.
TEST_F(PayeReports, YtdLinesShowTheMastersAsStored)
{
    // The company's first grade: the walk gives it to an employee without a grade and stores it.
    exec(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc) values ('ABC', '    A1', 'First')"));
    // The four cases are a short grade, one that fills the six characters, an empty one and "0".
    // The last two are treated as no grade, so the employee gets the company's first grade and A1
    // is printed. The second identity number has blanks in front and prints without them.
    const struct {
        const char* grade;
        const char* idno;
        const char* tinno;
        const char* printed;
    } cases[] = {{"G1", "63-1", "T1", "G1"}, {"GRADE7", "  63-77 X", "TZ 9 ", "GRADE7"}, {"", "", "", "A1"}, {"0", "08-1", "T-0", "A1"}};
    for (const auto& k : cases) {
        exec(QStringLiteral("update qvmaster set m1grade = ?, m1idno = ?, m1tinno = ? where m1comp = 'ABC' and m1number = '    1'"),
             {QString::fromLatin1(k.grade), QString::fromLatin1(k.idno), QString::fromLatin1(k.tinno)});
        dm().ibquorin.commit();
        const QByteArray got = sheet(QStringLiteral("P"), 1, 2);
        // The master is read again after the run because the run may have changed the grade. The
        // line expected is built from what is stored now, not from what the test wrote.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1grade, m1idno from qvmaster where m1comp = 'ABC' and m1number = '    1'"));
        ASSERT_TRUE(q.next());
        const QByteArray stored = "\"Tendai\",\"" + q.value(0).toString().trimmed().toLatin1() + "\",\"" + q.value(1).toString().trimmed().toLatin1()
                                  + "\",\"4.50\",\"309.00\"";
        EXPECT_TRUE(got.contains(stored)) << k.grade << '\n' << stored.toStdString() << '\n' << got.toStdString();
        EXPECT_TRUE(got.contains("\"Tendai\",\"" + QByteArray(k.printed) + "\",")) << k.grade << '\n' << got.toStdString();
    }
    // The short grade is stored right-justified by the run and printed without its blanks.
    exec(QStringLiteral("update qvmaster set m1grade = 'G2' where m1comp = 'ABC' and m1number = '    1'"));
    dm().ibquorin.commit();
    // The identity number 08-1 is the one left by the last case above.
    EXPECT_TRUE(sheet(QStringLiteral("P"), 1, 2).contains("\"Tendai\",\"G2\",\"08-1\",\"4.50\""));
    // Two characters are brought to six by four blanks in front. The check allows for blanks that
    // may follow.
    EXPECT_TRUE(dm().ibquorin.scalar(QStringLiteral("select m1grade from qvmaster where m1comp = 'ABC' and m1number = '    1'"))
                    .toString()
                    .startsWith(QLatin1String("    G2")));
    // The current listing prints the TIN as well.
    exec(QStringLiteral("update qvmaster set m1tinno = 'T-NEW' where m1comp = 'ABC' and m1number = '    1'"));
    dm().ibquorin.commit();
    EXPECT_TRUE(sheet(QStringLiteral("C")).contains("\"Tendai\",\"G2\",\"08-1\",\"T-NEW\",\"103.00\""))
        << dialogs->texts().join('|').toStdString();
}

// Covers the reconciliation figures printed for a single period, first with its company row and
// then without it.
TEST_F(PayeReports, OnePeriodReconciliationAndAMissingCompanyRow)
{
    // Period 2: the company row's PAYE 2060.00 holds the levy 60.00 (its 3/103).
    QString text = pdfLines(QStringLiteral("P"), 2, 2).join(QLatin1Char('\n'));
    // The gross is 3600 x 2 + 150 = 7,350.00, that is with the benefits added, and the PAYE 1030 x
    // 2.
    EXPECT_TRUE(text.contains(QLatin1String("Gross 7,350.00 PAYE 2,060.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("AIDS 60.00 less Aids 2,000.00"))) << text.toStdString();
    // The 2 is the number of staff paying PAYE, not the 3 of the whole company.
    EXPECT_TRUE(text.contains(QLatin1String("Number of Staff 2"))) << text.toStdString();
    // A period whose company row is missing shows 0.00, never the figures of another period.
    exec(QStringLiteral("delete from qvcotots where c7comp = 'ABC' and c7taxyear = 2025 and c7period = 1"));
    dm().ibquorin.commit();
    // Period 2 still has its company row, so a search that went on to another period would find
    // 2,060.00; the last check below rules that out.
    text = pdfLines(QStringLiteral("P"), 1, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Gross 0.00 PAYE 0.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("AIDS 0.00 less Aids 0.00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("2,060.00"))) << text.toStdString();
}

TEST_F(PayeReports, ReconciliationConvertedToTheChosenCurrency)
{
    struct Case {
        const char *choice, *periodCurrency;
        long long gross, paye, aids;
    } cases[] = {{"N", "N", 735000, 206000, 6000},          // as stored
                 {"Y", "N", 29400, 8240, 240},              // US$ chosen, a ZWG period: divided by 25
                 {"N", "A", 18375000, 5150000, 150000},     // ZWG chosen, a US$ period: multiplied by 25
                 {"Y", "A", 735000, 206000, 6000}};
    for (const Case& k : cases) {
        const PayeReconciliation r = payeReconciliation(2025, 2, QLatin1String(k.choice), QLatin1String(k.periodCurrency), 25);
        EXPECT_TRUE(r.found);
        EXPECT_EQ(cents(r.gross), k.gross) << k.choice << k.periodCurrency;
        EXPECT_EQ(cents(r.paye), k.paye) << k.choice << k.periodCurrency;
        EXPECT_EQ(cents(r.aids), k.aids) << k.choice << k.periodCurrency;
        // The PAYE without the levy must still be the difference of the two after conversion, not
        // a figure converted and rounded apart from them.
        EXPECT_EQ(cents(r.payeexcl), k.paye - k.aids) << k.choice << k.periodCurrency;
    }
    // A period without its company row: nothing found, every figure 0.
    const PayeReconciliation none = payeReconciliation(2025, 9, QStringLiteral("N"), QStringLiteral("N"), 25);
    // The caller can tell a missing row from a period whose figures happen to be 0 by this flag.
    EXPECT_FALSE(none.found);
    EXPECT_EQ(cents(none.gross) + cents(none.paye) + cents(none.aids) + none.staff, 0);
}

// ---- report 1 with two currencies ------------------------------------------------------------------

TEST_F(PayeReports, BothCurrenciesAndTheUsdLayout)
{
    Context& c = ctx();
    // The company, the current period and the stored periods are all put in mode "E". They are
    // separate fields, and the layout depends on them together, so setting one alone would leave a
    // mixed state.
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    c.periodrate.fill(25);
    c.q1flag25 = QStringLiteral("Y");   // the US$ salaries too
    for (int p = 1; p <= 3; ++p)
        c.periodcurrency[size_t(p)] = QStringLiteral("E");
    // One employee is paid a US$ net: the current period shows both currencies.
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E', c7nstnonet = 1"));
    exec(QStringLiteral("update qvmtd set m3nstpaye = 4, m3nstsal = 40 where m3comp = 'ABC' and m3number = '    1'"));
    // The history amounts grow with the period and the salaries do not. Over periods 1 and 2 this
    // gives 50 + 100 = 150.00 for the overall PAYE, 90.00 for the local and 60.00 for the US$
    // part, and twice 700 = 1400.00 as salary.
    exec(QStringLiteral("update qvtran set t1nstallpaye = 50 * t1period, t1rtpaye = 30 * t1period, t1nstportion = 20 * t1period, "
                        "t1rtsalary = 700, t1nstsalary = 35"));
    dm().ibquorin.commit();
    // Current, "ZWG": each currency's PAYE, the US$ converted at 25 and the total in ZWG.
    QByteArray got = sheet(QStringLiteral("C"), 3, 3, QStringLiteral("No"));
    EXPECT_TRUE(got.contains("\"ZWG PAYE\",\"US$ PAYE\",\"US$ Converted\",\"Total in ZWG\",\" ZWG Salary\",\"US$ Salary\"")) << got.toStdString();
    // The US$ PAYE of 4.00 at 25 is 100.00, and with the local 103.00 the total is 203.00. The
    // first name is left out of this wider layout.
    EXPECT_TRUE(got.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"G1\",\"63-1\",\"T1\",\"103.00\",\"4.00\",\"100.00\",\"203.00\",\"1150.00\",\"40.00\""))
        << got.toStdString();
    EXPECT_TRUE(got.contains("Current PAYE Both Currencies")) << got.toStdString();
    // A range without the menu's switch: the YTD US$ layout from the history.
    payeforms().bothpaye = QStringLiteral("N");
    got = sheet(QStringLiteral("P"), 1, 2, QStringLiteral("No"));
    EXPECT_TRUE(got.contains("\"Overall PAYE\",\"ZIG PAYE\",\"US$ Portion\",\"ZIG Salary\"")) << got.toStdString();
    EXPECT_TRUE(got.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"150.00\",\"90.00\",\"60.00\",\"1400.00\""))
        << got.toStdString();
    EXPECT_FALSE(got.contains("1500.00")) << got.toStdString();   // nothing of the other company
    // This setting is kept outside the fixture, so it is set to "Y" before the test ends and does
    // not carry over to the tests that follow.
    payeforms().bothpaye = QStringLiteral("Y");
}

// A company that pays in US$ alone has one currency, so it gets the ordinary listing with the levy
// split and not the layout for two. The count is 2 because employee 2 has no PAYE and staff
// without it are left out.
TEST_F(PayeReports, UsdOnlyCompanyListsItsCurrentPaye)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("A");
    c.periodmode = QStringLiteral("A");
    for (int p = 1; p <= 3; ++p)
        c.periodcurrency[size_t(p)] = QStringLiteral("A");
    exec(QStringLiteral("update qvcotots set c7usenostra = 'A'"));
    dm().ibquorin.commit();
    const QByteArray got = sheet(QStringLiteral("C"), 3, 3, QStringLiteral("No"));
    EXPECT_TRUE(got.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"T1\",\"103.00\",\"3.00\",\"100.00\"")) << got.toStdString();
    EXPECT_TRUE(got.contains("\"Company Totals\",\"2\"")) << got.toStdString();
}

// ---- reports 31, 46, 154 and 156 from the run's work rows ------------------------------------

TEST_F(PayeReports, PayeOfTheLastThreePeriods)
{
    ctx().p7flag87 = QStringLiteral("Y");
    ctx().c2sepaids = QStringLiteral("Y");
    Context& c = ctx();
    c.reportno = 31;
    // The lambda is called at once, so the file is closed again before the checks. It uses
    // EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value.
    const QByteArray got = [&] {
        QFile f(run(QStringLiteral("C"), QStringLiteral("E"), 3, 3, QStringLiteral("No"), 31));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
        return f.readAll();
    }();
    // Current (month-to-date) 103, period 2 206, period 1 103: the increases -103 and 103.
    EXPECT_TRUE(got.contains("\"Current\",\"Per 2\",\"Incr\",\"Per 1\",\"Incr\",\"Salary\"")) << got.toStdString();
    // Each increase is the newer period less the older one: 103 - 206 = -103.00 and 206 - 103 =
    // 103.00.
    EXPECT_TRUE(got.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"103.00\",\"206.00\",\"-103.00\",\"103.00\",\"103.00\""))
        << got.toStdString();
    EXPECT_TRUE(got.contains("\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"G1\",\"63-3\",\"100.50\",\"201.00\",\"-100.50\",\"100.50\",\"100.50\""))
        << got.toStdString();
    EXPECT_FALSE(got.contains("1030")) << got.toStdString();   // nothing of the other company
}

// Report 33 over a range is run beside report 31 with the same data, and the two files must agree
// from the captions on. The headings are cut off first because the titles differ.
TEST_F(PayeReports, Report33OverARangeIsTheLastThreePaye)
{
    Context& c = ctx();
    c.p7flag87 = QStringLiteral("Y");
    auto file = [&](int reportno) {
        QFile f(run(QStringLiteral("P"), QStringLiteral("E"), 3, 3, QStringLiteral("No"), reportno));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << reportno << dialogs->texts().join('|').toStdString();
        QByteArray bytes = f.readAll();
        const int at = bytes.indexOf("\"Pay Point\"");
        // A file without the captions gives an empty result, so the check on employee 1's line
        // fails with the dialog texts and not on a bad position.
        return at < 0 ? QByteArray() : bytes.mid(at);
    };
    const QByteArray thirtyOne = file(31);
    const QByteArray thirtyThree = file(33);
    // The same lines as report 31: the three periods' PAYE, never the medical-aid figures.
    EXPECT_TRUE(thirtyThree.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"103.00\",\"206.00\",\"-103.00\",\"103.00\",\"103.00\""))
        << thirtyThree.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(thirtyThree.toStdString(), thirtyOne.toStdString());
    // Printed, with its own title.
    const QString text = pdfLines(QStringLiteral("P"), 3, 3, 33).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("PAYE for last 3 Periods"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("3 Moyo Farai G1 63-3 100.50 201.00 -100.50 100.50 100.50"))) << text.toStdString();
}

// With both currencies the printed page and the spreadsheet differ. The page drops the increases
// to make room for the US$ columns, while the spreadsheet keeps the increases and adds the US$
// ones after them.
TEST_F(PayeReports, LastThreePayePrintedInBothCurrencies)
{
    Context& c = ctx();
    c.p7flag87 = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    for (int p = 1; p <= 3; ++p)
        c.periodcurrency[size_t(p)] = QStringLiteral("E");
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E', c7nstnonet = 1"));
    exec(QStringLiteral("update qvmtd set m3nstpaye = 7 where m3number = '    1'"));
    // The US$ PAYE becomes 2 in period 1 and 4 in period 2, beside the current 7.
    exec(QStringLiteral("update qvtran set t1nstpaye = 2 * t1period where t1number = '    1'"));
    exec(QStringLiteral("update qvmaster set m1salary = 1000, m1nstsal = 80 where m1number = '    1'"));
    dm().ibquorin.commit();
    // Each currency's current, last and previous PAYE side by side, then both salaries.
    const QString text = pdfLines(QStringLiteral("C"), 3, 3, 31).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Current Per 2 Per 1 US$ Current US$ Per 2 US$ Per 1 Salary US$ Salary"))) << text.toStdString();
    // The order is current, last and previous PAYE in local currency, the same three in US$, and
    // then the two salaries taken from the master row.
    EXPECT_TRUE(text.contains(QLatin1String("1 Moyo G1 63-1 103.00 206.00 103.00 7.00 4.00 2.00 1,000.00 80.00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Incr"))) << text.toStdString();
    // The spreadsheet keeps its one layout, the US$ columns beside the increases.
    QFile f(run(QStringLiteral("C"), QStringLiteral("E"), 3, 3, QStringLiteral("No"), 31));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray got = f.readAll();
    // The US$ half follows the same pattern as the local one: 7.00 less 4.00 is 3.00, and 4.00
    // less 2.00 is 2.00.
    EXPECT_TRUE(got.contains("\"103.00\",\"206.00\",\"-103.00\",\"103.00\",\"103.00\",\"7.00\",\"4.00\",\"3.00\",\"2.00\",\"2.00\""))
        << got.toStdString();
}

// Every column of report 37 is covered by at least one of the three employees, who differ in
// marital status, country and employment type. The codes written below come out as words: M as
// Married, S as South Africa, R as Contract, W as Widowed, N as Other and P as Permanent.
TEST_F(PayeReports, NssaEmployeeMasterSpreadsheetByteForByte)
{
    // Employee 1 married, from South Africa, on contract; employee 3 without a personal row (the
    // defaults: single, Zimbabwe, permanent); employee 2 from elsewhere. Their first salaries are
    // those of the earliest history row.
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        exec(QStringLiteral("update qvmaster set m1nssano = 'NS' || trim(m1number), m1sex = 'M' where m1comp = ?"), {comp});
        exec(QStringLiteral("update qvmaster set m1sex = 'F' where m1comp = ? and m1number = '    2'"), {comp});
        // The salary depends on both the period and the employee number. Employee 1 has 501 in
        // period 1 and 1001 in period 2, so the expected 501.00 shows that the earliest row was
        // used and that it was his own.
        exec(QStringLiteral("update qvtran set t1salary = ? * t1period + cast(trim(t1number) as integer) where t1comp = ?"), {500 * k, comp});
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6mstat, p6flag1, p6etype) values (?, '    1', 'M', 'S', 'R')"), {comp});
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6mstat, p6flag1, p6etype) values (?, '    2', 'W', 'N', 'P')"), {comp});
        // Employee 3 gets dates but no personal row. The birthday's second digit is the employee
        // number, which gives 11, 12 and 13 May 1980.
        for (const char* num : {"    1", "    2", "    3"})
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start) values (?, ?, ?, '01/02/2020')"),
                 {comp, QString::fromLatin1(num), QStringLiteral("1%1/05/1980").arg(QString::fromLatin1(num).trimmed())});
    }
    dm().ibquorin.commit();
    QFile f(run(QStringLiteral("P"), QStringLiteral("E"), 1, 2, QStringLiteral("No"), 37));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray got = f.readAll();
    const QByteArray want =
        "\"Pay Point\",\"Desc\",\"Number\",\"Surname\",\"First Name\",\"ID Number\",\"NSSA Number\",\"Date of Birth\",\"Start Date\",\"Sex\","
        "\"Marital Status\",\"Home Country\",\"Country Listed\",\"Employment Type\",\"First Salary\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"63-1\",\"NS1\",\"11/05/1980\",\"01/02/2020\",\"Male\",\"Married\",\"South Africa\","
        "\"Yes\",\"Contract\",\"501.00\"\r\n"
        "\"001\",\"Point 001\",\"2\",\"Moyo\",\"Rudo\",\"63-2\",\"NS2\",\"12/05/1980\",\"01/02/2020\",\"Female\",\"Widowed\",\"Other\",\"No\","
        "\"Permanent\",\"502.00\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"63-3\",\"NS3\",\"13/05/1980\",\"01/02/2020\",\"Male\",\"Single\",\"Zimbabwe\",\"Yes\","
        "\"Permanent\",\"503.00\"\r\n"
        "\"Company Totals\",\"3\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"1506.00\"\r\n";
    const int headAt = got.indexOf("\"Pay Point\"");
    ASSERT_GE(headAt, 0) << got.toStdString();
    // The total of the first salaries is 501 + 502 + 503 = 1506.00. XYZ's employees have the same
    // numbers, so a read over both companies would show in the lines and in this sum.
    EXPECT_EQ(got.mid(headAt).toStdString(), want.toStdString());
    EXPECT_TRUE(got.left(headAt).contains("NSSA Employee Master")) << got.toStdString();
    // Printed it is not served: the run is refused before anything runs.
    EXPECT_TRUE(run(QStringLiteral("P"), QStringLiteral("F"), 1, 2, QStringLiteral("No"), 37).isEmpty());
    EXPECT_TRUE(dialogs->texts().join('|').contains(QLatin1String("Report 37 is not in this version"))) << dialogs->texts().join('|').toStdString();
}

// The claim form lists an employee's contributions by period, followed by their totals. Employee 2
// is the one with an end date. The test first prints the terminated staff alone and then, with the
// other answer in the box, the forms of all three.
TEST_F(PayeReports, NssaP9ClaimFormsOfTheTerminatedStaff)
{
    // Employee 2 left on 15/02/2025; his NSSA of periods 1 and 2. Employee 1 is still employed.
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        // The pay date is put together from the period number, giving 21/01/2025 and 22/02/2025.
        // These are the same dates as in the context's calendar below, and the form prints them
        // with the amounts. The insurable earnings and both contributions grow with the period, so
        // the two lines differ.
        exec(QStringLiteral("update qvtran set t1paydate = '2' || t1period || '/0' || t1period || '/2025', t1gross = 100, t1nssai = ? * t1period, "
                            "t1nssae = ? * t1period, t1nssac = ? * t1period, t1salary = ? where t1comp = ?"),
             {1000 * k, 45 * k, 45.5 * k, 700 * k, comp});
        // The end date is empty for employees 1 and 3, which marks them as still employed.
        for (const char* num : {"    1", "    2", "    3"})
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start, d3end, d3age) values (?, ?, '12/05/1980', '01/02/2020', ?, 44)"),
                 {comp, QString::fromLatin1(num), QString::fromLatin1(num) == QLatin1String("    2") ? QStringLiteral("15/02/2025") : QString()});
        exec(QStringLiteral("update qvmaster set m1nssano = 'NS' || trim(m1number), m1job = 'Clerk' where m1comp = ?"), {comp});
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6mstat, p6addr1) values (?, '    2', 'M', '4 Fife Avenue')"), {comp});
    }
    dm().ibquorin.commit();
    Context& c = ctx();
    c.c2nssano = QStringLiteral("SSR-9");
    // The calendar the screen loads: the year's first day and the periods' pay days.
    c.yearstart = QStringLiteral("01/01/2025");
    // The calendar has to agree with the pay dates written into the history above: period 2 gives
    // 22/02/2025 in both places.
    for (int p = 1; p <= 3; ++p)
        c.periodpayday[size_t(p)] = QStringLiteral("2%1/0%1/2025").arg(p);
    // The totals expected are 1,000.00 + 2,000.00, 45.00 + 90.00 and 45.50 + 91.00.
    const QString text = pdfLines(QStringLiteral("P"), 1, 2, 41).join(QLatin1Char('\n'));
    for (const char* t : {"NSSA P9 Claim Form", "Company SSR No. SSR-9", "Rudo Moyo", "Employee Number 2", "Social Security Number NS2",
                          "Marital Status Married", "Termination Date 15/02/2025", "Home Address 4 Fife Avenue", "Last Salary 700",
                          "21/01/2025 1,000.00 45.00 45.50 0.00 0.00", "22/02/2025 2,000.00 90.00 91.00 0.00 0.00",
                          "Totals 3,000.00 135.00 136.50 0.00 0.00"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString() << dialogs->texts().join('|').toStdString();
    // Only the terminated employee, nothing of the other company.
    EXPECT_FALSE(text.contains(QLatin1String("Tendai"))) << text.toStdString();
    // 450.00 is XYZ's contribution for period 1, ten times ABC's 45.00.
    EXPECT_FALSE(text.contains(QLatin1String("450.00"))) << text.toStdString();
    // "Terminated Only" "No": the claim form of every employee with contributions in his last
    // twelve months, each on his own page with his own totals; still nothing of the other company.
    salaryBox = QStringLiteral("No");
    const QStringList all = pdfLines(QStringLiteral("P"), 1, 2, 41);
    const QString allText = all.join(QLatin1Char('\n'));
    for (const char* t : {"Tendai Moyo", "Rudo Moyo", "Farai Moyo", "Employee Number 1", "Employee Number 2", "Employee Number 3",
                          "Termination Date 15/02/2025"})
        EXPECT_TRUE(allText.contains(QLatin1String(t))) << t << "\n" << allText.toStdString();
    // All three employees have the same contributions, so the same totals line must appear three
    // times. Totals that ran on from one form to the next would give larger figures on the second
    // and third.
    EXPECT_EQ(allText.count(QStringLiteral("Totals 3,000.00 135.00 136.50 0.00 0.00")), 3) << allText.toStdString();
    EXPECT_FALSE(allText.contains(QLatin1String("450.00"))) << allText.toStdString();
    // Put back to "Yes", so the spreadsheet run that follows differs from the first one in its
    // output alone.
    salaryBox = QStringLiteral("Yes");
    // Not served as a spreadsheet.
    EXPECT_TRUE(run(QStringLiteral("P"), QStringLiteral("E"), 1, 2, QStringLiteral("No"), 41).isEmpty());
    EXPECT_TRUE(dialogs->texts().join('|').contains(QLatin1String("option 41 is not available in Excel"))) << dialogs->texts().join('|').toStdString();
}

// Lists the earning lines of the current period one by one, so an employee can appear more than
// once or not at all. The total counts lines and not employees: three lines come from two
// employees, and 300.00 + 80.50 + 40.25 gives 420.75.
TEST_F(PayeReports, EarningsByEmployeeOfTheCurrentPeriod)
{
    // Employee 1: housing and overtime; employee 3: overtime; employee 2 has no lines.
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 14, 'Housing', 'N')"), {comp});
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 20, 'Overtime', 'N')"), {comp});
        // The columns are number, sequence, code, quantity and amount. The last line has neither
        // quantity nor amount and must not be listed or counted.
        const std::tuple<const char*, int, int, double, double> lines[] = {
            {"    1", 1, 14, 0, 300}, {"    1", 2, 20, 4, 80.5}, {"    3", 1, 20, 2, 40.25}, {"    3", 2, 14, 0, 0}};
        for (const auto& [num, seq, code, qty, amt] : lines)
            exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt, e2ntsamt) values (?, ?, ?, ?, ?, ?, 0)"),
                 {comp, QString::fromLatin1(num), seq, code, qty, amt * k});
    }
    dm().ibquorin.commit();
    QFile f(run(QStringLiteral("C"), QStringLiteral("E"), 3, 3, QStringLiteral("No"), 69));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray got = f.readAll();
    const QByteArray want =
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"Code\",\"Description\",\"Qty\",\"Amount\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"14\",\"Housing\",\"0.00\",\"300.00\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"20\",\"Overtime\",\"4.00\",\"80.50\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"G1\",\"20\",\"Overtime\",\"2.00\",\"40.25\"\r\n"
        "\"Company Totals\",\"3\",\"Lines Printed\",\"\",\"\",\"\",\"\",\"\",\"\",\"420.75\"\r\n";
    const int headAt = got.indexOf("\"Pay Point\"");
    ASSERT_GE(headAt, 0) << got.toStdString();
    EXPECT_EQ(got.mid(headAt).toStdString(), want.toStdString());
    // Printed: each employee's lines and total, the pay-point and company totals.
    const QString text = pdfLines(QStringLiteral("C"), 3, 3, 69).join(QLatin1Char('\n'));
    // Employee 1's total and his pay point's are both 380.50, since employee 2 at the same pay
    // point has no lines and adds nothing.
    for (const char* t : {"Earnings by Employee", "1 Moyo Tendai G1", "14 Housing 0.00 300.00", "20 Overtime 4.00 80.50", "Employee Total 380.50",
                          "Pay Point Totals 380.50", "Pay Point Totals 40.25", "Company Totals 420.75"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Rudo"))) << text.toStdString();
    // 3,000.00 is the housing allowance of XYZ's employee 1.
    EXPECT_FALSE(text.contains(QLatin1String("3,000.00"))) << text.toStdString();
}

// Report 46 follows one allowance code over three periods for the employees who have it. The
// current amount comes from the earnings, the older ones from the history.
TEST_F(PayeReports, AllowanceOfTheLastThreePeriods)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 14, 'Housing', 'N')"), {comp});
        exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty) values (?, '    1', 1, 14, ?, 0)"), {comp, 300 * k});
        // The history holds 225 in period 1 and 250 in period 2, and nothing for period 3.
        for (int p = 1; p <= 2; ++p)
            exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    1', 2025, ?, ?, 14, ?)"),
                 {comp, p, p, (200 + 25 * p) * k});
    }
    dm().ibquorin.commit();
    Context& c = ctx();
    // The report shows the allowance chosen here; 14 is the code of the housing rows written
    // above.
    c.allowcode = 14;
    c.p7flag87 = QStringLiteral("Y");
    QFile f(run(QStringLiteral("C"), QStringLiteral("E"), 3, 3, QStringLiteral("No"), 46));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray got = f.readAll();
    // The current allowance 300 beside the last periods the run found (the current one, not yet in
    // the history, and period 2's 250), with the increases.
    EXPECT_TRUE(got.contains("\"Current\",\"Per 3\",\"Incr\",\"Per 2\",\"Incr\"")) << got.toStdString();
    // Period 3 shows 0.00, so the first increase is 300.00 - 0.00 and the second 0.00 - 250.00 =
    // -250.00.
    EXPECT_TRUE(got.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"300.00\",\"0.00\",\"300.00\",\"250.00\",\"-250.00\""))
        << got.toStdString();
    EXPECT_FALSE(got.contains("3000")) << got.toStdString();
    EXPECT_FALSE(got.contains("\"3\",\"Moyo\",\"Farai\"")) << got.toStdString();   // no allowance, not listed
}

// Report 58, the cash in lieu of leave (allowance 8) of the last three periods against what each
// period's leave rate gives for the days paid. A salaried company with 30 leave days a period: the
// salaries 3000, 3300 and 3600 of periods 1 to 3 give 100, 110 and 120 a day. Employee 1: two days
// at 250 (period 3), two at 220 (2), one at 95 (1); employee 2 (no days on his record, so nothing
// expected) a day at 100 in period 3; employee 3 (pay point 002) a day at 100 in period 1.
TEST_F(PayeReports, CillOfTheLastThreePeriodsAgainstTheLeaveRate)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        exec(QStringLiteral("update qvmaster set m1days = 22 where m1comp = ?"), {comp});
        // Employee 2 is set back to 0 days after the update for the whole company, so the order of
        // the two statements matters.
        exec(QStringLiteral("update qvmaster set m1days = 0 where m1comp = ? and m1number = '    2'"), {comp});
        // This reaches periods 1 and 2, the ones already in the history, and gives 3000 and 3300.
        // Period 3 has no rows yet and is inserted next with 3600.
        exec(QStringLiteral("update qvtran set t1salary = ? * (2700 + 300 * t1period) where t1comp = ?"), {k, comp});
        for (const char* num : {"    1", "    2", "    3"})
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary) values (?, ?, 2025, 3, ?)"),
                 {comp, QString::fromLatin1(num), 3600 * k});
        // The columns are number, period, allowance code, amount and quantity in days. The line of
        // 999 under code 14 belongs to another allowance and must not be added to the 250 of the
        // same period.
        const std::tuple<const char*, int, int, double, double> rows[] = {
            {"    1", 3, 8, 250, 2}, {"    1", 2, 8, 220, 2}, {"    1", 1, 8, 95, 1}, {"    1", 3, 14, 999, 1},
            {"    2", 3, 8, 100, 1}, {"    3", 1, 8, 100, 1}};
        int seq = 0;
        for (const auto& [num, period, allow, amt, qty] : rows)
            exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1qty) "
                                "values (?, ?, 2025, ?, ?, ?, ?, ?)"),
                 {comp, QString::fromLatin1(num), period, ++seq, allow, amt * k, qty});
    }
    dm().ibquorin.commit();
    Context& c = ctx();
    c.p7flag87 = QStringLiteral("Y");
    c.c2sw = QStringLiteral("S");
    c.c2leavewa = QStringLiteral("A");
    // Thirty leave days a period turn the salary into the day rate: 3600 / 30 = 120 in period 3.
    // Two days then give the expected 240.00.
    c.c2lvepp = 30;
    c.c2leavehd = QStringLiteral("D");
    c.c2timehd = QStringLiteral("D");
    c.q1flag36 = QStringLiteral("N");
    // The run keeps its work figures in columns of the pay-master rows. This collects those
    // columns for XYZ, ordered by number, so that the copies from before and after the runs can be
    // compared.
    auto otherCompany = [&] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number, p5fmedaid, p6btotal1, p6total1, p6total2, p5amt3, p5amt4, p5amt5, "
                                                        "p5amt6, p5amt7, p5amt8 from qvpmaster where p5comp = 'XYZ' order by p5number"));
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 11; ++i)
                row << q.value(i).toString().trimmed();
            out << row.join(QLatin1Char(' '));
        }
        return out;
    };
    const QStringList before = otherCompany();

    // In the spreadsheet the newest period stands first, and the difference is the expected amount
    // less the paid one: 240.00 - 250.00 = -10.00 and 100.00 - 95.00 = 5.00. Employee 2 has
    // nothing expected, so his 100.00 gives -100.00.
    QFile f(run(QStringLiteral("P"), QStringLiteral("E"), 1, 3, QStringLiteral("No"), 58));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray got = f.readAll();
    const QByteArray want =
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"CILL Per 3\",\"Expected\",\"Diff\",\"CILL Per 2\","
        "\"Expected\",\"Diff\",\"CILL Per 1\",\"Expected\",\"Diff\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1\",\"250.00\",\"240.00\",\"-10.00\",\"220.00\",\"220.00\",\"0.00\","
        "\"95.00\",\"100.00\",\"5.00\"\r\n"
        "\"001\",\"Point 001\",\"2\",\"Moyo\",\"Rudo\",\"G1\",\"63-2\",\"100.00\",\"0.00\",\"-100.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\","
        "\"0.00\",\"0.00\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"G1\",\"63-3\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"100.00\","
        "\"100.00\",\"0.00\"\r\n"
        "\"Company Totals\",\"3\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"350.00\",\"240.00\",\"-110.00\",\"220.00\",\"220.00\",\"0.00\","
        "\"195.00\",\"200.00\",\"5.00\"\r\n";
    const int headAt = got.indexOf("\"Pay Point\"");
    ASSERT_GE(headAt, 0) << got.toStdString();
    // The total difference of period 3 is -10.00 - 100.00 = -110.00, equal to 240.00 less 350.00,
    // so lines and totals agree.
    EXPECT_EQ(got.mid(headAt).toStdString(), want.toStdString());
    EXPECT_TRUE(got.left(headAt).contains("Specific Allowance for last 3 Periods")) << got.toStdString();

    // Printed: every line, the pay-point totals and the company totals, under the tax year.
    const QStringList lines = pdfLines(QStringLiteral("P"), 1, 3, 58);
    const QString text = lines.join(QLatin1Char('\n'));
    for (const char* t : {"Specific Allowance for last 3 Periods", "Tax Year 2025", "CILL Per 3 Expected Diff CILL Per 2 Expected Diff CILL Per 1 Expected Diff"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    // From the first pay point's heading to the count of the company, line for line.
    const int first = lines.indexOf(QStringLiteral("Pay Point 001 Point 001"));
    ASSERT_GE(first, 0) << text.toStdString();
    // Eleven consecutive lines are compared at once, which also fixes where the counts and totals
    // stand: the count comes before the totals at a pay point, and after them for the company.
    EXPECT_EQ(lines.mid(first, 11), (QStringList{QStringLiteral("Pay Point 001 Point 001"),
                                                 QStringLiteral("1 Moyo Tendai G1 63-1 250.00 240.00 -10.00 220.00 220.00 0.00 95.00 100.00 5.00"),
                                                 QStringLiteral("2 Moyo Rudo G1 63-2 100.00 0.00 -100.00 0.00 0.00 0.00 0.00 0.00 0.00"),
                                                 QStringLiteral("Employees Printed 2"),
                                                 QStringLiteral("Pay Point Totals 350.00 240.00 -110.00 220.00 220.00 0.00 95.00 100.00 5.00"),
                                                 QStringLiteral("Pay Point 002 Point 002"),
                                                 QStringLiteral("3 Moyo Farai G1 63-3 0.00 0.00 0.00 0.00 0.00 0.00 100.00 100.00 0.00"),
                                                 QStringLiteral("Employees Printed 1"),
                                                 QStringLiteral("Pay Point Totals 0.00 0.00 0.00 0.00 0.00 0.00 100.00 100.00 0.00"),
                                                 QStringLiteral("Company Totals 350.00 240.00 -110.00 220.00 220.00 0.00 195.00 200.00 5.00"),
                                                 QStringLiteral("Employees Printed 3")}))
        << text.toStdString();
    EXPECT_TRUE(lines.value(first + 11).contains(QLatin1String("End of Report"))) << text.toStdString();
    // Nothing of the other company, whose pay-master rows are as they were; the viewed year is the run's.
    EXPECT_FALSE(text.contains(QLatin1String("2,500.00"))) << text.toStdString();
    EXPECT_EQ(otherCompany(), before);
    // The range belongs to 2025, and the run must leave that year as the one being viewed.
    EXPECT_EQ(c.viewyear, 2025);
}

// The rounding amounts are stored twice, once a period, and the report adds them: 0.75 becomes
// 1.50, 1.25 becomes 2.50 and 0.10 becomes 0.20.
TEST_F(PayeReports, YtdRoundingOverARange)
{
    // Employee 1's rounding amounts of periods 1 and 2: allowance 99, deductions 99 and 85.
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        for (int p = 1; p <= 2; ++p) {
            // The sequence numbers start above 50 and, for the two deductions, above 60 and 70, so
            // they cannot coincide with the lines that addCompany has already written.
            exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    1', 2025, ?, ?, 99, ?)"),
                 {comp, p, 50 + p, 0.75 * k});
            exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, '    1', 2025, ?, ?, 99, ?)"),
                 {comp, p, 60 + p, 1.25 * k});
            exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, '    1', 2025, ?, ?, 85, ?)"),
                 {comp, p, 70 + p, 0.10 * k});
        }
    }
    dm().ibquorin.commit();
    QFile f(run(QStringLiteral("P"), QStringLiteral("E"), 1, 2, QStringLiteral("No"), 20));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray got = f.readAll();
    // Both periods summed, nothing of the other company.
    EXPECT_TRUE(got.contains("\"Code 99 Allow\",\"Code 95 Allow\",\"Code 99 Dedn\",\"Code 95 Dedn\"")) << got.toStdString();
    // The 0.20 comes from deduction code 85 and stands in the last column. No allowance with code
    // 95 is stored, so that column is 0.00.
    EXPECT_TRUE(got.contains("\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"63-1\",\"1.50\",\"0.00\",\"2.50\",\"0.20\"")) << got.toStdString();
    // Employees 2 and 3 have no rounding amounts and are not listed, hence the count of 1.
    EXPECT_TRUE(got.contains("\"Company Totals\",\"1\"")) << got.toStdString();
}

// Compares the tax authority's monthly figures with the PAYE in the history. Its PAYE and levy are
// added before the comparison: employee 3 has 107 + 3 + 195 + 6 = 311.00 against 100.50 + 201.00 =
// 301.50, a difference of 9.50.
TEST_F(PayeReports, ZimraComparisonOfARange)
{
    // ZIMRA's figures (PAYE before the levy and the levy) of January and February; employee 3's
    // are 9.50 above his own PAYE of those months.
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
        for (const auto& [num, month, zwg, aids] : std::vector<std::tuple<const char*, int, double, double>>{
                 {"    1", 1, 100, 3}, {"    1", 2, 200, 6}, {"    3", 1, 107, 3}, {"    3", 2, 195, 6}})
            exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimzwg, z2zimzaids) values (?, ?, 2025, ?, ?, ?)"),
                 {comp, QString::fromLatin1(num), month, zwg, aids});
    dm().ibquorin.commit();
    Context& c = ctx();
    // The authority's figures are kept by calendar month and the history by pay period. Both
    // tables are filled so that month m is period m, which lets the range of periods 1 and 2 find
    // January and February.
    for (int m = 1; m <= 3; ++m) {
        c.monthperiod[size_t(m)] = m;
        c.periodcalmonth[size_t(m)] = m;
    }
    QFile f(run(QStringLiteral("P"), QStringLiteral("E"), 1, 2, QStringLiteral("No"), 154));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray got = f.readAll();
    // A ZWG period: the "ZWG" group alone, with the print mark of a range.
    EXPECT_TRUE(got.contains("\"Number\",\"Name\",\"Tin Number\",\"Print\",\"ZWG Zimra\",\"Quorin\",\"Diff\"")) << got.toStdString();
    EXPECT_FALSE(got.contains("Just US$")) << got.toStdString();
    EXPECT_TRUE(got.contains("\"1\",\"Moyo\",\"T1\",\"N\",\"309.00\",\"309.00\",\"0.00\"")) << got.toStdString();
    EXPECT_TRUE(got.contains("\"3\",\"Moyo\",\"T3\",\"N\",\"311.00\",\"301.50\",\"9.50\"")) << got.toStdString();
    // The printed report's month caption.
    const QString text = pdfLines(QStringLiteral("P"), 1, 2, 154).join(QLatin1Char('\n'));
    // The caption names both ends of the range by number and month, taken from the same calendar.
    EXPECT_TRUE(text.contains(QLatin1String("Month 1 January to Month 2 February"))) << text.toStdString();
}

// Adds the adjustments to the comparison. The first difference is the authority's figure less
// ours, the second ours with the adjustment less the authority's, so the signs turn: employee 3
// has 311.00 - 301.50 = 9.50 and then 306.00 - 311.00 = -5.00.
TEST_F(PayeReports, ZimraSplitWithAdjustmentsOfARangeAndTheCurrentPeriod)
{
    // ZIMRA's figures of January and February (PAYE before the levy and the levy); March in both
    // currencies for the current period.
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        for (const auto& [num, month, zwg, aids] : std::vector<std::tuple<const char*, int, double, double>>{
                 {"    1", 1, 100, 3}, {"    1", 2, 200, 6}, {"    3", 1, 107, 3}, {"    3", 2, 195, 6}})
            exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimzwg, z2zimzaids) values (?, ?, 2025, ?, ?, ?)"),
                 {comp, QString::fromLatin1(num), month, zwg, aids});
        exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimzwg, z2zimzaids, z2zimusd, z2zimuaids) "
                            "values (?, '    1', 2025, 3, 50, 1.5, 10, 0.3)"),
             {comp});
    }
    dm().ibquorin.commit();
    Context& c = ctx();
    for (int m = 1; m <= 3; ++m) {
        c.monthperiod[size_t(m)] = m;
        c.periodcalmonth[size_t(m)] = m;
    }
    // Runs report 158 for the given call mode and range and returns the whole spreadsheet. The
    // same lambda serves the range from the history and the current period from the month-to-date
    // records.
    auto file = [&](const QString& callmode, int from, int to) {
        QFile f(run(callmode, QStringLiteral("E"), from, to, QStringLiteral("No"), 158));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
        return f.readAll();
    };
    // Periods 1 and 2 in ZWG: ours 103 + 206 against ZIMRA's 103 + 206 (no difference, however
    // many periods), the ZWG adjustments 1.50 + 3.00; employee 2 has no ZIMRA figures: marked.
    QByteArray got = file(QStringLiteral("P"), 1, 2);
    EXPECT_TRUE(got.contains("\"Number\",\"Name\",\"Tin Number\",\"Print\",\"ZWG Zimra\",\"Quorin\",\"Diff\",\"Adjustment\",\"Quorin + Adj\",\"Diff\""))
        << got.toStdString();
    EXPECT_FALSE(got.contains("US$ Zimra")) << got.toStdString();
    EXPECT_TRUE(got.contains("\"1\",\"Moyo\",\"T1\",\"N\",\"309.00\",\"309.00\",\"0.00\",\"4.50\",\"313.50\",\"4.50\"")) << got.toStdString();
    // His adjustment of 4.50 is still shown, so the line is kept although both PAYE figures are
    // 0.00.
    EXPECT_TRUE(got.contains("\"2\",\"Moyo\",\"T2\",\"*\",\"0.00\",\"0.00\",\"0.00\",\"4.50\",\"4.50\",\"4.50\"")) << got.toStdString();
    EXPECT_TRUE(got.contains("\"3\",\"Moyo\",\"T3\",\"N\",\"311.00\",\"301.50\",\"9.50\",\"4.50\",\"306.00\",\"-5.00\"")) << got.toStdString();
    EXPECT_FALSE(got.contains("3090")) << got.toStdString();   // nothing of the other company
    // The current period in both currencies, from the month-to-date record: both groups, no mark.
    c.p7flag122 = c.periodmode = c.periodcurrency[3] = QStringLiteral("E");
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E' where c7period = 3"));
    // The update names no company, so XYZ's employee 1 gets the same values; the US$ and local
    // PAYE are set apart to fill both groups.
    exec(QStringLiteral("update qvmtd set m3nstpaye = 10.30, m3rtgspaye = 50, m3usdadjust = 0.20, m3zwgadjust = 1 where m3number = '    1'"));
    dm().ibquorin.commit();
    got = file(QStringLiteral("C"), 3, 3);
    EXPECT_TRUE(got.contains("\"US$ Zimra\",\"Quorin\",\"Diff\",\"Adjustment\",\"Quorin + Adj\",\"Diff\",\"ZWG Zimra\"")) << got.toStdString();
    EXPECT_FALSE(got.contains("\"Print\"")) << got.toStdString();
    // The US$ group comes first: 10 + 0.30 = 10.30 on both sides, then 0.20 more with the
    // adjustment. In ZWG 50 + 1.50 = 51.50 stands against 50.00, and with the adjustment of 1.00
    // the difference is 51.00 - 51.50 = -0.50.
    EXPECT_TRUE(got.contains("\"1\",\"Moyo\",\"T1\",\"10.30\",\"10.30\",\"0.00\",\"0.20\",\"10.50\",\"0.20\",\"51.50\",\"50.00\",\"1.50\",\"1.00\",\"51.00\",\"-0.50\""))
        << got.toStdString();
    const QString text = pdfLines(QStringLiteral("C"), 3, 3, 158).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Zimra PAYE Split with Adjustments"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Month 3 March"))) << text.toStdString();
}

// The groups are numbered 1 for US$, 2 for ZWG, 3 for the converted amount and 4 for the total.
// With one currency the last two have nothing to add and are hidden; modes "E" and "C" show all
// four. A range of one month is written without "to".
TEST(PayeWorkRows, ZimraMonthCaptionAndGroups)
{
    EXPECT_EQ(zimraMonthCaption(6, 6), QStringLiteral("Month 6 June"));
    EXPECT_EQ(zimraMonthCaption(6, 8), QStringLiteral("Month 6 June to Month 8 August"));
    struct Case {
        const char* mode;
        bool usd, zwg, conv, total;
    } cases[] = {{"N", false, true, false, false}, {"A", true, false, false, false}, {"E", true, true, true, true}, {"C", true, true, true, true}};
    for (const Case& k : cases) {
        const QString m = QLatin1String(k.mode);
        EXPECT_EQ(zimraGroupShown(1, m), k.usd) << k.mode;
        EXPECT_EQ(zimraGroupShown(2, m), k.zwg) << k.mode;
        EXPECT_EQ(zimraGroupShown(3, m), k.conv) << k.mode;
        EXPECT_EQ(zimraGroupShown(4, m), k.total) << k.mode;
    }
}

TEST_F(PayeReports, YtdPayeAndAdjustmentsOfReport156)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, '    1', 2025, 2, 99, 131, ?)"),
             {comp, comp == QLatin1String("ABC") ? 10.30 : 103.0});
    dm().ibquorin.commit();
    QFile f(run(QStringLiteral("P"), QStringLiteral("E"), 1, 2, QStringLiteral("No"), 156));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray got = f.readAll();
    // Employee 1: PAYE 103 + 206 (levy 3 + 6), adjustment 10.30 (levy 0.30), total 319.30.
    EXPECT_TRUE(got.contains("\"1\",\"Moyo\",\"T1\",\"300.00\",\"9.00\",\"309.00\",\"10.00\",\"0.30\",\"10.30\",\"310.00\",\"9.30\",\"319.30\""))
        << got.toStdString();
    // This is the line of period 1 by itself; the report must give the range in one sum.
    EXPECT_FALSE(got.contains("103.00\",\"3.00\",\"100.00")) << got.toStdString();
}

// ---- report 22, the ZIMRA PAYE remittance advice ------------------------------------------------

TEST_F(PayeReports, ZimraAdviceOfTheCurrentPeriod)
{
    ctx().q1tinnumber = QStringLiteral("TIN-77");
    // The adjustment is stored from the start but shows only after the switch is set further down,
    // so the first print proves that the switch and not the amount decides.
    exec(QStringLiteral("update qvcotots set c7zwgadjust = 20.60 where c7comp = 'ABC' and c7period = 3"));
    dm().ibquorin.commit();
    QString text = pdfLines(QStringLiteral("C"), 3, 3, 22).join(QLatin1Char('\n'));
    // Period 3: PAYE 3090.00 holds the levy 90.00; gross 10800 + 150; two of three staff pay PAYE.
    for (const char* t : {"PAYE Remittance Advice P2", "For the Month of March 2025", "Due Date 10 / 4 / 2025", "Zimra Tin Number TIN-77",
                          "Actual Paid ZWG 3,000 90 3,090", "Gross Remuneration 10,950", "Number of Staff 2"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    // Without the adjustment switch only the paid amounts show, whatever the adjustments hold.
    EXPECT_FALSE(text.contains(QLatin1String("Adjustments"))) << text.toStdString();
    // 30,900 is the PAYE of XYZ for the same period.
    EXPECT_FALSE(text.contains(QLatin1String("30,900"))) << text.toStdString();
    ctx().q1flag96 = QStringLiteral("Y");
    // The 20.60 splits into 20 and 0.6, and the total is 3,090 + 20.6 = 3,110.6 with a levy of
    // 90.6. Amounts on this form are printed without trailing zeros.
    text = pdfLines(QStringLiteral("C"), 3, 3, 22).join(QLatin1Char('\n'));
    for (const char* t : {"Adjustments ZWG 20 0.6 20.6", "Total PAYE ZWG 3,020 90.6 3,110.6"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
}

// The gross of the range is 3600 + 7200 + 10800 plus the benefits of 150 three times, which is
// 22,050. The PAYE of 6,180 holds a levy of 180. The month named is that of the last period.
TEST_F(PayeReports, ZimraAdviceRangeAndMissingRow)
{
    // Periods 1 to 3: PAYE 1030 + 2060 + 3090 and the gross of all three; the staff of period 3.
    QString text = pdfLines(QStringLiteral("P"), 1, 3, 22).join(QLatin1Char('\n'));
    for (const char* t : {"Actual Paid ZWG 6,000 180 6,180", "Gross Remuneration 22,050", "For the Month of March 2025"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    // The current period without its company row: 0 throughout, nothing of another period.
    exec(QStringLiteral("delete from qvcotots where c7comp = 'ABC' and c7period = 3"));
    dm().ibquorin.commit();
    // Periods 1 and 2 still have their rows, so zeros here mean that the advice did not fall back
    // on an earlier period.
    text = pdfLines(QStringLiteral("C"), 3, 3, 22).join(QLatin1Char('\n'));
    for (const char* t : {"Actual Paid ZWG 0 0 0", "Gross Remuneration 0", "Number of Staff 0"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
}

// ---- report 23, the NSSA remittance advice, over the work rows a run left -------------------------

class NssaAdviceLayout : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir out;

    void SetUp() override
    {
        // No report run takes place in this fixture. It writes the pay-master work rows that such
        // a run would leave and the tests print the advice from them directly, which keeps the
        // figures under the test's control.
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2name = QStringLiteral("Abc Farming");
        c.c2nssano = QStringLiteral("NS-42");
        c.c2nec = QStringLiteral("NEA");
        c.c2taxyear = c.viewyear = 2024;
        c.c2period = 12;
        c.c2paydate = QStringLiteral("20/12/2024");
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("F");
        c.pdffolder = c.csvfolder = out.path();
        c.outfileext = QStringLiteral("csv");
        vars().outfilename = QStringLiteral("ABC Nssa.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Nssa.csv"));
        // The councils are not stored by company, so rows with these two codes may already be
        // there. They are deleted before the insert to make sure that the rates are 1.25 and 2.
        exec(QStringLiteral("delete from qvnec where n2nec in ('NEA', 'NEB')"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2wcif) values ('NEA', 1.25)"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2wcif) values ('NEB', 2)"));
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            for (const char* ppt : {"001", "999"})
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print) values (?, ?, 'Farm', 'Y')"), {comp, QString::fromLatin1(ppt)});
            // Number, council, insurable, NSSA, WCIF base, WCIF, US$ NSSA, US$ WCIF base.
            const std::tuple<const char*, const char*, double, double, double, double, double, double> rows[] = {
                {"    1", "NEA", 2000, 90, 1234.56, 15.43, 9, 100}, {"    2", "NEB", 1000, 45, 1000, 20, 0, 50}, {"    3", "ZZZ", 500, 22.5, 100, 1.25, 0, 0}};
            // Employee 3 belongs to council ZZZ, for which no rate is stored. His base of 100 is
            // there to show which rate is used in that case.
            for (const auto& [num, nec, ins, nssa, base, wcif, unssa, ubase] : rows) {
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1current, m1nec, m1nssano) values (?, ?, 'Moyo', 'Y', ?, ?)"),
                     {comp, QString::fromLatin1(num), QString::fromLatin1(nec), QStringLiteral("N%1").arg(QString::fromLatin1(num).trimmed())});
                const double k = comp == QLatin1String("ABC") ? 1 : 10;
                // The work columns have no telling names: p6total1 and p6total2 hold the insurable
                // earnings and NSSA, p6btotal1 and p6btotal2 the WCIF base and WCIF, and p5amt1
                // and p5amt2 the US$ NSSA and US$ WCIF base. A change in what the run writes there
                // has to be repeated here.
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p6total1, p6total2, p6btotal1, "
                                    "p6btotal2, p5amt1, p5amt2, p5amt3) values (?, '001', ?, 'Moyo', 'Tendai', 'Y', ?, ?, ?, ?, ?, ?, 0)"),
                     {comp, QString::fromLatin1(num), ins * k, nssa * k, base * k, wcif * k, unssa * k, ubase * k});
            }
        }
        dm().ibquorin.commit();
    }

    QString text()
    {
        // The previous PDF is removed because one test prints twice under the same name.
        QFile::remove(out.filePath(QStringLiteral("ABC Nssa.pdf")));
        EXPECT_TRUE(printnssaadvice()) << dialogs->texts().join('|').toStdString();
        const QString pdf = repvars().pdffile;
        const QStringList lines = qvtest::pdfLines(pdf);
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_F(NssaAdviceLayout, WcifDueByEachCouncilsRate)
{
    // The currency is chosen through the request and not the context; "N" asks for the local
    // figures alone.
    request().currencychoice = QStringLiteral("N");
    const QString t = text();
    // NEA (and the unknown council, at the company council's rate): (1234.56 + 100) x 1.25 % =
    // 16.68; NEB: 1000 x 2 % = 20.00; the company rate on all three would give 29.18.
    for (const char* want : {"WCIF Z$ 36.68", "POBS (NSSA) Z$ 157.5", "NSSA & WCIF Z$ 194.18", "WCIF Total Z$ 2,334.56",
                             "Insurable Earnings Z$ 3,500", "Employees for NSSA 3", "Contribution Month December 2024",
                             "Due Date 10 / 1 / 2025", "NSSA Number NS-42", "1 Moyo Tendai N1 2,000.00 90.00 1,234.56 15.43"})
        EXPECT_TRUE(t.contains(QLatin1String(want))) << want << "\n" << t.toStdString();
    // The US$ amounts are stored in the work rows but must stay off the page when the local
    // currency is chosen.
    EXPECT_FALSE(t.contains(QLatin1String("US$ POBS"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QLatin1String("12,345.6"))) << t.toStdString();   // nothing of the other company
}

TEST_F(NssaAdviceLayout, BothCurrenciesAndUsdOnly)
{
    request().currencychoice = QStringLiteral("B");
    QString t = text();
    // US$: NSSA 9.00; WCIF 100 x 1.25 % + 50 x 2 % = 1.25 + 1.00.
    for (const char* want : {"US$ POBS (NSSA) US$ 9", "US$ WCIF US$ 2.25", "US$ Total Due US$ 11.25", "ZWG Total Due Z$ 194.18", "ZWG POBS (NSSA)"})
        EXPECT_TRUE(t.contains(QLatin1String(want))) << want << "\n" << t.toStdString();
    // US$ only: the local columns in the US$ format.
    request().currencychoice = QStringLiteral("Y");
    t = text();
    // The amount is the same 194.18 as before; the choice "Y" changes the currency sign and
    // converts nothing.
    EXPECT_TRUE(t.contains(QLatin1String("NSSA & WCIF US$ 194.18"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QLatin1String("Z$"))) << t.toStdString();
}

// For a range the contribution month and the due date come from the pay day of the last period,
// 25/06/2024. The context still holds a current pay day in December, which would show if the wrong
// date were used.
TEST_F(NssaAdviceLayout, RangeTakesTheLastPeriodsMonthAndABadLogoIsNamed)
{
    Context& c = ctx();
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 6;
    c.periodpayday[6] = QStringLiteral("25/06/2024");
    c.logofile = out.filePath(QStringLiteral("missing.png"));
    request().currencychoice = QStringLiteral("N");
    const QString t = text();
    for (const char* want : {"Period 1 to Period 6", "Contribution Month June 2024", "Due Date 10 / 7 / 2024", "WCIF Z$ 36.68"})
        EXPECT_TRUE(t.contains(QLatin1String(want))) << want << "\n" << t.toStdString();
    // A logo that cannot be read is reported with its full path, and the advice is printed all the
    // same.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No Company Logo Available ") + out.filePath(QStringLiteral("missing.png"))))
        << dialogs->texts().join('|').toStdString();
    // The name is cleared after the message, so the file is not tried again.
    EXPECT_TRUE(c.logofile.isEmpty());
}

// ---- the annual WCIF return -----------------------------------------------------------------------

class WcifReturn : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir out;
    WcifFigures figures;

    void SetUp() override
    {
        // The return is printed from the figures set up here and from the context, so no employees
        // or history are needed. The second line of the heading and the contact row of the
        // spreadsheet come from these address fields.
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2name = QStringLiteral("Abc Farming");
        c.compheading = QStringLiteral("Abc Farming (Pvt) Ltd");
        c.c2addr1 = QStringLiteral("P O Box 1");
        c.c2addr2 = QStringLiteral("Harare");
        c.c2phone = QStringLiteral("024-111");
        c.c2cell = QStringLiteral("0772-222");
        c.c2email = QStringLiteral("pay@abc.co.zw");
        c.c2contact = QStringLiteral("T Moyo");
        c.versioncaption = QStringLiteral("Version 9");
        c.pdffolder = c.csvfolder = out.path();
        c.outfileext = QStringLiteral("csv");
        vars().outfilename = QStringLiteral("ABC Wcif.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Wcif.csv"));
        // The three amounts and the three worker counts belong together by position: whole year,
        // part-time and casual. The first and last amounts have cents, so the printed decimals are
        // checked too.
        figures.amount = {120000.5L, 30000, 4500.25L};
        figures.workers = {10, 3, 7};
    }

    // Prints the return for a year whose range ends at period 6 with the given pay day. The period
    // number stays the same in all the cases, so the month in the text can come only from the
    // date.
    QString printed(int year, const QString& payday)
    {
        Context& c = ctx();
        c.viewyear = year;
        c.toperiod = 6;
        c.periodpayday[6] = payday;
        c.printmode = QStringLiteral("F");
        // The cases share one file name, so the PDF before is removed and a failed print cannot
        // pass with an old text.
        QFile::remove(out.filePath(QStringLiteral("ABC Wcif.pdf")));
        EXPECT_TRUE(printwcif(figures)) << dialogs->texts().join('|').toStdString();
        return qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    }
};

// The same texts as in the figures test are looked for on the printed page, this time with the pay
// day given as text and read from the period calendar.
TEST_F(WcifReturn, PeriodTextsToTheRealLastDayOfTheMonth)
{
    struct Case {
        int year;
        const char *payday, *period, *range;
    } cases[] = {{2024, "25/06/2024", "During the period 1st January, 2024 to 30th June, 2024", "1/1/2024 - 30/6/2024"},
                 {2024, "25/07/2024", "During the period 1st January, 2024 to 31st July, 2024", "1/1/2024 - 31/7/2024"},
                 {2024, "23/02/2024", "During the period 1st January, 2024 to 29th February, 2024", "1/1/2024 - 29/2/2024"},
                 {2024, "20/12/2024", "During the period 1st January, 2024 to 31st December, 2024", "1/1/2024 - 31/12/2024"},
                 {2009, "25/07/2009", "During the period 1st February, 2009 to 31st December, 2009", "1/2/2009 - 31/12/2009"}};
    for (const Case& k : cases) {
        const QString t = printed(k.year, QLatin1String(k.payday));
        EXPECT_TRUE(t.contains(QLatin1String(k.period))) << k.payday << "\n" << t.toStdString();
        EXPECT_TRUE(t.contains(QLatin1String(k.range))) << k.payday << "\n" << t.toStdString();
    }
    const QString t = printed(2024, QStringLiteral("25/06/2024"));
    // The totals are 10 + 3 + 7 = 20 workers and 120,000.50 + 30,000.00 + 4,500.25 = 154,500.75.
    for (const char* want : {"1. Whole Year 10 120,000.50", "3. Casuals 7 4,500.25", "Total Wages & Salaries 20 154,500.75",
                             "Workers Compensation Insurance Fund"})
        EXPECT_TRUE(t.contains(QLatin1String(want))) << want << "\n" << t.toStdString();
}

// The amounts are written with two decimals and without thousands separators, unlike the printed
// form. Empty fields such as the third address line keep their cell, so that the columns stay in
// place.
TEST_F(WcifReturn, SpreadsheetByteForByte)
{
    Context& c = ctx();
    c.viewyear = 2024;
    c.toperiod = 6;
    c.periodpayday[6] = QStringLiteral("25/06/2024");
    c.printmode = QStringLiteral("E");
    QFile::remove(vars().outfilepath);
    ASSERT_TRUE(printwcif(figures)) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray got = f.readAll();
    const QByteArray stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    const int at = got.indexOf(stamp);
    ASSERT_GE(at, 0) << got.toStdString();
    // Date and time share one cell here, so what is replaced is the date, one character between
    // them and the five of the time.
    got.replace(at, stamp.size() + 6, "NOW");
    const QByteArray want = "\"Toskane\",\"Version 9\",\"Abc Farming (Pvt) Ltd\",\"Pay Date\",\"25/06/2024\",\"Run on\",\"NOW\",\"WCIF Annual Return\"\r\n"
                            "\"Addr1\",\"Addr2\",\"Addr3\",\"Phone\",\"Cell\",\"EMail\",\"Contact\",\"Fax\"\r\n"
                            "\"P O Box 1\",\"Harare\",\"\",\"024-111\",\"0772-222\",\"pay@abc.co.zw\",\"T Moyo\",\"\"\r\n"
                            "\"Perm Qty\",\"Perm Amt\",\"Parttime Qty\",\"Parttime Amt\",\"Casual Qty\",\"Casual Amt\",\"\",\"\"\r\n"
                            "\"10\",\"120000.50\",\"3\",\"30000.00\",\"7\",\"4500.25\",\"\",\"\"\r\n";
    EXPECT_EQ(got.toStdString(), want.toStdString());
}

// ---- the PAYE calculation file --------------------------------------------------------------------

class PayeCalcFile : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir out;

    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        // The context describes period 3 of 2025 in mode "E". The name of the file depends on the
        // mode and on the marks of the workings, so a test can change either before it calls
        // preppayeexcel.
        c.c2comp = QStringLiteral("ABC");
        c.compheading = QStringLiteral("Abc Farming (Pvt) Ltd");
        c.versioncaption = QStringLiteral("Version 9");
        c.c2paydate = QStringLiteral("25/03/2025");
        c.viewyear = 2025;
        c.fromperiod = c.toperiod = 3;
        c.yearupdates = 2;
        c.periodcurrency[3] = QStringLiteral("E");
        // This is the name before the run. preppayeexcel adds the kind to it and stores the result
        // in the same variable, so a test that calls it twice has to set the name again in
        // between.
        vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Farm')"), {comp});
            for (const char* num : {"    1", "    2"})
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1tinno) values (?, ?, '001', 'Moyo', 'Rudo', ?)"),
                     {comp, QString::fromLatin1(num), QStringLiteral("T") + QString::fromLatin1(num).trimmed()});
        }
        dm().ibquorin.commit();
    }
    // A working of period 3: PAYE 10, US$ PAYE 2, ZWG PAYE 8, salary 500, US$ salary 20, ZWG salary 300.
    void working(const QString& comp, const char* number, const char* mark)
    {
        // The six amounts are all different except where a column is meant to repeat one, so a
        // cell in the file can be traced to its field. The mark is the part that varies between
        // the tests.
        exec(QStringLiteral("insert into qvpaye (p2comp, p2number, p2taxyear, p2period, p2zimorusd, p2paye, p2nstpaye, p2zpaye, p2salary, p2nstsal, "
                            "p2rtgssal, p2pdaysleft) values (?, ?, 2025, 3, ?, 10, 2, 8, 500, 20, 300, 9)"),
             {comp, QString::fromLatin1(number), QString::fromLatin1(mark)});
        dm().ibquorin.commit();
    }
    QStringList lines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString() << dialogs->texts().join('|').toStdString();
        // Splits at the full line end and drops the empty piece after the last one, so the number
        // of lines is the number of rows in the file.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// Two employees have the same amounts but different marks, and the lines differ because the mark
// decides which columns are filled. An amount that does not apply is written as "000", so it can
// be told from a real 0.00.
TEST_F(PayeCalcFile, EachLineByItsOwnMark)
{
    working(QStringLiteral("ABC"), "    1", "Z");
    working(QStringLiteral("ABC"), "    2", "U");
    working(QStringLiteral("XYZ"), "    1", "U");
    ASSERT_TRUE(preppayeexcel()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(vars().outfilepath, out.filePath(QStringLiteral("ABC PAYE Calc Both.csv")));
    const QStringList l = lines(vars().outfilepath);
    // One heading, one row of captions and ABC's two workings. XYZ's working is of the same period
    // and would make a fifth line.
    ASSERT_EQ(l.size(), 4) << l.join('\n').toStdString();
    EXPECT_TRUE(l[0].startsWith(QLatin1String("\"Toskane\",\"Version 9\",\"Abc Farming (Pvt) Ltd\",\"25/03/2025\",\"-----\",\"Period 3\",\"PAYE Calculation Figures\"")));
    // 55 commas mean 56 columns. The line of figures is checked for the same number further down,
    // which keeps captions and values lined up.
    EXPECT_EQ(l[1].count(QLatin1Char(',')), 55);
    // "Z": no US$ PAYE, the ZWG PAYE is P2PAYE, no US$ or ZWG salary, the converted salary, no combined.
    EXPECT_TRUE(l[2].startsWith(QLatin1String("\"001\",\"Farm\",\"1\",\"Rudo Moyo\",\"T1\",\"000\",\"10.00\",\"000\",\"000\",\"500.00\",\"000\"")))
        << l[2].toStdString();
    // "U": US$ 2, ZWG 8, US$ salary 20, ZWG salary 300, converted 500, combined 520.
    EXPECT_TRUE(l[3].startsWith(QLatin1String("\"001\",\"Farm\",\"2\",\"Rudo Moyo\",\"T2\",\"2.00\",\"8.00\",\"20.00\",\"300.00\",\"500.00\",\"520.00\"")))
        << l[3].toStdString();
    EXPECT_EQ(l[3].count(QLatin1Char(',')), 55);
}

// The argument true asks for the order by tax number. It is taken from the master rows: employee 1
// is changed from T1 to Z9 after his working was written, so he now comes after employee 2 with
// T2. With false the order is by employee number again.
TEST_F(PayeCalcFile, TaxNumberOrderFromTheEmployeesRecords)
{
    working(QStringLiteral("ABC"), "    1", "Z");
    working(QStringLiteral("ABC"), "    2", "Z");
    exec(QStringLiteral("update qvmaster set m1tinno = 'Z9' where m1comp = 'ABC' and m1number = '    1'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(preppayeexcel(true)) << dialogs->texts().join('|').toStdString();
    QStringList l = lines(vars().outfilepath);
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[2].startsWith(QLatin1String("\"001\",\"Farm\",\"2\","))) << l[2].toStdString();
    EXPECT_TRUE(l[3].contains(QLatin1String("\"Z9\""))) << l[3].toStdString();
    // The first run has changed this name by adding the kind, so the plain one is set again.
    vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
    ASSERT_TRUE(preppayeexcel(false));
    l = lines(vars().outfilepath);
    EXPECT_TRUE(l[2].startsWith(QLatin1String("\"001\",\"Farm\",\"1\","))) << l[2].toStdString();
}

// Goes through the remaining kinds and the two refusals one after the other, each time changing
// the marks or the period's currency in place. After a refusal the function returns false and
// gives its reason in a dialog.
TEST_F(PayeCalcFile, UsdPeriodZwgOnlyAndRefusals)
{
    working(QStringLiteral("ABC"), "    1", "A");
    ctx().periodcurrency[3] = QStringLiteral("A");
    ASSERT_TRUE(preppayeexcel()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(vars().outfilepath, out.filePath(QStringLiteral("ABC PAYE Calc US$.csv")));
    QStringList l = lines(vars().outfilepath);
    ASSERT_EQ(l.size(), 3);
    // With mark "A" the general amounts are the US$ ones: the PAYE of 10.00 and the salary of
    // 500.00 go to the US$ columns, and the remaining amounts are written as "000".
    EXPECT_TRUE(l[2].startsWith(QLatin1String("\"001\",\"Farm\",\"1\",\"Rudo Moyo\",\"T1\",\"10.00\",\"000\",\"500.00\",\"000\",\"000\",\"000\"")))
        << l[2].toStdString();
    // Every working "Z": " ZWG".
    exec(QStringLiteral("update qvpaye set p2zimorusd = 'Z' where p2comp = 'ABC'"));
    dm().ibquorin.commit();
    // The period's currency is changed along with the marks, so the two agree on ZWG.
    ctx().periodcurrency[3] = QStringLiteral("N");
    vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
    ASSERT_TRUE(preppayeexcel());
    EXPECT_EQ(vars().outfilepath, out.filePath(QStringLiteral("ABC PAYE Calc ZWG.csv")));
    // A mark of none of the three: the message names it, and no file.
    exec(QStringLiteral("update qvpaye set p2zimorusd = 'Q' where p2comp = 'ABC'"));
    dm().ibquorin.commit();
    vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
    EXPECT_FALSE(preppayeexcel());
    // The mark appears in quotes in the message, just as payeFileKind returns it in its error.
    EXPECT_TRUE(dialogs->texts().join('|').contains(QLatin1String("\"Q\""))) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("ABC PAYE Calc Both.csv"))));
    // No workings: a message, no file.
    exec(QStringLiteral("delete from qvpaye where p2comp = 'ABC'"));
    dm().ibquorin.commit();
    // With no workings left there is no mark from which to derive a kind, so the run ends with the
    // message before a file is begun.
    EXPECT_FALSE(preppayeexcel());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("There are no PAYE workings for this period "))) << dialogs->texts().join('|').toStdString();
}

} // namespace
