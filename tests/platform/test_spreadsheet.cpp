#include "platform/spreadsheet.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

using qv::SheetRow;
using qv::Workbook;
using qv::Worksheet;

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds an .xlsx by hand from its parts, for the shapes of file that other programs write.
void writeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    std::vector<QByteArray> keep;
    keep.reserve(parts.size());
    for (const auto& [name, data] : parts) {
        keep.push_back(data);
        zip_source_t* s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

std::string show(const QVariant& v)
{
    return (QString::fromLatin1(v.typeName() ? v.typeName() : "invalid") + QStringLiteral(":") + v.toString()).toStdString();
}

} // namespace

TEST(Spreadsheet, XlsxWrittenAndReadBackKeepsEveryValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));

    Workbook book;
    Worksheet s1;
    s1.name = QStringLiteral("Earnings");
    const std::vector<QVariant> values = {
        QStringLiteral("Plain"),
        QStringLiteral("007"),                         // a code: must keep its zeros
        QStringLiteral("  123"),                       // a right-justified employee number
        QStringLiteral("Chikomba, \"Tendai\""),        // comma and quotes
        QStringLiteral("two\nlines"),
        QStringLiteral("trailing  "),
        QStringLiteral("Ndlovu Ñoño €"),               // beyond Latin-1
        QStringLiteral("_x0041_ stays literal"),       // looks like an escape
        QStringLiteral("cr\rand\x01control\ttab"),
        QStringLiteral("=1+2"),                        // text, never a formula
        QStringLiteral("12.50"),                       // numeric-looking text stays text
        0.0,
        -1234.56,
        1.0 / 3.0,
        123456789012.25,
        1e-9,
        5e20,
        QVariant(true),
        QVariant(false),
        QDate(2024, 2, 29),
        QDate(1900, 3, 1),
        QDateTime(QDate(2023, 12, 31), QTime(17, 45, 30)),
    };
    for (size_t i = 0; i < values.size(); ++i) s1.setCell(int(i) + 1, 1, values[i]);
    s1.setCell(2, 4, QStringLiteral("after a gap"));   // B2, C2 empty
    s1.setCell(30, 3, 42.0);                           // a row far down
    book.sheets.push_back(s1);
    Worksheet s2;
    s2.name = QStringLiteral("Deductions");
    s2.setCell(1, 1, QStringLiteral("second sheet"));
    s2.setCell(1, 2, 7.0);
    book.sheets.push_back(s2);

    QString error;
    ASSERT_TRUE(qv::writeXlsx(path, book, &error)) << error.toStdString();

    Workbook back;
    ASSERT_TRUE(qv::readXlsx(path, back, &error)) << error.toStdString();
    ASSERT_EQ(back.sheets.size(), 2u);
    EXPECT_EQ(back.sheets[0].name, QStringLiteral("Earnings"));
    EXPECT_EQ(back.sheets[1].name, QStringLiteral("Deductions"));
    const Worksheet& r = back.sheets[0];
    for (size_t i = 0; i < values.size(); ++i) {
        QVariant got = r.cell(int(i) + 1, 1);
        EXPECT_EQ(got.typeId(), values[i].typeId()) << "row " << i + 1 << " " << show(got);
        EXPECT_EQ(got, values[i]) << "row " << i + 1 << " " << show(got) << " vs " << show(values[i]);
    }
    EXPECT_FALSE(r.cell(2, 2).isValid());
    EXPECT_FALSE(r.cell(2, 3).isValid());
    EXPECT_EQ(r.cell(2, 4), QVariant(QStringLiteral("after a gap")));
    EXPECT_EQ(r.cell(30, 3), QVariant(42.0));
    EXPECT_EQ(r.rows.size(), 30u);
    EXPECT_EQ(back.sheets[1].cell(1, 1), QVariant(QStringLiteral("second sheet")));
    EXPECT_EQ(back.sheets[1].cell(1, 2), QVariant(7.0));
}

