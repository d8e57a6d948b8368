/*
 * Loads a set of section CSV files into one company's payroll tables as a single all-or-nothing
 * run. readSections takes in the files of the steps runSteps lists, checks their lines with
 * checkSectionLines and compares the files with one another before the sections are posted.
 * Run::go then hands the lines to the section methods, which cut them with Cutter and post them
 * inside one transaction. Master has to come first, since it fills the staff set and the
 * old-to-new number map that later sections look up; transactions have to precede the cost
 * centres, which are written from their sums.
 */
#include "backup/sectionreader.h"

#include "backup/periodtables.h"
#include "backup/sectionlayouts.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeedates.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "payroll/rules/pensionlevy.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace qv::sections {

namespace {

// The Qt form of the dates stored as text; used where a date is missing or cannot be read and
// today's stands in for it.
const QString kToday = QStringLiteral("dd/MM/yyyy");

// A failure that ends the run: the text shown, everything rolled back.
struct RunFailure {
    // Carries the place in the file as well as the reason, because the handler in readSections has
    // no line number of its own to add.
    QString text;
};

// The values of a line cut off its front one by one. A value runs to the next comma, blanks
// trimmed and double quotes removed; a value that starts with a double quote runs to its closing
// quote (a doubled quote inside is one quote), so a comma inside it stays in it. The text after
// the last comma is the line's last value; once it is taken every further value asked for is
// empty and counted as missing.
class Cutter {
public:
    // The line is copied into the cutter, so the views made while cutting refer to memory it owns
    // and do not depend on the caller's string.
    explicit Cutter(const QString& line) : line_(line) {}
    QString next()
    {
        // A value asked for past the end comes back empty and raises the missing count, so a
        // caller can read a fixed number of positions without testing for the end.
        if (ended_) return none();
        // A view, not a copy: each call looks at the remainder only, and positions found below are
        // relative to pos_.
        const QStringView rest = QStringView(line_).mid(pos_);
        // Blanks before an opening quote are allowed for, so a value written as blank, quote, text
        // is still taken as quoted.
        qsizetype j = 0;
        while (j < rest.size() && rest.at(j) == QLatin1Char(' ')) ++j;
        // The quoted form. The line "a, "b,c" ,d" is cut into "a", "b,c" and "d": the comma
        // between the quotes is copied with the text, and the search for the separator begins only
        // behind the closing quote.
        if (j < rest.size() && rest.at(j) == QLatin1Char('"')) {
            QString value;
            qsizetype k = j + 1;
            bool closed = false;
            while (k < rest.size()) {
                // the run of characters up to the next quote, at once
                qsizetype q = rest.indexOf(QLatin1Char('"'), k);
                // Without a further quote the run goes to the end of the line, which leaves closed
                // false.
                if (q < 0) q = rest.size();
                value += rest.mid(k, q - k);
                k = q;
                if (k >= rest.size()) break;
                // Two quotes in a row stand for one quote of the text. Both are stepped over,
                // otherwise the second would be taken for the end of the value.
                if (k + 1 < rest.size() && rest.at(k + 1) == QLatin1Char('"')) {
                    value += QLatin1Char('"');
                    k += 2;
                    continue;
                }
                closed = true;
                ++k;
                break;
            }
            // An unclosed quote gets no separator at all: the rest of the line belongs to this
            // value, and commas in it do not cut.
            const qsizetype comma = closed ? rest.indexOf(QLatin1Char(','), k) : -1;
            if (comma < 0) return last(value + unquoted(rest.mid(k)));
            // Text between the closing quote and the comma is kept as part of the value, without
            // its quotes. The step past the comma then starts the next value.
            value += unquoted(rest.mid(k, comma - k));
            pos_ += comma + 1;
            return value.trimmed();
        }
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        // With no comma left, the remainder is the last value even when it is empty. So "a,b,"
        // holds three values, the third empty and not counted as missing.
        if (comma < 0) return last(unquoted(rest));
        pos_ += comma + 1;
        return unquoted(rest.left(comma)).trimmed();
    }
    // The shared import-field cutter: at commas, or at blanks when P7FLAG109 is "B".
    QString field12()
    {
        // The switch concerns only the positions read through this method; amounts, dates and
        // descriptions are cut by next() whichever way the flag stands.
        if (ctx().p7flag109 != QLatin1String("B")) return next();
        if (ended_) return none();
        const QStringView rest = QStringView(line_).mid(pos_);
        // Cuts at the first blank from the current position, without stepping over leading ones: a
        // line part beginning with a blank gives an empty value here.
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        // Commas are removed from the value because in this mode they are not separators but would
        // otherwise stay in the code.
        if (blank < 0) return last(unquoted(rest).remove(QLatin1Char(',')));
        pos_ += blank + 1;
        return unquoted(rest.left(blank)).remove(QLatin1Char(',')).trimmed();
    }
    void skip(int n)
    {
        // Positions passed over beyond the end of the line count as missing in the same way as
        // those read.
        for (int i = 0; i < n; ++i) pass();
    }
    // Passes over the next value as next() cuts it, without making its text.
    void pass()
    {
        // Has to cut exactly as next() does, because valueCount and the checks rely on both seeing
        // the same values. A change to the quoting rules belongs in both methods.
        if (ended_) {
            ++missing_;
            return;
        }
        const QStringView rest = QStringView(line_).mid(pos_);
        qsizetype k = 0;
        while (k < rest.size() && rest.at(k) == QLatin1Char(' ')) ++k;
        bool quoted = k < rest.size() && rest.at(k) == QLatin1Char('"');
        if (quoted) {
            ++k;
            bool closed = false;
            // Finds the closing quote without collecting text: a doubled quote is stepped over by
            // two, a single one ends the value. If none is found, closed stays false.
            for (;;) {
                const qsizetype q = rest.indexOf(QLatin1Char('"'), k);
                if (q < 0) break;
                if (q + 1 < rest.size() && rest.at(q + 1) == QLatin1Char('"')) {
                    k = q + 2;
                    continue;
                }
                closed = true;
                k = q + 1;
                break;
            }
            // The value -1 says that no separator may be searched for, so a line with an unclosed
            // quote ends here, as it does in next().
            if (!closed) k = -1;
        } else {
            // For an unquoted value the search starts at the front again; blanks skipped while
            // looking for a quote make no difference to where the comma is.
            k = 0;
        }
        const qsizetype comma = k < 0 ? -1 : rest.indexOf(QLatin1Char(','), k);
        // The last value was passed over, which is not a missing one. Only the next request finds
        // ended_ set and raises the count.
        if (comma < 0) {
            ended_ = true;
            pos_ = line_.size();
            return;
        }
        pos_ += comma + 1;
    }
    // The values asked for that the line did not hold (no separator was left).
    int missing() const { return missing_; }

private:
    // The single place where next() and field12() count a value the line did not have.
    QString none()
    {
        ++missing_;
        return {};
    }
    // The line's last value (its quotes taken off): the rest of it, the line used up.
    QString last(const QString& value)
    {
        // Sets the end mark as well as the position: pos_ at the end of the line alone would look
        // like one more empty value, as after a trailing comma.
        ended_ = true;
        pos_ = line_.size();
        return value.trimmed();
    }
    // Takes out the quotes anywhere in the text, not just at its ends.
    static QString unquoted(QStringView v) { return v.toString().remove(QLatin1Char('"')); }
    // The line, and where its values not yet cut begin: the rest is never copied.
    QString line_;
    qsizetype pos_ = 0;
    bool ended_ = false;
    // Tells an empty value from an absent one. Both come back as empty text, and only this count
    // shows that a line was cut short.
    int missing_ = 0;
};

// Declared ahead because Run::master needs it to recognise the layout of a line, while its
// definition stands with the file checks below.
int valueCount(const QString& line);

// Reads an amount without failing: empty text, words and infinities count as zero. That leniency
// rests on checkSectionLines, which has already refused such text in the amount positions the
// reader takes. The result goes through b10cents before it is used.
long double amountOf(const QString& text)
{
    bool ok = false;
    // The C locale is asked for by name, so the decimal sign is a point whatever the settings of
    // the machine.
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(d)) return 0;
    return b10cents(d);
}

// The place shown in messages. Steps that read no file, such as the clearing, put a description in
// file and leave the line at 0.
struct LineRef {
    QString file;
    int line = 0;
    QString where() const { return QStringLiteral("%1, line %2").arg(file).arg(line); }
};

// A whole number: the fallback for an empty value; anything else not whole ends the run.
int wholeOf(const QString& text, int fallback, const LineRef& at, const QString& what)
{
    // Only an empty value gets the fallback. In wholeOr a text that is not a number gets it too,
    // so the choice between the two decides whether damaged text ends the run.
    if (text.trimmed().isEmpty()) return fallback;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Thrown from inside a section, this leaves Run::go altogether, and with it the transaction
    // that has not been committed. "12.0" is refused as well, since toInt takes digits and a sign
    // only.
    if (!ok) throw RunFailure{QStringLiteral("\"%1\" is not a whole number (%2, %3).").arg(text, what, at.where())};
    return n;
}

// A whole number where the sections take 1 (or another fallback) for text that is not one.
int wholeOr(const QString& text, int fallback)
{
    // Does not throw: "", "abc" and "1.5" give the fallback, "7" gives 7. The checks made before
    // the transaction use it for that reason.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// Treats the written zero date like no date, so that callers can leave the column out of their
// statement instead of storing it.
QString dateOrEmpty(const QString& d)
{
    const QString t = d.trimmed();
    return (t.isEmpty() || t == QLatin1String("00/00/0000")) ? QString() : t;
}

// A date normalised by the shared check; empty when it cannot be read.
QString normalisedDate(const QString& text)
{
    if (text.trimmed().isEmpty()) return {};
    try {
        // The shared check may throw on text it cannot make sense of; that counts here as
        // unreadable, not as a failure of the run.
        const QString d = z22checkmonth(text.trimmed());
        // Only a full ten-character date is accepted. yearOfDate relies on that length to take the
        // last four characters.
        return d.size() == 10 ? d : QString();
    } catch (const std::exception&) {
        return {};
    }
}

// "15/03/2019" gives 2019; a text of any other length gives 0.
int yearOfDate(const QString& ddmmyyyy) { return ddmmyyyy.size() == 10 ? ddmmyyyy.right(4).toInt() : 0; }

// The amounts of a transaction line (or of a stored QVTRAN row) that the totals carry.
struct TranAmounts {
    // Only figures that feed the totals stand here. The other amounts of a transaction line are
    // stored with the row and need not be remembered for taking it back out.
    long double salary = 0, netsal = 0, allows = 0, ben = 0, gross = 0, odedns = 0, paye = 0, dedns = 0, stamt = 0, net = 0, cdedns = 0,
                roundall = 0, loanamt = 0;
    // A sign of 1 puts a row into a total and -1 takes it out again. A field added to the struct
    // must be added here too, or replaced rows would leave their old figure behind.
    void add(const TranAmounts& o, int sign)
    {
        salary += sign * o.salary;
        netsal += sign * o.netsal;
        allows += sign * o.allows;
        ben += sign * o.ben;
        gross += sign * o.gross;
        odedns += sign * o.odedns;
        paye += sign * o.paye;
        dedns += sign * o.dedns;
        stamt += sign * o.stamt;
        net += sign * o.net;
        cdedns += sign * o.cdedns;
        roundall += sign * o.roundall;
        loanamt += sign * o.loanamt;
    }
};

// The cost-centre accumulators of one cost centre, year and period.
struct CostAcc {
    // Differs from TranAmounts in one place: the gross is held less the short-time amount, so the
    // struct is filled through add() and not copied.
    long double salary = 0, netsal = 0, allows = 0, grossless = 0, dedns = 0, odedns = 0, cdedns = 0, ben = 0, paye = 0, net = 0, roundall = 0,
                loanamt = 0;
    void add(const TranAmounts& t, int sign)
    {
        salary += sign * t.salary;
        netsal += sign * t.netsal;
        allows += sign * t.allows;
        // A line with gross 1000.00 and stamt 50.00 adds 950.00; costCentres writes this figure to
        // C8GROSS and bases two further amounts on it.
        grossless += sign * (t.gross - t.stamt);
        dedns += sign * t.dedns;
        odedns += sign * t.odedns;
        cdedns += sign * t.cdedns;
        ben += sign * t.ben;
        paye += sign * t.paye;
        net += sign * t.net;
        roundall += sign * t.roundall;
        loanamt += sign * t.loanamt;
    }
};

// The employee numbers of this company's master file, as stored (five characters, no padding after).
QSet<QString> numbersOnFile(Database& db, const QString& comp)
{
    QSet<QString> out;
    // Read once into a set, so that asking whether an employee exists costs no query for each line
    // of a file.
    QSqlQuery q = db.exec(QStringLiteral("SELECT M1NUMBER FROM QVMASTER WHERE M1COMP = ?"), {comp});
    while (q.next()) {
        // Trailing blanks are cut only down to five characters. A number that is itself five long
        // with a blank at its end keeps it, and so still equals the justified form looked up
        // later.
        QString n = q.value(0).toString();
        while (n.size() > 5 && n.endsWith(QLatin1Char(' '))) n.chop(1);
        out.insert(n);
    }
    return out;
}

// One pass over the files for one company. The object lives for a single run: its sets, maps and
// prepared texts describe the database as this run has changed it, and would be out of date for
// another.
class Run {
public:
    // Company and tax year are copied at the start, so what the run writes does not follow later
    // changes of the context. The options are held by reference and have to outlive the object.
    explicit Run(const ReaderOptions& o) : o_(o), db_(dm().ibquorin), comp_(ctx().c2comp), taxyear_(ctx().c2taxyear) {}

    void go(const QHash<QString, QStringList>& files);
    QStringList skipped;

private:
    // ---- database helpers: every statement carries this company ----
    // Statements are prepared once and kept for the run (the same text, the same statement).
    QSqlQuery& run(const QString& sql, const QVariantList& binds, const QString& failText)
    {
        QSqlQuery* q = nullptr;
        try {
            // Preparing can fail as well as executing, for instance on an unknown column; both end
            // in a RunFailure that names the place in the file.
            q = &db_.prepared(sql);
        } catch (const DbError& e) {
            throw RunFailure{QStringLiteral("%1 (%2): %3").arg(failText, at_.where(), failureCause(e))};
        }
        // Values are bound by position, so a list must follow the order of the question marks. The
        // statement is reused, and one left unbound would keep the value of the row before.
        for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds.at(i));
        if (!q->exec()) {
            // Only the first line of the driver's text is shown. The statement is finished before
            // the throw, as it stays in use for later calls.
            const QString reason = sqlErrorText(*q).section(QLatin1Char('\n'), 0, 0).trimmed();
            q->finish();
            throw RunFailure{QStringLiteral("%1 (%2): %3").arg(failText, at_.where(), reason)};
        }
        // The reference is to the shared statement of this text. A caller reads its rows and calls
        // finish() before the same text is run again, or the second run would replace the rows
        // being read.
        return *q;
    }
    QVariant value(const QString& sql, const QVariantList& binds)
    {
        QSqlQuery& q = run(sql, binds, QStringLiteral("Reading"));
        // No row gives an invalid QVariant, which is what exists() tests. Only the first column of
        // the first row is used.
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }
    bool exists(const QString& sql, const QVariantList& binds) { return value(sql, binds).isValid(); }
    // For statements whose rows are not wanted; finishing at once frees the kept statement for the
    // next line.
    void exec(const QString& sql, const QVariantList& binds, const QString& failText) { run(sql, binds, failText).finish(); }
    // The row of `key` updated with `sets`, inserted with keys and sets when missing.
    void upsert(const QString& table, const QStringList& keyCols, const QVariantList& keyVals, const QStringList& setCols, const QVariantList& setVals,
                const QString& failText);
    // The row of `key` with `adds` added to its amounts (null read as 0) and `sets` set; inserted when missing.
    void increase(const QString& table, const QStringList& keyCols, const QVariantList& keyVals, const QStringList& addCols,
                  const std::vector<long double>& adds, const QStringList& setCols, const QVariantList& setVals, const QString& failText);

    // ---- employees ----
    bool onFile(const QString& number) { return staff_.contains(number); }
    // A number that was not changed in this run is returned as it is, so sections may call this
    // without asking whether a master file was read.
    QString translated(const QString& fileNumber) const { return pairs_.value(fileNumber, fileNumber); }
    // Refuses one line without stopping the run: the text is collected and shown after the commit.
    // Calling it does not leave the section's handler, so each use is followed by a return.
    void skip(const QString& number, const QString& why)
    {
        skipped << QStringLiteral("%1, number %2: %3").arg(at_.where(), number.trimmed(), why);
    }
    QString numberOf(Cutter& c)
    {
        const QString v = c.field12();
        if (v.isEmpty()) return {};
        // Numbers are compared and stored in the right-justified five-character form, as the set
        // of staff holds them; "123" from a file becomes "  123".
        const QString number = a22rightjustify(v, 5);
        // Counts changes of number from line to line, so several lines of one employee in a row
        // count once.
        if (number != shown_.number) ++shown_.employees;
        shown_.number = number;
        shown_.newNumber = translated(number);
        shown_.name = names_.value(shown_.newNumber);
        return number;
    }
    QString pptOf(Cutter& c)
    {
        const QString v = c.field12();
        // A blank pay point is only announced. The line goes on with a blank code, and nothing is
        // thrown.
        if (v.isEmpty() && !o_.writeToNewPpt) dialogs().message(QStringLiteral("Blank pay point - please check input file"));
        return a22rightjustify(v, 3);
    }
    void ensureRef(const QString& table, const QString& keySql, const QVariantList& keys, const QString& insertSql, const QVariantList& values);

    // ---- steps ----
    void clearTables();
    void companyTotalsEmployee();
    void master(const QStringList& lines);
    void personal(const QStringList& lines);
    void start(const QStringList& lines);
    void money(const QStringList& lines);
    void tran(const QStringList& lines);
    void ytdmoney(const QStringList& lines);
    void cotots(const QStringList& lines);
    void costCentres();
    void standing(const QStringList& lines, bool earnings);
    void ytdByPeriod(const QStringList& lines, bool allow);
    void ytdearn(const QStringList& lines);
    void ytdless(const QStringList& lines);
    void currloan(const QStringList& lines);
    void currlntran(const QStringList& lines);
    void leaveCleanup(const QStringList& lines);
    void currltran(const QStringList& lines);
    void tranlve(const QStringList& lines);
    void medexp(const QStringList& lines);
    void allowCode(int code, const QString& desc);
    void dednCode(int code, const QString& desc);
    void addControl(const QString& ppt, int year, int period, const TranAmounts& t, int sign);
    void addCotots(const QString& ppt, int year, int period, const TranAmounts& t, int sign);
    void flushTotals();
    // A row known to exist (updated) or not (inserted).
    void writeRow(bool exists, const QString& table, const QStringList& keyCols, const QVariantList& keyVals, const QStringList& setCols,
                  const QVariantList& setVals, const QString& failText);
    // Walks the lines after the caption line; `handle` gets the cutter of each.
    template <class F>
    void lines(const QString& section, const QStringList& ls, F handle)
    {
        progress().setCaption(section);
        // The screen figures begin afresh with each section, but the count of employees made from
        // the master file is carried over.
        shown_ = ReaderShown{};
        shown_.section = section;
        shown_.masterEmployees = masterEmployees_;
        const QString file = readerFileName(section, o_) + QStringLiteral(".csv");
        // Element 0 is the caption line and is passed by, so element i is line i + 1 of the file
        // as an editor counts it. Both numbers have to move together if the loop is changed.
        for (int i = 1; i < ls.size(); ++i) {
            at_.file = file;
            at_.line = i + 1;
            // Blank lines are passed over but still counted, so the line numbers in messages stay
            // right.
            if (ls.at(i).trimmed().isEmpty()) continue;
            Cutter c(ls.at(i));
            // Gives the handler the uncut text, which master needs to count the values. It points
            // into the list being walked and is meaningful only while the handler runs.
            line_ = &ls.at(i);
            shown_.employeeMade = false;
            shown_.linesRead = i;
            // An early return in a handler ends that line alone; the two callbacks below are still
            // told of it.
            handle(c);
            if (o_.afterLine) o_.afterLine(section, at_.line);
            if (o_.shown) o_.shown(shown_);
            progress().breathe();
        }
    }

    const ReaderOptions& o_;
    Database& db_;
    QString comp_;
    int taxyear_;
    // The place named by a failure. lines() sets it for each line; steps outside a file set it
    // themselves, otherwise they would report the last line of the section before.
    LineRef at_;
    const QString* line_ = nullptr;        // the line being read
    // Filled by go() and added to by master(). It stands for the database in the checks on
    // employees, so whatever creates or clears employees must keep it in step.
    QSet<QString> staff_;                  // employee numbers on file
    // Keys are the table name and key values joined by bars; see ensureRef.
    QSet<QString> refs_;                   // reference records known to exist
    // Filled by master() only. Without a master file in the run it stays empty, and numbers are
    // taken as the files give them.
    QHash<QString, QString> pairs_;        // this run's old -> new numbers
    int nextNumber_ = 0;
    bool masterRead_ = false;
    ReaderShown shown_;            // what the screen shows of the line being read
    int masterEmployees_ = 0;
    QHash<QString, QString> names_;   // surnames of the employees this run made
    // Filled by tran() and written by costCentres(). Cost code "zzzzzz" holds the sum over the
    // cost centres of the same year and period.
    std::map<std::tuple<QString, int, int>, CostAcc> acc_;   // cost centre, year, period
    // control totals and control rows changed by the lines, written at the end of a section
    std::map<std::tuple<QString, int, int>, std::pair<TranAmounts, long double>> cotAcc_;   // pay point, year, period; count
    // Holds the pay point's sums and, under "999", those of the company. flushTotals turns one
    // entry into five control rows.
    std::map<std::tuple<QString, int, int>, TranAmounts> ctlAcc_;
    // The statement texts writeRow made, by their shape: a section writes its rows in a few shapes,
    // whose column lists it mostly keeps (so that comparing them is comparing their data).
    struct RowStatement {
        // Part of the shape, because the update and the insert for the same columns are different
        // texts.
        bool update;
        QString table;
        QStringList keys, sets;
        QString sql;
    };
    // A short list searched from the front; the comparisons are cheap because the column lists
    // mostly share their data.
    std::vector<RowStatement> rowStatements_;
    // The first pay date met for a year and period is kept. The cost-centre and control rows take
    // their date from it, and today's when there is none.
    QMap<std::pair<int, int>, QString> payDates_;              // year, period -> pay date
};

