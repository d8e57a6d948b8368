/*
 * Produces the loan spreadsheet in one of two shapes: the deductions now being taken, or a summary
 * of the transactions on each loan. printloantran makes a new form in the session and hands over
 * to preploantran, which has the form read its rows, picks one of three sheet layouts, has it
 * written and then drops the form. The three layouts share one in-memory row set, so they differ
 * only in the columns they show. The record check, loanrecord, and the current-deductions listing
 * apply the same test, deducted, so both judge a loan alike. The employee, company and period
 * flags come from the shared context, which must be set before any of this runs.
 */
#include "reports/period/loandeductions.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "payroll/calc/loans.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::kSheetMoney;

// One sheet column: name is the suffix of its heading and detail element names, field must be one
// of kLoanDednFields, and amount picks a money cell instead of a text cell.
struct LoanDednCol {
    const char* name;
    const char* head;
    const char* field;
    bool amount;
};

// The order of the entries is the order of the columns on the sheet, since the position is worked
// out from the index.
const LoanDednCol kCurrentCols[] = {{"ppt", "Pay Point", "p5ppt", false},       {"desc", "Desc", "p1desc", false},
                            {"number", "Number", "p5number", false},    {"name", "Name", "p5name", false},
                            {"first", "First Name", "p5firstname", false}, {"loanno", "Loan Number", "l6loanno", false},
                            {"date", "Loan Date", "l6date", false},     {"repay", "Deduction", "repay", true},
                            {"bal", "Balance", "bal", true}};
// With the pay-point totals: the deduction beside the pay point, no description.
const LoanDednCol kCurrentPptCols[] = {{"ppt", "Pay Point", "p5ppt", false},       {"repay", "Deduction", "repay", true},
                               {"number", "Number", "p5number", false},    {"name", "Name", "p5name", false},
                               {"first", "First Name", "p5firstname", false}, {"loanno", "Loan Number", "l6loanno", false},
                               {"date", "Loan Date", "l6date", false},     {"bal", "Balance", "bal", true}};
const LoanDednCol kLoanDednTranCols[] = {{"number", "Number", "p5number", false},   {"name", "Name", "p5name", false},
                         {"loanno", "Loan Number", "l6loanno", false}, {"code", "Loan Code", "code", false},
                         {"desc", "Description", "codedesc", false}, {"date", "Date", "l6date", false},
                         {"interest", "Interest", "interest", true}, {"journals", "Journals", "journals", true},
                         {"dedns", "Dedns to Date", "dedns", true},  {"repay", "Current Dedn", "repay", true},
                         {"bal", "Balance", "bal", true}};

// The row values are appended by position, so this order must match both append calls in
// LoanDeductionsForm::open, 14 values each. A field added here needs a value in both.
const QStringList kLoanDednFields{QStringLiteral("p5ppt"),    QStringLiteral("p1desc"),  QStringLiteral("p5number"), QStringLiteral("p5name"),
                          QStringLiteral("p5firstname"), QStringLiteral("l6loanno"), QStringLiteral("l6date"), QStringLiteral("code"),
                          QStringLiteral("codedesc"), QStringLiteral("interest"), QStringLiteral("journals"), QStringLiteral("dedns"),
                          QStringLiteral("repay"),    QStringLiteral("bal")};

// Takes the column array by reference so that its length is known to the loop; one function thus
// serves tables of different lengths.
template <size_t n>
rep::LayoutPtr loanDednSheetLayout(const QString& name, const LoanDednCol (&cols)[n])
{
    auto l = std::make_shared<rep::Layout>(name);
    l->title = kLoanDeductionsTitle;
    // Room for all three bands is reserved first because hb is still used after d has been added;
    // if the list had to grow in between, the earlier reference would dangle.
    l->bands.reserve(3);
    const double w = 50;
    // Columns are 50 wide and start at index times 50, so column 3 starts at 150. The title cells
    // use the same grid as the data.
    auto x = [w](int column) { return double(column) * w; };
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Toskane"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, kLoanDeductionsTitle, w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(5), 0, QStringLiteral("Run on"), w));
    // The run date and time are fixed when the layout is built, not when the sheet is written,
    // which is one reason to build a new form for each run.
    t.add(Element::label(QStringLiteral("qrerundate"), x(6), 0, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(7), 0, QTime::currentTime().toString(QStringLiteral("hh:mm")), w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    int i = 0;
    for (const LoanDednCol& c : cols) {
        const QString n2 = QString::fromLatin1(c.name);
        hb.add(Element::label(QStringLiteral("qreh") + n2, x(i), 0, QString::fromLatin1(c.head), w));
        if (c.amount)
            d.add(Element::number(QStringLiteral("qred") + n2, x(i), 0, QString::fromLatin1(c.field), kSheetMoney, w));
        else
            d.add(Element::text(QStringLiteral("qred") + n2, x(i), 0, QString::fromLatin1(c.field), w));
        ++i;
    }
    return l;
}

// A loan as stored. The current listing uses only its number and date and has the amounts worked
// out afresh; the transaction listing uses bal and repay as they stand here.
struct LoanRow {
    QString loanno, date, acnt;
    double bal = 0, repay = 0;
};

// This company's loans by employee number, in loan-number order.
QHash<QString, std::vector<LoanRow>> loansOfCompany()
{
    QHash<QString, std::vector<LoanRow>> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l6number, l6loanno, l6date, l6acnt, l6bal, l6repay from qvloan where l6comp = ? "
                                                    "order by l6number, l6loanno"),
                                     {ctx().c2comp});
    // Rows arrive sorted by loan number within the employee, so appending keeps that order in each
    // list. A null amount reads as 0.
    while (q.next())
        out[reportshared::numberKey(q.value(0))].push_back(
            {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(), q.value(4).toDouble(),
             q.value(5).toDouble()});
    return out;
}

