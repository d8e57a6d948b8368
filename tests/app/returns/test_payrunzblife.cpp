// The ZB Life file and its spreadsheet over what the pay run stored: a company made by the take-on
// run, employees "    1" (Moyo, a pension typed on his money record as Monetary Details keeps it,
// paid into a bank branch) and "    2" (Banda, a salary and no pension) made through their own
// routine, three periods paid by pay generation and closed by the pay update and the fourth
// generated. The current file takes the generated period's month-to-date figures, a range the
// closed periods' history; each record byte for byte, the other employee and a second company's
// rows under the same number never in the file; the pay-master and pay-point marks of the
// employees written; a file that cannot be written leaving neither file nor marks.
#include "returns/funds/zblife.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::funds;

namespace {

const QString kZblMoyo = QStringLiteral("    1");
const QString kZblBanda = QStringLiteral("    2");

class ZblRun : public qvtest::PayRunCompany<> {
protected:
    QString emptyPoint;   // a second pay point without staff

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // The company's fund number and its pension typed per employee, as the company screen saves them.
        exec(QStringLiteral("update qvcompany set c2pensionno = 'CO99', c2autopension = 'N' where c2comp = 'ABC'"));
        // The take-on's branch 2 of bank 1 with its sort code as the Bank Branch screen saves it.
        exec(QStringLiteral("update qvbranch set b1sortcode = '4100012' where b1comp = 'ABC' and b1bank = 1 and b1branch = 2"));
        emptyPoint = QStringLiteral("  2");
        // A second pay point as the Pay Points screen saves one (a code table row), left marked
        // with a count by an earlier run of the file.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p1count1) values ('ABC', ?, 'Farm', 'Y', 5)"), {emptyPoint});
        createEmployee(kZblMoyo, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Moyo"));
        setSalary(kZblMoyo, 1234.56, 0,
                  QStringLiteral("m1pmethod = 'C', m1penfl = 'Y', m1pensionno = 'P123', m1inits = 'R', m1bank = 1, m1branch = 2, "
                                 "m1acno = '12345678'"));
        createEmployee(kZblBanda, ppt, QStringLiteral("Tino"), QStringLiteral("M"), QStringLiteral("Banda"));
        setSalary(kZblBanda, 900, 0, QStringLiteral("m1pmethod = 'C'"));
        // The service date as the employee's Dates screen keeps it.
        exec(QStringLiteral("update qvdates set d3servicedate = '01/02/2020' where d3comp = 'ABC' and d3number = ?"), {kZblMoyo});
        for (const QString& n : {kZblMoyo, kZblBanda})
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
        exec(QStringLiteral("update qvmoney set m2pensione = 1.5, m2pensionc = 0.29 where m2comp = 'ABC' and m2number = ?"), {kZblMoyo});
        // From the second period his contributions rise, as Monetary Details saves them, so that
        // each range of periods has figures of its own.
        payHistory(3, {}, [](int closed) {
            if (closed == 1)
                exec(QStringLiteral("update qvmoney set m2pensione = 2.25, m2pensionc = 1.1 where m2comp = 'ABC' and m2number = ?"),
                     {kZblMoyo});
        });
        if (HasFatalFailure())
            return;
        ASSERT_GT(mtd("m3pensione"), 0);
        ASSERT_GT(mtd("m3salary"), 0);
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3number = ? and (m3pensione <> 0 or m3pensionc <> 0)"),
                      {kZblBanda}),
                  0);
        // Two companies in one file: the take-on gives each company a file of its own, so the
        // second company's employee under the same number and his dates are written by hand.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1inits, m1pensionno, m1sex, m1current) "
                            "values ('XYZ', ?, ?, 'Moyo', 'Rudo', 'R', 'P999', 'F', 'Y')"),
             {kZblMoyo, ppt});
        // The second company's pay point, marked by a run of its own, by hand for the same reason.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p1count1) values ('XYZ', ?, 'Other', 'Y', 7)"), {ppt});
        // The second company's month-to-date record, by hand for the same reason.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3pensione, m3pensionc, m3salary) values ('XYZ', ?, 9, 9, 900)"), {kZblMoyo});
        for (int period : closedPeriods)
            // The second company's history, by hand for the same reason.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary) values "
                                "('XYZ', ?, ?, ?, ?, 9, 9, 900)"),
                 {kZblMoyo, historyYear, period, ppt});
        // Another tax year's history of the same employee: the take-on company's runs begin in
        // its own year, so no run of it makes a row of the year before.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary) values "
                            "('ABC', ?, ?, ?, ?, 50, 50, 5000)"),
             {kZblMoyo, historyYear - 1, closedPeriods.back(), ppt});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static double mtd(const char* col) { return money("qvmtd", "m3", kZblMoyo, col); }
    // The sum of a history column of Moyo over periods from .. to of the history's year.
    double tran(const char* col, int from, int to) const
    {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?")
                       .arg(QLatin1String(col)),
                   {kZblMoyo, historyYear, from, to});
    }

    static QByteArray blanks(int n) { return QByteArray(n, ' '); }
    // An amount as the file carries it: fifteen digits, the amount in hundredths of a cent.
    static QByteArray units(double v) { return QByteArray::number(std::llround(v * 1000000)).rightJustified(15, '0'); }
    static QString cell(double v) { return QString::number(v, 'f', 2); }
    // Moyo's record as the layout lays it out, with his employee and company pension and salary.
    static QByteArray record(double own, double company, double salary)
    {
        const QByteArray idno = text("qvmaster", "m1", kZblMoyo, "m1idno").toLatin1();
        return "ZB" + QByteArray("P123").rightJustified(8, ' ') + QByteArray("CO99").rightJustified(8, ' ') + QByteArray("Moyo").leftJustified(30, ' ')
               + QByteArray("R").leftJustified(5, ' ') + QByteArray("Rudo").leftJustified(30, ' ') + "01061985" + "01012020" + pensionStart().remove('/').toLatin1()
               + "01022020" + "F" + "1" + "M" + "6500" + units(own) + units(company) + QByteArray(15, '0') + QByteArray(15, '0')
               + units(salary) + units(salary) + units(salary) + idno.rightJustified(20, ' ') + "410001" + QByteArray("12345678").leftJustified(16, ' ')
               + "6427" + "\r\n";
    }
    // The pension start date the employee's routine gave him, dd/mm/yyyy.
    static QString pensionStart()
    {
        return scalar(QStringLiteral("select d3startpension from qvdates where d3comp = 'ABC' and d3number = ?"), {kZblMoyo}).toString().trimmed();
    }
    // The employees the runs walk: every master row of the company, by number.
    static QStringList walked()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number from qvmaster where m1comp = 'ABC' order by m1number"));
        while (q.next())
            out << key(q.value(0).toString());
        return out;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    // A key as the tables hold it, without the blanks a wider column pads it with.
    static QString key(QString t)
    {
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return t;
    }
    static QString rows(const QString& sql)
    {
        QSqlQuery q = dm().ibquorin.exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << key(q.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }
    static ZbLifeOptions options()
    {
        ZbLifeOptions o;
        o.comp = QStringLiteral("ABC");
        return o;
    }
};

