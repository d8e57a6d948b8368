#include "reports/period/pensionreports.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/columnlayouts.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>

#include <algorithm>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::twoCurrencies;

const QStringList kPensionFields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"),  QStringLiteral("name"),
                          QStringLiteral("first"),  QStringLiteral("grade"),   QStringLiteral("sex"),     QStringLiteral("pendate"),
                          QStringLiteral("dob"),    QStringLiteral("penno"),   QStringLiteral("idno"),    QStringLiteral("leave"),
                          QStringLiteral("salary"), QStringLiteral("emp"),     QStringLiteral("comp"),    QStringLiteral("total"),
                          QStringLiteral("usalary"), QStringLiteral("uemp"),   QStringLiteral("ucomp"),   QStringLiteral("utotal"),
                          QStringLiteral("nssae"),  QStringLiteral("nssac"),   QStringLiteral("nssatot"), QStringLiteral("nssai")};

LayoutColumn pensionText(const char* name, const char* head1, const char* head2, const char* field, double width)
{
    return {QString::fromLatin1(name), QString::fromLatin1(head1), QString::fromLatin1(head2), QString::fromLatin1(field), {}, false, width};
}
LayoutColumn pensionMoney(const char* name, const char* head1, const char* head2, const char* field, double width)
{
    return {QString::fromLatin1(name), QString::fromLatin1(head1), QString::fromLatin1(head2), QString::fromLatin1(field), kColumnMoney, true,
            width};
}

// The person columns of every pension layout.
LayoutColumns pensionPersonColumns(bool printed)
{
    LayoutColumns c;
    if (!printed) {
        c.push_back(pensionText("ppt", "", "Pay Point", "ppt", 0));
        c.push_back(pensionText("desc", "", "Desc", "pptdesc", 0));
    }
    c.push_back(pensionText("number", "", "Number", "number", 28));
    c.push_back(pensionText("name", "", "Name", "name", 50));
    c.push_back(pensionText("first", "", "First Name", "first", 40));
    c.push_back(pensionText("grade", "", "Grade", "grade", 30));
    c.push_back(pensionText("sex", "", "Sex", "sex", 12));
    c.push_back(pensionText("pendate", "Pen", "Date", "pendate", 40));
    c.push_back(pensionText("dob", "", "DOBirth", "dob", 40));
    c.push_back(pensionText("penno", "Pension", "No", "penno", 44));
    c.push_back(pensionText("idno", "", "ID No", "idno", 66));
    return c;
}

LayoutColumns amountColumns(bool usd, const char* head1)
{
    const QString p = usd ? QStringLiteral("u") : QString();
    auto col = [&](const char* name, const char* head2, const char* field) {
        return LayoutColumn{p + QLatin1String(name), QString::fromLatin1(head1), QString::fromLatin1(head2), p + QLatin1String(field),
                            kColumnMoney, true, 44};
    };
    return {col("sal", "Salary", "salary"), col("emppen", "Emp Pension", "emp"), col("comppen", "Comp Pension", "comp"),
            col("pentotal", "Total", "total")};
}

// The NSSA columns print on a second line under the local salary and contributions: insurable
// earnings under the salary, employee, company and total under the pension's.
const std::pair<const char*, const char*> kNssaUnder[] = {{"nssai", "sal"}, {"nssae", "emppen"}, {"nssac", "comppen"}, {"nssatot", "pentotal"}};

rep::LayoutPtr pensionPrintedLayout(const QString& object, bool both)
{
    LayoutColumns cols = pensionPersonColumns(true);
    for (const LayoutColumn& a : amountColumns(false, both ? "ZWG" : ""))
        cols.push_back(a);
    if (both)
        for (const LayoutColumn& a : amountColumns(true, "US$"))
            cols.push_back(a);
    cols.push_back(pensionText("leave", "Leaving", "Date", "leave", 44));
    cols.push_back(pensionMoney("nssae", "NSSA", "Employee", "nssae", 44));
    cols.push_back(pensionMoney("nssac", "NSSA", "Company", "nssac", 44));
    cols.push_back(pensionMoney("nssatot", "NSSA", "Total", "nssatot", 44));
    cols.push_back(pensionMoney("nssai", "Insurable", "Earnings", "nssai", 44));
    rep::LayoutPtr l = columnPrintedLayout(object, QStringLiteral("Current Pension Report"), cols);
    for (rep::Band& b : l->bands) {
        const bool heads = b.name == QLatin1String("chb");
        if (heads || b.name == QLatin1String("dtb") || b.name == QLatin1String("dtbpptfooter") || b.name == QLatin1String("sb"))
            b.height += heads ? 26 : 12;
        for (rep::Element& e : b.elements)
            for (const auto& [nssa, under] : kNssaUnder)
                if (e.name.endsWith(QLatin1String(nssa)) && e.name.size() <= 4 + int(qstrlen(nssa))) {
                    const QString partner = e.name.left(e.name.size() - int(qstrlen(nssa))) + QLatin1String(under);
                    if (const rep::Element* p = b.find(partner))
                        e.left = p->left;
                    e.top += heads ? 26 : 12;
                }
    }
    // The end line and COMPEF below the moved totals.
    rep::Band& s = l->band(QStringLiteral("sb"));
    s.element(QStringLiteral("qrlend")).top += 12;
    s.add(rep::Element::label(QStringLiteral("qrlcompef"), 0, 28, QString(), 400)).bold();
    return l;
}

