// The company control sheet of a period: the PDF the pay run writes (read back with pdftotext), the
// one- and two-currency sheets, the lines it leaves out, the captions and the file-name rules.
#include "reports/period/controltotals.h"

#include "common/companytest.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "support/fixtures.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// ---- rules ---------------------------------------------------------------------------------------

TEST(ControlTotalsRules, SheetByPeriodMode)
{
    // E and C give the two-currency sheet even with the flag at N. For A the flag decides, Y for
    // two and N for one, while N and an empty mode stay on one currency although the flag is Y.
    struct Case {
        const char* mode;
        const char* q1flag1;
        bool two;
    } cases[] = {{"E", "N", true}, {"C", "N", true}, {"A", "Y", true}, {"A", "N", false}, {"N", "Y", false}, {"", "Y", false}};
    for (const Case& k : cases)
        EXPECT_EQ(twoCurrencySheet(QString::fromLatin1(k.mode), QString::fromLatin1(k.q1flag1)), k.two) << k.mode << k.q1flag1;
}

// The arguments are weighed in order, so an earlier one can silence the later ones. The local
// currency's name is passed in and never fixed in the text, which is why the expected captions
// carry the same ZWG that z holds.
TEST(ControlTotalsRules, CurrencyAndFinalCaptions)
{
    const QString z = QStringLiteral("ZWG");
    // Y in the first place gives an empty caption, although the second flag and the mode would
    // each have given a text.
    EXPECT_EQ(controlCurrencyCaption("Y", "Y", "E", z), QString());
    // Y in the second place overrides the mode: the same E with N there gives the text about both
    // currencies, tested three lines down.
    EXPECT_EQ(controlCurrencyCaption("N", "Y", "E", z), QStringLiteral("Initial Amounts in ZWG - %age Net Below"));
    EXPECT_EQ(controlCurrencyCaption("N", "N", "A", z), QStringLiteral("All Payments made in US$"));
    EXPECT_EQ(controlCurrencyCaption("N", "N", "N", z), QStringLiteral("All Payments made in ZWG"));
    EXPECT_EQ(controlCurrencyCaption("N", "N", "E", z), QStringLiteral("Payments in Both US$ & ZWG"));
    EXPECT_EQ(controlCurrencyCaption("N", "N", "C", z), QStringLiteral("Payments Split %age wise into US$ and ZWG"));
    // Without Y in the first place there is no final caption, whatever the other arguments say.
    EXPECT_EQ(controlFinalCaption("N", "U", true, "E", z), QString());
    EXPECT_EQ(controlFinalCaption("Y", "", false, "E", z), QStringLiteral("Final FDS Run"));
    // The U alone does not add the currency: mode A appends "for US$", while mode N on the next
    // line falls back to the plain text.
    EXPECT_EQ(controlFinalCaption("Y", "U", false, "A", z), QStringLiteral("Final FDS Run for US$"));
    EXPECT_EQ(controlFinalCaption("Y", "U", false, "N", z), QStringLiteral("Final FDS Run"));
    EXPECT_EQ(controlFinalCaption("Y", "R", true, "E", z), QStringLiteral("Final FDS Run for Just ZWG Paydays"));
    EXPECT_EQ(controlPeriodCaption(6, 2024, "25/06/2024"), QStringLiteral("Period 6 of 2024 Pay Date 25/06/2024"));
}

// The split names need Y in the first place and something other than N in the second. There Y
// gives SplitA, and other values, the empty one included, give SplitN.
TEST(ControlTotalsRules, FileSuffix)
{
    EXPECT_EQ(controlFileSuffix("Y", "Y"), QStringLiteral(" SplitA"));
    EXPECT_EQ(controlFileSuffix("N", "Y"), QStringLiteral(" All"));
    EXPECT_EQ(controlFileSuffix("Y", "N"), QStringLiteral(" All"));
    EXPECT_EQ(controlFileSuffix("Y", "X"), QStringLiteral(" SplitN"));
    EXPECT_EQ(controlFileSuffix("Y", ""), QStringLiteral(" SplitN"));
}

