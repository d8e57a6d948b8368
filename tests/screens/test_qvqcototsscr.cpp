// The Control Totals screen, driven offscreen: the preview of the current period when it opens,
// the last generated period before this period's pay generation, the PDF (F10) and spreadsheet
// (F8 at once, the Excel button after a question) files, and another period from the box.
#include "screens/reports/qvqcototsscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "common/startup.h"
#include "reports/monthendset.h"
#include "reports/reportheads.h"
#include "reports/pdftext.h"
#include "screens/common/rangehandlers.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHash>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

using screentest::Capture;

class ControlTotalsScreen : public h6test::LoaderTest {
protected:
    std::vector<qv::rep::Document> docs;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG89 = 'N', P7FLAG122 = 'N'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        const char* const paydays[] = {"31/01/2025", "28/02/2025", "31/03/2025"};
        for (int p = 1; p <= 3; ++p) {
            sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values "
                "('ABC', 2025, ?, ?, ?, 1, 'N')",
                {p, QString::fromLatin1(paydays[p - 1]), QString::fromLatin1(paydays[p - 1])});
            sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA, C7COUNT, C7REL) values "
                "('ABC', '999', 2025, ?, 'N', ?, '1.0.836')",
                {p, 10 + p});
            sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6AAMT) values "
                "('ABC', '999', 2025, ?, 1, 5, 1, ?)",
                {p, 1000.0 * p + 0.25});
        }
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2025, ?, ?)",
                {p, QString::fromLatin1(paydays[p - 1])});
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        qv::rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }

    std::unique_ptr<qv::Tqvqcotots> open(bool runonopen = true)
    {
        auto s = std::make_unique<qv::Tqvqcotots>();
        s->runonopen = runonopen;
        s->show();
        QApplication::processEvents();
        return s;
    }
    void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    QString text(size_t doc) { return qv::rep::pageLines(docs.at(doc), 0).join(QLatin1Char('\n')); }
};

TEST_F(ControlTotalsScreen, OpensWithAPreviewOfTheCurrentPeriod)
{
    auto s = open();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString t = text(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Control Totals Report"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Period 3 of 2025 Pay Date 31/03/2025")));
    EXPECT_TRUE(t.contains(QStringLiteral("3,000.25")));
    EXPECT_EQ(s->findChild<QComboBox*>("cmbperiod")->count(), 3);
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfilename")->text(), QStringLiteral("ABC Control Per 3- All 310325.csv"));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(ControlTotalsScreen, BeforePayGenerationShowsTheLastGeneratedPeriod)
{
    sql("update QVPARAM set P7FLAG87 = 'N'");
    sql("delete from QVCOTOTS where C7PERIOD = 3");
    auto s = open();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(dialogs->texts().first(), QStringLiteral("Showing details for last Pay Run until Pay Generation rerun. \n\rLast Pay "
                                                       "Generation used Version 1.0.836 of Quorin for Period 2 of 2025 - Pay Date "
                                                       "28/02/2025"));
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(text(0).contains(QStringLiteral("Period 2 of 2025")));
    EXPECT_TRUE(text(0).contains(QStringLiteral("2,000.25")));
    EXPECT_EQ(s->findChild<QComboBox*>("cmbperiod")->currentText(), QStringLiteral("2"));
}

