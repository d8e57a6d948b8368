/*
 * Adds up an employee's dues rows period by period into two pay groups and lays the result out as
 * a printed declaration. runCommercial lists the employees first, then queries each one's
 * transaction rows and adds them to a CommercialFigures. A database error gives back an empty
 * result carrying only the failure text. The form's build takes those figures and ready-made
 * captions and writes them into labels, so it needs neither the database nor a row source. It does
 * not look at `ok`, so the caller has to test that first.
 */
#include "returns/nec/neccommercial.h"

#include "common/formatting.h"
#include "db/database.h"
#include "db/dberror.h"
#include "platform/progress.h"
#include "returns/layoutlabels.h"
#include "returns/nec/necgrades.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <vector>

namespace qv::nec {

CommercialFigures runCommercial(Database& db, const CommercialOptions& o, Progress* progress)
{
    CommercialFigures f;
    try {
        // An end year of null or 0 means no leaving year is held, so the employee stays in. One
        // who left in the return's year or later is kept too, as he may have rows in the range.
        // Number 99999 is not an employee and is left out.
        QSqlQuery q = db.exec(QStringLiteral("select m1number, m1nec, m1sex from qvmaster where m1comp = ? and m1number <> '99999' "
                                             "and (coalesce(m1endyr, 0) = 0 or m1endyr >= ?) order by m1number"),
                              {o.comp, o.year});
        struct Emp {
            QString number, council, sex;
        };
        // The list is copied out in full, so the master query is used up before the queries per
        // employee begin.
        std::vector<Emp> employees;
        while (q.next())
            employees.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed()});
        // The blank test has to come before councilKey, which turns an empty code into three
        // spaces. That key would pick only the employees without a council instead of everyone.
        const QString wanted = o.council.trimmed().isEmpty() ? QString() : councilKey(o.council);
        for (const Emp& e : employees) {
            if (progress)
                progress->breathe();
            // Counted before the council test, so `read` covers the whole list and `taken` only
            // those who end up in a group.
            ++f.read;
            if (!wanted.isEmpty() && councilKey(e.council) != wanted)
                continue;
            const bool male = e.sex == QLatin1String("M");
            bool below = false, above = false;
            // Rows with both dues at zero are left out here. An employee with no other rows leaves
            // both flags false and is not counted at all.
            QSqlQuery t = db.exec(QStringLiteral("select t1netsal, t1nece, t1necc from qvtran where t1comp = ? and t1number = ? "
                                                 "and t1year = ? and t1period >= ? and t1period <= ? and (t1nece <> 0 or t1necc <> 0)"),
                                  {o.comp, e.number, o.year, o.fromPeriod, o.toPeriod});
            while (t.next()) {
                const long double pay = (long double)t.value(0).toDouble();
                // Each row is judged by its own pay, and the test is strict: 454.99 goes below,
                // exactly 455.00 goes above.
                CommercialGroup& g = pay < kCommercialThreshold ? f.below : f.above;
                (pay < kCommercialThreshold ? below : above) = true;
                g.gross += pay;
                g.nece += (long double)t.value(1).toDouble();
                g.necc += (long double)t.value(2).toDouble();
            }
            // An employee paid 440 in one period and 460 in the next adds 440 to the gross below
            // and 460 to the gross above, but one head, to the group below. The `else` keeps the
            // two head counts free of duplicates, so they can be added together in the summary.
            if (below)
                ++(male ? f.below.male : f.below.other);
            else if (above)
                ++(male ? f.above.male : f.above.other);
            if (below || above)
                ++f.taken;
        }
    } catch (const DbError& e) {
        // Sums gathered before the error are thrown away, so a partial total cannot be taken for a
        // result.
        f = CommercialFigures{};
        f.failure = e.message();
        return f;
    }
    f.ok = true;
    return f;
}

namespace {

using returns::kRow;
using returns::lbl;

} // namespace

Tqvqgcommnecform::Tqvqgcommnecform() : LayoutForm(QStringLiteral("Tqvqgcommnec"))
{
    QuickRep1 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    QuickRep1->title = QStringLiteral("NEC Commercial Sector");
}

