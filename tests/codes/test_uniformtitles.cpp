// The names of the seven uniform items: the defaults, and the company's own names from QVTITLE,
// on a database that holds a second company.
#include "codes/uniformtitles.h"

#include "common/context.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

// Checks how the list of uniform names is built: h187settitles puts back the defaults and then
// lays the company's own QVTITLE names over them. Index 0 of the list belongs to number 1.
// h190readtitle instead looks up one stored row and reports through foundflag.
class UniformTitles : public EmployeeTest {
protected:
    void title(const char* comp, const char* type, const char* code, const char* name)
    {
        insertRow(QStringLiteral("QVTITLE"), {{"T3COMP", QString::fromLatin1(comp)}, {"T3TYPE", QString::fromLatin1(type)},
                                              {"T3CODE", QString::fromLatin1(code)}, {"T3NAME", QString::fromLatin1(name)}});
    }
    static QStringList titles()
    {
        QStringList out;
        for (const QString& t : qv::uniformTitles()) out << t;
        return out;
    }
};

TEST_F(UniformTitles, TheCompanysOwnNamesReplaceTheDefaults)
{
    const QStringList defaults{QStringLiteral("Shoes"), QStringLiteral("Overalls"), QStringLiteral("Hat"), QStringLiteral("Shirt"),
                               QStringLiteral("Boots"), QStringLiteral("Gloves"), QStringLiteral("Coat")};
    // Must be gone after the call, which shows that the list is reset each time.
    qv::uniformTitles()[2] = QStringLiteral("left from before");
    qv::h187settitles();
    EXPECT_EQ(titles(), defaults);

    struct Row {
        const char* comp;
        const char* type;
        const char* code;
        const char* name;
    } rowsToAdd[] = {
        {"ABC", "3", "Uni", "Helmet"},
        {"ABC", "6", "Uni", ""},           // an empty name is the company's choice
        {"AAA", "1", "Uni", "Sandals"},    // another company's
        {"ABC", "2", "Oth", "Apron"},      // another kind of title
    };
    for (const Row& r : rowsToAdd) title(r.comp, r.type, r.code, r.name);
    qv::h187settitles();
    QStringList expected = defaults;
    // Type 3 goes to index 2 and type 6 to index 5; the AAA and "Oth" rows change nothing.
    expected[2] = QStringLiteral("Helmet");
    expected[5] = QString();
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(qv::uniformTitle(3), QStringLiteral("Helmet"));
    // Past the seventh item the answer is an empty string.
    EXPECT_EQ(qv::uniformTitle(8), QString());

    EXPECT_EQ(qv::h190readtitle(3), QStringLiteral("Helmet"));
    EXPECT_EQ(qv::ctx().foundflag, QStringLiteral("Y"));
    // No default is given here: ABC has no row for 1, so the name is empty although the list says
    // "Shoes".
    EXPECT_EQ(qv::h190readtitle(1), QString());
    EXPECT_EQ(qv::ctx().foundflag, QStringLiteral("N"));
}

} // namespace
