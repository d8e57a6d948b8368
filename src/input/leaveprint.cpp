// The leave enquiry print form.
#include "input/leaveprint.h"

#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"

#include <QDateTime>
#include <QSqlQuery>
#include <span>

namespace qv {

namespace {

using inputhelpers::kRow;
// kQty writes no thousands separator, so 1234.5 prints as 1234.500, while the other two masks
// print it as 1,234.500.
const QString kQty = QStringLiteral("##0.000");
const QString kWideQty = QStringLiteral("##,###,###,##0.000");
const QString kRowQty = QStringLiteral("###,###,##0.000");

// Builds a caption element at the row height and font size used throughout the form. It returns
// the element by value, so a caller adds it to a band and can still make it bold there.
rep::Element lbl(const QString& name, double left, double top, const QString& caption, double width = 60, bool right = false)
{
    rep::Element e = rep::Element::label(name, left, top, caption, width);
    e.height = kRow;
    e.font.pointSize = 7;
    if (right)
        e.alignment = 1;
    return e;
}

// Builds a data-bound element for a detail band, always at top 0. The mask decides its kind:
// without one the field is bound as text, with one it becomes a number element formatted by the
// mask and aligned like the right-hand headings. The field must be one of the names in kFields.
rep::Element fld(const QString& name, double left, const QString& field, double width, const QString& mask = {})
{
    rep::Element e = mask.isEmpty() ? rep::Element::text(name, left, 0, field, width) : rep::Element::number(name, left, 0, field, mask, width);
    e.height = kRow;
    e.font.pointSize = 7;
    if (!mask.isEmpty())
        e.alignment = 1;
    return e;
}

// The column names the detail fields bind to. Their order is the contract with leaveTranRows,
// which appends values by position, so a column added or moved here has to be added or moved there
// too.
const QStringList kFields = {QStringLiteral("lvetype"), QStringLiteral("actyear"), QStringLiteral("ldesc"),  QStringLiteral("comment"),
                             QStringLiteral("qty"),     QStringLiteral("jnl"),     QStringLiteral("taken"),  QStringLiteral("from"),
                             QStringLiteral("to"),      QStringLiteral("period"),  QStringLiteral("tdesc"), QStringLiteral("paydate")};

// Turns the transactions into report rows for one layout. The rows carry both the plain quantity,
// which the printed layout shows, and the same quantity split over jnl and taken, which the
// spreadsheet layout shows.
std::unique_ptr<rep::MemoryRows> leaveTranRows(const LeavePrintData& d)
{
    auto rows = std::make_unique<rep::MemoryRows>(kFields);
    for (const LeavePrintData::Tran& t : d.trans) {
        // Exactly one of the two split columns is filled and the other stays a null value. A "J"
        // row of 2 gives jnl 2 and no taken; a "T" row stored as -3 gives no jnl and taken -3.
        // Every letter other than "J" goes to taken.
        const bool jnl = t.ttype == QLatin1String("J");
        rows->append({t.lvetype, t.actyear, t.ldesc, t.comment, t.qty, jnl ? QVariant(t.qty) : QVariant(),
                      jnl ? QVariant() : QVariant(t.qty), t.from, t.to, t.period, t.tdesc, t.paydate});
    }
    return rows;
}

// The heading of both layouts.
void heading(rep::Band& b, const LeavePrintData& d, const QString& sfx)
{
    // The clock is read once per heading, so the date and the time on the run line belong to the
    // same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // The page number is put together by hand because lbl only makes plain labels; its size and
    // font repeat what lbl sets.
    rep::Element pg;
    pg.name = QStringLiteral("qrpage") + sfx;
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 440;
    pg.width = 100;
    pg.height = kRow;
    pg.font.pointSize = 7;
    b.add(pg);
    b.add(lbl(QStringLiteral("qrlprog") + sfx, 0, 0, QStringLiteral("Quorin"), 120));
    b.add(lbl(QStringLiteral("qrlcomp") + sfx, 160, 0, d.company, 260)).bold();
    b.add(lbl(QStringLiteral("qrlrundate") + sfx, 0, 12,
              QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")),
              150));
    b.add(lbl(QStringLiteral("qrltitle") + sfx, 180, 12, QStringLiteral("Employee Leave Enquiry"), 200)).bold();
    b.add(lbl(QStringLiteral("qrlyear") + sfx, 440, 12, d.screenyear, 100));
    b.add(lbl(QStringLiteral("qrlemp") + sfx, 0, 24, QStringLiteral("Employee Number ") + d.employee + QStringLiteral(" ") + d.surname, 250));
    b.add(lbl(QStringLiteral("qrldate") + sfx, 260, 24, QStringLiteral("Pay Date ") + d.paydate, 110));
    b.add(lbl(QStringLiteral("qrlperiod") + sfx, 380, 24, QStringLiteral("Pay Period ") + d.period, 80));
    b.add(lbl(QStringLiteral("qrlupdates") + sfx, 460, 24, d.updates, 80));
    b.add(lbl(QStringLiteral("qrlltype") + sfx, 0, 36, d.ltypedesc, 150)).bold();
    // The brought-forward figure is left out when all years are shown, here and again in the
    // summary.
    if (!d.allYears) {
        b.add(lbl(QStringLiteral("qrlbfcap") + sfx, 160, 36, QStringLiteral("Brought Forward"), 90));
        b.add(lbl(QStringLiteral("qrlbf") + sfx, 250, 36, formatFloat(d.bf, kQty), 60, true));
    }
}

} // namespace

// Fills only the two row lists of d. The caller must have set normal and allYears beforehand,
// since they decide which queries run and how they are filtered; the totals and heading texts are
// left as they were.
void readLeavePrintRows(LeavePrintData& d)
{
    const Context& c = ctx();
    // Both lists are emptied first, so a second call replaces the rows instead of adding to them,
    // and the periods of an earlier normal leave do not survive a switch to another type.
    d.trans.clear();
    d.periods.clear();
    const QString lt = c.lvetype.trimmed();
    QString sql = QStringLiteral("select l3lvetype, l3ldesc, l3comment, l3datefrom, l3to, l3tdesc, l3paydate, l3ttype, l3actyear, l3period, "
                                 "l3qty from qvltran where l3comp = ? and l3number = ? and l3qty <> 0 and l3lvetype = ?");
    // The binds are positional. Each optional clause below appends its value together with its
    // text, and that pairing must be kept when a condition is added.
    QVariantList binds{c.c2comp, c.m1number, lt};
    if (!d.allYears) {
        sql += QStringLiteral(" and l3taxyear = ?");
        binds << c.viewyear;
    }
    // For types other than "LE" this filter holds even with allYears set. With the viewed year
    // 2024 and allYears off, such a row needs both l3taxyear and l3actyear equal to 2024; with
    // allYears on, only l3actyear.
    if (lt != QLatin1String("LE")) {
        sql += QStringLiteral(" and l3actyear = ?");
        binds << c.viewyear;
    }
    // Sorting uses l3from, the key form with the year first, because the l3datefrom text that is
    // printed starts with the day and would sort 01/12 before 02/01.
    sql += QStringLiteral(" order by l3taxyear, l3period, l3lvetype, l3ttype, l3from");
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        LeavePrintData::Tran t;
        // The pointers stand in the order of the first eight selected columns, so column i lands
        // in the i-th member. Changing the select list means changing this array and the indexes 8
        // to 10 below.
        QString* texts[] = {&t.lvetype, &t.ldesc, &t.comment, &t.from, &t.to, &t.tdesc, &t.paydate, &t.ttype};
        for (int i = 0; i < 8; ++i)
            *texts[i] = q.value(i).toString().trimmed();
        t.actyear = q.value(8).toInt();
        t.period = q.value(9).toInt();
        t.qty = q.value(10).toDouble();
        d.trans.push_back(t);
    }
    // The period rows belong to normal leave only. For other types the list stays empty, as
    // cleared above.
    if (!d.normal)
        return;
    // A period counts when either amount is not zero, so one with cash in lieu but no allowance is
    // still listed.
    QString psql = QStringLiteral("select t1period, t1actyear, t1paydate, t1lveallow, t1cill from qvtran where t1comp = ? and t1number = ? "
                                  "and ((t1lveallow <> 0) or (t1cill <> 0))");
    QVariantList pbinds{c.c2comp, c.m1number};
    if (!d.allYears) {
        psql += QStringLiteral(" and (t1year = ?)");
        pbinds << c.viewyear;
    }
    psql += QStringLiteral(" order by t1year, t1period");
    QSqlQuery p = dm().ibquorin.exec(psql, pbinds);
    while (p.next())
        d.periods.push_back({p.value(0).toInt(), p.value(1).toInt(), p.value(2).toString().trimmed(), p.value(3).toDouble(),
                             p.value(4).toDouble()});
}

