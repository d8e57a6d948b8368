// The employee lists for ZIMRA: report 11 (employee details) byte for byte and as a workbook with
// the template's headings, report 14 (the TIN template) with each employee's own ZIMRA name,
// report 12 (the alternative TIN read) by position, over the current employees of one company
// beside a second company with the same numbers; commas stay in their cells, the code page keeps
// "O’Neil", a character it lacks stops the run, and a list past 3,000 entries is refused.
#include "returns/zimra/zimradetails.h"

#include "platform/spreadsheet.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

struct ZimraDetailsFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    ZimraDetailsFixture()
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            employee(comp, "00001", "001", QString::fromUtf8("O\u2019Neil"), "Mary, Ann", "", "K", "63-1A", "2000111111",
                     "Clerk", "01/06/1970", "15/01/2020", "");
            employee(comp, "00002", "001", "Moyo", "Tendai", "Joseph", "TJ", "63-2B", "2000222222", "Driver, Heavy",
                     "02/02/1980", "01/03/2021", "31/05/2025");
            employee(comp, "00003", "002", "Dube", "Ann", "", "", "63-3C", "", "Cook", "03/03/1990", "01/04/2022",
                     "30/06/2024");
            employee(comp, "00004", "001", "Gone", "Left", "", "", "", "", "", "", "", "31/12/2024", "N");
        }
        exec("insert into qvpersonal (p6comp, p6number, p6zimraname) values ('ABC', '00002', 'TENDAI J MOYO')");
        exec("insert into qvpersonal (p6comp, p6number, p6zimraname) values ('XYZ', '00002', 'SOMEONE ELSE')");
    }
    void employee(const char* comp, const char* number, const char* ppt, const QString& name, const char* first,
                  const char* middle, const char* inits, const char* id, const char* tin, const char* job,
                  const char* birth, const char* start, const char* end, const char* current = "Y")
    {
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1surname, m1first, m1midname, m1inits, m1idno, "
             "m1tinno, m1job, m1current) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {comp, number, ppt, name, name, first, middle, inits, id, tin, job, current});
        exec("insert into qvdates (d3comp, d3number, d3birth, d3start, d3end) values (?, ?, ?, ?, ?)",
             {comp, number, birth, start, end});
    }
    DetailsOptions options(const QString& file)
    {
        DetailsOptions o;
        o.comp = "ABC";
        o.periodEndDay = "30/04/2025";
        o.csvPath = root.file(file);
        o.templatePath = root.file("employeetemplate.xlsx");
        return o;
    }
    QByteArray file(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Report 11 lines worked out by hand: the initials stand in for an empty middle name; "Employed
// To Date" is the period's end day (30/04/2025) without an end date or for an end date after it
// (31/05/2025), else the end date: 30/06/2024 is the earlier date though its month is the later.
const QByteArray kDetails =
    "Personal ID of Employee,First Name,Middle Name,Last Name,Birth Date,Employed From Date,Employed To Date,Position\r\n"
    "63-1A,\"Mary, Ann\",K,O\x92Neil,01/06/1970,15/01/2020,30/04/2025,Clerk\r\n"
    "63-2B,Tendai,Joseph,Moyo,02/02/1980,01/03/2021,30/04/2025,\"Driver, Heavy\"\r\n"
    "63-3C,Ann,,Dube,03/03/1990,01/04/2022,30/06/2024,Cook\r\n";

TEST(ZimraDetails, EmployeeDetailsText)
{
    ZimraDetailsFixture f;
    DetailsOptions o = f.options("ABC Zimra Upload.csv");
    QByteArray text;
    DetailsResult r = employeeDetailsText(f.db(), o, text);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.lines, 3);
    EXPECT_EQ(text, kDetails);

    // The check version: pay point and number in front; a pay-point range.
    o.checkVersion = true;
    o.fromPpt = o.toPpt = "002";
    r = employeeDetailsText(f.db(), o, text);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(text, "Pay Point,Employee,Personal ID of Employee,First Name,Middle Name,Last Name,Birth Date,"
                    "Employed From Date,Employed To Date,Position\r\n"
                    "002,00003,63-3C,Ann,,Dube,03/03/1990,01/04/2022,30/06/2024,Cook\r\n");
}

