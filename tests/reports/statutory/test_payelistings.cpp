// The PAYE listings of report 1 and the figures of the PAYE, ZIMRA and NSSA returns: the AIDS-levy
// split, the advice's due month, the WCIF return's period texts, the NSSA advice's WCIF over its
// councils, the ZIMRA remittance advice totals, the PAYE calculation file's kind; report 1 run
// through the Common Reports over a company beside a second company with the same employee
// numbers and pay points and ten times the figures, for the rows no run makes (a PAYE row of
// amount 0, a working of an unknown mark). The listings over the run-made history:
// tests/app/reports/test_payrunpayelistings.cpp; the NSSA advice, the P9 claim forms, the cash in lieu of
// the last three periods and a range whose last period was paid in US$:
// tests/app/reports/test_payrunpayelistings2.cpp.
#include "reports/common/commonrun.h"
#include "reports/statutory/nssaadvice.h"
#include "reports/statutory/payefigures.h"
#include "reports/statutory/payelistings.h"
#include "reports/common/payereads.h"
#include "reports/statutory/payeworkrows.h"
#include "reports/statutory/wcifreturn.h"
#include "reports/statutory/payecalcfile.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "db/separateread.h"
#include "support/fixtures.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

long long cents(long double v) { return std::llround(double(v) * 100); }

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
        EXPECT_EQ(cents(s.excl + s.levy), cents(k.paye)) << k.paye;
    }
}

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
    EXPECT_EQ(dayOrdinal(11), QLatin1String("11th"));
}

TEST(PayeFigures, NssaWcifDueOverCouncils)
{
    EXPECT_EQ(cents(wcifDue({{1234.56L, 1.25L}})), 1543);
    // Each council's base at its own rate: 1000 at 1.25 % and 2000 at 2 %, not 3000 at either.
    EXPECT_EQ(cents(wcifDue({{1000, 1.25L}, {2000, 2}})), 1250 + 4000);
    EXPECT_EQ(cents(wcifDue({})), 0);
}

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
    one.add(adviceRow(1030, 0, 0, 0, 0, 0, 1, 1));
    EXPECT_EQ(cents(one.paid.excl), 100000);
    EXPECT_EQ(cents(one.paid.levy), 3000);
}

TEST(PayeFigures, ZimraAdviceRangeAndMissingRow)
{
    // A three-period range: PAYE and gross summed over the rows, the staff counts of the last.
    ZimraAdvice range(true, QStringLiteral("N"), QStringLiteral("N"));
    range.add(adviceRow(103, 0, 0, 0, 0, 1000, 5, 8));
    range.add(adviceRow(206, 0, 0, 0, 0, 2000, 6, 9));
    range.add(adviceRow(100.50, 0, 0, 0, 0, 3000, 7, 10));
    EXPECT_EQ(cents(range.paid.total), 40950);
    EXPECT_EQ(cents(range.paid.levy), 300 + 600 + 293);
    EXPECT_EQ(cents(range.gross), 600000 + 3000);
    EXPECT_EQ(range.staffText(true), QStringLiteral("Number of Staff      10"));
    EXPECT_EQ(range.staffText(false), QStringLiteral("Number of Staff      7"));
    // No company row: every figure and count is 0, nothing of another period.
    ZimraAdvice none(false, QStringLiteral("N"), QStringLiteral("N"));
    EXPECT_EQ(cents(none.paid.total) + cents(none.gross) + none.staff + none.payers, 0);
    EXPECT_EQ(none.staffText(true), QStringLiteral("Number of Staff      0"));
}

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
    EXPECT_TRUE(payeFileKind(QStringLiteral("E"), {QStringLiteral("Q")}).error.contains(QLatin1String("\"Q\"")));
}

// ---- report 1 through the Common Reports --------------------------------------------------------