// The spreadsheet's pay-point totals line after each pay point's rows: "Pay Point Totals", the
// pay point and the sums of the columns the company line sums (band "dtbpptfooter").
void addPensionSheetPptTotals(rep::Layout& l)
{
    using rep::BandKind;
    using rep::Element;
    const double w = kSheetColumnWidth;
    rep::Band gh;
    gh.name = QStringLiteral("dtbppt");
    gh.kind = BandKind::GroupHeader;
    gh.height = 0;
    gh.groupField = QStringLiteral("ppt");
    rep::Band gf;
    gf.name = QStringLiteral("dtbpptfooter");
    gf.kind = BandKind::GroupFooter;
    gf.height = 14;
    gf.footerOf = gh.name;
    gf.add(Element::label(QStringLiteral("qrepptlabel"), 0, 0, QStringLiteral("Pay Point Totals"), w));
    gf.add(Element::text(QStringLiteral("qrepptcode"), w, 0, QStringLiteral("ppt"), w));
    for (const Element& e : l.band(QStringLiteral("sb")).elements)
        if (e.kind == rep::ElementKind::Sum && e.name.startsWith(QLatin1String("qres"))) {
            Element g = e;
            g.name = QStringLiteral("qreg") + e.name.mid(4);
            gf.add(g);
        }
    auto at = [&l](const char* name) {
        return std::find_if(l.bands.begin(), l.bands.end(), [name](const rep::Band& b) { return b.name == QLatin1String(name); });
    };
    l.bands.insert(at("sb"), gf);
    l.bands.insert(at("dtb"), gh);
}

rep::LayoutPtr pensionSheetLayout(const QString& object, const QString& title, bool both)
{
    LayoutColumns cols = pensionPersonColumns(false);
    for (const LayoutColumn& a : amountColumns(false, ""))
        cols.push_back(a);
    if (both)
        for (const LayoutColumn& a : amountColumns(true, ""))
            cols.push_back(a);
    rep::LayoutPtr l = columnSheetLayout(object, title, cols);
    addPensionSheetPptTotals(*l);
    return l;
}

// The spreadsheets' pay-point totals lines unless "Excel Pay Point Totals" is "N".
void showSheetPptTotals(PensionForm& form)
{
    for (const rep::LayoutPtr& l : {form.QuickRep2, form.QuickRep4, form.QuickRep5})
        if (l)
            l->band(QStringLiteral("dtbpptfooter")).enabled = repvars().ppttotals != N;
}

// The NSSA columns or the leaving date, by the all-periods box.
void showNssa(rep::Layout& l, bool nssa)
{
    for (const char* name : {"nssae", "nssac", "nssatot", "nssai"})
        for (const char* item : {"qrh1", "qrh2", "qrd", "qrg", "qrs"})
            l.show(QLatin1String(item) + QLatin1String(name), nssa);
    for (const char* item : {"qrh1", "qrh2", "qrd"})
        l.show(QLatin1String(item) + QLatin1String("leave"), !nssa);
}

void showSalary(rep::Layout& l, bool on)
{
    for (const char* name : {"sal", "usal"})
        for (const char* item : {"qrh1", "qrh2", "qrd", "qrg", "qrs", "qreh", "qred", "qres", "qreg"})
            l.show(QLatin1String(item) + QLatin1String(name), on);
}