// Creates the two layouts with their titles but without bands or rows; they have nothing to show
// until build has run.
LeaveEnquiryForm::LeaveEnquiryForm() : LayoutForm(QStringLiteral("Tqvqlvecap"))
{
    QuickRep1 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    QuickRep2 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    QuickRep1->title = QuickRep2->title = QStringLiteral("Employee Leave Enquiry");
}

// Rebuilds both layouts from d. Captions and figures are written into the elements as finished
// text and the transactions are copied into row sets, so after a change to d the form shows the
// old data until build is called again.
void LeaveEnquiryForm::build(const LeavePrintData& d)
{
    double allowTotal = 0, cillTotal = 0;
    for (const LeavePrintData::Period& p : d.periods) {
        allowTotal += p.lveallow;
        cillTotal += p.cill;
    }
    // The layouts are handed bare pointers to these row sets, so the form keeps ownership in
    // members. Replacing them frees the sets of an earlier build, which is why each layout's rows
    // pointer is set anew in the loop.
    rows1_ = leaveTranRows(d);
    rows2_ = leaveTranRows(d);
    for (int which = 1; which <= 2; ++which) {
        const bool sheet = which == 2;
        rep::Layout& r = sheet ? *QuickRep2 : *QuickRep1;
        // The layout number ends every band and element name, which keeps the names of the two
        // layouts apart: qrlcol3_2 is the third column heading of QuickRep2.
        const QString sfx = QString::number(which);
        // Without this a second build would stack its bands below those of the first.
        r.bands.clear();
        r.rows = sheet ? rows2_.get() : rows1_.get();
        // The same heading serves as a page header in the printed layout and as a title band in
        // the spreadsheet one.
        heading(r.addBand(QStringLiteral("TitleBand") + sfx, sheet ? rep::BandKind::Title : rep::BandKind::PageHeader, 50), d, sfx);

        rep::Band& cols = r.addBand(QStringLiteral("ColumnHeader") + sfx, rep::BandKind::ColumnHeader, kRow + 2);
        const struct {
            const char* caption;
            double left, width;
            bool right;
        } heads1[] = {{"Type", 0, 24, false}, {"Year", 26, 30, false}, {"Leave", 58, 70, false}, {"Comment", 130, 110, false},
                      {"Quantity", 242, 50, true}, {"From", 296, 48, false}, {"To", 346, 48, false}, {"Per", 396, 20, false},
                      {"Transaction", 420, 60, false}, {"Pay Date", 482, 50, false}},
          heads2[] = {{"Type", 0, 24, false}, {"Year", 26, 30, false}, {"Leave", 58, 70, false}, {"Comment", 130, 90, false},
                      {"Journals", 222, 50, true}, {"Taken", 274, 50, true}, {"From", 330, 48, false}, {"To", 380, 48, false},
                      {"Per", 430, 20, false}, {"Transaction", 452, 60, false}, {"Pay Date", 514, 50, false}};
        int n = 0;
        using Head = std::remove_reference_t<decltype(heads1[0])>;
        // The two heading tables differ in length, 10 and 11 entries, so they are different array
        // types and cannot be the two arms of one conditional; viewing both as spans gives them a
        // common type.
        for (const Head& h : sheet ? std::span<const Head>(heads2) : std::span<const Head>(heads1))
            cols.add(lbl(QStringLiteral("qrlcol%1_").arg(++n) + sfx, h.left, 0, QString::fromLatin1(h.caption), h.width, h.right)).bold();

        rep::Band& group = r.addBand(QStringLiteral("GroupHeader") + sfx, rep::BandKind::GroupHeader, kRow);
        // The key is constant, so it never changes between rows and all transactions fall into a
        // single group under one employee line.
        group.groupKey = [](const rep::RowSource&) { return QVariant(1); };
        group.add(lbl(QStringLiteral("qrlgroup") + sfx, 0, 0, d.employee + QStringLiteral(" ") + d.surname, 250));

        rep::Band& det = r.addBand(QStringLiteral("DetailBand") + sfx, rep::BandKind::Detail, kRow);
        det.add(fld(QStringLiteral("qrdtype") + sfx, 0, QStringLiteral("lvetype"), 24));
        det.add(fld(QStringLiteral("qrdyear") + sfx, 26, QStringLiteral("actyear"), 30));
        det.add(fld(QStringLiteral("qrdldesc") + sfx, 58, QStringLiteral("ldesc"), 70));
        if (sheet) {
            det.add(fld(QStringLiteral("qrdcomment") + sfx, 130, QStringLiteral("comment"), 90));
            det.add(fld(QStringLiteral("qrdjnl") + sfx, 222, QStringLiteral("jnl"), 50, kRowQty));
            det.add(fld(QStringLiteral("qrdtaken") + sfx, 274, QStringLiteral("taken"), 50, kRowQty));
        } else {
            det.add(fld(QStringLiteral("qrdcomment") + sfx, 130, QStringLiteral("comment"), 110));
            det.add(fld(QStringLiteral("qrdqty") + sfx, 242, QStringLiteral("qty"), 50, kRowQty));
        }
        // x is where the From column starts. The spreadsheet layout needs two quantity columns and
        // so begins it further right. The columns after it are placed relative to x: in the
        // printed layout To falls at 346 and Pay Date at 482, under their headings.
        const double x = sheet ? 330 : 296;
        det.add(fld(QStringLiteral("qrdfrom") + sfx, x, QStringLiteral("from"), 48));
        det.add(fld(QStringLiteral("qrdto") + sfx, x + 50, QStringLiteral("to"), 48));
        det.add(fld(QStringLiteral("qrdperiod") + sfx, x + 100, QStringLiteral("period"), 20));
        det.add(fld(QStringLiteral("qrdtdesc") + sfx, x + 124, QStringLiteral("tdesc"), 60));
        det.add(fld(QStringLiteral("qrdpaydate") + sfx, x + 186, QStringLiteral("paydate"), 50));

        // The height of 100 is provisional; the real one is set once all lines are placed.
        rep::Band& sum = r.addBand(QStringLiteral("SummaryBand") + sfx, rep::BandKind::Summary, 100);
        double y = 4;
        int k = 0;
        // Adds one caption and value pair and moves y down a row. The counter rises once per pair,
        // so both elements carry the same number. It also runs on from the period rows: after two
        // periods the first pair is number 3.
        auto line = [&](const QString& caption, const QString& value) {
            sum.add(lbl(QStringLiteral("qrscap%1_").arg(++k) + sfx, 0, y, caption, 200));
            sum.add(lbl(QStringLiteral("qrsval%1_").arg(k) + sfx, 200, y, value, 80, true));
            y += kRow;
        };
        if (d.normal) {
            for (const LeavePrintData::Period& p : d.periods) {
                sum.add(lbl(QStringLiteral("qrpper%1_").arg(++k) + sfx, 0, y, QString::number(p.period), 24));
                sum.add(lbl(QStringLiteral("qrpyear%1_").arg(k) + sfx, 26, y, QString::number(p.actyear), 30));
                sum.add(lbl(QStringLiteral("qrpdate%1_").arg(k) + sfx, 58, y, p.paydate, 60));
                sum.add(lbl(QStringLiteral("qrpcap%1_").arg(k) + sfx, 120, y, QStringLiteral("Normal Leave Leave Allowance"), 130));
                sum.add(lbl(QStringLiteral("qrpallow%1_").arg(k) + sfx, 250, y, formatFloat(p.lveallow, kRowQty), 60, true));
                sum.add(lbl(QStringLiteral("qrpcill%1_").arg(k) + sfx, 312, y, formatFloat(p.cill, kRowQty), 60, true));
                y += kRow;
            }
            y += 4;
            // These two totals are summed from the period rows listed above them, whereas the
            // later figures, including the spreadsheet's second cash in lieu line, come ready-made
            // from the caller.
            line(QStringLiteral("Total Leave Allowances"), formatFloat(allowTotal, kRowQty));
            line(QStringLiteral("Total Cash In Lieu"), formatFloat(cillTotal, kRowQty));
            if (sheet)
                line(QString(), formatFloat(-cillTotal, kRowQty));
        }
        // This mask drops trailing zeros, so 12.5 stays 12.5 where the kQty lines show 12.500.
        line(QStringLiteral("Normal Leave Due"), formatFloat(d.normaldue, QStringLiteral("###,###,##0.##")));
        if (!d.allYears)
            line(QStringLiteral("Brought Forward"), formatFloat(d.bf, kQty));
        line(QStringLiteral("Total Leave Taken"), formatFloat(d.taken, kQty));
        if (sheet) {
            line(QStringLiteral("Total Cash In Lieu"), formatFloat(d.cill, kQty));
            line(QStringLiteral("Total Journals"), formatFloat(d.journals, kWideQty));
        } else {
            // The printed layout merges into one line what the spreadsheet shows as two. Only the
            // caption depends on the leave type; the sum is the same.
            line(d.normal ? QStringLiteral("Total CILL & Journals") : QStringLiteral("Total Journals"), formatFloat(d.cill + d.journals, kQty));
        }
        if (d.showCurrentAllow)
            line(QStringLiteral("Current Leave Allowance"), formatFloat(d.curallow, kQty));
        sum.add(lbl(QStringLiteral("qrlend") + sfx, 0, y + 4, kLeaveEndLine, 400));
        // The end line starts at y + 4 and is one row high, so this height leaves 4 units below it
        // however many periods were listed.
        sum.height = y + kRow + 8;
    }
}

} // namespace qv