// Asks for the row first and then updates or inserts, so it does not depend on a database-specific
// merge statement. Columns not named keep their stored value on an update, which lets several
// sections fill different parts of the same row.
void Run::upsert(const QString& table, const QStringList& keyCols, const QVariantList& keyVals, const QStringList& setCols,
                 const QVariantList& setVals, const QString& failText)
{
    QStringList where;
    for (const QString& k : keyCols) where << k + QStringLiteral(" = ?");
    const QString cond = where.join(QStringLiteral(" AND "));
    if (exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, cond), keyVals)) {
        // With nothing to set, an existing row is left alone; an UPDATE without a column would not
        // be valid SQL.
        if (setCols.isEmpty()) return;
        QStringList sets;
        for (const QString& s : setCols) sets << s + QStringLiteral(" = ?");
        // The values come before the keys because SET stands before WHERE. The insert below lists
        // the keys first, so its binds are in the opposite order.
        exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), cond), setVals + keyVals, failText);
    } else {
        QStringList cols = keyCols + setCols, marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             keyVals + setVals, failText);
    }
}

// The variant for callers that already know whether the row is there, which saves the query upsert
// makes for each row. The answer has to be right: an insert over an existing key would fail, and
// an update of a missing row would change nothing and say nothing.
void Run::writeRow(bool rowExists, const QString& table, const QStringList& keyCols, const QVariantList& keyVals, const QStringList& setCols,
                   const QVariantList& setVals, const QString& failText)
{
    if (rowExists && setCols.isEmpty()) return;
    const QString* sql = nullptr;
    // Looks for a text made earlier for the same table, column lists and kind of statement, so
    // that the strings are joined once per shape and not once per row.
    for (const RowStatement& r : rowStatements_)
        if (r.update == rowExists && r.table == table && r.keys == keyCols && r.sets == setCols) {
            sql = &r.sql;
            break;
        }
    if (!sql) {
        QString text;
        if (rowExists) {
            QStringList sets, where;
            for (const QString& c : setCols) sets << c + QStringLiteral(" = ?");
            for (const QString& k : keyCols) where << k + QStringLiteral(" = ?");
            text = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
        } else {
            QStringList cols = keyCols + setCols, marks;
            for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        // Keeps the search short. The list is emptied and filled again when it reaches 64 shapes,
        // which costs only the joining of the texts.
        if (rowStatements_.size() >= 64) rowStatements_.clear();
        rowStatements_.push_back({rowExists, table, keyCols, setCols, text});
        // Taken after the insertion, since adding an element may move the others. The pointer is
        // used in the next statement and not kept.
        sql = &rowStatements_.back().sql;
    }
    // The order of the values follows the text chosen: sets then keys for an update, keys then
    // sets for an insert.
    exec(*sql, rowExists ? setVals + keyVals : keyVals + setVals, failText);
}

// Adds to totals in place. With a stored 900.00 and an add of 100.00 the row holds 1000.00;
// without a row, one is inserted with 100.00. Adds may be negative, which is how a replaced row
// leaves a total. Calling it twice with the same figures counts them twice.
void Run::increase(const QString& table, const QStringList& keyCols, const QVariantList& keyVals, const QStringList& addCols,
                   const std::vector<long double>& adds, const QStringList& setCols, const QVariantList& setVals, const QString& failText)
{
    QStringList where;
    for (const QString& k : keyCols) where << k + QStringLiteral(" = ?");
    const QString cond = where.join(QStringLiteral(" AND "));
    QVariantList addVals;
    for (long double a : adds) addVals << double(a);
    if (exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, cond), keyVals)) {
        QStringList sets;
        // A null column would make the whole sum null in SQL, so it is read as 0 before the add.
        for (const QString& a : addCols) sets << QStringLiteral("%1 = COALESCE(%1, 0) + ?").arg(a);
        for (const QString& s : setCols) sets << s + QStringLiteral(" = ?");
        exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), cond), addVals + setVals + keyVals, failText);
    } else {
        // The adds become the opening amounts of the new row, and the bind order follows this
        // column order: keys, adds, sets.
        QStringList cols = keyCols + addCols + setCols, marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             keyVals + addVals + setVals, failText);
    }
}

// Makes a bare record for a code the file uses but the company does not have. A record already
// there is left as it is, with its own description.
void Run::ensureRef(const QString& table, const QString& keySql, const QVariantList& keys, const QString& insertSql, const QVariantList& values)
{
    // Joined with the table name so that equal codes of different tables do not meet, for example
    // "QVCOST|AB|     1".
    QString cacheKey = table;
    for (const QVariant& k : keys) cacheKey += QLatin1Char('|') + k.toString();
    if (refs_.contains(cacheKey)) return;
    // Remembered before the query, as the record is there after this call either way. A failure
    // ends the run, so no wrong entry is used later.
    refs_.insert(cacheKey);
    if (exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, keySql), keys)) return;
    exec(insertSql, values, QStringLiteral("Posting error %1").arg(table.toLower()));
}

// ---- clearing ----

void Run::clearTables()
{
    // Tables to be emptied according to the options; those in the second list are emptied whatever
    // the options say. A table named in both is simply cleared again, without effect.
    QStringList first;
    if (o_.allTables) {
        first = {"QVYTDDEDN", "QVYTDALLOW", "QVYTDMONEY", "QVTRAN", "QVYTDEARN", "QVCOTOTS", "QVCNTR", "QVCONTROL"};
    } else {
        if (o_.ytddedn) first << "QVYTDDEDN";
        if (o_.ytdallow) first << "QVYTDALLOW";
        if (o_.money) first << "QVYTDMONEY";
        if (o_.trans) first << "QVTRAN" << "QVCOTOTS" << "QVCNTR" << "QVCONTROL";
        first << "QVYTDEARN";
    }
    const QStringList always = {"QVYTDCALLOW", "QVYTDCDEDN", "QVYTDCOMP", "QVYTDLESS", "QVCNTR", "QVCOBANK", "QVPERSONAL", "QVMONEY", "QVDATES",
                                "QVCOTOTS", "QVPMASTER", "QVMASTER", "QVCONTROL", "QVEARN", "QVYTDCOST", "QVLNTRAN", "QVLOAN", "QVMEDEXP",
                                "QVLTRAN", "QVLESS"};
    for (const QString& t : first + always) {
        // The name of the company column is taken from the table's description, since its prefix
        // differs from table to table. A table added to the lists must have that column first, or
        // the DELETE would compare the wrong one.
        const QString compCol = db_.meta(t).columns.front().name;   // every one of them starts with its company column
        exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t, compCol), {comp_}, QStringLiteral("Clearing %1").arg(t));
    }
    // No employee is on file any longer. Without this, master() would take the numbers of the
    // deleted staff for occupied.
    staff_.clear();
}

// Gives the company a pseudo-employee, number 99999, under which its totals can stand. The row is
// written to three tables, each time deleted first, so that repeating the step does not meet its
// own earlier row.
void Run::companyTotalsEmployee()
{
    const QString first = db_.scalar(QStringLiteral("SELECT MIN(P1PPT) FROM QVPPT WHERE P1COMP = ?"), {comp_}).toString();
    const int updates = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM QVCNTR WHERE C8COMP = ? AND C8TAXYEAR = ? AND C8COST = 'zzzzzz'"),
                                   {comp_, taxyear_})
                            .toInt();
    QString absent = QStringLiteral("N");
    if (updates > 0) {
        const QString held = db_.scalar(QStringLiteral("SELECT M1ABSENT FROM QVMASTER WHERE M1COMP = ? AND M1NUMBER = '99999'"), {comp_}).toString();
        if (!held.trimmed().isEmpty()) absent = held.trimmed();
    }
    // Set so that a failure in the statements below names this step; no file line is involved.
    at_ = LineRef{QStringLiteral("company totals"), 0};
    exec(QStringLiteral("DELETE FROM QVMASTER WHERE M1COMP = ? AND M1NUMBER = '99999'"), {comp_}, QStringLiteral("Posting error qvmaster for Employee Number 99999"));
    exec(QStringLiteral("INSERT INTO QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1ABSENT, M1EXEMP, M1CURRENT) VALUES (?, '99999', ?, 'Company Totals', ?, 'Y', 'N')"),
         {comp_, first, absent}, QStringLiteral("Posting error qvmaster for Employee Number 99999"));
    exec(QStringLiteral("DELETE FROM QVPMASTER WHERE P5COMP = ? AND P5NUMBER = '99999'"), {comp_}, QStringLiteral("Posting error qvpmaster for Employee Number 99999"));
    // Without a pay point on file the second table gets "  1", the right-justified form of 1,
    // because the pay point is part of that table's key as upsert uses it in master().
    exec(QStringLiteral("INSERT INTO QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ABSENT, P5EXEMP) VALUES (?, ?, '99999', 'Company Totals', ?, 'Y')"),
         {comp_, first.isEmpty() ? QStringLiteral("  1") : first, absent}, QStringLiteral("Posting error qvpmaster for Employee Number 99999"));
    exec(QStringLiteral("DELETE FROM QVDATES WHERE D3COMP = ? AND D3NUMBER = '99999'"), {comp_}, QStringLiteral("Posting error qvdates for Employee Number 99999"));
    exec(QStringLiteral("INSERT INTO QVDATES (D3COMP, D3NUMBER, D3END) VALUES (?, '99999', '01/01/2016')"), {comp_},
         QStringLiteral("Posting error qvdates for Employee Number 99999"));
}

// ---- master, personal, start, money ----

