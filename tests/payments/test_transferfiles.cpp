// The transfer files of the banks and mobile-money services: the run filter for every option mix,
// files compared byte for byte with lines written out by hand, the currency of a run, each line
// carrying its own employee's data, and runs that refuse or fail leaving the old file and the
// tables as they were.
#include "codes/coderows.h"

#include "common/filewithrun.h"
#include "payments/cobank.h"
#include "payments/transferdisc.h"
#include "payments/transferfiles.h"

#include "db/filter.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using codetest::CodeTest;

// The tests write real files into a temporary folder from rows of the test database. The rows are
// chosen so that each kind can be told by its account: 12345678901 and 123456789012 are employees
// paid in ZWG, 555 is a payee row, 777 is the US$ row and 888 belongs to another company.
class TransferFiles : public CodeTest {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        CodeTest::SetUp();
        qv::Context& c = qv::ctx();
        c.p7flag83 = "B";
        c.p7minbank = 0;
        c.p7flag122 = "E";
        c.p7flag60 = "N";
        // The comma is there on purpose: the comma-separated files must show it as a blank, which
        // with the blank already there gives "Acme  Ltd", while the fixed-width disc keeps the
        // name as it is.
        c.c2name = "Acme, Ltd";
        c.c2paydate = "25/01/2025";
        c.c2sw = "S";
        c.c2phone = "0242700100";
        c.c2addr1 = "1 Main Road";
        c.c2addr2 = "";
        c.c2addr3 = "";
        insertRow("QVBNK", {{"B3COMP", "ABC"}, {"B3BANK", 1}, {"B3NAME", "CBZ Bank"}, {"B3BIC", "COBZZWHA"}, {"B3BANKNO", "06"},
                            {"B3RECID", "CBZ01"}});
        insertRow("QVBNK", {{"B3COMP", "ABC"}, {"B3BANK", 2}, {"B3NAME", "CABS"}, {"B3BIC", "CABSZWHA"}, {"B3BANKNO", "07"},
                            {"B3RECID", "CAB01"}});
        insertRow("QVBRANCH", {{"B1COMP", "ABC"}, {"B1BANK", 1}, {"B1BRANCH", 1}, {"B1SORTCODE", "18101"}, {"B1BRANCHNO", "101"}});
        insertRow("QVBRANCH", {{"B1COMP", "ABC"}, {"B1BANK", 2}, {"B1BRANCH", 1}, {"B1SORTCODE", "24000"}, {"B1BRANCHNO", "240"}});
        // Set 1 is flagged "N" and pays from 1111222233, set 2 is flagged "Y" and pays from
        // 9999888877. The currency tests rest on this pairing, and the account in a line tells
        // which set was used.
        insertRow("QVCOBANK", {{"B4COMP", "ABC"}, {"B4NAME", "CBZ Head"}, {"B4PREACNT", "263"}, {"B4QEMAIL", "pay@acme.co.zw"},
                               {"B4BANK", 1}, {"B4BRANCH", 1}, {"B4ACNT", "1111222233"}, {"B4CURR1", "N"},
                               {"B4BBANK", 2}, {"B4BBRANCH", 1}, {"B4BACNT", "9999888877"}, {"B4CURR2", "Y"}});
        // These two stored choices start at values that a run can change, so a test can see
        // whether a run kept its choice or left the table alone.
        insertRow("QVQUEST", {{"Q1COMP", "ABC"}, {"Q1SEQ", "0"}, {"Q1FLAG45", "E"}, {"Q1FLAG102", "N"}});
        employee("    1", "Tendai", "Moyo", "4 Fife Ave", "tendai@mail.co.zw", "0771111111");
        // The name holds a letter outside ASCII, which the expected files carry as the single byte
        // EB, so a file written as UTF-8 would fail the byte comparison.
        employee("    2", "Zo\u00eb", "Dube", "9 Lobengula St", "zoe@mail.co.zw", "0772222222");
        row("    1", 1, "12345678901", 1234.5, "B", "N", "Tendai", "Moyo", "63-111111A07", "  1", "18101", "0018101");
        // This account has 12 digits against the 11 of employee 1. Some layouts put an apostrophe
        // before it and not before the shorter one, so both sides of that limit are covered.
        row("    2", 2, "123456789012", 500, "B", "N", "Zo\u00eb", "Dube", "", "  2", "24000", "0024000");
        row("99999", 1, "555", 100, "B", "N", "Payee", "Only", "", "  1", "18101", "0018101");
        row("    3", 1, "777", 300, "B", "Y", "Ruth", "Banda", "", "  1", "18101", "0018101");
        // Another company's row that no run of ABC may ever read.
        row("    4", 1, "888", 50, "B", "N", "Other", "Firm", "", "  1", "18101", "0018101", "XYZ");
    }

    // An employee needs a row in both tables, the address, e-mail and cell being read from the
    // personal one. The last argument links a payee to the employee he belongs to.
    void employee(const QString& no, const QString& first, const QString& surname, const QString& addr, const QString& email,
                  const QString& cell, const QString& masterman = QString())
    {
        insertRow("QVMASTER", {{"M1COMP", "ABC"}, {"M1NUMBER", no}, {"M1FIRST", first}, {"M1NAME", surname},
                               {"M1MASTERMAN", masterman}});
        insertRow("QVPERSONAL", {{"P6COMP", "ABC"}, {"P6NUMBER", no}, {"P6ADDR1", addr}, {"P6LONGEMAIL", email}, {"P6CELL", cell}});
    }

    // The row's number and its employee number are the same unless empno is given, which is how a
    // payee's row filed under another employee is made. Without a first name the full name is the
    // surname alone, with no leading blank.
    void row(const QString& no, int bank, const QString& acnt, double net, const QString& pmethod, const QString& nst,
             const QString& first, const QString& surname, const QString& id, const QString& ppt, const QString& sort,
             const QString& longsort, const QString& comp = "ABC", const QString& empno = QString(), const QString& cell = QString())
    {
        insertRow("QVBTRANSFER", {{"B7COMP", comp}, {"B7NUMBER", no}, {"B7BANK", bank}, {"B7BRANCH", 1}, {"B7ACNT", acnt},
                                  {"B7NET", net}, {"B7PMETHOD", pmethod}, {"B7NST", nst}, {"B7FIELD1", id}, {"B7FIELD2", first},
                                  {"B7FIELD3", surname}, {"B7FULLNAME", first.isEmpty() ? surname : first + " " + surname},
                                  {"B7PPT", ppt}, {"B7COST", "ADMIN"}, {"B7EARLY", "N"},
                                  {"B7EMPNO", empno.isEmpty() ? no : empno}, {"B7SORTCODE", sort}, {"B7LONGSORTCODE", longsort},
                                  {"B7CELL", cell}, {"B7SEX", "M"}});
    }

    // This gives a run that pays both ZWG employees from the default paying set. What is not set
    // here keeps the default of TransferRun, so a test states only what it changes.
    qv::TransferRun run(const QString& letter, const QString& pmethod = "B")
    {
        qv::TransferRun r;
        r.letter = letter;
        r.pmethod = pmethod;
        r.fromppt = "  1";
        r.toppt = "999";
        r.reference = "January Salary";
        r.path = dir.filePath("out.csv");
        return r;
    }

    QByteArray fileBytes(const QString& name = "out.csv")
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return "<none>";
        return f.readAll();
    }

    // Every line, the last one too, ends in carriage return and line feed, so a missing final line
    // end also fails the comparison.
    static QByteArray lines(std::initializer_list<const char*> ls)
    {
        QByteArray out;
        for (const char* l : ls) out += QByteArray(l) + "\r\n";
        return out;
    }

    QString quest(const char* col)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(QString("select %1 from qvquest where q1comp = 'ABC'").arg(col));
        return q.next() ? q.value(0).toString().trimmed() : "<none>";
    }
};