// The Common Reports boxes the pension layouts read.
void readPensionBoxes()
{
    ReportVars& r = repvars();
    const CommonRunBoxes& b = commonrun().boxes;
    auto yes = [](const QString& box) { return box == QLatin1String("Yes") ? Y : N; };
    r.printstaffnopaye = yes(b.boxes.cmball);
    r.printsalary = yes(b.boxes.cmbsalary);
    r.ppttotals = yes(b.cmbppt);
}

bool goOut(PensionForm* form, const rep::LayoutPtr& object)
{
    if (ctx().printmode == QLatin1String("E"))
        form->selectSpreadsheet(object);
    else
        form->selectPrinted(object, QStringLiteral("dtbppt"));
    return n114pdatehds();
}

} // namespace

bool pensionTakesUsdLayout(int reportno, const QString& currencymode, const QString& usdflag, const QString& printstaffnopaye)
{
    if (currencymode == QLatin1String("E") && reportno == 64)
        return true;
    if (currencymode == QLatin1String("C") && reportno == 64 && usdflag != N)
        return true;
    return printstaffnopaye == Y && currencymode == QLatin1String("A");
}

int usdFlagDeductionOf(int reportno)
{
    switch (reportno) {
    case 4:
    case 64: return 90;
    case 10: return 88;
    case 9: return 92;
    case 14: return 94;
    default: return 0;
    }
}

QString pensionObject(int reportno, const QString& currencymode, bool sheet)
{
    if (!sheet)
        return twoCurrencies(currencymode) ? QStringLiteral("QuickRep3") : QStringLiteral("QuickRep1");
    if (reportno == 10)
        return QStringLiteral("QuickRep5");
    return twoCurrencies(currencymode) ? QStringLiteral("QuickRep4") : QStringLiteral("QuickRep2");
}

QString pensionTitle(int reportno, const QString& currencymode, bool usdLayout, const QString& fund1, const QString& fund2)
{
    if (usdLayout) {
        if (reportno == 64)
            return QStringLiteral("US$ Pension");
        return QStringLiteral("Current ") + (reportno == 4 ? fund1 : fund2) + QStringLiteral(" Report - Printed in ZWG");
    }
    QString t = QStringLiteral("Current ") + (reportno == 4 ? fund1 : fund2) + QStringLiteral(" Report");
    if (currencymode == QLatin1String("A"))
        t += QStringLiteral(" - US$");
    return t;
}

PensionForm::PensionForm(const QString& className, bool usdLayout, bool secondFund)
    : LayoutForm(className), usd_(usdLayout), second_(secondFund)
{
    const QString title = QStringLiteral("Current Pension Report");
    QuickRep1 = pensionPrintedLayout(QStringLiteral("QuickRep1"), false);
    QuickRep2 = pensionSheetLayout(QStringLiteral("QuickRep2"), title, false);
    if (!usdLayout) {
        QuickRep3 = pensionPrintedLayout(QStringLiteral("QuickRep3"), true);
        QuickRep4 = pensionSheetLayout(QStringLiteral("QuickRep4"), title, true);
        QuickRep5 = pensionSheetLayout(QStringLiteral("QuickRep5"), QStringLiteral("Current 2nd Pension Report"), false);
    }
}

rep::LayoutPtr PensionForm::object(const QString& name) const
{
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3, QuickRep4, QuickRep5})
        if (l && l->name == name)
            return l;
    return {};
}

void PensionForm::open()
{
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1grade, e.m1sex, d.d3startpension, d.d3birth, "
                       "e.m1pensionno, e.m1idno, d.d3end, m.m3salary, m.m3nstsal, m.m3pensione, m.m3pensionc, m.m3pension2e, m.m3pension2c, "
                       "m.m3penue, m.m3penuc, m.m3nssae, m.m3nssac, m.m3nssai "
                       "from qvpmaster p left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                       "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                       "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                       "left join qvmtd m on m.m3comp = p.p5comp and m.m3number = p.p5number "
                       "where p.p5comp = ? and p.p5fmedaid = ? order by p.p5ppt, p.p5number"),
        {c.c2comp, Y});
    auto rows = std::make_unique<rep::MemoryRows>(kPensionFields);
    auto cents = [](long double v) { return double(std::llround(v * 100.0L)) / 100.0; };
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 12; ++i)
            row << q.value(i).toString().trimmed();
        const double salary = q.value(12).toDouble(), usalary = q.value(13).toDouble();
        const double emp1 = q.value(14).toDouble(), comp1 = q.value(15).toDouble();
        const double emp2 = q.value(16).toDouble(), comp2 = q.value(17).toDouble();
        const double uemp = q.value(18).toDouble(), ucomp = q.value(19).toDouble();
        const double nssae = q.value(20).toDouble(), nssac = q.value(21).toDouble(), nssai = q.value(22).toDouble();
        // The US$ layout prints the US$ salary and contributions in its columns.
        const double emp = usd_ ? uemp : second_ ? emp2 : emp1;
        const double comp = usd_ ? ucomp : second_ ? comp2 : comp1;
        row << (usd_ ? usalary : salary) << emp << comp << cents((long double)emp + comp);
        // The second fund has no US$ contributions.
        const double ue = second_ ? 0 : uemp, uc = second_ ? 0 : ucomp;
        row << usalary << ue << uc << cents((long double)ue + uc);
        row << nssae << nssac << cents((long double)nssae + nssac) << nssai;
        rows->append(row);
    }
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3, QuickRep4, QuickRep5})
        if (l)
            l->rows = cursors_.back().get();
}

int PensionForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

PensionForms& pensionforms() { return currentSession().kept<PensionForms>(); }

bool preppension()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    PensionForms& forms = pensionforms();
    PensionForm* form = forms.qvqdpension.get();
    if (!form)
        return false;
    const QString mode = c.p7flag122;
    const bool nssa = commonrun().boxes.boxes.cmballperiods == QLatin1String("Yes");
    const QString title = pensionTitle(c.reportno, mode, false, c.p7penname, c.p7pen2name);
    const QString rate = QStringLiteral("Crossrate ZWG: US$ ") + formatFloat(c.c3crossrate, QStringLiteral("###,##0.##")) + QStringLiteral(":1");
    for (const rep::LayoutPtr& l : {form->QuickRep1, form->QuickRep3}) {
        l->element(QStringLiteral("qrlhead")).caption = title;
        l->element(QStringLiteral("qrlusd")).caption = rate;
        showNssa(*l, nssa);
        // COMPEF: report 4 of a mining company.
        const bool compef = c.reportno == 4 && c.p7sector == QLatin1String("Min");
        l->show(QStringLiteral("qrlcompef"), compef);
        l->element(QStringLiteral("qrlcompef")).caption =
            compef ? QStringLiteral("COMPEF Payable by Company      ") + formatFloat(commonrun().compeftotal, c.amtmask.isEmpty() ? kColumnMoney : c.amtmask)
                   : QString();
    }
    for (const rep::LayoutPtr& l : {form->QuickRep1, form->QuickRep2, form->QuickRep3, form->QuickRep4, form->QuickRep5})
        showSalary(*l, r.printsalary == Y);
    showSheetPptTotals(*form);
    r.headingmode = N;
    form->open();
    const rep::LayoutPtr object = form->object(pensionObject(c.reportno, mode, c.printmode == QLatin1String("E")));
    const bool out = goOut(form, object);
    forms.qvqdpension.reset();
    return out;
}

bool prepusdpension()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    PensionForms& forms = pensionforms();
    PensionForm* form = forms.qvqdpenzim.get();
    if (!form)
        return false;
    const rep::LayoutPtr& p = form->QuickRep1;
    p->element(QStringLiteral("qrlhead")).caption = pensionTitle(c.reportno, c.p7flag122, true, c.p7penname, c.p7pen2name);
    p->element(QStringLiteral("qrlusd")).caption.clear();
    p->show(QStringLiteral("qrlcompef"), false);
    showNssa(*p, commonrun().boxes.boxes.cmballperiods == QLatin1String("Yes"));
    showSalary(*p, r.printsalary == Y);
    showSalary(*form->QuickRep2, r.printsalary == Y);
    showSheetPptTotals(*form);
    r.headingmode = N;
    form->open();
    const bool out = goOut(form, c.printmode == QLatin1String("E") ? form->QuickRep2 : form->QuickRep1);
    forms.qvqdpenzim.reset();
    return out;
}

bool printpension()
{
    Context& c = ctx();
    readPensionBoxes();
    const int code = usdFlagDeductionOf(c.reportno);
    const QString flag = dm().ibquorin.scalar(QStringLiteral("select d1nstflag from qvdedn where d1comp = ? and d1dedn = ?"), {c.c2comp, code})
                             .toString()
                             .trimmed();
    PensionForms& forms = pensionforms();
    if (pensionTakesUsdLayout(c.reportno, c.p7flag122, flag, repvars().printstaffnopaye)) {
        forms.qvqdpenzim = std::make_unique<PensionForm>(QStringLiteral("Tqvqdpenzim"), true, c.reportno == 10);
        return prepusdpension();
    }
    // Report 4 prints the first fund; reports 10 and 64 the second, as their titles name it.
    forms.qvqdpension = std::make_unique<PensionForm>(QStringLiteral("Tqvqdpension"), false, c.reportno != 4);
    return preppension();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
} // namespace

