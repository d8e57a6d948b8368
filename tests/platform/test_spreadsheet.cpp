/*
 * Checks the qv workbook and CSV functions by writing real files into temporary folders, reading
 * them back and comparing cell values, error texts and what is left on disk. Packages come from
 * two sides: the writer under test, and libzip helpers that assemble parts by hand so the reader
 * meets shapes, sizes and false declarations chosen by the test. bookParts supplies the workbook
 * and relationship parts, writeBook adds sheets to them, and writeBigZip streams very large parts
 * through repeatedPartSource while the archive is closed. declareSize works on a finished archive,
 * so it has to run after the write and before the read. Tests share no state; each builds its own
 * files and objects.
 */
#include "platform/spreadsheet.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <zip.h>

using qv::Workbook;
using qv::Worksheet;

namespace {

// A file that can't be opened yields a marker text instead of an empty string, so a comparison
// with it fails visibly and is not mistaken for an empty file. Opening without text mode keeps
// "\r\n" as two characters, which the CSV comparisons depend on.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Writes the bytes unchanged, so a test controls line ends and encoding exactly. The file is
// flushed and closed when f goes out of scope, ready for the next reader. gtest's ASSERT macros
// need a function returning void, and they leave only this helper: the calling test runs on with
// the failure recorded.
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
    // libzip reads a buffer source when zip_close writes the archive, and the final 0 passed to
    // zip_source_buffer leaves ownership with the caller. These entries hold the bytes alive until
    // then; QByteArray shares its data, so nothing large is duplicated.
    std::vector<QByteArray> keep;
    keep.reserve(parts.size());
    for (const auto& [name, data] : parts) {
        keep.push_back(data);
        zip_source_t* s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is packed and written here, so a fault in reading a source shows up at this
    // point and not when the part was added.
    ASSERT_EQ(zip_close(z), 0);
}

// Puts the type in front of the value for failure messages: the number 7 shows as "double:7" and
// the text as "QString:7", which would otherwise print alike. A variant without a type name shows
// as "invalid:".
std::string show(const QVariant& v)
{
    return (QString::fromLatin1(v.typeName() ? v.typeName() : "invalid") + QStringLiteral(":") + v.toString()).toStdString();
}

// The parts around the sheets of a minimal workbook whose sheets are xl/worksheets/sheet<n>.xml.
std::vector<std::pair<QByteArray, QByteArray>> bookParts(int sheets)
{
    QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // One number ties sheet and file together: for i = 2 the workbook names S2 with rId2, and the
    // relationship rId2 points to worksheets/sheet2.xml, relative to xl/. The ids in both parts
    // must agree or the sheet can't be found. The sheet parts themselves are left to the caller.
    for (int i = 1; i <= sheets; ++i) {
        workbook += QStringLiteral(R"(<sheet name="S%1" sheetId="%1" r:id="rId%1"/>)").arg(i).toUtf8();
        rels += QStringLiteral(R"(<Relationship Id="rId%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%1.xml"/>)")
                    .arg(i)
                    .toUtf8();
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    // There is no _rels/.rels here and the content types part lists nothing, so tests that read
    // such a book successfully also require the reader to find xl/workbook.xml without them.
    return {{"[Content_Types].xml", R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
            {"xl/workbook.xml", workbook},
            {"xl/_rels/workbook.xml.rels", rels}};
}

// The rows are inserted as they stand, without escaping, so the caller must pass well-formed XML.
QByteArray sheetXml(const QByteArray& sheetData)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           sheetData + "</sheetData></worksheet>";
}

// A part made of a head, a body repeated many times and a tail, handed to libzip piece by piece
// so that a part of hundreds of megabytes is packed without being held.
struct RepeatedPart {
    // The three pieces are stored once each, whatever the repeat count; the full part exists only
    // as positions computed while it is read.
    QByteArray head, body, tail;
    qint64 repeat = 0;
    // Position within the whole part as libzip sees it, counted across head, repeated body and
    // tail. It changes while an archive is being written, so one object can't feed two sources at
    // once.
    qint64 pos = 0;
    // Head 10, body 4 repeated 3 times and tail 5 give 10 + 12 + 5 = 27 bytes. repeat is 64 bits
    // wide, so the product is computed in 64 bits.
    qint64 size() const { return head.size() + body.size() * repeat + tail.size(); }
};

// Callback for zip_source_function; state is the RepeatedPart given there. libzip calls it with
// one command at a time, and the meaning of data and of the return value depends on the command.
zip_int64_t repeatedPartSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* p = static_cast<RepeatedPart*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Rewinding on open lets the same part be read again from its start, also for a second
        // archive.
        p->pos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        char* out = static_cast<char*>(data);
        qint64 n = 0;
        const qint64 bodyEnd = p->head.size() + p->body.size() * p->repeat;
        // Each pass copies from one piece up to its end or up to the space left. With head 10,
        // body 4 and repeat 3, bodyEnd is 22; at position 13 the offset is (13 - 10) % 4 = 3, so
        // one byte is taken and the next pass begins a new copy of the body. With an empty body
        // bodyEnd equals the head's size, and the modulo by zero is never reached.
        while (n < qint64(len) && p->pos < p->size()) {
            const QByteArray* piece;
            qint64 offset;
            if (p->pos < p->head.size()) {
                piece = &p->head;
                offset = p->pos;
            } else if (p->pos < bodyEnd) {
                piece = &p->body;
                offset = (p->pos - p->head.size()) % p->body.size();
            } else {
                piece = &p->tail;
                offset = p->pos - bodyEnd;
            }
            const qint64 take = std::min<qint64>(qint64(len) - n, piece->size() - offset);
            memcpy(out + n, piece->constData() + offset, size_t(take));
            n += take;
            p->pos += take;
        }
        // May be less than len near the end; 0 tells libzip that the data is finished.
        return n;
    }
    case ZIP_SOURCE_CLOSE:
    // Nothing is released, because the RepeatedPart belongs to the caller of writeBigZip.
    case ZIP_SOURCE_FREE:
        return 0;
    // Reports the unpacked size in advance and marks just that field as valid. libzip expects the
    // size of the structure as the return value.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(p->size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    // libzip wants two ints, its own error code and the system one. Both are zero, since reading
    // from memory has no failure to report.
    case ZIP_SOURCE_ERROR: {
        int* e = static_cast<int*>(data);
        e[0] = e[1] = 0;
        return 2 * sizeof(int);
    }
    case ZIP_SOURCE_SUPPORTS:
        // The list of commands is variadic and ends at -1; without that end mark the call would
        // read past its arguments.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// Writes a package of plain parts and repeated parts (packed fast: the test is about reading).
void writeBigZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& parts,
                 std::vector<std::pair<QByteArray, RepeatedPart>>& repeated)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        // The source points straight into the caller's bytes. That holds because parts is a
        // reference which outlives the zip_close at the end of this function.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(z, name.constData(), s, ZIP_FL_OVERWRITE), 0);
    }
    // Not const, because reading a part moves its pos. libzip keeps the address of the element, so
    // the vector must not grow or shrink before zip_close.
    for (auto& [name, part] : repeated) {
        zip_source_t* s = zip_source_function(z, repeatedPartSource, &part);
        ASSERT_NE(s, nullptr);
        zip_int64_t idx = zip_file_add(z, name.constData(), s, ZIP_FL_OVERWRITE);
        ASSERT_GE(idx, 0);
        ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 1), 0);
    }
    // repeatedPartSource runs inside this call, streaming and packing the large parts. On failure
    // z is still valid, so its error text can be printed.
    ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
}

