#include "foundation/logging.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

TEST(Logging, formatsEventAndQuotedFields)
{
    EXPECT_EQ(formatLogMessage("day_closed", {{"day", u"2025-03-30"_s}, {"score", 87}, {"ok", true}}),
              u"day_closed day=2025-03-30 score=87 ok=true"_s);
    EXPECT_EQ(formatLogMessage("monitor_skipped", {{"reason", "browser not included"}, {"empty", QString()}}),
              uR"(monitor_skipped reason="browser not included" empty="")"_s);
    EXPECT_EQ(formatLogMessage("odd", {{"value", uR"(a"b=c)"_s}}), uR"(odd value="a\"b=c")"_s);
}

TEST(Logging, urlsAreReducedToTheirOrigin)
{
    EXPECT_EQ(logOrigin(QUrl(u"https://user:secret@example.com:8443/path?token=abc#frag"_s)),
              u"https://example.com:8443"_s);
    EXPECT_EQ(logOrigin(QUrl(u"quorvane://interruption/action?partnerCode=123456"_s)), u"quorvane://interruption"_s);
    EXPECT_EQ(logOrigin(QUrl(u"mailto:someone@example.com"_s)), u"mailto:"_s);
}

} // namespace
