// The two-currency transaction enquiry of the YTD Enquiries menu over the history the pay run made,
// offscreen: a company made by the take-on run paying in the local currency only or in both
// currencies, employees 00010 and 00011 made through their own routine (00010 with a medical aid
// and a pension worked out automatically, a US$ salary beside the local one in both currencies),
// two periods paid by pay generation and closed by the pay update and a third generated. Each view
// shows and prints the figures the pay update stored, the spreadsheet's totals are the sums of its
// lines, the same print twice gives the same text and the stored history is left as it was. A
// second company's rows under the same numbers (by hand: two companies in one file) never show.
#include "payrunmenufixture.h"
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "company/systemsettings.h"
#include "employees/employeeremoval.h"
#include "employees/financialdetails.h"
#include "reports/engine/reportheads.h"
#include "screens/reports/qvnsttranscr.h"

#include "pensionsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>

using qv::ctx;
using qv::dm;

namespace {

const char* kNstBoth = "ytdenquiries_summarisedtransactionsbothcurrencies";
const char* kNstNssa = "ytdenquiries_othertransactions_nssanec";
const char* kNstMedAid = "ytdenquiries_othertransactions_medicalaid";
const char* kNstPension = "ytdenquiries_othertransactions_pensionunion";

QString nstAmount(double v)
{
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

bool nstHasLine(const QStringList& lines, const QString& part)
{
    for (const QString& l : lines)
        if (l.contains(part))
            return true;
    return false;
}

// A print's lines without the line of the time it was run on.
QStringList nstWithoutRunTime(QStringList lines)
{
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QLatin1String("Run on ")); }), lines.end());
    return lines;
}

class NstRunEnquiry : public PayRunMenuTest {
protected:
    int year = 0;

    // The company in payment currency `mode` ("N" or "E") and its history; the enquiry's menu over
    // it. With `unions` the company deducts union dues (the first union 1% of pay, the second
    // 0.5%, as Company Parameters sets them), 00010 a member of the first union and 00011 of the
    // second, chosen on Financial Details. A failure fails the test: the caller stops on
    // HasFatalFailure().
    void makeHistory(const QString& mode, bool unions = false)
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [&](qv::SystemSettings& s) {
            qvtest::firstPensionFund(s);
            if (unions)
                qvtest::bothUnions(s, 0.5);
        });
        if (HasFatalFailure())
            return;
        // Each union's deduction code kept in both currencies, as Deduction Codes keeps it, so each
        // salary pays its dues in its own currency.
        if (unions)
            for (const auto& [code, desc] : {std::pair{94, "Union"}, std::pair{125, "Union B"}})
                exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', ?, ?, 'B') "
                                    "matching (d1comp, d1dedn)"),
                     {code, QString::fromLatin1(desc)});
        const bool both = mode == QLatin1String("E");
        for (const auto& [number, salary, usd] : {std::tuple{"00010", 20000.37, 800.0}, std::tuple{"00011", 11000.0, 400.0}}) {
            const QString n = QString::fromLatin1(number);
            createEmployee(n, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo") + n);
            setSalary(n, salary, both ? usd : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        // Net pay rounded up to a multiple of 5, as the Company Parameters set it; 00010 paid the
        // take-on's housing benefit each period.
        exec(QStringLiteral("update qvparam set p7roundamt = 5 where p7comp = 'ABC'"));
        addEarning(QStringLiteral("00010"), 1, 15, 400, 0, QStringLiteral("N"));
        // 00010's medical aid by fixed amounts of his money record.
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medmember = 'Y', m1self = 'Y' where m1comp = 'ABC' and m1number = '00010'"));
        exec(QStringLiteral("update qvmoney set m2medaide = 20, m2medaiddep = 5, m2medaidc = 30 where m2comp = 'ABC' and m2number = '00010'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        // 00010 alone deducts the first fund, chosen on Financial Details.
        for (const char* number : {"00010", "00011"}) {
            const bool member = QLatin1String(number) == QLatin1String("00010");
            qv::FinancialRecord r;
            ASSERT_TRUE(qv::readFinancialRecord(QStringLiteral("ABC"), QString::fromLatin1(number), r));
            r.penfl = member ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = qv::autopenCode(member, member, false);
            if (unions) {
                r.unionfl = QStringLiteral("Y");
                r.whichunion = member ? QStringLiteral("A") : QStringLiteral("B");
            }
            ASSERT_TRUE(qv::saveFinancialRecord(QStringLiteral("ABC"), QString::fromLatin1(number), r, qv::FinancialSaveParts{}))
                << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(qv::a003startup());
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        year = historyYear;
        ASSERT_GT(stored("00010", closedPeriods.front(), "t1netsal"), 0);
        // Two companies in one file: the second company's rows under the same numbers and periods,
        // at three times this company's figures. The take-on gives each company a file of its own,
        // so no run makes them.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1paydate, t1sem, t1zimorusd, t1salary, "
                            "t1netsal, t1gross, t1net, t1paye, t1nssae, t1medaide, t1pensione, t1rtsalary, t1nstsalary, t1ben, t1roundall) "
                            "select 'XYZ', t1number, t1year, t1actyear, t1period, t1paydate, t1sem, t1zimorusd, 3 * t1salary, 3 * t1netsal, "
                            "3 * t1gross, 3 * t1net, 3 * t1paye, 3 * t1nssae, 3 * t1medaide, 3 * t1pensione, 3 * t1rtsalary, 3 * t1nstsalary, "
                            "3 * t1ben, 3 * t1roundall "
                            "from qvtran where t1comp = 'ABC'"));
        // And the second company's employee, by hand for the same reason.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                            "values ('XYZ', '00012', ?, 'Other', 'Xy', 'Y', 'N', 0, 0)"),
             {ppt});
        dm().ibquorin.commit();
        openMenu([] { qv::installNstTranScreen(); });
    }

    // 00011's history of the year moved into the archive by the employee's archive routine, as the
    // archive of a later year moves it (the enquiry then finds archived rows only for him).
    void archive00011()
    {
        qv::Context& c = ctx();
        const QString keepNumber = c.m1number;
        const int keepYear = c.viewyear;
        c.m1number = QStringLiteral("00011");
        c.viewyear = year + 1;
        ASSERT_TRUE(qv::m60archivetran()) << dialogs->last().toStdString();
        c.m1number = keepNumber;
        c.viewyear = keepYear;
        dm().ibquorin.commit();
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = '00011'")), 0);
        ASSERT_GT(num(QStringLiteral("select count(*) from qvxtran where x4comp = 'ABC' and x4number = '00011' and x4taxyear = ?"), {year}), 0);
    }

    // The stored figure of `column` of the employee's row of period `p`.
    double stored(const char* number, int p, const char* column) const
    {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(QLatin1String(column)),
                   {QString::fromLatin1(number), year, p});
    }
    int storedRows(const char* number) const
    {
        return int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?"),
                       {QString::fromLatin1(number), year}));
    }

    // Every stored history row, every field at full precision.
    static QStringList history()
    {
        QStringList out;
        for (const char* table : {"qvtran", "qvxtran"}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from ") + QString::fromLatin1(table));
            while (q.next()) {
                const QSqlRecord rec = q.record();
                QStringList cells;
                for (int i = 0; i < rec.count(); ++i)
                    cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
                out << cells.join(QLatin1Char('|'));
            }
        }
        out.sort();
        return out;
    }

    static QStringList lastPdf()
    {
        const QString pdf = qv::repvars().pdffile;
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        return qvtest::pdfLines(pdf);
    }
    // The spreadsheet lines at `path`, each split into its cells with their quotes taken off.
    static std::vector<QStringList> csvCells(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        std::vector<QStringList> out;
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            QStringList cells = line.split(QLatin1Char(','));
            for (QString& cell : cells)
                if (cell.size() >= 2 && cell.startsWith(QLatin1Char('"')) && cell.endsWith(QLatin1Char('"')))
                    cell = cell.mid(1, cell.size() - 2);
            out.push_back(cells);
        }
        return out;
    }

    static qv::Tqvnsttran* enquiry(QDialog* d) { return static_cast<qv::Tqvnsttran*>(d); }
    static QString cell(QDialog* d, const char* grid, int r, int col)
    {
        auto* g = w<QTableWidget>(d, grid);
        return g && r < g->rowCount() && g->item(r, col) ? g->item(r, col)->text() : QStringLiteral("<none>");
    }
};