TEST_F(TransferFiles, FilterParsesForEveryOptionMixAndReadsThisCompanyOnly)
{
    qv::Context& c = qv::ctx();
    const qv::TableMeta& meta = qv::dm().ibquorin.meta("QVBTRANSFER");
    int mixes = 0;
    for (const char* f83 : {"A", "B"})
        for (double minbank : {0.0, 50.0})
            for (const char* early : {"A", "E", "N"})
                for (bool cost : {false, true})
                    for (bool onebank : {false, true})
                        for (const char* mode : {"N", "A", "E", "C"}) {
                            c.p7flag83 = f83;
                            c.p7minbank = minbank;
                            c.p7flag122 = mode;
                            qv::TransferRun r = run("B");
                            r.early = early;
                            r.costrange = cost;
                            r.fromcost = "A";
                            // The quote and the brackets would end the value early if the filter
                            // text did not quote it. The text must come back from the parser as
                            // one plain value that still sorts after "ADMIN".
                            r.tocost = "ZZZ')(p5ppt";
                            r.onebank = onebank;
                            r.bank = 1;
                            r.branch = 1;
                            r.nstflag = "N";
                            const QString text = qv::a185filterbtransfer(r);
                            SCOPED_TRACE(text.toStdString());
                            // The filter is text first and is then parsed against the table's
                            // columns into a condition with bound values. Running it on the
                            // database proves both that it parses and that it picks the right
                            // rows.
                            const qv::SqlCondition cond = qv::parseFilterOn(meta, text);
                            QSqlQuery q = qv::dm().ibquorin.exec("select b7comp, b7empno from qvbtransfer where " + cond.sql, cond.binds);
                            int n = 0;
                            while (q.next()) {
                                EXPECT_EQ(q.value(0).toString().trimmed(), "ABC");
                                ++n;
                            }
                            // "N" early rows all; 1234.50, 500 and 100 are above 50; the cost
                            // range "A".."ZZZ')(p5ppt" holds ADMIN; only rows of "B" and currency N
                            // under modes E and C.
                            const bool nst = QString(mode) == "E" || QString(mode) == "C";
                            // Rows 1, 2 and 99999 are in ZWG, which makes 3, and modes "N" and "A"
                            // add the US$ row of employee 3, which makes 4. No row is marked
                            // early, so "E" finds none.
                            int expected = QString(early) == "E" ? 0 : (nst ? 3 : 4);
                            // The test for zero keeps the early runs from expecting -1 rows.
                            if (expected && onebank) expected -= 1;   // the CABS row is bank 2
                            EXPECT_EQ(n, expected);
                            ++mixes;
                        }
    // The count proves that no loop was skipped: 2 x 2 x 3 x 2 x 2 x 4 = 192.
    EXPECT_EQ(mixes, 192);

    // No pay-point range: every pay point, a lettered one too (the range "  0" to "999" would miss it).
    exec("update qvbtransfer set b7ppt = 'HQ' where b7comp = 'ABC' and b7number = '    2'");
    c.p7flag83 = "A";
    c.p7minbank = 0;
    c.p7flag122 = "N";
    qv::TransferRun all = run("B");
    all.fromppt.clear();
    all.toppt.clear();
    const qv::SqlCondition cond = qv::parseFilterOn(meta, qv::a185filterbtransfer(all));
    QSqlQuery q = qv::dm().ibquorin.exec("select count(*) from qvbtransfer where " + cond.sql, cond.binds);
    ASSERT_TRUE(q.next());
    // The four rows are 1, 2, 3 and 99999. Employee 2 now sits at "HQ" and counts as well, while
    // the row of company XYZ stays out.
    EXPECT_EQ(q.value(0).toInt(), 4);
}

TEST_F(TransferFiles, EmptyingAndPayPointAccountsKeepToThisCompany)
{
    // The pay point's own account and sort code only under P7FLAG60 "Y".
    insertRow("QVPPT", {{"P1COMP", "ABC"}, {"P1PPT", "  2"}, {"P1BANK", 7}, {"P1BRANCH", 3}, {"P1BANKACNT", "PP-ACNT"}});
    insertRow("QVPPT", {{"P1COMP", "XYZ"}, {"P1PPT", "  3"}, {"P1BANK", 2}, {"P1BRANCH", 1}, {"P1BANKACNT", "OTHER"}});
    insertRow("QVBRANCH", {{"B1COMP", "ABC"}, {"B1BANK", 7}, {"B1BRANCH", 3}, {"B1SORTCODE", "12 3456"}});
    QString acnt = "SET", sort = "00000";
    qv::ctx().p7flag60 = "N";
    qv::f276payingbank("  2", acnt, sort);
    EXPECT_EQ(acnt + "/" + sort, "SET/00000");
    qv::ctx().p7flag60 = "Y";
    // No pay point "  3" exists for ABC, so both arguments must keep what the caller put in them.
    // They come in holding the account and sort code of the paying set and are changed only when
    // the pay point has its own.
    qv::f276payingbank("  3", acnt, sort);   // another company's pay point
    EXPECT_EQ(acnt + "/" + sort, "SET/00000");
    qv::f276payingbank("  2", acnt, sort);
    // "12 3456" loses its blank and is cut to its last five digits, giving 23456.
    EXPECT_EQ(acnt + "/" + sort, "PP-ACNT/23456");

    qv::f289clearbtfr();
    QSqlQuery q = qv::dm().ibquorin.exec("select b7comp, count(*) from qvbtransfer group by b7comp");
    QStringList left;
    while (q.next()) left << q.value(0).toString().trimmed() + ":" + q.value(1).toString();
    EXPECT_EQ(left, QStringList({"XYZ:1"}));
}

// The trailer total is 1234.50 + 500.00 = 1734.50, the same sum as the 173450 cents in the result.
// The payee row of 100.00 is picked by the filter but is not written, so it must not be in the
// total either.
TEST_F(TransferFiles, CbzFileByteForByteWithTrailerOfLinesWritten)
{
    const qv::TransferFileResult r = qv::writepayfile(run("B"));
    ASSERT_TRUE(r.written) << r.message.toStdString();
    EXPECT_EQ(fileBytes(), lines({"Date,Bank Name,Bank Sort Code,Beneficiary Account No,Beneficiary Name,Amount,Currency,"
                                  "Remitter Name,Remitter Account Number",
                                  "25/01/2025,Nedbank,0018101,12345678901,Tendai Moyo,1234.50,ZWG,Acme  Ltd,1111222233",
                                  "25/01/2025,CABS,0024000,123456789012,Zo\xeb Dube,500.00,ZWG,Acme  Ltd,1111222233",
                                  "25/01/2025,CABS,24000,-,-,1734.50"}));
    // Only payments are counted, not the title line and the trailer.
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.totalcents, 173450);
}

TEST_F(TransferFiles, FirstDetailLineOfEachRemainingService)
{
    // The ZB layout refuses a run in which an employee has no ID number, so the empty ones are
    // filled before that layout's turn comes.
    exec("update qvbtransfer set b7field1 = '63-222222B07' where b7comp = 'ABC' and b7field1 = ''");
    struct Case {
        const char *letter, *mode;
        // The number of title lines is also the index of the first payment line, since the split
        // list starts at 0.
        int headers;
        const char* line;
    };
    // The mode goes with the layout: "J" and "W" pay in US$ only and run under "A", which makes
    // set 1 pay in US$ in spite of its "N" flag, while "Q", "V" and "X" take ZWG only and run
    // under "N".
    const Case cases[] = {
        {"E", "E", 2, "COBZZWHA,12345678901,1234.50,25/01/2025,SI,12,January Salary,101,Tendai,Moyo,    1,  1"},
        {"G", "E", 1, "Moyo,12345678901,1234.50,CBZ Bank,0018101,Net Salary"},
        {"I", "E", 1, "1111222233,12345678901,Moyo,ZWG,1234.50,COBZZWHA,ZW,January Salary,pay@acme.co.zw,ZWG,06,101"},
        {"J", "A", 0, "Moyo,12345678901,18101,1234.50,Salary Jan,USD,4 Fife Ave"},
        {"Q", "N", 1, "Tendai Moyo,CBZ Bank,0018101,12345678901,1234.50,ZWG,1111222233,Acme  Ltd"},
        {"V", "N", 0, "25/01/2025,CBZ Bank,12345678901,Moyo,Tendai,1234.50,ZWG,Salary,Pay,1111222233,Acme  Ltd"},
        {"W", "A", 0, "25/01/2025,CBZ Bank,12345678901,Tendai Moyo,1234.50,USD,Salary,Pay,1111222233,Acme  Ltd"},
        {"X", "N", 1, "25/01/2025,18101,12345678901,Tendai Moyo,1234.50,ZWG,January Salary,Acme  Ltd,CBZ Bank"},
        {"Z", "N", 1, "Tendai Moyo,63-111111A07,18101,12345678901,1234.50,January Salary"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.letter);
        qv::ctx().p7flag122 = k.mode;
        const qv::TransferFileResult r = qv::writepayfile(run(k.letter));
        ASSERT_TRUE(r.written) << r.message.toStdString();
        // Splitting at the line feed leaves the carriage return at the end of each piece, which is
        // why the expected line gets one added below.
        const QList<QByteArray> ls = fileBytes().split('\n');
        // This has to stop the test, because a shorter file would make the index below run past
        // the end of the list.
        ASSERT_GT(ls.size(), k.headers);
        EXPECT_EQ(ls[k.headers], QByteArray(k.line) + "\r");
    }
    // ZB Bank carries the reference as its sixth title.
    EXPECT_TRUE(fileBytes().startsWith("Beneficiary,National ID,Bank Code,Account No,Net Pay,January Salary\r\n"));
}

