// Payslips of the current period: a small company ABC beside company XYZ with the same employee
// numbers and pay points. The PDF is read back word by word with its positions: every amount
// printed equals its stored field, earnings less deductions give the net pay printed in each
// currency, nothing of XYZ appears, and in mode "E" the one PDF holds the bordered payslips then
// the both-currency ones. Also the rules of the layout choice, the selection filter, the file name
// and the outputs (nothing to print, layouts of later versions, a failed PDF).
#include "reports/monthendset.h"
#include "reports/payslipforms.h"
#include "reports/payslips.h"
#include "reports/reportheads.h"
#include "reports/reportoutput.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"
#include "reports/amounttexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace qv;

namespace {

using reporttest::two;

// A word of a PDF page with its box in points.
struct Word {
    // Corners as pdftotext gives them: y grows down the page, so y0 is the top edge and a larger
    // y0 is lower. Amounts are found by x1, their right edge.
    double x0, y0, x1, y1;
    QString text;
};
using PageWords = std::vector<Word>;

// Runs pdftotext with -bbox, which writes the words and their boxes as XHTML to standard output,
// and picks that apart with two expressions, pages first and then the words inside a page. The
// result is empty when the tool does not finish within 30 seconds or ends with an error code.
std::vector<PageWords> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<PageWords> pages;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return pages;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The words of a page stand on many lines, so the dot has to match line breaks too. The lazy
    // group stops at the first closing tag, otherwise the whole document would come out as one
    // page.
    const QRegularExpression page(QStringLiteral("<page[^>]*>(.*?)</page>"), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto pm = page.globalMatch(html); pm.hasNext();) {
        const QString body = pm.next().captured(1);
        PageWords words;
        for (auto wm = word.globalMatch(body); wm.hasNext();) {
            const auto m = wm.next();
            QString t = m.captured(5);
            // XHTML writes an ampersand as an entity, so it is turned back before words are
            // compared with stored text. Other entities stay as they are.
            t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(), t});
        }
        // A page without words is still added, so index i here is page i + 1 of the PDF. The mode
        // "E" test relies on that when it asks pdfPageLines for the same page.
        pages.push_back(words);
    }
    return pages;
}

// Compares whole words, case included. A description of several words is split by pdftotext, so
// callers look for one word of it, such as "Renamed" for "Renamed Line".
bool has(const PageWords& w, const QString& text)
{
    for (const Word& x : w)
        if (x.text == text) return true;
    return false;
}

// The first such word in the order pdftotext gave. The pointer leads into the caller's page and is
// good as long as that vector is neither changed nor destroyed.
const Word* find(const PageWords& w, const QString& text)
{
    for (const Word& x : w)
        if (x.text == text) return &x;
    return nullptr;
}

double amountOf(const QString& t)
{
    QString s = t;
    s.remove(QLatin1Char(','));
    return s.toDouble();
}

// Two decimals are what tells an amount from the other figures on a page: "-1,234.50" matches,
// while the code "100", the number "00001" and the date "25/06/2024" do not.
bool isAmount(const QString& t) { return QRegularExpression(QStringLiteral("^-?[\\d,]+\\.\\d\\d$")).match(t).hasMatch(); }

// The amounts whose right edge is at `right` (points, ±2) between two heights, each with its line.
std::vector<std::pair<double, double>> column(const PageWords& w, double right, double top, double bottom)
{
    // Amounts are right-aligned, so a long and a short one start at different places but end at
    // the same x1. Both height limits are exclusive: a caller that wants a single line passes its
    // y0 - 1 and y0 + 1, and gets an empty list when the cell is blank.
    std::vector<std::pair<double, double>> out;
    for (const Word& x : w)
        if (std::fabs(x.x1 - right) < 2.5 && x.y0 > top && x.y0 < bottom && isAmount(x.text)) out.emplace_back(x.y0, amountOf(x.text));
    return out;
}

// The words of one line (same height ±1) left of `right`, joined.
QString lineText(const PageWords& w, double y, double left, double right)
{
    // Pointers into w are enough, as the joined text is built before the function returns. The
    // side limits are widened by a point so that a word touching the edge still counts.
    std::vector<const Word*> on;
    for (const Word& x : w)
        if (std::fabs(x.y0 - y) < 1.0 && x.x0 >= left - 1 && x.x1 <= right + 1) on.push_back(&x);
    // The order in which pdftotext gives the words need not be the reading order of the line, so
    // they are sorted from left to right before joining.
    std::sort(on.begin(), on.end(), [](const Word* a, const Word* b) { return a->x0 < b->x0; });
    QStringList parts;
    for (const Word* x : on) parts << x->text;
    return parts.join(QLatin1Char(' '));
}

// Margin of the layouts and the right edges of their amount columns.
const double kM = 28;
// The bordered payslip: income lines, sundry deductions, standard deductions and the summary with
// the net pay. With the margin of 28 they end at 264, 466, 636 and 808 points. These figures have
// to follow the layout when its columns move.
const double kIncomeRight = kM + 236, kSundryRight = kM + 438, kStdRight = kM + 608, kSummaryRight = kM + 780;
// The both-currency payslip, in columns 196 points apart: ZWG income, ZWG deductions, US$ income,
// US$ deductions. Income less deductions is taken per pair.
const double kZiRight = kM + 184, kZdRight = kM + 380, kUiRight = kM + 576, kUdRight = kM + 772;

// What one employee should show: add() stores it in the tables and the tests compare the printed
// page with it. The net is typed in by the test and not worked out from the lines, so a wrong
// figure in the test data shows up as a page that does not balance. The defaults describe an ABC
// employee with local lines only.
struct Slip {
    QString comp = QStringLiteral("ABC"), ppt, number, surname, first;
    double salary = 0, stime = 0, roundall = 0, roundbf = 0, negall = 0, net = 0;
    // Code, description, amount. The position in the vector decides the slot the line is stored
    // in, so the order matters.
    std::vector<std::tuple<int, QString, double>> earn, dedn;   // slots 1.. (local)
    double usdsal = 0, usdnet = 0;
    std::vector<std::tuple<int, QString, double>> usdearn, usddedn;   // slots 11..
    // The year of leaving and the day within that year; year 0 stands for an employee who has not
    // left, as in the first branch of the selection filter.
    int endyr = 0, enddm = 0;
    // Whether the employee has local lines and US$ lines. The filter reads these flags and not the
    // lines, so a test with US$ amounts has to set anynts itself.
    QString anyrtgs = QStringLiteral("Y"), anynts = QStringLiteral("N");
};

// Takes the place of the screen in print mode "P": it counts the previews and keeps the document,
// so that a test can read its lines without writing a PDF.
class CaptureViewer : public rep::ReportViewer {
public:
    // The counter belongs to the fixture and only its address is kept here. SetUp installs a new
    // viewer for each test, so the address is that of the running one.
    explicit CaptureViewer(int* count) : count_(count) {}
    void preview(const rep::Document& doc, int) override
    {
        ++*count_;
        last = doc;
    }
    // Static because the viewer is handed over to rep::setReportViewer and the test keeps no
    // handle on it. The document therefore outlives a test, and whoever reads it has to empty it
    // before the run.
    static inline rep::Document last;

private:
    int* count_;
};

// A bonus run adds p5sepbonus = 'Y' to the selection, so without this nobody would be picked. It
// is a free function because the case table calls it from a lambda that captures nothing and so
// cannot reach the fixture's exec.
void exec_bonus() { dm().ibquorin.exec(QStringLiteral("update qvpmaster set p5sepbonus = 'Y' where p5comp = 'ABC'")); }

