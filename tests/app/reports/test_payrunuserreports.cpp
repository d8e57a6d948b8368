// The user report run over what the pay run stored: a company made by the take-on run paying the
// local currency, a second pay point as the Pay Points screen saves one, three employees made
// through their own routine (a housing allowance, a canteen deduction), three periods paid by pay
// generation and closed by the pay update and a fourth generated. A year-to-date definition's work
// rows hold each employee's allowance, deduction and pay totals of the range as the pay update
// posted them and its calculated columns worked left to right; the pay points keep the counts and
// sums of their printed rows; a direct run prints the same figures and writes nothing; the monthly
// report sums the stored days worked by calendar month; "Convert to US$" takes each period at its
// own stored rate and currency. The transaction history, and a second company in the same file
// with the same numbers, are never written.
#include "reports/user/userreportrun.h"

#include "common/sharedvars.h"
#include "reports/user/userreportout.h"

#include "db/qvdtmscr.h"
#include "reports/user/reportdefs.h"
#include "reports/user/userfields.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPurUrSecond = QStringLiteral("  2");
constexpr int kPurUrHousing = 14, kPurUrCanteen = 6, kPurUrNetPay = 10, kPurUrLeaveAdvance = 18;
const char* const kPurUrStaff[] = {"    1", "    2", "    3"};

class PurUserReport : public qvtest::PayRunCompany<> {
protected:
    QString net, tranBefore;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(purPaid());
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {kPurUrSecond});
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        createEmployee(QStringLiteral("    3"), kPurUrSecond, QStringLiteral("Farai"));
        setSalary(QStringLiteral("    1"), 22000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(QStringLiteral("    2"), 11000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(QStringLiteral("    3"), 15000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(QStringLiteral("    1"), 1, kPurUrHousing, 1500.55, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("    3"), 1, kPurUrHousing, 700, 0, QStringLiteral("N"));
        purCanteen();
        purLeaveAdvance(2);
        purMoreStaff();
        payHistory(purClosed(), purRates(), [this](int closed) {
            // The canteen and leave advance lines of the month again: the pay update clears them at
            // each close.
            purCanteen();
            purLeaveAdvance(1 + closed);
            purStarted(closed);
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(int(closedPeriods.size()), purClosed());
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // a second company "XYZ" with this company's pay points, staff, year-to-date lines and
        // history under the same numbers, each amount ten times this company's, is copied by hand.
        const struct {
            const char* table;
            QStringList tenfold;
        } copies[] = {{"QVPPT", {}},
                      {"QVMASTER", {}},
                      {"QVPMASTER", {}},
                      {"QVYTDALLOW", {QStringLiteral("Y1AMT")}},
                      {"QVYTDDEDN", {QStringLiteral("Y2AMT")}},
                      {"QVTRAN", {QStringLiteral("T1NET"), QStringLiteral("T1NETTIME")}}};
        // The second company's rows, by hand: two companies in one file.
        for (const auto& k : copies)
            copyToSecondCompany(k.table, k.tenfold, 10);
        ASSERT_FALSE(HasFatalFailure());
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        userreportdef() = UserReportDef{};
        userreportdef().reptype = QStringLiteral("Y");
        h12userfields();
        net = userfields().totals[size_t(kPurUrNetPay)].field;
        ASSERT_EQ(net, QStringLiteral("t1net"));
        tranBefore = purTranSum();
        // The figures the definitions read are there to be read.
        ASSERT_GT(purAllow("    1", closedPeriods[1], closedPeriods[2]), 0);
        ASSERT_GT(purDedn("    1", closedPeriods[1], closedPeriods[2]), 0);
    }

    // Further employees of a fixture, made before the history is paid; the cross rates of the
    // periods after the first; the clerk's changes once `closed` periods are closed.
    virtual void purMoreStaff() {}
    virtual QStringList purRates() const { return {}; }
    virtual int purClosed() const { return 3; }
    virtual QString purPaid() const { return QStringLiteral("M"); }
    virtual void purStarted(int closed) { Q_UNUSED(closed); }
    // A leave advance of `days` days, its amount entered with it.
    void purLeaveAdvance(double days)
    {
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = '    1' and e2seq = 2"));
        addEarning(QStringLiteral("    1"), 2, kPurUrLeaveAdvance, 250 * days, days, QStringLiteral("N"));
    }
    void purCanteen()
    {
        exec(QStringLiteral("delete from qvless where l1comp = 'ABC' and l1number = '    1' and l1seq = 1"));
        addDeduction(QStringLiteral("    1"), 1, kPurUrCanteen, 35.25, QStringLiteral("N"));
    }

    // The stored year-to-date housing, canteen deduction and history figures of the employee over
    // periods `from` to `to`, in cents.
    long long purAllow(const char* number, int from, int to) const
    {
        return cents(num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? and "
                                        "y1period between ? and ? and y1allow = ?"),
                         {QString::fromLatin1(number), historyYear, from, to, kPurUrHousing}));
    }
    // The stored year-to-date amount and quantity of allowance `code`, in cents.
    std::pair<long long, long long> purAllowCode(const char* number, int code, int from, int to) const
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select coalesce(sum(y1amt), 0), coalesce(sum(y1qty), 0) from qvytdallow where y1comp = 'ABC' and "
                                                        "y1number = ? and y1year = ? and y1period between ? and ? and y1allow = ?"),
                                         {QString::fromLatin1(number), historyYear, from, to, code});
        if (!q.next())
            return {0, 0};
        return {cents(q.value(0).toDouble()), cents(q.value(1).toDouble())};
    }
    long long purDedn(const char* number, int from, int to) const
    {
        return cents(num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? and "
                                        "y2period between ? and ? and y2dedn = ?"),
                         {QString::fromLatin1(number), historyYear, from, to, kPurUrCanteen}));
    }
    long long purTran(const char* number, const char* column, int from, int to) const
    {
        return cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and "
                                        "t1period between ? and ?")
                             .arg(QLatin1String(column)),
                         {QString::fromLatin1(number), historyYear, from, to}));
    }
    QString purTranSum() const
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1comp, count(*), sum(t1nettime), sum(t1net), count(t1mth) from qvtran "
                                                        "group by t1comp order by t1comp"));
        QString s;
        while (q.next())
            for (int i = 0; i < 5; ++i)
                s += q.value(i).toString() + QLatin1Char('|');
        return s;
    }
    // "ppt/number mark amt1 .. amtN" of the company's work rows of the employees.
    static QStringList purRows(const QString& comp, int amounts)
    {
        QString sql = QStringLiteral("select p5ppt, p5number, p5fmedaid");
        for (int n = 1; n <= amounts; ++n)
            sql += QStringLiteral(", p5amt%1").arg(n);
        QSqlQuery q = dm().ibquorin.exec(sql + QStringLiteral(" from qvpmaster where p5comp = ? and p5number <> '99999' order by p5number"), {comp});
        QStringList out;
        while (q.next()) {
            QString line = q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().trimmed() + QLatin1Char(' ') +
                           q.value(2).toString().trimmed();
            for (int n = 1; n <= amounts; ++n)
                line += QLatin1Char(' ') + QString::number(q.value(2 + n).toDouble(), 'f', 2);
            out << line;
        }
        return out;
    }
    static QString purRow(const QString& point, const char* number, bool printed, const std::vector<long long>& amounts)
    {
        QString line = point.trimmed() + QLatin1Char('/') + QString::fromLatin1(number).trimmed() + (printed ? QStringLiteral(" Y") : QStringLiteral(" N"));
        for (long long c : amounts)
            line += QLatin1Char(' ') + QString::number(double(c) / 100, 'f', 2);
        return line;
    }
    QString purPointOf(const char* number) const { return QString::fromLatin1(number) == QLatin1String("    3") ? kPurUrSecond : ppt; }
    UserRunOptions purOptions(int from, int to, const QString& mode = QStringLiteral("P")) const
    {
        UserRunOptions o;
        o.printmode = mode;
        o.year = historyYear;
        o.fromperiod = from;
        o.toperiod = to;
        o.fromppt = ppt;
        o.toppt = kPurUrSecond;
        return o;
    }
    static void purColumn(int n, int type, int code)
    {
        userreportdef().column[size_t(n)].fieldtype = type;
        userreportdef().column[size_t(n)].code = code;
    }
    // Allowance 14, deduction 6 and the net pay in columns 1 to 3.
    static void purThreeColumns()
    {
        purColumn(1, 1, kPurUrHousing);
        purColumn(2, 2, kPurUrCanteen);
        purColumn(3, 9, kPurUrNetPay);
    }
};