TEST_F(TransferFiles, CabsHeaderTotalsTheLinesAndLongAccountsGetAnApostrophe)
{
    // The account set here is the fourth field of the title line, so the check shows that it is
    // read from the table when the file is written.
    exec("update qvquest set q1washacnt = 'WASH1' where q1comp = 'ABC'");
    const qv::TransferFileResult r = qv::writepayfile(run("C"));
    ASSERT_TRUE(r.written) << r.message.toStdString();
    // The total stands in the first line, ahead of the payments it adds up: 1234.50 + 500.00 =
    // 1734.50. The text "ABC Jan 25 Salary" appears cut to 16 characters, and only the 12-digit
    // account gets the apostrophe.
    EXPECT_EQ(fileBytes(), lines({"ABC Jan 25 Salar,1111222233,ZWG,WASH1,20250125, ,ABC Jan 25 Salar,1734.50, ",
                                  "4,Tendai Moyo,CBZ01,12345678901,ZWG,1234.50,20250125,January Salary,OTIR",
                                  "4,Zo\xeb Dube,CAB01,'123456789012,ZWG,500.00,20250125,January Salary,ACZE"}));
}

TEST_F(TransferFiles, CentsServicesFeeAndMukuruByteForByte)
{
    // A run picks rows by their payment method, so the rows are moved to "T" and the runs below
    // ask for "T" as well. With the "B" of the set-up they would find nothing.
    exec("update qvbtransfer set b7pmethod = 'T' where b7comp = 'ABC'");
    ASSERT_TRUE(qv::writepayfile(run("T", "T")).written);
    EXPECT_EQ(fileBytes(), lines({"12345678901,123450,Moyo Tendai", "123456789012,50000,Dube Zo\xeb"}));
    // TxtaCash with its "Output Amts in Cents" box at "No": two decimals.
    qv::TransferRun decimals = run("T", "T");
    decimals.cents = false;
    ASSERT_TRUE(qv::writepayfile(decimals).written);
    EXPECT_EQ(fileBytes(), lines({"12345678901,1234.50,Moyo Tendai", "123456789012,500.00,Dube Zo\xeb"}));
    ASSERT_TRUE(qv::writepayfile(run("F", "T")).written);
    EXPECT_EQ(fileBytes(), lines({"12345678901,123450", "123456789012,50000"}));
    // The fee of 0.50 is added to each payment, so 1234.50 becomes 1235.00. Employee 2 has no ID
    // number and shows "None".
    ASSERT_TRUE(qv::writepayfile(run("Y", "T")).written);
    EXPECT_EQ(fileBytes(), lines({"Employee No,Full Name,Surname,ID-Number,Ecocash Number,Amount,Econet Charges,Amount",
                                  "    1,Tendai Moyo,Moyo,63-111111A07,12345678901,1234.50,0.50,1235.00",
                                  "    2,Zo\xeb Dube,Dube,None,123456789012,500.00,0.50,500.50"}));
    // Mukuru: no first name gives the surname twice; no second or third address line, "Harare".
    exec("update qvbtransfer set b7field2 = '', b7cell = '0771234567' where b7comp = 'ABC' and b7number = '    2'");
    // The phone number comes from the transfer row: employee 1 has a cell in his personal record
    // but none in his row, and so shows "None". In 0771234567 the leading 0 gives way to 263.
    ASSERT_TRUE(qv::writepayfile(run("R", "T")).written);
    EXPECT_EQ(fileBytes(), lines({"First Name,Surname,Sex,Phone Number,Town,Amount,Document Type,Document Number,Partner Reference",
                                  "Tendai,Moyo,Male,None,Harare,1234.50,ID,63-111111A07,ABC    1",
                                  "Dube,Dube,Male,263771234567,Harare,500.00,ID,None,ABC    2"}));
}

TEST_F(TransferFiles, EachLineCarriesItsOwnEmployeesDataInEitherOrder)
{
    // Pay points reversed, so the pay-point order walks employee 2 first.
    exec("update qvbtransfer set b7ppt = '  9' where b7comp = 'ABC' and b7number = '    1'");
    // Both orders are run because the e-mail and address come from another table than the payment.
    // If the two were matched by position and not by employee, one of the orders would put them on
    // the wrong line.
    for (bool pptorder : {false, true}) {
        SCOPED_TRACE(pptorder);
        qv::TransferRun r = run("N");
        r.notify = "E";
        r.pptorder = pptorder;
        ASSERT_TRUE(qv::writepayfile(r).written);
        const QByteArray one = "Tendai Moyo,12345678901,0018101,1234.50,January Salary,2,tendai@mail.co.zw\r\n";
        const QByteArray two = "Zo\xeb Dube,'123456789012,0024000,500.00,January Salary,2,zoe@mail.co.zw\r\n";
        const QByteArray head = "Beneficiary Name,Beneficiary Acnt No,Beneficiary Bank Code,Amount,Beneficiary Statement "
                                "Description,Beneficiary Notification Method,Beneficiary Notification Detail\r\n";
        // By number employee 1 comes first. By pay point it is employee 2, since "  2" sorts
        // before "  9".
        EXPECT_EQ(fileBytes(), pptorder ? head + two + one : head + one + two);
        // The same run settings are used again with another layout, one that takes the address
        // instead of the e-mail, so that lookup is checked in both orders too.
        r.letter = "S";
        ASSERT_TRUE(qv::writepayfile(r).written);
        const QByteArray s1 = "Moyo,12345678901,18101,1234.50,ZWG,Salary Jan,4 Fife Ave\r\n";
        const QByteArray s2 = "Dube,123456789012,24000,500.00,ZWG,Salary Jan,9 Lobengula St\r\n";
        const QByteArray sh = "Beneficiary,Bank Name,Bank Code,Beneficiary Account No,Amount,Currency,Remitter Acnt,Remitter Name\r\n";
        EXPECT_EQ(fileBytes(), pptorder ? sh + s2 + s1 : sh + s1 + s2);
    }
    EXPECT_EQ(quest("q1flag45"), "E");
}

TEST_F(TransferFiles, InnbucksCellFollowsTheRowsEmployeeAndLinkedPayee)
{
    // Employee 5 is paid as a payee of employee 2: the cell is employee 2's.
    employee("    5", "Sam", "Payee", "", "", "0779999999", "    2");
    exec("update qvbtransfer set b7pmethod = 'E' where b7comp = 'ABC'");
    // The row is filed under number 2 but its employee number is 5, whose master record points
    // back to employee 2. The cell must therefore be 263772222222, not the 0779999999 of employee
    // 5 himself.
    row("    2", 1, "263775555555", 40, "E", "N", "Sam", "Payee", "", "  3", "18101", "0018101", "ABC", "    5");
    ASSERT_TRUE(qv::writepayfile(run("U", "E")).written);
    // The title line is dropped and the rest is joined again with the same line feeds, so the
    // comparison still covers each line end.
    const QByteArray body = fileBytes().split('\n').mid(1).join('\n');
    // Number 2 has two lines: Sam's at bank 1 stands before Zoë's at bank 2. Each keeps its own
    // account and amount, although both show the same cell.
    EXPECT_EQ(body, lines({"25/01/2025,Tendai,Moyo,Innbucks,263771111111,12345678901,1234.50",
                           "25/01/2025,Sam,Payee,Innbucks,263772222222,263775555555,40.00",
                           "25/01/2025,Zo\xeb,Dube,Innbucks,263772222222,123456789012,500.00"}));
    // The set-up stores "N", so the "Y" can only have been put there by the run.
    EXPECT_EQ(quest("q1flag102"), "Y");
}