// Makes a part of a package declare another unpacked size than it holds, in its local header and
// in the central directory, as a damaged or hostile file does.
void declareSize(const QString& path, const QByteArray& partName, quint32 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Zip headers store numbers with the low byte first. The cast to quint8 prevents sign
    // extension: a byte 0x80 in a signed char would otherwise become a negative int and spoil the
    // sum.
    auto le16 = [&](qsizetype at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
    // Writes the low byte first as well: 4096, which is 0x1000, becomes the bytes 00 10 00 00.
    auto put32 = [&](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    int patched = 0;
    // Looks at each offset for a header signature followed by the part's name. The fixed part of a
    // local header is 30 bytes and of a central directory entry 46, so stopping 46 bytes before
    // the end keeps the fixed fields in range; mid() shortens a name that would run past it.
    // Asking for the name too keeps chance signatures in packed data from matching.
    for (qsizetype at = 0; at + 46 < bytes.size(); ++at) {
        if (bytes.mid(at, 4) == QByteArray("PK\x03\x04", 4) && bytes.mid(at + 30, le16(at + 26)) == partName) {
            // In a local header the unpacked size lies at offset 22, the name length at 26 and the
            // name at 30.
            put32(at + 22, size);
            ++patched;
        } else if (bytes.mid(at, 4) == QByteArray("PK\x01\x02", 4) && bytes.mid(at + 46, le16(at + 28)) == partName) {
            // In a central directory entry the same size lies at offset 24, the name length at 28
            // and the name at 46.
            put32(at + 24, size);
            ++patched;
        }
    }
    // One local header and one directory entry are expected. A misspelt part name gives 0 and
    // stops here, before the file is touched, so a test can't pass on an unpatched archive by
    // mistake.
    ASSERT_EQ(patched, 2) << partName.constData();
    // readAll left the position at the end. The length is unchanged, so writing from the start
    // replaces the whole content.
    f.seek(0);
    f.write(bytes);
}

// Adds the caller's parts, normally the sheets, to the minimal workbook. A part with a name that
// bookParts already uses replaces that one, as writeBigZip adds with ZIP_FL_OVERWRITE.
void writeBook(const QString& path, int sheets, const std::vector<std::pair<QByteArray, QByteArray>>& more)
{
    std::vector<std::pair<QByteArray, QByteArray>> parts = bookParts(sheets);
    parts.insert(parts.end(), more.begin(), more.end());
    std::vector<std::pair<QByteArray, RepeatedPart>> none;
    writeBigZip(path, parts, none);
}

} // namespace

TEST(Spreadsheet, XlsxWrittenAndReadBackKeepsEveryValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));

    Workbook book;
    Worksheet s1;
    s1.name = QStringLiteral("Earnings");
    // One value per row of column A, picked where text, numbers and dates are easily confused.
    // _x0041_ would come back as "A" if it were taken for the escape of code 0x41. 1900-03-01 is
    // serial 61, the first day after the 29 February 1900 that the spreadsheet calendar wrongly
    // counts. 17:45:30 is 63930 of 86400 seconds, a day fraction that has to round back to the
    // exact second.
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
    // Rows are counted from 1 and the vector from 0, so values[i] goes to row i + 1; the 22 values
    // fill rows 1 to 22.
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
        // The type is compared on its own because QVariant compares numbers of different types by
        // value, so equality alone would accept an int where a double was written.
        EXPECT_EQ(got.typeId(), values[i].typeId()) << "row " << i + 1 << " " << show(got);
        EXPECT_EQ(got, values[i]) << "row " << i + 1 << " " << show(got) << " vs " << show(values[i]);
    }
    // Cells in the gap must be absent, thus invalid variants, and not empty strings.
    EXPECT_FALSE(r.cell(2, 2).isValid());
    EXPECT_FALSE(r.cell(2, 3).isValid());
    EXPECT_EQ(r.cell(2, 4), QVariant(QStringLiteral("after a gap")));
    EXPECT_EQ(r.cell(30, 3), QVariant(42.0));
    // The counts give the extent reached, not how many rows are filled: row 30 comes from the
    // single cell C30, although rows 23 to 29 are empty, and column 4 comes from D2.
    EXPECT_EQ(r.rowCount(), 30);
    EXPECT_EQ(r.columnCount(), 4);
    // 22 values plus D2 and C30 make 24 stored cells; the gaps add none.
    EXPECT_EQ(r.cellCount(), qsizetype(values.size()) + 2);
    EXPECT_EQ(back.sheets[1].cell(1, 1), QVariant(QStringLiteral("second sheet")));
    EXPECT_EQ(back.sheets[1].cell(1, 2), QVariant(7.0));
}