// ---- the sheet -----------------------------------------------------------------------------------

class ControlSheet : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    // Collects the messages the run shows, so that a test can check them and print them when an
    // expectation fails.
    qvtest::ScriptedDialogsGuard dialogs;

    // Builds period 6 of 2024 for company ABC as a one-currency period with the optional parts
    // switched off. The base set-up runs first, and a test changes only the switches or columns it
    // is about before it prints.
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.c2period = 6;
        // The pay date also ends up in the file name as 250624, so pdf() below must change with
        // it, and with the period number.
        c.c2paydate = QStringLiteral("25/06/2024");
        c.updatescaption = QStringLiteral("Pay Updates  5");
        c.p7flag122 = QStringLiteral("N");
        c.p7flag37 = c.p7flag57 = c.p7flag66 = c.p7flag101 = QStringLiteral("N");
        c.q1flag1 = c.q1flag41 = QStringLiteral("N");
        c.nssacaption = QStringLiteral("NSSA");
        // The next three values belong to the caller: the run has to print to its own settings and
        // put these back, which the first sheet test checks afterwards.
        c.printmode = QStringLiteral("P");
        c.reportno = 7;
        c.outfiletitle = QStringLiteral("Caller Title");
        c.csvfolder = root.path() + QStringLiteral("/csv");
        c.pdffolder = root.path() + QStringLiteral("/pdf");
        QDir().mkpath(c.csvfolder);
        QDir().mkpath(c.pdffolder);
        addPeriod(QStringLiteral("ABC"), 2024, 6, QStringLiteral("25/06/2024"), QStringLiteral("30/06/2024"));
        addTotals(2024, 6, QStringLiteral("N"));
        // Fourteen columns and fourteen values in the same order. The figures agree with each
        // other: 7 + 5 = 12 staff, 2 + 10 = 12 paid, 1500.25 + 18376.29 = 19876.54 net, and
        // 1000.00 + 23456.78 = 24456.78 carried forward. The last Y makes ZWG the local currency;
        // with N the sheet says ZWL.
        setTotals(2024, 6,
                  QStringLiteral("c7count = ?, c7male = ?, c7female = ?, c7gross = ?, c7net = ?, c7bfgross = ?, c7cfgross = ?, "
                                 "c7rel = ?, c7cash = ?, c7cashamt = ?, c7bank = ?, c7bankamt = ?, c7zimraway = ?, c7zigused = ?"),
                  {12, 7, 5, 23456.78, 19876.54, 1000.0, 24456.78, QStringLiteral("1.0.836"), 2, 1500.25, 10, 18376.29,
                   QStringLiteral("Y"), QStringLiteral("Y")});
        // One shape serves both code tables. The type letter is printed beside the code on the
        // sheet, so a letter taken from the wrong code would show in the expected lines.
        struct Code {
            int code;
            const char *desc, *type;
        };
        for (const Code& a : {Code{1, "Overtime", "O"}, Code{5, "Transport", "T"}, Code{30, "Housing", "T"}})
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg) values "
                                "('ABC', ?, ?, ?, ?, 'N', 'Y')"),
                 {a.code, QString::fromLatin1(a.desc), QString::fromLatin1(a.desc), QString::fromLatin1(a.type)});
        for (const Code& d : {Code{20, "Canteen", "A"}, Code{21, "Burial", "A"}, Code{90, "Pension", "P"}, Code{91, "NSSA", "N"},
                              Code{100, "PAYE", "A"}, Code{96, "Short", "S"}})
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type, d1nstflag) values "
                                "('ABC', ?, ?, ?, ?, 'N')"),
                 {d.code, QString::fromLatin1(d.desc), QString::fromLatin1(d.desc), QString::fromLatin1(d.type)});
        // Three earnings and five deductions on lines 1 to 5, short time on line 412.
        line(1, 1, 3, 24, 300, 20, 3, 0, 60);
        // The arguments are line, then code, head count, quantity and amount for the allowance,
        // then the same four for the deduction. A quantity of 0 prints as nothing: this row must
        // read "5 Transport 12 T Y 1,200.00 21 Burial 4 A 80.00".
        line(2, 5, 12, 0, 1200, 21, 4, 0, 80);
        line(3, 30, 2, 0, 400.5, 90, 12, 240, 480);
        // Allowance code 0 with zero figures leaves the left half without an earning, so five
        // deductions can stand beside three earnings.
        line(4, 0, 0, 0, 0, 91, 12, 120, 120);
        line(5, 0, 0, 0, 0, 100, 11, 0, 2345.67);
        line(412, 0, 0, 0, 0, 96, 1, 0, 55, QStringLiteral("Short Time"));
        // Never shown: line 96, another pay point, another period.
        line(96, 5, 1, 0, 777.77, 0, 0, 0, 0);
        // This row differs from the shown ones in its pay point, the next in its period. Their
        // amounts occur nowhere else, so a search of the whole page for 888.88 or 999.99 finds a
        // leak at once.
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt) values "
                            "('ABC', '  1', 2024, 6, 1, 5, 1, 888.88)"));
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt) values "
                            "('ABC', '999', 2024, 5, 1, 5, 1, 999.99)"));
    }

    // Adds one control row for pay point 999, period 6 of 2024, the key the sheet prints. The
    // split currency columns are not filled, so a test of the two-currency sheet has to set them
    // itself.
    void line(int seq, int acode, int anum, double aqty, double aamt, int dcode, int dnum, double dqty, double damt,
              const QString& dname = QString())
    {
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aqty, c6aamt, "
                            "c6dcode, c6dnum, c6dqty, c6damt, c6dednname) values ('ABC', '999', 2024, 6, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {seq, acode, anum, aqty, aamt, dcode, dnum, dqty, damt, dname});
    }

    // The folder comes from the context at the time of the call, but company, period and date are
    // fixed in the name. A test that prints another period cannot use this path.
    QString pdf() const { return ctx().pdffolder + QStringLiteral("/ABC Control Per 6 250624.pdf"); }
    // Reads page 1 only, and only after a run has written the file; longer sheets are read page by
    // page in the test itself.
    QStringList page() const { return qvtest::pdfPageLines(pdf(), 1); }
    // The text must lie within a single printed line. A match therefore also proves that the
    // figures stand side by side in that order, not merely somewhere on the page.
    static bool has(const QStringList& lines, const QString& text)
    {
        for (const QString& l : lines)
            if (l.contains(text)) return true;
        return false;
    }
};