TEST_F(TransferFiles, CurrencyOfTheRunAndLayoutsThatRefuseTheOther)
{
    qv::Context& c = qv::ctx();
    struct Case {
        const char *mode, *letter;
        // Set 1 carries the ZWG flag and set 2 the US$ flag, so this number decides the currency
        // wherever the mode leaves it to the flag.
        int set;
        const char* exportusd;
        bool written;
        const char* currencyInLine;   // "" when not checked
    };
    // For "B" the box and the paying set must agree under mode "E": set 1 with "Y" and set 2 with
    // "N" are both refused, and set 2 with "Y" is written.
    const Case cases[] = {
        {"A", "K", 1, "N", true, "USD"},  // mode A with a set flagged N: a US$ file
        {"N", "K", 2, "N", true, "ZWG"},  // mode N with a US$ set: ZWG
        {"E", "K", 2, "N", true, "USD"},  // mode E: the set's flag
        {"E", "J", 1, "N", false, ""},    // Stanbic US$ refuses a ZWG run
        {"E", "P", 1, "N", false, ""},
        {"E", "W", 1, "N", false, ""},
        {"E", "Q", 2, "N", false, ""},    // New NMB, ZWG only
        {"E", "V", 2, "N", false, ""},
        {"E", "X", 2, "N", false, ""},
        {"E", "B", 1, "Y", false, ""},    // CBZ box US$, paying set ZWG
        {"E", "B", 2, "N", false, ""},
        {"E", "B", 2, "Y", true, "USD"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.mode) + k.letter + std::to_string(k.set) + k.exportusd);
        QFile::remove(dir.filePath("out.csv"));
        c.p7flag122 = k.mode;
        qv::TransferRun r = run(k.letter);
        r.payset = k.set;
        r.exportusd = k.exportusd;
        const qv::TransferFileResult res = qv::writepayfile(r);
        EXPECT_EQ(res.written, k.written) << res.message.toStdString();
        if (!k.written) {
            EXPECT_EQ(fileBytes(), "<none>");
            EXPECT_FALSE(res.message.isEmpty());
        } else {
            // The commas on both sides make sure that the currency is a field of its own and not
            // part of some longer text.
            EXPECT_TRUE(fileBytes().contains(QByteArray(",") + k.currencyInLine + ",")) << fileBytes().toStdString();
        }
    }
    // Mode C: EcoCash Alternative keeps to one currency as well.
    c.p7flag122 = "C";
    ASSERT_TRUE(qv::writepayfile(run("Y")).written);
    // Account 777 belongs to the US$ row, so finding it would mean that both currencies were added
    // into one file.
    EXPECT_FALSE(fileBytes().contains(",777,")) << fileBytes().toStdString();
    EXPECT_TRUE(fileBytes().contains(",12345678901,")) << fileBytes().toStdString();
    // Under mode E a US$ run reads only the US$ row.
    c.p7flag122 = "E";
    qv::TransferRun r = run("K");
    // Set 2 is flagged for US$, so the run reads row 3 only, 300.00 for account 777, and pays it
    // from 9999888877.
    r.payset = 2;
    ASSERT_TRUE(qv::writepayfile(r).written);
    EXPECT_EQ(fileBytes(), lines({"Remitter Account Number,Beneficiary Bank Name,Beneficiary Account Name,Beneficiary Name,"
                                  "Amount,Currency,Reference,Remitter Name",
                                  "9999888877,CBZ Head,777,Banda,300.00,USD,January Salary,Acme  Ltd"}));
}

TEST_F(TransferFiles, ZeePayTakesTheChosenSetsBicAndZbPrefixesOnlyUnprefixedAccounts)
{
    qv::Context& c = qv::ctx();
    c.p7flag122 = "N";
    qv::TransferRun r = run("H");
    // The paying BIC must be that of bank 2, CABSZWHA, because set 2 was chosen. The payee's own
    // bank gives the other one, COBZZWHA, and the line holds them in that order.
    r.payset = 2;
    ASSERT_TRUE(qv::writepayfile(r).written);
    EXPECT_TRUE(fileBytes().contains("\r\nMoyo,63-111111A07,9999888877,CABSZWHA,COBZZWHA,12345678901,1234.50,CashTransaction,"
                                     "25/01/2025,61,January Salary\r\n"))
        << fileBytes().toStdString();
    c.p7flag122 = "A";
    exec("update qvbtransfer set b7acnt = '263771111111', b7cell = '0771111111' where b7comp = 'ABC' and b7number = '    1'");
    // A new run replaces the old settings, the choice of set 2 included, so this file is paid from
    // 1111222233.
    r = run("P");
    ASSERT_TRUE(qv::writepayfile(r).written);
    const QList<QByteArray> ls = fileBytes().split('\n');
    ASSERT_GE(ls.size(), 3);
    EXPECT_EQ(ls[1], "Salary,USD,Portal,1234.50,0242700100,0771111111,CBZ Bank,1111222233,Acme  Ltd,263771111111,Moyo,"
                     "Salary  Jan,Salary,ZB Bank,4565,Salary\r");
    // 123456789012 does not begin with 263 and gets it in front. The account of employee 1 was
    // changed above to one that already does, and stays as it is.
    EXPECT_TRUE(ls[2].contains(",263123456789012,Dube,")) << ls[2].toStdString();
}

