// The ZB Life file: records byte for byte against lines made by hand from the record layout (the
// amounts in hundredths of a cent, names cut to 30, empty dates, a character of code page 1252 in
// one byte), the refusals that name employee and field, and the runs on a real database: the
// current period's and a tax year's range of figures, a second company with the same numbers never
// in the file, a file that cannot be created leaving none.
#include "returns/funds/zblife.h"

#include "support/company.h"
#include "support/fixtures.h"
#include "returns/blanks.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace qv::funds;

using returntest::b;
QByteArray z15() { return "000000000000000"; }

ZbLifeEmployee zbLifeMoyo()
{
    ZbLifeEmployee e;
    e.number = "00001";
    e.pensionNo = "P123";
    e.surname = "Moyo";
    e.inits = "R";
    e.first = "Rudo";
    e.birth = "05/03/1980";
    e.start = "1/2/15";
    e.pensionStart = "";
    e.service = "01/02/2015";
    e.sex = "F";
    e.idno = "63-123456A78";
    e.branchCode = "4100";
    e.acno = "12345678";
    e.employeePension = 1.50L;
    e.companyPension = 0.29L;
    e.salary = 1234.56L;
    return e;
}

TEST(ZbLife, RecordByteForByte)
{
    const qv::returns::FixedRecord r = zbLifeRecord(zbLifeMoyo(), "CO99", "M");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const QByteArray expected = "ZB" + b(4) + "P123" + b(4) + "CO99" + "Moyo" + b(26) + "R" + b(4) + "Rudo" + b(26) + "05031980"
                                + "01022015" + "00000000" + "01022015" + "F" + "1" + "M" + "6500" + "000000001500000"
                                + "000000000290000" + z15() + z15() + "000001234560000" + "000001234560000" + "000001234560000"
                                + b(8) + "63-123456A78" + b(2) + "4100" + "12345678" + b(8) + "6427" + "\r\n";
    EXPECT_EQ(r.bytes, expected);
    EXPECT_EQ(r.bytes.size(), 273 + 2);
}

TEST(ZbLife, NamesAreCutToThirtyAndEveryRecordKeepsItsLength)
{
    const struct {
        QString surname;
        QByteArray field;
    } cases[] = {{"Mutasa-Kan ab", "Mutasa-Kan ab" + b(17)},
                 {QString(30, 'S'), QByteArray(30, 'S')},
                 {QString(35, 'T'), QByteArray(30, 'T')},
                 {QString::fromUtf8("Ndlovu-Mb\u00e9"), QByteArray("Ndlovu-Mb\xe9") + b(20)}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.surname.toStdString());
        ZbLifeEmployee e = zbLifeMoyo();
        e.surname = k.surname;
        e.first = k.surname;
        const qv::returns::FixedRecord r = zbLifeRecord(e, "CO99", "M");
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.bytes.size(), 275);
        EXPECT_EQ(r.bytes.mid(18, 30), k.field);
        EXPECT_EQ(r.bytes.mid(53, 30), k.field);
    }
}

TEST(ZbLife, AmountsInHundredthsOfACent)
{
    const struct {
        long double amount;
        long long units;
    } cases[] = {{1.50L, 1500000}, {0.29L, 290000}, {0, 0}, {1234.56L, 1234560000}, {0.005L, 5000}, {99999999.99L, 99999999990000}};
    for (const auto& k : cases) EXPECT_EQ(zbLifeUnits(k.amount), k.units) << double(k.amount);
}

