/*
 * Decides employee by employee whether a transfer line is paid, then turns the marked pay-master
 * rows into one spreadsheet. transferrecord works on the current employee and leaves its verdict
 * and texts in the shared context and its amounts in the common run, where the report's row writer
 * picks them up. excelcombinedacnts runs after that walk and reads the result back from the
 * database, not from those shared fields. The two refusal functions return a message that stops a
 * run, or an empty string to let it go on.
 */
#include "reports/period/combinedacnts.h"

#include "codes/banks.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/idindexes.h"
#include "payments/transferposting.h"
#include "reports/common/commonrun.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"
#include "common/session.h"

#include <QDate>
#include <QSqlQuery>

#include <memory>

namespace qv {

namespace {

using reportshared::is;

// Works on its own copy, so the caller's string is untouched: "12 345 678" comes back as
// "12345678". Only the plain blank is removed; tabs and other characters stay.
QString noBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// Indexed by month number less 1, so month 3 takes entry 2, "Mar". The fixed English words keep
// the payment reference independent of the machine's locale.
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The run pays US$ out of a company paying both currencies: the amounts are the US$ nets.
bool usdOfTwo()
{
    // Both halves are needed: a US$ run of a company whose p7flag122 is neither "E" nor "C" is
    // still paid from m1net, not from m1nstnet.
    const Context& c = ctx();
    return request().currencychoice == QLatin1String("Y") && (is(c.p7flag122, "E") || is(c.p7flag122, "C"));
}

} // namespace

// Filters the joined name character by character and cuts to 30 only afterwards, so dropped
// characters do not use up the length. "Jane" and "Moyo/2" give "Jane Moyo2". Letters of any
// alphabet pass, since the test is Unicode's and not a plain A to Z range.
QString cleanPayeeName(const QString& first, const QString& surname)
{
    QString out;
    for (const QChar ch : first.trimmed() + QLatin1Char(' ') + surname.trimmed())
        if (ch.isLetterOrNumber() || ch == QLatin1Char(' ') || ch == QLatin1Char('\'') || ch == QLatin1Char(',') ||
            ch == QLatin1Char('-') || ch == QLatin1Char('.'))
            out += ch;
    return out.left(30);
}

void splitPayeeName(const QString& name, QString& first, QString& surname)
{
    // "Anna Maria Moyo" splits into "Anna ", with its blank, and "Maria Moyo"; only the first
    // blank counts. The cut to 20 comes after the split, so a long first part never pushes
    // characters into the surname.
    const int blank = name.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        first = name;
        surname = name;
    } else {
        first = name.left(blank + 1);
        surname = name.mid(blank + 1);
    }
    first = first.left(20);
    surname = surname.left(20);
}

// transferrecord does not repeat this test: with p7flag99 "Y" it takes m1bankamt whatever currency
// the run has. The refusal therefore has to be asked for before the walk starts.
QString transferRecordRefusal()
{
    if (usdOfTwo() && is(ctx().p7flag99, "Y"))
        return QStringLiteral("The payee bank amounts are paid in ZWG only: a US$ transfer file cannot be written");
    return {};
}

TransferLine& transferline() { return currentSession().kept<TransferLine>(); }

void readempbank()
{
    // Expects rowamt[3] to hold the line's amount already, because it is copied to rowamt[4] here;
    // transferrecord sets it just before the call. The branch must also be read before its number
    // is converted, as branchno is the text that d40integer turns into branchnumber.
    CommonRun& run = commonrun();
    f80readbank();
    f90readbranch();
    // The listing prints the line's amount from its second pay amount.
    run.rowamt[4] = run.rowamt[3];
    d40integer(ctx().branchno, transferline().branchnumber);
}