// Sets up ABC and XYZ side by side. A test adds its ABC employees, calls request(), changes the
// request or the context, runs b67preview() and reads back the PDF, the preview or the messages.
// As XYZ shares employee numbers and pay points with ABC, a query that forgot the company would
// bring its figures onto the page.
class Payslips : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    // The ABC employees expected on paper. add() leaves XYZ out, and checkBorderedPages fails on a
    // page whose number is not in here.
    std::vector<Slip> slips;
    int previews = 0;

    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.c2period = 6;
        // This date ends the file name as day, month and two-digit year: 25/06/2024 gives the
        // 250624 in pdfPath().
        c.c2paydate = QStringLiteral("25/06/2024");
        // 31 May is day 152 of the leap year 2024. Leaving days after it fall in the current
        // period, earlier ones before it.
        c.p7lastendday = QStringLiteral("31/05/2024");
        c.c3finalfds = QStringLiteral("N");
        c.c2f6 = QStringLiteral("N");
        c.c2sw = QStringLiteral("S");
        // The currency mode: "N" is the one-currency run. The tests of modes "A" and "E" overwrite
        // it before they call request().
        c.p7flag122 = QStringLiteral("N");
        c.p7flag52 = QStringLiteral("N");
        c.p7flag62 = QStringLiteral("N");
        c.p7flag114 = QStringLiteral("N");
        c.q1flag41 = QStringLiteral("N");
        c.callmode = QStringLiteral("C");
        // "F" writes the PDF file. Tests that want the document in CaptureViewer instead switch to
        // "P".
        c.printmode = QStringLiteral("F");
        c.outfileext = QStringLiteral("csv");
        c.csvfolder = root.path() + QStringLiteral("/csv");
        c.pdffolder = root.path() + QStringLiteral("/pdf");
        QDir().mkpath(c.csvfolder);
        QDir().mkpath(c.pdffolder);
        // Both companies get the same rows with different figures: ABC has 5,000, 4,000, 1,030 and
        // 210 where XYZ has 8,888.88 or 6,666.66. A foreign total can then be recognised by its
        // amount alone.
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            exec(QStringLiteral("insert into qvparam (p7comp, p7flag68) values (?, ?)"), {comp, QStringLiteral("B")});
            exec(QStringLiteral("insert into qvquest (q1comp, q1seq) values (?, ?)"), {comp, QStringLiteral("0")});
            for (const char* p : {"001", "002"})
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"),
                     {comp, QString::fromLatin1(p), comp == QLatin1String("ABC") ? QStringLiteral("Office ") + QString::fromLatin1(p) : QStringLiteral("Elsewhere")});
            // 999 is the row of the whole company beside the two pay points. With it a run has
            // three totals pages.
            for (const char* p : {"001", "002", "999"}) {
                addTotals(2024, 6, QStringLiteral("N"), QString::fromLatin1(p), comp);
                exec(QStringLiteral("update qvcotots set c7gross = ?, c7net = ?, c7anyrtgs = 'Y', c7rtnogross = 3, c7payeamt = ?, c7count = ? "
                                    "where c7comp = ? and c7ppt = ?"),
                     {comp == QLatin1String("ABC") ? 5000.0 : 8888.88, comp == QLatin1String("ABC") ? 4000.0 : 8888.88,
                      comp == QLatin1String("ABC") ? 1030.0 : 8888.88, comp == QLatin1String("ABC") ? 4 : 77, comp, QString::fromLatin1(p)});
                // The control line of 210.00 is printed on the totals pages, and the first PDF
                // test counts those pages by it.
                exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt) values (?, ?, 2024, 6, 1, 5, ?, ?)"),
                     {comp, QString::fromLatin1(p), comp == QLatin1String("ABC") ? 2 : 66, comp == QLatin1String("ABC") ? 210.0 : 6666.66});
            }
        }
        // The other company: same numbers and pay points, amounts and names of its own.
        for (const char* n : {"00001", "00002", "00003"}) {
            // These employees have local and US$ lines and both flags set, so they would pass the
            // currency clauses of modes "N", "A" and "E" as well. Only the company keeps them off
            // the payslips.
            Slip x;
            x.comp = QStringLiteral("XYZ");
            x.ppt = QStringLiteral("001");
            x.number = QString::fromLatin1(n);
            x.surname = QStringLiteral("Stranger");
            x.first = QStringLiteral("Other");
            x.salary = 7777.77;
            x.earn = {{5, QStringLiteral("Alien Allow"), 9999.99}};
            x.dedn = {{100, QStringLiteral("PAYE"), 1111.11}};
            x.net = 7777.77 + 9999.99 - 1111.11;
            x.usdsal = 3333.33;
            x.usdearn = {{225, QStringLiteral("Alien US"), 4444.44}};
            x.usdnet = 7777.77;
            x.anynts = QStringLiteral("Y");
            add(x);
        }
        installViewer();
    }

    void installViewer() { rep::setReportViewer(std::make_unique<CaptureViewer>(&previews)); }

    // Writes one employee to five tables: the two master rows, the month's figures and the rows of
    // allowance and deduction lines. The totals in qvmtd are summed from the same lines that go
    // into the slots, while the net is stored as the test gave it.
    void add(const Slip& s)
    {
        // Not absent, current and here now: with these values the row passes the common clauses of
        // the selection filter, so a test that wants an employee left out changes something else,
        // such as the leaving date.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5endyr, p5enddm, p5absent, p5current, p5herenow, p5anyrtgs, p5anynts) "
                            "values (?, ?, ?, ?, ?, 'N', 'Y', 'Y', ?, ?)"),
             {s.comp, s.ppt, s.number, s.endyr, s.enddm, s.anyrtgs, s.anynts});
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1cost, m1idno, m1job, m1grade, m1stime) "
                            "values (?, ?, ?, ?, ?, 'C1', 'ID1', 'Clerk', 'G1', 2)"),
             {s.comp, s.number, s.surname, s.first, s.ppt});
        // PAYE (100) and NSSA (91) lines are the standard deductions of the record; the rest sundry.
        double earnings = 0, dedns = 0, usdallow = 0, usddedns = 0, paye = 0, nssa = 0;
        for (const auto& e : s.earn) earnings += std::get<2>(e);
        // Splits the deductions the way the record holds them. For Moyo of the standard company
        // the total is 185.50, PAYE 120.50 and NSSA 45, so the remaining 20 goes into m3odedns.
        for (const auto& d : s.dedn) {
            dedns += std::get<2>(d);
            if (std::get<0>(d) == 100) paye += std::get<2>(d);
            if (std::get<0>(d) == 91) nssa += std::get<2>(d);
        }
        for (const auto& e : s.usdearn) usdallow += std::get<2>(e);
        for (const auto& d : s.usddedn) usddedns += std::get<2>(d);
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3stime, m3roundall, m3roundbf, m3negall, m3net, m3earnings, m3prgross, "
                            "m3odedns, m3totdedns, m3nstsal, m3nstnet, m3nstallow, m3nsttotdedns, m3prnstgross, m3paye, m3nssae, m3dedns) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {s.comp, s.number, s.salary, s.stime, s.roundall, s.roundbf, s.negall, s.net, earnings, s.salary + earnings, dedns - paye - nssa, dedns,
              s.usdsal, s.usdnet, usdallow, usddedns, s.usdsal + usdallow, paye, nssa, nssa});
        // Both line rows have to exist before the loops below, as slot() only updates and would
        // change nothing without them.
        exec(QStringLiteral("insert into qvpayallow (p3comp, p3number) values (?, ?)"), {s.comp, s.number});
        exec(QStringLiteral("insert into qvpaydedn (p4comp, p4number) values (?, ?)"), {s.comp, s.number});
        // Local lines fill the slots from 1 up, US$ lines those from 11 up.
        int k = 1;
        for (const auto& [code, desc, a] : s.earn) slot(QStringLiteral("qvpayallow"), QStringLiteral("p3"), QStringLiteral("all"), s, k++, code, desc, a);
        k = 11;
        for (const auto& [code, desc, a] : s.usdearn) slot(QStringLiteral("qvpayallow"), QStringLiteral("p3"), QStringLiteral("all"), s, k++, code, desc, a);
        k = 1;
        for (const auto& [code, desc, a] : s.dedn) slot(QStringLiteral("qvpaydedn"), QStringLiteral("p4"), QStringLiteral("ded"), s, k++, code, desc, a);
        // An employee with eleven local deductions already uses slot 11. Such a slip has to leave
        // usddedn empty, or its first US$ line would overwrite the last local one.
        k = 11;
        for (const auto& [code, desc, a] : s.usddedn) slot(QStringLiteral("qvpaydedn"), QStringLiteral("p4"), QStringLiteral("ded"), s, k++, code, desc, a);
        if (s.comp == QLatin1String("ABC")) slips.push_back(s);
    }

    // Column names cannot be bound as parameters, so they are built from the prefix and the slot
    // number: "p3", "all" and 1 give p3all1, p3desc1 and p3amt1, in the row found by p3comp and
    // p3number. The values themselves are bound.
    void slot(const QString& table, const QString& p, const QString& codeName, const Slip& s, int k, int code, const QString& desc, double a)
    {
        const QString n = QString::number(k);
        exec(QStringLiteral("update %1 set %2%3%4 = ?, %2desc%4 = ?, %2amt%4 = ? where %2comp = ? and %2number = ?").arg(table, p, codeName, n),
             {code, desc, a, s.comp, s.number});
    }

    // Comes before each b67preview() run of the fixture, as the request is shared and would keep
    // the choices of the run before. The order counts: clear, load the stored options, then set
    // the two choices over them. A test that wants another letter sets it after this call.
    void request()
    {
        resetPayslipRequest();
        loadStoredPayslipOptions();
        PayslipRequest& r = payslipreq();
        // "Print All": the filter then has no clause on early-paid employees.
        r.earlychoice = QStringLiteral("A");
        r.typeletter = QStringLiteral("B");
    }

    // The title for letter "B" with the whole pay point range. A narrower range, picked employees
    // or another letter give another name, and those tests build the path themselves.
    QString pdfPath() const { return ctx().pdffolder + QStringLiteral("/ABC B Payslip 250624.pdf"); }

    // The standard company of the one-currency tests.
    void standardSlips()
    {
        Slip a;
        a.ppt = QStringLiteral("001");
        a.number = QStringLiteral("00001");
        a.surname = QStringLiteral("Moyo");
        a.first = QStringLiteral("Tendai");
        a.salary = 1000;
        // The name ending in "-Ben" marks a benefit that is shown but not paid. The 300 is
        // therefore missing from the net below: 1,350 less 185.50 gives 1,164.50.
        a.earn = {{5, QStringLiteral("Overtime"), 150}, {14, QStringLiteral("Housing"), 200}, {7, QStringLiteral("Car-Ben"), 300}};
        a.dedn = {{100, QStringLiteral("PAYE"), 120.5}, {91, QStringLiteral("NSSA"), 45}, {300, QStringLiteral("Staff Shop"), 20}};
        a.net = 1000 + 150 + 200 - 120.5 - 45 - 20;
        add(a);
        Slip b;
        b.ppt = QStringLiteral("001");
        b.number = QStringLiteral("00002");
        b.surname = QStringLiteral("Dube");
        b.first = QStringLiteral("Rudo");
        b.salary = 900;
        // Short time lowers the pay and the rounding raises it: 900 - 90 + 60 + 0.40 - 50 =
        // 820.40.
        b.stime = 90;
        b.roundall = 0.4;
        b.earn = {{1, QStringLiteral("Overtime"), 60}};
        b.dedn = {{100, QStringLiteral("PAYE"), 50}};
        b.net = 900 - 90 + 60 + 0.4 - 50;
        add(b);
        Slip c;
        c.ppt = QStringLiteral("002");
        c.number = QStringLiteral("00003");
        c.surname = QStringLiteral("Ncube");
        c.first = QStringLiteral("Sipho");
        c.salary = 100;
        // Deductions of 160 against a salary of 100 leave 60 uncovered. negall takes up that
        // shortfall, so the net is 0 and the page has to balance at nothing.
        c.negall = -60;
        c.dedn = {{100, QStringLiteral("PAYE"), 10}, {400, QStringLiteral("Loan"), 150}};
        c.net = 0;
        add(c);
        Slip d;   // left during this period: paid, so printed
        d.ppt = QStringLiteral("002");
        d.number = QStringLiteral("00004");
        d.surname = QStringLiteral("Leaver");
        d.first = QStringLiteral("Now");
        d.salary = 500;
        d.dedn = {{100, QStringLiteral("PAYE"), 25}};
        d.net = 475;
        d.endyr = 2024;
        // Day 165 lies after day 152, the last end day from SetUp, so the filter keeps the
        // employee.
        d.enddm = 165;
        add(d);
        Slip e;   // left in an earlier period: not printed
        e.ppt = QStringLiteral("002");
        e.number = QStringLiteral("00005");
        e.surname = QStringLiteral("Gone");
        e.first = QStringLiteral("Before");
        e.salary = 321;
        e.net = 321;
        e.endyr = 2024;
        // Day 140 lies before day 152, so the filter drops the row although its other flags would
        // let it through.
        e.enddm = 140;
        add(e);
        // add() has put this employee on the expected list. Taking it off again makes
        // checkBorderedPages fail if a page for 00005 is printed after all.
        slips.pop_back();
    }

    // Checks every bordered payslip page: stored amounts printed, income less deductions = net.
    void checkBorderedPages(const std::vector<PageWords>& pages, int& checked)
    {
        for (const PageWords& w : pages) {
            if (!has(w, QStringLiteral("Summary"))) continue;   // totals pages
            // The employee is recognised from the page itself: the five-digit word to the right of
            // "No." on the same line. Pages may then come in any order.
            const Word* no = find(w, QStringLiteral("No."));
            ASSERT_NE(no, nullptr);
            QString number;
            for (const Word& x : w)
                if (std::fabs(x.y0 - no->y0) < 1 && x.x0 > no->x1 && QRegularExpression(QStringLiteral("^\\d{5}$")).match(x.text).hasMatch()) number = x.text;
            // A page for somebody not expected fails here. An XYZ employee with a number of ABC
            // would get past this and is caught by the amounts and the name further down.
            const auto it = std::find_if(slips.begin(), slips.end(), [&](const Slip& s) { return s.number == number; });
            ASSERT_NE(it, slips.end()) << number.toStdString();
            const Slip& s = *it;
            const Word* head = find(w, QStringLiteral("Income"));
            const Word* foot = find(w, QStringLiteral("Gross"));   // "Gross Pay" of the foot is below the body
            // The height of the foot, taken from the lowest "Pay" near the left margin. Since y
            // grows downwards that is the largest y0, and a "Pay" higher up in the body does not
            // end the income lines too early.
            double footY = 0;
            for (const Word& x : w)
                if (x.text == QLatin1String("Pay") && x.x0 < kM + 80 && x.y0 > head->y0) footY = std::max(footY, x.y0);
            ASSERT_NE(head, nullptr);
            ASSERT_NE(foot, nullptr);
            double income = 0;
            // The two points on either side keep the heading and the foot line out, so the gross
            // total is not added to the lines it sums up.
            for (const auto& [y, a] : column(w, kIncomeRight, head->y0 + 2, footY - 2)) {
                // The description stands between 22 and 132 points from the margin. Without this
                // skip the 300 of Moyo's "Car-Ben" would count as income and the page would be off
                // by that amount.
                if (lineText(w, y, kM + 22, kM + 132).endsWith(QStringLiteral("-Ben"))) continue;   // shown, not paid
                income += a;
            }
            double dedns = 0;
            // The "Total" under the sundry deductions, told from others by its place. It ends the
            // sum of that column, which would otherwise count its own total again.
            const Word* tot = nullptr;
            for (const Word& x : w)
                if (x.text == QLatin1String("Total") && x.x0 > kM + 260 && x.x0 < kM + 300) tot = &x;
            ASSERT_NE(tot, nullptr);
            // Every deduction once: the sundry lines and the standard column.
            for (const auto& [y, a] : column(w, kSundryRight, head->y0 + 2, tot->y0 - 2)) dedns += a;
            for (const auto& [y, a] : column(w, kStdRight, head->y0 + 2, footY - 2)) dedns += a;
            // The label of the net pay in the summary at the right. Its height picks the one
            // amount that belongs to it.
            const Word* netLabel = nullptr;
            for (const Word& x : w)
                if (x.text == QLatin1String("Due") && x.x0 > kM + 600) netLabel = &x;
            ASSERT_NE(netLabel, nullptr);
            const auto net = column(w, kSummaryRight, netLabel->y0 - 1, netLabel->y0 + 1);
            // A net of nothing prints as a blank cell, so no amount is expected for the employee
            // whose net is 0.
            ASSERT_EQ(net.size(), s.net == 0 ? 0u : 1u) << number.toStdString();
            const double printedNet = net.empty() ? 0 : net[0].second;
            EXPECT_NEAR(printedNet, s.net, 0.005) << number.toStdString();
            // Uses printed figures only, apart from the stored net checked above. For Moyo it is
            // 1,350.00 - 185.50 = 1,164.50. A line left out or printed twice shows up here even
            // when the net itself is right.
            EXPECT_NEAR(income - dedns, printedNet, 0.005) << number.toStdString();
            // Every stored line is printed with its amount to the cent (past ten lines, the tenth
            // on is the sundry line, checked by its own test).
            for (const auto* lines : {&s.earn, &s.dedn})
                for (size_t i = 0; i < lines->size(); ++i) {
                    if (lines->size() > 10 && i >= 9) break;
                    const auto& [code, desc, a] = (*lines)[i];
                    // Searches the whole page, so this shows that the amount is printed but not in
                    // which column. The balance above covers the columns.
                    EXPECT_TRUE(has(w, two(a))) << number.toStdString() << " " << desc.toStdString();
                }
            EXPECT_TRUE(has(w, s.surname));
            // The caller compares this count with the number of payslips it expects, as a PDF with
            // no payslip page would otherwise pass without a single check.
            ++checked;
        }
    }
};

