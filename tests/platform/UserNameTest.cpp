/*
 * Tests GetUserFromWindows: USERNAME is used when set, and the user database otherwise.
 */
#include "platform/UserName.h"

#include <gtest/gtest.h>

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char *name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    // This flag is kept apart from m_value because qgetenv gives an empty array both for an unset
    // variable and for an empty one.
    bool m_had;
    QByteArray m_value;
};

TEST(UserName, EnvironmentFirstThenUserDatabase)
{
    EnvGuard username("USERNAME");
    EnvGuard user("USER");
    qputenv("USERNAME", "jdoe");
    EXPECT_EQ(GetUserFromWindows(), QStringLiteral("jdoe"));
    qunsetenv("USERNAME");
    qunsetenv("USER");
    // With both variables unset, the name must come from the user database.
    const QString fromDatabase = GetUserFromWindows();
    EXPECT_FALSE(fromDatabase.isEmpty());
    EXPECT_FALSE(fromDatabase.contains(QChar(0)));
}

} // namespace
