// The import of ZIMRA's PAYE amounts: CSV fields (a quoted "1,200.00" is 1200.00), the choice of
// currencies, "Remove Existing Amounts" obeyed, this company's rows only, unknown employees
// listed, and hostile files refused whole with nothing written.
#include "returns/zimra/zimrapayeimport.h"

#include "input/importfile.h"
#include "platform/spreadsheet.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

// A company with three employees and a second company whose 00001 has the same number but other
// amounts, so a statement that forgets the company shows up in his 7 and 8. The third number is
// held with blanks in front, which the imports have to match from a plain 12.
struct PayeImportFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    PayeImportFixture()
    {
        employee("ABC", "00001", 5, 6);
        employee("ABC", "00002", 5, 6);
        employee("ABC", "   12", 5, 6);
        employee("XYZ", "00001", 7, 8);
    }
    void employee(const char* comp, const char* number, double zwg, double usd)
    {
        exec("insert into qvmaster (m1comp, m1number, m1ppt) values (?, ?, '001')", {comp, number});
        exec("insert into qvmoney (m2comp, m2number, m2zwgadjust, m2usdadjust) values (?, ?, ?, ?)", {comp, number, zwg, usd});
    }
    QString file(const QByteArray& bytes)
    {
        // The path is the same at each call and the old content is truncated, so a test can run
        // two files one after the other. The file is closed when f goes out of scope, before the
        // caller opens the path.
        const QString path = QDir(root.path()).filePath("zimra paye.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    PayeImportResult run(const QByteArray& bytes, const char* choice = "Both", bool remove = true)
    {
        // The company is fixed to ABC, so XYZ can only change through an import that reaches too
        // far. Existing amounts are removed unless the test says otherwise.
        PayeImportOptions o;
        o.comp = "ABC";
        o.path = file(bytes);
        o.choice = choice;
        o.removeExisting = remove;
        return importZimraPaye(db(), o);
    }
    std::pair<double, double> adjust(const char* comp, const char* number)
    {
        // A null amount reads as 0.0 here, so the pair does not tell null from zero.
        QSqlQuery q = db().exec("select m2zwgadjust, m2usdadjust from qvmoney where m2comp = ? and m2number = ?", {comp, number});
        q.next();
        return {q.value(0).toDouble(), q.value(1).toDouble()};
    }
};

const QByteArray kHeader = "Ppt,Number,ZWG PAYE,US$ PAYE,Name,\r\n";

TEST(ZimraPayeImport, BothAmountsReadAsCsv)
{
    PayeImportFixture f;
    // Four kinds of line: a quoted amount with a thousands comma, a dash and an empty field that
    // both count as zero, a number without its blanks, and an employee not on file. The last is
    // listed as unknown but does not stop the others, hence three written.
    const PayeImportResult r =
        f.run(kHeader + "001,00001,\"1,200.00\",50.5,Moyo,\r\n001,00002,-,,Banda,\r\n001,12,3,4,Short,\r\n"
                        "001,99,10,10,Ghost,\r\n");
    ASSERT_TRUE(r.ok) << r.failure.toStdString() << r.refused.join('|').toStdString();
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(r.unknown, QStringList{"Line 5: employee 99 is not on file"});
    EXPECT_EQ(f.adjust("ABC", "   12"), std::make_pair(3.0, 4.0));   // matched with its blanks in front
    EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(1200.0, 50.5));
    EXPECT_EQ(f.adjust("ABC", "00002"), std::make_pair(0.0, 0.0));
    EXPECT_EQ(f.adjust("XYZ", "00001"), std::make_pair(7.0, 8.0));   // the other company untouched
}

TEST(ZimraPayeImport, ChoiceAndRemoveExisting)
{
    PayeImportFixture f;
    // "US$": the first amount is the US$ adjustment; "No": the staff not in the file keep theirs.
    ASSERT_TRUE(f.run(kHeader + "001,00001,75.25,x,\r\n", "US$", false).ok);
    // The currency not chosen is set to zero for an employee in the file, so his ZWG 5 is gone.
    // The text after the amount is not read as a second amount, or the line would have been
    // refused.
    EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(0.0, 75.25));
    EXPECT_EQ(f.adjust("ABC", "00002"), std::make_pair(5.0, 6.0));
    // "ZWG" with "Yes": every other employee of this company cleared, only his.
    ASSERT_TRUE(f.run(kHeader + "001,00001,12,x,\r\n", "ZWG", true).ok);
    // This run starts from what the first left: his US$ 75.25 is cleared although only ZWG was
    // chosen.
    EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(12.0, 0.0));
    EXPECT_EQ(f.adjust("ABC", "00002"), std::make_pair(0.0, 0.0));
    EXPECT_EQ(f.adjust("XYZ", "00001"), std::make_pair(7.0, 8.0));
}

