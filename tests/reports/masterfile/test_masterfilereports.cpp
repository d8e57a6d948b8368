// The master file reports' selection and the Master File option: the selection test of each
// selection as a table (ages and years worked at the pay date, the new employees of the range,
// the non-FDS credits), terminated employees by the months of a leap year, and a run of option 6
// beside a second company with the same numbers: the employees printed are those the selection
// takes, the count and the salary total are those of the rows, and no stored figure changes.
#include "reports/masterfile/masterfilereports.h"

#include "common/companytest.h"
#include "support/fixtures.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Reads day, month and year in that order. QDate::fromString returns an invalid date for text that
// doesn't fit, so a mistyped date in a table would act as an empty one.
QDate d(const char* s) { return QDate::fromString(QString::fromLatin1(s), QStringLiteral("dd/MM/yyyy")); }

// The rows come in pairs around a boundary, one day apart where dates decide. With the pay date
// 31/03/2024, a birth on 31/03/1968 gives 56 and one on 01/04/1968 gives 55. For the year end the
// limit moves to 31/12, and a start on 31/03/2013 is the last that makes 11 years.
TEST(MasterFileSelection, EachSelectionAsATable)
{
    struct Case {
        const char* selection;
        int from, to;
        const char* flag;
        const char* etype;
        const char* birth;
        const char* start;
        // One character for each field, six in all. The loop below indexes all six positions, so a
        // shorter string would read past its end.
        const char* person;   // absent, otherjob, nssa, taxind, exemp, etype in order, "-" empty
        bool printed;
        // A zero for age or worked means that the figure isn't compared in that row, because
        // selections that don't turn on it leave it open. periods is compared in every row, zero
        // included.
        int age, worked, periods;
        // For the start on 15/05/2024 the periods run from May to December, which makes 8, and 600
        // is 75 for each of them. A start in January or in an earlier year gives neither periods
        // nor credits.
        double credits;
    } cases[] = {
        // ages at the pay date 31/03/2024 and at the year end
        {"Age", 56, 56, "N", "A", "31/03/1968", "01/01/2000", "------", true, 56, 0, 0, 0},
        {"Age", 56, 56, "N", "A", "01/04/1968", "01/01/2000", "------", false, 55, 0, 0, 0},
        {"Age at Year End", 56, 99, "N", "A", "31/12/1968", "01/01/2000", "------", true, 56, 0, 0, 0},
        {"Age at Year End", 56, 99, "N", "A", "01/01/1969", "01/01/2000", "------", false, 55, 0, 0, 0},
        {"Years Worked", 11, 99, "N", "A", "01/01/1980", "31/03/2013", "------", true, 0, 11, 0, 0},
        {"Years Worked", 11, 99, "N", "A", "01/01/1980", "01/04/2013", "------", false, 0, 10, 0, 0},
        // new employees of the range 31/01/2024 to 31/03/2024
        {"New Employees", 1, 99, "N", "A", "01/01/1980", "31/01/2024", "------", true, 0, 0, 0, 0},
        {"New Employees", 1, 99, "N", "A", "01/01/1980", "30/01/2024", "------", false, 0, 0, 0, 0},
        {"New Employees", 1, 99, "N", "A", "01/01/1980", "01/04/2024", "------", false, 0, 0, 0, 0},
        // non-FDS: started in the viewed year after January
        {"Non-FDS", 1, 99, "N", "A", "01/01/1980", "15/05/2024", "------", true, 44, 0, 8, 600},
        {"Non-FDS", 1, 99, "N", "A", "01/01/1980", "15/01/2024", "------", false, 44, 0, 0, 0},
        {"Non-FDS", 1, 99, "N", "A", "01/01/1980", "15/05/2023", "------", false, 44, 0, 0, 0},
        // employee types: empty and "F" are permanent
        {"Employee Type", 1, 99, "N", "P", "01/01/1980", "01/01/2000", "------", true, 0, 0, 0, 0},
        {"Employee Type", 1, 99, "N", "P", "01/01/1980", "01/01/2000", "-----F", true, 0, 0, 0, 0},
        {"Employee Type", 1, 99, "N", "C", "01/01/1980", "01/01/2000", "-----T", false, 0, 0, 0, 0},
        {"Employee Type", 1, 99, "N", "A", "01/01/1980", "01/01/2000", "-----T", true, 0, 0, 0, 0},
        // flags
        {"NSSA Flag", 1, 99, "Y", "A", "01/01/1980", "01/01/2000", "--Y---", true, 0, 0, 0, 0},
        {"Other Employment", 1, 99, "Y", "A", "01/01/1980", "01/01/2000", "-N----", false, 0, 0, 0, 0},
        {"Absent", 1, 99, "Y", "A", "01/01/1980", "01/01/2000", "Y-----", true, 0, 0, 0, 0},
        {"Tax Directive", 1, 99, "Y", "A", "01/01/1980", "01/01/2000", "---B--", true, 0, 0, 0, 0},
        {"Tax Directive", 1, 99, "N", "A", "01/01/1980", "01/01/2000", "---B--", false, 0, 0, 0, 0},
        {"Terminated Employees", 1, 99, "N", "A", "01/01/1980", "01/01/2000", "----E-", false, 0, 0, 0, 0},
        {"Terminated Employees", 1, 99, "N", "A", "01/01/1980", "01/01/2000", "----R-", true, 0, 0, 0, 0},
        {"All Staff", 1, 99, "N", "A", "01/01/1980", "01/01/2000", "------", true, 0, 0, 0, 0},
    };
    // Both the number range and the flag choice are filled in for every row, though a selection
    // uses just what concerns it: the All Staff row is printed with the flag N and an age of 44
    // outside no limit.
    for (const Case& k : cases) {
        MasterFileRequest r;
        r.selection = QString::fromLatin1(k.selection);
        r.fromnumber = k.from;
        r.tonumber = k.to;
        r.flagchoice = QString::fromLatin1(k.flag);
        r.etypecode = QString::fromLatin1(k.etype);
        r.viewyear = 2024;
        r.paydate = d("31/03/2024");
        r.firstdate = d("31/01/2024");
        r.lastdate = d("31/03/2024");
        MasterFilePerson p;
        const QString flags = QString::fromLatin1(k.person);
        // The order of these pointers must follow the order of the characters in the person
        // column. Swapping two of them would put a flag into the wrong field without a compile
        // error, since all are QString.
        QString* fields[] = {&p.absent, &p.otherjob, &p.nssaflag, &p.taxind, &p.exemp, &p.etype};
        // A dash becomes a null QString, the state of a field that was left empty. The employee
        // type rows depend on it: empty counts as permanent, just as F does.
        for (int i = 0; i < 6; ++i) *fields[i] = flags[i] == QLatin1Char('-') ? QString() : QString(flags[i]);
        p.birth = d(k.birth);
        p.start = d(k.start);
        const SelectionResult s = selectionTest(r, p);
        // Several rows share a selection, so the dates and flags are added to the message to tell
        // which row failed.
        const std::string what = std::string(k.selection) + " " + k.birth + " " + k.start + " " + k.person;
        EXPECT_EQ(s.printed, k.printed) << what;
        if (k.age) {
            EXPECT_EQ(s.age, k.age) << what;
        }
        if (k.worked) {
            EXPECT_EQ(s.worked, k.worked) << what;
        }
        EXPECT_EQ(s.periods, k.periods) << what;
        EXPECT_DOUBLE_EQ(s.credits, k.credits) << what;
    }
    // Someone born on 29 February completes a year on 1 March when the year has no such day:
    // 28/02/2001 still gives 0 and 01/03/2001 gives 1. An invalid birth date gives 0 years and not
    // a huge number.
    EXPECT_EQ(completedYears(d("29/02/2000"), d("28/02/2001")), 0);
    EXPECT_EQ(completedYears(d("29/02/2000"), d("01/03/2001")), 1);
    EXPECT_EQ(completedYears(QDate(), d("01/03/2001")), 0);
    // All Staff and Terminated Employees can be answered without working anything out for each
    // employee, so they need no pass over the work rows. An age has to be computed first, which is
    // what the pass is for.
    EXPECT_FALSE(selectionRunsPass(QStringLiteral("All Staff")));
    EXPECT_FALSE(selectionRunsPass(QStringLiteral("Terminated Employees")));
    EXPECT_TRUE(selectionRunsPass(QStringLiteral("Age")));
}