void transferrecord()
{
    // Sets the shared fields to "not paid" first and then tests the employee step by step. Each
    // early return leaves willprint at "N", and only the last lines turn it to "Y", so a new
    // condition can simply return as long as it stands before them.
    Context& c = ctx();
    CommonRun& run = commonrun();
    const QString service = request().serviceletter;
    // The row writer adds the service's own field to the line by the kind of the file listed.
    c.payfilekind = service;
    c.willprint = QStringLiteral("N");
    run.rowamt[3] = 0;
    run.rowamt[4] = 0;
    c.reptext1.clear();
    c.reptext2.clear();
    c.reptext3.clear();
    c.reptext4.clear();
    // The service's own field starts empty: an employee who is not paid carries none of the
    // employee read before him.
    if (is(service, "S")) {
        c.branchsortcode.clear();
        c.branchno.clear();
        transferline().branchnumber = 0;
    } else if (is(service, "Z")) {
        c.idkey.clear();
    }
    // Methods "C" and "Q" (cheque) never go out as a transfer, even when p7flag83 is "A" and all
    // other methods are taken. With any other p7flag83 the employee's method must equal it.
    const QString pm = c.m1pmethod.trimmed();
    if (is(pm, "C") || is(pm, "Q"))
        return;
    if (!is(c.p7flag83, "A") && pm != c.p7flag83)
        return;
    Database& db = dm().ibquorin;
    // The employee's own payment fields, read for this employee.
    QSqlQuery m = db.exec(QStringLiteral("select m1bankamt, m1cashpd, m1nstnet, m1net, m1acnt, m1masterman, m1payeeid, m1payeefirst,"
                                         " m1payeename, m1first, m1name, m1idno from qvmaster where m1comp = ? and m1number = ?"),
                          {c.c2comp, c.m1number});
    if (!m.next())
        return;
    // Amounts are compared and carried as whole cents: 0.29 times 100 is slightly under 29 in a
    // double, and rounding makes it exactly 29. A null column counts as 0 and so fails the test
    // for a positive amount.
    const auto cents = [](const QVariant& v) { return std::llround(v.toDouble() * 100.0); };
    const long long bankamt = cents(m.value(0)), cashpd = cents(m.value(1));
    const long long net = usdOfTwo() ? cents(m.value(2)) : cents(m.value(3));
    QString account = noBlanks(m.value(4).toString());
    const QString masterman = m.value(5).toString().trimmed();
    const bool payees = is(c.p7flag99, "Y");
    const bool cashadvance = is(service, "E") && is(c.p7flag112, "Y");
    // One amount decides, in this order: the cash advance for service "E" with p7flag112 "Y", else
    // the payee bank amount with p7flag99 "Y", else the net. The choice of amount further down
    // follows the same order and must stay in step with it.
    if (cashadvance ? cashpd <= 0 : payees ? bankamt <= 0 : net <= 0)
        return;
    // The account of the line, or the cell number for mobile money paid to cells.
    if (is(c.p7flag100, "Y") && (is(pm, "E") || is(pm, "Z"))) {
        // The cell number replaces the bank account completely. An employee without a personal row
        // or without a cell number ends with an empty account and is not paid; there is no falling
        // back to m1acnt.
        QSqlQuery p = db.exec(QStringLiteral("select p6cell from qvpersonal where p6comp = ? and p6number = ?"), {c.c2comp, c.m1number});
        account = p.next() ? noBlanks(p.value(0).toString()) : QString();
    }
    if (account.isEmpty())
        return;
    account = noBlanks(f283preacnt(account));
    const long long amount = cashadvance ? cashpd : payees ? bankamt : net;
    QString id = m.value(11).toString().trimmed();
    QString payeename;
    // The value 99999 in m1masterman marks a payee held in the employee's own row: identity and
    // name come from the payee columns, while the account stays the one found above.
    if (payees && masterman == QLatin1String("99999")) {
        id = m.value(6).toString().trimmed();
        payeename = m.value(8).toString().trimmed();
    } else if (payees && !masterman.isEmpty()) {
        // Paid through another employee: that employee's account, identity and name.
        QSqlQuery j = db.exec(QStringLiteral("select m1acnt, m1idno, m1name from qvmaster where m1comp = ? and upper(m1number) = upper(?)"),
                              {c.c2comp, masterman.rightJustified(5, QLatin1Char(' '))});
        // An empty account of the other employee is kept empty and not passed through f283preacnt,
        // so that the check below can drop the line.
        if (j.next()) {
            const QString joint = noBlanks(j.value(0).toString());
            account = joint.isEmpty() ? QString() : noBlanks(f283preacnt(joint));
            id = j.value(1).toString().trimmed();
            payeename = j.value(2).toString().trimmed();
        }
        if (account.isEmpty())
            return;
    }
    // Must stand before readempbank, which copies this amount to rowamt[4] for the Stanbic
    // listing.
    run.rowamt[3] = (long double)(amount) / 100.0L;
    if (is(service, "Z")) {
        // The identity number in its long printed form; a placeholder "tba" is no number.
        if (id.startsWith(QLatin1String("tba"), Qt::CaseInsensitive))
            id.clear();
        id = printedId(id, c.iddash == 1);
        c.idkey = id;
    } else if (is(service, "S")) {
        readempbank();
    }
    // The payee name split; built afresh and kept in the master row where nobody else is paid.
    QString first, surname;
    // The cleaned name goes to the master row only; the two name texts of the line are taken from
    // the uncleaned first name and surname, each cut to 20. The update runs before the minimum is
    // tested, so it is also made for a line that the minimum then drops.
    if (masterman.isEmpty() || !payees) {
        const QString name = cleanPayeeName(m.value(9).toString(), m.value(10).toString());
        db.exec(QStringLiteral("update qvmaster set m1payeename = ? where m1comp = ? and m1number = ?"), {name, c.c2comp, c.m1number});
        first = m.value(9).toString().trimmed().left(20);
        surname = m.value(10).toString().trimmed().left(20);
    } else {
        splitPayeeName(payeename, first, surname);
        // A payee of his own keeps the first name stored for him.
        if (masterman == QLatin1String("99999") && !m.value(7).toString().trimmed().isEmpty())
            first = m.value(7).toString().trimmed().left(20);
    }
    // A p7minbank of 0 switches the test off. With a minimum of 5.00, 499 cents is dropped and 500
    // cents is paid. Both amounts are cleared again because they were filled above, and a line
    // that is not paid must carry none.
    if (c.p7minbank > 0) {
        const long long minimum = std::llround(c.p7minbank * 100.0);
        const long long tested = payees ? bankamt : net;
        if (tested > 0 && tested < minimum) {
            run.rowamt[3] = 0;
            run.rowamt[4] = 0;
            return;
        }
    }
    c.willprint = QStringLiteral("Y");
    c.reptext1 = id;
    c.reptext2 = account;
    c.reptext3 = first;
    c.reptext4 = surname;
}

