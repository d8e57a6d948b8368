// The user report run on a company beside another company with the same employee numbers: the
// work rows of a year-to-date definition (allowance, deduction, pay total, calculated column), the
// monthly report's days by calendar month, the blank input file's employees, the current report's
// standing rows; the transaction history of both companies and the other company's work rows are
// never written.
#include "reports/userreportrun.h"

#include "common/sharedvars.h"
#include "reports/userreportout.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"
#include "reports/reportdefs.h"
#include "reports/userfields.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class UserReportRun : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        userreportdef() = UserReportDef{};
        userreportdef().reptype = QStringLiteral("Y");
        h12userfields();
        net = userfields().totals[10].field;   // "Net Pay" of the transaction history
        ASSERT_FALSE(net.isEmpty());
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            // By hand: two companies in one database file, which no run makes (the take-on gives
            // each company a file of its own).
            for (const char* ppt : {"  1", "  2"})
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, 'Point')"), {c, QString::fromLatin1(ppt)});
            // By hand: the staff of both companies of the one file, under the same numbers.
            for (const auto& [number, ppt] : {std::pair{"00001", "  1"}, {"00002", "  1"}, {"00003", "  2"}, {"00004", "  2"}})
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1absent, m1endyr, m1enddm) "
                                    "values (?, ?, ?, 'First', ?, 'N', 0, 0)"),
                     {c, QString::fromLatin1(number), QStringLiteral("Name ") + QString::fromLatin1(number), QString::fromLatin1(ppt)});
            // work rows of 00001, 00002 and 00004 with an older run's figures; 00003 has none
            // By hand: work rows left by an older run (a report's marks and amounts), in both
            // companies of the one file.
            for (const auto& [number, ppt] : {std::pair{"00001", "  1"}, {"00002", "  1"}, {"00004", "  2"}})
                exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5endyr, p5amt1, p5amt5, p5fmedaid) "
                                    "values (?, ?, ?, 'Old', 0, 77, 77, 'Y')"),
                     {c, QString::fromLatin1(ppt), QString::fromLatin1(number)});
            // transaction rows of periods 2 to 6; the other company's carry ten times the figures
            const double k = comp[0] == 'A' ? 1 : 10;
            for (int period = 2; period <= 6; ++period)
                // By hand: history of both companies of the one file, each period without its
                // year-to-date lines for some employees, which no pay update leaves.
                for (const char* number : {"00001", "00003"})
                    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1nettime, ") + net
                             + QStringLiteral(") values (?, ?, 2024, ?, '  1', ?, ?)"),
                         {c, QString::fromLatin1(number), period, 2.0 * k, 100.0 * period * k});
            ytd(c, "00001", 3, 12, 150.555 * k);
            ytd(c, "00001", 4, 12, 10 * k);
            ytd(c, "00001", 6, 12, 999 * k);   // after the range
            ytd(c, "00002", 4, 12, 500 * k);   // no transaction rows: no values
            ytd(c, "00003", 5, 30, 40 * k);
            dedn(c, "00001", 5, 5, 12.5 * k);
            dedn(c, "00003", 3, 5, -2 * k);
            dedn(c, "00003", 1, 5, 70 * k);    // before the range
        }
        dm().ibquorin.commit();
        tranBefore = tranSum();
    }
    void ytd(const QString& comp, const char* number, int period, int code, double amt)
    {
        // By hand: year-to-date lines no run stores as they are here: a sub-cent amount, an
        // employee's lines with no history of the period, another company's in the same file.
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1qty) "
                            "values (?, ?, 2024, ?, ?, ?, ?, 3)"),
             {comp, QString::fromLatin1(number), period, ++seq, code, amt});
    }
    void dedn(const QString& comp, const char* number, int period, int code, double amt)
    {
        // By hand: deduction lines of both companies of the one file, one negative and one of a
        // period with no history, which no pay update posts.
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, ?, 2024, ?, ?, ?, ?)"),
             {comp, QString::fromLatin1(number), period, ++seq, code, amt});
    }
    QString tranSum()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1comp, count(*), sum(t1nettime), sum(") + net
                                         + QStringLiteral("), count(t1mth) from qvtran group by t1comp order by t1comp"));
        QString s;
        while (q.next())
            for (int i = 0; i < 5; ++i)
                s += q.value(i).toString() + QLatin1Char('|');
        return s;
    }
    // "ppt number mark amt1 .. amtN" of a company's work rows.
    QStringList rows(const QString& comp, int amounts)
    {
        QString sql = QStringLiteral("select p5ppt, p5number, p5fmedaid");
        for (int n = 1; n <= amounts; ++n)
            sql += QStringLiteral(", p5amt%1").arg(n);
        QSqlQuery q = dm().ibquorin.exec(sql + QStringLiteral(" from qvpmaster where p5comp = ? order by p5number"), {comp});
        QStringList out;
        while (q.next()) {
            QString line = q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed();
            for (int n = 1; n <= amounts; ++n)
                line += QLatin1Char(' ') + QString::number(q.value(2 + n).toDouble(), 'f', 2);
            out << line;
        }
        return out;
    }
    UserRunOptions options(int from, int to, const QString& mode = QStringLiteral("P"))
    {
        UserRunOptions o;
        o.printmode = mode;
        o.year = 2024;
        o.fromperiod = from;
        o.toperiod = to;
        o.fromppt = QStringLiteral("  1");
        o.toppt = QStringLiteral("  2");
        return o;
    }
    static void column(int n, int type, int code)
    {
        userreportdef().column[size_t(n)].fieldtype = type;
        userreportdef().column[size_t(n)].code = code;
    }

    // The file's lines after the title line (which carries the run's date).
    QStringList body()
    {
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeFirst();
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QString net, tranBefore;
    QTemporaryDir dir;
    int seq = 0;
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(UserReportRun, YtdDefinitionWritesEachEmployeesColumnsOfThisCompanyOnly)
{
    const QStringList otherBefore = rows(QStringLiteral("XYZ"), 5);
    UserReportDef& d = userreportdef();
    d.reptype = QStringLiteral("Y");
    column(1, 1, 12);   // allowance 12
    column(2, 2, 5);    // deduction 5
    column(3, 9, 10);   // net pay
    column(4, 10, 0);   // 1 + 3, third operand its own number: ignored
    d.column[4].operanda = 1;
    d.column[4].operandb = 3;
    d.column[4].operandc = 4;
    d.column[4].signb = QStringLiteral("*");
    column(5, 10, 0);   // 3 - 2 * 1
    d.column[5].operanda = 3;
    d.column[5].operandb = 2;
    d.column[5].signa = QStringLiteral("-");
    d.column[5].operandc = 1;
    d.column[5].signb = QStringLiteral("*");
    const UserRunResult r = runUserReport(options(3, 5));
    ASSERT_TRUE(r.ok) << dialogs->last().toStdString();
    EXPECT_TRUE(r.employeePass);
    EXPECT_EQ(r.read, 4);
    EXPECT_EQ(r.printed, 2);
    // 00001: 150.56 + 10 (amounts to cents); dedn 12.5; net 300 + 400 + 500; (1200 - 12.5) * 160.56
    // 00002: allowances but no transaction rows in the range: no values, not printed
    // 00003: no allowance 12, deduction -2, net 1200; its work row is made
    EXPECT_EQ(rows(QStringLiteral("ABC"), 5),
              (QStringList{QStringLiteral("1/00001 Y 160.56 12.50 1200.00 1360.56 190665.00"),
                           QStringLiteral("1/00002 N 0.00 0.00 0.00 0.00 0.00"),
                           QStringLiteral("2/00003 Y 0.00 -2.00 1200.00 1200.00 0.00"),
                           QStringLiteral("2/00004 N 0.00 0.00 0.00 0.00 0.00")}));
    EXPECT_EQ(rows(QStringLiteral("XYZ"), 5), otherBefore);
    EXPECT_EQ(tranSum(), tranBefore);
}

// "ppt print count1 count2 count3 total1 total2 btotal1 btotal2" of a company's pay points.
QStringList pptTotals(const QString& comp)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1ppt, p1print, p1count1, p1count2, p1count3, p1total1, p1total2, p1btotal1, p1btotal2 "
                                                    "from qvppt where p1comp = ? order by p1ppt"),
                                     {comp});
    QStringList out;
    while (q.next()) {
        QString line = q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
        for (int i = 2; i <= 4; ++i)
            line += QLatin1Char(' ') + QString::number(q.value(i).toInt());
        for (int i = 5; i <= 8; ++i)
            line += QLatin1Char(' ') + QString::number(q.value(i).toDouble(), 'f', 2);
        out << line;
    }
    return out;
}