// A year-to-date definition over the second and third periods: each employee's work row holds his
// housing and canteen lines and his net pay of the range as the pay update posted them, then
// "1 + 3" (a third operand naming its own column is passed over) and "3 - 2 * 1" worked left to
// right, to cents; every employee has figures, so every one is printed; the other company's work
// rows and both companies' history are as they were.
TEST_F(PurUserReport, YtdDefinitionColumnsAreTheStoredFiguresOfTheRange)
{
    if (HasFatalFailure())
        return;
    const QStringList otherBefore = purRows(QStringLiteral("XYZ"), 5);
    UserReportDef& d = userreportdef();
    purThreeColumns();
    purColumn(4, 10, 0);
    d.column[4].operanda = 1;
    d.column[4].operandb = 3;
    d.column[4].operandc = 4;
    d.column[4].signb = QStringLiteral("*");
    purColumn(5, 10, 0);
    d.column[5].operanda = 3;
    d.column[5].operandb = 2;
    d.column[5].signa = QStringLiteral("-");
    d.column[5].operandc = 1;
    d.column[5].signb = QStringLiteral("*");
    const int from = closedPeriods[1], to = closedPeriods[2];
    const UserRunResult r = runUserReport(purOptions(from, to));
    ASSERT_TRUE(r.ok) << dialogs->last().toStdString();
    EXPECT_TRUE(r.employeePass);
    QStringList expected;
    int printed = 0;
    for (const char* n : kPurUrStaff) {
        const long long a = purAllow(n, from, to), b = purDedn(n, from, to), c = purTran(n, "t1net", from, to);
        const long long product = std::llround(double(c - b) / 100 * (double(a) / 100) * 100);
        expected << purRow(purPointOf(n), n, true, {a, b, c, a + c, product});
        ++printed;
    }
    EXPECT_EQ(r.printed, printed);
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 5), expected);
    EXPECT_EQ(purRows(QStringLiteral("XYZ"), 5), otherBefore);
    EXPECT_EQ(purTranSum(), tranBefore);
}