// ---- the combined accounts spreadsheet ----

namespace {

class Tqvcombinedacnts : public LayoutForm {
public:
    Tqvcombinedacnts() : LayoutForm(QStringLiteral("Tqvcombinedacnts"))
    {
        auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep3"));
        l->title = QStringLiteral("Excel file for Ecocash, TextaCash, ZB Bank, Stanbic - Combined Accounts");
        {
            rep::Band& t = l->addBand(QStringLiteral("tb"), rep::BandKind::Title, 24);
            t.add(rep::Element::label(QStringLiteral("qrlcomp1"), 0, 0, QString(), 60));
            t.add(rep::Element::label(QStringLiteral("qrlreportref"), 62, 0, QString(), 60));
            t.add(rep::Element::label(QStringLiteral("qreversion"), 124, 0, QString(), 60));
            t.add(rep::Element::label(QStringLiteral("qrlref"), 0, 12, QString(), 60));
            t.add(rep::Element::label(QStringLiteral("qrlpmethod"), 62, 12, QString(), 60));
        }
        const QStringList heads{QStringLiteral("Beneficiary"), QStringLiteral("Bank Name"), QStringLiteral("Bank Code"),
                                QStringLiteral("Beneficiary Account No"), QStringLiteral("Amount"), QStringLiteral("Currency"),
                                QStringLiteral("Remitter Acnt"), QStringLiteral("Remitter Name")};
        {
            rep::Band& ch = l->addBand(QStringLiteral("chb"), rep::BandKind::ColumnHeader, 12);
            for (int i = 0; i < heads.size(); ++i)
                ch.add(rep::Element::label(QStringLiteral("qrh%1").arg(i), i * 62, 0, heads[i], 60));
        }
        {
            rep::Band& dt = l->addBand(QStringLiteral("dtb"), rep::BandKind::Detail, 12);
            const char* const fields[] = {"surname", "acnt", "sortcode", "amount", "currency", "reference", "addr1"};
            for (int i = 0; i < 7; ++i)
                dt.add(rep::Element::text(QStringLiteral("qrd%1").arg(i), i * 62, 0, QString::fromLatin1(fields[i]), 60));
        }
        QuickRep3 = l;
    }
    // The layout holds only a plain pointer to the rows, which this form owns in cursors_. The
    // form must therefore live as long as the layout is being read, and opening it again frees the
    // earlier rows.
    void open(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep3->rows = cursors_.back().get();
    }
};

struct CombinedForms {
    std::unique_ptr<Tqvcombinedacnts> form;
};

} // namespace

