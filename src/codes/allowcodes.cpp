// Allowance codes: reads, filters, the writer and the loads into the per-code tables.
#include "codes/allowcodes.h"

#include "codes/codehelpers.h"
#include "codes/systemcodes.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/reportcodes.h"
#include "common/text.h"
#include "common/texthelpers.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

using texthelpers::is;
using codehelpers::carriesRate;
using codehelpers::yesNo;

QString companyCondition() { return QStringLiteral("(a1comp = ") + quoted(ctx().c2comp) + QLatin1Char(')'); }

void filterTo(const QString& codes)
{
    // The code list gets its own parentheses. Without them an "or" in it would escape the company
    // condition and let in other companies' codes. The filter stays in force after the call.
    ctx().filtertext = companyCondition() + QStringLiteral(" and (") + codes + QLatin1Char(')');
    e99filterallow();
}

constexpr int kLoaded = 420;   // entries 1..420 of the per-code tables are reset by every load
constexpr int kBackpaySlots = 438;   // two pairs for each of the codes 1-219

struct TypeCaption {
    char letter;
    const char* caption;
};
const TypeCaption kTypeCaptions[] = {
    {'B', "Benefit"},        {'C', "CILL"},          {'D', "Rate per Days"},   {'E', "Teachers Fees"},
    {'F', "Manual Overtime"}, {'G', "Gratuity"},     {'I', "CILL Override"},   {'L', "Leave Pay"},
    {'M', "Commission"},     {'N', "Non Taxable"},   {'O', "Overtime"},        {'P', "Back Pay"},
    {'Q', "Manual Gratuity"}, {'R', "Back Pay Rate"}, {'S', "Severance Pay"},  {'T', "Taxable"},
    {'U', "Use Daily Rate"}, {'V', "Savings"},       {'X', "Xmas Bonus"},
};

// Changes to the current row, posted once at the end of the row.
class RowEdit {
public:
    explicit RowEdit(Table& t) : t_(t) {}
    void set(const char* field, const QVariant& v)
    {
        // Edit mode begins with the first change, so a row that needs no correction is neither
        // edited nor posted.
        if (!editing_) {
            t_.edit();
            editing_ = true;
        }
        t_.field(field).set(v);
    }
    void post()
    {
        if (editing_)
            t_.post();
        // Cleared so that a later set() on the same row opens a new edit. Nothing is posted on
        // destruction; a row left early must call post() itself.
        editing_ = false;
    }

private:
    Table& t_;
    bool editing_ = false;
};

} // namespace

QString allowTypeCaption(const QString& type)
{
    QString letter = type.trimmed();
    // "Y" and "Z" share the caption of "T". A blank, an unknown letter or a longer text ends at
    // the same caption below.
    if (is(letter, "Y") || is(letter, "Z"))
        letter = QStringLiteral("T");
    if (letter.size() == 1)
        for (const TypeCaption& k : kTypeCaptions)
            if (letter.at(0) == QLatin1Char(k.letter))
                return QString::fromLatin1(k.caption);
    return QStringLiteral("Taxable");
}

void f16allowtdesc() { ctx().typecaption = allowTypeCaption(ctx().a1type); }

void f52read1allow()
{
    Context& c = ctx();
    // The not-found answer is set first, so a failed locate can simply return and no description
    // of an earlier code remains.
    c.foundflag = N;
    c.a1desc = QStringLiteral("notfound");
    c.a1short.clear();
    Table& t = dm().qvallowtbl.ensureOpen();
    if (!t.locate(QStringLiteral("a1comp;a1allow"), {c.c2comp, c.allowcode}))
        return;
    c.a1desc = t.field("a1desc").asString();
    c.a1short = t.field("a1short").asString();
    c.foundflag = Y;
}

void e98usableallows()
{
    // Builds the text without applying it; a caller such as e90filterallow may extend it first.
    // Left out are 92, 95 to 97, 99, 102 to 120, 181 to 220 and everything above 411.
    ctx().filtertext = companyCondition()
        + QStringLiteral(" and ((a1allow < 92) or (a1allow = 93) or (a1allow = 94) or (a1allow = 98) or "
                         "(a1allow = 100) or (a1allow = 101) or (a1allow >= 121 and a1allow <= 180) or "
                         "(a1allow >= 221 and a1allow <= 411))");
}

