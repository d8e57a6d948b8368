// Section files of another company read into this one: the edge cases of the sections as tables,
// moved and renumbered employees with their later sections, standing lines replaced, the writer's
// own files read back value for value, whole-or-nothing (Clear then No, a missing
// file, a failed line), the totals built from the transactions and the control totals, and another
// company with the same numbers untouched throughout.
#include "backup/sectionreader.h"
#include "backup/sectionwriter.h"

#include "../common/companytest.h"
#include "employees/employeefilters.h"
#include "platform/folders.h"
#include "support/childrun.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cmath>
#include <csignal>
#include <map>

using namespace qv::sections;

namespace {

// A line of quoted values; a further value after them so that the last one is read.
QString line(const QStringList& values)
{
    QStringList q;
    for (const QString& v : values) q << QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    q << QStringLiteral("\"x\"");
    return q.join(QLatin1Char(','));
}

// A master line: number, pay point, surname and the positions given (4 .. 44).
QString masterLine(const QString& number, const QString& ppt, const QString& surname, std::map<int, QString> more = {})
{
    QStringList v = {number, ppt, "N", surname};
    for (int p = 5; p <= 44; ++p) v << more[p];
    return line(v);
}

// A personal line: number, pay point, the first address line and the other positions empty.
QString personalLine(const QString& number, const QString& ppt, const QString& addr1)
{
    QStringList v = {number, ppt, addr1};
    while (v.size() < 21) v << QString();
    return line(v);
}

// A master line without a further value after its last (position 44 here), which is read all the same.
QString lastValueLine(const QString& number, const QString& ppt, const QString& surname, const QString& last)
{
    QStringList q = {number, ppt, "N", surname};
    while (q.size() < 43) q << QString();
    q << last;
    for (QString& v : q) v = QLatin1Char('"') + v + QLatin1Char('"');
    return q.join(QLatin1Char(','));
}

// A transaction line: pay point, number, period, gross, net, PAYE and the other amounts given.
QString tranLine(const QString& ppt, const QString& number, int period, double gross, double net, double paye, const QString& cost = "     1",
                 std::map<int, double> more = {}, int year = 2024)
{
    QStringList v;
    for (int p = 1; p <= 40; ++p) v << QString();
    auto set = [&](int p, const QString& s) { v[p - 1] = s; };
    auto amt = [&](int p, double d) { set(p, QString::number(d, 'f', 2)); };
    set(1, ppt);
    set(2, number);
    set(3, QString::number(period));
    set(4, "25/05/2024");
    set(8, cost);
    amt(11, gross);
    amt(21, net);
    set(28, "25/05/2024");
    amt(29, paye);
    set(32, QString::number(period));
    set(40, QString::number(year));
    for (const auto& [p, d] : more) amt(p, d);
    return line(v);
}

class SectionReaderTest : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::ctx().compfolder = QStringLiteral("ABC");
        options.inputCompany = "XYZ";
        options.allTables = false;
        QDir().mkpath(readerFolder(options));
        // another company in the same database with the same numbers
        for (const char* n : {" 2345", "  123", "   77"}) {
            exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('XYZ', ?, '  1', 'Other')", {QString::fromLatin1(n)});
            exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('XYZ', ?, 1, 5, 9)", {QString::fromLatin1(n)});
            // XYZ's history row under the same number (two companies in one file), bare: the backup tests link
            // neither the take-on run nor the pay update.
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1gross, t1net) values ('XYZ', ?, 2024, 5, 50, 40)", {QString::fromLatin1(n)});
        }
        // XYZ's company total of the period, bare likewise.
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross) values ('XYZ', '999', 2024, 5, 150)");
        exec("insert into qvnewno (n3comp, n3oldno, n3number) values ('XYZ', ' 2345', ' 8888')");
        otherBefore = otherRows();
    }
    void TearDown() override
    {
        EXPECT_EQ(otherRows(), otherBefore) << "another company's rows changed";
        CompanyTest::TearDown();
    }
    QStringList otherRows()
    {
        QStringList all;
        for (const char* t : {"qvmaster", "qvearn", "qvtran", "qvcotots", "qvnewno", "qvpersonal", "qvdates", "qvcontrol", "qvcntr", "qvloan"})
            for (const QString& r : qvtest::tableRows(QString::fromLatin1(t), false))
                if (r.startsWith("XYZ|")) all << QString::fromLatin1(t) + ":" + r;
        return all;
    }
    QStringList abcRows()
    {
        QStringList all;
        for (const char* t : {"qvmaster", "qvpmaster", "qvearn", "qvless", "qvtran", "qvcotots", "qvnewno", "qvpersonal", "qvdates", "qvcontrol", "qvcntr",
                              "qvloan", "qvlntran", "qvytdallow", "qvytdcallow", "qvmoney", "qvppt", "qvcost", "qvgrade"})
            for (const QString& r : qvtest::tableRows(QString::fromLatin1(t), false))
                if (!r.startsWith("XYZ|")) all << QString::fromLatin1(t) + ":" + r;
        return all;
    }
    void file(const QString& section, const QStringList& lines, const QString& caption = "\"caption\",\"line\"")
    {
        QFile f(QDir(readerFolder(options)).filePath(readerFileName(section, options) + ".csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((caption + "\r\n").toLatin1());
        for (const QString& l : lines) f.write((l + "\r\n").toLatin1());
    }
    ReadResult read() { return readSections(options); }
    QString text(const QString& sql, const QVariantList& binds = {})
    {
        QString t = scalar(sql, binds).toString();
        while (t.endsWith(' ')) t.chop(1);
        return t;
    }
    double number(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toDouble(); }

    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    ReaderOptions options;
    QStringList otherBefore;
};

} // namespace