TEST(Spreadsheet, LongTextIsCutToWhatACellHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    Workbook book;
    // The sheet is left without a name, which the last check of this test relies on.
    book.sheets.emplace_back();
    book.sheets[0].setCell(1, 1, QString(40000, QLatin1Char('x')));
    QString error;
    ASSERT_TRUE(qv::writeXlsx(path, book, &error)) << error.toStdString();
    Workbook back;
    ASSERT_TRUE(qv::readXlsx(path, back, &error));
    // Of 40,000 characters the first 32,767 are counted back, and the write still reports success:
    // cutting is not treated as an error.
    EXPECT_EQ(back.sheets[0].cell(1, 1).toString().size(), 32767);
    // An unnamed first sheet is written as "Sheet1".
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
    // The ids start at rId7 and the part names are not the usual ones, so the parts have to be
    // found through these relationships. Target appears in both forms: "/xl/worksheets/data.xml"
    // counts from the package root, "strings.xml" from xl/.
    const QByteArray wbRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";
    // Text 1 consists of two formatted runs, which join to "Rich text " with both trailing spaces
    // kept, also the one without xml:space. The text under rPh is a phonetic hint and must not be
    // added.
    const QByteArray strings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<si><t>Shared</t></si>
<si><r><rPr><b/></rPr><t>Rich </t></r><r><t xml:space="preserve">text </t></r><rPh sb="0" eb="1"><t>skip</t></rPh></si>
</sst>)";
    // A cell's s attribute is an index into cellXfs: s="1" means format 164, the custom date, and
    // s="2" means format 4, a plain number format. The entry in cellStyleXfs must not be counted;
    // if it were, the indexes would shift by one and 1500.5 would turn into a date while 45351
    // stayed a number.
    const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy;@"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="4"/></cellXfs>
</styleSheet>)";
    // Cells without r take the next column, so row 2 fills A2 to D2. The last row has no number
    // and follows row 2, making it row 3; its own cells do carry references and leave A3 and C3
    // empty. _x000D_ stands for a carriage return.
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
    // Serial 45292 is 1 January 2024, and 59 days later is 29 February.
    EXPECT_EQ(s.cell(2, 2), QVariant(QDate(2024, 2, 29)));   // serial 45351 under a date format
    EXPECT_EQ(s.cell(2, 3), QVariant(1500.5));               // a number format that is no date
    EXPECT_EQ(s.cell(2, 4), QVariant(true));
    EXPECT_EQ(s.cell(3, 2), QVariant(QStringLiteral("Shared!")));   // a formula's last value
    EXPECT_EQ(s.cell(3, 4), QVariant(QStringLiteral("#N/A")));
    EXPECT_EQ(s.cell(3, 5), QVariant(QStringLiteral("line\rbreak")));

    // And on to CSV as a report screen turns it.
    const QString csv = dir.filePath(QStringLiteral("other.csv"));
    ASSERT_TRUE(qv::xlsxToCsv(path, csv, &error)) << error.toStdString();
    // Lines are filled up to the sheet's widest column, E, so row 1 with three cells ends in two
    // extra commas. The date is written day first, true as TRUE, and the carriage return puts the
    // last field in quotes, while the trailing space in "Rich text " does not.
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
    // The sheet is named after the CSV file, without folder and extension.
    EXPECT_EQ(s.name, QStringLiteral("ytd report"));
    EXPECT_EQ(s.cell(3, 1), QVariant(QStringLiteral("  123")));
    EXPECT_EQ(s.cell(3, 2), QVariant(QStringLiteral("Moyo, Tatenda")));
    EXPECT_EQ(s.cell(3, 3), QVariant(1500.5));
    // 31/01/2024 can only be read day first, and it arrives as a date, not as text.
    EXPECT_EQ(s.cell(3, 4), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(s.cell(4, 1), QVariant(QStringLiteral("007")));
    EXPECT_EQ(s.cell(4, 2), QVariant(QStringLiteral("Say \"hi\"")));
    EXPECT_EQ(s.cell(4, 3), QVariant(-0.25));
    EXPECT_EQ(s.cell(5, 1), QVariant(QStringLiteral("1234567890123456")));   // too many digits for a number
    // "1e5" is taken as a number, so its spelling is lost and the way back writes 100000.
    EXPECT_EQ(s.cell(5, 3), QVariant(100000.0));
    EXPECT_EQ(s.cell(5, 4), QVariant(QStringLiteral("32/01/2024")));   // no such day: text

    const QString back = dir.filePath(QStringLiteral("back.csv"));
    ASSERT_TRUE(qv::xlsxToCsv(xlsx, back, &error)) << error.toStdString();
    // The values survive, but the text differs from the input in two places. The first line had
    // three fields and gets a third comma, since the sheet is four columns wide, and 1e5 has
    // become 100000. "007", the padded "  123" and the 16-digit number are unchanged because they
    // were kept as text.
    EXPECT_EQ(readAll(back), QStringLiteral("Company Totals,,,\r\n"
                                            "Number,Name,Gross,Date\r\n"
                                            "  123,\"Moyo, Tatenda\",1500.5,31/01/2024\r\n"
                                            "007,\"Say \"\"hi\"\"\",-0.25,\r\n"
                                            "1234567890123456,long,100000,32/01/2024\r\n"));
}

