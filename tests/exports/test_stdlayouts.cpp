// The standard layouts of company ABC beside XYZ with the same numbers: file names, files byte for
// byte or by their fields, total lines equal to the sums of their columns, and nothing stored written
// by any layout.
#include "input/importtest.h"
#include "exports/quotedline.h"
#include "exports/stdlayouts.h"

#include <QFile>
#include <QLocale>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

using exporttest::line;

// The fields of every line (no cell here holds a quote followed by a comma).
std::vector<QStringList> fieldsOf(const QByteArray& bytes)
{
    // Takes a file apart into cells. The line "  1","a""b" gives the two cells, blank blank 1 and
    // a"b. Empty cells are kept, so the number of cells is the width of the line.
    std::vector<QStringList> out;
    for (QByteArray l : bytes.split('\n')) {
        // The split leaves an empty piece after the last line end, which is not a line of the
        // file.
        if (l.isEmpty()) continue;
        if (l.endsWith('\r')) l.chop(1);
        // The outer quotes are cut off first, then the text is split at quote, comma, quote. A
        // comma inside a cell, as in 1,500.00, therefore does not divide it.
        QStringList cells = QString::fromLatin1(l.mid(1, l.size() - 2)).split(QStringLiteral("\",\""));
        // Doubled quotes are undone only after the split, when they can no longer be confused with
        // the quotes around a cell.
        for (QString& cell : cells) cell.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        out.push_back(cells);
    }
    return out;
}

// A line of `width` fields with the given fields (numbered from 1) filled.
QByteArray lineAt(const std::map<int, QString>& cells, int width)
{
    // Positions count from 1 and those not given become empty cells, so wide lines can be written
    // with just the fields that matter.
    QStringList l;
    for (int i = 1; i <= width; ++i) l << (cells.count(i) ? cells.at(i) : QString());
    return line(l, width);
}

// The cell as it should read, with the apostrophe that makes a spreadsheet take it as text instead
// of a formula. Its quotes are not doubled here, since that belongs to the writing of the line.
const QString kGuardedName = QStringLiteral("'=HYPERLINK(\"x\")");

// The fixture's current employees as the pay-master rows list them.
struct Listed {
    QString number, name;
};
// The order is that of the expected lines. It is text order and not numeric: a blank sorts before
// a digit, so 123 with its leading blanks comes before 00045.
const std::vector<Listed> kListed = {{"    1", "Moyo"}, {"    2", kGuardedName}, {"    3", "Moyo"}, {"  123", "Moyo"}, {"00045", "Moyo"}};