TEST_F(SectionReaderTest, FileNamesFolderAndSteps)
{
    EXPECT_EQ(readerFileName("master", options), QStringLiteral("XYZ master 2024"));
    options.suffix = true;
    options.suffixText = "1";
    EXPECT_EQ(readerFileName("master", options), QStringLiteral("XYZ master 2024p1"));
    options.suffixText = "p";
    EXPECT_EQ(readerFileName("master", options), QStringLiteral("XYZ master 2024p"));
    EXPECT_TRUE(readerFolder(options).endsWith("files/XYZ/csv"));
    for (const char* bad : {"", "../x", "ABCD", "A B"}) EXPECT_FALSE(isCompanyCode(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(isCompanyCode("XYZ"));
    options.allTables = true;
    EXPECT_EQ(runSteps(options), (QStringList{"master", "personal", "costcentres", "currearn", "currdedn", "currloan", "currlntran", "money", "cotots"}));
    options.importYtd = true;
    EXPECT_EQ(runSteps(options).mid(2, 7), (QStringList{"tran", "ytdmoney", "ytdearn", "ytdless", "medexp", "tranlve", "currltran"}));
}

TEST_F(SectionReaderTest, MasterLineEdgeCases)
{
    options.master = true;
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', ' 2345', '  1', 'Held')");
    file("master", {// quoted right-justified number and pay point; empty cost and grade; an empty bank
                    masterLine("  123", "  1", "Moyo", {{5, "Tendai"}, {6, ".50"}, {8, "21.666"}, {15, "2"}, {16, "0"}, {29, "-12.50"}, {42, "Y"}, {43, "N"}, {44, "Y"}}),
                    // a number on file: the "1"-prefixed one; a comma inside a quoted name stays in it
                    masterLine(" 2345", "  2", "Ncube, Jr", {{18, "7"}, {19, "G2"}, {20, "3"}, {21, "4"}}),
                    // the last value of a line is read (position 44, the pay-NEC flag, here)
                    lastValueLine("   77", "  1", "Last", "Y"),
                    // a quote doubled inside a quoted value is one quote of it, a comma beside it kept
                    masterLine("   88", "  1", "O\"Dowd, \"Jr\"", {{5, "Ann"}})});
    file("personal", {});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(text("select trim(m1name) || '|' || trim(m1first) || '|' || m1cost || '|' || m1grade || '|' || m1bank from qvmaster where m1comp = 'ABC' and m1number = '  123'"),
              QStringLiteral("Moyo|Tendai|     1|  Wgr1|0"));
    EXPECT_DOUBLE_EQ(number("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '  123'"), 0.5);
    EXPECT_DOUBLE_EQ(number("select m1days from qvmaster where m1comp = 'ABC' and m1number = '  123'"), 21.67);
    EXPECT_DOUBLE_EQ(number("select m1stime from qvmaster where m1comp = 'ABC' and m1number = '  123'"), -12.5);
    EXPECT_EQ(text("select trim(m1nec) || trim(m1wife) || trim(m1paynec) from qvmaster where m1comp = 'ABC' and m1number = '  123'"), QStringLiteral("YNY"));
    EXPECT_EQ(text("select trim(m1name) || '|' || m1ppt || '|' || m1oldnumber || '|' || m1cost || '|' || m1grade from qvmaster where m1comp = 'ABC' and m1number = '12345'"),
              QStringLiteral("Ncube, Jr|  2| 2345|     7|    G2"));
    EXPECT_EQ(text("select n3number from qvnewno where n3comp = 'ABC' and n3oldno = ' 2345'"), QStringLiteral("12345"));
    EXPECT_EQ(text("select m1name from qvmaster where m1comp = 'ABC' and m1number = ' 2345'"), QStringLiteral("Held"));
    EXPECT_EQ(text("select trim(m1name) || '|' || coalesce(trim(m1paynec), '') from qvmaster where m1comp = 'ABC' and m1number = '   77'"),
              QStringLiteral("Last|Y"));   // the last value, read
    EXPECT_EQ(text("select trim(m1name) || '|' || trim(m1first) from qvmaster where m1comp = 'ABC' and m1number = '   88'"),
              QStringLiteral("O\"Dowd, \"Jr\"|Ann"));
    // reference records made when missing, "Barclays" only for a bank given
    EXPECT_EQ(text("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = '  2'"), QStringLiteral("Ppt   2"));
    EXPECT_EQ(scalar("select count(*) from qvgrade where g1comp = 'ABC' and g1grade = '  Wgr1'").toInt(), 1);
    EXPECT_EQ(text("select b3name from qvbnk where b3comp = 'ABC' and b3bank = 3"), QStringLiteral("Barclays"));
    EXPECT_EQ(scalar("select count(*) from qvbnk where b3comp = 'ABC' and b3bank = 0").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from qvbranch where b1comp = 'ABC' and b1bank = 3 and b1branch = 4").toInt(), 1);
    // every employee his own end year and day: 31/12 of the tax year
    EXPECT_EQ(text("select m1endyr || '/' || m1enddm from qvmaster where m1comp = 'ABC' and m1number = '   77'"), QStringLiteral("2024/366"));
    EXPECT_EQ(text("select trim(p5name) || p5current from qvpmaster where p5comp = 'ABC' and p5number = '  123'"), QStringLiteral("MoyoY"));
}

TEST_F(SectionReaderTest, AMovedNumbersLaterSectionsFillTheNewEmployeeAndBothNumbersOnFileIsSkipped)
{
    options.master = true;
    options.trans = true;
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', ' 2345', '  1', 'Held')");
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  500', '  1', 'Five')");
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', ' 1500', '  1', 'Fifteen')");
    file("master", {masterLine(" 2345", "  1", "Imported"), masterLine("  500", "  1", "Twice")});
    QStringList dated = {" 2345", "  1", "12 Main Rd, Avondale"};
    while (dated.size() < 17) dated << QString();
    dated << "01/02/1980" << "31/03/2024" << "01/03/2010" << QString();   // every line of the file as long as personalLine's
    file("personal", {line(dated), personalLine("  500", "  1", "Nowhere")});
    file("tran", {tranLine("  1", " 2345", 5, 1000, 800, 150)});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(text("select p6addr1 from qvpersonal where p6comp = 'ABC' and p6number = '12345'"), QStringLiteral("12 Main Rd, Avondale"));
    EXPECT_EQ(scalar("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = ' 2345'").toInt(), 0);
    // the dates of the imported employee, and his start and end years and days from them
    EXPECT_EQ(text("select d3birth || d3start || d3end || d3absent from qvdates where d3comp = 'ABC' and d3number = '12345'"),
              QStringLiteral("01/02/198001/03/201031/03/2024N"));
    EXPECT_EQ(text("select m1startyr || '/' || m1endyr || '/' || m1enddm from qvmaster where m1comp = 'ABC' and m1number = '12345'"),
              QStringLiteral("2010/2024/91"));
    EXPECT_EQ(text("select p5endyr || '/' || p5enddm from qvpmaster where p5comp = 'ABC' and p5number = '12345'"), QStringLiteral("2024/91"));
    EXPECT_EQ(scalar("select count(*) from qvtran where t1comp = 'ABC' and t1number = '12345'").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from qvtran where t1comp = 'ABC' and t1number = ' 2345'").toInt(), 0);
    // "  500" and "1500" both on file: the master line is skipped, its personal line goes to the one on file
    EXPECT_EQ(text("select m1name from qvmaster where m1comp = 'ABC' and m1number = ' 1500'"), QStringLiteral("Fifteen"));
    ASSERT_EQ(r.skipped.size(), 1) << r.skipped.join("\n").toStdString();
    EXPECT_TRUE(r.skipped[0].startsWith("XYZ master 2024.csv, line 3, number 500:")) << r.skipped[0].toStdString();
    EXPECT_TRUE(dialogs->last().startsWith("These lines were not read:"));
}

TEST_F(SectionReaderTest, RenumberingFollowsThisRunsPairsNotAStalePair)
{
    options.allTables = true;
    options.importYtd = true;
    options.renumber = true;
    exec("insert into qvnewno (n3comp, n3oldno, n3number) values ('ABC', ' 2345', ' 9000')");
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', ' 9000', '  1', 'Stale')");
    file("master", {masterLine(" 2345", "  1", "First"), masterLine("  123", "  1", "Second"), masterLine("   77", "  1", "Third")});
    file("personal", {personalLine(" 2345", "  1", "First's address"), personalLine("  123", "  1", "Second's address"),
                      personalLine("   77", "  1", "Third's address")});
    file("tran", {tranLine("  1", " 2345", 5, 1000, 800, 103)});
    for (const char* s : {"ytdmoney", "ytdearn", "ytdless", "medexp", "tranlve", "currltran", "currearn", "currdedn", "currloan", "currlntran", "money", "cotots"})
        file(QString::fromLatin1(s), {});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(text("select trim(m1name) || '|' || m1oldnumber from qvmaster where m1comp = 'ABC' and m1number = ' 1010'"), QStringLiteral("First| 2345"));
    EXPECT_EQ(text("select m1name from qvmaster where m1comp = 'ABC' and m1number = ' 1015'"), QStringLiteral("Second"));
    EXPECT_EQ(text("select m1name from qvmaster where m1comp = 'ABC' and m1number = ' 1020'"), QStringLiteral("Third"));
    EXPECT_EQ(text("select p6addr1 from qvpersonal where p6comp = 'ABC' and p6number = ' 1015'"), QStringLiteral("Second's address"));
    EXPECT_EQ(scalar("select count(*) from qvtran where t1comp = 'ABC' and t1number = ' 1010'").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from qvtran where t1comp = 'ABC' and t1number = ' 9000'").toInt(), 0);
    EXPECT_EQ(text("select n3number from qvnewno where n3comp = 'ABC' and n3oldno = ' 2345'"), QStringLiteral(" 1010"));
}

TEST_F(SectionReaderTest, StandingLinesOfAnEmployeeAreExactlyHisFilesAndLoansLikewise)
{
    options.current = true;
    options.other = true;
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  123', '  1', 'Moyo')");
    for (int seq = 1; seq <= 3; ++seq)
        exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '  123', ?, ?, 100)", {seq, seq});
    for (const char* loan : {"L1", "L2", "L3"}) {
        exec("insert into qvloan (l6comp, l6number, l6loanno, l6bal) values ('ABC', '  123', ?, 10)", {QString::fromLatin1(loan)});
        exec("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5amt) values ('ABC', '  123', ?, '2024/01/01', 'R', 1)", {QString::fromLatin1(loan)});
    }
    file("currearn", {line({"  123", "  1", "14", "Transport", "1", "250", "1"}), line({"  123", "  1", "15", "Housing", "0", "0", "2"}),
                      line({"  123", "  1", "7", "Old", "2", "-12.5", "3"})});
    file("currdedn", {});
    file("medexp", {line({"  123", "  1", "2024", "3", "", "REF1", "CIMAS", "45.5", "x"})});
    file("currloan", {line({"  123", "  1", "2024", "1", "05/01/2023", "0", "L9", "A", "100", "100", "ref", "ac", "10", "10", "0", "N", "c"}),
                      line({"  123", "  1", "2024", "1", "", "0", "L8", "A", "50", "50", "ref", "ac", "5", "", "0", "N", "c"}),
                      line({"  404", "  1", "2024", "1", "", "0", "L1", "A", "50", "50", "ref", "ac", "5", "", "0", "N", "c"})});
    file("currlntran", {line({"  123", "2024", "1", "2024/02/01", "0", "L9", "R", "Repayment", "10", "c"}),
                        line({"  123", "2024", "1", "2024/02/01", "0", "L1", "R", "Repayment", "10", "c"})});
    file("cotots", {});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(qvtest::tableRows("qvearn", false).filter("ABC|").size(), 2);
    EXPECT_EQ(text("select trim(a1desc) || a1clear from qvallow where a1comp = 'ABC' and a1allow = 14"), QStringLiteral("TransportY"));
    EXPECT_EQ(scalar("select count(*) from qvallow where a1comp = 'ABC' and a1allow = 15").toInt(), 0);
    EXPECT_EQ(text("select list(trim(l6loanno), ';') from (select * from qvloan where l6comp = 'ABC' order by l6loanno)"), QStringLiteral("L8;L9"));
    EXPECT_EQ(scalar("select l6taxyear from qvloan where l6comp = 'ABC' and l6loanno = 'L9'").toInt(), 2023);
    EXPECT_EQ(text("select list(trim(l5loanno), ';') from qvlntran where l5comp = 'ABC'"), QStringLiteral("L9"));
    // the medical expense without date keeps the year of its line
    EXPECT_EQ(scalar("select m5year from qvmedexp where m5comp = 'ABC' and m5number = '  123'").toInt(), 2024);
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_TRUE(r.skipped[0].contains("number 404")) << r.skipped[0].toStdString();
}

TEST_F(SectionReaderTest, TransactionsThenControlTotalsLeaveTotalsThatAreTheSumsOfTheirRows)
{
    options.trans = true;
    options.other = true;
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  123', '  1', 'Moyo')");
    // a row held before the run, its amounts in the totals already
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1gross, t1net, t1paye, t1ppt, t1cost) values ('ABC', '   77', 2024, 5, 300, 250, 30, '  2', '     2')");
    // The pay point's and the company's totals holding that row's amounts, as a pay update leaves them:
    // bare, as the backup tests link no pay update.
    exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross, c7net, c7payeamt, c7count) values ('ABC', '  2', 2024, 5, 300, 250, 30, 1)");
    // The company's total row.
    exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross, c7net, c7payeamt, c7count) values ('ABC', '999', 2024, 5, 300, 250, 30, 1)");
    exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6damt) values ('ABC', '  2', 2024, 5, 100, 30)");
    exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6damt) values ('ABC', '999', 2024, 5, 100, 30)");
    file("tran", {tranLine("  1", "  123", 5, 1000, 800, 103, "     1", {{35, 1000}, {22, 800}}),
                  tranLine("  1", "  123", 5, 1100, 880, 206, "     1", {{35, 1100}, {22, 880}}),   // the same row again: replaces the first
                  tranLine("  2", "   77", 5, 500, 400, 51.5, "     2", {{35, 500}, {22, 400}}),    // replaces the row held before
                  tranLine("  1", "  123", 4, 0, 0, 0),                                              // nothing at all: dropped
                  tranLine("  2", "   77", 3, 200, 150, 0, "     2", {}, 2023)});                    // another year: its own year and period
    file("medexp", {});
    file("currloan", {});
    file("currlntran", {});
    // the control line of pay point 2 agrees with its history line (gross, net, PAYE) and carries no net salary
    file("cotots", {line({"  2", "2024", "5", "", "", "", "", "500", "", "51.50", "", "", "400"})});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    // T1AIDS is the levy held in the PAYE
    EXPECT_DOUBLE_EQ(number("select t1aids from qvtran where t1comp = 'ABC' and t1number = '  123' and t1period = 5"), 6.0);
    EXPECT_DOUBLE_EQ(number("select t1aids from qvtran where t1comp = 'ABC' and t1number = '   77' and t1period = 5"), 1.5);
    // pay point 1 from its rows (the repeated line counted once); pay point 2 from the control-totals line
    EXPECT_EQ(text("select c7gross || '/' || c7net || '/' || c7payeamt || '/' || c7count from qvcotots where c7comp = 'ABC' and c7ppt = '  1' and c7period = 5"),
              text("select cast(1100 as double precision) || '/' || cast(880 as double precision) || '/' || cast(206 as double precision) || '/1' from rdb$database"));
    EXPECT_DOUBLE_EQ(number("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '  2' and c7period = 5"), 500);
    EXPECT_DOUBLE_EQ(number("select c7netsal from qvcotots where c7comp = 'ABC' and c7ppt = '  2' and c7period = 5"), 0);   // the line's
    EXPECT_DOUBLE_EQ(number("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7period = 5"), 1100 + 500);
    EXPECT_DOUBLE_EQ(number("select c7payeamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7period = 5"), 206 + 51.5);
    EXPECT_DOUBLE_EQ(number("select c7count from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7period = 5"), 2);
    EXPECT_DOUBLE_EQ(number("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2023 and c7period = 3"), 200);
    // control rows: pay point 1 the sums of its rows, pay point 2 the control-totals line's, "999" the sum of both
    auto control = [&](const char* ppt, int seq, const char* col) {
        return number(QStringLiteral("select %1 from qvcontrol where c6comp = 'ABC' and c6ppt = ? and c6taxyear = 2024 and c6period = 5 and c6seq = ?").arg(col),
                      {QString::fromLatin1(ppt), seq});
    };
    EXPECT_DOUBLE_EQ(control("  1", 100, "c6damt"), 206);
    EXPECT_DOUBLE_EQ(control("  1", 0, "c6aamt"), 880);
    EXPECT_DOUBLE_EQ(control("  2", 100, "c6damt"), 51.5);
    EXPECT_DOUBLE_EQ(control("  2", 0, "c6aamt"), 0);   // the line's net salary (none), not the history's 400
    EXPECT_DOUBLE_EQ(control("999", 100, "c6damt"), 206 + 51.5);
    EXPECT_DOUBLE_EQ(control("999", 0, "c6aamt"), 880);
    // cost centres of the period (per-table run: built, not written) and "999999" from the control-totals line
    EXPECT_EQ(scalar("select count(*) from qvcntr where c8comp = 'ABC' and c8cost = 'zzzzzz'").toInt(), 0);
    EXPECT_DOUBLE_EQ(number("select c8gross from qvcntr where c8comp = 'ABC' and c8cost = '999999' and c8period = 5"), 500);
}

