// The chosen allowance (report 5) and the chosen deduction (report 6) of the Common Reports over
// what the pay run itself stored: a company made by the take-on run paying in both currencies,
// employees made through their own routine, the period paid by pay generation (and closed by the
// pay update for the range), then the report's PDF and spreadsheet read back against the stored
// rows.
#include "common/sharedvars.h"
#include "periods/payupdate.h"
#include "reports/common/commonoptions.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "screens/reports/qvestddednscr.h"
#include "support/payruncompany.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class OneCodeColumns : public qvtest::PayRunCompany<> {
protected:
    int year = 0, period = 0;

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

    void employee(const QString& number, double zwg, double usd, const QString& first = QString())
    {
        createEmployee(number, ppt, first);
        setSalary(number, zwg, usd, QStringLiteral("m1pmethod = 'C', m1grade = 'G%1'").arg(number.right(1)));
    }

    // Pay generated (and with `close` the pay update run), committed as their screens commit them.
    void pay(bool close)
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        year = ctx().c2taxyear;
        period = ctx().c2period;
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        if (!close)
            return;
        update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Report `reportno` of `code` in `scope` ("C" the current period, "P" the closed one) as a PDF
    // (its lines) or, with `sheet`, as the spreadsheet (its lines); empty when it did not go out.
    QStringList report(int reportno, int code, const QString& scope, bool sheet, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.printmode = sheet ? QStringLiteral("E") : QStringLiteral("F");
        if (reportno == 5)
            c.allowcode = code;
        else
            c.dedncode = code;
        if (scope == QLatin1String("P")) {
            c.viewyear = year;
            c.fromperiod = period;
            c.toperiod = period;
        }
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Code.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Code.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport(boxes))
            return {};
        if (!sheet)
            return qvtest::pdfLines(repvars().pdffile);
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    static QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    static QString cell(double v) { return QLatin1Char('"') + QString::number(v, 'f', 2) + QLatin1Char('"'); }
    static QString cell(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
    double earnSum(const char* column, const QString& number, int code)
    {
        return num(QStringLiteral("select sum(%1) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = ?").arg(QLatin1String(column)),
                   {number, code});
    }
    double ytdSum(const char* column, const QString& number, int code)
    {
        return num(QStringLiteral("select sum(%1) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? and y1period = ? "
                                  "and y1allow = ?")
                       .arg(QLatin1String(column)),
                   {number, year, period, code});
    }
};