TEST(ZbLife, RefusalsNameTheEmployeeAndTheField)
{
    const struct {
        const char* what;
        std::function<void(ZbLifeEmployee&)> change;
        const char* field;
    } cases[] = {
        {"negative", [](ZbLifeEmployee& e) { e.companyPension = -0.5L; }, "Company pension"},
        {"too long for 15 digits", [](ZbLifeEmployee& e) { e.salary = 1.0e11L; }, "Salary"},
        {"not a number", [](ZbLifeEmployee& e) { e.employeePension = std::numeric_limits<long double>::infinity(); }, "Employee pension"},
        {"id number", [](ZbLifeEmployee& e) { e.idno = QString(21, '1'); }, "ID number"},
        {"account number", [](ZbLifeEmployee& e) { e.acno = QString(17, '1'); }, "Account number"},
        {"code page", [](ZbLifeEmployee& e) { e.first = QString::fromUtf8("R\u0101do"); }, "First names"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ZbLifeEmployee e = zbLifeMoyo();
        k.change(e);
        const qv::returns::FixedRecord r = zbLifeRecord(e, "CO99", "M");
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.startsWith("Employee 00001: ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(k.field))) << r.error.toStdString();
        EXPECT_TRUE(r.bytes.isEmpty());
    }
}

TEST(ZbLife, FileName)
{
    EXPECT_EQ(zbLifeFileName("ABC", "31/03/2025"), "ABCy zblife 20250331");
}

struct ZbLifeFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    QString rows(const QString& sql)
    {
        QSqlQuery q = db().exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        return out.join('\n');
    }

    ZbLifeFixture()
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            exec("insert into qvcompany (c2comp, c2name, c2pensionno, c2paid) values (?, ?, ?, 'M')",
                 {co, co + " Ltd", co == "ABC" ? QStringLiteral("CO99") : QStringLiteral("XY77")});
            exec("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode) values (?, 1, 2, '4100012')", {co});
            exec("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p1count1) values (?, '001', 'Head Office', 'N', 0)", {co});
            exec("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p1count1) values (?, '002', 'Farm', 'Y', 5)", {co});
            exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1inits, m1pensionno, m1sex, m1idno, m1bank, "
                 "m1branch, m1acno, m1current) values (?, '00001', '001', 'Moyo', 'Rudo', 'R', 'P123', 'F', '63-123456A78', 1, 2, "
                 "'12345678', 'Y')",
                 {co});
            exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current) values (?, '00002', '001', 'Banda', "
                 "'Tino', 'Y')",
                 {co});
            exec("insert into qvdates (d3comp, d3number, d3birth, d3start, d3servicedate) values (?, '00001', '05/03/1980', "
                 "'01/02/2015', '01/02/2015')",
                 {co});
        }
        // ABC: 00001 pays; 00002 has a salary and no pension (no record). XYZ: other figures.
        exec("insert into qvmtd (m3comp, m3number, m3pensione, m3pensionc, m3salary) values ('ABC', '00001', 1.5, 0.29, 1234.56)");
        exec("insert into qvmtd (m3comp, m3number, m3pensione, m3pensionc, m3salary) values ('ABC', '00002', 0, 0, 900)");
        exec("insert into qvmtd (m3comp, m3number, m3pensione, m3pensionc, m3salary) values ('XYZ', '00002', 7, 7, 700)");
        const struct {
            const char* comp;
            int year, period;
            double e, c, salary;
        } tran[] = {{"ABC", 2025, 1, 1, 2, 100}, {"ABC", 2025, 2, 1, 2, 100}, {"ABC", 2025, 3, 1.5, 2.5, 150},
                    {"ABC", 2024, 2, 50, 50, 5000}, {"XYZ", 2025, 2, 9, 9, 900}};
        for (const auto& t : tran)
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary) values "
                 "(?, '00001', ?, ?, '001', ?, ?, ?)",
                 {QString::fromLatin1(t.comp), t.year, t.period, t.e, t.c, t.salary});
    }
    QByteArray record(const char* employee, const char* company, const char* salary)
    {
        return "ZB" + b(4) + "P123" + b(4) + "CO99" + "Moyo" + b(26) + "R" + b(4) + "Rudo" + b(26) + "05031980" + "01022015"
               + "00000000" + "01022015" + "F" + "1" + "M" + "6500" + employee + company + z15() + z15() + salary + salary + salary
               + b(8) + "63-123456A78" + "410001" + "12345678" + b(8) + "6427" + "\r\n";
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
};