TEST_F(SectionReaderTest, CostCentreTotalsOfTheAllTablesRunAreTheSumsPerYearAndPeriod)
{
    options.allTables = true;
    options.importYtd = true;
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  123', '  1', 'Moyo')");
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '   77', '  1', 'Dube')");
    file("master", {});
    file("personal", {});
    file("tran", {tranLine("  1", "  123", 3, 1000, 800, 100, "A", {{37, 100}}), tranLine("  1", "  123", 3, 1000, 800, 100, "A", {{37, 100}}),
                  tranLine("  1", "   77", 3, 500, 400, 50, "B"), tranLine("  1", "   77", 3, 10, 5, 0, "B", {}, 2023)});
    for (const char* s : {"ytdmoney", "ytdearn", "ytdless", "medexp", "tranlve", "currltran", "currearn", "currdedn", "currloan", "currlntran", "money", "cotots"})
        file(QString::fromLatin1(s), {});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    auto gross = [&](const char* cost, int year) {
        return number("select c8gross from qvcntr where c8comp = 'ABC' and c8cost = ? and c8taxyear = ? and c8period = 3", {QString::fromLatin1(cost), year});
    };
    EXPECT_DOUBLE_EQ(gross("     A", 2024), 900);   // gross less short time, the repeated line once
    EXPECT_DOUBLE_EQ(gross("     B", 2024), 500);
    EXPECT_DOUBLE_EQ(gross("zzzzzz", 2024), 1400);
    EXPECT_DOUBLE_EQ(gross("zzzzzz", 2023), 10);
    EXPECT_NEAR(number("select c8stds from qvcntr where c8comp = 'ABC' and c8cost = 'zzzzzz' and c8taxyear = 2024"), 1400 * 0.0025, 1e-9);
    EXPECT_NEAR(number("select c8mandev from qvcntr where c8comp = 'ABC' and c8cost = 'zzzzzz' and c8taxyear = 2024"), 1400 * 0.01, 1e-9);
}

