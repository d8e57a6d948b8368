#pragma once
// "Subscriptions" (Tqvqgsubs): every subscription deduction (QVSUBS rows of amount not 0) of a range
// of periods of the viewed tax year (S1ACTYEAR), per pay point and employee, with the employees'
// count and the totals per pay point and for the company. The employees of the tax year are marked
// in the work rows (workrowframe.h, one transaction) when they have such a row; the rows are read
// by one statement for the company.
#include "reports/engine/workrowframe.h"

namespace qv {

class Progress;

struct SubsOptions {
    int year = 0;
    int fromperiod = 0, toperiod = 0;
    bool newPage = false;
};

struct SubsResult {
    bool ran = false;
    int read = 0, marked = 0, lines = 0;
};

bool runSubscriptions(const SubsOptions& o, SubsResult& out, Progress* progress = nullptr);
rep::LayoutPtr subscriptionsLayout(const SubsOptions& o, SubsResult* counts = nullptr);
// Previewed (printmode "P").
bool printSubscriptions(const SubsOptions& o, SubsResult* counts = nullptr);
bool subscriptionsPreview(const SubsOptions& o, SubsResult& out, Progress* progress = nullptr);

} // namespace qv