class PayeReports : public qvtest::TwoCompanyReportTest {
protected:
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
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            // Hand rows: two companies in one file and a PAYE row of amount 0 (the pay update posts
            // none): no run makes them.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bpno, p1print) values (?, ?, ?, ?, 'Y')"),
                 {comp, ppt, QStringLiteral("Point ") + ppt, QStringLiteral("BP") + ppt});
        const std::tuple<const char*, const char*, const char*, double, double, double> emps[] = {
            {"    1", "001", "Tendai", 1150, 103, 2000}, {"    2", "001", "Rudo", 600, 0, 700}, {"    3", "002", "Farai", 300, 100.50, 900}};
        int seq = 0;
        for (const auto& [num, ppt, first, netsal, paye, gross] : emps) {
            const QString number = QString::fromLatin1(num);
            // Hand rows: two companies in one file and a PAYE row of amount 0 (the pay update posts
            // none): no run makes them.
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1grade, m1idno, m1tinno) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, 'G1', ?, ?)"),
                 {comp, number, QString::fromLatin1(ppt), QString::fromLatin1(first), QStringLiteral("63-%1").arg(number.trimmed()),
                  QStringLiteral("T%1").arg(number.trimmed())});
            // Hand rows: two companies in one file and a PAYE row of amount 0 (the pay update posts
            // none): no run makes them.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent, p5paye) values (?, ?, ?, 'Moyo', ?, 'N', 'Y', 0, 0, 'N', ?)"),
                 {comp, QString::fromLatin1(ppt), number, QString::fromLatin1(first), paye * k});
            // Hand rows: two companies in one file and a PAYE row of amount 0 (the pay update posts
            // none): no run makes them.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3paye, m3rtgspaye, m3aids, m3gross, m3ben, m3nontax) "
                                "values (?, ?, ?, ?, ?, ?, ?, 50, 20)"),
                 {comp, number, netsal * k, paye * k, paye * k, double(a341(paye * k)), gross * k});
            for (int p = 1; p <= 2; ++p) {
                // Hand rows: two companies in one file and a PAYE row of amount 0 (the pay update
                // posts none): no run makes them.
                exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1paye, t1aids, t1zwgadjust, "
                                    "t1usdadjust) values (?, ?, 2025, ?, ?, ?, ?, ?, 0)"),
                     {comp, number, p, netsal * k * p, paye * k * p, double(a341(paye * k * p)), 1.5 * k * p});
                // Hand rows: two companies in one file and a PAYE row of amount 0 (the pay update
                // posts none): no run makes them.
                exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, ?, 2025, ?, ?, "
                                    "100, ?)"),
                     {comp, number, p, ++seq, paye * k * p});
            }
        }
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString(), 25);
            // Hand rows: two companies in one file and a PAYE row of amount 0 (the pay update posts
            // none): no run makes them.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7gross, c7ben, c7payeamt, c7paye, "
                                "c7count) values (?, '999', 2025, ?, 'N', ?, ?, ?, 2, 3)"),
                 {comp, period, 3600 * k * period, 150 * k, 1030 * k * period});
        }
    }
    static long double a341(double v) { return aidsSplit(v).levy; }

    QString salaryBox = QStringLiteral("Yes");   // "Print Salary", "Terminated Only", ...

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
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Paye.pdf")));
        CommonRunBoxes boxes;
        boxes.boxes.cmball = all;
        boxes.boxes.cmbsalary = salaryBox;
        boxes.boxes.cmbnostra = QStringLiteral("ZWG");
        boxes.cmbppt = QStringLiteral("No");
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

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

    QStringList pdfLines(const QString& callmode, int from = 3, int to = 3, int reportno = 1)
    {
        const QString pdf = run(callmode, QStringLiteral("F"), from, to, QStringLiteral("No"), reportno);
        EXPECT_TRUE(QFile::exists(pdf)) << dialogs->texts().join('|').toStdString();
        const QStringList lines = qvtest::pdfLines(pdf);
        return lines;
    }
};

// A range with "Print Staff with No PAYE": employee 2's PAYE rows of amount 0 count, so he is
// listed. The pay update posts a PAYE row only when the PAYE is not 0, so these rows stay the
// fixture's (the range sums of the run-made history: app_payrunpayelistings; a range whose last
// period was paid in US$: app_payrunpayelistings2).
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
}


// The run's two large reads (the year's PAYE rows and the range's history summed), made on
// connections of their own while the walk goes on, give the lines the run's own reads give; so does
// a run whose separate reads fail (their connection cannot open): it reads on its own connection.
// Over PAYE rows of amount 0, which the pay update never posts (over the run-made history:
// app_payrunpayelistings, and with the last period paid in US$: app_payrunpayelistings2).
TEST_F(PayeReports, SeparateReadsGiveThePlainReadsLines)
{
    PayeReadSettings& settings = payereadsettings();
    const PayeReadCounts& counts = payereadcounts();
    auto cannotOpen = [] {
        ConnectionLogin l = ConnectionLogin::of(dm().ibquorin);
        l.path += QStringLiteral(".missing");
        return l;
    };
    struct Case {
        int from, to;
        const char* all;
    } cases[] = {{1, 2, "Yes"}, {1, 2, "No"}, {2, 2, "No"}, {1, 1, "Yes"}};
    for (const Case& k : cases) {
        const std::string what = std::to_string(k.from) + "-" + std::to_string(k.to) + " " + k.all;
        const PayeReadCounts before = counts;
        settings.separate = false;
        const QByteArray plain = sheet(QStringLiteral("P"), k.from, k.to, QLatin1String(k.all));
        EXPECT_EQ(counts.taken + counts.failed + counts.differed, before.taken + before.failed + before.differed) << what;
        ASSERT_TRUE(plain.contains("\"Company Totals\"")) << what << plain.toStdString();
        settings.separate = true;
        const QByteArray separate = sheet(QStringLiteral("P"), k.from, k.to, QLatin1String(k.all));
        EXPECT_EQ(counts.taken, before.taken + 2) << what;   // the PAYE rows and the sums
        EXPECT_EQ(separate.toStdString(), plain.toStdString()) << what;
        settings.login = cannotOpen;
        const QByteArray failing = sheet(QStringLiteral("P"), k.from, k.to, QLatin1String(k.all));
        settings.login = {};
        EXPECT_EQ(counts.failed, before.failed + 2) << what;
        EXPECT_EQ(counts.taken, before.taken + 2) << what;
        EXPECT_EQ(counts.differed, before.differed) << what;
        EXPECT_EQ(failing.toStdString(), plain.toStdString()) << what;
    }
    // The printed report likewise (but for the time it was run).
    auto printed = [&] {
        QStringList lines = pdfLines(QStringLiteral("P"), 1, 2);
        lines.removeIf([](const QString& l) { return l.contains(QLatin1String("Run on")); });
        return lines;
    };
    settings.separate = false;
    const QStringList plain = printed();
    ASSERT_TRUE(plain.join(QLatin1Char('\n')).contains(QLatin1String("Company Totals"))) << plain.join(QLatin1Char('\n')).toStdString();
    settings.separate = true;
    const int taken = counts.taken;
    EXPECT_EQ(printed(), plain);
    EXPECT_EQ(counts.taken, taken + 2);
    settings.login = cannotOpen;
    EXPECT_EQ(printed(), plain);
    settings.login = {};
    // The current report reads nothing of the kind.
    const PayeReadCounts before = counts;
    sheet(QStringLiteral("C"));
    EXPECT_EQ(counts.taken + counts.failed + counts.differed, before.taken + before.failed + before.differed);
}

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