TEST_F(ControlTotalsScreen, PdfAndSpreadsheetOfAnotherPeriod)
{
    auto s = open(false);
    EXPECT_TRUE(docs.empty());
    QDir().mkpath(ctx().csvfolder);
    QComboBox* period = s->findChild<QComboBox*>("cmbperiod");
    period->setCurrentText("1");
    s->cmbperiodClick();
    key(s.get(), Qt::Key_F10);
    // The file takes the chosen period's pay date.
    const QString pdf = ctx().pdffolder + QStringLiteral("/ABC Control Per 1- All 310125.pdf");
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    // F8 writes the spreadsheet at once; the button asks first.
    key(s.get(), Qt::Key_F8);
    const QString csv = qv::vars().outfilepath;
    ASSERT_TRUE(QFile::exists(csv)) << csv.toStdString() << " " << dialogs->texts().join('|').toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The control lines' own spreadsheet: the period's company lines with their converted amounts.
    const QString sheet = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(sheet.contains(QStringLiteral("\"Currency Rate 0 - No Rate for this Period: Amounts not Converted\",\"Printing Period 1\"")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("\"Converted Allowance\",\"Converted Dedn\"\r\n\"5\",\"\",\"\",\"1\",\"0\",\"1,000.25\"")))
        << sheet.toStdString();
    f.close();
    // Each output says once which file it wrote.
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::writtenNotice(pdf, false), qv::writtenNotice(csv, true)}))
        << dialogs->texts().join('|').toStdString();
    QFile::remove(csv);
    dialogs->clear();
    dialogs->answer(qv::Answer::No);
    s->findChild<QPushButton*>("btnexcel")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to output an Excel file with the Control Totals?")});
    EXPECT_FALSE(QFile::exists(csv));
}

TEST_F(ControlTotalsScreen, ViewingATwoCurrencyPeriodOf2021ChangesNoControlLine)
{
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1NSTFLAG, A1REG) values ('ABC', 40, 'US Bonus', 'T', 'Y', 'Y')");
    sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values "
        "('ABC', 2021, 3, '31/03/2021', '31/03/2021', 1, 'N')");
    // A period of 2021: Start of Pay starts no period of a tax year three or more years before
    // today's, so no run of this program pays one; its rows are written by hand.
    sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2021, 3, 'E')");
    sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6AAMT) values ('ABC', '999', 2021, 3, 1, 40, 1, 500)");
    sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ) values ('ABC', '999', 2021, 3, 410)");
    auto s = open(false);
    ctx().viewyear = 2021;
    s->findChild<QComboBox*>(QStringLiteral("cmbperiod"))->setCurrentText(QStringLiteral("3"));
    s->btnpreviewClick();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(value("select C6AUSD from QVCONTROL where C6TAXYEAR = 2021 and C6SEQ = 1").isNull());
    EXPECT_TRUE(value("select C6AZWL from QVCONTROL where C6TAXYEAR = 2021 and C6SEQ = 1").isNull());
}

} // namespace

// By pay point: a block per pay point with totals in the period, the company block last.
class ControlByPointScreen : public ControlTotalsScreen {
protected:
    void SetUp() override
    {
        ControlTotalsScreen::SetUp();
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Harare')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '002', 'Bulawayo')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '003', 'Mutare')");   // nothing this period
        const std::pair<const char*, double> points[] = {{"001", 111.11}, {"002", 222.22}};
        for (const auto& [ppt, amount] : points) {
            sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA, C7COUNT, C7REL) values "
                "('ABC', ?, 2025, 3, 'N', 4, '0.0.1')",
                {QString::fromLatin1(ppt)});
            sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6AAMT) values "
                "('ABC', ?, 2025, 3, 1, 5, 1, ?)",
                {QString::fromLatin1(ppt), amount});
            sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6DCODE, C6DNUM, C6DAMT) values "
                "('ABC', ?, 2025, 3, 2, 100, 1, 654.32)",
                {QString::fromLatin1(ppt)});
        }
        // Another company's pay point with the same code.
        sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('XYZ', '004', 2025, 3, 'N')");
    }
    std::unique_ptr<qv::Tqvqcotots> openByPoint()
    {
        auto s = std::make_unique<qv::Tqvqcotota>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // The range dialog's answer to a click of a pay-point box: from..to.
    void chooseRange(QWidget* s, const char* box, const char* from, const char* to)
    {
        asked.clear();
        qv::rangeDialogs().showpprange = [this, from, to] {
            asked << ctx().kindletter + QLatin1Char(':') + ctx().entrytext.trimmed();
            ctx().fromppt = QString::fromLatin1(from);
            ctx().toppt = QString::fromLatin1(to);
            const QHash<QString, QString> names{{"001", "Harare"}, {"002", "Bulawayo"}, {"003", "Mutare"}};
            ctx().fromppttext = names.value(ctx().fromppt);
            ctx().toppttext = names.value(ctx().toppt);
            return true;
        };
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s->findChild<QLineEdit*>(QLatin1String(box)), &press);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        qv::rangeDialogs().showpprange = {};
        ControlTotalsScreen::TearDown();
    }
    QStringList asked;

    QString all(size_t doc)
    {
        QStringList out;
        for (size_t p = 0; p < docs.at(doc).pages.size(); ++p) out << qv::rep::pageLines(docs.at(doc), int(p));
        return out.join(QLatin1Char('\n'));
    }
};

