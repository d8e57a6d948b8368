// The TaRMS PAYE return: the text byte for byte against lines worked out by hand from the category
// table (periods in "A", "N" and "E" beside a second company with the same employee number), with
// and without IDs, the FDS choice, the year's bonus counted once in category 24, each amount by
// its own period's mode; the workbook read back cell by cell with the template's headings; an
// unreadable template named with nothing written.
#include "returns/zimra/zimratarms.h"

#include "platform/spreadsheet.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

// The heading line as ZIMRA's template words it (headings 1, 2 and 7 hold commas).
const QByteArray kHeadingsTail =
    "\"Current Salary, wages, fees, Commissions etc (regular earnings)\",,"
    "\"Other Exemptions on Current Salary, wages, fees, Commissions etc (regular earnings)\",,"
    "Current Overtime,,Current Bonus,,Current Irregular Commission,,Current Other Irregular earnings,,"
    "\"Current Severance pay, gratuity or similar benefit,  on  retrenchment (with exemption)\",,"
    "Current Gratuity without exemption,,Current Housing Benefit,,Current Vehicle Benefit,,"
    "Current Education Benefit,,Current  Other Benefits,,Current Non-taxable earnings,,"
    "Current Pension Contributions,,Current NSSA Contributions,,Current Retirement Annuity Fund  Contributions,,"
    "Current NEC/Subscriptions,,Current Other Deductions,,Current Medical Aid Contributions,,"
    "Current Medical Expenses,,Current Blind persons credit,,Current Disabled persons credit,,"
    "Current Elderly person credit,,Cumulative Bonus (from last tax period,\r\n";

// Moyo's 24 pairs, worked out from the rows of the fixture:
//  1 regular: A 1000 + U 100 + code 250 (US$ code) 10 | Z 2000 + U 2500
//  3 overtime (code 40, N, ZWG period): 60 ZWG;  4 bonus (code 5, A period): 100 US$
// 10 vehicle (code 30, "N" money in an E period): 250 ZWG
// 14 pension: A 50+5+10 + U 3 | Z 40 + U 12;  15 NSSA: A 20 + U 2 | Z 15 + U 8
// 17 NEC/subs: A 4+1+2+1 + U 0.5+0.25 | Z 3+2+1 + U 1.5+0.75;  19 medical aid: A 30+3 + U 1 | Z 25 + U 6
// 20 medical expenses: "U" record 7 US$ | "N" record 50 in a Z period + "R" record 250 undivided
// 23 elderly (65 at 31 December, last period U): 75 US$;  24 the year's bonus rows: 100 US$ | 40 ZWG
const QByteArray kMoyoAmounts =
    "1110.00,4500.00,0.00,0.00,0.00,60.00,100.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
    "0.00,250.00,0.00,0.00,0.00,0.00,0.00,0.00,68.00,52.00,22.00,23.00,0.00,0.00,8.75,8.25,0.00,0.00,"
    "34.00,31.00,7.00,300.00,0.00,0.00,0.00,0.00,75.00,0.00,100.00,40.00\r\n";