// Sets up two companies, pay points, earnings and loans on top of the import fixture. A test takes
// a default set of options, changes what it needs, and passes it to run, which gives back the
// bytes of the file. These are compared whole or through fieldsOf.
class StdLayouts : public ImportTest {
protected:
    // The tables that a layout run must leave unchanged; snapshot reads each of them.
    const QStringList kWatched{"QVEARN", "QVLESS", "QVMTD", "QVMASTER", "QVMONEY", "QVPMASTER", "QVPAYALLOW", "QVPAYDEDN", "QVPPT", "QVTRAN",
                               "QVLOAN", "QVLNTRAN"};

    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2name = QStringLiteral("Abc Ltd");
        c.c2paydate = QStringLiteral("31/01/2025");
        c.c2taxyear = 2024;
        c.p7flag84 = QStringLiteral("N");
        c.p7flag121 = QStringLiteral("N");
        c.p7flag45 = QStringLiteral("N");
        // Pay days are indexed from period 1. Periods above 12 stay in December: period 3 gives
        // 28/03/2024 and period 15 gives 28/12/2024.
        for (int p = 1; p <= 20; ++p) c.periodpayday[size_t(p)] = QStringLiteral("%1/%2/2024").arg(28).arg(p > 12 ? 12 : p, 2, 10, QLatin1Char('0'));
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head Office')", {comp});
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  2', 'Mine')", {comp});
            exec("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values (?, 21, 'Loan')", {comp});
        }
        // This update has no condition and reaches the masters of both companies, so it must come
        // before the exceptions for single employees below.
        exec("update QVMASTER set M1SALARY = 1500, M1ABSENT = 'N', M1NSTPMETHOD = 'C', M1PMETHOD = 'C'");
        // Employee 2 is the exception in several tests: a name that needs guarding, a US$ bank
        // account of his own, and absent.
        exec("update QVMASTER set M1NAME = '=HYPERLINK(\"x\")', M1NSTPMETHOD = 'B', M1NSTBANK = 3, M1NSTACNT = 'USD1', M1ABSENT = 'Y' "
             "where M1COMP = 'ABC' and M1NUMBER = '    2'");
        // Only the master moves to pay point 2. The pay-master row stays at 1, which gives the
        // duplicate pay point layout its one difference.
        exec("update QVMASTER set M1PPT = '  2' where M1COMP = 'ABC' and M1NUMBER = '    3'");
        // P5ABSENT and P5NSTPMETHOD are N for all, unlike the master of employee 2. A layout that
        // read the wrong one of the two tables would give a different result for him.
        exec("update QVPMASTER set P5NAME = 'Moyo', P5FIRSTNAME = 'T', P5SALARY = 1500, P5PMETHOD = 'B', P5NSTPMETHOD = 'N', P5ABSENT = 'N', "
             "P5OLDNUMBER = 'OLD'");
        exec("update QVPMASTER set P5NAME = '=HYPERLINK(\"x\")' where P5COMP = 'ABC' and P5NUMBER = '    2'");
        exec("insert into QVBNK (B3COMP, B3BANK, B3NAME) values ('ABC', 3, 'Dollar Bank')");
        // Current earnings: -50 in the first row, eleven rows for employee 1.
        earn("    1", 1, 12, -50);
        // From row 2 on, the amount equals the sequence, so an amount in the wrong slot can be
        // recognised. Row 11 is one more than the ten slots of a line.
        for (int s = 2; s <= 11; ++s) earn("    1", s, 5, s);
        // Amount 0.5 with no quantity: the layouts that print the quantity show 0, those that
        // print the amount show 0.50.
        earn("    2", 1, 7, 0.5);
        less("    1", 1, 21, 80);
        // Loans: two of employee 1; transactions of types D and R and one of 0.
        exec("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6DATE, L6AMT, L6REPAY, L6BAL, L6PERIOD, L6TAXYEAR, L6TYPE) "
             "values ('ABC', '    1', '0000001', '01/01/2024', 1000, 100, 900, 1, 2024, 'L')");
        // The second loan has cents, so the totals show their decimals: 1000 + 500.50 = 1500.50
        // lent, 100 + 50 = 150 repaid per period, and 900 + 450.50 = 1350.50 outstanding.
        exec("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6DATE, L6AMT, L6REPAY, L6BAL, L6PERIOD, L6TAXYEAR, L6TYPE) "
             "values ('ABC', '    1', '0000002', '01/02/2024', 500.5, 50, 450.5, 2, 2024, 'L')");
        exec("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5TAXYEAR, L5PERIOD, L5AMT, L5ACTYEAR) "
             "values ('ABC', '    1', '0000001', '28/03/2024', 'D', 2024, 3, 100, 2024)");
        exec("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5TAXYEAR, L5PERIOD, L5AMT, L5ACTYEAR) "
             "values ('ABC', '    1', '0000001', '28/04/2024', 'R', 2024, 4, 40, 2024)");
        // A transaction with amount 0, which must appear in neither of the transaction layouts.
        exec("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5TAXYEAR, L5PERIOD, L5AMT, L5ACTYEAR) "
             "values ('ABC', '    1', '0000001', '28/05/2024', 'D', 2024, 5, 0, 2024)");
        commit();
    }

    // The defaults cover periods 1 to 20, the same range for which SetUp fills the pay days. All
    // layouts write to the same path, which is why run removes the file first.
    qv::StdLayoutOptions options(int layout)
    {
        qv::StdLayoutOptions o;
        o.layout = layout;
        o.year = 2024;
        o.fromPeriod = 1;
        o.toPeriod = 20;
        o.path = dir.filePath(QStringLiteral("out.csv"));
        o.program = QStringLiteral("Quorin Rep 751");
        o.version = QStringLiteral("Version 9");
        o.periodCaption = QStringLiteral("Pay Date 31/01/2025");
        o.runDate = QStringLiteral("01/02/2025");
        o.runTime = QStringLiteral("10:00");
        return o;
    }
    // Runs one layout and returns its bytes. Pass r to look at the notes or the employee count
    // afterwards; without it the result goes to a local that is dropped.
    QByteArray run(const qv::StdLayoutOptions& o, qv::StdLayoutRun* r = nullptr)
    {
        qv::StdLayoutRun local;
        // Without this, a layout that wrote no file would hand back the bytes of the run before
        // it.
        QFile::remove(o.path);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(qv::runStdLayout(o, r ? *r : local)) << o.layout << " " << dialogs->last().toStdString();
        QFile f(o.path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::map<QString, QStringList> snapshot()
    {
        std::map<QString, QStringList> s;
        for (const QString& t : kWatched) s[t] = rows(t);
        return s;
    }
};

TEST_F(StdLayouts, ListsAndFileNames)
{
    ASSERT_EQ(qv::stdLayoutNames().size(), 24u);
    ASSERT_EQ(qv::stdLayoutFewNames().size(), 3u);
    EXPECT_EQ(qv::stdLayoutFewNames()[1].title, QStringLiteral("RTGS Curr PAYE"));
    // Entries of the short list count from 1 while the list itself is indexed from 0, so entry 2
    // is the title at index 1 above, and it stands for layout 18 of the full list.
    EXPECT_EQ(qv::stdLayoutOfShortEntry(2), 18);
    EXPECT_EQ(qv::stdLayoutOfShortEntry(3), 19);
    qv::StdLayoutOptions o = options(1);
    o.inputKind = QLatin1Char('A');
    o.code = 15;
    o.includeAbsent = false;
    // The name is built from the company, the kind of input, the code and the absent choice, and
    // the date loses its slashes and century: 31/01/2025 becomes 310125.
    EXPECT_EQ(qv::stdLayoutFileName(o, "31/01/2025", false, "csv"), QStringLiteral("ABC Current Allowance 15 no Absent 310125.csv"));
    o = options(11);
    o.fromPeriod = 3;
    o.toPeriod = 5;
    EXPECT_EQ(qv::stdLayoutFileName(o, "31/01/2025", false, "csv"), QStringLiteral("ABC Lntran Per 3 to 5 310125.csv"));
    // The period range 3 to 5 is still set from the case before, but the name of layout 2 does not
    // mention it. The pay point goes in without its leading blanks.
    o.layout = 2;
    o.fromPpt = o.toPpt = QStringLiteral("  1");
    EXPECT_EQ(qv::stdLayoutFileName(o, "31/01/2025", true, "xls"), QStringLiteral("ABC Master 310125 Ppt 1.xls"));
}

TEST_F(StdLayouts, NoLayoutWritesAnythingStored)
{
    const auto before = snapshot();
    // The bounds match the 24 names checked above; a new layout must be added to both. Totals and
    // pay point headings are switched on so that their code runs too.
    for (int l = 1; l <= 24; ++l) {
        qv::StdLayoutOptions o = options(l);
        o.totals = o.pptHeader = true;
        run(o);
    }
    EXPECT_EQ(before, snapshot());
}

TEST_F(StdLayouts, MasterFileHas62FieldsWithTheSalaryGrouped)
{
    const auto lines = fieldsOf(run(options(2)));
    ASSERT_EQ(lines.size(), 7u);   // heading, titles, the five current employees (not 77, who left last year)
    // Every line has the full width, the heading included, because short lines are filled up with
    // empty cells.
    for (const QStringList& l : lines) EXPECT_EQ(l.size(), 62);
    EXPECT_EQ(lines[1][6], QStringLiteral("Salary"));
    // The blank at the end of this title is part of the file's format.
    EXPECT_EQ(lines[1][22], QStringLiteral("Acnt "));
    EXPECT_EQ(lines[2][6], QStringLiteral("1,500.00"));
    EXPECT_EQ(lines[3][3], QStringLiteral("'=HYPERLINK(\"x\")"));
}

TEST_F(StdLayouts, CurrentEarningsWriteNegativesAsTheyAreAndNameTheEleventhRow)
{
    qv::StdLayoutOptions o = options(3);
    o.fromEmp = QStringLiteral("    1");
    o.toEmp = QStringLiteral("    2");
    qv::StdLayoutRun r;
    const QByteArray bytes = run(o, &r);
    QStringList titles{"Pay Point", "Number", "Name", "Salary"};
    // Four fixed columns and ten slots of four make 4 + 10 x 4 = 44 fields, the width passed to
    // line below.
    for (int n = 1; n <= 10; ++n) titles << "Code" << "Desc" << QStringLiteral("Amt%1").arg(n) << QStringLiteral("Qty%1").arg(n);
    QStringList one{"  1", "    1", "Moyo", "1500", "12", "Code 12", "-50.00", "0.00"};
    // Slots 2 to 10 carry amounts 2.00 to 10.00 in the order of their sequence. The row with
    // sequence 11 finds no slot and comes back as a note.
    for (int s = 2; s <= 10; ++s) one << QString::number(s ? 5 : 0) << "Code 5" << QStringLiteral("%1.00").arg(s) << "0.00";
    QStringList two{"  1", "    2", "'=HYPERLINK(\"x\")", "1500", "7", "Code 7", "0.50", "0.00"};
    // Unused slots are not left blank: the code is 0 and both figures are 0.00, with only the
    // description empty.
    for (int s = 2; s <= 10; ++s) two << "0" << "" << "0.00" << "0.00";
    EXPECT_EQ(bytes, line({"Toskane", "Version 9", "Abc Ltd", "", "Pay Date", "31/01/2025", "Run on", "01/02/2025", "at", "10:00",
                           "Current Earnings by Employee"},
                          44)
                         + line(titles, 44) + line(one, 44) + line(two, 44));
    // Employee 2 has a single row, so the one note must belong to employee 1.
    ASSERT_EQ(r.notes.size(), 1);
    EXPECT_EQ(r.notes[0], QStringLiteral("Employee 1: earnings code 5 amount 11.00 has no place among the ten slots and is not in the file"));
}

// Converted, a period without an exchange rate is printed as stored and named in a note; a period
// with one is converted at it.
TEST_F(StdLayouts, MonthByMonthPeriodWithoutARateNamedAndPrintedAsStored)
{
    // Start of Pay starts no period without a cross rate, so no run leaves a history row of a period
    // that has none: the rows are written by hand, and the rate of period 12 taken out of the context.
    for (int p : {1, 12})
        exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYE, T1NSSAE, T1GROSS) values ('ABC', '    1', 2024, ?, ?, ?, ?)",
             {p, 10.0 * p, 1.0 * p, 100.0 * p});
    commit();
    qv::Context& c = qv::ctx();
    // A rate of 0 counts as no rate. After this only period 1 can be converted.
    c.periodrate.fill(0);
    c.periodrate[1] = 4;
    // Layouts 6, 7 and 8 have the same columns but print PAYE, NSSA and gross. The three amounts
    // differ by factors of ten, so a mix-up of fields would show.
    for (int l : {6, 7, 8}) {
        qv::StdLayoutOptions o = options(l);
        o.convertUsd = true;
        qv::StdLayoutRun r;
        const auto lines = fieldsOf(run(o, &r));
        const double unit = l == 6 ? 10 : l == 7 ? 1 : 100;
        ASSERT_EQ(lines.size(), 4u) << l;
        // Month columns begin at index 4, so period 1 is at 4 and period 12 at 15. For layout 6
        // the 10 of period 1 is divided by the rate 4 and gives 2.50, while period 12 keeps its
        // 120.00.
        EXPECT_EQ(lines[2][4], QString::number(unit / 4, 'f', 2)) << l;
        EXPECT_EQ(lines[2][15], QString::number(12 * unit, 'f', 2)) << l;
        // Periods 2 to 11 have no rate either, but they have no amounts, so they are not named.
        ASSERT_EQ(r.notes.size(), 1) << l;
        EXPECT_EQ(r.notes[0], QStringLiteral("Period 12 has no exchange rate: its amounts are printed as stored"));
    }
}