void e99filterallow()
{
    Table& t = dm().qvallowtbl;
    // The filter is switched off while its text changes and on again afterwards, so it replaces
    // whatever condition was in force. The text comes from the context and must be set beforehand.
    t.setFiltered(false);
    t.setFilter(ctx().filtertext);
    t.setFiltered(true);
    t.ensureOpen();
}

void e90filterallow()
{
    e98usableallows();
    // Code 0, the net salary row, passes the "< 92" test above and is removed here.
    ctx().filtertext += QStringLiteral(" and (a1allow > 0)");
    e99filterallow();
}

void e91filterallow()
{
    e90filterallow();
    ctx().allowcode = 1;
    Table& t = dm().qvallowtbl;
    t.first();
    // With no usable code the fields are not loaded, and the context keeps its earlier values
    // apart from allowcode.
    if (!t.eof())
        e89allowfields();
}

void f93firstallow()
{
    e90filterallow();
    Table& t = dm().qvallowtbl;
    t.first();
    if (t.eof()) {
        ctx().allowrowcount = 0;
        return;
    }
    // This is a found mark, not a count: 1 means that at least one code passed the filter.
    ctx().allowrowcount = 1;
    e89allowfields();
}

void f51filterallow()
{
    filterTo(QStringLiteral("(a1allow >= 1 and a1allow <= 92) or (a1allow >= 121 and a1allow <= 180) or "
                            "(a1allow >= 221 and a1allow <= 407)"));
}

void f54backpaycodes(int code, int backcode)
{
    Context& c = ctx();
    // The code in q1servallowcode has its own back-pay field and takes no slot in the pair tables.
    if (code == c.q1servallowcode) {
        c.servbackpaycode = backcode;
        return;
    }
    // When the tables are full the pair is reported and dropped, so nothing is written past the
    // last slot.
    if (c.backpaycount >= kBackpaySlots) {
        dialogs().message(QStringLiteral("More than %1 backpay codes - Contact Quorin Support").arg(kBackpaySlots));
        return;
    }
    // The count goes up before the store, so the pairs occupy 1 to backpaycount and slot 0 stays
    // at zero.
    ++c.backpaycount;
    c.backpayfrom[size_t(c.backpaycount)] = code;
    c.backpayto[size_t(c.backpaycount)] = backcode;
}

