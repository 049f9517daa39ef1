/*
 * Checks how a list of browser targets becomes a snapshot of windows and tabs, and how Apple
 * events are answered from it without a browser running. JSON target lists and a map from target
 * ID to window ID go into fromTargets, and the result is passed to answerDevToolsEvent with an
 * event built by hand. The small builders nest into one another: a property wraps a tab or window,
 * whose outermost container is a null descriptor for the application itself. The tests then read
 * the reply's direct object, its error number or the navigation it asks for.
 */
#include "devtools/devtools-browser-snapshot.h"

#include "foundation/json-coding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using namespace appleEventCodes;

constexpr FourCharCode windowClass = fourCharCode("cwin");
constexpr FourCharCode tabClass = fourCharCode("CrTb");

// Builds one link of an object specifier chain: what is wanted, the container to look in, how it
// is identified and the identifying value. The container is itself a specifier or null, so nested
// calls read from the innermost property out to the application.
AppleEventDescriptor specifier(
    FourCharCode wanted, AppleEventDescriptor container, FourCharCode form, AppleEventDescriptor keyData)
{
    auto record = AppleEventDescriptor::record();
    record.setDescriptorForKeyword(keyDesiredClass, AppleEventDescriptor::type(wanted));
    record.setDescriptorForKeyword(keyContainer, std::move(container));
    record.setDescriptorForKeyword(keyKeyForm, AppleEventDescriptor::enumerated(form));
    record.setDescriptorForKeyword(keyKeyData, std::move(keyData));
    // An object specifier has the fields of a record under another descriptor type, so the four
    // fields are set first and the finished record is coerced.
    return *record.coerced(typeObjectSpecifier);
}

// Positions count from 1 at the front. With the two windows of snapshot(), 1 and 2 exist, while 0
// and 3 are refused.
AppleEventDescriptor window(qint32 position)
{
    return specifier(
        windowClass, AppleEventDescriptor::null(), formAbsolutePosition, AppleEventDescriptor::int32(position));
}

// Names a window by its ID, which still means the same window after the order changes, unlike a
// position.
AppleEventDescriptor windowWithID(const QString &id)
{
    return specifier(windowClass, AppleEventDescriptor::null(), formUniqueID, AppleEventDescriptor::text(id));
}

// The container takes part in the lookup: tab B1 is found in window 20 but refused in the first
// window, which is 10.
AppleEventDescriptor tabWithID(AppleEventDescriptor container, const QString &id)
{
    return specifier(tabClass, std::move(container), formUniqueID, AppleEventDescriptor::text(id));
}

// Uses the same form as a numbered position, but the key data is the ordinal for "all" instead of
// an integer. The enumerator's bytes are rewrapped because the ordinal needs its own descriptor
// type. A property asked of this specifier comes back as a list.
AppleEventDescriptor allTabs(AppleEventDescriptor container)
{
    return specifier(tabClass, std::move(container), formAbsolutePosition,
        AppleEventDescriptor::fromData(typeAbsoluteOrdinal, AppleEventDescriptor::enumerated(ordinalAll).data()));
}

// The parameter type accepts only arrays of five characters, a four-character code and its
// terminator, so trailing spaces must be written out, as in "ID  ".
AppleEventDescriptor property(const char (&code)[5], AppleEventDescriptor container)
{
    FourCharCode value = 0;
    // Packs the characters with the first one in the highest byte: "URL " becomes 0x55524C20. The
    // cast to unsigned char keeps a character above 0x7F from being added as a negative number.
    for (int index = 0; index < 4; ++index)
        value = value * 256 + static_cast<unsigned char>(code[index]);
    return specifier(typeProperty, std::move(container), formPropertyID, AppleEventDescriptor::type(value));
}

AppleEvent getEvent(AppleEventDescriptor object)
{
    AppleEvent event {.eventID = getData, .targetProcess = 7};
    event.setParameter(keyDirectObject, std::move(object));
    return event;
}