// Cash in lieu of leave split into both currencies (q1flag34) in a company paying part of each line
// in US$ (the percentage split): the current report and the report over the closed period print
// the local and the US$ amount the run stored in place of the one amount, on the page and in the
// spreadsheet.
TEST_F(OneCodeColumns, AnAllowanceKeptInBothCurrenciesPrintsItsLocalAndUsdAmounts)
{
    // The split of cash in lieu as the settings screen keeps it, and the company's split of 40% in
    // US$ as its parameters screen keeps it; no run sets either.
    exec(QStringLiteral("update qvquest set q1flag34 = 'Y'"));
    exec(QStringLiteral("update qvparam set p7flag122 = 'C', p7nstamt = 40 where p7comp = 'ABC'"));
    employee(QStringLiteral("00001"), 22000, 440);
    employee(QStringLiteral("00002"), 11000, 220);
    addEarning(QStringLiteral("00001"), 1, 8, 500, 2, QStringLiteral("B"));
    addEarning(QStringLiteral("00002"), 1, 8, 250, 1, QStringLiteral("B"));
    pay(false);
    if (HasFatalFailure())
        return;
    const QString e1 = QStringLiteral("00001"), e2 = QStringLiteral("00002");
    const double local1 = earnSum("e2rtgsamt", e1, 8), usd1 = earnSum("e2ntsamt", e1, 8);
    const double local2 = earnSum("e2rtgsamt", e2, 8), usd2 = earnSum("e2ntsamt", e2, 8);
    ASSERT_GT(local1, 0);
    ASSERT_GT(usd1, 0);
    ASSERT_GT(local2 + usd2, 0);

    const QStringList page = report(5, 8, QStringLiteral("C"), false);
    const QString all = page.join('\n');
    ASSERT_FALSE(page.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList mine = page.filter(QStringLiteral("Tendai 00001"));
    ASSERT_EQ(mine.size(), 1) << all.toStdString();
    EXPECT_TRUE(mine.first().endsWith(amountText(local1) + QLatin1Char(' ') + amountText(usd1))) << mine.first().toStdString();
    const QStringList heads = page.filter(QStringLiteral("ZWG Amount"));
    ASSERT_EQ(heads.size(), 1) << all.toStdString();
    EXPECT_TRUE(heads.first().endsWith(QStringLiteral("ZWG Amount US$ Amount"))) << heads.first().toStdString();
    const QStringList totals = page.filter(QStringLiteral("Company Totals"));
    ASSERT_EQ(totals.size(), 1) << all.toStdString();
    EXPECT_TRUE(totals.first().endsWith(amountText(local1 + local2) + QLatin1Char(' ') + amountText(usd1 + usd2)))
        << totals.first().toStdString();

    // The spreadsheet: amount, quantity, the two amounts and the grade, cell by cell.
    const QStringList sheet = report(5, 8, QStringLiteral("C"), true);
    ASSERT_FALSE(sheet.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList head = sheet.filter(QStringLiteral("\"First Name\""));
    ASSERT_EQ(head.size(), 1) << sheet.join('\n').toStdString();
    EXPECT_TRUE(head.first().contains(QStringLiteral("\"First Name\",\"Quantity\",\"ZWG Amount\",\"US$ Amount\",\"Grade\"")))
        << head.first().toStdString();
    const QStringList row = sheet.filter(QStringLiteral("\"Tendai 00001\""));
    ASSERT_EQ(row.size(), 1) << sheet.join('\n').toStdString();
    EXPECT_TRUE(row.first().contains(QStringLiteral("\"Moyo\",\"Tendai 00001\",") + cell(2) + QLatin1Char(',') + cell(local1)
                                     + QLatin1Char(',') + cell(usd1) + QStringLiteral(",\"G1\"")))
        << row.first().toStdString();

    // Over the closed period: the amounts the pay update posted for the code.
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const double ylocal = ytdSum("y1rtgsamt", e1, 8), yusd = ytdSum("y1nstamt", e1, 8);
    // The pay update posts the local part of the line; both columns print what it posted.
    ASSERT_GT(ylocal, 0);
    const QStringList range = report(5, 8, QStringLiteral("P"), false);
    const QStringList his = range.filter(QStringLiteral("Tendai 00001"));
    ASSERT_EQ(his.size(), 1) << range.join('\n').toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(his.first().endsWith(amountText(ylocal) + QLatin1Char(' ') + amountText(yusd))) << his.first().toStdString();
    const QStringList rangeSheet = report(5, 8, QStringLiteral("P"), true);
    const QStringList hisRow = rangeSheet.filter(QStringLiteral("\"Tendai 00001\""));
    ASSERT_EQ(hisRow.size(), 1) << rangeSheet.join('\n').toStdString();
    EXPECT_TRUE(hisRow.first().contains(QStringLiteral("\"Tendai 00001\",") + cell(2) + QLatin1Char(',') + cell(ylocal) + QLatin1Char(',') + cell(yusd) + QLatin1Char(',')))
        << hisRow.first().toStdString();
    const QStringList rangeHead = rangeSheet.filter(QStringLiteral("\"First Name\""));
    ASSERT_EQ(rangeHead.size(), 1);
    EXPECT_TRUE(rangeHead.first().contains(QStringLiteral("\"First Name\",\"Quantity\",\"ZWG Amount\",\"US$ Amt\""))) << rangeHead.first().toStdString();
}

// A code kept in one currency prints its one amount: no local or US$ column.
TEST_F(OneCodeColumns, AnAllowanceOfOneCurrencyPrintsTheOneAmount)
{
    employee(QStringLiteral("00001"), 22000, 440);
    addEarning(QStringLiteral("00001"), 1, 14, 300, 0, QStringLiteral("N"));
    pay(false);
    if (HasFatalFailure())
        return;
    const double amount = earnSum("e2amt", QStringLiteral("00001"), 14);
    ASSERT_GT(amount, 0);
    const QStringList page = report(5, 14, QStringLiteral("C"), false);
    const QString all = page.join('\n');
    EXPECT_FALSE(all.contains(QStringLiteral("ZWG Amount"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("US$ Amount"))) << all.toStdString();
    const QStringList mine = page.filter(QStringLiteral("Tendai 00001"));
    ASSERT_EQ(mine.size(), 1) << all.toStdString();
    EXPECT_TRUE(mine.first().endsWith(QStringLiteral("Moyo Tendai 00001 ") + amountText(amount))) << mine.first().toStdString();
}

// The long-service allowance (the company's long-service code under its switch): the run's award
// with the employee's start date, salary, rate and completed years of service.
TEST_F(OneCodeColumns, TheLongServiceAllowancePrintsTheServiceColumns)
{
    // The company's long-service settings as the company parameters screen keeps them: the award
    // of five years under code 87.
    exec(QStringLiteral("update qvparam set p7flag12 = 'Y', p7flag46 = 'F', p7longaward = 87 where p7comp = 'ABC'"));
    employee(QStringLiteral("00001"), 22000, 0);
    pay(false);
    if (HasFatalFailure())
        return;
    const double award = earnSum("e2amt", QStringLiteral("00001"), 87);
    ASSERT_GT(award, 0) << "the run pays the award";
    const double salary = money("qvmaster", "m1", QStringLiteral("00001"), "m1salary");
    const double rate = money("qvmaster", "m1", QStringLiteral("00001"), "m1rate");
    const QString start = text("qvdates", "d3", QStringLiteral("00001"), "d3start");
    // Started 1 January 2020: five completed years at the end of 2025.
    const QStringList page = report(5, 87, QStringLiteral("C"), false);
    const QString all = page.join('\n');
    const QStringList mine = page.filter(QStringLiteral("Tendai 00001"));
    ASSERT_EQ(mine.size(), 1) << all.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(mine.first().contains(start + QLatin1Char(' ') + amountText(salary) + QLatin1Char(' ') + amountText(rate) + QStringLiteral(" 5 ")))
        << mine.first().toStdString();
    EXPECT_TRUE(mine.first().endsWith(amountText(award))) << mine.first().toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Start Salary Rate Years"))) << all.toStdString();
    // Another code: no service columns.
    exec(QStringLiteral("update qvparam set p7flag12 = 'N' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const QString other = report(5, 87, QStringLiteral("C"), false).join('\n');
    EXPECT_FALSE(other.contains(QStringLiteral("Years"))) << other.toStdString();
    EXPECT_FALSE(other.contains(start)) << other.toStdString();
}

// The chosen deduction: grade and ID number always; the policy number with "Print Funeral Policy
// No" and the cost centre with its name with "Print Cost Centre", on the page and in the sheet.
TEST_F(OneCodeColumns, TheDeductionPrintsGradeIdPolicyAndCostCentre)
{
    employee(QStringLiteral("00001"), 22000, 0);
    employee(QStringLiteral("00002"), 11000, 0);
    addDeduction(QStringLiteral("00001"), 1, 14, 35, QStringLiteral("N"));
    addDeduction(QStringLiteral("00002"), 1, 14, 12.5, QStringLiteral("N"));
    // The policy number as the personal details screen keeps it; no run writes it.
    if (num(QStringLiteral("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = '00001'")) == 0)
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number) values ('ABC', '00001')"));
    exec(QStringLiteral("update qvpersonal set p6policy = 'POL-77' where p6comp = 'ABC' and p6number = '00001'"));
    pay(false);
    if (HasFatalFailure())
        return;
    const double amt1 = num(QStringLiteral("select sum(l1amt) from qvless where l1comp = 'ABC' and l1number = '00001' and l1dedn = 14"));
    const double amt2 = num(QStringLiteral("select sum(l1amt) from qvless where l1comp = 'ABC' and l1number = '00002' and l1dedn = 14"));
    ASSERT_GT(amt1, 0);
    const QString id1 = text("qvmaster", "m1", QStringLiteral("00001"), "m1idno");
    const QString costdesc = scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC' and c1cost = ?"), {cost}).toString().trimmed();
    ASSERT_FALSE(costdesc.isEmpty());

    struct Case {
        const char* salary;   // "Print Funeral Policy No"
        const char* aids;     // "Print Cost Centre"
        bool policy, costs;
    };
    const Case cases[] = {{"No", "No", false, false}, {"Yes", "No", true, false}, {"No", "Yes", false, true}, {"Yes", "Yes", true, true}};
    for (const Case& k : cases) {
        CommonRunBoxes b;
        b.boxes.cmbsalary = QLatin1String(k.salary);
        b.boxes.cmbaids = QLatin1String(k.aids);
        const QStringList page = report(6, 14, QStringLiteral("C"), false, b);
        const QString all = page.join('\n');
        const QStringList mine = page.filter(QStringLiteral("Tendai 00001"));
        ASSERT_EQ(mine.size(), 1) << k.salary << k.aids << all.toStdString() << dialogs->texts().join('|').toStdString();
        QString want = QStringLiteral("Moyo Tendai 00001 G1 ") + id1 + QLatin1Char(' ') + amountText(amt1);
        if (k.policy)
            want += QStringLiteral(" POL-77");
        if (k.costs)
            want += QLatin1Char(' ') + cost.trimmed() + QLatin1Char(' ') + costdesc;
        EXPECT_TRUE(mine.first().endsWith(want)) << k.salary << k.aids << ": " << mine.first().toStdString() << " | " << want.toStdString();
        EXPECT_EQ(all.contains(QStringLiteral("Policy No")), k.policy) << k.salary << k.aids;
        const QStringList totals = page.filter(QStringLiteral("Company Totals"));
        ASSERT_EQ(totals.size(), 1);
        EXPECT_TRUE(totals.first().endsWith(amountText(amt1 + amt2))) << totals.first().toStdString();

        const QStringList sheet = report(6, 14, QStringLiteral("C"), true, b);
        const QStringList row = sheet.filter(QStringLiteral("\"Tendai 00001\""));
        ASSERT_EQ(row.size(), 1) << sheet.join('\n').toStdString();
        QString cells = QStringLiteral("\"Moyo\",\"Tendai 00001\",") + cell(amt1) + QStringLiteral(",\"G1\",") + cell(id1);
        if (k.policy)
            cells += QStringLiteral(",\"POL-77\"");
        if (k.costs)
            cells += QLatin1Char(',') + cell(cost.trimmed()) + QLatin1Char(',') + cell(costdesc);
        EXPECT_TRUE(row.first().contains(cells)) << k.salary << k.aids << ": " << row.first().toStdString() << " | " << cells.toStdString();
        EXPECT_TRUE(sheet.join('\n').contains(QStringLiteral("\"Code 14 "))) << sheet.join('\n').toStdString();
    }
}

} // namespace

namespace {

// The chosen deduction over a closed period: number, ID number, grade, the full name and the
// amount the pay update posted, with the policy number asked for.
TEST_F(OneCodeColumns, TheDeductionByPeriodPrintsIdGradeAndFullName)
{
    employee(QStringLiteral("00001"), 22000, 0);
    addDeduction(QStringLiteral("00001"), 1, 14, 35, QStringLiteral("N"));
    if (num(QStringLiteral("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = '00001'")) == 0)
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number) values ('ABC', '00001')"));
    // The policy number as the personal details screen keeps it; no run writes it.
    exec(QStringLiteral("update qvpersonal set p6policy = 'POL-77' where p6comp = 'ABC' and p6number = '00001'"));
    pay(true);
    if (HasFatalFailure())
        return;
    const double posted = num(QStringLiteral("select sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2number = '00001' and y2year = ? "
                                             "and y2period = ? and y2dedn = 14"),
                              {year, period});
    ASSERT_GT(posted, 0);
    const QString id = text("qvmaster", "m1", QStringLiteral("00001"), "m1idno");
    CommonRunBoxes b;
    b.boxes.cmbsalary = QStringLiteral("Yes");
    const QStringList page = report(6, 14, QStringLiteral("P"), false, b);
    const QStringList mine = page.filter(QStringLiteral("Tendai 00001"));
    ASSERT_EQ(mine.size(), 1) << page.join('\n').toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(mine.first(), QStringLiteral("00001 ") + id + QStringLiteral(" G1 Tendai 00001 Moyo ") + amountText(posted) + QStringLiteral(" POL-77"));
}

// Report 69 runs in every scope and output. Over the current period it lists the employees'
// earnings lines, printed and as a spreadsheet, each line the code, quantity and amount stored;
// over a range of closed periods its record check reads nothing for anyone, so the run answers
// that there is nothing to print (it is not refused).
TEST_F(OneCodeColumns, EarningsByEmployeeInEveryScopeAndOutput)
{
    employee(QStringLiteral("00001"), 22000, 0);
    addEarning(QStringLiteral("00001"), 1, 14, 300, 0, QStringLiteral("N"));
    // Paid and closed: the range is the closed period; the housing line stays for the next one.
    pay(true);
    if (HasFatalFailure())
        return;
    const double housing = earnSum("e2amt", QStringLiteral("00001"), 14);
    ASSERT_GT(housing, 0);
    for (const bool sheet : {false, true}) {
        const QStringList out = report(69, 0, QStringLiteral("C"), sheet);
        ASSERT_FALSE(out.isEmpty()) << sheet << " " << dialogs->texts().join('|').toStdString();
        const QStringList lines = out.filter(QStringLiteral("Housing Allowance"));
        ASSERT_EQ(lines.size(), 1) << sheet << " " << out.join('\n').toStdString();
        if (sheet)
            EXPECT_TRUE(lines.first().contains(QStringLiteral("\"14\",\"Housing Allowance\",\"0.00\",") + cell(housing))) << lines.first().toStdString();
        else
            EXPECT_TRUE(lines.first().contains(QStringLiteral("14 Housing Allowance 0.00 ") + amountText(housing))) << lines.first().toStdString();

        EXPECT_TRUE(report(69, 0, QStringLiteral("P"), sheet).isEmpty()) << sheet;
        EXPECT_EQ(dialogs->texts(), QStringList{kNoInformationToPrint}) << sheet << " " << dialogs->texts().join('|').toStdString();
    }
}

// The numbers no layout is given for are refused before anything runs, with the text that says so.
TEST_F(OneCodeColumns, NumbersWithoutALayoutAreRefusedBeforeTheRun)
{
    struct Case {
        int reportno;
        const char* scope;
        const char* mode;
    };
    const Case cases[] = {{37, "P", "F"}, {68, "P", "F"}, {101, "P", "F"}, {155, "P", "F"}, {61, "C", "F"},
                          {70, "C", "F"}, {155, "C", "F"}, {159, "C", "F"}, {2, "X", "E"}, {17, "P", "E"}};
    for (const Case& k : cases)
        EXPECT_EQ(notInThisVersion(k.reportno, QLatin1String(k.scope), QLatin1String(k.mode)), notInThisVersionText(k.reportno))
            << k.reportno << k.scope << k.mode;
    for (const Case& k : {Case{69, "P", "F"}, Case{69, "C", "F"}, Case{69, "P", "E"}, Case{69, "C", "E"}})
        EXPECT_TRUE(notInThisVersion(k.reportno, QLatin1String(k.scope), QLatin1String(k.mode)).isEmpty()) << k.reportno << k.scope << k.mode;
}

} // namespace

namespace {

// The union report over a range paid in both currencies: the year's list (not the letter to the
// union), each employee's periods, his local and US$ union dues and his local and US$ salaries as
// the pay update posted them, on the page and in the spreadsheet.
TEST_F(OneCodeColumns, UnionOverARangeOfBothCurrenciesListsDuesAndSalaries)
{
    // The company's union at 2% and the US$ union of deduction 94 in both currencies, as the
    // company and deduction code screens keep them; no run sets either.
    exec(QStringLiteral("update qvcompany set c2f7 = 'Y' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7unionpcent = 2 where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvdedn set d1nstflag = 'B' where d1comp = 'ABC' and d1dedn = 94"));
    employee(QStringLiteral("00001"), 22000, 440);
    employee(QStringLiteral("00002"), 11000, 220);
    exec(QStringLiteral("update qvmaster set m1unionfl = 'Y' where m1comp = 'ABC'"));
    pay(true);
    if (HasFatalFailure())
        return;
    auto tranSum = [this](const char* column, const QString& number) {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, year, period});
    };
    const QString e1 = QStringLiteral("00001");
    const double local = tranSum("t1union", e1), usd = tranSum("t1usdunion", e1);
    const double zsal = tranSum("t1rtsalary", e1), usal = tranSum("t1nstsalary", e1);
    ASSERT_GT(local, 0);
    ASSERT_GT(usd, 0);
    ASSERT_GT(usal, 0);
    const double local2 = tranSum("t1union", QStringLiteral("00002")), usd2 = tranSum("t1usdunion", QStringLiteral("00002"));

    const QStringList page = report(14, 0, QStringLiteral("P"), false);
    const QString all = page.join('\n');
    ASSERT_FALSE(page.isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("General Secretary"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("ZWG Union US$ Union ZWG Salary US$ Salary"))) << all.toStdString();
    const QStringList mine = page.filter(QStringLiteral("Tendai 00001"));
    ASSERT_EQ(mine.size(), 1) << all.toStdString();
    EXPECT_TRUE(mine.first().endsWith(QStringLiteral(" 1 ") + amountText(local) + QLatin1Char(' ') + amountText(usd) + QLatin1Char(' ')
                                      + amountText(zsal) + QLatin1Char(' ') + amountText(usal)))
        << mine.first().toStdString();
    const QStringList totals = page.filter(QStringLiteral("Company Totals"));
    ASSERT_EQ(totals.size(), 1) << all.toStdString();
    EXPECT_TRUE(totals.first().contains(amountText(local + local2) + QLatin1Char(' ') + amountText(usd + usd2))) << totals.first().toStdString();

    const QStringList sheet = report(14, 0, QStringLiteral("P"), true);
    const QStringList row = sheet.filter(QStringLiteral("\"Tendai 00001\""));
    ASSERT_EQ(row.size(), 1) << sheet.join('\n').toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(row.first().contains(QStringLiteral("\"G1\",\"63-123400001A11\",\"1\",") + cell(local) + QLatin1Char(',') + cell(usd)
                                     + QLatin1Char(',') + cell(zsal) + QLatin1Char(',') + cell(usal)))
        << row.first().toStdString();
}

} // namespace