TEST(Spreadsheet, LongTextIsCutToWhatACellHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    Workbook book;
    book.sheets.emplace_back();
    book.sheets[0].setCell(1, 1, QString(40000, QLatin1Char('x')));
    QString error;
    ASSERT_TRUE(qv::writeXlsx(path, book, &error)) << error.toStdString();
    Workbook back;
    ASSERT_TRUE(qv::readXlsx(path, back, &error));
    EXPECT_EQ(back.sheets[0].cell(1, 1).toString().size(), 32767);
    EXPECT_EQ(back.sheets[0].name, QStringLiteral("Sheet1"));
}

TEST(Spreadsheet, ReaderTakesInlineStringsRichTextDatesAndCellsWithoutReferences)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.xlsx"));
    const QByteArray contentTypes =
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
    const QByteArray rootRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";
    const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Data" sheetId="1" r:id="rId7"/></sheets></workbook>)";
    const QByteArray wbRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";
    const QByteArray strings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<si><t>Shared</t></si>
<si><r><rPr><b/></rPr><t>Rich </t></r><r><t xml:space="preserve">text </t></r><rPh sb="0" eb="1"><t>skip</t></rPh></si>
</sst>)";
    const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy;@"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="4"/></cellXfs>
</styleSheet>)";
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>Inline</t></is></c></row>
<row r="2"><c t="inlineStr"><is><r><t>Run</t></r><r><t>s</t></r></is></c><c s="1"><v>45351</v></c><c s="2"><v>1500.5</v></c><c t="b"><v>1</v></c></row>
<row><c r="B3" t="str"><f>A1&amp;"!"</f><v>Shared!</v></c><c r="D3" t="e"><v>#N/A</v></c><c r="E3" t="inlineStr"><is><t>line_x000D_break</t></is></c></row>
</sheetData></worksheet>)";
    writeZip(path, {{"[Content_Types].xml", contentTypes},
                    {"_rels/.rels", rootRels},
                    {"xl/workbook.xml", workbook},
                    {"xl/_rels/workbook.xml.rels", wbRels},
                    {"xl/strings.xml", strings},
                    {"xl/styles.xml", styles},
                    {"xl/worksheets/data.xml", sheet}});

    Workbook book;
    QString error;
    ASSERT_TRUE(qv::readXlsx(path, book, &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    const Worksheet& s = book.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("Data"));
    EXPECT_EQ(s.cell(1, 1), QVariant(QStringLiteral("Shared")));
    EXPECT_EQ(s.cell(1, 2), QVariant(QStringLiteral("Rich text ")));
    EXPECT_EQ(s.cell(1, 3), QVariant(QStringLiteral("Inline")));
    EXPECT_EQ(s.cell(2, 1), QVariant(QStringLiteral("Runs")));
    EXPECT_EQ(s.cell(2, 2), QVariant(QDate(2024, 2, 29)));   // serial 45351 under a date format
    EXPECT_EQ(s.cell(2, 3), QVariant(1500.5));               // a number format that is no date
    EXPECT_EQ(s.cell(2, 4), QVariant(true));
    EXPECT_EQ(s.cell(3, 2), QVariant(QStringLiteral("Shared!")));   // a formula's last value
    EXPECT_EQ(s.cell(3, 4), QVariant(QStringLiteral("#N/A")));
    EXPECT_EQ(s.cell(3, 5), QVariant(QStringLiteral("line\rbreak")));

    // And on to CSV as a report screen turns it.
    const QString csv = dir.filePath(QStringLiteral("other.csv"));
    ASSERT_TRUE(qv::xlsxToCsv(path, csv, &error)) << error.toStdString();
    EXPECT_EQ(readAll(csv), QStringLiteral("Shared,Rich text ,Inline,,\r\n"
                                           "Runs,29/02/2024,1500.5,TRUE,\r\n"
                                           ",Shared!,,#N/A,\"line\rbreak\"\r\n"));
}

