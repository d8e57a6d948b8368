/*
 * Builds two loan reports, the transactions of a range of periods and the interest of a year or
 * period, from one snapshot of the company's loans. A run re-reads the loans and gives the shared
 * work-row frame a test that marks the employees with something to show. The layout step walks the
 * marked rows, finds their loans in the kept snapshot and fills memory rows for the bands to
 * print, so it has to follow its own run. Snapshot and row-owning forms live in the session. The
 * viewed year and periods are shared context, restored after use.
 */
#include "reports/masterfile/loantransreport.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/loans.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <map>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::kMoney9;
const QString kBalance = QStringLiteral("##,###,###,##0.##");
const QString kInterest = QStringLiteral("###,###,###.##");
using reportshared::kSheetMoney;
using reportshared::kCount;
using reportshared::loanNumber;

// One loan as read from the tables. loanFigures works from `rec` and `trans`; `date` and `texts`
// are carried along for printing and take no part in the figures.
struct TranLoan {
    LoanRecord rec;
    QString date;                   // L6DATE as stored
    std::vector<LoanTranRecord> trans;
    // The stored texts the report prints beside each transaction.
    struct Texts {
        // readLoanBook fills these by position from l5trandate, l5tdesc, l5comment and l5refer. As
        // the four have the same type, a change of their order here would compile and print the
        // texts in the wrong columns.
        QString trandate, tdesc, comment, refer;
    };
    // Runs parallel to `trans`: texts[k] belongs to trans[k]. Both get one entry per row read, and
    // the row builders index both with the same k, so sorting or erasing in one alone would put
    // the wrong texts beside an amount.
    std::vector<Texts> texts;
};

using Loans = std::vector<TranLoan>;

// Every loan of a company with its transactions, read by two statements: the run's snapshot, which
// the layouts of the same run print from.
struct LoanBook {
    // The company the book was read for; loanBook compares it with the current one and reads again
    // when they differ.
    QString comp;
    QHash<QString, int> byNumber;   // stored employee number (reportshared::numberKey) -> index in `loans`
    // The map holds an index into this vector instead of a pointer, because the vector still grows
    // while the map is being filled and growth can move its elements.
    std::vector<Loans> loans;
    // Gives null for an employee without loans, which the callers take as "skip him". The pointer
    // looks into this book, so it is good only as long as the caller keeps its shared_ptr to the
    // book.
    const Loans* of(const QString& number) const
    {
        const auto it = byNumber.constFind(number);
        return it == byNumber.constEnd() ? nullptr : &loans[size_t(*it)];
    }
};

// Reads the loans first and the transactions second, and joins them in memory; a transaction can
// only be hung on a loan that is already in the book. Neither statement filters by year or period,
// because loanFigures is handed a loan's transactions from before and after the report's range as
// well. The range tests come later.
LoanBook readLoanBook()
{
    LoanBook book;
    book.comp = ctx().c2comp;
    // The sort by loan number settles the order in which an employee's loans are printed, as the
    // later steps walk the vector in the order it was filled.
    QSqlQuery q = db().exec(QStringLiteral("select l6number, l6loanno, l6amt, l6acnt, l6repay, l6pcent, l6taxyear, l6period, l6date "
                                           "from qvloan where l6comp = ? order by l6number, l6loanno"),
                            {book.comp});
    while (q.next()) {
        TranLoan l;
        const QString number = reportshared::numberKey(q.value(0));
        l.rec.loanno = loanNumber(q.value(1));
        l.rec.amt = q.value(2).toDouble();
        l.rec.acnt = q.value(3).toString().trimmed();
        l.rec.repay = q.value(4).toDouble();
        l.rec.pcent = q.value(5).toDouble();
        l.rec.taxyear = q.value(6).toInt();
        l.rec.period = q.value(7).toInt();
        l.date = q.value(8).toString().trimmed();
        // The first loan of an employee opens his entry. The index is taken from the size before
        // emplace_back: the first employee gets 0 and the size becomes 1, the next gets 1. The two
        // statements have to stay together and in this order.
        auto it = book.byNumber.constFind(number);
        if (it == book.byNumber.constEnd()) {
            it = book.byNumber.insert(number, int(book.loans.size()));
            book.loans.emplace_back();
        }
        book.loans[size_t(*it)].push_back(std::move(l));
    }
    // The sort by employee keeps the lookups below few; the sort by date and type is the order in
    // which a loan's transactions are printed.
    QSqlQuery t = db().exec(QStringLiteral("select l5number, l5loanno, l5date, l5type, l5taxyear, l5period, l5amt, l5trandate, l5tdesc, "
                                           "l5comment, l5refer from qvlntran where l5comp = ? order by l5number, l5loanno, l5date, l5type"),
                            {book.comp});
    // The rows come by employee and loan: the employee is looked up only when the number changes.
    QString lastNumber;
    // A pointer into book.loans is possible here because the loop above has finished and the outer
    // vector no longer grows.
    Loans* emp = nullptr;
    while (t.next()) {
        const QString number = reportshared::numberKey(t.value(0));
        // The test on `emp` covers the first row, where an empty stored number would equal the
        // still empty lastNumber. It also repeats the lookup for further rows of an employee
        // without loans, with the same null result.
        if (number != lastNumber || !emp) {
            lastNumber = number;
            const auto it = book.byNumber.constFind(number);
            emp = it == book.byNumber.constEnd() ? nullptr : &book.loans[size_t(*it)];
        }
        // A transaction whose employee has no loan is dropped, and so is one whose loan number is
        // not found below; it reaches neither the balance nor the report.
        if (!emp) continue;
        const QString loanno = loanNumber(t.value(1));
        TranLoan* loan = nullptr;
        // Both sides of the comparison came through loanNumber, so they are in the same form. If
        // an employee had two loans with equal numbers, the first would take the transactions of
        // both.
        for (TranLoan& l : *emp)
            if (l.rec.loanno == loanno) {
                loan = &l;
                break;
            }
        if (!loan) continue;
        LoanTranRecord tr;
        tr.date = t.value(2).toString().trimmed();
        tr.type = t.value(3).toString().trimmed();
        tr.taxyear = t.value(4).toInt();
        tr.period = t.value(5).toInt();
        tr.amt = t.value(6).toDouble();
        loan->trans.push_back(std::move(tr));
        loan->texts.push_back({t.value(7).toString().trimmed(), t.value(8).toString().trimmed(), t.value(9).toString().trimmed(),
                               t.value(10).toString().trimmed()});
    }
    return book;
}

// The snapshot of the last run of this session.
struct LoanBookKept {
    // Shared and const, so that a caller still holding the book can go on reading it after a later
    // run has put a new one here.
    std::shared_ptr<const LoanBook> book;
};

