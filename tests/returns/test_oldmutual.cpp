// The Old Mutual file: records byte for byte against lines made by hand from the record layout
// (amounts in cents, rounded; pension numbers normalised; names cut to 30; a character of code
// page 1252 in one byte), the refusals naming employee and field, and the runs on a real database
// beside a second company: a range's sums and its last period's salary, the US$ file of a year of
// both currencies gated on the US$ pension code, a file that cannot be written leaving none.
#include "returns/funds/oldmutual.h"

#include "support/company.h"
#include "support/fixtures.h"
#include "returns/blanks.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace qv::funds;

using returntest::b;

OldMutualEmployee oldMutualMoyo()
{
    OldMutualEmployee e;
    e.number = "00001";
    e.pensionNo = "12345";
    e.surname = "Moyo";
    e.inits = "R";
    e.first = "Rudo";
    e.birth = "05/03/1980";
    e.start = "01/02/2015";
    e.service = "01/02/2015";
    e.sex = "F";
    e.idno = "63-123456 A78";
    e.branchCode = "410001";
    e.acno = "12345678";
    e.employeePension = 125.50L;
    e.companyPension = 0.29L;
    e.salary = 1234.567L;
    return e;
}

QByteArray oldMutualLine(const QByteArray& pension, const QByteArray& surname, const QByteArray& salary)
{
    return "OM," + pension + "," + "    CO99," + surname + "," + "R    ," + "Rudo" + b(26) + "," + "05031980,01022015,00000000,01022015,"
           + "F,1,M,6500," + "000000000012550," + "000000000000029," + "000000000000000,000000000000000," + salary + "," + salary + ","
           + salary + "," + "63123456A78" + b(9) + "," + "410001," + "12345678" + b(8) + "," + "  42," + "\r\n";
}

TEST(OldMutual, RecordByteForByte)
{
    const qv::returns::FixedRecord r = oldMutualRecord(oldMutualMoyo(), "CO99", "M", "42", 2025);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes, oldMutualLine("12345   ", "Moyo" + b(26), "000000000123457"));
    EXPECT_EQ(r.bytes.size(), 298 + 2);
}

TEST(OldMutual, PensionNumbersAndNames)
{
    EXPECT_EQ(oldMutualPensionNo("12345"), "12345   ");
    EXPECT_EQ(oldMutualPensionNo("  123456"), "00123456");
    EXPECT_EQ(oldMutualPensionNo(""), "00000000");
    EXPECT_EQ(oldMutualPensionNo("ab 12"), "0  12   ");
    OldMutualEmployee e = oldMutualMoyo();
    e.surname = QString::fromUtf8("Ndlovu-Mb\u00e9") + QString(30, 'x');
    const qv::returns::FixedRecord r = oldMutualRecord(e, "CO99", "M", "42", 2025);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.size(), 300);
    EXPECT_EQ(r.bytes.mid(21, 30), QByteArray("Ndlovu-Mb\xe9") + QByteArray(20, 'x'));
}

