// Reading an import file: what is refused before a line is read, how text is decoded, and the
// strict readings of numbers, keys and dates.
#include "common/context.h"
#include "input/importfile.h"
#include "input/importrun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::import;

TEST(ImportFile, RefusesWhatIsNotCsvText)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString refusal;
    };
    QByteArray big(kCsvLimit + 1, 'a');
    const Case cases[] = {
        {"xlsx workbook", QByteArray("PK\x03\x04rest-of-zip", 16), kNotText},
        {"xls workbook", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1xx", 10), kNotText},
        {"UTF-16 LE", QByteArray("\xFF\xFE" "1\0,\0", 6), kNotText},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0" "1", 4), kNotText},
        {"NUL bytes in text", QByteArray("1,2\n3\0,4\n", 9), kNotText},
        {"above 64 MB", big, kFileTooBig},
        {"plain text", QByteArray("a,b\n"), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeImportBytes(c.bytes).refusal, c.refusal) << c.name;
}

TEST(ImportFile, SeventyMegabyteFileOnDiskIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(70LL * 1024 * 1024));
    f.close();
    const FileText t = readImportFile(path);
    EXPECT_EQ(t.refusal, kFileTooBig);
    EXPECT_TRUE(t.lines.isEmpty());
    EXPECT_EQ(readImportFile(dir.filePath("gone.csv")).refusal, fileMissingText(dir.filePath("gone.csv")));
}

TEST(ImportFile, RandomBytesAreRefusedOrReadAsTextNeverCrash)
{
    std::srand(7);
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i) bytes += char(std::rand() % 256);
    EXPECT_EQ(decodeImportBytes(bytes).refusal, kNotText);   // random bytes hold NULs
}

TEST(ImportFile, Utf8WithBomAndWindows1252Decode)
{
    const FileText u = decodeImportBytes("\xEF\xBB\xBFNo,Name\r\n    1,Z\xC3\xA9ro\r\n");
    ASSERT_EQ(u.lines.size(), 2);
    EXPECT_EQ(u.lines[0], "No,Name");
    EXPECT_EQ(u.lines[1], QString::fromUtf8("    1,Z\xC3\xA9ro"));
    // Not valid UTF-8: read as the code page our exports write (0xE9 e acute, 0x80 euro sign).
    const FileText w = decodeImportBytes("1,Caf\xE9,\x80" "5\n");
    ASSERT_EQ(w.lines.size(), 1);
    EXPECT_EQ(w.lines[0], QString::fromUtf8("1,Caf\xC3\xA9,\xE2\x82\xAC" "5"));
    EXPECT_TRUE(u.encodingNote.isEmpty());
    EXPECT_EQ(w.encodingNote, "The file is not UTF-8 text (line 1 is not): it was read as Windows-1252 throughout.");
    // A UTF-8 file with one line of the code page: the whole file is read in the code page, and
    // the note names both lines (ending in a CR alone).
    const FileText m = decodeImportBytes("No,Name\r1,Z\xC3\xA9ro\r2,Caf\xE9\r");
    ASSERT_EQ(m.lines.size(), 3);
    EXPECT_EQ(m.lines[2], QString::fromUtf8("2,Caf\xC3\xA9"));
    EXPECT_TRUE(m.encodingNote.startsWith("The file is not UTF-8 text (line 3 is not)")) << m.encodingNote.toStdString();
    EXPECT_TRUE(m.encodingNote.contains("Line 2 holds UTF-8 characters")) << m.encodingNote.toStdString();
}