// A run passes true and starts from the tables. The layout step passes false and gets the book the
// marking was done with, so the printed figures are those that were tested. Without a kept book,
// or after a change of company, it is read in either case. Both reports use this one slot, so a
// run of one replaces the book of the other.
std::shared_ptr<const LoanBook> loanBook(bool fresh)
{
    LoanBookKept& kept = currentSession().kept<LoanBookKept>();
    if (fresh || !kept.book || kept.book->comp != ctx().c2comp)
        kept.book = std::make_shared<const LoanBook>(readLoanBook());
    return kept.book;
}

// Both ends of the period range count, and a zero amount does not. For year 2024, periods 3 to 5,
// an amount of 10 in period 5 of 2024 passes, while period 6, another year or an amount of 0 does
// not. The run and the row builder share this test, so a marked employee's transactions are picked
// by the same rule that marked him.
bool inRange(const LoanTransOptions& o, const LoanTranRecord& t)
{
    return t.taxyear == o.year && t.amt != 0 && t.period >= o.fromperiod && t.period <= o.toperiod;
}

// Every loanFigures call here uses this mode. Marking and row building work the figures out
// separately, and with different modes an employee could be marked for a loan that the row builder
// then judges otherwise.
LoanBalanceMode storedMode()
{
    // The balance after the standing repayment, as the pay run stores it.
    LoanBalanceMode m;
    m.project = QStringLiteral("Y");
    return m;
}

// True for a loan that is paid up and ended in a year other than the report's, earlier or later.
// For a 2024 report that is a loan ended in 2023, but not one ended in 2024 or one still open.
bool paidUpElsewhere(const LoanFigures& f, int year) { return f.pdup == QLatin1String("Y") && f.endyear != year; }

// The loan is printed for a marked employee.
bool printedLoan(const LoanTransOptions& o, const LoanFigures& f)
{
    // A paid-up loan needs both the option and an end in the report's year. In a 2024 report a
    // loan ended in 2024 prints with `paidUp` on and not with it off; one ended in 2023 prints in
    // neither case. The test in runLoanTransactions is wider, as it does not look at `paidUp`, so
    // a marked employee can end up without rows.
    if (f.pdup == QLatin1String("Y") && !(o.paidUp && f.endyear == o.year))
        return false;
    return !(o.specific && o.transactions && f.code != o.code);
}

// The range takes one of three shapes: no limits, a single pay point, or a span of pay points. The
// employee limits count only for a single pay point; in a span they have no effect. The
// comparisons go by character and not by numeric value, so "10" sorts before "9".
bool inEmployeeRange(const FrameOptions& r, const FrameEmployee& e)
{
    if (r.fromppt.isEmpty() && r.toppt.isEmpty())
        return true;
    if (r.fromppt == r.toppt) {
        if (e.ppt != r.fromppt)
            return false;
        // An empty first or last employee leaves that end open: with "20" as the first and no
        // last, "20" and whatever sorts after it pass.
        if (!r.firstemp.isEmpty() && e.number < r.firstemp)
            return false;
        return r.lastemp.isEmpty() || e.number <= r.lastemp;
    }
    // Both ends are included. An empty `fromppt` leaves the lower end open, since an empty text
    // sorts before the others.
    return e.ppt >= r.fromppt && e.ppt <= r.toppt;
}