TEST_F(UserReportRun, PayPointTotalsAreTheSumsOfTheirPrintedRows)
{
    exec(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = 9, p1count2 = 9, p1count3 = 9, p1total1 = 9, p1total2 = 9, "
                        "p1btotal1 = 9, p1btotal2 = 9"));
    dm().ibquorin.commit();
    const QStringList otherBefore = pptTotals(QStringLiteral("XYZ"));
    column(1, 1, 12);   // allowance 12
    column(2, 2, 5);    // deduction 5
    column(3, 9, 10);   // net pay
    // Definition 1 keeps, per pay point, the employees with a value in each of its first three
    // columns and the columns' sums; any other definition its count of employees printed.
    const struct {
        int exportno;
        QStringList totals;
    } cases[] = {
        {1, {QStringLiteral("1 Y 1 1 1 160.56 12.50 1200.00 0.00"), QStringLiteral("2 Y 0 1 1 0.00 -2.00 1200.00 0.00")}},
        {21, {QStringLiteral("1 Y 1 0 0 0.00 0.00 0.00 0.00"), QStringLiteral("2 Y 1 0 0 0.00 0.00 0.00 0.00")}},
    };
    for (const auto& k : cases) {
        userreportdef().exportno = k.exportno;
        ASSERT_TRUE(runUserReport(options(3, 5)).ok) << dialogs->last().toStdString();
        EXPECT_EQ(pptTotals(QStringLiteral("ABC")), k.totals) << k.exportno;
        EXPECT_EQ(pptTotals(QStringLiteral("XYZ")), otherBefore) << k.exportno;
    }
    // Definition 1's sums are those of the printed work rows of each pay point.
    userreportdef().exportno = 1;
    ASSERT_TRUE(runUserReport(options(3, 5)).ok);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5ppt, sum(p5amt1), sum(p5amt2), sum(p5amt3), count(*) from qvpmaster "
                                                    "where p5comp = 'ABC' and p5fmedaid = 'Y' group by p5ppt order by p5ppt"));
    QStringList sums;
    while (q.next())
        sums << q.value(0).toString().trimmed() + QLatin1Char(' ') + QString::number(q.value(1).toDouble(), 'f', 2) + QLatin1Char(' ')
                    + QString::number(q.value(2).toDouble(), 'f', 2) + QLatin1Char(' ') + QString::number(q.value(3).toDouble(), 'f', 2);
    QStringList stored;
    for (const QString& line : pptTotals(QStringLiteral("ABC"))) {
        const QStringList f = line.split(QLatin1Char(' '));
        stored << f[0] + QLatin1Char(' ') + f[5] + QLatin1Char(' ') + f[6] + QLatin1Char(' ') + f[7];
    }
    EXPECT_EQ(stored, sums);

    // A range of one pay point leaves the other unmarked, with nothing.
    userreportdef().exportno = 21;
    UserRunOptions one = options(3, 5);
    one.fromppt = one.toppt = QStringLiteral("  2");
    ASSERT_TRUE(runUserReport(one).ok);
    EXPECT_EQ(pptTotals(QStringLiteral("ABC")), (QStringList{QStringLiteral("1 N 0 0 0 0.00 0.00 0.00 0.00"),
                                                             QStringLiteral("2 Y 1 0 0 0.00 0.00 0.00 0.00")}));
}

