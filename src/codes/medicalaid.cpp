// Medical-aid societies and schemes.
#include "codes/medicalaid.h"

#include "codes/codetables.h"
#include "common/context.h"
#include "common/contextservices.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/text.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

QString orN(const QString& v) { return v.isEmpty() ? N : v; }

void clearSlots()
{
    Context& c = ctx();
    c.medaid2 = c.medaid3 = c.medaid4 = QStringLiteral("None");
    c.medaid2name = c.medaid3name = c.medaid4name = QStringLiteral("Invalid Medaid");
}

// Sets the print mark to "N" on the company's rows among those the table currently shows. A filter
// or a master link would hide rows from the walk, so the caller lifts it first.
void markAll(Table& t, const char* compField, const char* printField)
{
    for (t.first(); !t.eof(); t.next()) {
        if (t.field(compField).asString() != ctx().c2comp)
            continue;
        t.edit();
        t.field(printField).setString(N);
        t.post();
    }
    t.close();
    t.open();
}

} // namespace

// When the society is missing only foundflag changes: the name, phone and US$ flag of an earlier
// society stay in the context. f104locatemedaid clears the name beforehand for that reason.
void f106justrdmedaid()
{
    Context& c = ctx();
    c.foundflag = N;
    Table& t = dm().qvmedaidtbl.ensureOpen();
    if (t.locate(QStringLiteral("m4comp;m4medaid"), {c.c2comp, c.medaidcode})) {
        c.foundflag = Y;
        f105readmedaid();
    }
}

void f105readmedaid()
{
    Context& c = ctx();
    Table& t = dm().qvmedaidtbl;
    c.medaidcode = t.field("m4medaid").asString();
    c.medaidname = t.field("m4name").asString();
    c.medaidphone = t.field("m4phone").asString();
    c.medaidusd = orN(t.field("m4usdflag").asString());
}

// A code "AB" is looked up as "AB "; a code longer than three characters is not cut.
// f108readmscheme sets foundflag afresh, so "Y" at the end means that both the society and its
// scheme were found. Without the society the scheme is not read and schemedesc keeps its old text.
void f104locatemedaid()
{
    Context& c = ctx();
    c.medaidname.clear();
    c.foundflag = N;
    c.medaidcode = c.medaidcode.leftJustified(3, QLatin1Char(' '));
    f106justrdmedaid();
    if (c.foundflag == Y)
        f108readmscheme();
}

namespace {

// True while the scheme table, unfiltered, follows the society table standing on the company's
// society `medaid`: it then holds every scheme of that society (a row the whole table would find
// for the company, the society and a scheme is among them, first in the same order), so the
// scheme is found there without reading the whole table and the society's schemes again. A
// run's employees of one society find their schemes with no read at all.
bool followsSociety(Table& t, const QString& company, const QString& medaid)
{
    Table& aid = dm().qvmedaidtbl;
    if (t.masterSource() != &aid || t.filtered() || !t.isActive() || !aid.isActive() || aid.eof())
        return false;
    if (t.masterFields().compare(QLatin1String("M4COMP;M4MEDAID"), Qt::CaseInsensitive) != 0)
        return false;
    // Trailing blanks are ignored on both sides, so a padded "AB " and a stored "AB" count as the
    // same society.
    return withoutTrailingBlanks(aid.field("m4comp").asString()) == withoutTrailingBlanks(company)
           && withoutTrailingBlanks(aid.field("m4medaid").asString()) == withoutTrailingBlanks(medaid);
}

} // namespace

void f108readmscheme()
{
    Context& c = ctx();
    c.foundflag = N;
    c.schemedesc.clear();
    Table& t = dm().qvmschemetbl.ensureOpen();
    const QString keys = QStringLiteral("m6comp;m6medaid;m6scheme");
    const QVariantList values{c.c2comp, c.medaidcode, c.m1mscheme};
    if (followsSociety(t, c.c2comp, c.medaidcode)) {
        if (t.locate(keys, values)) {
            c.foundflag = Y;
            f109mschemefields();
        }
        return;
    }
    // Reached only when followsSociety said no. The rows at hand may then belong to another
    // society or be filtered, so the search runs over the whole table.
    WholeTable whole(t);
    if (t.locate(keys, values)) {
        c.foundflag = Y;
        f109mschemefields();
    }
}