// Maps the deduction codes 500 to 550 to their descriptions. For a code that has no row, or lies
// outside these limits, the lookup `names.value` gives an empty text, and the report shows a blank
// description.
QHash<int, QString> loanCodeNames()
{
    QHash<int, QString> m;
    QSqlQuery q = db().exec(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn > 499 and d1dedn < 551"), {ctx().c2comp});
    while (q.next())
        m.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    return m;
}

// reportRows appends its values by position in this order, while the layouts read them by name. A
// field added or moved here has to be added or moved in both append calls there, or the later
// columns shift.
const QStringList kLoanTranFields{
    QStringLiteral("kind"),   QStringLiteral("ppt"),     QStringLiteral("pptdesc"), QStringLiteral("number"),   QStringLiteral("name"),
    QStringLiteral("loanno"), QStringLiteral("acnt"),    QStringLiteral("ddesc"),   QStringLiteral("lperiod"),  QStringLiteral("ldate"),
    QStringLiteral("lamt"),   QStringLiteral("lbal"),    QStringLiteral("lrepay"),  QStringLiteral("tdesc"),    QStringLiteral("tperiod"),
    QStringLiteral("ttrandate"), QStringLiteral("tdate"), QStringLiteral("ttype"),  QStringLiteral("tamt"),     QStringLiteral("trep"),
    QStringLiteral("tint"),   QStringLiteral("tjnl"),    QStringLiteral("comment"), QStringLiteral("refer"),    QStringLiteral("tyear"),
    QStringLiteral("empkey"), QStringLiteral("loankey"), QStringLiteral("loancount")};

// Keeps the rows together with the layout that reads them. `layout->rows` is a plain pointer to
// `rows`, so the form has to stay alive until the output is finished; that is why it is held by
// the session and not by the method that builds it.
struct LoanTransForm : LayoutForm {
    LoanTransForm() : LayoutForm(QStringLiteral("Tqvqylntran")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};

// Session slot of the transaction report. loanTransLayout puts a new form here at each call, which
// frees the rows of the one before, so a layout from an earlier call must not be printed after
// that.
struct LoanTransForms {
    std::unique_ptr<LoanTransForm> form;
};

// The rows of the marked employees: per printed loan a loan row ("L") and, when transactions are
// printed (always in the re-input file), a row per transaction of the range ("T").
std::unique_ptr<rep::MemoryRows> reportRows(const LoanTransOptions& o, bool file, LoanTransResult* counts)
{
    auto rows = std::make_unique<rep::MemoryRows>(kLoanTranFields);
    const std::shared_ptr<const LoanBook> book = loanBook(false);
    const QHash<int, QString> names = loanCodeNames();
    FrameOptions ranges = o.ranges;
    // The options stay as they are; only this copy gets the upper limit. "~" comes after the
    // digits and letters in ASCII, so pay points made of those sort below it.
    if (ranges.fromppt.isEmpty() && ranges.toppt.isEmpty())
        ranges.toppt = QStringLiteral("~~~");   // no range: every pay point
    const std::unique_ptr<rep::MemoryRows> marked = printedWorkRows(ranges);
    const bool withTrans = file || o.transactions;
    int nloans = 0, nlines = 0;
    for (int i = 0; i < marked->count(); ++i) {
        const QString ppt = marked->at(i, QStringLiteral("p5ppt")).toString().trimmed();
        const QString pptdesc = marked->at(i, QStringLiteral("p1desc")).toString().trimmed();
        const QString number = marked->at(i, QStringLiteral("p5number")).toString().trimmed();
        const QString name = marked->at(i, QStringLiteral("p5name")).toString().trimmed();
        // His loans and his group by his stored number: "9" and "    9" are two employees.
        const QString key = marked->at(i, QStringLiteral("numberkey")).toString();
        // The pay point is part of the key, so one stored number under two pay points makes two
        // groups. The loan key adds the loan number to this, which keeps loan 1 of one employee
        // apart from loan 1 of the next in the group breaks.
        const QString empkey = ppt + QLatin1Char('|') + key;
        const Loans* found = book->of(key);
        if (!found)
            continue;
        for (const TranLoan& l : *found) {
            const LoanFigures f = loanFigures(l.rec, l.trans, storedMode());
            if (!printedLoan(o, f))
                continue;
            // Counted before the transactions are looked at, so a loan with none in the range is
            // included. The marks are set per employee: one transaction in the range brings in his
            // other printable loans too.
            ++nloans;
            const QString loankey = empkey + QLatin1Char('|') + l.rec.loanno;
            const QString ddesc = names.value(f.code);
            // The file gets no loan rows because fileLayout prints whatever row it is given,
            // without a test on the kind; a loan row would come out as a line with amount 0.
            if (!file)
                rows->append({QStringLiteral("L"), ppt, pptdesc, number, name, l.rec.loanno, l.rec.acnt, ddesc, l.rec.period, l.date,
                              l.rec.amt, double(f.bal), double(f.repay), QString(), 0, QString(), QString(), QString(), 0.0, 0.0, 0.0, 0.0,
                              QString(), QString(), 0, empkey, loankey, 1});
            if (!withTrans)
                continue;
            for (size_t k = 0; k < l.trans.size(); ++k) {
                const LoanTranRecord& t = l.trans[k];
                if (!inRange(o, t))
                    continue;
                ++nlines;
                const TranLoan::Texts& x = l.texts[k];
                // The type decides the amount column: "R" goes to `trep`, "I" to `tint`, "J" and
                // "E" both to `tjnl`. An amount of another type stands in `tamt` alone, which of
                // the three layouts only the re-input file reads.
                const bool r = t.type == QLatin1String("R"), in = t.type == QLatin1String("I");
                const bool j = t.type == QLatin1String("J") || t.type == QLatin1String("E");
                // The row repeats the loan's texts but has 0 for the loan's amounts and count, so
                // that a group's sum takes them once. A loan of 1000 with an "R" of 100 and an "I"
                // of 20 gives three rows: `lamt` 1000 + 0 + 0, `trep` 0 + 100 + 0, `tint` 0 + 0 +
                // 20, `loancount` 1 + 0 + 0.
                rows->append({QStringLiteral("T"), ppt, pptdesc, number, name, l.rec.loanno, l.rec.acnt, ddesc, l.rec.period, l.date, 0.0,
                              0.0, 0.0, x.tdesc, t.period, x.trandate, t.date, t.type, t.amt, r ? t.amt : 0.0, in ? t.amt : 0.0, j ? t.amt : 0.0,
                              x.comment, x.refer, t.taxyear, empkey, loankey, 0});
            }
        }
    }
    // `counts` may be null when only the rows are wanted. The fields filled by the run, such as
    // `marked`, are left as they are.
    if (counts) {
        counts->loans = nloans;
        counts->lines = nlines;
    }
    return rows;
}

using reportshared::isKind;
using reportshared::runOn;
using reportshared::runAt;

// The printed layout.
rep::LayoutPtr loanTranPrintedLayout(const LoanTransOptions& o)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->bands.reserve(12);   // the band references below stay valid
    l->title = QStringLiteral("Loan Transaction Report");
    // The page is turned before its width is read below, so that the elements placed back from
    // `width` are measured on the landscape page.
    l->page.landscape();
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, QStringLiteral("Loan Transaction Report"), 200)).bold();
    // Empty at this point: loanTransLayout finds the element by its name and writes the selection
    // text into it. That lookup passes over a missing element, so after a rename here the heading
    // would stay blank.
    h.add(Element::label(QStringLiteral("qrlhead"), 340, 14, QString(), 260));
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 14, QStringLiteral("Run on ") + runOn() + QStringLiteral(" at ") + runAt(), 150))
        .right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120));
    h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period"), 200));
    h.add(Element::label(QStringLiteral("qrlupdates"), 340, 28, QStringLiteral("Pay Updates"), 100));
    h.add(Element::label(QStringLiteral("qrlyear"), 450, 28, QStringLiteral("Tax Year"), 100));
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 28, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();

    struct Col {
        const char* top;
        const char* bottom;
        double left, width;
        bool number;
    };
    // The positions and widths are repeated as numbers in the detail band, the loan footer and
    // `sums`. Moving a column means changing it in each of them: the loan balance, for one, stands
    // at 516 with width 62 here, in `qrdlbal` and in the sums.
    const std::vector<Col> cols{{"Employee", "Number", 0, 40, false},  {"", "Name", 42, 90, false},        {"Loan", "Number", 134, 40, false},
                                {"Loan", "Type", 176, 40, false},      {"", "Description", 218, 90, false}, {"", "Per", 310, 22, false},
                                {"", "Date", 334, 52, false},          {"Original ", "Amount", 388, 62, true}, {"Dedns", "to Date", 452, 62, true},
                                {"Loan", "Balance", 516, 62, true},    {"Current", "Dedn", 580, 56, true},  {"", "Interest", 638, 56, true},
                                {"", "Journals", 696, 56, true}};
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    int n = 0;
    for (const Col& c : cols) {
        Element a = Element::label(QStringLiteral("qrhtop") + QString::number(n), c.left, 0, QString::fromLatin1(c.top), c.width);
        Element b = Element::label(QStringLiteral("qrhbot") + QString::number(n), c.left, 11, QString::fromLatin1(c.bottom), c.width);
        if (c.number) {
            a.right();
            b.right();
        }
        ch.add(std::move(a)).bold();
        ch.add(std::move(b)).bold();
        ++n;
    }
    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gp.groupField = QStringLiteral("ppt");
    gp.forceNewPage = o.newPage;
    gp.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gp.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 40)).bold();
    gp.add(Element::text(QStringLiteral("qrdpptdesc"), 94, 2, QStringLiteral("pptdesc"), 200)).bold();
    // A band of height 0 shows nothing itself. It is there for the break on `empkey`, which the
    // footer `gfemp` refers to by the band's name; `dtbloan` does the same for `loankey` and
    // `gfloan`.
    rep::Band& ge = l->addBand(QStringLiteral("dtbemp"), BandKind::GroupHeader, 0);
    ge.groupField = QStringLiteral("empkey");
    ge.reprintOnNewPage = false;
    rep::Band& gl = l->addBand(QStringLiteral("dtbloan"), BandKind::GroupHeader, 0);
    gl.groupField = QStringLiteral("loankey");
    gl.reprintOnNewPage = false;

    const auto loanRow = [](const rep::RowSource& r) { return isKind(r, "L"); };
    const auto tranRow = [](const rep::RowSource& r) { return isKind(r, "T"); };
    // Makes the test for transactions of one type, or of two when `b` is not null. The pointers
    // are captured as they are and the texts are not copied, so the arguments should be string
    // literals, which outlive the layout.
    const auto ofType = [](const char* a, const char* b) {
        return [a, b](const rep::RowSource& r) {
            const QString t = r.value(QStringLiteral("ttype")).toString();
            return isKind(r, "T") && (t == QLatin1String(a) || (b && t == QLatin1String(b)));
        };
    };
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    // Without transactions the detail lines are switched off and the loan footer serves as the
    // loan's single line; the loan rows are still needed, because the footers take their sums and
    // texts from them.
    d.enabled = o.transactions;
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 40)).when(loanRow);
    d.add(Element::text(QStringLiteral("qrdname"), 42, 0, QStringLiteral("name"), 90)).when(loanRow);
    d.add(Element::text(QStringLiteral("qrdloanno"), 134, 0, QStringLiteral("loanno"), 40)).when(loanRow);
    d.add(Element::text(QStringLiteral("qrdacnt"), 176, 0, QStringLiteral("acnt"), 40)).when(loanRow);
    d.add(Element::text(QStringLiteral("qrdddesc"), 218, 0, QStringLiteral("ddesc"), 90)).when(loanRow);
    // Loan and transaction elements share the places at 218, 310 and 334. The `when` tests pick
    // one of the two by the kind of the row, so they do not print over each other.
    d.add(Element::text(QStringLiteral("qrdtdesc"), 218, 0, QStringLiteral("tdesc"), 90)).when(tranRow);
    d.add(Element::text(QStringLiteral("qrdlperiod"), 310, 0, QStringLiteral("lperiod"), 22)).when(loanRow);
    d.add(Element::text(QStringLiteral("qrdtperiod"), 310, 0, QStringLiteral("tperiod"), 22)).when(tranRow);
    d.add(Element::text(QStringLiteral("qrdldate"), 334, 0, QStringLiteral("ldate"), 52)).when(loanRow);
    // The printed report shows `ttrandate`, which comes from l5trandate; the spreadsheet and the
    // file show `tdate`, from l5date.
    d.add(Element::text(QStringLiteral("qrdtdate"), 334, 0, QStringLiteral("ttrandate"), 52)).when(tranRow);
    d.add(Element::number(QStringLiteral("qrdlamt"), 388, 0, QStringLiteral("lamt"), kMoney9, 62)).right().when(loanRow);
    d.add(Element::number(QStringLiteral("qrdrep"), 452, 0, QStringLiteral("trep"), kMoney9, 62)).right().when(ofType("R", nullptr));
    d.add(Element::number(QStringLiteral("qrdlbal"), 516, 0, QStringLiteral("lbal"), kBalance, 62)).right().when(loanRow);
    d.add(Element::number(QStringLiteral("qrdlrepay"), 580, 0, QStringLiteral("lrepay"), kMoney9, 56)).right().when(loanRow);
    d.add(Element::number(QStringLiteral("qrdint"), 638, 0, QStringLiteral("tint"), kInterest, 56)).right().when(ofType("I", nullptr));
    d.add(Element::number(QStringLiteral("qrdjnl"), 696, 0, QStringLiteral("tjnl"), kMoney9, 56)).right().when(ofType("J", "E"));

    // The loan footer: "Loan Totals" with transactions, the employee's name without.
    rep::Band& fl = l->addBand(QStringLiteral("gfloan"), BandKind::GroupFooter, 14);
    fl.footerOf = QStringLiteral("dtbloan");
    if (o.transactions)
        fl.add(Element::label(QStringLiteral("qrfloantot"), 42, 1, QStringLiteral("Loan Totals"), 90)).bold();
    else
        fl.add(Element::text(QStringLiteral("qrfname"), 42, 1, QStringLiteral("name"), 90));
    // These loan texts are the same on the loan row and on its transaction rows, so the footer
    // shows the same values whichever row of the group it reads.
    fl.add(Element::text(QStringLiteral("qrfnumber"), 0, 1, QStringLiteral("number"), 40));
    fl.add(Element::text(QStringLiteral("qrfloanno"), 134, 1, QStringLiteral("loanno"), 40));
    fl.add(Element::text(QStringLiteral("qrfacnt"), 176, 1, QStringLiteral("acnt"), 40));
    fl.add(Element::text(QStringLiteral("qrfddesc"), 218, 1, QStringLiteral("ddesc"), 90));
    fl.add(Element::text(QStringLiteral("qrflperiod"), 310, 1, QStringLiteral("lperiod"), 22));
    fl.add(Element::text(QStringLiteral("qrfldate"), 334, 1, QStringLiteral("ldate"), 52));
    // `p` is a prefix that keeps the element names of the four calling bands apart. `loanFields`
    // adds the loan's own amounts to the three transaction sums.
    const auto sums = [&](rep::Band& b, const QString& p, bool loanFields) {
        if (loanFields) {
            b.add(Element::sum(p + QStringLiteral("lamt"), 388, 1, QStringLiteral("lamt"), kMoney9, 62)).right();
            b.add(Element::sum(p + QStringLiteral("lbal"), 516, 1, QStringLiteral("lbal"), kBalance, 62)).right();
            b.add(Element::sum(p + QStringLiteral("lrepay"), 580, 1, QStringLiteral("lrepay"), kMoney9, 56)).right();
        }
        b.add(Element::sum(p + QStringLiteral("rep"), 452, 1, QStringLiteral("trep"), kMoney9, 62)).right();
        b.add(Element::sum(p + QStringLiteral("int"), 638, 1, QStringLiteral("tint"), kInterest, 56)).right();
        b.add(Element::sum(p + QStringLiteral("jnl"), 696, 1, QStringLiteral("tjnl"), kMoney9, 56)).right();
    };
    // With transactions the loan's detail line already shows the original amount, balance and
    // current deduction, so the footer adds up the transactions alone. Without them the footer is
    // the only line of the loan and carries these amounts as well.
    sums(fl, QStringLiteral("qrfl"), !o.transactions);

    rep::Band& fe = l->addBand(QStringLiteral("gfemp"), BandKind::GroupFooter, 16);
    fe.footerOf = QStringLiteral("dtbemp");
    fe.enabled = o.employeeTotals;
    fe.add(Element::label(QStringLiteral("qrfemp"), 0, 2, QStringLiteral("Employee"), 40)).bold();
    fe.add(Element::label(QStringLiteral("qrfemptot"), 42, 2, QStringLiteral("Totals"), 40)).bold();
    fe.add(Element::text(QStringLiteral("qrfempno"), 84, 2, QStringLiteral("number"), 40));
    sums(fe, QStringLiteral("qrfe"), true);

    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 22);
    fp.footerOf = QStringLiteral("dtbppt");
    fp.add(Element::label(QStringLiteral("qrfppt"), 0, 4, QStringLiteral("Pay Point"), 40)).bold();
    fp.add(Element::text(QStringLiteral("qrfpptno"), 42, 4, QStringLiteral("ppt"), 30)).bold();
    fp.add(Element::label(QStringLiteral("qrfppttot"), 74, 4, QStringLiteral("Totals"), 40)).bold();
    fp.add(Element::sum(QStringLiteral("qrfpcount"), 134, 4, QStringLiteral("loancount"), kCount, 40)).right();
    fp.add(Element::label(QStringLiteral("qrfpprinted"), 176, 4, QStringLiteral("Loans Printed"), 70));
    sums(fp, QStringLiteral("qrfp"), true);
    fp.add(Element::line(QStringLiteral("qrfpline"), 0, 19, width));

    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::label(QStringLiteral("qrscotot"), 0, 4, QStringLiteral("Company Totals"), 90)).bold();
    s.add(Element::sum(QStringLiteral("qrscount"), 134, 4, QStringLiteral("loancount"), kCount, 40)).right();
    s.add(Element::label(QStringLiteral("qrsprinted"), 176, 4, QStringLiteral("Loans Printed"), 70));
    sums(s, QStringLiteral("qrs"), true);
    s.add(Element::label(QStringLiteral("qrlend"), 0, 26, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    return l;
}

using reportshared::col;

// Fills the first line of both spreadsheets. The suffix is "2" for the report and "3" for the
// re-input file, the same digits that printLoanTransactions passes to selectSpreadsheet, so the
// two places have to change together.
void titleLine(rep::Band& t, const QString& suffix, const QString& title)
{
    t.add(Element::label(QStringLiteral("qrlprog") + suffix, col(0), 0, QStringLiteral("Quorin"), 38));
    t.add(Element::label(QStringLiteral("qreversion") + suffix, col(1), 0, QStringLiteral("Version"), 38));
    t.add(Element::label(QStringLiteral("qrlcomp") + suffix, col(2), 0, QStringLiteral("Company"), 38));
    t.add(Element::label(QStringLiteral("qredate") + suffix, col(3), 0, QStringLiteral("Pay Date"), 38));
    t.add(Element::label(QStringLiteral("qrltitle") + suffix, col(4), 0, title, 38));
    t.add(Element::label(QStringLiteral("qrlrunon") + suffix, col(5), 0, QStringLiteral("Run on"), 38));
    t.add(Element::label(QStringLiteral("qrlrundate") + suffix, col(6), 0, runOn(), 38));
    t.add(Element::label(QStringLiteral("qrlruntime") + suffix, col(7), 0, runAt(), 38));
}

// Heading i stands at col(i), where the detail elements of that column are placed too, so the
// order of `heads` has to follow the column numbers used there. The offset of 12 puts the headings
// under the title line in the same band.
void headingLine(rep::Band& t, const QStringList& heads)
{
    for (int i = 0; i < heads.size(); ++i)
        t.add(Element::label(QStringLiteral("qrhcol") + QString::number(i), col(i), 12, heads[i], 38));
}

// The spreadsheet of the report.
rep::LayoutPtr loanTranSheetLayout(const LoanTransOptions& o)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->bands.reserve(12);   // the band references below stay valid
    l->title = QStringLiteral("Loan Transaction Report");
    l->page.width = 2000;
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    titleLine(t, QStringLiteral("2"), QStringLiteral("Loan Transaction Report"));
    headingLine(t, {QStringLiteral("Ppt"), QStringLiteral("Descr"), QStringLiteral("Man No"), QStringLiteral("Name"), QStringLiteral("Loan No"),
                    QStringLiteral("Loan Type"), QStringLiteral("Description"), QStringLiteral("Date"), QStringLiteral("Original Amt"),
                    QStringLiteral("Interest"), QStringLiteral("Journals"), QStringLiteral("Dedns to Date"), QStringLiteral("Current Dedn"),
                    QStringLiteral("Balance"), QStringLiteral("Comment")});
    rep::Band& gl = l->addBand(QStringLiteral("dtbloan"), BandKind::GroupHeader, 0);
    gl.groupField = QStringLiteral("loankey");
    gl.reprintOnNewPage = false;
    const auto loanRow = [](const rep::RowSource& r) { return isKind(r, "L"); };
    const auto ofType = [](const char* a, const char* b) {
        return [a, b](const rep::RowSource& r) {
            const QString t = r.value(QStringLiteral("ttype")).toString();
            return isKind(r, "T") && (t == QLatin1String(a) || (b && t == QLatin1String(b)));
        };
    };
    const auto tranRow = [](const rep::RowSource& r) { return isKind(r, "T"); };
    // A loan row fills columns 0 to 8. A transaction row leaves pay point and employee blank and
    // gives loan number, description, date, the amount column of its type and the comment. Current
    // deduction and balance, columns 12 and 13, appear in the loan's total line alone.
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    const char* loanFields[] = {"ppt", "pptdesc", "number", "name", "loanno", "acnt", "ddesc", "ldate"};
    for (int i = 0; i < 8; ++i)
        d.add(Element::text(QStringLiteral("qrel") + QString::number(i), col(i), 0, QString::fromLatin1(loanFields[i]), 38)).when(loanRow);
    d.add(Element::number(QStringLiteral("qrelamt"), col(8), 0, QStringLiteral("lamt"), kSheetMoney, 38)).when(loanRow);
    d.add(Element::text(QStringLiteral("qretloanno"), col(4), 0, QStringLiteral("loanno"), 38)).when(tranRow);
    d.add(Element::text(QStringLiteral("qretdesc"), col(6), 0, QStringLiteral("tdesc"), 38)).when(tranRow);
    d.add(Element::text(QStringLiteral("qretdate"), col(7), 0, QStringLiteral("tdate"), 38)).when(tranRow);
    d.add(Element::number(QStringLiteral("qretint"), col(9), 0, QStringLiteral("tint"), kSheetMoney, 38)).when(ofType("I", nullptr));
    d.add(Element::number(QStringLiteral("qretjnl"), col(10), 0, QStringLiteral("tjnl"), kSheetMoney, 38)).when(ofType("J", "E"));
    d.add(Element::number(QStringLiteral("qretrep"), col(11), 0, QStringLiteral("trep"), kSheetMoney, 38)).when(ofType("R", nullptr));
    d.add(Element::text(QStringLiteral("qretcomment"), col(14), 0, QStringLiteral("comment"), 38)).when(tranRow);
    rep::Band& f = l->addBand(QStringLiteral("gfloan"), BandKind::GroupFooter, 12);
    f.footerOf = QStringLiteral("dtbloan");
    const char* totalFields[] = {"number", "name", "loanno", "acnt", "ddesc", "ldate"};
    // The list starts with the employee number, which belongs in column 2, hence i + 2: the last
    // entry, `ldate` with i = 5, lands in column 7 under "Date".
    for (int i = 0; i < 6; ++i)
        f.add(Element::text(QStringLiteral("qrft") + QString::number(i), col(i + 2), 0, QString::fromLatin1(totalFields[i]), 38));
    f.add(Element::sum(QStringLiteral("qrftint"), col(9), 0, QStringLiteral("tint"), kSheetMoney, 38));
    f.add(Element::sum(QStringLiteral("qrftjnl"), col(10), 0, QStringLiteral("tjnl"), kSheetMoney, 38));
    f.add(Element::sum(QStringLiteral("qrftrep"), col(11), 0, QStringLiteral("trep"), kSheetMoney, 38));
    f.add(Element::sum(QStringLiteral("qrftrepay"), col(12), 0, QStringLiteral("lrepay"), kSheetMoney, 38));
    f.add(Element::sum(QStringLiteral("qrftbal"), col(13), 0, QStringLiteral("lbal"), kSheetMoney, 38));
    (void)o;
    return l;
}