/// A listing as the endpoint writes it, most recently active first, with a tab of a second window in between and
/// targets that are no tabs.
const Json listing = parseJson(R"([
    {"id": "A2", "type": "page", "url": "https://video.example/clip", "title": "Clip"},
    {"id": "W1", "type": "service_worker", "url": "https://video.example/sw.js", "title": ""},
    {"id": "B1", "type": "page", "url": "https://docs.example/", "title": "Docs"},
    {"id": "A1", "type": "page", "url": "about:blank", "title": ""},
    {"id": "U1", "type": "browser_ui", "url": "chrome://omnibox-popup.top-chrome/", "title": "Omnibox Popup"},
    {"id": "GONE", "type": "page", "url": "https://gone.example/", "title": "Closed meanwhile"}
])");

// The map leaves out GONE, a page with no known window, and includes W1, a service worker with
// one. So a tab must both be a page and have a window to appear in the result.
DevToolsBrowserSnapshot snapshot()
{
    return DevToolsBrowserSnapshot::fromTargets(
        listing, {{u"A2"_s, u"10"_s}, {u"A1"_s, u"10"_s}, {u"B1"_s, u"20"_s}, {u"W1"_s, u"10"_s}});
}

// Gives 0 when the reply carries no error number, so 0 stands for success in the comparisons
// below.
qint32 errorNumber(const AppleEventDescriptor &reply)
{
    const auto number = reply.descriptorForKeyword(keyErrorNumber);
    return number ? number->int32Value().value_or(0) : 0;
}

// An item that is not text becomes a visible marker instead of being dropped, so the list keeps
// its length and the item cannot pass for an empty title.
QStringList texts(const AppleEventDescriptor &list)
{
    QStringList values;
    for (const AppleEventDescriptor &item : list.listItems())
        values.append(item.textValue().value_or(u"<not text>"_s));
    return values;
}

// Windows are ordered by their first tab in the listing: A2 opens window 10, B1 opens window 20,
// and A1 then joins window 10 as its second tab. GONE is still among the page target IDs, because
// that step looks only at the listing and not at windows.
TEST(DevToolsBrowserSnapshot, groupsPageTargetsIntoWindowsByRecency)
{
    EXPECT_EQ(DevToolsBrowserSnapshot::pageTargetIDs(listing), (QStringList {u"A2"_s, u"B1"_s, u"A1"_s, u"GONE"_s}));
    const DevToolsBrowserSnapshot state = snapshot();
    ASSERT_EQ(state.windows.size(), 2);
    EXPECT_EQ(state.windows.at(0).id, u"10"_s);
    EXPECT_EQ(state.windows.at(1).id, u"20"_s);
    ASSERT_EQ(state.windows.at(0).tabs.size(), 2);
    EXPECT_EQ(state.windows.at(0).tabs.at(0),
        (DevToolsBrowserSnapshot::Tab {u"A2"_s, u"https://video.example/clip"_s, u"Clip"_s}));
    EXPECT_EQ(state.windows.at(0).tabs.at(1).targetID, u"A1"_s);
    // A listing that is a JSON object instead of an array gives no windows.
    EXPECT_TRUE(DevToolsBrowserSnapshot::fromTargets(Json::object(), {}).windows.isEmpty());
}

TEST(DevToolsBrowserSnapshot, aLoadingTabShowsWhereWeSentItOrIsLeftOut)
{
    // While a tab loads, the listing gives it no address.
    const Json loading = parseJson(R"([
        {"id": "A1", "type": "page", "url": "", "title": "Clip"},
        {"id": "A2", "type": "page", "url": "", "title": ""},
        {"id": "A3", "type": "page", "url": "https://docs.example/", "title": "Docs"}
    ])");
    // All three tabs have a window, so only the missing address can decide what happens to A1 and
    // A2. The third argument of fromTargets gives an address for A1 alone, so A1 stays and A2 is
    // dropped.
    const QHash<QString, QString> windows {{u"A1"_s, u"10"_s}, {u"A2"_s, u"10"_s}, {u"A3"_s, u"10"_s}};
    const DevToolsBrowserSnapshot state
        = DevToolsBrowserSnapshot::fromTargets(loading, windows, {{u"A1"_s, u"https://quorvane.example/shield/v1"_s}});
    ASSERT_EQ(state.windows.size(), 1);
    ASSERT_EQ(state.windows.at(0).tabs.size(), 2);
    EXPECT_EQ(state.windows.at(0).tabs.at(0).url, u"https://quorvane.example/shield/v1"_s);
    EXPECT_EQ(state.windows.at(0).tabs.at(1).targetID, u"A3"_s);
}