// "ppt print count1 count2 count3 total1 total2 btotal1" of the company's pay points.
QStringList purPptTotals(const QString& comp)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1ppt, p1print, p1count1, p1count2, p1count3, p1total1, p1total2, p1btotal1 "
                                                    "from qvppt where p1comp = ? and p1ppt <> '999' order by p1ppt"),
                                     {comp});
    QStringList out;
    while (q.next()) {
        QString line = q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
        for (int i = 2; i <= 4; ++i)
            line += QLatin1Char(' ') + QString::number(q.value(i).toInt());
        for (int i = 5; i <= 7; ++i)
            line += QLatin1Char(' ') + QString::number(q.value(i).toDouble(), 'f', 2);
        out << line;
    }
    return out;
}

// Definition 1 keeps, per pay point, the employees with a value in each of its first three
// columns and the columns' sums, which are those of the printed work rows; any other definition its
// count of employees printed; a range of one pay point leaves the other unmarked; the other
// company's pay points are as they were.
TEST_F(PurUserReport, PayPointTotalsAreTheSumsOfTheirPrintedRows)
{
    if (HasFatalFailure())
        return;
    // Marks and figures of an earlier run, to be replaced.
    exec(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = 9, p1count2 = 9, p1count3 = 9, p1total1 = 9, p1total2 = 9, p1btotal1 = 9"));
    dm().ibquorin.commit();
    const QStringList otherBefore = purPptTotals(QStringLiteral("XYZ"));
    purThreeColumns();
    const int from = closedPeriods[1], to = closedPeriods[2];
    QStringList one, any;
    for (const QString& point : {ppt, kPurUrSecond}) {
        int c1 = 0, c2 = 0, c3 = 0, staff = 0;
        long long t1 = 0, t2 = 0, t3 = 0;
        for (const char* n : kPurUrStaff) {
            if (purPointOf(n) != point)
                continue;
            const long long a = purAllow(n, from, to), b = purDedn(n, from, to), c = purTran(n, "t1net", from, to);
            c1 += a != 0;
            c2 += b != 0;
            c3 += c != 0;
            t1 += a;
            t2 += b;
            t3 += c;
            ++staff;
        }
        const auto m = [](long long v) { return QString::number(double(v) / 100, 'f', 2); };
        one << QStringLiteral("%1 Y %2 %3 %4 %5 %6 %7").arg(point.trimmed()).arg(c1).arg(c2).arg(c3).arg(m(t1), m(t2), m(t3));
        any << QStringLiteral("%1 Y %2 0 0 0.00 0.00 0.00").arg(point.trimmed()).arg(staff);
    }
    for (const auto& [exportno, totals] : {std::pair{1, one}, std::pair{21, any}}) {
        userreportdef().exportno = exportno;
        ASSERT_TRUE(runUserReport(purOptions(from, to)).ok) << dialogs->last().toStdString();
        EXPECT_EQ(purPptTotals(QStringLiteral("ABC")), totals) << exportno;
        EXPECT_EQ(purPptTotals(QStringLiteral("XYZ")), otherBefore) << exportno;
    }
    // Definition 1's sums are those of the printed work rows of each pay point.
    userreportdef().exportno = 1;
    ASSERT_TRUE(runUserReport(purOptions(from, to)).ok);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5ppt, sum(p5amt1), sum(p5amt2), sum(p5amt3) from qvpmaster "
                                                    "where p5comp = 'ABC' and p5fmedaid = 'Y' group by p5ppt order by p5ppt"));
    QStringList sums;
    while (q.next())
        sums << q.value(0).toString().trimmed() + QLatin1Char(' ') + QString::number(q.value(1).toDouble(), 'f', 2) + QLatin1Char(' ') +
                    QString::number(q.value(2).toDouble(), 'f', 2) + QLatin1Char(' ') + QString::number(q.value(3).toDouble(), 'f', 2);
    QStringList stored;
    for (const QString& line : purPptTotals(QStringLiteral("ABC"))) {
        const QStringList f = line.split(QLatin1Char(' '));
        stored << f[0] + QLatin1Char(' ') + f[5] + QLatin1Char(' ') + f[6] + QLatin1Char(' ') + f[7];
    }
    EXPECT_EQ(stored, sums);
    // A range of one pay point leaves the other unmarked, with nothing.
    userreportdef().exportno = 21;
    UserRunOptions o = purOptions(from, to);
    o.fromppt = o.toppt = kPurUrSecond;
    ASSERT_TRUE(runUserReport(o).ok);
    EXPECT_EQ(purPptTotals(QStringLiteral("ABC")),
              (QStringList{QStringLiteral("%1 N 0 0 0 0.00 0.00 0.00").arg(ppt.trimmed()), QStringLiteral("%1 Y 1 0 0 0.00 0.00 0.00").arg(kPurUrSecond.trimmed())}));
}