bool excelcombinedacnts()
{
    // Builds the rows in memory, hands them to a form kept in the session, fills the title
    // captions and sends the sheet out. Rows and captions must be in place before n115stdheads is
    // called.
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // A pay date that cannot be read gives an empty month, and the reference is then just "Salary
    // " without stopping the run.
    const QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QString month = pay.isValid() ? QString::fromLatin1(kShortMonths[pay.month() - 1]) : QString();
    const QString currency = request().currencychoice == QLatin1String("Y") ? QStringLiteral("US$") : QStringLiteral("ZWG");
    auto rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("surname"), QStringLiteral("acnt"), QStringLiteral("sortcode"),
                                                              QStringLiteral("amount"), QStringLiteral("currency"),
                                                              QStringLiteral("reference"), QStringLiteral("addr1")});
    // The employees the walk marked, with their own bank, branch and address. A Stanbic line
    // carries its branch sort code and its second pay amount from the walk.
    const bool stanbic = is(request().serviceletter, "S");
    // The left joins keep a marked employee who has no master or personal row; his bank, branch or
    // address is then blank. The loop reads the columns by position, so a column added in the
    // middle shifts all the indexes after it.
    QSqlQuery q = db.exec(QStringLiteral("select p.p5number, p.p5name, p.p5field1, p.p5field2, p.p6total1, p.p6total2, p.p5field8,"
                                         " m.m1bank, m.m1branch, s.p6addr1 from qvpmaster p"
                                         " left join qvmaster m on m.m1comp = p.p5comp and m.m1number = p.p5number"
                                         " left join qvpersonal s on s.p6comp = p.p5comp and s.p6number = p.p5number"
                                         " where p.p5comp = ? and p.p5fmedaid = 'Y' order by p.p5ppt, p.p5number"),
                          {c.c2comp});
    while (q.next()) {
        QString sortcode;
        if (stanbic) {
            sortcode = noBlanks(q.value(2).toString());
        } else {
            QSqlQuery b = db.exec(QStringLiteral("select b1sortcode from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                                  {c.c2comp, q.value(7).toInt(), q.value(8).toInt()});
            if (b.next())
                sortcode = noBlanks(b.value(0).toString());
        }
        const QString surname = q.value(6).toString().trimmed().isEmpty() ? q.value(1).toString().trimmed() : q.value(6).toString().trimmed();
        // The amount text is put together from whole cents so that it has two decimals and a full
        // stop in every locale: 7.05 becomes 705, then "7" and "05", where the padding keeps the
        // leading zero.
        const long long cents = std::llround(q.value(stanbic ? 5 : 4).toDouble() * 100.0);
        const QString amount = QString::number(cents / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
        rows->append({surname, q.value(3).toString().trimmed(), sortcode, amount, currency, QStringLiteral("Salary ") + month,
                      q.value(9).toString().trimmed()});
    }
    CombinedForms& forms = currentSession().kept<CombinedForms>();
    forms.form = std::make_unique<Tqvcombinedacnts>();
    Tqvcombinedacnts& f = *forms.form;
    f.open(std::move(rows));
    rep::Layout& l = *f.QuickRep3;
    l.element(QStringLiteral("qrlcomp1")).caption = c.c2name;
    l.element(QStringLiteral("qrlreportref")).caption = repvars().progname;
    l.element(QStringLiteral("qrlref")).caption = commonrun().boxes.edtreference.left(20);
    l.element(QStringLiteral("qrlpmethod")).caption =
        request().pmethodcaption + (is(c.p7flag83, "A") ? QStringLiteral(" Payments") : QStringLiteral(" only"));
    f.selectSpreadsheet(f.QuickRep3);
    // Spreadsheet mode is set only around the output call, and the user's own print mode is put
    // back whether or not the file went out.
    const QString mode = c.printmode;
    c.printmode = QStringLiteral("E");
    const bool out = n115stdheads();
    c.printmode = mode;
    return out;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using flagtext::Y;
using flagtext::N;
} // namespace

// The transfer with the dual payment and no cash advances in the period.
QString cashAdvancesRefusal()
{
    // Looks at the cash advance total only when p7flag112 is "Y" and p7flag99 is "N"; other
    // companies pass at once. The figure comes from the company row, pay point 999, of the current
    // period, and a null figure counts as 0 and so refuses.
    const Context& c = ctx();
    if (c.p7flag112 != Y || c.p7flag99 != N)
        return {};
    const double cash = dm().ibquorin
                            .scalar(QStringLiteral("select c7cashpd from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? "
                                                   "and c7period = ?"),
                                    {c.c2comp, c.c2taxyear, c.c2period})
                            .toDouble();
    return cash == 0 ? QStringLiteral("There are no Amounts allocated to Cash Advances ") : QString();
}

} // namespace qv