TEST_F(UserReportRun, ConvertToUsdDividesEachPeriodByItsOwnRate)
{
    // Period 3 paid in the local currency at 2, period 4 in US$, period 5 local at 4; the other
    // company's rows say otherwise.
    auto rate = [&](const char* comp, int period, const char* mode, double cross) {
        exec(QStringLiteral("delete from qvcotots where c7comp = ? and c7period = ?"), {QString::fromLatin1(comp), period});
        if (mode)
            // By hand: a period's company-total row with a rate of 0 or none at all, and another
            // company's rows in the same file, which no run leaves.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7crossrate) values (?, '999', 2024, ?, ?, ?)"),
                 {QString::fromLatin1(comp), period, QString::fromLatin1(mode), cross});
        dm().ibquorin.commit();
    };
    for (int p : {2, 3, 4, 5, 6})
        rate("XYZ", p, "N", 1000);
    rate("ABC", 3, "N", 2);
    rate("ABC", 4, "A", 0);
    rate("ABC", 5, "N", 4);
    column(1, 1, 12);   // allowance 12
    column(2, 2, 5);    // deduction 5
    column(3, 9, 10);   // net pay
    UserRunOptions o = options(3, 5);
    o.convertusd = true;
    ASSERT_TRUE(runUserReport(o).ok) << dialogs->last().toStdString();
    // 00001: 150.56 / 2 + 10; 12.50 / 4 to cents; 300 / 2 + 400 + 500 / 4
    // 00003: -2 / 4 ... at period 3: -2 / 2; net as 00001's
    EXPECT_EQ(rows(QStringLiteral("ABC"), 3),
              (QStringList{QStringLiteral("1/00001 Y 85.28 3.13 675.00"), QStringLiteral("1/00002 N 0.00 0.00 0.00"),
                           QStringLiteral("2/00003 Y 0.00 -1.00 675.00"), QStringLiteral("2/00004 N 0.00 0.00 0.00")}));
    // A direct run converts the same way.
    UserReportDef direct = userreportdef();
    direct.column[1] = direct.column[2] = ReportColumnDef{};
    userreportdef() = direct;
    const UserRunResult d = runUserReport(o);
    ASSERT_TRUE(d.ok && d.direct);
    ASSERT_EQ(d.direct->employees.size(), 2u);
    EXPECT_EQ(double(d.direct->employees[0].values[3]), 675.0);

    // A period that cannot be converted is named and nothing is run.
    const QStringList before = rows(QStringLiteral("ABC"), 3);
    const struct {
        int period;
        const char* mode;
        double cross;
        QString message;
    } refused[] = {
        {5, "N", 0, QStringLiteral("There is no US$ rate for Period 5 of 2024: its amounts cannot be converted to US$")},
        {5, nullptr, 0, QStringLiteral("There is no US$ rate for Period 5 of 2024: its amounts cannot be converted to US$")},
        {4, "E", 3, QStringLiteral("Period 4 of 2024 was paid in both currencies: its amounts cannot be converted to US$")},
    };
    userreportdef().column[1].fieldtype = 1;   // the employee pass again
    userreportdef().column[1].code = 12;
    for (const auto& k : refused) {
        rate("ABC", k.period, k.mode, k.cross);
        dialogs->clear();
        EXPECT_FALSE(runUserReport(o).ok) << k.message.toStdString();
        EXPECT_EQ(dialogs->last(), k.message);
        EXPECT_EQ(rows(QStringLiteral("ABC"), 3), before);
        rate("ABC", 4, "A", 0);
        rate("ABC", 5, "N", 4);
    }
    EXPECT_EQ(tranSum(), tranBefore);
}

