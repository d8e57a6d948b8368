/*
 * Prints a one-page PAYE remittance form: the print routine settles the periods, has the
 * company-total rows read and summed, builds a layout of empty labels, fills them and hands the
 * layout to the output routine. Labels are found again by name, so the names given when the layout
 * is built and those used when it is filled must stay identical; kGroups supplies the part shared
 * by the figure rows. Periods, scope and most employer particulars come from the shared context,
 * whose toperiod is settled before the figures are read.
 */
#include "reports/statutory/zimraadvice.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSqlQuery>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
// Serves both the amounts formatted here and the amountmask of the report run, so the two follow
// one format.
const QString kAdviceMask = QStringLiteral("#,###,###,##0.##");

using reportshared::modeOf;

// The figures of a group: its three fields named <prefix>excl, <prefix>aids, <prefix>total.
const char* const kGroups[] = {"paid", "adj", "tot", "usdpaid", "usdadj", "usdtot"};

// Labels created with an empty caption are places for values that printzimraadvice fills in later;
// the others are fixed text. Everything sits in one title band at absolute positions, so a new
// line means choosing its own y and checking that it doesn't meet its neighbours.
rep::LayoutPtr zimraAdviceLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = kZimraAdviceTitle;
    // The reference b is held for the rest of the function; the room reserved up front keeps it
    // valid if another band is added beside it, where a growing container could move the bands.
    l->bands.reserve(2);
    rep::Band& b = l->addBand(QStringLiteral("tb"), BandKind::Title, 640);
    // Returns the element by reference, so that the style calls chained behind it (bold, right,
    // size) change the element in the band and not a copy.
    auto label = [&](const char* name, double x, double y, const QString& caption, double w = 200) -> Element& {
        return b.add(Element::label(QString::fromLatin1(name), x, y, caption, w));
    };
    label("qrlprog", 0, 0, QStringLiteral("Quorin"), 120).size(7);
    label("qrlversion", 380, 0, QStringLiteral("Version"), 160).right().size(7);
    label("qrlzimra", 0, 16, QStringLiteral("Zimbabwe Revenue Authority"), 540).bold().centre();
    label("qrlp2", 0, 30, QStringLiteral("PAYE Remittance Advice P2"), 540).bold().centre();
    label("qrlreturn", 0, 44, QStringLiteral("Return for the Remittance of P.A.Y.E."), 540).centre();
    label("qrlduplicate", 0, 58, QStringLiteral("This form must be completed in duplicate"), 540).centre().size(7);
    label("qrlregion", 0, 80, QStringLiteral("Region"), 100);
    label("qrlstation", 200, 80, QStringLiteral("Station"), 100);
    label("qrlformonth", 0, 96, QStringLiteral("For the Month of"), 100);
    label("qrlmonth1", 110, 96, QString(), 160).bold();
    label("qrlparta", 0, 120, QStringLiteral("PART A"), 100).bold();
    label("qrlempname", 0, 136, QStringLiteral("Employer Name"), 110);
    label("qrlcompname", 120, 136, QString(), 300);
    label("qrlpostal", 0, 152, QStringLiteral("Postal Address"), 110);
    label("qrladdr1", 120, 152, QString(), 200);
    label("qrladdr2", 120, 164, QString(), 200);
    label("qrladdr3", 120, 176, QString(), 200);
    label("qrlphysical", 0, 194, QStringLiteral("Physical Address"), 110);
    label("qrlpaddr1", 120, 194, QString(), 200);
    label("qrlpaddr2", 120, 206, QString(), 200);
    label("qrlpaddr3", 120, 218, QString(), 200);
    label("qrltincap", 0, 236, QStringLiteral("Zimra Tin Number"), 110);
    label("qrltin", 120, 236, QString(), 160);
    label("qrlmonthcap", 0, 250, QStringLiteral("Month"), 110);
    label("qrlmonth2", 120, 250, QString(), 160);
    label("qrlduecap", 300, 250, QStringLiteral("Due Date"), 60);
    label("qrldue", 370, 250, QString(), 120);
    label("qrlemailcap", 0, 264, QStringLiteral("EMail Address"), 110);
    label("qrlemail", 120, 264, QString(), 220);
    label("qrlcellcap", 0, 278, QStringLiteral("Cell Number"), 110);
    label("qrlcell", 120, 278, QString(), 160);
    label("qrlwcifcap", 300, 278, QStringLiteral("WCIF Code"), 60);
    label("qrlwcif", 370, 278, QString(), 120);
    label("qrlpartb", 0, 302, QStringLiteral("PART B"), 100).bold();
    label("qrlmonth3", 110, 302, QString(), 160);
    label("qrlgrosscap", 0, 318, QStringLiteral("Gross Remuneration"), 110);
    label("qrlgross", 120, 318, QString(), 100).right();
    label("qrlusdgrosscap", 240, 318, QStringLiteral("US$ Gross"), 60);
    label("qrlusdgross", 300, 318, QString(), 100).right();
    label("qrlstaff", 0, 332, QString(), 200);
    label("qrlpayerscap", 240, 332, QStringLiteral("Staff paying PAYE"), 100);
    label("qrlpayers", 340, 332, QString(), 60).right();
    // The figures: a heading row, then each group's row (excluding the levy, the levy, total).
    label("qrlhexcl", 200, 352, QStringLiteral("PAYE"), 100).right();
    label("qrlhaids", 310, 352, QStringLiteral("AIDS Levy"), 100).right();
    label("qrlhtotal", 420, 352, QStringLiteral("Total"), 100).right();
    // Runs parallel to kGroups: caption g belongs to prefix g, so the two arrays must be reordered
    // or extended together, along with the loop's limit of 6.
    const char* const captions[] = {"Actual Paid", "Adjustments", "Total PAYE", "US$ Actual Paid", "US$ Adjustments", "US$ Total PAYE"};
    double y = 368;
    // Rows are 16 apart from y = 368, so the sixth (g = 5) stands at 448, well above the footer at
    // 620.
    for (int g = 0; g < 6; ++g, y += 16) {
        // For g = 3 the prefix is "usdpaid", which gives qrlusdpaidcap, qrlusdpaidcurr,
        // qrlusdpaidexcl, qrlusdpaidaids and qrlusdpaidtotal.
        const QString p = QString::fromLatin1(kGroups[g]);
        b.add(Element::label(QStringLiteral("qrl") + p + QStringLiteral("cap"), 0, y, QString::fromLatin1(captions[g]), 130));
        b.add(Element::label(QStringLiteral("qrl") + p + QStringLiteral("curr"), 140, y, QString(), 40));
        b.add(Element::label(QStringLiteral("qrl") + p + QStringLiteral("excl"), 200, y, QString(), 100)).right();
        b.add(Element::label(QStringLiteral("qrl") + p + QStringLiteral("aids"), 310, y, QString(), 100)).right();
        b.add(Element::label(QStringLiteral("qrl") + p + QStringLiteral("total"), 420, y, QString(), 100)).right();
    }
    label("qrlprogfoot", 0, 620, QStringLiteral("Toskane"), 120).size(7);
    return l;
}

