// The import of ZIMRA's PAYE amounts: CSV fields (a quoted "1,200.00" is 1200.00), the choice of
// currencies, "Remove Existing Amounts" obeyed, this company's rows only, unknown employees
// listed, and hostile files refused whole with nothing written.
#include "returns/zimra/zimrapayeimport.h"

#include "input/importfile.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

struct Fixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    Fixture()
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
        const QString path = QDir(root.path()).filePath("zimra paye.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    PayeImportResult run(const QByteArray& bytes, const char* choice = "Both", bool remove = true)
    {
        PayeImportOptions o;
        o.comp = "ABC";
        o.path = file(bytes);
        o.choice = choice;
        o.removeExisting = remove;
        return importZimraPaye(db(), o);
    }
    std::pair<double, double> adjust(const char* comp, const char* number)
    {
        QSqlQuery q = db().exec("select m2zwgadjust, m2usdadjust from qvmoney where m2comp = ? and m2number = ?", {comp, number});
        q.next();
        return {q.value(0).toDouble(), q.value(1).toDouble()};
    }
};

const QByteArray kHeader = "Ppt,Number,ZWG PAYE,US$ PAYE,Name,\r\n";

TEST(ZimraPayeImport, BothAmountsReadAsCsv)
{
    Fixture f;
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
    Fixture f;
    // "US$": the first amount is the US$ adjustment; "No": the staff not in the file keep theirs.
    ASSERT_TRUE(f.run(kHeader + "001,00001,75.25,x,\r\n", "US$", false).ok);
    EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(0.0, 75.25));
    EXPECT_EQ(f.adjust("ABC", "00002"), std::make_pair(5.0, 6.0));
    // "ZWG" with "Yes": every other employee of this company cleared, only his.
    ASSERT_TRUE(f.run(kHeader + "001,00001,12,x,\r\n", "ZWG", true).ok);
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
        Fixture f;
        const PayeImportResult r = f.run(kHeader + c.body);
        EXPECT_FALSE(r.ok) << c.what;
        if (c.expected)
            EXPECT_EQ(r.refused, QStringList{QString::fromLatin1(c.expected)}) << c.what;
        else
            EXPECT_EQ(r.failure, qv::import::kNotText) << c.what;
        EXPECT_EQ(r.written, 0) << c.what;
        EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(5.0, 6.0)) << c.what;
        EXPECT_EQ(f.adjust("ABC", "00002"), std::make_pair(5.0, 6.0)) << c.what;
    }
}

TEST(ZimraPayeImport, EmployeeWithoutMonetaryDetailsStopsTheRun)
{
    Fixture f;
    f.exec("insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '00003', '001')");
    const PayeImportResult r = f.run(kHeader + "001,00001,1,1,x,\r\n001,00003,1,1,x,\r\n");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("00003")) << r.failure.toStdString();
    EXPECT_EQ(f.adjust("ABC", "00001"), std::make_pair(5.0, 6.0));
    EXPECT_EQ(f.adjust("ABC", "00002"), std::make_pair(5.0, 6.0));
}

} // namespace