// A test fills a MasterFileRequest with request(), runs the selection or the whole report, and
// reads the result from a spreadsheet file, from a captured preview or from the rows themselves.
// Companies ABC and XYZ hold the same five employees, so a query that forgets the company finds
// ten. stored() is taken before and after a run to show that it changed only the work rows of ABC,
// where the marks and worked-out figures of a pass go.
class MasterFileRun : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ctx().versioncaption = QStringLiteral("Version 9");
        ctx().compheading = QStringLiteral("ABC Traders");
        struct Emp {
            const char* number;
            const char* birth;
            const char* start;
            double salary;
            // enddm is the day number within endyr. In the leap year 2024 day 60 is 31 + 29, the
            // last of February, and day 91 is 31 + 29 + 31, the last of March. Zero in both fields
            // marks a current employee.
            int endyr, enddm;
        } staff[] = {
            {"00001", "31/03/1968", "01/02/2010", 1000.50, 0, 0},   // 56 at the pay date
            {"00002", "01/04/1968", "01/02/2015", 2000.25, 0, 0},   // 55
            {"00003", "15/01/1968", "01/06/2020", 3000.00, 0, 0},   // 56
            {"00004", "01/01/1960", "01/01/2001", 4000.00, 2024, 60},  // ended 29/02/2024
            {"00005", "01/01/1960", "01/01/2001", 5000.00, 2024, 91},  // ended 31/03/2024
        };
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '001', 'Head Office')"), {c});
            for (const Emp& e : staff) {
                const QString n = QString::fromLatin1(e.number);
                exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1SALARY, M1ABSENT, M1ENDYR, M1ENDDM, M1GRADE, "
                                    "M1SEX, M1IDNO) values (?, ?, '001', ?, 'Tendai', ?, 'N', ?, ?, 'G1', ?, ?)"),
                     {c, n, QStringLiteral("Moyo") + n.right(1), e.salary, e.endyr, e.enddm, n == QLatin1String("00001") ? "M" : "F",
                      QStringLiteral("63-%1").arg(n)});
                // D3AGE 7 is nobody's age here, and D3WORKED 3 differs from the 14 and 9 years of
                // employees 1 and 2. A report that prints these figures is reading the stored ones
                // and not those of the run.
                exec(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3AGE, D3WORKED) values (?, ?, ?, ?, 7, 3)"),
                     {c, n, QString::fromLatin1(e.birth), QString::fromLatin1(e.start)});
                // QVPMASTER is the work table of a pass. Its rows start with P5FMEDAID on Y, the
                // value that marks an employee as selected, so a selection must also take the mark
                // away from those it doesn't want.
                exec(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5FMEDAID, P5ENDYR, P5ENDDM, P5ABSENT) "
                                    "values (?, '001', ?, ?, 'Tendai', 'Y', ?, ?, 'N')"),
                     {c, n, QStringLiteral("Moyo") + n.right(1), e.endyr, e.enddm});
            }
            // One personal record: the others read empty.
            exec(QStringLiteral("insert into QVPERSONAL (P6COMP, P6NUMBER, P6LONGEMAIL, P6BEMAIL, P6CELL, P6WHATSAPP, P6SPOUSE, P6MSTAT, P6KIDS) "
                                "values (?, '00001', 'tendai@mail.example', 'moyo@work.example', '0771', '0772', 'Rudo', 'M', 2)"),
                 {c});
        }
    }
    void TearDown() override
    {
        // The viewers installed by the tests point to a vector in the test body, which is gone by
        // now. Taking the viewer out first keeps a dangling pointer from being used while the base
        // class cleans up.
        rep::setReportViewer(nullptr);
        CompanyTest::TearDown();
    }
    // Turns a query into one text for each row, with the columns joined by a bar. The column count
    // comes from the record, so select * works too. A null and an empty text look the same in the
    // result.
    QStringList table(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // The work rows are compared for XYZ alone, because a pass rewrites those of ABC by design.
    // Employees and dates are compared for both companies, and for the personal records the number
    // of rows is enough to show that none was added for the employees without one.
    QStringList stored()
    {
        return table(QStringLiteral("select * from qvdates order by d3comp, d3number")) +
               table(QStringLiteral("select count(*) from qvpersonal")) +
               table(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ' order by p5number")) +
               table(QStringLiteral("select * from qvmaster order by m1comp, m1number"));
    }
    // Sets what the selections share: the year viewed, the pay date at which ages and years are
    // counted, and the heading of the salary column. Option, scope, month and ranges keep the
    // defaults of the type until a test sets them.
    MasterFileRequest request(const char* selection)
    {
        MasterFileRequest r;
        r.selection = QString::fromLatin1(selection);
        r.viewyear = 2024;
        r.paydate = d("31/03/2024");
        r.salary = QStringLiteral("Salary");
        return r;
    }
    // The spreadsheet file after its title line.
    QByteArray sheetBytes(const MasterFileRequest& r)
    {
        // The print mode stays on E after the call, so a test that wants a preview afterwards has
        // to set P again. The checks here are EXPECT and not ASSERT, because ASSERT returns
        // without a value and can't stand in a function that returns one.
        ctx().printmode = QStringLiteral("E");
        vars().outfilepath = dir.filePath(QStringLiteral("master.csv"));
        EXPECT_TRUE(runMasterFileReport(r));
        QFile f(vars().outfilepath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        // The title line is cut off at the first line end, which lets the tests compare the rest
        // byte for byte. The title itself is still in the file, and tests that need it open the
        // file again.
        return all.mid(all.indexOf("\r\n") + 2);
    }
    // The spreadsheet lines after the title line.
    QStringList sheetLines(const MasterFileRequest& r)
    {
        ctx().printmode = QStringLiteral("E");
        vars().outfilepath = dir.filePath(QStringLiteral("master.csv"));
        EXPECT_TRUE(runMasterFileReport(r));
        QFile f(vars().outfilepath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // With the title gone, the first entry is the column headings and the last the company
        // totals. The number of lines is therefore the employees printed plus 2.
        if (!lines.isEmpty()) lines.removeFirst();
        return lines;
    }
    // As a member it lives until the fixture is destroyed, so the file can be read again at any
    // point in the test.
    QTemporaryDir dir;
};

TEST_F(MasterFileRun, AgeFiftySixPrintsThoseOfThatAgeWithTheirYearsAndChangesNoStoredFigure)
{
    const QStringList before = stored();
    MasterFileRequest r = request("Age");
    // Equal limits ask for one age exactly. Employees 1 and 3 are 56 on 31/03/2024, number 2 turns
    // 56 a day later, and numbers 4 and 5 are 64.
    r.fromnumber = r.tonumber = 56;
    const MasterFileRunResult sel = runMasterFileSelection(r);
    EXPECT_TRUE(sel.ok);
    EXPECT_TRUE(sel.pass);
    // All five employees of ABC are read, those who left included; ten would mean that XYZ was
    // read as well.
    EXPECT_EQ(sel.read, 5);
    EXPECT_EQ(sel.marked, 2);
    // The report makes its own selection run from the same request, so the separate run above
    // isn't needed for it. Its total is 1000.50 + 3000.00 = 4,000.50.
    const QStringList lines = sheetLines(r);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Days\",\"Salary\",\"ID No\",\"Grade\",\"Job\",\"Started\","
                        "\"Yrs Worked\",\"End Date\",\"\",\"\"");
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"001\",\"Head Office\",\"00001\",\"Moyo1\",\"Tendai\",\"0.00\",\"1000.50\","))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"001\",\"Head Office\",\"00003\",\"Moyo3\",\"Tendai\",\"0.00\",\"3000.00\","))) << lines[2].toStdString();
    // The company total of the rows printed, and their count.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("\"4,000.50\""))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("\"2\",\"Employees Printed\""))) << lines[3].toStdString();
    EXPECT_EQ(stored(), before);
    // A later run that reads nobody leaves no mark of this one behind.
    MasterFileRequest none = request("Age");
    // There is no pay point 002, so this run selects nobody. It must still clear the work rows of
    // pay point 001, or the two marks and the age of 56 from the run before would remain for the
    // next report to pick up.
    none.fromppt = none.toppt = QStringLiteral("002");
    EXPECT_TRUE(runMasterFileSelection(none).ok);
    EXPECT_EQ(table(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and (p5fmedaid <> 'N' or p5amt4 <> 0)")),
              QStringList{"0"});
    EXPECT_EQ(stored(), before);
}