TEST_F(SectionReaderTest, NothingIsWrittenBeforeYesNorWhenAFileIsMissingOrALineFails)
{
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  123', '  1', 'Moyo')");
    // A standing line by hand: these tests start from an empty company database, and the case only
    // needs a row of the company to see kept when the read is refused.
    exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '  123', 1, 5, 9)");
    options.clear = true;
    options.master = true;
    options.deleteNewNumbers = true;
    file("master", {masterLine("  555", "  1", "New")});
    file("personal", {});
    const QStringList before = abcRows();
    dialogs->answer(qv::Answer::No);
    EXPECT_FALSE(read().committed);
    EXPECT_TRUE(dialogs->saw("Do you want to Input this information? "));
    EXPECT_EQ(abcRows(), before);

    // a missing file: named, nothing read
    options.trans = true;
    dialogs->clear();
    ReadResult r = read();
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(r.failure.startsWith("File ") && r.failure.contains("XYZ tran 2024.csv") && r.failure.endsWith(" does not exist.")) << r.failure.toStdString();
    EXPECT_EQ(abcRows(), before);

    // a dependants value that is not a whole number: everything rolled back, file and line named
    options.trans = false;
    file("master", {masterLine("  555", "  1", "New"), masterLine("  556", "  1", "Bad", {{15, "two"}})});
    r = read();
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(r.failure.contains("XYZ master 2024.csv, line 3")) << r.failure.toStdString();
    EXPECT_EQ(abcRows(), before);
    EXPECT_EQ(qv::ctx().compfolder, QStringLiteral("ABC"));

    // a period above 99: refused before anything
    options.trans = true;
    file("master", {});
    file("tran", {tranLine("  1", "  123", 100, 10, 5, 1)});
    r = read();
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(r.failure.contains("period 100 is above 99")) << r.failure.toStdString();
    EXPECT_EQ(abcRows(), before);

    // a good run clears this company only and writes the company-totals employee
    options.trans = false;
    file("master", {masterLine("  555", "  1", "New")});
    r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(text("select list(trim(m1number), ';') from (select * from qvmaster where m1comp = 'ABC' order by m1number)"), QStringLiteral("555;99999"));
    EXPECT_EQ(text("select m1name from qvmaster where m1comp = 'ABC' and m1number = '99999'"), QStringLiteral("Company Totals"));
    EXPECT_EQ(scalar("select count(*) from qvearn where e2comp = 'ABC'").toInt(), 0);
    EXPECT_EQ(qv::ctx().compfolder, QStringLiteral("ABC"));
}

