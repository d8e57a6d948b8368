/*
 * Turns one transfer run into a file for the bank, either a fixed-width disc or comma-separated
 * lines, and records the run in the database. writeTransferDisc wraps writeDisc, which settles and
 * checks the paying account, collects the rows and then builds the bytes. Rows come from
 * qvbtransfer, or from qvmaster and qvtran when the run names a year. Faults of single employees
 * are gathered while the rows are read and refused together before a file or table is changed. The
 * file and the table changes then go through one writeFileWithRun call.
 */
#include "payments/transferdisc.h"

#include "common/context.h"
#include "common/filewithrun.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "payments/cobank.h"
#include "payments/paymenttext.h"
#include "payments/transferfiles.h"
#include "payments/transferposting.h"
#include "reports/engine/reportoutput.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>
#include <stdexcept>

namespace qv {

namespace {

using paymenttext::is;
using paymenttext::noBlanks;

// Pads but never cuts: "123" at width 7 gives "0000123", while a longer value comes back whole.
// Callers test the length themselves where an overlong value has to be refused.
QString zeroPadded(const QString& s, int width) { return s.size() < width ? QString(width - s.size(), QLatin1Char('0')) + s : s; }

QString digits(long long n, int width) { return zeroPadded(QString::number(n), width); }

// Control characters would break the record: each becomes a blank.
QString plain(QString s)
{
    for (QChar& ch : s)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = QLatin1Char(' ');
    return s;
}

// The record layouts: each field a width (0: written as it stands).
constexpr int kHeaderWidths[] = {0, 8, 9, 9, 6, 15, 3, 30, 30, 30};
// The order matches the value list in emitDisc one for one. The 22 widths add up to 295, so with
// the 3 letters of "PAY" a record is 298 characters long as long as every value fits its field.
constexpr int kPayWidths[] = {0, 7, 20, 2, 3, 24, 2, 7, 20, 2, 3, 24, 15, 30, 24, 3, 3, 8, 2, 30, 30, 30, 6};
constexpr int kTrailerWidths[] = {0, 3, 24, 24, 6, 6, 6, 12};

// N comes from the width table, so one function serves header, payment and trailer. Values shorter
// than their field are padded by discField, and an empty value becomes a field of blanks.
template <size_t N>
QString record(const int (&widths)[N], const QStringList& values)
{
    // A missing or extra value would shift every later field. The exception reaches
    // writeTransferDisc, which returns it as a message, and no file is written.
    if (values.size() != int(N)) throw std::logic_error("disc record: wrong number of fields");
    QString out;
    for (size_t i = 0; i < N; ++i) out += widths[i] ? discField(values[int(i)], widths[i]) : values[int(i)];
    return out;
}

// Lines of the comma-separated files: a comma or control character in a value becomes a blank.
QString csvField(QString s)
{
    // Values are written without quotes, so a comma left inside a name would push the columns
    // after it one place to the right.
    for (QChar& ch : s)
        if (ch == QLatin1Char(',') || ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = QLatin1Char(' ');
    return s;
}

using paymenttext::money;

// The paying side of the run, filled either from the pay point's own account or from one of the
// company's account sets. The later checks and record fields then need not know which it was.
struct Payer {
    QString sortcode, acnt, senderid, recid, bankname;
};

} // namespace

// Text is set to the right of its field: "0" at width 2 becomes " 0". A value that has to start at
// the left must arrive already padded to the full width, as the receiver ID does in the header. An
// overlong value is not cut and would move the fields after it.
QString discField(const QString& value, int width)
{
    return value.size() < width ? QString(width - value.size(), QLatin1Char(' ')) + value : value;
}

// Gives 1 to 5 for a named bank and 1 for "All", which writeDisc may then replace by the first set
// in the run's currency. 0 means the choice is not known, and writeDisc refuses it.
int discPayingSet(const QString& transferbox)
{
    static const char* const names[] = {"First Bank", "Second Bank", "Third Bank", "Fourth Bank", "Fifth Bank"};
    if (is(transferbox, "All")) return 1;
    for (int i = 0; i < 5; ++i)
        if (transferbox == QLatin1String(names[i])) return i + 1;
    return 0;
}

// Answers which paying set a payee bank belongs to, asking the database once per bank and then
// using the stored answer. Numbers above 80 share the flag of bank 1, and a missing row or an
// unknown flag counts as "F". The store is keyed by bank alone, so an object must not outlive a
// change of company; writeDisc makes a new one for each run.
QString TransferBankFlags::flag(int bank)
{
    if (bank > 80) bank = 1;
    if (bank == 0) return QStringLiteral("F");
    if (!flags_.contains(bank)) {
        QSqlQuery b = dm().ibquorin.exec(QStringLiteral("select b3bnumber from qvbnk where b3comp = ? and b3bank = ?"),
                                         {ctx().c2comp, bank});
        QString f = b.next() ? b.value(0).toString().trimmed() : QString();
        static const QStringList known{"F", "S", "T", "4", "5", "Y", "N"};
        if (!known.contains(f)) f = QStringLiteral("F");
        flags_.insert(bank, f);
    }
    return flags_.value(bank);
}

// Returns the first set in use whose flag equals usd, which has to be "Y" or "N". Set 1 always
// counts as in use, the others when they have a bank or an account. With flags N, N, Y and all
// three in use, "Y" gives 3. When none fits the answer is 1, and the currency check in writeDisc
// then refuses the run.
int discCurrencySet(const CompanyBank& bank, const QString& usd)
{
    for (int i = 1; i <= 5; ++i) {
        const CompanyBank::PayingSet& s = bank.sets[size_t(i)];
        const bool inuse = i == 1 || s.bank > 0 || !s.acnt.trimmed().isEmpty();
        if (inuse && (is(s.usdflag, "Y") ? QStringLiteral("Y") : QStringLiteral("N")) == usd) return i;
    }
    return 1;
}

// A row with flag "Y" goes with every choice, and "All" takes every row. Otherwise the flag must
// be the letter of the named set: "S" goes with "Second Bank" only. A row flagged "N" is therefore
// reached by "All" alone.
bool transferRowChosen(const QString& flag, const QString& transferbox)
{
    static const char* const setflags[] = {"", "F", "S", "T", "4", "5"};
    if (is(transferbox, "All") || is(flag, "Y")) return true;
    const int set = discPayingSet(transferbox);
    return set > 0 && flag == QLatin1String(setflags[set]);
}

// The column order here has to stay in step with the field lists in writeDisc: 11 columns for mode
// 9, 12 for mode 10 and 11 for mode 11. The blanks after some commas are part of the line as
// written.
QString transferLinesHeader(int mode)
{
    switch (mode) {
    case 9:
        return QStringLiteral("Number,Name,First Name,Net Salary,Acnt No,ID No,Bank,Name,Branch,Name,Branch Code");
    case 10:
        return QStringLiteral("Pay Date,Company,Bank Name,Company Acnt,Comp Sort Code,Employee Sort Code,Acnt, Surname, First Name,"
                              "Net Amount,Currency,Refer");
    case 11:
        return QStringLiteral("Pay Date,Bank Name,Sort Code,Acnt, Name, First Name,Net Amount,Currency,Company Name,Company Acnt,Refer");
    default:
        return {};
    }
}

namespace {

// Works in three stages: settle and check the payer, read the rows into memory, then write the
// file together with its table updates. Every refusal comes before the last stage or reports its
// failure, so new checks belong ahead of writeFileWithRun.
DiscResult writeDisc(const DiscRun& run)
{
    DiscResult result;
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // The result is returned as built so far, so names already put in leftout reach the caller
    // together with the refusal.
    const auto refuse = [&result](const QString& text) {
        result.message = text;
        return result;
    };
    // The "Y" or "N" made here serves as row filter, as the key of the marks and as the value
    // compared with the paying set's flag, so it must keep exactly these two forms.
    const QString usd = is(run.currencybox, "US$") ? QStringLiteral("Y") : QStringLiteral("N");
    const QString currency = is(usd, "Y") ? QStringLiteral("USD") : QStringLiteral("ZWG");
    const bool pptaccounts = is(c.p7flag60, "Y");

    // The paying account set, or the pay point's own account.
    int setno = discPayingSet(run.transferbox);
    if (setno == 0) return refuse(QStringLiteral("Choose the paying bank for the transfer"));
    f17readcobank();
    const bool found = is(c.foundflag, "Y");
    if (!found) cobank() = CompanyBank{};   // nothing another company left behind
    // "All" pays every row of the run's currency, so it pays them from the company's first account
    // set in that currency: a company with a ZWG account first and a US$ account after it pays its
    // US$ transfers from the US$ one. A named set is paid from as chosen.
    if (!pptaccounts && found && is(run.transferbox, "All"))
        setno = discCurrencySet(cobank(), usd);
    // A copy, with setno between 1 and 5 at this point. Without a company row it is an empty set,
    // so the checks on sort code and account below stop the outputs that need them.
    const CompanyBank::PayingSet set = found ? cobank().sets[size_t(setno)] : CompanyBank::PayingSet{};
    Payer payer;
    const auto bankRow = [&](int bank) {
        return db.exec(QStringLiteral("select b3name, b3recid from qvbnk where b3comp = ? and b3bank = ?"), {c.c2comp, bank});
    };
    const auto branchRow = [&](int bank, int branch) {
        return db.exec(QStringLiteral("select b1sortcode, b1sendid from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                       {c.c2comp, bank, branch});
    };
    // The pay point's account is paid from when it has one, else the company's first set gives the
    // account. Sort code and sender ID come from the pay point's branch row and the receiver ID
    // from its bank row. If the pay point is not on file, the payer stays empty and the checks
    // below refuse the disc.
    if (pptaccounts) {
        QSqlQuery p = db.exec(QStringLiteral("select p1bank, p1branch, p1bankacnt from qvppt where p1comp = ? and p1ppt = ?"),
                              {c.c2comp, run.fromppt});
        if (p.next()) {
            const int bank = p.value(0).toInt(), branch = p.value(1).toInt();
            payer.acnt = p.value(2).toString().trimmed();
            if (payer.acnt.isEmpty()) payer.acnt = cobank().sets[1].acnt;
            QSqlQuery b = bankRow(bank);
            if (b.next()) {
                payer.bankname = b.value(0).toString().trimmed();
                payer.recid = b.value(1).toString().trimmed();
            }
            QSqlQuery br = branchRow(bank, branch);
            if (br.next()) {
                payer.sortcode = noBlanks(br.value(0).toString());
                payer.senderid = br.value(1).toString().trimmed();
            }
        }
    } else {
        payer.sortcode = noBlanks(set.sortcode);
        payer.acnt = set.acnt;
        payer.senderid = set.senderid.trimmed();
        payer.recid = set.recid;
        // The company row holds a bank name for the first set only, so the other sets look theirs
        // up by bank number.
        if (setno == 1) {
            payer.bankname = cobank().bankname;
        } else {
            QSqlQuery b = bankRow(set.bank);
            if (b.next()) payer.bankname = b.value(0).toString().trimmed();
        }
    }
    QString cobankFirstName = cobank().bankname;
    const QString setname = pptaccounts ? QStringLiteral(" Pay Point ") + run.fromppt.trimmed()
                                        : QStringLiteral(" Company Bank ") + QString::number(setno);
    const bool isdisc = run.mode == 5;
    if (!isdisc && run.mode != 9 && run.mode != 10 && run.mode != 11)
        return refuse(QStringLiteral("There is no transfer output %1").arg(run.mode));
    if (isdisc && payer.sortcode.isEmpty()) return refuse(QStringLiteral("Enter Company Bank Sort Code"));
    // Mode 9 is not tested here because its lines carry no paying account.
    if ((isdisc || run.mode == 10 || run.mode == 11) && payer.acnt.trimmed().isEmpty())
        return refuse(QStringLiteral("Enter Company Bank Account Number for") + setname);
    if (isdisc && payer.senderid.isEmpty()) return refuse(QStringLiteral("Enter Company Bank Sender ID (See Branch Table)"));
    // The CSV4 file pays in ZWG only.
    if (run.mode == 10 && is(usd, "Y")) return refuse(QStringLiteral("This file pays in ZWG only: a US$ run cannot be written"));

    // One currency: the company's mode decides where it has one, else the paying set's flag.
    if ((is(c.p7flag122, "A") && !is(usd, "Y")) || (is(c.p7flag122, "N") && is(usd, "Y")) ||
        (!pptaccounts && found && (is(set.usdflag, "Y") ? "Y" : "N") != usd))
        return refuse(QStringLiteral("The paying account%1 does not pay in %2: the disc was not written").arg(setname, currency));

    // Fields that cannot be cut without paying or naming the wrong account.
    const QString payacnt = zeroPadded(noBlanks(payer.acnt), 20);
    const QString recid = noBlanks(payer.recid);
    // The number on file is the last one used: 41 gives 42, and 0 gives 1.
    const int fileno = cobank().fileid > 0 ? cobank().fileid + 1 : 1;
    // discField does not cut, so an overlong value would shift the rest of the record. The limits
    // equal the widths of the header and payment fields these values go into.
    if (isdisc && payacnt.size() > 20) return refuse(QStringLiteral("The paying account of%1 is longer than 20 characters").arg(setname));
    if (isdisc && payer.sortcode.size() > 7) return refuse(QStringLiteral("The sort code of%1 is longer than 7 characters").arg(setname));
    if (isdisc && payer.senderid.size() > 9) return refuse(QStringLiteral("The sender ID of%1 is longer than 9 characters").arg(setname));
    if (isdisc && recid.size() > 9) return refuse(QStringLiteral("The receiver ID of%1 is longer than 9 characters").arg(setname));
    if (isdisc && fileno > 999999) return refuse(QStringLiteral("The transfer file number %1 is longer than 6 digits").arg(fileno));

    // A year above 0 switches the source of the rows from qvbtransfer to the master file and its
    // pay history.
    const bool earlier = run.year > 0;
    if (earlier && !isdisc) return refuse(QStringLiteral("An earlier period is written to the transfer disc only"));
    // The rows of the run.
    TransferRun filter;
    filter.pmethod = run.pmethod;
    filter.fromppt = run.fromppt;
    filter.toppt = run.toppt;
    filter.costrange = run.costrange;
    filter.fromcost = run.fromcost;
    filter.tocost = run.tocost;
    filter.early = run.early;
    filter.pptorder = run.pptorder;
    filter.nstflag = usd;
    // The disc reads the rows of its currency under every currency mode.
    QString text = a185filterbtransfer(filter);
    // The search is for this exact text, blanks included. If a185filterbtransfer words its
    // currency test differently, a second test is added after it.
    if (!text.contains(QLatin1String("(b7nst = "))) text += QStringLiteral(" and (b7nst = %1)").arg(quoted(usd));
    const SqlCondition cond = parseFilterOn(db.meta(QStringLiteral("QVBTRANSFER")), text);
    QSqlQuery q;   // an earlier period reads the master file below instead
    // For an earlier period q is never executed, so q.next() is false at once and the loop over
    // qvbtransfer does nothing. The loops below read the columns by position, so a change to the
    // select list has to be carried through to the q.value numbers.
    if (!earlier)
        q = db.exec(QStringLiteral("select b7number, b7empno, b7bank, b7branch, b7acnt, b7net, b7field1, b7fullname, b7sortcode,"
                                         " b7longsortcode, b7ppt, b7field2, b7field3 from qvbtransfer where ") +
                              cond.sql + QStringLiteral(" order by ") + a186sortbtransfer(filter),
                          cond.binds);
    TransferBankFlags flags;
    const QString date = run.transferdate.toString(QStringLiteral("yyyyMMdd"));
    const QString txcode = is(c.p7flag26, "P") ? QStringLiteral("52") : QStringLiteral("51");
    // Faults are collected instead of stopping at the first, so that one message can name every
    // employee concerned.
    QStringList records, noaccount, nosort, toolong;
    // What is needed to find the row again in the update. Number and account are kept as read,
    // blanks included, because the trimmed forms might not match the stored columns.
    struct Mark {
        QString number, acnt;
        int bank, branch;
        QString nst, print;
    };
    std::vector<Mark> marks;
    // The sum is kept in whole cents so that it equals the amounts in the records exactly, with no
    // rounding of fractions along the way.
    long long totalcents = 0;
    // One payment record of the disc; the checks name the employee. The originator is the paying
    // side: the sort code of the paying account's branch (the pay point's own with pay-point
    // accounts), never the payee's.
    const auto emitDisc = [&](const QString& who, int bank, int branch, const QString& acnt, const QString& atype, const QString& ppt,
                              const QString& ref, const QString& name, long long cents) {
        // A fault does not end the function. The record is still added, and the refusal after the
        // loops drops them all.
        if (acnt.isEmpty()) noaccount << who;
        QString destsort;
        {
            QSqlQuery br = branchRow(bank, branch);
            // A missing branch row and an empty sort code both end as seven zeros, which the next
            // test takes as "no sort code".
            destsort = zeroPadded(br.next() ? noBlanks(br.value(0).toString()) : QString(), 7);
        }
        if (destsort == QLatin1String("0000000")) nosort << who;
        if (acnt.size() > 20) toolong << who + QStringLiteral(": account");
        if (destsort.size() > 7) toolong << who + QStringLiteral(": sort code");
        // Both start from the run's payer. With pay-point accounts f276payingbank is asked again
        // for each employee's own pay point, and a blank sort code from it leaves the payer's as
        // originator.
        QString payingacnt = payacnt, origin = payer.sortcode;
        if (pptaccounts) {
            QString sortcode;
            f276payingbank(ppt, payingacnt, sortcode);
            if (payingacnt.size() > 20) toolong << who + QStringLiteral(": pay point account");
            if (!noBlanks(sortcode).isEmpty()) origin = noBlanks(sortcode);
        }
        if (origin.size() > 7) toolong << who + QStringLiteral(": originator sort code");
        // The fixed text is 6 letters and 9 blanks, exactly the 15 of the field, so discField adds
        // nothing and the word stays at the left. A shorter reference from the row is moved to the
        // right instead.
        const QString reference = (run.stanbic ? QStringLiteral("Salary") + QString(9, QLatin1Char(' ')) : plain(ref)).left(15);
        const QString payeename = plain(name).trimmed().left(30);
        // The amount is written in cents without a point: 1234.05 becomes 123405 behind 18 zeros.
        // An account type other than "2", an empty one included, is written as "01".
        records << record(kPayWidths, {QStringLiteral("PAY"), destsort, zeroPadded(acnt, 20), is(atype, "2") ? QStringLiteral("02") : QStringLiteral("01"),
                                       currency, QString(), txcode, origin, payingacnt, QStringLiteral("01"), currency, QString(),
                                       reference, payeename, digits(cents, 24), currency, QString(), date, QStringLiteral("0"),
                                       QStringLiteral("002") + QString(27, QLatin1Char(' ')),
                                       QString(22, QLatin1Char(' ')) + QStringLiteral("Salaries"),
                                       QString(22, QLatin1Char(' ')) + QStringLiteral("Salaries"), QStringLiteral("000000")});
        totalcents += cents;
    };
    while (q.next()) {
        const QString number = q.value(0).toString();
        const QString empno = q.value(1).toString().trimmed();
        const int bank = q.value(2).toInt(), branch = q.value(3).toInt();
        const QString acnt = noBlanks(q.value(4).toString());
        const QString who = empno + QLatin1Char(' ') + q.value(7).toString().trimmed();
        // The row's sort codes, or the branch's own when it got one after the run.
        QString shortsort = noBlanks(q.value(8).toString()), longsort = noBlanks(q.value(9).toString());
        {
            QSqlQuery br = branchRow(bank, branch);
            // Both codes are passed in with the row's values and used afterwards as this call
            // leaves them, so it has to come before the lines are built.
            rowSortCodes(bank, br.next() ? br.value(0).toString() : QString(), longsort, shortsort);
        }
        bool chosen = transferRowChosen(flags.flag(bank), run.transferbox);
        // Rows numbered 99999 are marked like the others but give no record here, and the test for
        // a positive amount does not apply to them.
        const bool payee = number.trimmed() == QLatin1String("99999");
        // Rounding is needed because the product can fall just below the whole number: 0.29 * 100
        // is slightly less than 29, and cutting it would give 28.
        long long cents = std::llround(q.value(5).toDouble() * 100.0);
        QString atype;
        {
            // The master file is searched with the number set to the right in five places, so
            // "123" is looked up as two blanks and "123". With p7flag114 "Y" the amount comes from
            // the master row instead of the transfer row; without a master row the transfer row's
            // amount stands.
            QSqlQuery m = db.exec(QStringLiteral("select m1atype, m1pdnow from qvmaster where m1comp = ? and m1number = ?"),
                                  {c.c2comp, empno.rightJustified(5, QLatin1Char(' '))});
            if (m.next()) {
                atype = m.value(0).toString().trimmed();
                if (is(c.p7flag114, "Y")) cents = std::llround(m.value(1).toDouble() * 100.0);
            }
        }
        // An amount of zero or less cannot be paid, so the row is reported in leftout and marked
        // "N". This has to happen before the mark is stored.
        if (chosen && !payee && cents <= 0) {
            result.leftout << who + QStringLiteral(" %1").arg(double(cents) / 100.0, 0, 'f', 2);
            chosen = false;
        }
        // Every row read gets a mark, chosen or not, so a "Y" from a former run is set back to "N"
        // when the row is not in this one.
        marks.push_back({number, q.value(4).toString(), bank, branch, usd, chosen ? QStringLiteral("Y") : QStringLiteral("N")});
        if (!chosen || payee) continue;

        if (!isdisc) {
            if (acnt.isEmpty()) noaccount << who;
            const QString surname = q.value(12).toString().trimmed(), first = q.value(11).toString().trimmed();
            // An account of exactly 16 characters gets a leading apostrophe in modes 10 and 11;
            // mode 9 writes it bare.
            const QString quotedacnt = acnt.size() == 16 ? QLatin1Char('\'') + acnt : acnt;
            QStringList f;
            if (run.mode == 9) {
                QString bankname, branchname;
                QSqlQuery b = bankRow(bank);
                if (b.next()) bankname = b.value(0).toString().trimmed();
                // branchRow does not select the branch name, so mode 9 asks for it separately.
                QSqlQuery br = db.exec(QStringLiteral("select b1name from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                                       {c.c2comp, bank, branch});
                if (br.next()) branchname = br.value(0).toString().trimmed();
                f << empno << surname << first << money(cents) << acnt
                  << q.value(6).toString().trimmed().leftJustified(12, QLatin1Char(' ')) << QString::number(bank) << bankname
                  << QString::number(branch) << branchname << longsort;
            } else {
                // In mode 10 the employee's code follows the length of the payer's: a 7-character
                // payer code takes the long form, any other the short one. Mode 11 always uses the
                // long form.
                const QString rowsort = payer.sortcode.size() == 7 ? longsort : shortsort;
                if (run.mode == 10)
                    f << c.c2paydate.trimmed() << c.c2name << cobankFirstName << payer.acnt.trimmed() << payer.sortcode << rowsort
                      << quotedacnt << surname << first << money(cents) << QStringLiteral("ZWG") << run.reference;
                else
                    f << c.c2paydate.trimmed() << payer.bankname << longsort << quotedacnt << surname
                      << first << money(cents) << QStringLiteral("002") << c.c2name << payer.acnt.trimmed() << run.reference;
            }
            // Cleaning comes last, just before joining, so that it covers every field whatever its
            // source.
            for (QString& v : f) v = csvField(v);
            records << f.join(QLatin1Char(','));
            totalcents += cents;
            continue;
        }
        emitDisc(who, bank, branch, acnt, atype, q.value(10).toString(), q.value(6).toString(), q.value(7).toString(), cents);
    }
    QStringList tocash;
    std::vector<std::pair<QString, QString>> acnos;   // employee number, older account to store
    if (earlier) {
        const bool payees = is(c.p7flag99, "Y");
        // True for an earlier year, or for a lower period of the current year. If the current
        // period is 5, period 4 is read from the history, while period 5 uses the master file's
        // own amounts.
        const bool before = run.year < c.c2taxyear || (run.year == c.c2taxyear && run.period < c.c2period);
        QVariantList binds{c.c2comp};
        // The cost range takes precedence over the pay point range, and with neither the whole
        // company is read. The binds are added in the order of the question marks, after the
        // company.
        QString range;
        if (run.costrange) {
            range = QStringLiteral(" and m1cost >= ? and m1cost <= ?");
            binds << run.fromcost << run.tocost;
        } else if (!run.fromppt.isEmpty() || !run.toppt.isEmpty()) {
            range = QStringLiteral(" and m1ppt >= ? and m1ppt <= ?");
            binds << run.fromppt << run.toppt;
        }
        QSqlQuery m = db.exec(QStringLiteral("select m1number, m1name, m1bank, m1branch, m1acnt, m1atype, m1payeeid, m1status, m1pmethod,"
                                             " m1absent, m1net, m1bankamt, m1pdnow, m1masterman, m1ppt, m1acno, m1acnoxtra from qvmaster"
                                             " where m1comp = ?") +
                                  range +
                                  (run.pptorder ? QStringLiteral(" order by m1ppt, m1number") : QStringLiteral(" order by m1number")),
                              binds);
        // Inside this block the name hides paymenttext::money: it turns a column into cents, not
        // cents into text.
        const auto money = [](const QVariant& v) { return std::llround(v.toDouble() * 100.0); };
        while (m.next()) {
            const QString number = m.value(0).toString();
            const QString surname = m.value(1).toString().trimmed();
            const QString who = number.trimmed() + QLatin1Char(' ') + surname;
            const int bank = m.value(2).toInt(), branch = m.value(3).toInt();
            QString status = m.value(7).toString().trimmed();
            // Any status other than "E" or "Y" is treated as "N", so that it can be compared with
            // run.early further down.
            if (!is(status, "E") && !is(status, "Y")) status = QStringLiteral("N");
            const QString pmethod = m.value(8).toString().trimmed();
            const QString masterman = m.value(13).toString().trimmed();
            long long net = money(m.value(10)), bankamt = payees ? money(m.value(11)) : 0;
            const long long pdnow = money(m.value(12));
            if (before) {
                // Only what the period's pay history holds is paid.
                QSqlQuery t = db.exec(QStringLiteral("select t1net, t1bankamt from qvtran where t1comp = ? and t1number = ? and t1year = ?"
                                                     " and t1period = ?"),
                                      {c.c2comp, number, run.year, run.period});
                if (!t.next()) continue;
                net = money(t.value(0));
                if (payees) bankamt = money(t.value(1));
            }
            // "A" accepts every payment method.
            const bool methodok = is(run.pmethod, "A") || pmethod == run.pmethod;
            QString acnt = m.value(4).toString();
            if (is(c.p7flag114, "Y")) {
                if (pdnow <= 0 || !methodok) continue;
            } else {
                if (!((payees ? bankamt : net) > 0 && methodok)) continue;
                // A payee row with an amount but neither account nor masterman gets no record. Its
                // switch to cash is stored only together with the file, so a refused run leaves
                // the method as it was.
                if (payees && noBlanks(acnt).isEmpty() && masterman.isEmpty()) {
                    tocash << number;
                    continue;
                }
            }
            // The prefix goes only in front of an account there is: an employee without one is
            // never paid into the prefix alone. Without an account the older account (without "-",
            // with its extra digits) is the one paid.
            acnt = noBlanks(acnt);
            // Account "12-345" with extra digit "6" becomes "123456". The prefix is not put in
            // front of this one.
            if (acnt.isEmpty()) {
                acnt = m.value(15).toString();
                acnt.remove(QLatin1Char('-'));
                acnt = noBlanks(acnt + m.value(16).toString());
            } else if (!noBlanks(cobank().preacnt.left(8)).isEmpty()) {
                acnt = noBlanks(f283preacnt(acnt));
            }
            // Everything but "N" counts as absent, an empty value too. Such an employee is passed
            // over unless a payee bank amount is due or the period comes from the history.
            const bool absent = !is(m.value(9).toString().trimmed(), "N");
            if (absent && bankamt <= 0 && !before) continue;
            if (!is(run.early, "A") && status != run.early) continue;
            if (!transferRowChosen(flags.flag(bank), run.transferbox)) continue;
            const long long cents = is(c.p7flag114, "Y") ? pdnow : payees ? bankamt : net;
            // Compared in cents, and a minimum of 0 means there is none. With a minimum of 5, an
            // amount of 499 cents is passed over and 500 is paid.
            if (c.p7minbank > 0 && cents < std::llround(c.p7minbank * 100.0)) continue;
            if (cents <= 0) continue;
            emitDisc(who, bank, branch, acnt, m.value(5).toString().trimmed(), m.value(14).toString(), m.value(6).toString(), surname,
                     cents);
            // The account paid is kept as the employee's older account, zero-filled; the column
            // holds 15 characters, so only leading zeros give way, and an account longer than
            // that keeps the older account as it was.
            if (!acnt.isEmpty() && (masterman.isEmpty() || !payees)) {
                // "1234567" is filled to 20 places and then loses five zeros, leaving eight zeros
                // and the number. A 16-digit account without a leading zero cannot be shortened
                // and is not stored.
                QString acno = zeroPadded(acnt, 20);
                while (acno.size() > 15 && acno.startsWith(QLatin1Char('0'))) acno.remove(0, 1);
                if (acno.size() <= 15) acnos.push_back({number, acno});
            }
        }
    }
    if (!noaccount.isEmpty())
        return refuse(QStringLiteral("No account number for: ") + noaccount.join(QStringLiteral("; ")) +
                      QStringLiteral(". The disc was not written."));
    if (!nosort.isEmpty())
        return refuse(QStringLiteral("No sort code for the bank and branch of: ") + nosort.join(QStringLiteral("; ")) +
                      QStringLiteral(". Please amend Sort Code and rerun the Bank Transfer Option"));
    if (!toolong.isEmpty())
        return refuse(QStringLiteral("Too long for the disc: ") + toolong.join(QStringLiteral("; ")) +
                      QStringLiteral(". The disc was not written."));
    // The trailer holds the number of records in six digits.
    if (records.size() > 999999) return refuse(QStringLiteral("Too many payments for one disc"));
    // A disc or line file without a payment would be handed to the bank as a complete salary run.
    if (records.isEmpty()) {
        const QString what = isdisc ? QStringLiteral("disc") : QStringLiteral("file");
        return refuse(QStringLiteral("No transfer of this %1's choice (%2, %3): the %1 was not written")
                          .arg(what, is(usd, "Y") ? QStringLiteral("US$") : QStringLiteral("ZWG"), run.transferbox));
    }

    QByteArray bytes;
    if (isdisc) {
        // The receiver ID is padded on the right beforehand because discField would otherwise move
        // it to the right of its field. The two names are cut to 30, which loses only part of a
        // label.
        const QString header = record(kHeaderWidths, {QStringLiteral("UHL"), date, payer.senderid, recid.leftJustified(9, QLatin1Char(' ')),
                                                      digits(fileno, 6), QStringLiteral("Salary Deposits"), QStringLiteral("004"),
                                                      plain(c.c2name).left(30), plain(payer.bankname).left(30), QStringLiteral("Quorin")});
        // Built after all records, since it carries their total in cents and their number.
        const QString trailer = record(kTrailerWidths, {QStringLiteral("UTL"), currency, QString(24, QLatin1Char('0')),
                                                        digits(totalcents, 24), QStringLiteral("000000"), digits(records.size(), 6),
                                                        QStringLiteral("000000"), QString(12, QLatin1Char('0'))});
        // Windows-1252 uses one byte for each character, so the widths counted in characters hold
        // in bytes as well. Every line ends with CR LF, the last one too.
        bytes = rep::toCp1252(header) + "\r\n";
        for (const QString& r : records) bytes += rep::toCp1252(r) + "\r\n";
        bytes += rep::toCp1252(trailer) + "\r\n";
    } else {
        bytes = rep::toCp1252(transferLinesHeader(run.mode)) + "\r\n";
        for (const QString& r : records) bytes += rep::toCp1252(r) + "\r\n";
    }

    // The file under a temporary name, the marks, method changes and total, the file into place, the
    // commit: a failure at any step leaves the tables and the old file as they were.
    const FileWithRun placed = writeFileWithRun(run.path, bytes, [&] {
        // Empty for an earlier period, whose rows do not come from qvbtransfer. The currency is
        // part of the key, so the marks of the other currency's rows stay as they are.
        for (const Mark& m : marks)
            db.exec(QStringLiteral("update qvbtransfer set b7print = ? where b7comp = ? and b7number = ? and b7bank = ? and b7branch = ?"
                                   " and b7acnt = ? and b7nst = ?"),
                    {m.print, c.c2comp, m.number, m.bank, m.branch, m.acnt, m.nst});
        // Payees without account are paid in cash from now on.
        for (const QString& number : tocash)
            db.exec(QStringLiteral("update qvmaster set m1pmethod = 'C' where m1comp = ? and m1number = ?"), {c.c2comp, number});
        // Only an earlier-period run fills this list.
        for (const auto& [number, acno] : acnos)
            db.exec(QStringLiteral("update qvmaster set m1acno = ? where m1comp = ? and m1number = ?"), {acno, c.c2comp, number});
        // The line files' walk starts the run's work list empty.
        if (!isdisc)
            db.exec(QStringLiteral("delete from qvtpmaster where t7comp = ?"), {c.c2comp});
        // The transfer total belongs to the current period, so a disc for an earlier one leaves it
        // alone, as do the line files. The cents are turned back into a currency amount here.
        if (isdisc && !earlier)
            db.exec(QStringLiteral("update qvcotots set c7trfamt = ? where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                {double(totalcents) / 100.0, c.c2comp, c.c2taxyear, c.c2period});
    });
    if (placed.failed == FileStep::Write)
        return refuse(QStringLiteral("There was a problem with creating this Bank disc - please try another one (") + placed.reason +
                      QStringLiteral(")"));
    if (!placed.ok())
        return refuse(QStringLiteral("There was a problem with creating this disc - please try another one (") + placed.reason +
                      QStringLiteral(")"));
    // The result is filled in only after the file and its updates have gone through. A line file
    // succeeds with an empty message, so callers have to test written and not the text.
    result.written = true;
    result.records = int(records.size());
    result.totalcents = totalcents;
    result.message = isdisc ? kDiscComplete : QString();
    return result;
}

} // namespace

// Exceptions derived from std::exception, such as the wrong field count in record, end here as a
// message. The result is a new one, so names gathered in leftout before the exception are not
// passed on.
DiscResult writeTransferDisc(const DiscRun& run)
{
    try {
        return writeDisc(run);
    } catch (const std::exception& e) {
        DiscResult failed;
        failed.message = QStringLiteral("The disc was not written: ") + QString::fromUtf8(e.what());
        return failed;
    }
}

} // namespace qv