void Run::master(const QStringList& ls)
{
    // every employee gets the end year and day of 31 December of the tax year
    Context& c = ctx();
    // The conversion takes its input from the context and leaves its results there, so the two
    // dates are set just before the call and the results copied just after it.
    c.d3end = QStringLiteral("31/12/%1").arg(taxyear_);
    c.d3start.clear();
    d90convertdate();
    // Copied out so that the same year and day go to all employees of the file, whatever later
    // code does to the context.
    const int endyr = c.endyr, enddm = c.enddm;
    nextNumber_ = o_.firstNewNumber;
    lines(QStringLiteral("master"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        const QString ppt = pptOf(cut);
        QStringList v;   // positions 3 to 44 as read
        // All positions are read before the line is judged. On a line with 43 values the last
        // request finds nothing and gives empty text for position 44.
        for (int p = 3; p <= 44; ++p) v << cut.next();
        // Lets the code below use the positions of the layout table: position 3 is element 0 of
        // the list.
        auto val = [&](int pos) { return v.at(pos - 3); };
        if (fileNumber.isEmpty()) return;
        // A line of the writer's own layout (43 values) holds the pay-NEC flag at 39, the wife flag at
        // 42 and the NEC flag at 43, each read into the field it was written from; a longer line
        // stands in the reader's layout: the NEC flag at 42, the wife flag at 43, the pay-NEC flag at 44.
        const bool writers = valueCount(*line_) == int(writerCaptions(QStringLiteral("master")).size());
        const QString wife = writers ? val(42) : val(43);
        const QString nec = writers ? val(43) : val(42);
        const QString paynec = writers ? val(39) : val(44);
        QString number = fileNumber;
        // New numbers go up by five from the first one given: with 100 they are 100, 105, 110. The
        // number from the file survives only in the pairs and the old-number column.
        if (o_.renumber) {
            number = a24rspacejustify(QString::number(nextNumber_), 5);
            nextNumber_ += 5;
        } else if (onFile(fileNumber)) {
            // The number is taken, so another is made from a 1 and the first four digits: "  123"
            // gives " 1123", and "12345" gives "11234". Only this one alternative is tried.
            QString digits = fileNumber;
            digits.remove(QLatin1Char(' '));
            const QString alt = a22rightjustify(QLatin1Char('1') + digits.left(4), 5);
            // Both numbers are in use, and there is no third choice; the line is reported and not
            // posted.
            if (onFile(alt)) {
                skip(fileNumber, QStringLiteral("employee %1 and employee %2 are both on file; the line was not read").arg(fileNumber.trimmed(), alt.trimmed()));
                return;
            }
            number = alt;
        }
        // Reached for a number given out by renumbering as well as for one left unchanged. It
        // guards the insert below against an employee already there.
        if (onFile(number)) {
            skip(fileNumber, QStringLiteral("employee %1 is on file already; the line was not read").arg(number.trimmed()));
            return;
        }
        const QString surname = val(4);
        // Records the change twice: in memory for the sections that follow in this run, and in
        // QVNEWNO so that it is known after the run.
        if (number != fileNumber) {
            pairs_.insert(fileNumber, number);
            upsert(QStringLiteral("QVNEWNO"), {"N3COMP", "N3OLDNO"}, {comp_, fileNumber}, {"N3NUMBER", "N3NAME"}, {number, surname.left(30)},
                   QStringLiteral("Posting error qvnewno for Employee Number ") + fileNumber);
        }
        const int deps = wholeOf(val(15), 0, at_, QStringLiteral("Deps"));
        const int kids = wholeOf(val(16), 0, at_, QStringLiteral("Kids"));
        // An empty cost centre becomes "     1", the same code as a written 1 after justification,
        // so both end up in one cost centre.
        const QString cost = a22rightjustify(val(18).isEmpty() ? QStringLiteral("1") : val(18), 6);
        const QString grade = val(19).isEmpty() ? QStringLiteral("  Wgr1") : a22rightjustify(val(19), 6);
        const int bank = wholeOf(val(20), 0, at_, QStringLiteral("Bank"));
        const int branch = wholeOf(val(21), 0, at_, QStringLiteral("Branch"));
        // The records a master row refers to are made before the row itself. The first line naming
        // a code creates it, later ones find it in the cache.
        ensureRef(QStringLiteral("QVPPT"), QStringLiteral("P1COMP = ? AND P1PPT = ?"), {comp_, ppt},
                  QStringLiteral("INSERT INTO QVPPT (P1COMP, P1PPT, P1DESC) VALUES (?, ?, ?)"), {comp_, ppt, QStringLiteral("Ppt ") + ppt});
        ensureRef(QStringLiteral("QVCOST"), QStringLiteral("C1COMP = ? AND C1COST = ?"), {comp_, cost},
                  QStringLiteral("INSERT INTO QVCOST (C1COMP, C1COST, C1DESC) VALUES (?, ?, '')"), {comp_, cost});
        ensureRef(QStringLiteral("QVGRADE"), QStringLiteral("G1COMP = ? AND G1GRADE = ?"), {comp_, grade},
                  QStringLiteral("INSERT INTO QVGRADE (G1COMP, G1GRADE) VALUES (?, ?)"), {comp_, grade});
        // An empty bank is stored as 0 in the employee's row, but no bank record numbered 0 is
        // made for it. The branch below is treated alike.
        if (!val(20).isEmpty())
            ensureRef(QStringLiteral("QVBNK"), QStringLiteral("B3COMP = ? AND B3BANK = ?"), {comp_, bank},
                      QStringLiteral("INSERT INTO QVBNK (B3COMP, B3BANK, B3NAME) VALUES (?, ?, 'Barclays')"), {comp_, bank});
        if (!val(21).isEmpty())
            ensureRef(QStringLiteral("QVBRANCH"), QStringLiteral("B1COMP = ? AND B1BANK = ? AND B1BRANCH = ?"), {comp_, bank, branch},
                      QStringLiteral("INSERT INTO QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME, B1SORTCODE) VALUES (?, ?, ?, '', '')"), {comp_, bank, branch});
        const QString fail = QStringLiteral("Posting error qvmaster for Employee Number ") + number;
        const QStringList cols = {"M1COMP", "M1NUMBER", "M1PPT", "M1ABSENT", "M1NAME", "M1FIRST", "M1SALARY", "M1RATE", "M1DAYS", "M1TAXIND", "M1SEX",
                                  "M1MINWAGE", "M1BLIND", "M1DISABLED", "M1DEPS", "M1MKIDS", "M1INITS", "M1COST", "M1GRADE", "M1BANK", "M1BRANCH",
                                  "M1ACNT", "M1ATYPE", "M1AUTOPEN", "M1IDNO", "M1JOB", "M1MEDAID", "M1MEDAIDNO", "M1PAYMEDAID", "M1MSCHEME",
                                  "M1OTHERJOB", "M1SELF", "M1PMETHOD", "M1PENFL", "M1PENSIONNO", "M1NSSAFL", "M1NSSANO", "M1NECFL", "M1NECNO",
                                  "M1UNIONFL", "M1EXEMP", "M1STIME", "M1WIFE", "M1NEC", "M1PAYNEC", "M1ENDYR", "M1ENDDM", "M1OLDNUMBER"};
        // Must run in the order of the column list above, entry for entry; the marks are counted
        // from the columns, so a value added on one side only shifts the others. The old number is
        // null unless the employee was given a new one.
        const QVariantList vals = {comp_, number, ppt, val(3), surname.left(30), val(5).left(30), double(amountOf(val(6))), double(amountOf(val(7))),
                                   double(b10cents(amountOf(val(8)))), val(9), val(10), val(12), val(13), val(14), deps, kids, val(17), cost, grade,
                                   bank, branch, val(22), val(23), val(24), val(25), val(26), val(27), val(28), val(30), val(31), val(32), val(33),
                                   val(34), val(35), val(36), val(37), val(38), val(39), val(40), val(41), QStringLiteral("N"),
                                   double(amountOf(val(29))), wife, nec, paynec, endyr, enddm,
                                   number != fileNumber ? QVariant(fileNumber) : QVariant()};
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        exec(QStringLiteral("INSERT INTO QVMASTER (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), vals, fail);
        // Done only after the insert succeeded. From here on the later sections find the employee,
        // and a second line with this number is refused or given another.
        staff_.insert(number);
        shown_.newNumber = number;
        shown_.name = surname;
        names_.insert(number, surname);
        shown_.ppt = ppt;
        shown_.employeeMade = true;
        shown_.masterEmployees = ++masterEmployees_;
        // The second employee table repeats some fields with shorter limits: the surname is cut to
        // 25 characters here against 30 in QVMASTER, the first name to 20 against 30.
        upsert(QStringLiteral("QVPMASTER"), {"P5COMP", "P5PPT", "P5NUMBER"}, {comp_, ppt, number},
               {"P5COST", "P5SALARY", "P5RATE", "P5DAYS", "P5GRADE", "P5NAME", "P5FIRSTNAME", "P5CURRENT", "P5ABSENT", "P5EXEMP", "P5ENDYR", "P5ENDDM"},
               {cost, double(amountOf(val(6))), double(amountOf(val(7))), double(b10cents(amountOf(val(8)))), grade, surname.left(25), val(5).left(20),
                QStringLiteral("Y"), val(3), QStringLiteral("N"), endyr, enddm},
               QStringLiteral("Posting error qvpmaster for Employee Number ") + number);
    });
    masterRead_ = true;
}

void Run::personal(const QStringList& ls)
{
    // the employee cursors read afresh, unfiltered: they see the employees this run has made
    for (Table* t : {&dm().qvmastertbl, &dm().qvpmastertbl}) {
        // Needed for the lookups with locate() further down: employees inserted by plain SQL would
        // not be in a cursor opened before the master section.
        t->setFiltered(false);
        t->close();
        t->open();
    }
    lines(QStringLiteral("personal"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        QStringList v;
        for (int p = 3; p <= 20; ++p) v << cut.next();
        auto val = [&](int pos) { return v.at(pos - 3); };
        if (fileNumber.isEmpty()) return;
        // The personal file still carries the old numbers, so the number is translated before the
        // staff set is asked.
        const QString number = translated(fileNumber);
        if (!onFile(number)) {
            skip(fileNumber, QStringLiteral("the employee is not on file"));
            return;
        }
        upsert(QStringLiteral("QVPERSONAL"), {"P6COMP", "P6NUMBER"}, {comp_, number},
               {"P6ADDR1", "P6ADDR2", "P6ADDR3", "P6ADDR4", "P6CELL", "P6COMMENT", "P6ETYPE", "P6KIDS", "P6KIN", "P6MAIDEN", "P6MSTAT", "P6PHONE",
                "P6POSTCODE", "P6SPOUSE", "P6TITLE"},
               {val(3).left(30), val(4).left(30), val(5).left(20), val(6).left(20), val(7).left(12), val(8).left(30), val(9), wholeOr(val(10), 0),
                val(11).left(30), val(12).left(30), val(13), val(14).left(12), val(15).left(6), val(16).left(30), val(17).left(6)},
               QStringLiteral("Posting error qvpersonal for Employee Number ") + number);
        // The date check works on the context: the date goes in through d3birth, and the possibly
        // rewritten date and the verdict in dobvalid are read back from it.
        Context& c = ctx();
        c.d3birth = val(18);
        d08numdob();
        // An empty date, the zero date and one that fails either check are replaced by today's
        // date, so the column holds a readable date in each case.
        QString birth = c.d3birth.trimmed();
        if (birth.isEmpty() || birth == QLatin1String("00/00/0000") || c.dobvalid != QLatin1String("Y") || normalisedDate(birth).isEmpty())
            birth = QDate::currentDate().toString(kToday);
        const QString startDate = dateOrEmpty(val(20));
        const QString endDate = dateOrEmpty(val(19));
        const QString absent = value(QStringLiteral("SELECT M1ABSENT FROM QVMASTER WHERE M1COMP = ? AND M1NUMBER = ?"), {comp_, number}).toString().trimmed();
        // Start and end date join the columns only when the line has them. An empty value in the
        // file therefore leaves a stored date as it is instead of blanking it.
        QStringList cols = {"D3BIRTH", "D3ABSENT", "D3LEFT"};
        QVariantList vals = {birth, absent, QStringLiteral("N")};
        if (!startDate.isEmpty()) {
            cols << "D3START";
            vals << startDate;
        }
        if (!endDate.isEmpty()) {
            cols << "D3END";
            vals << endDate;
        }
        upsert(QStringLiteral("QVDATES"), {"D3COMP", "D3NUMBER"}, {comp_, number}, cols, vals, QStringLiteral("Posting error qvdates for Employee Number ") + number);
        // the start and end years and days, exemption and current flags of this employee
        Table& m = dm().qvmastertbl;
        m.setFiltered(false);
        m.ensureOpen();
        // Without the record under the cursor the remaining step is left out for this employee;
        // what was posted above stays.
        if (!m.locate(QStringLiteral("M1COMP;M1NUMBER"), {comp_, number})) return;
        c.m1number = number;
        c.m1ppt = m.field("m1ppt").asString();
        c.m1absent = absent;
        c.d3end = endDate;
        c.d3start = startDate;
        // A date missing from the line is looked up in the row just written, which may hold one
        // from earlier. If either is missing, both are taken from there, and they agree with the
        // line where it had one.
        if (c.d3end.isEmpty() || c.d3start.isEmpty()) {
            QSqlQuery& dq = run(QStringLiteral("SELECT D3END, D3START FROM QVDATES WHERE D3COMP = ? AND D3NUMBER = ?"), {comp_, number}, QStringLiteral("Reading"));
            if (dq.next()) {
                c.d3end = dq.value(0).toString().trimmed();
                c.d3start = dq.value(1).toString().trimmed();
            }
            dq.finish();
        }
        // The calculation reports bad dates by its own exception type, which does not know the
        // file; it is turned into a RunFailure that names the line.
        try {
            d86startend();
        } catch (const ConversionError& e) {
            throw RunFailure{QStringLiteral("%1 (%2)").arg(e.message(), at_.where())};
        }
    });
}

// For a file of two values, number and date. The date is stored as it stands, without a check of
// its form, both as the start and as the contract date.
void Run::start(const QStringList& ls)
{
    lines(QStringLiteral("start"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        const QString date = cut.next();
        if (fileNumber.isEmpty()) return;
        const QString number = translated(fileNumber);
        if (!onFile(number)) {
            skip(fileNumber, QStringLiteral("the employee is not on file"));
            return;
        }
        upsert(QStringLiteral("QVDATES"), {"D3COMP", "D3NUMBER"}, {comp_, number}, {"D3START", "D3CONTRACT"}, {date, date},
               QStringLiteral("Posting error qvdates for Employee Number ") + number);
    });
}

// Posts the standing amounts of an employee in one row. Array indexes are the positions of the
// layout table, so a[6] is position 6, and the order of the stored columns can differ from that of
// the file.
void Run::money(const QStringList& ls)
{
    lines(QStringLiteral("money"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        // Twenty-one entries, so that position 20 is a valid index; 0 to 2 stay unused because the
        // number and pay point are read separately.
        std::vector<long double> a(21, 0);
        for (int p = 3; p <= 20; ++p) a[size_t(p)] = amountOf(cut.next());
        if (fileNumber.isEmpty()) return;
        const QString number = translated(fileNumber);
        if (!onFile(number)) {
            skip(fileNumber, QStringLiteral("the employee is not on file"));
            return;
        }
        // the periods the leave allowance covers go with it: the pay update multiplies the period's contributions by them
        upsert(QStringLiteral("QVMONEY"), {"M2COMP", "M2NUMBER"}, {comp_, number},
               {"M2MEDAIDC", "M2MEDAIDDEP", "M2MEDAIDE", "M2NECE", "M2NECC", "M2NEGBF", "M2NEGALL", "M2NSSAE", "M2NSSAC", "M2PENSIONE", "M2PENSIONC",
                "M2ROUNDBF", "M2UNION", "M2SAVINGS", "M2LVEALLOW", "M2LVEPERIODS"},
               {double(a[6]), double(a[7]), double(a[8] - a[7]), double(a[10]), double(a[9]), double(a[12]), double(a[11]), double(a[14]), double(a[13]),
                double(a[16]), double(a[15]), double(a[17]), double(a[19]), double(a[18]), double(a[5]), int(std::llround(double(a[4])))},
               QStringLiteral("Posting error qvmoney for Employee Number ") + number);
    });
}

// ---- transactions, year-to-date money and control totals ----

void Run::addCotots(const QString& ppt, int year, int period, const TranAmounts& t, int sign)
{
    // The map makes a zeroed entry on first use. One call changes one pay point, so tran() calls
    // it a second time for the company row "999".
    auto& e = cotAcc_[{ppt, year, period}];
    e.first.add(t, sign);
    // The count follows the sign: a new line adds 1, and a line replacing a stored row gives -1
    // and then 1, which leaves the number of rows unchanged.
    e.second += sign;
}

void Run::addControl(const QString& ppt, int year, int period, const TranAmounts& t, int sign)
{
    // Unlike addCotots this does the company row itself. A caller that also passed "999" would
    // count the amounts twice there.
    ctlAcc_[{ppt, year, period}].add(t, sign);
    ctlAcc_[{QStringLiteral("999"), year, period}].add(t, sign);
}

void Run::flushTotals()
{
    // Writes the differences gathered in memory, one statement group for each pay point, year and
    // period instead of one for each line. The maps are emptied afterwards, so a second call does
    // not add the same amounts again.
    for (const auto& [key, e] : cotAcc_) {
        const auto& [ppt, year, period] = key;
        const TranAmounts& t = e.first;
        // Columns and amounts are matched by position. The gross and the net each feed three
        // columns, which is why they stand three times in the list of amounts.
        increase(QStringLiteral("QVCOTOTS"), {"C7COMP", "C7PPT", "C7TAXYEAR", "C7PERIOD"}, {comp_, ppt, year, period},
                 {"C7CFGROSS", "C7BFGROSS", "C7GROSS", "C7CFNET", "C7BFNET", "C7NET", "C7COUNT", "C7SALARY", "C7NETSAL", "C7STAMT", "C7ALLOWS", "C7DEDNS",
                  "C7ODEDNS", "C7BEN", "C7PAYEAMT"},
                 {t.gross, t.gross, t.gross, t.net, t.net, t.net, e.second, t.salary, t.netsal, t.stamt, t.allows, t.dedns, t.odedns, t.ben, t.paye},
                 {"C7REL", "C7ACTYEAR"}, {ctx().releaseno, year}, QStringLiteral("Posting error qvcotots pay point ") + ppt);
    }
    cotAcc_.clear();
    for (const auto& [key, t] : ctlAcc_) {
        const auto& [ppt, year, period] = key;
        // One control entry is spread over five rows, told apart by the sequence number; a is the
        // amount of the first side and d that of the second. Sequence 1 is the only one using
        // both, allowances against other deductions. cotots() reads the rows back by the same
        // numbers, so the two places must agree.
        const struct {
            int seq;
            long double a, d;
        } rows[] = {{0, t.netsal, 0}, {1, t.allows, t.odedns}, {2, t.ben, 0}, {90, 0, t.dedns}, {100, 0, t.paye}};
        for (const auto& r : rows)
            increase(QStringLiteral("QVCONTROL"), {"C6COMP", "C6PPT", "C6TAXYEAR", "C6PERIOD", "C6SEQ"}, {comp_, ppt, year, period, r.seq}, {"C6AAMT", "C6DAMT"},
                     {r.a, r.d}, {"C6ACODE", "C6DCODE", "C6SEM", "C6ACTYEAR"}, {r.seq, r.seq, QStringLiteral("1"), taxyear_},
                     QStringLiteral("Control %1 period %2 Taxyear %3").arg(ppt).arg(period).arg(year));
    }
    ctlAcc_.clear();
}

void Run::tran(const QStringList& ls)
{
    // the company's rows held before the run, for the amounts a replaced row takes out of the totals
    struct Held {
        QString ppt, cost;
        TranAmounts t;
    };
    // The stored rows by employee, year and period. It answers two questions for a line: whether
    // to update or insert, and which amounts to take out of the totals.
    QHash<QString, Held> held;
    // The bars keep the parts apart: without them employee "1" in year 12019 could not be told
    // from other splits of the same digits.
    auto keyOf = [](const QString& number, int year, int period) { return number + QLatin1Char('|') + QString::number(year) + QLatin1Char('|') + QString::number(period); };
    {
        // One query for the whole company in place of one for each line. The figures begin at
        // column 5 and must stay in the order of the pointer list below.
        QSqlQuery& q = run(QStringLiteral("SELECT T1NUMBER, T1YEAR, T1PERIOD, T1PPT, T1COST, T1SALARY, T1NETSAL, T1ALLOWS, T1BEN, T1GROSS, T1ODEDNS, T1PAYE, "
                                          "T1DEDNS, T1STAMT, T1NET, T1CDEDNS, T1ROUNDALL, T1LOANAMT FROM QVTRAN WHERE T1COMP = ?"),
                           {comp_}, QStringLiteral("Reading qvtran"));
        while (q.next()) {
            Held h;
            h.ppt = a22rightjustify(q.value(3).toString(), 3);
            h.cost = a22rightjustify(q.value(4).toString(), 6);
            long double* f[] = {&h.t.salary, &h.t.netsal, &h.t.allows, &h.t.ben, &h.t.gross, &h.t.odedns, &h.t.paye, &h.t.dedns, &h.t.stamt, &h.t.net, &h.t.cdedns, &h.t.roundall, &h.t.loanamt};
            // Thirteen pointers for the thirteen columns from T1SALARY to T1LOANAMT; a change in
            // either list needs the other and this count changed.
            for (int i = 0; i < 13; ++i) *f[i] = q.value(i + 5).toDouble();
            QString n = q.value(0).toString();
            while (n.size() > 5 && n.endsWith(QLatin1Char(' '))) n.chop(1);
            held.insert(keyOf(n, q.value(1).toInt(), q.value(2).toInt()), h);
        }
        q.finish();
    }
    // Reads a line, removes the row it replaces from the sums, stores it and adds it to the sums.
    // For a stored gross of 900.00 and a line of 1000.00 the totals move by -900.00 and 1000.00,
    // so they gain 100.00.
    lines(QStringLiteral("tran"), ls, [&](Cutter& cut) {
        const QString ppt = a22rightjustify(cut.field12(), 3);
        const QString fileNumber = numberOf(cut);
        TranAmounts t;
        // Each call takes the next value of the line, so the order of the calls is the order of
        // the file. Where several stand in one declaration they run from left to right; as
        // arguments of one function call their order would not be fixed.
        auto amt = [&] { return amountOf(cut.next()); };
        int period = wholeOf(cut.next(), 0, at_, QStringLiteral("Period"));
        QString paydate = cut.next();
        t.allows = amt();
        t.ben = amt();
        t.cdedns = amt();
        const QString cost = a22rightjustify(cut.field12(), 6);
        const long double days = amt();
        t.dedns = amt();
        t.gross = amt();
        const long double insure = amt(), loanamt = amt(), medaidc = amt(), medaiddep = amt(), medaide = amt(), medaidtot = amt();
        t.loanamt = loanamt;
        const QString monthend = cut.field12();
        const long double necc = amt(), nece = amt();
        t.net = amt();
        t.netsal = amt();
        const long double nettime = amt(), nssac = amt(), nssae = amt(), nssai = amt();
        t.odedns = amt();
        // The date read at position 4 gives way to the one at position 28; the earlier read is
        // still needed to keep the positions in step. The period is replaced at position 32 in the
        // same way.
        paydate = cut.next();
        t.paye = amt();
        const long double pensionc = amt(), pensione = amt();
        period = wholeOf(cut.next(), 0, at_, QStringLiteral("Period"));
        shown_.period = QString::number(period);
        // A line without gross, net and PAYE posts nothing, and the row it would replace stays as
        // it is. The test can stand here because these three values have already been read.
        if (t.gross == 0 && t.net == 0 && t.paye == 0) return;
        t.roundall = amt();
        const long double roundbf = amt();
        t.salary = amt();
        const long double savings = amt();
        t.stamt = amt();
        const long double stime = amt(), unionAmt = amt();
        int year = wholeOf(cut.next(), 0, at_, QStringLiteral("Year"));
        // An empty year and a written 0 both mean the current tax year.
        if (year == 0) year = taxyear_;
        QString sem = cut.next();
        if (sem.isEmpty()) sem = QStringLiteral("1");
        // Without a period or an employee the row would have no usable key.
        if (period <= 0 || fileNumber.isEmpty()) return;
        const QString number = translated(fileNumber);
        if (!payDates_.contains({year, period})) payDates_.insert({year, period}, paydate);

        // a row held before (or written by an earlier line) takes its amounts out of the totals first
        const QString key = keyOf(number, year, period);
        const auto found = held.constFind(key);
        const bool had = found != held.constEnd();
        // Everything the stored row contributed is taken out under its own pay point and cost
        // centre, which may differ from those of the line. An employee moved from one pay point to
        // another thus leaves the old one.
        if (had) {
            const Held& h = *found;
            addCotots(h.ppt, year, period, h.t, -1);
            addCotots(QStringLiteral("999"), year, period, h.t, -1);
            addControl(h.ppt, year, period, h.t, -1);
            acc_[{h.cost, year, period}].add(h.t, -1);
            acc_[{QStringLiteral("zzzzzz"), year, period}].add(h.t, -1);
        }
        // The line now counts as the stored row. If the file names the same employee, year and
        // period again, the later line takes these amounts out and updates the row, so the last
        // one stands.
        held.insert(key, Held{ppt, cost, t});
        // Static, so that the lists share their data from row to row and writeRow finds its text
        // again quickly.
        static const QStringList kTranKey = {"T1COMP", "T1NUMBER", "T1YEAR", "T1PERIOD"};
        static const QStringList kTranCols = {
            "T1PAYDATE", "T1PENSIONE", "T1PENSIONC", "T1MEDAIDE", "T1MEDAIDC", "T1MEDAIDDEP", "T1MEDAIDTOT", "T1NSSAE", "T1NSSAC", "T1NSSAI",
            "T1INSURE", "T1NECE", "T1NECC", "T1SAVINGS", "T1UNION", "T1ALLOWS", "T1BEN", "T1DEDNS", "T1ODEDNS", "T1CDEDNS", "T1DAYS", "T1SALARY",
            "T1STAMT", "T1STIME", "T1NETSAL", "T1PAYE", "T1AIDS", "T1GROSS", "T1NET", "T1PPT", "T1COST", "T1MONTHEND", "T1NETTIME", "T1LOANAMT",
            "T1ROUNDALL", "T1ROUNDBF", "T1ACTYEAR", "T1SEM"};
        // The answer from the held rows decides between update and insert. The leave columns of
        // the row are not among those named, so an update keeps them; tranlve() fills them.
        writeRow(had, QStringLiteral("QVTRAN"), kTranKey, {comp_, number, year, period}, kTranCols,
               {paydate, double(pensione), double(pensionc), double(medaide), double(medaidc), double(medaiddep), double(medaidtot), double(nssae),
                double(nssac), double(nssai), double(insure), double(nece), double(necc), double(savings), double(unionAmt), double(t.allows),
                double(t.ben), double(t.dedns), double(t.odedns), double(t.cdedns), double(days), double(t.salary), double(t.stamt), double(stime),
                double(t.netsal), double(t.paye), double(a341aidspart(t.paye)), double(t.gross), double(t.net), ppt, cost, monthend,
                double(nettime), double(loanamt), double(t.roundall), double(roundbf), taxyear_, sem.left(1)},
               QStringLiteral("Posting error qvtran for Employee Number %1 period %2 taxyear %3").arg(number).arg(period).arg(taxyear_));
        addCotots(ppt, year, period, t, 1);
        addCotots(QStringLiteral("999"), year, period, t, 1);
        addControl(ppt, year, period, t, 1);
        acc_[{cost, year, period}].add(t, 1);
        acc_[{QStringLiteral("zzzzzz"), year, period}].add(t, 1);
    });
    // Once for the whole section, so the totals are written after the last line. The cost-centre
    // sums are not part of this and wait for their own step.
    flushTotals();
}

// Writes the sums tran() gathered, and reads no file. It has to come after that section in the
// order of steps, or there is nothing to write.
void Run::costCentres()
{
    progress().setCaption(QStringLiteral("12.  Cost Centres"));
    at_ = LineRef{QStringLiteral("cost centres"), 0};
    for (const auto& [key, a] : acc_) {
        const auto& [cost, year, period] = key;
        // A cost centre whose four main figures are all zero gets no row, for instance when a line
        // moved the only employee elsewhere and the sums cancel.
        if (a.grossless == 0 && a.net == 0 && a.salary == 0 && a.paye == 0) continue;
        const QString paydate = payDates_.value({year, period}, QDate::currentDate().toString(kToday));
        // Two columns are worked out from the others. With a gross less short time of 950.00,
        // benefits of 30.00 and company deductions of 20.00, C8MANDEV gets 1000.00 * 0.01 = 10.00
        // and C8STDS 950.00 * 0.0025 = 2.375.
        increase(QStringLiteral("QVCNTR"), {"C8COMP", "C8COST", "C8TAXYEAR", "C8PERIOD"}, {comp_, cost, year, period},
                 {"C8SALARY", "C8NETSAL", "C8ALLOWS", "C8GROSS", "C8BEN", "C8PAYE", "C8DEDNS", "C8ODEDNS", "C8CDEDNS", "C8NET", "C8LOANAMT", "C8ROUNDALL",
                  "C8MANDEV", "C8STDS"},
                 {a.salary, a.netsal, a.allows, a.grossless, a.ben, a.paye, a.dedns, a.odedns, a.cdedns, a.net, a.loanamt, a.roundall,
                  (a.grossless + a.ben + a.cdedns) * 0.01L, a.grossless * 0.0025L},
                 {"C8PAYDATE", "C8ACTYEAR"}, {paydate, taxyear_},
                 QStringLiteral("Duplicate Record Cost %1 scryear %2 tperiod %3").arg(cost).arg(year).arg(period));
    }
}

void Run::ytdmoney(const QStringList& ls)
{
    // The order is that of positions 3 to 33 of the section, and the loop over it does the
    // cutting. Moving a name would file a figure under another column.
    static const char* const kFields[] = {"Y3AIDS", "Y3ALLOWS", "Y3BEN", "Y3CDEDNS", "Y3DAYS", "Y3DEDNS", "Y3GROSS", "Y3LOANAMT", "Y3MEDAIDC", "Y3MEDAIDDEP",
                                          "Y3MEDAIDE", "Y3MEDAIDTOT", "Y3NECC", "Y3NECE", "Y3NET", "Y3NETSAL", "Y3NETTIME", "Y3NSSAC", "Y3NSSAE", "Y3NSSAI",
                                          "Y3ODEDNS", "Y3PAYE", "Y3PENSIONC", "Y3PENSIONE", "Y3ROUNDALL", "Y3ROUNDBF", "Y3SALARY", "Y3SAVINGS", "Y3STAMT",
                                          "Y3STIME", "Y3UNION"};
    // the company totals that the year-to-date money adds to: QVYTDCOMP field <- QVYTDMONEY field
    static const char* const kComp[][2] = {{"Y4PENSIONE", "Y3PENSIONE"}, {"Y4PENSIONC", "Y3PENSIONC"}, {"Y4MEDAIDE", "Y3MEDAIDE"}, {"Y4MEDAIDC", "Y3MEDAIDC"},
                                           {"Y4MEDAIDDEP", "Y3MEDAIDDEP"}, {"Y4NSSAE", "Y3NSSAE"}, {"Y4NSSAC", "Y3NSSAC"}, {"Y4NSSAI", "Y3NSSAI"},
                                           {"Y4NECE", "Y3NECE"}, {"Y4NECC", "Y3NECC"}, {"Y4SAVINGS", "Y3SAVINGS"}, {"Y4UNION", "Y3UNION"},
                                           {"Y4ALLOWS", "Y3ALLOWS"}, {"Y4DEDNS", "Y3DEDNS"}, {"Y4ODEDNS", "Y3ODEDNS"}, {"Y4CDEDNS", "Y3CDEDNS"},
                                           {"Y4SALARY", "Y3SALARY"}, {"Y4STAMT", "Y3STAMT"}, {"Y4NETSAL", "Y3NETSAL"}, {"Y4BEN", "Y3BEN"},
                                           {"Y4PAYE", "Y3PAYE"}, {"Y4GROSS", "Y3GROSS"}, {"Y4NET", "Y3NET"}, {"Y4LOANAMT", "Y3LOANAMT"},
                                           {"Y4ROUNDALL", "Y3ROUNDALL"}};
    lines(QStringLiteral("ytdmoney"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        QHash<QString, long double> v;
        // Takes one value for each field, keyed by column name, so that the company totals below
        // can pick what they need in another order. The year follows directly as position 34.
        for (const char* f : kFields) v.insert(QLatin1String(f), amountOf(cut.next()));
        const int year = wholeOf(cut.next(), 2017, at_, QStringLiteral("Year"));
        if (fileNumber.isEmpty()) return;
        const QString number = translated(fileNumber);
        // a row replaced takes its old amounts out of the company totals first
        QHash<QString, long double> old;
        QStringList names;
        for (const char* f : kFields) names << QLatin1String(f);
        // The columns are asked for in the order of names, which lets the results be matched by
        // index.
        QSqlQuery q = db_.exec(QStringLiteral("SELECT %1 FROM QVYTDMONEY WHERE Y3COMP = ? AND Y3NUMBER = ? AND Y3YEAR = ?").arg(names.join(QStringLiteral(", "))),
                               {comp_, number, year});
        const bool had = q.next();
        // Without a stored row the old amounts are zero, so the difference further down is the
        // full amount of the line.
        for (int i = 0; i < names.size(); ++i) old.insert(names.at(i), had ? q.value(i).toDouble() : 0);
        QVariantList vals;
        for (const QString& n : names) vals << double(v.value(n));
        upsert(QStringLiteral("QVYTDMONEY"), {"Y3COMP", "Y3NUMBER", "Y3YEAR"}, {comp_, number, year}, names, vals,
               QStringLiteral("Posting error qvytdmoney for Employee Number ") + number);
        QStringList addCols;
        std::vector<long double> adds;
        for (const auto& pair : kComp) {
            addCols << QLatin1String(pair[0]);
            // The company total moves by new less old. A stored gross of 900.00 replaced by
            // 1000.00 adds 100.00, and reading the same file again adds 0.
            adds.push_back(v.value(QLatin1String(pair[1])) - old.value(QLatin1String(pair[1])));
        }
        addCols << QStringLiteral("Y4MEDAIDTOT");
        // The medical-aid total of the company is worked out from the dependants' and the
        // employee's part and not taken from the file's own total.
        adds.push_back(v.value("Y3MEDAIDDEP") + v.value("Y3MEDAIDE") - old.value("Y3MEDAIDDEP") - old.value("Y3MEDAIDE"));
        // No columns to set are given: the row consists of the two keys and running amounts.
        increase(QStringLiteral("QVYTDCOMP"), {"Y4COMP", "Y4YEAR"}, {comp_, year}, addCols, adds, {}, {},
                 QStringLiteral("Posting error qvytdcomp for Employee Number ") + number);
    });
}

// Takes control totals as they stand in the file, replacing the row of the pay point, year and
// period. What tran() may have added to that row earlier is thereby overwritten, not added to.
void Run::cotots(const QStringList& ls)
{
    lines(QStringLiteral("cotots"), ls, [&](Cutter& cut) {
        const QString rawPpt = cut.next();
        const int year = wholeOf(cut.next(), taxyear_, at_, QStringLiteral("Tax Year"));
        const int period = wholeOf(cut.next(), 1, at_, QStringLiteral("Period"));
        TranAmounts t;
        t.salary = amountOf(cut.next());
        t.netsal = amountOf(cut.next());
        t.allows = amountOf(cut.next());
        t.ben = amountOf(cut.next());
        t.gross = amountOf(cut.next());
        t.odedns = amountOf(cut.next());
        t.paye = amountOf(cut.next());
        t.dedns = amountOf(cut.next());
        t.stamt = amountOf(cut.next());
        t.net = amountOf(cut.next());
        if (rawPpt.isEmpty()) return;
        // A line with neither gross nor net above zero changes nothing. historyAgainstControls
        // applies the same test, so that it compares only lines that are posted.
        if (!(t.gross > 0 || t.net > 0)) return;
        const QString ppt = a22rightjustify(rawPpt, 3);
        const QString fail = QStringLiteral("Posting error qvcotots pay point ") + ppt;
        // the company row moves by the difference a pay point's row makes, so that it stays their sum
        TranAmounts was;
        long double wasCount = 0;
        // The stored row is read before it is deleted, as its figures are needed for the
        // difference. A line for "999" needs no difference: it is the company row.
        if (ppt != QLatin1String("999")) {
            QSqlQuery w = db_.exec(QStringLiteral("SELECT C7SALARY, C7NETSAL, C7ALLOWS, C7BEN, C7GROSS, C7ODEDNS, C7PAYEAMT, C7DEDNS, C7STAMT, C7NET, C7COUNT "
                                                  "FROM QVCOTOTS WHERE C7COMP = ? AND C7PPT = ? AND C7TAXYEAR = ? AND C7PERIOD = ?"),
                                   {comp_, ppt, year, period});
            if (w.next()) {
                long double* f[] = {&was.salary, &was.netsal, &was.allows, &was.ben, &was.gross, &was.odedns, &was.paye, &was.dedns, &was.stamt, &was.net};
                for (int i = 0; i < 10; ++i) *f[i] = w.value(i).toDouble();
                wasCount = w.value(10).toDouble();
            }
        }
        // Delete and insert rather than update, so columns not named in the insert do not keep
        // figures of the earlier row.
        exec(QStringLiteral("DELETE FROM QVCOTOTS WHERE C7COMP = ? AND C7PPT = ? AND C7TAXYEAR = ? AND C7PERIOD = ?"), {comp_, ppt, year, period}, fail);
        exec(QStringLiteral("INSERT INTO QVCOTOTS (C7COMP, C7TAXYEAR, C7PERIOD, C7PPT, C7SALARY, C7NETSAL, C7REL, C7STAMT, C7GROSS, C7NET, C7COUNT, C7ALLOWS, "
                            "C7DEDNS, C7ODEDNS, C7BEN, C7PAYEAMT, C7ACTYEAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
             {comp_, year, period, ppt, double(t.salary), double(t.netsal), ctx().releaseno, double(t.stamt), double(t.gross), double(t.net),
              double(t.allows), double(t.dedns), double(t.odedns), double(t.ben), double(t.paye), year},
             fail);
        if (ppt != QLatin1String("999")) {
            auto d = [](long double a, long double b) { return a - b; };
            // The company row gets the line less what stood there before. With an earlier net of
            // 400.00 and a line of 450.00 it moves by 50.00; the count moves by 1 less the earlier
            // count, because the new row counts 1.
            increase(QStringLiteral("QVCOTOTS"), {"C7COMP", "C7PPT", "C7TAXYEAR", "C7PERIOD"}, {comp_, QStringLiteral("999"), year, period},
                     {"C7SALARY", "C7NETSAL", "C7ALLOWS", "C7BEN", "C7GROSS", "C7ODEDNS", "C7PAYEAMT", "C7DEDNS", "C7STAMT", "C7NET", "C7COUNT"},
                     {d(t.salary, was.salary), d(t.netsal, was.netsal), d(t.allows, was.allows), d(t.ben, was.ben), d(t.gross, was.gross),
                      d(t.odedns, was.odedns), d(t.paye, was.paye), d(t.dedns, was.dedns), d(t.stamt, was.stamt), d(t.net, was.net), 1 - wasCount},
                     {"C7REL", "C7ACTYEAR"}, {ctx().releaseno, year}, fail);
        }
        const QString paydate = payDates_.value({year, period}, QDate::currentDate().toString(kToday));
        exec(QStringLiteral("DELETE FROM QVCNTR WHERE C8COMP = ? AND C8COST = '999999' AND C8TAXYEAR = ? AND C8PERIOD = ?"), {comp_, year, period}, fail);
        exec(QStringLiteral("INSERT INTO QVCNTR (C8COMP, C8TAXYEAR, C8PERIOD, C8COST, C8PAYDATE, C8SALARY, C8NETSAL, C8GROSS, C8NET, C8ALLOWS, C8DEDNS, "
                            "C8ODEDNS, C8BEN, C8PAYE, C8ACTYEAR) VALUES (?, ?, ?, '999999', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {comp_, year, period, paydate, double(t.salary), double(t.netsal), double(t.gross), double(t.net), double(t.allows), double(t.dedns),
              double(t.odedns), double(t.ben), double(t.paye), year},
             fail);
        // The company's control rows are kept by the lines of the pay points, through addControl;
        // a company line stops here.
        if (ppt == QLatin1String("999")) return;
        // the control rows of the pay point become the line's; the company rows move by the difference
        TranAmounts held;
        QSqlQuery& q = run(QStringLiteral("SELECT C6SEQ, C6AAMT, C6DAMT FROM QVCONTROL WHERE C6COMP = ? AND C6PPT = ? AND C6TAXYEAR = ? AND C6PERIOD = ?"),
                           {comp_, ppt, year, period}, fail);
        while (q.next()) {
            const int seq = q.value(0).toInt();
            const long double a = q.value(1).toDouble(), d = q.value(2).toDouble();
            // The sequence numbers are those flushTotals writes: 0, 1, 2, 90 and 100. A row that
            // is missing leaves its amount at zero.
            if (seq == 0) held.netsal = a;
            if (seq == 1) {
                held.allows = a;
                held.odedns = d;
            }
            if (seq == 2) held.ben = a;
            if (seq == 90) held.dedns = d;
            if (seq == 100) held.paye = d;
        }
        q.finish();
        TranAmounts diff;
        // Only the six figures held in the control rows are compared; the other members of diff
        // stay zero and are not written by the control part of flushTotals.
        diff.netsal = t.netsal - held.netsal;
        diff.allows = t.allows - held.allows;
        diff.odedns = t.odedns - held.odedns;
        diff.ben = t.ben - held.ben;
        diff.dedns = t.dedns - held.dedns;
        diff.paye = t.paye - held.paye;
        // Adding the difference brings the pay point's rows to the figures of the line, and moves
        // the company rows by the same amount.
        addControl(ppt, year, period, diff, 1);
        // Written at once and not at the end of the section, because a later line for the same pay
        // point and period reads these rows again and must see this change.
        flushTotals();
    });
}

// ---- earnings, deductions, year-to-date codes, loans, leave, medical expenses ----

void Run::allowCode(int code, const QString& desc)
{
    // An existing code keeps its description and settings. The text of the line is used only for a
    // code the company does not have yet.
    if (exists(QStringLiteral("SELECT 1 FROM QVALLOW WHERE A1COMP = ? AND A1ALLOW = ?"), {comp_, code})) return;
    exec(QStringLiteral("INSERT INTO QVALLOW (A1COMP, A1ALLOW, A1DESC, A1SHORT, A1TDESC, A1TYPE, A1REG, A1RDESC, A1CLEAR, A1CDESC) "
                        "VALUES (?, ?, ?, ?, 'Taxable', 'T', 'N', 'No', 'Y', 'Yes')"),
         {comp_, code, desc, desc}, QStringLiteral("Posting error qvallow for Allowance Code %1").arg(code));
}

// The counterpart of allowCode for deductions; new codes start as after-tax deductions that are
// not cleared.
void Run::dednCode(int code, const QString& desc)
{
    if (exists(QStringLiteral("SELECT 1 FROM QVDEDN WHERE D1COMP = ? AND D1DEDN = ?"), {comp_, code})) return;
    exec(QStringLiteral("INSERT INTO QVDEDN (D1COMP, D1DEDN, D1DESC, D1SHORT, D1TYPE, D1TDESC, D1CLEAR, D1CDESC) VALUES (?, ?, ?, ?, 'A', 'After Tax', 'N', 'No')"),
         {comp_, code, desc, desc}, QStringLiteral("Posting error qvdedn Code%1").arg(code));
}

// Serves both the earnings and the deductions, which differ in table, column prefix and the extra
// quantity of the earnings. The lines of an employee have to stand together: the change of number
// is what starts the clearing and the new count.
void Run::standing(const QStringList& ls, bool earnings)
{
    const QString section = earnings ? QStringLiteral("currearn") : QStringLiteral("currdedn");
    const QString table = earnings ? QStringLiteral("QVEARN") : QStringLiteral("QVLESS");
    // The prefix is put before COMP and NUMBER in the DELETE, giving E2COMP or L1COMP.
    const QString p = earnings ? QStringLiteral("E2") : QStringLiteral("L1");
    QString previous;
    int seq = 0;
    lines(section, ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        const QString codeText = cut.next();
        const QString desc = cut.next();
        long double qty = 0, amount = 0;
        if (earnings) {
            qty = amountOf(cut.next());
            amount = amountOf(cut.next());
        } else {
            amount = amountOf(cut.next());
        }
        // Tested before the clearing, so a line without a code does not touch what the employee
        // has.
        if (codeText.isEmpty() || fileNumber.isEmpty()) return;
        const int code = wholeOf(codeText, 0, at_, earnings ? QStringLiteral("Allowance") : QStringLiteral("Deduction"));
        const QString number = translated(fileNumber);
        // The clearing comes before the test for a zero amount. An employee whose lines are all
        // zero therefore ends up with no standing lines.
        if (number != previous) {
            previous = number;
            seq = 0;
            // an employee of the file keeps exactly his file's standing lines
            exec(QStringLiteral("DELETE FROM %1 WHERE %2COMP = ? AND %2NUMBER = ?").arg(table, p), {comp_, number},
                 QStringLiteral("Posting error %1 for Employee Number %2").arg(table.toLower(), number));
        }
        // Nothing is posted for a zero amount, and the sequence is not raised either: amounts of
        // 50, 0 and 20 are stored with sequences 1 and 2.
        if (code <= 0 || amount == 0) return;
        ++seq;
        const QString fail = QStringLiteral("Posting error %1 for Employee Number %2 allowcode %3").arg(table.toLower(), number).arg(code);
        if (earnings)
            exec(QStringLiteral("INSERT INTO QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) VALUES (?, ?, ?, ?, ?, ?)"),
                 {comp_, number, seq, code, double(qty), double(amount)}, fail);
        else
            exec(QStringLiteral("INSERT INTO QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) VALUES (?, ?, ?, ?, ?)"), {comp_, number, seq, code, double(amount)},
                 fail);
        if (earnings)
            allowCode(code, desc);
        else
            dednCode(code, desc);
    });
}

// Posts allowances or deductions by period, and keeps the company's totals by year and code in
// step. Rows already stored are replaced by key, while the totals receive only the net change,
// gathered during the section and written once at the end.
void Run::ytdByPeriod(const QStringList& ls, bool allow)
{
    const QString section = allow ? QStringLiteral("ytdallow") : QStringLiteral("ytddedn");
    const QString table = allow ? QStringLiteral("QVYTDALLOW") : QStringLiteral("QVYTDDEDN");
    const QString p = allow ? QStringLiteral("Y1") : QStringLiteral("Y2");
    const QString codeCol = allow ? QStringLiteral("Y1ALLOW") : QStringLiteral("Y2DEDN");
    const QString totals = allow ? QStringLiteral("QVYTDCALLOW") : QStringLiteral("QVYTDCDEDN");
    const QStringList totalKey = allow ? QStringList{"Y6COMP", "Y6YEAR", "Y6ALLOW"} : QStringList{"Y7COMP", "Y7YEAR", "Y7DEDN"};
    const QString totalAmt = allow ? QStringLiteral("Y6AMT") : QStringLiteral("Y7AMT");
    // the company's rows held before the run: a replaced row takes its amount out of the company total
    QHash<QString, std::pair<int, long double>> held;
    // The sequence belongs to the key because one employee can have several codes in the same
    // period.
    auto keyOf = [](const QString& number, int year, int period, int seq) {
        return QStringLiteral("%1|%2|%3|%4").arg(number).arg(year).arg(period).arg(seq);
    };
    {
        // The prefix %1 is used five times and filled in once; the multi-argument form of arg()
        // does not look for markers inside the texts it has put in.
        QSqlQuery& q = run(QStringLiteral("SELECT %1NUMBER, %1YEAR, %1PERIOD, %1SEQ, %2, %1AMT FROM %3 WHERE %1COMP = ?").arg(p, codeCol, table), {comp_},
                           QStringLiteral("Reading ") + table.toLower());
        while (q.next()) {
            QString n = q.value(0).toString();
            while (n.size() > 5 && n.endsWith(QLatin1Char(' '))) n.chop(1);
            held.insert(keyOf(n, q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()), {q.value(4).toInt(), q.value(5).toDouble()});
        }
        q.finish();
    }
    // Keyed by year and code, without the employee, since that is how the total tables are kept.
    std::map<std::pair<int, int>, long double> changes;   // year, code -> amount added to the company total
    QString previous;
    int seq = 0;
    // The columns every row of the section writes (the same for each line).
    const QStringList keyCols = {p + "COMP", p + "NUMBER", p + "YEAR", p + "PERIOD", p + "SEQ"};
    QStringList cols = {codeCol, p + "AMT", p + "COST", p + "ACTYEAR", p + "SEM"};
    if (allow) cols << QStringLiteral("Y1QTY");
    lines(section, ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        const QString codeText = cut.next();
        // Read only to move on to the next position.
        cut.next();   // description: not stored
        const int year = wholeOf(cut.next(), taxyear_, at_, QStringLiteral("Year"));
        const int period = wholeOf(cut.next(), 1, at_, QStringLiteral("Period"));
        long double qty = 0, amount = 0;
        QString cost;
        // The two layouts part here: the allowances have a quantity before the amount, the
        // deductions go straight to it. In both the repeated period is passed over before the cost
        // centre.
        if (allow) {
            qty = amountOf(cut.next());
            amount = amountOf(cut.next());
            cut.next();
            cost = cut.next();
        } else {
            amount = b10cents(amountOf(cut.next()));
            cut.next();
            cost = cut.next();
        }
        if (codeText.isEmpty() || fileNumber.isEmpty()) return;
        const int code = wholeOf(codeText, 0, at_, QStringLiteral("Code"));
        const QString number = translated(fileNumber);
        // The sequence runs through the lines of one employee, across years and periods, and
        // begins again at 1 with the next employee.
        if (number != previous) {
            previous = number;
            seq = 0;
        }
        // Raised for zero amounts too, unlike in standing(), because the row is stored whatever
        // its amount.
        ++seq;
        const QString fail = QStringLiteral("Posting error %1 for Employee Number %2 allowcode %3").arg(table.toLower(), number).arg(code);
        const QString key = keyOf(number, year, period, seq);
        const auto found = held.constFind(key);
        const bool had = found != held.constEnd();
        // The old amount leaves the total of the code it was stored under. If a row changes from
        // code 5 with 100.00 to code 6 with 120.00, code 5 loses 100.00 and code 6 gains 120.00.
        if (had && found->second != 0) changes[{year, found->first}] -= found->second;
        // Makes this line the stored row, so that a further line with the same key would be
        // treated as a replacement.
        held.insert(key, {code, amount});
        QVariantList vals = {code, double(amount), cost, taxyear_, QStringLiteral("1")};
        if (allow) vals << double(qty);
        writeRow(had, table, keyCols, {comp_, number, year, period, seq}, cols, vals, fail);
        if (amount != 0) changes[{year, code}] += amount;
    });
    for (const auto& [k, amount] : changes) {
        // Changes that cancelled out, as when the same file is read twice, write nothing and
        // create no empty total.
        if (amount == 0) continue;
        const QString totalFail = allow ? QStringLiteral("Posting error qvytdcallow for Code %1").arg(k.second)
                                        : QStringLiteral("Posting error qvytdcdedn Code  allowcode %1").arg(k.second);
        increase(totals, totalKey, {comp_, k.first, k.second}, {totalAmt}, {amount}, {}, {}, totalFail);
    }
}

// Adds one row for each line, without looking for an existing one. The code is made first if the
// company does not have it.
void Run::ytdearn(const QStringList& ls)
{
    lines(QStringLiteral("ytdearn"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        const QString codeText = cut.next();
        const QString desc = cut.next();
        const int year = wholeOf(cut.next(), taxyear_, at_, QStringLiteral("Year"));
        const long double amount = b10cents(amountOf(cut.next()));
        const long double qty = b10cents(amountOf(cut.next()));
        if (codeText.isEmpty() || fileNumber.isEmpty()) return;
        const int code = wholeOf(codeText, 0, at_, QStringLiteral("Allowance"));
        const QString number = translated(fileNumber);
        allowCode(code, desc);
        exec(QStringLiteral("INSERT INTO QVYTDEARN (Y7COMP, Y7NUMBER, Y7YEAR, Y7ALLOW, Y7QTY, Y7AMT) VALUES (?, ?, ?, ?, ?, ?)"),
             {comp_, number, year, code, double(qty), double(amount)},
             QStringLiteral("Posting error qvytdearn for Employee Number %1 allowcode %2").arg(number).arg(code));
    });
}

void Run::ytdless(const QStringList& ls)
{
    lines(QStringLiteral("ytdless"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        const int year = wholeOf(cut.next(), taxyear_, at_, QStringLiteral("Tax Year"));
        const int code = wholeOf(cut.next(), 0, at_, QStringLiteral("Deduction"));
        const QString desc = cut.next();
        const long double amount = amountOf(cut.next());
        if (fileNumber.isEmpty()) return;
        const QString number = translated(fileNumber);
        // Comes before the test for a zero amount, so a line without an amount still leaves its
        // code behind, with the description of the file.
        dednCode(code, desc);
        if (amount == 0) return;
        exec(QStringLiteral("INSERT INTO QVYTDLESS (Y8COMP, Y8NUMBER, Y8YEAR, Y8DEDN, Y8AMT) VALUES (?, ?, ?, ?, ?)"), {comp_, number, year, code, double(amount)},
             QStringLiteral("Posting error qvytdless for Employee Number %1 allowcode %2").arg(number).arg(code));
    });
}

// Replaces the loans of each employee named in the file. This section has to run before
// currlntran, which posts only to loans it finds and whose earlier rows are deleted here.
void Run::currloan(const QStringList& ls)
{
    QString previous;
    bool found = false;
    lines(QStringLiteral("currloan"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        const QString yearText = cut.next();
        // A period that is not a whole number becomes 1 here instead of ending the run.
        const int period = wholeOr(cut.next(), 1);
        const QString dateText = cut.next();
        const long double interest = amountOf(cut.next());
        const QString loanno = cut.next();
        const QString type = cut.next();
        const long double bal = amountOf(cut.next()), amt = amountOf(cut.next());
        const QString refer = cut.next(), acnt = cut.next();
        const long double repay = amountOf(cut.next());
        const int repaytime = wholeOr(cut.next(), 1);
        const long double intamt = amountOf(cut.next());
        const QString intperiod = cut.next();
        const QString comment = cut.next();
        if (fileNumber.isEmpty() || yearText.isEmpty()) return;
        int year = wholeOf(yearText, 0, at_, QStringLiteral("Tax Year"));
        const QString date = normalisedDate(dateText);
        // A readable date decides the year over the tax-year column: "15/03/2019" files the loan
        // under 2019 even when the column says 2018. The column must still be filled, or the line
        // has been passed over above.
        if (!date.isEmpty()) year = yearOfDate(date);
        if (loanno.isEmpty()) return;
        const QString number = translated(fileNumber);
        // Done once at the change of number, so the lines of one employee have to stand together.
        // The loan transactions go with the loans they belong to.
        if (number != previous) {
            previous = number;
            found = onFile(number);
            if (found) {
                // this employee keeps exactly the loans of the file
                exec(QStringLiteral("DELETE FROM QVLNTRAN WHERE L5COMP = ? AND L5NUMBER = ?"), {comp_, number},
                     QStringLiteral("Posting error qvlntran for Employee Number ") + number);
                exec(QStringLiteral("DELETE FROM QVLOAN WHERE L6COMP = ? AND L6NUMBER = ?"), {comp_, number},
                     QStringLiteral("Posting error qvloan for Employee Number ") + number);
            }
        }
        // The answer found at the first line of the employee is used for the others, and each of
        // his lines is reported.
        if (!found) {
            skip(fileNumber, QStringLiteral("the employee is not on file"));
            return;
        }
        // A date that could not be normalised is stored as the file has it, so the text is not
        // lost.
        exec(QStringLiteral("INSERT INTO QVLOAN (L6COMP, L6LOANNO, L6NUMBER, L6DATE, L6TAXYEAR, L6PERIOD, L6TYPE, L6BAL, L6REFER, L6COMMENT, L6ACNT, L6AMT, "
                            "L6REPAY, L6INTEREST, L6INTAMT, L6INTPERIOD, L6REPAYTIME) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {comp_, loanno, number, date.isEmpty() ? dateText : date, year, period, type, double(bal), refer, comment, acnt, double(amt), double(repay),
              double(interest), double(intamt), intperiod, repaytime},
             QStringLiteral("Posting error qvloan for Employee Number %1 loan %2").arg(number, loanno));
    });
}

// One row is identified by loan, date and type; a second line with the same three replaces the
// first. The date is stored twice, as read and in the year-first form.
void Run::currlntran(const QStringList& ls)
{
    lines(QStringLiteral("currlntran"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        const QString yearText = cut.next();
        const int period = wholeOr(cut.next(), 1);
        const QString date = cut.next();
        const long double interest = amountOf(cut.next());
        const QString loanno = cut.next(), type = cut.next(), tdesc = cut.next();
        const long double amt = amountOf(cut.next());
        const QString comment = cut.next();
        if (fileNumber.isEmpty() || yearText.isEmpty()) return;
        const int year = wholeOf(yearText, 0, at_, QStringLiteral("Tax Year"));
        const QString number = translated(fileNumber);
        // A transaction for a loan that is not on file is passed over without an entry in the list
        // of skipped lines.
        if (!exists(QStringLiteral("SELECT 1 FROM QVLOAN WHERE L6COMP = ? AND L6NUMBER = ? AND L6LOANNO = ?"), {comp_, number, loanno})) return;
        Context& c = ctx();
        c.datetext = date;
        // Stays the date as read if the conversion throws, so an odd date does not end the run.
        // The converter takes and returns the text through the context.
        QString yearFirst = date;
        try {
            z12dateyrfirst();
            yearFirst = c.datetext;
        } catch (const std::exception&) {
        }
        upsert(QStringLiteral("QVLNTRAN"), {"L5COMP", "L5NUMBER", "L5LOANNO", "L5DATE", "L5TYPE"}, {comp_, number, loanno, date, type},
               {"L5TAXYEAR", "L5ACTYEAR", "L5PERIOD", "L5TRANDATE", "L5INTEREST", "L5AMT", "L5TDESC", "L5COMMENT"},
               {year, year, period, yearFirst, double(interest), double(amt), tdesc, comment},
               QStringLiteral("Posting error qvlntran for Employee Number %1 loan %2").arg(number, loanno));
    });
}

// Clears the leave of the years the leave file is about to bring, and writes none of it. It walks
// the whole file first and deletes afterwards, so each employee and year is cleared once however
// many lines name it.
void Run::leaveCleanup(const QStringList& ls)
{
    // the employees of the leave file with the years the file holds for each
    QMap<QString, QSet<int>> years;
    lines(QStringLiteral("currltran"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        const QString yearText = cut.next();
        if (fileNumber.isEmpty() || yearText.isEmpty()) return;
        int year = wholeOf(yearText, 0, at_, QStringLiteral("Tax Year"));
        // The same change as in currltran and tranlve. All three have to make it, or the cleared
        // year would not be the one written.
        if (year == 2009) year = 3009;
        years[translated(fileNumber)].insert(year);
    });
    for (auto it = years.begin(); it != years.end(); ++it) {
        for (int year : it.value()) {
            // Rows of leave type LE are removed unless their transaction type is P; those, and the
            // other leave types, stay.
            exec(QStringLiteral("DELETE FROM QVLTRAN WHERE L3COMP = ? AND L3NUMBER = ? AND L3TAXYEAR = ? AND L3LVETYPE = 'LE' AND L3TTYPE <> 'P'"),
                 {comp_, it.key(), year}, QStringLiteral("Leave clean-up of employee ") + it.key());
            // The leave figures in the pay history are set to zero, not deleted, because the row
            // also holds the pay of the period.
            exec(QStringLiteral("UPDATE QVTRAN SET T1LVEALLOW = 0, T1CILL = 0, T1LVEJNLS = 0, T1LVETAKEN = 0, T1LVEPERIODS = 0 WHERE T1COMP = ? AND "
                                "T1NUMBER = ? AND T1YEAR = ?"),
                 {comp_, it.key(), year}, QStringLiteral("Leave clean-up of employee ") + it.key());
        }
    }
}

// Replaces a leave transaction with the same employee, year, period, types and start date, and
// adds it otherwise. Two such lines in one file therefore leave only the second.
void Run::currltran(const QStringList& ls)
{
    lines(QStringLiteral("currltran"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        const QString yearText = cut.next();
        const int period = wholeOf(cut.next(), 1, at_, QStringLiteral("Period"));
        const QString lvetype = cut.next(), from = cut.next();
        const long double qty = amountOf(cut.next());
        const QString to = cut.next(), paydate = cut.next(), ttype = cut.next(), tdesc = cut.next(), ldesc = cut.next();
        const long double value = amountOf(cut.next());
        const QString comment = cut.next();
        if (fileNumber.isEmpty() || yearText.isEmpty()) return;
        int year = wholeOf(yearText, 0, at_, QStringLiteral("Tax Year"));
        if (year == 2009) year = 3009;
        const QString number = translated(fileNumber);
        const QString fail = QStringLiteral(" l3from %1 ttype %2 tperiod %3 scryear %4").arg(from, ttype).arg(period).arg(year);
        // A DELETE that finds no row is no failure, so the first reading and a repeated one take
        // the same path.
        exec(QStringLiteral("DELETE FROM QVLTRAN WHERE L3COMP = ? AND L3NUMBER = ? AND L3TAXYEAR = ? AND L3PERIOD = ? AND L3LVETYPE = ? AND L3TTYPE = ? AND "
                            "L3FROM = ?"),
             {comp_, number, year, period, lvetype, ttype, from}, fail);
        exec(QStringLiteral("INSERT INTO QVLTRAN (L3COMP, L3NUMBER, L3LVETYPE, L3TAXYEAR, L3PERIOD, L3TTYPE, L3FROM, L3TO, L3PAYDATE, L3QTY, L3TDESC, L3LDESC, "
                            "L3VALUE, L3COMMENT, L3ACTYEAR, L3SEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
             {comp_, number, lvetype, year, period, ttype, from, to, paydate, double(qty), tdesc, ldesc, double(value), comment, year}, fail);
    });
}

// Puts two leave figures into the pay history. It belongs after tran() in the order of steps:
// there it finds the rows to update, whereas on a missing row it would insert one that holds
// nothing but these figures.
void Run::tranlve(const QStringList& ls)
{
    lines(QStringLiteral("tranlve"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        const QString yearText = cut.next();
        const int period = wholeOf(cut.next(), 1, at_, QStringLiteral("Period"));
        cut.next();
        const long double lveallow = amountOf(cut.next());
        const long double cill = amountOf(cut.next());
        if (fileNumber.isEmpty() || yearText.isEmpty()) return;
        int year = wholeOf(yearText, 0, at_, QStringLiteral("Year"));
        if (year == 2009) year = 3009;
        const QString number = translated(fileNumber);
        upsert(QStringLiteral("QVTRAN"), {"T1COMP", "T1NUMBER", "T1YEAR", "T1PERIOD"}, {comp_, number, year, period}, {"T1CILL", "T1LVEALLOW"},
               {double(cill), double(lveallow)}, QStringLiteral("Posting error qvtran for Employee Number %1 period %2 taxyear %3").arg(number).arg(period).arg(taxyear_));
    });
}

// Adds one row a line, with the year taken from a readable date first and from the tax-year column
// otherwise.
void Run::medexp(const QStringList& ls)
{
    lines(QStringLiteral("medexp"), ls, [&](Cutter& cut) {
        const QString fileNumber = numberOf(cut);
        pptOf(cut);
        const QString yearText = cut.next();
        const int period = wholeOr(cut.next(), 1);
        const QString dateText = cut.next();
        const QString refer = cut.next(), medaid = cut.next();
        const long double amt = amountOf(cut.next());
        if (fileNumber.isEmpty() || yearText.isEmpty()) return;
        // an undated expense keeps the year of its own line
        int year = wholeOf(yearText, taxyear_, at_, QStringLiteral("Tax Year"));
        const QString date = normalisedDate(dateText);
        if (!date.isEmpty()) year = yearOfDate(date);
        const QString number = translated(fileNumber);
        // The year is bound twice, as tax year and as actual year, and an unreadable date is kept
        // as the text of the file.
        exec(QStringLiteral("INSERT INTO QVMEDEXP (M5COMP, M5NUMBER, M5YEAR, M5ACTYEAR, M5PERIOD, M5DATE, M5REFER, M5AMT, M5MEDAID, M5SEM) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
             {comp_, number, year, year, period, date.isEmpty() ? dateText : date, refer, double(amt), medaid},
             QStringLiteral("Posting error qvmedexp for Employee Number %1 tperiod %2").arg(number).arg(period));
    });
}

// Runs the steps in the order runSteps gives. Everything in here is expected to run inside the
// caller's transaction, since it neither begins nor commits one; a RunFailure simply passes
// through.
void Run::go(const QHash<QString, QStringList>& files)
{
    // Read before the clearing, which empties the set again when it is asked for.
    staff_ = numbersOnFile(db_, comp_);
    if (o_.clear) {
        at_ = LineRef{QStringLiteral("clearing"), 0};
        clearTables();
        companyTotalsEmployee();
        // The totals employee was just inserted by plain SQL, so the set has to be told of it.
        staff_.insert(QStringLiteral("99999"));
    }
    if (o_.deleteNewNumbers) exec(QStringLiteral("DELETE FROM QVNEWNO WHERE N3COMP = ?"), {comp_}, QStringLiteral("Clearing QVNEWNO"));
    const QStringList steps = runSteps(o_);
    const bool writeCostCentres = o_.allTables;
    for (const QString& s : steps) {
        // The clean-up step has no file of its own and works from the leave transactions. A name
        // without an entry gives an empty list, which is what the cost-centre step gets and
        // ignores.
        const QStringList& ls = files.value(s == QLatin1String("leavecleanup") ? QStringLiteral("currltran") : s);
        if (s == QLatin1String("master")) master(ls);
        else if (s == QLatin1String("personal")) personal(ls);
        else if (s == QLatin1String("start")) start(ls);
        else if (s == QLatin1String("money")) money(ls);
        else if (s == QLatin1String("tran")) tran(ls);
        else if (s == QLatin1String("ytdmoney")) ytdmoney(ls);
        else if (s == QLatin1String("cotots")) cotots(ls);
        else if (s == QLatin1String("costcentres")) {
            // The sums were gathered in either case, but only a run over all tables writes them.
            if (writeCostCentres) costCentres();
        } else if (s == QLatin1String("currearn")) standing(ls, true);
        else if (s == QLatin1String("currdedn")) standing(ls, false);
        else if (s == QLatin1String("ytdallow")) ytdByPeriod(ls, true);
        else if (s == QLatin1String("ytddedn")) ytdByPeriod(ls, false);
        else if (s == QLatin1String("ytdearn")) ytdearn(ls);
        else if (s == QLatin1String("ytdless")) ytdless(ls);
        else if (s == QLatin1String("currloan")) currloan(ls);
        else if (s == QLatin1String("currlntran")) currlntran(ls);
        else if (s == QLatin1String("leavecleanup")) leaveCleanup(ls);
        else if (s == QLatin1String("currltran")) currltran(ls);
        else if (s == QLatin1String("tranlve")) tranlve(ls);
        else if (s == QLatin1String("medexp")) medexp(ls);
    }
}

// The checks made on the files before anything is written: periods and cost centres of the
// transaction lines within what the totals can hold.
QString checkTransactions(const QStringList& ls, const QString& file)
{
    // Counts distinct cost centres over the whole file, in their justified form, so that "1" and "
    // 1" are one.
    QSet<QString> costs;
    for (int i = 1; i < ls.size(); ++i) {
        Cutter c(ls.at(i));
        // The skips add up to the positions of the table: two to reach position 3, four more to
        // reach the cost centre at 8, twenty-three to reach the second period at 32. A change of
        // the transaction layout has to be followed here.
        c.skip(2);
        const QString periodText = c.next();
        c.skip(4);
        const QString cost = c.next();
        c.skip(23);
        const QString period2 = c.next();
        // The second period counts, as it does in the run, and the first one only if the second is
        // no number. Text that is no number in either place gives 0 and is left to the line
        // checks.
        const int period = wholeOr(period2, wholeOr(periodText, 0));
        if (period > 99)
            return QStringLiteral("%1, line %2: period %3 is above 99; nothing was read.").arg(file).arg(i + 1).arg(period);
        costs.insert(a22rightjustify(cost, 6));
        if (costs.size() > 99)
            return QStringLiteral("%1 names more than 99 cost centres; nothing was read.").arg(file);
    }
    return {};
}

// The largest amount a line may carry: a figure above it is a damaged value, never pay.
constexpr double kLargestAmount = 1e13;
// Lines refused by a run listed in its message; the rest are counted.
constexpr int kListedRefusals = 100;

// Includes the plain mask, whose values are figures too; a column whose reader text says " whole"
// is sorted out before this is asked.
bool isAmountMask(Mask m) { return m == Mask::Amount || m == Mask::Amount10 || m == Mask::Plain; }
// Covers the masks only. Columns with a text mask that must still be whole, such as the bank, are
// recognised by their reader text.
bool isWholeMask(Mask m) { return m == Mask::Whole || m == Mask::AtLeastOne || m == Mask::NoZero; }

// The sections with one line an employee.
bool oneLineAnEmployee(const QString& section)
{
    // Decides where a repeated employee is refused. In the other sections several lines for one
    // employee are normal.
    return section == QLatin1String("master") || section == QLatin1String("personal") || section == QLatin1String("money")
           || section == QLatin1String("start");
}

// The values a line holds: one more than the separators outside quoted values.
int valueCount(const QString& line)
{
    // Counts by passing until a request finds nothing. For "a,b" the third pass is the first
    // missing one, so the answer is 2; an empty line counts as one empty value.
    Cutter c(line);
    int n = 0;
    for (;;) {
        c.pass();
        if (c.missing() > 0) return n;
        ++n;
    }
}

// The employees a run may file lines under: those of its master file and, when the company is
// not cleared first, those on file already. `masterFile` empty: the run reads no master file and
// the sections' own rules deal with an employee not on file.
struct KnownEmployees {
    // Used in messages, and empty as the sign that the check against the master file is not to be
    // made.
    QString masterFile;
    QSet<QString> inMaster;   // filled by the check of the master file
    QSet<QString> onFile;     // empty when the company is cleared (but for 99999)
};

// Every line of a section's file checked as the run will read it, before anything is written: a
// value read as an amount must be a number of a sane size, one read as a whole number a whole
// number, an employee number at most 5 characters (a longer one would be cut to another
// employee's), and a section of one line an employee names each employee once. A file whose lines
// stand in the writer's layout holds that many values on every line (a line with more or fewer is
// damaged: its values would land in other fields); no line holds more values than the reader
// takes (and the one after them); a line of the history, year-to-date and control-total files
// holds at least one of its figures (a line of keys alone would write a row of empty figures);
// and, when the run reads a master file, every employee another file names
// is in it or on file. Each refusal is "<file>, line <n>: <why>".
void checkSectionLines(const QString& section, const QStringList& ls, const QString& file, QStringList& refused, KnownEmployees& known)
{
    // The part of a table row the checks need, with the reader text already turned into flags, so
    // that it is not searched again for each line.
    struct Read {
        int position;
        Mask mask;
        bool read, number, whole, blankCut, skippedWhenEmpty;
        QString caption;
    };
    std::vector<Read> reads;
    for (int i = 0; i < columnCount(); ++i) {
        const Column& col = columns()[i];
        if (section != QLatin1String(col.section)) continue;
        const QString reader = QString::fromLatin1(col.reader);
        // The three flags rest on the wording of the reader text in the layout table. blankCut
        // names the positions the run reads with field12(); for transactions these include
        // positions 8 and 18. If the run and this flag disagreed, a line would be checked on other
        // values than those posted.
        const bool number = reader.startsWith(QLatin1String("employee number"));
        const bool blankCut = number || (reader.startsWith(QLatin1String("pay point")) && section != QLatin1String("cotots"))
                              || (section == QLatin1String("tran") && (col.position == 8 || col.position == 18));
        const bool whole = isWholeMask(col.mask) || reader.contains(QLatin1String(" whole"));
        reads.push_back({col.position, col.mask, !reader.isEmpty(), number, whole, blankCut,
                         reader.contains(QLatin1String("line skipped when empty")),
                         QString::fromLatin1(*col.caption ? col.caption : col.field)});
    }
    // The walk below goes forward through the line only, so the rows must be in position order
    // whatever order the table has.
    std::sort(reads.begin(), reads.end(), [](const Read& a, const Read& b) { return a.position < b.position; });
    // A whole line of the file holds every value the writer writes: fewer is a line cut short,
    // whose missing values would be read as empty.
    const int written = int(writerCaptions(section).size());
    const int positions = reads.empty() ? 0 : reads.back().position;
    // How many positions may be absent without the line being short. Master has 44 positions and
    // 43 captions, so one may be missing; for "start", which the writer does not write, the count
    // of positions itself is the limit.
    const int mayMiss = written > 0 ? std::max(0, positions - written) : positions;
    // The layout of the file: the count of values most of its lines hold (the writer's on a tie).
    QHash<int, int> counts;
    // Kept by line so that the second pass does not cut each line again just to count.
    std::vector<int> heldOf(size_t(ls.size()), 0);   // each line's count of values
    for (int i = 1; i < ls.size(); ++i)
        if (!ls.at(i).trimmed().isEmpty()) ++counts[heldOf[size_t(i)] = valueCount(ls.at(i))];
    // The most frequent count wins. In a file with 900 lines of 43 values and three of 42 the
    // layout is 43, and the three are the odd ones out. The count of non-blank lines is used, the
    // caption line is not.
    int layout = 0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (layout == 0 || it.value() > counts.value(layout) || (it.value() == counts.value(layout) && it.key() == written)) layout = it.key();
    const bool writersLayout = written > 0 && layout == written;
    // The limit for files not in the writer's layout: one value more than the larger of the two
    // counts. For master that is 45.
    const int most = std::max(written, positions) + 1;
    // Sections where a line without a single amount is refused; in the others, such as master or
    // money, empty figures are allowed.
    static const QStringList kFigureSections = {"tran", "tranlve", "ytdallow", "ytddedn", "ytdearn", "ytdless", "cotots"};
    const bool figuresMayBeEmpty = !kFigureSections.contains(section);
    // The master file is not checked against itself. For the others its employees must already
    // have been gathered, which holds because master is the first step of a run that contains it.
    const bool namesEmployees = !known.masterFile.isEmpty() && section != QLatin1String("master");
    QHash<QString, int> firstLine;   // employee -> the line that named him first
    for (int i = 1; i < ls.size(); ++i) {
        if (ls.at(i).trimmed().isEmpty()) continue;
        const int lineNo = i + 1;
        auto refuse = [&](const QString& why) { refused << QStringLiteral("%1, line %2: %3").arg(file).arg(lineNo).arg(why); };
        if (section == QLatin1String("master")) {
            // named in the master file, even on a line refused below: his lines elsewhere are not refused twice over
            Cutter n(ls.at(i));
            const QString v = n.field12();
            // A number longer than five characters is left out, since justifying it could turn it
            // into another employee's.
            if (!v.isEmpty() && v.size() <= 5) known.inMaster.insert(a22rightjustify(v, 5));
        }
        const int held = heldOf[size_t(i)];
        // Too many values are refused before the line is cut, even on a line that would otherwise
        // be passed over: an extra comma moves the values behind it into other fields.
        if ((writersLayout && held > written) || held > most) {
            refuse(QStringLiteral("the line holds %1 values where the lines of this file hold %2").arg(held).arg(writersLayout ? written : most));
            continue;
        }
        Cutter c(ls.at(i));
        int at = 1;
        std::vector<QString> values;
        bool passedOver = false;   // a line the run passes over: none of its values is used
        // Reads the line as the run will, position by position. at is the position the cutter
        // stands on, so gaps in the table are stepped over.
        for (const Read& r : reads) {
            for (; at < r.position; ++at) c.next();   // a position the run passes over
            values.push_back(r.blankCut ? c.field12() : c.next());
            ++at;
            // An empty employee number, or an empty value the layout marks as deciding, means the
            // run leaves the line out. The remaining positions are still cut, and the line is then
            // dropped without a refusal.
            if (values.back().isEmpty() && (r.number || r.skippedWhenEmpty)) passedOver = true;
        }
        if (passedOver) continue;
        // Asked before the test for an exact count, so a line that ends early is reported as cut
        // short and not merely as having another number of values.
        if (c.missing() > mayMiss) {
            refuse(QStringLiteral("the line holds %1 of the %2 values of a line of this file (it is cut short)")
                       .arg(positions - c.missing())
                       .arg(written));
            continue;
        }
        if (writersLayout && held != written) {
            refuse(QStringLiteral("the line holds %1 values where the lines of this file hold %2").arg(held).arg(written));
            continue;
        }
        int figures = 0, figuresHeld = 0;
        for (size_t k = 0; k < reads.size(); ++k) {
            // Counts the amounts only: the employee number, whole numbers such as year and period,
            // and columns the reader does not use are no figures.
            if (!reads[k].read || reads[k].number || reads[k].whole || !isAmountMask(reads[k].mask)) continue;
            ++figures;
            if (!values[k].isEmpty()) ++figuresHeld;
        }
        // A value of 0 counts as held, since only empty text is looked for. A line with zeros
        // passes, one with nothing but keys is refused.
        if (figures > 0 && figuresHeld == 0 && !figuresMayBeEmpty) {
            refuse(QStringLiteral("the line holds none of its %1 figures (every amount is empty)").arg(figures));
            continue;
        }
        QString employee;
        for (size_t k = 0; k < reads.size(); ++k) {
            const Read& r = reads[k];
            const QString& v = values[k];
            // Empty values are not checked further; the run has a fallback for them or reads them
            // as nothing.
            if (!r.read || v.isEmpty()) continue;
            if (r.number) {
                // The employee stays unset for such a number, so the two checks at the end of the
                // loop leave the line alone and it is not refused again for the same fault.
                if (v.size() > 5) refuse(QStringLiteral("employee number \"%1\" is longer than 5 characters").arg(v));
                else employee = a22rightjustify(v, 5);
            } else if (r.whole) {
                bool ok = false;
                v.toInt(&ok);
                if (!ok) refuse(QStringLiteral("%1 \"%2\" is not a whole number").arg(r.caption, v));
            } else if (isAmountMask(r.mask)) {
                // The same conversion as in amountOf(), which would read bad text as zero without
                // a word. Here it is refused, together with infinities and figures of 1e13 and
                // more, whatever their sign.
                bool ok = false;
                const double d = QLocale::c().toDouble(v, &ok);
                if (!ok || !std::isfinite(d))
                    refuse(QStringLiteral("%1 \"%2\" is not a number").arg(r.caption, v));
                else if (std::fabs(d) >= kLargestAmount)
                    refuse(QStringLiteral("%1 \"%2\" is too large to be an amount").arg(r.caption, v));
            }
        }
        // The set of those on file holds 99999 in a run with a master file, so a size above 1
        // means real employees were on file to compare with; only then does the message mention
        // them.
        if (!employee.isEmpty() && namesEmployees && !known.inMaster.contains(employee) && !known.onFile.contains(employee))
            refuse(QStringLiteral("employee %1 is not in %2%3")
                       .arg(employee.trimmed(), known.masterFile, known.onFile.size() > 1 ? QStringLiteral(" nor on file") : QString()));
        if (!employee.isEmpty() && oneLineAnEmployee(section)) {
            // Remembers the first line only, so a third mention also points back to the first.
            const auto seen = firstLine.constFind(employee);
            if (seen != firstLine.constEnd())
                refuse(QStringLiteral("employee %1 is on line %2 already").arg(employee.trimmed()).arg(*seen));
            else
                firstLine.insert(employee, lineNo);
        }
    }
}

// The message of a run refused for its lines: the first lines and the count of the rest.
QString refusedLinesText(const QStringList& refused)
{
    // The full number stands in the first line even when the list below is cut at the limit.
    QString text = QStringLiteral("The files were not read: %1 line(s) refused. Nothing has been changed.").arg(refused.size());
    for (int i = 0; i < refused.size() && i < kListedRefusals; ++i) text += QStringLiteral("\r\n") + refused.at(i);
    // Says how many were left out: with 130 refused lines, 100 are listed and the last line speaks
    // of 30 more.
    if (refused.size() > kListedRefusals)
        text += QStringLiteral("\r\n... and %1 more line(s), %2 in all.").arg(refused.size() - kListedRefusals).arg(refused.size());
    return text;
}

// A history file cut at a line break holds whole lines only, each in its layout: what tells is the
// control-totals file. For every control line the run posts (gross or net above zero; the company
// row "999" aside, which the writer writes whatever pay points are chosen), the history's lines of
// that pay point, year and period, one line an employee and period as the run reads them (the
// last one), add to its gross, net and PAYE to the cent. A pay point and period without a control
// line is not looked at: a company's history may hold periods its control totals do not (and the
// run then builds them from the history). A set the program wrote whole can disagree too (an
// employee who moved pay point in the year, history changed after its run), so a disagreement is
// the operator's to weigh, not a refusal: each one is returned, in pay point, year and period order.
struct Sums {
    // The three figures present in both files and compared between them.
    long double gross = 0, net = 0, paye = 0;
};
struct HistoryDiffers {
    QString ppt;
    int year = 0, period = 0;
    Sums history, control;
};
std::vector<HistoryDiffers> historyAgainstControls(const QStringList& tran, const QStringList& cotots, int taxyear)
{
    using Key = std::tuple<QString, int, int>;   // pay point, year, period
    // The control line kept for a key is the last one in the file, as the run replaces the row
    // with each line.
    std::map<Key, Sums> held;
    for (int i = 1; i < cotots.size(); ++i) {
        if (cotots.at(i).trimmed().isEmpty()) continue;
        Cutter c(cotots.at(i));
        const QString ppt = c.next();
        const int year = wholeOr(c.next(), taxyear), period = wholeOr(c.next(), 1);
        // Moves from position 3 to the gross at 8; the skips after it lead to PAYE at 10 and net
        // at 13 of the control layout.
        c.skip(4);
        Sums t;
        t.gross = amountOf(c.next());
        c.skip(1);
        t.paye = amountOf(c.next());
        c.skip(2);
        t.net = amountOf(c.next());
        // Justified before the comparison, so that pay points are matched in the form the history
        // lines use.
        if (ppt.isEmpty() || a22rightjustify(ppt, 3) == QLatin1String("999")) continue;
        if (!(t.gross > 0 || t.net > 0)) continue;   // a line the run does not post
        held[{a22rightjustify(ppt, 3), year, period}] = t;
    }
    // Without a pay-point line to compare, the history need not be cut at all.
    if (held.empty()) return {};
    // Keyed by employee, year and period, so a repeated line replaces the earlier one, pay point
    // included. Adding the lines up directly would count such an employee twice.
    std::map<std::tuple<QString, int, int>, std::pair<QString, Sums>> lines;   // employee, year, period -> pay point, figures
    for (int i = 1; i < tran.size(); ++i) {
        if (tran.at(i).trimmed().isEmpty()) continue;
        Cutter c(tran.at(i));
        const QString ppt = a22rightjustify(c.field12(), 3);
        const QString number = c.field12();
        // The skips lead to gross at 11, net at 21, PAYE at 29, the second period at 32 and the
        // year at 40 of the transaction layout.
        c.skip(8);
        Sums t;
        t.gross = amountOf(c.next());
        c.skip(9);
        t.net = amountOf(c.next());
        c.skip(7);
        t.paye = amountOf(c.next());
        c.skip(2);
        const int period = wholeOr(c.next(), 0);
        c.skip(7);
        int year = wholeOr(c.next(), 0);
        if (year == 0) year = taxyear;
        // The run does not post these lines either, so they are left out of the sums.
        if (number.isEmpty() || period <= 0) continue;
        lines[{a22rightjustify(number, 5), year, period}] = {ppt, t};
    }
    // Only now are the employees added up by pay point, when each key has its final line.
    std::map<Key, Sums> added;
    for (const auto& [key, line] : lines) {
        Sums& a = added[{line.first, std::get<1>(key), std::get<2>(key)}];
        a.gross += line.second.gross;
        a.net += line.second.net;
        a.paye += line.second.paye;
    }
    // Compares whole cents, because sums of many fractions can differ in the last binary digits
    // though the amounts agree.
    auto cents = [](long double v) { return std::llround(double(v) * 100.0); };
    std::vector<HistoryDiffers> out;
    for (const auto& [key, control] : held) {
        // A control line without any history is compared with zeros and so shows up as a
        // difference. History without a control line is not met in this loop at all.
        const auto it = added.find(key);
        const Sums history = it == added.end() ? Sums{} : it->second;
        if (cents(history.gross) != cents(control.gross) || cents(history.net) != cents(control.net) || cents(history.paye) != cents(control.paye))
            out.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), history, control});
    }
    return out;
}

