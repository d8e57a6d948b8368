// The set-up lists: each list's spreadsheet file byte for byte from the company's rows only (the
// cost centre total line and the company pay point left out, a quote in a description doubled),
// the department columns by the company switch, the printed list's rows and count words, and the
// minimum wages printed as the grades list.
#include "reports/masterfile/setuplists.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/previewviewers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using reporttest::Capture;

// Seeds one set of set-up rows per company under identical codes. XYZ's descriptions mostly end in
// " theirs", so a row read from the wrong company is recognisable in the output.
class SetupLists : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ctx().versioncaption = QStringLiteral("Version 9");
        ctx().compheading = QStringLiteral("ABC Traders");
        // With "N" the cost centre list leaves out its department columns; the department test
        // switches this to "Y".
        ctx().p7flag2 = QStringLiteral("N");
        // This company's rows, and another company's with the same codes.
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            const QString mark = c == QLatin1String("ABC") ? QString() : QStringLiteral(" theirs");
            // The two wages differ on purpose: the spreadsheet of the grades shows 100.5, while
            // the printed minimum wages show the new minimum 120.25 and the US$ portion 10.00.
            exec(QStringLiteral("insert into QVGRADE (G1COMP, G1GRADE, G1DESC, G1MINWAGE, G1NEWMIN, G1USDPORTION, G1NECE, G1NECC) "
                                "values (?, 'A1', ?, 100.5, 120.25, 10, 1.5, 2)"),
                 {c, QStringLiteral("Clerk") + mark});
            exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC, C1DEPT) values (?, '001', ?, 'D1')"), {c, QStringLiteral("Office") + mark});
            // A total line stored among the cost centres. The lists have to leave it out, and the
            // printed count stays at 1.
            exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, 'zzzzzz', 'Totals')"), {c});
            exec(QStringLiteral("insert into QVDEPART (D7COMP, D7DEPT, D7DESC) values (?, 'D1', ?)"), {c, QStringLiteral("Admin") + mark});
            exec(QStringLiteral("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values (?, '01', ?)"), {c, QStringLiteral("Cimas") + mark});
            exec(QStringLiteral("insert into QVBNK (B3COMP, B3BANK, B3NAME, B3SENDERID, B3SORTCODE) values (?, 1, ?, 'S1', 'SC1')"),
                 {c, QStringLiteral("CBZ") + mark});
            // This bank has no sender id, sort code or branches. Its bank row therefore shows two
            // empty columns, the branch spreadsheet skips it, and the printed branch list still
            // names and counts it.
            exec(QStringLiteral("insert into QVBNK (B3COMP, B3BANK, B3NAME) values (?, 2, 'Stanbic')"), {c});
            exec(QStringLiteral("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME, B1SORTCODE, B1ACNT, B1SENDID) "
                                "values (?, 1, 10, ?, '6101', '12345', 'SD')"),
                 {c, QStringLiteral("Main") + mark});
            exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '001', ?)"), {c, QStringLiteral("Head Office") + mark});
            // The stored company pay point, which must appear neither in the file nor in the
            // printed count.
            exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '999', 'Company')"), {c});
            exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1SHORT, A1TYPE, A1TDESC, A1REG, A1RDESC, A1CLEAR, A1CDESC, "
                                "A1RATE, A1NSTFLAG, A1BACKPAYCODE) values (?, 4, ?, 'BON', 'T', 'Taxable', 'Y', 'Yes', 'N', 'No', 1.25, 'N', 0)"),
                 {c, QStringLiteral("Bonus \"Xmas\"") + mark});
            exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1TYPE, D1TDESC, D1CLEAR, D1CDESC) "
                                "values (?, 20, ?, 'S', 'Sundry', 'Y', 'Yes')"),
                 {c, QStringLiteral("Union") + mark});
            // A2COST holds the department code D1 here, the same code as the QVDEPART row whose
            // description Admin appears in the sheet.
            exec(QStringLiteral("insert into QVACNT (A2COMP, A2COST, A2AD, A2CODE, A2ACNT, A2DESC) values (?, 'D1', 'T', 0, '4000', ?)"),
                 {c, QStringLiteral("PAYE") + mark});
        }
    }
    void TearDown() override
    {
        // The viewer holds a pointer to a vector local to the test body, which is already gone at
        // this point, so it is removed before anything else is torn down.
        rep::setReportViewer(nullptr);
        CompanyTest::TearDown();
    }
    // The spreadsheet file of a list; its first line (the headings and the time of the run) apart.
    QByteArray sheet(int list, QByteArray* first = nullptr)
    {
        // The print mode "E" sends the list to the file named in outfilepath instead of to a
        // viewer.
        ctx().printmode = QStringLiteral("E");
        vars().outfilepath = dir.filePath(QStringLiteral("list%1.csv").arg(list));
        // EXPECT is used because the ASSERT macros need a function that returns void, and this one
        // returns the bytes.
        EXPECT_TRUE(runSetupList(list)) << list;
        QFile f(vars().outfilepath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // The first line holds the time of the run and cannot be compared byte for byte, so it is
        // cut off at the first line break and handed back separately.
        const qsizetype end = bytes.indexOf("\r\n");
        if (first) *first = bytes.left(end);
        // The 2 skips the carriage return and line feed themselves.
        return bytes.mid(end + 2);
    }
    // The directory and the files in it are removed when the fixture is destroyed, after the test
    // has read them.
    QTemporaryDir dir;
};