// Runs the whole path from the tables to the PDF, then checks the page, the caller's settings and
// the message. The page is read back as text, so the checks cover what is printed and not what the
// layout holds in memory.
TEST_F(ControlSheet, RunWritesTheOneCurrencySheetAsPdf)
{
    EXPECT_TRUE(d11printcotots());   // the batch learns that the file was written
    ASSERT_TRUE(QFile::exists(pdf())) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QStringList lines = page();
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(has(lines, QStringLiteral("ABC ABC Holdings"))) << all.toStdString();
    EXPECT_TRUE(has(lines, QStringLiteral("Control Totals Report")));
    EXPECT_TRUE(has(lines, QStringLiteral("Period 6 of 2024 Pay Date 25/06/2024")));
    EXPECT_TRUE(has(lines, QStringLiteral("All Payments made in ZWG")));
    EXPECT_TRUE(has(lines, QStringLiteral("Version Number 1.0.836")));
    // The caption was set with two spaces before the 5, but the text read back has one.
    EXPECT_TRUE(has(lines, QStringLiteral("Pay Updates 5")));
    // The has() check above would also pass if the caption were printed twice; the count rules
    // that out.
    EXPECT_EQ(all.count(QStringLiteral("Pay Updates")), 1) << all.toStdString();
    EXPECT_TRUE(has(lines, QStringLiteral("Zimra PAYE Method")));
    // Company totals, under the heading and above the lines.
    EXPECT_TRUE(has(lines, QStringLiteral("Current Employees 12")));
    // Gives the index of the first line holding the text, or -1 when it is missing. A missing text
    // on the left of a "less than" would pass as -1, so the order checks below lean on the has()
    // checks above them.
    auto at = [&](const QString& t) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(t)) return i;
        return -1;
    };
    EXPECT_LT(at(QStringLiteral("Control Totals Report")), at(QStringLiteral("Current Employees")));
    EXPECT_LT(at(QStringLiteral("Current Employees")), at(QStringLiteral("Overtime")));
    // The levy lines that are switched off leave no gap: the first line left moves to the top.
    EXPECT_EQ(at(QStringLiteral("WCIF Comp Amt")), at(QStringLiteral("Staff Numbers")));
    EXPECT_FALSE(all.contains(QStringLiteral("Man Dev")));
    EXPECT_TRUE(has(lines, QStringLiteral("Male Staff 7")));
    EXPECT_TRUE(has(lines, QStringLiteral("Bank Transfer 10 18,376.29")));
    EXPECT_TRUE(has(lines, QStringLiteral("This Run 23,456.78 19,876.54")));
    // The carried-forward gross is the 1,000.00 brought forward plus the 23,456.78 of this run.
    EXPECT_TRUE(has(lines, QStringLiteral("Cfwd 24,456.78")));
    // The control lines, each with its own code's letters.
    EXPECT_TRUE(has(lines, QStringLiteral("1 Overtime 3 O Y 24 300.00 20 Canteen 3 A 60.00"))) << all.toStdString();
    EXPECT_TRUE(has(lines, QStringLiteral("5 Transport 12 T Y 1,200.00 21 Burial 4 A 80.00")));
    // Here the deduction has a quantity, 240.00, printed before its amount of 480.00; the zero
    // quantities of the lines above leave no figure.
    EXPECT_TRUE(has(lines, QStringLiteral("30 Housing 2 T Y 400.50 90 Pension 12 P 240.00 480.00")));
    EXPECT_TRUE(has(lines, QStringLiteral("91 NSSA 12 N 120.00 120.00")));
    EXPECT_TRUE(has(lines, QStringLiteral("100 PAYE 11 A 2,345.67")));
    EXPECT_TRUE(has(lines, QStringLiteral("96 Short Time 1 S 55.00")));
    // Line 96, another pay point and another period never show.
    EXPECT_FALSE(all.contains(QStringLiteral("777.77")));
    EXPECT_FALSE(all.contains(QStringLiteral("888.88")));
    EXPECT_FALSE(all.contains(QStringLiteral("999.99")));
    // No signature block unless asked for; the end line.
    EXPECT_FALSE(all.contains(QStringLiteral("Approved By")));
    EXPECT_TRUE(has(lines, QStringLiteral("End of Report")));
    // Allowance code 0 is the net-salary line.
    EXPECT_EQ(scalar(QStringLiteral("select a1desc from qvallow where a1comp = 'ABC' and a1allow = 0")).toString().trimmed(),
              QStringLiteral("Net Salary"));
    // The caller's output settings are left as they were.
    EXPECT_EQ(ctx().printmode, QStringLiteral("P"));
    EXPECT_EQ(ctx().reportno, 7);
    EXPECT_EQ(ctx().outfiletitle, QStringLiteral("Caller Title"));
    // The one message names the file written, and it is there.
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("PDF file written: "))) << dialogs->texts()[0].toStdString();
    // The part after " file written: " is the path, so the message is held against the disk: a
    // name that differs from the file really written fails here.
    EXPECT_TRUE(QFileInfo(dialogs->texts()[0].section(QStringLiteral(" file written: "), 1)).isFile()) << dialogs->texts()[0].toStdString();
}

