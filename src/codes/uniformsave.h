#pragma once
// An employee's uniform sizes and quantities (QVUNIFORM, one row per employee of the company).
#include <QString>

#include <array>

namespace qv {

// The seven items in the order of the row: shoes, overalls, hat, shirt, gum boots, gloves, coat.
struct UniformValues {
    std::array<QString, 7> sizes;   // as shown, up to 6 characters
    std::array<int, 7> quantities{};
};

// The employee's row of this company; an employee without one has empty sizes and quantities 0.
UniformValues readUniform(const QString& number);
// Writes the employee's row (updated, or inserted with company and number), inside the caller's
// transaction.
void writeUniform(const QString& number, const UniformValues& values);
// Removes every uniform row of this company (another company's rows stay), inside the caller's
// transaction. Returns how many went.
int emptyUniforms();

} // namespace qv