namespace {

// The YTD Standard Deductions screen's short time (96) over the closed period: the work rows in
// the standard deductions' layout, titled "YTD Short Time", each employee with the short time's
// quantity and, the range paying both currencies, its local and US$ amounts as the pay update
// posted them; the company's totals.
TEST_F(OneCodeColumns, YtdShortTimeListsQuantityAndBothAmounts)
{
    employee(QStringLiteral("00001"), 22000, 440);
    employee(QStringLiteral("00002"), 11000, 220);
    exec(QStringLiteral("update qvmaster set m1stime = 2 where m1comp = 'ABC' and m1number = '00001'"));
    exec(QStringLiteral("update qvmaster set m1stime = 1 where m1comp = 'ABC' and m1number = '00002'"));
    pay(true);
    if (HasFatalFailure())
        return;
    auto tranSum = [this](const char* column, const QString& number) {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, year, period});
    };
    const QString e1 = QStringLiteral("00001"), e2 = QStringLiteral("00002");
    const double local1 = tranSum("t1stamt", e1), usd1 = tranSum("t1nststamt", e1), qty1 = tranSum("t1stime", e1);
    const double local2 = tranSum("t1stamt", e2), usd2 = tranSum("t1nststamt", e2);
    ASSERT_GT(local1, 0);
    ASSERT_GT(usd1, 0);
    ASSERT_GT(qty1, 0);

    Context& c = ctx();
    c.reportno = 96;
    c.periodrange = QStringLiteral("N");
    c.callmode = QStringLiteral("P");
    Tqvestddedn s(nullptr);
    s.show();
    QApplication::processEvents();
    c.fromperiod = period;
    c.toperiod = period;
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    repvars().pdffile.clear();
    qvtest::press(s.findChild<QWidget*>(QStringLiteral("edtcompanyname")), Qt::Key_F10);
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList page = qvtest::pdfLines(pdf);
    const QString all = page.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("YTD Short Time"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Quantity ZWG Amount US$ Amount"))) << all.toStdString();
    const QStringList mine = page.filter(QStringLiteral("Moyo Tendai 00001"));
    ASSERT_EQ(mine.size(), 1) << all.toStdString();
    EXPECT_TRUE(mine.first().endsWith(amountText(qty1) + QLatin1Char(' ') + amountText(local1) + QLatin1Char(' ') + amountText(usd1)))
        << mine.first().toStdString();
    const QStringList totals = page.filter(QStringLiteral("Company Totals"));
    ASSERT_EQ(totals.size(), 1) << all.toStdString();
    EXPECT_TRUE(totals.first().endsWith(amountText(local1 + local2) + QLatin1Char(' ') + amountText(usd1 + usd2))) << totals.first().toStdString();
}

} // namespace