// The question put when the history does not add up to the control totals: the first pay point
// and period that differs with both sets of figures, and how many more differ.
QString historyQuestion(const std::vector<HistoryDiffers>& differ, const QString& tranFile, const QString& cototsFile)
{
    auto figures = [](const Sums& t) {
        return QStringLiteral("gross %1, net %2, PAYE %3").arg(formatAmount(double(t.gross)), formatAmount(double(t.net)), formatAmount(double(t.paye)));
    };
    // Takes the first entry, so the list must not be empty; the caller asks only when it holds
    // something.
    const HistoryDiffers& d = differ.front();
    QString text = QStringLiteral("The history file %1 does not add up to the control totals file %2 for pay point %3 period %4 of %5 (history %6; control %7).")
                       .arg(tranFile, cototsFile, d.ppt.trimmed())
                       .arg(d.period)
                       .arg(d.year)
                       .arg(figures(d.history), figures(d.control));
    if (differ.size() == 2) text += QStringLiteral(" One other pay point and period does not add up either.");
    // The count leaves out the one described in full: three differences read as "2 other".
    if (differ.size() > 2) text += QStringLiteral(" %1 other pay points and periods do not add up either.").arg(differ.size() - 1);
    return text + QStringLiteral(" A file of the set may have been cut short. Read the set anyway?");
}