// A definition of pay totals and texts only runs directly: its employees' values are those the
// employee pass writes for the same columns, with a line for each period of the range holding the
// period's stored net pay, the surname from the master file; nothing is written.
TEST_F(PurUserReport, DirectRunPrintsThePassFiguresAndWritesNothing)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(userfields().master[17].field, QStringLiteral("m1name"));
    UserReportDef& d = userreportdef();
    d.exportno = 22;
    purColumn(1, 9, kPurUrNetPay);
    purColumn(2, 10, 0);   // net pay + net pay
    d.column[2].operanda = 1;
    d.column[2].operandb = 1;
    d.column[2].signa = QStringLiteral("+");
    purColumn(3, 4, 17);   // the surname
    const int from = closedPeriods[1], to = closedPeriods[2];
    // The same definition with an allowance column of a code nobody has: the employee pass.
    UserReportDef pass = d;
    pass.column[15].fieldtype = 1;
    pass.column[15].code = 199;
    userreportdef() = pass;
    ASSERT_TRUE(runUserReport(purOptions(from, to)).ok) << dialogs->last().toStdString();
    const QStringList passed = purRows(QStringLiteral("ABC"), 2);
    QStringList expected;
    for (const char* n : kPurUrStaff) {
        const long long c = purTran(n, "t1net", from, to);
        expected << purRow(purPointOf(n), n, true, {c, 2 * c});
    }
    ASSERT_EQ(passed, expected);

    // Marks of an earlier run, to stay as they are.
    exec(QStringLiteral("update qvpmaster set p5amt1 = 5, p5fmedaid = 'Y' where p5comp = 'ABC'"));
    exec(QStringLiteral("update qvppt set p1print = 'X', p1count1 = 9 where p1comp = 'ABC'"));
    dm().ibquorin.commit();
    const QStringList workBefore = purRows(QStringLiteral("ABC"), 3);
    const QStringList pptBefore = purPptTotals(QStringLiteral("ABC"));
    userreportdef().column[15] = ReportColumnDef{};
    const UserRunResult r = runUserReport(purOptions(from, to));
    ASSERT_TRUE(r.ok) << dialogs->last().toStdString();
    EXPECT_FALSE(r.employeePass);
    ASSERT_TRUE(r.direct);
    EXPECT_EQ(r.printed, 3);
    QStringList direct, lines;
    for (const UserDirectEmployee& e : r.direct->employees) {
        QString line = e.ppt.trimmed() + QLatin1Char('/') + e.number.trimmed() + QStringLiteral(" Y");
        for (int n = 1; n <= 2; ++n)
            line += QLatin1Char(' ') + QString::number(double(e.values[size_t(n)]), 'f', 2);
        direct << line;
        EXPECT_EQ(e.texts[3], QStringLiteral("Moyo")) << e.number.toStdString();
        for (const auto& [period, v] : e.lines)
            lines << e.number.trimmed() + QLatin1Char(' ') + QString::number(period) + QLatin1Char(' ') + QString::number(double(v[1]), 'f', 2);
    }
    EXPECT_EQ(direct, passed);
    QStringList periods;
    for (const char* n : kPurUrStaff)
        for (int p = from; p <= to; ++p)
            periods << QString::fromLatin1(n).trimmed() + QLatin1Char(' ') + QString::number(p) + QLatin1Char(' ') +
                           QString::number(double(purTran(n, "t1net", p, p)) / 100, 'f', 2);
    EXPECT_EQ(lines, periods);
    // Nothing written.
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 3), workBefore);
    EXPECT_EQ(purPptTotals(QStringLiteral("ABC")), pptBefore);
    EXPECT_EQ(purTranSum(), tranBefore);
}

// The monthly report over the closed periods: each employee's days worked of each calendar month
// of the year, the month of each period as the company calendar holds it, the sums of his stored
// history; nothing stamped on either company's history.
TEST_F(PurUserReport, MonthlyReportSumsTheStoredDaysByCalendarMonth)
{
    if (HasFatalFailure())
        return;
    userreportdef().reptype = QStringLiteral("A");
    const UserRunResult r = runUserReport(purOptions(closedPeriods.front(), closedPeriods.back()));
    ASSERT_TRUE(r.ok) << dialogs->last().toStdString();
    EXPECT_TRUE(r.employeePass);
    QStringList expected;
    bool anyDays = false;
    for (const char* n : kPurUrStaff) {
        std::vector<long long> months(12, 0);
        for (int p : closedPeriods) {
            const int month = ctx().periodcalmonth[size_t(p)];
            EXPECT_TRUE(month >= 1 && month <= 12) << p;
            months[size_t(month - 1)] += purTran(n, "t1nettime", p, p);
            anyDays = anyDays || purTran(n, "t1nettime", p, p) != 0;
        }
        expected << purRow(purPointOf(n), n, true, months);
    }
    EXPECT_TRUE(anyDays) << "no days worked in the history";
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 12), expected);
    EXPECT_EQ(purTranSum(), tranBefore);
}