// The re-input file: the import's field order, no total lines.
rep::LayoutPtr fileLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep3"));
    l->bands.reserve(12);   // the band references below stay valid
    l->title = QStringLiteral("Loan Transaction for Re-Input");
    l->page.width = 2000;
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    titleLine(t, QStringLiteral("3"), QStringLiteral("Loan Transaction for Re-Input"));
    headingLine(t, {QStringLiteral("Ppt"), QStringLiteral("Descr"), QStringLiteral("Man No"), QStringLiteral("Name"), QStringLiteral("Loan No"),
                    QStringLiteral("Date"), QStringLiteral("Amount"), QStringLiteral("Type"), QStringLiteral("Reference"), QStringLiteral("Period"),
                    QStringLiteral("Year"), QStringLiteral("Description"), QStringLiteral("Comment"), QStringLiteral("Loan Code")});
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    // The order is that of the headings above, entry by entry. Index 6 is `tamt`, the one column
    // set as a number; it holds the amount whatever the type, with `ttype` beside it to tell which
    // type it is. Inserting a field before it means changing the 6 in the loop and the 14 as well.
    const char* fields[] = {"ppt", "pptdesc", "number", "name", "loanno", "tdate", "tamt", "ttype", "refer", "tperiod", "tyear", "tdesc", "comment", "acnt"};
    for (int i = 0; i < 14; ++i) {
        const QString f = QString::fromLatin1(fields[i]);
        d.add(i == 6 ? Element::number(QStringLiteral("qrf") + f, col(i), 0, f, kSheetMoney, 38)
                     : Element::text(QStringLiteral("qrf") + f, col(i), 0, f, 38));
    }
    return l;
}