TEST_F(SectionReaderTest, LeaveCleanUpTouchesTheFilesEmployeesForTheFilesYearsOnly)
{
    options.leave = true;
    for (const char* n : {"  123", "   77"}) {
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', ?, '  1', 'x')", {QString::fromLatin1(n)});
        for (int year : {2023, 2024}) {
            exec("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from) values ('ABC', ?, ?, 1, 'LE', 'T', '01/01/2024')",
                 {QString::fromLatin1(n), year});
            // A pay-period row of each year with CILL and leave allowance, bare: the backup tests link no pay
            // update.
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1cill, t1lveallow) values ('ABC', ?, ?, 1, 5, 6)", {QString::fromLatin1(n), year});
        }
    }
    file("currltran", {line({"  123", "2024", "2", "AN", "02/02/2024", "1", "02/02/2024", "28/02/2024", "T", "Taken", "Annual", "10", "c"}),
                       line({"  123", "2009", "2", "AN", "02/02/2009", "1", "02/02/2009", "28/02/2009", "T", "Taken", "Annual", "10", "c"})});
    file("tranlve", {line({"  123", "2024", "3", "", "7.5", "2.25"})});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(scalar("select count(*) from qvltran where l3comp = 'ABC' and l3number = '  123' and l3lvetype = 'LE' and l3taxyear = 2024").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from qvltran where l3comp = 'ABC' and l3number = '  123' and l3lvetype = 'LE' and l3taxyear = 2023").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from qvltran where l3comp = 'ABC' and l3number = '   77' and l3lvetype = 'LE'").toInt(), 2);
    EXPECT_DOUBLE_EQ(number("select t1cill from qvtran where t1comp = 'ABC' and t1number = '  123' and t1year = 2024 and t1period = 1"), 0);
    EXPECT_DOUBLE_EQ(number("select t1cill from qvtran where t1comp = 'ABC' and t1number = '  123' and t1year = 2023 and t1period = 1"), 5);
    EXPECT_DOUBLE_EQ(number("select t1cill from qvtran where t1comp = 'ABC' and t1number = '   77' and t1year = 2024"), 5);
    EXPECT_EQ(scalar("select count(*) from qvltran where l3comp = 'ABC' and l3taxyear = 3009").toInt(), 1);
    EXPECT_DOUBLE_EQ(number("select t1lveallow from qvtran where t1comp = 'ABC' and t1number = '  123' and t1period = 3"), 7.5);
    EXPECT_DOUBLE_EQ(number("select t1cill from qvtran where t1comp = 'ABC' and t1number = '  123' and t1period = 3"), 2.25);
}

