#pragma once
// The employees of one client company taken over from its previous personnel system, on the
// import frame (one heading line, fields cut by the shared readers):
//  - personal details (90 fields): the master record created or updated with names, sex, ID and
//    NSSA numbers, cost centre (added to the cost centres when new), job, pay point and payment
//    method; the personal row's nationality and marital status; the pay-master row; the birth,
//    start and end dates. A line whose end date lies outside the current tax year writes nothing
//    (listed);
//  - year to date (44 fields): salary, earnings codes 12 and 14 in sequences 1 and 2 where those
//    are free, and the NEC, NSSA and tax amounts. An employee not on file is listed and writes
//    nothing.
// A line with a number, date, code or amount that cannot be read refuses the file.
#include "input/importrun.h"

#include <functional>

namespace qv {
class Progress;
}

namespace qv::import {

enum class ClientFile { Personal, YearToDate };

ImportResult runClientImport(ClientFile kind, const QString& path, Progress* progress = nullptr,
                             std::function<void(int)> afterWrite = {});

// The personal file's nationality of a citizen: this exact text (any other gives the foreign flag).
inline const QString kCitizen = QStringLiteral("Zimbabwean");

} // namespace qv::import