// With `allPeriods` the whole year counts and `o.period` is ignored. Unlike inRange this lets a
// zero amount through.
bool interestOf(const LoanInterestReportOptions& o, const LoanTranRecord& t)
{
    return t.type == QLatin1String("I") && t.taxyear == o.year && (o.allPeriods || t.period == o.period);
}

// The loan counts for the interest listing: a balance above 0 and, when one is chosen, the code.
bool interestLoan(const LoanInterestReportOptions& o, const LoanFigures& f) { return f.bal > 0 && (!o.specific || f.code == o.code); }

// loanInterestLayout appends its values by position in this order. The last two fields are 1 on
// the first line of a loan or of an employee and 0 on the others, so that plain sums over them
// count loans and employees instead of lines.
const QStringList kInterestFields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                                  QStringLiteral("loanno"), QStringLiteral("trandate"), QStringLiteral("period"), QStringLiteral("acnt"),
                                  QStringLiteral("ddesc"),  QStringLiteral("amt"),     QStringLiteral("loanfirst"), QStringLiteral("empfirst")};

// A slot apart from LoanTransForms, so that building the interest listing does not free the rows
// of a transaction report, nor the other way round.
struct InterestForms {
    std::unique_ptr<LoanTransForm> form;
};

// One table of columns gives both the headings and the detail elements, so a column moves in one
// place. The totals in the two closing bands repeat the position of the amount, 448 with width 80,
// and have to follow it.
rep::LayoutPtr interestLayout(const LoanInterestReportOptions& o, const QString& typeCaption)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->bands.reserve(12);   // the band references below stay valid
    l->title = QStringLiteral("Current Loan Interest Transactions");
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 220)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, QStringLiteral("Current Loan Interest Transactions"), 200)).bold();
    h.add(Element::label(QStringLiteral("qrltype"), 340, 14, typeCaption, 120));
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 28, QStringLiteral("Run on ") + runOn() + QStringLiteral(" at ") + runAt(), 150))
        .right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120));
    h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period"), 160));
    h.add(Element::label(QStringLiteral("qrlupdates"), 0, 42, QStringLiteral("Pay Updates"), 100));
    h.add(Element::label(QStringLiteral("qrlyear"), 130, 42, QStringLiteral("Tax Year"), 100));
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 42, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    struct Col {
        const char* top;
        const char* bottom;
        const char* field;
        double left, width;
    };
    const std::vector<Col> cols{{"Employee", "Number", "number", 0, 44},   {"", "Name", "name", 46, 110},
                                {"Loan", "Number", "loanno", 158, 44},     {"Loan", "Date", "trandate", 204, 56},
                                {"", "Period", "period", 262, 30},         {"Loan", "Code", "acnt", 294, 40},
                                {"", "Description", "ddesc", 336, 110},    {"Interest", "Amount", "amt", 448, 80}};
    // `ch` is still used in the loop below, after two more bands have been added. That works
    // because the reserve above made room for them; a growing vector would move the band and leave
    // the reference dangling.
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gp.groupField = QStringLiteral("ppt");
    gp.forceNewPage = o.newPage;
    gp.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gp.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 40)).bold();
    gp.add(Element::text(QStringLiteral("qrdpptdesc"), 94, 2, QStringLiteral("pptdesc"), 200)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    int n = 0;
    for (const Col& c : cols) {
        const bool amount = QLatin1String(c.field) == QLatin1String("amt");
        const bool period = QLatin1String(c.field) == QLatin1String("period");
        Element a = Element::label(QStringLiteral("qrhtop") + QString::number(n), c.left, 0, QString::fromLatin1(c.top), c.width);
        Element b = Element::label(period ? QStringLiteral("qrlperiod") : QStringLiteral("qrhbot") + QString::number(n), c.left, 11,
                                   QString::fromLatin1(c.bottom), c.width);
        Element v = amount ? Element::number(QStringLiteral("qrdamt"), c.left, 0, QStringLiteral("amt"), kMoney9, c.width)
                           : Element::text(period ? QStringLiteral("qrdperiod") : QStringLiteral("qrd") + QString::fromLatin1(c.field), c.left,
                                           0, QString::fromLatin1(c.field), c.width);
        if (amount) {
            a.right();
            b.right();
            v.right();
        }
        // For a single period the column is switched off but keeps its place, so the columns to
        // its right stand the same in both forms of the listing.
        if (period) {
            b.enabled = o.allPeriods;
            v.enabled = o.allPeriods;
        }
        ch.add(std::move(a)).bold();
        ch.add(std::move(b)).bold();
        d.add(std::move(v));
        ++n;
    }
    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 20);
    fp.footerOf = QStringLiteral("dtbppt");
    fp.add(Element::label(QStringLiteral("qrfppttot"), 0, 4, QStringLiteral("Pay Point Totals"), 90)).bold();
    fp.add(Element::sum(QStringLiteral("qrfpcount"), 158, 4, QStringLiteral("loanfirst"), kCount, 44)).right();
    fp.add(Element::label(QStringLiteral("qrfpprinted"), 204, 4, QStringLiteral("Loans Printed"), 80));
    fp.add(Element::sum(QStringLiteral("qrfpamt"), 448, 4, QStringLiteral("amt"), kMoney9, 80)).right();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 58);
    s.add(Element::label(QStringLiteral("qrscotot"), 0, 4, QStringLiteral("Company Totals"), 90)).bold();
    s.add(Element::sum(QStringLiteral("qrsempcount"), 90, 4, QStringLiteral("empfirst"), kCount, 44)).right();
    s.add(Element::label(QStringLiteral("qrsempprinted"), 136, 4, QStringLiteral("Employees Printed"), 90));
    s.add(Element::sum(QStringLiteral("qrscount"), 90, 18, QStringLiteral("loanfirst"), kCount, 44)).right();
    s.add(Element::label(QStringLiteral("qrsprinted"), 136, 18, QStringLiteral("Loans Printed"), 90));
    s.add(Element::sum(QStringLiteral("qrsamt"), 448, 4, QStringLiteral("amt"), kMoney9, 80)).right();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 40, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    return l;
}

} // namespace