TEST_F(SectionReaderTest, TheWritersFilesReadBackEveryValueIntoItsOwnField)
{
    // this company's employee written, then read into the same company (cleared first) as another input code
    exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'One')");
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1absent, m1name, m1first, m1wife, m1nec, m1paynec, m1necfl, m1endyr) values "
         "('ABC', '  123', '  1', 'N', 'Moyo', 'Tendai', 'Y', 'N', 'Y', 'N', 0)");
    exec("insert into qvmoney (m2comp, m2number, m2medaiddep, m2medaide, m2union, m2nssae, m2lveallow, m2lveperiods) values "
         "('ABC', '  123', 10, 30, 4, 12.5, 300, 2)");
    // The rows of a paid period, a loan with its repayment, leave and a medical expense, bare: the backup
    // tests link neither the pay runs nor the loan and leave screens; the paid company's whole set reads
    // back in app_sectionfiledamage.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1ppt, t1cost, t1paydate, t1gross, t1net, t1paye, t1cill, t1lveallow, t1sem) "
         "values ('ABC', '  123', 2024, 5, 2024, '  1', '     1', '25/05/2024', 1000, 800, 100, 7.5, 2.25, '2')");
    for (const char* ppt : {"  1", "999"})
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross, c7net, c7payeamt) values ('ABC', ?, 2024, 5, 1000, 800, 100)",
             {QString::fromLatin1(ppt)});
    exec("insert into qvloan (l6comp, l6number, l6loanno, l6taxyear, l6period, l6date, l6type, l6bal, l6interest, l6intamt, l6comment) values "
         "('ABC', '  123', 'L1', 2024, 1, '05/01/2024', 'A', 100, 3.5, 1.25, 'note')");
    exec("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5taxyear, l5period, l5amt, l5comment) values "
         "('ABC', '  123', 'L1', '01/02/2024', 'R', 2024, 2, 10, 'paid')");
    exec("insert into qvltran (l3comp, l3number, l3taxyear, l3actyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3comment) values "
         "('ABC', '  123', 2024, 2024, 1, 'AN', 'T', '02/02/2024', 1, 'taken \"in full\"')");
    exec("insert into qvmedexp (m5comp, m5number, m5year, m5actyear, m5period, m5date, m5refer, m5amt) values "
         "('ABC', '  123', 2024, 2024, 3, '03/03/2024', 'R1', 45.5)");
    qv::e27filterallmaster();
    WriterChoice w;
    w.folder = readerFolder(options);
    w.viewyear = 2024;
    w.actyear = 2024;
    w.period = 5;
    w.firstppt = w.fromppt = w.lastppt = w.toppt = "  1";
    // the writer's names carry a date stamp: the operator renames them for the reader
    const QStringList sections = {"master", "money", "tran", "medexp", "currloan", "currlntran", "cotots", "currltran", "tranlve"};
    for (const QString& s : sections) {
        const QStringList written = writeSections({s}, w);
        ASSERT_EQ(written.size(), 1);
        QFile f(written.first());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_GE(f.readAll().count('\n'), 2) << s.toStdString() << ": the caption line and the employee's";
        f.close();
        QFile::rename(written.first(), QDir(readerFolder(options)).filePath(readerFileName(s, options) + ".csv"));
    }
    file("personal", {});
    options.clear = true;
    options.master = options.money = options.trans = options.other = options.leave = true;
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(text("select trim(m1name) || '|' || trim(m1first) from qvmaster where m1comp = 'ABC' and m1number = '  123'"), QStringLiteral("Moyo|Tendai"));
    // Each value the writer wrote, the last of its line among them, in the field it was written from.
    const struct {
        const char* what;
        const char* sql;   // of employee 123 of this company
        QString read;
    } back[] = {
        // the writer's layout: the pay-NEC flag into M1PAYNEC (and M1NECFL), the wife and NEC flags each into their own
        {"master flags", "select trim(m1necfl) || '|' || trim(m1nec) || '|' || coalesce(trim(m1wife), '') || '|' || coalesce(trim(m1paynec), '') "
                         "from qvmaster where m1comp = 'ABC' and m1number = '  123'", "Y|N|Y|Y"},
        // the employee's medical aid less the dependants'; the union last on the line; the leave allowance's periods
        {"money", "select cast(m2medaide as numeric(15, 2)) || '|' || cast(m2nssae as numeric(15, 2)) || '|' || cast(m2union as numeric(15, 2)) || '|' || cast(m2lveallow as numeric(15, 2)) || '|' || m2lveperiods from qvmoney "
                  "where m2comp = 'ABC' and m2number = '  123'", "20.00|12.50|4.00|300.00|2"},
        {"history semester", "select t1sem from qvtran where t1comp = 'ABC' and t1number = '  123' and t1period = 5", "2"},
        {"leave allowance and CILL", "select cast(t1lveallow as numeric(15, 2)) || '|' || cast(t1cill as numeric(15, 2)) from qvtran where t1comp = 'ABC' and t1number = '  123' and t1period = 5", "2.25|7.50"},
        {"control net", "select cast(c7gross as numeric(15, 2)) || '|' || cast(c7net as numeric(15, 2)) from qvcotots where c7comp = 'ABC' and c7ppt = '  1' and c7period = 5", "1000.00|800.00"},
        {"loan interest, interest amount and comment", "select cast(l6interest as numeric(15, 2)) || '|' || cast(l6intamt as numeric(15, 2)) || '|' || trim(l6comment) from qvloan "
                                                       "where l6comp = 'ABC' and l6number = '  123'", "3.50|1.25|note"},
        {"loan transaction comment", "select trim(l5comment) from qvlntran where l5comp = 'ABC' and l5number = '  123'", "paid"},
        // the last value of its line, quoted with its inner quotes doubled
        {"leave comment", "select trim(l3comment) from qvltran where l3comp = 'ABC' and l3number = '  123'", "taken \"in full\""},
        {"medical expense", "select trim(m5refer) || '|' || cast(m5amt as numeric(15, 2)) from qvmedexp where m5comp = 'ABC' and m5number = '  123'", "R1|45.50"},
    };
    for (const auto& b : back) EXPECT_EQ(text(QString::fromLatin1(b.sql)), b.read) << b.what;
}