// ---- the annual WCIF return -----------------------------------------------------------------------

class WcifReturn : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir out;
    WcifFigures figures;

    void SetUp() override
    {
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
        figures.amount = {120000.5L, 30000, 4500.25L};
        figures.workers = {10, 3, 7};
    }

    QString printed(int year, const QString& payday)
    {
        Context& c = ctx();
        c.viewyear = year;
        c.toperiod = 6;
        c.periodpayday[6] = payday;
        c.printmode = QStringLiteral("F");
        QFile::remove(out.filePath(QStringLiteral("ABC Wcif.pdf")));
        EXPECT_TRUE(printwcif(figures)) << dialogs->texts().join('|').toStdString();
        return qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    }
};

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
    for (const char* want : {"1. Whole Year 10 120,000.50", "3. Casuals 7 4,500.25", "Total Wages & Salaries 20 154,500.75",
                             "Workers Compensation Insurance Fund"})
        EXPECT_TRUE(t.contains(QLatin1String(want))) << want << "\n" << t.toStdString();
}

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
        c.c2comp = QStringLiteral("ABC");
        c.compheading = QStringLiteral("Abc Farming (Pvt) Ltd");
        c.versioncaption = QStringLiteral("Version 9");
        c.c2paydate = QStringLiteral("25/03/2025");
        c.viewyear = 2025;
        c.fromperiod = c.toperiod = 3;
        c.yearupdates = 2;
        c.periodcurrency[3] = QStringLiteral("E");
        vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            // The employees of a working of a mark no run writes (below), two companies in one file.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Farm')"), {comp});
            for (const char* num : {"    1", "    2"})
                // The employees of a working of a mark no run writes (below), two companies in one file.
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1tinno) values (?, ?, '001', 'Moyo', 'Rudo', ?)"),
                     {comp, QString::fromLatin1(num), QStringLiteral("T") + QString::fromLatin1(num).trimmed()});
        }
        dm().ibquorin.commit();
    }
    // A working of period 3: PAYE 10, US$ PAYE 2, ZWG PAYE 8, salary 500, US$ salary 20, ZWG salary 300.
    void working(const QString& comp, const char* number, const char* mark)
    {
        // A working of a mark pay generation never writes ("Q"): no run makes it.
        exec(QStringLiteral("insert into qvpaye (p2comp, p2number, p2taxyear, p2period, p2zimorusd, p2paye, p2nstpaye, p2zpaye, p2salary, p2nstsal, "
                            "p2rtgssal, p2pdaysleft) values (?, ?, 2025, 3, ?, 10, 2, 8, 500, 20, 300, 9)"),
             {comp, QString::fromLatin1(number), QString::fromLatin1(mark)});
        dm().ibquorin.commit();
    }
    QStringList lines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString() << dialogs->texts().join('|').toStdString();
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// A working marked with none of "Z", "U" and "A": the message names the mark, and no file. Pay
// generation marks each working with one of the three, so the mark is the fixture's (each mark's
// line of the generated period: app_payrunpayelistings).
TEST_F(PayeCalcFile, AMarkOfNoneOfTheThreeIsNamedAndNoFile)
{
    working(QStringLiteral("ABC"), "    1", "Q");
    vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
    EXPECT_FALSE(preppayeexcel());
    EXPECT_TRUE(dialogs->texts().join('|').contains(QLatin1String("\"Q\""))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("ABC PAYE Calc*")}, QDir::Files), QStringList()) << "no file";
}

} // namespace
