// The stores import on the import frame.
#include "input/storesimport.h"

#include "codes/stores.h"
#include "common/context.h"
#include "db/database.h"
#include "input/importjob.h"
#include "input/inputhelpers.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace qv {

namespace {

using import::Job;
using import::LineFields;
using import::Plan;

// Replaces a company's stores quantities with those of a file. The first line says which item code
// each quantity column belongs to, the second is ignored, and each later employee line becomes one
// inserted row. StoresFile carries the codes from readHeader to readEmployee, so the header has to
// be read first. Both only prepare; the delete and the inserts are handed to runImport as
// callbacks.
struct StoresFile {
    std::vector<int> codes;          // the header's item codes, in header order
    QHash<QString, int> lineOf;      // employee -> the line that imports him
};

using inputhelpers::qtyColumn;

void readHeader(StoresFile& s, LineFields& f, Plan& p)
{
    // Skips the three columns that hold the number, the name and an unused field on employee
    // lines, so codes and quantities line up.
    for (int i = 0; i < 3; ++i) f.next();
    // The list ends at an empty field or a 0, and whatever follows is not read: 5, 12, 0, 7 gives
    // the codes 5 and 12.
    while (int(s.codes.size()) < kStoresPositions) {
        const QString field = f.next();
        if (field.isEmpty()) break;
        const auto code = import::plainWhole(field);
        if (!code) return p.refuse(QStringLiteral("the stores item code \"") + field + QStringLiteral("\" is not a whole number"));
        if (*code == 0) break;
        // Accepted codes later index the quantity array and its columns, so the range has to be
        // enforced here.
        if (*code < 0 || *code == 30 || *code > kStoresPositions)
            return p.refuse(kStoresCodeRange + QStringLiteral(" (code ") + QString::number(*code) + QLatin1Char(')'));
        s.codes.push_back(*code);
    }
    if (s.codes.empty()) return p.refuse(QStringLiteral("the first line lists no stores item code"));
}

void readEmployee(StoresFile& s, const Job& job, LineFields& f, Plan& p)
{
    // Spaces are removed throughout the field, not just at its ends, so "1 23" is read as "123".
    const QString number = f.next().remove(QLatin1Char(' '));
    if (number.isEmpty() || number == QLatin1String("No")) return;   // passed over
    p.employee = number;
    const auto key = import::employeeKey(number);
    if (!key) return p.refuse(QStringLiteral("employee number \"") + number + QStringLiteral("\" is longer than 5 characters"));
    p.employee = *key;
    const import::Employee* e = *key == QLatin1String("99999") ? nullptr : import::findEmployee(job, *key);
    if (!e) return p.refuse(QStringLiteral("employee not on file"));
    p.employee = e->number;
    if (s.lineOf.contains(e->number))
        return p.refuse(QStringLiteral("the employee is on line %1 already").arg(s.lineOf.value(e->number)));
    s.lineOf.insert(e->number, p.lineNo);
    f.next();   // name
    f.next();   // passed over
    // Starts as all zeros, so items the header does not name are written as 0.
    std::array<double, 51> qty{};
    // Takes the fields in header order but stores them by code: with codes 5 and 12, the fields 3
    // and 7 become qty[5] = 3 and qty[12] = 7.
    for (const int code : s.codes) {
        const QString field = f.next();
        if (field.isEmpty()) {
            qty[size_t(code)] = 0;
            continue;
        }
        const auto v = import::plainNumber(field);
        if (!v)
            return p.refuse(QStringLiteral("the quantity \"") + field + QStringLiteral("\" of item ") + QString::number(code)
                            + QStringLiteral(" is not a number"));
        qty[size_t(code)] = double(*v);
    }
    const QString comp = job.comp, emp = e->number;
    p.writes([comp, emp, qty](Database& d) {
        QStringList cols, marks;
        QVariantList binds{comp, emp};
        // Columns, marks and values grow together in one loop, which keeps each value bound to its
        // own column.
        for (int k = 1; k <= kStoresPositions; ++k) {
            cols << qtyColumn(k);
            marks << QStringLiteral("?");
            binds << qty[size_t(k)];
        }
        d.exec(QStringLiteral("insert into QVSTORE (S3COMP, S3NUMBER, ") + cols.join(QStringLiteral(", ")) + QStringLiteral(") values (?, ?, ")
                   + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
               binds);
    });
}

} // namespace

QString storesImportDefaultName() { return ctx().c2comp + QStringLiteral("Stores"); }

import::ImportResult importStores(const QString& path, Progress* progress)
{
    auto file = std::make_shared<StoresFile>();
    import::TypeOps ops;
    ops.allEmployees = true;
    ops.header = 0;   // the type reads its own header line
    ops.line = [file](Job& job, LineFields& f, Plan& p) {
        // Relies on line numbers counting from the top of the file, hence the zero header lines
        // set for the run.
        if (p.lineNo == 1) return readHeader(*file, f, p);
        if (p.lineNo == 2) return;
        readEmployee(*file, job, f, p);
    };
    // Limited to this company's rows. Employees absent from the file end up with no stores row,
    // since only listed ones are inserted again.
    ops.clear = [](Job& job, Database& d) { d.exec(QStringLiteral("delete from QVSTORE where S3COMP = ?"), {job.comp}); };
    import::ImportOptions o;
    o.entry = QStringLiteral("Stores");
    o.headerLines = 0;
    o.remove = true;
    return import::runImport(ops, o, path, progress);
}

} // namespace qv