TEST(ZimraDetails, EmployeeDetailsWorkbookWithTheTemplateHeadings)
{
    ZimraDetailsFixture f;
    DetailsOptions o = f.options("ABC Zimra Upload.csv");
    // No template (a new installation): the workbook with the program's own headings.
    DetailsResult r = runEmployeeDetails(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_FALSE(QFile::exists(o.csvPath));
    {
        qv::Workbook own;
        QString error;
        ASSERT_TRUE(qv::readXlsx(r.file, own, &error)) << error.toStdString();
        EXPECT_EQ(qv::cellText(own.sheets.at(0).cell(1, 3)), "Middle Name");
        EXPECT_EQ(qv::cellText(own.sheets.at(0).cell(2, 2)), "Mary, Ann");
        EXPECT_EQ(own.sheets.at(0).rowCount(), 4);
    }
    ASSERT_TRUE(QFile::remove(r.file));

    qv::Workbook templ;
    templ.sheets.emplace_back();
    templ.sheets[0].setCell(1, 1, "ID");
    templ.sheets[0].setCell(1, 2, "Employee\u2019s First Name");
    QString error;
    ASSERT_TRUE(qv::writeXlsx(o.templatePath, templ, &error)) << error.toStdString();
    r = runEmployeeDetails(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_FALSE(QFile::exists(o.csvPath));  // the text goes once the workbook exists
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(r.file, book, &error)) << error.toStdString();
    const qv::Worksheet& s = book.sheets.at(0);
    EXPECT_EQ(qv::cellText(s.cell(1, 2)), QString::fromUtf8("Employee\u2019s First Name"));
    EXPECT_EQ(qv::cellText(s.cell(1, 3)), "Middle Name");  // past the template's columns: our own
    EXPECT_EQ(qv::cellText(s.cell(2, 2)), "Mary, Ann");
    EXPECT_EQ(qv::cellText(s.cell(2, 4)), QString::fromUtf8("O\u2019Neil"));
    EXPECT_EQ(qv::cellText(s.cell(3, 8)), "Driver, Heavy");
    EXPECT_EQ(s.rowCount(), 4);
}

TEST(ZimraDetails, TinTemplateCarriesEachEmployeesOwnZimraName)
{
    ZimraDetailsFixture f;
    const DetailsOptions o = f.options("ABC Tin No Template.csv");
    const DetailsResult r = runTinTemplate(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(f.file(o.csvPath), "Pay Point,Employee,Tin Number, Zimra Name,First Name,Last Name\r\n"
                                 "001,00001,2000111111,,\"Mary, Ann\",O\x92Neil\r\n"
                                 "001,00002,2000222222,TENDAI J MOYO,Tendai,Moyo\r\n"
                                 "002,00003,,,Ann,Dube\r\n");
}

TEST(ZimraDetails, CharacterOutsideTheCodePageStopsTheRun)
{
    ZimraDetailsFixture f;
    f.exec("update qvmaster set m1first = ? where m1comp = 'ABC' and m1number = '00002'", {QString::fromUtf8("T\u0113ndai")});
    const DetailsOptions o = f.options("ABC Tin No Template.csv");
    const DetailsResult r = runTinTemplate(f.db(), o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("Employee 00002")) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains("first name")) << r.failure.toStdString();
    EXPECT_FALSE(QFile::exists(o.csvPath));
}

TEST(ZimraDetails, AlternativeReadPairsByPosition)
{
    ZimraDetailsFixture f;
    DetailsOptions o = f.options("ABC Zimra Tin Nos.csv");
    o.listPath = f.root.file("list.csv");
    {
        QFile l(o.listPath);
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.write("TIN,Name\r\n\"3000111111\",\"MOYO, T\"\r\n");  // a header is an entry too
    }
    DetailsResult r = runAltTinRead(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(f.file(o.csvPath), "Pay Point,Employee Number,Tin Number,ZIMRA ID Name,ID Number,First Name,Surname\r\n"
                                 "001,00001,TIN,Name,63-1A,\"Mary, Ann\",O\x92Neil\r\n"
                                 "001,00002,3000111111,\"MOYO, T\",63-2B,Tendai,Moyo\r\n"
                                 "002,00003,,,63-3C,Ann,Dube\r\n");

    // The same list as a workbook.
    qv::Workbook list;
    list.sheets.emplace_back();
    list.sheets[0].setCell(1, 1, "3000999999");
    list.sheets[0].setCell(1, 2, "O\u2019NEIL M");
    QString error;
    o.listPath = f.root.file("list.xlsx");
    ASSERT_TRUE(qv::writeXlsx(o.listPath, list, &error)) << error.toStdString();
    r = runAltTinRead(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(f.file(o.csvPath).split('\n').at(1), "001,00001,3000999999,O\x92NEIL M,63-1A,\"Mary, Ann\",O\x92Neil\r");
}

TEST(ZimraDetails, AlternativeListPastThreeThousandIsRefused)
{
    ZimraDetailsFixture f;
    DetailsOptions o = f.options("ABC Zimra Tin Nos.csv");
    o.listPath = f.root.file("long.csv");
    QByteArray text;
    for (int i = 1; i <= kMaxAltEntries + 1; ++i)
        text += QByteArray::number(2000000000 + i) + ",Name " + QByteArray::number(i) + "\r\n";
    {
        QFile l(o.listPath);
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.write(text);
    }
    const DetailsResult r = runAltTinRead(f.db(), o);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].startsWith("Line 3001:")) << r.refused[0].toStdString();
    EXPECT_FALSE(QFile::exists(o.csvPath));
}

} // namespace