// Beside the others, two employees whose numbers differ only by blanks ("    9" and "9"), each
// made through the employee routine with a housing allowance of his own.
class PurUserReportNines : public PurUserReport {
protected:
    void purMoreStaff() override
    {
        createEmployee(QStringLiteral("    9"), ppt, QStringLiteral("Chipo"));
        createEmployee(QStringLiteral("9"), ppt, QStringLiteral("Tino"));
        setSalary(QStringLiteral("    9"), 9000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(QStringLiteral("9"), 13000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(QStringLiteral("    9"), 1, kPurUrHousing, 300, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("9"), 1, kPurUrHousing, 555.55, 0, QStringLiteral("N"));
    }
};

// Each of "    9" and "9" has one work row under his own stored number holding his own housing
// and net pay of the range as the pay update posted them, never the other's added in.
TEST_F(PurUserReportNines, NumbersThatDifferOnlyByBlanksKeepTheirOwnRows)
{
    if (HasFatalFailure())
        return;
    purColumn(1, 1, kPurUrHousing);
    purColumn(2, 9, kPurUrNetPay);
    const int from = closedPeriods[1], to = closedPeriods[2];
    ASSERT_NE(purAllow("    9", from, to), purAllow("9", from, to));
    ASSERT_TRUE(runUserReport(purOptions(from, to)).ok) << dialogs->last().toStdString();
    for (const char* n : {"    9", "9"}) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5amt1, p5amt2, p5fmedaid from qvpmaster where p5comp = 'ABC' and p5number = ?"),
                                         {QString::fromLatin1(n)});
        int rows = 0;
        while (q.next()) {
            ++rows;
            EXPECT_EQ(cents(q.value(0).toDouble()), purAllow(n, from, to)) << "[" << n << "]";
            EXPECT_EQ(cents(q.value(1).toDouble()), purTran(n, "t1net", from, to)) << "[" << n << "]";
            EXPECT_EQ(q.value(2).toString().trimmed(), QStringLiteral("Y")) << "[" << n << "]";
        }
        EXPECT_EQ(rows, 1) << "[" << n << "]";
    }
}

// The blank input file marks the employees of the chosen pay point and numbers, whatever an
// earlier run marked: after a definition printed everyone, only the second pay point's employee.
TEST_F(PurUserReport, BlankInputFileMarksTheEmployeesOfTheRangeWhateverWasMarked)
{
    if (HasFatalFailure())
        return;
    purColumn(1, 9, kPurUrNetPay);
    purColumn(2, 1, kPurUrHousing);
    const int from = closedPeriods[1], to = closedPeriods[2];
    ASSERT_TRUE(runUserReport(purOptions(from, to)).ok) << dialogs->last().toStdString();
    QStringList everyone;
    for (const char* n : kPurUrStaff)
        everyone << purRow(purPointOf(n), n, true, {});
    ASSERT_EQ(purRows(QStringLiteral("ABC"), 0), everyone);
    UserRunOptions o = purOptions(from, to, QStringLiteral("I"));
    o.fromppt = o.toppt = kPurUrSecond;
    o.firstemp = QStringLiteral("    1");
    o.lastemp = QStringLiteral("99998");
    ASSERT_TRUE(runUserReport(o).ok) << dialogs->last().toStdString();
    QStringList marks;
    for (const char* n : kPurUrStaff)
        marks << purRow(purPointOf(n), n, purPointOf(n) == kPurUrSecond, {});
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 0), marks);
    EXPECT_EQ(purTranSum(), tranBefore);
}

// Master-file columns alone (as the bank account export): no amount decides who is listed, every
// employee of the ranges is, with his stored surname and first name.
TEST_F(PurUserReport, TextOnlyDefinitionListsEveryEmployeeOfTheRange)
{
    if (HasFatalFailure())
        return;
    userreportdef().reptype = QStringLiteral("M");
    purColumn(1, 4, 17);
    const UserRunResult r = runUserReport(purOptions(closedPeriods[1], closedPeriods[2]));
    ASSERT_TRUE(r.ok && r.direct) << dialogs->last().toStdString();
    EXPECT_EQ(r.printed, 3);
    QStringList listed, stored;
    for (const UserDirectEmployee& e : r.direct->employees)
        listed << e.number.trimmed() + QLatin1Char('=') + e.texts[1] + QLatin1Char('/') + e.first;
    for (const char* n : kPurUrStaff)
        stored << QString::fromLatin1(n).trimmed() + QLatin1Char('=') + text("qvmaster", "m1", QString::fromLatin1(n), "m1name") + QLatin1Char('/') +
                      text("qvmaster", "m1", QString::fromLatin1(n), "m1first");
    EXPECT_EQ(listed, stored);
}

// A failure part way through the pass is reported once and leaves every work row as it was.
TEST_F(PurUserReport, AFailedRowLeavesEveryWorkRowAsItWas)
{
    if (HasFatalFailure())
        return;
    purColumn(1, 9, kPurUrNetPay);
    purColumn(2, 1, kPurUrHousing);   // an allowance: the employee pass
    const QStringList before = purRows(QStringLiteral("ABC"), 2);
    UserRunOptions o = purOptions(closedPeriods[1], closedPeriods[2]);
    o.afterRow = [](int row) {
        if (row == 2)
            // A statement that fails (no such table), as a failing write part way would.
            dm().ibquorin.exec(QStringLiteral("insert into no_such_table values (1)"));
    };
    dialogs->clear();
    EXPECT_FALSE(runUserReport(o).ok);
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 2), before);
    EXPECT_EQ(purTranSum(), tranBefore);
}