TEST_F(UserReportRun, SingleColumnDefinitionsStartTheirFirstColumnAt75)
{
    column(1, 9, 10);
    column(2, 9, 10);
    userreportdef().column[1].width = 60;
    const UserColumnHeads heads = userColumnHeads(userreportdef());
    const struct {
        const char* reptype;
        const char* single;
        double first, second;
    } cases[] = {{"Y", "N", 125, 190}, {"Y", "Y", 75, 140}, {"T", "N", 75, 140}, {"S", "N", 75, 140}, {"M", "N", 125, 190}};
    for (const auto& k : cases) {
        userreportdef().reptype = QString::fromLatin1(k.reptype);
        reportdefvars().singlecolumn = QString::fromLatin1(k.single);
        for (const rep::LayoutPtr& l : {userReportLayout(userreportdef(), heads, 13, false), userDirectLayout(userreportdef(), heads, 13, false)}) {
            EXPECT_EQ(l->element(QStringLiteral("qrlhead1")).left, k.first) << k.reptype << k.single;
            EXPECT_EQ(l->element(QStringLiteral("qrlhead2")).left, k.second) << k.reptype << k.single;   // every column printed
            EXPECT_LE(l->element(QStringLiteral("qrdname")).left + l->element(QStringLiteral("qrdname")).width, k.first);
        }
    }
    reportdefvars().singlecolumn = QStringLiteral("N");
}

