/*
 * Turns a DevTools target listing into windows and tabs, and answers Apple events from that
 * picture without talking to the browser. The listing is first grouped by window; an event's
 * object specifier is then resolved, container before content, to indexes into the snapshot, and
 * what lies there becomes the reply. A change of URL is not carried out here but handed back as a
 * navigation for the caller. Since targets are indexes, the snapshot must stay alive and unchanged
 * while an event is answered. Failed lookups travel as an internal exception that becomes an error
 * number in the reply.
 */
#include "devtools-browser-snapshot.h"

#include "foundation/json-coding.h"

#include <algorithm>
#include <variant>

using namespace Qt::StringLiterals;

namespace quorvane {

using namespace appleEventCodes;

namespace {

constexpr qint32 errorEventNotHandled = -1708;
constexpr qint32 errorParameterMissing = -1715;
constexpr qint32 errorNoSuchObject = -1728;

// Codes are compared as whole four-character values, so the spaces that pad "URL " and "ID  " are
// part of them.
constexpr FourCharCode windowClass = fourCharCode("cwin");
constexpr FourCharCode tabClass = fourCharCode("CrTb");
constexpr FourCharCode activeTabProperty = fourCharCode("acTa");
constexpr FourCharCode urlProperty = fourCharCode("URL ");
constexpr FourCharCode titleProperty = fourCharCode("pnam");
constexpr FourCharCode identifierProperty = fourCharCode("ID  ");

// Thrown without detail because it ends in the same reply wherever it comes from, -1728. Code that
// uses Resolver outside the try block of answerDevToolsEvent has to catch it itself.
struct NoSuchObject { };

// The object targets hold zero-based positions in one snapshot, so a target means nothing for
// another snapshot, even of the same browser.
struct ApplicationTarget { };
struct WindowTarget {
    qsizetype window;
};
struct TabTarget {
    qsizetype window;
    qsizetype tab;
};
// A property asked of this target yields a list instead of one value. It is no WindowTarget, so no
// tab can be looked up inside it.
struct AllTabsTarget {
    qsizetype window;
};
using ObjectTarget = std::variant<ApplicationTarget, WindowTarget, TabTarget, AllTabsTarget>;
// Whether the owner really has the property is not checked when this is built; value() and
// urlOwner() decide that. The owner is an object target, so a property of a property cannot be
// expressed.
struct PropertyTarget {
    ObjectTarget owner;
    FourCharCode property;
};
using Target = std::variant<ObjectTarget, PropertyTarget>;

// Returns the zero-based index of the element that the key names by position or by identifier. A
// key of another form, or a position that is not a 32-bit integer, ends in NoSuchObject.
template <class Element, class Identifier>
qsizetype element(
    const QList<Element> &elements, FourCharCode keyForm, const AppleEventDescriptor &keyData, Identifier identifier)
{
    if (keyForm == formAbsolutePosition && keyData.descriptorType() == typeSInt32) {
        const auto position = keyData.int32Value();
        // Positions count from 1: among three tabs, 1 gives index 0 and 3 gives index 2, while 0,
        // 4 and -1 are refused.
        if (!position || *position < 1 || *position > elements.size())
            throw NoSuchObject {};
        return *position - 1;
    }
    if (keyForm == formUniqueID) {
        const auto text = keyData.textValue();
        // Key data without text skips the loop and falls through to the throw below.
        for (qsizetype index = 0; text && index < elements.size(); ++index) {
            if (identifier(elements.at(index)) == *text)
                return index;
        }
    }
    throw NoSuchObject {};
}

// Keeps a reference to the snapshot, not a copy, so the snapshot has to outlive the resolver.
class Resolver {
public:
    explicit Resolver(const DevToolsBrowserSnapshot &snapshot)
        : m_snapshot(snapshot)
    {
    }