TEST_F(MasterFileRun, YearsWorkedPrintTheRunsFiguresAndAllStaffPrintsEveryCurrentEmployee)
{
    MasterFileRequest r = request("Years Worked");
    // Only employee 1 falls in the range among the current ones: number 2 has 9 years and number 3
    // has 3. Numbers 4 and 5 have 23 years or so but have left.
    r.fromnumber = 11;
    r.tonumber = 99;
    QStringList lines = sheetLines(r);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    // Employee 1 started 01/02/2010: 14 years at the pay date (QVDATES holds 3).
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"01/02/2010\",\"14\""))) << lines[1].toStdString();

    std::vector<rep::Document> docs;
    // Stands in for the preview window: in print mode the finished document is handed to
    // preview(), which keeps a copy for the test to read. The struct is local and is declared
    // again in the other tests that look at printed pages.
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    // The pointer has to be set before the viewer is moved into setReportViewer, because cap is
    // empty afterwards. docs is declared first and stays in the test body, so it outlives the run
    // that fills it.
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    ASSERT_TRUE(runMasterFileReport(request("All Staff")));
    ASSERT_EQ(docs.size(), 1u);
    const QString text = rep::pageLines(docs[0], 0).join('\n');
    for (const char* n : {"00001", "00002", "00003"}) EXPECT_TRUE(text.contains(QString::fromLatin1(n))) << n;
    for (const char* n : {"00004", "00005"}) EXPECT_FALSE(text.contains(QString::fromLatin1(n))) << n;
    // 1000.50 + 2000.25 + 3000.00, the three current employees. Either of the terminated ones
    // would add 4000 or 5000.
    EXPECT_TRUE(text.contains(QStringLiteral("6,000.75"))) << text.toStdString();
}

TEST_F(MasterFileRun, TerminatedEmployeesByMonthOfALeapYear)
{
    // The month is found from the day number M1ENDDM, and both employees sit on the last day of a
    // month of a leap year. Counted as in a common year, day 60 would be 1 March and day 91 would
    // be 1 April, and both would land a month late. Month 13 stands for the whole year.
    struct Case {
        int month;
        QStringList numbers;
    } cases[] = {{2, {"00004"}}, {3, {"00005"}}, {1, {}}, {13, {"00004", "00005"}}};
    for (const Case& k : cases) {
        MasterFileRequest r = request("Terminated Employees");
        r.scope = QStringLiteral("T");
        r.month = k.month;
        // The second argument says that no pass was made, so the rows are taken straight from the
        // master file and are read by m1number. After a pass the field is p5number, as in the
        // gender test.
        const auto rows = masterFileRows(r, false);
        QStringList numbers;
        for (int i = 0; i < rows->count(); ++i) numbers << rows->at(i, QStringLiteral("m1number")).toString();
        EXPECT_EQ(numbers, k.numbers) << k.month;
    }
}

TEST_F(MasterFileRun, GenderAndEmailFilesByteForByte)
{
    const QStringList before = stored();
    MasterFileRequest gender = request("All Staff");
    // Option 22 turns the codes into words: M and F into Male and Female, the marital code M into
    // Married. Employees 2 and 3 have no personal record and come out as Single. Salaries of
    // employees have no thousands separator, while the total has one.
    gender.option = 22;
    EXPECT_EQ(sheetBytes(gender).toStdString(),
              std::string("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First\",\"Sex\",\"Salary\",\"Marital\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00001\",\"Moyo1\",\"Tendai\",\"Male\",\"1000.50\",\"Married\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00002\",\"Moyo2\",\"Tendai\",\"Female\",\"2000.25\",\"Single\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00003\",\"Moyo3\",\"Tendai\",\"Female\",\"3000.00\",\"Single\",\"\",\"\"\r\n"
                          "\"Company Totals\",\"\",\"\",\"\",\"\",\"\",\"6,000.75\",\"\",\"3\",\"Employees Printed\"\r\n"));
    MasterFileRequest email = request("All Staff");
    // Option 28 reads the personal records. Employees without one must still get a line, with
    // empty quoted fields in the right number, and must be counted in the total of 3.
    email.option = 28;
    EXPECT_EQ(sheetBytes(email).toStdString(),
              std::string("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First\",\"Email\",\"Business Email\",\"Cell Phone\",\"Whatsapp\","
                          "\"Spouse\",\"Spouse Cell\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00001\",\"Moyo1\",\"Tendai\",\"tendai@mail.example\",\"moyo@work.example\",\"0771\",\"0772\","
                          "\"Rudo\",\"\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00002\",\"Moyo2\",\"Tendai\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00003\",\"Moyo3\",\"Tendai\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                          "\"Company Totals\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"3\",\"Employees Printed\"\r\n"));
    EXPECT_EQ(stored(), before);
}

TEST_F(MasterFileRun, GenderReportWithAllSexesAppliesTheSelectionAndOneSexTakesThatSex)
{
    struct Case {
        const char* sex;
        const char* selection;
        // With All as the sex the selection decides, here the age of 56. With one sex the list is
        // that sex within the scope: A takes in those who left, so Female gives numbers 2 to 5, as
        // only number 1 was set up with M.
        QStringList numbers;
    } cases[] = {{"All", "Age", {"00001", "00003"}}, {"Male", "All Staff", {"00001"}}, {"Female", "All Staff", {"00002", "00003", "00004", "00005"}}};
    for (const Case& k : cases) {
        MasterFileRequest r = request(k.selection);
        r.option = 22;
        r.sex = QString::fromLatin1(k.sex);
        // The range is set in all three cases but affects just the Age one; numbers 4 and 5 are 64
        // and still appear in the Female list.
        r.fromnumber = r.tonumber = 56;
        r.scope = QStringLiteral("A");
        const MasterFileRunResult sel = runMasterFileSelection(r);
        ASSERT_TRUE(sel.ok);
        // A pass is expected in the All Staff cases as well, although selectionRunsPass() says
        // that this selection needs none. Choosing one sex is reason enough for option 22 to mark
        // the work rows.
        EXPECT_TRUE(sel.pass) << k.sex;
        const auto rows = masterFileRows(r, sel.pass);
        QStringList numbers;
        // These rows come from the work table after the pass, hence p5number.
        for (int i = 0; i < rows->count(); ++i) numbers << rows->at(i, QStringLiteral("p5number")).toString();
        EXPECT_EQ(numbers, k.numbers) << k.sex << " " << k.selection;
    }
}