TEST_F(StdLayouts, LoansWithAndWithoutTotalsAndTransactionsOfTypeR)
{
    qv::StdLayoutOptions o = options(10);
    auto lines = fieldsOf(run(o));
    // Heading, titles and the two loans.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back()[5], QStringLiteral("0000002"));
    o.totals = o.pptHeader = true;
    lines = fieldsOf(run(o));
    // Four lines more than before: the pay point line ahead of the loans, then the pay point
    // totals, the company totals and the count of loans.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2][0], QStringLiteral("  1"));
    EXPECT_EQ(lines[2][2], QStringLiteral("Head Office"));
    EXPECT_EQ(lines[5][3], QStringLiteral("Pay Point Totals"));
    EXPECT_EQ(lines[5][9], QStringLiteral("1500.50"));
    EXPECT_EQ(lines[5][11], QStringLiteral("1350.50"));
    EXPECT_EQ(lines[6][3], QStringLiteral("Company Totals"));
    EXPECT_EQ(lines[6][10], QStringLiteral("150.00"));
    EXPECT_EQ(lines[7][0], QStringLiteral("2"));
    EXPECT_EQ(lines[7][2], QStringLiteral("Loans Printed"));
    // Type R is a deduction of layout 11 and no journal of layout 15; an amount of 0 is in neither.
    qv::StdLayoutOptions t = options(11);
    t.totals = true;
    lines = fieldsOf(run(t));
    // Heading, titles, the D and the R transaction, the totals and the count of loans.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0][7], QStringLiteral("Loan Deductions"));
    EXPECT_EQ(lines[3][7], QStringLiteral("R"));
    // 100 of type D and 40 of type R.
    EXPECT_EQ(lines[4][6], QStringLiteral("140.00"));
    t.layout = 15;
    lines = fieldsOf(run(t));
    // One line fewer than for layout 11, since the R transaction is missing and the total falls to
    // 100.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0][7], QStringLiteral("Loan Journals"));
    EXPECT_EQ(lines[3][6], QStringLiteral("100.00"));
}