// ---- rules ------------------------------------------------------------------------------------

TEST(PayslipRules, OpeningTypeByCurrencyModeAndTwentyAllowances)
{
    // The stored letter, the currency mode, the twenty-allowance flag and the letter the request
    // should open with. The same letter can differ by mode: "L" stays "L" in mode "A" but opens as
    // "B" in mode "E". With the flag at "Y" a stored "B" opens as "T", and without it a stored "T"
    // opens as "B".
    struct Case {
        const char *stored, *mode, *twenty, *opens;
    } cases[] = {
        {"L", "E", "N", "B"}, {"L", "A", "N", "L"}, {"D", "A", "N", "B"}, {"P", "N", "N", "B"}, {"M", "E", "N", "B"},
        {"M", "A", "N", "M"}, {"Y", "C", "N", "B"}, {"Y", "N", "N", "Y"}, {"T", "N", "N", "B"}, {"B", "N", "Y", "T"},
        {"Q", "A", "N", "B"}, {"K", "N", "N", "K"}, {"N", "A", "N", "N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openingPayslipType(QString::fromLatin1(c.stored), QString::fromLatin1(c.mode), QString::fromLatin1(c.twenty)),
                  QString::fromLatin1(c.opens))
            << c.stored << " " << c.mode;
    // Letters and names do not simply map back and forth: "D" carries the name "Bordered", and the
    // name "Dot Matrix" gives the letter "B".
    EXPECT_EQ(payslipTypeName(QStringLiteral("D")), QStringLiteral("Bordered"));
    EXPECT_EQ(payslipTypeName(QStringLiteral("N")), QStringLiteral("Payroll Analysis"));
    EXPECT_EQ(payslipTypeLetter(QStringLiteral("Logo")), QStringLiteral("L"));
    EXPECT_EQ(payslipTypeLetter(QStringLiteral("Dot Matrix")), QStringLiteral("B"));
}

// The first letter is the one the company has stored, the second the one chosen. A change is
// accepted inside a group, such as "B" to "L" or "M" to "N", and refused across groups.
TEST(PayslipRules, LayoutGroupChangesAndPageKinds)
{
    EXPECT_FALSE(payslipKindAllowed(QStringLiteral("B"), QStringLiteral("M")));   // "Mini" refused on a "B" company
    EXPECT_TRUE(payslipKindAllowed(QStringLiteral("M"), QStringLiteral("N")));    // "Payroll Analysis" accepted on "M"
    EXPECT_TRUE(payslipKindAllowed(QStringLiteral("B"), QStringLiteral("L")));
    EXPECT_FALSE(payslipKindAllowed(QStringLiteral("T"), QStringLiteral("B")));   // outside both groups
    EXPECT_FALSE(payslipKindAllowed(QStringLiteral("Y"), QStringLiteral("C")));
    EXPECT_EQ(payslipPageKind(QStringLiteral("D")), QStringLiteral("P"));
    EXPECT_EQ(payslipPageKind(QStringLiteral("N")), QStringLiteral("Q"));
    EXPECT_EQ(payslipPageKind(QStringLiteral("Y")), QStringLiteral("T"));
    EXPECT_EQ(payslipSortIndex(QStringLiteral("S")), QStringLiteral("M1COMP;M1PPT;M1NAME"));
    // The second argument replaces the table prefix, and the field name changes with it:
    // T6FIRSTNAME here, M1FIRST in the line below. The company leads the index in all three.
    EXPECT_EQ(payslipSortIndex(QStringLiteral("F"), QStringLiteral("T6")), QStringLiteral("T6COMP;T6PPT;T6FIRSTNAME"));
    EXPECT_EQ(payslipSortIndex(QStringLiteral("Z")), QStringLiteral("M1COMP;M1FIRST"));
}

TEST(PayslipRules, AidsLevySplitOfTheCompanyPaye)
{
    // The levy is 3 % on top of the tax, so the total is 103 parts: 1,030 x 100 / 103 = 1,000, and
    // the rest of 30 is the levy.
    const PayeSplit s = aidsLevySplit(1030);
    EXPECT_NEAR(s.levy, 30.00, 1e-9);
    EXPECT_NEAR(s.paye, 1000.00, 1e-9);
    const PayeSplit z = aidsLevySplit(0);
    EXPECT_EQ(z.levy, 0);
    EXPECT_EQ(z.paye, 0);
    // 100 x 100 / 103 is 97.087, rounded to 97.09. The levy takes what is left, 2.91, so that the
    // two parts still add up to the total.
    const PayeSplit odd = aidsLevySplit(100);
    EXPECT_NEAR(odd.paye + odd.levy, 100, 1e-9);
    EXPECT_NEAR(odd.paye, 97.09, 1e-9);
}

// r and in are carried from block to block, and each block changes just what it tests. Some blocks
// depend on what an earlier one left behind, so they cannot be put in another order without
// setting the fields again.
TEST(PayslipRules, SelectionFilterTexts)
{
    PayslipRequest r;
    r.fromppt = QStringLiteral("001");
    r.toppt = QStringLiteral("002");
    // The range the request opened with. While from and to are equal to it, the whole range is
    // taken and the employee range plays no part.
    r.startfromppt = QStringLiteral("001");
    r.starttoppt = QStringLiteral("002");
    r.earlychoice = QStringLiteral("N");
    SlipFilterInputs in;
    in.comp = QStringLiteral("ABC");
    in.mode = QStringLiteral("N");
    in.side = QStringLiteral("A");
    in.finalfds = QStringLiteral("N");
    in.bonusrun = QStringLiteral("N");
    in.viewyear = 2024;
    in.lastendday = 152;
    const QString staff = QStringLiteral("((p5endyr = 0) or (p5endyr > 2024) or ((p5endyr = 2024) and (p5enddm > 152)))");
    EXPECT_EQ(payslipFilterText(r, in), QStringLiteral("(p5comp = 'ABC') and (p5ppt >= '001') and (p5ppt <= '002') and ") + staff
                                            + QStringLiteral(" and (p5absent <> 'Y') and (p5number <> '99999') and (p5herenow = 'Y') and (p5current = 'Y')"));
    // Mode "E": the local side takes employees with local lines, the US$ side those with US$ lines;
    // "Print All" adds no early-paid clause; a bonus run only the bonus rows.
    in.mode = QStringLiteral("E");
    r.earlychoice = QStringLiteral("A");
    in.bonusrun = QStringLiteral("Y");
    QString f = payslipFilterText(r, in);
    EXPECT_TRUE(f.contains(QStringLiteral("(p5anyrtgs = 'Y')")));
    EXPECT_FALSE(f.contains(QStringLiteral("p5herenow")));
    EXPECT_TRUE(f.contains(QStringLiteral("(p5sepbonus = 'Y')")));
    in.side = QStringLiteral("N");
    EXPECT_TRUE(payslipFilterText(r, in).contains(QStringLiteral("(p5anynts = 'Y')")));
    // In mode "A" even the local side asks for US$ lines, where mode "E" asked for local ones.
    // That is why an employee with local lines only is missing from a mode "A" run.
    in.mode = QStringLiteral("A");
    in.side = QStringLiteral("A");
    EXPECT_TRUE(payslipFilterText(r, in).contains(QStringLiteral("(p5anynts = 'Y')")));
    // Early-paid choices; a final FDS run takes the current rows instead.
    in.mode = QStringLiteral("N");
    in.bonusrun = QStringLiteral("N");
    // The choice and the stored letter differ for one of the two: "E" looks for 'E', but "Y" looks
    // for 'P'.
    for (const auto& [choice, clause] : {std::pair{"E", "(p5herenow = 'E')"}, std::pair{"Y", "(p5herenow = 'P')"}}) {
        r.earlychoice = QString::fromLatin1(choice);
        EXPECT_TRUE(payslipFilterText(r, in).contains(QString::fromLatin1(clause))) << choice;
    }
    // The choice is still "Y" from the last pass of the loop, so the missing p5herenow clause
    // comes from the final FDS flag alone.
    in.finalfds = QStringLiteral("Y");
    EXPECT_FALSE(payslipFilterText(r, in).contains(QStringLiteral("p5herenow")));
    EXPECT_TRUE(payslipFilterText(r, in).contains(QStringLiteral("(p5current = 'Y')")));
    in.finalfds = QStringLiteral("N");
    // A single pay point other than the starting range narrows to the employee range inside it.
    r.toppt = QStringLiteral("001");
    r.firstemp = QStringLiteral("00002");
    r.lastemp = QStringLiteral("00004");
    EXPECT_TRUE(payslipFilterText(r, in).contains(QStringLiteral("(p5ppt = '001') and (p5number >= '00002') and (p5number <= '00004')")));
    // Picked employees: one "or" clause, the company kept, no range.
    r.specificstaff = QStringLiteral("Y");
    r.picked[1] = QStringLiteral("00001");
    // The picks need not stand next to each other: slots 1 and 4 are filled and the empty ones
    // between add nothing. The quote has to come out doubled, or it would end the SQL text early.
    r.picked[4] = QStringLiteral("O'Br");
    f = payslipFilterText(r, in);
    EXPECT_TRUE(f.startsWith(QStringLiteral("(p5comp = 'ABC') and ((p5number = '00001') or (p5number = 'O''Br'))")));
    EXPECT_FALSE(f.contains(QStringLiteral("p5ppt")));
    // The payslip kind: the twenty-allowance and small layouts only, by layout and side.
    const QString bordered = QStringLiteral("(p5pslip = 'B')"), small = QStringLiteral("((p5pslip = 'S') or (p5pslip = 'Y'))");
    // A null pointer stands for a layout without a p5pslip clause. Layout "T" takes the bordered
    // kind on both sides tested; layout "Y" takes the small kinds on sides "N" and "A" but the
    // bordered kind on side "B". The picked employees of the block above are still set, so the
    // clause has to follow them too.
    for (const auto& [layout, side, clause] : {std::tuple{"T", "A", &bordered}, std::tuple{"T", "N", &bordered},
                                               std::tuple{"Y", "N", &small}, std::tuple{"Y", "A", &small},
                                               std::tuple{"Y", "B", &bordered}, std::tuple{"M", "N", (const QString*)nullptr},
                                               std::tuple{"B", "B", (const QString*)nullptr}}) {
        in.layout = QString::fromLatin1(layout);
        in.side = QString::fromLatin1(side);
        f = payslipFilterText(r, in);
        if (clause) EXPECT_TRUE(f.endsWith(QStringLiteral(" and ") + *clause)) << layout << side << " " << f.toStdString();
        else EXPECT_FALSE(f.contains(QStringLiteral("p5pslip"))) << layout << side;
    }
}

TEST(PayslipRules, FileTitles)
{
    PayslipRequest r;
    r.typeletter = QStringLiteral("L");
    r.fromppt = r.startfromppt = QStringLiteral("001");
    r.toppt = r.starttoppt = QStringLiteral("009");
    EXPECT_EQ(payslipFileTitle(QStringLiteral("ABC"), r, QStringLiteral(" 250624")), QStringLiteral("ABC L Payslip 250624"));
    // The range now differs from the one the request opened with, and that is what adds the pay
    // points to the title.
    r.toppt = QStringLiteral("003");
    EXPECT_EQ(payslipFileTitle(QStringLiteral("ABC"), r, QStringLiteral(" 250624")), QStringLiteral("ABC L Payslip 250624 Ppt 001-003"));
    // Picked employees replace the pay point part, although the range is still narrowed. They
    // follow the order of their slots and not of their numbers, so 00007 comes before 00003.
    r.specificstaff = QStringLiteral("Y");
    r.picked[2] = QStringLiteral("00007");
    r.picked[5] = QStringLiteral("00003");
    EXPECT_EQ(payslipFileTitle(QStringLiteral("ABC"), r, QStringLiteral(" 250624")), QStringLiteral("ABC L Payslip 250624 - 00007 - 00003"));
}

// ---- runs ----------------------------------------------------------------------------------------

TEST_F(Payslips, OneCurrencyPdfPrintsEveryStoredAmountAndNothingOfTheOtherCompany)
{
    standardSlips();
    request();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Compares the whole list, so an additional warning would fail the test as well as a missing
    // notice.
    EXPECT_EQ(dialogs->texts(), QStringList{qv::writtenNotice(pdfPath(), false)}) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdfPath()));
    EXPECT_EQ(payslipreq().printed, 4);   // the leaver of this period included, the earlier one not
    const auto pages = pdfWords(pdfPath());
    int checked = 0;
    checkBorderedPages(pages, checked);
    EXPECT_EQ(checked, 4);
    for (const PageWords& w : pages) {
        // Words and amounts of XYZ, and "Gone", the surname of the ABC employee who left in an
        // earlier period. All pages are searched, the totals pages included.
        for (const char* foreign : {"Stranger", "Alien", "9,999.99", "7,777.77", "8,888.88", "6,666.66", "Elsewhere", "Gone"})
            EXPECT_FALSE(has(w, QString::fromLatin1(foreign))) << foreign;
    }
    // The totals pages: pay points 001, 002 and the company row, each with its own control line.
    int totals = 0;
    for (const PageWords& w : pages)
        if (has(w, QStringLiteral("Staff")) && has(w, QStringLiteral("210.00"))) ++totals;
    EXPECT_EQ(totals, 3);
}