bool runLoanInterest(const LoanInterestReportOptions& o, LoanInterestResult& out, Progress* progress)
{
    out = LoanInterestResult{};
    Context& c = ctx();
    const int heldYear = c.viewyear;
    // The report's year stands in the shared context for the length of the run. It is put back
    // before the result is tested, so that a run that returns false leaves the caller's year in
    // place too.
    c.viewyear = o.year;
    std::shared_ptr<const LoanBook> book;
    FrameOptions f;
    f.staffscope = o.allPeriods ? QStringLiteral("Y") : QStringLiteral("C");
    f.showabsent = o.allPeriods ? QStringLiteral("Y") : QStringLiteral("N");
    FrameSteps steps;
    // The book is read in the start step, so the frame has to call this before the first employee;
    // until then `book` is null. The steps capture locals by reference and must not be used after
    // this method has returned.
    steps.start = [&] { book = loanBook(true); };
    steps.employee = [&](const FrameEmployee& e) {
        const Loans* found = book->of(e.key);
        if (!found)
            return false;
        for (const TranLoan& l : *found) {
            // One interest line on one qualifying loan is enough to mark the employee, and the
            // search ends there. Which of his lines print is decided later by loanInterestLayout,
            // with the same two tests.
            if (!interestLoan(o, loanFigures(l.rec, l.trans, storedMode())))
                continue;
            for (const LoanTranRecord& t : l.trans)
                if (interestOf(o, t))
                    return true;
        }
        return false;
    };
    FrameCounts n;
    const bool ok = runWorkRows(f, steps, n, progress);
    c.viewyear = heldYear;
    if (!ok)
        return false;
    out.ran = true;
    out.read = n.read;
    out.marked = n.marked;
    return true;
}