TEST_F(StdLayouts, TemplatesDuplicatesAndBanks)
{
    // Form A: old numbers in column 3.
    auto lines = fieldsOf(run(options(13)));
    EXPECT_EQ(lines[0], (QStringList{"Pay Point", "Number", "", "Old Numbers", "Name", "FirstName"}));
    // The value stands in column 3 under an empty title, and the caption in column 4 above an
    // empty cell. The two do not share a column.
    EXPECT_EQ(lines[1], (QStringList{"  1", "    1", "OLD", "", "Moyo", "T"}));
    // Form B, layout 1 with allowance 7 (a rate above 0: its quantity) and with deduction 21 (its
    // amount): the employees who have the code, with its value.
    qv::StdLayoutOptions o = options(1);
    o.inputKind = QLatin1Char('A');
    o.code = 7;
    lines = fieldsOf(run(o));
    // Besides the titles there is one line, because employee 2 alone has allowance 7. Employees
    // without the code are not listed with a zero.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][6], QStringLiteral("Company Code ABC"));
    EXPECT_EQ(lines[1], (QStringList{"  1", "    2", "0", "'=HYPERLINK(\"x\")", "T", "", "", ""}));
    qv::StdLayoutOptions d = options(1);
    d.inputKind = QLatin1Char('D');
    d.code = 21;
    lines = fieldsOf(run(d));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], (QStringList{"  1", "    1", "80", "Moyo", "T", "", "", ""}));
    // With the input file switch on, the heading line of the pass is the first line of the one file.
    qv::ctx().p7flag121 = QStringLiteral("Y");
    lines = fieldsOf(run(o));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (QStringList{"Pay Point", "Number", "Blank", "Name", "ABC Abc Ltd", "", "", ""}));
    EXPECT_EQ(lines[1][2], QStringLiteral("Blank"));
    // The flag lives in the context and not in the options, so it would change the later runs of
    // this test if it stayed on.
    qv::ctx().p7flag121 = QStringLiteral("N");
    // Absent staff left out by the master's flag.
    o.includeAbsent = false;
    lines = fieldsOf(run(o));
    // Employee 2 is the only one with allowance 7 and his master says absent, so just the titles
    // remain. His pay-master row says N, which shows that it is not the one consulted.
    EXPECT_EQ(lines.size(), 1u);
    // Medical aid templates: 0.00 in the three amount columns.
    lines = fieldsOf(run(options(24)));
    EXPECT_EQ(lines[1].mid(2, 3), (QStringList{"0.00", "0.00", "0.00"}));
    // Duplicate pay points: employee 3's pay-master row is at pay point 1, his master at 2.
    lines = fieldsOf(run(options(17)));
    // (The engine drops a field's trailing blanks: the single blanks come out empty.)
    EXPECT_EQ(lines[2], (QStringList{"", "", "", "", "", "", "", ""}));
    // Columns 1 and 6 set the two pay points side by side: 1 from the pay-master row, 2 from the
    // master.
    EXPECT_EQ(lines[4], (QStringList{"  1", "Head Office", "    3", "Moyo", "T", "  2", "Yes", ""}));
    // The count covers all employees examined, not just the one line printed.
    EXPECT_EQ(lines.back()[1], QStringLiteral("5"));
    // US$ accounts: employee 2 by his own US$ method.
    lines = fieldsOf(run(options(22)));
    // Heading, titles and employee 2, the only master whose US$ method is B.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][3], QStringLiteral("Pay Date 31/01/2025"));
    EXPECT_EQ(lines[2].mid(2, 7), (QStringList{"    2", "'=HYPERLINK(\"x\")", "3", "Dollar Bank", "0.00", "", "USD1"}));
    lines = fieldsOf(run(options(5)));
    EXPECT_EQ(lines.size(), 7u);   // every current pay-master row is paid by bank
}