TEST_F(TransferFiles, RefusalsAndFailuresLeaveTheOldFileAndTables)
{
    const QByteArray old = "old file\r\n";
    // An assertion inside a lambda leaves only the lambda. If the file cannot be opened the test
    // runs on, and the comparison with the old bytes then fails.
    const auto writeOld = [&] {
        QFile f(dir.filePath("out.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    };
    // A failure at the second line: nothing stored, the old file stays.
    writeOld();
    qv::TransferRun r = run("N");
    // A finished run stores this choice in place of "E", so the "E" found afterwards shows that
    // the failed run stored nothing.
    r.notify = "S";
    // The throw comes at the second line, when the first has already been handled, so this covers
    // a run that breaks off halfway and not one refused at the start.
    r.progress = [](int line) {
        if (line == 2) throw std::runtime_error("disc full");
    };
    qv::TransferFileResult res = qv::writepayfile(r);
    EXPECT_FALSE(res.written);
    EXPECT_TRUE(res.message.contains("disc full")) << res.message.toStdString();
    EXPECT_EQ(fileBytes(), old);
    EXPECT_EQ(quest("q1flag45"), "E");

    // A row without account: the employees named, no file.
    exec("update qvbtransfer set b7acnt = '' where b7comp = 'ABC' and b7number = '    2'");
    res = qv::writepayfile(run("B"));
    EXPECT_FALSE(res.written);
    // The number is shown without its leading blanks, and the name comes with it so that the user
    // can find the employee.
    EXPECT_TRUE(res.message.contains("2 Zo\u00eb Dube")) << res.message.toStdString();
    EXPECT_EQ(fileBytes(), old);

    // ZB Bank: an employee without ID number stops the file.
    exec("update qvbtransfer set b7acnt = '123456789012' where b7comp = 'ABC' and b7number = '    2'");
    res = qv::writepayfile(run("Z"));
    EXPECT_FALSE(res.written);
    EXPECT_TRUE(res.message.contains("No ID number for: 2 Zo\u00eb Dube")) << res.message.toStdString();
    EXPECT_EQ(fileBytes(), old);

    // No company bank row: a layout that carries the paying account refuses.
    exec("delete from qvcobank where b4comp = 'ABC'");
    // Earlier in this test the company did have a bank row. The paying account must come from a
    // row that is there now, or the run is refused.
    res = qv::writepayfile(run("B"));
    EXPECT_FALSE(res.written);
    EXPECT_TRUE(res.message.startsWith("Enter Company Bank Account Number for")) << res.message.toStdString();
    EXPECT_EQ(fileBytes(), old);
}

TEST_F(TransferFiles, RowsOfZeroOrBelowAreLeftOutAndNamed)
{
    exec("update qvbtransfer set b7net = 0 where b7comp = 'ABC' and b7number = '    1'");
    exec("update qvbtransfer set b7net = -5 where b7comp = 'ABC' and b7number = '    2'");
    // One row above zero is needed for there to be a file at all; the other two employees are then
    // named in the result.
    row("    6", 1, "666", 20.05, "B", "N", "Ann", "Ruvimbo", "", "  1", "18101", "0018101");
    const qv::TransferFileResult r = qv::writepayfile(run("D"));
    ASSERT_TRUE(r.written) << r.message.toStdString();
    EXPECT_EQ(fileBytes(), lines({"18101,002,666,20.05,Salary Jan,Pay,Salary Jan"}));
    // The amounts are shown with two decimals, so the list tells a zero from a negative net. The
    // rows are named in number order, without their leading blanks.
    EXPECT_EQ(r.leftout, QStringList({"1 Tendai Moyo 0.00", "2 Zo\u00eb Dube -5.00"}));
}

TEST_F(TransferFiles, ControlCharactersAndCommasBecomeBlanks)
{
    // The full name gets a line feed in its middle, which would break the payment line in two if
    // it went into the file unchanged.
    exec("update qvbtransfer set b7fullname = 'Tendai' || ascii_char(10) || 'Moyo' where b7comp = 'ABC' and b7number = '    1'");
    qv::TransferRun r = run("M");
    // The range is narrowed to pay point 1, which leaves out employee 2 at pay point 2. The payee
    // row 99999 is in the range but is not written.
    r.fromppt = "  1";
    r.toppt = "  1";
    ASSERT_TRUE(qv::writepayfile(r).written);
    // The line feed became one blank and the line stayed whole. The comma of the company name did
    // the same in the title line.
    EXPECT_EQ(fileBytes(), lines({"Acme  Ltd,Payroll,Pay Date 25/01/2025", "12345678901,    1,Tendai Moyo,1234.50"}));
}

// ---- the bank transfer disc ------------------------------------------------------------------

class TransferDisc : public TransferFiles {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the updates below change rows that it inserts,
        // and an update of a missing row would pass without a word.
        TransferFiles::SetUp();
        qv::Context& c = qv::ctx();
        // Year and period must match the totals row inserted below, since that is the row in which
        // a finished disc stores its total.
        c.c2taxyear = 2025;
        c.c2period = 1;
        c.p7flag26 = "S";
        c.p7flag114 = "N";
        // The disc uses the number after the stored one, so 41 gives 000042 in the header. The
        // blank inside "CBZ 01" is there to show that it is taken out: the header has "CBZ01".
        exec("update qvcobank set b4sortcode = '18101', b4senderid = 'SND001', b4recid = 'CBZ 01', b4fileid = 41,"
             " b4bsortcode = '24000', b4bsendid = 'SND002', b4brecid = 'CAB01' where b4comp = 'ABC'");
        exec("update qvbnk set b3bnumber = 'S' where b3comp = 'ABC' and b3bank = 1");
        exec("update qvbnk set b3bnumber = 'N' where b3comp = 'ABC' and b3bank = 2");
        // Employee 1 gets account type 2, which his record carries as "02". Employee 2 has no type
        // and gets "01".
        exec("update qvmaster set m1atype = '2' where m1comp = 'ABC' and m1number = '    1'");
        // The total starts at 7.0, a sum that no run here can give, so a 7.0 found later means
        // that nothing was stored.
        insertRow("QVCOTOTS", {{"C7COMP", "ABC"}, {"C7PPT", "999"}, {"C7TAXYEAR", 2025}, {"C7PERIOD", 1}, {"C7TRFAMT", 7.0}});
    }

    qv::DiscRun disc()
    {
        qv::DiscRun r;
        r.fromppt = "  1";
        r.toppt = "999";
        // The transfer date is one day before the pay date of the 25th, so the records show which
        // of the two they carry.
        r.transferdate = QDate(2025, 1, 24);
        r.path = dir.filePath("pay.tfr");
        return r;
    }

    static QByteArray sp(int n) { return QByteArray(n, ' '); }

    // A row that was never marked has null there and is shown as "-", which keeps it apart from
    // "N", read but left out, and "Y", chosen for payment.
    QStringList prints()
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select b7number, b7acnt, coalesce(b7print, '-') from qvbtransfer where b7comp = 'ABC'"
                                             " order by b7number, b7bank");
        while (q.next()) out << q.value(0).toString().trimmed() + ":" + q.value(2).toString().trimmed();
        return out;
    }

    double trfamt()
    {
        QSqlQuery q = qv::dm().ibquorin.exec("select c7trfamt from qvcotots where c7comp = 'ABC' and c7ppt = '999'");
        // Without a totals row this gives -1, which cannot be mistaken for a stored total.
        return q.next() ? q.value(0).toDouble() : -1;
    }
};