// Every line of the company totals, with every switch on and amounts of every size: no caption or
// value reaches into the next one on its line, and every text fits its place.
TEST_F(ControlSheet, NoTextOfTheCompanyTotalsRunsIntoAnother)
{
    Context& c = ctx();
    // Lines that are switched off are not drawn and could not collide, so the levy switches are
    // turned on to get the fullest sheet.
    c.p7flag37 = c.p7flag57 = c.p7flag101 = c.q1flag41 = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("E");
    c.q1flag25 = QStringLiteral("Y");
    // Every field the two sheets print, at its widest: amounts in the millions, a company's head
    // counts (printed without decimals) in the tens of thousands.
    QStringList sets;
    // Grows in step with sets: the value at a position fills the question mark of the column at
    // the same position, so both must be appended together.
    QVariantList values;
    // The form is created just to read which fields the two layouts print, and freed before the
    // sheets are prepared. A field added to a title band is thus picked up without a change here.
    createqvqcotots();
    for (const rep::LayoutPtr& l : {controltotalsforms().qvqcotots->QuickRep1, controltotalsforms().qvqcotots->QuickRep2})
        for (const rep::Element& e : l->band(QStringLiteral("title")).elements) {
            const QString f = e.field;
            // Many fields may stand on both sheets, but an update may name a column only once, so
            // a field already in the list is passed over.
            if (!f.startsWith(QLatin1String("c7")) || sets.contains(f + QStringLiteral(" = ?"))) continue;
            sets << f + QStringLiteral(" = ?");
            // The value has to suit the column: times get a text and the cross rate four decimals.
            // A mask without a decimal point marks a whole number, which gets 98765; c7cmedexp is
            // the exception and gets an amount like the rest.
            if (f == QLatin1String("c7starttime") || f == QLatin1String("c7endtime"))
                values << QStringLiteral("23:59:59");
            else if (f == QLatin1String("c7crossrate"))
                values << 12345.6789;
            else if (!e.mask.contains(QLatin1Char('.')) && f != QLatin1String("c7cmedexp"))
                values << 98765;
            else
                values << 9876543.21;
        }
    freeqvqcotots();
    // Guards the test itself: if the field names were no longer found, nothing would be widened
    // and the overlap check would prove little.
    ASSERT_GT(sets.size(), 40);
    setTotals(2024, 6, sets.join(QStringLiteral(", ")), values);
    for (const char* mode : {"N", "E"}) {
        SCOPED_TRACE(mode);
        // This column picks the sheet, N for one currency and E for two. It is set after the wide
        // values so that they cannot decide the mode.
        exec(QStringLiteral("update qvcotots set c7usenostra = ? where c7comp = 'ABC' and c7period = 6"), {QString::fromLatin1(mode)});
        createqvqcotots();
        // Fills the layout without writing a file, so captions and positions can be measured
        // directly. The pointers gathered below point into this sheet's elements and are collected
        // afresh for each mode.
        const rep::LayoutPtr sheet = preparecontroltotals(2024, 6);
        ASSERT_TRUE(sheet);
        const rep::Band& title = sheet->band(QStringLiteral("title"));
        std::vector<const rep::Element*> shown;
        for (const rep::Element& e : title.elements)
            if (e.enabled && !e.caption.isEmpty()) shown.push_back(&e);
        ASSERT_GT(shown.size(), 40u);
        // Where each text is drawn, in points as the page is laid out: from its left edge, or up to
        // its right edge when it is right-aligned.
        QImage points(1, 1, QImage::Format_RGB32);
        // At 72 dots to the inch, and 0.0254 metres to the inch, one pixel of the font metrics is
        // one point. The widths then have the same unit as the left and width of the elements.
        points.setDotsPerMeterX(qRound(72 / 0.0254));
        points.setDotsPerMeterY(qRound(72 / 0.0254));
        // The text's real extent, not its box. A right-aligned text wider than its box spills to
        // the left: with left 100, width 50 and a text of 60 it covers 90 to 150. Other alignments
        // are measured from the left edge.
        auto span = [&](const rep::Element* e) {
            QFont f(e->font.family);
            f.setPointSizeF(e->font.pointSize);
            f.setBold(e->font.bold);
            const double w = QFontMetricsF(f, &points).horizontalAdvance(e->caption);
            const double from = e->alignment == 1 ? e->left + e->width - w : e->left;
            return std::pair<double, double>{from, from + w};
        };
        for (const rep::Element* e : shown)
            for (const rep::Element* o : shown) {
                // Only elements with the same top share a line. Going on only when e does not
                // start right of o avoids testing each pair twice, except where both start at the
                // same left edge.
                if (o == e || o->top != e->top || e->left > o->left) continue;
                const auto [a1, a2] = span(e);
                const auto [b1, b2] = span(o);
                // Either order counts as apart, because a right-aligned text can start well to the
                // left or right of where its box begins. Texts that just touch pass.
                EXPECT_TRUE(a2 <= b1 || b2 <= a1) << e->name.toStdString() << " \"" << e->caption.toStdString() << "\" runs into "
                                                  << o->name.toStdString() << " \"" << o->caption.toStdString() << "\"";
            }
        freeqvqcotots();
    }
}