namespace {

// The YTD Standard Deductions screen's union (94) over the closed period, in the standard
// deductions' layout titled "YTD Union": each member's periods of dues and his dues as the pay
// update posted them; a company paying both currencies has the local and US$ dues side by side,
// one paying in its own currency one amount.
class YtdUnionScreen : public OneCodeColumns {
protected:
    struct Case {
        const char* mode;
        bool both;
    };
    void check(const Case& k)
    {
        // The company's union at 2% and the US$ union of deduction 94 in both currencies, as the
        // company and deduction code screens keep them; no run sets either.
        exec(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = 'ABC'"), {QLatin1String(k.mode)});
        exec(QStringLiteral("update qvcompany set c2f7 = 'Y' where c2comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7unionpcent = 2 where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvdedn set d1nstflag = 'B' where d1comp = 'ABC' and d1dedn = 94"));
        employee(QStringLiteral("00001"), 22000, 440);
        employee(QStringLiteral("00002"), 11000, 220);
        exec(QStringLiteral("update qvmaster set m1unionfl = 'Y' where m1comp = 'ABC'"));
        pay(true);
        if (HasFatalFailure())
            return;
        auto tranSum = [this](const char* column, const QString& number) {
            return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                           .arg(QLatin1String(column)),
                       {number, year, period});
        };
        const QString e1 = QStringLiteral("00001");
        const double local = tranSum("t1union", e1), usd = tranSum("t1usdunion", e1);
        const double local2 = tranSum("t1union", QStringLiteral("00002")), usd2 = tranSum("t1usdunion", QStringLiteral("00002"));
        ASSERT_GT(local, 0) << k.mode;
        ASSERT_EQ(usd > 0, k.both) << k.mode;

        Context& c = ctx();
        c.reportno = 94;
        c.periodrange = QStringLiteral("N");
        c.callmode = QStringLiteral("P");
        Tqvestddedn s(nullptr);
        s.show();
        QApplication::processEvents();
        c.fromperiod = period;
        c.toperiod = period;
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        qvtest::press(s.findChild<QWidget*>(QStringLiteral("edtcompanyname")), Qt::Key_F10);
        const QString pdf = repvars().pdffile;
        ASSERT_TRUE(QFileInfo::exists(pdf)) << k.mode << " " << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
        const QStringList page = qvtest::pdfLines(pdf);
        const QString all = page.join('\n');
        EXPECT_TRUE(all.contains(QStringLiteral("YTD Union"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("General Secretary"))) << all.toStdString();
        EXPECT_TRUE(all.contains(k.both ? QStringLiteral("Periods ZWG Amount US$ Amount") : QStringLiteral("Periods Amount"))) << all.toStdString();
        const QStringList mine = page.filter(QStringLiteral("Moyo Tendai 00001"));
        ASSERT_EQ(mine.size(), 1) << all.toStdString();
        const QString want = k.both ? QStringLiteral(" 1 ") + amountText(local) + QLatin1Char(' ') + amountText(usd)
                                    : QStringLiteral(" 1 ") + amountText(local);
        EXPECT_TRUE(mine.first().endsWith(want)) << k.mode << ": " << mine.first().toStdString();
        const QStringList totals = page.filter(QStringLiteral("Company Totals"));
        ASSERT_EQ(totals.size(), 1) << all.toStdString();
        EXPECT_TRUE(totals.first().endsWith(k.both ? amountText(local + local2) + QLatin1Char(' ') + amountText(usd + usd2) : amountText(local + local2)))
            << totals.first().toStdString();
    }
};

TEST_F(YtdUnionScreen, BothCurrenciesSideBySide) { check({"E", true}); }
TEST_F(YtdUnionScreen, OneCurrencyOneAmount) { check({"N", false}); }

} // namespace

namespace {

// The pension reports over what the pay run stored: each employee a member of the first fund
// whose contributions are the amounts typed for him (the company's pension not worked out by the
// run), as the company and Financial Details screens keep them; the pay run takes them into the
// period's figures.
class PensionColumns : public OneCodeColumns {
protected:
    void members()
    {
        exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
        employee(QStringLiteral("00001"), 22000, 440);
        employee(QStringLiteral("00002"), 11000, 220);
        exec(QStringLiteral("update qvmaster set m1penfl = 'Y' where m1comp = 'ABC'"));
        const std::tuple<const char*, double, double> typed[] = {{"00001", 1100, 1650}, {"00002", 550, 825}};
        for (const auto& [number, emp, comp] : typed) {
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {QLatin1String(number)}) == 0)
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {QLatin1String(number)});
            exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ? where m2comp = 'ABC' and m2number = ?"),
                 {emp, comp, QLatin1String(number)});
        }
    }
    double mtd(const char* column, const QString& number)
    {
        return num(QStringLiteral("select %1 from qvmtd where m3comp = 'ABC' and m3number = ?").arg(QLatin1String(column)), {number});
    }
    double tran(const char* column, const QString& number)
    {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, year, period});
    }
    // The YTD Standard Deductions screen's report `reportno` over the closed period as a PDF, the
    // salaries and COMPEF boxes as given (the COMPEF box where the screen shows it).
    QStringList ytdScreen(int reportno, bool salaries, bool compef)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.periodrange = QStringLiteral("N");
        c.callmode = QStringLiteral("P");
        Tqvestddedn s(nullptr);
        s.show();
        QApplication::processEvents();
        c.fromperiod = period;
        c.toperiod = period;
        auto* sal = s.findChild<QComboBox*>(QStringLiteral("cmbsal"));
        auto* box = s.findChild<QComboBox*>(QStringLiteral("cmbcompef"));
        if (!sal || !box)
            return {};
        sal->setCurrentText(salaries ? QStringLiteral("Yes") : QStringLiteral("No"));
        if (!box->isHidden())
            box->setCurrentText(compef ? QStringLiteral("Yes") : QStringLiteral("No"));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        qvtest::press(s.findChild<QWidget*>(QStringLiteral("edtcompanyname")), Qt::Key_F10);
        const QString pdf = repvars().pdffile;
        return QFileInfo::exists(pdf) ? qvtest::pdfLines(pdf) : QStringList{};
    }
};