TEST_F(ZblRun, CurrentFileIsTheMonthToDateFiguresOfEachContributorOfThisCompany)
{
    if (HasFatalFailure())
        return;
    const QString path = root.file(QStringLiteral("ABCy zblife 20250331"));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const ZbLifeResult r = writeZbLifeFile(dm().ibquorin, options(), path);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.read, walked().size());
        EXPECT_EQ(r.written, 1);   // Banda has no pension: no record
        EXPECT_EQ(read(path).toStdString(), record(mtd("m3pensione"), mtd("m3pensionc"), mtd("m3salary")).toStdString());
    }
}

// A range of one tax year sums each figure over its periods only: the periods before it, the year
// before and the second company's rows left out.
TEST_F(ZblRun, RangeOfOneTaxYearSumsEveryFigureOfItsPeriods)
{
    if (HasFatalFailure())
        return;
    const int from = closedPeriods[1], to = closedPeriods[2];
    ZbLifeOptions o = options();
    o.ytd = true;
    o.year = historyYear;
    o.fromPeriod = from;
    o.toPeriod = to;
    const QString path = root.file(QStringLiteral("ytd"));
    const ZbLifeResult r = writeZbLifeFile(dm().ibquorin, o, path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.written, 1);
    // The range's figures differ from the whole year's: its first period is left out.
    ASSERT_NE(cents(tran("t1pensione", from, to)), cents(tran("t1pensione", closedPeriods[0], to)));
    EXPECT_EQ(cents(tran("t1pensione", from, to)), 2 * 225);
    EXPECT_EQ(cents(tran("t1pensionc", from, to)), 2 * 110);
    EXPECT_EQ(read(path).toStdString(),
              record(tran("t1pensione", from, to), tran("t1pensionc", from, to), tran("t1salary", from, to)).toStdString());
}

