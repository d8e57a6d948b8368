// The leave report on company ABC beside company XYZ with the same numbers: the figures are the leave
// routine's, their values at the employee's leave rate (2 days cashed in lieu at 100.0000 value
// -200.00), nothing is stored by any run (leave transactions, money rows, pay lines), another leave
// type gives its month and year to date, the file titles, and the spreadsheet totals are the sums of
// the rows it prints.
#include "reports/masterfile/leavereport.h"
#include "reports/common/monthendset.h"

#include "employees/currentemployee.h"
#include "payroll/calc/leavedue.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "common/sharedvars.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Tests set options, call runLeaveReport(), and then render the layout as printed lines or as a
// spreadsheet. Around the run they compare stored(), a text dump of the tables a leave calculation
// could alter. XYZ carries the same employee numbers and leave, so figures taken across companies
// would come out wrong.
class LeaveReport : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Able"));
        Context& c = ctx();
        // Period 5 is the current one, with four updates behind it. Leave in period 5 therefore
        // belongs to the month, and leave in periods 2 and 3 only to the year to date.
        c.c2period = 5;
        c.yearupdates = 4;
        // This date supplies the 250524 in the file titles.
        c.c2paydate = QStringLiteral("25/05/2024");
        c.p7flag81 = c.p7flag82 = c.p7flag88 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        // The fixture starts in one currency; the two-currency tests change this setting
        // themselves.
        c.periodmode = QStringLiteral("N");
        c.q1flag34 = QStringLiteral("N");
        c.c2normaltime = 22;
        c.c2leavewa = QStringLiteral("A");
        c.c2lvepp = 22;
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            for (const char* p : {"001", "002"})
                insertRow(QStringLiteral("QVPPT"), {{"P1COMP", k}, {"P1PPT", QString::fromLatin1(p)}, {"P1DESC", QStringLiteral("Office") + QString::fromLatin1(p)}});
            // The maximum starts at 0 for both leave types. AfterThePayUpdateNothingStoredEither
            // raises it to 5, below the 7.25 days due.
            insertRow(QStringLiteral("QVLVETYPE"), {{"L2COMP", k}, {"L2LVETYPE", QStringLiteral("LE")}, {"L2DESC", QStringLiteral("Normal Leave")}, {"L2MAX", 0}});
            insertRow(QStringLiteral("QVLVETYPE"), {{"L2COMP", k}, {"L2LVETYPE", QStringLiteral("SI")}, {"L2DESC", QStringLiteral("Sick Leave")}, {"L2MAX", 0}});
            // The last digit of the number decides the pay point: 00001 goes to 001 and 00002 to
            // 002. Salary 2200 over 22 days gives the daily rate of 100 used in the expected
            // values. Only 00001 is given leave, so two employees are read and one is marked.
            for (const char* n : {"00001", "00002"})
                insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", k}, {"M1NUMBER", QString::fromLatin1(n)}, {"M1NAME", QStringLiteral("Moyo") + QString::fromLatin1(n)},
                                                       {"M1FIRST", QStringLiteral("T")}, {"M1PPT", QString::fromLatin1(n[4] == '1' ? "001" : "002")},
                                                       {"M1CURRENT", QStringLiteral("Y")}, {"M1ABSENT", QStringLiteral("N")}, {"M1ENDYR", 0},
                                                       {"M1DAYS", 22}, {"M1SALARY", 2200}, {"M1COST", QStringLiteral("ADM")}});
            insertRow(QStringLiteral("QVCOST"), {{"C1COMP", k}, {"C1COST", QStringLiteral("ADM")}, {"C1DESC", QStringLiteral("Administration")}});
            // The stored leave due of 7.5 differs on purpose from the 7.25 that the transactions
            // give, so a report that printed the stored figure would be noticed.
            insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", k}, {"M2NUMBER", QStringLiteral("00001")}, {"M2LVEALLOW", 0}, {"M2LVEDUE", 7.5}});
            // 00001: 10 days brought forward, 2 days cashed in lieu in period 3, 2 taken, a journal of 1.25.
            tran(comp, 2023, 12, 10, 0);
            tran(comp, 2024, 3, 0, 2);
            // Leave taken is held as a negative quantity, while days cashed in QVTRAN are positive
            // and must be subtracted: 10 - 2 + 1.25 - 2 = 7.25. The SI entries must stay out of
            // that sum; they give -1 for period 5 and -5 for the year.
            leave(comp, 2024, 2, "LE", "T", "2024/02/06", -2, "Annual");
            leave(comp, 2024, 3, "LE", "J", "2024/03/07", 1.25, "Journal");
            leave(comp, 2024, 3, "SI", "T", "2024/03/08", -4, "Sick");
            leave(comp, 2024, 5, "SI", "T", "2024/05/08", -1, "Sick");
        }
        commit();
    }
    // Adds a pay transaction for 00001. The pay date is built from the period padded to two
    // digits, so period 3 of 2024 gives 25/03/2024.
    void tran(const char* comp, int year, int period, double allow, double cill)
    {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", QString::fromLatin1(comp)}, {"T1NUMBER", QStringLiteral("00001")}, {"T1YEAR", year},
                                             {"T1PERIOD", period}, {"T1ACTYEAR", year}, {"T1LVEALLOW", allow}, {"T1CILL", cill},
                                             {"T1PAYDATE", QStringLiteral("25/%1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year)}});
    }
    // Adds a leave transaction for 00001, with the sign of qty kept as passed. The from date is
    // text with the year first, unlike the day-first pay date in tran().
    void leave(const char* comp, int year, int period, const char* lvetype, const char* ttype, const char* from, double qty, const char* desc)
    {
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", QString::fromLatin1(comp)}, {"L3NUMBER", QStringLiteral("00001")}, {"L3TAXYEAR", year},
                                              {"L3PERIOD", period}, {"L3LVETYPE", QString::fromLatin1(lvetype)}, {"L3TTYPE", QString::fromLatin1(ttype)},
                                              {"L3FROM", QString::fromLatin1(from)}, {"L3QTY", qty}, {"L3ACTYEAR", year},
                                              {"L3TDESC", QString::fromLatin1(desc)}, {"L3LDESC", QString::fromLatin1(lvetype)}});
    }
    // Dumps leave transactions, pay transactions, money rows and master rates for both companies.
    // The fixed order makes two dumps comparable as plain text, and nine values are read because
    // the widest query has nine columns.
    QString stored()
    {
        // The commit makes any change still pending permanent, so a run that forgot to undo its
        // work fails the comparison. It also means that a test must roll back its own calculations
        // before calling stored().
        commit();
        QStringList out;
        for (const char* sql : {"select l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3comment from qvltran order by 1, 2, 3, 4, 5, 6, 7",
                                "select t1comp, t1number, t1year, t1period, t1lveallow, t1cill from qvtran order by 1, 2, 3, 4",
                                "select m2comp, m2number, m2lveallow, m2lvedue, m2lveval from qvmoney order by 1, 2",
                                "select m1comp, m1number, m1lrate, m1salary from qvmaster order by 1, 2"}) {
            QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < 9; ++i)
                    row << q.value(i).toString();
                out << row.join('|');
            }
        }
        return out.join('\n');
    }
    // Renders the print layout and joins the lines of all pages. The layout receives only the
    // options, so the tests call runLeaveReport() with them first.
    QString printed(const LeaveReportOptions& o)
    {
        QStringList all;
        const rep::Document doc = rep::render(*leaveReportLayout(o, QStringLiteral("P")), true);
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all.join('\n');
    }
    // The leave type is left at its default, which the tests expect to give the normal leave
    // figures. printSalary adds the 2,200 column.
    LeaveReportOptions yearToDate()
    {
        LeaveReportOptions o;
        o.year = 2024;
        o.yearToDate = true;
        o.printSalary = true;
        return o;
    }
};