TEST(ZimraPayeImport, HostileFilesAreRefusedWhole)
{
    struct Case {
        const char* what;
        QByteArray body;
        const char* expected;   // a refused line, or the failure
    } cases[] = {
        {"letters in an amount", "001,00002,1,1,ok,\r\n001,00001,12a,,x,\r\n", "Line 3: \"12a\" Looks like First Field Invalid"},
        {"a formula", "001,00001,1,=SUM(A1),x,\r\n", "Line 2: \"=SUM(A1)\" Looks like Second Field Invalid"},
        {"an exponent", "001,00001,1e5,1,x,\r\n", "Line 2: \"1e5\" Looks like First Field Invalid"},
        {"commas out of place", "001,00001,\"12,00\",1,x,\r\n", "Line 2: \"12,00\" Looks like First Field Invalid"},
        {"a number too long", "001,1234567,1,1,x,\r\n", "Line 2: employee number \"1234567\" is too long"},
        {"not text", QByteArray("001,00001,1\0,1,x,\r\n", 19), nullptr},
    };
    for (const Case& c : cases) {
        PayeImportFixture f;
        const PayeImportResult r = f.run(kHeader + c.body);
        EXPECT_FALSE(r.ok) << c.what;
        // A bad field is reported against its line in refused. A file that is not text fails as a
        // whole, so it has no line to name and the reason is in failure.
        if (c.expected)
            EXPECT_EQ(r.refused, QStringList{QString::fromLatin1(c.expected)}) << c.what;
        else
            EXPECT_EQ(r.failure, qv::import::kNotText) << c.what;
        EXPECT_EQ(r.written, 0) << c.what;
        EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(5.0, 6.0)) << c.what;
        // In the first case 00002 has a good line before the bad one, and in the others he is not
        // in the file and would be cleared by the removal. Either way he must keep 5 and 6.
        EXPECT_EQ(f.adjust("ABC", "00002"), std::make_pair(5.0, 6.0)) << c.what;
    }
}

// The reset clears both adjustments of this company's employees and no other company's.
TEST(ZimraPayeImport, ResetAdjustmentsOfThisCompanyOnly)
{
    PayeImportFixture f;
    // The number with blanks in front is among those checked, since the reset goes by company and
    // not by a typed number.
    qv::zimra::n686resetadjustments(f.db(), "ABC");
    EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(0.0, 0.0));
    EXPECT_EQ(f.adjust("ABC", "   12"), std::make_pair(0.0, 0.0));
    EXPECT_EQ(f.adjust("XYZ", "00001"), std::make_pair(7.0, 8.0));
}

TEST(ZimraPayeImport, EmployeeWithoutMonetaryDetailsStopsTheRun)
{
    PayeImportFixture f;
    // He gets a master row but no qvmoney row, so he is known and yet has nowhere to hold an
    // amount. That is a failure of the run, not an unknown employee, and neither the line before
    // his nor the removal may remain.
    f.exec("insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '00003', '001')");
    const PayeImportResult r = f.run(kHeader + "001,00001,1,1,x,\r\n001,00003,1,1,x,\r\n");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("00003")) << r.failure.toStdString();
    EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(5.0, 6.0));
    EXPECT_EQ(f.adjust("ABC", "00002"), std::make_pair(5.0, 6.0));
}

} // namespace