TEST_F(UserReportRun, ExportQuantityTakesTheQuantityOfCountedAllowancesOnly)
{
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 12, 'Overtime', 'C')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 30, 'Housing', 'T')"));
    dm().ibquorin.commit();
    column(1, 1, 12);
    column(2, 1, 30);
    for (const auto& [quantity, line] : {std::pair{false, "1/00001 Y 160.56 0.00"}, {true, "1/00001 Y 6.00 0.00"}}) {
        UserRunOptions o = options(3, 5);
        o.quantity = quantity;
        ASSERT_TRUE(runUserReport(o).ok) << dialogs->last().toStdString();
        EXPECT_EQ(rows(QStringLiteral("ABC"), 2).value(0), QString::fromLatin1(line)) << quantity;
        EXPECT_EQ(rows(QStringLiteral("ABC"), 2).value(2), QStringLiteral("2/00003 Y 0.00 40.00")) << quantity;   // a non-counted code keeps its amount
    }
}

TEST_F(UserReportRun, MonthlyReportSumsDaysByCalendarMonthAndStampsNothing)
{
    Context& c = ctx();
    for (int p = 1; p <= 12; ++p)
        c.periodcalmonth[size_t(p)] = p;
    c.periodcalmonth[6] = 5;   // two periods in one month
    userreportdef().reptype = QStringLiteral("A");
    const UserRunResult r = runUserReport(options(1, 6));
    ASSERT_TRUE(r.ok) << dialogs->last().toStdString();
    EXPECT_TRUE(r.employeePass);
    EXPECT_EQ(rows(QStringLiteral("ABC"), 6),
              (QStringList{QStringLiteral("1/00001 Y 0.00 2.00 2.00 2.00 4.00 0.00"),
                           QStringLiteral("1/00002 N 0.00 0.00 0.00 0.00 0.00 0.00"),
                           QStringLiteral("2/00003 Y 0.00 2.00 2.00 2.00 4.00 0.00"),
                           QStringLiteral("2/00004 N 0.00 0.00 0.00 0.00 0.00 0.00")}));
    EXPECT_EQ(tranSum(), tranBefore);   // no t1mth stamped on either company's rows
}

TEST_F(UserReportRun, MonthlyReportWithoutTransactionsOfTheYearEnds)
{
    exec(QStringLiteral("delete from qvtran where t1comp = 'ABC'"));
    dm().ibquorin.commit();
    userreportdef().reptype = QStringLiteral("A");
    const QStringList before = rows(QStringLiteral("ABC"), 2);
    EXPECT_FALSE(runUserReport(options(1, 6)).ok);
    EXPECT_EQ(dialogs->last(), QStringLiteral("There are no Transactions for the Tax Year 2024"));
    EXPECT_EQ(rows(QStringLiteral("ABC"), 2), before);
}