// The pension rule of a fund: the second fund's contributions (`secondFund`) or the first's;
// `fund2024` when the fund may be 2024's local-currency fund.
void pensionrule(bool secondFund, bool fund2024)
{
    Context& c = ctx();
    const QString mode = reportshared::modeOf(ctx().viewperiod);
    CommonRun& run = commonrun();
    if (run.rtgsconvert == Y) {
        // The 2024 history in ZWG: the converted amounts of the period read.
        amt(Amt::salary) = run.keepamt[3];
        amt(Amt::pensione) = run.keepamt[1];
        amt(Amt::pensionc) = run.keepamt[2];
        amt(Amt::pension2e) = run.keepamt[4];
        amt(Amt::pension2c) = run.keepamt[5];
    }
    long double fullsalary = c.p7flag41 == Y ? amt(Amt::netsal) : amt(Amt::salary);
    if (twoCurrencies(mode)) {
        long double usd = c.p7flag41 == Y ? amt(Amt::nstsal) : amt(Amt::nstsal) + amt(Amt::nststamt);
        if (c.c2sw == QLatin1String("W"))
            usd = b10cents((long double)c.m1nstrate * c.m1days);
        fullsalary += b10cents(usd * c.c3crossrate);
    }
    if (fund2024 && commonrun().pension2024 == Y) {
        // The local-currency fund of 2024: its contributions and the salary, nothing else.
        if (amt(Amt::pensione) != 0 || amt(Amt::pensionc) != 0) {
            select();
            row(5) += amt(Amt::pensione);
            row(6) += amt(Amt::pensionc);
            row(7) += fullsalary;
        }
        return;
    }
    // A summed read stands for `times` periods that each take the employee and his salary (the
    // same master salary in every one of them); its sums are added once.
    const int times = periodsOfRead();
    const bool go = times != 1 ? times > 0
                  : secondFund ? (amt(Amt::pension2e) != 0 || amt(Amt::pension2c) != 0)
                               : (amt(Amt::pensione) != 0 || amt(Amt::pensionc) != 0 || amt(Amt::penue) != 0 || amt(Amt::penuc) != 0);
    if (!go)
        return;
    select();
    for (int k = 0; k < times; ++k)
        row(10) += fullsalary;
    if (secondFund) {
        row(3) += amt(Amt::pension2e);
        row(4) += amt(Amt::pension2c);
    } else {
        row(3) += amt(Amt::pensione);
        row(4) += amt(Amt::pensionc);
    }
    row(5) += amt(Amt::penue);
    row(6) += amt(Amt::penuc);
    if (c.p7sector == QLatin1String("Min"))
        for (int k = 0; k < times; ++k)
            commonrun().compeftotal += b10cents(fullsalary * 0.022L);
}

// Report 64: the US$ fund of a period paid in both currencies, or the fund of a US$ period.
void usdpensionrule()
{
    const QString mode = reportshared::modeOf(ctx().viewperiod);
    if ((amt(Amt::penue) != 0 || amt(Amt::penuc) != 0) && twoCurrencies(mode)) {
        row(1) += amt(Amt::nstsal);
        row(3) += amt(Amt::penue);
        row(4) += amt(Amt::penuc);
        select();
    } else if ((amt(Amt::pensione) != 0 || amt(Amt::pensionc) != 0) && mode == QLatin1String("A")) {
        row(1) += amt(Amt::salary);
        row(3) += amt(Amt::pensione);
        row(4) += amt(Amt::pensionc);
        select();
    }
}

// The amounts of the pension rule: its fund's contributions (the second fund's for report 10),
// the net salary under the net-salary switch, the US$ salary in a period paid in both currencies.
std::vector<Amt> pensionAmounts(bool secondFund)
{
    using V = std::vector<Amt>;
    V v = secondFund ? V{Amt::pension2e, Amt::pension2c, Amt::penue, Amt::penuc} : V{Amt::pensione, Amt::pensionc, Amt::penue, Amt::penuc};
    if (ctx().p7flag41 == Y)
        v.push_back(Amt::netsal);
    if (twoCurrencyRange()) {
        v.push_back(Amt::nstsal);
        v.push_back(Amt::nststamt);
    }
    return v;
}

} // namespace qv