// Loads the company's allowance codes into the per-code tables of the context and corrects stored
// rows on the way, so it writes to the database as well as reading. Corrections go through RowEdit
// and are posted once per row. The entries depend on the current company and its flags, and the
// load must be repeated when these change.
void f48storeallows()
{
    Context& c = ctx();
    // Everything is set to its default first, so that a code missing in this company does not keep
    // the values of the company loaded before.
    for (size_t i = 1; i <= kLoaded; ++i) {
        c.allowshort[i].clear();
        c.allowdesc[i].clear();
        c.allowtypes[i] = QStringLiteral("T");
        c.allowreg[i].clear();
        c.allowclear[i].clear();
        c.allowrate[i] = 0;
        c.allowusd[i] = N;
        c.allowusdpcent[i] = 0;
        c.allowuseforrate[i] = N;
        c.allowmayflag[i] = N;
        c.allowgraderate[i] = QStringLiteral("F");
        c.allowlvetype[i] = QStringLiteral("LE");
        c.allownecflag[i] = N;
    }
    c.backpayfrom.fill(0);
    c.backpayto.fill(0);
    c.backpaycount = 0;
    c.servbackpaycode = 0;

    f95allow93();

    Table& t = dm().qvallowtbl;
    t.setFiltered(false);
    t.setFilter(companyCondition());
    t.setFiltered(true);
    t.ensureOpen();
    const bool singleCurrencyN = is(c.periodmode, "N") && is(c.p7flag122, "N");
    for (t.first(); !t.eof(); t.next()) {
        RowEdit row(t);
        const int code = t.field("a1allow").asInteger();
        const QString desc = t.field("a1desc").asString();
        const QString shortName = t.field("a1short").asString();
        // This flag is stored for codes that the range test below skips, so it is guarded by the
        // size of its own table.
        if (code >= 0 && code < int(c.allownecflag.size())) {
            const QString nec = t.field("a1necflag").asString().trimmed();
            c.allownecflag[size_t(code)] = nec.isEmpty() ? N : nec;
        }
        if (code == 0 && shortName != QLatin1String("Net Salary")) {
            row.set("a1desc", QStringLiteral("Net Salary "));
            row.set("a1short", QStringLiteral("Net Salary "));
            // Posted at once because the row of code 0 leaves the loop body at the next test and
            // never reaches the final post.
            row.post();
        }
        // Codes 181 to 220 and those from 400 upward are not loaded and keep the defaults set
        // above.
        if (!((code >= 1 && code <= 180) || (code >= 221 && code <= 399)))
            continue;
        const size_t i = size_t(code);
        c.allowcodetext[i] = QString::number(code);
        c.allowdesc[i] = desc;
        c.allowclear[i] = t.field("a1clear").asString();

        QString type = t.field("a1type").asString().trimmed();
        // "Z" follows the rules of "T" in the tests below, while type itself keeps the stored
        // letter unless a rule replaces it.
        const QString tested = is(type, "Z") ? QStringLiteral("T") : type;
        if (is(tested, "L")) {
            const QString lve = t.field("a1lvetype").asString().trimmed();
            c.allowlvetype[i] = lve.isEmpty() ? QStringLiteral("LE") : lve;
        }

        QString reg = t.field("a1reg").asString().trimmed();
        // A code above 220 takes this flag from the code 220 below it: 225 follows 5. That works
        // when the lower code has already been read; otherwise its entry is still empty and the
        // row's own flag stands.
        if (code > 220 && !c.allowreg[i - 220].isEmpty() && c.allowreg[i - 220] != reg)
            reg = c.allowreg[i - 220];
        // Runs after the copy from the lower code, so the rule for types "S" and "B" has the last
        // word.
        if (is(tested, "S") && is(reg, "Y"))
            reg = N;
        else if (is(tested, "B") && is(reg, "N"))
            reg = Y;
        if (reg != t.field("a1reg").asString().trimmed())
            row.set("a1reg", reg);
        c.allowreg[i] = reg;

        if ((code == 95 || code == 99) && is(tested, "T"))
            type = N;
        else if ((code == 105 || code == 107) && is(tested, "T"))
            type = QStringLiteral("B");
        if (type != t.field("a1type").asString().trimmed())
            row.set("a1type", type);
        // Stored after the corrections, so that tables and row agree.
        c.allowtypes[i] = type;
        c.allowtype2[i] = type;

        const QString grade = t.field("a1graderate").asString().trimmed();
        c.allowgraderate[i] = grade.isEmpty() ? QStringLiteral("F") : grade;
        c.allowmayflag[i] = is(t.field("a1mayflag").asString(), "Y") ? Y : N;
        const QString forRate = t.field("a1useforrate").asString().trimmed();
        c.allowuseforrate[i] = ((is(type, "T") || is(type, "X")) && !forRate.isEmpty()) ? forRate : N;

        const QString storedXmas = t.field("a1allxmas").asString().trimmed();
        // Outside 2019 and 2020 the result is "N" whatever is stored. In those two years anything
        // but a stored "N", a blank included, becomes "Y".
        const QString xmas = (!is(storedXmas, "N") && (c.viewyear == 2019 || c.viewyear == 2020)) ? Y : N;
        if (xmas != storedXmas)
            row.set("a1allxmas", xmas);

        // US$ flag. The pay calculation's US$-split switch is on only while this company's
        // q1flag60 is "Y", so its rule for types "O", "C" and "L" (which asks for q1flag60 "N")
        // has nothing to act on here: no switch left from another employee or company is read.
        const QString storedUsd = t.field("a1nstflag").asString().trimmed();
        // This is the starting value; the first rule of the chain below that fits replaces it.
        QString usd = (storedUsd.isEmpty() || singleCurrencyN) ? N : storedUsd;
        if (code == 8 && !is(c.periodmode, "A") && !is(c.periodmode, "N") && is(c.q1flag60, "N"))
            usd = is(c.q1flag34, "U") ? Y : N;
        else if (code == 95 || code == 100 || code == 102)
            usd = Y;
        // The other built-in US$ codes follow the payment currency: a company paying only its own
        // currency keeps them local, and once it pays in US$ they are US$ again, however long they
        // were kept local.
        else if (!singleCurrencyN && builtInUsdAllowance(code))
            usd = Y;
        else if (is(usd, "B") && is(c.p7flag122, "A"))
            usd = Y;
        // Stands after the chain so that it overrides it: these two codes stay local whatever the
        // rules above decided.
        if (code == 104 || code == 105)
            usd = N;
        if (usd != storedUsd)
            row.set("a1nstflag", usd);
        c.allowusd[i] = usd;

        int backcode = t.field("a1backpaycode").asInteger();
        // No back-pay code means that the code is its own: 12 with 0 gives the pair 12 to 12.
        if (backcode == 0)
            backcode = code;
        if (code >= 1 && code <= 219 && is(c.allowused[i], "Y")) {
            f54backpaycodes(code, backcode);
            // A "B" code gets a second pair 220 higher. With code 12 and back-pay code 40 the
            // pairs are 12 to 40 and 232 to 260.
            if (is(usd, "B"))
                f54backpaycodes(code + 220, backcode + 220);
        }

        double pcent = t.field("a1nstpcent").asFloat();
        // A US$ code without a percentage would otherwise carry 0 into the tables, so it is set to
        // the full 100 and saved.
        if (pcent == 0 && is(usd, "Y") && !is(c.p7flag122, "N")) {
            pcent = 100;
            row.set("a1nstpcent", pcent);
        }
        c.allowusdpcent[i] = pcent;
        c.allowshort[i] = shortName;

        double rate = t.field("a1bigrate").asFloat();
        // The rate of the code named in p7catallow is cleared in the row as well as in the local
        // value, which the lines below go on to use.
        if (!is(c.p7flag119, "N") && c.p7catallow > 0 && c.p7catallow == code && rate > 0) {
            rate = 0;
            row.set("a1bigrate", 0.0);
        }
        // Code 91 and types without a rate get 0 in the table, while the stored rate stays in the
        // row.
        c.allowrate[i] = (code != 91 && carriesRate(type)) ? rate : 0;

        // Code 1 is held at overtime with a rate of 1.5. The entries filled above are overwritten
        // too, since they still carry the old type and rate. The exact comparison works because
        // 1.5 has an exact binary form.
        if (code == 1 && (!is(type, "O") || rate != 1.5)) {
            row.set("a1type", QStringLiteral("O"));
            row.set("a1tdesc", QStringLiteral("Overtime"));
            row.set("a1bigrate", 1.5);
            row.set("a1rate", 1.5);
            c.allowtypes[i] = QStringLiteral("O");
            c.allowtype2[i] = QStringLiteral("O");
            c.allowrate[i] = 1.5;
        }
        // The short name of code 90 comes from the company settings, and just in the table; the
        // row is not changed.
        if (code == 90)
            c.allowshort[i] = c.c2performname;
        row.post();
    }
    // Leaves the table unfiltered, with the rows of all companies visible. A caller that worked
    // with a filter must set it again.
    t.setFiltered(false);
    t.setFilter(QString());
    c.benefitscaption = QStringLiteral("Benefits");
    c.totalallowcaption = QStringLiteral("Total Allowances");
    c.grosscaption = QStringLiteral("Gross Pay");
    c.grossbencaption = QStringLiteral("Gross Pay + Ben");
    // Marks whose codes the tables hold. It is set last, after the whole walk has succeeded.
    c.allowtablescomp = c.c2comp;
}