// The current pension spreadsheet closes each pay point with "Pay Point Totals", the pay point
// and the sums of its employees' contributions, unless "Excel Pay Point Totals" is "No".
TEST_F(PensionColumns, TheSpreadsheetTotalsEachPayPointByItsBox)
{
    members();
    pay(false);
    if (HasFatalFailure())
        return;
    const QString e1 = QStringLiteral("00001"), e2 = QStringLiteral("00002");
    const double emp = mtd("m3pensione", e1) + mtd("m3pensione", e2), comp = mtd("m3pensionc", e1) + mtd("m3pensionc", e2);
    ASSERT_GT(mtd("m3pensione", e1), 0);
    ASSERT_GT(mtd("m3pensionc", e2), 0);
    const double uemp = mtd("m3penue", e1) + mtd("m3penue", e2), ucomp = mtd("m3penuc", e1) + mtd("m3penuc", e2);
    const QString sums = cell(emp) + QLatin1Char(',') + cell(comp) + QLatin1Char(',') + cell(emp + comp) + QLatin1Char(',') + cell(uemp)
                         + QLatin1Char(',') + cell(ucomp) + QLatin1Char(',') + cell(uemp + ucomp);
    struct Case {
        const char* box;
        bool totals;
    };
    for (const Case& k : {Case{"Yes", true}, Case{"No", false}}) {
        CommonRunBoxes b;
        b.cmbppt = QLatin1String(k.box);
        const QStringList sheet = report(4, 0, QStringLiteral("C"), true, b);
        ASSERT_FALSE(sheet.isEmpty()) << k.box << " " << dialogs->texts().join('|').toStdString();
        const QString all = sheet.join('\n');
        const QStringList company = sheet.filter(QStringLiteral("\"Company Totals\""));
        ASSERT_EQ(company.size(), 1) << all.toStdString();
        EXPECT_TRUE(company.first().endsWith(sums)) << company.first().toStdString() << " | " << sums.toStdString();
        const QStringList totals = sheet.filter(QStringLiteral("\"Pay Point Totals\""));
        if (!k.totals) {
            EXPECT_TRUE(totals.isEmpty()) << all.toStdString();
            continue;
        }
        ASSERT_EQ(totals.size(), 1) << all.toStdString();
        EXPECT_TRUE(totals.first().startsWith(QStringLiteral("\"Pay Point Totals\",") + cell(ppt.trimmed()) + QLatin1Char(',')))
            << totals.first().toStdString();
        EXPECT_TRUE(totals.first().endsWith(sums)) << totals.first().toStdString() << " | " << sums.toStdString();
        // After the pay point's last employee, before the company's line.
        EXPECT_GT(sheet.indexOf(totals.first()), sheet.indexOf(sheet.filter(QStringLiteral("\"Tendai 00002\"")).value(0)));
        EXPECT_LT(sheet.indexOf(totals.first()), sheet.indexOf(company.first()));
    }
}