TEST_F(ControlByPointScreen, OneBlockPerPayPointWithTotalsTheCompanyLast)
{
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString t = all(0);
    const qsizetype harare = t.indexOf(QStringLiteral("Pay Point 001 Harare")), bulawayo = t.indexOf(QStringLiteral("Pay Point 002 Bulawayo")),
                    company = t.indexOf(QStringLiteral("Pay Point 999"));
    ASSERT_GE(harare, 0) << t.toStdString();
    EXPECT_GT(bulawayo, harare);
    EXPECT_GT(company, bulawayo);
    EXPECT_FALSE(t.contains(QStringLiteral("Mutare"))) << "no totals, no block";
    EXPECT_FALSE(t.contains(QStringLiteral("004")));
    EXPECT_TRUE(t.contains(QStringLiteral("Control Totals by Pay Point")));
    // Each block its own lines; the company's under its own heading.
    EXPECT_GT(t.indexOf(QStringLiteral("111.11")), harare);
    EXPECT_LT(t.indexOf(QStringLiteral("111.11")), bulawayo);
    EXPECT_GT(t.indexOf(QStringLiteral("222.22")), bulawayo);
    EXPECT_LT(t.indexOf(QStringLiteral("222.22")), company);
    EXPECT_GT(t.indexOf(QStringLiteral("3,000.25")), company);
    // The version comes from the company row in every block.
    EXPECT_FALSE(t.contains(QStringLiteral("0.0.1")));
    EXPECT_TRUE(t.contains(QStringLiteral("654.32")));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfilename")->text(), QStringLiteral("ABC  Ppt Control Per 3- All 310325.csv"));
}

// Viewing a 2021 two-currency period with unsplit lines and a mode-"N" period by pay point
// writes no control line: every QVCONTROL row is as before, while the blocks print.
TEST_F(ControlByPointScreen, ViewingPeriodsChangesNoControlLine)
{
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1NSTFLAG, A1REG) values ('ABC', 40, 'US Bonus', 'T', 'Y', 'Y')");
    sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values "
        "('ABC', 2021, 3, '31/03/2021', '31/03/2021', 25, 'N')");
    for (const char* ppt : {"001", "999"}) {
        // A period of 2021: Start of Pay starts no period of a tax year three or more years before
        // today's, so no run of this program pays one; its rows are written by hand.
        sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA, C7CROSSRATE) values ('ABC', ?, 2021, 3, 'E', 25)",
            {QString::fromLatin1(ppt)});
        sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6AAMT) values ('ABC', ?, 2021, 3, 1, 40, 1, 500)",
            {QString::fromLatin1(ppt)});
        sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ) values ('ABC', ?, 2021, 3, 410)", {QString::fromLatin1(ppt)});
    }
    const auto lines = [] {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from QVCONTROL order by C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ"));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            out << row.join(QLatin1Char(','));
        }
        return out;
    };
    const QStringList before = lines();
    auto s = openByPoint();   // the current period, mode "N"
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    ctx().viewyear = 2021;
    s->findChild<QComboBox*>(QStringLiteral("cmbperiod"))->setCurrentText(QStringLiteral("3"));
    s->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_EQ(docs.size(), 2u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(all(1).contains(QStringLiteral("Pay Point 001"))) << all(1).toStdString();
    EXPECT_TRUE(all(1).contains(QStringLiteral("500.00"))) << all(1).toStdString();
    EXPECT_EQ(lines(), before);
}