// Lays the page out from top to bottom with running positions, and sets the height of the header
// and column bands only once their last line is placed. With no rows attached, the groups are
// fixed labels in the column header band.
void Tqvqgcommnecform::build(const CommercialFigures& f, const CommercialCaptions& c)
{
    const QString mask = QStringLiteral("###,##0.00");
    rep::Layout& r = *QuickRep1;
    // Emptied first, so that a second build replaces the page instead of adding another set of
    // bands to it.
    r.bands.clear();
    r.rows = nullptr;
    const QDateTime now = QDateTime::currentDateTime();
    rep::Band& h = r.addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 0);
    double y = 0;
    // Takes `y` by reference, so each call lands on the line reached at that moment.
    auto text = [&](const QString& name, double left, const QString& t, double width = 300) { h.add(lbl(name, left, y, t, width)); };
    text(QStringLiteral("qrlprog"), 0, QStringLiteral("Quorin"), 120);
    rep::Element pg;
    pg.name = QStringLiteral("qrpage");
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 440;
    pg.width = 100;
    pg.height = kRow;
    pg.font.pointSize = 7;
    h.add(pg);
    h.add(lbl(QStringLiteral("qrlcomp"), 150, y, c.company, 280)).bold();
    y += kRow + 1;
    h.add(lbl(QStringLiteral("qrltitle"), 150, y, QStringLiteral("NEC Commercial Sector"), 280)).bold();
    text(QStringLiteral("qrlrun"), 0,
         QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")), 140);
    y += kRow + 1;
    text(QStringLiteral("qrldate"), 0, c.period, 140);
    text(QStringLiteral("qrlfrom"), 150, c.range, 180);
    text(QStringLiteral("qrlupdates"), 340, c.updates, 90);
    text(QStringLiteral("qrlversion"), 440, c.version, 100);
    y += kRow + 1;
    text(QStringLiteral("qrlyear"), 0, c.year, 140);
    y += kRow + 4;
    int k = 0;
    // An empty address still takes its line, so everything below keeps its place whatever is
    // filled in.
    for (const QString& t : {QStringLiteral("The Secretary"), c.councilAddress1, c.councilAddress2, c.councilEmail, c.councilPhone}) {
        text(QStringLiteral("qrladdressee%1").arg(++k), 0, t, 300);
        y += kRow + 1;
    }
    text(QStringLiteral("qrlnec"), 0, c.necLine, 400);
    y += kRow + 3;
    // Caption at the left, value at 100, then one line down. An empty caption makes the value read
    // as a continuation of the line above.
    auto pair = [&](const QString& name, const QString& caption, const QString& value) {
        h.add(lbl(QStringLiteral("qrc") + name, 0, y, caption, 100));
        h.add(lbl(QStringLiteral("qrv") + name, 100, y, value, 300));
        y += kRow + 1;
    };
    pair(QStringLiteral("necno"), QStringLiteral("Employer Code"), c.necNumber);
    pair(QStringLiteral("addr"), QStringLiteral("Company Address"), c.address1);
    pair(QStringLiteral("addr2"), QString(), c.address2);
    pair(QStringLiteral("addr3"), QString(), c.address3);
    pair(QStringLiteral("phone"), QStringLiteral("Telephone"), c.phone);
    pair(QStringLiteral("cell"), QStringLiteral("Cell Phone"), c.cell);
    pair(QStringLiteral("email"), QStringLiteral("e-mail Address"), c.email);
    text(QStringLiteral("qrldecl"), 0,
         QStringLiteral("I / We declare that the Number of Permanent, Seasonal / Casual and Fixed Term Contract Employees"), 520);
    y += kRow + 1;
    text(QStringLiteral("qrldecl2"), 0, QStringLiteral("Currently Employed is ................................"), 400);
    y += kRow + 6;
    // The lines above bring `y` from 0 to 238.
    h.height = y;

    rep::Band& b = r.addBand(QStringLiteral("ColumnHeader"), rep::BandKind::ColumnHeader, 0);
    double by = 0;
    const double cols[] = {150, 230, 310, 390};
    // The position is part of the names because the headings are printed once per group: the first
    // set is named at 12 (qrlh0a12), the second at 90 (qrlh0a90).
    auto heads = [&]() {
        const char* top[] = {"Gross", "Employee's", "Employer's", "Total"};
        const char* bottom[] = {"Earnings", "Contribution", "Contribution", "NEC Dues"};
        for (int i = 0; i < 4; ++i) {
            b.add(lbl(QStringLiteral("qrlh%1a%2").arg(i).arg(int(by)), cols[i], by, QString::fromLatin1(top[i]), 75, true)).bold();
            b.add(lbl(QStringLiteral("qrlh%1b%2").arg(i).arg(int(by)), cols[i], by + kRow, QString::fromLatin1(bottom[i]), 75, true)).bold();
        }
        by += 2 * kRow + 2;
    };
    // `countNames` must hold three names separated by commas, since the loop below indexes all
    // three. `amountSuffix` completes the names of the caption and the amounts, such as qrlneca1.
    // One group takes 78 units: caption 12, headings 24, three lines of 12 and a gap of 6.
    auto group = [&](const QString& caption, const CommercialGroup& g, const QString& countNames, const QString& amountSuffix) {
        b.add(lbl(QStringLiteral("qrlgroup") + amountSuffix, 0, by, caption, 300)).bold();
        by += kRow + 1;
        heads();
        const QStringList names = countNames.split(QLatin1Char(','));
        const int counts[] = {g.male, g.other, g.all()};
        const char* captions[] = {"Male", "Female", "Total Staff"};
        for (int i = 0; i < 3; ++i) {
            b.add(lbl(QStringLiteral("qrlcap") + names[i], 0, by, QString::fromLatin1(captions[i]), 80));
            b.add(lbl(names[i], 80, by, QString::number(counts[i]), 50, true));
            // Money is not kept by sex, so the amounts stand only on the Total Staff line.
            if (i == 2) {
                const long double amounts[] = {g.gross, g.nece, g.necc, g.nece + g.necc};
                const char* prefix[] = {"qrlneca", "qrlnecb", "qrlnecc", "qrlnecd"};
                for (int j = 0; j < 4; ++j)
                    b.add(lbl(QString::fromLatin1(prefix[j]) + amountSuffix, cols[j], by, formatFloat(amounts[j], mask), 75, true));
            }
            by += kRow + 1;
        }
        by += 6;
    };
    group(QStringLiteral("Employees Earning Less than $455 per Month"), f.below, QStringLiteral("qrlnece1,qrlnece2,qrlnece3"), QStringLiteral("1"));
    group(QStringLiteral("Employees Earning $455 and more per Month"), f.above, QStringLiteral("qrlnecf1,qrlnecf2,qrlnecf3"), QStringLiteral("2"));
    b.height = by;

    rep::Band& s = r.addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, 3 * kRow + 6);
    s.add(lbl(QStringLiteral("qrltotals"), 0, 2, QStringLiteral("Totals"), 60)).bold();
    s.add(lbl(QStringLiteral("qrlnecf4"), 80, 2, QString::number(f.below.all() + f.above.all()), 50, true));
    // The totals reuse `cols`, which puts them under the columns of the groups. The last one adds
    // both kinds of dues over both groups.
    const long double totals[] = {f.below.gross + f.above.gross, f.below.nece + f.above.nece, f.below.necc + f.above.necc,
                                  f.below.nece + f.above.nece + f.below.necc + f.above.necc};
    const char* names[] = {"qrlneca3", "qrlnecb3", "qrlnecc3", "qrlnecd3"};
    for (int j = 0; j < 4; ++j)
        s.add(lbl(QString::fromLatin1(names[j]), cols[j], 2, formatFloat(totals[j], mask), 75, true));
    s.add(lbl(QStringLiteral("qrlend"), 0, 4 + kRow,
              QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
}

} // namespace qv::nec