// The worked-out figures of an employee's loan (the employee in hand is set for the read and put
// back after it).
LoanFigures loanDednFiguresOf(const QString& number, const QString& loanno)
{
    // b200loanbalfigures is given only the loan number and takes the employee from the context, so
    // m1number is swapped for the call. The old value is copied first, so the caller's employee is
    // in hand again afterwards.
    Context& c = ctx();
    const QString keep = c.m1number;
    c.m1number = number;
    LoanFigures f = b200loanbalfigures(loanno);
    c.m1number = keep;
    return f;
}

// Both amounts must be strictly above 0: a balance of 120 with a repayment of 0 fails, and so does
// a loan whose figures could not be worked out.
bool deducted(const LoanFigures& f) { return f.workedOut && f.bal > 0 && f.repay > 0; }

} // namespace

LoanDeductionsForm::LoanDeductionsForm() : LayoutForm(QStringLiteral("Tqvqdlntran"))
{
    QuickRep2 = loanDednSheetLayout(QStringLiteral("QuickRep2"), kCurrentCols);
    QuickRep3 = loanDednSheetLayout(QStringLiteral("QuickRep3"), kLoanDednTranCols);
    QuickRep4 = loanDednSheetLayout(QStringLiteral("QuickRep4"), kCurrentPptCols);
}