// Turns on the signature block and one levy line, and checks that the other levies, still N from
// the set-up, stay off the page.
TEST_F(ControlSheet, SignaturesLevyLinesAndTheirSwitches)
{
    ctx().p7flag66 = QStringLiteral("Y");
    ctx().p7flag37 = QStringLiteral("Y");
    setTotals(2024, 6, QStringLiteral("c7mandevamt = ?"), {4321.5});
    d11printcotots();
    const QString all = page().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Checked By"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Approved By")));
    EXPECT_TRUE(all.contains(QStringLiteral("Man Dev 4,321.5")));
    EXPECT_FALSE(all.contains(QStringLiteral("Standards Fund")));
}

// The period's own row makes the choice: c7usenostra is E while the context still has p7flag122 at
// N, and the two-currency sheet must come out.
TEST_F(ControlSheet, TwoCurrencyPeriodPrintsTheTwoCurrencySheet)
{
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E', c7zgross = 500, c7nstgr = 75.5 where c7comp = 'ABC' and c7period = 6"));
    // The combined amount of this row stays 300.00, yet the sheet must show the split 100.00 and
    // 200.00.
    exec(QStringLiteral("update qvcontrol set c6ausd = 100, c6azwl = 200 where c6comp = 'ABC' and c6seq = 1 and c6ppt = '999' and "
                        "c6period = 6"));
    d11printcotots();
    const QStringList lines = page();
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("US$ Payments"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Payments in Both US$ & ZWG")));
    EXPECT_TRUE(has(lines, QStringLiteral("ZWG $ 500.00")));
    EXPECT_TRUE(has(lines, QStringLiteral("75.50")));
    // Compared with the one-currency line there is one letter more: the N is the code's a1nstflag,
    // between the type O and the Y of a1reg.
    EXPECT_TRUE(has(lines, QStringLiteral("1 Overtime 3 O N Y 24 100.00 200.00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Approved By")));   // always on this sheet
}

TEST_F(ControlSheet, RunSeesItsOwnUncommittedLines)
{
    // Inside a run the sheet reads what the run has written so far.
    RunTransaction run;
    line(6, 5, 1, 0, 4444.44, 0, 0, 0, 0);
    d11printcotots();
    // The file was written before the rollback and stays. The 4,444.44 read from it afterwards can
    // only have come from the row that was not yet committed.
    run.rollback();
    EXPECT_TRUE(page().join(QLatin1Char('\n')).contains(QStringLiteral("4,444.44")));
}

// Without the totals row the captions still print, without their values, and the control lines are
// complete because they come from another table. The run reports the missing row through foundflag
// instead of stopping.
TEST_F(ControlSheet, MissingCompanyRowPrintsEmptyTotals)
{
    exec(QStringLiteral("delete from qvcotots"));
    d11printcotots();
    const QStringList lines = page();
    EXPECT_TRUE(has(lines, QStringLiteral("Current Employees"))) << lines.join('\n').toStdString();
    EXPECT_FALSE(has(lines, QStringLiteral("Current Employees 12")));
    EXPECT_TRUE(has(lines, QStringLiteral("100 PAYE 11 A 2,345.67")));
    EXPECT_EQ(ctx().foundflag, QStringLiteral("N"));
}

} // namespace