TEST_F(SetupLists, EachSpreadsheetByteForByteFromThisCompanysRows)
{
    // rest is the file after its first line. In the data rows "End" follows the last real column,
    // and short lists are padded to six columns: medical aids have 2 values, "End" and 3 empty
    // ones. Allowances need 12 values and "End", so their rows are 13 wide.
    struct Case {
        int list;
        const char* title;
        QByteArray rest;
    } cases[] = {
        {kSetupGrades, "Grade / Category Descriptions",
         "\"Grade\",\"Description\",\"Minimum Wage\",\"Emp NEC \",\"NEC\",\"\"\r\n"
         "\"A1\",\"Clerk\",\"100.5\",\"1.5\",\"2\",\"End\"\r\n"},
        {kSetupCosts, "Cost Centre Descriptions",
         "\"Cost Centre\",\"Description\",\"\",\"\",\"\",\"\"\r\n"
         "\"001\",\"Office\",\"End\",\"\",\"\",\"\"\r\n"},
        {kSetupMedaids, "Medical Aids",
         "\"Medical Aid\",\"Description\",\"\",\"\",\"\",\"\"\r\n"
         "\"01\",\"Cimas\",\"End\",\"\",\"\",\"\"\r\n"},
        {kSetupBanks, "Bank Codes",
         "\"Bank Number\",\"Description\",\"Sender Id\",\"Sort Code\",\"\",\"\"\r\n"
         "\"1\",\"CBZ\",\"S1\",\"SC1\",\"End\",\"\"\r\n"
         "\"2\",\"Stanbic\",\"\",\"\",\"End\",\"\"\r\n"},
        {kSetupPayPoints, "Pay Point Descriptions",
         "\"Pay Point\",\"Description\",\"\",\"\",\"\",\"\"\r\n"
         "\"001\",\"Head Office\",\"End\",\"\",\"\",\"\"\r\n"},
        {kSetupAllowances, "Allowance Codes",
         "\"Allowance Code\",\"Description\",\"Abbrev\",\"Allow Type\",\"AType Descr\",\"Regular\",\"Reg Desc\",\"Clear Flag\","
         "\"Clear Desc\",\"Rate\",\"US$ Flag\",\"Backpay Code\",\"\"\r\n"
         "\"4\",\"Bonus \"\"Xmas\"\"\",\"BON\",\"T\",\"Taxable\",\"Y\",\"Yes\",\"N\",\"No\",\"1.25\",\"N\",\"0\",\"End\"\r\n"},
        {kSetupDeductions, "Deduction Codes",
         "\"Deduction Code\",\"Description\",\"Dedn Type\",\"Type Desc\",\"Clear Flag\",\"Clear Desc\",\"\"\r\n"
         "\"20\",\"Union\",\"S\",\"Sundry\",\"Y\",\"Yes\",\"End\"\r\n"},
        {kSetupDeptAccounts, "Department Accounts",
         "\"Department\",\"Name\",\"Type\",\"Description\",\"Code\",\"Desc\",\"Acnt\",\"\"\r\n"
         "\"D1\",\"Admin\",\"T\",\"PAYE\",\"0\",\"PAYE\",\"4000\",\"End\"\r\n"},
    };
    for (const auto& k : cases) {
        QByteArray first;
        // Converted to std::string so that a mismatch is reported as readable text.
        EXPECT_EQ(sheet(k.list, &first).toStdString(), k.rest.toStdString()) << k.list;
        // The department accounts set their version labels only.
        EXPECT_TRUE(first.startsWith(k.list == kSetupDeptAccounts ? "\"Quorin\",\"Version 9\",\"\"," : "\"Quorin\",\"Version 9\",\"ABC Traders\","))
            << first.toStdString();
        // Only the start of the label is checked, as the rest changes with the moment of the run.
        EXPECT_TRUE(first.contains("\"Run on ")) << first.toStdString();
        EXPECT_TRUE(first.contains(QByteArray("\"") + k.title + "\"")) << first.toStdString();
    }
    // Branches: one row per branch; the bank without branches has none.
    EXPECT_EQ(sheet(kSetupBranches).toStdString(),
              std::string("\"Bank\",\"Name\",\"Branch\",\"Name\",\"Sort Code\",\"Sender Id\",\"Account\",\"\"\r\n"
                          "\"1\",\"CBZ\",\"10\",\"Main\",\"6101\",\"SD\",\"12345\",\"End\"\r\n"));
}

