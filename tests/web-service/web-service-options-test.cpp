/*
 * Checks that parsing the service's command line gives one of three results, held in a variant:
 * settings to run with, a message about a bad argument, or the help text.
 */
#include "web-service-options.h"
#include "web-service.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(WebServiceOptions, readsPortAndDataDirectoryAndRefusesTheRest)
{
    using Options = WebServiceOptions;
    const auto defaults = Options::parse({});
    // Fatal on purpose: `std::get` throws when the variant holds another alternative.
    ASSERT_TRUE(std::holds_alternative<Options::Run>(defaults));
    EXPECT_EQ(std::get<Options::Run>(defaults).port, WebService::defaultPort);
    EXPECT_TRUE(std::get<Options::Run>(defaults).dataDirectory.endsWith(u"/quorvane/web"_s));

    // Port 0 is a valid choice, not a missing one, and a relative directory comes back absolute,
    // resolved against the current directory.
    const auto chosen = Options::parse({u"--port=0"_s, u"--data-dir=relative/web"_s});
    ASSERT_TRUE(std::holds_alternative<Options::Run>(chosen));
    EXPECT_EQ(std::get<Options::Run>(chosen).port, 0);
    EXPECT_EQ(std::get<Options::Run>(chosen).dataDirectory, QDir(u"relative/web"_s).absolutePath());

    // 65536 is one past the largest 16-bit port. An option with nothing after the equals sign is
    // refused as well, rather than falling back to its default.
    for (const QStringList &arguments : {QStringList {u"--port=65536"_s}, QStringList {u"--port=eighty"_s},
             QStringList {u"--port="_s}, QStringList {u"--data-dir="_s}, QStringList {u"--verbose"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const auto parsed = Options::parse(arguments);
        ASSERT_TRUE(std::holds_alternative<Options::Invalid>(parsed));
        EXPECT_FALSE(std::get<Options::Invalid>(parsed).message.isEmpty());
    }

    // Help wins even after a valid option.
    const auto help = Options::parse({u"--port=1"_s, u"--help"_s});
    ASSERT_TRUE(std::holds_alternative<Options::Help>(help));
    for (const QString &word : {u"--port=N"_s, u"--data-dir=DIR"_s, QString::number(WebService::defaultPort)})
        EXPECT_TRUE(std::get<Options::Help>(help).text.contains(word)) << word.toStdString();
}

} // namespace
} // namespace quorvane
