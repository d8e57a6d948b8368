// The P6 screen driven offscreen: the year of the last ITF16 run kept after the rollover, the
// return's year code, the employer's physical address read from the parameters, the PDF read back.
#include "common/outputnotices.h"
#include "screens/returns/qvqpp6scr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Fixture for the P6 tests. It stores a last-run year that differs from the company's current tax
// year, so a screen that took the wrong one would show 2025 instead of 2024.
class P6Screen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();   // tax year 2025 now
        // P7PPT and P7TOPPT are both '001', so the pay point range covers Head Office alone. The
        // two address fields are what the PDF must print.
        sql("update QVPARAM set P7FLAG122 = 'N', P7TAXYEAR = 2024, P7PPT = '001', P7TOPPT = '001', P7FLAG70 = 'Y', "
            "P7FLAG84 = 'Y', P7PADDR1 = '1 Main Road', P7PADDR2 = 'Msasa'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG52, Q1TINNUMBER) values ('ABC', '0', 'A', '2000123456')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')");
        // 20242 is 2024 with a 2 appended (2024 * 10 + 2), the coded year of the return. The plain
        // 2025 row is a decoy that must stay out of the PDF.
        row(20242, "Moyo", 1234.56);
        row(2025, "Wrongyear", 1);
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
    // Rows made here share employee, pay point and certificate number, so only the year code can
    // tell them apart.
    void row(int code, const char* name, double salary)
    {
        sql("insert into QVP6 (P8COMP, P8PPT, P8NUMBER, P8YEAR, P8P6NO, P8NAME, P8SALARY) values ('ABC', '001', '00001', ?, 1, ?, ?)",
            {code, name, salary});
    }
};

TEST_F(P6Screen, PdfOfTheLastReturnsYear)
{
    auto s = std::make_unique<qv::Tqvqpp6>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QLineEdit*>("edtscryear")->text(), "2024");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfilename")->text(), "ABC P6s 2024");
    s->findChild<QPushButton*>("btnpdf")->click();
    ASSERT_TRUE(QFile::exists(s->lastFile())) << s->lastFile().toStdString();
    // The whole list is compared, so an extra dialog fails the test as surely as a missing one.
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create this PDF?", qv::writtenNotice(s->lastFile(), false)}));
    QProcess p;
    p.start("pdftotext", {"-layout", s->lastFile(), "-"});
    // Stops here if pdftotext cannot be started or does not finish within 30 seconds, since there
    // would be no text to check.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // One employee gives two headings, so the count also shows that no second employee was
    // printed.
    EXPECT_EQ(text.count("Employee's tax Certificate"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("Moyo"));
    EXPECT_FALSE(text.contains("Wrongyear"));
    EXPECT_TRUE(text.contains("Year Ended 31st December 2024"));
    EXPECT_TRUE(text.contains("1 Main Road"));
    EXPECT_TRUE(text.contains("1,234.56"));
}

TEST_F(P6Screen, OpeningMarksThePayPoints)
{
    sql("update QVCOMPANY set C2ZIMRACLIENTNO = '200012' where C2COMP = 'ABC'");
    // Pay point 002 starts marked 'Y' with a number of its own, and lies outside the stored range
    // 001 to 001.
    sql("insert into QVPPT (P1COMP, P1PPT, P1DESC, P1PRINT, P1BPNO) values ('ABC', '002', 'Mine', 'Y', '555')");
    auto s = std::make_unique<qv::Tqvqpp6>();
    s->show();
    QApplication::processEvents();
    // In SQL, joining with a null gives null, so this passes only if opening filled both columns:
    // the print mark, and the company's client number where 001 had none.
    EXPECT_EQ(value("select p1print || '|' || trim(p1bpno) from qvppt where p1comp = 'ABC' and p1ppt = '001'").toString(),
              "Y|200012");
    // Outside the range the mark is taken away, but a number already present is not replaced by
    // the company's 200012.
    EXPECT_EQ(value("select p1print || '|' || trim(p1bpno) from qvppt where p1comp = 'ABC' and p1ppt = '002'").toString(),
              "N|555");
}

} // namespace
