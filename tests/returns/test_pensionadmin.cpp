// The pension administrator's file: lines byte for byte against lines made by hand from the
// layout (contributions in cents, the salary in whole units, a negative amount with its sign, the
// pension number, initials, cost centre and pay point edited), the trailer's totals and count, and
// the runs on a real database beside a second company: the range's transaction rows of the viewed
// year, the current period's contributions before its pay update, a file that cannot be written.
#include "returns/funds/pensionadmin.h"

#include "support/company.h"
#include "support/fixtures.h"
#include "returns/blanks.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace qv::funds;

using returntest::b;

PensionAdminEmployee pensionAdminMoyo()
{
    PensionAdminEmployee e;
    e.number = "00001";
    e.pensionNo = "1234";
    e.surname = "Moyo";
    e.inits = "AB";
    e.cost = "FARM";
    e.ppt = "  1";
    e.sex = "F";
    e.idno = "63123456A78";
    e.birth = "5/3/1980";
    e.start = "01/02/2015";
    e.service = "01/02/2015";
    e.end = "31/12/2010";
    e.mstat = "M";
    e.etype = "";
    e.deps = 0;
    e.employeeCents = 12550;
    e.companyCents = 29;
    e.salary = 1234.56L;
    return e;
}

QByteArray moyoLine(const QByteArray& employee, const QByteArray& company, const QByteArray& salary)
{
    return "00001234" + QByteArray("CO99") + "Moyo" + b(26) + "AB" + b(3) + "05031980" + "01022015" + "00000000" + "01022015" + "00000000"
           + "00" + "F" + " " + "N" + "M" + "6500" + "FARM" + b(4) + "000001" + "00" + "Y" + "P" + "E " + employee + company
           + "00000000000000" + employee + company + salary + "000000000000" + "0000" + "63123456A78" + "0" + b(7) + "\r\n";
}

TEST(PensionAdmin, LineByteForByte)
{
    const qv::returns::FixedRecord r = pensionAdminLine(pensionAdminMoyo(), "CO99", "M");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.toStdString(), moyoLine("00000000012550", "00000000000029", "00000000001235").toStdString());
    EXPECT_EQ(r.bytes.size(), 221 + 4 + 11 + 2);
}

TEST(PensionAdmin, EditedFields)
{
    EXPECT_EQ(pensionAdminPensionNo("1234"), "00001234");
    EXPECT_EQ(pensionAdminPensionNo("  123456"), "00123456");
    EXPECT_EQ(pensionAdminPensionNo(""), "00000000");
    EXPECT_EQ(pensionAdminPensionNo("12 34"), "00001234");
    EXPECT_EQ(pensionAdminPensionNo("123456789"), "12345678");
    bool ok = false;
    EXPECT_EQ(pensionAdminDate("5/3/1980", &ok), "05031980");
    EXPECT_TRUE(ok);
    EXPECT_EQ(pensionAdminDate("", &ok), "00000000");
    EXPECT_TRUE(ok);
    pensionAdminDate("soon", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(pensionAdminAmount(1234.56L, 14), "00000000001235");
    EXPECT_EQ(pensionAdminAmount(-250, 14), "-00000000000250");
    EXPECT_EQ(pensionAdminAmount(1.0e14L, 14), "");

    // Empty initials and blanks give five blanks; no ID number twenty blanks; a pension end date
    // other than the "no end" one is written; a negative sum makes the line one longer.
    PensionAdminEmployee e = pensionAdminMoyo();
    e.inits = "";
    e.idno = "";
    e.end = "30/6/2025";
    e.deps = 2;
    e.mstat = "S";
    e.etype = "C";
    e.employeeCents = -250;
    const qv::returns::FixedRecord r = pensionAdminLine(e, "CO99", "M");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.size(), 221 + 4 + 20 + 1 + 1 + 2);
    EXPECT_EQ(r.bytes.mid(42, 5), b(5));
    EXPECT_EQ(r.bytes.mid(79, 8), "30062025");
    EXPECT_EQ(r.bytes.mid(89, 4), "F YM");
    EXPECT_EQ(r.bytes.mid(113, 2), "NC");
    EXPECT_EQ(r.bytes.mid(117, 15), "-00000000000250");
    EXPECT_EQ(r.bytes.right(30), b(20) + "0" + b(7) + "\r\n");
}

