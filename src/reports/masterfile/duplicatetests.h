#pragma once
// "Set up Duplicate Test Files" (Tqvqgidno): the bank-account duplicate test file emptied for the
// company (report 2), or every employee's start and end dates moved from his dates record into his
// master and pay-master records (report 3), counting those whose end date changed. Each job is one
// transaction under the company's major-run lock: all of it or nothing.
#include <QString>

namespace qv {

class Progress;

struct DuplicateTestResult {
    bool ran = false;
    int read = 0, changed = 0;
};

// scope: "C" current employees (absent ones left out), "Y" this year to date, anything else all
// staff (every employee but 99999). The pay-point and employee ranges play no part.
bool clearBankAccountTestFile(const QString& scope, DuplicateTestResult& out, Progress* progress = nullptr);
bool moveDatesToMaster(const QString& scope, DuplicateTestResult& out, Progress* progress = nullptr);

} // namespace qv