void f55storeusdflags()
{
    Context& c = ctx();
    c.allowusdflags.clear();
    c.dednusdflags.clear();
    Table& a = dm().qvallowtbl;
    // The filter is taken off so that no code is hidden, which is why the company is tested row by
    // row. Both tables remain unfiltered afterwards.
    a.setFiltered(false);
    a.ensureOpen();
    for (a.first(); !a.eof(); a.next())
        if (a.field("a1comp").asString() == c.c2comp)
            c.allowusdflags.insert(a.field("a1allow").asInteger(), a.field("a1nstflag").asString());
    Table& d = dm().qvdedntbl;
    d.setFiltered(false);
    d.ensureOpen();
    for (d.first(); !d.eof(); d.next())
        if (d.field("d1comp").asString() == c.c2comp)
            c.dednusdflags.insert(d.field("d1dedn").asInteger(), d.field("d1nstflag").asString());
}

void f94newallow()
{
    Context& c = ctx();
    // Cut to twelve characters before it is written to a1short; the context keeps the shortened
    // name.
    c.a1short = c.a1short.left(12);
    Table& t = dm().qvallowtbl.ensureOpen();
    try {
        // An existing code of this company is overwritten; otherwise a new row is made.
        if (t.locate(QStringLiteral("a1comp;a1allow"), {c.c2comp, c.allowcode}))
            t.edit();
        else
            t.insert();
        t.field("a1comp").setString(c.c2comp);
        t.field("a1allow").setInteger(c.allowcode);
        t.field("a1type").setString(c.a1type);
        t.field("a1reg").setString(c.regflag);
        t.field("a1rate").setFloat(c.a1bigrate);
        t.field("a1bigrate").setFloat(c.a1bigrate);
        t.field("a1desc").setString(c.a1desc);
        t.field("a1clear").setString(c.clearflag);
        t.field("a1short").setString(c.a1short);
        t.field("a1rdesc").setString(c.regcaption);
        t.field("a1tdesc").setString(c.typecaption);
        t.field("a1cdesc").setString(c.clearcaption);
        t.field("a1nstflag").setString(c.usdflag);
        t.post();
    } catch (const DbError&) {
        // An unfinished edit or insert is cancelled so the table can be used again. The test is
        // needed because the error may come from locate, before either has begun.
        if (t.state() == TableState::Edit || t.state() == TableState::Insert)
            t.cancel();
        dialogs().message(kAllowPostingError + QString::number(c.allowcode));
    }
    // Reopened after success and failure alike, so the table is read afresh and its position is
    // lost.
    t.close();
    t.open();
}