TEST_F(Payslips, ModeAEmployeeWithElevenDeductionLinesGetsTheSundryLine)
{
    // In this mode the filter wants p5anynts = 'Y', so the employee below gets that flag although
    // all the amounts are local.
    ctx().p7flag122 = QStringLiteral("A");
    Slip s;
    s.ppt = QStringLiteral("001");
    s.number = QStringLiteral("00006");
    s.surname = QStringLiteral("Many");
    s.first = QStringLiteral("Lines");
    s.salary = 500;
    s.anynts = QStringLiteral("Y");
    // Amounts 11 to 21 under codes 201 to 211. They add up to 176, which leaves a net of 324.
    for (int i = 1; i <= 11; ++i) s.dedn.emplace_back(200 + i, QStringLiteral("Dedn %1").arg(i), 10.0 + i);
    double total = 0;
    for (const auto& d : s.dedn) total += std::get<2>(d);
    s.net = 500 - total;
    add(s);
    Slip local;   // no US$ lines: not on a mode "A" payslip run
    local.ppt = QStringLiteral("001");
    local.number = QStringLiteral("00007");
    local.surname = QStringLiteral("Localonly");
    local.salary = 100;
    local.net = 100;
    add(local);
    request();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(payslipreq().printed, 1);
    const auto pages = pdfWords(pdfPath());
    ASSERT_FALSE(pages.empty());
    for (const PageWords& p : pages) EXPECT_FALSE(has(p, QStringLiteral("Localonly")));
    const PageWords& w = pages[0];
    EXPECT_TRUE(has(w, QStringLiteral("Many")));
    // Lines 1 to 9 as stored, line 10 the sundry line of lines 10 and 11.
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(has(w, two(10.0 + i))) << i;
    // The word may stand elsewhere on the page too, so its place and the joined text of its line
    // must both fit before it counts as the sundry line.
    const Word* sundry = nullptr;
    for (const Word& x : w)
        if (x.text == QLatin1String("Sundry") && x.x0 > kM + 260 && x.x0 < kM + 300 && lineText(w, x.y0, kM + 266, kM + 376) == QLatin1String("Sundry Dedns")) sundry = &x;
    ASSERT_NE(sundry, nullptr);
    const auto amt = column(w, kSundryRight, sundry->y0 - 1, sundry->y0 + 1);
    ASSERT_EQ(amt.size(), 1u);
    EXPECT_NEAR(amt[0].second, 20 + 21, 0.001);
    int checked = 0;
    // Leaves only this employee as expected. The page then has to balance with the sundry line: 11
    // to 19 make 135, the sum of 41 brings it to 176, and 500 - 176 = 324.
    slips = {s};
    checkBorderedPages(pages, checked);
    EXPECT_EQ(checked, 1);
}