// The employees of a file's lines, as the run reads them (right-justified to five), in file order.
QStringList employeesOf(const QStringList& ls)
{
    // The result may name an employee more than once. Callers that need each one once build a set
    // from it.
    QStringList out;
    for (int i = 1; i < ls.size(); ++i) {
        if (ls.at(i).trimmed().isEmpty()) continue;
        Cutter c(ls.at(i));
        const QString v = c.field12();
        if (!v.isEmpty()) out << a22rightjustify(v, 5);
    }
    return out;
}

// The personal, money and year-to-date money files hold one line for every employee of the
// master file they were written with, and none for another: when the run reads a master file of
// employees and one of them holds lines, an employee of one without a line in the other is a file cut at a
// line break. Each disagreement is one text naming the file short of the employee.
QStringList employeesAgainstMaster(const QHash<QString, QStringList>& files, const ReaderOptions& o)
{
    QStringList out;
    if (!files.contains(QStringLiteral("master"))) return out;
    const QString masterFile = readerFileName(QStringLiteral("master"), o) + QStringLiteral(".csv");
    const QStringList master = employeesOf(files.value(QStringLiteral("master")));
    // With no employee named there, the other files cannot be measured against it, and the
    // comparison is left out.
    if (master.isEmpty()) return out;   // no employee's master read: the files update employees on file
    const QSet<QString> inMaster(master.cbegin(), master.cend());
    // The sections that hold a line for each employee of the master file. Others, such as loans,
    // name only some of them and cannot be compared in this way.
    for (const char* section : {"personal", "money", "ytdmoney"}) {
        if (!files.contains(QLatin1String(section))) continue;
        const QStringList named = employeesOf(files.value(QLatin1String(section)));
        // A file with captions only is taken as a section left out on purpose, not as one cut
        // short.
        if (named.isEmpty()) continue;
        const QString file = readerFileName(QLatin1String(section), o) + QStringLiteral(".csv");
        const QSet<QString> inFile(named.cbegin(), named.cend());
        // Walks the list and not the set, so the messages follow the order of the master file.
        for (const QString& n : master)
            if (!inFile.contains(n))
                out << QStringLiteral("%1 has no line of employee %2 of %3 (a file of the set is not whole)").arg(file, n.trimmed(), masterFile);
        // The other direction: employees the section has and the master file lacks. The totals
        // employee 99999 is excepted, since the run makes it itself.
        for (const QString& n : inFile)
            if (!inMaster.contains(n) && n != QLatin1String("99999"))
                out << QStringLiteral("%1 has no line of employee %2 of %3 (a file of the set is not whole)").arg(masterFile, n.trimmed(), file);
    }
    return out;
}

} // namespace