TEST_F(TransferDisc, RecordsByteForByteWithTheirLengths)
{
    const qv::DiscResult r = qv::writeTransferDisc(disc());
    ASSERT_TRUE(r.written) << r.message.toStdString();
    // The sender ID is set to the right of its 9 places and the receiver ID to the left of its
    // own. The names that follow fill 30 places each, with the blanks in front.
    const QByteArray header = "UHL20250124   SND001CBZ01    000042Salary Deposits004" + sp(21) + "Acme, Ltd" + sp(22) +
                              "CBZ Head" + sp(24) + "Quorin";
    const QByteArray tail = "ZWG   20250124 0002" + sp(27) + sp(22) + "Salaries" + sp(22) + "Salaries000000";
    // After the branch code and the account, filled with zeros to 20 digits, come the type and the
    // currency. The amount is in cents over 24 digits, so 1234.50 ends in 123450. An employee
    // without an ID number keeps its 15 places as blanks, otherwise all that follows would shift.
    const QByteArray pay1 = "PAY001810100000000012345678901" "02" "ZWG" + sp(24) + "51  18101" "00000000001111222233" "01" "ZWG" +
                            sp(24) + "   63-111111A07" + sp(19) + "Tendai Moyo" "000000000000000000123450" + tail;
    // The originator is the paying side, the company's sort code, whatever the payee's branch.
    const QByteArray pay2 = "PAY002400000000000123456789012" "01" "ZWG" + sp(24) + "51  18101" "00000000001111222233" "01" "ZWG" +
                            sp(24) + sp(15) + sp(22) + "Zo\xeb Dube" "000000000000000000050000" + tail;
    // After the currency and 24 zeros come the total in cents over 24 digits and the number of
    // payments over 12: 123450 + 50000 = 173450, and 2.
    const QByteArray trailer = "UTLZWG000000000000000000000000000000000000000000173450000000000002000000000000000000";
    // The lengths are checked on the expected texts, so a slip in counting the blanks shows here
    // and not as one long mismatch below.
    EXPECT_EQ(header.size(), 143);
    EXPECT_EQ(pay1.size(), 298);
    EXPECT_EQ(pay2.size(), 298);
    EXPECT_EQ(trailer.size(), 84);
    QFile f(dir.filePath("pay.tfr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), header + "\r\n" + pay1 + "\r\n" + pay2 + "\r\n" + trailer + "\r\n");
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(r.message, qv::kDiscComplete);
    // Every row read is marked; the payee row is chosen but not written; the US$ row not read.
    EXPECT_EQ(prints(), QStringList({"1:Y", "2:Y", "3:-", "99999:Y"}));
    // The 100.00 of the payee row is not in the total, although that row is marked "Y".
    EXPECT_DOUBLE_EQ(trfamt(), 1734.50);
}

TEST_F(TransferDisc, SecondBankPaysTheRowsOfItsFlagInUsd)
{
    // Second set, US$: the sender is SND002, the paying sort code 24000 and the account
    // 9999888877. The row paid is employee 3's, whose bank 1 has the flag "S".
    qv::DiscRun r = disc();
    r.transferbox = "Second Bank";
    r.currencybox = "US$";
    r.stanbic = true;
    const qv::DiscResult res = qv::writeTransferDisc(r);
    ASSERT_TRUE(res.written) << res.message.toStdString();
    QFile f(dir.filePath("pay.tfr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> ls = f.readAll().split('\n');
    ASSERT_EQ(ls.size(), 4);   // header, one payment, trailer, and the empty rest
    EXPECT_TRUE(ls[0].startsWith("UHL20250124   SND002CAB01    000042")) << ls[0].toStdString();
    // The 15 places that hold the ID number on the ZWG disc hold "Salary" here, filled up with
    // blanks.
    EXPECT_TRUE(ls[1].startsWith("PAY0018101" + QByteArray(17, '0') + "777" "01USD" + sp(24) + "51  24000" + QByteArray(10, '0') +
                                 "9999888877" "01USD" + sp(24) + "Salary" + sp(9)))
        << ls[1].toStdString();
    EXPECT_TRUE(ls[2].startsWith("UTLUSD" + QByteArray(24, '0') + QByteArray(19, '0') + "30000" "000000000001")) << ls[2].toStdString();
}

// "All" pays every US$ row, whatever its bank's flag, from the first set that pays in US$ (here the
// second): its sender and receiver IDs in the header, its account in each record.
TEST_F(TransferDisc, AllPaysTheUsdRowsFromTheFirstUsdSet)
{
    qv::DiscRun r = disc();
    // Only the currency is changed. The choice of bank keeps its default, so the run itself has to
    // find the set to pay from.
    r.currencybox = "US$";
    const qv::DiscResult res = qv::writeTransferDisc(r);
    ASSERT_TRUE(res.written) << res.message.toStdString();
    QFile f(dir.filePath("pay.tfr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> ls = f.readAll().split('\n');
    ASSERT_EQ(ls.size(), 4);
    EXPECT_TRUE(ls[0].startsWith("UHL20250124   SND002CAB01    000042")) << ls[0].toStdString();
    // The paying account starts at 68: 3 for "PAY", 7 sort code, 20 account, 2 type, 3 currency,
    // 24 blanks, 2 for "51" and 7 for the paying sort code. It is 20 long, so type and currency
    // follow at 88.
    EXPECT_EQ(ls[1].mid(68, 20), QByteArray(10, '0') + "9999888877") << ls[1].toStdString();
    EXPECT_EQ(ls[1].mid(88, 5), QByteArray("01USD")) << ls[1].toStdString();
    EXPECT_TRUE(ls[2].startsWith("UTLUSD" + QByteArray(24, '0') + QByteArray(19, '0') + "30000" "000000000001")) << ls[2].toStdString();
    // The ZWG rows keep "-", not "N", because a US$ run never reads them.
    EXPECT_EQ(prints(), QStringList({"1:-", "2:-", "3:Y", "99999:-"}));
    EXPECT_DOUBLE_EQ(trfamt(), 300.0);
}

TEST_F(TransferDisc, RefusalsLeaveNoFileAndTheTablesAsTheyWere)
{
    struct Case {
        const char* what;
        const char* change;   // statement that sets the case up ("" none)
        const char* undo;
        const char* message;
    };
    // The cases run one after another on the same tables, so each undo must put back exactly what
    // its change took away. One left over would make the next case fail for the wrong reason, and
    // the good run at the end too. The stored number 999999 makes the next one 1000000, which no
    // longer fits the header's 6 digits.
    const Case cases[] = {
        {"US$ from the ZWG set chosen", "", "", "does not pay in USD"},
        {"no sender ID", "update qvcobank set b4senderid = ''", "update qvcobank set b4senderid = 'SND001'",
         "Enter Company Bank Sender ID (See Branch Table)"},
        {"no account", "update qvbtransfer set b7acnt = '' where b7number = '    2'",
         "update qvbtransfer set b7acnt = '123456789012' where b7number = '    2'", "No account number for: 2 Zo\u00eb Dube"},
        {"no sort code", "update qvbranch set b1sortcode = '' where b1bank = 2", "update qvbranch set b1sortcode = '24000' where b1bank = 2",
         "No sort code for the bank and branch of: 2 Zo\u00eb Dube"},
        {"file number of 7 digits", "update qvcobank set b4fileid = 999999", "update qvcobank set b4fileid = 41",
         "The transfer file number 1000000 is longer than 6 digits"},
        {"folder missing", "", "", "There was a problem with creating this Bank disc"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // An empty text means that the case changes nothing in the tables and is set up by the
        // run's own settings below.
        if (*k.change) exec(k.change);
        qv::DiscRun r = disc();
        if (QString(k.what) == "US$ from the ZWG set chosen") {
            r.currencybox = "US$";
            // The first set is named outright: with the default choice a US$ run would look for a
            // set that pays in US$ and find the second.
            r.transferbox = "First Bank";
        }
        if (QString(k.what) == "folder missing") r.path = dir.filePath("none/pay.tfr");
        const qv::DiscResult res = qv::writeTransferDisc(r);
        EXPECT_FALSE(res.written);
        EXPECT_TRUE(res.message.contains(QString::fromUtf8(k.message))) << res.message.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("pay.tfr")));
        // The table checks stand inside the loop, so a refusal that marked some rows before it
        // stopped is caught in its own case.
        EXPECT_EQ(prints(), QStringList({"1:-", "2:-", "3:-", "99999:-"}));
        EXPECT_DOUBLE_EQ(trfamt(), 7.0);
        if (*k.undo) exec(k.undo);
    }
    // The same company set as it was writes the disc.
    EXPECT_TRUE(qv::writeTransferDisc(disc()).written);
}

TEST_F(TransferDisc, PayPointAccountsPayFromThePayPointsBank)
{
    qv::ctx().p7flag60 = "Y";
    insertRow("QVPPT", {{"P1COMP", "ABC"}, {"P1PPT", "  1"}, {"P1DESC", "Head Office"}, {"P1BANK", 2}, {"P1BRANCH", 1},
                        {"P1BANKACNT", "PPT123"}});
    // This ID has 10 characters and the header has room for 9. Writing it would push all later
    // fields out of place, so the run is refused.
    exec("update qvbranch set b1sendid = 'SND0000001' where b1comp = 'ABC' and b1bank = 2");
    qv::DiscRun r = disc();
    qv::DiscResult res = qv::writeTransferDisc(r);
    EXPECT_FALSE(res.written);
    EXPECT_EQ(res.message, "The sender ID of Pay Point 1 is longer than 9 characters");
    EXPECT_FALSE(QFile::exists(dir.filePath("pay.tfr")));
    exec("update qvbranch set b1sendid = 'PP1' where b1comp = 'ABC' and b1bank = 2");
    // Only pay point 1 has an account of its own here. Ending the range there leaves employee 1 as
    // the one payment, which makes four pieces with header, trailer and the empty rest.
    r.toppt = "  1";
    res = qv::writeTransferDisc(r);
    ASSERT_TRUE(res.written) << res.message.toStdString();
    QFile f(dir.filePath("pay.tfr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> ls = f.readAll().split('\n');
    ASSERT_EQ(ls.size(), 4);
    EXPECT_TRUE(ls[0].startsWith("UHL20250124      PP1CAB01    000042")) << ls[0].toStdString();
    // The bank name field starts at 83, after the company name, and now shows the pay point's bank
    // CABS in place of "CBZ Head". The receiver ID is also that bank's.
    EXPECT_EQ(ls[0].mid(83), sp(26) + "CABS" + sp(24) + "Quorin\r");
    // The originator sort code is the pay point's paying branch's; the paying account the pay
    // point's as stored.
    EXPECT_EQ(ls[1].mid(61, 27), "  24000" + sp(14) + "PPT123");
}

TEST_F(TransferDisc, RowsOfZeroOrBelowAreLeftOutNamedAndUnmarked)
{
    exec("update qvbtransfer set b7net = 0 where b7number = '    1'");
    exec("update qvbtransfer set b7net = -5 where b7number = '    2'");
    row("    6", 1, "666", 20.05, "B", "N", "Ann", "Ruvimbo", "", "  1", "18101", "0018101");
    const qv::DiscResult r = qv::writeTransferDisc(disc());
    ASSERT_TRUE(r.written) << r.message.toStdString();
    EXPECT_EQ(r.leftout, QStringList({"1 Tendai Moyo 0.00", "2 Zo\u00eb Dube -5.00"}));
    EXPECT_EQ(r.records, 1);
    // Rows 1 and 2 were read and left out and so carry "N", while row 3 was never read and keeps
    // "-". Row 99999 is marked though it is not written.
    EXPECT_EQ(prints(), QStringList({"1:N", "2:N", "3:-", "6:Y", "99999:Y"}));
    EXPECT_DOUBLE_EQ(trfamt(), 20.05);
}

TEST_F(TransferDisc, LineFilesOfTheBankTransfersScreen)
{
    // With 16 digits the account gets the apostrophe in modes 10 and 11, while the 12 digits of
    // employee 2 do not. The limit is thus higher than in the service files. Mode 9 writes the
    // long account plain.
    exec("update qvbtransfer set b7acnt = '1234567890123456' where b7comp = 'ABC' and b7number = '    1'");
    qv::DiscRun r = disc();
    r.reference = "January Salary";
    r.path = dir.filePath("out.csv");
    r.mode = 9;
    ASSERT_TRUE(qv::writeTransferDisc(r).written);
    EXPECT_EQ(fileBytes(), lines({"Number,Name,First Name,Net Salary,Acnt No,ID No,Bank,Name,Branch,Name,Branch Code",
                                  "1,Moyo,Tendai,1234.50,1234567890123456,63-111111A07,1,CBZ Bank,1,,0018101",
                                  "2,Dube,Zo\xeb,500.00,123456789012,            ,2,CABS,1,,0024000"})) << fileBytes().toStdString();
    // Modes 10 and 11 share run and rows but differ in the codes: mode 10 writes the short sort
    // codes and "ZWG", mode 11 the long sort codes and "002".
    r.mode = 10;
    ASSERT_TRUE(qv::writeTransferDisc(r).written);
    EXPECT_EQ(fileBytes(), lines({"Pay Date,Company,Bank Name,Company Acnt,Comp Sort Code,Employee Sort Code,Acnt, Surname, First Name,"
                                  "Net Amount,Currency,Refer",
                                  "25/01/2025,Acme  Ltd,CBZ Head,1111222233,18101,18101,'1234567890123456,Moyo,Tendai,1234.50,ZWG,"
                                  "January Salary",
                                  "25/01/2025,Acme  Ltd,CBZ Head,1111222233,18101,24000,123456789012,Dube,Zo\xeb,500.00,ZWG,"
                                  "January Salary"})) << fileBytes().toStdString();
    r.mode = 11;
    ASSERT_TRUE(qv::writeTransferDisc(r).written);
    EXPECT_EQ(fileBytes(), lines({"Pay Date,Bank Name,Sort Code,Acnt, Name, First Name,Net Amount,Currency,Company Name,Company Acnt,Refer",
                                  "25/01/2025,CBZ Head,0018101,'1234567890123456,Moyo,Tendai,1234.50,002,Acme  Ltd,1111222233,"
                                  "January Salary",
                                  "25/01/2025,CBZ Head,0024000,123456789012,Dube,Zo\xeb,500.00,002,Acme  Ltd,1111222233,January Salary"}));
    // The CSV4 file is ZWG only: a US$ run leaves the file as it was.
    const QByteArray before = fileBytes();
    r.mode = 10;
    r.transferbox = "Second Bank";
    r.currencybox = "US$";
    // The bytes taken before this run are those of the mode 11 file at the same path, so the
    // comparison shows that the refusal did not touch it.
    const qv::DiscResult res = qv::writeTransferDisc(r);
    EXPECT_FALSE(res.written);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_DOUBLE_EQ(trfamt(), 7.0);   // only the disc stores the transfer total
}

// A run of which no payment is left to pay writes no file, as the disc writes none: a file of its
// header alone would go to the bank as the period's salaries. The rows read keep their marks.
TEST_F(TransferDisc, LineFilesAndTheDiscWithNoPaymentWriteNothing)
{
    const struct {
        int mode;
        const char* pmethod;
        const char* early;
        bool nonets;   // every row's net 0: read, left out
        const char* message;
    } cases[] = {
        {5, "E", "A", false, "No transfer of this disc's choice (ZWG, All): the disc was not written"},
        {9, "E", "A", false, "No transfer of this file's choice (ZWG, All): the file was not written"},
        {10, "B", "E", false, "No transfer of this file's choice (ZWG, All): the file was not written"},
        {11, "B", "A", true, "No transfer of this file's choice (ZWG, All): the file was not written"},
        {9, "B", "A", true, "No transfer of this file's choice (ZWG, All): the file was not written"},
    };
    // The cases reach the empty run in three ways: no row has payment method "E", no row is marked
    // early, or every net is zero.
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + k.pmethod + k.early);
        if (k.nonets) exec("update qvbtransfer set b7net = 0 where b7comp = 'ABC'");
        qv::DiscRun r = disc();
        r.mode = k.mode;
        r.pmethod = k.pmethod;
        r.early = k.early;
        r.reference = "January Salary";
        r.path = dir.filePath(QStringLiteral("empty %1.csv").arg(k.mode));
        const qv::DiscResult res = qv::writeTransferDisc(r);
        EXPECT_FALSE(res.written);
        EXPECT_EQ(res.message, QString::fromLatin1(k.message));
        EXPECT_EQ(res.records, 0);
        // Only the two employees are named. The payee row and the US$ row also have net 0 now, but
        // are no payments of this run.
        if (k.nonets) EXPECT_EQ(res.leftout, QStringList({"1 Tendai Moyo 0.00", "2 Zo\u00eb Dube 0.00"}));
        EXPECT_FALSE(QFile::exists(r.path));
        // The whole folder is looked at, not just the path asked for, so a temporary file left
        // behind is found as well.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        // Even rows that were read and left out stay at "-": marks are kept only together with a
        // file that was written.
        EXPECT_EQ(prints(), QStringList({"1:-", "2:-", "3:-", "99999:-"}));
        EXPECT_DOUBLE_EQ(trfamt(), 7.0);
        // The rows get a net above zero again, which the next case and the paying runs at the end
        // both need.
        if (k.nonets) exec("update qvbtransfer set b7net = 10 where b7comp = 'ABC'");
    }
    // The same runs with payments to make write their files.
    for (int mode : {9, 10, 11}) {
        qv::DiscRun r = disc();
        r.mode = mode;
        r.reference = "January Salary";
        r.path = dir.filePath(QStringLiteral("paid %1.csv").arg(mode));
        const qv::DiscResult res = qv::writeTransferDisc(r);
        EXPECT_TRUE(res.written) << mode << res.message.toStdString();
        EXPECT_EQ(res.records, 2) << mode;
    }
}

TEST_F(TransferDisc, EarlierPeriodPaysOnlyWhatItsHistoryHolds)
{
    // The master's 999 and 888 differ from the 700.25 and 650.0 of the history below, so the
    // amount on the disc tells which of the four fields it came from.
    exec("update qvmaster set m1bank = 1, m1branch = 1, m1acnt = '11122', m1pmethod = 'B', m1absent = 'N', m1net = 999,"
         " m1bankamt = 888, m1status = 'N', m1ppt = '  1' where m1comp = 'ABC' and m1number = '    1'");
    exec("update qvmaster set m1bank = 2, m1branch = 1, m1acnt = '22233', m1pmethod = 'B', m1absent = 'N', m1net = 500,"
         " m1bankamt = 400, m1status = 'N', m1ppt = '  2' where m1comp = 'ABC' and m1number = '    2'");
    // Employee 1 was paid 700.25 in period 12 of 2024; employee 2 has no history for it.
    insertRow("QVTRAN", {{"T1COMP", "ABC"}, {"T1NUMBER", "    1"}, {"T1YEAR", 2024}, {"T1PERIOD", 12}, {"T1NET", 700.25},
                         {"T1BANKAMT", 650.0}});
    qv::DiscRun r = disc();
    // With a year and period set, the payments are built from the employees' master and history
    // and not from the transfer rows.
    r.year = 2024;
    r.period = 12;
    qv::DiscResult res = qv::writeTransferDisc(r);
    ASSERT_TRUE(res.written) << res.message.toStdString();
    QFile f(dir.filePath("pay.tfr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The account is the prefix 263 and the master's 11122, filled with zeros to 20 digits. The ID
    // places are blank and the name is the surname alone, although the transfer row of employee 1
    // has both ID and first name.
    const QByteArray pay = "PAY0018101" + QByteArray(12, '0') + "26311122" "02" "ZWG" + sp(24) + "51  18101" "00000000001111222233"
                           "01" "ZWG" + sp(24) + sp(15) + sp(26) + "Moyo" "000000000000000000070025";
    const QList<QByteArray> ls = f.readAll().split('\n');
    // Header, one payment, trailer and the empty rest: employee 2 has a net of 500 in the master
    // but no history, and so is not paid.
    ASSERT_EQ(ls.size(), 4);
    EXPECT_TRUE(ls[1].startsWith(pay)) << ls[1].toStdString();
    EXPECT_EQ(ls[1].size(), 299);   // with its carriage return
    EXPECT_TRUE(ls[2].startsWith("UTLZWG" + QByteArray(24, '0') + QByteArray(19, '0') + "70025" "000000000001")) << ls[2].toStdString();
    // No transfer total for the current period, no marks on the current rows.
    EXPECT_DOUBLE_EQ(trfamt(), 7.0);
    EXPECT_EQ(prints(), QStringList({"1:-", "2:-", "3:-", "99999:-"}));

    // The current period chosen as "earlier": the master's net.
    r.year = 2025;
    r.period = 1;
    res = qv::writeTransferDisc(r);
    ASSERT_TRUE(res.written) << res.message.toStdString();
    EXPECT_EQ(res.records, 2);
    // The nets 999.00 and 500.00 are paid, not the bank amounts 888 and 400.
    EXPECT_EQ(res.totalcents, 99900 + 50000);
}

// An earlier-period disc keeps the account it paid as the employee's older account (zero-filled
// to the column); an employee without an account is paid from his older account, never into the
// account prefix alone, and without either the disc is refused with nothing stored.
TEST_F(TransferDisc, EarlierPeriodKeepsThePaidAccountAndNeverPaysThePrefixAlone)
{
    exec("update qvmaster set m1bank = 1, m1branch = 1, m1acnt = '11122', m1pmethod = 'B', m1absent = 'N', m1net = 999,"
         " m1status = 'N', m1ppt = '  1', m1acno = '' where m1comp = 'ABC' and m1number = '    1'");
    exec("update qvmaster set m1bank = 2, m1branch = 1, m1acnt = '', m1acno = '', m1acnoxtra = '', m1pmethod = 'B', m1absent = 'N',"
         " m1net = 500, m1status = 'N', m1ppt = '  2' where m1comp = 'ABC' and m1number = '    2'");
    const auto acno = [](const char* no) {
        QSqlQuery q = qv::dm().ibquorin.exec("select m1acno from qvmaster where m1comp = 'ABC' and m1number = ?", {QString(no)});
        return q.next() ? q.value(0).toString().trimmed() : QString("<none>");
    };
    qv::DiscRun r = disc();
    // This is the current period of the set-up, named as an earlier one, so no history row is
    // needed and the master's net is paid.
    r.year = 2025;
    r.period = 1;
    // Employee 2 has no account at all: refused, named, nothing stored.
    qv::DiscResult res = qv::writeTransferDisc(r);
    EXPECT_FALSE(res.written);
    EXPECT_TRUE(res.message.contains("2 Dube")) << res.message.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("pay.tfr")));
    // Employee 1 could have been paid, but his older account is still empty: one employee without
    // an account holds back the stored data of the whole run.
    EXPECT_EQ(acno("    1"), "");

    // With an older account (a "-" inside, extra digits apart) employee 2 is paid into it.
    exec("update qvmaster set m1acno = '222-33', m1acnoxtra = '4' where m1comp = 'ABC' and m1number = '    2'");
    res = qv::writeTransferDisc(r);
    ASSERT_TRUE(res.written) << res.message.toStdString();
    QFile f(dir.filePath("pay.tfr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> ls = f.readAll().split('\n');
    ASSERT_EQ(ls.size(), 5);
    // The "-" is dropped and the extra digit put behind: "222-33" and "4" give 222334. The older
    // account goes in without the prefix 263.
    EXPECT_EQ(ls[2].mid(10, 20), QByteArray(14, '0') + "222334") << ls[2].toStdString();
    // What is stored is the account as paid, prefix included: 26311122 filled with zeros to 15
    // digits.
    EXPECT_EQ(acno("    1"), "000000026311122");
    EXPECT_EQ(acno("    2"), "000000000222334");
}

} // namespace

namespace {

// Every step of putting a file in place with its run, made to fail in turn: the temporary file's
// write, the run's writes, the rename over the old file and the commit.
const std::pair<qv::FileStep, const char*> kFailingSteps[] = {
    {qv::FileStep::Write, "write"}, {qv::FileStep::Writes, "writes"}, {qv::FileStep::Place, "rename"}, {qv::FileStep::Commit, "commit"}};

// While an object of this kind lives, the chosen step of placing a file throws. The hook is set
// for the whole program, so two of them must not overlap.
struct FailStepAt {
    explicit FailStepAt(qv::FileStep at)
    {
        qv::setFileStepHook([at](qv::FileStep step) {
            if (step == at) throw std::runtime_error("step failed on purpose");
        });
    }
    // The hook is cleared when the object goes out of scope, also when an assertion leaves the
    // test early. Otherwise the later runs would go on failing.
    ~FailStepAt() { qv::setFileStepHook(nullptr); }
};

// The names are sorted, so the list can be compared as a whole and each extra file in the folder
// shows up.
QStringList filesIn(const QTemporaryDir& d) { return QDir(d.path()).entryList(QDir::Files, QDir::Name); }

} // namespace

// A disc that fails at any step keeps the old disc, its marks, method changes and total as they
// were, and leaves no temporary or set-aside file; the same run then writes and keeps them all.
TEST_F(TransferDisc, AFailureAtAnyStepKeepsTheOldDiscAndTheTables)
{
    const QByteArray old = "old disc\r\n";
    {
        // The file is closed at the end of this block, so the old bytes are on disc before the
        // first run looks for them.
        QFile f(dir.filePath("pay.tfr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    for (const auto& [step, name] : kFailingSteps) {
        SCOPED_TRACE(name);
        FailStepAt failing(step);
        const qv::DiscResult res = qv::writeTransferDisc(disc());
        EXPECT_FALSE(res.written);
        EXPECT_TRUE(res.message.contains("step failed on purpose")) << res.message.toStdString();
        // A failure in writing the temporary file has its own wording, and the later steps share
        // the other one.
        EXPECT_TRUE(res.message.startsWith(step == qv::FileStep::Write ? "There was a problem with creating this Bank disc"
                                                                        : "There was a problem with creating this disc"))
            << res.message.toStdString();
        EXPECT_EQ(fileBytes("pay.tfr"), old);
        EXPECT_EQ(filesIn(dir), QStringList({"pay.tfr"}));
        // Marks and total are set during the run, so at the later steps they have to be rolled
        // back and not merely left out.
        EXPECT_EQ(prints(), QStringList({"1:-", "2:-", "3:-", "99999:-"}));
        EXPECT_DOUBLE_EQ(trfamt(), 7.0);
    }
    // The hook of the last pass is gone by now. The same run must go through without any cleaning
    // up, so no failed run may have left something that stands in its way.
    const qv::DiscResult res = qv::writeTransferDisc(disc());
    ASSERT_TRUE(res.written) << res.message.toStdString();
    EXPECT_TRUE(fileBytes("pay.tfr").startsWith("UHL20250124"));
    EXPECT_EQ(filesIn(dir), QStringList({"pay.tfr"}));
    EXPECT_EQ(prints(), QStringList({"1:Y", "2:Y", "3:-", "99999:Y"}));
    EXPECT_DOUBLE_EQ(trfamt(), 1734.50);
}

// The same for a service file and the notification choice it stores (Nedbank), and for a first file
// where none stood before: a failure leaves no file at all.
TEST_F(TransferFiles, AFailureAtAnyStepKeepsTheOldFileAndTheTables)
{
    qv::TransferRun r = run("N");
    // The table holds "E", so this choice is a change that a failed run must not keep and the last
    // run must.
    r.notify = "S";
    // The pass without an old file has to come first, while the folder is still empty. The second
    // pass then puts one there.
    for (const bool hadOld : {false, true}) {
        if (hadOld) {
            QFile f(dir.filePath("out.csv"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old file\r\n");
        }
        for (const auto& [step, name] : kFailingSteps) {
            SCOPED_TRACE(std::string(name) + (hadOld ? " over an old file" : " as the first file"));
            FailStepAt failing(step);
            const qv::TransferFileResult res = qv::writepayfile(r);
            EXPECT_FALSE(res.written);
            EXPECT_TRUE(res.message.contains("step failed on purpose")) << res.message.toStdString();
            EXPECT_EQ(fileBytes(), hadOld ? QByteArray("old file\r\n") : QByteArray("<none>"));
            // In the first pass the folder must be empty again, even when the new file had already
            // been put in place and only the commit failed.
            EXPECT_EQ(filesIn(dir), hadOld ? QStringList({"out.csv"}) : QStringList());
            EXPECT_EQ(quest("q1flag45"), "E");
        }
    }
    const qv::TransferFileResult res = qv::writepayfile(r);
    ASSERT_TRUE(res.written) << res.message.toStdString();
    EXPECT_TRUE(fileBytes().startsWith("Beneficiary Name,")) << fileBytes().toStdString();
    EXPECT_EQ(filesIn(dir), QStringList({"out.csv"}));
    EXPECT_EQ(quest("q1flag45"), "S");
}