// The YTD pension report of the YTD Standard Deductions screen (90) over the closed period of a
// mining company: "COMPEF Payable by Company " and 2.2% of the salaries the pay update posted
// when "Print COMPEF total" is "Yes", none when "No"; with "Print Salaries" the salary and, the
// fund kept in both currencies, the US$ salary the pay update posted beside it.
TEST_F(PensionColumns, TheYtdPensionReportPrintsCompefAndTheUsdSalary)
{
    exec(QStringLiteral("update qvparam set p7sector = 'Min' where p7comp = 'ABC'"));
    members();
    pay(true);
    if (HasFatalFailure())
        return;
    const QString e1 = QStringLiteral("00001"), e2 = QStringLiteral("00002");
    const double salary1 = tran("t1salary", e1), usalary1 = tran("t1nstsalary", e1);
    ASSERT_GT(salary1, 0);
    ASSERT_GT(usalary1, 0);
    ASSERT_GT(tran("t1pensione", e1), 0);
    const double compef = std::round(salary1 * 0.022 * 100) / 100 + std::round(tran("t1salary", e2) * 0.022 * 100) / 100;
    struct Case {
        const char* flag90;   // the fund's currency flag, as the deduction code screen keeps it
        bool salaries, compef, usdSalary;
    };
    const Case cases[] = {{"B", true, true, true}, {"B", false, false, false}, {"N", true, false, false}};
    for (const Case& k : cases) {
        exec(QStringLiteral("update qvdedn set d1nstflag = ? where d1comp = 'ABC' and d1dedn = 90"), {QLatin1String(k.flag90)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        const QStringList page = ytdScreen(90, k.salaries, k.compef);
        const QString all = page.join('\n');
        ASSERT_FALSE(page.isEmpty()) << k.flag90 << " " << dialogs->texts().join('|').toStdString();
        const QStringList line = page.filter(QStringLiteral("COMPEF"));
        if (k.compef) {
            ASSERT_EQ(line.size(), 1) << all.toStdString();
            EXPECT_EQ(line.first(), QStringLiteral("COMPEF Payable by Company ") + amountText(compef)) << all.toStdString();
        } else {
            EXPECT_TRUE(line.isEmpty()) << all.toStdString();
        }
        // The headings' second line: "Salary" once, or twice with the US$ salary under "US$".
        const QStringList heads = page.filter(QStringLiteral("Pension No"));
        ASSERT_EQ(heads.size(), 1) << all.toStdString();
        EXPECT_EQ(heads.first().count(QStringLiteral("Salary")), k.usdSalary ? 2 : k.salaries ? 1 : 0) << heads.first().toStdString();
        const QStringList mine = page.filter(QStringLiteral("00001"));
        ASSERT_FALSE(mine.isEmpty()) << all.toStdString();
        const QString want = amountText(salary1) + QLatin1Char(' ') + amountText(usalary1);
        EXPECT_EQ(mine.first().contains(want), k.usdSalary) << k.flag90 << ": " << mine.first().toStdString() << " | " << want.toStdString();
        EXPECT_EQ(mine.first().contains(amountText(salary1)), k.salaries) << mine.first().toStdString();
        // The range pays both currencies: the US$ contributions' total closes the line, whole.
        EXPECT_TRUE(mine.first().endsWith(QLatin1Char(' ') + amountText(tran("t1penue", e1) + tran("t1penuc", e1)))) << mine.first().toStdString();
    }
}

} // namespace

namespace {

// The current US$ medical aid contributions (65) as a spreadsheet: its employee lines only with
// "Output Pay Point Totals" "Yes" (the box's own text for the report), the company's totals line
// either way, the US$ contributions the pay run stored.
TEST_F(OneCodeColumns, UsdMedicalAidSheetListsItsEmployeesByTheBox)
{
    // The scheme as the scheme screen keeps a US$ one; both employees its members.
    exec(QStringLiteral("update qvmscheme set m6self = 40, m6cself = 60, m6curr = 'Y' where m6comp = 'ABC' and m6medaid = 'CIM' and m6scheme = 'P'"));
    employee(QStringLiteral("00001"), 22000, 440);
    employee(QStringLiteral("00002"), 11000, 220);
    exec(QStringLiteral("update qvmaster set m1medaid = 'CIM', m1mscheme = 'P', m1paymedaid = 'Y', m1self = 'Y' where m1comp = 'ABC'"));
    pay(false);
    if (HasFatalFailure())
        return;
    auto mtd = [this](const char* column) {
        return num(QStringLiteral("select sum(%1) from qvmtd where m3comp = 'ABC'").arg(QLatin1String(column)));
    };
    const double own = mtd("m3nstmedaide"), firm = mtd("m3nstmedaidc");
    ASSERT_GT(own, 0);
    ASSERT_GT(firm, 0);
    OptionFacts f;
    f.reportno = 65;
    f.callmode = QStringLiteral("C");
    ASSERT_EQ(optionRule(f, QStringLiteral("cmbppt")).defaulttext, QStringLiteral("Yes"));
    struct Case {
        const char* box;
        bool employees;
    };
    for (const Case& k : {Case{"Yes", true}, Case{"No", false}}) {
        CommonRunBoxes b;
        b.cmbppt = QLatin1String(k.box);
        const QStringList sheet = report(65, 0, QStringLiteral("C"), true, b);
        ASSERT_FALSE(sheet.isEmpty()) << k.box << " " << dialogs->texts().join('|').toStdString();
        const QString all = sheet.join('\n');
        EXPECT_EQ(sheet.filter(QStringLiteral("\"Tendai 00001\"")).size(), k.employees ? 1 : 0) << k.box << " " << all.toStdString();
        EXPECT_EQ(sheet.filter(QStringLiteral("\"Tendai 00002\"")).size(), k.employees ? 1 : 0) << k.box << " " << all.toStdString();
        const QStringList totals = sheet.filter(QStringLiteral("\"Company Totals\""));
        ASSERT_EQ(totals.size(), 1) << all.toStdString();
        EXPECT_TRUE(totals.first().contains(cell(own))) << totals.first().toStdString();
        EXPECT_TRUE(totals.first().contains(cell(firm))) << totals.first().toStdString();
    }
}

} // namespace