// The sums are kept as long double and narrowed to double only here, when the text is made.
QString zimraMoney(long double v) { return rep::displayText(double(v), kAdviceMask); }

} // namespace

// Each form gets a newly built layout, so captions and hidden rows of an earlier advice can't
// carry over into the next one.
ZimraAdviceForm::ZimraAdviceForm() : LayoutForm(QStringLiteral("Tqvqdzimracurr")) { QuickRep1 = zimraAdviceLayout(); }

ZimraAdviceForms& zimraadviceforms() { return currentSession().kept<ZimraAdviceForms>(); }

namespace {

// The flag keeps a stored levy of zero apart from no stored levy at all; with stored false the
// zero in levy is no figure to print.
struct UsdLevy {
    bool stored = false;
    long double levy = 0;
};

// The US$ AIDS levy the runs stored with the employees' US$ PAYE of a period: the pay update's
// history rows of the period, or, for the current period not yet updated, the month-to-date rows.
// Not stored (rows without the figure, or no rows): the caller splits the PAYE.
UsdLevy storedUsdLevy(int year, int period)
{
    const Context& c = ctx();
    UsdLevy u;
    // The aggregate query gives a row even when nothing matches, so the count shows whether there
    // is history. The sum skips nulls and is null only when no row carries the figure; that case
    // comes back as not stored.
    QSqlQuery h = dm().ibquorin.exec(QStringLiteral("select count(*), sum(t1nstaids) from qvtran where t1comp = ? and t1year = ? and t1period = ?"),
                                     {c.c2comp, year, period});
    // Once the period has history rows the answer is final, even if their levy is null; the
    // month-to-date rows are then not consulted.
    if (h.next() && h.value(0).toInt() > 0) {
        u.stored = !h.value(1).isNull();
        u.levy = h.value(1).toDouble();
        return u;
    }
    // The month-to-date query has no condition on year or period, so it may answer only for the
    // current period of the current tax year. For any other period without history the levy stays
    // not stored.
    if (year != c.c2taxyear || period != c.c2period)
        return u;
    QSqlQuery m = dm().ibquorin.exec(QStringLiteral("select count(*), sum(m3nstaids) from qvmtd where m3comp = ?"), {c.c2comp});
    if (m.next() && m.value(0).toInt() > 0) {
        u.stored = !m.value(1).isNull();
        u.levy = m.value(1).toDouble();
    }
    return u;
}

} // namespace