TEST_F(StdLayouts, GratuityTotalsAreTheSumsOfTheirColumns)
{
    // Two agricultural workers of ten and twelve years' service, one at each pay point.
    exec("update QVMASTER set M1NEC = 'AGR' where M1COMP = 'ABC' and M1NUMBER in ('    1', '    3')");
    // The start date and the years worked are stored separately, so they are set together to agree
    // with each other.
    exec("update QVDATES set D3START = '01/01/2014', D3WORKED = 10 where D3COMP = 'ABC' and D3NUMBER = '    1'");
    exec("update QVDATES set D3START = '01/01/2012', D3WORKED = 12 where D3COMP = 'ABC' and D3NUMBER = '    3'");
    // The pay-master row moves as well, so that employee 3 falls into a group of his own and the
    // file has two pay point totals to add up.
    exec("update QVPMASTER set P5PPT = '  2' where P5COMP = 'ABC' and P5NUMBER = '    3'");
    commit();
    const auto before = snapshot();
    qv::StdLayoutRun r;
    const auto lines = fieldsOf(run(options(9), &r));
    EXPECT_EQ(before, snapshot());
    // Stops here if either worker was left out, because the line numbers used below depend on both
    // being printed.
    ASSERT_EQ(r.employees, 2) << dialogs->texts().join('\n').toStdString();
    // Heading, titles; per pay point its line, the employee and its totals; the company totals.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0][7], QStringLiteral("Gratuity Report"));
    EXPECT_EQ(lines[2], (QStringList{"  1", "Head Office", "", "", "", "", "", ""}));
    EXPECT_EQ(lines[3][2], QStringLiteral("    1"));
    EXPECT_EQ(lines[3][4], QStringLiteral("01/01/2014"));
    // Employee lines print amounts without grouping, while the total lines group them, as in
    // 3,000.00.
    EXPECT_EQ(lines[3][6], QStringLiteral("1500.00"));
    // Without this check the comparisons of the totals would also hold if the gratuities were all
    // zero.
    EXPECT_GT(lines[3][7].toDouble(), 0);
    EXPECT_EQ(lines[4][0], QStringLiteral("Pay Point Totals"));
    EXPECT_EQ(lines[4][1], QStringLiteral("1"));
    EXPECT_EQ(QString(lines[4][7]).remove(',').toDouble(), lines[3][7].toDouble());
    EXPECT_EQ(lines[6][2], QStringLiteral("    3"));
    const QStringList& co = lines[8];
    EXPECT_EQ(co[0], QStringLiteral("Company Totals"));
    EXPECT_EQ(co[1], QStringLiteral("2"));
    EXPECT_EQ(co[6], QStringLiteral("3,000.00"));
    // Adds the amounts as printed, so the company total must agree with what a reader gets from
    // the two employee lines.
    EXPECT_DOUBLE_EQ(QString(co[7]).remove(',').toDouble(), lines[3][7].toDouble() + lines[6][7].toDouble());

    // The whole file byte for byte, the gratuities (worked out by the pay rules) taken as read.
    const double g1 = lines[3][7].toDouble(), g3 = lines[6][7].toDouble();
    // Formats in the English locale whatever the machine's own settings are: 1500 becomes
    // 1,500.00.
    auto grouped = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };
    const QByteArray expected =
        line({"Toskane", "Version 9", "Abc Ltd", "Pay Date", "31/01/2025", "Run on", "01/02/2025 10:00", "Gratuity Report"}, 8)
        + lineAt({{1, "Pay Point"}, {2, "Number"}, {3, "Name"}, {5, "StartDate"}, {6, "Yrs Worked"}, {7, "Salary"}, {8, "Gratuity"}}, 8)
        + line({"  1", "Head Office"}, 8)
        + line({"  1", "Head Office", "    1", "Moyo", "01/01/2014", "10", "1500.00", QString::number(g1, 'f', 2)}, 8)
        + lineAt({{1, "Pay Point Totals"}, {2, "1"}, {3, "Employees Printed"}, {7, "1,500.00"}, {8, grouped(g1)}}, 8)
        + line({"  2", "Mine"}, 8)
        + line({"  2", "Mine", "    3", "Moyo", "01/01/2012", "12", "1500.00", QString::number(g3, 'f', 2)}, 8)
        + lineAt({{1, "Pay Point Totals"}, {2, "1"}, {3, "Employees Printed"}, {7, "1,500.00"}, {8, grouped(g3)}}, 8)
        + lineAt({{1, "Company Totals"}, {2, "2"}, {3, "Employees Printed"}, {7, "3,000.00"}, {8, grouped(g1 + g3)}}, 8);
    // Runs the layout a second time, so the file must also come out the same when nothing has
    // changed.
    EXPECT_EQ(run(options(9)), expected);
}