// Works from the marks and the snapshot that runLoanInterest left behind, so it belongs directly
// after that run. The returned layout points at rows owned by the session's form and is good until
// the next call, which replaces the form.
rep::LayoutPtr loanInterestLayout(const LoanInterestReportOptions& o, LoanInterestResult* counts)
{
    InterestForms& forms = currentSession().kept<InterestForms>();
    forms.form = std::make_unique<LoanTransForm>();
    LoanTransForm& form = *forms.form;
    form.rows = std::make_unique<rep::MemoryRows>(kInterestFields);
    const std::shared_ptr<const LoanBook> book = loanBook(false);
    const QHash<int, QString> names = loanCodeNames();
    FrameOptions all;
    all.toppt = QStringLiteral("~~~");
    const std::unique_ptr<rep::MemoryRows> marked = printedWorkRows(all);
    int nloans = 0, nlines = 0;
    for (int i = 0; i < marked->count(); ++i) {
        const QString ppt = marked->at(i, QStringLiteral("p5ppt")).toString().trimmed();
        const QString pptdesc = marked->at(i, QStringLiteral("p1desc")).toString().trimmed();
        const QString number = marked->at(i, QStringLiteral("p5number")).toString().trimmed();
        const QString name = marked->at(i, QStringLiteral("p5name")).toString().trimmed();
        const Loans* found = book->of(marked->at(i, QStringLiteral("numberkey")).toString());
        if (!found)
            continue;
        bool firstOfEmployee = true;
        for (const TranLoan& l : *found) {
            const LoanFigures f = loanFigures(l.rec, l.trans, storedMode());
            if (!interestLoan(o, f))
                continue;
            bool firstOfLoan = true;
            for (size_t k = 0; k < l.trans.size(); ++k) {
                const LoanTranRecord& t = l.trans[k];
                if (!interestOf(o, t))
                    continue;
                ++nlines;
                // A loan is counted at its first printed line. One with a balance above 0 but no
                // interest in the chosen period has no line and is not counted.
                if (firstOfLoan)
                    ++nloans;
                form.rows->append({ppt, pptdesc, number, name, l.rec.loanno, l.texts[k].trandate, t.period, l.rec.acnt, names.value(f.code),
                                   t.amt, firstOfLoan ? 1 : 0, firstOfEmployee ? 1 : 0});
                // An employee with two loans, of two lines and of one, gets `loanfirst` 1, 0, 1
                // and `empfirst` 1, 0, 0, which add up to two loans and one employee. For this
                // firstOfLoan starts again with each loan, firstOfEmployee only with each
                // employee.
                firstOfLoan = firstOfEmployee = false;
            }
        }
    }
    if (counts) {
        counts->loans = nloans;
        counts->lines = nlines;
    }
    QString type = QStringLiteral("All Loans");
    if (o.specific) {
        QSqlQuery q = db().exec(QStringLiteral("select d1desc from qvdedn where d1comp = ? and d1dedn = ?"), {ctx().c2comp, o.code});
        // The heading names the chosen code by its description, and is blank when the company has
        // no such code.
        type = q.next() ? q.value(0).toString().trimmed() : QString();
    }
    form.layout = interestLayout(o, type);
    form.layout->rows = form.rows.get();
    return form.layout;
}

