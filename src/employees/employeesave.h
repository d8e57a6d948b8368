#pragma once
// One employee's save as one run: every row the save writes and the pay-generated flag commit
// together or not at all.
#include <QString>
#include <functional>
#include <stdexcept>

namespace qv {

// Thrown by a writer when a shared routine refused a write and has already told the operator:
// the save is undone and nothing more is said.
struct EmployeeSaveStopped : std::runtime_error {
    EmployeeSaveStopped() : std::runtime_error("save stopped") {}
};

// Runs `write` in one qv::RunTransaction. On any failure nothing is kept and the pay flags held
// in memory (p7flag87, salgenread) go back to what they were. Returns "" when the save was
// committed, kEmployeeSaveStopped when the writer stopped it (already reported), else the
// failure's text for the caller's message.
inline const QString kEmployeeSaveStopped = QStringLiteral("-");
QString runEmployeeSave(const std::function<void()>& write);

} // namespace qv