// The code becomes part of a folder path and of file names, so it is held to one to three letters
// or digits: "AB1" passes, while "A/B", ".." and an empty text do not.
bool isCompanyCode(const QString& code)
{
    // Static, so the pattern is compiled once.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    return re.match(code).hasMatch();
}

// The input company's folder, which need not be that of the company being written; the files go to
// the company of the context.
QString readerFolder(const ReaderOptions& o) { return joinPath(joinPath(filesFolder(), o.inputCompany), QStringLiteral("csv")); }

// The name without its extension, which callers add. For company AB1, section tran and tax year
// 2019 it is "AB1 tran 2019", and with the suffix text "2" it is "AB1 tran 2019p2".
QString readerFileName(const QString& section, const ReaderOptions& o)
{
    QString suffix;
    // A "p" stands before the suffix text, unless the text is itself just "p", which would
    // otherwise be doubled.
    if (o.suffix && !o.suffixText.isEmpty()) suffix = o.suffixText == QLatin1String("p") ? QStringLiteral("p") : QStringLiteral("p") + o.suffixText;
    return QStringLiteral("%1 %2 %3%4").arg(o.inputCompany, section).arg(ctx().c2taxyear).arg(suffix);
}

// The order here is part of how the run works. Master leads because it decides the employee
// numbers; transactions come before the cost centres made from their sums and before the leave
// figures put into their rows; loans come before loan transactions.
QStringList runSteps(const ReaderOptions& o)
{
    QStringList s;
    if (o.allTables) {
        s << "master" << "personal";
        if (o.importYtd) s << "tran" << "ytdmoney" << "ytdearn" << "ytdless" << "medexp" << "tranlve" << "currltran";
        // In a full run without year-to-date files the cost-centre step is still listed; it then
        // finds no sums and writes nothing.
        s << "costcentres" << "currearn" << "currdedn" << "currloan" << "currlntran" << "money" << "cotots";
        return s;
    }
    if (o.master) s << "master" << "personal";
    if (o.trans) s << "tran" << "costcentres";
    if (o.ytdallow) s << "ytdallow";
    if (o.current) s << "currearn" << "currdedn";
    if (o.ytddedn) s << "ytddedn";
    if (o.money) s << "money";
    if (o.other) s << "medexp" << "currloan" << "currlntran" << "cotots";
    // The clean-up precedes both leave sections, since it removes and zeroes what they write.
    if (o.leave) s << "leavecleanup" << "currltran" << "tranlve";
    if (o.start) s << "start";
    return s;
}

