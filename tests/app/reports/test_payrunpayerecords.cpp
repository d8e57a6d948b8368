// The PAYE records of reports 1, 22, 154, 156, 157 and 158 over what the pay run stored (a year of
// three currency modes and two numbers that differ only by blanks further down). A company made by
// the take-on run for tax year 2024 (monthly, local currency only), one employee made through his
// own routine on a salary of 5,000,000 ZWG (its ZWL amount in January to March), January to March
// paid in ZWL and April in ZWG, each paid by pay generation and closed by the pay update: the
// records and the listing of a range of 2024 hold the ZWL periods' PAYE restated in ZWG (cents of
// the stored amount over 2498.7242) beside the ZWG period's as stored, by each period's own mark,
// whatever the mark of the period the session is in; run twice, the same.
#include "common/sharedvars.h"
#include "db/separateread.h"
#include "employees/financialdetails.h"
#include "reports/common/commonrun.h"
#include "reports/common/payereads.h"
#include "reports/common/payerecords.h"
#include "returns/zimra/zimrapayeimport.h"
#include "commonreportsheet.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kRecPaid = QStringLiteral("    1");
constexpr double kRecSalary = 5000000;

class RecZig2024 : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlChangeover2024([&] { createEmployee(kRecPaid, ppt); },
                          [&](double factor) { setSalary(kRecPaid, kRecSalary * factor, 0, QStringLiteral("m1pmethod = 'C'")); }, 1);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        ASSERT_EQ(zwlClosed, (std::vector<int>{1, 2, 3}));
    }

    // The PAYE (deduction 100) the pay update posted for the employee in `period`.
    static double recPosted(int period)
    {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = 2024 and "
                                  "y2period = ? and y2dedn = 100"),
                   {kRecPaid, period});
    }
    // A ZWL amount restated in ZWG as the reports restate it: over the fixed rate, to cents.
    static long long recZwg(double zwl) { return std::llround(zwl / kZwlPerZwg * 100); }
    // The levy a PAYE figure holds (its 3/103), in cents.
    static long long recLevy(long long paye) { return std::llround(double(paye) - double(paye) / 1.03); }

    // Report `reportno` over periods `from` to `to` of 2024 with the currency box `box`, printed;
    // false when the run fails.
    bool recRun(int reportno, int from, int to, const QString& box)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("F");
        c.viewyear = 2024;
        c.fromperiod = from;
        c.toperiod = to;
        CommonRunBoxes boxes;
        boxes.boxes.cmbnostra = box;
        boxes.boxes.cmbsalary = QStringLiteral("No");
        boxes.cmbppt = QStringLiteral("No");
        dialogs->clear();
        return runCommonReport(boxes);
    }
    // A figure of the employee's work row the run wrote, in cents.
    static long long recWork(const char* column) { return cents(money("qvpmaster", "p5", kRecPaid, column)); }

    // The spreadsheet of report 1 over periods `from` to `to` of 2024 with "Print Salary": its
    // lines from the column headings on.
    QTemporaryDir recOut;
    QStringList recSheet(int from, int to)
    {
        Context& c = ctx();
        c.reportno = 1;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2024;
        c.fromperiod = from;
        c.toperiod = to;
        CommonRunBoxes boxes;
        boxes.boxes.cmbnostra = QStringLiteral("ZWG");
        boxes.boxes.cmbsalary = QStringLiteral("Yes");
        boxes.cmbppt = QStringLiteral("No");
        QStringList lines = qvtest::commonReportSheet(recOut.path(), QStringLiteral("Paye"), boxes, dialogs);
        while (!lines.isEmpty() && !lines.first().startsWith(QLatin1String("\"Pay Point\"")))
            lines.removeFirst();
        return lines;
    }
    // A history figure of the employee's row of `period`.
    static double recTran(const char* column, int period)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                       .arg(QLatin1String(column)),
                   {kRecPaid, period});
    }
};

// Over each range of the year, with the session's current period unpaid (its mark reads as ZWL)
// and then generated in ZWG: the local PAYE of report 1's record (the work row's first total) is
// each ZWL period's PAYE restated and the ZWG period's as stored; with the "Both" box its levy and
// the PAYE less the levy beside it, the restated figures' own; run twice, the same; report 156's
// record of the local PAYE the same figures.
TEST_F(RecZig2024, ZwlPeriodsRestatedByTheirOwnMarks)
{
    if (HasFatalFailure())
        return;
    for (int p = 1; p <= 4; ++p)
        ASSERT_GT(recPosted(p), 0) << p;
    // The ZWL periods' PAYE is the ZWL amount: far above a ZWG period's.
    ASSERT_GT(recPosted(1), 100 * recPosted(4));
    struct Range {
        int from, to;
    };
    const Range ranges[] = {{1, 4}, {1, 3}, {3, 4}, {4, 4}};
    for (const bool generated : {false, true}) {
        SCOPED_TRACE(generated ? "current period generated in ZWG" : "current period not yet paid");
        if (generated) {
            startNextPeriod();
            ASSERT_FALSE(HasFatalFailure());
            generatePeriod();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(ctx().zigused, QStringLiteral("Y"));
        } else {
            // The session is in the period after April, which has no company-total row yet.
            ASSERT_EQ(ctx().c2period, 5);
            ASSERT_EQ(ctx().zigused, QStringLiteral("N"));
        }
        for (const Range& r : ranges) {
            SCOPED_TRACE(QStringLiteral("periods %1 to %2").arg(r.from).arg(r.to).toStdString());
            long long local = 0, levy = 0;
            for (int p = r.from; p <= r.to; ++p) {
                const bool zwl = p <= 3;
                const long long paye = zwl ? recZwg(recPosted(p)) : cents(recPosted(p));
                local += paye;
                levy += recLevy(paye);
            }
            ASSERT_TRUE(recRun(1, r.from, r.to, QStringLiteral("ZWG"))) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(recWork("p6btotal1"), local);
            EXPECT_EQ(recWork("p6btotal2"), 0) << "no US$ PAYE";
            ASSERT_TRUE(recRun(1, r.from, r.to, QStringLiteral("Both"))) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(recWork("p6btotal1"), local);
            EXPECT_EQ(recWork("p6total1"), levy);
            EXPECT_EQ(recWork("p6total2"), local - levy);
            ASSERT_TRUE(recRun(1, r.from, r.to, QStringLiteral("Both")));
            EXPECT_EQ(recWork("p6btotal1"), local) << "run twice";
            EXPECT_EQ(recWork("p6total1"), levy) << "run twice";
            // Report 156 (the local PAYE with its adjustments, none here): PAYE less the levy, the
            // levy, the PAYE, and the totals with the adjustments.
            ASSERT_TRUE(recRun(156, r.from, r.to, QString())) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(recWork("p6btotal1"), local - levy) << "156";
            EXPECT_EQ(recWork("p6btotal2"), levy) << "156";
            EXPECT_EQ(recWork("p6total1"), local) << "156";
            EXPECT_EQ(recWork("p5amt4"), local) << "156 total";
        }
    }
}