// Expects viewyear and toperiod, and for a range fromperiod, to be set in the context beforehand.
// When no row matches, the advice comes back as constructed, with nothing added.
ZimraAdvice zimraAdviceFigures(const QString& companyMode, const QString& periodMode)
{
    const Context& c = ctx();
    const bool scopeP = c.callmode == QLatin1String("P");
    ZimraAdvice advice(scopeP, companyMode, periodMode);
    // Outside scope "P" both bounds are toperiod, so 7 reads period 7 alone; a range from 3 to 7
    // reads each of those periods that has a row. The values below are taken by position, so the
    // select list and the indexes 0 to 15 must change together.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select c7payeamt, c7rtpaye, c7nstpaye, c7zwgadjust, c7usdadjust, c7gross, c7ben, c7rtgross, c7rtben, c7nstgr, "
                       "c7nstben, c7paye, c7count, c7aidsamt, c7payenoaids, c7period from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and "
                       "c7period >= ? and c7period <= ? order by c7period"),
        {c.c2comp, c.viewyear, scopeP ? c.fromperiod : c.toperiod, c.toperiod});
    while (q.next()) {
        AdviceRow r;
        r.payeamt = q.value(0).toDouble();
        r.rtpaye = q.value(1).toDouble();
        r.nstpaye = q.value(2).toDouble();
        r.zwgadjust = q.value(3).toDouble();
        r.usdadjust = q.value(4).toDouble();
        r.gross = q.value(5).toDouble();
        r.ben = q.value(6).toDouble();
        r.rtgross = q.value(7).toDouble();
        r.rtben = q.value(8).toDouble();
        r.nstgr = q.value(9).toDouble();
        r.nstben = q.value(10).toDouble();
        r.paye = q.value(11).toInt();
        r.count = q.value(12).toInt();
        // A null converts to 0 on reading, so whether the levy was stored has to be noted from the
        // nulls themselves; either of the two columns being present is enough.
        r.levystored = !q.value(13).isNull() || !q.value(14).isNull();
        r.aidsamt = q.value(13).toDouble();
        r.payenoaids = q.value(14).toDouble();
        // The levy is looked up for the row's own period, not for the range as a whole, at a cost
        // of up to two further queries per row. Single-currency advices skip this and leave the
        // fields at their defaults.
        if (advice.twoCurrency()) {
            const UsdLevy u = storedUsdLevy(c.viewyear, q.value(15).toInt());
            r.usdlevystored = u.stored;
            r.usdaids = u.levy;
        }
        advice.add(r);
    }
    return advice;
}