// Works in two halves. The first reads, checks and compares the files and may stop at any point,
// as the tables have not been written to; the second posts them in one transaction. The result
// tells the cases apart: committed on success, a failure text when something was wrong, neither
// when the operator declined at the start.
ReadResult readSections(const ReaderOptions& o)
{
    ReadResult result;
    Context& c = ctx();
    // Ends without a failure text, as nothing was attempted.
    if (c.c2comp.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Enter input sub folder of ") + filesFolder());
        return result;
    }
    // Checked before the code is used to build a path.
    if (!isCompanyCode(o.inputCompany)) {
        result.failure = QStringLiteral("\"%1\" is not a company code: the input company code names the folder of the files read.").arg(o.inputCompany);
        dialogs().error(result.failure);
        return result;
    }
    if (!dialogs().confirm(QStringLiteral("Do you want to Input this information? "))) return result;

    // every file of the run read and checked first
    QHash<QString, QStringList> files;
    QStringList refusedLines;
    KnownEmployees known;
    // Only a run that reads the master file can say who the employees will be. Otherwise the name
    // stays empty and the check of other files against it is off.
    if (runSteps(o).contains(QStringLiteral("master"))) {
        known.masterFile = readerFileName(QStringLiteral("master"), o) + QStringLiteral(".csv");
        // The totals employee is accepted in the files without a line in the master file.
        known.onFile.insert(QStringLiteral("99999"));
        // When the company is cleared first, its present employees will be gone by the time the
        // lines are posted, so they must not count as known.
        if (!o.clear) known.onFile.unite(numbersOnFile(dm().ibquorin, c.c2comp));
    }
    // The steps come in run order, so the master file is checked before the files measured against
    // it.
    for (const QString& step : runSteps(o)) {
        // Two steps have no file of their own: one works from sums, the other from the leave file,
        // which its own step brings in.
        if (step == QLatin1String("costcentres") || step == QLatin1String("leavecleanup") || files.contains(step)) continue;
        const QString path = QDir(readerFolder(o)).filePath(readerFileName(step, o) + QStringLiteral(".csv"));
        QStringList lines;
        QString refusal;
        // A file that cannot be read stops the whole run, as a set with a part missing is not to
        // be posted.
        if (!periodtables::readTextFile(path, lines, refusal)) {
            result.failure = refusal;
            dialogs().error(refusal);
            return result;
        }
        if (step == QLatin1String("tran")) {
            const QString bad = checkTransactions(lines, QFileInfo(path).fileName());
            if (!bad.isEmpty()) {
                result.failure = bad;
                dialogs().error(bad);
                return result;
            }
        }
        // Refusals are collected over all files instead of stopping at the first, so the operator
        // sees them together.
        checkSectionLines(step, lines, QFileInfo(path).fileName(), refusedLines, known);
        files.insert(step, lines);
    }
    // One refused line is enough to stop; the comparisons below would be misleading on damaged
    // files.
    if (!refusedLines.isEmpty()) {
        result.failure = refusedLinesText(refusedLines);
        dialogs().error(result.failure);
        return result;
    }
    // a file cut at a line break: what the set carries of the lines its other files hold
    const QStringList differ = employeesAgainstMaster(files, o);
    // Unlike the comparison with the control totals, this one leaves no choice: missing employees
    // end the run.
    if (!differ.isEmpty()) {
        result.failure = QStringLiteral("The files were not read: the files of the set do not agree. Nothing has been changed.");
        for (int i = 0; i < differ.size() && i < kListedRefusals; ++i) result.failure += QStringLiteral("\r\n") + differ.at(i);
        if (differ.size() > kListedRefusals) result.failure += QStringLiteral("\r\n... and %1 more.").arg(differ.size() - kListedRefusals);
        dialogs().error(result.failure);
        return result;
    }
    // the history against the control totals: asked once, No (the default) reads nothing
    if (files.contains(QStringLiteral("tran")) && files.contains(QStringLiteral("cotots"))) {
        // Needs both files, and asks only about differences; where the sums agree the operator
        // sees nothing of it.
        const std::vector<HistoryDiffers> history = historyAgainstControls(files.value(QStringLiteral("tran")), files.value(QStringLiteral("cotots")), c.c2taxyear);
        if (!history.empty()) {
            const QString question = historyQuestion(history, readerFileName(QStringLiteral("tran"), o) + QStringLiteral(".csv"),
                                                     readerFileName(QStringLiteral("cotots"), o) + QStringLiteral(".csv"));
            if (!dialogs().confirm(question)) {
                result.failure = QStringLiteral("The files were not read: the history does not add up to the control totals, and the set was not to be read. Nothing has been changed.");
                return result;
            }
        }
    }

    // Kept across the run and put back afterwards, so the context leaves this method with the
    // folder it came with, whether the run succeeded or not.
    const QString compfolder = c.compfolder;
    Run run(o);
    try {
        // Opened inside the try block, so that an exception leaves its scope before the handler
        // runs. The commit is the last step of the work; a failure anywhere in go() does not reach
        // it.
        RunTransaction tx;
        progress().start(0, QStringLiteral("1.  Masterfile Information"));
        run.go(files);
        tx.commit();
        // Set only behind the commit, which makes it the sign that the data is really stored, also
        // when the commit itself throws.
        result.committed = true;
    } catch (const RunFailure& f) {
        result.failure = f.text;
    } catch (const std::exception& e) {
        result.failure = failureCause(e);
    }
    // Stands after the handlers, so the progress display is closed on both paths before a message
    // appears.
    progress().finish();
    c.compfolder = compfolder;
    // The reason was set by one of the two handlers; the added line tells the operator that the
    // company is as it was before.
    if (!result.committed) {
        dialogs().error(result.failure + QStringLiteral("\r\nNothing was read into the company."));
        return result;
    }
    // Passed on only after a successful run. These are lines left out for their employee, while
    // the rest of the set was posted.
    result.skipped = run.skipped;
    if (!run.skipped.isEmpty()) dialogs().message(QStringLiteral("These lines were not read:\r\n") + run.skipped.join(QStringLiteral("\r\n")));
    return result;
}

} // namespace qv::sections