TEST(Spreadsheet, CsvToXlsxAndBackKeepsTheFile)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("ytd report.csv"));
    const QByteArray text = "Company Totals,,\r\n"
                            "Number,Name,Gross,Date\r\n"
                            "  123,\"Moyo, Tatenda\",1500.5,31/01/2024\r\n"
                            "007,\"Say \"\"hi\"\"\",-0.25,\r\n"
                            "1234567890123456,long,1e5,32/01/2024\r\n";
    writeText(csv, text);
    const QString xlsx = dir.filePath(QStringLiteral("ytd report.xlsx"));
    QString error;
    ASSERT_TRUE(qv::csvToXlsx(csv, xlsx, &error)) << error.toStdString();

    Workbook book;
    ASSERT_TRUE(qv::readXlsx(xlsx, book, &error)) << error.toStdString();
    const Worksheet& s = book.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("ytd report"));
    EXPECT_EQ(s.cell(3, 1), QVariant(QStringLiteral("  123")));
    EXPECT_EQ(s.cell(3, 2), QVariant(QStringLiteral("Moyo, Tatenda")));
    EXPECT_EQ(s.cell(3, 3), QVariant(1500.5));
    EXPECT_EQ(s.cell(3, 4), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(s.cell(4, 1), QVariant(QStringLiteral("007")));
    EXPECT_EQ(s.cell(4, 2), QVariant(QStringLiteral("Say \"hi\"")));
    EXPECT_EQ(s.cell(4, 3), QVariant(-0.25));
    EXPECT_EQ(s.cell(5, 1), QVariant(QStringLiteral("1234567890123456")));   // too many digits for a number
    EXPECT_EQ(s.cell(5, 3), QVariant(100000.0));
    EXPECT_EQ(s.cell(5, 4), QVariant(QStringLiteral("32/01/2024")));   // no such day: text

    const QString back = dir.filePath(QStringLiteral("back.csv"));
    ASSERT_TRUE(qv::xlsxToCsv(xlsx, back, &error)) << error.toStdString();
    EXPECT_EQ(readAll(back), QStringLiteral("Company Totals,,,\r\n"
                                            "Number,Name,Gross,Date\r\n"
                                            "  123,\"Moyo, Tatenda\",1500.5,31/01/2024\r\n"
                                            "007,\"Say \"\"hi\"\"\",-0.25,\r\n"
                                            "1234567890123456,long,100000,32/01/2024\r\n"));
}

TEST(Spreadsheet, CsvCellTypes)
{
    struct Case {
        const char* field;
        QVariant expected;
    };
    const Case cases[] = {
        {"", QVariant()},
        {"0", 0.0},
        {"-12", -12.0},
        {"0.75", 0.75},
        {"12.50", 12.5},
        {"1.5E3", 1500.0},
        {"007", QStringLiteral("007")},
        {"+5", QStringLiteral("+5")},
        {" 5", QStringLiteral(" 5")},
        {"5 ", QStringLiteral("5 ")},
        {".5", QStringLiteral(".5")},
        {"1,234", QStringLiteral("1,234")},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", QStringLiteral("1234567890123456")},
        {"01/02/2023", QDate(2023, 2, 1)},
        {"29/02/2023", QStringLiteral("29/02/2023")},
        {"1/2/2023", QStringLiteral("1/2/2023")},
        {"abc", QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        QVariant got = qv::csvCellValue(QString::fromLatin1(c.field));
        EXPECT_EQ(got.typeId(), c.expected.typeId()) << c.field;
        EXPECT_EQ(got, c.expected) << c.field << " gave " << show(got);
    }
}

TEST(Spreadsheet, CsvQuotingAndParsing)
{
    const std::pair<const char*, const char*> fields[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {" spaced ", " spaced "},
    };
    for (const auto& [in, out] : fields) EXPECT_EQ(qv::csvField(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    EXPECT_EQ(qv::csvLine({QStringLiteral("a"), QStringLiteral("b,c"), QString()}), QStringLiteral("a,\"b,c\","));

    const QString text = QStringLiteral("a,\"b,c\",\r\n\"x\"\"y\",\"multi\nline\"\n,\n\"\"\nlast");
    std::vector<QStringList> rows = qv::parseCsv(text);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("a"), QStringLiteral("b,c"), QString()}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("x\"y"), QStringLiteral("multi\nline")}));
    EXPECT_EQ(rows[2], (QStringList{QString(), QString()}));
    EXPECT_EQ(rows[3], (QStringList{QString()}));
    EXPECT_EQ(rows[4], (QStringList{QStringLiteral("last")}));
    // A final line end does not make an empty row.
    EXPECT_EQ(qv::parseCsv(QStringLiteral("a,b\r\n")).size(), 1u);
    EXPECT_TRUE(qv::parseCsv(QString()).empty());

    // Written fields read back as they were.
    QStringList tricky{QStringLiteral("a,b"), QStringLiteral("\"q\""), QStringLiteral("l1\r\nl2"), QString(), QStringLiteral("z")};
    rows = qv::parseCsv(qv::csvLine(tricky) + QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], tricky);
}