// Report 1's listing over each range of the year: the employee's line and the company totals carry
// each ZWL period's PAYE, levy, PAYE less the levy and net salary restated in ZWG beside the ZWG
// period's as stored, never the ZWL figures added to the ZWG ones; run twice, the same file.
TEST_F(RecZig2024, RangeListingPrintsTheZwlPeriodsRestated)
{
    if (HasFatalFailure())
        return;
    // The levy listed apart, as Company Flags saves it.
    exec(QStringLiteral("update qvcompany set c2sepaids = 'Y' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    struct Range {
        int from, to;
    };
    for (const Range& r : {Range{1, 4}, Range{3, 4}, Range{1, 3}, Range{2, 3}}) {
        SCOPED_TRACE(QStringLiteral("periods %1 to %2").arg(r.from).arg(r.to).toStdString());
        long long paye = 0, aids = 0, netsal = 0;
        for (int p = r.from; p <= r.to; ++p) {
            const auto inZwg = [&](const char* column) { return p <= 3 ? recZwg(recTran(column, p)) : cents(recTran(column, p)); };
            paye += inZwg("t1paye");
            aids += inZwg("t1aids");
            netsal += inZwg("t1netsal");
        }
        ASSERT_GT(paye, 0);
        const auto cell = [](long long v) { return QString::number(double(v) / 100, 'f', 2); };
        const QStringList lines = recSheet(r.from, r.to);
        ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
        // Adjustment, PAYE, PAYE with the adjustment, the levy, PAYE less the levy, net salary.
        const QString figures = QStringLiteral("\"0.00\",\"%1\",\"%1\",\"%2\",\"%3\",\"%4\"")
                                    .arg(cell(paye), cell(aids), cell(paye - aids), cell(netsal));
        EXPECT_TRUE(lines[1].endsWith(figures)) << figures.toStdString() << "\n" << lines[1].toStdString();
        EXPECT_TRUE(lines[2].startsWith(QLatin1String("\"Company Totals\",\"1\""))) << lines[2].toStdString();
        EXPECT_TRUE(lines[2].endsWith(figures)) << figures.toStdString() << "\n" << lines[2].toStdString();
        EXPECT_EQ(recSheet(r.from, r.to), lines);
    }
}

// ---- a year of three currency modes ------------------------------------------------------------

// The PAYE records of reports 1, 22, 154, 156, 157 and 158 over what the pay run stored: a company
// made by the take-on run for tax year 2025 paying in local currency only in period 1, US$ only in
// period 2 and both currencies in period 3 (cross rate 20) and the generated period 4 (cross rate
// 25); one employee paying PAYE and one too poorly paid for it, both made through their own
// routine; the PAYE adjustments saved through Financial Details (0.50 US$ in period 2, 10.30 ZWG
// and 0.20 US$ in period 3, 1.00 ZWG and 0.20 US$ in period 4) and posted by the pay update. Each
// record's figures are the stored year-to-date lines of the range by each period's own currency
// mode (or the month-to-date record of the current period); a second company's rows under the same
// numbers never count.
const QString kRecLow = QStringLiteral("    2");

// The 2024 changeover company at a salary of ZWG 3,000 (ZWL 7.5 million), whose ZWL PAYE ZIMRA's
// return file can carry.
class RecZimra2024 : public RecZig2024 {
protected:
    void SetUp() override
    {
        qvtest::PayRunCompany<>::SetUp();
        zwlChangeover2024([&] { createEmployee(kRecPaid, ppt); },
                          [&](double factor) { setSalary(kRecPaid, 3000 * factor, 0, QStringLiteral("m1pmethod = 'C'")); }, 1);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(zwlClosed, (std::vector<int>{1, 2, 3}));
    }
};

// Reports 154 and 158 over the 2024 range: ZIMRA's figures of each month (the ZWL months in ZWL,
// as ZIMRA holds them) against ours, both restated in ZWG in the ZWL months, so that the range's
// totals add ZWG to ZWG and a month where ZIMRA holds what we paid shows no difference.
TEST_F(RecZimra2024, ZimraComparisonAndSplitRestateTheZwlMonths)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = root.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    zimra::TinImportOptions tins;
    tins.comp = QStringLiteral("ABC");
    tins.path = write(QStringLiteral("tins.csv"), "Pay Point,Number,TIN\r\n" + ppt.trimmed().toLatin1() + ",1,100000001\r\n");
    tins.withNames = false;
    const zimra::PayeImportResult t = zimra::importTins(dm().ibquorin, tins);
    ASSERT_TRUE(t.ok) << t.failure.toStdString();
    // ZIMRA holds for each month what we paid (PAYE with its levy), in the month's own currency.
    QByteArray rows = "TIN,Name,Year,Month,PAYE US$,PAYE ZWG,AIDS US$,AIDS ZWG\r\n";
    long long ours = 0;
    for (int p = 1; p <= 4; ++p) {
        const double paid = recTran("t1paye", p);
        ASSERT_GT(paid, 0) << p;
        ours += p <= 3 ? recZwg(paid) : cents(paid);
        rows += QStringLiteral("100000001,Moyo,2024,%1,0,%2,0,0\r\n")
                    .arg(QLocale(QLocale::English).monthName(c.periodcalmonth[size_t(p)]))
                    .arg(QString::number(paid, 'f', 2))
                    .toLatin1();
    }
    zimra::ZimraTaxImportOptions o;
    o.comp = QStringLiteral("ABC");
    o.path = write(QStringLiteral("zimra.csv"), rows);
    const zimra::PayeImportResult r = zimra::importZimraTax(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString() << r.refused.join('|').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const auto record = [&](int reportno) {
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2024;
        c.fromperiod = 1;
        c.toperiod = 4;
        c.m1number = kRecPaid;
        CommonRun& run = commonrun();
        run.rangebox = QStringLiteral("Yes");
        run.allflag = QStringLiteral("N");
        clearaccumulators();
        c.willprint = QStringLiteral("R");
        b16checkrec();
    };
    const auto at = [](int k) { return std::llround(double(commonrun().rowamt[size_t(k)]) * 100); };
    for (int reportno : {154, 158}) {
        SCOPED_TRACE(reportno);
        record(reportno);
        EXPECT_EQ(c.willprint, QStringLiteral("Y"));
        // Our local PAYE of the range and ZIMRA's, each the ZWL months restated beside the ZWG one.
        EXPECT_EQ(at(5), ours) << "our local PAYE";
        EXPECT_EQ(at(14), ours) << "ZIMRA's local figures";
        EXPECT_EQ(at(reportno == 154 ? 6 : 9), 0) << "no difference where ZIMRA holds what we paid";
    }
}

class RecModes : public qvtest::PayRunCompany<> {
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
        createEmployee(kRecPaid, ppt, QStringLiteral("Tendai"));
        createEmployee(kRecLow, ppt, QStringLiteral("Rudo"));
        recPay(30000, 0, 600, 0);
        payHistory(3, {QStringLiteral("25"), QStringLiteral("20")}, [this](int closed) {
            if (closed == 1) {
                setCurrencyMode(QStringLiteral("A"));
                if (HasFatalFailure())
                    return;
                recPay(1200, 0, 24, 0);
                recAdjust(0, 0.50);
            } else if (closed == 2) {
                setCurrencyMode(QStringLiteral("E"));
                if (HasFatalFailure())
                    return;
                recPay(30000, 400, 600, 0);
                recAdjust(10.30, 0.20);
            } else {
                recAdjust(1.00, 0.20);
            }
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(openPeriod, 4);
        recOtherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (int p = 1; p <= 4; ++p)
            ASSERT_EQ(ctx().periodcurrency[size_t(p)], QString(QLatin1Char("NAEE"[p - 1]))) << p;
    }
    // The salaries as the employee screen saves them.
    static void recPay(double paid, double paidUsd, double low, double lowUsd)
    {
        setSalary(kRecPaid, paid, paidUsd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        setSalary(kRecLow, low, lowUsd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }
    // The paying employee's PAYE adjustments of the period, as Financial Details saves them.
    void recAdjust(double zwg, double usd)
    {
        dm().ibquorin.commit();
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), kRecPaid, r));
        r.zwgadjust = zwg;
        r.usdadjust = usd;
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), kRecPaid, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Two companies in one file: the take-on gives each company a database file of its own, so a
    // second company "XYZ" holding this company's year-to-date lines, history and month-to-date
    // records under the same numbers, each amount seven times this company's, is written by hand.
    static void recOtherCompany()
    {
        const struct {
            const char* table;
            QStringList sevenfold;
        } copies[] = {{"QVYTDDEDN", {QStringLiteral("Y2AMT")}},
                      {"QVTRAN", {QStringLiteral("T1PAYE"), QStringLiteral("T1NSTPAYE"), QStringLiteral("T1RTPAYE"), QStringLiteral("T1ZWGADJUST"),
                                  QStringLiteral("T1USDADJUST")}},
                      {"QVMTD", {QStringLiteral("M3PAYE"), QStringLiteral("M3NSTPAYE"), QStringLiteral("M3RTGSPAYE"), QStringLiteral("M3NETSAL"),
                                 QStringLiteral("M3NSTSAL"), QStringLiteral("M3ZWGADJUST"), QStringLiteral("M3USDADJUST")}}};
        // The second company's rows, by hand: two companies in one file.
        for (const auto& k : copies)
            copyToSecondCompany(k.table, k.sevenfold, 7);
    }

    // The stored year-to-date lines of deductions `codes` of the employee over periods `from` to
    // `to`: period, code, amount.
    struct RecLine {
        int period, code;
        double amount;
    };
    static std::vector<RecLine> recLines(const QString& number, const QString& codes, int from, int to)
    {
        std::vector<RecLine> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2period, y2dedn, y2amt from qvytddedn where y2comp = 'ABC' and y2number = ? and "
                                                        "y2year = 2025 and y2period between ? and ? and y2dedn in (%1) order by y2period, y2seq")
                                             .arg(codes),
                                         {number, from, to});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()});
        return out;
    }
    // The sum of `expr` of the employee's history rows of the periods paid in `modes`.
    static double recHistory(const QString& expr, const QString& modes, int from = 1, int to = 3, const QString& number = kRecPaid)
    {
        double sum = 0;
        for (int p = from; p <= to; ++p)
            if (modes.contains(ctx().periodcurrency[size_t(p)]))
                sum += num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and "
                                          "t1period = ?")
                               .arg(expr),
                           {number, p});
        return sum;
    }
    static double recRate(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = ?"), {period});
    }
    static long long recCents(double v) { return std::llround(v * 100); }
    static long long recLevyOf(double paye) { return std::llround((paye - paye / 1.03) * 100); }

    // Report `reportno` of `callmode` over periods `from` to `to` with the currency box `box` and
    // the "all" box, printed; false when the run fails.
    bool recReport(int reportno, const char* callmode, int from, int to, const char* box, bool all = false)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QLatin1String(callmode);
        c.printmode = QStringLiteral("F");
        c.viewyear = 2025;
        c.fromperiod = from;
        c.toperiod = to;
        CommonRunBoxes boxes;
        boxes.boxes.cmbnostra = QLatin1String(box);
        boxes.boxes.cmbsalary = QStringLiteral("No");
        boxes.boxes.cmball = all ? QStringLiteral("Yes") : QStringLiteral("No");
        boxes.cmbppt = QStringLiteral("No");
        dialogs->clear();
        return runCommonReport(boxes);
    }
    // The run's work row of the employee: its record's figure k (the report row's rowamt k), in
    // cents, and whether the record selected him.
    static long long recRow(const QString& number, int k)
    {
        static const char* const columns[] = {nullptr,   "p6btotal1", "p6btotal2", "p6total1", "p6total2", "p5amt1", "p5amt2",
                                              "p5amt3",  "p5amt4",    "p5amt5",    "p5amt8",   "p5amt9",   "p5amt10"};
        return cents(num(QStringLiteral("select coalesce(%1, 0) from qvpmaster where p5comp = 'ABC' and p5number = ?").arg(QLatin1String(columns[k])),
                         {number}));
    }
    static bool recSelected(const QString& number)
    {
        return text("qvpmaster", "p5", number, "p5fmedaid") == QLatin1String("Y");
    }
    static void recExpect(const QString& number, const std::vector<std::pair<int, long long>>& want, const char* what)
    {
        for (const auto& [k, v] : want)
            EXPECT_EQ(recRow(number, k), v) << what << " rowamt" << k;
    }

    // The record of `number` for report `r` of `callmode`, worked by the record routine itself in
    // the run's state (the currency box, the "all" box), for the reports whose work row keeps
    // other figures.
    void recRecord(int r, const char* callmode, const QString& number, int from, int to, bool all = false, const char* box = "")
    {
        Context& c = ctx();
        c.reportno = r;
        c.callmode = QLatin1String(callmode);
        c.viewyear = 2025;
        c.fromperiod = from;
        c.toperiod = to;
        c.m1number = number;
        CommonRun& run = commonrun();
        run.boxes.boxes.cmbnostra = QLatin1String(box);
        run.allflag = all ? QStringLiteral("Y") : QStringLiteral("N");
        clearaccumulators();
        c.willprint = QStringLiteral("R");
        b16checkrec();
    }
    static long long recAt(int k) { return std::llround(double(commonrun().rowamt[size_t(k)]) * 100); }
    static void recExpectAt(const std::vector<std::pair<int, long long>>& want, const char* what)
    {
        for (const auto& [k, v] : want)
            EXPECT_EQ(recAt(k), v) << what << " rowamt" << k;
    }
};