TEST(Spreadsheet, CsvCellTypes)
{
    // expected carries the type as well as the value; an invalid variant stands for an empty cell.
    struct Case {
        const char* field;
        QVariant expected;
    };
    // A field becomes a number only if nothing that matters is lost: no leading zeros, plus sign,
    // blanks or thousands comma, a digit before the point, and at most 15 digits, which a double
    // holds exactly. "123456789012345" has 15 and is a number, the next case has 16 and stays
    // text. Dates need two-digit day and month and must exist: 01/02/2023 is 1 February, while
    // 29/02/2023 stays text because 2023 is no leap year.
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
        // Checked separately so that a number and its text can't pass for each other.
        EXPECT_EQ(got.typeId(), c.expected.typeId()) << c.field;
        EXPECT_EQ(got, c.expected) << c.field << " gave " << show(got);
    }
}

TEST(Spreadsheet, CsvQuotingAndParsing)
{
    // A comma, a quote, a line feed or a carriage return calls for quotes, and inner quotes are
    // doubled; blanks at the ends do not.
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
    // A null string is written as an empty field, so the line ends in a comma. csvLine adds no
    // line end of its own.
    EXPECT_EQ(qv::csvLine({QStringLiteral("a"), QStringLiteral("b,c"), QString()}), QStringLiteral("a,\"b,c\","));

    // Mixes "\r\n" with "\n" and has no line end after the last row. Commas and line feeds inside
    // quotes belong to the field, which is why eight characters of "multi" and its second half
    // stay in one row. The row "," has two empty fields, the row of two quotes has one, and "last"
    // still counts as a row.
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
    // Empty text has no rows at all, in contrast to a line holding just an empty quoted field,
    // which has one.
    EXPECT_TRUE(qv::parseCsv(QString()).empty());

    // Written fields read back as they were.
    QStringList tricky{QStringLiteral("a,b"), QStringLiteral("\"q\""), QStringLiteral("l1\r\nl2"), QString(), QStringLiteral("z")};
    // The line end is added here because csvLine leaves it out. The "\r\n" inside the third field
    // is quoted, so it must neither split the row nor be shortened to "\n".
    rows = qv::parseCsv(qv::csvLine(tricky) + QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], tricky);
}

TEST(Spreadsheet, CsvFileInLatin1IsRead)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("latin.csv"));
    // 0xE9 followed by a comma is not valid UTF-8, so the file has to be decoded as a single-byte
    // encoding, where it is é.
    writeText(csv, QByteArray("Ren\xe9,1\n"));
    std::vector<QStringList> rows;
    ASSERT_TRUE(qv::readCsvFile(csv, rows));
    EXPECT_EQ(rows[0][0], QStringLiteral("René"));
    // Text that is not UTF-8 is Windows-1252: its printable characters at 0x80..0x9F are read as such.
    writeText(csv, QByteArray("O\x92Neil,\x80 5,\x81\n"));
    ASSERT_TRUE(qv::readCsvFile(csv, rows));
    // 0x92 is the right single quotation mark U+2019 in Windows-1252; Latin-1 would give an
    // invisible control character instead.
    EXPECT_EQ(rows[0][0], QString::fromUtf8("O\u2019Neil"));
    EXPECT_EQ(rows[0][1], QString::fromUtf8("\u20ac 5"));
    // 0x81 has no character in Windows-1252, so it is expected to pass through as the code U+0081
    // and not to be dropped or replaced.
    EXPECT_EQ(rows[0][2], QString(QChar(0x81)));
    const QString bom = dir.filePath(QStringLiteral("bom.csv"));
    writeText(bom, QByteArray("\xEF\xBB\xBFNo,Name\n"));
    ASSERT_TRUE(qv::readCsvFile(bom, rows));
    // The three bytes of the UTF-8 byte order mark must be removed; left in place, they would
    // become part of the first heading and "No" would not match.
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
    // keys[i] belongs to row i + 3. Column B gets the tag "r3" to "r10" and column C the same
    // number, so a row torn apart by sorting shows up as a mismatch between them.
    for (size_t i = 0; i < keys.size(); ++i) {
        // An invalid key is not stored at all, which leaves A5 truly empty.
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

    // Reads the file afresh after each sort and returns column B of rows 1 to 10 as the order
    // found. It uses EXPECT throughout because ASSERT can't be used in a function that returns a
    // value. The second sheet is checked too, since sorting rewrites the file that holds both.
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

    // Sorts from row 3 on by column 1, ascending; rows 1 and 2 are headings and stay, even though
    // "Zebra heading" would sort late.
    ASSERT_TRUE(qv::sortXlsxFile(path, 3, 1, false, &error)) << error.toStdString();
    // Date 2020-01-01 (serial 43831) ranks as a number above 10; texts ignore case and keep
    // their order among equals; the empty key goes last.
    EXPECT_EQ(tags(), (QStringList{QString(), QStringLiteral("Name"), QStringLiteral("r7"), QStringLiteral("r4"),
                                   QStringLiteral("r9"), QStringLiteral("r6"), QStringLiteral("r8"), QStringLiteral("r3"),
                                   QStringLiteral("r10"), QStringLiteral("r5")}));

    // Descending is not the ascending list reversed. Texts now come before numbers, but the equal
    // keys "Banda" and "banda" keep r6 before r8, and the row without a key, r5, is still last.
    ASSERT_TRUE(qv::sortXlsxFile(path, 3, 1, true, &error)) << error.toStdString();
    EXPECT_EQ(tags(), (QStringList{QString(), QStringLiteral("Name"), QStringLiteral("r10"), QStringLiteral("r3"),
                                   QStringLiteral("r6"), QStringLiteral("r8"), QStringLiteral("r9"), QStringLiteral("r4"),
                                   QStringLiteral("r7"), QStringLiteral("r5")}));
}

