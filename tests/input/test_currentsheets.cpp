// The current allowances and deductions spreadsheets, byte for byte, and their work rows.
#include "importtest.h"
#include "input/currentsheets.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// One line of a sheet: every cell quoted, padded with empty cells to the sheet's width.
QByteArray sheetLine(QStringList cells, int width)
{
    while (cells.size() < width) cells << QString();
    QString s;
    for (int i = 0; i < cells.size(); ++i) s += (i ? "," : "") + QStringLiteral("\"") + cells[i] + QStringLiteral("\"");
    return s.toLatin1() + "\r\n";
}

class CurrentSheetsTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2name = QStringLiteral("Abc Ltd");
        c.c2paydate = QStringLiteral("31/03/2024");
        c.idcaption = QStringLiteral("ID Number");
        c.nssacaption = QStringLiteral("NSSA Emp");
        c.q1otime1 = c.q1otime2 = 0;   // none set: codes 1 and 2
        c.p7flag122 = QStringLiteral("E");
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head Office')", {comp});
            exec("update QVPARAM set P7ALL1 = 12, P7ALL2 = 12, P7ALL3 = 0, P7ALL4 = 0, P7ALL5 = 0, P7ALL6 = 0, P7ALL7 = 0, P7DED1 = 21, "
                 "P7DED2 = 0, P7DED3 = 0, P7DED4 = 0, P7DED5 = 0, P7DED6 = 0, P7DED7 = 0 where P7COMP = ?",
                 {comp});
            allow(comp, 124, "", 1);
            allow(comp, 1, "", 1);
            exec("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values (?, 21, 'Loan')", {comp});
            // A work row an earlier sheets run left for an employee no longer on file ("  999" has no
            // master row), which the company's next run does not keep; a run makes work rows only for
            // employees on file, so it is written here. The same in the other company, which this
            // company's run leaves alone (two companies in one file).
            exec("insert into QVYTDTOTALS (Y10COMP, Y10NUMBER, Y10SEQ, Y10A1AMT) values (?, '  999', 1, 9)", {comp});
        }
        exec("update QVMASTER set M1ENDYR = 2023 where M1NUMBER in ('    3', '00045')");
        exec("update QVMASTER set M1ABSENT = 'Y' where M1NUMBER = '  123'");
        exec("update QVMASTER set M1NAME = 'Banda' where M1NUMBER = '    2'");
        // A leaver marked by an earlier report run.
        exec("update QVPMASTER set P5FMEDAID = 'Y', P5NAME = 'Gone' where P5NUMBER = '   77'");
        earn("    1", 1, 12, 500);
        earn("    1", 2, 12, 25);
        earn("    1", 3, 124, 100);
        exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '    1', 4, 1, 4, 60)");
        less("    1", 1, 21, 80);
        earn("    1", 1, 12, 999, "XYZ");
        // By hand: his month-to-date row with a figure of its own in each column the sheets print
        // (salary, earnings, gross, deductions, other deductions, PAYE, NSSA, pension, net and the US$
        // salary, allowances, gross, PAYE, deductions and net), so that each cell is seen to come from
        // its own column; the company here is made of bare rows, not by the take-on, and no pay run is
        // made on it.
        exec("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3EARNINGS, M3GROSS, M3DEDNS, M3ODEDNS, M3PAYE, M3NSSAE, M3PENSIONE, M3NET, "
             "M3NSTSAL, M3NSTALLOW, M3NSTGR, M3NSTPAYE, M3NSTDEDNS, M3NSTNET) values ('ABC', '    1', 1040, 685, 1725, 50, 30, 200.5, 40, 10, "
             "1444.5, 100, 10, 110, 5, 2, 103)");
        commit();
    }
    QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CurrentSheetsTest, ThreeFilesByteForByteWithoutTheEarlierRunsLeaver)
{
    QTemporaryDir out;
    qv::CurrentSheetsRun run;
    ASSERT_TRUE(qv::runCurrentSheets(out.path(), "Quorin", "Version 9", run));
    EXPECT_EQ(run.employees, 2);
    ASSERT_EQ(run.files.size(), 3);
    EXPECT_EQ(QFileInfo(run.files[0]).fileName(), QStringLiteral("ABCshowall  310324.csv"));
    EXPECT_EQ(QFileInfo(run.files[1]).fileName(), QStringLiteral("ABCshowded  310324.csv"));
    EXPECT_EQ(QFileInfo(run.files[2]).fileName(), QStringLiteral("ABCshowusd  310324.csv"));
    const QStringList first18{"Number", "Name", "Pay Point", "Ppt Name", "Cost Centre", "Cost Descr", "Grade", "ID Number", "Rate",
                              "Salary", "Earnings", "Gross", "Std Dedns", "Sun Dedns", "PAYE", "NSSA Emp", "Pension", "Net Pay"};
    QStringList heads = first18;
    heads << "Otime 1 Hrs" << "OT1 Amt" << "OT2 Hrs" << "OT2 Amt" << "Code 12" << "Code 12" << "No Allow" << "No Allow" << "No Allow"
          << "No Allow" << "No Allow" << "Code 124" << "" << "";
    const QByteArray allowances = sheetLine({"Quorin", "Version 9", "Abc Ltd", "Pay Date", "31/03/2024"}, 32) + sheetLine(heads, 32)
                                  + sheetLine({"    1", "Moyo", "  1", "Head Office", "", "", "", "", "40", "1040", "685", "1725", "50", "30", "200.5",
                                          "40", "10", "1444.5", "4", "60", "0", "0", "525", "0", "0", "0", "0", "0", "0", "100", "0", "0"},
                                         32)
                                  + sheetLine({"    2", "Banda", "  1", "Head Office", "", "", "", "", "40", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                          "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                                         32);
    EXPECT_EQ(bytes(run.files[0]), allowances);
    QStringList dheads = first18;
    dheads[7] = "ID No";
    dheads[15] = "NSSA";
    dheads << "Loan" << "No Dedn" << "No Dedn" << "No Dedn" << "No Dedn" << "No Dedn" << "No Dedn";
    const QByteArray deductions = sheetLine({"Quorin", "Version", "Abc Ltd", "Pay Date", "31/03/2024"}, 25) + sheetLine(dheads, 25)
                                  + sheetLine({"    1", "Moyo", "  1", "Head Office", "", "", "", "", "40", "1040", "685", "1725", "50", "30", "200.5",
                                          "40", "10", "1444.5", "80", "0", "0", "0", "0", "0", "0"},
                                         25)
                                  + sheetLine({"    2", "Banda", "  1", "Head Office", "", "", "", "", "40", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                          "0", "0", "0", "0", "0", "0", "0"},
                                         25);
    EXPECT_EQ(bytes(run.files[1]), deductions);
    QStringList uheads = dheads.mid(0, 15);
    uheads << "Std Dedns" << "Net Pay" << "US$ Salary" << "US$ Allowances" << "US$ Gross" << "US$ PAYE" << "US$ Std Dedns" << "US$ Net";
    const QByteArray usd = sheetLine({"Quorin", "Version", "Abc Ltd", "31/03/2024", "Pay Date"}, 23) + sheetLine(uheads, 23)
                           + sheetLine({"    1", "Moyo", "  1", "Head Office", "", "", "", "", "40", "1040", "685", "1725", "50", "30", "200.5", "50",
                                   "1444.5", "100", "10", "110", "5", "2", "103"},
                                  23)
                           + sheetLine({"    2", "Banda", "  1", "Head Office", "", "", "", "", "40", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                   "0", "0", "0", "0"},
                                  23)
                           + sheetLine({"Pay Point Totals", "-----", "-----", "-----", "-----", "-----", "-----", "-----", "80", "1040", "685", "1725",
                                   "50", "30", "200.5", "50", "1444.5", "100", "10", "110", "5", "2", "103"},
                                  23);
    EXPECT_EQ(bytes(run.files[2]), usd);
    // Work rows: this company's only, one pair per employee listed.
    EXPECT_EQ(value("select count(*) from QVYTDTOTALS where Y10COMP = 'ABC'").toInt(), 4);
    EXPECT_EQ(value("select count(*) from QVYTDTOTALS where Y10COMP = 'XYZ'").toInt(), 1);
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5FMEDAID = 'Y'").toInt(), 2);
    // A company in another currency mode gets two files.
    qv::ctx().p7flag122 = QStringLiteral("N");
    QTemporaryDir two;
    ASSERT_TRUE(qv::runCurrentSheets(two.path(), "Quorin", "Version 9", run));
    EXPECT_EQ(run.files.size(), 2);
    EXPECT_EQ(QDir(two.path()).entryList(QDir::Files).size(), 2);
}

// The company's work rows and pay-master marks, one text line each, in key order.
QStringList workRows()
{
    QStringList out;
    for (const char* sql : {"select * from QVYTDTOTALS where Y10COMP = 'ABC' order by Y10NUMBER, Y10SEQ",
                            "select P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5FMEDAID, P6TOTAL1, P6BTOTAL1, P6TOTAL2, P6BTOTAL2 from QVPMASTER "
                            "where P5COMP = 'ABC' order by P5PPT, P5NUMBER"}) {
        QSqlQuery q = qv::dm().ibquorin.exec(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// A later run writes only what changed, in place; what it leaves must be what a run from cleared
// marks and an empty work table leaves: a leaver's rows and marks go, changed figures are
// rewritten, another report's column in a work row and a work row of another sequence go.
TEST_F(CurrentSheetsTest, ALaterRunLeavesWhatARunFromClearedWorkRowsLeaves)
{
    QTemporaryDir out;
    qv::CurrentSheetsRun run;
    ASSERT_TRUE(qv::runCurrentSheets(out.filePath("one"), "Quorin", "Version 9", run));
    commit();
    const QStringList first = workRows();
    // Unchanged, a second run leaves every row as it was.
    ASSERT_TRUE(qv::runCurrentSheets(out.filePath("two"), "Quorin", "Version 9", run));
    commit();
    EXPECT_EQ(workRows(), first);

    exec("update QVMASTER set M1ENDYR = 2023 where M1NUMBER = '    2'");
    exec("update QVEARN set E2AMT = E2AMT + 10, E2QTY = case when E2QTY = 0 then 0 else E2QTY + 0.5 end where E2COMP = 'ABC' and E2NUMBER = '    1'");
    exec("update QVLESS set L1AMT = 81.25 where L1COMP = 'ABC' and L1NUMBER = '    1'");
    exec("update QVYTDTOTALS set Y10AMT4 = 7, Y10DESC = 'Other' where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 1");
    // A work row of his beyond the lines he has now (as a run over a third line he no longer has
    // would have left it), which the next run must drop: written here so that between the runs only
    // this row and the changes above differ.
    exec("insert into QVYTDTOTALS (Y10COMP, Y10NUMBER, Y10SEQ, Y10A1AMT) values ('ABC', '    1', 3, 5)");
    commit();
    ASSERT_TRUE(qv::runCurrentSheets(out.filePath("three"), "Quorin", "Version 9", run));
    EXPECT_EQ(run.employees, 1);
    commit();
    const QStringList later = workRows();
    const QByteArray laterFile = bytes(run.files[0]);

    exec("update QVPMASTER set P5FMEDAID = 'N' where P5COMP = 'ABC'");
    exec("delete from QVYTDTOTALS where Y10COMP = 'ABC'");
    commit();
    ASSERT_TRUE(qv::runCurrentSheets(out.filePath("four"), "Quorin", "Version 9", run));
    commit();
    EXPECT_EQ(later, workRows());
    EXPECT_EQ(laterFile, bytes(run.files[0]));
    EXPECT_EQ(value("select count(*) from QVYTDTOTALS where Y10COMP = 'ABC'").toInt(), 2);
    EXPECT_EQ(value("select Y10A1AMT from QVYTDTOTALS where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 2").toDouble(), 81.25);
    EXPECT_EQ(value("select P6BTOTAL1 from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    1'").toDouble(), 70);
    EXPECT_EQ(value("select P5FMEDAID from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    2'").toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(value("select count(*) from QVYTDTOTALS where Y10COMP = 'XYZ'").toInt(), 1);
}

// A stored work row is written again exactly when it differs from the row the run wants, in any
// column: a slot, Y10AMT1 .. Y10AMT3 (the deductions row keeps them empty), the pay point, or a
// column the run leaves empty; a row that does not differ stays the stored version it was.
TEST_F(CurrentSheetsTest, AWorkRowIsWrittenAgainOnlyWhenItDiffers)
{
    QTemporaryDir out;
    qv::CurrentSheetsRun run;
    ASSERT_TRUE(qv::runCurrentSheets(out.filePath("first"), "Quorin", "Version 9", run));
    commit();
    const QStringList fresh = workRows();
    auto version = [this](int seq) {
        return value(QStringLiteral("select RDB$RECORD_VERSION from QVYTDTOTALS where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = %1").arg(seq))
            .toLongLong();
    };
    struct Case {
        const char* change;   // on employee 1's work rows, null for none
        int seq;              // the row it changes
    };
    const Case cases[] = {
        {nullptr, 0},
        {"update QVYTDTOTALS set Y10A1AMT = Y10A1AMT + 0.01 where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 1", 1},
        {"update QVYTDTOTALS set Y10AMT1 = null where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 1", 1},
        {"update QVYTDTOTALS set Y10AMT2 = 3 where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 2", 2},
        {"update QVYTDTOTALS set Y10PPT = 'ZZ' where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 2", 2},
        {"update QVYTDTOTALS set Y10PPT = null where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 1", 1},
        {"update QVYTDTOTALS set Y10MONTH = 4 where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 2", 2},
        {"update QVYTDTOTALS set Y10DDESC = '' where Y10COMP = 'ABC' and Y10NUMBER = '    1' and Y10SEQ = 1", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change ? k.change : "no change");
        if (k.change) exec(k.change);
        commit();
        const long long before[2] = {version(1), version(2)};
        ASSERT_TRUE(qv::runCurrentSheets(out.filePath("again"), "Quorin", "Version 9", run));
        commit();
        EXPECT_EQ(workRows(), fresh);
        for (int seq : {1, 2}) {
            if (seq == k.seq) {
                EXPECT_NE(version(seq), before[seq - 1]) << "sequence " << seq;
            } else {
                EXPECT_EQ(version(seq), before[seq - 1]) << "sequence " << seq;
            }
        }
    }
}

// A changed pay-master row is written afresh: every column the run does not set stays as stored,
// text, figures and nulls alike, through a first run and a later one with other figures.
TEST_F(CurrentSheetsTest, ThePayMastersOtherColumnsStayAsStored)
{
    exec("update QVPMASTER set P5SALARY = 1234.5, P5AMT40 = 0.1, P5ACNT = '12345678ABCDEFGH', P5FIELD3 = 'Kept', P5ENDYR = 2030, "
         "P5MIDNAME = 'Zoë', P5LONGID = '63-123456 X 42', P5COST = null, P5ZWGADJUST = -7.25 where P5COMP = 'ABC' and P5NUMBER = '    1'");
    commit();
    const QStringList runColumns{"P5NAME", "P5FIRSTNAME", "P5FMEDAID", "P6TOTAL1", "P6BTOTAL1", "P6TOTAL2", "P6BTOTAL2"};
    auto others = [&] {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from QVPMASTER order by P5COMP, P5PPT, P5NUMBER"));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                if (!runColumns.contains(q.record().fieldName(i).toUpper()))
                    out << q.record().fieldName(i) + QLatin1Char('=') + (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        return out;
    };
    const QStringList before = others();
    QTemporaryDir out;
    qv::CurrentSheetsRun run;
    ASSERT_TRUE(qv::runCurrentSheets(out.filePath("one"), "Quorin", "Version 9", run));
    commit();
    EXPECT_EQ(others(), before);
    EXPECT_EQ(value("select P6BTOTAL1 from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    1'").toDouble(), 60);
    exec("update QVEARN set E2AMT = E2AMT + 10 where E2COMP = 'ABC' and E2NUMBER = '    1'");
    commit();
    ASSERT_TRUE(qv::runCurrentSheets(out.filePath("two"), "Quorin", "Version 9", run));
    commit();
    EXPECT_EQ(others(), before);
    EXPECT_EQ(value("select P6BTOTAL1 from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    1'").toDouble(), 70);
    EXPECT_EQ(value("select P5MIDNAME from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    1'").toString(), QStringLiteral("Zoë"));
}

// The files list the marked rows by pay point, then number, each with its cost centre's name; an
// employee without a cost centre gets none (not that of a blank cost code).
TEST_F(CurrentSheetsTest, FilesListTheRowsByPayPointWithTheirCostCentres)
{
    exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  0', 'Depot')");
    exec("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', 'C1', 'Mine Shaft')");
    exec("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', '', 'Blank')");
    exec("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('XYZ', 'C1', 'Other Company')");
    exec("update QVMASTER set M1COST = 'C1', M1GRADE = 'G4', M1IDNO = '63-123456X-00' where M1COMP = 'ABC' and M1NUMBER = '    1'");
    exec("update QVMASTER set M1PPT = '  0', M1COST = null where M1COMP = 'ABC' and M1NUMBER = '    2'");
    commit();
    QTemporaryDir out;
    qv::CurrentSheetsRun run;
    ASSERT_TRUE(qv::runCurrentSheets(out.path(), "Quorin", "Version 9", run));
    for (const QString& file : run.files) {
        const QList<QByteArray> lines = bytes(file).split('\n');
        ASSERT_GE(lines.size(), 4) << file.toStdString();
        EXPECT_TRUE(lines[2].startsWith(R"("    2","Banda","  0","Depot","","","","","40",)")) << lines[2].toStdString();
        EXPECT_TRUE(lines[3].startsWith(R"("    1","Moyo","  1","Head Office","C1","Mine Shaft","G4","63-123456X-00","40","1040",)"))
            << lines[3].toStdString();
    }
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5FMEDAID = 'Y'").toInt(), 2);
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5PPT = '  0' and P5NUMBER = '    2' and P5FMEDAID = 'Y'").toInt(), 1);
}

TEST_F(CurrentSheetsTest, ExcelCodesSavedAndReadBackAndTheCodesASlotTakes)
{
    qv::ExcelCodes codes;
    codes.allow = {93, 5, 0, 0, 0, 0, 7};
    codes.dedn = {21, 0, 0, 0, 0, 0, 80};
    qv::saveExcelCodes(codes);
    commit();
    const qv::ExcelCodes back = qv::readExcelCodes();
    EXPECT_EQ(back.allow, codes.allow);
    EXPECT_EQ(back.dedn, codes.dedn);
    EXPECT_EQ(value("select P7ALL1 from QVPARAM where P7COMP = 'XYZ'").toInt(), 12);
    const struct {
        int code;
        bool allowance, deduction;
    } cases[] = {{1, true, true}, {80, true, true}, {81, true, false}, {91, true, false}, {92, false, false},
                 {93, true, false}, {94, false, false}, {120, false, false}, {121, true, false}, {123, true, false}, {124, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(qv::excelAllowanceCode(c.code), c.allowance) << c.code;
        EXPECT_EQ(qv::excelDeductionCode(c.code), c.deduction) << c.code;
    }
}

TEST_F(CurrentSheetsTest, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir out;
    QFile blocker(out.filePath("file"));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    qv::CurrentSheetsRun run;
    EXPECT_FALSE(qv::runCurrentSheets(out.filePath("file/sub"), "Quorin", "Version 9", run));
    EXPECT_TRUE(run.files.isEmpty());
    EXPECT_TRUE(dialogs->last().startsWith("Cannot write ")) << dialogs->last().toStdString();
}

} // namespace