TEST_F(StdLayouts, LoansAndDuplicatesByteForByte)
{
    qv::StdLayoutOptions o = options(10);
    o.totals = o.pptHeader = true;
    // Only employee 1 has loans; the range keeps to him and both total lines show the same sums.
    o.fromEmp = o.toEmp = QStringLiteral("    1");
    // In this layout the period and the tax year are printed with two decimals, as 1.00 and
    // 2024.00, unlike the transaction layouts, which print 3 and 2024. The pay point totals count
    // loans, the company totals count employees, and a last line counts the loans again.
    const QByteArray loans =
        line({"", "Toskane", "Version", "Abc Ltd", "Pay Date", "31/01/2025", "Run on", "01/02/2025 10:00", "Loans"}, 16)
        + line({"Pay Point", "", "Desc", "Man No", "Name", "Loan Number", "Loan Date", "Loan Code", "Refer", "Loan Amt", "Dedn", "Balance", "Period",
                "Comment", "Tax Year", "Type"},
               16)
        + line({"  1", "", "Head Office"}, 16)
        + line({"  1", "", "Head Office", "    1", "Moyo", "0000001", "01/01/2024", "", "", "1000.00", "100.00", "900.00", "1.00", "", "2024.00", "L"}, 16)
        + line({"  1", "", "Head Office", "    1", "Moyo", "0000002", "01/02/2024", "", "", "500.50", "50.00", "450.50", "2.00", "", "2024.00", "L"}, 16)
        + line({"2", "", "Loans Printed", "Pay Point Totals", "", "", "", "", "", "1500.50", "150.00", "1350.50"}, 16)
        + line({"1", "", "Employees Printed", "Company Totals", "", "", "", "", "", "1500.50", "150.00", "1350.50"}, 16)
        + line({"2", "", "Loans Printed"}, 16);
    EXPECT_EQ(run(o), loans);

    o = options(17);
    o.fromEmp = QStringLiteral("    1");
    o.toEmp = QStringLiteral("    3");
    // Two empty lines follow the titles. Employees 1 and 2 have the same pay point in both places
    // and print no line, yet the count at the end is 3.
    const QByteArray dup = line({"Toskane", "Version 9", "Abc Ltd", "Pay Date", "31/01/2025", "Run on", "01/02/2025 10:00", "Duplicate Pay Points"}, 8)
                           + line({"Pay Point", "Desc", "Number", "Name", "First", "Master", "Diff"}, 8) + line({}, 8) + line({}, 8)
                           + line({"  1", "Head Office", "    3", "Moyo", "T", "  2", "Yes"}, 8)
                           + line({"Company Totals", "3", "Employees Printed"}, 8);
    EXPECT_EQ(run(o), dup);
}