void f99newballow()
{
    Context& c = ctx();
    const int base = c.backpaybase;
    // The limits also keep the table index valid and the new code within 221 to 400.
    if (base < 1 || base > 180) {
        dialogs().message(QStringLiteral("Backpay codes are made only for allowance codes 1 to 180"));
        return;
    }
    const size_t i = size_t(base);
    // The new code copies its base from the per-code tables, so f48storeallows must have loaded
    // them for this company. b146allowancetype leaves other contents there, such as padded short
    // names.
    c.a1type = c.allowtypes[i];
    c.a1bigrate = c.allowrate[i];
    c.regflag = c.allowreg[i];
    c.clearflag = c.allowclear[i];
    c.a1desc = c.allowshort[i];
    c.a1short = c.allowshort[i];
    c.usdflag = Y;
    c.clearcaption = yesNo(c.clearflag);
    c.regcaption = yesNo(c.regflag);
    // Reads a1type and sets typecaption, so it has to come after a1type is set and before
    // f94newallow writes the caption.
    f16allowtdesc();
    c.allowcode = base + 220;
    f94newallow();
}

void b146allowancetype()
{
    Context& c = ctx();
    filterTo(QStringLiteral("(a1allow < 102) or (a1allow >= 121 and a1allow <= 180) or (a1allow >= 221 and a1allow <= 407)"));
    // Reset and load both cover 0 to 422, a wider span than in f48storeallows and one that
    // includes code 0.
    for (size_t i = 0; i <= 422; ++i) {
        c.allowtypes[i].clear();
        c.allowshort[i].clear();
        c.allowrate[i] = 0;
        c.allowcodetext[i].clear();
        c.allowusd[i] = N;
        c.allowusdpcent[i] = 0;
        c.allowgraderate[i] = QStringLiteral("F");
    }
    c.allowtablescomp.clear();   // the shared readers load the full tables again before they use them
    Table& t = dm().qvallowtbl;
    for (t.first(); !t.eof(); t.next()) {
        const int code = t.field("a1allow").asInteger();
        if (code < 0 || code > 422)
            continue;
        const size_t i = size_t(code);
        const QString type = t.field("a1type").asString().trimmed();
        c.allowtypes[i] = type;
        const QString stored = t.field("a1nstflag").asString().trimmed();
        QString usd = stored;
        // Flag "A" makes each code US$ and "N" makes each one local. With any other flag the
        // stored value stands, and a blank counts as "N".
        if (is(c.p7flag122, "A"))
            usd = Y;
        else if (is(c.p7flag122, "N") || stored.isEmpty())
            usd = N;
        c.allowusd[i] = usd;
        double pcent = t.field("a1nstpcent").asFloat();
        if (pcent == 0 && is(usd, "Y") && !is(c.p7flag122, "N"))
            pcent = 100;
        c.allowusdpcent[i] = pcent;
        // The names are padded on the left to twelve characters here, whereas f48storeallows keeps
        // them as read. That is one reason why the mark in allowtablescomp is cleared above.
        c.allowshort[i] = a22rightjustify(t.field("a1short").asString(), 12);
        c.allowcodetext[i] = QString::number(code);
        const QString grade = t.field("a1graderate").asString().trimmed();
        c.allowgraderate[i] = grade.isEmpty() ? QStringLiteral("F") : grade;
        c.allowrate[i] = (code != 91 && carriesRate(type)) ? t.field("a1bigrate").asFloat() : 0;
    }
}

} // namespace qv