TEST_F(MasterFileRun, EachBuiltOptionPrintsItsColumns)
{
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    ctx().c2autopension = QStringLiteral("Z");
    ctx().c2nec = QStringLiteral("CON");
    // Employee 2 gets a different NEC code from that of the company, so the register can show AGR
    // next to its heading for CON.
    exec(QStringLiteral("update QVMASTER set M1NEC = 'AGR' where M1COMP = 'ABC' and M1NUMBER = '00002'"));
    exec(QStringLiteral("update QVMASTER set M1NEC = 'CON' where M1COMP = 'ABC' and M1NUMBER <> '00002'"));
    exec(QStringLiteral("insert into QVUNIFORM (U1COMP, U1NUMBER, U1SHOES, U1OVERALLS) values ('ABC', '00001', '9', 'XL')"));
    // A row names texts that must appear on the first page of the report and texts that must not.
    // Options 1 and 6 also look for a terminated employee among the latter.
    struct Case {
        int option;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {1, {"Name and Address List", "Employee Name", "Address 1", "Moyo3"}, {"Moyo4"}},
        {2, {"Employee Numbers Report", "NSSA Number", "NEC Number", "63-00002", "Medical Aid Number"}, {"Pension Number"}},
        {18, {"Personal Numbers Report", "Resident", "Zimbabwe", "0771"}, {}},
        {19, {"Personal Dates", "Termination Date", "01/02/2010", "31/03/1968"}, {}},
        {20, {"Employee Medical Schemes Report", "Medical Scheme"}, {}},
        {21, {"Employee Contract Dates Report", "Start Contract"}, {}},
        {22, {"Gender (Sex) Report", "Male", "Married", "6,000.75"}, {}},
        {28, {"Email Addresses", "moyo@work.example", "WhatsApp Number"}, {}},
        {6, {"Employee Masterfile Report", "6,000.75", "Employees Printed"}, {"Moyo5"}},
        {7, {"NEC Register", "Company NEC Code CON", "N.E.C. Number", "AGR"}, {}},
        {9, {"Standard Wages by Employee", "Min Wage", "1,000.50", "House Allow"}, {}},
        {14, {"NSSA Register", "Spouse's Name", "Rudo", "Male"}, {}},
        {17, {"Employee Uniform List", "Overalls", "XL"}, {}},
    };
    for (const Case& k : cases) {
        // The viewer adds to one vector throughout, so it is emptied for each option. The size
        // check after the run then proves that this option gave exactly one document.
        docs.clear();
        MasterFileRequest r = request("All Staff");
        r.option = k.option;
        ASSERT_TRUE(runMasterFileReport(r)) << k.option;
        ASSERT_EQ(docs.size(), 1u) << k.option;
        const QString text = rep::pageLines(docs[0], 0).join('\n');
        for (const QString& s : k.present) EXPECT_TRUE(text.contains(s)) << k.option << " " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : k.absent) EXPECT_FALSE(text.contains(s)) << k.option << " " << s.toStdString();
    }
    // An option without a layout (family details) runs nothing.
    MasterFileRequest r = request("All Staff");
    r.option = 5;
    docs.clear();
    EXPECT_FALSE(runMasterFileReport(r));
    EXPECT_TRUE(docs.empty());
}

TEST_F(MasterFileRun, AnniversariesOfAMonthWithTheirLeaveDueWorkedOutInMemory)
{
    // Period 3 of 2024; employee 1: 10 days earned last year, 2 taken in February.
    ctx().c2period = 3;
    ctx().yearupdates = 2;
    ctx().c2paydate = QStringLiteral("31/03/2024");
    exec(QStringLiteral("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC, L2MAX) values ('ABC', 'LE', 'Normal Leave', 0)"));
    // By hand: a period of tax year 2023, which Start of Pay no longer starts (three years back), so
    // no run of this program can leave its history row.
    exec(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1ACTYEAR, T1LVEALLOW, T1CILL, T1PAYDATE) "
                        "values ('ABC', '00001', 2023, 12, 2023, 10, 0, '25/12/2023')"));
    exec(QStringLiteral("insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY, L3ACTYEAR) "
                        "values ('ABC', '00001', 2024, 2, 'LE', 'T', '2024/02/06', -2, 2024)"));
    // Leave is worked out from these tables, which stored() doesn't cover. They are read
    // separately so that a leave calculation writing back a balance or a history row would be
    // noticed.
    const auto leaveRows = [this] {
        return table(QStringLiteral("select * from qvltran order by l3number")) + table(QStringLiteral("select * from qvtran order by t1number")) +
               table(QStringLiteral("select * from qvmoney order by m2comp, m2number"));
    };
    // Taken after the leave rows above were inserted; taken earlier, the comparison would fail on
    // the test's own data.
    const QStringList before = stored(), leaveBefore = leaveRows();
    MasterFileRequest r = request("All Staff");
    r.option = 26;
    // Month 2 is the month of the start date, whatever its year. Employee 1 started on 01/02/2010
    // and has 14 years at the anniversary in 2024, number 2 started on 01/02/2015 and has 9.
    r.month = 2;
    // Started in February: 1 and 2 (3 in June; 4 and 5 have left).
    QStringList lines = sheetLines(r);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"FirstName\",\"Start\",\"Anniversary \",\"Worked\",\"Leave Due\",\"DOBirth\",\"Age\","
                        "\"Grade\",\"ID No\",\"\",\"\"");
    // The leave due is 10 + (-2) = 8.00: days taken are stored as a negative quantity, so the two
    // rows are added. The age of 56 is worked out, as QVDATES holds 7.
    EXPECT_EQ(lines[1].toStdString(), "\"001\",\"Head Office\",\"00001\",\"Moyo1\",\"Tendai\",\"01/02/2010\",\"01/02/2024\",\"14\",\"8.00\",\"31/03/1968\","
                        "\"56\",\"G1\",\"63-00001\",\"\",\"\"");
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"001\",\"Head Office\",\"00002\",\"Moyo2\",\"Tendai\",\"01/02/2015\",\"01/02/2024\",\"9\",\"0.00\",")))
        << lines[2].toStdString();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(leaveRows(), leaveBefore);
    // Every month: the June starter too; the printed heading names the months.
    r.month = 13;
    // Headings, three current employees and the totals make 5 lines. Month 13 again means no limit
    // by month.
    EXPECT_EQ(sheetLines(r).size(), 5);
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    // sheetLines() left the mode on E, so without this line the run would write a file again and
    // the viewer would get nothing.
    ctx().printmode = QStringLiteral("P");
    r.month = 6;
    ASSERT_TRUE(runMasterFileReport(r));
    ASSERT_EQ(docs.size(), 1u);
    const QString text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("June only"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("01/06/2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo3")));
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo1")));
    EXPECT_EQ(stored(), before);
}

TEST_F(MasterFileRun, DatesReportPrintsWorkedAgesNonFdsCreditsAndOnlyTheAbsent)
{
    const QStringList before = stored();
    // Ages 56 to 56: the ages this run worked out (QVDATES holds 7).
    MasterFileRequest aged = request("Age");
    aged.option = 4;
    aged.fromnumber = aged.tonumber = 56;
    // An Age run works out ages alone. The line expected below therefore has 56 from the run in
    // the age column, but the stored 3 under Worked, although employee 1 really has 14 years.
    const QStringList lines = sheetLines(aged);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"FirstName\",\"Otherjob\",\"Start\",\"Worked\",\"Absent\",\"DOBirth\","
                        "\"Age\",\"Grade\",\"ID No\",\"End Date\",\"Start Contract\",\"Last Paid Date\",\"\",\"\"");
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"001\",\"Head Office\",\"00001\",\"Moyo1\",\"Tendai\",\" No\",\"01/02/2010\",\"3\",\"No\","
                                                   "\"31/03/1968\",\"56\",\"G1\",\"63-00001\"")))
        << lines[1].toStdString();
    EXPECT_EQ(stored(), before);

    // Non-FDS: started in May of the viewed year.
    exec(QStringLiteral("update QVDATES set D3START = '15/05/2024' where D3COMP = 'ABC' and D3NUMBER = '00002'"));
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    MasterFileRequest nonFds = request("Non-FDS");
    nonFds.option = 4;
    ASSERT_TRUE(runMasterFileReport(nonFds));
    ASSERT_EQ(docs.size(), 1u);
    QString text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Medical Credits"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("00002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" 8 600 "))) << text.toStdString();
    // Numbers 1 and 3 started in 2010 and 2020, so they have no place in a list of starters of the
    // viewed year.
    for (const char* n : {"00001", "00003"}) EXPECT_FALSE(text.contains(QString::fromLatin1(n))) << n;

    // Absent: only the absent ones.
    exec(QStringLiteral("update QVPMASTER set P5ABSENT = 'Y' where P5COMP = 'ABC' and P5NUMBER = '00003'"));
    docs.clear();
    MasterFileRequest absent = request("Absent");
    absent.option = 4;
    ASSERT_TRUE(runMasterFileReport(absent));
    text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("00003")));
    for (const char* n : {"00001", "00002"}) EXPECT_FALSE(text.contains(QString::fromLatin1(n))) << n;
}