TEST(DevToolsBrowserSnapshot, answersTheEventsOfTheClient)
{
    const DevToolsBrowserSnapshot state = snapshot();

    AppleEvent count {.eventID = countElements, .targetProcess = 7};
    count.setParameter(keyDirectObject, AppleEventDescriptor::null());
    count.setParameter(keyObjectClass, AppleEventDescriptor::type(windowClass));
    EXPECT_EQ(
        answerDevToolsEvent(count, state).reply.descriptorForKeyword(keyDirectObject), AppleEventDescriptor::int32(2));

    // A reply without a direct object becomes a null descriptor, so a refused event fails the
    // comparison instead of dereferencing an empty optional.
    const auto result = [&](AppleEventDescriptor object) {
        return answerDevToolsEvent(getEvent(std::move(object)), state)
            .reply.descriptorForKeyword(keyDirectObject)
            .value_or(AppleEventDescriptor::null());
    };
    EXPECT_EQ(result(property("ID  ", window(2))).textValue(), u"20"_s);
    // Two properties are chained here: the active tab of the first window, then its URL. The
    // active tab is A2, the window's most recent one.
    EXPECT_EQ(result(property("URL ", property("acTa", window(1)))).textValue(), u"https://video.example/clip"_s);
    EXPECT_EQ(texts(result(property("URL ", allTabs(windowWithID(u"10"_s))))),
        (QStringList {u"https://video.example/clip"_s, u"about:blank"_s}));
    // The empty title of A1 stays in the list as an empty text, so titles, URLs and IDs match up
    // by index.
    EXPECT_EQ(texts(result(property("pnam", allTabs(window(1))))), (QStringList {u"Clip"_s, u""_s}));
    EXPECT_EQ(texts(result(property("ID  ", allTabs(window(1))))), (QStringList {u"A2"_s, u"A1"_s}));
    EXPECT_EQ(
        result(property("URL ", tabWithID(windowWithID(u"20"_s), u"B1"_s))).textValue(), u"https://docs.example/"_s);
}

// Where the display server cannot say which window is in front, the browser says which has the keyboard: that
// window comes first, as the frontmost window does, and the application's "frontmost" property tells whether any has.
TEST(DevToolsBrowserSnapshot, theWindowWithTheKeyboardComesFirst)
{
    // Only this property asked of the application itself counts as the query. The same property of
    // a window, or another property of the application, does not.
    const AppleEvent frontmost = getEvent(property("pisf", AppleEventDescriptor::null()));
    EXPECT_TRUE(isFrontmostQuery(frontmost));
    EXPECT_FALSE(isFrontmostQuery(getEvent(property("pisf", window(1)))));
    EXPECT_FALSE(isFrontmostQuery(getEvent(property("ID  ", AppleEventDescriptor::null()))));

    const struct {
        const char *name;
        std::optional<QString> focused;
        QStringList order;
        bool hasFocus;
    } cases[] = {
        {"none", std::nullopt, {u"10"_s, u"20"_s}, false},
        {"back window", u"20"_s, {u"20"_s, u"10"_s}, true},
        {"front window", u"10"_s, {u"10"_s, u"20"_s}, true},
        {"window gone", u"30"_s, {u"10"_s, u"20"_s}, false},
    };
    // A focused window that is already in front changes only the answer about focus, and an ID
    // that is not in the snapshot, such as 30, changes nothing. Position 1 follows the new order,
    // so with 20 focused the front URL is that of B1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DevToolsBrowserSnapshot state = snapshot().withFocusedWindow(c.focused);
        QStringList order;
        for (const auto &w : state.windows)
            order.append(w.id);
        EXPECT_EQ(order, c.order);
        const AppleEventDescriptor answer = answerDevToolsEvent(frontmost, state)
                                                .reply.descriptorForKeyword(keyDirectObject)
                                                .value_or(AppleEventDescriptor::null());
        EXPECT_EQ(answer, AppleEventDescriptor::fromData(typeBoolean, QByteArray(1, c.hasFocus ? '\1' : '\0')));
        const auto front = answerDevToolsEvent(getEvent(property("URL ", property("acTa", window(1)))), state)
                               .reply.descriptorForKeyword(keyDirectObject);
        ASSERT_TRUE(front);
        EXPECT_EQ(front->textValue(),
            c.order.first() == u"20"_s ? u"https://docs.example/"_s : u"https://video.example/clip"_s);
    }
}