TEST(PensionAdmin, RefusalsNameTheEmployeeAndTheField)
{
    const struct {
        const char* what;
        void (*change)(PensionAdminEmployee&);
        const char* field;
    } cases[] = {
        {"code page", [](PensionAdminEmployee& e) { e.surname = QString::fromUtf8("\u0100bc"); }, "Surname"},
        {"date", [](PensionAdminEmployee& e) { e.birth = "31/02"; }, "Date of birth"},
        {"too high", [](PensionAdminEmployee& e) { e.salary = 1.0e15L; }, "Salary"},
        {"cost centre", [](PensionAdminEmployee& e) { e.cost = "FARMING"; }, "Cost centre"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        PensionAdminEmployee e = pensionAdminMoyo();
        k.change(e);
        const qv::returns::FixedRecord r = pensionAdminLine(e, "CO99", "M");
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.startsWith("Employee 00001: ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(k.field))) << r.error.toStdString();
    }
    // A name longer than 30 is cut, and a character of code page 1252 takes one byte.
    PensionAdminEmployee e = pensionAdminMoyo();
    e.surname = QString::fromUtf8("Ndlovu-Mb\u00e9") + QString(30, 'x');
    const qv::returns::FixedRecord r = pensionAdminLine(e, "CO99", "M");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.mid(12, 30), QByteArray("Ndlovu-Mb\xe9") + QByteArray(20, 'x'));
}

struct PensionAdminFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    PensionAdminFixture()
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            exec("insert into qvcompany (c2comp, c2name, c2pensionno, c2paid) values (?, ?, 'CO99', 'M')", {co, co});
            const struct {
                const char* number;
                const char* name;
                double salary;
            } staff[] = {{"00001", "Moyo", 1234.56}, {"00002", "Dube", 500.004}, {"00003", "Ncube", 700}, {"00004", "Sibanda", 800}};
            for (const auto& s : staff) {
                exec("insert into qvmaster (m1comp, m1number, m1ppt, m1cost, m1name, m1inits, m1pensionno, m1sex, m1idno, m1salary, "
                     "m1pdeps, m1current) values (?, ?, '  1', 'FARM', ?, 'AB', '1234', 'F', '63123456A78', ?, 0, 'Y')",
                     {co, QString::fromLatin1(s.number), QString::fromLatin1(s.name), s.salary});
                exec("insert into qvdates (d3comp, d3number, d3birth, d3start, d3servicedate, d3end) values (?, ?, '5/3/1980', "
                     "'01/02/2015', '01/02/2015', '31/12/2010')",
                     {co, QString::fromLatin1(s.number)});
                exec("insert into qvpersonal (p6comp, p6number, p6mstat) values (?, ?, 'M')", {co, QString::fromLatin1(s.number)});
            }
            exec("insert into qvmoney (m2comp, m2number, m2pensione, m2pensionc) values (?, '00001', 7.25, 1)", {co});
        }
        // ABC: Moyo 100.00 + 25.50 / 0.29 over periods 1 and 2 (period 4 and another year outside the
        // range); Dube's contributions net to 0 (no line); Ncube none; Sibanda 10 / 0.
        const struct {
            const char* comp;
            const char* number;
            int year, period;
            double e, c;
        } tran[] = {{"ABC", "00001", 2025, 1, 100, 0.29}, {"ABC", "00001", 2025, 2, 25.5, 0},  {"ABC", "00001", 2025, 4, 999, 999},
                    {"ABC", "00001", 2024, 2, 888, 888},   {"ABC", "00002", 2025, 1, 40, 0},   {"ABC", "00002", 2025, 2, -40, 0},
                    {"ABC", "00004", 2025, 2, 10, 0},      {"XYZ", "00001", 2025, 1, 77, 77},  {"XYZ", "00003", 2025, 1, 66, 66}};
        for (const auto& t : tran)
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary) "
                 "values (?, ?, ?, ?, '  1', ?, ?, 1)",
                 {QString::fromLatin1(t.comp), QString::fromLatin1(t.number), t.year, t.period, t.e, t.c});
    }
    PensionAdminOptions options()
    {
        PensionAdminOptions o;
        o.comp = "ABC";
        o.year = 2025;
        o.fromPeriod = 1;
        o.toPeriod = 2;
        o.payDate = "28/02/2025";
        return o;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
};

QByteArray header()
{
    return "UHL28/02/2025000302Payroll Extract" + b(15) + "000002Bulawayo" + b(22) + "Old Mutual\r\n";
}

TEST(PensionAdminRun, RangeFileByteForByte)
{
    PensionAdminFixture f;
    const QString path = QDir(f.root.path()).filePath("ABC Ostrivel 280225.csv");
    const PensionAdminResult r = writePensionAdminFile(f.db(), f.options(), path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.lines, 2);
    QByteArray sibanda = moyoLine("00000000001000", "00000000000000", "00000000000800");
    sibanda.replace(12, 30, "Sibanda" + b(23));
    // Trailer: 100 x the lines' cents, 100 x the unrounded salaries in cents.
    const QByteArray expected = header() + moyoLine("00000000012550", "00000000000029", "00000000001235") + sibanda + "UTL"
                                + "0000000001355000" + "0000000000002900" + "0000000001355000" + "0000000000002900"
                                + "0000000000203456" + "000002\r\n";
    EXPECT_EQ(PensionAdminFixture::read(path).toStdString(), expected.toStdString());
}

