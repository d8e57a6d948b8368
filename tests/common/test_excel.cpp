/*
 * Runs the spreadsheet helpers against real files in a temporary folder: the open-file checks,
 * conversion from CSV to XLSX and back, sorting, column letters and the path of the Word document.
 * The calls report through return values, through shared state such as foundflag and outfilepath,
 * and through dialog texts that the scripted dialogs collect. A test therefore sets the shared
 * inputs and the dialog answer before the call, and afterwards compares the result, the texts and
 * the files on disk. The fixture resets the shared state before each of its tests.
 */
#include "common/connect.h"
#include "common/context.h"
#include "common/excel.h"
#include "common/sharedvars.h"
#include "platform/spreadsheet.h"
#include "db/dberror.h"
#include "platform/folders.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns void because ASSERT_TRUE needs that; a failed open ends only this helper, not the
// calling test. WriteOnly truncates, so an existing file is replaced, and the file is closed on
// return, before the code under test reads it.
void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison
// fails with a readable reason.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Marks a file as open in another office program.
void holdOpen(const QString& dir, const QString& name) { writeText(dir + QStringLiteral("/.~lock.") + name + QStringLiteral("#"), "x"); }

class Excel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Context and shared variables outlive a single test, so without these resets a path or
        // flag from the previous test would still be set.
        qv::resetContext();
        qv::resetSharedVars();
    }
    // googletest builds a new fixture for each test, so file names can be reused between tests;
    // the folder is removed with the fixture.
    QTemporaryDir dir;
    qvtest::ScriptedDialogsGuard dialogs;
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(Excel, IsFileOpenNamesTheFileThatIsOpen)
{
    // Neither the CSV file nor its twin exists.
    EXPECT_FALSE(qv::f600IsFileOpen(file("report.csv")));

    writeText(file("report.csv"), "a,b\r\n");
    // Existing is not enough to count as open: without the lock marker the answer is false and no
    // dialog appears.
    EXPECT_FALSE(qv::f600IsFileOpen(file("report.csv")));
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // The XLSX twin is open in a spreadsheet program.
    writeText(file("report.xlsx"), "x");
    holdOpen(dir.path(), QStringLiteral("report.xlsx"));
    // The question is about the CSV, but the answer comes from the XLSX of the same base name, and
    // the message names that file.
    EXPECT_TRUE(qv::f600IsFileOpen(file("report.csv")));
    EXPECT_EQ(dialogs->last(), QStringLiteral("The file \"") + file("report.xlsx") +
                                   QStringLiteral("\" is currently open. Please close it before proceeding."));

    // The file itself open: named, and the twin is not looked at.
    dialogs->clear();
    holdOpen(dir.path(), QStringLiteral("report.csv"));
    EXPECT_TRUE(qv::f600IsFileOpen(file("report.csv")));
    // The twin's lock marker from the step before is still there, so a list of exactly one text
    // shows that the check stopped at the CSV.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("The file \"") + file("report.csv") +
                                            QStringLiteral("\" is currently open. Please close it before proceeding.")});

    // Only the twin exists and is free.
    dialogs->clear();
    EXPECT_FALSE(qv::f600IsFileOpen(file("other.csv")));
    writeText(file("other.xlsx"), "x");
    EXPECT_FALSE(qv::f600IsFileOpen(file("other.csv")));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(Excel, CreateExcelAsksAndChecksTheFile)
{
    // f620createexcel() takes no arguments: the path goes in through outfilepath and the outcome
    // comes back in foundflag, "Y" to go ahead and "N" to stop.
    qv::vars().outfilepath = file("out.csv");
    writeText(file("out.csv"), "x");

    // The answer must be set before the call, because the question is asked inside it.
    dialogs->answer(qv::Answer::No);
    qv::f620createexcel();
    EXPECT_EQ(qv::ctx().foundflag, QStringLiteral("N"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Create this Excel File ")});

    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    qv::f620createexcel();
    EXPECT_EQ(qv::ctx().foundflag, QStringLiteral("Y"));

    dialogs->clear();
    holdOpen(dir.path(), QStringLiteral("out.csv"));
    dialogs->answer(qv::Answer::Yes);
    qv::f620createexcel();
    // The user said yes, but the lock marker still turns the outcome to "N".
    EXPECT_EQ(qv::ctx().foundflag, QStringLiteral("N"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("A file with the same name is already open. Please close it before creating a new file."));
}

TEST_F(Excel, ConvertSortAndConvertBack)
{
    // Headings in rows 1 and 2, data in rows 3 to 10.
    writeText(file("ytd.csv"), "Year to Date Earnings,,\r\n"
                               "Number,Name,Gross\r\n"
                               "  108,Moyo,10\r\n"
                               "  103,Banda,20\r\n"
                               "  110,Ncube,30\r\n"
                               "  101,Dube,40\r\n"
                               "  107,Sibanda,50\r\n"
                               "  102,Phiri,60\r\n"
                               "  109,Zulu,70\r\n"
                               "  104,Mpofu,80\r\n");
    const QString xlsx = qv::e200ConvertCSVtoXLSX(file("ytd.csv"));
    ASSERT_EQ(xlsx, file("ytd.xlsx"));
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // The second argument is the direction, not a column: 1 puts "  101" first, and 2 further down
    // puts "  110" first.
    ASSERT_TRUE(qv::e201SortXLSXData(xlsx, 1));
    // Back to CSV beside it, replacing the first file.
    EXPECT_EQ(qv::e220ConvertXLSXtoCSV(xlsx), file("ytd.csv"));
    // Comparing the whole text also checks that rows move as a unit (Dube keeps 40), that the
    // leading blanks and the title row's empty cells survive, and that 40 does not become 40.0.
    EXPECT_EQ(readAll(file("ytd.csv")), QStringLiteral("Year to Date Earnings,,\r\n"
                                                       "Number,Name,Gross\r\n"
                                                       "  101,Dube,40\r\n"
                                                       "  102,Phiri,60\r\n"
                                                       "  103,Banda,20\r\n"
                                                       "  104,Mpofu,80\r\n"
                                                       "  107,Sibanda,50\r\n"
                                                       "  108,Moyo,10\r\n"
                                                       "  109,Zulu,70\r\n"
                                                       "  110,Ncube,30\r\n"));

    ASSERT_TRUE(qv::e201SortXLSXData(xlsx, 2));
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(xlsx, book));
    EXPECT_EQ(book.sheets[0].cell(1, 1), QVariant(QStringLiteral("Year to Date Earnings")));
    EXPECT_EQ(book.sheets[0].cell(2, 1), QVariant(QStringLiteral("Number")));
    EXPECT_EQ(book.sheets[0].cell(3, 1), QVariant(QStringLiteral("  110")));
    // Rows and columns count from 1. Gross comes back as a number, while the employee number with
    // its leading blanks stays text.
    EXPECT_EQ(book.sheets[0].cell(3, 3), QVariant(30.0));
    EXPECT_EQ(book.sheets[0].cell(10, 1), QVariant(QStringLiteral("  101")));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(Excel, FailuresAreShownAndGiveEmptyResults)
{
    EXPECT_EQ(qv::e200ConvertCSVtoXLSX(file("missing.csv")), QString());
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Error converting to xlsx: ")));
    // A failed conversion must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(file("missing.xlsx")));

    writeText(file("broken.xlsx"), "not a workbook");
    EXPECT_EQ(qv::e220ConvertXLSXtoCSV(file("broken.xlsx")), QString());
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Error converting to CSV: ")));
    EXPECT_FALSE(QFile::exists(file("broken.csv")));

    EXPECT_FALSE(qv::e201SortXLSXData(file("broken.xlsx"), 1));
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Error sorting data: ")));
    // The failed sort leaves the bytes of its input as they were.
    EXPECT_EQ(readAll(file("broken.xlsx")), QStringLiteral("not a workbook"));

    writeText(file("ok.csv"), "a\r\nb\r\nc\r\n");
    ASSERT_FALSE(qv::e200ConvertCSVtoXLSX(file("ok.csv")).isEmpty());
    EXPECT_FALSE(qv::e201SortXLSXData(file("ok.xlsx"), 3));
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Error sorting data: ")));
}

TEST(ExcelColumns, ColumnNumberToLetter)
{
    // The cases sit where the letter count or the leading letter changes. There is no zero digit:
    // 27 is 1*26+1, so "AA"; 702 is 26*26+26, so "ZZ"; 703 needs a third letter. Zero gives an
    // empty text.
    const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
    for (const auto& [n, s] : cases) EXPECT_EQ(qv::e202ColumnNumberToLetter(n), QString::fromLatin1(s)) << n;
}

TEST_F(Excel, WordDocumentPathIsInTheCompanyOutputFolder)
{
    qvtest::TempRoot root;
    QDir().mkpath(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC")));
    qv::ctx().c2comp = QStringLiteral("abc");   // typed in another case: the stored folder is used
    qv::b330writeword();
    const QString expected = qv::joinPath(qv::joinPath(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC")), QStringLiteral("csv")),
                                          QStringLiteral("document.rtf"));
    EXPECT_EQ(qv::vars().outfilepath, expected);
    // A missing document fails here too, since readAll() would return its marker text.
    EXPECT_TRUE(readAll(expected).startsWith(QStringLiteral("{\\rtf1")));

    // A document already there is kept.
    writeText(expected, "{\\rtf1 kept}");
    qv::b330writeword();
    EXPECT_EQ(readAll(expected), QStringLiteral("{\\rtf1 kept}"));

    // No company: the files folder itself.
    qv::ctx().c2comp.clear();
    qv::b330writeword();
    // Without a company the csv folder drops out of the path as well.
    EXPECT_EQ(qv::vars().outfilepath, qv::joinPath(qv::filesFolder(), QStringLiteral("document.rtf")));
}