struct TarmsFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    TarmsFixture()
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            period(comp, 1, "A", 1);
            period(comp, 2, "N", 1);
            period(comp, 3, "E", 25);
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 5, 'Bonus', 'X')", {comp});
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bentype) values (?, 30, 'Car', 'B', 'V')", {comp});
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1reg) values (?, 40, 'Overtime', 'O', 'N')", {comp});
            exec("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1reg) values (?, 250, 'US$ Allow', 'A', 'Y')", {comp});
            employee(comp, "00001", "Moyo", "tendai, J.", "2000111111", "63-123456A78", "05/03/1960", "15/01/2020");
        }
        // Moyo's periods in ABC.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1pensione, t1penue, t1pension2e, t1nssae, "
             "t1medaide, t1nstmedaide, t1nece, t1union, t1uunionb, t1usdunion) values "
             "('ABC', '00001', 2025, 1, 1000, 50, 5, 10, 20, 30, 3, 4, 2, 1, 1)");
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1pensione, t1penue, t1nssae, t1medaide, "
             "t1nstmedaide, t1nece, t1zunionb, t1union) values ('ABC', '00001', 2025, 2, 2000, 40, 7, 15, 25, 9, 3, 2, 1)");
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nstsalary, t1pensione, t1penue, t1nssae, "
             "t1usdnssae, t1medaide, t1nstmedaide, t1usdnece, t1nece, t1usdunion, t1zunionb) values "
             "('ABC', '00001', 2025, 3, 2500, 100, 12, 3, 8, 2, 6, 1, 0.5, 1.5, 0.25, 0.75)");
        allow("ABC", 1, 1, 5, 100, "");
        allow("ABC", 3, 2, 30, 250, "N");
        allow("ABC", 2, 3, 40, 60, "");
        allow("ABC", 3, 4, 250, 10, "");
        allow("ABC", 5, 5, 5, 40, "N");  // a bonus after the range: only in category 24
        medexp(2, "2N", 50, "N");
        medexp(3, "3R", 250, "R");
        medexp(3, "3U", 7, "U");
        // The other company's employee of the same number.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal) values ('XYZ', '00001', 2025, 2, 99999)");
        // A Non-FDS employee (started on 1 February 2025) and one without periods in the range.
        employee("ABC", "00002", "Banda", "Chipo", "2000222222", "", "01/01/1990", "01/02/2025");
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal) values ('ABC', '00002', 2025, 2, 10)");
        employee("ABC", "00003", "Dube", "Ann", "2000333333", "", "01/01/1990", "31/01/2025");
    }
    void period(const char* comp, int p, const char* letter, double rate)
    {
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, ?)",
             {comp, p, letter});
        exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate, c3currency) values (?, 2025, ?, ?, ?)",
             {comp, p, rate, rate == 1.0 ? QString() : QStringLiteral("E")});
    }
    void employee(const char* comp, const char* number, const char* name, const char* first, const char* tin,
                  const char* id, const char* birth, const char* start)
    {
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1surname, m1first, m1tinno, m1idno) values "
             "(?, ?, '001', ?, ?, ?, ?, ?)",
             {comp, number, name, name, first, tin, id});
        exec("insert into qvdates (d3comp, d3number, d3birth, d3start) values (?, ?, ?, ?)", {comp, number, birth, start});
    }
    void medexp(int p, const char* refer, double amt, const char* curr)
    {
        exec("insert into qvmedexp (m5comp, m5number, m5year, m5period, m5date, m5refer, m5amt, m5curr) values "
             "('ABC', '00001', 2025, ?, '15/01/2025', ?, ?, ?)",
             {p, refer, amt, curr});
    }
    void allow(const char* comp, int p, int seq, int code, double amt, const char* money)
    {
        exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1money, y1sem) values "
             "(?, '00001', 2025, ?, ?, ?, ?, ?, '1')",
             {comp, p, seq, code, amt, money});
    }
    TarmsOptions options()
    {
        TarmsOptions o;
        o.comp = "ABC";
        o.year = 2025;
        o.fromPeriod = 1;
        o.toPeriod = 3;
        o.currentPeriod = 4;
        o.companyMode = "E";
        o.viewMode = "B";
        o.csvPath = QDir(root.path()).filePath("ABC TaRMS.csv");
        o.templatePath = QDir(root.path()).filePath("paye_template_2.xlsx");
        return o;
    }
    QByteArray text(const TarmsOptions& o)
    {
        QByteArray t;
        const TarmsResult r = tarmsText(db(), o, t);
        EXPECT_TRUE(r.ok) << r.failure.toStdString();
        return t;
    }
};

TEST(ZimraTarms, TextWithAndWithoutIds)
{
    TarmsFixture f;
    TarmsOptions o = f.options();
    EXPECT_EQ(f.text(o), "TIN,Employee Name,Currency," + kHeadingsTail + "2000111111,Tendai  J Moyo, ," + kMoyoAmounts);

    o.withIds = true;
    EXPECT_EQ(f.text(o), "TIN,ID/Passport Number,Employee Name,Currency," + kHeadingsTail
                             + "2000111111,63-123456A78,Tendai  J Moyo, ," + kMoyoAmounts);

    o.withIds = false;
    o.checkVersion = true;
    o.companyMode = "A";
    // Period 5 has no usage row of its own: it takes the company's mode, now US$ only, so the
    // bonus after the range joins the US$ side of category 24.
    QByteArray amounts = kMoyoAmounts.chopped(1);
    amounts.replace("100.00,40.00\r", "140.00,0.00\r");
    EXPECT_EQ(f.text(o).split('\n').at(1), "2000111111,Tendai  J Moyo,USD,00001,001," + amounts);
}