// With a callmode other than "C" the function stops after the reset: no society, medaidinuse "N"
// and the further slots cleared. With "C" it leaves its filter switched on in the month-to-date
// table.
void f102firstmedused()
{
    Context& c = ctx();
    c.firstmedaid.clear();
    clearSlots();
    c.medaidinuse = N;
    if (c.callmode != QLatin1String("C"))
        return;
    Table& t = dm().qvmtdctbl;
    // Closes the bracket that each term opens, as in "(m3medaidc <> 0)". The extra outer pair
    // makes the company condition apply to all six terms; without it, "and" would bind to the last
    // term alone and rows of other companies would pass.
    const QString zero = QStringLiteral(" <> 0)");
    t.setFiltered(false);
    t.setFilter(QStringLiteral("((m3medaide") + zero + QStringLiteral(" or (m3medaidc") + zero
                + QStringLiteral(" or (m3medaiddep") + zero + QStringLiteral(" or (m3nstmedaide") + zero
                + QStringLiteral(" or (m3umedaiddep") + zero + QStringLiteral(" or (m3nstmedaidc") + zero
                + QStringLiteral(")") + companyAnd("m3comp"));
    t.setFiltered(true);
    t.ensureOpen();
    t.first();
    if (!t.eof()) {
        c.medaidinuse = Y;
        c.firstmedaid = t.field("m3empmedaid").asString();
    }
}

void f108medaidmoney()
{
    Context& c = ctx();
    Table& t = dm().qvmoneytbl;
    c.m2medaide = t.field("m2medaide").asFloat();
    c.m2medaidc = t.field("m2medaidc").asFloat();
    c.m2medaiddep = t.field("m2medaiddep").asFloat();
    c.m2nstmedaide = t.field("m2nstmedaide").asFloat();
    c.m2nstmedaidc = t.field("m2nstmedaidc").asFloat();
    c.m2umedaiddep = t.field("m2umedaiddep").asFloat();
}

void f110clmedaidprint()
{
    Tqvdtm& d = dm();
    // f113filtermedaid leaves a filter on M4PRINT "Y" behind. With it still on, markAll would miss
    // unmarked rows, and each row set to "N" would drop out of the filter during the walk.
    d.qvmedaidtbl.setFiltered(false);
    d.qvmschemetbl.setFiltered(false);
    markAll(d.qvmedaidtbl.ensureOpen(), "m4comp", "m4print");
}

void f111clmschemeprint()
{
    Table& t = dm().qvmschemetbl.ensureOpen();
    WholeTable whole(t);
    markAll(t, "m6comp", "m6print");
}

// Marking is meant to follow the clearing by f110clmedaidprint and f111clmschemeprint and to come
// before the filters of f113filtermedaid and f117filtermscheme, which show marked rows only. When
// the society is not found, its scheme is not marked either.
void f115setmedaid()
{
    Context& c = ctx();
    Table& t = dm().qvmedaidtbl.ensureOpen();
    if (t.locate(QStringLiteral("m4comp;m4medaid"), {c.c2comp, c.medaidcode})) {
        t.edit();
        t.field("m4print").setString(Y);
        t.post();
        f116setmscheme();
    }
}

void f116setmscheme()
{
    Context& c = ctx();
    Table& t = dm().qvmschemetbl.ensureOpen();
    WholeTable whole(t);
    if (t.locate(QStringLiteral("m6comp;m6medaid;m6scheme"), {c.c2comp, c.medaidcode, c.m1mscheme})) {
        t.edit();
        t.field("m6print").setString(Y);
        t.post();
    }
}

void f113filtermedaid()
{
    Table& t = dm().qvmedaidtbl;
    t.setFiltered(false);
    t.setFilter(QStringLiteral("m4print = ") + quoted(Y) + companyAnd("m4comp"));
    t.setFiltered(true);
    t.ensureOpen();
}

void f117filtermscheme()
{
    Table& t = dm().qvmschemetbl.ensureOpen();
    t.setFiltered(false);
    t.setFilter(QStringLiteral("m6print = ") + quoted(Y) + companyAnd("m6comp"));
    t.setFiltered(true);
}

void f118rdmexp()
{
    Context& c = ctx();
    c.foundflag = N;
    // The date is converted in datetext, so checkdate keeps the form it came in while the key uses
    // the year-first one.
    c.datetext = c.checkdate;
    z12dateyrfirst();
    Table& t = dm().qvmedexptbl.ensureOpen();
    WholeTable whole(t);
    if (t.locate(QStringLiteral("m5comp;m5number;m5year;m5period;m5date;m5refer"),
                 {c.c2comp, c.m1number, c.viewyear, c.m5period, c.datetext, c.m5refer}))
        c.foundflag = Y;
}

} // namespace qv