TEST(ZbLifeRun, CurrentPeriodOfThisCompanyOnly)
{
    ZbLifeFixture f;
    ZbLifeOptions o;
    o.comp = "ABC";
    const QString path = f.root.file("ABCy zblife 20250331");
    const ZbLifeResult r = writeZbLifeFile(f.db(), o, path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(ZbLifeFixture::read(path).toStdString(), f.record("000000001500000", "000000000290000", "000001234560000").toStdString());
}

TEST(ZbLifeRun, RangeOfOneTaxYearSumsEveryFigure)
{
    ZbLifeFixture f;
    ZbLifeOptions o;
    o.comp = "ABC";
    o.ytd = true;
    o.year = 2025;
    o.fromPeriod = 2;
    o.toPeriod = 3;
    const QString path = f.root.file("ytd");
    const ZbLifeResult r = writeZbLifeFile(f.db(), o, path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    // Periods 2 and 3 of 2025 only: 2.50, 4.50 and 250.00 (2024's period 2 and XYZ's left out).
    EXPECT_EQ(ZbLifeFixture::read(path), f.record("000000002500000", "000000004500000", "000000250000000"));
}

TEST(ZbLifeRun, RefusedRecordOrUnwritableFileLeavesNoFile)
{
    ZbLifeFixture f;
    ZbLifeOptions o;
    o.comp = "ABC";
    const QString path = f.root.file("zb");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    f.exec("update qvmtd set m3pensionc = -1 where m3comp = 'ABC' and m3number = '00001'");
    const ZbLifeResult r = writeZbLifeFile(f.db(), o, path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure.left(16), "Employee 00001: ") << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains("Company pension")) << r.failure.toStdString();
    EXPECT_EQ(ZbLifeFixture::read(path), "old");   // the older file is not replaced by half a file

    f.exec("update qvmtd set m3pensionc = 0.29 where m3comp = 'ABC' and m3number = '00001'");
    const QString nowhere = f.root.file("no such folder/zb");
    const ZbLifeResult w = writeZbLifeFile(f.db(), o, nowhere);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.failure, kCouldNotReadDisc);
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(ZbLifeRun, SpreadsheetColumnsHoldWhatTheirHeadingsName)
{
    ZbLifeFixture f;
    ZbLifeOptions o;
    o.comp = "ABC";
    const QString path = f.root.file("ABC zblife.csv");
    const ZbLifeResult r = writeZbLifeSheet(f.db(), o, path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QByteArray expected =
        "ZB Code,Pen No,Emp Pen,Emp Number,Name,Inits,First Name,Start Date,DOB,Start Pension,Service Date,Sex,Cat,Paid,Retire,"
        "Comp Pen,Vol Pen,Lump,Salary,Taxable,Pensionable,ID No,Fund Code,Branch,Acno\r\n"
        "Pay Point,001,Head Office\r\n"
        "ZB,P123,1.50,00001,Moyo,R,Rudo,01/02/2015,05/03/1980,,01/02/2015,F,1,M,65,0.29,0.00,0.00,1234.56,1234.56,1234.56,"
        "63-123456A78,6427,410001,12345678\r\n"
        "Totals,,1.50,,,,,,,,,,,,,0.29,,,1234.56,,,,,,\r\n";
    EXPECT_EQ(ZbLifeFixture::read(path).toStdString(), expected.toStdString());
}

// Both runs mark the employees written in their pay-master rows with their figures (the row made
// when missing) and the pay points holding them; the other company's rows and marks stay.
TEST(ZbLifeRun, WorkRowsAndPayPointsOfTheEmployeesWritten)
{
    ZbLifeFixture f;
    for (const char* comp : {"ABC", "XYZ"})
        f.exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p6print, p5amt1) values (?, '001', '00002', 'Banda', "
               "'Y', 'Y', 77)",
               {QString::fromLatin1(comp)});
    const QString xyz = f.rows("select * from qvpmaster where p5comp = 'XYZ'") + f.rows("select * from qvppt where p1comp = 'XYZ'");
    ZbLifeOptions o;
    o.comp = "ABC";
    QStringList progress;
    o.progress = [&](const QString& number, int read, int output) { progress << QStringLiteral("%1 %2 %3").arg(number).arg(read).arg(output); };
    const ZbLifeResult r = writeZbLifeFile(f.db(), o, f.root.file("zb"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(progress, QStringList({"00001 1 1", "00002 2 1"}));
    EXPECT_EQ(f.rows("select p5ppt, p5number, p5fmedaid, p6print, p5amt1, p5amt2, p5amt3, p5amt4, p5amt5, p5field1, p5field2, p5field3 "
                     "from qvpmaster where p5comp = 'ABC' order by p5number")
                  .toStdString(),
              "001|00001|Y|Y|1.5|0.29|0|0|1234.56|410001|12345678|6427\n"
              "001|00002|N|N|77|0|0|0|0|||");
    EXPECT_EQ(f.rows("select p1ppt, p1print, p1count1 from qvppt where p1comp = 'ABC' order by p1ppt").toStdString(), "001|Y|1\n002|N|0");
    EXPECT_EQ(f.rows("select * from qvpmaster where p5comp = 'XYZ'") + f.rows("select * from qvppt where p1comp = 'XYZ'"), xyz);
}

TEST(ZbLifeRun, FileThatCannotBeWrittenLeavesTheWorkRowsAsTheyWere)
{
    ZbLifeFixture f;
    const QString before = f.rows("select * from qvpmaster order by p5comp, p5number") + f.rows("select * from qvppt order by p1comp, p1ppt");
    ZbLifeOptions o;
    o.comp = "ABC";
    const QString nowhere = f.root.file("no such folder/zb.csv");
    EXPECT_EQ(writeZbLifeSheet(f.db(), o, nowhere).failure, kCouldNotReadDisc);
    EXPECT_EQ(writeZbLifeFile(f.db(), o, nowhere).failure, kCouldNotReadDisc);
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_EQ(f.rows("select * from qvpmaster order by p5comp, p5number") + f.rows("select * from qvppt order by p1comp, p1ppt"), before);
}

} // namespace
