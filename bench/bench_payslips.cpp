// The mini, small, cost-centre and payroll-analysis payslips of 10,000 employees written to one
// PDF each (reports/payslips/payslips.h b67preview), each against the bordered payslips of the same
// employees. Prints the times and, last, "ratio <x>": the slowest layout over the bordered one
// (target: each within 2x).
//   bench_payslips [employees]
#include "common/session.h"
#include "db/schema.h"
#include "payslipbench.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

namespace {

// The layout of `letter` to a PDF; its time in ms, or -1 when it printed nothing.
double printLayout(const QString& letter)
{
    return payslipbench::printPayslips([&](qv::PayslipRequest& r) { r.typeletter = letter; });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 10000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.iru"));
    qv::createCompanyDatabase(file);
    qv::ScopedSession session;
    qv::progress().setProcessEvents(false);
    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    qv::Database& db = qv::dm().ibquorin;
    db.setDatabaseName(file);
    db.open();
    payslipbench::makePayslipCompany(db, dir, employees);
    const double bordered = printLayout(QStringLiteral("B"));
    std::printf("bordered %d employees: %.0f ms\n", employees, bordered);
    double worst = 0;
    for (const auto& [letter, name] : {std::pair{"M", "mini"}, std::pair{"Y", "small"}, std::pair{"C", "cost centre"}, std::pair{"N", "analysis"}}) {
        const double ms = printLayout(QString::fromLatin1(letter));
        std::printf("%s: %.0f ms (%.2fx)\n", name, ms, ms / bordered);
        if (ms < 0) {
            std::printf("%s printed nothing\n", name);
            return 1;
        }
        worst = std::max(worst, ms / bordered);
    }
    std::printf("ratio %.2f\n", worst);
    return 0;
}
