// The standard input form written through the report engine's spreadsheet output: the layout by
// report number, the heading and one line per row (every cell quoted, one column per position,
// a switched-off cell taking no column), failures reaching the caller with the form freed.
#include "reports/masterfile/excelstd.h"

#include "common/context.h"
#include "common/excel.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/table.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The bytes go out unchanged, without line-end translation. A failed ASSERT leaves only this
// helper; the calling test carries on.
void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives a marker text, so it cannot be mistaken for an empty one.
// Line ends are kept as stored, which lets the tests check each \r\n.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromLatin1(f.readAll());
}

// b300writeexcel() takes no arguments: it works from the report number in ctx(), the output path
// in vars() and the form last created. Both shared objects are therefore reset before each test,
// or one test's settings would reach the next.
class Excel : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::resetContext();
        qv::resetSharedVars();
    }
    QTemporaryDir dir;
    qvtest::ScriptedDialogsGuard dialogs;
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

namespace {

// A form whose three layouts have one-cell headings naming them.
qv::Tqvexcelstd& namedForm()
{
    // The form is held globally and b300writeexcel() frees it, so the reference returned here must
    // not be used after a write.
    qv::Tqvexcelstd& f = qv::createqvexcelstd();
    f.QuickRep1.title = {{QStringLiteral("one")}};
    f.QuickRep2.title = {{QStringLiteral("two")}};
    f.QuickRep3.title = {{QStringLiteral("three")}};
    return f;
}

} // namespace

TEST_F(Excel, StandardInputLayoutByReportNumber)
{
    // Numbers 23 and 24 take the third layout, 1 and 21 the second, and 12, 19 and 0 the first.
    const std::pair<int, const char*> cases[] = {{23, "three"}, {24, "three"}, {1, "two"}, {21, "two"}, {12, "one"}, {19, "one"}, {0, "one"}};
    for (const auto& [report, heading] : cases) {
        // A new form is needed on every turn because the previous write freed the last one.
        namedForm();
        qv::ctx().reportno = report;
        qv::vars().outfilepath = file("input.csv");
        qv::b300writeexcel();
        // With no detail cells and no data set the file is just the quoted heading and a line end.
        // The same path is written every time, so each turn must also replace the earlier
        // contents.
        EXPECT_EQ(readAll(file("input.csv")), QLatin1Char('"') + QString::fromLatin1(heading) + QStringLiteral("\"\r\n")) << report;
        // Comparing with std::string compares the text; two plain char pointers would compare
        // addresses. The layout name can still be read once the form has gone: report 23 has
        // heading "three" and gives QuickRep3.
        EXPECT_EQ(qv::excelrep(), QStringLiteral("QuickRep%1").arg(heading == std::string("one") ? 1 : heading == std::string("two") ? 2 : 3));
        EXPECT_EQ(qv::qvexcelstd(), nullptr) << "the form is freed";
    }
}