// The monthly report of a tax year with no history yet (the one after the history's) ends with
// the message and writes nothing.
TEST_F(PurUserReport, MonthlyReportWithoutTransactionsOfTheYearEnds)
{
    if (HasFatalFailure())
        return;
    userreportdef().reptype = QStringLiteral("A");
    const QStringList before = purRows(QStringLiteral("ABC"), 2);
    UserRunOptions o = purOptions(1, 6);
    o.year = historyYear + 1;
    dialogs->clear();
    EXPECT_FALSE(runUserReport(o).ok);
    EXPECT_EQ(dialogs->last(), kNoTransactionsForYear + QString::number(historyYear + 1));
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 2), before);
}

// The spreadsheet of definition `def` over the second and third periods, through the direct rows
// when the run was direct or through the work rows the pass marked: its lines after the title line
// (which carries the run's date).
QStringList purSheetLines(const QString& name, const UserRunOptions& o, bool* direct)
{
    vars().outfilepath = QDir(qv::filesFolder()).filePath(name);
    QFile::remove(vars().outfilepath);
    const UserRunResult r = runUserReport(o);
    if (!r.ok)
        return {QStringLiteral("<not run>")};
    *direct = bool(r.direct);
    UserOutputOptions out;
    out.printmode = QStringLiteral("E");
    out.fromppt = o.fromppt;
    out.toppt = o.toppt;
    out.direct = r.direct;
    if (!outputUserReport(out))
        return {QStringLiteral("<no output>")};
    QFile f(vars().outfilepath);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeFirst();
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A direct run's spreadsheet is the file the work rows of the employee pass give for the same
// columns (net pay and the surname, again beyond the eighth column): the same lines but for the
// heading of the pass's extra column; each employee's line carries his stored net pay of the
// range, the company line their sum; the work rows of the direct run are not written.
TEST_F(PurUserReport, DirectSpreadsheetIsTheFileTheWorkRowsWouldGive)
{
    if (HasFatalFailure())
        return;
    UserReportDef& d = userreportdef();
    d.exportno = 22;
    d.repname = QStringLiteral("Net");
    purColumn(1, 9, kPurUrNetPay);
    purColumn(2, 4, 17);
    purColumn(9, 9, kPurUrNetPay);
    purColumn(10, 4, 17);
    const int from = closedPeriods[1], to = closedPeriods[2];
    const QStringList before = purRows(QStringLiteral("ABC"), 1);
    bool isDirect = false;
    const QStringList direct = purSheetLines(QStringLiteral("ABC Direct.csv"), purOptions(from, to, QStringLiteral("E")), &isDirect);
    EXPECT_TRUE(isDirect);
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 1), before) << "a direct run writes no work row";
    // The same columns through the employee pass (an allowance column of no one's code at 15).
    userreportdef().column[15].fieldtype = 1;
    userreportdef().column[15].code = 199;
    QStringList passed = purSheetLines(QStringLiteral("ABC Pass.csv"), purOptions(from, to, QStringLiteral("E")), &isDirect);
    EXPECT_FALSE(isDirect);
    ASSERT_EQ(passed.size(), direct.size()) << passed.join('\n').toStdString() << "\n--\n" << direct.join('\n').toStdString();
    // Only the heading of column 15 differs, and its empty figure on the total line.
    passed[0].replace(QStringLiteral("\"Allow 199\""), QStringLiteral("\"\""));
    passed.last().replace(QStringLiteral(",\"0\",\"\",\"\""), QStringLiteral(",\"\",\"\",\"\""));
    EXPECT_EQ(direct, passed);
    ASSERT_EQ(direct.size(), 5) << direct.join('\n').toStdString();
    // Each employee's line: his pay point and number as stored, his names, his stored net pay of
    // the range twice; the company line the sum of the lines.
    long long total = 0;
    for (int i = 0; i < 3; ++i) {
        const char* n = kPurUrStaff[i];
        const long long c = purTran(n, "t1net", from, to);
        ASSERT_GT(c, 0) << n;
        total += c;
        const QString first = text("qvmaster", "m1", QString::fromLatin1(n), "m1first");
        const QString amount = QString::number(double(c) / 100, 'g', 12);
        QString point = purPointOf(n);
        while (point.endsWith(QLatin1Char(' ')))
            point.chop(1);
        const QString lead = QStringLiteral("\"%1\",\"%2\",\"Moyo\",\"%3\",\"%4\",\"Moyo\",").arg(point, QString::fromLatin1(n), first, amount);
        EXPECT_TRUE(direct[1 + i].startsWith(lead)) << lead.toStdString() << "\n" << direct[1 + i].toStdString();
        EXPECT_TRUE(direct[1 + i].contains(QStringLiteral(",\"%1\",\"Moyo\",").arg(amount))) << direct[1 + i].toStdString();
    }
    EXPECT_TRUE(direct[4].startsWith(QStringLiteral("\"3\",\"Company Employees\",\"--\",\"--\",\"%1\",\"\",")
                                         .arg(QLocale(QLocale::English).toString(double(total) / 100, 'f', 0))))
        << direct[4].toStdString();
}