namespace {

// Splits stored rows that carry only combined amounts: an amount goes to the US$ or the local
// column according to the a1nstflag or d1nstflag of its code, and the other column gets 0.
TEST_F(ControlSheet, LinesOf2021AreSplitByTheirCodesCurrencyOnce)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    addTotals(2021, 3, QStringLiteral("E"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg) values "
                        "('ABC', 40, 'US Bonus', 'US Bonus', 'T', 'Y', 'Y')"));
    // Leaves the split columns and c6amoney out of the insert, so they are null. That is how the
    // rows below start as not yet split.
    auto put = [&](const QString& ppt, int seq, int acode, double aamt, int dcode, double damt, double dqty) {
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6aamt, c6dcode, c6damt, "
                            "c6dqty) values ('ABC', ?, 2021, 3, ?, ?, ?, ?, ?, ?)"),
             {ppt, seq, acode, aamt, dcode, damt, dqty});
    };
    put(QStringLiteral("999"), 1, 40, 100, 20, 20, 5);
    put(QStringLiteral("  1"), 1, 40, 100, 20, 20, 5);
    put(QStringLiteral("999"), 2, 5, 0, 0, 0, 0);
    put(QStringLiteral("999"), 96, 40, 50, 0, 0, 0);
    put(QStringLiteral("999"), 410, 0, 0, 0, 0, 0);
    readControlPeriod(2021, 3);
    a27checkcontrol(2021, 3);
    // Returns the seven split columns as text, with an invalid value for null. This keeps "never
    // split" apart from "split, with 0 in this currency", which the checks below depend on.
    auto row = [&](const QString& ppt, int seq) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6ausd, c6azwl, c6dusd, c6dzwl, c6cusd, c6czwl, c6amoney from qvcontrol "
                                                        "where c6comp = 'ABC' and c6ppt = ? and c6taxyear = 2021 and c6period = 3 and c6seq = ?"),
                                         {ppt, seq});
        QVariantList out;
        if (q.next())
            for (int i = 0; i < 7; ++i) out << (q.value(i).isNull() ? QVariant() : QVariant(q.value(i).toString().trimmed()));
        return out;
    };
    // Code 40 is flagged Y, so its 100 goes to US$ and local gets 0. Deduction 20 is flagged N, so
    // its 20 and the quantity 5 go to the local columns with 0 in US$. The last value is c6amoney.
    const QVariantList split{QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("20"),
                             QStringLiteral("0"),   QStringLiteral("5"), QStringLiteral("Y")};
    EXPECT_EQ(row(QStringLiteral("999"), 1), split);
    EXPECT_EQ(row(QStringLiteral("  1"), 1), split);   // every pay point
    EXPECT_FALSE(row(QStringLiteral("999"), 2)[0].isValid());   // nothing to split: untouched
    EXPECT_FALSE(row(QStringLiteral("999"), 96)[0].isValid());  // line 96 is never split
    // Split once: a changed amount is not split again.
    exec(QStringLiteral("update qvcontrol set c6aamt = 300, c6azwl = 0, c6ausd = 0 where c6seq = 410"));
    // If the second call split the row again, the US$ column would turn from 100 into 999.
    exec(QStringLiteral("update qvcontrol set c6aamt = 999 where c6seq = 1"));
    a27checkcontrol(2021, 3);
    EXPECT_EQ(row(QStringLiteral("999"), 1), split);
}

} // namespace

