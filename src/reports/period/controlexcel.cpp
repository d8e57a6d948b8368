// The control-lines spreadsheet of a pay period.
#include "reports/period/controlexcel.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "reports/period/controltotals.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <vector>

namespace qv {

namespace {

// Shared by the amount columns and by the converted amounts, which are formatted to text in open,
// so that both kinds of cell follow one mask.
const QString kControlSheetMask = QStringLiteral("###,##0.##");
using reportshared::kCell;
using reportshared::kRow;
using reportshared::db;
using reportshared::trimmedIs;
using reportshared::trimmed;

// One column of a sheet: buildSheet turns it into a heading and a detail cell. With amount set the
// cell is a number under the sheet's mask, otherwise plain text. The pointers are kept as they
// are, so they have to point at string literals or other lasting text.
struct ControlSheetCol {
    const char* head;
    const char* field;   // nullptr: the fixed text "-----"
    bool amount;
};

// The order is a contract with the append in ControlExcelForm::open, which passes its 22 values by
// position. A field added or moved here must be added or moved there too.
const QStringList kControlSheetFields = {QStringLiteral("c6ppt"),    QStringLiteral("p1desc"),           QStringLiteral("c6acode"),
                             QStringLiteral("c6adesc"),  QStringLiteral("c6atype"),          QStringLiteral("c6anum"),
                             QStringLiteral("c6aqty"),   QStringLiteral("c6aamt"),           QStringLiteral("c6dcode"),
                             QStringLiteral("c6ddesc"),  QStringLiteral("c6dtype"),          QStringLiteral("c6dnum"),
                             QStringLiteral("c6dqty"),   QStringLiteral("c6damt"),           QStringLiteral("c6convertedaamt"),
                             QStringLiteral("c6converteddamt"), QStringLiteral("c6ausd"),   QStringLiteral("c6azwl"),
                             QStringLiteral("c6cusd"),   QStringLiteral("c6dusd"),           QStringLiteral("c6czwl"),
                             QStringLiteral("c6dzwl")};

// Both forms come to 14 columns: by pay point the two point columns lead the 12 line columns,
// while the company sheet ends with the two converted amounts instead.
std::vector<ControlSheetCol> oneCurrencyCols(bool bypoint)
{
    std::vector<ControlSheetCol> cols;
    if (bypoint) cols = {{"Pay Point", "c6ppt", false}, {"Name", "p1desc", false}};
    const std::vector<ControlSheetCol> lines = {{"Code", "c6acode", false}, {"Desc", "c6adesc", false},   {"Type", "c6atype", false},
                                    {"Staff", "c6anum", false}, {"Qty", "c6aqty", true},      {"Amt", "c6aamt", true},
                                    {"Code", "c6dcode", false}, {"Desc", "c6ddesc", false},   {"Type", "c6dtype", false},
                                    {"Staff", "c6dnum", false}, {"Comp Amt", "c6dqty", true}, {"Amt", "c6damt", true}};
    cols.insert(cols.end(), lines.begin(), lines.end());
    // The converted amounts are already written out (blank when there is no rate).
    if (!bypoint) cols.insert(cols.end(), {{"Converted Allowance", "c6convertedaamt", false}, {"Converted Dedn", "c6converteddamt", false}});
    return cols;
}

// Both forms have the same 15 columns. The company sheet has no pay point to show, so its first
// two fields are null and print the fixed dashes, which keeps the later columns in the same place;
// only the local currency headings differ.
std::vector<ControlSheetCol> twoCurrencyCols(bool bypoint)
{
    const char* local = bypoint ? "RTGS Allow" : "ZWL Allow";
    const char* localComp = bypoint ? "RTGS Comp Amt" : "ZWL Comp Dedn";
    const char* localDedn = bypoint ? "RTGS Dedn" : "ZWL Dedn";
    return {{"Pay Point", bypoint ? "c6ppt" : nullptr, false},
            {"Name", bypoint ? "p1desc" : nullptr, false},
            {"Code", "c6acode", false},
            {"Desc", "c6adesc", false},
            {"Staff", "c6anum", false},
            {"Qty", "c6aqty", true},
            {"US$ Allow", "c6ausd", true},
            {local, "c6azwl", true},
            {"Code", "c6dcode", false},
            {"Desc", "c6ddesc", false},
            {"Staff", "c6dnum", false},
            {"US$ Comp Amt", "c6cusd", true},
            {"US$ Dedn", "c6dusd", true},
            {localComp, "c6czwl", true},
            {localDedn, "c6dzwl", true}};
}

// Title line (program, version, company, pay date, the title, the rate line, the period cell),
// the headings and one line per control line, each cell in its own column.
rep::LayoutPtr buildSheet(int which, const std::vector<ControlSheetCol>& cols)
{
    // Element names carry the sheet number, except on sheet 1, where only the program and company
    // labels end in "1". Sheet 3 has qrlprog3 and qrlrate3, sheet 1 has qrlprog1 and qrlrate.
    // prepcontrolexcel builds the same suffix to find the rate and period labels, so both must
    // change together.
    const QString sfx = which == 1 ? QString() : QString::number(which);
    const QString sfx1 = which == 1 ? QStringLiteral("1") : sfx;
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep%1").arg(which));
    l->title = QStringLiteral("Excel file for Control Totals");
    l->addBand(QStringLiteral("TitleBand"), rep::BandKind::Title, kRow);
    l->addBand(QStringLiteral("ColumnHeader"), rep::BandKind::ColumnHeader, kRow);
    l->addBand(QStringLiteral("DetailBand"), rep::BandKind::Detail, kRow);
    rep::Band& t = l->band(QStringLiteral("TitleBand"));
    const QString names[] = {QStringLiteral("qrlprog") + sfx1, QStringLiteral("qreversion") + sfx, QStringLiteral("qrlcomp") + sfx1,
                             QStringLiteral("qredate") + sfx,  QStringLiteral("qrltitle") + sfx,  QStringLiteral("qrlrate") + sfx,
                             QStringLiteral("qrlperiod") + sfx};
    // Only the fifth label, the title, has its text from the start; the others begin empty and get
    // their captions later.
    for (int i = 0; i < 7; ++i)
        t.add(rep::Element::label(names[i], i * kCell, 0, i == 4 ? QStringLiteral("Control Totals") : QString(), kCell));
    rep::Band& h = l->band(QStringLiteral("ColumnHeader"));
    rep::Band& d = l->band(QStringLiteral("DetailBand"));
    double x = 0;
    int n = 0;
    // Heading and detail cell of a column share the same x, which moves on by one cell width per
    // column, so headings stay above their values whatever list of columns is passed.
    for (const ControlSheetCol& c : cols) {
        ++n;
        const QString name = QStringLiteral("qrd%1_%2").arg(n).arg(which);
        h.add(rep::Element::label(QStringLiteral("qrh%1_%2").arg(n).arg(which), x, 0, QString::fromLatin1(c.head), kCell));
        if (!c.field)
            d.add(rep::Element::label(name, x, 0, QStringLiteral("-----"), kCell));
        else if (c.amount)
            d.add(rep::Element::number(name, x, 0, QString::fromLatin1(c.field), kControlSheetMask, kCell));
        else
            d.add(rep::Element::text(name, x, 0, QString::fromLatin1(c.field), kCell));
        x += kCell;
    }
    return l;
}

} // namespace

// Builds all four sheets up front: 1 and 2 for one currency, 3 and 4 for two. By pay point are 2
// and 3, the company alone 1 and 4. prepcontrolexcel picks by these numbers, so the order here
// must not change alone.
ControlExcelForm::ControlExcelForm() : LayoutForm(QStringLiteral("Tqvqfcontrol"))
{
    QuickRep1 = buildSheet(1, oneCurrencyCols(false));
    QuickRep2 = buildSheet(2, oneCurrencyCols(true));
    QuickRep3 = buildSheet(3, twoCurrencyCols(true));
    QuickRep4 = buildSheet(4, twoCurrencyCols(false));
}

// Reads the names, the rate and the converted pairs first, then walks the control lines once and
// writes one row for each line kept. All amounts are worked out in memory. The row set holds the
// fields of all four sheets, so the same rows serve whichever one is chosen.
void ControlExcelForm::open(int year, int period, bool bypoint)
{
    const Context& c = ctx();
    const QString comp = c.c2comp;
    // Names and types are loaded once by code, and pay-point names by trimmed key, so the loop
    // below needs no query per line.
    QHash<int, QStringList> allows, dedns;
    QHash<QString, QString> points;
    {
        QSqlQuery q = db().exec(QStringLiteral("select a1allow, a1desc, a1type from qvallow where a1comp = ?"), {comp});
        while (q.next()) allows.insert(q.value(0).toInt(), {trimmed(q.value(1)), trimmed(q.value(2))});
        QSqlQuery d = db().exec(QStringLiteral("select d1dedn, d1desc, d1type from qvdedn where d1comp = ?"), {comp});
        while (d.next()) dedns.insert(d.value(0).toInt(), {trimmed(d.value(1)), trimmed(d.value(2))});
        QSqlQuery p = db().exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"), {comp});
        while (p.next()) points.insert(trimmed(p.value(0)), trimmed(p.value(1)));
    }
    const ControlPeriod p = readControlPeriod(year, period);
    const double rate = p.totals.value(QStringLiteral("c7crossrate")).toDouble();
    const bool split = unsplitControlLines(year, period);
    // The flags must be loaded before the loop, because controlSplit is called there for each line
    // when the period is unsplit.
    if (split) loadControlSplitFlags();

    // Each line's converted pair, worked out in memory (nothing is written).
    QHash<QPair<QString, int>, ConvertedControl> convertedPairs;
    // Keyed by pay point and line sequence, the pair that the loop looks up. An empty pay point
    // asks for all points, matching the query below, which narrows to 999 only for the company
    // sheet.
    for (const ConvertedControl& cc : w01convertcontrols(year, period, bypoint ? QString() : QStringLiteral("999"), p.mode, rate))
        convertedPairs.insert({cc.ppt, cc.seq}, cc);

    QString sql = QStringLiteral("select c6ppt, c6acode, c6atype, c6anum, c6aqty, c6aamt, c6dcode, c6dtype, c6dnum, c6dqty, c6damt, "
                                 "c6ausd, c6azwl, c6cusd, c6dusd, c6czwl, c6dzwl, c6seq from qvcontrol where c6comp = ? and c6taxyear = ? "
                                 "and c6period = ? and c6seq <> 96");
    if (!bypoint) sql += QStringLiteral(" and c6ppt = '999'");
    sql += QStringLiteral(" order by c6ppt, c6seq");
    // With q1flag41 "Y" the PAYE stands apart from the lines: the deduction side of codes 100 and
    // 111 is left blank (an allowance sharing the line with it stays in, a line with nothing else
    // goes), and each pay point's total deductions line is the sum of the deduction lines written.
    const bool payeApart = trimmedIs(c.q1flag41, "Y");
    struct LeftOut {
        double dqty = 0, damt = 0, dusd = 0, dzwl = 0, cusd = 0, czwl = 0, converted = 0;
    };
    // Kept per pay point because one by-point sheet holds several totals lines, and each may lose
    // only the PAYE of its own point.
    QHash<QString, LeftOut> payeLeftOut;   // by pay point
    rows_ = std::make_unique<rep::MemoryRows>(kControlSheetFields);
    QSqlQuery q = db().exec(sql, {comp, year, period});
    while (q.next()) {
        // Tested on the null itself, because toInt makes a null code 0 and could not tell a
        // missing side from a code 0.
        const bool allowSide = !q.value(1).isNull();
        bool dednSide = !q.value(6).isNull();
        const int acode = q.value(1).toInt(), dcode = q.value(6).toInt(), seq = q.value(17).toInt();
        double aamt = q.value(5).toDouble(), damt = q.value(10).toDouble(), dqty = q.value(9).toDouble();
        double ausd = q.value(11).toDouble(), azwl = q.value(12).toDouble(), cusd = q.value(13).toDouble();
        double dusd = q.value(14).toDouble(), czwl = q.value(15).toDouble(), dzwl = q.value(16).toDouble();
        QString atype = trimmed(q.value(2)), dtype = trimmed(q.value(7));
        if (split) {
            // Each side is replaced only when the split reports it; otherwise the stored currency
            // amounts and type of that side stand.
            const ControlSplit cs = controlSplit(acode, aamt, dcode, damt, dqty);
            if (cs.allowance) {
                ausd = cs.ausd;
                azwl = cs.azwl;
                atype = cs.atype;
            }
            if (cs.deduction) {
                dusd = cs.dusd;
                dzwl = cs.dzwl;
                cusd = cs.cusd;
                czwl = cs.czwl;
                dtype = cs.dtype;
            }
        }
        const QString ppt = trimmed(q.value(0));
        const ConvertedControl cc = convertedPairs.value({ppt, seq});
        const bool converted = cc.converted;
        const double conva = double(cc.convertedaamt);
        double convd = double(cc.converteddamt);
        int dnum = q.value(8).toInt();
        if (payeApart && dednSide && (dcode == 100 || dcode == 111)) {
            LeftOut& out = payeLeftOut[ppt];
            out.dqty += dqty;
            out.damt += damt;
            out.dusd += dusd;
            out.dzwl += dzwl;
            out.cusd += cusd;
            out.czwl += czwl;
            if (converted) out.converted += convd;
            // A line with nothing but the PAYE is skipped whole; one that also carries an
            // allowance goes on with its deduction side emptied.
            if (!allowSide) continue;
            dednSide = false;
            dqty = damt = dusd = dzwl = cusd = czwl = convd = 0;
            dnum = 0;
            dtype.clear();
        } else if (payeApart && dednSide && seq == 409) {
            // A pay point without PAYE lines yields a LeftOut of zeros, so its total is written as
            // stored.
            const LeftOut out = payeLeftOut.value(ppt);
            dqty -= out.dqty;
            damt -= out.damt;
            dusd -= out.dusd;
            dzwl -= out.dzwl;
            cusd -= out.cusd;
            czwl -= out.czwl;
            convd -= out.converted;
        }
        // A side without a code (more deduction lines than allowance lines, or the other way, or
        // the PAYE left out) is written blank, not as code 0 and its name.
        const QStringList a = allowSide ? allows.value(acode, {QString(), QString()}) : QStringList{QString(), QString()};
        // The pair of empty strings stands in for a code that is not on file, so that the lookups
        // of entries 0 and 1 are valid in every case.
        const QStringList e = dednSide ? dedns.value(dcode, {QString(), QString()}) : QStringList{QString(), QString()};
        // The type stored on the line or given by the split comes first; the type of the code's
        // own record only fills a blank.
        if (atype.isEmpty()) atype = a[1];
        if (dtype.isEmpty()) dtype = e[1];
        // A missing side gets an empty value for its code instead of 0, and a line without a
        // conversion gets empty text instead of a zero amount. The values must follow the order of
        // kControlSheetFields.
        rows_->append({ppt, points.value(ppt), allowSide ? QVariant(acode) : QVariant(), a[0], atype, q.value(3).toInt(), q.value(4).toDouble(), aamt,
                       dednSide ? QVariant(dcode) : QVariant(), e[0], dtype, dnum, dqty, damt,
                       converted ? formatFloat(conva, kControlSheetMask) : QString(),
                       converted ? formatFloat(convd, kControlSheetMask) : QString(), ausd, azwl, cusd, dusd, czwl, dzwl});
    }
    // The sheets share one row set by plain pointer, and the form owns it, so the layouts may be
    // read only while the form is alive.
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3, QuickRep4}) l->rows = rows_.get();
}