// Reports 1 and 22 over the closed periods by the currency box: the record's local
// PAYE is deduction 100 of the periods with local pay, its US$ PAYE the US$-only period's and
// deduction 111; with "Both" each with its levy (3/103 of each line) and the PAYE less the levy,
// with "ZWG" the local PAYE also in US$ at each period's rate beside the US$ PAYE. The local and
// US$ PAYE are the history's, period by period; run twice, the same row.
TEST_F(RecModes, RangeRecordByCurrencyBox)
{
    if (HasFatalFailure())
        return;
    long long local = 0, usd = 0, levyLocal = 0, levyUsd = 0, converted = 0;
    for (const RecLine& l : recLines(kRecPaid, QStringLiteral("100, 111"), 1, 3)) {
        if (ctx().periodcurrency[size_t(l.period)] == QLatin1String("A") || l.code == 111) {
            usd += recCents(l.amount);
            levyUsd += recLevyOf(l.amount);
        } else {
            local += recCents(l.amount);
            levyLocal += recLevyOf(l.amount);
            converted += std::llround(l.amount / recRate(l.period) * 100);
        }
    }
    ASSERT_GT(usd, 0);
    ASSERT_GT(local, 0);
    EXPECT_EQ(local, recCents(recHistory(QStringLiteral("t1paye"), QStringLiteral("N")) + recHistory(QStringLiteral("t1rtpaye"), QStringLiteral("E"))));
    EXPECT_EQ(usd, recCents(recHistory(QStringLiteral("t1paye"), QStringLiteral("A")) + recHistory(QStringLiteral("t1nstpaye"), QStringLiteral("E"))));
    for (int twice = 0; twice < 2; ++twice) {
        ASSERT_TRUE(recReport(1, "P", 1, 3, "Both")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(recSelected(kRecPaid));
        recExpect(kRecPaid, {{1, local}, {2, usd}, {3, levyLocal}, {4, local - levyLocal}, {7, levyUsd}, {10, usd - levyUsd}}, "report 1, Both");
        ASSERT_TRUE(recReport(1, "P", 1, 3, "ZWG")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(recSelected(kRecPaid));
        recExpect(kRecPaid, {{1, local}, {2, usd}, {3, converted}, {4, converted + usd}}, "report 1, ZWG");
        // Report 22 (the remittance advice, whose screen offers no currency box) with the box.
        recRecord(22, "P", kRecPaid, 1, 3, false, "ZWG");
        EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
        recExpectAt({{1, local}, {2, usd}, {3, converted}, {4, converted + usd}}, "report 22, ZWG");
    }
    // The employee without PAYE has no record.
    EXPECT_FALSE(recSelected(kRecLow));
}

// Reports 1 and 22 of the generated period (both currencies, cross rate 25) by the currency box: the
// month-to-date local and US$ PAYE and both net salaries, with "ZWG" the US$ PAYE in ZWG beside
// and the whole in ZWG, with "US$" the local PAYE in US$ and the whole in US$, with "Both" each
// PAYE's levy and the PAYE less it.
TEST_F(RecModes, CurrentRecordByCurrencyBox)
{
    if (HasFatalFailure())
        return;
    const auto mtd = [](const char* column) { return money("qvmtd", "m3", kRecPaid, column); };
    const double local = mtd("m3rtgspaye"), usd = mtd("m3nstpaye"), rate = recRate(4);
    ASSERT_GT(recCents(local), 0);
    ASSERT_GT(recCents(usd), 0);
    ASSERT_EQ(recCents(rate), 2500);
    const std::vector<std::pair<int, long long>> common{
        {1, recCents(local)}, {2, recCents(usd)}, {5, recCents(mtd("m3netsal"))}, {6, recCents(mtd("m3nstsal"))}};
    const long long inZwg = std::llround(usd * rate * 100), inUsd = std::llround(local / rate * 100);
    const struct {
        const char* box;
        std::vector<std::pair<int, long long>> want;
    } cases[] = {
        {"ZWG", {{3, inZwg}, {4, recCents(local) + inZwg}}},
        {"US$", {{3, inUsd}, {4, recCents(usd) + inUsd}}},
        {"Both", {{3, recLevyOf(local)}, {4, recCents(local) - recLevyOf(local)}, {7, recLevyOf(usd)}, {10, recCents(usd) - recLevyOf(usd)}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.box);
        ASSERT_TRUE(recReport(1, "C", 4, 4, k.box)) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(recSelected(kRecPaid));
        recExpect(kRecPaid, common, k.box);
        recExpect(kRecPaid, k.want, k.box);
        recRecord(22, "C", kRecPaid, 4, 4, false, k.box);
        EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
        recExpectAt(common, k.box);
        recExpectAt(k.want, k.box);
    }
}

// The employee without PAYE: over the current period selected only with the "all" box, his PAYE
// figures 0 beside his net salary; over the closed periods never, as the pay update posts no PAYE line of 0 for him;
// a PAYE line of 0 counts only with the "all" box.
TEST_F(RecModes, StaffWithoutPayeOnlyWhenAsked)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(recCents(money("qvmtd", "m3", kRecLow, "m3paye")), 0);
    ASSERT_TRUE(recLines(kRecLow, QStringLiteral("100, 111"), 1, 3).empty());
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all" : "PAYE payers");
        recRecord(22, "C", kRecLow, 4, 4, all, "Both");
        EXPECT_EQ(ctx().willprint == QLatin1String("Y"), all);
        for (const int k : {1, 2, 3, 4, 7, 10})
            EXPECT_EQ(recAt(k), 0) << k;
        // His net salary beside, as the month-to-date record holds it.
        EXPECT_EQ(recAt(5), recCents(money("qvmtd", "m3", kRecLow, "m3netsal")));
        EXPECT_GT(recAt(5), 0);
        recRecord(1, "P", kRecLow, 1, 3, all);
        EXPECT_NE(ctx().willprint, QStringLiteral("Y"));
    }
    // A PAYE line of 0, by hand: the pay update posts deduction 100 only when it is not 0, so no
    // run of this program writes one; the every-employee listing still reads such a line.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('ABC', ?, 2025, 1, 90, 100, 0)"),
         {kRecLow});
    dm().ibquorin.commit();
    commonrun().payeytd.reset();
    recRecord(1, "P", kRecLow, 1, 3, false);
    EXPECT_NE(ctx().willprint, QStringLiteral("Y"));
    commonrun().payeytd.reset();
    recRecord(1, "P", kRecLow, 1, 3, true);
    EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(recAt(k), 0) << k;
}

