#pragma once
// The lists of the company's set-up tables ("Reports for Set Up Files", Tqvqrsetup): grades,
// cost centres, medical aids, banks, bank branches, pay points, allowance and deduction codes,
// the minimum wages (the grades list again) and the department accounts. Each list is a printed
// layout (Letter portrait: headings, one row per record, the count and the end line) and a
// spreadsheet layout (a title row, a caption row, one row per record ending with "End"), read
// straight from the company's rows of its table: no work rows, nothing written. The cost centre
// list leaves out the total line "zzzzzz", the pay-point list the company's "999".
#include "reports/engine/engineframe.h"

#include <QString>

namespace qv {

// List numbers (reportno) of the screen.
enum SetupList {
    kSetupGrades = 1,
    kSetupCosts = 2,
    kSetupMedaids = 3,
    kSetupBanks = 4,
    kSetupBranches = 5,
    kSetupPayPoints = 6,
    kSetupAllowances = 7,
    kSetupDeductions = 8,
    kSetupMinimum = 9,
    kSetupDeptAccounts = 10,
};

// The title words of a list's file, after the company code (" grade" ... ; "minwage" without a
// blank); empty for a number that is not a list.
QString setupListTitle(int list);

// The layouts of a list, filled from the company's rows: QuickRep1 printed, QuickRep2 spreadsheet.
// Lists 1 and 9 are the same grades list.
std::unique_ptr<LayoutForm> setupListForm(int list);

// A run of one list in ctx().printmode ("P", "F" or "E"): the layouts, the headings of the
// current period and the output (file names as the screen set them: vars().outfilepath). The
// grades list also for 9, under reportno 1 and the grades title. False when nothing went out.
bool runSetupList(int list);

// The department type text of an account record letter.
QString departmentTypeText(const QString& letter);

} // namespace qv