TEST(MasterFileSelection, WorkRowOrderOfAPrintOrder)
{
    // The order is built from the field names found in the list. Pay point comes first even if the
    // list doesn't name it, and the number comes last to settle equal names. The company is left
    // out. A name that isn't among the known fields adds nothing, so M1NAME;P5SALARY ends up as
    // pay point and number.
    struct Case {
        const char* index;
        const char* order;
    } cases[] = {{"P5COMP;P5PPT;P5NUMBER", "w.p5ppt, w.p5number"},
                 {"P5COMP;P5PPT;P5NAME", "w.p5ppt, w.p5name, w.p5number"},
                 {"P5COMP;P5PPT;P5FIRSTNAME", "w.p5ppt, w.p5firstname, w.p5number"},
                 {"P5COMP;P5NAME;P5FIRSTNAME", "w.p5ppt, w.p5name, w.p5firstname, w.p5number"},
                 // Anything else never reaches the statement; the rows stay by pay point.
                 {"", "w.p5ppt, w.p5number"},
                 {"P5COMP;P5PPT;P5NAME; drop table QVMASTER", "w.p5ppt, w.p5name, w.p5number"},
                 {"M1NAME;P5SALARY", "w.p5ppt, w.p5number"}};
    for (const Case& k : cases) EXPECT_EQ(workRowOrder(QString::fromLatin1(k.index)), QString::fromLatin1(k.order)) << k.index;
}

TEST(MasterFileSelection, SelectionCaptions)
{
    // The selection gives the first part of the caption, and the flag, range, type or dates fill
    // it in where they matter. For terminated employees the scope text is dropped: T names the
    // year and U says All Years. The double blanks in the Absent and Employee Type captions are
    // part of the expected text.
    struct Case {
        const char* selection;
        const char* scope;
        const char* flag;
        const char* caption;
    } cases[] = {
        {"Age", "C", "N", "Age From 56 To 60 - Current Employees Only"},
        {"Absent", "C", "Y", "Absent Staff  - Current Employees Only"},
        {"NSSA Flag", "C", "Y", "NSSA Flag Flag is Yes - Current Employees Only"},
        {"Tax Directive", "Y", "N", "Tax Directive is No - Current Employees Only"},
        {"Terminated Employees", "T", "Y", "Terminated Employees for 2024"},
        {"Terminated Employees", "U", "N", "Terminated Employees for All Years"},
        {"New Employees", "C", "N", "New Employees From 31/01/2024 To 31/03/2024"},
        {"Employee Type", "C", "N", "Employee Type Casual  - Current Employees Only"},
        {"All Staff", "C", "N", "All Staff - Current Employees Only"},
    };
    for (const Case& k : cases) {
        MasterFileRequest r;
        r.selection = QString::fromLatin1(k.selection);
        r.scope = QString::fromLatin1(k.scope);
        r.flagchoice = QString::fromLatin1(k.flag);
        r.fromnumber = 56;
        r.tonumber = 60;
        r.viewyear = 2024;
        r.firstdate = d("31/01/2024");
        r.lastdate = d("31/03/2024");
        // The caption shows the type by its text, not by its code, so the text has to be given in
        // the request.
        r.etypeText = QStringLiteral("Casual");
        EXPECT_EQ(selectionCaptionOf(r, QStringLiteral("Current Employees Only")), QString::fromLatin1(k.caption)) << k.selection;
    }
}

TEST_F(MasterFileRun, IdListOfItsOwnRunAndTinListInTinOrder)
{
    // Two employees share an ID (written two ways), one is terminated, one has a placeholder.
    exec(QStringLiteral("update QVMASTER set M1IDNO = '63-111111 A 07' where M1COMP = 'ABC' and M1NUMBER in ('00002', '00004')"));
    // Without dashes and blanks, both spellings come to 63111111A07. The match must therefore be
    // made on the stripped form; compared as stored, employee 3 would seem to have an ID of his
    // own.
    exec(QStringLiteral("update QVMASTER set M1IDNO = '63111111A07' where M1COMP = 'ABC' and M1NUMBER = '00003'"));
    exec(QStringLiteral("update QVMASTER set M1IDNO = 'tba' where M1COMP = 'ABC' and M1NUMBER = '00005'"));
    // No employee 00009 exists, so a run that rebuilt this table from the employees would lose the
    // row and fail the comparison with ids.
    exec(QStringLiteral("insert into QVIDNUMBER (I2COMP, I2IDNO, I2SEQ, I2NUMBER) values ('ABC', 'KEPT', 1, '00009')"));
    const QStringList ids = table(QStringLiteral("select * from qvidnumber order by i2comp, i2idno, i2seq"));
    MasterFileRequest r = request("All Staff");
    r.option = 16;
    // Scope A brings in employee 4, who has left but holds the shared ID. The duplicate column
    // stays empty for the first holder and then counts 2 and 3. Employee 5 has only the
    // placeholder and isn't listed, which leaves a count of 4.
    r.scope = QStringLiteral("A");
    const QByteArray bytes = sheetBytes(r);
    EXPECT_EQ(bytes.toStdString(),
              std::string("\"Pay Point\",\"Desc\",\"Number\",\"First\",\"Name\",\"ID No\",\"Duplicate\",\"Grade\",\"End Date\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00001\",\"Tendai\",\"Moyo1\",\".6300001\",\"\",\"G1\",\"\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00002\",\"Tendai\",\"Moyo2\",\".63111111A07\",\"\",\"G1\",\"\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00003\",\"Tendai\",\"Moyo3\",\".63111111A07\",\"2\",\"G1\",\"\",\"\",\"\"\r\n"
                          // the terminated holder of the same ID is seen too
                          "\"001\",\"Head Office\",\"00004\",\"Tendai\",\"Moyo4\",\".63111111A07\",\"3\",\"G1\",\"\",\"\",\"\"\r\n"
                          "\"Company Totals\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"4\",\"Employees Printed\"\r\n"));
    // The stored ID index is the employee screens' own: it stays as it was.
    EXPECT_EQ(table(QStringLiteral("select * from qvidnumber order by i2comp, i2idno, i2seq")), ids);

    // The TINs run against the employee numbers: 100 for number 3, 200 for number 1 and 300 for
    // number 2. The expected order 3, 1, 2 can't come from sorting by number or by name.
    exec(QStringLiteral("update QVMASTER set M1TINNO = ? where M1COMP = 'ABC' and M1NUMBER = ?"), {QStringLiteral("200"), QStringLiteral("00001")});
    exec(QStringLiteral("update QVMASTER set M1TINNO = ? where M1COMP = 'ABC' and M1NUMBER = ?"), {QStringLiteral("100"), QStringLiteral("00003")});
    exec(QStringLiteral("update QVMASTER set M1TINNO = ? where M1COMP = 'ABC' and M1NUMBER = ?"), {QStringLiteral("300"), QStringLiteral("00002")});
    MasterFileRequest tin = request("All Staff");
    tin.option = 29;
    const QStringList lines = QString::fromLatin1(sheetBytes(tin)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"00003\""))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("\"00001\""))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("\"00002\""))) << lines[3].toStdString();
}