TEST(ZimraTarms, FdsChoiceAndPeriodsLeftOut)
{
    TarmsFixture f;
    TarmsOptions o = f.options();
    o.fds = false;
    const QList<QByteArray> lines = f.text(o).split('\n');
    ASSERT_EQ(lines.size(), 3);   // headings, Banda, the empty end
    EXPECT_TRUE(lines[1].startsWith("2000222222,Chipo Banda, ,0.00,10.00,")) << lines[1].toStdString();

    // A range without Moyo's periods: no line for him (nor for Dube, who has none at all).
    o.fds = true;
    o.fromPeriod = o.toPeriod = 4;
    o.currentPeriod = 5;
    EXPECT_EQ(f.text(o).split('\n').size(), 2);
}

TEST(ZimraTarms, WorkbookCarriesTheTemplateHeadingsAndTheTextGoes)
{
    TarmsFixture f;
    TarmsOptions o = f.options();
    qv::Workbook templ;
    templ.sheets.emplace_back();
    templ.sheets[0].name = "Sheet1";
    templ.sheets[0].setCell(1, 1, "TIN");
    templ.sheets[0].setCell(1, 2, QString::fromUtf8("Employee\u2019s Name"));
    templ.sheets[0].setCell(1, 3, "Currency");
    QString error;
    ASSERT_TRUE(qv::writeXlsx(o.templatePath, templ, &error)) << error.toStdString();

    const TarmsResult r = runTarms(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.lines, 1);
    EXPECT_FALSE(QFile::exists(o.csvPath));
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(r.workbook, book, &error)) << error.toStdString();
    const qv::Worksheet& s = book.sheets.at(0);
    EXPECT_EQ(qv::cellText(s.cell(1, 2)), QString::fromUtf8("Employee\u2019s Name"));
    EXPECT_EQ(qv::cellText(s.cell(1, 4)), "Current Salary, wages, fees, Commissions etc (regular earnings)");
    EXPECT_EQ(qv::cellText(s.cell(2, 1)), "2000111111");
    EXPECT_EQ(qv::cellText(s.cell(2, 2)), "Tendai  J Moyo");
    EXPECT_EQ(s.cell(2, 4).toDouble(), 1110.0);
    EXPECT_EQ(s.cell(2, 51).toDouble(), 40.0);
    EXPECT_EQ(s.rowCount(), 2);
}

// A new installation has no template of ZIMRA's (or one that cannot be read): the return is still
// made, its workbook headed by the program's own heading line, and the text goes.
TEST(ZimraTarms, WithoutItsTemplateTheWorkbookKeepsItsOwnHeadings)
{
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "unreadable template" : "no template");
        TarmsFixture f;
        TarmsOptions o = f.options();
        if (present) {
            QFile t(o.templatePath);
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write("not a workbook");
        }
        const TarmsResult r = runTarms(f.db(), o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.lines, 1);
        EXPECT_FALSE(QFile::exists(o.csvPath));
        qv::Workbook book;
        QString error;
        ASSERT_TRUE(qv::readXlsx(r.workbook, book, &error)) << error.toStdString();
        const qv::Worksheet& s = book.sheets.at(0);
        const QList<QByteArray> heading = tarmsHeadingLine(false, false).trimmed().split(',');
        EXPECT_EQ(qv::cellText(s.cell(1, 1)), QString::fromLatin1(heading.value(0)));
        EXPECT_EQ(qv::cellText(s.cell(1, 3)), QString::fromLatin1(heading.value(2)));
        EXPECT_EQ(qv::cellText(s.cell(1, 4)), "Current Salary, wages, fees, Commissions etc (regular earnings)");
        EXPECT_EQ(qv::cellText(s.cell(2, 1)), "2000111111");
        EXPECT_EQ(s.cell(2, 4).toDouble(), 1110.0);
        EXPECT_EQ(s.rowCount(), 2);
    }
}

