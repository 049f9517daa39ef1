#pragma once

#include "control-model/prompts/quorvane-explainer-paragraph.h"
#include "control-model/quorvane-platform-availability.h"

#include "foundation/raw-value-enum.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

namespace QuorvaneExplainerTopics {
Q_NAMESPACE
QML_NAMED_ELEMENT(QuorvaneExplainerTopic)
/// A concept that the app explains in a few short paragraphs, worded the same on every surface that explains it.
enum class Topic { SocialLink, Streak, Xp, Control, Access, Friction, Override, Hardcore };
Q_ENUM_NS(Topic)
} // namespace QuorvaneExplainerTopics

using QuorvaneExplainerTopic = QuorvaneExplainerTopics::Topic;

template <> struct RawValueTable<QuorvaneExplainerTopic> {
    static constexpr std::array entries {
        std::pair {QuorvaneExplainerTopic::SocialLink, std::u16string_view(u"socialLink")},
        std::pair {QuorvaneExplainerTopic::Streak, std::u16string_view(u"streak")},
        std::pair {QuorvaneExplainerTopic::Xp, std::u16string_view(u"xp")},
        std::pair {QuorvaneExplainerTopic::Control, std::u16string_view(u"control")},
        std::pair {QuorvaneExplainerTopic::Access, std::u16string_view(u"access")},
        std::pair {QuorvaneExplainerTopic::Friction, std::u16string_view(u"friction")},
        std::pair {QuorvaneExplainerTopic::Override, std::u16string_view(u"override")},
        std::pair {QuorvaneExplainerTopic::Hardcore, std::u16string_view(u"hardcore")},
    };
};

/// The explainers' copy. Only the `Access` topic's wording depends on the platform: the Mac limits websites, the
/// phone apps and websites.
namespace QuorvaneExplainerCopy {

[[nodiscard]] QString title(QuorvaneExplainerTopic topic);
/// The default wording, in display order.
[[nodiscard]] const QList<QuorvaneExplainerParagraph> &paragraphs(QuorvaneExplainerTopic topic);
/// The wording for `platform`; the same as the default except for `Access` on the Mac.
[[nodiscard]] QList<QuorvaneExplainerParagraph> paragraphs(QuorvaneExplainerTopic topic, QuorvanePlatform platform);
/// The three `Access` paragraphs around `targets` ("websites", "apps and websites").
[[nodiscard]] QList<QuorvaneExplainerParagraph> accessParagraphs(const QString &targets);

} // namespace QuorvaneExplainerCopy

} // namespace quorvane