bool printLoanInterest(const LoanInterestReportOptions& o, LoanInterestResult* counts)
{
    Context& c = ctx();
    // Has to come first: it creates the form that the next line fetches, and on the first use in a
    // session the slot would otherwise still be null.
    const rep::LayoutPtr lay = loanInterestLayout(o, counts);
    LoanTransForm& f = *currentSession().kept<InterestForms>().form;
    const QString heldCallmode = c.callmode;
    const int heldYear = c.viewyear;
    c.callmode = QStringLiteral("P");
    c.viewyear = o.year;
    startHeadingMode();
    ReportVars& r = repvars();
    // Assigned after startHeadingMode, so that this value holds for the output whatever that call
    // has set.
    r.headingmode = QStringLiteral("N");
    PlainTextField page;
    page.setText(o.newPage ? QStringLiteral("Yes") : QStringLiteral("No"));
    // `page` is a local that hands the new-page choice on as "Yes" or "No". The report variables
    // keep a plain pointer to it, so it has to be taken out again before this method returns.
    r.newpagebox = &page;
    f.selectPrinted(lay, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    r.newpagebox = nullptr;
    c.callmode = heldCallmode;
    c.viewyear = heldYear;
    return out;
}

// Prints nothing when the run returns false. A run that marked nobody still goes on to the print
// step, whose result is then returned.
bool loanInterestPreview(const LoanInterestReportOptions& o, LoanInterestResult& out, Progress* progress)
{
    if (!runLoanInterest(o, out, progress))
        return false;
    return printLoanInterest(o, &out);
}

// For 2024, periods 3 to 5, the title is "LoanTrans 2024 Per 3 to 5" and the file date; with 3 as
// both first and last period it is "LoanTrans 2024 Per 3" and the date. The period part is also
// left in the context's `currcaption`. h44filedate is called before `filedate` is read.
QString loanTransTitle(const LoanTransOptions& o)
{
    Context& c = ctx();
    c.currcaption = QStringLiteral(" Per ") + QString::number(o.fromperiod);
    if (o.fromperiod < o.toperiod)
        c.currcaption += QStringLiteral(" to ") + QString::number(o.toperiod);
    h44filedate();
    return QStringLiteral("LoanTrans ") + QString::number(o.year) + c.currcaption + vars().filedate;
}

// Marks the employees of the range who have a transaction in the chosen periods on a loan that
// counts. Year and periods stand in the shared context during the run and are put back before the
// result is tested. On false, `out` holds the values of a fresh result.
bool runLoanTransactions(const LoanTransOptions& o, LoanTransResult& out, Progress* progress)
{
    out = LoanTransResult{};
    Context& c = ctx();
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    std::shared_ptr<const LoanBook> book;
    FrameOptions f = o.ranges;
    f.staffscope = QStringLiteral("Y");
    FrameSteps steps;
    steps.start = [&] { book = loanBook(true); };
    steps.employee = [&](const FrameEmployee& e) {
        if (!inEmployeeRange(o.ranges, e))
            return false;
        const Loans* found = book->of(e.key);
        if (!found)
            return false;
        bool marked = false;
        for (const TranLoan& l : *found) {
            const LoanFigures fig = loanFigures(l.rec, l.trans, storedMode());
            if (paidUpElsewhere(fig, o.year))
                continue;
            // A loan with an original amount of 0 does not get its employee marked when loans are
            // listed without transactions. With transactions it does, as there are lines to show.
            if (l.rec.amt == 0 && !o.transactions)
                continue;
            if (o.specific && fig.code != o.code)
                continue;
            for (const LoanTranRecord& t : l.trans)
                if (inRange(o, t)) {
                    marked = true;
                    break;
                }
            // One transaction in the range settles it, so the remaining loans need no figures.
            // Which of the employee's loans print is decided again in reportRows.
            if (marked)
                break;
        }
        return marked;
    };
    FrameCounts n;
    const bool ok = runWorkRows(f, steps, n, progress);
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    if (!ok)
        return false;
    out.ran = true;
    out.read = n.read;
    out.marked = n.marked;
    return true;
}

rep::LayoutPtr loanTransLayout(const LoanTransOptions& o, const QString& printmode, LoanTransResult* counts)
{
    LoanTransForms& forms = currentSession().kept<LoanTransForms>();
    forms.form = std::make_unique<LoanTransForm>();
    LoanTransForm& f = *forms.form;
    const bool sheet = printmode == QLatin1String("E");
    // Report 2 becomes the re-input file in print mode "E" alone; in another mode it gets the same
    // printed layout as the other report numbers.
    const bool file = sheet && o.reportno == 2;
    f.rows = reportRows(o, file, counts);
    if (file)
        f.layout = fileLayout();
    else if (sheet)
        f.layout = loanTranSheetLayout(o);
    else
        f.layout = loanTranPrintedLayout(o);
    if (!sheet) {
        QString head = o.paidUp ? QStringLiteral(" Includes Loans paid up this year") : QStringLiteral(" Outstanding Loans only");
        if (o.specific) {
            QSqlQuery q = db().exec(QStringLiteral("select d1desc from qvdedn where d1comp = ? and d1dedn = ?"), {ctx().c2comp, o.code});
            const QString desc = q.next() ? q.value(0).toString().trimmed() : QString();
            // The code is padded to ten places and the selection text comes last: code 501 with
            // paid-up loans left out gives "Specific Code 501", seven blanks of padding and one
            // more, the description, then " Outstanding Loans only".
            head = QStringLiteral("Specific Code ") + QString::number(o.code).leftJustified(10, QLatin1Char(' ')) + QLatin1Char(' ') + desc + head;
        }
        if (rep::Element* e = f.layout->findElement(QStringLiteral("qrlhead")))
            e->caption = head;
    }
    f.layout->rows = f.rows.get();
    return f.layout;
}

bool printLoanTransactions(const LoanTransOptions& o, LoanTransResult* counts)
{
    Context& c = ctx();
    const rep::LayoutPtr lay = loanTransLayout(o, c.printmode, counts);
    LoanTransForm& f = *currentSession().kept<LoanTransForms>().form;
    const QString heldCallmode = c.callmode;
    const int heldFrom = c.fromperiod, heldTo = c.toperiod, heldYear = c.viewyear;
    c.callmode = QStringLiteral("P");
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    c.viewyear = o.year;
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    PlainTextField page;
    page.setText(o.newPage ? QStringLiteral("Yes") : QStringLiteral("No"));
    r.newpagebox = &page;
    // Repeats the choice made in loanTransLayout, by mode "E" and report number 2, so that the
    // digit names the layout just built. A change to one of the two tests has to be made in the
    // other.
    if (c.printmode == QLatin1String("E"))
        f.selectSpreadsheet(lay, o.reportno == 2 ? QStringLiteral("3") : QStringLiteral("2"));
    else
        f.selectPrinted(lay, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // Cleared while `page` still exists, and before the context is put back; both happen whether
    // or not the output succeeded.
    r.newpagebox = nullptr;
    c.callmode = heldCallmode;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.viewyear = heldYear;
    return out;
}

// `out` passes through both steps: the run resets it and fills `read` and `marked`, then the print
// step adds `loans` and `lines`. The reverse order would lose the latter two.
bool loanTransPreview(const LoanTransOptions& o, LoanTransResult& out, Progress* progress)
{
    if (!runLoanTransactions(o, out, progress))
        return false;
    return printLoanTransactions(o, &out);
}

} // namespace qv
