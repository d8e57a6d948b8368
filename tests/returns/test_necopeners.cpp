// The engine's openers of the NEC range returns: the clothing return prepared for the chosen
// periods of this company and written as a PDF file (read back), nothing written when no grade
// carries dues, and the engineering or transport return of the rows already prepared.
#include "returns/nec/necopeners.h"

#include "common/companytest.h"
#include "reports/reportheads.h"
#include "reports/reportoutput.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace qv;

// Keeps the first page's lines in place of showing the report. The list belongs to the test, so
// the viewer must be taken down before that list goes out of scope.
struct Viewer : rep::ReportViewer {
    QStringList* seen;
    explicit Viewer(QStringList* s) : seen(s) {}
    void preview(const rep::Document& doc, int) override { *seen = rep::pageLines(doc, 0); }
};

// Sets up one clothing employee with the same dues in periods 1 to 3 and a chosen range of 2 to 3,
// so a period too many or too few changes every amount.
class NecOpeners : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = "Abc Clothing";
        c.c2nec = "CL";
        c.viewyear = 2024;
        c.fromperiod = 2;
        c.toperiod = 3;
        // Both folders lie under this test's temporary root, so the search for PDF files in
        // NothingToPrint sees no files of other runs.
        c.pdffolder = root.path() + "/pdf";
        c.csvfolder = root.path() + "/csv";
        QDir().mkpath(c.pdffolder);
        QDir().mkpath(c.csvfolder);
        // The zero is part of the pattern, which gives valid dates such as 28/02/2024 for
        // one-digit periods only.
        for (int p = 1; p <= 3; ++p)
            addPeriod("ABC", 2024, p, QStringLiteral("28/0%1/2024").arg(p), QStringLiteral("28/0%1/2024").arg(p));
        exec("insert into qvgrade (g1comp, g1grade) values ('ABC', 'S1')");
        exec("insert into qvmaster (m1comp, m1number, m1grade, m1nec) values ('ABC', '00001', 'S1', 'CL')");
        for (int p = 1; p <= 3; ++p)
            exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nece, t1necc, t1union) values "
                 "('ABC', '00001', 2024, ?, 1000, 10, 20, 2)",
                 {p});
    }
};

TEST_F(NecOpeners, ClothingOfTheChosenPeriods)
{
    Context& c = ctx();
    QStringList seen;
    rep::setReportViewer(std::make_unique<Viewer>(&seen));
    c.printmode = "P";
    c.reportno = 92;
    const bool out = printnecclothing();
    // Taken down before the ASSERT, which leaves the test on failure and would otherwise leave a
    // viewer pointing at a dead list.
    rep::setReportViewer(nullptr);
    ASSERT_TRUE(out) << dialogs->texts().join('|').toStdString();
    // Two periods were read but the employee counts once. The amounts do add up: 2 x 1,000 basic,
    // dues of 20 + 40 = 60, and with 4 of union dues the remittance of 64.
    EXPECT_EQ(scalar("select n2count from qvneceng where n2comp = 'ABC' and n2grade = 'S1'").toInt(), 1);
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains("NEC Clothing Industry")) << text.toStdString();
    // Periods 2 and 3 only: basic pay with cents, the remittance with the union dues.
    EXPECT_TRUE(seen.contains("S1 1 2,000.00 20.00 40.00 60.00 4.00")) << text.toStdString();
    EXPECT_TRUE(seen.contains("1 Grades Printed Total Remittance to NEC 64.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Tax Year 2024")) << text.toStdString();
}

// No pay rows exist for periods 5 and 6, so the opener must return false, say why in a dialog and
// leave no PDF behind.
TEST_F(NecOpeners, NothingToPrint)
{
    ctx().fromperiod = 5;
    ctx().toperiod = 6;
    EXPECT_FALSE(printnecclothing());
    EXPECT_TRUE(dialogs->saw("There are no records to Print"));
    EXPECT_TRUE(QDir(ctx().pdffolder).entryList({"*.pdf"}).isEmpty());
}

// Writes the grade rows by hand, since this opener prints what qvneceng already holds. The row of
// XYZ has the same grade, so its 9s would show if the company were ignored.
TEST_F(NecOpeners, EngineeringOrTransportOfThePreparedRows)
{
    exec("insert into qvneceng (n2comp, n2grade, n2count, n2salary, n2nece, n2necc, n2union) values ('ABC', 'E1', 2, 3000, 30, 60, 5)");
    exec("insert into qvneceng (n2comp, n2grade, n2count, n2salary, n2nece, n2necc, n2union) values ('XYZ', 'E1', 9, 9, 9, 9, 9)");
    QStringList seen;
    rep::setReportViewer(std::make_unique<Viewer>(&seen));
    ctx().printmode = "P";
    struct Case {
        const char* letter;
        const char* title;
        const char* line;
    } cases[] = {{"E", "NEC Engineering Iron & Steel", "E1 2 3,000 30.00 60.00 90.00 5.00"},
                 {"T", "Monthly Return of Dues to the Council", "E1 2 3,000 30.00 60.00 90.00"}};
    // Both letters print the same row. Whole lines are compared, so the transport line must end at
    // 90.00, without the union dues of 5.00 that engineering adds.
    for (const auto& c : cases) {
        ctx().necindustry = c.letter;
        // Without this, an opener that showed nothing would leave the previous report's lines to
        // be checked.
        seen.clear();
        EXPECT_TRUE(printnecengtransport());
        EXPECT_TRUE(seen.join('\n').contains(c.title)) << c.letter;
        EXPECT_TRUE(seen.contains(c.line)) << seen.join('\n').toStdString();
    }
    rep::setReportViewer(nullptr);
}

} // namespace