TEST_F(Payslips, ModeEPrintsTheBorderedThenTheBothCurrencyPayslipsInOnePdf)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    // Sets the PAYE total but neither the levy nor the PAYE without it. The totals page is
    // expected to show 1,030 split into 1,000.00 and 30.00.
    exec(QStringLiteral("update qvcotots set c7nstnogross = 2, c7rtnogross = 2, c7payeamt = 1030 where c7comp = 'ABC'"));
    // Paid in both currencies, each with its own balance: 3,000 + 250 - 300 = 2,950 and 200 + 40 -
    // 24.50 = 215.50.
    Slip a;
    a.ppt = QStringLiteral("001");
    a.number = QStringLiteral("00001");
    a.surname = QStringLiteral("Moyo");
    a.first = QStringLiteral("Tendai");
    a.salary = 3000;
    a.earn = {{5, QStringLiteral("Overtime"), 250}};
    a.dedn = {{100, QStringLiteral("PAYE"), 300}};
    a.net = 2950;
    a.usdsal = 200;
    a.usdearn = {{225, QStringLiteral("US Overtime"), 40}};
    a.usddedn = {{111, QStringLiteral("US$ PAYE"), 24.5}};
    a.usdnet = 215.5;
    a.anynts = QStringLiteral("Y");
    add(a);
    // Has no local figures at all, so the local net cell of the payslip is blank, and the check
    // below reads a blank as 0.
    Slip b;   // US$ only
    b.ppt = QStringLiteral("002");
    b.number = QStringLiteral("00002");
    b.surname = QStringLiteral("Dube");
    b.first = QStringLiteral("Rudo");
    b.anyrtgs = QStringLiteral("N");
    b.anynts = QStringLiteral("Y");
    b.usdsal = 300;
    b.usddedn = {{111, QStringLiteral("US$ PAYE"), 30}, {115, QStringLiteral("US$ Union"), 3}};
    b.usdnet = 267;
    add(b);
    Slip z;   // ZWG only
    z.ppt = QStringLiteral("001");
    z.number = QStringLiteral("00003");
    z.surname = QStringLiteral("Ncube");
    z.first = QStringLiteral("Farai");
    z.salary = 1000;
    z.dedn = {{100, QStringLiteral("PAYE"), 100}};
    z.net = 900;
    add(z);
    request();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // The two layouts in the order they are printed into the one PDF.
    EXPECT_EQ(payslipreq().parts, (QStringList{QStringLiteral("Tqvqborderall"), QStringLiteral("Tqvqbnstborder")}));
    EXPECT_EQ(payslipreq().printed, 3) << "one payslip each";
    const auto pages = pdfWords(pdfPath());
    // Bordered pages first (employee 3 only: the one without US$ lines; employee 1, paid in both,
    // gets the both-currency payslip alone), then both-currency pages.
    std::vector<int> kinds;   // 1 bordered, 2 both currencies, 3 totals
    // Sorts the pages by words that tell the layouts apart. "Summary" is tested first and marks
    // the bordered payslip; what fits neither test counts as a totals page.
    for (const PageWords& w : pages) kinds.push_back(has(w, QStringLiteral("Summary")) ? 1 : has(w, QStringLiteral("ZWG")) && has(w, QStringLiteral("Income")) ? 2 : 3);
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], 1);
    EXPECT_TRUE(has(pages[0], QStringLiteral("Ncube")));
    EXPECT_FALSE(has(pages[0], QStringLiteral("Moyo")));
    // The kinds are numbered in print order, so a sorted list proves that bordered pages,
    // both-currency pages and totals follow each other without mixing.
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 1), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 2), 2);
    // No totals pages for the bordered part in mode "E"; the both-currency totals page splits PAYE.
    int bothTotals = 0;
    for (size_t i = 0; i < pages.size(); ++i)
        if (kinds[i] == 3) {
            ++bothTotals;
            EXPECT_TRUE(has(pages[i], QStringLiteral("30.00")));
            EXPECT_TRUE(has(pages[i], QStringLiteral("1,000.00")));
            EXPECT_TRUE(has(pages[i], QStringLiteral("1,030.00")));
            // The words above show that the amounts are there; the joined lines show that each
            // stands beside its own caption. Pages count from 1 in this call.
            const QString text = qvtest::pdfPageLines(pdfPath(), int(i) + 1).join(QLatin1Char('\n'));
            EXPECT_TRUE(text.contains(QStringLiteral("AIDS Levy 30.00"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("PAYE 1,000.00"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Total PAYE 1,030.00"))) << text.toStdString();
        }
    EXPECT_EQ(bothTotals, 1);
    // Each both-currency payslip: per currency, income less deductions = the net printed.
    int checked = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (kinds[i] != 2) continue;
        const PageWords& w = pages[i];
        // slips is in the order of the add() calls, so 0 is Moyo and 1 is Dube. The third employee
        // has no page of this kind.
        const Slip& s = has(w, QStringLiteral("Moyo")) ? slips[0] : slips[1];
        const Word* head = find(w, QStringLiteral("Income"));
        // The gross line at the foot, found by its place near the left margin. It ends the body
        // for the sums, and the net line is measured from it.
        const Word* grossPay = nullptr;
        for (const Word& x : w)
            if (x.text == QLatin1String("Gross") && x.x0 < kM + 60) grossPay = &x;
        ASSERT_NE(head, nullptr);
        ASSERT_NE(grossPay, nullptr);
        // Adds up one column of the body. The sum stops 6 points above the gross line so that the
        // totals of the foot stay out of it.
        auto total = [&](double right) {
            double t = 0;
            for (const auto& [y, a] : column(w, right, head->y0 + 2, grossPay->y0 - 6)) t += a;
            return t;
        };
        // Net lines sit one line under the gross line.
        const auto zNet = column(w, kZdRight, grossPay->y0 + 10, grossPay->y0 + 22);
        const auto uNet = column(w, kUdRight, grossPay->y0 + 10, grossPay->y0 + 22);
        const double zn = zNet.empty() ? 0 : zNet[0].second, un = uNet.empty() ? 0 : uNet[0].second;
        EXPECT_NEAR(zn, s.net, 0.005);
        EXPECT_NEAR(un, s.usdnet, 0.005);
        // For Moyo 3,250 - 300 = 2,950 in the local columns and 240 - 24.50 = 215.50 in the US$
        // ones.
        EXPECT_NEAR(total(kZiRight) - total(kZdRight), zn, 0.005) << s.number.toStdString();
        EXPECT_NEAR(total(kUiRight) - total(kUdRight), un, 0.005) << s.number.toStdString();
        for (const char* foreign : {"Stranger", "Alien", "4,444.44", "3,333.33"}) EXPECT_FALSE(has(w, QString::fromLatin1(foreign)));
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

// The both-currency totals page prints the PAYE and AIDS levy the run stored for the company, not a
// split of its PAYE total. Three employees each taxed 100.40 carry a levy of 3 % of that tax,
// 3.01, each: PAYE 103.41, so the company row holds PAYE 310.23, levy 9.03 and PAYE without the
// levy 301.20. Splitting 310.23 by 100 / 103 would give 301.19 and 9.04, a cent off each.
TEST_F(Payslips, BothCurrencyTotalsPrintTheLevyTheRunStored)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    // The company row holds the figures of three employees although only one is added below. The
    // totals page is meant to print this row and not a sum over the payslips.
    exec(QStringLiteral("update qvcotots set c7nstnogross = 1, c7rtnogross = 1, c7payeamt = 310.23, c7aidsamt = 9.03, "
                        "c7payenoaids = 301.20 where c7comp = 'ABC'"));
    Slip a;
    a.ppt = QStringLiteral("001");
    a.number = QStringLiteral("00001");
    a.surname = QStringLiteral("Moyo");
    a.first = QStringLiteral("Tendai");
    a.salary = 3000;
    a.dedn = {{100, QStringLiteral("PAYE"), 103.41}};
    a.net = 2896.59;
    a.usdsal = 200;
    a.usdnet = 200;
    a.anynts = QStringLiteral("Y");
    add(a);
    request();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto pages = pdfWords(pdfPath());
    int totals = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString text = qvtest::pdfPageLines(pdfPath(), int(i) + 1).join(QLatin1Char('\n'));
        // This caption picks out the totals page; the payslip pages are passed over.
        if (!text.contains(QStringLiteral("Total PAYE"))) continue;
        ++totals;
        EXPECT_TRUE(text.contains(QStringLiteral("AIDS Levy 9.03"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("PAYE 301.20"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Total PAYE 310.23"))) << text.toStdString();
    }
    EXPECT_EQ(totals, 1);
}

// The cost-centre payslip's company totals print the levy and the PAYE without it that the run
// stored for the company, as the both-currency totals page does (the figures of the test above:
// a split of the PAYE total by 100 / 103 is a cent off each).
TEST_F(Payslips, CostCentreTotalsPrintTheLevyTheRunStored)
{
    exec(QStringLiteral("update qvcotots set c7payeamt = 310.23, c7aidsamt = 9.03, c7payenoaids = 301.20 where c7comp = 'ABC'"));
    Slip a;
    a.ppt = QStringLiteral("001");
    a.number = QStringLiteral("00001");
    a.surname = QStringLiteral("Moyo");
    a.first = QStringLiteral("Tendai");
    a.salary = 3000;
    a.dedn = {{100, QStringLiteral("PAYE"), 103.41}};
    a.net = 2896.59;
    add(a);
    // The cost-centre list takes the paid employees of a cost centre the company has.
    exec(QStringLiteral("update qvmaster set m1gross = 3000, m1net = 2896.59 where m1comp = 'ABC' and m1number = '00001'"));
    // C1 is the cost centre that add() writes for each employee. This statement works whether or
    // not the company already has the row.
    exec(QStringLiteral("update or insert into qvcost (c1comp, c1cost, c1desc) values ('ABC', 'C1', 'Field') matching (c1comp, c1cost)"));
    request();
    // Set after request(), which would put the letter back to "B". The letter also goes into the
    // file name below.
    payslipreq().typeletter = QStringLiteral("C");
    payslipreq().changed = QStringLiteral("Y");
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString path = ctx().pdffolder + QStringLiteral("/ABC C Payslip 250624.pdf");
    const auto pages = pdfWords(path);
    int totals = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString text = qvtest::pdfPageLines(path, int(i) + 1).join(QLatin1Char('\n'));
        if (!text.contains(QStringLiteral("Total PAYE"))) continue;
        ++totals;
        EXPECT_TRUE(text.contains(QStringLiteral("AIDS Levy 9.03"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("PAYE 301.20"))) << text.toStdString();
        // 9.04 is what a split of 310.23 by 100 / 103 would give, so its absence shows that the
        // stored levy was used.
        EXPECT_FALSE(text.contains(QStringLiteral("AIDS Levy 9.04"))) << text.toStdString();
    }
    EXPECT_EQ(totals, 1);
}

TEST_F(Payslips, OptionsAreStoredAndCommittedAndDBecomesB)
{
    standardSlips();
    request();
    PayslipRequest& r = payslipreq();
    // "D" is printed as the bordered layout, and the company's stored letter has to be "B"
    // afterwards.
    r.typeletter = QStringLiteral("D");
    // These four choices are read back below from q1flag12, q1flag15, q1flag88 and q1flag59, in
    // this order.
    r.nettime = QStringLiteral("N");
    r.idno = QStringLiteral("T");
    r.namestyle = QStringLiteral("W");
    r.ratetouse = QStringLiteral("A");
    ASSERT_TRUE(b67preview());
    // A second connection sees the committed values.
    dm().ibquorin.rollback();
    // The rollback above has discarded whatever was not committed, so the values read from here on
    // are in the database for good.
    EXPECT_EQ(scalar(QStringLiteral("select p7flag68 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("B"));
    EXPECT_EQ(scalar(QStringLiteral("select q1flag12 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select q1flag15 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("T"));
    EXPECT_EQ(scalar(QStringLiteral("select q1flag88 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("W"));
    EXPECT_EQ(scalar(QStringLiteral("select q1flag59 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("A"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag68 from qvparam where p7comp = 'XYZ'")).toString().trimmed(), QStringLiteral("B"));
    // SetUp filled in only the company and the sequence of this row. A value here would mean that
    // the options were stored without regard to the company.
    EXPECT_TRUE(scalar(QStringLiteral("select q1flag12 from qvquest where q1comp = 'XYZ'")).isNull());
}

TEST_F(Payslips, NothingSelectedSaysNothingToPrintAndWritesNoFile)
{
    standardSlips();
    request();
    // add() stores p5herenow = 'Y' while this choice looks for 'E', so the filter matches no row.
    payslipreq().earlychoice = QStringLiteral("E");   // nobody was paid early
    EXPECT_FALSE(b67preview());
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Nothing to Print")});
    EXPECT_FALSE(QFileInfo::exists(pdfPath()));
    // Picked employees of the other company only: nothing of ours, nothing printed.
    dialogs->clear();
    request();
    payslipreq().specificstaff = QStringLiteral("Y");
    // No employee with this number has been added, so the clause on picked employees matches
    // nothing.
    payslipreq().picked[1] = QStringLiteral("00009");
    EXPECT_FALSE(b67preview());
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Nothing to Print")});
}

TEST_F(Payslips, LettersWithoutALayoutPrintNothing)
{
    standardSlips();
    struct Case {
        const char* letter;
        const char* onepdf;
        const char* percent;
        const char* message;
    } cases[] = {
        {"A", "N", "N", "Nothing to Print"},
        {"R", "N", "N", "Nothing to Print"},
    };
    for (const Case& k : cases) {
        // The messages add up over the runs, so the list is emptied before each case to be
        // compared as a whole.
        dialogs->clear();
        QFile::remove(pdfPath());
        request();
        payslipreq().typeletter = QString::fromLatin1(k.letter);
        payslipreq().onepdfeach = QString::fromLatin1(k.onepdf);
        ctx().q1flag41 = QString::fromLatin1(k.percent);
        EXPECT_FALSE(b67preview()) << k.letter;
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(k.message)}) << k.letter;
        // Looks at the whole folder, as a file for these letters would carry another name than
        // pdfPath().
        EXPECT_TRUE(QDir(ctx().pdffolder).entryList(QDir::Files).isEmpty()) << k.letter;
    }
}

// The text lines of the last preview.
QStringList previewLines()
{
    // Reads what CaptureViewer kept, so it has lines only after a run in print mode "P".
    QStringList out;
    for (int i = 0; i < int(CaptureViewer::last.pages.size()); ++i) out += rep::pageLines(CaptureViewer::last, i);
    return out;
}

TEST_F(Payslips, BorderedLayoutEdgeCases)
{
    Slip a;
    a.ppt = QStringLiteral("001");
    a.number = QStringLiteral("00001");
    a.surname = QStringLiteral("Moyo");
    a.first = QStringLiteral("Tendai");
    a.salary = 1000;
    a.earn = {{3, QStringLiteral("Short Hours"), 100}, {5, QStringLiteral("Zero Line"), 0}};
    a.dedn = {{100, QStringLiteral("PAYE"), 120}};
    a.net = 980;
    add(a);
    // add() does not write m3nece, and it stored m3nssae as 0 because there is no NSSA line. Both
    // are therefore set here, after the rows exist.
    exec(QStringLiteral("update qvmtd set m3nssae = 30, m3nece = 12 where m3comp = 'ABC'"));
    struct Case {
        const char* name;
        // A function and not a value, because it must run after the loop has put the context back
        // to its defaults.
        std::function<void()> set;
        QStringList present, absent;
    };
    const std::vector<Case> cases = {
        // The pay generation writes no payslip line for an earning typed at nothing, so only a
        // hand row shows how the layout prints a line stored at nothing. The NEC line and its
        // Kenyan caption over the record's figure set above.
        {"a zero amount prints blank; the record's NEC", [] {}, {QStringLiteral("5 Zero Line"), QStringLiteral("NEC 12.00")},
         {QStringLiteral("Zero Line 0.00")}},
        {"Kenya's NEC line is NHIF", [] { ctx().c2country = QStringLiteral("Ken"); }, {QStringLiteral("NHIF 12.00")}, {QStringLiteral("NEC 12.00")}},
        {"a bonus run prints no salary line", [] { ctx().c2f6 = QStringLiteral("Y"); exec_bonus(); }, {}, {QStringLiteral("Basic Salary")}},
    };
    for (const Case& k : cases) {
        // Each pass restores what any case may have changed, the bonus flag in the table included.
        // Only then does the case make its own change, after request(), so that no case inherits
        // from the one before.
        Context& c = ctx();
        c.printmode = QStringLiteral("P");
        c.c2f6 = QStringLiteral("N");
        c.c2country = QStringLiteral("Zim");
        c.p7flag62 = QStringLiteral("N");
        c.p7flag84 = QStringLiteral("N");
        exec(QStringLiteral("update qvpmaster set p5sepbonus = 'N'"));
        request();
        k.set();
        // Without this a run that showed nothing would be judged by the document of the previous
        // case.
        CaptureViewer::last = {};
        ASSERT_TRUE(b67preview()) << k.name << dialogs->texts().join(QLatin1Char('|')).toStdString();
        // One page for the payslip, one for each totals page (pay points 001, 002 and the company).
        EXPECT_EQ(CaptureViewer::last.pages.size(), 4u) << k.name;
        const QString all = previewLines().join(QLatin1Char('\n'));
        for (const QString& p : k.present) EXPECT_TRUE(all.contains(p)) << k.name << ": " << p.toStdString() << "\n" << all.toStdString();
        for (const QString& p : k.absent) EXPECT_FALSE(all.contains(p)) << k.name << ": " << p.toStdString();
    }
}

TEST_F(Payslips, PreviewShowsTheRunAndPickedEmployeesOnly)
{
    standardSlips();
    ctx().printmode = QStringLiteral("P");
    request();
    PayslipRequest& r = payslipreq();
    r.specificstaff = QStringLiteral("Y");
    r.picked[3] = QStringLiteral("00002");
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(r.printed, 1);
    // A preview goes to the viewer alone, so the PDF folder has to stay empty.
    EXPECT_TRUE(QDir(ctx().pdffolder).entryList(QDir::Files).isEmpty());
}

TEST_F(Payslips, AFailedPdfIsReportedAndAnExistingOneIsReplaced)
{
    standardSlips();
    request();
    ASSERT_TRUE(b67preview());
    ASSERT_GT(QFileInfo(pdfPath()).size(), 0);
    // Written again over the existing file: replaced by the new run.
    exec(QStringLiteral("update qvpaydedn set p4desc3 = 'Renamed Line' where p4comp = 'ABC' and p4number = '00001'"));
    // The statement above renames slot 3 of Moyo's deductions, the staff shop line. The new name
    // can only appear if the file was written again.
    request();
    ASSERT_TRUE(b67preview());
    bool renamed = false;
    for (const PageWords& w : pdfWords(pdfPath())) renamed = renamed || has(w, QStringLiteral("Renamed"));
    EXPECT_TRUE(renamed);
    // A PDF folder that is a file: the export fails, is reported once, and the run is not done.
    const QString blocker = root.file(QStringLiteral("blocker"));
    QFile b(blocker);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // An empty file now stands where the folder should be, so no PDF can be created below it.
    b.close();
    ctx().pdffolder = blocker;
    dialogs->clear();
    request();
    EXPECT_FALSE(b67preview());
    // One message and no more: the notice that a file was written must not follow the error.
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("Error Cannot Create PDF File "))) << dialogs->texts()[0].toStdString();
}

TEST_F(Payslips, LogoLayoutPrintsSignatureLinesAndYtdCaptionOnlyInScopeP)
{
    standardSlips();
    Context& c = ctx();
    c.p7flag67 = QStringLiteral("Y");
    // The logo file does not exist. The run still goes through, with its warning ahead of the
    // notice that the PDF was written.
    c.logofile = root.file(QStringLiteral("missing.png"));
    request();
    payslipreq().typeletter = QStringLiteral("L");
    ASSERT_TRUE(b67preview());
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("No Company Logo Available ") + root.file(QStringLiteral("missing.png")),
                                 qv::writtenNotice(c.pdffolder + QStringLiteral("/ABC L Payslip 250624.pdf"), false)}));
    const QString pdf = c.pdffolder + QStringLiteral("/ABC L Payslip 250624.pdf");
    const auto pages = pdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(has(pages[0], QStringLiteral("Prepared")));
    EXPECT_TRUE(has(pages[0], QStringLiteral("Centre")));
    EXPECT_FALSE(has(pages[0], QStringLiteral("Payslip")));
    // Scope "P": "YTD Payslip" in place of the cost centre.
    c.callmode = QStringLiteral("P");
    // In this scope the period and its pay date come from these fields. The date is the same as
    // before, so the second run writes to the same path.
    c.toperiod = 6;
    c.periodpayday[6] = c.c2paydate;
    dialogs->clear();
    request();
    payslipreq().typeletter = QStringLiteral("L");
    ASSERT_TRUE(b67preview());
    const auto ytd = pdfWords(pdf);
    EXPECT_TRUE(has(ytd[0], QStringLiteral("Payslip")));
    EXPECT_FALSE(has(ytd[0], QStringLiteral("Centre")));
}

TEST_F(Payslips, MonthEndSetWritesThePdfWithoutAScreen)
{
    standardSlips();
    // There is no request() here: the month-end call is given the pay points and the layout letter
    // stands in the context.
    ctx().p7flag68 = QStringLiteral("B");
    ASSERT_TRUE(d60monthendpayslips(QStringLiteral("002"), QStringLiteral("002")));
    // A single pay point is narrower than the company's range, so the title carries the "Ppt" part
    // even with both ends equal.
    const QString pdf = ctx().pdffolder + QStringLiteral("/ABC B Payslip 250624 Ppt 002-002.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // Pay point 002 has Ncube and the leaver of this period; the third employee there left
    // earlier. Moyo belongs to 001 and must be missing.
    EXPECT_EQ(payslipreq().printed, 2);
    bool moyo = false;
    for (const PageWords& w : pdfWords(pdf)) moyo = moyo || has(w, QStringLiteral("Moyo"));
    EXPECT_FALSE(moyo);
}

} // namespace