TEST(PensionAdminRun, CurrentPeriodTakesTheCurrentContributions)
{
    PensionAdminFixture f;
    PensionAdminOptions o = f.options();
    o.current = true;
    o.fromPeriod = o.toPeriod = 3;
    o.masterFilter = "m1number = '00001'";
    const QString path = QDir(f.root.path()).filePath("current.csv");
    const PensionAdminResult r = writePensionAdminFile(f.db(), o, path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QByteArray expected = header() + moyoLine("00000000000725", "00000000000100", "00000000001235") + "UTL" + "0000000000072500"
                                + "0000000000010000" + "0000000000072500" + "0000000000010000" + "0000000000123456" + "000001\r\n";
    EXPECT_EQ(PensionAdminFixture::read(path).toStdString(), expected.toStdString());
}

TEST(PensionAdminRun, NoContributionsAHeaderAndATrailerOfZeros)
{
    PensionAdminFixture f;
    PensionAdminOptions o = f.options();
    o.fromPeriod = o.toPeriod = 7;
    const QString path = QDir(f.root.path()).filePath("none.csv");
    ASSERT_TRUE(writePensionAdminFile(f.db(), o, path).ok);
    EXPECT_EQ(PensionAdminFixture::read(path), header() + "UTL" + QByteArray(80, '0') + "000000\r\n");
}

TEST(PensionAdminRun, RefusedLineOrUnwritableFolderLeavesNoFile)
{
    PensionAdminFixture f;
    const QString path = QDir(f.root.path()).filePath("ABC Ostrivel 280225.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    f.exec("update qvdates set d3birth = '31/02' where d3comp = 'ABC' and d3number = '00004'");
    const PensionAdminResult r = writePensionAdminFile(f.db(), f.options(), path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.startsWith("Employee 00004: Date of birth")) << r.failure.toStdString();
    EXPECT_EQ(PensionAdminFixture::read(path), "old");

    f.exec("update qvdates set d3birth = '5/3/1980' where d3comp = 'ABC'");
    const QString nowhere = QDir(f.root.path()).filePath("no such folder/x.csv");
    const PensionAdminResult w = writePensionAdminFile(f.db(), f.options(), nowhere);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.failure, "Could not read disc");
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(PensionAdminRun, SpreadsheetRowsAndMarks)
{
    PensionAdminFixture f;
    f.exec("update qvmaster set m1flag1 = 'Y' where m1comp = 'ABC' and m1number = '00003'");
    f.exec("update qvmaster set m1first = 'Rudo' where m1number = '00001'");
    const QString path = QDir(f.root.path()).filePath("sheet.csv");
    const PensionAdminResult r = writePensionAdminSheet(f.db(), f.options(), path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    // Dube's rows hold contributions that net to 0: marked and listed; Ncube none: unmarked.
    const QByteArray expected =
        "ID No,Pay Point,Number,Sex,Branch,Name,First Name,Birth Date,Start Date,Start Pen Date,Salary,Emp MTD,Comp MTD,Emp YTD,Comp YTD\r\n"
        "63123456A78,  1,00001,F,  1,Moyo,Rudo,5/3/1980,01/02/2015,,2.00,7.25,1.00,125.50,0.29\r\n"
        "63123456A78,  1,00002,F,  1,Dube,,5/3/1980,01/02/2015,,2.00,0.00,0.00,0.00,0.00\r\n"
        "63123456A78,  1,00004,F,  1,Sibanda,,5/3/1980,01/02/2015,,1.00,0.00,0.00,10.00,0.00\r\n";
    EXPECT_EQ(PensionAdminFixture::read(path).toStdString(), expected.toStdString());
    EXPECT_EQ(r.lines, 3);
    EXPECT_EQ(f.db().scalar("select list(m1number || m1flag1) from (select m1number, m1flag1 from qvmaster where m1comp = 'ABC' "
                            "order by m1number)").toString(),
              "00001Y,00002Y,00003N,00004Y");
    EXPECT_EQ(f.db().scalar("select count(*) from qvmaster where m1comp = 'XYZ' and m1flag1 is not null").toInt(), 0);
}

TEST(PensionAdminRun, SpreadsheetThatCannotBeWrittenChangesNoMark)
{
    PensionAdminFixture f;
    const QString nowhere = QDir(f.root.path()).filePath("no such folder/sheet.csv");
    const PensionAdminResult r = writePensionAdminSheet(f.db(), f.options(), nowhere);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, "Could not read disc");
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_EQ(f.db().scalar("select count(*) from qvmaster where m1flag1 is not null").toInt(), 0);
}

} // namespace