TEST_F(LeaveReport, NormalLeaveValuesAtTheLeaveRateAndNothingStored)
{
    // What the leave routine gives for 00001 in the year to date, worked out and undone here.
    Context& c = ctx();
    PayRun& r = payrun();
    // The leave routine takes its inputs from the shared context and pay run, so type, year and
    // modes are all set before it is called.
    c.lvetype = QStringLiteral("LE");
    c.viewyear = 2024;
    r.lvemode = QStringLiteral("Y");
    r.lveinclude = QStringLiteral("N");
    r.lveaddallow = QStringLiteral("Y");
    r.slotsactive = QStringLiteral("N");
    c.m1number = QStringLiteral("00001");
    // The employee is located from the number just set, and this has to come before the leave due
    // is worked out for that employee.
    e51locatemaster();
    b100lvedue();
    // The result is copied now because the report may work on the same shared pay run later and
    // overwrite it.
    const double due = r.lvedue;
    // Undoes whatever the routine wrote. This must come before stored(), whose commit would
    // otherwise make those changes part of the starting state.
    dm().ibquorin.rollback();
    const QString before = stored();

    const LeaveReportOptions o = yearToDate();
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(res.read, 2);
    // 00002 is read but has no leave, so it is not marked and its name must not appear in the
    // print.
    EXPECT_EQ(res.marked, 1);
    const QString text = printed(o);
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo00001"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo00002"))) << text.toStdString();
    // 2 days of CILL at 100.0000: -200.00; leave taken -2 at 100: -200.00; the leave due as the routine has it.
    ASSERT_DOUBLE_EQ(due, 7.25);   // 10 brought forward, 2 taken, a journal of 1.25, 2 cashed
    // The last figure is the leave due at the daily rate: 7.25 x 100 = 725. The two -200 figures
    // are the days taken and the days cashed, each 2 x 100.
    EXPECT_TRUE(text.contains(QStringLiteral("00001 Moyo00001 7.250 10.000 -2 0.000 1.25 2 2,200 0 -200 -200 725"))) << text.toStdString();
    // The totals line shows fewer columns than the row: neither the 10.000 brought forward nor the
    // 2 days cashed appears in it.
    EXPECT_TRUE(text.contains(QStringLiteral("Totals 7.250 -2 1.25 2,200 -200.00 725.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::number(due, 'f', 3))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Year To Date")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 Employees")));
    EXPECT_TRUE(text.contains(QStringLiteral("End of Report")));
    // The same run again: the same figures (the money row's stored leave due, 7.5, is never printed).
    ASSERT_TRUE(runLeaveReport(o, res));
    // A second run must start afresh; anything left over from the first would change the figures.
    EXPECT_EQ(printed(o), text);
    EXPECT_FALSE(text.contains(QStringLiteral("7.500")));
    EXPECT_EQ(stored(), before);
}

TEST_F(LeaveReport, AfterThePayUpdateNothingStoredEither)
{
    // With the update done the routines are run without a savepoint: still nothing may be stored,
    // whatever the company's maximum leave.
    exec(QStringLiteral("update qvlvetype set l2max = 5"));
    commit();
    ctx().p7flag88 = QStringLiteral("Y");
    const QString before = stored();
    for (bool ytd : {false, true}) {
        LeaveReportOptions o = yearToDate();
        o.yearToDate = ytd;
        LeaveReportResult res;
        ASSERT_TRUE(runLeaveReport(o, res));
        // 00001 is marked in the month run too, although it has no normal leave transaction in
        // period 5.
        EXPECT_EQ(res.marked, 1);
        EXPECT_EQ(stored(), before) << ytd;
    }
}

TEST_F(LeaveReport, AnotherLeaveTypeMonthAndYearToDate)
{
    // yearToDate stays off, yet this layout for other leave types carries both the month and the
    // year figure.
    LeaveReportOptions o;
    o.year = 2024;
    o.lvetype = QStringLiteral("SI");
    o.lvedesc = QStringLiteral("Sick Leave");
    const QString before = stored();
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res));
    EXPECT_EQ(res.marked, 1);
    EXPECT_EQ(stored(), before);
    const QString text = printed(o);
    // The month is the -1 of period 5; the year adds the -4 of period 3 to give -5.
    EXPECT_TRUE(text.contains(QStringLiteral("00001 Moyo00001 T -1.00 -5.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sick Leave")));
    // The spreadsheet: the row and its totals, nothing of the pay-master table beyond the printed rows.
    const QByteArray sheet = rep::csvBytes(rep::render(*leaveReportLayout(o, QStringLiteral("E")), false));
    EXPECT_TRUE(sheet.contains("\"001\",\"00001\",\"Moyo00001\",\"T\",\"-1.00\",\"-5.00\"")) << sheet.toStdString();
    // The totals cells hold plain numbers, -1 and -5, where the row above has two decimals.
    EXPECT_TRUE(sheet.contains("\"1\",\"Employees Printed\",\"\",\"\",\"-1\",\"-5\"")) << sheet.toStdString();
}