// Report 157 over the closed periods: the US$-only period's PAYE and adjustment and the US$
// lines (deductions 111 and 132) of the period of both currencies, each with its levy; report 156
// and 157 of the generated period (both currencies) each currency's month-to-date PAYE and
// adjustment; in a company paid in local currency only, 157 selects nobody and 156 takes the
// whole PAYE.
TEST_F(RecModes, PayeAdjustmentsOfReports156And157)
{
    if (HasFatalFailure())
        return;
    long long paye = 0, payeLevy = 0, adjust = 0, adjustLevy = 0;
    for (const RecLine& l : recLines(kRecPaid, QStringLiteral("100, 111, 131, 132"), 1, 3)) {
        const bool own = ctx().periodcurrency[size_t(l.period)] == QLatin1String("A");
        if ((l.code == 100 || l.code == 111) && (own || l.code == 111)) {
            paye += recCents(l.amount);
            payeLevy += recLevyOf(l.amount);
        } else if ((l.code == 131 || l.code == 132) && (own || l.code == 132)) {
            adjust += recCents(l.amount);
            adjustLevy += recLevyOf(l.amount);
        }
    }
    EXPECT_EQ(paye, recCents(recHistory(QStringLiteral("t1paye"), QStringLiteral("A")) + recHistory(QStringLiteral("t1nstpaye"), QStringLiteral("E"))));
    EXPECT_EQ(adjust, 70) << "0.50 and 0.20 US$";
    EXPECT_EQ(adjust, recCents(recHistory(QStringLiteral("t1usdadjust"), QStringLiteral("AE"))));
    const auto adjustments = [&](long long p, long long pl, long long a, long long al) {
        return std::vector<std::pair<int, long long>>{{1, p - pl}, {2, pl}, {3, p}, {4, a - al}, {5, al}, {6, a}, {9, p - pl + a - al}, {7, pl + al}, {8, p + a}};
    };
    ASSERT_TRUE(recReport(157, "P", 1, 3, "")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(recSelected(kRecPaid));
    recExpect(kRecPaid, adjustments(paye, payeLevy, adjust, adjustLevy), "157 over the closed periods");
    const auto mtd = [](const char* column) { return money("qvmtd", "m3", kRecPaid, column); };
    const struct {
        int reportno;
        const char *payeColumn, *adjustColumn;
        long long adjust;
    } current[] = {{156, "m3rtgspaye", "m3zwgadjust", 100}, {157, "m3nstpaye", "m3usdadjust", 20}};
    for (const auto& k : current) {
        SCOPED_TRACE(k.reportno);
        const double p = mtd(k.payeColumn), a = mtd(k.adjustColumn);
        ASSERT_GT(recCents(p), 0);
        EXPECT_EQ(recCents(a), k.adjust);
        ASSERT_TRUE(recReport(k.reportno, "C", 4, 4, "")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(recSelected(kRecPaid));
        recExpect(kRecPaid, adjustments(recCents(p), recLevyOf(p), recCents(a), recLevyOf(a)), "current");
    }
    // The company paid in local currency only from the generated period, as Currency Flags saves
    // it, the period generated again.
    setCurrencyMode(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    recPay(30000, 0, 600, 0);
    dialogs->setDefaultAnswer(Answer::Yes);
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    const double whole = mtd("m3paye"), zwg = mtd("m3zwgadjust");
    ASSERT_GT(recCents(whole), 0);
    recRecord(157, "C", kRecPaid, 4, 4);
    EXPECT_NE(ctx().willprint, QStringLiteral("Y"));
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(recAt(k), 0) << k;
    recRecord(156, "C", kRecPaid, 4, 4);
    EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
    const std::vector<std::pair<int, long long>> want = adjustments(recCents(whole), recLevyOf(whole), recCents(zwg), recLevyOf(zwg));
    for (const auto& [k, v] : want)
        EXPECT_EQ(recAt(k), v) << "156 local company rowamt" << k;
}

// The PAYE lines read on a connection of their own as report 1's run starts stand only for the
// company, year, range and "every employee" switch they were read for: with any of them changed
// before the walk asks for them, they are dropped and the lines read again on the run's
// connection; a read that cannot open its connection leaves them to the run's own read.
TEST_F(RecModes, SeparateReadOfAnotherRangeCompanyOrSwitchIsReadAgain)
{
    if (HasFatalFailure())
        return;
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool all;
    };
    const Change changes[] = {{"nothing", [] {}, false},
                              {"first period", [] { ctx().fromperiod = 2; }, false},
                              {"last period", [] { ctx().toperiod = 1; }, false},
                              {"company", [] { ctx().c2comp = QStringLiteral("XYZ"); }, false},
                              {"year", [] { ctx().viewyear = 2024; }, false},
                              {"every employee", [] {}, true}};
    struct Seen {
        std::array<long double, 23> paid, low;
        bool paidSelected, lowSelected;
        bool operator==(const Seen&) const = default;
    };
    // The rows of the PAYE line of 0 the every-employee switch reads, by hand: no run writes a
    // PAYE line of 0 (the pay update posts deduction 100 only when it is not 0).
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('ABC', ?, 2025, 1, 90, 100, 0)"),
         {kRecLow});
    dm().ibquorin.commit();
    const auto startRun = [] {
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.viewyear = 2025;
        c.fromperiod = 1;
        c.toperiod = 3;
        c.reportno = 1;
        c.callmode = QStringLiteral("P");
        commonrun().allflag = QStringLiteral("N");
        commonrun().boxes.boxes.cmbnostra = QStringLiteral("Both");
    };
    // Each employee's record, the lines read afresh; the state a change made is kept.
    const auto records = [&](bool all) {
        Seen s{};
        commonrun().payeytd.reset();
        const auto one = [&](const QString& number, std::array<long double, 23>& out, bool& selected) {
            Context& c = ctx();
            c.m1number = number;
            commonrun().allflag = all ? QStringLiteral("Y") : QStringLiteral("N");
            clearaccumulators();
            c.willprint = QStringLiteral("R");
            b16checkrec();
            out = commonrun().rowamt;
            selected = c.willprint == QLatin1String("Y");
        };
        one(kRecPaid, s.paid, s.paidSelected);
        one(kRecLow, s.low, s.lowSelected);
        return s;
    };
    PayeReadSettings& settings = payereadsettings();
    const PayeReadCounts& counts = payereadcounts();
    settings.separate = false;
    startRun();
    const Seen unchanged = records(false);
    EXPECT_TRUE(unchanged.paidSelected);
    for (const Change& k : changes) {
        SCOPED_TRACE(k.what);
        settings.separate = false;
        startRun();
        k.apply();
        const Seen plain = records(k.all);
        // Each change makes other figures or another selection than the run's start would.
        EXPECT_EQ(plain == unchanged, std::string(k.what) == "nothing");
        settings.separate = true;
        startRun();
        const PayeReadCounts before = counts;
        startpayereads();
        k.apply();
        const Seen got = records(k.all);
        droppayereads();
        EXPECT_TRUE(got == plain);
        const bool same = std::string(k.what) == "nothing";
        EXPECT_EQ(counts.taken, before.taken + (same ? 1 : 0));
        EXPECT_EQ(counts.differed, before.differed + (same ? 0 : 1));
    }
    settings.login = [] {
        ConnectionLogin l = ConnectionLogin::of(dm().ibquorin);
        l.path += QStringLiteral(".missing");
        return l;
    };
    startRun();
    const PayeReadCounts before = counts;
    startpayereads();
    EXPECT_TRUE(records(false) == unchanged);
    droppayereads();
    EXPECT_EQ(counts.failed, before.failed + 1);
    settings.login = {};
    settings.separate = true;
    ctx().c2comp = QStringLiteral("ABC");
}

// Reports 154 and 158 over the closed periods, ZIMRA's figures imported from ZIMRA's file for
// the months of two of them: ZIMRA's PAYE (with the levy) beside the employee's own of the history
// by each period's currency mode, the month without ZIMRA's figures left out of 154 and marked;
// then with the third month imported, no mark; 158 splits the months with the adjustments and
// the differences of the totals.
TEST_F(RecModes, ZimraComparisonLeavesOutTheMonthsZimraDidNotSend)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = root.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    zimra::TinImportOptions tins;
    tins.comp = QStringLiteral("ABC");
    tins.path = write(QStringLiteral("tins.csv"), "Pay Point,Number,TIN\r\n" + ppt.trimmed().toLatin1() + ",1,100000001\r\n");
    tins.withNames = false;
    const zimra::PayeImportResult t = zimra::importTins(dm().ibquorin, tins);
    ASSERT_TRUE(t.ok) << t.failure.toStdString();
    ASSERT_EQ(t.written, 1);
    struct Month {
        int period;
        double usd, uaids, zwg, zaids;
    };
    const auto import = [&](const std::vector<Month>& months) {
        QByteArray rows = "TIN,Name,Year,Month,PAYE US$,PAYE ZWG,AIDS US$,AIDS ZWG\r\n";
        for (const Month& m : months)
            rows += QStringLiteral("100000001,Moyo,2025,%1,%2,%3,%4,%5\r\n")
                        .arg(QLocale(QLocale::English).monthName(c.periodcalmonth[size_t(m.period)]))
                        .arg(m.usd)
                        .arg(m.zwg)
                        .arg(m.uaids)
                        .arg(m.zaids)
                        .toLatin1();
        zimra::ZimraTaxImportOptions o;
        o.comp = QStringLiteral("ABC");
        o.path = write(QStringLiteral("zimra.csv"), rows);
        const zimra::PayeImportResult r = zimra::importZimraTax(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString() << r.refused.join('|').toStdString();
        ASSERT_TRUE(r.unknown.isEmpty()) << r.unknown.join('|').toStdString();
        dm().ibquorin.commit();
    };
    // The second company's ZIMRA figures of the US$-only month under the same number, by hand:
    // two companies in one file.
    exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd, z2zimuaids, z2zimzwg, z2zimzaids) "
                        "values ('XYZ', ?, 2025, ?, 900, 9, 900, 9)"),
         {kRecPaid, c.periodcalmonth[2]});
    dm().ibquorin.commit();
    // ZIMRA's figures of the local-only month and of the month of both currencies.
    std::vector<Month> sent{{1, 0, 0, 1000, 30}, {3, 100, 3, 500, 15}};
    import(sent);
    ASSERT_FALSE(HasFatalFailure());
    // Report 154's record by each sent month's mode: ZIMRA's figures against the history's.
    const auto expected154 = [&](const std::vector<Month>& months) {
        std::array<long long, 15> r{};
        const auto add = [&](int k, double v) { r[size_t(k)] += std::llround(v * 100); };
        for (const Month& m : months) {
            const QString mode = c.periodcurrency[size_t(m.period)];
            const double usd = m.usd + m.uaids, zwg = m.zwg + m.zaids, rate = recRate(m.period);
            const double paye = recHistory(QStringLiteral("t1paye"), mode, m.period, m.period),
                         nst = recHistory(QStringLiteral("t1nstpaye"), mode, m.period, m.period),
                         rt = recHistory(QStringLiteral("t1rtpaye"), mode, m.period, m.period);
            if (mode != QLatin1String("N"))
                add(13, usd);
            if (mode != QLatin1String("A"))
                add(14, zwg);
            if (mode == QLatin1String("A")) {
                add(4, usd - paye);
                add(3, paye);
            } else if (mode == QLatin1String("N")) {
                add(6, zwg - paye);
                add(5, paye);
            } else {
                const double z = std::round(zwg / rate * 100) / 100, own = std::round(rt / rate * 100) / 100;
                add(3, nst);
                add(4, usd - nst);
                add(5, rt);
                add(6, zwg - rt);
                add(7, z);
                add(8, own);
                add(9, z - own);
                add(10, z + usd);
                add(11, own + nst);
                add(12, z + usd - own - nst);
            }
        }
        return r;
    };
    const auto check154 = [&](const std::vector<Month>& months, const char* mark) {
        commonrun().rangebox = QStringLiteral("Yes");
        recRecord(154, "P", kRecPaid, 1, 3);
        EXPECT_EQ(c.willprint, QStringLiteral("Y"));
        const std::array<long long, 15> want = expected154(months);
        for (int k = 1; k <= 14; ++k)
            EXPECT_EQ(recAt(k), want[size_t(k)]) << "rowamt" << k;
        EXPECT_EQ(commonrun().zimramissing, QLatin1String(mark));
    };
    {
        SCOPED_TRACE("two months of three");
        check154(sent, "*");
    }
    ASSERT_GT(recHistory(QStringLiteral("t1paye"), QStringLiteral("A"), 2, 2), 0);
    const Month second{2, 51.5, 1.5, 0, 0};
    import({second});
    ASSERT_FALSE(HasFatalFailure());
    sent.push_back(second);
    {
        SCOPED_TRACE("all three months");
        check154(sent, "");
    }
    // Report 158: each currency's own PAYE and ZIMRA's totals of the range, the adjustments of the
    // range beside, and the differences of the totals.
    recRecord(158, "P", kRecPaid, 1, 3);
    EXPECT_EQ(c.willprint, QStringLiteral("Y"));
    double ownUsd = 0, ownZwg = 0, zimraUsd = 0, zimraZwg = 0;
    for (const Month& m : sent) {
        const QString mode = c.periodcurrency[size_t(m.period)];
        if (mode != QLatin1String("N"))
            zimraUsd += m.usd + m.uaids;
        if (mode != QLatin1String("A"))
            zimraZwg += m.zwg + m.zaids;
    }
    ownUsd = recHistory(QStringLiteral("t1paye"), QStringLiteral("A")) + recHistory(QStringLiteral("t1nstpaye"), QStringLiteral("E"));
    ownZwg = recHistory(QStringLiteral("t1paye"), QStringLiteral("N")) + recHistory(QStringLiteral("t1rtpaye"), QStringLiteral("E"));
    const double usdAdjust = recHistory(QStringLiteral("t1usdadjust"), QStringLiteral("AE")),
                 zwgAdjust = recHistory(QStringLiteral("t1zwgadjust"), QStringLiteral("NE"));
    EXPECT_EQ(recCents(usdAdjust), 70);
    EXPECT_EQ(recCents(zwgAdjust), 1030);
    const std::pair<int, double> want158[] = {{3, ownUsd},
                                              {5, ownZwg},
                                              {6, usdAdjust},
                                              {7, zwgAdjust},
                                              {8, ownUsd + usdAdjust},
                                              {11, ownZwg + zwgAdjust},
                                              {13, zimraUsd},
                                              {14, zimraZwg},
                                              {4, zimraUsd - ownUsd},
                                              {9, zimraZwg - ownZwg},
                                              {10, ownUsd + usdAdjust - zimraUsd},
                                              {12, ownZwg + zwgAdjust - zimraZwg}};
    for (const auto& [k, v] : want158)
        EXPECT_EQ(recAt(k), recCents(v)) << "158 rowamt" << k;
    EXPECT_EQ(commonrun().zimramissing, QString());
}