TEST(Spreadsheet, ColumnLetters)
{
    // Letters count from 1 with no zero digit: 28 is 1 * 26 + 2, "AB", and 702 is 26 * 26 + 26,
    // "ZZ", after which a third letter begins. The last column is 24 * 676 + 6 * 26 + 4 = 16384,
    // "XFD". Numbers below 1 have no letters.
    const std::pair<int, const char*> cases[] = {{1, "A"},    {2, "B"},    {26, "Z"},    {27, "AA"},    {28, "AB"},
                                                 {52, "AZ"},  {53, "BA"},  {702, "ZZ"},  {703, "AAA"},  {16384, "XFD"},
                                                 {0, ""},     {-5, ""}};
    for (const auto& [n, letters] : cases) {
        EXPECT_EQ(qv::columnLetters(n), QString::fromLatin1(letters)) << n;
        // The empty text for 0 and -5 can't be turned back into the number, so the way back is
        // tried for real columns only.
        if (n > 0) {
            EXPECT_EQ(qv::columnNumber(QString::fromLatin1(letters)), n) << letters;
        }
    }
    // The letters at the front are read in either case and the digits after them ignored, so a
    // full cell reference can be passed. Without any letter the result is 0, which is no column.
    EXPECT_EQ(qv::columnNumber(QStringLiteral("ab12")), 28);
    EXPECT_EQ(qv::columnNumber(QStringLiteral("12")), 0);
    // Only ASCII letters are column letters, and no column lies beyond XFD.
    for (const char* refused : {"XFE", "AAAA", "Ä", "ıA", "Aı", "ſ", "Ａ", "ª"})
        EXPECT_EQ(qv::columnNumber(QString::fromUtf8(refused)), 0) << refused;
}