namespace {

// Adds TINs and two July rows to the base company, whose constructor has already run. Both
// companies' 00001 share one TIN, so finding an employee by TIN alone would reach the wrong
// company.
struct TaxFixture : PayeImportFixture {
    TaxFixture()
    {
        exec("update qvmaster set m1tinno = '2000111111' where m1number = '00001'");   // both companies
        exec("update qvmaster set m1tinno = '2000222222' where m1comp = 'ABC' and m1number = '00002'");
        row("ABC", "00001", 7, 99);   // an earlier import of July
        row("XYZ", "00001", 7, 77);
    }
    void row(const char* comp, const char* number, int month, double usd)
    {
        exec("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd) values (?, ?, 2025, ?, ?)",
             {comp, number, month, usd});
    }
    PayeImportResult tax(const QString& path) { return importZimraTax(db(), {"ABC", path}); }
    // An empty list means there is no such row, and a null column stays an empty QVariant. Tests
    // can so tell an amount that was not given from one given as 0.
    QVariantList taxRow(const char* comp, const char* number, int month)
    {
        QSqlQuery q = db().exec("select z2zimusd, z2zimuaids, z2zimrausd, z2zimzwg, z2zimzaids, z2zimrazwg from qvzimratax "
                                "where z2comp = ? and z2number = ? and z2year = 2025 and z2month = ?",
                                {comp, number, month});
        QVariantList v;
        if (q.next())
            for (int i = 0; i < 6; ++i)
                v << (q.value(i).isNull() ? QVariant() : QVariant(q.value(i).toDouble()));
        return v;
    }
    int taxRows() { return db().scalar("select count(*) from qvzimratax").toInt(); }
};

// The file puts both PAYE columns before both AIDS columns, while taxRow returns PAYE, AIDS and
// their total for one currency and then the other.
const QByteArray kTaxHeader = "TIN,Name,Year,Month,PAYE USD,PAYE ZWG,AIDS USD,AIDS ZWG\r\n";

TEST(ZimraTaxImport, RowsByTinOfThisCompanyReplaceTheirMonth)
{
    TaxFixture f;
    // The second line stops after seven columns, which is enough: the ZWG amounts are then not
    // known and stay null.
    const PayeImportResult r = f.tax(f.file(kTaxHeader + "2000111111,Moyo,2025,july,10.5,20,1.5,2\r\n"
                                                         "2000222222,Banda,2025,MARCH,5,,0.5\r\n"
                                                         "2000999999,Ghost,2025,May,1,1,1,1\r\n"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString() << r.refused.join('|').toStdString();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.unknown, QStringList{"Line 4: TIN 2000999999 is not on file"});
    // The earlier 99 is replaced, not added to, and the totals are worked out here: 10.5 + 1.5 =
    // 12 and 20 + 2 = 22.
    EXPECT_EQ(f.taxRow("ABC", "00001", 7), (QVariantList{10.5, 1.5, 12.0, 20.0, 2.0, 22.0}));
    EXPECT_EQ(f.taxRow("ABC", "00002", 3), (QVariantList{5.0, 0.5, 5.5, QVariant(), QVariant(), QVariant()}));
    EXPECT_EQ(f.taxRow("XYZ", "00001", 7), (QVariantList{77.0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}));
    // July of ABC was replaced in place, March is new and XYZ keeps its row, which makes three.
    EXPECT_EQ(f.taxRows(), 3);
}

TEST(ZimraTaxImport, ZimrasWorkbookReadAsIs)
{
    TaxFixture f;
    qv::Workbook book;
    book.sheets.emplace_back();
    qv::Worksheet& s = book.sheets[0];
    const QVariantList head{"TIN", "Name", "Year", "Month", "PAYE USD", "PAYE ZWG", "AIDS USD", "AIDS ZWG"};
    // A workbook gives numbers as doubles, so 2025.0 has to pass as a year. Its zeros are amounts
    // given and are stored as 0, unlike the empty fields of the CSV.
    const QVariantList line{"2000111111", QString::fromUtf8("O\u2019Neil"), 2025.0, "JULY", 1200.0, 0.0, 36.0, 0.0};
    for (int c = 0; c < 8; ++c) {
        s.setCell(1, c + 1, head[c]);
        s.setCell(2, c + 1, line[c]);
    }
    const QString path = QDir(f.root.path()).filePath("zimra paye.xlsx");
    ASSERT_TRUE(qv::writeXlsx(path, book));
    const PayeImportResult r = f.tax(path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString() << r.refused.join('|').toStdString();
    EXPECT_EQ(f.taxRow("ABC", "00001", 7), (QVariantList{1200.0, 36.0, 1236.0, 0.0, 0.0, 0.0}));
}

TEST(ZimraTaxImport, HostileFilesAreRefusedWhole)
{
    struct Case {
        const char* what;
        const char* line;
        const char* refused;
    } cases[] = {
        {"an abbreviated month", "2000111111,M,2025,Jul,1,1,1,1", "Line 3: \"Jul\" is no month"},
        {"no year", "2000111111,M,20x5,July,1,1,1,1", "Line 3: \"20x5\" is no year"},
        {"a short row", "2000111111,M,2025,July,1,1", "Line 3: fewer than seven columns"},
        {"a TIN too long", "2000111111111,M,2025,July,1,1,1,1", "Line 3: TIN \"2000111111111\" is longer than 12 characters"},
        {"letters in an amount", "2000111111,M,2025,July,1,1,1O,1", "Line 3: \"1O\" in column 7 is no amount"},
        {"a quoted TIN", "\"2000111111\",M,2025,July,1,\"1,5\",1,1", "Line 3: \"1,5\" in column 6 is no amount"},
    };
    for (const Case& c : cases) {
        TaxFixture f;
        const PayeImportResult r =
            f.tax(f.file(kTaxHeader + "2000222222,B,2025,March,5,5,1,1\r\n" + QByteArray(c.line) + "\r\n"));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.refused, QStringList{QString::fromLatin1(c.refused)}) << c.what;
        // Two rows are the fixture's own, so a third would be the March line written before the
        // refusal.
        EXPECT_EQ(f.taxRows(), 2) << c.what;   // the good line before it is not written either
        EXPECT_EQ(f.taxRow("ABC", "00001", 7).value(0), QVariant(99.0)) << c.what;
    }
    // One TIN held by two of this company's employees.
    TaxFixture f;
    // Now two employees of ABC hold the TIN and the amounts could belong to either. The holder in
    // XYZ is not named, as he does not count here.
    f.exec("update qvmaster set m1tinno = '2000111111' where m1comp = 'ABC' and m1number = '00002'");
    const PayeImportResult r = f.tax(f.file(kTaxHeader + "2000111111,M,2025,July,1,1,1,1\r\n"));
    EXPECT_EQ(r.refused, QStringList{"Line 2: TIN 2000111111 belongs to employees 00001 and 00002"});
    EXPECT_EQ(f.taxRows(), 2);
}

TEST(ZimraTaxImport, MonthNames)
{
    // Blanks around the name and its case do not matter, but the name must be whole; 0 means no
    // month.
    EXPECT_EQ(monthFromName(" july "), 7);
    EXPECT_EQ(monthFromName("DECEMBER"), 12);
    EXPECT_EQ(monthFromName("Jul"), 0);
}

} // namespace

namespace {

// In ABC only 00002 starts with a TIN, and 00001 has none. The TIN held in XYZ is there to be
// given to an ABC employee without a clash.
struct TinFixture : PayeImportFixture {
    TinFixture()
    {
        exec("update qvmaster set m1tinno = '2000222222' where m1comp = 'ABC' and m1number = '00002'");
        exec("update qvmaster set m1tinno = '2000111111' where m1comp = 'XYZ'");
        for (const char* n : {"00001", "00002"})
            exec("insert into qvpersonal (p6comp, p6number, p6zimraname) values ('ABC', ?, 'OLD NAME')", {n});
    }
    // The body follows the PAYE header, but here the third and fourth columns are read as the TIN
    // and the ZIMRA name.
    PayeImportResult tins(const QByteArray& body, bool names = true) { return importTins(db(), {"ABC", file(kHeader + body), names}); }
    QString tin(const char* number) { return db().scalar("select m1tinno from qvmaster where m1comp = 'ABC' and m1number = ?", {number}).toString(); }
    QString name(const char* number)
    {
        return db().scalar("select p6zimraname from qvpersonal where p6comp = 'ABC' and p6number = ?", {number}).toString();
    }
};

TEST(ZimraTinImport, TheLaterLineOfAnEmployeeStands)
{
    TinFixture f;
    const PayeImportResult r = f.tins("001,00001,2000111111,MOYO TENDAI,Moyo,\r\n001,00001,2000333333,MOYO T,Moyo,\r\n"
                                      "001,,2000999999,X,Y,\r\n001,00077,2000444444,G,G,\r\n");
    ASSERT_TRUE(r.ok) << r.failure.toStdString() << r.refused.join('|').toStdString();
    EXPECT_EQ(f.tin("00001"), "2000333333");   // the other company's 2000111111 is no clash either way
    EXPECT_EQ(f.name("00001"), "MOYO T");
    EXPECT_EQ(r.unknown, QStringList{"Line 5: employee 00077 is not on file"});
    // Without names the ZIMRA names stay; two employees may swap TINs in one file.
    ASSERT_TRUE(f.tins("001,00001,2000222222,NEW,x,\r\n001,00002,2000555555,NEW,x,\r\n", false).ok);
    EXPECT_EQ(f.tin("00001"), "2000222222");
    EXPECT_EQ(f.tin("00002"), "2000555555");
    EXPECT_EQ(f.name("00002"), "OLD NAME");
}

TEST(ZimraTinImport, HostileFilesAreRefusedWhole)
{
    struct Case {
        const char* what;
        const char* body;
        const char* refused;
    } cases[] = {
        {"a TIN too long", "001,00001,200011111122222,N,x,\r\n", "Line 3: TIN \"200011111122222\" is longer than 12 characters"},
        {"a TIN of another employee", "001,00001,2000222222,N,x,\r\n",
         "Line 3: TIN 2000222222 would belong to employees 00001 and 00002"},
        {"a name too long", "001,00001,2000666666,ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK,x,\r\n",
         "Line 3: the Zimra name \"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK\" is longer than 40 characters"},
    };
    for (const Case& c : cases) {
        TinFixture f;
        const PayeImportResult r = f.tins(QByteArray("001,12,2000777777,B,x,\r\n") + c.body);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.refused, QStringList{QString::fromLatin1(c.refused)}) << c.what;
        EXPECT_EQ(f.tin("   12"), "") << c.what;   // the good line before it is not written either
        EXPECT_EQ(f.tin("00002"), "2000222222") << c.what;
        // A TIN that was never set reads as an empty string, so this shows that 00001 got nothing
        // from the refused line.
        EXPECT_EQ(f.tin("00001"), "") << c.what;
    }
}

} // namespace
