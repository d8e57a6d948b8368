// The master-file take-on sheets: filled from the stored records of a real company database and
// sent through a viewer of the test's own, whose pages are read back line by line.
#include "reports/masterfile/takeonsheets.h"

#include "common/companytest.h"
#include "common/context.h"
#include "employees/currentemployee.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "support/fixtures.h"
#include "reports/previewviewers.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace qv;

namespace {

using reporttest::Capture;

// Joins the lines of a page with line breaks, so a test can look for a fragment anywhere on the
// page.
QString pageText(const rep::Document& doc, int page) { return rep::pageLines(doc, page).join(QLatin1Char('\n')); }

TEST(TakeOnRules, EndLineAndCitizenship)
{
    const QString end = takeOnEndLine();
    // 61 stars, then " End of Report " with its two outer spaces, which is 15 characters, then 62
    // stars: 138 in all.
    EXPECT_EQ(end.size(), 61 + 15 + 62);
    EXPECT_TRUE(end.startsWith(QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report *")));
    // The letters are case sensitive: "Y" gives a country, while "y", an unknown letter and an
    // empty value all give "Other".
    const std::pair<const char*, const char*> cases[] = {{"Y", "Zimbabwe"}, {"Z", "Zambia"},   {"S", "South Africa"},
                                                         {"L", "Malawi"},   {"B", "Botswana"}, {"M", "Mozambique"},
                                                         {"", "Other"},     {"y", "Other"},    {"X", "Other"}};
    for (const auto& [letter, name] : cases)
        EXPECT_EQ(takeOnCitizen(QString::fromLatin1(letter)), QString::fromLatin1(name)) << letter;
}

// Seeds three ABC employees at two pay points and one XYZ employee, and collects the printed
// documents in docs. Tests that need a current employee call standOn before they print.
class TakeOnSheets : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    // The viewer writes here through a pointer, so the vector is a member that outlives it;
    // TearDown removes the viewer first.
    std::vector<rep::Document> docs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        rep::setReportViewer(std::make_unique<Capture>(&docs));
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.compheading = QStringLiteral("ABC ABC Holdings");
        c.c2period = 3;
        c.c2paydate = QStringLiteral("31/03/2024");
        c.versioncaption = QStringLiteral("Version 1.0.837");
        c.updatescaption = QStringLiteral("Updates 2");
        c.nssacaption = QStringLiteral("NSSA");
        c.neccaption = QStringLiteral("NEC");
        // In this mode no US$ lines are expected; the second-currency test switches to "B".
        c.periodmode = QStringLiteral("N");
        c.printmode = QStringLiteral("P");
        addPeriod(QStringLiteral("ABC"), 2024, 3, QStringLiteral("31/03/2024"), QStringLiteral("31/03/2024"));
        // Codes are stored padded with leading spaces: pay points to three characters, employee
        // numbers to five, grades to six. The master rows must use the same padding to match,
        // while the sheets show the codes without it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Factory')"));
        exec(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc) values ('ABC', '  WGR1', 'Clerk')"));
        exec(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 3, 'CBZ Bank')"));
        // Bank 7 with branch 20 serves twice: as the local bank of employee 13 and, in the
        // second-currency test, as the US$ bank of employee 12.
        exec(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 7, 'Stanbic')"));
        exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 3, 10, 'Avondale', '0310')"));
        exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 20, 'Borrowdale', '0720')"));
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', 'CIM', 'Cimas')"));
        exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc) values ('ABC', 'CIM', 'A', 'Basic')"));
        addEmployee("   12", "  1", "Moyo", "Tendai", "F", 3, 10);
        addEmployee("   13", "  2", "Banda", "Rudo", "M", 7, 20);
        // Bank and branch 0 have no rows in the bank tables, so the full print also covers an
        // employee without a bank.
        addEmployee("   14", "  1", "Chari", "Farai", "M", 0, 0);
        // Another company's employee with the same pay point code; the name must not turn up in
        // the full print.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('XYZ', '   15', '  1', 'Stranger')"));
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3age, d3start, d3worked) "
                            "values ('ABC', '   12', '01/01/1990', 34, '01/02/2015', 9)"));
        // Dates and personal details exist for employee 12 only, so the other two are printed
        // without such records. The "B" in p6flag1 is the letter that takeOnCitizen turns into
        // Botswana.
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6cell, p6kin, p6visatype, p6flag1, p6etype, p6kids) "
                            "values ('ABC', '   12', '0771234567', 'Rudo Moyo', 'R', 'B', 'P', 2)"));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        CompanyTest::TearDown();
    }
    // Apart from the number, pay point, names, sex, bank and branch, all employees get the same
    // values. A test that has to tell them apart must look for the surname, not for the id or
    // medical aid number.
    void addEmployee(const char* number, const char* ppt, const char* name, const char* first, const char* sex, int bank, int branch)
    {
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1sex, m1grade, m1bank, m1branch, "
                            "m1pmethod, m1acnt, m1idno, m1nssano, m1medaid, m1mscheme, m1medaidno, m1minwage, m1rate, m1salary) "
                            "values ('ABC', ?, ?, ?, ?, ?, '  WGR1', ?, ?, 'T', '4455667788', '63-123456X12', 'N998877', "
                            "'CIM', 'A', 'CIM-55', 'Y', 12.5, 2500)"),
             {QString::fromLatin1(number), QString::fromLatin1(ppt), QString::fromLatin1(name), QString::fromLatin1(first),
              QString::fromLatin1(sex), bank, branch});
    }
    // QVMASTER as the sub-record opener leaves it: filtered to the employee, who is current.
    void standOn(const QString& number)
    {
        Table& m = dm().qvmastertbl;
        // The filter is switched off while its text is replaced, then on again, so the table opens
        // on this one employee.
        m.setFiltered(false);
        m.setFilter(QStringLiteral("m1comp = 'ABC' and m1number = '") + number + QStringLiteral("'"));
        m.setFiltered(true);
        m.ensureOpen();
        // The number has to be in the context before e51locatemaster runs; that call reports
        // through foundflag whether the record was found.
        ctx().m1number = number;
        e51locatemaster();
        ASSERT_EQ(ctx().foundflag, QStringLiteral("Y"));
    }
};