// The file read as a stream gives the lines, the refusal and the note of the file read whole,
// over a table of line ends, byte-order marks, code pages and refusals; blocks of the reader
// (1 MB) are crossed by a CR LF and by a UTF-8 character.
TEST(ImportFile, TheStreamReadsWhatTheWholeFileReads)
{
    QTemporaryDir dir;
    QByteArray acrossBlocks(1024 * 1024 - 1, 'a');
    acrossBlocks += "\r\n1,Z\xC3\xA9ro\n";
    QByteArray utf8Across(1024 * 1024 - 1, 'b');
    utf8Across = "No\n" + utf8Across.right(1024 * 1024 - 4) + "\xC3\xA9\n2,x";
    const QByteArray cases[] = {
        "",
        "\n",
        "a",
        "a\n",
        "a\n\n",
        "No,Value\r\n1,5,x\r\n2,6,y",
        "No,Name\r1,Z\xC3\xA9ro\r2,Caf\xE9\r",
        "\xEF\xBB\xBFNo,Name\r\n    1,Z\xC3\xA9ro\r\n",
        "1,Caf\xE9,\x80" "5\n",
        QByteArray("1,2\n3\0,4\n", 9),
        QByteArray("PK\x03\x04rest-of-zip", 16),
        QByteArray("\xFF\xFE" "1\0,\0", 6),
        "\r\n\r\n\n\r",
        acrossBlocks,
        utf8Across,
    };
    int n = 0;
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(n);
        const QString path = dir.filePath(QStringLiteral("f%1.csv").arg(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const FileText whole = readImportFile(path);
        ImportLines stream(path);
        EXPECT_EQ(stream.refusal(), whole.refusal);
        EXPECT_EQ(stream.encodingNote(), whole.encodingNote);
        QStringList lines;
        QString line;
        while (stream.next(line)) lines << line;
        EXPECT_EQ(lines, whole.lines);
        if (whole.refusal.isEmpty()) EXPECT_EQ(stream.lineCount(), whole.lines.size());
    }
    EXPECT_EQ(ImportLines(dir.filePath("gone.csv")).refusal(), fileMissingText(dir.filePath("gone.csv")));
}

// A line longer than any line can be (the file's one line, or a line in the middle) is refused
// naming it, before a line is checked.
TEST(ImportFile, ALineTooLongToReadIsRefusedNamingIt)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        int line;
    };
    const QByteArray longLine(kLineLimit + 1, '7');
    const Case cases[] = {
        {"one line, no line end", longLine, 1},
        {"third line", "No,Value\n1,5\n" + longLine + "\n2,6\n", 3},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".csv");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(ImportLines(path).refusal(), lineTooLongText(c.line)) << c.name;
    }
    // A line of the limit itself is read.
    const QString path = dir.filePath("limit.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kLineLimit, '7') + "\n");
    f.close();
    ImportLines limit(path);
    EXPECT_TRUE(limit.refusal().isEmpty());
    QString line;
    ASSERT_TRUE(limit.next(line));
    EXPECT_EQ(line.size(), kLineLimit);
}

TEST(ImportFile, PlainNumbers)
{
    struct Case {
        const char* text;
        std::optional<long double> value;
    };
    const Case cases[] = {
        {"12.50", 12.5L}, {"-3", -3.0L}, {"+4.", 4.0L}, {".5", 0.5L}, {" 7 ", 7.0L}, {"999999999.99", 999999999.99L},
        {"-999999999.99", -999999999.99L}, {"1000000000", std::nullopt}, {"$12", std::nullopt}, {"=B2*1.5", std::nullopt},
        {"1e5", std::nullopt}, {"12a", std::nullopt}, {"1,500.00", std::nullopt}, {"1.2.3", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt}, {"", std::nullopt}, {"--1", std::nullopt}, {"1 000", std::nullopt}};
    for (const Case& c : cases) {
        const auto v = plainNumber(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v) {
            EXPECT_NEAR(double(*v), double(*c.value), 1e-6) << c.text;
        }
    }
    EXPECT_EQ(plainWhole("12"), 12);
    EXPECT_EQ(plainWhole("12.0"), std::nullopt);
}

TEST(ImportFile, KeysAreJustifiedOrRefusedNeverCut)
{
    EXPECT_EQ(employeeKey("123"), QString("  123"));
    EXPECT_EQ(employeeKey("+1 23"), QString("  123"));
    EXPECT_EQ(employeeKey("00123"), QString("00123"));
    EXPECT_EQ(employeeKey("123456"), std::nullopt);
    EXPECT_EQ(justifiedCode("12", 6), QString("    12"));
    EXPECT_EQ(justifiedCode("ABCDEF", 6), QString("ABCDEF"));
    EXPECT_EQ(justifiedCode("ABCDEFG", 6), std::nullopt);
}