TEST_F(StdLayouts, MasterFileAndBanksByteForByte)
{
    // The heading leaves gaps, fields 2, 5, 6, 10 and 14, so it is written by position.
    QByteArray master = lineAt({{1, "Toskane"}, {3, "Version"}, {4, "Abc Ltd"}, {7, "Pay Date"}, {8, "31/01/2025"}, {9, "Employee Masterfile Details"},
                                {11, "Run on"}, {12, "01/02/2025"}, {13, "at"}, {15, "10:00"}},
                               62)
                        + line({"Pay Point", "Desc", "Number", "Surname", "First name", "Min Wage", "Salary", "Days", "Sex", "Medical Aid Number",
                                "Id Number", "Job Title", "Cost Centre", "Grade", "Initials", "NSSA Number", "NEC Number", "Pension Number",
                                "Cell Phone", "Pay Method", "Bank", "Branch", "Acnt ", "Phone ", "Passport No", "Licence No", "Lic Date",
                                "Exp Date", "Date of Birth", "Start Date", "End Date", "Serv Date", "Age", "Yrs Worked", "EType",
                                "Pension Date", "MStatus", "Spouse's Name", "Kids", "Addr1", "Addr2", "Addr3", "Addr4", "PCode", "Kin",
                                "Comment", "Acnt Type", "Tax Ind", "Tax Amt", "Other Job", "Ded NSSA", "Ded Pens", "Ded NEC", "Ded Union",
                                "Blind", "Disabled", "Absent", "NEC", "Pay M/Aid", "M/Aid", "Scheme", "Self"},
                               62);
    for (const Listed& e : kListed) {
        // The master layout takes the pay point from the master. The bank list further down takes
        // it from the pay-master row and shows the same man at pay point 1.
        const bool mine = e.number == QLatin1String("    3");   // his master record is at pay point 2
        // Fields that are not named here must be empty. Field 57 is the absent flag, which is Y
        // for employee 2 alone.
        master += lineAt({{1, mine ? "  2" : "  1"}, {2, mine ? "Mine" : "Head Office"}, {3, e.number}, {4, e.name}, {6, "N"}, {7, "1,500.00"},
                          {8, "26"}, {20, "C"}, {29, "01/01/1980"}, {49, "0"}, {57, e.number == QLatin1String("    2") ? "Y" : "N"}},
                         62);
    }
    EXPECT_EQ(run(options(2)), master);

    // Layouts 5 and 22 share these titles and differ in their heading and in the employees they
    // select.
    const QByteArray bankTitles = line({"Pay Point", "Pay Point", "Number", "Name", "Bank", "Name", "Branch", "Name", "Acnt", "Bank Sort Code",
                                        "Cost", "Desc"},
                                       12);
    QByteArray banks = line({"Toskane", "Version 9", "Abc Ltd", "Pay Date", "31/01/2025", "Run on", "01/02/2025", "at", "10:00"}, 12) + bankTitles;
    for (const Listed& e : kListed) banks += line({"  1", "Head Office", e.number, e.name, "", "", "0.00", "", "OLD"}, 12);
    EXPECT_EQ(run(options(5)), banks);
    // The heading of layout 22 holds the period caption in one field and the pay date again in the
    // next, where layout 5 has the words and the date apart.
    EXPECT_EQ(run(options(22)),
              line({"Toskane", "Version 9", "Abc Ltd", "Pay Date 31/01/2025", "31/01/2025", "Run on", "01/02/2025", "at", "10:00"}, 12) + bankTitles
                  + line({"  1", "Head Office", "    2", kGuardedName, "3", "Dollar Bank", "0.00", "", "USD1"}, 12));
}