TEST_F(SectionReaderTest, ReplacedYearToDateRowsTakeTheirOldAmountsOutOfTheCompanyTotals)
{
    options.ytdallow = true;
    options.ytddedn = true;
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  123', '  1', 'Moyo')");
    // A year-to-date row held before the read, its amount in the company's year total below: bare, as
    // the backup tests link no pay update.
    exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values ('ABC', '  123', 2024, 5, 1, 7, 100)");
    // The company's year total of code 7, holding it.
    exec("insert into qvytdcallow (y6comp, y6year, y6allow, y6amt) values ('ABC', 2024, 7, 100)");
    // XYZ's year total of the same code (two companies in one file).
    exec("insert into qvytdcallow (y6comp, y6year, y6allow, y6amt) values ('XYZ', 2024, 7, 100)");
    file("ytdallow", {line({"  123", "  1", "7", "Housing", "2024", "5", "0", "150", "5", "     1", "End"}),
                      line({"  123", "  1", "8", "Fuel", "2024", "5", "0", "0.005", "5", "     1", "End"}),
                      line({"  123", "  1", "8", "Fuel", "", "", "0", "20", "5", "     1", "End"})});
    file("ytddedn", {line({"  123", "  1", "12", "Union", "2024", "5", "-12.345", "5", "     1", "End"})});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_DOUBLE_EQ(number("select y6amt from qvytdcallow where y6comp = 'ABC' and y6allow = 7"), 150);
    EXPECT_DOUBLE_EQ(number("select y6amt from qvytdcallow where y6comp = 'ABC' and y6allow = 8"), 20);   // amounts are read to the cent
    EXPECT_DOUBLE_EQ(number("select y6amt from qvytdcallow where y6comp = 'XYZ' and y6allow = 7"), 100);
    // an empty year and period: the current tax year and period 1
    EXPECT_DOUBLE_EQ(number("select y1amt from qvytdallow where y1comp = 'ABC' and y1year = 2024 and y1period = 1 and y1seq = 3"), 20);
    EXPECT_DOUBLE_EQ(number("select y2amt from qvytddedn where y2comp = 'ABC' and y2dedn = 12"), -12.35);
    EXPECT_DOUBLE_EQ(number("select y7amt from qvytdcdedn where y7comp = 'ABC' and y7dedn = 12"), -12.35);
}