TEST(ImportFile, Dates)
{
    struct Case {
        const char* text;
        std::optional<QString> date;
    };
    const Case cases[] = {{"1/2/85", QString("01/02/1985")}, {"01-02-1985", QString("01/02/1985")}, {"5/6/07", QString("05/06/2007")},
                          {"12/25/2020", QString("25/12/2020")}, {"29/02/2023", std::nullopt}, {"31/04/2020", std::nullopt},
                          {"01/02/19850", std::nullopt}, {"1/2", std::nullopt}, {"a/b/c", std::nullopt}, {"32/1/2020", std::nullopt},
                          {"0/1/2020", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(importDate(c.text), c.date) << c.text;
}

// The century of a two-digit year: this one up to two years ahead of the year it is read in.
TEST(ImportFile, CenturyOfATwoDigitYear)
{
    struct Case {
        int yy, thisYear, year;
    };
    const Case cases[] = {{25, 2026, 2025}, {20, 2026, 2020}, {28, 2026, 2028}, {29, 2026, 1929}, {0, 2026, 2000},
                          {99, 2026, 1999}, {85, 2026, 1985}, {1, 2099, 2101}, {2, 2099, 2002}, {98, 2099, 2098}};
    for (const Case& c : cases) EXPECT_EQ(qv::import::centuryYear(c.yy, c.thisYear), c.year) << c.yy << " in " << c.thisYear;
    // Read in this year: "25" was never 1925.
    const int now = QDate::currentDate().year();
    EXPECT_EQ(importDate("02/05/25"), QStringLiteral("02/05/%1").arg(qv::import::centuryYear(25, now)));
    EXPECT_EQ(importDate(QStringLiteral("1/1/%1").arg((now + 2) % 100, 2, 10, QLatin1Char('0'))), QStringLiteral("01/01/%1").arg(now + 2));
    EXPECT_EQ(importDate(QStringLiteral("1/1/%1").arg((now + 3) % 100, 2, 10, QLatin1Char('0'))), QStringLiteral("01/01/%1").arg(now + 3 - 100));
}

TEST(ImportFile, FieldsAndBrokenQuotes)
{
    qv::ctx().p7flag109 = "N";
    LineFields f("  1 ,\"Moyo\",12.5,x");
    EXPECT_EQ(f.next(), "1");
    EXPECT_EQ(f.next(), "Moyo");
    EXPECT_EQ(f.next(), "12.5");
    EXPECT_EQ(f.next(), "x");  // the last field needs no separator after it
    EXPECT_EQ(f.next(), "");   // nothing after it
    EXPECT_FALSE(f.broken());
    LineFields q("1,\"1,500.00\",Moyo,");
    q.next();
    EXPECT_EQ(q.next(), "1");
    EXPECT_TRUE(q.broken());
    qv::ctx().p7flag109 = "B";
    LineFields b("1 12.5 Moyo ");
    EXPECT_EQ(b.next(), "1");
    EXPECT_EQ(b.next(), "12.5");
    qv::ctx().p7flag109 = "N";
}

TEST(ImportSlots, EarningsAndDeductionLines)
{
    using Rows = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        Rows rows;
        int code, limit, slot;
    };
    Rows full10;
    for (int i = 1; i <= 10; ++i) full10.emplace_back(i, 100 + i);
    const Case cases[] = {
        {"empty", {}, 12, 10, 1},
        {"same code in slot 3 with gaps 1, 2", {{3, 12}}, 12, 10, 1},
        {"first gap", {{1, 4}, {3, 5}}, 12, 10, 2},
        {"after the last", {{1, 4}, {2, 5}}, 12, 10, 3},
        {"ten taken, limit 10", full10, 12, 10, 0},
        {"ten taken, limit 20", full10, 12, 20, 11},
        {"ten taken, one of them the code", full10, 105, 10, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(earningsSlot(c.rows, c.code, c.limit), c.slot) << c.name;
    EXPECT_EQ(deductionSlot({}, 7), 1);
    EXPECT_EQ(deductionSlot({{1, 3}, {2, 7}}, 7), 2);
    EXPECT_EQ(deductionSlot({{1, 3}, {4, 9}}, 7), 2);
    EXPECT_EQ(deductionSlot(full10, 7), 0);
}

TEST(ImportTypes, ListsAndMapping)
{
    qv::ctx().p7flag122 = "N";
    EXPECT_EQ(importTypes().size(), 38u);
    EXPECT_EQ(basicTypeList(), QStringList({"Allowance", "Days Worked", "Deduction", "Salary"}));
    EXPECT_EQ(mapType("T1PAYE").letter, QChar('S'));
    EXPECT_EQ(mapType("anything").letter, QChar('S'));
    EXPECT_EQ(mapType("ZWG Medical Aid").letter, QChar('M'));
    EXPECT_EQ(mapType("Salary").header, 2);
    qv::ctx().p7flag122 = "A";
    EXPECT_TRUE(fullTypeList().contains("ZWG Medical Aid"));
    EXPECT_FALSE(fullTypeList().contains("Medical Aid"));
}

TEST(ImportTypes, Confirmation)
{
    qv::ctx().c2timehd = "H";
    ImportOptions o;
    o.entry = "Days Worked";
    EXPECT_EQ(confirmText(o, "/f.csv", ""), "You are about to  Import Hours Worked from /f.csv");
    o.entry = "Allowance";
    o.code = 12;
    EXPECT_EQ(confirmText(o, "/f.csv", "Overtime"), "You are about to  Import Allowance code  - 12 Overtime from /f.csv");
    o.all = true;
    EXPECT_EQ(confirmText(o, "/f.csv", "Overtime"), "You are about to  from /f.csv");
    o.entry = "Salary";
    EXPECT_EQ(confirmText(o, "/f.csv", ""), "You are about to  Update Basic Salary from /f.csv");
}
