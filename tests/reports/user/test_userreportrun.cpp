// The user report run over figures no pay run leaves, on hand rows beside another company with the
// same employee numbers (the run over the runs' own figures is in tests/app/reports/test_payrunuserreports.cpp):
// the work rows of a year-to-date definition (allowance, deduction, pay total, calculated column)
// over a sub-cent amount, lines without history and a negative deduction; Convert to US$ refusing
// a period without a rate; the column layout of single-column definitions and the rule of a direct
// run; the transaction history of both companies and the other company's work rows are never
// written.
#include "reports/user/userreportrun.h"

#include "common/sharedvars.h"
#include "reports/user/userreportout.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"
#include "reports/user/reportdefs.h"
#include "reports/user/userfields.h"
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

// Kept on hand rows (the same definition over the runs' figures is in
// tests/app/reports/test_payrunuserreports.cpp): a sub-cent allowance amount taken to the cent, and an
// employee with year-to-date lines but no history of the range, who gets no values; a pay update
// posts neither (it stores amounts to the cent, and an employee's history with his lines).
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

// Kept on hand rows (the conversion over periods paid at their own rates by the runs is in
// tests/app/reports/test_payrunuserreports.cpp): a period whose company-total row holds no rate, or no
// row at all, which no run leaves, is named and nothing is run.
TEST_F(UserReportRun, ConvertToUsdRefusesAPeriodWithoutARate)
{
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
    column(1, 1, 12);   // allowance 12
    column(2, 2, 5);    // deduction 5
    column(3, 9, 10);   // net pay
    UserRunOptions o = options(3, 5);
    o.convertusd = true;
    const QString message = QStringLiteral("There is no US$ rate for Period 5 of 2024: its amounts cannot be converted to US$");
    // Period 5's row at the rate 0, then no row for it.
    for (const char* mode : {"N", static_cast<const char*>(nullptr)}) {
        const QStringList before = rows(QStringLiteral("ABC"), 3);
        rate("ABC", 5, mode, 0);
        dialogs->clear();
        EXPECT_FALSE(runUserReport(o).ok) << (mode ? mode : "no row");
        EXPECT_EQ(dialogs->last(), message);
        EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("ABC"), 3), before);
    }
    // With its rate back the same range converts.
    rate("ABC", 5, "N", 4);
    dialogs->clear();
    EXPECT_TRUE(runUserReport(o).ok) << dialogs->last().toStdString();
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

} // namespace