// Each of the four items opens its view in a company paying in its own currency alone: the first
// period's line of the employee shown carries the figure the pay update stored in the view's
// column (the net salary, the NSSA, the medical aid, the pension), the other company's never.
TEST_F(NstRunEnquiry, TheFourItemsShowTheStoredFiguresOfTheirViews)
{
    makeHistory(QStringLiteral("N"));
    if (HasFatalFailure())
        return;
    const int first = closedPeriods.front();
    const struct {
        const char* item;
        int view;
        const char* caption;
        const char* grid;
        int column;
        const char* stored;
    } items[] = {{kNstBoth, 1, "Summarised Transactions for Combined Currencies", "dbgtran", 5, "t1netsal"},
                 {kNstNssa, 2, "NSSA Transactions for Combined Currencies", "dbgntran", 3, "t1nssae"},
                 {kNstMedAid, 4, "Medical Aid Transactions for Combined Currencies", "dbgmtran", 3, "t1medaide"},
                 {kNstPension, 5, "Pension / Union Transactions for Combined Currencies", "dbgptran", 3, "t1pensione"}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        const double figure = stored("00010", first, it.stored);
        ASSERT_GT(figure, 0) << it.stored;
        ctx().m1number = QStringLiteral("00010");
        ctx().currcaption = QStringLiteral("Left by another screen");
        int view = 0, rows = -1;
        QString caption, grid, value;
        bool excel = true, list = false, front = true;
        openFromMenu(it.item, "qvnsttran", [&](QDialog* d) {
            view = enquiry(d)->view();
            caption = d->windowTitle();
            grid = enquiry(d)->shownGrid();
            value = cell(d, it.grid, 0, it.column);
            rows = w<QTableWidget>(d, it.grid)->rowCount();
            excel = !w<QWidget>(d, "imgexcel")->isHidden() && !w<QWidget>(d, "edtfilename")->isHidden() && !w<QWidget>(d, "btnexcel")->isHidden();
            list = !w<QWidget>(d, "dbgmaster")->isHidden() && w<QTableWidget>(d, "dbgmaster")->rowCount() == 2;
            front = !w<QWidget>(d, "btnfront")->isHidden();
        });
        EXPECT_EQ(view, it.view);
        EXPECT_EQ(caption, QString::fromLatin1(it.caption));
        EXPECT_EQ(grid, QString::fromLatin1(it.grid)) << "a one-currency company";
        EXPECT_EQ(value, nstAmount(figure)) << "the stored " << it.stored << ", not the other company's " << nstAmount(3 * figure).toStdString();
        EXPECT_EQ(rows, storedRows("00010")) << "one line a stored row of the year";
        EXPECT_EQ(excel, it.view == 1) << "the spreadsheet is view 1's only";
        EXPECT_TRUE(list) << "the employee grid: this company's two employees";
        EXPECT_FALSE(front) << "no grid to bring forward in one currency";
    }
}