TEST_F(UserReportRun, BlankInputFileMarksTheEmployeesOfTheRangeWhateverWasMarked)
{
    column(1, 1, 12);
    UserRunOptions o = options(3, 5, QStringLiteral("I"));
    o.fromppt = o.toppt = QStringLiteral("  2");
    o.firstemp = QStringLiteral("00001");
    o.lastemp = QStringLiteral("99998");
    ASSERT_TRUE(runUserReport(o).ok) << dialogs->last().toStdString();
    QStringList marks;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number, p5fmedaid from qvpmaster where p5comp = 'ABC' order by p5number"));
    while (q.next())
        marks << q.value(0).toString().trimmed() + QLatin1Char('=') + q.value(1).toString().trimmed();
    EXPECT_EQ(marks, (QStringList{QStringLiteral("00001=N"), QStringLiteral("00002=N"), QStringLiteral("00003=Y"), QStringLiteral("00004=Y")}));
}

TEST_F(UserReportRun, DirectRuleFollowsTheColumnKinds)
{
    const struct {
        const char* reptype;
        int type;
        bool pass;
    } cases[] = {{"M", 9, false}, {"M", 4, false}, {"M", 1, true}, {"Y", 2, true}, {"Y", 3, true}, {"Y", 7, true}, {"A", 9, true}};
    for (const auto& k : cases) {
        UserReportDef d;
        d.reptype = QString::fromLatin1(k.reptype);
        d.column[1].fieldtype = k.type;
        d.column[1].code = 90;   // a company code above 86 counts too
        EXPECT_EQ(needsEmployeePass(d), k.pass) << k.reptype << ' ' << k.type;
    }
}

TEST_F(UserReportRun, AFailedRowLeavesEveryWorkRowAsItWas)
{
    column(1, 9, 10);
    column(2, 1, 12);   // an allowance: the employee pass
    const QStringList before = rows(QStringLiteral("ABC"), 2);
    UserRunOptions o = options(3, 5);
    o.afterRow = [](int row) {
        if (row == 2)
            dm().ibquorin.exec(QStringLiteral("insert into no_such_table values (1)"));
    };
    EXPECT_FALSE(runUserReport(o).ok);
    EXPECT_EQ(rows(QStringLiteral("ABC"), 2), before);
}

// The values of a direct run's employees, as rows() prints work rows.
QStringList directRows(const UserDirectRows& d, int amounts)
{
    QStringList out;
    for (const UserDirectEmployee& e : d.employees) {
        QString line = e.ppt.trimmed() + QLatin1Char('/') + e.number + QStringLiteral(" Y");
        for (int n = 1; n <= amounts; ++n)
            line += QLatin1Char(' ') + QString::number(double(e.values[size_t(n)]), 'f', 2);
        out << line;
    }
    return out;
}