namespace {

// Printing must not change the database: the split that a27checkcontrol stores is here made only
// in the rows handed to the sheet. The stored rows are compared before and after.
TEST_F(ControlSheet, UnsplitLinesOf2021AreSplitOnTheSheetOnly)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    addPeriod(QStringLiteral("ABC"), 2021, 3, QStringLiteral("25/03/2021"), QStringLiteral("31/03/2021"));
    addTotals(2021, 3, QStringLiteral("E"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg) values "
                        "('ABC', 40, 'US Bonus', 'US Bonus', 'T', 'Y', 'Y')"));
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt, c6dcode, c6dnum, "
                        "c6damt) values ('ABC', '999', 2021, 3, 1, 40, 1, 4321.5, 20, 1, 1234.25)"));
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq) values ('ABC', '999', 2021, 3, 410)"));
    // Joins every column of the 2021 rows in line order, so a change in a column this test does
    // not name is noticed too. A null reads as nothing, a stored 0 as "0".
    auto stored = [&] {
        QString out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvcontrol where c6taxyear = 2021 order by c6seq"));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i) out += q.value(i).toString() + QLatin1Char('|');
        return out;
    };
    const QString before = stored();
    createqvqcotots();
    const rep::LayoutPtr sheet = preparecontroltotals(2021, 3);
    ASSERT_TRUE(sheet);
    // The US$ code's amount in its US$ column, the local deduction in its ZWG column.
    rep::RowSource* rows = sheet->rows;
    ASSERT_NE(rows, nullptr);
    rows->first();
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->value(QStringLiteral("c6ausd")).toDouble(), 4321.5);
    EXPECT_EQ(rows->value(QStringLiteral("c6azwl")).toDouble(), 0);
    EXPECT_EQ(rows->value(QStringLiteral("c6dzwl")).toDouble(), 1234.25);
    EXPECT_EQ(rows->value(QStringLiteral("c6dusd")).toDouble(), 0);
    // The form is freed only after the last read, since rows is a plain pointer obtained from its
    // sheet.
    freeqvqcotots();
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(scalar(QStringLiteral("select c6ausd from qvcontrol where c6taxyear = 2021 and c6seq = 1")).isNull());
}