// By pay point a deduction line of code 96 shows its contribution under "Qty.", any other code
// under "Company Contribution"; the company's own sheet has no "Qty." column.
TEST_F(ControlByPointScreen, Code96ContributionStandsUnderQty)
{
    sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6DCODE, C6DNUM, C6DQTY) values ('ABC', '001', 2025, 3, 3, 96, 1, 77.77)");
    sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6DCODE, C6DNUM, C6DQTY, C6DAMT) values "
        "('ABC', '001', 2025, 3, 4, 20, 1, 33.33, 10)");
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const qv::rep::PageItem *qty = nullptr, *contribution = nullptr, *code96 = nullptr, *other = nullptr;
    for (const qv::rep::PageItem& i : docs[0].pages.at(0).items) {
        if (i.text == QLatin1String("Qty.") && !qty) qty = &i;
        if (i.text == QLatin1String("Contribution") && !contribution) contribution = &i;
        if (i.text == QLatin1String("77.77")) code96 = &i;
        if (i.text == QLatin1String("33.33")) other = &i;
    }
    ASSERT_TRUE(qty && contribution && code96 && other) << all(0).toStdString();
    EXPECT_DOUBLE_EQ(code96->rect.right(), qty->rect.right());
    EXPECT_DOUBLE_EQ(other->rect.right(), contribution->rect.right());
    EXPECT_LT(contribution->rect.right(), qty->rect.left() + 1);
    // The company screen's sheet: no "Qty." heading.
    s.reset();
    docs.clear();
    auto company = open(true);
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(all(0).contains(QStringLiteral("Qty."))) << all(0).toStdString();
}