TEST_F(UserReportRun, DirectRunPrintsThePassFiguresAndWritesNothing)
{
    exec(QStringLiteral("update qvtran set t1nettime = 0 where t1comp = 'ABC' and t1number = '00003' and t1period = 4"));
    exec(QStringLiteral("update qvtran set ") + net + QStringLiteral(" = 0 where t1comp = 'ABC' and t1number = '00003' and t1period = 4"));
    dm().ibquorin.commit();
    tranBefore = tranSum();
    ASSERT_EQ(userfields().master[17].field, QStringLiteral("m1name"));
    UserReportDef& d = userreportdef();
    d.exportno = 22;
    column(1, 9, 10);    // net pay
    column(2, 10, 0);    // net pay + net pay
    d.column[2].operanda = 1;
    d.column[2].operandb = 1;
    d.column[2].signa = QStringLiteral("+");
    column(3, 4, 17);    // a master-file text: the surname
    // The same definition with an allowance column of a code nobody has: the employee pass.
    UserReportDef pass = d;
    pass.column[15].fieldtype = 1;
    pass.column[15].code = 199;
    userreportdef() = pass;
    ASSERT_TRUE(runUserReport(options(3, 5)).ok) << dialogs->last().toStdString();
    QStringList passed;
    for (const QString& line : rows(QStringLiteral("ABC"), 2))
        if (line.contains(QStringLiteral(" Y ")))
            passed << line;
    ASSERT_EQ(passed.size(), 2) << rows(QStringLiteral("ABC"), 2).join(QLatin1Char('|')).toStdString();

    exec(QStringLiteral("update qvpmaster set p5amt1 = 5, p5fmedaid = 'Y' where p5comp = 'ABC'"));
    exec(QStringLiteral("update qvppt set p1print = 'X', p1count1 = 9 where p1comp = 'ABC'"));
    dm().ibquorin.commit();
    const QStringList workBefore = rows(QStringLiteral("ABC"), 3);
    const QStringList pptBefore = pptTotals(QStringLiteral("ABC"));
    userreportdef().column[15] = ReportColumnDef{};
    const UserRunResult r = runUserReport(options(3, 5));
    ASSERT_TRUE(r.ok) << dialogs->last().toStdString();
    EXPECT_FALSE(r.employeePass);
    ASSERT_TRUE(r.direct);
    EXPECT_EQ(r.read, 4);
    EXPECT_EQ(r.printed, 2);
    EXPECT_EQ(directRows(*r.direct, 2), passed);
    // The lines under each employee: his periods with a reported total (00003's period 4 has none).
    ASSERT_EQ(r.direct->employees.size(), 2u);
    QStringList lines;
    for (const UserDirectEmployee& e : r.direct->employees)
        for (const auto& [period, v] : e.lines)
            lines << e.number + QLatin1Char(' ') + QString::number(period) + QLatin1Char(' ') + QString::number(double(v[1]), 'f', 2);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("00001 3 300.00"), QStringLiteral("00001 4 400.00"), QStringLiteral("00001 5 500.00"),
                                  QStringLiteral("00003 3 300.00"), QStringLiteral("00003 5 500.00")}));
    EXPECT_EQ(r.direct->employees[0].texts[3], QStringLiteral("Name 00001"));
    // Nothing written: the work rows and pay-point rows are as they were.
    EXPECT_EQ(rows(QStringLiteral("ABC"), 3), workBefore);
    EXPECT_EQ(pptTotals(QStringLiteral("ABC")), pptBefore);
    EXPECT_EQ(tranSum(), tranBefore);
}

TEST_F(UserReportRun, TextOnlyDefinitionListsEveryEmployeeOfTheRange)
{
    // Master-file columns alone (as the bank account export): no amount decides who is listed.
    userreportdef().reptype = QStringLiteral("M");
    column(1, 4, 17);
    const UserRunResult r = runUserReport(options(3, 5));
    ASSERT_TRUE(r.ok && r.direct) << dialogs->last().toStdString();
    EXPECT_EQ(r.printed, 4);
    QStringList listed;
    for (const UserDirectEmployee& e : r.direct->employees)
        listed << e.number + QLatin1Char('=') + e.texts[1];
    EXPECT_EQ(listed, (QStringList{QStringLiteral("00001=Name 00001"), QStringLiteral("00002=Name 00002"), QStringLiteral("00003=Name 00003"),
                                   QStringLiteral("00004=Name 00004")}));
}