// Takes the period from viewyear and toperiod, and reportno 2 as the sign for all pay points; any
// other number gives the company sheet. The caller must set these first, and the print mode is
// left at "E" afterwards.
bool prepcontrolexcel()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    repvars().headingmode = QStringLiteral("N");
    const int year = c.viewyear, period = c.toperiod;
    const bool bypoint = c.reportno == 2;
    // The form is local and owns both the sheets and their rows, so it has to stay in scope until
    // n114pdatehds has returned.
    ControlExcelForm form;
    form.open(year, period, bypoint);
    const ControlPeriod p = readControlPeriod(year, period);
    const double rate = p.totals.value(QStringLiteral("c7crossrate")).toDouble();
    // Currency modes "E" and "C" mean two currencies and lead to sheets 3 and 4; any other mode
    // leads to 1 and 2.
    const bool two = trimmedIs(p.mode, "E") || trimmedIs(p.mode, "C");
    int which = 1;
    QString rateLine;
    if (!two) {
        which = bypoint ? 2 : 1;
        rateLine = QStringLiteral("Currency Rate ") + formatFloat(rate, QStringLiteral("##,###,###,##0.##"));
        // The note appears only on the company sheet, as that is the one-currency sheet with
        // converted columns, which would otherwise be blank without a reason given.
        if (!bypoint && rate == 0 && (trimmedIs(p.mode, "N") || trimmedIs(p.mode, "A")))
            rateLine += QStringLiteral(" - No Rate for this Period: Amounts not Converted");
    } else {
        which = bypoint ? 3 : 4;
        rateLine = QStringLiteral("US$ Rate ") + formatFloat(rate, QStringLiteral("##,###,###,##0.####"));
    }
    // The sheet numbers start at 1 and the array at 0, hence the less 1: by pay point in two
    // currencies, which is 3 and picks QuickRep3.
    const rep::LayoutPtr layouts[] = {form.QuickRep1, form.QuickRep2, form.QuickRep3, form.QuickRep4};
    const rep::LayoutPtr& report = layouts[which - 1];
    const QString sfx = which == 1 ? QString() : QString::number(which);
    report->element(QStringLiteral("qrlrate") + sfx).caption = rateLine;
    report->element(QStringLiteral("qrlperiod") + sfx).caption = QStringLiteral("Printing Period ") + QString::number(period);
    form.selectSpreadsheet(report, sfx);
    return n114pdatehds();
}

} // namespace qv