// The navigator and the employee grid walk this company's employees; each is shown with the grid
// of his own history: 00010's stored rows, 00011's archived ones (his history moved into the
// archive) in the archive's grid, and back again.
TEST_F(NstRunEnquiry, TheNavigatorWalksTheEmployeesAndTheGridFollowsEach)
{
    makeHistory(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    archive00011();
    if (HasFatalFailure())
        return;
    const QString rows10 = QString::number(storedRows("00010"));
    ASSERT_NE(rows10, QStringLiteral("0"));
    for (const char* item : {kNstBoth, kNstNssa}) {
        SCOPED_TRACE(item);
        QStringList seen;
        ctx().m1number = QStringLiteral("00010");
        openFromMenu(item, "qvnsttran", [&](QDialog* d) {
            auto* t = enquiry(d);
            auto step = [&](const char* button) {
                w<QPushButton>(d, button)->click();
                seen << t->shownEmployee() + QLatin1Char(':') + t->shownGrid() + QLatin1Char(':') + QString::number(t->rows().size());
            };
            step("dbnlast");
            step("dbnfirst");
            step("dbnnext");
            step("dbnprior");
            // a cell of the employee grid
            w<QTableWidget>(d, "dbgmaster")->setCurrentCell(1, 1);
            emit w<QTableWidget>(d, "dbgmaster")->cellClicked(1, 1);
            seen << t->shownEmployee();
            // a number typed
            e(d, "edtempno")->setText(QStringLiteral("00010"));
            emit e(d, "edtempno")->editingFinished();
            seen << t->shownEmployee();
        });
        const bool view1 = QLatin1String(item) == QLatin1String(kNstBoth);
        const QString current = view1 ? QStringLiteral("dbgnsttran") : QStringLiteral("dbgntran");
        const QString archived = view1 ? QStringLiteral("dbgxtran") : QStringLiteral("dbgxntran");
        EXPECT_EQ(seen, (QStringList{"00011:" + archived + ":0", "00010:" + current + ":" + rows10, "00011:" + archived + ":0",
                                     "00010:" + current + ":" + rows10, "00011", "00010"}))
            << "the current grid comes back after an employee with archived rows only";
    }
}

// In both currencies the summarised view shows each period's US$ and local split as the pay update
// stored it; its PDF and spreadsheet (F8) hold the same figures, the spreadsheet's totals line the
// sums of its lines, the same PDF twice the same text, and the stored history stays as it was.
TEST_F(NstRunEnquiry, PrintsAndSpreadsheetHoldTheStoredFiguresAndLeaveTheHistoryAsItWas)
{
    makeHistory(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    // Two companies in one file: the second company's settings row with a last report number of
    // its own (the take-on gives each company a file of its own).
    exec(QStringLiteral("insert into qvquest (q1comp, q1seq, q1lastrepno) values ('XYZ', '0', 77)"));
    dm().ibquorin.commit();
    const QStringList before = history();
    const int first = closedPeriods.front();
    ASSERT_GT(stored("00010", first, "t1nstsalary"), 0) << "the US$ salary";
    ASSERT_GT(stored("00010", first, "t1rtsalary"), 0) << "the local salary";
    QStringList pdf1, pdf2;
    QString csvPath, fileName, grid, nstSalary, rtSalary;
    ctx().m1number = QStringLiteral("00010");
    openFromMenu(kNstBoth, "qvnsttran", [&](QDialog* d) {
        auto* t = enquiry(d);
        grid = t->shownGrid();
        nstSalary = cell(d, "dbgnsttran", 0, 3);
        rtSalary = cell(d, "dbgnsttran", 0, 9);
        fileName = t->fileName();
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf1 = lastPdf();
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf2 = lastPdf();
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(e(d, "edtempno"), Qt::Key_F8);
        QApplication::processEvents();
        csvPath = qv::vars().outfilepath;
        EXPECT_EQ(t->shownEmployee(), QStringLiteral("00010")) << "the employee shown again";
    });
    EXPECT_EQ(grid, QStringLiteral("dbgnsttran")) << "the stored split of a year without ZWL periods";
    EXPECT_EQ(nstSalary, nstAmount(stored("00010", first, "t1nstsalary")));
    EXPECT_EQ(rtSalary, nstAmount(stored("00010", first, "t1rtsalary")));
    EXPECT_TRUE(fileName.startsWith(QStringLiteral("ABC B YTD TransBoth All SplitSU-00010 Moyo00010-"))) << fileName.toStdString();
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Summarised US$/ ZWG Transaction Enquiry"))) << pdf1.join('\n').toStdString();
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Employee Number 00010 Moyo00010 Tendai"))) << pdf1.join('\n').toStdString();
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("End of Report")));
    EXPECT_EQ(nstWithoutRunTime(pdf1), nstWithoutRunTime(pdf2)) << "printed twice, the same text";
    const std::vector<QStringList> csv = csvCells(csvPath);
    // The title, the headings, one line a stored row, the totals.
    const int rows = storedRows("00010");
    ASSERT_EQ(int(csv.size()), rows + 3) << csvPath.toStdString();
    const QStringList& heads = csv[1];
    const QStringList& totals = csv.back();
    EXPECT_EQ(totals.value(0), QStringLiteral("Totals"));
    int summed = 0;
    for (int col = 4; col < heads.size(); ++col) {
        if (totals.value(col).isEmpty())
            continue;
        long long sum = 0;
        for (int r = 2; r < 2 + rows; ++r)
            sum += std::llround(csv[size_t(r)].value(col).toDouble() * 100);
        EXPECT_EQ(std::llround(totals.value(col).toDouble() * 100), sum) << heads.value(col).toStdString();
        ++summed;
    }
    EXPECT_GT(summed, 3) << "the totals line sums the amount columns";
    // The first line holds the first period's stored local and US$ salaries.
    EXPECT_TRUE(csv[2].contains(QString::number(stored("00010", first, "t1rtsalary"), 'f', 2))) << csv[2].join(',').toStdString();
    EXPECT_TRUE(csv[2].contains(QString::number(stored("00010", first, "t1nstsalary"), 'f', 2))) << csv[2].join(',').toStdString();
    const QString all = pdf1.join('\n');
    EXPECT_FALSE(all.contains(nstAmount(3 * stored("00010", first, "t1rtsalary")))) << "the other company's figures";
    EXPECT_EQ(history(), before) << "printing and the spreadsheet change no stored row";
    EXPECT_EQ(num(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'XYZ'")), 77) << "the other company's settings untouched";
}

// The company's switch decides whether the company's current employee is shown first; without one
// nothing is printed until the operator picks an employee from the list.
TEST_F(NstRunEnquiry, TheCompanysSwitchDecidesWhetherAnEmployeeIsShownFirst)
{
    makeHistory(QStringLiteral("N"));
    if (HasFatalFailure())
        return;
    const int rows11 = storedRows("00011");
    ASSERT_GT(rows11, 0);
    for (const auto& [showfirst, shown, rows] : {std::tuple{"Y", "00011", rows11}, {"N", "", 0}}) {
        SCOPED_TRACE(showfirst);
        exec(QStringLiteral("update qvcompany set c2showfirst = ? where c2comp = 'ABC'"), {QString::fromLatin1(showfirst)});
        dm().ibquorin.commit();
        ctx().m1number = QStringLiteral("00011");
        QString number, picked;
        int gridRows = -1;
        bool printed = true;
        openFromMenu(kNstBoth, "qvnsttran", [&](QDialog* d) {
            number = enquiry(d)->shownEmployee();
            gridRows = w<QTableWidget>(d, "dbgtran")->rowCount();
            if (!number.isEmpty())
                dialogs->answer(qv::Answer::Yes);
            printed = enquiry(d)->output(QStringLiteral("F"));
            if (number.isEmpty()) {
                // the operator picks one from the list
                emit w<QTableWidget>(d, "dbgmaster")->cellClicked(1, 1);
                picked = enquiry(d)->shownEmployee();
            }
        });
        EXPECT_EQ(number, QString::fromLatin1(shown)) << "the company's current employee, unless the switch says none";
        EXPECT_EQ(gridRows, rows);
        EXPECT_EQ(printed, rows > 0) << "nothing to print without an employee";
        if (!*shown) {
            EXPECT_EQ(picked, QStringLiteral("00011"));
        }
    }
}

// F8 and the spreadsheet belong to the summarised view alone: from another view nothing goes out.
TEST_F(NstRunEnquiry, TheSpreadsheetIsTheSummarisedViewsOnly)
{
    makeHistory(QStringLiteral("N"));
    if (HasFatalFailure())
        return;
    bool printed = true;
    ctx().m1number = QStringLiteral("00010");
    openFromMenu(kNstNssa, "qvnsttran", [&](QDialog* d) {
        EXPECT_EQ(enquiry(d)->shownEmployee(), QStringLiteral("00010"));
        qv::repvars().lastoutput.clear();
        dialogs->clear();
        QTest::keyClick(e(d, "edtempno"), Qt::Key_F8);
        QApplication::processEvents();
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty());
        printed = enquiry(d)->output(QStringLiteral("E"));
    });
    EXPECT_FALSE(printed);
    EXPECT_TRUE(qv::repvars().lastoutput.isEmpty());
}

// The other views print their layouts of the stored rows, and of the archived rows of an employee
// whose history was moved into the archive (marked "Archived").
TEST_F(NstRunEnquiry, TheOtherViewsPrintTheirLayoutsOfTheStoredAndArchivedRows)
{
    makeHistory(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    archive00011();
    if (HasFatalFailure())
        return;
    const QStringList before = history();
    const int first = closedPeriods.front();
    const struct {
        const char* item;
        const char* title;
        const char* stored;
        const char* archived;
    } views[] = {{kNstNssa, "NSSA / NEC Transaction Enquiry", "t1nssae", "NSSA Transaction Enquiry"},
                 {kNstMedAid, "Medical Aid Transaction Enquiry", "t1medaide", "Medical Aid Transaction Enquiry"},
                 {kNstPension, "Pension / Union Transaction Enquiry", "t1pensione", "Standard Deduction Transactions"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.item);
        const double figure = stored("00010", first, v.stored);
        ASSERT_GT(figure, 0) << v.stored;
        QStringList current, archived;
        QString rate;
        bool archivedOnly = false;
        ctx().m1number = QStringLiteral("00010");
        openFromMenu(v.item, "qvnsttran", [&](QDialog* d) {
            auto* t = enquiry(d);
            dialogs->answer(qv::Answer::Yes);
            ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
            current = lastPdf();
            if (t->view() == 4)
                rate = cell(d, "dbgmtran", 0, 9);
            w<QPushButton>(d, "dbnnext")->click();
            archivedOnly = t->archivedOnly() && t->shownEmployee() == QLatin1String("00011");
            dialogs->answer(qv::Answer::Yes);
            ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
            archived = lastPdf();
        });
        EXPECT_TRUE(nstHasLine(current, QString::fromLatin1(v.title))) << current.join('\n').toStdString();
        EXPECT_TRUE(nstHasLine(current, nstAmount(figure))) << nstAmount(figure).toStdString() << "\n" << current.join('\n').toStdString();
        EXPECT_FALSE(nstHasLine(current, QStringLiteral("Archived")));
        EXPECT_TRUE(archivedOnly);
        EXPECT_TRUE(nstHasLine(archived, QString::fromLatin1(v.archived))) << archived.join('\n').toStdString();
        EXPECT_TRUE(nstHasLine(archived, QStringLiteral("Archived")));
        if (QLatin1String(v.item) == QLatin1String(kNstMedAid)) {
            EXPECT_EQ(rate, QStringLiteral("25")) << "the medical-aid grid's Rate is the period's cross rate";
        }
    }
    EXPECT_EQ(history(), before);
}

// In both currencies the pension and union view shows each union column under the caption of its
// currency, each holding what the pay update stored for the period: the first union's dues in the
// local currency and in US$ of a member of the first union, the second union's local dues of a
// member of the second; the print holds them too.
TEST_F(NstRunEnquiry, ThePensionViewShowsEachUnionColumnUnderItsCurrency)
{
    makeHistory(QStringLiteral("E"), true);
    if (HasFatalFailure())
        return;
    const int first = closedPeriods.front();
    ASSERT_GT(stored("00010", first, "t1union"), 0) << "the first union's local dues";
    ASSERT_GT(stored("00010", first, "t1usdunion"), 0) << "the first union's US$ dues";
    ASSERT_GT(stored("00011", first, "t1zunionb"), 0) << "the second union's local dues";
    const QStringList before = history();
    QStringList heads, first10, first11, pdf10, pdf11;
    ctx().m1number = QStringLiteral("00010");
    openFromMenu(kNstPension, "qvnsttran", [&](QDialog* d) {
        auto* t = enquiry(d);
        auto* g = w<QTableWidget>(d, "dbgptran");
        ASSERT_TRUE(g);
        for (int col : {9, 10, 11})
            heads << g->horizontalHeaderItem(col)->text();
        ASSERT_EQ(t->shownEmployee(), QStringLiteral("00010"));
        for (int col : {9, 10, 11})
            first10 << cell(d, "dbgptran", 0, col);
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf10 = lastPdf();
        w<QPushButton>(d, "dbnnext")->click();
        ASSERT_EQ(t->shownEmployee(), QStringLiteral("00011"));
        for (int col : {9, 10, 11})
            first11 << cell(d, "dbgptran", 0, col);
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf11 = lastPdf();
    });
    EXPECT_EQ(heads, QStringList({QStringLiteral("ZWG Union"), QStringLiteral("US$ Union"), QStringLiteral("ZWG Union")}));
    EXPECT_EQ(first10, QStringList({nstAmount(stored("00010", first, "t1union")), nstAmount(stored("00010", first, "t1usdunion")),
                                    nstAmount(stored("00010", first, "t1zunionb"))}));
    EXPECT_EQ(first11, QStringList({nstAmount(stored("00011", first, "t1union")), nstAmount(stored("00011", first, "t1usdunion")),
                                    nstAmount(stored("00011", first, "t1zunionb"))}));
    EXPECT_TRUE(nstHasLine(pdf10, nstAmount(stored("00010", first, "t1union")))) << pdf10.join('\n').toStdString();
    EXPECT_TRUE(nstHasLine(pdf10, nstAmount(stored("00010", first, "t1usdunion")))) << pdf10.join('\n').toStdString();
    EXPECT_TRUE(nstHasLine(pdf11, nstAmount(stored("00011", first, "t1zunionb")))) << pdf11.join('\n').toStdString();
    EXPECT_EQ(history(), before) << "the view and its print change no stored row";
}

// Opening a view loads the year's tables from what the runs stored: each paid code's currency mark
// of each period from the pay run's control totals, each period's bonus-run mark from its
// company-total row, the allowance captions from the codes; the year-to-date allowances follow the
// year shown.
TEST_F(NstRunEnquiry, TheYearsPeriodTablesAndAllowanceFilterFollowTheStoredRows)
{
    makeHistory(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    struct Mark {
        int period, code;
        char letter;
        bool allowance;
    };
    // the marks of the periods the pay update closed (the year's table holds those)
    std::vector<Mark> marks;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6period, c6acode, c6amoney, c6dcode, c6dmoney from qvcontrol where c6comp = 'ABC' "
                                                    "and c6taxyear = ? and c6ppt = '999' and c6period <= ? order by c6period, c6seq"),
                                     {year, closedPeriods.back()});
    while (q.next()) {
        const QString a = q.value(2).toString(), dd = q.value(4).toString();
        if (q.value(1).toInt() > 0 && !a.isEmpty())
            marks.push_back({q.value(0).toInt(), q.value(1).toInt(), a.at(0).toLatin1(), true});
        if (q.value(3).toInt() > 0 && !dd.isEmpty())
            marks.push_back({q.value(0).toInt(), q.value(3).toInt(), dd.at(0).toLatin1(), false});
    }
    ASSERT_FALSE(marks.empty()) << "the pay run stored its control totals";
    ASSERT_TRUE(std::any_of(marks.begin(), marks.end(), [](const Mark& m) { return m.allowance; }));
    ASSERT_TRUE(std::any_of(marks.begin(), marks.end(), [](const Mark& m) { return !m.allowance; }));
    // The tables as another company or year left them.
    qv::Context& x = ctx();
    for (const Mark& m : marks)
        (m.allowance ? x.allowmoney : x.dednmoney)[size_t(m.code)][size_t(m.period)] = 'Q';
    for (int p : closedPeriods)
        x.periodbonusrun[size_t(p)] = QStringLiteral("Q");
    x.allowdesc[15] = QStringLiteral("Left by another company");
    dm().qvytdallowtbl.setFilter(QStringLiteral("y1year = 1999"));
    QStringList loaded, bonus;
    QString caption, filterYear, filterBefore;
    openFromMenu(kNstMedAid, "qvnsttran", [&](QDialog* d) {
        for (const Mark& m : marks)
            loaded << QString(QChar::fromLatin1((m.allowance ? ctx().allowmoney : ctx().dednmoney)[size_t(m.code)][size_t(m.period)]));
        for (int p : closedPeriods)
            bonus << ctx().periodbonusrun[size_t(p)].trimmed();
        caption = ctx().allowdesc[15].trimmed();
        filterYear = dm().qvytdallowtbl.filter();
        enquiry(d)->changeYear(year - 1);
        filterBefore = dm().qvytdallowtbl.filter();
    });
    QStringList expected, expectedBonus;
    for (const Mark& m : marks)
        expected << QString(QChar::fromLatin1(m.letter));
    for (int p : closedPeriods)
        expectedBonus << scalar(QStringLiteral("select c7bonusrun from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                               "and c7period = ?"),
                                {year, p})
                             .toString()
                             .trimmed();
    EXPECT_EQ(loaded, expected) << "each paid code's currency mark of its period";
    EXPECT_EQ(bonus, expectedBonus) << "each period's bonus-run mark";
    EXPECT_FALSE(expectedBonus.contains(QStringLiteral("Q")));
    EXPECT_EQ(caption, scalar(QStringLiteral("select a1desc from qvallow where a1comp = 'ABC' and a1allow = 15")).toString().trimmed());
    EXPECT_NE(caption, QStringLiteral("Left by another company"));
    EXPECT_EQ(filterYear, QStringLiteral("y1year = %1").arg(year));
    EXPECT_EQ(filterBefore, QStringLiteral("y1year = %1").arg(year - 1)) << "the year-to-date allowances follow the year";
}

// In its own currency alone the summarised print closes with the year's lines of the stored rows:
// the net pay's roundings up and the benefits, each the sum of the employee's stored periods; no
// US$ rounding line without a US$ rounding.
TEST_F(NstRunEnquiry, OneCurrencyPrintsTheSummarisedLayoutWithTheYearsRoundingsAndBenefits)
{
    makeHistory(QStringLiteral("N"));
    if (HasFatalFailure())
        return;
    const auto sum = [&](const char* column) {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = '00010' and t1year = ?").arg(QLatin1String(column)),
                   {year});
    };
    ASSERT_GT(sum("t1roundall"), 0) << "the net pay rounded up";
    ASSERT_GT(sum("t1ben"), 0) << "the housing benefit";
    ASSERT_EQ(cents(sum("t1uroundall")), 0);
    QStringList pdf1, pdf2;
    ctx().m1number = QStringLiteral("00010");
    openFromMenu(kNstBoth, "qvnsttran", [&](QDialog* d) {
        EXPECT_EQ(enquiry(d)->shownGrid(), QStringLiteral("dbgtran"));
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(enquiry(d)->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf1 = lastPdf();
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(enquiry(d)->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf2 = lastPdf();
    });
    const QString all = pdf1.join('\n');
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Summarised Transaction Enquiry"))) << all.toStdString();
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("YTD Rounding Up ZWG ") + nstAmount(sum("t1roundall")))) << all.toStdString();
    EXPECT_FALSE(nstHasLine(pdf1, QStringLiteral("US$ 0.00"))) << "no US$ rounding line without US$ rounding";
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Total Benefits ") + nstAmount(sum("t1ben")))) << all.toStdString();
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Gross + Benefits 0.00"))) << "the ZWG gross with benefits of the pass (none in one currency)\n"
                                                                          << all.toStdString();
    EXPECT_FALSE(all.contains(nstAmount(3 * sum("t1ben")))) << "the other company's figures";
    EXPECT_EQ(nstWithoutRunTime(pdf1), nstWithoutRunTime(pdf2));
}

// Tax year 2024 of a company paying in its own currency alone, period 1 paid in ZWL and period 2 in
// ZWG: the summarised print and spreadsheet show the ZWL period in ZWG (its stored figure over
// 2498.7242, to cents) beside the ZWG period as stored, the totals their sum, never a ZWL figure.
class NstRunZwlEnquiry : public NstRunEnquiry {};

TEST_F(NstRunZwlEnquiry, AOneCurrencyYearPrintsItsZwlPeriodsInZwg)
{
    zwlCompany2024([&] { createEmployee(QStringLiteral("00010"), ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo00010")); },
                   [&](double factor) { setSalary(QStringLiteral("00010"), 1000 * factor, 0, QStringLiteral("m1pmethod = 'C'")); });
    if (HasFatalFailure())
        return;
    year = 2024;
    ASSERT_EQ(zwlClosed.size(), 1u);
    const int zwlPeriod = zwlClosed.front(), zwgPeriod = closedPeriods.back();
    const double zwl = stored("00010", zwlPeriod, "t1netsal"), zwg = stored("00010", zwgPeriod, "t1netsal");
    ASSERT_GT(zwl, 1000000) << "paid in ZWL";
    const double restated = std::round(zwl / kZwlPerZwg * 100) / 100;
    openMenu([] { qv::installNstTranScreen(); });
    if (HasFatalFailure())
        return;
    QStringList pdf;
    std::vector<QStringList> csv;
    ctx().m1number = QStringLiteral("00010");
    openFromMenu(kNstBoth, "qvnsttran", [&](QDialog* d) {
        EXPECT_EQ(enquiry(d)->shownGrid(), QStringLiteral("dbgtran"));
        // The one-currency grid lists the stored columns; the print and the spreadsheet restate.
        EXPECT_EQ(cell(d, "dbgtran", 1, 5), nstAmount(zwg)) << "the ZWG period as stored";
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(enquiry(d)->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf = lastPdf();
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(enquiry(d)->output(QStringLiteral("E"))) << dialogs->last().toStdString();
        csv = csvCells(qv::vars().outfilepath);
    });
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[2].value(4), QString::number(restated, 'f', 2));
    EXPECT_EQ(csv[3].value(4), QString::number(zwg, 'f', 2));
    EXPECT_EQ(csv[4].value(0), QStringLiteral("Totals"));
    EXPECT_EQ(csv[4].value(4), QString::number(restated + zwg, 'f', 2)) << "the sum of the lines in ZWG";
    EXPECT_TRUE(nstHasLine(pdf, QStringLiteral("Totals ") + nstAmount(restated + zwg))) << pdf.join('\n').toStdString();
    EXPECT_FALSE(nstHasLine(pdf, nstAmount(zwl))) << pdf.join('\n').toStdString();
}

// Tax year 2024 of a company paying in both currencies, period 1 paid in ZWL (at its own rate, ZWL
// per US$) and period 2 in ZWG at 25: the summarised view shows the year converted, the ZWL
// period's local figures in ZWG (stored over 2498.7242, to cents) and each period's US$ equivalent
// at its own rate, the US$ columns as stored; the PDF and the spreadsheet hold the same, the
// spreadsheet's totals the sums of its lines, never a ZWL figure, and the history is left as it was.
TEST_F(NstRunZwlEnquiry, TwoCurrencyYearShowsItsZwlPeriodsInZwgWithTheirOwnRates)
{
    zwlCompany2024(
        [&] {
            setCurrencyMode(QStringLiteral("E"));
            createEmployee(QStringLiteral("00010"), ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo00010"));
        },
        [&](double factor) {
            setSalary(QStringLiteral("00010"), 20000 * factor, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        });
    if (HasFatalFailure())
        return;
    year = 2024;
    ASSERT_EQ(zwlClosed.size(), 1u);
    // A period paid in ZWL was paid by an earlier release at its cross rate in ZWL per US$ (25 ZWG
    // at 2498.7242 ZWL each). This program's pay run refuses a rate above 4,000, so no run of it
    // can store that rate: the calendar's rate of the ZWL period is written here by hand.
    exec(QStringLiteral("update qvcodates set c3crossrate = ? where c3comp = 'ABC' and c3year = 2024 and c3period = ?"),
         {25 * kZwlPerZwg, zwlClosed.front()});
    dm().ibquorin.commit();
    ASSERT_EQ(scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("E"));
    const int p1 = zwlClosed.front(), p2 = closedPeriods.back();
    const auto zwg = [](double v) { return std::round(v / kZwlPerZwg * 100) / 100; };
    const double rt1 = stored("00010", p1, "t1rtsalary"), rt2 = stored("00010", p2, "t1rtsalary");
    ASSERT_GT(rt1, 1000000) << "paid in ZWL";
    ASSERT_GT(rt2, 0);
    ASSERT_GT(stored("00010", p1, "t1nstsalary"), 0) << "the US$ salary";
    const double rate1 = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2024 and c3period = ?"), {p1});
    openMenu([] { qv::installNstTranScreen(); });
    if (HasFatalFailure())
        return;
    const QStringList before = history();
    QString grid, salary1, salary2, usd1;
    std::vector<qv::NstRow> rows;
    QStringList pdf1, pdf2;
    std::vector<QStringList> csv;
    ctx().m1number = QStringLiteral("00010");
    openFromMenu(kNstBoth, "qvnsttran", [&](QDialog* d) {
        auto* t = enquiry(d);
        EXPECT_TRUE(t->combined2024());
        grid = t->shownGrid();
        salary1 = cell(d, "dbgconvtran", 0, 9);
        salary2 = cell(d, "dbgconvtran", 1, 9);
        usd1 = cell(d, "dbgconvtran", 0, 3);
        rows = t->rows();
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf1 = lastPdf();
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        pdf2 = lastPdf();
        dialogs->answer(qv::Answer::Yes);
        ASSERT_TRUE(t->output(QStringLiteral("E"))) << dialogs->last().toStdString();
        csv = csvCells(qv::vars().outfilepath);
    });
    EXPECT_EQ(grid, QStringLiteral("dbgconvtran"));
    EXPECT_EQ(salary1, nstAmount(zwg(rt1))) << "the ZWL salary in ZWG";
    EXPECT_EQ(salary2, nstAmount(rt2)) << "a ZWG period's salary as stored";
    EXPECT_EQ(usd1, nstAmount(stored("00010", p1, "t1nstsalary")));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(cents(rows[0].amt[13]), cents(rate1)) << "the ZWL period's own rate";
    EXPECT_EQ(cents(rows[1].amt[13]), 2500);
    EXPECT_EQ(cents(rows[0].amt[14]), cents(stored("00010", p1, "t1rtgross") / rate1)) << "the ZWL gross at the ZWL period's own rate";
    EXPECT_EQ(cents(rows[1].amt[14]), cents(stored("00010", p2, "t1gross") / 25)) << "the ZWG period's gross at 25";
    EXPECT_EQ(cents(rows[0].amt[15]), cents(stored("00010", p1, "t1rtpaye") / rate1)) << "the ZWL PAYE at the ZWL period's own rate";
    EXPECT_GT(rows[0].amt[15], 0);
    const QString all = pdf1.join('\n');
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Summarised US$/ ZWG Transaction Enquiry"))) << all.toStdString();
    // The print's whole amounts are shown without their cents.
    const auto whole = [](double v) {
        const QString t = nstAmount(v);
        return t.endsWith(QLatin1String(".00")) ? t.chopped(3) : t;
    };
    bool converted = false;
    for (const QString& l : pdf1)
        if (l.startsWith(QString::number(p1) + QLatin1Char(' ')) && l.contains(QLatin1Char(' ') + whole(zwg(rt1)) + QLatin1Char(' ')))
            converted = true;
    EXPECT_TRUE(converted) << "the ZWL period's line with its salary in ZWG, " << whole(zwg(rt1)).toStdString() << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(whole(rt1))) << "no ZWL amount in the converted layout";
    // The local totals of the year in ZWG: the ZWL period's restated beside the ZWG period's.
    const auto inZwg = [&](const char* column) { return zwg(stored("00010", p1, column)) + stored("00010", p2, column); };
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Just Z$ Gross + Ben ") + nstAmount(inZwg("t1rtgross") + inZwg("t1rtben")))) << all.toStdString();
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Just Z$ PAYE ") + nstAmount(inZwg("t1rtpaye")))) << all.toStdString();
    const double usdSalary = stored("00010", p1, "t1nstsalary") + stored("00010", p2, "t1nstsalary");
    EXPECT_TRUE(nstHasLine(pdf1, QStringLiteral("Totals ") + whole(usdSalary) + QLatin1Char(' '))) << "the US$ salaries as stored\n" << all.toStdString();
    EXPECT_EQ(nstWithoutRunTime(pdf1), nstWithoutRunTime(pdf2)) << "printed twice, the same text";
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[2].value(4), QString::number(zwg(rt1), 'f', 2)) << "the ZWG salary, converted from ZWL";
    EXPECT_EQ(csv[1].value(12), QStringLiteral("Gross US$ Equiv"));
    EXPECT_EQ(csv[2].value(13), QString::number(rows[0].amt[15], 'f', 2)) << "the ZWL PAYE in US$ at the period's own rate";
    EXPECT_EQ(csv[3].value(4), QString::number(rt2, 'f', 2));
    EXPECT_EQ(csv[4].value(0), QStringLiteral("Totals"));
    for (int col = 4; col < csv[1].size(); ++col) {
        if (csv[4].value(col).isEmpty())
            continue;
        EXPECT_EQ(std::llround(csv[4].value(col).toDouble() * 100),
                  std::llround(csv[2].value(col).toDouble() * 100) + std::llround(csv[3].value(col).toDouble() * 100))
            << csv[1].value(col).toStdString();
    }
    EXPECT_EQ(history(), before) << "browsing, printing and the spreadsheet change no stored row";
}


// Tax year 2024 has two semesters, the second from April: a company paying in both currencies,
// period 1 paid in ZWL and periods 2 to 4 in ZWG. A semester holding the ZWL period is shown
// converted, its local totals in ZWG; a semester of ZWG periods alone shows the stored split; each
// semester's rows are those the pay update stored under it; the second semester's file name says
// so.
TEST_F(NstRunZwlEnquiry, EachSemesterOf2024ShowsItsOwnRowsConvertedOnlyWithAZwlPeriod)
{
    zwlCompany2024(
        [&] {
            setCurrencyMode(QStringLiteral("E"));
            createEmployee(QStringLiteral("00010"), ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo00010"));
        },
        [&](double factor) {
            setSalary(QStringLiteral("00010"), 20000 * factor, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        },
        1, 3);
    if (HasFatalFailure())
        return;
    year = 2024;
    ASSERT_EQ(zwlClosed.size(), 1u);
    // The ZWL period's rate in ZWL per US$, by hand as in the case above: this program's pay run
    // refuses a rate above 4,000.
    exec(QStringLiteral("update qvcodates set c3crossrate = ? where c3comp = 'ABC' and c3year = 2024 and c3period = ?"),
         {25 * kZwlPerZwg, zwlClosed.front()});
    // The two-currency amounts split by currency rather than shown together, as the company's
    // settings save the choice.
    exec(QStringLiteral("update qvquest set q1flag91 = 'N', q1flag93 = 'N' where q1comp = 'ABC'"));
    dm().ibquorin.commit();
    const auto semRows = [&](const char* sem) {
        return int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = '00010' and t1year = 2024 and t1sem = ?"),
                       {QString::fromLatin1(sem)}));
    };
    const int first = semRows("1"), second = semRows("2");
    ASSERT_GT(first, 1) << "the ZWL period and a ZWG one in the first semester";
    ASSERT_GT(second, 0) << "a period of the second semester";
    ASSERT_EQ(first + second, storedRows("00010"));
    // The first semester's local gross with benefits in ZWG: each ZWL amount restated to cents.
    long long gross1 = 0;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1rtgross, t1rtben from qvtran where t1comp = 'ABC' and t1number = '00010' "
                                                        "and t1year = 2024 and t1sem = '1'"));
        while (q.next()) {
            const bool zwl = q.value(0).toInt() == zwlClosed.front();
            for (int i : {1, 2})
                gross1 += cents(zwl ? std::round(q.value(i).toDouble() / kZwlPerZwg * 100) / 100 : q.value(i).toDouble());
        }
    }
    ASSERT_GT(gross1, 0);
    openMenu([] { qv::installNstTranScreen(); });
    if (HasFatalFailure())
        return;
    const QStringList before = history();
    struct Seen {
        QString grid;
        bool combined = false;
        size_t rows = 0;
        long long totgrossben = 0;
        QString file;
    };
    Seen all, sem1, sem2;
    ctx().m1number = QStringLiteral("00010");
    openFromMenu(kNstBoth, "qvnsttran", [&](QDialog* d) {
        auto* t = enquiry(d);
        const auto look = [&] {
            return Seen{t->shownGrid(), t->combined2024(), t->rows().size(), std::llround(double(t->totals().totgrossben) * 100), t->fileName()};
        };
        all = look();
        c(d, "cmbsem")->setCurrentText(QStringLiteral("1"));
        sem1 = look();
        c(d, "cmbsem")->setCurrentText(QStringLiteral("2"));
        sem2 = look();
    });
    EXPECT_EQ(all.grid, QStringLiteral("dbgconvtran"));
    EXPECT_EQ(all.rows, size_t(first + second));
    EXPECT_EQ(sem1.grid, QStringLiteral("dbgconvtran")) << "a semester holding the ZWL period: converted";
    EXPECT_TRUE(sem1.combined);
    EXPECT_EQ(sem1.rows, size_t(first));
    EXPECT_EQ(sem1.totgrossben, gross1) << "its local gross with benefits summed in ZWG";
    EXPECT_EQ(sem2.grid, QStringLiteral("dbgnsttran")) << "a semester of ZWG periods alone: the stored split";
    EXPECT_FALSE(sem2.combined);
    EXPECT_EQ(sem2.rows, size_t(second));
    EXPECT_TRUE(sem2.file.startsWith(QStringLiteral("ABC B YTD Trans Sem2Both All SplitSU-00010 Moyo00010-"))) << sem2.file.toStdString();
    EXPECT_EQ(history(), before) << "browsing changes no stored row";
}