// Answering does not navigate by itself: the answer carries the target ID and address for the
// caller to act on, next to a reply without an error.
TEST(DevToolsBrowserSnapshot, setsATabsURLByNavigatingItsTarget)
{
    AppleEvent set {.eventID = setData, .targetProcess = 7};
    set.setParameter(keyDirectObject, property("URL ", tabWithID(windowWithID(u"10"_s), u"A1"_s)));
    set.setParameter(keyData, AppleEventDescriptor::text(u"https://quorvane.example/shield/v1"_s));
    const DevToolsEventAnswer answer = answerDevToolsEvent(set, snapshot());
    ASSERT_TRUE(answer.navigation);
    EXPECT_EQ(answer.navigation->targetID, u"A1"_s);
    EXPECT_EQ(answer.navigation->url, u"https://quorvane.example/shield/v1"_s);
    EXPECT_EQ(errorNumber(answer.reply), 0);
}

// The numbers are the standard Apple event errors: -1728 for no such object, -1715 for a missing
// parameter and -1708 for an event that is not handled. Each refusal must also leave the
// navigation empty, so that a refused event moves no tab.
TEST(DevToolsBrowserSnapshot, refusesWhatDoesNotExistAsAScriptableBrowserDoes)
{
    const DevToolsBrowserSnapshot state = snapshot();
    AppleEvent setTitle {.eventID = setData, .targetProcess = 7};
    setTitle.setParameter(keyDirectObject, property("pnam", tabWithID(window(1), u"A1"_s)));
    setTitle.setParameter(keyData, AppleEventDescriptor::text(u"x"_s));
    // Names a tab and property that can be set, so the missing data is the only reason left for
    // the refusal.
    AppleEvent setWithoutData {.eventID = setData, .targetProcess = 7};
    setWithoutData.setParameter(keyDirectObject, property("URL ", tabWithID(window(1), u"A1"_s)));
    // This event and the next ask for something that exists, so only the changed class or event ID
    // can cause the error.
    AppleEvent otherClass = getEvent(property("ID  ", window(1)));
    otherClass.eventClass = fourCharCode("misc");
    AppleEvent otherEvent = getEvent(property("ID  ", window(1)));
    otherEvent.eventID = fourCharCode("clos");

    const struct {
        const char *name;
        AppleEvent event;
        qint32 number;
    } cases[] = {
        {"window past the last", getEvent(property("ID  ", window(3))), -1728},
        {"window 0", getEvent(property("ID  ", window(0))), -1728},
        {"unknown window id", getEvent(property("ID  ", windowWithID(u"99"_s))), -1728},
        {"tab that closed", getEvent(property("URL ", tabWithID(window(1), u"GONE"_s))), -1728},
        {"tab of the other window", getEvent(property("URL ", tabWithID(window(1), u"B1"_s))), -1728},
        {"unknown property", getEvent(property("zzzz", tabWithID(window(1), u"A1"_s))), -1728},
        {"window URL", getEvent(property("URL ", window(1))), -1728},
        {"title is read-only", setTitle, -1728},
        {"set without data", setWithoutData, -1715},
        {"no direct object", AppleEvent {.eventID = getData, .targetProcess = 7}, -1715},
        {"other event class", otherClass, -1708},
        {"other event", otherEvent, -1708},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const DevToolsEventAnswer answer = answerDevToolsEvent(testCase.event, state);
        EXPECT_EQ(errorNumber(answer.reply), testCase.number);
        EXPECT_FALSE(answer.navigation);
    }

    // A browser with no window has no front tab.
    EXPECT_EQ(errorNumber(answerDevToolsEvent(
                  getEvent(property("URL ", property("acTa", window(1)))), DevToolsBrowserSnapshot {})
                              .reply),
        -1728);
}

} // namespace

} // namespace quorvane