// Periods paid at rates and in currencies of their own: the first in the local currency at the
// cross rate 25, the second local at 40, the third in US$ only (Currency Flags saved before it),
// the fourth in both currencies, each paid and closed; the fifth generated.
class PurUserReportRates : public PurUserReport {
protected:
    QStringList purRates() const override { return {QStringLiteral("40"), QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("25")}; }
    int purClosed() const override { return 4; }
    void purStarted(int closed) override
    {
        if (closed == 2)
            setCurrencyMode(QStringLiteral("A"));
        if (closed == 3)
            setCurrencyMode(QStringLiteral("E"));
    }
    // The stored mark and cross rate of the company-total row of `period`.
    QString purMode(int period) const
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                      {historyYear, period})
            .toString()
            .trimmed();
    }
    double purRate(int period) const
    {
        return num(QStringLiteral("select c7crossrate from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                   {historyYear, period});
    }
};

// "Convert to US$" over the closed periods: each period's local amounts over that period's own
// cross rate, to cents, the US$ period's as they are; an allowance, a deduction and the net pay
// alike. A range taking in the period paid in both currencies is named and nothing is run.
TEST_F(PurUserReportRates, ConvertToUsdDividesEachPeriodByItsOwnRate)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(purMode(1), QStringLiteral("N"));
    ASSERT_EQ(purMode(2), QStringLiteral("N"));
    ASSERT_EQ(purMode(3), QStringLiteral("A"));
    ASSERT_EQ(cents(purRate(1)), 2500);
    ASSERT_EQ(cents(purRate(2)), 4000);
    purThreeColumns();
    UserRunOptions o = purOptions(1, 3);
    o.convertusd = true;
    ASSERT_TRUE(runUserReport(o).ok) << dialogs->last().toStdString();
    const auto inUsd = [this](long long amount, int period) {
        return purMode(period) == QLatin1String("A") ? amount : std::llround(double(amount) / 100 / purRate(period) * 100);
    };
    QStringList expected;
    for (const char* n : kPurUrStaff) {
        long long a = 0, b = 0, c = 0;
        for (int p = 1; p <= 3; ++p) {
            a += inUsd(purAllow(n, p, p), p);
            b += inUsd(purDedn(n, p, p), p);
            c += inUsd(purTran(n, "t1net", p, p), p);
        }
        expected << purRow(purPointOf(n), n, true, {a, b, c});
    }
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 3), expected);
    // The period paid in both currencies cannot be converted: named, nothing run.
    const QStringList before = purRows(QStringLiteral("ABC"), 3);
    ASSERT_EQ(purMode(4), QStringLiteral("E"));
    o.toperiod = 4;
    dialogs->clear();
    EXPECT_FALSE(runUserReport(o).ok);
    EXPECT_EQ(dialogs->last(), kBothCurrencies.arg(4).arg(historyYear));
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 3), before);
    EXPECT_EQ(purTranSum(), tranBefore);
}

// "Export Quantity": a counted allowance (the leave advance) gives its stored days instead of its
// amount; an allowance not counted (the housing) keeps its amount.
TEST_F(PurUserReport, ExportQuantityTakesTheQuantityOfCountedAllowancesOnly)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = ?"), {kPurUrLeaveAdvance}).toString().trimmed(),
              QStringLiteral("C"));
    purColumn(1, 1, kPurUrLeaveAdvance);
    purColumn(2, 1, kPurUrHousing);
    const int from = closedPeriods[1], to = closedPeriods[2];
    const auto advance = purAllowCode("    1", kPurUrLeaveAdvance, from, to);
    ASSERT_GT(advance.first, 0);
    ASSERT_GT(advance.second, 0);
    ASSERT_NE(advance.first, advance.second);
    for (const bool quantity : {false, true}) {
        UserRunOptions o = purOptions(from, to);
        o.quantity = quantity;
        ASSERT_TRUE(runUserReport(o).ok) << dialogs->last().toStdString();
        const QStringList rows = purRows(QStringLiteral("ABC"), 2);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0], purRow(ppt, "    1", true, {quantity ? advance.second : advance.first, purAllow("    1", from, to)})) << quantity;
        EXPECT_EQ(rows[2], purRow(kPurUrSecond, "    3", true, {0, purAllow("    3", from, to)})) << quantity;
    }
}