TEST_F(ControlByPointScreen, RangeSplitFlagKeysAndExcel)
{
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(all(0).contains(QStringLiteral("654.32")));
    chooseRange(s.get(), "edtfromppt", "002", "002");
    // With the split flag (the company settings read at opening always clear it) code 100 goes.
    ctx().q1flag41 = "Y";
    s->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_EQ(docs.size(), 2u) << dialogs->texts().join('|').toStdString();
    const QString t = all(1);
    EXPECT_FALSE(t.contains(QStringLiteral("Harare"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Pay Point 002 Bulawayo")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pay Point 999")));
    EXPECT_FALSE(t.contains(QStringLiteral("654.32"))) << "code 100 is left out with the split flag";
    EXPECT_TRUE(t.contains(QStringLiteral("222.22"))) << "a line without a deduction stays";
    // No F8; a letter is refused.
    key(s.get(), Qt::Key_F8);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(s.get(), &letter);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Non Numeric Field")});
    // The Excel button writes every pay point's lines of the range's company.
    QDir().mkpath(ctx().csvfolder);
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnexcel")->click();
    QFile f(qv::vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qv::vars().outfilepath.toStdString();
    const QString sheet = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(sheet.contains(QStringLiteral("\"002\",\"Bulawayo\",\"5\""))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("\"999\",\"\",\"5\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("654.32")));
}

// At opening every pay point, whatever range an earlier screen left; a click of a pay-point box
// opens the range dialog for that end, and its range is what the next preview prints.
TEST_F(ControlByPointScreen, EveryPayPointAtOpeningAnotherThroughTheRangeDialog)
{
    ctx().fromppt = "002";
    ctx().toppt = "002";
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(all(0).contains(QStringLiteral("Pay Point 001 Harare"))) << all(0).toStdString();
    EXPECT_TRUE(all(0).contains(QStringLiteral("Pay Point 002 Bulawayo")));
    auto box = [&](const char* name) { return s->findChild<QLineEdit*>(QLatin1String(name))->text(); };
    EXPECT_EQ(QStringList({box("edtfromppt"), box("edtfrompptdesc"), box("edttoppt"), box("edttopptdesc")}),
              QStringList({"001", "Harare", "003", "Mutare"}));
    chooseRange(s.get(), "edttopptdesc", "001", "001");
    EXPECT_EQ(asked, QStringList{QStringLiteral("Y:003")});
    EXPECT_EQ(QStringList({box("edtfromppt"), box("edttoppt"), box("edttopptdesc")}), QStringList({"001", "001", "Harare"}));
    s->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_TRUE(all(1).contains(QStringLiteral("Pay Point 001 Harare")));
    EXPECT_FALSE(all(1).contains(QStringLiteral("Bulawayo"))) << all(1).toStdString();
    EXPECT_TRUE(all(1).contains(QStringLiteral("Pay Point 999")));
    chooseRange(s.get(), "edtfromppt", "002", "002");
    EXPECT_EQ(asked, QStringList{QStringLiteral("N:001")});
}

// The month-end set writes the sheet by pay point of the current period as a PDF without showing
// the screen: every pay point with totals, the company block last, under "<code> Ppt Control <date>".
TEST_F(ControlByPointScreen, MonthEndWritesThePdfWithoutTheScreen)
{
    ASSERT_TRUE(qv::a003startup());
    QTemporaryDir pdfs;
    ctx().pdffolder = pdfs.path();
    ctx().fromppt = "002";
    ctx().toppt = "002";
    ASSERT_TRUE(qv::d09pptcotots()) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(docs.empty()) << "nothing previewed";
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    const QString pdf = pdfs.filePath(QStringLiteral("ABC Ppt Control 310325.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << qv::repvars().pdffile.toStdString();
    QStringList lines;
    for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) lines += qvtest::pdfPageLines(pdf, p);
    const QString t = lines.join(QLatin1Char('\n'));
    const qsizetype harare = t.indexOf(QStringLiteral("Pay Point 001 Harare")), bulawayo = t.indexOf(QStringLiteral("Pay Point 002 Bulawayo")),
                    company = t.indexOf(QStringLiteral("Pay Point 999"));
    ASSERT_GE(harare, 0) << t.toStdString();
    EXPECT_GT(bulawayo, harare);
    EXPECT_GT(company, bulawayo);
    EXPECT_TRUE(t.contains(QStringLiteral("3,000.25")));
    EXPECT_FALSE(t.contains(QStringLiteral("Mutare")));
}

// At opening, the latest year of this company's totals (this tax year or the one before): before the
// first pay run of a new year, last year's last period, whatever another company has stored.
TEST_F(ControlByPointScreen, OpensOnTheLatestYearOfThisCompanysTotals)
{
    sql("delete from QVCOTOTS where C7COMP = 'ABC' and C7TAXYEAR = 2025");
    sql("delete from QVCNTR where C8COMP = 'ABC'");
    sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA, C7COUNT, C7REL) values ('ABC', '999', 2024, 12, 'N', 7, '1.0.836')");
    sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA, C7REL) values ('XYZ', '999', 2025, 3, 'N', '1.0.836')");
    for (int p = 1; p <= 12; ++p)
        sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2024, ?, '31/12/2024')", {p});
    sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values ('ABC', 2024, 12, '31/12/2024', "
        "'31/12/2024', 1, 'N')");
    sql("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6AAMT) values ('ABC', '999', 2024, 12, 1, 5, 1, 4321.5)");
    auto s = openByPoint();
    EXPECT_EQ(s->findChild<QLineEdit*>("edtscryear")->text(), QStringLiteral("2024"));
    EXPECT_EQ(s->findChild<QComboBox*>("cmbperiod")->currentText(), QStringLiteral("12"));
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(all(0).contains(QStringLiteral("4,321.50"))) << all(0).toStdString();
}

// The output images and buttons after a run, by the company's icon setting (which the parameter
// read sets to "A"): the images come back only with "A"; the company screen's buttons never show,
// the pay-point screen's only with "N". Each image runs its output.
TEST_F(ControlByPointScreen, OutputImagesAndButtonsFollowTheIconSetting)
{
    struct Case {
        bool bypoint;
        const char* flag;
        bool images, buttons;
    };
    const Case cases[] = {{false, "A", true, false}, {false, "N", false, false}, {true, "A", true, false}, {true, "N", false, true}};
    for (const Case& k : cases) {
        docs.clear();
        std::unique_ptr<qv::Tqvqcotots> s = k.bypoint ? openByPoint() : open();
        ASSERT_EQ(docs.size(), 1u) << k.bypoint << k.flag << " " << dialogs->texts().join('|').toStdString();
        auto shown = [&](bool images, bool buttons, const char* when) {
            for (const char* name : {"imgpreview", "imgpdf", "imgexcel", "imgexit"}) {
                auto* img = s->findChild<QToolButton*>(QLatin1String(name));
                ASSERT_NE(img, nullptr) << name;
                EXPECT_EQ(img->isVisible(), images) << k.bypoint << k.flag << " " << when << " " << name;
            }
            for (const char* name : {"btnpreview", "btnpdf", "btnexcel", "btnexit"})
                EXPECT_EQ(s->findChild<QPushButton*>(QLatin1String(name))->isVisible(), buttons) << k.bypoint << k.flag << " " << when << " " << name;
        };
        shown(true, false, "opened");
        // The preview image previews again, then the setting decides.
        ctx().p7flag23 = QLatin1String(k.flag);
        s->findChild<QToolButton*>("imgpreview")->click();
        QApplication::processEvents();
        EXPECT_EQ(docs.size(), 2u) << k.bypoint << k.flag;
        shown(k.images, k.buttons, "previewed");
        // The PDF image writes the file.
        const QString pdf = ctx().pdffolder + (k.bypoint ? QStringLiteral("/ABC  Ppt Control Per 3- All 310325.pdf")
                                                         : QStringLiteral("/ABC Control Per 3- All 310325.pdf"));
        QFile::remove(pdf);
        s->findChild<QToolButton*>("imgpdf")->click();
        QApplication::processEvents();
        EXPECT_TRUE(QFile::exists(pdf)) << k.bypoint << k.flag << " " << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
        s->findChild<QToolButton*>("imgexit")->click();
        QApplication::processEvents();
        EXPECT_FALSE(s->isVisible()) << k.bypoint << k.flag;
    }
}

// The calendar's navigator: each click moves to the first, prior, next or last period of the
// calendar, makes it the chosen period and previews it at once, on both screens.
TEST_F(ControlByPointScreen, NavigatorClickPreviewsThePeriodReached)
{
    for (const bool bypoint : {false, true}) {
        docs.clear();
        std::unique_ptr<qv::Tqvqcotots> s = bypoint ? openByPoint() : open(false);
        docs.clear();
        QWidget* nav = s->findChild<QWidget*>("DBNav1");
        ASSERT_NE(nav, nullptr);
        const std::pair<const char*, const char*> steps[] = {
            {"nbFirst", "1"}, {"nbNext", "2"}, {"nbNext", "3"}, {"nbNext", "3"}, {"nbPrior", "2"}, {"nbLast", "3"}, {"nbFirst", "1"}};
        size_t previews = 0;
        for (const auto& [button, period] : steps) {
            nav->findChild<QToolButton*>(QLatin1String(button))->click();
            QApplication::processEvents();
            EXPECT_EQ(s->findChild<QComboBox*>("cmbperiod")->currentText(), QLatin1String(period)) << bypoint << button;
            ASSERT_EQ(docs.size(), ++previews) << bypoint << button << " " << dialogs->texts().join('|').toStdString();
            const QString t = bypoint ? all(docs.size() - 1) : text(docs.size() - 1);
            EXPECT_TRUE(t.contains(QStringLiteral("Period %1 of 2025").arg(QLatin1String(period)))) << bypoint << button << "\n" << t.toStdString();
        }
    }
}