    // Works by recursion down to the null descriptor, which stands for the application. The URL of
    // tab 2 of window 1 becomes the application, then window index 0, then tab index 1, and last a
    // property target owned by that tab.
    [[nodiscard]] Target resolve(const AppleEventDescriptor &descriptor) const
    {
        if (descriptor.descriptorType() == typeNull)
            return ObjectTarget {ApplicationTarget {}};
        if (descriptor.descriptorType() != typeObjectSpecifier)
            throw NoSuchObject {};
        const auto want = descriptor.descriptorForKeyword(keyDesiredClass);
        const auto from = descriptor.descriptorForKeyword(keyContainer);
        const auto form = descriptor.descriptorForKeyword(keyKeyForm);
        const auto keyData = descriptor.descriptorForKeyword(keyKeyData);
        if (!want || !from || !form || !keyData)
            throw NoSuchObject {};
        const auto wantedClass = want->typeCodeValue();
        const auto keyForm = form->typeCodeValue();
        if (!wantedClass || !keyForm)
            throw NoSuchObject {};
        // The container comes first because the element's index counts within it. If any container
        // fails to resolve, the whole specifier fails.
        const Target resolvedContainer = resolve(*from);
        const auto *container = std::get_if<ObjectTarget>(&resolvedContainer);
        if (!container)
            throw NoSuchObject {};

        if (*keyForm == formPropertyID) {
            const auto property = keyData->typeCodeValue();
            if (!property)
                throw NoSuchObject {};
            // The active tab is an object and not a value, so it resolves to a tab whose own
            // properties can be asked for. Index 0 is right because a window's tabs start with its
            // front tab.
            if (const auto *window = std::get_if<WindowTarget>(container); window && *property == activeTabProperty) {
                if (m_snapshot.windows.at(window->window).tabs.isEmpty())
                    throw NoSuchObject {};
                return ObjectTarget {TabTarget {window->window, 0}};
            }
            return PropertyTarget {*container, *property};
        }
        if (*wantedClass == windowClass && std::holds_alternative<ApplicationTarget>(*container))
            return ObjectTarget {
                WindowTarget {element(m_snapshot.windows, *keyForm, *keyData, [](const auto &w) { return w.id; })}};
        if (*wantedClass == tabClass) {
            const auto *window = std::get_if<WindowTarget>(container);
            if (!window)
                throw NoSuchObject {};
            // This has to come before the lookup by position, which refuses ordinals. Of the
            // ordinals, "all" alone is understood.
            if (*keyForm == formAbsolutePosition && keyData->descriptorType() == typeAbsoluteOrdinal) {
                if (keyData->typeCodeValue() != ordinalAll)
                    throw NoSuchObject {};
                return ObjectTarget {AllTabsTarget {window->window}};
            }
            return ObjectTarget {TabTarget {window->window,
                element(m_snapshot.windows.at(window->window).tabs, *keyForm, *keyData,
                    [](const auto &tab) { return tab.targetID; })}};
        }
        throw NoSuchObject {};
    }

    // Reads a property only: a target that is a bare window or tab has no value here and counts as
    // no such object.
    [[nodiscard]] AppleEventDescriptor value(const Target &target) const
    {
        const auto *property = std::get_if<PropertyTarget>(&target);
        if (!property)
            throw NoSuchObject {};
        if (std::holds_alternative<ApplicationTarget>(property->owner) && property->property == frontmostProperty)
            return AppleEventDescriptor::fromData(typeBoolean, QByteArray(1, m_snapshot.hasFocus ? '\1' : '\0'));
        if (const auto *window = std::get_if<WindowTarget>(&property->owner)) {
            if (property->property == identifierProperty)
                return AppleEventDescriptor::text(m_snapshot.windows.at(window->window).id);
            throw NoSuchObject {};
        }
        if (const auto *tab = std::get_if<TabTarget>(&property->owner))
            return tabValue(m_snapshot.windows.at(tab->window).tabs.at(tab->tab), property->property);
        // The items keep the snapshot's tab order, so lists of URLs, titles and identifiers read
        // from one snapshot match by position. A property that tabs lack fails the whole list as
        // soon as there is a tab.
        if (const auto *allTabs = std::get_if<AllTabsTarget>(&property->owner)) {
            std::vector<AppleEventDescriptor> items;
            const auto &tabs = m_snapshot.windows.at(allTabs->window).tabs;
            items.reserve(static_cast<std::size_t>(tabs.size()));
            for (const auto &tab : tabs)
                items.push_back(tabValue(tab, property->property));
            return AppleEventDescriptor::list(std::move(items));
        }
        throw NoSuchObject {};
    }