// The Original TaRMS Export: Moyo's pairs (see kMoyoAmounts) stored in his pay-master row by the
// record's table (category 1's two parts together in p5amt1 and p5amt2), the other company's rows
// left alone, and the list in the engine's spreadsheet form.
TEST(ZimraTarms, OriginalExportStoresTheRecordsAndListsThem)
{
    TarmsFixture f;
    f.exec("insert into qvcompany (c2comp, c2name) values ('ABC', 'Abc Traders, Ltd')");
    f.exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5appt, p5amt1, p5fmedaid) values "
           "('ABC', '001', '00001', 'CLK', 999, 'N')");
    f.exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid) values ('ABC', '001', '00003', 'Y')");
    f.exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5amt1, p5fmedaid) values ('XYZ', '001', '00001', 7, 'Y')");
    TarmsOptions o = f.options();
    o.withIds = true;
    const TarmsResult r = runOriginalTarms(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.lines, 1);

    auto v = [&](const char* field, const char* comp = "ABC", const char* number = "00001") {
        return f.db().scalar(QString("select %1 from qvpmaster where p5comp = ? and p5number = ?").arg(field), {comp, number});
    };
    const std::pair<const char*, double> stored[] = {
        {"p5amt1", 5610}, {"p5amt2", 5610}, {"p5amt4", 60},   {"p5amt5", 100},  {"p5amt18", 250},
        {"p5amt25", 68},  {"p5amt26", 52},  {"p5amt27", 22},  {"p5amt28", 23},  {"p5amt29", 8.75},
        {"p5amt30", 8.25}, {"p5amt33", 34}, {"p5amt34", 31},  {"p5amt35", 7},   {"p6btotal1", 300},
        {"p6btotal2", 0}, {"p5amt37", 75},  {"p5amt38", 0},   {"p5amt39", 100}, {"p5amt40", 40}};
    for (const auto& [field, amount] : stored)
        EXPECT_DOUBLE_EQ(v(field).toDouble(), amount) << field;
    EXPECT_EQ(v("p5fmedaid").toString().trimmed(), "Y");
    EXPECT_EQ(v("p5fullname").toString().trimmed(), "Tendai  J Moyo");
    EXPECT_EQ(v("p5fmedaid", "ABC", "00003").toString().trimmed(), "N");  // no periods: unmarked
    EXPECT_EQ(v("p5fmedaid", "XYZ").toString().trimmed(), "Y");
    EXPECT_DOUBLE_EQ(v("p5amt1", "XYZ").toDouble(), 7.0);

    QFile file(o.csvPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "\"Toskane\",\"Tarms export\",\"Abc Traders, Ltd\"\r");
    EXPECT_TRUE(lines[1].startsWith("\"Ppt\",\"Emp No\",\"Tin No\",\"ID No\",\"Name\",\"Appt\",\"1 US$\",\"1 ZWG\",\"3 US$\""));
    QByteArray amounts = "5610.00,5610.00,0.00,60.00,100.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
                         "0.00,250.00,0.00,0.00,0.00,0.00,0.00,0.00,68.00,52.00,22.00,23.00,8.75,8.25,0.00,0.00,"
                         "34.00,31.00,7.00,300.00,0.00,0.00,0.00,0.00,75.00,0.00,100.00,40.00";
    amounts.replace(",", "\",\"");
    EXPECT_EQ(lines[2], "\"001\",\"00001\",\"2000111111\",\"63-123456A78\",\"Tendai  J Moyo\",\"CLK\",\"" + amounts + "\"\r");
}

TEST(ZimraTarms, OriginalExportFailureKeepsNothing)
{
    TarmsFixture f;
    f.exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5amt1, p5fmedaid) values ('ABC', '001', '00001', 999, 'N')");
    f.exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid) values ('ABC', '001', '00003', 'Y')");
    f.exec("update qvmaster set m1first = ? where m1comp = 'ABC' and m1number = '00001'", {QString::fromUtf8("T\u0113ndai")});
    const TarmsOptions o = f.options();
    const TarmsResult r = runOriginalTarms(f.db(), o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("00001")) << r.failure.toStdString();
    EXPECT_DOUBLE_EQ(f.db().scalar("select p5amt1 from qvpmaster where p5comp = 'ABC' and p5number = '00001'").toDouble(), 999.0);
    EXPECT_EQ(f.db().scalar("select p5fmedaid from qvpmaster where p5comp = 'ABC' and p5number = '00003'").toString().trimmed(), "Y");
    EXPECT_FALSE(QFile::exists(o.csvPath));
}