TEST_F(ControlSheet, LongSheetRepeatsColumnHeadingsNotTotals)
{
    for (int seq = 6; seq < 90; ++seq) line(seq, 5, 1, 0, 100 + seq, 0, 0, 0, 0);
    d11printcotots();
    ASSERT_GE(qvtest::pdfPageCount(pdf()), 2);
    const QStringList second = qvtest::pdfPageLines(pdf(), 2);
    const QString all = second.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Control Totals Report"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Allowance")));
    EXPECT_FALSE(all.contains(QStringLiteral("Current Employees")));
    // The last page is found from the page count, so the test does not depend on how many lines
    // fit on a page.
    const QString last = qvtest::pdfPageLines(pdf(), qvtest::pdfPageCount(pdf())).join(QLatin1Char('\n'));
    EXPECT_TRUE(last.contains(QStringLiteral("189.00"))) << last.toStdString();   // the last line
    EXPECT_TRUE(last.contains(QStringLiteral("End of Report")));
}

} // namespace

namespace {

TEST_F(ControlSheet, PeriodBeforeZigNamesTheOldLocalCurrency)
{
    setTotals(2024, 6, QStringLiteral("c7zigused = ?"), {QStringLiteral("N")});
    d11printcotots();
    EXPECT_TRUE(page().join(QLatin1Char('\n')).contains(QStringLiteral("All Payments made in ZWL")));
    // The run also leaves the currency name in the context, where it must agree with the printed
    // caption.
    EXPECT_EQ(ctx().localcurrency, QStringLiteral("ZWL"));
}

} // namespace

namespace {

// The sheet is prepared as a form and handed to the composite report, which writes it to its own
// PDF. The order matters: prepare the sheet, set the composite's switches and output, make the
// file names, then print, and free the form last.
TEST_F(ControlSheet, CompositeTakesTheCurrentPeriodsSheetAsItsFirstReport)
{
    ctx().c2period = 6;
    ASSERT_TRUE(compositecotots());
    ReportVars& r = repvars();
    // Marks the sheet as the first report of the composite.
    r.compfirst = QStringLiteral("Y");
    r.compboth = QStringLiteral("N");
    ctx().printmode = QStringLiteral("F");
    ctx().outfiletitle = QStringLiteral("Composite");
    ctx().outfileext = QStringLiteral("csv");
    n127filename();
    ASSERT_TRUE(n123comprep()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    freeqvqcotots();
    EXPECT_FALSE(r.comprep1.lock());   // freed with its form, never dangling
    // Read from the composite's own file name, after the form is gone: the page must already be
    // complete on disk.
    const QString all = qvtest::pdfPageLines(r.pdffile, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Period 6 of 2024"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("2,345.67")));
}

} // namespace
