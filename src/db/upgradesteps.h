#pragma once
// The upgrade chain as data: one flat table of actions, walked in order. A step is every action
// with the same version number; actions run in the order they stand.
namespace qv::upgrade {

enum class Act {
    Log,        // adds `text` to the upgrade log
    Store,      // stores version `arg` in DBVER (StoreVersion)
    Sql,        // runs statement `text` through RunStatement with version `arg` (0: the stored version)
    Call,       // calls the chain routine named `text` (AddPersonalColumns, CreateP6Table, ...)
    Reconnect,  // commits and reopens what the chain reads
    Next        // passes on to the step of version `arg` (only where a step does not go to version + 1)
};

struct Action {
    int version;        // the step this action belongs to
    Act act;
    const char* text;   // log line, statement or routine name
    int arg;            // version for Store / Sql / Next
};

// The tables of steps, in version order.
extern const Action kStepsTo330[];
extern const int kStepsTo330Count;
extern const Action kStepsFrom331[];
extern const int kStepsFrom331Count;

// 836 is the last step of the established chain; the steps after it are our own (837: room for
// hashed passwords; 838: the bank-transfer table keyed by currency; 844: no single-precision
// column left; 845: QVMASTER's index in ID-number order; 846: QVYTDDEDN's index by code; 847: the
// listing tables QVALLP and QVDEDP without a primary key; 848: the holder of the major-run mark).
constexpr int kCurrentVersion = 848;

} // namespace qv::upgrade