TEST_F(LeaveReport, SpreadsheetTotalsAreThePrintedRows)
{
    // A second employee with leave in the other pay point, left out by the range.
    exec(QStringLiteral("update qvltran set l3number = '00002' where l3comp = 'ABC' and l3ttype = 'J'"));
    commit();
    LeaveReportOptions o = yearToDate();
    // The same pay point at both ends limits the run to 001, which leaves out 00002 in 002.
    o.ranges.fromppt = o.ranges.toppt = QStringLiteral("001");
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res));
    EXPECT_EQ(res.marked, 1);
    const QByteArray sheet = rep::csvBytes(rep::render(*leaveReportLayout(o, QStringLiteral("E")), false));
    const QList<QByteArray> lines = sheet.split('\n');
    // Two lines come before the first employee, so the row is at index 2 and the totals at index
    // 3. A change to the headings would shift both.
    ASSERT_GE(lines.size(), 4) << sheet.toStdString();
    EXPECT_TRUE(lines[2].startsWith("\"001\",\"00001\",")) << lines[2].toStdString();
    // Journals of the printed row only (00002's 1.25 is outside the range).
    EXPECT_TRUE(lines[3].startsWith("\"1\",\"Employees Printed\"")) << lines[3].toStdString();
    EXPECT_FALSE(sheet.contains("1.25")) << sheet.toStdString();
}