TEST_F(StdLayouts, LoanTransactionsAndTemplatesByteForByte)
{
    const QByteArray loanTitles = line({"Pay Point", "Desc", "Man No", "Name", "Loan Number", "Loan Date", "Loan Amt", "Type", "Refer", "Period",
                                        "Tax Year", "Tran Type", "Comment", "Loan Number"},
                                       14);
    // Layouts 11 and 15 share this heading apart from the title in the last field. The blank after
    // the first word belongs to the file.
    auto heading = [](const QString& title) {
        return line({"Toskane ", "Version 9", "Abc Ltd", "Pay Date", "31/01/2025", "Run on", "01/02/2025 10:00", title}, 14);
    };
    // The loan number appears twice, in columns 5 and 14, as the titles have it.
    const QByteArray d = line({"  1", "Head Office", "    1", "Moyo", "0000001", "28/03/2024", "100.00", "D", "", "3", "2024", "", "", "0000001"}, 14);
    const QByteArray r = line({"  1", "Head Office", "    1", "Moyo", "0000001", "28/04/2024", "40.00", "R", "", "4", "2024", "", "", "0000001"}, 14);
    qv::StdLayoutOptions o = options(11);
    // Without totals the file ends at the last transaction. The one of 28/05/2024 is missing
    // because its amount is 0.
    EXPECT_EQ(run(o), heading("Loan Deductions") + loanTitles + d + r);
    o.totals = true;
    // Both transactions belong to loan 0000001, so the last line counts 1 loan and not 2
    // transactions.
    EXPECT_EQ(run(o), heading("Loan Deductions") + loanTitles + d + r + line({"1", "Employees Printed", "Company Totals", "", "", "", "140.00"}, 14)
                          + line({"1", "Loans Printed"}, 14));
    o.layout = 15;   // no repayment (type R) among the journals
    EXPECT_EQ(run(o), heading("Loan Journals") + loanTitles + d + line({"1", "Employees Printed", "Company Totals", "", "", "", "100.00"}, 14)
                          + line({"1", "Loans Printed"}, 14));

    // Form A: the layout's column 3 and its caption in column 4.
    struct FormA {
        int layout;
        const char* caption;
        // A function and not a fixed text, because the absent flag of layout 12 depends on the
        // employee.
        std::function<QString(const Listed&)> value;
    };
    // The six layouts have the same shape and differ only in the caption and in the value of
    // column 3, so one loop can check them all. To cover another layout of this form, add a row.
    const std::vector<FormA> forms = {
        {12, "Absent", [](const Listed& e) { return e.number == QLatin1String("    2") ? QStringLiteral("Y") : QStringLiteral("N"); }},
        {13, "Old Numbers", [](const Listed&) { return QStringLiteral("OLD"); }},
        {14, "Other Job", [](const Listed&) { return QString(); }},
        {16, "Pension Number", [](const Listed&) { return QString(); }},
        {18, "Curr ZWG PAYE", [](const Listed&) { return QStringLiteral("0.00"); }},
        {19, "Curr US$ PAYE", [](const Listed&) { return QStringLiteral("0.00"); }},
    };
    for (const FormA& f : forms) {
        QByteArray expected = line({"Pay Point", "Number", "", QString::fromLatin1(f.caption), "Name", "FirstName"}, 6);
        // The value goes under the empty title, and the column of the caption stays empty.
        for (const Listed& e : kListed) expected += line({"  1", e.number, f.value(e), "", e.name, "T"}, 6);
        EXPECT_EQ(run(options(f.layout)), expected) << f.layout;
    }
    // Form B: blank, with allowance 7 (its quantity) and deduction 21 (its amount).
    const QByteArray formB = line({"Pay Point", "Number", "Blank", "Name", "FirstName", "Includes Absent Staff", "Company Code ABC", "Abc Ltd"}, 8);
    QByteArray blank = formB;
    // With no code chosen, all the current employees are listed and column 3 is left blank for
    // filling in.
    for (const Listed& e : kListed) blank += line({"  1", e.number, "", e.name, "T"}, 8);
    EXPECT_EQ(run(options(21)), blank);
    // The options are built afresh, so nothing remains of the loan layouts run earlier with the
    // same variable.
    o = options(1);
    o.inputKind = QLatin1Char('A');
    o.code = 7;
    EXPECT_EQ(run(o), formB + line({"  1", "    2", "0", kGuardedName, "T"}, 8));
    o.inputKind = QLatin1Char('D');
    o.code = 21;
    EXPECT_EQ(run(o), formB + line({"  1", "    1", "80", "Moyo", "T"}, 8));
    // Medical aid: 0.00 in the three amount columns.
    QByteArray medaid = line({"Number", "Name", "Employee", "Dependents", "Company", "Name", "FirstName", "Medical Aid Number"}, 8);
    // The lines start with the number and have no pay point, and the name is printed twice, in
    // columns 2 and 6.
    for (const Listed& e : kListed) medaid += line({e.number, e.name, "0.00", "0.00", "0.00", e.name, "T"}, 8);
    EXPECT_EQ(run(options(24)), medaid);
}

} // namespace
