#include "x11-pointer-press-monitor.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>
#include <cstring>

namespace quorvane {

namespace {

// The input extension's protocol (XI 2), written out here: its own xcb binding is not among the libraries we build
// on, and these two requests and one event are all a monitor needs.
xcb_extension_t inputExtension {"XInputExtension", 0};

constexpr quint8 xiSelectEventsOpcode = 46;
constexpr quint8 xiQueryVersionOpcode = 47;
constexpr quint16 xiRawButtonPress = 15;
constexpr quint16 xiAllMasterDevices = 1;
// Raw events reach root-window clients whatever grab is active only from this version on.
constexpr quint16 requiredMajorVersion = 2;
constexpr quint16 requiredMinorVersion = 1;
// Buttons 4 to 7 are the wheel's turns, not presses.
constexpr quint32 firstWheelButton = 4;
constexpr quint32 lastWheelButton = 7;
// A raw event's button, after type, extension, sequence, length, event type, device and time.
constexpr std::size_t rawEventDetailOffset = 16;

struct QueryVersionRequest {
    quint8 majorOpcode;
    quint8 minorOpcode;
    quint16 length;
    quint16 majorVersion;
    quint16 minorVersion;
};

struct QueryVersionReply {
    quint8 responseType;
    quint8 pad0;
    quint16 sequence;
    quint32 length;
    quint16 majorVersion;
    quint16 minorVersion;
};

struct SelectEventsRequest {
    quint8 majorOpcode;
    quint8 minorOpcode;
    quint16 length;
    quint32 window;
    quint16 maskCount;
    quint16 pad0;
    quint16 deviceID;
    /// In 4-byte units.
    quint16 maskLength;
    quint32 mask;
};

/// Sends one request of the input extension; xcb fills in the opcodes and the length.
template <class Request>
unsigned int sendInputRequest(xcb_connection_t *connection, Request &request, quint8 opcode, bool hasReply)
{
    const xcb_protocol_request_t protocol {.count = 1, .ext = &inputExtension, .opcode = opcode, .isvoid = !hasReply};
    // xcb_send_request writes the header into the two vectors before the ones it is given.
    iovec parts[3] {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(Request);
    return xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &protocol);
}

} // namespace

std::unique_ptr<X11PointerPressMonitor> X11PointerPressMonitor::open(const QByteArray &displayName)
{
    int screenNumber = 0;
    xcb_connection_t *connection
        = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    const auto fail = [connection] {
        xcb_disconnect(connection);
        return nullptr;
    };
    if (xcb_connection_has_error(connection))
        return fail();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return fail();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &inputExtension);
    if (!extension || !extension->present)
        return fail();

    QueryVersionRequest query {0, 0, 0, requiredMajorVersion, 2};
    xcb_generic_error_t *error = nullptr;
    void *reply
        = xcb_wait_for_reply(connection, sendInputRequest(connection, query, xiQueryVersionOpcode, true), &error);
    std::free(error);
    if (!reply)
        return fail();
    QueryVersionReply version {};
    std::memcpy(&version, reply, sizeof version);
    std::free(reply);
    if (version.majorVersion < requiredMajorVersion
        || (version.majorVersion == requiredMajorVersion && version.minorVersion < requiredMinorVersion))
        return fail();
    return std::unique_ptr<X11PointerPressMonitor>(
        new X11PointerPressMonitor(connection, screens.data->root, extension->major_opcode));
}

X11PointerPressMonitor::X11PointerPressMonitor(xcb_connection_t *connection, quint32 root, quint8 inputOpcode)
    : m_connection(connection)
    , m_root(root)
    , m_inputOpcode(inputOpcode)
    , m_notifier(new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &X11PointerPressMonitor::readEvents);
}

X11PointerPressMonitor::~X11PointerPressMonitor()
{
    m_notifier->setEnabled(false);
    xcb_disconnect(m_connection);
}

void X11PointerPressMonitor::start(std::function<void()> onPress)
{
    m_onPress = std::move(onPress);
    if (!selectPresses(true))
        dropBrokenConnection();
}

void X11PointerPressMonitor::stop()
{
    m_onPress = nullptr;
    if (!selectPresses(false))
        dropBrokenConnection();
}

bool X11PointerPressMonitor::selectPresses(bool selects)
{
    if (xcb_connection_has_error(m_connection))
        return false;
    SelectEventsRequest request {0, 0, 0, m_root, 1, 0, xiAllMasterDevices, 1, selects ? 1u << xiRawButtonPress : 0u};
    xcb_generic_error_t *error
        = xcb_request_check(m_connection, {sendInputRequest(m_connection, request, xiSelectEventsOpcode, false)});
    const bool isSelected = error == nullptr;
    std::free(error);
    // The check was a round trip: every press the server saw before it is in the queue now, and none of them is
    // news to a monitor that starts or stops here.
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_connection))
        std::free(event);
    return isSelected && !xcb_connection_has_error(m_connection);
}

void X11PointerPressMonitor::readEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        bool isPress = false;
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
            quint32 button = 0;
            std::memcpy(&button, reinterpret_cast<const char *>(event) + rawEventDetailOffset, sizeof button);
            isPress = generic->extension == m_inputOpcode && generic->event_type == xiRawButtonPress
                && (button < firstWheelButton || button > lastWheelButton);
        }
        std::free(event);
        // The handler may stop the monitor, which drops the handler while it runs: it runs from a copy. Later
        // presses in the same read are then not told.
        if (isPress && m_onPress) {
            const std::function<void()> onPress = m_onPress;
            onPress();
        }
    }
    if (xcb_connection_has_error(m_connection))
        dropBrokenConnection();
}

void X11PointerPressMonitor::dropBrokenConnection()
{
    // A broken connection stays broken: the monitor tells of nothing more, and the other ways of closing remain.
    m_notifier->setEnabled(false);
    m_onPress = nullptr;
}

} // namespace quorvane
