// A payroll summary of 10,000 employees in 20 pay points written as PDF through the report
// engine (layout, paging, sums, QPainter on a QPdfWriter) against the same lines drawn straight
// on a QPdfWriter by hand. Prints both times and the ratio (target: the engine within 2x). Fails
// when either PDF is not written or the engine prints no page.
//   bench_reportpdf [employees]
#include "common/formatting.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/period/summaries.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// main sets this before it calls rows(), which takes from it both the row count and the spread
// over the pay points.
int kEmployees = 10000;
constexpr int kPayPoints = 20;
// Index k here is also the k of amount() and of the totals in direct(). Those loops and arrays use
// a literal 8, so adding or removing a name means changing them too.
const char* const kAmounts[] = {"m3netsal", "m3earnings", "m3gross", "m3ben", "m3dedns", "m3odedns", "m3paye", "m3net"};

double timeIt(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The figures depend on i and k alone, so each run prints the same amounts: i = 25, k = 0 gives
// 500 + 925 % 900 = 525, and i = 1, k = 3 gives 500 + 70 + 0.75 = 570.75.
double amount(int i, int k) { return 500 + (i * 37 + k * 11) % 900 + 0.25 * k; }

std::unique_ptr<qv::rep::MemoryRows> rows()
{
    QStringList fields{QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("fullname"),
                       QStringLiteral("m1nettime")};
    for (const char* a : kAmounts) fields << QString::fromLatin1(a);
    auto r = std::make_unique<qv::rep::MemoryRows>(fields);
    for (int i = 0; i < kEmployees; ++i) {
        // Multiplying before the integer division spreads the employees evenly: of 10,000, i = 499
        // gives 0 + 1 = "001", i = 500 gives "002" and i = 9999 gives "020". The codes never fall,
        // so each pay point's rows stay together, which direct() relies on for its totals. The
        // values must keep the order of the field list above.
        QVariantList v{QStringLiteral("%1").arg(i * kPayPoints / kEmployees + 1, 3, 10, QLatin1Char('0')), QStringLiteral("Pay point"),
                       QString::number(10000 + i), QStringLiteral("Employee %1").arg(i), 20.0};
        for (int k = 0; k < 8; ++k) v << amount(i, k);
        r->append(v);
    }
    return r;
}

// The same page by hand: headings, a pay-point line, the rows, pay-point and company totals.
void direct(const QString& file, const qv::rep::MemoryRows& data)
{
    QPdfWriter w(file);
    w.setResolution(300);
    w.setPageSize(QPageSize(QSizeF(841.89, 595.28), QPageSize::Point));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    // Positions below are in points, as the page size is; at 300 dpi one point is 300 / 72, about
    // 4.17 device units.
    const double s = w.resolution() / 72.0;
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7);
    f.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(f);
    const QString mask = QStringLiteral("#,###,###,##0");
    double y = 0;
    int page = 0;
    // Draws at the current y in a box 52 points wide, the column step. Right-aligned amounts end
    // at x + 52; longer text such as a name runs on past the box, as it is not clipped.
    auto text = [&](double x, const QString& t, bool right = false) {
        p.drawText(QRectF(x * s, y * s, 52 * s, 12 * s), (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextDontClip, t);
    };
    auto heading = [&] {
        // The writer starts with its first page open, so only later headings ask for a new one.
        if (page++) w.newPage();
        y = 28;
        text(28, QStringLiteral("ABC ABC Holdings"));
        text(318, QStringLiteral("Payroll Summary"));
        y = 98;
    };
    // Steps down 18 points and starts a new page past 540. From 98 the last line used is at 530,
    // which makes 25 lines a page.
    auto line = [&] {
        y += 18;
        if (y > 540) heading();
    };
    heading();
    double ppt[8] = {}, all[8] = {};
    QString current;
    int inPpt = 0;
    // Prints the pay point's sums and head count, then clears both so that the next pay point
    // starts from zero.
    auto footer = [&] {
        text(68, QStringLiteral("Ppt Totals"));
        for (int k = 0; k < 8; ++k) text(188 + 52 * k, qv::formatFloat(ppt[k], mask), true), ppt[k] = 0;
        line();
        text(68, QStringLiteral("Staff in Pay Point ") + QString::number(inPpt));
        line();
        inPpt = 0;
    };
    for (int i = 0; i < data.count(); ++i) {
        const QString code = data.at(i, QStringLiteral("p5ppt")).toString();
        // A change of code closes the pay point before it; the first row has none to close.
        if (code != current) {
            if (!current.isEmpty()) footer();
            current = code;
            text(28, QStringLiteral("Pay Point ") + code);
            line();
        }
        text(28, data.at(i, QStringLiteral("p5number")).toString());
        text(68, data.at(i, QStringLiteral("fullname")).toString());
        for (int k = 0; k < 8; ++k) {
            const double v = data.at(i, QString::fromLatin1(kAmounts[k])).toDouble();
            ppt[k] += v;
            all[k] += v;
            text(188 + 52 * k, qv::formatFloat(v, mask), true);
        }
        ++inPpt;
        line();
    }
    // No change of code follows the last pay point, so its totals are printed here.
    footer();
    text(68, QStringLiteral("Company Totals"));
    for (int k = 0; k < 8; ++k) text(188 + 52 * k, qv::formatFloat(all[k], mask), true);
    p.end();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1)
        kEmployees = std::max(1, QString::fromLatin1(argv[1]).toInt());
    QTemporaryDir dir;
    // Made outside both timings and shared by them. The form below keeps only a plain pointer to
    // these rows, so they have to outlive the rendering.
    auto data = rows();

    qv::Tqvqbsummary form;   // the summary layout as the engine prints it
    // The elements switched off end in "_" and one of these names, none of which is a field of
    // rows().
    for (const char* hidden : {"negall", "daysoff", "m1salary", "pdays", "nssae", "nece"}) {
        for (auto& band : form.QuickRep1->bands)
            for (auto& e : band.elements)
                if (e.name.endsWith(QLatin1Char('_') + QString::fromLatin1(hidden))) e.enabled = false;
    }
    form.QuickRep1->rows = data.get();
    int pages = 0;
    const double engine = timeIt([&] {
        const qv::rep::Document doc = qv::rep::render(*form.QuickRep1);
        pages = int(doc.pages.size());
        qv::rep::writePdf(doc, dir.filePath(QStringLiteral("engine.pdf")));
    });
    const double straight = timeIt([&] { direct(dir.filePath(QStringLiteral("direct.pdf")), *data); });
    std::printf("summary of %d employees, %d pages: engine %.0f ms, straight QPdfWriter %.0f ms, ratio %.2f (target <= 2)\n",
                kEmployees, pages, engine, straight, engine / straight);
    for (const char* pdf : {"engine.pdf", "direct.pdf"}) {
        QFile f(dir.filePath(QString::fromLatin1(pdf)));
        if (!f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF-")) {
            std::fprintf(stderr, "failed: %s not written\n", pdf);
            return 1;
        }
    }
    // The exit code tells only whether the output was made; a ratio above the target still returns
    // 0.
    return pages > 0 ? 0 : 1;
}