// After the run, its spreadsheet: the captions padded to the sheet's columns, a line for each
// printed employee with his stored housing and canteen figures of the range, none for the
// employee with neither; then the blank input file of the second pay point lists its employee
// alone, whatever the run marked.
TEST_F(PurUserReport, SpreadsheetAndBlankFileAfterTheRun)
{
    if (HasFatalFailure())
        return;
    UserReportDef& d = userreportdef();
    d.exportno = 21;
    d.repname = QStringLiteral("Mine");
    purColumn(1, 1, kPurUrHousing);
    purColumn(2, 2, kPurUrCanteen);
    const int from = closedPeriods[1], to = closedPeriods[2];
    bool isDirect = true;
    const QStringList sheet = purSheetLines(QStringLiteral("ABC Mine.csv"), purOptions(from, to, QStringLiteral("E")), &isDirect);
    EXPECT_FALSE(isDirect);
    ASSERT_GE(sheet.size(), 3) << sheet.join('\n').toStdString();
    // Each code column headed by its code and its description as the code tables hold them.
    const QString housing = scalar(QStringLiteral("select a1desc from qvallow where a1comp = 'ABC' and a1allow = ?"), {kPurUrHousing}).toString().trimmed();
    const QString canteen = scalar(QStringLiteral("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = ?"), {kPurUrCanteen}).toString().trimmed();
    ASSERT_FALSE(canteen.isEmpty());
    QStringList heads{QStringLiteral("\"Pay Point\""), QStringLiteral("\"Number\""), QStringLiteral("\"Name\""), QStringLiteral("\"First Name\""),
                      QStringLiteral("\"Allow %1 %2\"").arg(kPurUrHousing).arg(housing), QStringLiteral("\"Dedn %1 %2\"").arg(kPurUrCanteen).arg(canteen)};
    while (heads.size() < 21)
        heads << QStringLiteral("\"\"");
    EXPECT_EQ(sheet[0], heads.join(QLatin1Char(',')));
    const auto cell = [](long long c) { return QString::number(double(c) / 100, 'g', 12); };
    EXPECT_TRUE(sheet[1].startsWith(QStringLiteral("\"  1\",\"    1\",\"Moyo\",\"Tendai\",\"%1\",\"%2\",")
                                        .arg(cell(purAllow("    1", from, to)), cell(purDedn("    1", from, to)))))
        << sheet[1].toStdString();
    EXPECT_TRUE(sheet[2].startsWith(QStringLiteral("\"  2\",\"    3\",\"Moyo\",\"Farai\",\"%1\",\"\",").arg(cell(purAllow("    3", from, to)))))
        << sheet[2].toStdString();
    for (const QString& line : sheet)
        EXPECT_FALSE(line.contains(QStringLiteral("Rudo"))) << line.toStdString();

    // The blank input file: the employees of the range, whatever the last run marked.
    UserRunOptions blank = purOptions(from, to, QStringLiteral("I"));
    blank.fromppt = blank.toppt = kPurUrSecond;
    blank.firstemp = QStringLiteral("    1");
    blank.lastemp = QStringLiteral("99998");
    ASSERT_TRUE(runUserReport(blank).ok);
    UserOutputOptions out;
    out.printmode = QStringLiteral("I");
    out.fromppt = ppt;
    out.toppt = kPurUrSecond;
    ASSERT_TRUE(outputUserReport(out)) << dialogs->last().toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString all = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(all.contains(QStringLiteral("Farai"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Tendai")) || all.contains(QStringLiteral("Rudo"))) << all.toStdString();
    EXPECT_EQ(purTranSum(), tranBefore);
}


// The same company paid weekly, five weeks paid and closed: two or more of its periods fall in
// one calendar month.
class PusUserReportWeekly : public PurUserReport {
protected:
    QString purPaid() const override { return QStringLiteral("W"); }
    int purClosed() const override { return 5; }
};

// The monthly report of a weekly company: each employee's days worked of a calendar month are the
// sums of his stored history of every week the company calendar puts in that month, a month of
// two or more weeks taking them all; nothing stamped on the history.
TEST_F(PusUserReportWeekly, MonthlyReportAddsEveryWeekOfTheCalendarMonth)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(closedPeriods.size(), 5u);
    std::vector<int> weeksOfMonth(13, 0);
    for (int p : closedPeriods) {
        const int month = ctx().periodcalmonth[size_t(p)];
        ASSERT_TRUE(month >= 1 && month <= 12) << p;
        ++weeksOfMonth[size_t(month)];
    }
    ASSERT_GE(*std::max_element(weeksOfMonth.begin(), weeksOfMonth.end()), 2) << "no two weeks in one calendar month";
    userreportdef().reptype = QStringLiteral("A");
    const UserRunResult r = runUserReport(purOptions(closedPeriods.front(), closedPeriods.back()));
    ASSERT_TRUE(r.ok) << dialogs->last().toStdString();
    EXPECT_TRUE(r.employeePass);
    QStringList expected;
    long long shared = 0;
    for (const char* n : kPurUrStaff) {
        std::vector<long long> months(12, 0);
        for (int p : closedPeriods) {
            const int month = ctx().periodcalmonth[size_t(p)];
            months[size_t(month - 1)] += purTran(n, "t1nettime", p, p);
            if (weeksOfMonth[size_t(month)] >= 2)
                shared += purTran(n, "t1nettime", p, p);
        }
        expected << purRow(purPointOf(n), n, true, months);
    }
    EXPECT_GT(shared, 0) << "no days worked in a month of two weeks";
    EXPECT_EQ(purRows(QStringLiteral("ABC"), 12), expected);
    EXPECT_EQ(purTranSum(), tranBefore);
}

} // namespace