// Under enquiry-only access the enquiry over 2024, its ZWL period converted, shows, prints and
// writes its spreadsheet as under full access; the context's ZiG rate stays as start-up loaded it
// and the stored history as the runs left it.
TEST_F(NstRunZwlEnquiry, WorksUnderEnquiryAccessAndKeepsTheSharedRate)
{
    zwlCompany2024(
        [&] {
            setCurrencyMode(QStringLiteral("E"));
            createEmployee(QStringLiteral("00010"), ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo00010"));
        },
        [&](double factor) {
            setSalary(QStringLiteral("00010"), 20000 * factor, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        });
    if (HasFatalFailure())
        return;
    year = 2024;
    openMenu([] { qv::installNstTranScreen(); });
    if (HasFatalFailure())
        return;
    const QStringList before = history();
    const double loaded = ctx().c3zigrate;
    ASSERT_GT(loaded, 0) << "the rate start-up loads";
    ctx().accesslevel = QStringLiteral("E");
    ctx().m1number = QStringLiteral("00010");
    size_t rows = 0;
    bool combined = false, pdf = false, csv = false;
    openFromMenu(kNstBoth, "qvnsttran", [&](QDialog* d) {
        auto* t = enquiry(d);
        rows = t->rows().size();
        combined = t->combined2024();
        dialogs->answer(qv::Answer::Yes);
        pdf = t->output(QStringLiteral("F"));
        dialogs->answer(qv::Answer::Yes);
        csv = t->output(QStringLiteral("E"));
    });
    EXPECT_EQ(rows, size_t(storedRows("00010")));
    EXPECT_TRUE(combined);
    EXPECT_TRUE(pdf) << dialogs->last().toStdString();
    EXPECT_TRUE(csv) << dialogs->last().toStdString();
    EXPECT_DOUBLE_EQ(ctx().c3zigrate, loaded) << "the context's ZiG rate stays as loaded";
    EXPECT_EQ(history(), before);
}

} // namespace
