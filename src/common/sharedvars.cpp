#include "common/sharedvars.h"

#include <memory>

namespace qv {

namespace {
std::unique_ptr<SharedVars>& current()
{
    static std::unique_ptr<SharedVars> v = std::make_unique<SharedVars>();
    return v;
}
} // namespace

SharedVars& vars() { return *current(); }

void resetSharedVars() { current() = std::make_unique<SharedVars>(); }

} // namespace qv