TEST_F(MasterFileRun, BankAccountNumbersReadBothMethodsFromTheMasterFileAndWriteNoStoredMethod)
{
    // 00001 transfer (US$ cash), 00002 cash (US$ EcoCash), 00003 cash (US$ cash); all with accounts.
    const char* const methods[][3] = {{"00001", "B", "C"}, {"00002", "C", "E"}, {"00003", "C", "C"}};
    // Columns are employee, M1PMETHOD and M1NSTPMETHOD. The update names no company, so XYZ gets
    // the same methods and accounts and would show up as extra lines if it were read.
    for (const auto& m : methods)
        exec(QStringLiteral("update QVMASTER set M1PMETHOD = ?, M1NSTPMETHOD = ?, M1ACNT = '12345', M1BANK = 1, M1BRANCH = 10 "
                            "where M1NUMBER = ?"),
             {QString::fromLatin1(m[1]), QString::fromLatin1(m[2]), QString::fromLatin1(m[0])});
    // Q is none of the methods used here. A report that looked for the US$ method in the work rows
    // would miss employee 2, and one that refreshed them would change the snapshot taken below.
    exec(QStringLiteral("update QVPMASTER set P5NSTPMETHOD = 'Q'"));
    exec(QStringLiteral("insert into QVBNK (B3COMP, B3BANK, B3NAME) values ('ABC', 1, 'CBZ')"));
    // The account index gives pay point 999 for employee 1, whose work row says 001. That makes it
    // visible which of the two a report prints.
    exec(QStringLiteral("insert into QVBANKACNO (B6COMP, B6BANK, B6BRANCH, B6ACNO, B6SEQ, B6NUMBER, B6PPT) values ('ABC', 1, 10, '12345', 1, '00001', '999')"));
    ctx().p7flag83 = QStringLiteral("Z");
    ctx().p7flag1 = QStringLiteral("N");
    // stored() covers the work rows of XYZ only, so the US$ method of ABC's rows is added
    // separately. Just that field is taken, since the marks in those rows may change in a run.
    const QStringList before = stored() + table(QStringLiteral("select * from qvbankacno")) +
                               table(QStringLiteral("select p5comp, p5number, p5nstpmethod from qvpmaster order by 1, 2"));
    MasterFileRequest r = request("All Staff");
    r.option = 23;
    r.pmethod = QStringLiteral("B");
    // The two methods are alternatives: employee 1 matches on B and number 2 on E, and either is
    // enough. Number 3 has C in both fields and matches neither, so 4 lines remain with headings
    // and totals.
    r.usdpmethod = QStringLiteral("E");
    r.pmethodText = QStringLiteral("Transfer");
    r.usdpmethodText = QStringLiteral("EcoCash");
    const QStringList lines = QString::fromLatin1(sheetBytes(r)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"001\",\"Head Office\",\"00001\","))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"1\",\"CBZ\",\"10\",\"12345\",\"B\""))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"001\",\"Head Office\",\"00002\","))) << lines[2].toStdString();
    // The printed pay point is the work row's, not the account index's.
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    ASSERT_TRUE(runMasterFileReport(r));
    const QString text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Pay Method Transfer & US$ Pay Method EcoCash"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("999"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("00003")));
    // No stored method, index or switch changed.
    EXPECT_EQ(stored() + table(QStringLiteral("select * from qvbankacno")) +
                  table(QStringLiteral("select p5comp, p5number, p5nstpmethod from qvpmaster order by 1, 2")),
              before);
    // These settings were given recognisable values before the run, so a report that switches them
    // for its own use has to put them back.
    EXPECT_EQ(ctx().p7flag83, "Z");
    EXPECT_EQ(ctx().p7flag1, "N");
}

TEST_F(MasterFileRun, AlphabeticListNamesItsOrderAndBasicMasterFileSpreadsheet)
{
    // The new first name goes into the work row alone. Read from QVMASTER, all three would still
    // share one first name and the second case would give 3, 1, 2.
    exec(QStringLiteral("update QVPMASTER set P5FIRSTNAME = 'Zoe' where P5COMP = 'ABC' and P5NUMBER = '00001'"));
    exec(QStringLiteral("update QVPMASTER set P5NAME = 'Banda' where P5COMP = 'ABC' and P5NUMBER = '00003'"));
    exec(QStringLiteral("update QVMASTER set M1NAME = 'Banda' where M1COMP = 'ABC' and M1NUMBER = '00003'"));
    struct Case {
        bool firstName;
        const char* heading;
        // In surname order number 3 now comes first. In first name order numbers 2 and 3 share a
        // name, and the surname decides between them, which puts 3 before 2 although its number is
        // higher. Number 1 comes last with the name beginning with Z.
        QStringList numbers;
    } cases[] = {{false, "Masterfile Report in Surname Order", {"00003", "00001", "00002"}},
                 {true, "Masterfile Report in First Name Order", {"00003", "00002", "00001"}}};
    for (const Case& k : cases) {
        MasterFileRequest r = request("All Staff");
        r.option = 8;
        r.firstNameOrder = k.firstName;
        const QStringList lines = QString::fromLatin1(sheetBytes(r)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(lines[i + 1].startsWith(QStringLiteral("\"001\",\"") + k.numbers[i])) << k.heading << " " << lines[i + 1].toStdString();
        // sheetBytes() has cut off the title line, so the file is opened again to find the name of
        // the order in its first line.
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readLine().contains(k.heading)) << k.heading;
    }
    MasterFileRequest basic = request("All Staff");
    // The basic list goes by number again, with employee 1 first in spite of the new surname of
    // number 3. It has no description of the pay point, gives the sex as its code M, and takes the
    // cell number from the personal record.
    basic.option = 30;
    const QStringList lines = QString::fromLatin1(sheetBytes(basic)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "\"Pay Point\",\"Cost Centre\",\"Employee Number\",\"First Name\",\"Last Name\",\"ID Number\",\"TIN Number\","
                        "\"Date of Birth\",\"Start Date\",\"Grade\",\"Salary\",\"Gender\",\"Bank Number\",\"Branch Number\",\"Account Number\","
                        "\"Cell Number\",\"\",\"\"");
    EXPECT_EQ(lines[1], "\"001\",\"\",\"00001\",\"Tendai\",\"Moyo1\",\"63-00001\",\"\",\"31/03/1968\",\"01/02/2010\",\"G1\",\"1000.50\",\"M\","
                        "\"\",\"\",\"\",\"0771\",\"\",\"\"");
}