TEST_F(LeaveReport, CostCentreOrderValuesTakenWithTheDaysCashed)
{
    LeaveReportOptions o = yearToDate();
    o.costOrder = true;
    const QString before = stored();
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res));
    EXPECT_EQ(stored(), before);
    const QString text = printed(o);
    // The groups are headed by the cost centre code and its description from QVCOST, and the pay
    // point headings disappear.
    EXPECT_TRUE(text.contains(QStringLiteral("Cost Centre ADM Administration"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Pay Point 001"))) << text.toStdString();
    // (taken -2 + cashed 2) x 100 = 0 (blank by its mask); the rate, the leave due and its value.
    EXPECT_TRUE(text.contains(QStringLiteral("00001 Moyo00001 2,200 100.0000 10.000 -2 0.000 1.25 2 7.250 0 725"))) << text.toStdString();
    // The value total is zero because the -2 days taken and the 2 days cashed cancel out before
    // the rate is applied.
    EXPECT_TRUE(text.contains(QStringLiteral("1 Employees -2 1.25 7.250 0.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cost Centre Totals")));
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals")));
    EXPECT_EQ(leaveReportTitle(o), QStringLiteral("YTD Leave 250524 By Cost"));
    const QByteArray sheet = rep::csvBytes(rep::render(*leaveReportLayout(o, QStringLiteral("E")), false));
    // The spreadsheet holds the bare numbers 2200 and 100, where the print shows 2,200 and
    // 100.0000.
    EXPECT_TRUE(sheet.contains("\"ADM\",\"00001\",\"Moyo00001\",\"T\",\"2200\",\"100\",\"10\",\"-2\"")) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains("Company Totals")) << sheet.toStdString();   // only with the group totals
    // Only the layout is built again, without a new run, so this option affects the presentation
    // alone. In cost order the group line is called Cost Totals.
    o.pptTotals = true;
    const QByteArray grouped = rep::csvBytes(rep::render(*leaveReportLayout(o, QStringLiteral("E")), false));
    EXPECT_TRUE(grouped.contains("Cost Totals")) << grouped.toStdString();
    EXPECT_TRUE(grouped.contains("Company Totals")) << grouped.toStdString();
}

TEST_F(LeaveReport, HistoricalRunStandsAtTheChosenPeriod)
{
    LeaveReportOptions o;
    o.year = 2024;
    o.historical = true;
    // Period 3 lies before the current period 5, so the sick leave and everything else dated later
    // must not count.
    o.period = 3;
    o.currentOnly = false;
    const QString before = stored();
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res));
    EXPECT_EQ(stored(), before);
    const QString text = printed(o);
    // As at period 3: 10 brought forward less the 2 taken in period 2, the journal and the 2 cashed of period 3.
    EXPECT_TRUE(text.contains(QStringLiteral("History Period 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("00001 Moyo00001"))) << text.toStdString();
    // Due 8 + 1.25 - 2 = 7.25, as a current run of period 3 would have it (not 11.25).
    EXPECT_TRUE(text.contains(QStringLiteral("00001 Moyo00001 7.250 8.000 0.000 1.25 2 -200 725"))) << text.toStdString();
    // The title takes the word Hist but keeps the current pay date, not a date in period 3.
    EXPECT_EQ(leaveReportTitle(o), QStringLiteral("Hist Leave 250524 By Ppt"));
}

TEST_F(LeaveReport, AnotherYear)
{
    LeaveReportOptions o = yearToDate();
    // The year is changed to one before the current 2024. The historical option is left unset, yet
    // the report is headed as history for the period given.
    o.year = 2023;
    o.period = 12;
    o.currentOnly = false;
    const QString before = stored();
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res));
    EXPECT_EQ(stored(), before);
    const QString text = printed(o);
    // 2023: the 10 days earned in period 12, none of 2024's leave taken or journals.
    EXPECT_TRUE(text.contains(QStringLiteral("00001 Moyo00001 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" 0.000 10.000 "))) << text.toStdString();
    // The only 1.25 in the data is the journal of 2024, so finding it here would mean that the
    // later year had leaked in.
    EXPECT_FALSE(text.contains(QStringLiteral("1.25"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("History Period 12"))) << text.toStdString();
}

TEST_F(LeaveReport, TwoCurrenciesAddTheUsdColumns)
{
    Context& c = ctx();
    // These settings are made before the run, which reads them from the context.
    c.periodmode = QStringLiteral("B");
    c.p7flag122 = QStringLiteral("B");
    c.q1flag34 = QStringLiteral("Y");
    LeaveReportOptions o = yearToDate();
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res));
    const QString text = printed(o);
    EXPECT_TRUE(text.contains(QStringLiteral("US$ CILL"))) << text.toStdString();
    EXPECT_TRUE(leaveReportTitle(o).endsWith(QStringLiteral(" Both Curr")));
    // Converting brings everything into one currency, so both the US$ columns and the title ending
    // go. The report is run again before it is printed with the new option.
    o.convert = true;
    ASSERT_TRUE(runLeaveReport(o, res));
    EXPECT_FALSE(printed(o).contains(QStringLiteral("US$ CILL")));
    EXPECT_FALSE(leaveReportTitle(o).contains(QStringLiteral("Both Curr")));
}

TEST_F(LeaveReport, MonthEndSetWritesTheSpreadsheetWithoutAScreen)
{
    Context& c = ctx();
    QTemporaryDir dir;
    // Both output folders point to the temporary directory, so the file is written there and
    // removed at the end of the test.
    c.csvfolder = c.pdffolder = dir.path();
    c.outfileext = QStringLiteral("csv");
    c.printmode = QStringLiteral("E");
    const QString before = stored();
    // This entry point takes no options; folder, extension and output mode come from the context,
    // and the path it wrote is found in vars().outfilepath.
    ASSERT_TRUE(d86leave()) << dialogs->texts().join('|').toStdString();
    const QString file = vars().outfilepath;
    // The name is the company code, the month-to-date title and the extension.
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("ABC MTD Leave 250524 By Ppt.csv")) << file.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_TRUE(f.readAll().contains("\"001\",\"00001\"")) ;
    EXPECT_EQ(stored(), before);
}

TEST_F(LeaveReport, FileTitles)
{
    // One row of options with the title expected from them. No report is run, because the title
    // depends only on the options and the context.
    struct Case {
        const char* name;
        bool historical, ytd;
        const char* type;
        const char* from;
        const char* to;
        const char* periodmode;
        bool convert;
        const char* title;
    };
    const Case cases[] = {
        {"month to date, all pay points", false, false, "LE", "", "", "N", false, "MTD Leave 250524 By Ppt"},
        {"historical", true, false, "LE", "001", "002", "N", false, "Hist Leave 250524 By Ppt"},
        {"year to date, one pay point", false, true, "LE", "002", "002", "N", false, "YTD Leave 250524 By Pptp002"},
        {"another type", false, true, "SI", "001", "001", "N", false, "YTD SI Leave 250524 By Pptp001"},
        {"two currencies", false, false, "LE", "", "", "B", false, "MTD Leave 250524 By Ppt Both Curr"},
        {"two currencies converted", false, false, "LE", "", "", "B", true, "MTD Leave 250524 By Ppt"},
    };
    for (const Case& k : cases) {
        // Set on every turn, since the context outlives a case and a B from one would add the
        // currency ending to the next.
        ctx().periodmode = QString::fromLatin1(k.periodmode);
        LeaveReportOptions o;
        o.year = 2024;
        o.historical = k.historical;
        o.yearToDate = k.ytd;
        o.lvetype = QString::fromLatin1(k.type);
        o.ranges.fromppt = QString::fromLatin1(k.from);
        o.ranges.toppt = QString::fromLatin1(k.to);
        o.convert = k.convert;
        // A range from 002 to 002 names the pay point as p002, while 001 to 002 or an empty range
        // gives just By Ppt. Normal leave is not named in the title, but SI is.
        EXPECT_EQ(leaveReportTitle(o), QString::fromLatin1(k.title)) << k.name;
    }
}

} // namespace