// ---- numbers that differ only by blanks --------------------------------------------------------

// Report 1 over what the pay run stored for two employees whose numbers differ only by blanks
// ("    9", right-justified as the employee screen keeps numbers, and "9"), each made through his
// own routine on a salary of his own, two periods paid by pay generation and closed by the pay
// update and the third generated: each one's listing line and record hold his own PAYE, never the
// two added; the company total is the sum of the lines and of the stored history.
const QString kRecBlanksRight = QStringLiteral("    9"), kRecBlanksLeft = QStringLiteral("9");

class RecBlanks : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir recBlanksOut;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kRecBlanksRight, ppt, QStringLiteral("Tendai"));
        createEmployee(kRecBlanksLeft, ppt, QStringLiteral("Rudo"));
        setSalary(kRecBlanksRight, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(kRecBlanksLeft, 12000, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        // The levy listed apart, as Company Flags saves it.
        exec(QStringLiteral("update qvcompany set c2sepaids = 'Y' where c2comp = 'ABC'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static double recBlanksTran(const QString& number, const char* column)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025")
                       .arg(QLatin1String(column)),
                   {number});
    }
    // Report 1's spreadsheet of `callmode` (the closed periods, or the generated one).
    QStringList recBlanksSheet(const char* callmode)
    {
        Context& c = ctx();
        c.reportno = 1;
        c.callmode = QLatin1String(callmode);
        c.viewyear = 2025;
        c.fromperiod = c.callmode == QLatin1String("P") ? closedPeriods.front() : openPeriod;
        c.toperiod = c.callmode == QLatin1String("P") ? closedPeriods.back() : openPeriod;
        CommonRunBoxes boxes;
        boxes.boxes.cmbnostra = QStringLiteral("ZWG");
        boxes.boxes.cmbsalary = QStringLiteral("Yes");
        boxes.cmbppt = QStringLiteral("No");
        return qvtest::commonReportSheet(recBlanksOut.path(), QStringLiteral("Paye"), boxes, dialogs);
    }
    static QString recBlanksCell(double v) { return QStringLiteral("\"") + QString::number(v, 'f', 2) + QLatin1Char('"'); }
};