TEST_F(MasterFileRun, BankDetailsWithJointAccountsAndTheUsdBranch)
{
    // 00001 transfer with its own account; 00002 transfer paid through 00001; 00003 cash.
    exec(QStringLiteral("update QVMASTER set M1PMETHOD = 'B', M1ACNT = '111', M1BANK = 1, M1BRANCH = 10, M1NSTPMETHOD = 'B', M1NSTBANK = 2, "
                        "M1NSTBRANCH = 20, M1NSTACNT = 'U111' where M1NUMBER = '00001'"));
    // M1MASTERMAN names the employee through whom number 2 is paid. The account is emptied in the
    // same update, so any account shown for number 2 has to come from number 1.
    exec(QStringLiteral("update QVMASTER set M1PMETHOD = 'B', M1ACNT = '', M1MASTERMAN = '00001', M1PAYEENAME = 'Moyo', M1PAYEEFIRST = 'T' "
                        "where M1COMP = 'ABC' and M1NUMBER = '00002'"));
    exec(QStringLiteral("update QVMASTER set M1PMETHOD = 'C' where M1NUMBER = '00003'"));
    ctx().p7flag83 = QStringLiteral("Z");
    const QStringList before = stored();
    MasterFileRequest r = request("All Staff");
    r.option = 3;
    // Employee 2 also has method B but is paid through number 1, so the list for transfers leaves
    // him out and has one line between headings and totals.
    r.pmethod = QStringLiteral("B");
    r.pmethodText = QStringLiteral("Transfer");
    r.jointAccounts = true;
    const QStringList lines = QString::fromLatin1(sheetBytes(r)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    // The first pair of columns is branch then bank, the US$ pair is bank then branch. In the next
    // line that reads 10 and 1, then 2 and 20; a layout that swapped a pair would still look
    // plausible.
    EXPECT_EQ(lines[0], "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First\",\"Payment Method\",\"Branch\",\"Bank\",\"Acnt No\",\"Transfer to\","
                        "\"Acnt\",\"Payee\",\"US$ Pay Method\",\"Bank\",\"Branch\",\"Acnt No\",\"\",\"\"");
    // Only the one paid by transfer with nobody to be paid through; his US$ branch is 20.
    EXPECT_EQ(lines[1].toStdString(), "\"001\",\"Head Office\",\"00001\",\"Moyo1\",\"Tendai\",\"B\",\"10\",\"1\",\"111\",\"\",\"\",\"\",\"B\",\"2\",\"20\",\"U111\","
                        "\"\",\"\"");
    // "All": everyone but cash and cheque, the one paid through shows that employee's account.
    r.pmethod = QStringLiteral("A");
    const QStringList all = QString::fromLatin1(sheetBytes(r)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Number 3 is paid in cash and stays out, so two employees are listed. For number 2 the line
    // has account 111, which belongs to number 1, followed by that number under Transfer to, while
    // his own bank and branch stay empty.
    ASSERT_EQ(all.size(), 4) << all.join('\n').toStdString();
    EXPECT_TRUE(all[2].startsWith(QStringLiteral("\"001\",\"Head Office\",\"00002\",\"Moyo2\",\"Tendai\",\"B\",\"\",\"\",\"111\",\"00001\",\"\",\"Moyo\""))) << all[2].toStdString();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(ctx().p7flag83, "Z");
}

TEST_F(MasterFileRun, CostCentreGradeAndUniformListsGroupTheirEmployees)
{
    exec(QStringLiteral("update QVMASTER set M1COST = 'ADM' where M1NUMBER in ('00001', '00002')"));
    // U makes employee 3 the one unskilled worker, and cost centre FLD holds nobody else who is
    // current. This gives each grouped report a group of its own to count: ADM has 2 employees,
    // FLD has 1 with 3,000.00.
    exec(QStringLiteral("update QVMASTER set M1COST = 'FLD', M1SKILLED = 'U' where M1NUMBER = '00003'"));
    exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', 'ADM', 'Administration')"));
    exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', 'FLD', 'Field')"));
    exec(QStringLiteral("insert into QVGRADE (G1COMP, G1GRADE, G1DESC) values ('ABC', 'G1', 'Clerks')"));
    exec(QStringLiteral("insert into QVUNIFORM (U1COMP, U1NUMBER, U1COAT) values ('ABC', '00003', 'L')"));
    // This row supplies the heading Rain Coat, which the uniform report is expected to print over
    // its coat column.
    exec(QStringLiteral("insert into QVTITLE (T3COMP, T3TYPE, T3CODE, T3NAME) values ('ABC', '7', 'Uni', 'Rain Coat')"));
    // The number of QVCMASTER rows is added because a report grouped by cost centre must not leave
    // any behind there.
    const QStringList before = stored() + table(QStringLiteral("select count(*) from qvcmaster"));
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    struct Case {
        int option;
        // An empty skill takes skilled and unskilled together, and the grade report then shows
        // both words. With U, employee 3 alone is left: one employee in grade G1, and number 1 is
        // gone.
        const char* skill;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {12, "", {"Masterfile Report by Cost Centre", "2 Employees Printed for ADM Administration", "1 Employees Printed for FLD Field",
                  "3,000.00", "6,000.75", "3 Employees Printed"}, {"Moyo4"}},
        {15, "", {"Masterfile Report by Grade", "G1 Clerks", "3 Employees Printed for Grade G1 Clerks", "Unskilled", "Skilled"}, {}},
        {15, "U", {"1 Employees Printed for Grade G1 Clerks"}, {"Moyo1"}},
        {24, "", {"Uniform Sizes by Cost Centre", "Rain Coat", "Hat", "L"}, {}},
    };
    for (const Case& k : cases) {
        docs.clear();
        MasterFileRequest r = request("All Staff");
        r.option = k.option;
        r.skill = QString::fromLatin1(k.skill);
        ASSERT_TRUE(runMasterFileReport(r)) << k.option;
        ASSERT_EQ(docs.size(), 1u);
        const QString text = rep::pageLines(docs[0], 0).join('\n');
        for (const QString& s : k.present) EXPECT_TRUE(text.contains(s)) << k.option << " " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : k.absent) EXPECT_FALSE(text.contains(s)) << k.option << " " << s.toStdString();
    }
    EXPECT_EQ(stored() + table(QStringLiteral("select count(*) from qvcmaster")), before);
}

TEST_F(MasterFileRun, PersonalDetailsPrintTheTakeOnSheetOfEachEmployeeOfTheRange)
{
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    MasterFileRequest r = request("All Staff");
    r.option = 25;
    r.fromppt = r.toppt = QStringLiteral("001");
    ASSERT_TRUE(runMasterFileReport(r));
    ASSERT_EQ(docs.size(), 1u);
    QString text;
    // The sheets run over several pages, so the text of the whole document is gathered. Looking at
    // the first page alone, as the other tests do, could miss employee 3.
    for (int p = 0; p < int(docs[0].pages.size()); ++p) text += rep::pageLines(docs[0], p).join('\n');
    for (const char* n : {"Moyo1", "Moyo3"}) EXPECT_TRUE(text.contains(QString::fromLatin1(n))) << n;
    // No spreadsheet of the sheets.
    ctx().printmode = QStringLiteral("E");
    EXPECT_FALSE(runMasterFileReport(r));
}

TEST_F(MasterFileRun, StaffOnMedicalAidWithTheirContributionsAndAllMedicalAids)
{
    exec(QStringLiteral("update QVMASTER set M1PAYMEDAID = 'N' where M1COMP = 'ABC' and M1NUMBER = '00002'"));
    exec(QStringLiteral("update QVMASTER set M1PAYMEDAID = 'Y', M1MEDAID = 'CIM', M1MEDAIDNO = 'C9', M1SELF = 'Y' where M1COMP = 'ABC' and M1NUMBER in ('00001', '00003')"));
    // Employee 3 pays medical aid but has no money row, so he is listed without adding to the
    // totals. Employee 1 has 10.5 + 5 + 20.25 = 35.75, and the company total must be the same
    // figure.
    exec(QStringLiteral("insert into QVMONEY (M2COMP, M2NUMBER, M2MEDAIDE, M2MEDAIDC, M2MEDAIDDEP) values ('ABC', '00001', 10.5, 20.25, 5)"));
    const QStringList before = stored() + table(QStringLiteral("select count(*) from qvtpmaster"));
    // No medical aid is named in the request, which is why the title and the heading are expected
    // to say All Medical Aids.
    MasterFileRequest r = request("All Staff");
    r.option = 27;
    const QStringList lines = QString::fromLatin1(sheetBytes(r)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"001\",\"Head Office\",\"00001\",\"Moyo1\",\"G1\",\"M\",\"31/03/1968\",\"63-00001\",\"CIM\",\"C9\",\"\",\"\",\"Y\","))) << lines[1].toStdString();
    // The dependants' share stands between those of the employee and the company, a different
    // order from that of the insert above.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"10.5\",\"5\",\"20.25\",\"35.75\""))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("\"00003\""))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("\"35.75\""))) << lines[3].toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readLine().contains(" All Medical Aids"));
    EXPECT_EQ(stored() + table(QStringLiteral("select count(*) from qvtpmaster")), before);
    // Printed: the current period with its pay date and the pay-point range.
    exec(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) values ('ABC', 2024, 3, '31/03/2024')"));
    // The period table may be open from an earlier step. Closing it makes the next use open it
    // again and find the pay date that was just inserted.
    if (dm().qvcodatestbl.isActive()) dm().qvcodatestbl.close();
    ctx().c2period = 3;
    // The range is set in the context here and in the request further down. Pay point 002 doesn't
    // exist, and the employees of 001 are still printed.
    ctx().fromppt = QStringLiteral("001");
    ctx().toppt = QStringLiteral("002");
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    r.fromppt = QStringLiteral("001");
    r.toppt = QStringLiteral("002");
    ASSERT_TRUE(runMasterFileReport(r));
    ASSERT_EQ(docs.size(), 1u);
    const QString text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Pay Period  3   Pay Date 31/03/2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("From Pay Point 001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("All Medical Aids"))) << text.toStdString();
}

