// What the three programs do first: the version line, and diagnostics that stay silent unless
// asked for (the console line of every mapping lookup included).
#include "model/VXActionKeys.h"
#include "store/StoreFixture.h"
#include "store/VXMouseStoreMgr.h"
#include "util/VXLog.h"
#include "util/VXProgramStart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using testing::HasSubstr;

class ProgramStartTest : public StoreTest
{
protected:
    void TearDown() override
    {
        // The mask outlives the test. It is cleared first, so the base fixture's teardown runs
        // with logging off.
        VXLogSetMask(0);
        StoreTest::TearDown();
    }
    // Standard error while the program configures its diagnostics and looks a mapping up.
    std::string errorsOfALookup(const QStringList &arguments, bool *configured = nullptr)
    {
        // Starts before the configuration, so a complaint about the option and the line of the
        // lookup end up in the same text.
        testing::internal::CaptureStderr();
        const bool ok = VXProgramStart::configureDiagnostics(arguments, "vexlo-test");
        // Runs even when the option was refused, which shows that a bad value leaves lookups
        // silent.
        VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
        if (configured)
            *configured = ok;
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(ProgramStartTest, NothingIsPrintedByDefault)
{
    bool ok = false;
    EXPECT_EQ(errorsOfALookup({QStringLiteral("vexlo")}, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(VXLogMask(), 0u);
}

TEST_F(ProgramStartTest, TheStoreCategoryShowsTheLookupLine)
{
    const std::string errors = errorsOfALookup({QStringLiteral("vexlo"), QStringLiteral("--log"), QStringLiteral("Store")});
    EXPECT_THAT(errors, HasSubstr("kAppNameAllKey 0"));
    EXPECT_EQ(VXLogMask(), quint64(VXLogStore));
}

TEST_F(ProgramStartTest, AnUnreadableSpecIsSaidOnceAndTurnsNothingOn)
{
    // Starts as the opposite of what is expected, so the check below also proves that the helper
    // wrote its result.
    bool ok = true;
    const std::string errors = errorsOfALookup({QStringLiteral("vexlo"), QStringLiteral("--log=Nonsense")}, &ok);
    EXPECT_FALSE(ok);
    // Compares the whole text: a repeated message or a line from the lookup would fail here.
    EXPECT_EQ(errors, "vexlo-test: unknown log categories \"Nonsense\" (use a number, \"all\" or labels such as "
                      "MatchCode,Store)\n");
    EXPECT_EQ(VXLogMask(), 0u);
}

// The option counts at any position, also behind others. When it is absent, printVersion() returns
// false and must print nothing at all.
TEST(ProgramStart, VersionOnlyWhenAsked)
{
    struct Case {
        std::vector<const char *> arguments;
        bool answered;
    };
    const Case cases[] = {{{"vexlo"}, false},
                          {{"vexlo", "--log", "Store"}, false},
                          {{"vexlo", "--version"}, true},
                          {{"vexlo", "--log", "all", "--version"}, true}};
    for (const Case &c : cases) {
        // printVersion() takes its arguments as main() gets them, hence the cast; the texts are
        // literals and must not be written to.
        std::vector<char *> argv;
        for (const char *a : c.arguments)
            argv.push_back(const_cast<char *>(a));
        testing::internal::CaptureStdout();
        const bool answered = VXProgramStart::printVersion(int(argv.size()), argv.data(), "vexlo-test");
        const std::string out = testing::internal::GetCapturedStdout();
        // The argument count identifies the failing case, as the four cases have 1, 3, 2 and 4
        // arguments.
        EXPECT_EQ(answered, c.answered) << c.arguments.size();
        EXPECT_EQ(out, c.answered ? "vexlo-test " VX_APP_VERSION "\n" : "");
    }
}

} // namespace