TEST(Spreadsheet, ChangeFileExt)
{
    // Only a dot in the file name itself starts an extension. The one in the folder "b.c" must
    // not, so ".xlsx" is appended there, and of "x.y.csv" just the last part is replaced.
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
    // The first lock file goes before the second is written, so each naming pattern is proved to
    // be enough by itself.
    QFile::remove(dir.filePath(QStringLiteral(".~lock.out.xlsx#")));
    writeText(dir.filePath(QStringLiteral("~$out.xlsx")), "user");
    EXPECT_TRUE(qv::fileInUse(path));
    QFile::remove(dir.filePath(QStringLiteral("~$out.xlsx")));
    // With both lock files gone the workbook is free again, which shows that they alone caused the
    // earlier answers.
    EXPECT_FALSE(qv::fileInUse(path));

    // A path that cannot be opened for writing.
    const QString sub = dir.filePath(QStringLiteral("folder.xlsx"));
    ASSERT_TRUE(QDir().mkpath(sub));
    EXPECT_TRUE(qv::fileInUse(sub));
    // Root may write to a file in spite of its permissions, so the read-only case proves nothing
    // there and is left out.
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

    // Cleared before the next call, so that the message of an earlier failure can't satisfy the
    // check that follows.
    error.clear();
    EXPECT_FALSE(qv::readXlsx(dir.filePath(QStringLiteral("missing.xlsx")), book, &error));
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    const QString target = dir.filePath(QStringLiteral("no/such/folder/out.xlsx"));
    // The book gets one blank sheet, so the missing folder is the reason for the failure and not a
    // book without sheets.
    book.sheets.assign(1, Worksheet{});
    EXPECT_FALSE(qv::writeXlsx(target, book, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(target));

    // A failed sort leaves the old file as it was.
    error.clear();
    // The file isn't a zip archive, so the sort fails on reading, and the content must still be
    // there word for word afterwards.
    EXPECT_FALSE(qv::sortXlsxFile(notZip, 3, 1, false, &error));
    EXPECT_EQ(readAll(notZip), QStringLiteral("this is no workbook"));

    error.clear();
    EXPECT_FALSE(qv::csvToXlsx(dir.filePath(QStringLiteral("missing.csv")), dir.filePath(QStringLiteral("m.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
    // A source that can't be read must not leave an empty or half-written workbook behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("m.xlsx"))));
}

TEST(Spreadsheet, CellsFarRightAndDownKeepOnlyThemselves)
{
    // 4,000 cells in the last column, each in a row of its own, and one in the last row: a sheet
    // that reaches column XFD and row 1048576 but holds 4,001 cells.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.xlsx"));
    QByteArray data;
    // The row number fills each %1: r = 7 gives row 7 with cell XFD7 holding 7, so a value found
    // elsewhere is recognised as misplaced.
    for (int r = 1; r <= 4000; ++r) data += QStringLiteral(R"(<row r="%1"><c r="XFD%1"><v>%1</v></c></row>)").arg(r).toUtf8();
    data += R"(<row r="1048576"><c r="A1048576" t="inlineStr"><is><t>last</t></is></c></row>)";
    writeBook(path, 1, {{"xl/worksheets/sheet1.xml", sheetXml(data)}});

    Workbook book;
    QString error;
    ASSERT_TRUE(qv::readXlsx(path, book, &error)) << error.toStdString();
    const Worksheet& s = book.sheets[0];
    // Count and extent are far apart here: 4,001 cells within 1,048,576 rows of 16,384 columns.
    // Storage that filled the whole rectangle would need over 17 billion places.
    EXPECT_EQ(s.cellCount(), 4001);
    EXPECT_EQ(s.columnCount(), 16384);
    EXPECT_EQ(s.rowCount(), 1048576);
    EXPECT_EQ(s.cell(1, 16384), QVariant(1.0));
    EXPECT_EQ(s.cell(4000, 16384), QVariant(4000.0));
    EXPECT_EQ(s.cell(1048576, 1), QVariant(QStringLiteral("last")));
    EXPECT_FALSE(s.cell(1, 1).isValid());
    EXPECT_FALSE(s.cell(4001, 16384).isValid());

    // Written and read back, it is still the same 4,001 cells.
    const QString copy = dir.filePath(QStringLiteral("copy.xlsx"));
    ASSERT_TRUE(qv::writeXlsx(copy, book, &error)) << error.toStdString();
    Workbook back;
    ASSERT_TRUE(qv::readXlsx(copy, back, &error)) << error.toStdString();
    // Compares the complete stored cells, so an extra empty cell would fail as well as a lost one.
    EXPECT_EQ(back.sheets[0].cells(), s.cells());

    // As CSV it would be a million rows of 16,384 fields: refused, and no file is left.
    const QString csv = dir.filePath(QStringLiteral("far.csv"));
    EXPECT_FALSE(qv::xlsxToCsv(path, csv, &error));
    // The message has to name the extent that makes the CSV too large and the limit it exceeds, so
    // a user can find the stray cell.
    EXPECT_TRUE(error.contains(QStringLiteral("row 1048576 and column XFD"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::number(qv::kMaxCsvFields))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(csv));
}

TEST(Spreadsheet, WorkbookBeyondTheCellLimitIsRefused)
{
    // Two sheets of 1,001,000 cells (rows and cells without references): each alone is within
    // the limit, together they are not.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.xlsx"));
    // 1,000 cells per row times the repeat count of 1001 gives 1,001,000 cells for each sheet.
    QByteArray row = "<row>";
    for (int c = 0; c < 1000; ++c) row += "<c><v>1</v></c>";
    row += "</row>";
    const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    const QByteArray tail = "</sheetData></worksheet>";
    std::vector<std::pair<QByteArray, RepeatedPart>> big;
    big.push_back({"xl/worksheets/sheet1.xml", RepeatedPart{head, row, tail, 1001}});
    big.push_back({"xl/worksheets/sheet2.xml", RepeatedPart{head, row, tail, 1001}});
    writeBigZip(path, bookParts(2), big);
    // These two guard the test itself: should the limit be changed so that one sheet exceeds it or
    // two fit, they fail here and show that the sizes above need adjusting.
    ASSERT_GT(2 * 1001 * 1000, qv::kMaxReadCells);
    ASSERT_LT(1001 * 1000, qv::kMaxReadCells);

    Workbook book;
    QString error;
    EXPECT_FALSE(qv::readXlsx(path, book, &error));
    // Cells are counted over the whole workbook, so the refusal comes while the second sheet is
    // read.
    EXPECT_EQ(error, QStringLiteral("%1 is too large to read: it holds more than %2 cells").arg(path).arg(qv::kMaxReadCells));

    // The first sheet alone is read whole.
    const QString one = dir.filePath(QStringLiteral("one.xlsx"));
    big.pop_back();
    // The first sheet's part has been read to its end for the previous archive; it can be used
    // again because opening it sets its position back to 0.
    writeBigZip(one, bookParts(1), big);
    // The book that a refused read was given is used again, so a successful read must not be
    // disturbed by what it held.
    ASSERT_TRUE(qv::readXlsx(one, book, &error)) << error.toStdString();
    EXPECT_EQ(book.sheets[0].cellCount(), 1001 * 1000);
    EXPECT_EQ(book.sheets[0].cell(1001, 1000), QVariant(1.0));
}

TEST(Spreadsheet, PartsThatUnpackBeyondTheLimitAreRefused)
{
    QTemporaryDir dir;
    const QString tooLarge = QStringLiteral(" is too large to read: it unpacks to more than %1 MB").arg(qv::kMaxUnpackedBytes / (1024 * 1024));
    // A sheet of a few hundred kilobytes packed that unpacks to just over the limit, made of
    // elements the reader passes over.
    const QByteArray filler = "<x a=\"" + QByteArray(4090, 'y') + "\"/>";
    // Rounding down and adding one makes the filler alone exceed the limit, by at most one filler
    // element of 4,099 bytes (6 + 4090 + 3).
    const qint64 repeat = qv::kMaxUnpackedBytes / filler.size() + 1;
    RepeatedPart sheet{R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>1</v></c></row>)",
                       filler, "</sheetData></worksheet>", repeat};
    // Makes sure the sheet really is over the limit, as otherwise the refusals below would test
    // nothing.
    ASSERT_GT(sheet.size(), qv::kMaxUnpackedBytes);

    struct Case {
        const char* what;
        quint32 declared;   // 0: the true size
    } cases[] = {
        {"declares its true size", 0},
        {"declares a size within the limit", 4096},   // a lie: reading stops at the limit
    };
    // Both cases must end in the same message, whether the excess is visible in the declared size
    // or found while unpacking. The file name is reused, and opening with ZIP_TRUNCATE discards
    // the previous archive.
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("big.xlsx"));
        std::vector<std::pair<QByteArray, RepeatedPart>> big{{"xl/worksheets/sheet1.xml", sheet}};
        writeBigZip(path, bookParts(1), big);
        // The true size is already in the headers, so 0 means leave them alone; otherwise both
        // copies of the size are overwritten after the archive is complete.
        if (c.declared) declareSize(path, "xl/worksheets/sheet1.xml", c.declared);
        Workbook book;
        QString error;
        EXPECT_FALSE(qv::readXlsx(path, book, &error)) << c.what;
        EXPECT_EQ(error, path + tooLarge) << c.what << ": " << error.toStdString();
    }

    // A small shared-text part that declares 300 MB is refused before anything is unpacked.
    const QString path = dir.filePath(QStringLiteral("declared.xlsx"));
    writeBook(path, 1,
              {{"xl/worksheets/sheet1.xml", sheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")},
               {"xl/sharedStrings.xml", R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>x</t></si></sst>)"}});
    // 300 * 1024 * 1024 is 314,572,800, which fits the 32-bit size field. The only cell refers to
    // shared text 0, so the workbook does need this part.
    declareSize(path, "xl/sharedStrings.xml", 300u * 1024 * 1024);
    Workbook book;
    QString error;
    EXPECT_FALSE(qv::readXlsx(path, book, &error));
    EXPECT_EQ(error, path + tooLarge);
}

TEST(Spreadsheet, HostileWorkbooksAreRefusedWithAClearMessage)
{
    QTemporaryDir dir;
    QByteArray manyStrings = R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    // One empty text more than the limit. Empty elements count too, although they carry no
    // characters.
    manyStrings += QByteArray("<si/>").repeated(qv::kMaxReadCells + 1) + "</sst>";
    const QByteArray oneCell = sheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    // The first case names more sheets than are allowed but supplies just sheet1.xml, so the count
    // has to be refused before a missing sheet part is noticed. The last uses U+0661, the
    // Arabic-Indic digit one, which a general Unicode digit test would accept as 1.
    struct Case {
        const char* what;
        int sheets;
        std::vector<std::pair<QByteArray, QByteArray>> parts;
        QString message;   // after the path
    } cases[] = {
        {"too many sheets", qv::kMaxReadSheets + 1, {{"xl/worksheets/sheet1.xml", oneCell}},
         QStringLiteral(" is too large to read: it has more than %1 sheets").arg(qv::kMaxReadSheets)},
        {"too many shared texts", 1, {{"xl/worksheets/sheet1.xml", oneCell}, {"xl/sharedStrings.xml", manyStrings}},
         QStringLiteral(" is too large to read: it holds more than %1 shared texts").arg(qv::kMaxReadCells)},
        {"a row number in other digits", 1, {{"xl/worksheets/sheet1.xml", sheetXml(QStringLiteral("<row r=\"\u0661\"><c><v>1</v></c></row>").toUtf8())}},
         QStringLiteral(", sheet S1: Bad row number \"\u0661\" in the sheet")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("hostile.xlsx"));
        writeBook(path, c.sheets, c.parts);
        Workbook book;
        QString error;
        EXPECT_FALSE(qv::readXlsx(path, book, &error)) << c.what;
        // The whole message is compared, so a refusal for some other reason does not pass.
        EXPECT_EQ(error, path + c.message) << c.what << ": " << error.toStdString();
    }
}

TEST(Spreadsheet, CellReferencesAreAsciiLettersAndDigits)
{
    // row and column say where the cell must land. Row 0 marks a reference that has to be refused,
    // as rows count from 1. "AA01" is accepted: a leading zero in the row number does no harm.
    struct Case {
        const char* ref;   // UTF-8
        int row, column;   // 0: refused
    } cases[] = {
        {"A1", 1, 1},
        {"b12", 12, 2},
        {"XFD1048576", 1048576, 16384},
        {"AA01", 1, 27},
        {"XFE1", 0, 0},          // beyond the last column
        {"A1048577", 0, 0},      // beyond the last row
        {"A0", 0, 0},
        {"1A", 0, 0},
        {"A", 0, 0},
        {"A1B", 0, 0},
        {"A+1", 0, 0},
        {"A 1", 0, 0},
        {"ÄB1", 0, 0},           // a letter beyond A-Z
        {"ª1", 0, 0},            // a letter whose code lies within the columns
        {"ı1", 0, 0},            // dotless i: upper case is I
        {"ſ1", 0, 0},            // long s: upper case is S
        {"Ａ1", 0, 0},           // full-width letter
        {"A١", 0, 0},            // Arabic-Indic digit
        {"A１", 0, 0},           // full-width digit
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString ref = QString::fromUtf8(c.ref);
        const QString path = dir.filePath(QStringLiteral("ref.xlsx"));
        // The row element has no number of its own, so with "b12" the row must be taken from the
        // cell's reference, and the cell lands in row 12 and not in row 1.
        writeBook(path, 1,
                  {{"xl/worksheets/sheet1.xml",
                    sheetXml(QStringLiteral(R"(<row><c r="%1" t="inlineStr"><is><t>here</t></is></c></row>)").arg(ref).toUtf8())}});
        Workbook book;
        QString error;
        const bool read = qv::readXlsx(path, book, &error);
        if (c.row == 0) {
            EXPECT_FALSE(read) << c.ref;
            // Passing both values to one arg call fills them in a single step, so a "%1" inside
            // the path or the reference would not be replaced again.
            EXPECT_EQ(error, QStringLiteral("%1, sheet S1: Bad cell reference \"%2\" in the sheet: a reference is column letters A to Z "
                                            "and a row number")
                                 .arg(path, ref))
                << c.ref;
        } else {
            ASSERT_TRUE(read) << c.ref << " " << error.toStdString();
            // Exactly one cell, so the text has not also been stored at the position that counting
            // would have given.
            EXPECT_EQ(book.sheets[0].cellCount(), 1) << c.ref;
            EXPECT_EQ(book.sheets[0].cell(c.row, c.column), QVariant(QStringLiteral("here"))) << c.ref;
        }
    }
}

TEST(Spreadsheet, SortMovesEmptyRowsWithTheRowsWithoutAKey)
{
    // Rows 3 to 9: keys 5, none (but a tag), 1, (empty row), 3, none, 2; row 10 empty too.
    Worksheet s;
    s.setCell(1, 1, QStringLiteral("heading"));
    // Row and key; the rows between them get no key. This test works on the sheet in memory
    // through sortRows, with no file involved.
    const std::vector<std::pair<int, QVariant>> keys = {{3, 5.0}, {5, 1.0}, {7, 3.0}, {9, 2.0}};
    for (const auto& [r, k] : keys) s.setCell(r, 1, k);
    // Rows 4 and 8 have a tag but no key, and rows 6 and 10 stay without any cell.
    for (int r : {3, 4, 5, 7, 8, 9}) s.setCell(r, 2, QStringLiteral("r%1").arg(r));
    s.setCell(11, 3, QStringLiteral("after a gap"));

    qv::sortRows(s, 3, 1, false);
    QStringList tags;
    // Joins columns B and C, so the cell in C11 is followed as well; an empty row shows as "/".
    // The keys 1, 2, 3, 5 bring r5, r9, r7, r3 to rows 3 to 6, and the five rows without a key
    // fill rows 7 to 11.
    for (int r = 1; r <= 11; ++r) tags << s.cell(r, 2).toString() + QLatin1Char('/') + s.cell(r, 3).toString();
    // Keyed rows first by key; then rows 4, 6, 8, 10 and 11 keep their order and spacing.
    EXPECT_EQ(tags, (QStringList{"/", "/", "r5/", "r9/", "r7/", "r3/", "r4/", "/", "r8/", "/", "/after a gap"}));
    EXPECT_EQ(s.cell(1, 1), QVariant(QStringLiteral("heading")));
    // One heading, four keys, six tags and the cell in column C: sorting moves cells but neither
    // adds nor loses any.
    EXPECT_EQ(s.cellCount(), 12);
    EXPECT_EQ(s.rowCount(), 11);
}

TEST(Spreadsheet, CsvBeyondTheLimitsIsRefused)
{
    QTemporaryDir dir;
    QString error;
    std::vector<QStringList> rows;

    const QString wide = dir.filePath(QStringLiteral("wide.csv"));
    writeText(wide, QByteArray(qv::kMaxReadCells, ','));   // one field more than the limit
    EXPECT_FALSE(qv::readCsvFile(wide, rows, &error));
    EXPECT_EQ(error, QStringLiteral("The file %1 holds more than %2 fields; larger files are not read.").arg(wide).arg(qv::kMaxReadCells));
    // A refused file must not hand over the rows read up to the limit.
    EXPECT_TRUE(rows.empty());
    writeText(wide, QByteArray(qv::kMaxReadCells - 1, ','));   // just the limit
    ASSERT_TRUE(qv::readCsvFile(wide, rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 1u);
    // A line of n commas has n + 1 fields, so one comma fewer than the limit gives exactly the
    // limit, which is still accepted.
    EXPECT_EQ(rows[0].size(), qv::kMaxReadCells);

    const QString large = dir.filePath(QStringLiteral("large.csv"));
    QFile f(large);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Growing the file to one byte over the limit takes no real content; its size alone has to
    // cause the refusal.
    ASSERT_TRUE(f.resize(qv::kMaxCsvBytes + 1));
    f.close();
    EXPECT_FALSE(qv::readCsvFile(large, rows, &error));
    // The text names 64 MB outright, so it has to be changed together with kMaxCsvBytes.
    EXPECT_EQ(error, QStringLiteral("The file %1 is larger than 64 MB; larger files are not read.").arg(large));
    // The conversion has to pass the same refusal on and stop before it creates the workbook.
    EXPECT_FALSE(qv::csvToXlsx(large, dir.filePath(QStringLiteral("large.xlsx")), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("large.xlsx"))));
}