TEST_F(TakeOnSheets, OneEmployeeSheetFromTheStoredRecords)
{
    standOn(QStringLiteral("   12"));
    // These two values stand for the state of the open screen. They are set before the preview and
    // compared after it, because printing must not disturb them.
    ctx().changed = QStringLiteral("Y");
    ctx().m1pmethod = QStringLiteral("T");
    ASSERT_TRUE(previewtakeonsheet());
    ASSERT_EQ(docs.size(), 1u);
    ASSERT_EQ(docs[0].pages.size(), 1u);
    const QString text = pageText(docs[0], 0);
    // The fragments check the formatting as well as the source: 12.5 is printed as "12.50", 2500
    // as "2,500.00", the sex "F" as "Female" and the flag "Y" as "Yes".
    for (const char* expected : {"Employee Masterfile Details", "ABC ABC Holdings", "Version 1.0.837", "Page Number 1",
                                 "Employee Number 12 Moyo", "Surname Moyo", "Use Minimum Wage Yes", "Id Number 63-123456X12",
                                 "First name Tendai", "Rate 12.50", "Salary 2,500.00", "NSSA Number N998877",
                                 "Date of Birth 01/01/1990 Age 34", "Start Date 01/02/2015 9 Yrs", "Sex Female",
                                 "Bank 3 CBZ Bank", "Bank Branch 10 Avondale", "Branch Sort Code 0310",
                                 "Grade WGR1 Clerk", "Pay Point 1 Head Office", "Cell Phone 0771234567",
                                 "Next of Kin Rudo Moyo", "Resident Yes", "Citizenship Botswana", "No of Kids 2",
                                 "Medical Aid Number CIM-55"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // The end line is compared through the same function that the rules test checks character by
    // character.
    EXPECT_TRUE(text.contains(takeOnEndLine()));
    EXPECT_FALSE(text.contains(QStringLiteral("Banda")));
    // The current employee and the screen state are as they were.
    EXPECT_EQ(ctx().m1bank, 3);
    EXPECT_EQ(ctx().m1pmethod, QStringLiteral("T"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    EXPECT_FALSE(takeonforms().qvexmaster) << "the form is freed";
    // currep is a weak reference, so an empty lock() shows that nothing still owns the report.
    EXPECT_FALSE(repvars().currep.lock());
}

TEST_F(TakeOnSheets, SecondCurrencyBankLinesOnlyWithSuchABank)
{
    // This mode brings in the US$ lines, but the ones for the bank also depend on the employee
    // having such a bank: the payment method is shown at once, the branch only after the update
    // below.
    ctx().periodmode = QStringLiteral("B");
    standOn(QStringLiteral("   12"));
    ASSERT_TRUE(previewtakeonsheet());
    QString text = pageText(docs.back(), 0);
    EXPECT_FALSE(text.contains(QStringLiteral("US$ Bank Branch"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("US$ Payment Method")));

    exec(QStringLiteral("update qvmaster set m1nstbank = 7, m1nstbranch = 20, m1nstpmethod = 'T', m1nstacnt = 'USD-1' "
                        "where m1number = '   12'"));
    // The update went straight to the database, past the open table. Closing the table makes
    // ensureOpen in standOn read the row again.
    dm().qvmastertbl.close();
    standOn(QStringLiteral("   12"));
    ASSERT_TRUE(previewtakeonsheet());
    // docs now holds the documents of both previews, so the newest one is taken from the end.
    text = pageText(docs.back(), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("US$ Bank 7 Stanbic"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("US$ Bank Branch 20 Borrowdale")));
    EXPECT_TRUE(text.contains(QStringLiteral("US$ Branch Sort Code 0720")));
    EXPECT_TRUE(text.contains(QStringLiteral("US$ Bank Account No USD-1")));
    // The local-currency lines still show the employee's own bank.
    EXPECT_TRUE(text.contains(QStringLiteral("Bank 3 CBZ Bank")));
    // Printing bank 7 must not leave it behind as the current employee's bank.
    EXPECT_EQ(ctx().m1bank, 3);
}

TEST_F(TakeOnSheets, BlankFormOnLetterPaperWithTheCompanysCaptions)
{
    ctx().nssacaption = QStringLiteral("NSSA");
    // A caption other than the usual one shows that the labels are built from the context: both
    // "Deduct Council" and "Council Number" follow from it.
    ctx().neccaption = QStringLiteral("Council");
    ctx().printmode = QStringLiteral("F");   // the blank form is always previewed
    ASSERT_TRUE(previewblanksheet());
    ASSERT_EQ(docs.size(), 1u);
    // The page is measured in points, 72 to the inch: 612 by 792 is 8.5 by 11 inches.
    EXPECT_DOUBLE_EQ(docs[0].page.width, 612);
    EXPECT_DOUBLE_EQ(docs[0].page.height, 792);
    const QString text = pageText(docs[0], 0);
    for (const char* expected : {"Employee Masterfile Details", "Deduct NSSA", "NSSA Number", "Deduct Council",
                                 "Council Number", "Surname ......................", "Bank Acnt Type", "Disabled",
                                 "Version 1.0.837"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(takeOnEndLine()));
    EXPECT_FALSE(takeonforms().qvblankmaster);
}

TEST_F(TakeOnSheets, EveryEmployeePayPointByPayPoint)
{
    Table& m = dm().qvmastertbl;
    m.setFiltered(false);
    // Filtered by company only, in contrast to standOn, so that all of the company's employees are
    // in the table.
    m.setFilter(QStringLiteral("m1comp = 'ABC'"));
    m.setFiltered(true);
    m.ensureOpen();
    ctx().printmode = QStringLiteral("P");
    ASSERT_TRUE(printalltakeonsheets());
    ASSERT_EQ(docs.size(), 1u);
    const rep::Document& doc = docs[0];
    ASSERT_GE(doc.pages.size(), 2u);
    QString all;
    // Stays -1 until the heading of the second pay point is met; only the first page that shows it
    // is kept.
    int factoryPage = -1;
    for (int p = 0; p < int(doc.pages.size()); ++p) {
        const QString t = pageText(doc, p);
        all += t + QLatin1Char('\n');
        if (t.contains(QStringLiteral("2 Factory")) && factoryPage < 0)
            factoryPage = p;
    }
    EXPECT_TRUE(pageText(doc, 0).startsWith(QStringLiteral("1 Head Office"))) << all.toStdString();
    // Page 0 belongs to Head Office, so 0 would mean that both pay points share a page, and -1
    // that the second was not printed.
    ASSERT_GT(factoryPage, 0) << "the second pay point starts a page of its own";
    EXPECT_TRUE(pageText(doc, factoryPage).startsWith(QStringLiteral("2 Factory")));
    EXPECT_TRUE(pageText(doc, factoryPage).contains(QStringLiteral("Surname Banda")));
    // Head Office: 12 and 14 in number order, before the Factory's 13.
    EXPECT_LT(all.indexOf(QStringLiteral("Surname Moyo")), all.indexOf(QStringLiteral("Surname Chari")));
    EXPECT_LT(all.indexOf(QStringLiteral("Surname Chari")), all.indexOf(QStringLiteral("Surname Banda")));
    EXPECT_FALSE(all.contains(QStringLiteral("Stranger")));
    // This layout words things differently from the single sheet: "Citizen" instead of
    // "Citizenship", the bare letter for the sex, and the names of the society and scheme beside
    // the medical aid number.
    for (const char* expected : {"Citizen Botswana", "Resident Yes", "Bank 3 CBZ Bank", "Bank Branch 20 Borrowdale",
                                 "Medical Aid Number CIM-55 Cimas Basic", "Sex F", "Version 1.0.837"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(expected))) << expected << "\n" << all.toStdString();
    // Three employees but two pay points, so a line printed per employee would give 3.
    EXPECT_EQ(all.count(takeOnEndLine()), 2) << "one end line per pay point";
}

} // namespace