TEST(Spreadsheet, CsvFileInLatin1IsRead)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("latin.csv"));
    writeText(csv, QByteArray("Ren\xe9,1\n"));
    std::vector<QStringList> rows;
    ASSERT_TRUE(qv::readCsvFile(csv, rows));
    EXPECT_EQ(rows[0][0], QStringLiteral("René"));
    const QString bom = dir.filePath(QStringLiteral("bom.csv"));
    writeText(bom, QByteArray("\xEF\xBB\xBFNo,Name\n"));
    ASSERT_TRUE(qv::readCsvFile(bom, rows));
    EXPECT_EQ(rows[0][0], QStringLiteral("No"));
}

TEST(Spreadsheet, SortKeepsTheHeadingRowsAndMovesWholeRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sort.xlsx"));
    Workbook book;
    Worksheet s;
    s.setCell(1, 1, QStringLiteral("Zebra heading"));
    s.setCell(2, 1, QStringLiteral("Number"));
    s.setCell(2, 2, QStringLiteral("Name"));
    // Rows 3 to 10: mixed keys, each row tagged in column B so whole rows can be followed.
    const std::vector<QVariant> keys = {QStringLiteral("moyo"), 10.0, QVariant(), QStringLiteral("Banda"), 2.0,
                                        QStringLiteral("banda"), QDate(2020, 1, 1), QStringLiteral("Ncube")};
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].isValid()) s.setCell(int(i) + 3, 1, keys[i]);
        s.setCell(int(i) + 3, 2, QStringLiteral("r%1").arg(i + 3));
        s.setCell(int(i) + 3, 3, double(i + 3));
    }
    book.sheets.push_back(s);
    Worksheet other;
    other.name = QStringLiteral("Notes");
    other.setCell(1, 1, QStringLiteral("kept"));
    book.sheets.push_back(other);
    QString error;
    ASSERT_TRUE(qv::writeXlsx(path, book, &error)) << error.toStdString();

    auto tags = [&]() {
        Workbook b;
        EXPECT_TRUE(qv::readXlsx(path, b, &error)) << error.toStdString();
        QStringList t;
        for (int r = 1; r <= 10; ++r) t.append(b.sheets[0].cell(r, 2).toString());
        // Every row still carries its own number in column C.
        for (int r = 3; r <= 10; ++r)
            EXPECT_EQ(QStringLiteral("r%1").arg(int(b.sheets[0].cell(r, 3).toDouble())), b.sheets[0].cell(r, 2).toString());
        EXPECT_EQ(b.sheets[0].cell(1, 1), QVariant(QStringLiteral("Zebra heading")));
        EXPECT_EQ(b.sheets.size(), 2u);
        if (b.sheets.size() == 2) {
            EXPECT_EQ(b.sheets[1].cell(1, 1), QVariant(QStringLiteral("kept")));
        }
        return t;
    };

    ASSERT_TRUE(qv::sortXlsxFile(path, 3, 1, false, &error)) << error.toStdString();
    // Date 2020-01-01 (serial 43831) ranks as a number above 10; texts ignore case and keep
    // their order among equals; the empty key goes last.
    EXPECT_EQ(tags(), (QStringList{QString(), QStringLiteral("Name"), QStringLiteral("r7"), QStringLiteral("r4"),
                                   QStringLiteral("r9"), QStringLiteral("r6"), QStringLiteral("r8"), QStringLiteral("r3"),
                                   QStringLiteral("r10"), QStringLiteral("r5")}));

    ASSERT_TRUE(qv::sortXlsxFile(path, 3, 1, true, &error)) << error.toStdString();
    EXPECT_EQ(tags(), (QStringList{QString(), QStringLiteral("Name"), QStringLiteral("r10"), QStringLiteral("r3"),
                                   QStringLiteral("r6"), QStringLiteral("r8"), QStringLiteral("r9"), QStringLiteral("r4"),
                                   QStringLiteral("r7"), QStringLiteral("r5")}));
}

