/*
 * Wraps a save in one run and turns whatever exception it throws into a text result, restoring the
 * remembered flags.
 */
#include "employees/employeesave.h"

#include "common/context.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/dberror.h"

namespace qv {

QString runEmployeeSave(const std::function<void()>& write)
{
    Context& c = ctx();
    const QString flag87 = c.p7flag87, salgenread = c.salgenread;
    QString failure;
    try {
        // Declared inside the try, so an exception destroys the uncommitted run before a handler
        // starts.
        RunTransaction run;
        write();
        run.commit();
    } catch (const EmployeeSaveStopped&) {
        failure = kEmployeeSaveStopped;
    } catch (const DbError& err) {
        failure = err.message();
    } catch (const ConversionError& err) {
        failure = err.message();
    } catch (const std::exception& err) {
        failure = QString::fromUtf8(err.what());
    }
    if (!failure.isEmpty()) {
        c.p7flag87 = flag87;
        c.salgenread = salgenread;
    }
    return failure;
}

} // namespace qv
