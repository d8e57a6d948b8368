// The report engine itself: layouts as data, paging with group bands, sums and counts, and the
// outputs (PDF read back with pdftotext, CSV byte for byte, the replaceable viewer).
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/sheetlayout.h"

#include "reports/pdftext.h"
#include "common/context.h"
#include "support/fixtures.h"

#include <QFile>
#include <cmath>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::rep;

namespace {

// A stock list: page heading, one group per letter, a detail line per item (the amount again in
// a "negative" column only when below 0), group footers with count and sum, a summary.
struct StockList {
    // The order of these names is the order in which each append must give its values. The layout
    // points at this member, so the object has to stay in place while its layout is rendered.
    MemoryRows rows{{QStringLiteral("grp"), QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("amt")}};
    Layout layout{QStringLiteral("QuickRep1")};

    StockList(int inA, int inB)
    {
        // The rows of a group are appended together, so that grp changes once between A and B.
        // Amounts are multiples of 1000.5: item 12 gives 12,006.00, and twelve items sum to 1000.5
        // * 78 = 78,039.00.
        for (int i = 1; i <= inA; ++i)
            rows.append({QStringLiteral("A"), QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Item %1").arg(i), 1000.5 * i});
        // Only the second B row is below 0, so a list with inB of 2 or more has exactly one row
        // that fills the negative column.
        for (int i = 1; i <= inB; ++i)
            rows.append({QStringLiteral("B"), QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Thing %1").arg(i), i == 2 ? -7.25 : 2.0});
        layout.title = QStringLiteral("Stock List");
        layout.page.width = 400;
        // With margins of 10 the printable height is 200. The page breaks the tests expect follow
        // from this and the band heights, so a change to either moves them.
        layout.page.height = 220;
        layout.page.leftMargin = layout.page.rightMargin = layout.page.topMargin = layout.page.bottomMargin = 10;
        layout.rows = &rows;
        Band& ph = layout.addBand(QStringLiteral("ph"), BandKind::PageHeader, 20);
        ph.add(Element::label(QStringLiteral("qrltitle"), 0, 0, QStringLiteral("Stock List")));
        // Built as a label for its position and text, then turned into a page number. The caption
        // stays in front of the figure: "Page 1".
        Element pn = Element::label(QStringLiteral("qrlpage"), 300, 0, QStringLiteral("Page "));
        pn.kind = ElementKind::PageNumber;
        ph.add(pn);
        // The group's header band also carries its grouping field. Tests reach the band by the
        // name dtbgrp to change its paging.
        Band& grp = layout.addBand(QStringLiteral("dtbgrp"), BandKind::GroupHeader, 16);
        grp.groupField = QStringLiteral("grp");
        grp.add(Element::label(QStringLiteral("qrlgroup"), 0, 0, QStringLiteral("Group")));
        grp.add(Element::text(QStringLiteral("qrdgrp"), 60, 0, QStringLiteral("grp")));
        Band& det = layout.addBand(QStringLiteral("det"), BandKind::Detail, 14);
        det.add(Element::text(QStringLiteral("qrdcode"), 10, 0, QStringLiteral("code"), 50));
        det.add(Element::text(QStringLiteral("qrdname"), 70, 0, QStringLiteral("name"), 100));
        det.add(Element::number(QStringLiteral("qrdamt"), 200, 0, QStringLiteral("amt"), QStringLiteral("#,##0.00"), 80));
        // The same field as qrdamt, under a condition asked of the current row: B02 reads "-7.25
        // -7.25", while a row of 0 or more has the amount once.
        det.add(Element::number(QStringLiteral("qrdneg"), 300, 0, QStringLiteral("amt"), QStringLiteral("#,##0.00"), 80)
                    .when([](const RowSource& r) { return r.value(QStringLiteral("amt")).toDouble() < 0; }));
        Band& gft = layout.addBand(QStringLiteral("gft"), BandKind::GroupFooter, 16);
        // Ties the footer to the group header by name, which makes its count and sum those of one
        // group: 12 items, then 2, not 14.
        gft.footerOf = QStringLiteral("dtbgrp");
        gft.add(Element::label(QStringLiteral("qrlgtot"), 10, 0, QStringLiteral("Group Total")));
        Element cnt = Element::count(QStringLiteral("qrcgrp"), 100, 0, 80);
        cnt.caption = QStringLiteral("Items ");
        gft.add(cnt);
        gft.add(Element::sum(QStringLiteral("qrsgrp"), 200, 0, QStringLiteral("amt"), QStringLiteral("#,##0.00"), 80));
        // The same count and sum elements as in the group footer, but in the summary band they run
        // over all the rows.
        Band& sum = layout.addBand(QStringLiteral("sum"), BandKind::Summary, 30);
        sum.add(Element::label(QStringLiteral("qrltot"), 10, 0, QStringLiteral("Grand Total")));
        sum.add(Element::count(QStringLiteral("qrcall"), 100, 0, 80));
        sum.add(Element::sum(QStringLiteral("qrsall"), 200, 0, QStringLiteral("amt"), QStringLiteral("#,##0.00"), 80));
        // Set 14 below the totals in the same band, so it reads back as a line of its own.
        sum.add(Element::label(QStringLiteral("qrlend"), 10, 14, QStringLiteral("End of Report")));
    }
};

// Puts in one comma, before the last three digits ahead of the point: 12006.00 becomes 12,006.00.
// That is right from 1,000 up to below a million, so for i from 1 to 999.
QString amountA(int i) { return QString::number(i * 1000.5, 'f', 2).replace(QRegularExpression(QStringLiteral("^(\\d+)(\\d{3})\\.")), QStringLiteral("\\1,\\2.")); }

// The detail lines as pageLines gives them, texts joined by single spaces. There is no second
// amount, since the A items are never negative.
QStringList itemLines(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("A%1 Item %2 %3").arg(i, 2, 10, QLatin1Char('0')).arg(i).arg(amountA(i));
    return out;
}

// The test hands the viewer over when it installs it and keeps no pointer to it, so the results
// are written to integers that the test owns.
class RecordingViewer : public ReportViewer {
public:
    explicit RecordingViewer(int* calls, int* zoom, int* pages) : calls_(calls), zoom_(zoom), pages_(pages) {}
    void preview(const Document& doc, int zoomPercent) override
    {
        // Calls are counted, while zoom and pages hold the values of the latest call.
        ++*calls_;
        *zoom_ = zoomPercent;
        *pages_ = int(doc.pages.size());
    }

private:
    int *calls_, *zoom_, *pages_;
};

} // namespace

TEST(ReportEngine, PagesBreakWithinAGroupUnderItsRepeatedHeader)
{
    // A header of 16 and eleven rows of 14 take 170 of the 180; a twelfth row would need 184. So
    // A12 starts page 2, and the B group follows it there.
    StockList s(12, 2);
    const Document doc = render(s.layout);
    ASSERT_EQ(doc.pages.size(), 2u);
    // 180 points below the page heading: the group header and eleven rows fit on page 1.
    QStringList page1{QStringLiteral("Stock List Page 1"), QStringLiteral("Group A")};
    page1 << itemLines(1, 11);
    EXPECT_EQ(pageLines(doc, 0), page1);
    QStringList page2{QStringLiteral("Stock List Page 2"), QStringLiteral("Group A")};
    page2 << itemLines(12, 12);
    // The footer counts 12 although only A12 stands on this page: the group's figures carry on
    // over a page break. B gives 2.00 - 7.25 = -5.25, and the grand total is 78,039.00 - 5.25 =
    // 78,033.75.
    page2 << QStringLiteral("Group Total Items 12 78,039.00") << QStringLiteral("Group B")
          << QStringLiteral("B01 Thing 1 2.00") << QStringLiteral("B02 Thing 2 -7.25 -7.25")
          << QStringLiteral("Group Total Items 2 -5.25") << QStringLiteral("Grand Total 14 78,033.75")
          << QStringLiteral("End of Report");
    EXPECT_EQ(pageLines(doc, 1), page2);
}

TEST(ReportEngine, PageChangePerGroupAndHeadersNotRepeated)
{
    struct Case {
        bool forceNewPage, reprint;
        std::vector<QString> firstLineOfPage;   // the line after the page heading, per page
    };
    // The two switches are independent. Reprinting decides whether page 2 opens with "Group A" or
    // straight with A12; a forced page change moves B from page 2 to a third page.
    const Case cases[] = {
        {true, true, {QStringLiteral("Group A"), QStringLiteral("Group A"), QStringLiteral("Group B")}},
        {false, false, {QStringLiteral("Group A"), QStringLiteral("A12 Item 12 12,006.00")}},
        {true, false, {QStringLiteral("Group A"), QStringLiteral("A12 Item 12 12,006.00"), QStringLiteral("Group B")}},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so that no switch is carried over from the case before.
        StockList s(12, 2);
        s.layout.band(QStringLiteral("dtbgrp")).forceNewPage = c.forceNewPage;
        s.layout.band(QStringLiteral("dtbgrp")).reprintOnNewPage = c.reprint;
        const Document doc = render(s.layout);
        // Has to stop the test on a difference, since the page index is used below to read
        // firstLineOfPage.
        ASSERT_EQ(doc.pages.size(), c.firstLineOfPage.size()) << c.forceNewPage << c.reprint;
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const QStringList lines = pageLines(doc, int(p));
            // Stops before lines[1] is read on a page that has only its heading.
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines[0], QStringLiteral("Stock List Page %1").arg(p + 1));
            EXPECT_EQ(lines[1], c.firstLineOfPage[p]) << "page " << p + 1;
        }
    }
    // A forced page change never leaves an empty first page.
    StockList small(2, 1);
    // The three rows would fit on one page, so the second page comes from the switch alone.
    small.layout.band(QStringLiteral("dtbgrp")).forceNewPage = true;
    const Document doc = render(small.layout);
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(pageLines(doc, 0)[1], QStringLiteral("Group A"));
    EXPECT_EQ(pageLines(doc, 1)[1], QStringLiteral("Group B"));
}

TEST(ReportEngine, SwitchesMasksAndPositionsSetAtRunTime)
{
    // Everything below is changed after the layout is built and before render, by element or band
    // name.
    StockList s(2, 0);
    s.layout.show(QStringLiteral("qrdname"), false);              // a column left out
    // Half amounts round away from zero under this mask: 1000.5 prints as 1,001 and the total
    // 3001.5 as 3,002.
    s.layout.element(QStringLiteral("qrdamt")).mask = QStringLiteral("#,##0");
    s.layout.element(QStringLiteral("qrsall")).mask = QStringLiteral("#,##0");
    s.layout.element(QStringLiteral("qrlend")).caption = QStringLiteral("** End **");
    // Takes away the group total line only; the grand total still counts and sums both rows.
    s.layout.band(QStringLiteral("gft")).enabled = false;
    s.layout.show(QStringLiteral("no such column"), false);       // ignored
    const Document doc = render(s.layout);
    EXPECT_EQ(pageLines(doc, 0), (QStringList{QStringLiteral("Stock List Page 1"), QStringLiteral("Group A"),
                                              QStringLiteral("A01 1,001"), QStringLiteral("A02 2,001"),
                                              QStringLiteral("Grand Total 2 3,002"), QStringLiteral("** End **")}));
    // An empty cursor: headings and zero totals.
    MemoryRows none{{QStringLiteral("grp"), QStringLiteral("amt")}};
    // The same layout with its rows exchanged, so the masks, the caption and the switched-off band
    // still hold. With no row there is no group header and no detail, which is why the cursor can
    // do without code and name.
    s.layout.rows = &none;
    const Document empty = render(s.layout);
    EXPECT_EQ(pageLines(empty, 0), (QStringList{QStringLiteral("Stock List Page 1"), QStringLiteral("Grand Total 0 0"),
                                                QStringLiteral("** End **")}));
}

TEST(ReportEngine, PdfPagesReadBackAsDrawn)
{
    QTemporaryDir dir;
    StockList s(12, 2);
    const Document doc = render(s.layout);
    const QString pdf = dir.filePath(QStringLiteral("stock.pdf"));
    QString error;
    ASSERT_TRUE(writePdf(doc, pdf, &error)) << error.toStdString();
    ASSERT_EQ(qvtest::pdfPageCount(pdf), 2);
    // The PDF helpers count pages from 1, pageLines from 0. Comparing whole lines checks the order
    // and spacing of the texts as well as their content.
    for (int p = 0; p < 2; ++p) EXPECT_EQ(qvtest::pdfPageLines(pdf, p + 1), pageLines(doc, p)) << "page " << p + 1;
    // The layout's Arial is set in Liberation Sans, which has its widths, whatever other fonts the
    // machine has (this test also runs with the URW fonts added, whose Nimbus Sans answers for Arial).
    QProcess fonts;
    // pdffonts is a separate program that lists the fonts of a PDF. It must be installed where the
    // test runs, or the wait below fails.
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QString used = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(used.contains(QStringLiteral("LiberationSans"))) << used.toStdString();
    EXPECT_FALSE(used.contains(QStringLiteral("Nimbus"))) << used.toStdString();

    // A folder that does not exist: reported, no file.
    const QString bad = dir.filePath(QStringLiteral("missing/stock.pdf"));
    EXPECT_FALSE(writePdf(doc, bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST(ReportEngine, CsvHasAColumnPerPositionInCodePage1252FirstTextOfACellQuotesDoubled)
{
    // The values are picked for the encoding and the quoting: letters outside ASCII, a quote mark,
    // a comma inside a text and an empty note.
    MemoryRows rows{{QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("amt"), QStringLiteral("note")}};
    rows.append({QStringLiteral("1"), QStringLiteral("Zoë \"Z\""), 1234.5, QStringLiteral("")});
    rows.append({QStringLiteral("2"), QStringLiteral("Price €5, ok"), -2.0, QStringLiteral("x")});
    Layout l(QStringLiteral("QuickRep2"));
    l.rows = &rows;
    // The columns come from the left positions used in any band: 0, 50, 100 and 150 make four. The
    // title has nothing at 100, so its third cell is written empty.
    Band& t = l.addBand(QStringLiteral("title"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("h1"), 0, 0, QStringLiteral("Code")));
    t.add(Element::label(QStringLiteral("h2"), 50, 0, QStringLiteral("Name")));
    t.add(Element::label(QStringLiteral("h3"), 150, 0, QStringLiteral("Amount")));
    Band& d = l.addBand(QStringLiteral("det"), BandKind::Detail, 14);
    d.add(Element::text(QStringLiteral("c"), 0, 0, QStringLiteral("code")));
    d.add(Element::text(QStringLiteral("n"), 50, 0, QStringLiteral("name")));
    d.add(Element::text(QStringLiteral("n2"), 50, 0, QStringLiteral("code")));   // shares the name's cell: not written
    d.add(Element::text(QStringLiteral("x"), 100, 0, QStringLiteral("note")));   // a position of its own
    d.add(Element::number(QStringLiteral("a"), 150, 0, QStringLiteral("amt"), QStringLiteral("0.00")));
    Band& s = l.addBand(QStringLiteral("sum"), BandKind::Summary, 14);
    s.add(Element::label(QStringLiteral("tl"), 0, 0, QStringLiteral("Totals")));
    // 1234.50 - 2.00 = 1232.50, in the same column as the amounts because it has the same left
    // position.
    s.add(Element::sum(QStringLiteral("ts"), 150, 0, QStringLiteral("amt"), QStringLiteral("0.00")));
    // A page too short for the rows: the spreadsheet form is one page whatever the page size.
    l.page.height = 40;
    // The false asks for the form without page breaks. The four bands of 14 need 56, more than the
    // height of 40, yet one page must come out.
    const Document doc = render(l, false);
    ASSERT_EQ(doc.pages.size(), 1u);
    // In code page 1252 ë is the byte EB and the euro sign 80. The literal is broken after \x80
    // because a hex escape takes in every hex digit that follows, and the 5 of the price would be
    // read as part of it.
    QByteArray expected = "\"Code\",\"Name\",\"\",\"Amount\"\r\n"
                          "\"1\",\"Zo\xEB \"\"Z\"\"\",\"\",\"1234.50\"\r\n"
                          "\"2\",\"Price \x80"
                          "5, ok\",\"x\",\"-2.00\"\r\n"
                          "\"Totals\",\"\",\"\",\"1232.50\"\r\n";
    EXPECT_EQ(csvBytes(doc), expected);
    // Made from the layout's texts alone, without the pages, it is the same.
    EXPECT_EQ(csvBytes(l), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(writeCsv(doc, path));
    // Opened without text mode, so that the CR LF line ends are compared as they stand in the
    // file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
    // The folder is not made on the way: a path into a missing one gives false, for the document
    // and for the layout alike.
    EXPECT_FALSE(writeCsv(doc, dir.filePath(QStringLiteral("no/out.csv"))));
    const QString fromLayout = dir.filePath(QStringLiteral("layout.csv"));
    ASSERT_TRUE(writeCsv(l, fromLayout));
    QFile g(fromLayout);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), expected);
    EXPECT_FALSE(writeCsv(l, dir.filePath(QStringLiteral("no/layout.csv"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no/layout.csv"))));
}

// The spreadsheet form made from a layout's texts is the pages' form byte for byte: groups with
// headers, footers and counts, a conditional column, page headings and numbers, lines, a text of
// the rows that looks like a formula, an empty first text of a cell, rows read through a cursor of
// another kind, and the sheet layout's plain amounts.
TEST(ReportEngine, CsvOfTheLayoutIsTheCsvOfItsPages)
{
    // Five B rows, so that one negative amount stands among rows where the conditional column is
    // not printed.
    StockList stock(12, 5);
    stock.layout.band(QStringLiteral("det")).add(Element::line(QStringLiteral("qrline"), 0, 13, 380));
    Band& det = stock.layout.band(QStringLiteral("det"));
    // Position 300 is also that of qrdneg, so the two elements share one cell of the sheet.
    det.add(Element::label(QStringLiteral("qrlempty"), 300, 0, QString()));   // a cell printed empty, then the negative amount
    ASSERT_EQ(csvBytes(stock.layout), csvBytes(render(stock.layout, false)));
    // Two empty results would also be equal. The 17 items with their headings and totals must give
    // more than 20 lines.
    EXPECT_GT(csvBytes(stock.layout).count('\n'), 20);

    // A cursor other than rows in memory: each field read by name.
    struct Doubled : RowSource {
        // Three rows, with amounts -0.25, 1234.25 and 2468.25. The names start with = or -, so
        // each of them needs the guard against formulas.
        int pos = 0;
        void first() override { pos = 0; }
        bool eof() const override { return pos >= 3; }
        void next() override { ++pos; }
        QVariant value(const QString& f) const override
        {
            if (f == QLatin1String("name")) return pos == 1 ? QStringLiteral("=1+1") : QStringLiteral("-Moyo %1").arg(pos);
            if (f == QLatin1String("amt")) return 1234.5 * pos - 0.25;
            // An unknown field gives an invalid QVariant; the Missing column below relies on it.
            return {};
        }
    } doubled;
    qv::SheetDesign design;
    design.name = QStringLiteral("QuickRep1");
    design.headings = {{QStringLiteral("Quorin"), QStringLiteral("\"Version\"")}};
    // The amount is shown twice, plain and with a mask, and a number column is bound to a field
    // that the cursor does not know.
    design.columns = {{"Name", "name"}, {"Amount", "amt", true}, {"Missing", "nofield", true}, {"Masked", "amt", true, QStringLiteral("#,##0.00")}};
    design.lastLine = {QStringLiteral("Totals"), QStringLiteral("-----")};
    qv::rep::LayoutPtr sheet = qv::sheetLayout(design);
    sheet->rows = &doubled;
    const QByteArray viaCursor = csvBytes(*sheet);
    EXPECT_EQ(viaCursor, csvBytes(render(*sheet, false)));
    // The middle row: the name guarded by an apostrophe, the plain amount without separators, 0
    // for the unknown field, and the masked amount with its comma.
    EXPECT_TRUE(viaCursor.contains("\"'=1+1\",\"1234.25\",\"0\",\"1,234.25\"\r\n")) << viaCursor.constData();

    // The same rows in memory, twice over (a second list of fields at the same place in the sheet).
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass swaps the two fields. Field positions remembered from the first pass
        // would put names under Amount and amounts under Name.
        MemoryRows mem(pass == 0 ? QStringList{QStringLiteral("name"), QStringLiteral("amt")} : QStringList{QStringLiteral("amt"), QStringLiteral("name")});
        // first() is needed because the cursor was read to its end before. The values must be
        // appended in the order of the fields chosen above.
        for (doubled.first(); !doubled.eof(); doubled.next())
            mem.append(pass == 0 ? QVariantList{doubled.value(QStringLiteral("name")), doubled.value(QStringLiteral("amt"))}
                                 : QVariantList{doubled.value(QStringLiteral("amt")), doubled.value(QStringLiteral("name"))});
        sheet->rows = &mem;
        EXPECT_EQ(csvBytes(*sheet), viaCursor) << pass;
        EXPECT_EQ(csvBytes(render(*sheet, false)), viaCursor) << pass;
    }
}

TEST(ReportEngine, Cp1252)
{
    // é, the euro sign, the right single quote and Œ each have one byte in this code page. The
    // last character, a Chinese one, has none and becomes a question mark.
    EXPECT_EQ(toCp1252(QStringLiteral("a\u00e9\u20ac\u2019\u0152\u4e2d")), QByteArray("a\xE9\x80\x92\x8C?"));
}

TEST(ReportEngine, PreviewGoesThroughTheInstalledViewer)
{
    StockList s(3, 1);
    const Document doc = render(s.layout);
    // Holds only as long as nothing earlier in the same process has installed a viewer.
    EXPECT_FALSE(previewDocument(doc, 100));   // no viewer: nothing shown
    int calls = 0, zoom = 0, pages = 0;
    setReportViewer(std::make_unique<RecordingViewer>(&calls, &zoom, &pages));
    EXPECT_TRUE(previewDocument(doc, 150));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(zoom, 150);
    // Four rows with their bands need 170 of the 200 printable, so the document has one page.
    EXPECT_EQ(pages, 1);
}

// An ElementRef or BandRef finds its target by name in a layout that it does not keep alive.
// Holders can go on using it after the layout is gone, and can test it first.
TEST(ReportEngine, ReferencesToAFreedLayoutReadAsEmpty)
{
    auto layout = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    layout->addBand(QStringLiteral("ph"), BandKind::PageHeader, 20).add(Element::label(QStringLiteral("qrlcomp"), 0, 0, QStringLiteral("Co")));
    ElementRef label(layout, QStringLiteral("qrlcomp"));
    BandRef band(layout, QStringLiteral("ph"));
    label.setCaption(QStringLiteral("ABC Company"));
    // Read from the layout itself, to show that the reference changes the element and not a copy
    // of it.
    EXPECT_EQ(layout->element(QStringLiteral("qrlcomp")).caption, QStringLiteral("ABC Company"));
    EXPECT_TRUE(band);
    // Drops the only shared pointer, which frees the layout while both references still exist.
    layout.reset();
    EXPECT_FALSE(label);
    EXPECT_FALSE(band);
    label.setCaption(QStringLiteral("x"));   // does nothing
    EXPECT_EQ(label.caption(), QString());
}

TEST(ReportEngine, CompositeJoinsThePages)
{
    StockList a(12, 2), b(1, 0);
    const Document da = render(a.layout), db = render(b.layout);
    const Document both = compose({&da, &db});
    ASSERT_EQ(both.pages.size(), 3u);
    // The joined page keeps its own texts, the heading "Page 1" included, although it is now the
    // third page.
    EXPECT_EQ(pageLines(both, 2), pageLines(db, 0));
    EXPECT_EQ(both.rowCount, da.rowCount + db.rowCount);
}

TEST(ReportEngine, CompanyLogoOrNone)
{
    QTemporaryDir dir;
    auto layout = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    // Made as a label for its name, place and width, then turned into an image. The caption is
    // left empty, so there is no text to draw.
    Element logo = Element::label(QStringLiteral("qrilogo"), 0, 0, QString(), 40);
    logo.kind = ElementKind::Image;
    logo.height = 20;
    layout->addBand(QStringLiteral("ph"), BandKind::PageHeader, 24).add(logo);
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    // Smaller than the 40 by 20 element on purpose: the size check below shows that the picture is
    // kept at its own 8 by 4.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png));

    qv::ctx().logofile = png;
    // The file is there and can be read, so the flag alone is what prevents the load.
    qv::repvars().logoflag = QStringLiteral("N");
    EXPECT_FALSE(qv::loadlogo(layout));                        // not asked for
    qv::repvars().logoflag = QStringLiteral("Y");
    EXPECT_TRUE(qv::loadlogo(layout));
    EXPECT_EQ(layout->element(QStringLiteral("qrilogo")).image.size(), QSize(8, 4));
    EXPECT_EQ(render(*layout).pages[0].items.size(), 1u);       // the picture is drawn

    // The element still holds the picture from the load before. A failed load must clear it, or
    // the old logo would be drawn.
    qv::ctx().logofile = dir.filePath(QStringLiteral("missing.png"));
    EXPECT_FALSE(qv::loadlogo(layout));                         // the report goes on without it
    // The path is cleared as well, so a later load needs logofile set again.
    EXPECT_TRUE(qv::ctx().logofile.isEmpty());
    EXPECT_TRUE(render(*layout).pages[0].items.empty());
}

TEST(CsvOutput, DataThatLooksLikeAFormulaIsWrittenAsText)
{
    // A text starting with =, @ or a tab is guarded. One starting with + or - is guarded unless a
    // number follows or the sign stands alone: "-1,234.50" and "-" stay, "--" and "-Ndlovu" do
    // not. A sign further in, as in 1=1, does no harm.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"=SUM(A1)", "'=SUM(A1)"}, {"-Ndlovu", "'-Ndlovu"}, {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"}, {"@SUM(1)", "'@SUM(1)"},
                 {"\tx", "'\tx"},           {"-5.00", "-5.00"},     {"-1,234.50", "-1,234.50"}, {"+263771234567", "+263771234567"},
                 {"-.5", "-.5"},             {"-", "-"},             {"+", "+"},                 {"--", "'--"}, {"Moyo", "Moyo"}, {"", ""},
                 {"1=1", "1=1"}};
    for (const Case& k : cases) EXPECT_EQ(csvDataCell(QString::fromLatin1(k.in)), QString::fromLatin1(k.out)) << k.in;
    // Only what the rows give is guarded: a caption is written as it stands.
    Layout l(QStringLiteral("QuickRep2"));
    MemoryRows rows({QStringLiteral("name")});
    rows.append({QStringLiteral("=2+3")});
    l.rows = &rows;
    Band& d = l.addBand(QStringLiteral("qredetail"), BandKind::Detail, 13);
    // The dashes start with a minus and are no number, the kind of text that gets an apostrophe
    // when it comes from a row. Here they are a caption and stay as they are.
    d.add(Element::label(QStringLiteral("qrelabel"), 0, 0, QStringLiteral("-----"), 58));
    d.add(Element::text(QStringLiteral("qrename"), 60, 0, QStringLiteral("name"), 58));
    EXPECT_EQ(csvBytes(render(l, false)), QByteArray("\"-----\",\"'=2+3\"\r\n"));
}

// The sheets' plain number: written from whole cents where the amount is one, else in general
// form; the text is the general form's (15 significant digits, no trailing zeros) for every value.
TEST(SheetLayout, PlainAmountIsTheGeneralFormForEveryValue)
{
    // The reference form. The test for 0 also catches -0.0, so that no minus sign can appear in
    // front of a zero.
    auto general = [](double v) { return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15); };
    // The edges: 9999999999999.99 uses all 15 digits with its cents, 10.125 is no whole cent, and
    // 4.1 taken through a float shows its error within 15 digits.
    const struct {
        double v;
        const char* text;
    } cases[] = {{0, "0"},           {-0.0, "0"},          {1234.5, "1234.5"},     {-1234.5, "-1234.5"}, {0.01, "0.01"},
                 {-0.07, "-0.07"},   {100, "100"},         {2.1, "2.1"},           {1e12 + 0.99, "1000000000000.99"},
                 {1.0 / 3, "0.333333333333333"},           {10.125, "10.125"},     {1e-7, "1e-07"},      {1e20, "1e+20"},
                 {double(float(4.1)), "4.09999990463257"}, {9999999999999.99, "9999999999999.99"}};
    for (const auto& k : cases) {
        // Checked against the written text and against the reference, so a mistake in the lambda
        // cannot hide one in plainAmount.
        EXPECT_EQ(qv::plainAmount(k.v), QString::fromLatin1(k.text)) << k.v;
        EXPECT_EQ(qv::plainAmount(k.v), general(k.v)) << k.v;
    }
    // Every cent from -2,000.00 to 2,000.00, sums of cents as the runs add them, amounts near the
    // end of the whole-cent route, and values that are not whole cents.
    for (long long c = -200000; c <= 200000; ++c) {
        const double v = double(c) / 100;
        // ASSERT rather than EXPECT: the first wrong value ends the test instead of filling the
        // log with up to 400,001 messages.
        ASSERT_EQ(qv::plainAmount(v), general(v)) << c;
    }
    // The running sum is never rounded, so it picks up small binary errors and drifts off the
    // nearest double of its cent. It reaches about 1.54 million, and the text must still match at
    // every step.
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        sum += 0.1 * (i % 7) + 15.1;
        ASSERT_EQ(qv::plainAmount(sum), general(sum)) << i;
        // A third is seldom a whole cent. The hours go through a float, which keeps about seven
        // digits, so their tail shows in the 15-digit text.
        const double third = sum / 3, hours = double(float(sum / 100));
        ASSERT_EQ(qv::plainAmount(third), general(third)) << i;
        ASSERT_EQ(qv::plainAmount(hours), general(hours)) << i;
    }
    // Each base is tried 3.00 either way in steps of a cent. Around 1e13 the cents stop fitting:
    // 9999999999999.99 has 15 digits, 10000000000000.01 would need 16. At 1e15 the general form
    // changes to an exponent.
    for (double base : {1e12, 1e13, 9.99e12, 1e15}) {
        for (int i = -300; i <= 300; ++i) {
            // w is the next double above v, a value just off the one tried; it is checked with a
            // minus sign to cover the negative side too.
            const double v = base + i * 0.01, w = std::nextafter(v, 1e300);
            ASSERT_EQ(qv::plainAmount(v), general(v)) << v;
            ASSERT_EQ(qv::plainAmount(-w), general(-w)) << w;
        }
    }
}