TEST(OldMutual, RefusalsNameTheEmployeeAndTheField)
{
    const struct {
        const char* what;
        std::function<void(OldMutualEmployee&, QString&)> change;
        const char* field;
    } cases[] = {
        {"company pension number", [](OldMutualEmployee&, QString& co) { co = "CO999999X"; }, "Company pension number"},
        {"negative", [](OldMutualEmployee& e, QString&) { e.employeePension = -1; }, "Employee pension"},
        {"id number", [](OldMutualEmployee& e, QString&) { e.idno = QString(21, '1'); }, "ID number"},
        {"account", [](OldMutualEmployee& e, QString&) { e.acno = QString(17, '1'); }, "Account number"},
        {"code page", [](OldMutualEmployee& e, QString&) { e.first = QString::fromUtf8("\u0100"); }, "First names"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        OldMutualEmployee e = oldMutualMoyo();
        QString co = "CO99";
        k.change(e, co);
        const qv::returns::FixedRecord r = oldMutualRecord(e, co, "M", "42", 2025);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.startsWith("Employee 00001: ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(k.field))) << r.error.toStdString();
    }
}

struct OldMutualFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    OldMutualFixture()
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            exec("insert into qvcompany (c2comp, c2name, c2pensionno, c2paid) values (?, ?, 'CO99', 'M')", {co, co});
            exec("insert into qvparam (p7comp, p7fundcode) values (?, '42')", {co});
            exec("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode) values (?, 1, 2, '4100012')", {co});
            exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1inits, m1pensionno, m1sex, m1idno, m1bank, "
                 "m1branch, m1acno, m1current) values (?, '00001', '001', 'Moyo', 'Rudo', 'R', '12345', 'F', '63-123456 A78', 1, 2, "
                 "'12345678', 'Y')",
                 {co});
            exec("insert into qvdates (d3comp, d3number, d3birth, d3start, d3servicedate) values (?, '00001', '05/03/1980', "
                 "'01/02/2015', '01/02/2015')",
                 {co});
            for (int p = 1; p <= 3; ++p)
                exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'E')", {co, p});
        }
        // ABC periods 1 to 3: local 125.50 / 0.29 in period 1, nothing local in period 3 (its salary not read);
        // US$ in period 3. XYZ: other figures.
        const struct {
            const char* comp;
            int period;
            double e, c, salary, ue, uc, usalary;
        } tran[] = {{"ABC", 1, 125.5, 0.29, 1000, 0, 0, 0}, {"ABC", 3, 0, 0, 2000, 10, 5, 300}, {"XYZ", 1, 99, 99, 9999, 0, 0, 0}};
        for (const auto& t : tran)
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary, t1penue, t1penuc, "
                 "t1nstsalary) values (?, '00001', 2025, ?, '001', ?, ?, ?, ?, ?, ?)",
                 {QString::fromLatin1(t.comp), t.period, t.e, t.c, t.salary, t.ue, t.uc, t.usalary});
        exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode) values ('ABC', '999', 2025, 1, 1, 90)");
        exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode) values ('ABC', '999', 2025, 3, 2, 84)");
    }
    OldMutualOptions options()
    {
        OldMutualOptions o;
        o.comp = "ABC";
        o.year = 2025;
        o.fromPeriod = 1;
        o.toPeriod = 3;
        o.companyMode = "E";
        o.folder = root.path();
        o.folderName = "ABC";
        o.fileDate = " 310325";
        return o;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
};

TEST(OldMutualRun, LocalAndUsdFilesOfAYearOfBothCurrencies)
{
    OldMutualFixture f;
    const OldMutualResult r = writeOldMutualFiles(f.db(), f.options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QString local = QDir(f.root.path()).filePath("ABC Mutual ZWG 310325.csv");
    const QString usd = QDir(f.root.path()).filePath("ABC Mutual US$ 310325.csv");
    EXPECT_EQ(r.files, QStringList({local, usd}));
    // No local contribution in period 3: the salary of the last period is 0.
    EXPECT_EQ(OldMutualFixture::read(local).toStdString(), oldMutualLine("12345   ", "Moyo" + b(26), "000000000000000").toStdString());
    const QByteArray u = OldMutualFixture::read(usd);
    ASSERT_EQ(u.size(), 300);
    EXPECT_EQ(u.mid(136, 32), "000000000001000,000000000000500,");
    EXPECT_EQ(u.mid(200, 16), "000000000030000,");
}

TEST(OldMutualRun, UsdFileNeedsTheUsdPensionCode)
{
    OldMutualFixture f;
    f.exec("update qvcontrol set c6dcode = 83 where c6dcode = 84");
    const OldMutualResult r = writeOldMutualFiles(f.db(), f.options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.files.size(), 1);
    EXPECT_FALSE(QFile::exists(QDir(f.root.path()).filePath("ABC Mutual US$ 310325.csv")));
}

TEST(OldMutualRun, RefusedRecordOrUnwritableFolderLeavesNoFile)
{
    OldMutualFixture f;
    f.exec("update qvcompany set c2pensionno = 'CO999999X' where c2comp = 'ABC'");
    const OldMutualResult r = writeOldMutualFiles(f.db(), f.options());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("Company pension number")) << r.failure.toStdString();
    EXPECT_TRUE(QDir(f.root.path()).entryList({"*.csv"}).isEmpty());

    f.exec("update qvcompany set c2pensionno = 'CO99' where c2comp = 'ABC'");
    OldMutualOptions o = f.options();
    o.folder = QDir(f.root.path()).filePath("no such folder");
    const OldMutualResult w = writeOldMutualFiles(f.db(), o);
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.failure.startsWith("Could not Rewrite file ")) << w.failure.toStdString();
    EXPECT_FALSE(QDir(o.folder).exists());
}

} // namespace
