// The spacing box of the signature lists: it moves the signature line of the detailed and net
// lists only. The layouts are built from the options alone and read no rows.
#include "reports/period/signaturelists.h"

#include "common/companytest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class SignatureLists : public qvtest::CompanyTest {
protected:
    SignatureOptions options(int mode)
    {
        SignatureOptions o;
        o.mode = mode;
        o.ranges.fromppt = QStringLiteral("001");
        o.ranges.toppt = QStringLiteral("002");
        return o;
    }
};

// The spacing box moves the signature line of the detailed and net lists only.
TEST_F(SignatureLists, SpacingOfTheDetailedAndNetLists)
{
    struct Case {
        const char* space;
        double height, line;
    };
    // Pixels of 1/96 inch, in points.
    const Case cases[] = {{"Small", 36.75, 25.5}, {"Medium", 48, 36.75}, {"Large", 59.25, 48}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.space);
        SignatureOptions o = options(1);
        o.space = QString::fromLatin1(k.space);
        const Tqvqcsignnetp net(o);
        for (const rep::LayoutPtr& l : {net.QuickRep1, net.QuickRep2, net.QuickRep4}) {
            EXPECT_EQ(l->band(QStringLiteral("dtb")).height, k.height) << l->name.toStdString();
            EXPECT_EQ(l->element(QStringLiteral("qrdsign")).top, k.line) << l->name.toStdString();
        }
        EXPECT_EQ(net.QuickRep3->band(QStringLiteral("dtb")).height, 48);
        EXPECT_EQ(Tqvqdsign(o).QuickRep1->band(QStringLiteral("dtb")).height, 48);
        EXPECT_EQ(Tqvqcsignboth(o).QuickRep1->band(QStringLiteral("dtb")).height, 48);
    }
}

} // namespace