TEST_F(SectionReaderTest, YearToDateCodesMoneyAndControlTotalEdgeCases)
{
    options.allTables = true;
    options.importYtd = true;
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  123', '  1', 'Moyo')");
    // The employee's year totals of 2017 held before the read, which the file's line (of no year: 2017)
    // replaces: bare, as the backup tests link no pay update.
    exec("insert into qvytdmoney (y3comp, y3number, y3year, y3gross) values ('ABC', '  123', 2017, 40)");
    // The company's year total of 2017, holding them.
    exec("insert into qvytdcomp (y4comp, y4year, y4gross) values ('ABC', 2017, 40)");
    file("master", {});
    file("personal", {});
    file("tran", {});
    QStringList money = {"  123", "  1"};
    for (int p = 3; p <= 33; ++p) money << (p == 9 ? "100" : p == 12 ? "5" : p == 13 ? "-.50" : "");
    money << "";   // no year: 2017
    file("ytdmoney", {line(money)});
    file("ytdearn", {line({"  123", "  1", "31", "Bonus", "2024", "0", "0", "x"})});
    file("ytdless", {line({"  123", "  1", "2024", "41", "Garnishee", "25", "x"}), line({"  123", "  1", "2024", "42", "Nothing", "0", "x"})});
    for (const char* s : {"medexp", "tranlve", "currltran", "currearn", "currdedn", "currloan", "currlntran", "money"}) file(QString::fromLatin1(s), {});
    file("cotots", {line({"  1", "2024", "6", "", "", "", "", "0", "", "", "", "", "0"}), line({"  1", "2024", "7", "", "", "", "", "-10", "", "", "", "", "0"}),
                    line({"", "2024", "8", "", "", "", "", "10", "", "", "", "", "5"})});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_DOUBLE_EQ(number("select y3gross from qvytdmoney where y3comp = 'ABC' and y3year = 2017"), 100);
    EXPECT_DOUBLE_EQ(number("select y3medaide from qvytdmoney where y3comp = 'ABC' and y3year = 2017"), -0.5);
    // the company's year total is the sum of its rows: the replaced row's 40 taken out first
    EXPECT_DOUBLE_EQ(number("select y4gross from qvytdcomp where y4comp = 'ABC' and y4year = 2017"), 100);
    EXPECT_DOUBLE_EQ(number("select y4medaidtot from qvytdcomp where y4comp = 'ABC' and y4year = 2017"), 5 - 0.5);
    // a year-to-date earning of 0 still makes its code and row; a deduction line of 0 makes the code only
    EXPECT_EQ(scalar("select count(*) from qvytdearn where y7comp = 'ABC' and y7allow = 31").toInt(), 1);
    EXPECT_EQ(text("select trim(a1desc) || a1clear from qvallow where a1comp = 'ABC' and a1allow = 31"), QStringLiteral("BonusY"));
    EXPECT_EQ(text("select trim(d1desc) || d1clear || d1type from qvdedn where d1comp = 'ABC' and d1dedn = 41"), QStringLiteral("GarnisheeNA"));
    EXPECT_EQ(scalar("select count(*) from qvytdless where y8comp = 'ABC'").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from qvdedn where d1comp = 'ABC' and d1dedn = 42").toInt(), 1);
    // control-totals lines with nothing above zero, or without pay point, are skipped
    EXPECT_EQ(scalar("select count(*) from qvcotots where c7comp = 'ABC'").toInt(), 0);
}

TEST_F(SectionReaderTest, BlankCutEmployeeNumbersAreReadAsEmpty)
{
    qv::ctx().p7flag109 = QStringLiteral("B");
    options.master = true;
    file("master", {masterLine("  123", "  1", "Quoted"), "555 1 \"N\",\"Plain\"" + QString(",\"\"").repeated(41) + ",\"x\""});
    file("personal", {});
    const ReadResult r = read();
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(scalar("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '  123'").toInt(), 0);
    EXPECT_EQ(text("select m1ppt || '|' || trim(m1name) from qvmaster where m1comp = 'ABC' and m1number = '  555'"), QStringLiteral("  1|Plain"));
}

// Damaged files are refused whole before anything is written, each bad line named by its file and
// line: a line cut short (its missing values would be read as empty), a value read as an amount
// that is no number or is no sane amount, one read as a whole number that is none, an employee
// number longer than the five characters it would be cut to, and an employee twice in a section
// of one line an employee. A run with a Clear keeps this
// company's rows as they were.
TEST_F(SectionReaderTest, DamagedFilesAreRefusedByFileAndLineBeforeAnythingIsWritten)
{
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  123', '  1', 'Moyo')");
    exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '  123', 1, 5, 9)");
    options.clear = true;
    options.master = true;
    options.money = true;
    options.current = true;
    options.ytdallow = true;
    const QStringList before = abcRows();
    QStringList money = {"  555", "  1"};
    for (int p = 3; p <= 19; ++p) money << "";
    const auto moneyWith = [&](int pos, const QString& v) {
        QStringList m = money;
        m[pos - 1] = v;
        return line(m);
    };
    struct Case {
        const char* what;
        const char* section;   // the damaged file; every other file of the run is empty
        QStringList lines;
        QString refusal;       // what the message says of the bad line
    };
    const std::vector<Case> cases = {
        {"letters in a salary", "master", {masterLine("  555", "  1", "New", {{6, "12a"}})},
         "XYZ master 2024.csv, line 2: Salary \"12a\" is not a number"},
        {"a salary too large", "master", {masterLine("  555", "  1", "New"), masterLine("  556", "  1", "Big", {{6, "1e308"}})},
         "XYZ master 2024.csv, line 3: Salary \"1e308\" is too large to be an amount"},
        {"an amount of 10^20", "money", {moneyWith(9, "100000000000000000000")},
         "XYZ money 2024.csv, line 2: CompNec \"100000000000000000000\" is too large to be an amount"},
        {"an amount beyond a double", "money", {moneyWith(5, "1e400")}, "XYZ money 2024.csv, line 2: Lve Allow \"1e400\" is not a number"},
        {"an eight-character number", "master", {masterLine("12345678", "  1", "Long")},
         "XYZ master 2024.csv, line 2: employee number \"12345678\" is longer than 5 characters"},
        {"an employee twice", "master", {masterLine("  555", "  1", "New"), masterLine("555", "  1", "Again")},
         "XYZ master 2024.csv, line 3: employee 555 is on line 2 already"},
        {"a master line cut short", "master", {"\"  555\",\"  1\",\"N\",\"Cut\""},
         "XYZ master 2024.csv, line 2: the line holds 4 of the 43 values of a line of this file (it is cut short)"},
        {"a money line two values short", "money", {line(money.mid(0, 16))},
         "XYZ money 2024.csv, line 2: the line holds 17 of the 19 values of a line of this file (it is cut short)"},
        {"a code that is not whole", "currearn", {line({"  123", "  1", "5x", "Bonus", "1", "10", "1"})},
         "XYZ currearn 2024.csv, line 2: Allowance \"5x\" is not a whole number"},
        {"a year that is not whole", "ytdallow", {line({"  123", "  1", "7", "Housing", "2O24", "5", "0", "150", "5", "     1", "End"})},
         "XYZ ytdallow 2024.csv, line 2: Year \"2O24\" is not a whole number"},
        // the company is cleared first: an employee must be in the master file read
        {"an employee in no master file", "personal", {personalLine("  999", "  1", "Missing")},
         "XYZ personal 2024.csv, line 2: employee 999 is not in XYZ master 2024.csv"},
        {"a year-to-date allowance line with a value beyond the reader's", "ytdallow",
         {line({"  123", "  1", "7", "Housing", "2024", "5", "0", "150", "5", "     1", "End", "extra"})},
         "XYZ ytdallow 2024.csv, line 2: the line holds 13 values where the lines of this file hold 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* s : {"master", "personal", "money", "currearn", "currdedn", "ytdallow"}) file(QString::fromLatin1(s), {});
        // the employees the other files name, in the master file of the run
        if (QLatin1String(c.section) != QLatin1String("master"))
            file("master", {masterLine("  555", "  1", "New"), masterLine("  123", "  1", "Moyo")});
        file(QString::fromLatin1(c.section), c.lines);
        dialogs->clear();
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        const ReadResult r = read();
        EXPECT_FALSE(r.committed);
        EXPECT_TRUE(r.failure.startsWith("The files were not read: 1 line(s) refused. Nothing has been changed.")) << r.failure.toStdString();
        EXPECT_TRUE(r.failure.contains(c.refusal)) << r.failure.toStdString();
        EXPECT_TRUE(dialogs->saw(r.failure));
        EXPECT_EQ(abcRows(), before);
    }
    // Many bad lines: the first hundred listed and the rest counted.
    for (const char* s : {"master", "personal", "money", "currearn", "currdedn", "ytdallow"}) file(QString::fromLatin1(s), {});
    QStringList bad;
    for (int i = 0; i < 150; ++i) bad << masterLine(QString::number(1000 + i), "  1", "Bad", {{7, "x"}});
    file("master", bad);
    const ReadResult r = read();
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(r.failure.contains("XYZ master 2024.csv, line 101: Rate \"x\" is not a number"));
    EXPECT_FALSE(r.failure.contains("line 102:"));
    EXPECT_TRUE(r.failure.endsWith("... and 50 more line(s), 150 in all.")) << r.failure.right(200).toStdString();
    EXPECT_EQ(abcRows(), before);
}

TEST(SectionReaderChild, ReadAndDie)
{
    const QByteArray db = qgetenv("QV_SECTION_CHILD_DB");
    if (db.isEmpty()) GTEST_SKIP() << "started only by the kill test";
    qv::setRootFolder(QString::fromLocal8Bit(qgetenv("QV_SECTION_CHILD_ROOT")));
    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    qv::dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(db));
    qv::dm().ibquorin.open();
    qv::Context& c = qv::ctx();
    c.c2comp = "ABC";
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2024;
    ReaderOptions o;
    o.inputCompany = "XYZ";
    o.allTables = false;
    o.clear = true;
    o.master = o.trans = true;
    o.afterLine = [](const QString& section, int line) {
        if (section == QLatin1String("tran") && line == 3) std::raise(SIGKILL);
    };
    readSections(o);
    FAIL() << "the run was not stopped";
}

TEST_F(SectionReaderTest, AKilledRunLeavesEveryTableAsBefore)
{
    exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('ABC', '  123', '  1', 'Moyo')");
    exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '  123', 1, 5, 9)");
    file("master", {masterLine("  555", "  1", "New")});
    file("personal", {personalLine("  555", "  1", "Addr")});
    file("tran", {tranLine("  1", "  555", 5, 1000, 800, 103), tranLine("  1", "  555", 6, 1000, 800, 103), tranLine("  1", "  555", 7, 1000, 800, 103)});
    qv::dm().ibquorin.commit();
    const QStringList before = abcRows();
    const QString db = qv::dm().ibquorin.databaseName();
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    qputenv("QV_SECTION_CHILD_ROOT", QFile::encodeName(root.path()));
    const int status = qvtest::runChildTest("SectionReaderChild.ReadAndDie", "QV_SECTION_CHILD_DB", QFile::encodeName(db));
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    qv::dm().ibquorin.open();
    EXPECT_EQ(abcRows(), before);
}