TEST_F(RecBlanks, EachEmployeeHisOwnPaye)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
    const double right = recBlanksTran(kRecBlanksRight, "t1paye"), left = recBlanksTran(kRecBlanksLeft, "t1paye");
    ASSERT_GT(cents(left), 0);
    ASSERT_NE(cents(right), cents(left));
    // The closed periods: his line (by his first name) ends in his own PAYE, its levy, the PAYE
    // less the levy and his net salary of the history.
    const QStringList range = recBlanksSheet("P");
    for (const QString& number : {kRecBlanksRight, kRecBlanksLeft}) {
        SCOPED_TRACE(number.toStdString());
        const QString first = text("qvmaster", "m1", number, "m1first");
        const QStringList his = range.filter(QStringLiteral("\"%1\"").arg(first));
        ASSERT_EQ(his.size(), 1) << range.join('\n').toStdString();
        const double paye = recBlanksTran(number, "t1paye"), aids = recBlanksTran(number, "t1aids");
        EXPECT_TRUE(his.first().endsWith(QStringList{recBlanksCell(paye), recBlanksCell(paye), recBlanksCell(aids), recBlanksCell(paye - aids),
                                                     recBlanksCell(recBlanksTran(number, "t1netsal"))}
                                             .join(QLatin1Char(','))))
            << his.first().toStdString();
        // His record of the range: his own PAYE lines.
        Context& c = ctx();
        c.reportno = 1;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2025;
        c.fromperiod = 1;
        c.toperiod = 2;
        c.m1number = number;
        commonrun().payeytd.reset();
        commonrun().boxes.boxes.cmbnostra = QStringLiteral("Both");
        commonrun().allflag = QStringLiteral("N");
        clearaccumulators();
        c.willprint = QStringLiteral("N");
        b16checkrec();
        EXPECT_EQ(c.willprint, QStringLiteral("Y"));
        EXPECT_EQ(std::llround(double(commonrun().rowamt[1]) * 100), cents(paye));
    }
    const QStringList totals = range.filter(QStringLiteral("\"Company Totals\""));
    ASSERT_EQ(totals.size(), 1);
    EXPECT_TRUE(totals.first().contains(QStringLiteral("\"2\",\"Employees Printed\""))) << totals.first().toStdString();
    EXPECT_TRUE(totals.first().contains(recBlanksCell(right + left) + QLatin1Char(',') + recBlanksCell(right + left))) << totals.first().toStdString();
    // The generated period: each his own month-to-date PAYE.
    const QStringList current = recBlanksSheet("C");
    for (const QString& number : {kRecBlanksRight, kRecBlanksLeft}) {
        SCOPED_TRACE(number.toStdString());
        const QStringList his = current.filter(QStringLiteral("\"%1\"").arg(text("qvmaster", "m1", number, "m1first")));
        ASSERT_EQ(his.size(), 1) << current.join('\n').toStdString();
        const double paye = money("qvmtd", "m3", number, "m3paye");
        ASSERT_GT(cents(paye), 0);
        EXPECT_TRUE(his.first().contains(QLatin1Char(',') + recBlanksCell(paye) + QLatin1Char(','))) << his.first().toStdString();
        EXPECT_FALSE(his.first().contains(recBlanksCell(paye + money("qvmtd", "m3", number == kRecBlanksLeft ? kRecBlanksRight : kRecBlanksLeft, "m3paye"))))
            << his.first().toStdString();
    }
}

} // namespace