TEST(Spreadsheet, ColumnLetters)
{
    const std::pair<int, const char*> cases[] = {{1, "A"},    {2, "B"},    {26, "Z"},    {27, "AA"},    {28, "AB"},
                                                 {52, "AZ"},  {53, "BA"},  {702, "ZZ"},  {703, "AAA"},  {16384, "XFD"},
                                                 {0, ""},     {-5, ""}};
    for (const auto& [n, letters] : cases) {
        EXPECT_EQ(qv::columnLetters(n), QString::fromLatin1(letters)) << n;
        if (n > 0) {
            EXPECT_EQ(qv::columnNumber(QString::fromLatin1(letters)), n) << letters;
        }
    }
    EXPECT_EQ(qv::columnNumber(QStringLiteral("ab12")), 28);
    EXPECT_EQ(qv::columnNumber(QStringLiteral("12")), 0);
}

TEST(Spreadsheet, ChangeFileExt)
{
    EXPECT_EQ(qv::changeFileExt(QStringLiteral("/a/b/report.csv"), QStringLiteral(".xlsx")), QStringLiteral("/a/b/report.xlsx"));
    EXPECT_EQ(qv::changeFileExt(QStringLiteral("/a/b.c/report"), QStringLiteral(".xlsx")), QStringLiteral("/a/b.c/report.xlsx"));
    EXPECT_EQ(qv::changeFileExt(QStringLiteral("x.y.csv"), QStringLiteral(".xlsx")), QStringLiteral("x.y.xlsx"));
}

TEST(Spreadsheet, FileInUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    EXPECT_FALSE(qv::fileInUse(path));   // missing
    writeText(path, "data");
    EXPECT_FALSE(qv::fileInUse(path));
    EXPECT_EQ(readAll(path), QStringLiteral("data"));   // the check leaves the file alone

    // Another office program holds it: its lock file lies beside it.
    writeText(dir.filePath(QStringLiteral(".~lock.out.xlsx#")), "user");
    EXPECT_TRUE(qv::fileInUse(path));
    QFile::remove(dir.filePath(QStringLiteral(".~lock.out.xlsx#")));
    writeText(dir.filePath(QStringLiteral("~$out.xlsx")), "user");
    EXPECT_TRUE(qv::fileInUse(path));
    QFile::remove(dir.filePath(QStringLiteral("~$out.xlsx")));
    EXPECT_FALSE(qv::fileInUse(path));

    // A path that cannot be opened for writing.
    const QString sub = dir.filePath(QStringLiteral("folder.xlsx"));
    ASSERT_TRUE(QDir().mkpath(sub));
    EXPECT_TRUE(qv::fileInUse(sub));
    if (geteuid() != 0) {
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        EXPECT_TRUE(qv::fileInUse(path));
    }
}

TEST(Spreadsheet, FailuresAreReportedAndLeaveNoFile)
{
    QTemporaryDir dir;
    QString error;
    const QString notZip = dir.filePath(QStringLiteral("bad.xlsx"));
    writeText(notZip, "this is no workbook");
    Workbook book;
    EXPECT_FALSE(qv::readXlsx(notZip, book, &error));
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EXPECT_FALSE(qv::readXlsx(dir.filePath(QStringLiteral("missing.xlsx")), book, &error));
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    const QString target = dir.filePath(QStringLiteral("no/such/folder/out.xlsx"));
    book.sheets.assign(1, Worksheet{});
    EXPECT_FALSE(qv::writeXlsx(target, book, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(target));

    // A failed sort leaves the old file as it was.
    error.clear();
    EXPECT_FALSE(qv::sortXlsxFile(notZip, 3, 1, false, &error));
    EXPECT_EQ(readAll(notZip), QStringLiteral("this is no workbook"));

    error.clear();
    EXPECT_FALSE(qv::csvToXlsx(dir.filePath(QStringLiteral("missing.csv")), dir.filePath(QStringLiteral("m.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("m.xlsx"))));
}