TEST_F(Excel, StandardInputWritesTheHeadingAndOneLinePerRow)
{
    qvtest::TempCompany company;
    company.db().exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1medaidno, m1idno) values "
                                     "('ABC', '    1', 'Moyo', 'Tendai', 'MA-77', '1')"));
    // The name holds both a quote and a comma, the two characters that could break a quoted line,
    // and the medical aid number is empty.
    company.db().exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1medaidno, m1idno) values "
                                     "('ABC', '    2', 'O\"Brien, Jr', 'Sean', '', '2')"));
    // Both files are written from this one table. The second must start again at employee 1
    // although the first write has already read through the rows.
    qv::Table& master = company.dm().qvmastertbl;
    master.open();

    auto cells = [](std::initializer_list<const char*> texts) {
        std::vector<qv::ExcelStdCell> out;
        for (const char* t : texts) out.push_back({QString::fromLatin1(t)});
        return out;
    };
    // A cell with an empty text and a field name takes its value from the current record.
    auto fieldCell = [](const char* f) { return qv::ExcelStdCell{QString(), QString::fromLatin1(f)}; };
    // Fills two layouts at once and leaves the choice to the report number. It is called before
    // each write because the form does not survive one.
    auto makeForm = [&] {
        qv::Tqvexcelstd& form = qv::createqvexcelstd();
        form.QuickRep3.title = cells({"Number", "Name", "Employee", "Dependents", "Company", "Name", "FirstName", "Medical Aid Number"});
        // Cells with a fixed text repeat it on every row, as the three 0.00 columns show.
        form.QuickRep3.detail = {fieldCell("m1number"), fieldCell("m1name"), {QStringLiteral("0.00")}, {QStringLiteral("0.00")},
                                 {QStringLiteral("0.00")},  fieldCell("m1name"), fieldCell("m1first"),   fieldCell("m1medaidno")};
        form.QuickRep3.dataSet = &master;
        // The blank template, with a cell switched off and a company name holding a comma.
        form.QuickRep2.title = cells({"Pay Point", "Number", "Blank", "Name", "FirstName", "Excludes Absent Staff", "Company Code ABC",
                                      "Smith, Jones (Pvt) Ltd"});
        // The switched-off heading leaves no gap: Name moves up from the fourth column to the
        // third, and seven columns remain.
        form.QuickRep2.title[2].enabled = false;
        // The second cell is worked out by a function that reads the record current at that
        // moment, so it gives TENDAI for the first row and SEAN for the second.
        form.QuickRep2.detail = {fieldCell("m1number"), {QString(), QString(), [&] { return master.field("m1first").asString().toUpper(); }}};
        form.QuickRep2.dataSet = &master;
    };

    makeForm();
    qv::ctx().reportno = 24;
    qv::vars().outfilepath = file("medaid.csv");
    qv::b300writeexcel();
    // The quote inside O"Brien is doubled, and the comma stays within the quotes, so it does not
    // start a new column.
    EXPECT_EQ(readAll(file("medaid.csv")),
              QStringLiteral("\"Number\",\"Name\",\"Employee\",\"Dependents\",\"Company\",\"Name\",\"FirstName\",\"Medical Aid Number\"\r\n"
                             "\"    1\",\"Moyo\",\"0.00\",\"0.00\",\"0.00\",\"Moyo\",\"Tendai\",\"MA-77\"\r\n"
                             "\"    2\",\"O\"\"Brien, Jr\",\"0.00\",\"0.00\",\"0.00\",\"O\"\"Brien, Jr\",\"Sean\",\"\"\r\n"));

    makeForm();
    qv::ctx().reportno = 1;
    qv::vars().outfilepath = file("blank.csv");
    qv::b300writeexcel();
    // Cells are placed by position, not by caption: the number falls under Pay Point and the
    // upper-case first name under Number. The two values are followed by five empty ones to match
    // the seven headings.
    EXPECT_EQ(readAll(file("blank.csv")),
              QStringLiteral("\"Pay Point\",\"Number\",\"Name\",\"FirstName\",\"Excludes Absent Staff\",\"Company Code ABC\",\"Smith, Jones (Pvt) Ltd\"\r\n"
                             "\"    1\",\"TENDAI\",\"\",\"\",\"\",\"\",\"\"\r\n"
                             "\"    2\",\"SEAN\",\"\",\"\",\"\",\"\",\"\"\r\n"));
}

TEST_F(Excel, StandardInputFailuresReachTheCallerAndFreeTheForm)
{
    // No form.
    qv::vars().outfilepath = file("none.csv");
    EXPECT_THROW(qv::b300writeexcel(), qv::ExportError);
    // The failed call must not leave an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(file("none.csv")));

    // A folder that does not exist.
    namedForm();
    qv::vars().outfilepath = file("missing/input.csv");
    EXPECT_THROW(qv::b300writeexcel(), qv::ExportError);
    // The form is freed although the write ended in an exception.
    EXPECT_EQ(qv::qvexcelstd(), nullptr);

    // A data set that fails while it is read leaves the old file as it was.
    writeText(file("old.csv"), "old\r\n");
    qv::Tqvexcelstd& form = namedForm();
    // The cell throws as soon as its value is asked for, which stands in for a database error in
    // the middle of a read.
    form.QuickRep1.detail = {{QString(), QString(), [] () -> QString { throw qv::DbError(QStringLiteral("read failed")); }}};
    qvtest::TempCompany company;
    // One row is needed, since a detail cell is only worked out for a row.
    company.db().exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1idno) values ('ABC', '    1', '1')"));
    form.QuickRep1.dataSet = &company.dm().qvmastertbl;
    qv::ctx().reportno = 12;
    qv::vars().outfilepath = file("old.csv");
    // The database error arrives as its own type, not turned into an ExportError.
    EXPECT_THROW(qv::b300writeexcel(), qv::DbError);
    EXPECT_EQ(qv::qvexcelstd(), nullptr);
    EXPECT_EQ(readAll(file("old.csv")), QStringLiteral("old\r\n"));
}