TEST_F(MasterFileRun, EmployeeRegisterWeeklyMonthlyOrBlank)
{
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    // The weekly register has columns by day name and the monthly one by day number up to 31, so
    // the absence of Thur tells the two apart. The blank one keeps the headings but prints lines
    // to fill in where pay point, cost centre and employees would be.
    struct Case {
        bool monthly, blank;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {false, false, {"Week Ending", "Thur", "Moyo1", "Tendai", "Employees Printed"}, {"Month Ending"}},
        {true, false, {"Month Ending", "31", "00003", "Employees in Pay Point"}, {"Thur"}},
        {false, true, {"Week Ending", "Pay Point ____", "Cost Centre ____", "Sun"}, {"Moyo1"}},
    };
    for (const Case& k : cases) {
        docs.clear();
        MasterFileRequest r = request("All Staff");
        r.option = 13;
        r.monthlyRegister = k.monthly;
        r.blankRegister = k.blank;
        ASSERT_TRUE(runMasterFileReport(r));
        ASSERT_EQ(docs.size(), 1u);
        const QString text = rep::pageLines(docs[0], 0).join('\n');
        for (const QString& s : k.present) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : k.absent) EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
    ctx().printmode = QStringLiteral("E");
    MasterFileRequest r = request("All Staff");
    r.option = 13;
    // The register is for filling in by hand and has no spreadsheet: in mode E the run is refused
    // with false.
    EXPECT_FALSE(runMasterFileReport(r));
}

TEST_F(MasterFileRun, TextsThatLookLikeFormulasReachTheSpreadsheetAsTexts)
{
    // A spreadsheet program takes a text starting with =, - or @ for a formula. The expected lines
    // put an apostrophe in front, which makes it plain text, and that applies to first names as
    // well as surnames.
    exec(QStringLiteral("update QVPMASTER set P5NAME = '=SUM(A1)' where P5COMP = 'ABC' and P5NUMBER = '00001'"));
    exec(QStringLiteral("update QVPMASTER set P5NAME = '-Ndlovu' where P5COMP = 'ABC' and P5NUMBER = '00002'"));
    exec(QStringLiteral("update QVPMASTER set P5FIRSTNAME = '@cmd' where P5COMP = 'ABC' and P5NUMBER = '00003'"));
    // A negative amount also starts with a minus but is a number and must stay one, so it is
    // written as -5.00 without an apostrophe. The total is 1000.50 + 2000.25 - 5 = 2,995.75.
    exec(QStringLiteral("update QVMASTER set M1SALARY = -5 where M1COMP = 'ABC' and M1NUMBER = '00003'"));
    MasterFileRequest gender = request("All Staff");
    gender.option = 22;
    EXPECT_EQ(sheetBytes(gender).toStdString(),
              std::string("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First\",\"Sex\",\"Salary\",\"Marital\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00001\",\"'=SUM(A1)\",\"Tendai\",\"Male\",\"1000.50\",\"Married\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00002\",\"'-Ndlovu\",\"Tendai\",\"Female\",\"2000.25\",\"Single\",\"\",\"\"\r\n"
                          "\"001\",\"Head Office\",\"00003\",\"Moyo3\",\"'@cmd\",\"Female\",\"-5.00\",\"Single\",\"\",\"\"\r\n"
                          "\"Company Totals\",\"\",\"\",\"\",\"\",\"\",\"2,995.75\",\"\",\"3\",\"Employees Printed\"\r\n"));
}

TEST_F(MasterFileRun, AFailureInTheMiddleOfThePassKeepsNothing)
{
    // Collects the messages that would otherwise be shown, so the failed run can go on without a
    // user and its message can be checked.
    qvtest::ScriptedDialogsGuard dialogs;
    // Mark employee 3 the way a run before this one left him.
    exec(QStringLiteral("update QVPMASTER set P5AMT4 = 99, P5FMEDAID = 'N' where P5COMP = 'ABC'"));
    // The trigger makes the database itself refuse the work row of employee 3. It is created after
    // the update above, which would otherwise be refused too, and the commit puts it in force for
    // the runs that follow.
    exec(QStringLiteral("create exception pmaster_refused 'work row refused'"));
    exec(QStringLiteral("create trigger pmaster_refuse for QVPMASTER before insert or update as "
                        "begin if (new.P5COMP = 'ABC' and new.P5NUMBER = '00003') then exception pmaster_refused; end"));
    dm().ibquorin.commit();
    // stored() leaves out the work rows of ABC, and those are what a half-finished pass would
    // change. They are read here in full, with the 99 given to all of ABC's rows as the figure
    // that must survive.
    const auto rows = [this] { return table(QStringLiteral("select * from qvpmaster order by p5comp, p5number")); };
    const QStringList before = rows() + stored();
    std::vector<rep::Document> docs;
    struct Capture : rep::ReportViewer {
        std::vector<rep::Document>* docs;
        void preview(const rep::Document& doc, int) override { docs->push_back(doc); }
    };
    auto cap = std::make_unique<Capture>();
    cap->docs = &docs;
    rep::setReportViewer(std::move(cap));
    ctx().printmode = QStringLiteral("P");
    // Employees 1 and 2 are written before 3 is refused: none of it stays and nothing is printed.
    MasterFileRequest r = request("Age");
    r.fromnumber = r.tonumber = 56;
    EXPECT_FALSE(runMasterFileReport(r));
    EXPECT_TRUE(docs.empty());
    // Exactly one message is expected and it must carry the text of the database's exception, so
    // the user learns why nothing was printed.
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts()[0].contains(QStringLiteral("refused"))) << dialogs->texts()[0].toStdString();
    EXPECT_EQ(rows() + stored(), before);
    // The anniversaries' pass likewise.
    r = request("All Staff");
    // Option 26 runs with All Staff, which needs no pass by itself, but the anniversaries fill the
    // work rows too and so meet the same refusal. The first failure must have left the connection
    // usable for this second run.
    r.option = 26;
    EXPECT_FALSE(runMasterFileReport(r));
    EXPECT_TRUE(docs.empty());
    EXPECT_EQ(rows() + stored(), before);
}

} // namespace

namespace {

TEST_F(MasterFileRun, AFirstPassOverManyEmployeesMarksEachOnce)
{
    qvtest::ScriptedDialogsGuard dialogs;
    // 130 more employees: born in 1968 (56 at the pay date) every other one.
    for (int i = 10; i < 140; ++i) {
        // Numbers are padded to five digits, 00010 to 00139. They follow the five employees of the
        // fixture and sort after them as text, which the query for numbers from 00010 on relies
        // on.
        const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1SALARY, M1ABSENT, M1ENDYR, M1ENDDM) "
                            "values ('ABC', ?, '001', 'Many', 'A', 100, 'N', 0, 0)"),
             {n});
        // Odd numbers are born on 01/01/1968 and are 56 at the pay date, even ones are 34. From 10
        // to 139 there are 65 of each.
        exec(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values ('ABC', ?, ?, '01/01/2000')"),
             {n, i % 2 ? QStringLiteral("01/01/1968") : QStringLiteral("01/01/1990")});
        exec(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5FMEDAID, P5ENDYR, P5ENDDM, P5ABSENT) "
                            "values ('ABC', '001', ?, 'Many', 'A', 'Y', 0, 0, 'N')"),
             {n});
    }
    const QStringList before = stored();
    MasterFileRequest r = request("Age");
    r.fromnumber = r.tonumber = 56;
    const MasterFileRunResult sel = runMasterFileSelection(r);
    EXPECT_TRUE(sel.ok) << dialogs->texts().join('|').toStdString();
    // 130 + 5 employees. Reading stops neither at a block of rows nor at the end of the company's
    // first few employees.
    EXPECT_EQ(sel.read, 135);
    EXPECT_EQ(sel.marked, 2 + 65);
    // P5AMT4 holds the age worked out for a marked employee, so 67 marked rows must add up to 67 *
    // 56 = 3752. A row that was marked but got no age, or got it twice, would change the sum.
    EXPECT_EQ(table(QStringLiteral("select count(*), sum(p5amt4) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")),
              QStringList{QStringLiteral("67|%1").arg(67 * 56)});
    // The rows not printed keep no figures.
    EXPECT_EQ(table(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'N' and p5amt4 = 0 and p5number >= '00010'")),
              QStringList{"65"});
    // This takes in employees 2, 4 and 5 as well: whoever isn't selected must have a zero figure,
    // not just the 65 new employees checked before.
    EXPECT_EQ(table(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'N' and p5amt4 <> 0")), QStringList{"0"});
    EXPECT_EQ(stored(), before);
}

} // namespace