// Goes through the company's pay points in table order and, within each, through the pay master,
// so rows come out grouped by pay point. An employee whose pay point is not among them gets no
// row. Loans, code names and sums are loaded beforehand, so that each employee needs only lookups
// for them. The walk moves the current record of both data module tables.
void LoanDeductionsForm::open(bool current)
{
    const Context& c = ctx();
    const QHash<QString, std::vector<LoanRow>> loans = loansOfCompany();
    QHash<QString, QString> codeNames;
    if (!current) {
        // Keyed by the code as plain number text, the same form loanCode takes below; an unknown
        // code gives an empty description.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ?"), {c.c2comp});
        while (q.next())
            codeNames.insert(QString::number(q.value(0).toInt()), q.value(1).toString().trimmed());
    }
    // The transactions of each loan summed by kind: interest, journals and repayments.
    struct Sums {
        long double interest = 0, journals = 0, dedns = 0;
    };
    QHash<QString, Sums> sums;
    if (!current) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l5number, l5loanno, l5type, sum(l5amt) from qvlntran where l5comp = ? "
                                                        "group by l5number, l5loanno, l5type"),
                                         {c.c2comp});
        while (q.next()) {
            // The separator keeps keys distinct: without it employee 12 with loan 3 and employee 1
            // with loan 23 would both give 123.
            Sums& s = sums[reportshared::numberKey(q.value(0)) + QLatin1Char('|') + q.value(1).toString().trimmed()];
            const QString type = q.value(2).toString().trimmed();
            const long double amt = q.value(3).toDouble();
            // Types J and E share one total, so J 10 and E -4 give journals of 6. A type not
            // tested here enters none of the three columns.
            if (type == QLatin1String("I"))
                s.interest += amt;
            else if (type == QLatin1String("J") || type == QLatin1String("E"))
                s.journals += amt;
            else if (type == QLatin1String("R"))
                s.dedns += amt;
        }
    }
    const bool updated = c.p7flag88 == Y;
    auto rows = std::make_unique<rep::MemoryRows>(kLoanDednFields);
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        for (pm.first(); !pm.eof(); pm.next()) {
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != code)
                continue;
            const QString number = pm.field(QStringLiteral("p5number")).asString().trimmed();
            const QString name = pm.field(QStringLiteral("p5name")).asString().trimmed();
            const QString first = pm.field(QStringLiteral("p5firstname")).asString().trimmed();
            // The key must go through numberKey exactly as in loansOfCompany, or the lookup would
            // miss the employee's loans.
            const QString key = reportshared::numberKey(pm.field(QStringLiteral("p5number")).asString());
            const auto it = loans.constFind(key);
            if (it == loans.constEnd())
                continue;
            for (const LoanRow& l : *it) {
                if (current) {
                    const LoanFigures f = loanDednFiguresOf(pm.field(QStringLiteral("p5number")).asString(), l.loanno);
                    if (!deducted(f))
                        continue;
                    // The code, its description and the three sums are not shown in this listing,
                    // but they are filled with blanks and zeros to keep repay and bal in their
                    // places.
                    rows->append({code, desc, number, name, first, l.loanno, l.date, QString(), QString(), 0.0, 0.0, 0.0, double(f.repay),
                                  double(f.bal)});
                } else {
                    // value() returns zero sums for a loan without transactions, so the loan is
                    // still listed.
                    const Sums s = sums.value(key + QLatin1Char('|') + l.loanno);
                    const QString loanCode = QString::number(loanCodeOf(l.acnt));
                    // Before the period is updated the stored balance does not yet reflect this
                    // repayment: 500 with a repayment of 50 shows 450, and once updated the stored
                    // balance is shown as it is.
                    const long double bal = updated ? static_cast<long double>(l.bal) : b10cents(static_cast<long double>(l.bal) - l.repay);
                    rows->append({code, desc, number, name, first, l.loanno, l.date, loanCode, codeNames.value(loanCode),
                                  double(b10cents(s.interest)), double(b10cents(s.journals)), double(b10cents(s.dedns)), l.repay, double(bal)});
                }
            }
        }
    }
    // cursors_ owns the rows and the layouts hold plain pointers to them, so all three must be
    // pointed at the new set once the old one is cleared.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep2->rows = QuickRep3->rows = QuickRep4->rows = cursors_.back().get();
}

int LoanDeductionsForm::rowCount() const
{
    // Gives 0 before open has run. The cast relies on open being what fills cursors_, with a
    // MemoryRows.
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

namespace {
// Returns the session's own pointer by reference, so that printloantran can fill it and
// preploantran can empty it.
std::unique_ptr<LoanDeductionsForm>& loanForm() { return currentSession().kept<std::unique_ptr<LoanDeductionsForm>>(); }
} // namespace

void loanrecord()
{
    Context& c = ctx();
    // Starting from N means an employee without loans, or with none that passes the test, stays
    // unselected.
    c.willprint = N;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l6loanno from qvloan where l6comp = ? and l6number = ? order by l6loanno"),
                                     {c.c2comp, c.m1number});
    QStringList loans;
    while (q.next())
        loans << q.value(0).toString();
    // The loan numbers are copied out and the query closed before any figures are worked out, so
    // it is not left open during those calculations or at the early return.
    q.finish();
    for (const QString& loanno : loans) {
        if (deducted(b200loanbalfigures(loanno))) {
            c.willprint = Y;
            return;
        }
    }
}

// Needs the form that printloantran put in the session and returns false without it. The form is
// released at the end, so a second call on its own also returns false.
bool preploantran()
{
    Context& c = ctx();
    LoanDeductionsForm* form = loanForm().get();
    if (!form)
        return false;
    for (const rep::LayoutPtr& l : {form->QuickRep2, form->QuickRep3, form->QuickRep4})
        l->element(QStringLiteral("qreversion")).caption = c.versioncaption;
    // Only scope C gives the current deductions; any other value gives the transactions, where the
    // pay-point totals option has no effect.
    const bool current = c.callmode == QLatin1String("C");
    repvars().headingmode = N;
    form->open(current);
    if (!current)
        form->selectSpreadsheet(form->QuickRep3);
    else if (commonrun().pptotals56 == Y)
        form->selectSpreadsheet(form->QuickRep4);
    else
        form->selectSpreadsheet(form->QuickRep2);
    // The result is kept before the form is released; form points to a destroyed object after the
    // reset and must not be used.
    const bool out = n114pdatehds();
    loanForm().reset();
    return out;
}

bool printloantran()
{
    // Assigning a new form also destroys one left in the session, so no rows or run time carry
    // over.
    loanForm() = std::make_unique<LoanDeductionsForm>();
    return preploantran();
}

} // namespace qv