TEST_F(SetupLists, CostCentresShowTheirDepartmentsWhenTheCompanyKeepsThem)
{
    // The switch adds the department code and its description, so "End" moves from the third
    // column to the fifth; the stored total line stays out.
    ctx().p7flag2 = QStringLiteral("Y");
    EXPECT_EQ(sheet(kSetupCosts).toStdString(), std::string("\"Cost Centre\",\"Description\",\"Department\",\"Description\",\"\",\"\"\r\n"
                                                            "\"001\",\"Office\",\"D1\",\"Admin\",\"End\",\"\"\r\n"));
}

TEST_F(SetupLists, PrintedListsCountTheirRecordsAndMinimumWagesPrintTheGrades)
{
    std::vector<rep::Document> docs;
    // The viewer keeps the documents it is sent in docs, so the printed text can be read back
    // without a screen.
    rep::setReportViewer(std::make_unique<Capture>(&docs));
    ctx().printmode = QStringLiteral("P");
    // present and absent are fragments looked for in the text of the first page. The absent ones
    // carry the rules: "100.50" is the old minimum wage, "Admin" the department column that is
    // switched off, and "Printed" the count line that the department accounts do not have.
    struct Case {
        int list;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {kSetupMinimum, {"Grade / Category Descriptions", "Clerk", "120.25", "10.00", "1 Grades Printed", "End of Report"}, {"100.50", "theirs"}},
        {kSetupBranches, {"Bank Branches", "CBZ", "Main", "Stanbic", "2 Banks Printed"}, {"theirs"}},
        {kSetupCosts, {"Cost Centre List", "Office", "1 Cost Centres Printed"}, {"zzzzzz", "Totals", "Admin"}},
        {kSetupPayPoints, {"Head Office", "1 Pay Points Printed"}, {"Company", "999"}},
        {kSetupAllowances, {"Allowance Codes", "1.25", "1 Allowances Printed"}, {"theirs"}},
        {kSetupDeptAccounts, {"Department Accounts", "PAYE", "4000"}, {"Printed"}},
    };
    for (const auto& k : cases) {
        // Emptied for each list, so that a size of 1 proves this run sent exactly one document and
        // docs[0] is that document.
        docs.clear();
        ASSERT_TRUE(runSetupList(k.list)) << k.list;
        ASSERT_EQ(docs.size(), 1u);
        const QString text = rep::pageLines(docs[0], 0).join(QLatin1Char('\n'));
        for (const QString& s : k.present) EXPECT_TRUE(text.contains(s)) << k.list << " " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : k.absent) EXPECT_FALSE(text.contains(s)) << k.list << " " << s.toStdString();
    }
    // The report number is left from the last list run, so this line depends on the department
    // accounts being the last case above.
    EXPECT_EQ(ctx().reportno, kSetupDeptAccounts);
    EXPECT_EQ(departmentTypeText(QStringLiteral("B")), "Company Expense (Dr)");
    // A letter without a description of its own gives "F".
    EXPECT_EQ(departmentTypeText(QStringLiteral("Q")), "F");
}

TEST_F(SetupLists, TitlesOfTheFiles)
{
    // Indexed by list number. The numbers 0 and 11 lie outside the lists and give an empty title;
    // the minimum wages title has no leading space, unlike the others.
    const char* const titles[] = {"", " grade", " cost", " medaid", " bnk", " branch", " ppt", " allows", " dedns", "minwage", " deptacnt", ""};
    for (int list = 0; list <= 11; ++list) EXPECT_EQ(setupListTitle(list), QString::fromLatin1(titles[list])) << list;
}

} // namespace