// The month being paid (a monthly company whose range is the current period, 4, a period of both
// currencies): the month-to-date row QVMTD (US$ and ZWG parts, the second pension term from
// QVMONEY m2gratuity, other NEC, the rounding as non-taxable), the current earnings QVEARN once
// pay is generated (code 20 as salary, the bonus into categories 4 and 24), else the year-to-date
// allowances of the range; only employees with a month-to-date row. A company that does not pay
// monthly reads the history instead, where period 4 has no rows.
TEST(ZimraTarms, MonthBeingPaidFromTheMonthToDateAndCurrentEarnings)
{
    TarmsFixture f;
    f.period("ABC", 4, "E", 25);
    f.exec("insert into qvmtd (m3comp, m3number, m3netsal, m3nstsal, m3pensione, m3penue, m3nssae, m3usdnssae, m3medaide, "
           "m3nstmedaide, m3nece, m3usdnece, m3othernec, m3union, m3usdunion, m3roundall, m3uroundall) values "
           "('ABC', '00001', 3000, 120, 30, 2, 10, 1, 20, 4, 5, 0.5, 0.25, 1, 0.2, 0.3, 0.01)");
    f.exec("insert into qvmtd (m3comp, m3number, m3netsal) values ('XYZ', '00001', 55555)");
    f.exec("insert into qvmoney (m2comp, m2number, m2gratuity) values ('ABC', '00001', 7)");
    f.exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2ntsamt, e2rtgsamt) values "
           "('ABC', '00001', 1, 20, 100, 4, 100)");
    f.exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2ntsamt, e2rtgsamt) values "
           "('ABC', '00001', 2, 5, 50, 2, 48)");
    f.exec("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2ntsamt, e2rtgsamt) values "
           "('ABC', '00001', 3, 30, 40, 0, 40)");
    struct Case {
        const char* what;
        bool monthly, generated;
        const char* line;  // Moyo's line after "TIN,name,currency,"; empty: no line
    } cases[] = {
        {"pay generated", true, true,
         "124.00,3100.00,0.00,0.00,0.00,0.00,2.00,48.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,40.00,"
         "0.00,0.00,0.00,0.00,0.01,0.30,2.00,37.00,1.00,10.00,0.00,0.00,0.95,6.00,0.00,0.00,4.00,20.00,0.00,0.00,"
         "0.00,0.00,0.00,0.00,75.00,0.00,102.00,88.00\r"},
        {"not generated", true, false,
         "120.00,3000.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
         "0.00,0.00,0.00,0.00,0.01,0.30,2.00,37.00,1.00,10.00,0.00,0.00,0.95,6.00,0.00,0.00,4.00,20.00,0.00,0.00,"
         "0.00,0.00,0.00,0.00,75.00,0.00,100.00,40.00\r"},
        {"not monthly", false, true, ""},
    };
    for (const Case& c : cases) {
        TarmsOptions o = f.options();
        o.fromPeriod = o.toPeriod = o.currentPeriod = 4;
        o.paysMonthly = c.monthly;
        o.payGenerated = c.generated;
        const QList<QByteArray> lines = f.text(o).split('\n');
        if (QByteArray(c.line).isEmpty()) {
            EXPECT_EQ(lines.size(), 2) << c.what;
            continue;
        }
        ASSERT_EQ(lines.size(), 3) << c.what;
        EXPECT_EQ(lines[1], "2000111111,Tendai  J Moyo, ," + QByteArray(c.line)) << c.what;
    }
}

// A number right-justified with blanks finds his history: his line is written.
TEST(ZimraTarms, NumberWithLeadingBlanksFindsItsHistory)
{
    TarmsFixture f;
    f.employee("ABC", "   12", "Ncube", "Sam", "2000444444", "", "01/01/1990", "01/01/2020");
    f.exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal) values ('ABC', '   12', 2025, 2, 300)");
    const QList<QByteArray> lines = f.text(f.options()).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("2000444444,Sam Ncube, ,0.00,300.00,")) << lines[1].toStdString();
}

TEST(ZimraTarms, FileNames)
{
    EXPECT_EQ(tarmsFileName("ABC", "001", "009", true, 2025, 1, 12, true, true, true, false),
              "ABC TaRMS 2025 Per 1-12 ZWG & US$ with IDs FDS.csv");
    EXPECT_EQ(tarmsFileName("ABC", " 02", " 02", false, 2025, 3, 3, false, false, false, true),
              "ABC TaRMS Ppt 02 2025 Per 3 No IDs Non-FDS EmpNo.csv");
    EXPECT_EQ(tarmsFileName("ABC", "001", "005", false, 2025, 3, 4, false, false, true, false),
              "ABC TaRMS Ppts 001 to 005 2025 Per 3-4 No IDs FDS.csv");
    EXPECT_EQ(tarmsFileName("ABC", "001", "009", true, 2025, 4, 4, false, true, true, false, true),
              "ABC TaRMS 2025 Per 4 with IDNos FDS.csv");
}

} // namespace