// A record the layout cannot carry stops the run naming employee and field, and the older file
// stays; a file that cannot be created is refused and none is left.
TEST_F(ZblRun, RefusedRecordOrUnwritableFileLeavesNoFile)
{
    if (HasFatalFailure())
        return;
    const QString path = root.file(QStringLiteral("zb"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A damaged figure: no run stores a negative company contribution.
    exec(QStringLiteral("update qvmtd set m3pensionc = -1 where m3comp = 'ABC' and m3number = ?"), {kZblMoyo});
    const ZbLifeResult r = writeZbLifeFile(dm().ibquorin, options(), path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Employee 1: "))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains(QStringLiteral("Company pension"))) << r.failure.toStdString();
    EXPECT_EQ(read(path), "old");   // the older file is not replaced by half a file
    dm().ibquorin.rollback();

    const QString nowhere = root.file(QStringLiteral("no such folder/zb"));
    const ZbLifeResult w = writeZbLifeFile(dm().ibquorin, options(), nowhere);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.failure, kCouldNotReadDisc);
    EXPECT_FALSE(QFile::exists(nowhere));
}

// Each spreadsheet column holds what its heading names: a group per pay point, the contributor's
// month-to-date figures, the totals their sums.
TEST_F(ZblRun, SpreadsheetColumnsHoldWhatTheirHeadingsName)
{
    if (HasFatalFailure())
        return;
    const QString path = root.file(QStringLiteral("ABC zblife.csv"));
    const ZbLifeResult r = writeZbLifeSheet(dm().ibquorin, options(), path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QString pointName = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    const QString own = cell(mtd("m3pensione")), company = cell(mtd("m3pensionc")), salary = cell(mtd("m3salary"));
    const QString expected =
        QStringLiteral("ZB Code,Pen No,Emp Pen,Emp Number,Name,Inits,First Name,Start Date,DOB,Start Pension,Service Date,Sex,Cat,Paid,Retire,"
                       "Comp Pen,Vol Pen,Lump,Salary,Taxable,Pensionable,ID No,Fund Code,Branch,Acno\r\n")
        + QStringLiteral("Pay Point,%1,%2\r\n").arg(ppt.trimmed(), pointName)
        + QStringLiteral("ZB,P123,%1,1,Moyo,R,Rudo,01/01/2020,01/06/1985,%5,01/02/2020,F,1,M,65,%2,0.00,0.00,%3,%3,%3,%4,6427,410001,12345678\r\n")
              .arg(own, company, salary, text("qvmaster", "m1", kZblMoyo, "m1idno"), pensionStart())
        + QStringLiteral("Totals,,%1,,,,,,,,,,,,,%2,,,%3,,,,,,\r\n").arg(own, company, salary);
    EXPECT_EQ(QString::fromLatin1(read(path)).toStdString(), expected.toStdString());
}

// Both runs mark the employees written in their pay-master rows with their figures (the row made
// when missing) and the pay points holding them; the other rows of the company are unmarked, the
// other company's rows and marks stay as they were.
TEST_F(ZblRun, WorkRowsAndPayPointsOfTheEmployeesWritten)
{
    if (HasFatalFailure())
        return;
    // The second company's pay-master row beside this company's, by hand: two companies in one file.
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p6print, p5amt1) values ('XYZ', ?, ?, 'Moyo', 'Y', 'Y', 77)"),
         {ppt, kZblBanda});
    const QString xyz = rows(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ'")) + rows(QStringLiteral("select * from qvppt where p1comp = 'XYZ'"));
    const QString payMasters = rows(QStringLiteral("select p5ppt, p5number from qvpmaster where p5comp = 'ABC' order by p5ppt, p5number"));
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet);
        ZbLifeOptions o = options();
        QStringList progress;
        o.progress = [&](const QString& number, int read, int output) { progress << QStringLiteral("%1 %2 %3").arg(number).arg(read).arg(output); };
        const QString path = root.file(sheet ? QStringLiteral("zb.csv") : QStringLiteral("zb"));
        const ZbLifeResult r = sheet ? writeZbLifeSheet(dm().ibquorin, o, path) : writeZbLifeFile(dm().ibquorin, o, path);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.read, walked().size());
        EXPECT_EQ(r.written, 1);
        QStringList want;
        for (const QString& n : walked())
            want << QStringLiteral("%1 %2 %3").arg(n).arg(want.size() + 1).arg(n < kZblMoyo ? 0 : 1);
        EXPECT_EQ(progress, want);
        // Each employee's pay-master row is his row at his pay point: none made beside it.
        const QString marks = rows(QStringLiteral("select p5ppt, p5number, p5fmedaid, p6print, p5amt1, p5amt2, p5amt3, p5amt4, p5amt5, p5field1, "
                                                  "p5field2, p5field3 from qvpmaster where p5comp = 'ABC' order by p5number"));
        const QString moyo = QStringLiteral("%1|%2|Y|Y|%3|%4|0|0|%5|410001|12345678|6427\n").arg(key(ppt), kZblMoyo).arg(mtd("m3pensione")).arg(mtd("m3pensionc")).arg(mtd("m3salary"));
        EXPECT_TRUE(marks.startsWith(moyo)) << marks.toStdString();
        EXPECT_TRUE(marks.contains(QStringLiteral("\n%1|%2|N|N|").arg(key(ppt), kZblBanda))) << marks.toStdString();
        if (!payMasters.isEmpty())
            EXPECT_EQ(rows(QStringLiteral("select p5ppt, p5number from qvpmaster where p5comp = 'ABC' order by p5ppt, p5number")), payMasters);
        // The pay point holding him marked with his count; the empty one unmarked.
        EXPECT_EQ(rows(QStringLiteral("select p1ppt, p1print, p1count1 from qvppt where p1comp = 'ABC' and p1ppt in (?, ?) order by p1ppt")
                           .replace(QStringLiteral("(?, ?)"), QStringLiteral("('%1', '%2')").arg(ppt, emptyPoint)))
                      .toStdString(),
                  QStringLiteral("%1|Y|1\n%2|N|0").arg(key(ppt), emptyPoint).toStdString());
        EXPECT_EQ(rows(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ'")) + rows(QStringLiteral("select * from qvppt where p1comp = 'XYZ'")), xyz);
    }
}

// A file that cannot be written leaves the work rows and the pay points as they were.
TEST_F(ZblRun, FileThatCannotBeWrittenLeavesTheWorkRowsAsTheyWere)
{
    if (HasFatalFailure())
        return;
    const auto now = [] {
        return rows(QStringLiteral("select * from qvpmaster order by p5comp, p5ppt, p5number")) + rows(QStringLiteral("select * from qvppt order by p1comp, p1ppt"));
    };
    const QString before = now();
    const QString nowhere = root.file(QStringLiteral("no such folder/zb.csv"));
    EXPECT_EQ(writeZbLifeSheet(dm().ibquorin, options(), nowhere).failure, kCouldNotReadDisc);
    EXPECT_EQ(writeZbLifeFile(dm().ibquorin, options(), nowhere).failure, kCouldNotReadDisc);
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_EQ(now(), before);
}

} // namespace