TEST_F(UserReportRun, DirectSpreadsheetIsTheFileTheWorkRowsWouldGive)
{
    UserReportDef& d = userreportdef();
    d.exportno = 22;
    d.repname = QStringLiteral("Net");
    column(1, 9, 10);   // net pay
    column(2, 4, 17);   // master-file text: the surname
    column(9, 9, 10);   // net pay again, beyond the eighth column
    column(10, 4, 17);  // and the text
    auto file = [&](const QString& name, bool pass) {
        vars().outfilepath = QDir(dir.path()).filePath(name);
        UserRunOptions o = options(3, 5, QStringLiteral("E"));
        UserRunResult r = runUserReport(o);
        EXPECT_TRUE(r.ok) << dialogs->last().toStdString();
        EXPECT_EQ(bool(r.direct), !pass);
        UserOutputOptions out;
        out.printmode = QStringLiteral("E");
        out.fromppt = o.fromppt;
        out.toppt = o.toppt;
        if (!pass)
            out.direct = r.direct;
        EXPECT_TRUE(outputUserReport(out)) << dialogs->last().toStdString();
        return body();
    };
    const QStringList direct = file(QStringLiteral("direct.csv"), false);
    EXPECT_EQ(rows(QStringLiteral("ABC"), 1).join(QLatin1Char('|')).count(QStringLiteral("77.00")), 3);   // not written
    // The same columns through the employee pass (an allowance column of no one's code at 15).
    d.column[15].fieldtype = 1;
    d.column[15].code = 199;
    QStringList passed = file(QStringLiteral("pass.csv"), true);
    ASSERT_EQ(passed.size(), direct.size());
    // Only the heading of column 15 differs.
    passed[0].replace(QStringLiteral("\"Allow 199\""), QStringLiteral("\"\""));
    passed.last().replace(QStringLiteral(",\"0\",\"\",\"\""), QStringLiteral(",\"\",\"\",\"\""));
    EXPECT_EQ(direct, passed);
    ASSERT_EQ(direct.size(), 4) << direct.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(direct[1].startsWith(QStringLiteral("\"  1\",\"00001\",\"Name 00001\",\"First\",\"1200\",\"Name 00001\","))) << direct[1].toStdString();
    EXPECT_TRUE(direct[3].startsWith(QStringLiteral("\"2\",\"Company Employees\",\"--\",\"--\",\"2,400\",\"\","))) << direct[3].toStdString();
}

TEST_F(UserReportRun, SpreadsheetAndBlankFileAfterTheRun)
{
    vars().outfilepath = QDir(dir.path()).filePath(QStringLiteral("ABC Mine.csv"));
    UserReportDef& d = userreportdef();
    d.exportno = 21;
    d.repname = QStringLiteral("Mine");
    column(1, 1, 12);
    column(2, 9, 10);
    ASSERT_TRUE(runUserReport(options(3, 5, QStringLiteral("E"))).ok) << dialogs->last().toStdString();
    UserOutputOptions out;
    out.printmode = QStringLiteral("E");
    out.fromppt = QStringLiteral("  1");
    out.toppt = QStringLiteral("  2");
    ASSERT_TRUE(outputUserReport(out)) << dialogs->last().toStdString();
    const QStringList sheet = body();
    ASSERT_GE(sheet.size(), 3);
    QStringList heads{QStringLiteral("\"Pay Point\""), QStringLiteral("\"Number\""), QStringLiteral("\"Name\""),
                      QStringLiteral("\"First Name\""), QStringLiteral("\"Allow 12\""), QStringLiteral("\"Net Pay\"")};
    while (heads.size() < 21)
        heads << QStringLiteral("\"\"");
    EXPECT_EQ(sheet[0], heads.join(QLatin1Char(',')));
    EXPECT_TRUE(sheet[1].startsWith(QStringLiteral("\"  1\",\"00001\",\"Name 00001\",\"First\",\"160.56\",\"1200\","))) << sheet[1].toStdString();
    EXPECT_TRUE(sheet[2].startsWith(QStringLiteral("\"  2\",\"00003\",\"Name 00003\",\"First\",\"\",\"1200\","))) << sheet[2].toStdString();
    for (const QString& line : sheet)
        EXPECT_FALSE(line.contains(QStringLiteral("00002")) || line.contains(QStringLiteral("00004"))) << line.toStdString();

    // The blank input file: the employees of the range, whatever the last run marked.
    UserRunOptions blank = options(3, 5, QStringLiteral("I"));
    blank.fromppt = blank.toppt = QStringLiteral("  2");
    blank.firstemp = QStringLiteral("00001");
    blank.lastemp = QStringLiteral("99998");
    ASSERT_TRUE(runUserReport(blank).ok);
    out.printmode = QStringLiteral("I");
    ASSERT_TRUE(outputUserReport(out)) << dialogs->last().toStdString();
    const QStringList input = body();
    const QString all = input.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("00003")) && all.contains(QStringLiteral("00004"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("00001"))) << all.toStdString();
    EXPECT_EQ(tranSum(), tranBefore);
}

} // namespace