    // Accepts the URL of a single tab and refuses that of all tabs, so one event leads to at most
    // one navigation. The reference points into the snapshot.
    [[nodiscard]] const DevToolsBrowserSnapshot::Tab &urlOwner(const Target &target) const
    {
        const auto *property = std::get_if<PropertyTarget>(&target);
        const auto *tab
            = property && property->property == urlProperty ? std::get_if<TabTarget>(&property->owner) : nullptr;
        if (!tab)
            throw NoSuchObject {};
        return m_snapshot.windows.at(tab->window).tabs.at(tab->tab);
    }

private:
    [[nodiscard]] static AppleEventDescriptor tabValue(const DevToolsBrowserSnapshot::Tab &tab, FourCharCode code)
    {
        if (code == urlProperty)
            return AppleEventDescriptor::text(tab.url);
        if (code == titleProperty)
            return AppleEventDescriptor::text(tab.title);
        if (code == identifierProperty)
            return AppleEventDescriptor::text(tab.targetID);
        throw NoSuchObject {};
    }

    const DevToolsBrowserSnapshot &m_snapshot;
};

AppleEventDescriptor errorReply(qint32 number)
{
    auto reply = AppleEventDescriptor::record();
    reply.setDescriptorForKeyword(keyErrorNumber, AppleEventDescriptor::int32(number));
    return reply;
}

// A missing field and one that is not text both give an empty string, which callers treat as
// absent.
QString stringField(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? toQString(found->get<std::string>()) : QString();
}

} // namespace

// Tabs without a URL are included, so this can give more ids than fromTargets() gives tabs.
QStringList DevToolsBrowserSnapshot::pageTargetIDs(const Json &targetListing)
{
    QStringList ids;
    if (!targetListing.is_array())
        return ids;
    for (const Json &target : targetListing) {
        if (!target.is_object() || stringField(target, "type") != u"page"_s)
            continue;
        const QString id = stringField(target, "id");
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

// Windows take the order in which their first usable tab appears. Targets A in w1, B in w2 and C
// in w1 give w1 with A and C, then w2 with B.
DevToolsBrowserSnapshot DevToolsBrowserSnapshot::fromTargets(const Json &targetListing,
    const QHash<QString, QString> &windowOfTarget, const QHash<QString, QString> &navigatedURLs)
{
    DevToolsBrowserSnapshot snapshot;
    if (!targetListing.is_array())
        return snapshot;
    // Maps a window id to its position in the snapshot's list; positions stay valid because
    // windows are only appended.
    QHash<QString, qsizetype> windowIndex;
    for (const Json &target : targetListing) {
        if (!target.is_object() || stringField(target, "type") != u"page"_s)
            continue;
        const QString id = stringField(target, "id");
        const auto window = windowOfTarget.constFind(id);
        if (id.isEmpty() || window == windowOfTarget.cend())
            continue;
        QString url = stringField(target, "url");
        if (url.isEmpty())
            url = navigatedURLs.value(id);
        // Skipping before the window is added keeps out windows without tabs.
        if (url.isEmpty())
            continue;
        auto index = windowIndex.constFind(*window);
        if (index == windowIndex.cend()) {
            // The size before the append is the index the new window is about to get.
            index = windowIndex.insert(*window, snapshot.windows.size());
            snapshot.windows.append(Window {.id = *window, .tabs = {}});
        }
        snapshot.windows[*index].tabs.append(
            Tab {.targetID = id, .url = std::move(url), .title = stringField(target, "title")});
    }
    return snapshot;
}

DevToolsBrowserSnapshot DevToolsBrowserSnapshot::withFocusedWindow(const std::optional<QString> &windowID) const
{
    DevToolsBrowserSnapshot result = *this;
    // Cleared first, so that the early returns below do not pass on the focus of an earlier
    // snapshot.
    result.hasFocus = false;
    if (!windowID)
        return result;
    const auto found = std::find_if(
        result.windows.cbegin(), result.windows.cend(), [&](const Window &window) { return window.id == *windowID; });
    if (found == result.windows.cend())
        return result;
    // The other windows keep their order: w1, w2, w3 with the focus in w3 become w3, w1, w2.
    result.windows.move(found - result.windows.cbegin(), 0);
    result.hasFocus = true;
    return result;
}

// The container has to be the null descriptor, so the same property asked of a window does not
// match.
bool isFrontmostQuery(const AppleEvent &event)
{
    if (event.eventClass != coreEventClass || event.eventID != getData)
        return false;
    const auto directObject = event.parameter(keyDirectObject);
    if (!directObject || directObject->descriptorType() != typeObjectSpecifier)
        return false;
    const auto from = directObject->descriptorForKeyword(keyContainer);
    const auto form = directObject->descriptorForKeyword(keyKeyForm);
    const auto keyData = directObject->descriptorForKeyword(keyKeyData);
    return from && from->descriptorType() == typeNull && form && form->typeCodeValue() == formPropertyID && keyData
        && keyData->typeCodeValue() == frontmostProperty;
}

DevToolsEventAnswer answerDevToolsEvent(const AppleEvent &event, const DevToolsBrowserSnapshot &snapshot)
{
    if (event.eventClass != coreEventClass)
        return {errorReply(errorEventNotHandled), std::nullopt};
    const Resolver resolver(snapshot);
    DevToolsEventAnswer answer;
    try {
        const auto directObject = event.parameter(keyDirectObject);
        // Checked before the event id, so an unknown core event without a direct object gets -1715
        // and not -1708.
        if (!directObject)
            return {errorReply(errorParameterMissing), std::nullopt};
        if (event.eventID == countElements) {
            const auto elementClass = event.parameter(keyObjectClass);
            if (directObject->descriptorType() != typeNull || !elementClass
                || elementClass->typeCodeValue() != windowClass)
                throw NoSuchObject {};
            answer.reply.setDescriptorForKeyword(
                keyDirectObject, AppleEventDescriptor::int32(static_cast<qint32>(snapshot.windows.size())));
        } else if (event.eventID == getData) {
            answer.reply.setDescriptorForKeyword(keyDirectObject, resolver.value(resolver.resolve(*directObject)));
        } else if (event.eventID == setData) {
            // The new address is checked before the tab is looked up: without one the reply is
            // -1715 even if the tab does not exist either.
            const auto data = event.parameter(keyData);
            const auto url = data ? data->textValue() : std::nullopt;
            if (!url)
                return {errorReply(errorParameterMissing), std::nullopt};
            const DevToolsBrowserSnapshot::Tab &tab = resolver.urlOwner(resolver.resolve(*directObject));
            // Copies the strings, so the navigation stays usable after the snapshot is gone. The
            // reply stays an empty record.
            answer.navigation = DevToolsNavigation {.targetID = tab.targetID, .url = *url};
        } else {
            return {errorReply(errorEventNotHandled), std::nullopt};
        }
    } catch (const NoSuchObject &) {
        return {errorReply(errorNoSuchObject), std::nullopt};
    }
    return answer;
}

} // namespace quorvane