// Returns what the output routine reports. The order matters: toperiod, then the currency modes,
// then the figures, and only then the form.
bool printzimraadvice()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    // A toperiod left from another request would otherwise choose the month: zimraAdviceFigures
    // takes both its bounds from it, and the pay date below is looked up by it.
    if (c.callmode != QLatin1String("P"))
        c.toperiod = c.c2period;
    // The company's own currency mode (the dispatch puts a past period's into the context).
    QString companyMode = dm().ibquorin.scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = ?"), {c.c2comp}).toString().trimmed();
    // A missing row, a null and a blank flag all end up as empty text here, and the context's mode
    // then stands in.
    if (companyMode.isEmpty())
        companyMode = c.p7flag122;
    // The viewed period (the dispatch views the first of a range).
    const QString periodMode = modeOf(c.callmode == QLatin1String("P") ? c.viewperiod : c.c2period);
    const ZimraAdvice a = zimraAdviceFigures(companyMode, periodMode);

    ZimraAdviceForms& forms = zimraadviceforms();
    forms.form = std::make_unique<ZimraAdviceForm>();
    // The layout belongs to the form, so this reference and the set helper that uses it must not
    // be used after the form is reset at the end.
    rep::Layout& l = *forms.form->QuickRep1;
    auto set = [&](const char* name, const QString& text) { l.element(QString::fromLatin1(name)).caption = text; };

    // The month of the last period's pay date and its due date.
    const QString payday = c.toperiod >= 0 && c.toperiod < int(c.periodpayday.size()) ? c.periodpayday[size_t(c.toperiod)] : QString();
    QDate date = QDate::fromString(payday.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // A period outside the pay-day table, or a text not in the form 31/03/2025, gives an invalid
    // date; the company's own pay date is then tried in the same form.
    if (!date.isValid())
        date = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const DueMonth due = duemonth(date);
    for (const char* name : {"qrlmonth1", "qrlmonth2", "qrlmonth3"})
        set(name, due.monthCaption);
    set("qrldue", due.dueDate);
    set("qrlcompname", c.c2name);
    set("qrlversion", c.versioncaption);
    set("qrltin", c.q1tinnumber.trimmed());
    set("qrlwcif", c.q1wcifcode.trimmed());
    set("qrlemail", c.c2email.trimmed());
    set("qrlcell", c.c2cell.trimmed());
    set("qrladdr1", c.c2addr1.trimmed());
    set("qrladdr2", c.c2addr2.trimmed());
    set("qrladdr3", c.c2addr3.trimmed());
    {
        // The physical address is read from the parameter row, unlike the other particulars, which
        // are in the context. Without a row the three labels keep their empty captions.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p7paddr1, p7paddr2, p7paddr3 from qvparam where p7comp = ?"), {c.c2comp});
        if (q.next()) {
            set("qrlpaddr1", q.value(0).toString().trimmed());
            set("qrlpaddr2", q.value(1).toString().trimmed());
            set("qrlpaddr3", q.value(2).toString().trimmed());
        }
    }
    r.amountmask = kAdviceMask;

    // Figures and their switches.
    const QString currency = a.currencyCaption();
    const bool adjustments = c.q1flag96 == Y;
    const bool usd = a.showsUsdPaid();
    const AidsSplit* groups[] = {&a.paid, &a.adjustment, &a.total, &a.usdPaid, &a.usdAdjustment, &a.usdTotal};
    // Stands in the same order as groups and kGroups. With adjustments on and no US$ pay, rows 0
    // to 2 show and 3 to 5 are hidden; with US$ pay and no adjustments, only rows 0 and 3 show.
    const bool shown[] = {true, adjustments, adjustments, usd, usd && adjustments, usd && adjustments};
    // Hidden rows are filled as well, and the switch is then applied to all five labels of the
    // row. Positions stay as laid out, so the code here leaves a gap where a row is hidden.
    for (int g = 0; g < 6; ++g) {
        const QString p = QStringLiteral("qrl") + QString::fromLatin1(kGroups[g]);
        // The first three groups are in the advice's own currency and the last three in US$, which
        // is why the position alone decides the caption.
        l.element(p + QStringLiteral("curr")).caption = g < 3 ? currency : QStringLiteral("US$");
        l.element(p + QStringLiteral("excl")).caption = zimraMoney(groups[g]->excl);
        l.element(p + QStringLiteral("aids")).caption = zimraMoney(groups[g]->levy);
        l.element(p + QStringLiteral("total")).caption = zimraMoney(groups[g]->total);
        for (const char* part : {"cap", "curr", "excl", "aids", "total"})
            l.show(p + QString::fromLatin1(part), shown[g]);
    }
    set("qrlgross", zimraMoney(a.gross));
    set("qrlusdgross", zimraMoney(a.usdGross));
    // The US$ gross depends on US$ pay alone, not on the adjustments switch.
    l.show(QStringLiteral("qrlusdgrosscap"), usd);
    l.show(QStringLiteral("qrlusdgross"), usd);
    set("qrlstaff", a.staffText(commonrun().boxes.boxes.cmball != QLatin1String("No")));
    set("qrlpayers", QString::number(a.payers));

    r.currep = forms.form->QuickRep1;
    // The result is held in a variable so that the form can be freed before returning, whether or
    // not the advice went out; currep has to be set before this call.
    const bool out = n120pfore();
    forms.form.reset();
    return out;
}

} // namespace qv
