// Whole-process figures of the app beside bare Qt programs run the same way in the same run: time from start to
// the tray icon, time from the icon's click to the popup's first frame that shows its page, resident memory in the
// app's idle states and CPU while the onboarding window is open and idle.
// Absolute figures drift on a shared machine; the ratios to the floors are what to compare.
//
// Runs on an X display of its own (DISPLAY) that has no tray yet: this program is the tray.
#include "x11-tray-host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using quorvane::bench::X11TrayHost;
using Clock = X11TrayHost::Clock;

namespace {

constexpr auto settleTime = 3s;
// A window's opening animations (the onboarding intro, the popup's reveal) are over after this; idle CPU is
// measured after it.
constexpr auto openingTime = 10s;
constexpr auto cpuWindow = 5s;
constexpr auto dockTimeout = 20s;
constexpr auto windowTimeout = 20s;
// A frame with at least this many colours below the top fifth of the window shows content: text, whose smoothing
// alone brings dozens, where an empty panel shows its fill, edge and corners. The popup's header with its tabs sits
// in the top fifth: it shows before the page does, and does not count.
constexpr int contentColours = 24;
constexpr double contentTopFraction = 0.2;
constexpr auto contentPollInterval = 5ms;
// The composer's title and summary lie in this band of the popup's height, where the account check's splash (a mark
// in the middle of a bare panel, whose edges alone bring enough colours to count as content below the header)
// shows nothing.
constexpr double composerTopFraction = 0.1;
constexpr double composerBottomFraction = 0.35;
// Where onboarding's buttons sit in its 672 by 560 window: the welcome page's "Continue with Google", the finish
// page's "Start at login" switch, and every page's "Continue".
constexpr std::pair<int, int> onboardingSignInButton {336, 496};
constexpr std::pair<int, int> onboardingStartAtLoginSwitch {286, 373};
constexpr std::pair<int, int> onboardingContinueButton {395, 514};

struct Options {
    std::string app;
    std::string floorTray;
    std::string floorTrayQml;
    int runs = 3;
    /// Where the frames found to show content are saved, as PPM pictures; none when empty.
    std::string pictures;
    /// The floors' Qt Quick backend (QT_QUICK_BACKEND, "software" for instance); Qt's default when empty.
    std::string floorBackend;
    /// Where the first run writes, at each memory figure, the program's resident memory by mapping; none when empty.
    std::string mappings;
    /// The local web service that signs the user in on the road through onboarding; beside the app's build when empty.
    std::string web;
    /// The browser whose access onboarding asks for.
    std::string chromium = "/usr/bin/chromium";
    /// Only the road through onboarding to the popup, beside the QML floor: a quick look at that one figure.
    bool isOnlyAfterOnboarding = false;
    /// Only the starts to the tray icon, signed in and signed out, beside the bare tray: a quick look at those.
    bool isOnlyStart = false;
};

/// One started program, in a home of its own that goes with it.
class Child {
public:
    Child(const std::vector<std::string> &argv, const std::string &display, const std::string &quickBackend = {},
        const std::vector<std::pair<std::string, std::string>> &environment = {})
    {
        char pattern[] = "/tmp/quorvane-process-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("cannot make a temporary home");
        m_home = pattern;
        for (const char *folder : {"config", "data", "cache", "state", "runtime"})
            std::filesystem::create_directory(m_home / folder);
        ::chmod((m_home / "runtime").c_str(), 0700);
        const std::string log = (m_home / "output.log").string();
        if (!argv.empty())
            m_program = std::filesystem::path(argv.front()).filename().string();

        startedAt = Clock::now();
        m_pid = ::fork();
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            ::setenv("HOME", m_home.c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (m_home / "cache").c_str(), 1);
            ::setenv("XDG_STATE_HOME", (m_home / "state").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (m_home / "runtime").c_str(), 1);
            ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            // Core pointer events, so that the tray's synthetic click reaches the icon.
            ::setenv("QT_XCB_NO_XI2", "1", 1);
            if (!quickBackend.empty())
                ::setenv("QT_QUICK_BACKEND", quickBackend.c_str(), 1);
            for (const auto &[name, value] : environment)
                ::setenv(name.c_str(), value.c_str(), 1);
            if (std::FILE *output = std::fopen(log.c_str(), "w")) {
                ::dup2(::fileno(output), STDOUT_FILENO);
                ::dup2(::fileno(output), STDERR_FILENO);
            }
            std::vector<char *> arguments;
            for (const std::string &argument : argv)
                arguments.push_back(const_cast<char *>(argument.c_str()));
            arguments.push_back(nullptr);
            ::execv(arguments[0], arguments.data());
            std::perror("execv");
            std::_Exit(127);
        }
    }

    /// Where each program's output is kept when it ends, as `<program>-<pid>.log`; nowhere when empty.
    static inline std::string keptOutputs;

    ~Child()
    {
        ::kill(m_pid, SIGTERM);
        const auto deadline = Clock::now() + 5s;
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        std::error_code ignored;
        if (!keptOutputs.empty() && !m_program.empty()) {
            std::filesystem::copy_file(m_home / "output.log",
                std::filesystem::path(keptOutputs) / (m_program + "-" + std::to_string(m_pid) + ".log"),
                std::filesystem::copy_options::overwrite_existing, ignored);
        }
        std::filesystem::remove_all(m_home, ignored);
    }

    [[nodiscard]] bool isRunning() const { return ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

    /// Resident set size in MB.
    [[nodiscard]] double residentMegabytes() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stod(line.substr(6)) / 1024.0;
        }
        throw std::runtime_error("the program is gone: " + lastOutput());
    }

    /// CPU seconds, user and system, spent so far.
    [[nodiscard]] double cpuSeconds() const
    {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command name, which may hold spaces and parentheses.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::vector<std::string> values {std::istream_iterator<std::string>(fields), {}};
        if (values.size() < 13)
            throw std::runtime_error("the program is gone: " + lastOutput());
        return (std::stod(values[11]) + std::stod(values[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    /// Writes the resident and anonymous kB of each mapped file (anonymous mappings under their kind) to `path`,
    /// largest first: what a memory figure is made of.
    void writeMappings(const std::string &path) const
    {
        std::ifstream smaps("/proc/" + std::to_string(m_pid) + "/smaps");
        std::map<std::string, std::pair<long, long>> sizes;
        std::string line;
        std::string name;
        while (std::getline(smaps, line)) {
            std::istringstream fields(line);
            std::string first;
            fields >> first;
            if (first.find('-') != std::string::npos && first.back() != ':') {
                std::string permissions, offset, device, inode;
                fields >> permissions >> offset >> device >> inode;
                // An anonymous mapping has no name, and getline leaves the previous one in place at the line's end.
                name.clear();
                std::getline(fields >> std::ws, name);
                if (name.empty())
                    name = "[anonymous]";
            } else if (first == "Rss:" || first == "Anonymous:") {
                long kilobytes = 0;
                fields >> kilobytes;
                (first == "Rss:" ? sizes[name].first : sizes[name].second) += kilobytes;
            }
        }
        std::vector<std::pair<std::string, std::pair<long, long>>> rows(sizes.begin(), sizes.end());
        std::sort(
            rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second.first > b.second.first; });
        std::ofstream out(path);
        out << "rss_kb anon_kb mapping\n";
        for (const auto &[mapping, size] : rows) {
            if (size.first > 0)
                out << size.first << ' ' << size.second << ' ' << mapping << '\n';
        }
    }

    /// Whether the program has written `text` so far.
    [[nodiscard]] bool hasWritten(const std::string &text) const
    {
        std::ifstream log(m_home / "output.log");
        const std::string written((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        return written.find(text) != std::string::npos;
    }

    /// The program's own home, which goes with it.
    [[nodiscard]] const std::filesystem::path &home() const { return m_home; }

    [[nodiscard]] std::string lastOutput() const
    {
        std::ifstream log(m_home / "output.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
    }

    Clock::time_point startedAt;

private:
    std::filesystem::path m_home;
    std::string m_program;
    pid_t m_pid = -1;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Waits for the tray icon and answers the milliseconds from the start.
double waitForTrayIcon(X11TrayHost &tray, const Child &child)
{
    tray.runUntil(Clock::now() + dockTimeout, [&] { return tray.dockedAt().has_value(); });
    if (!tray.dockedAt())
        throw std::runtime_error("no tray icon appeared; output: " + child.lastOutput());
    return std::chrono::duration<double, std::milli>(*tray.dockedAt() - child.startedAt).count();
}

void idle(X11TrayHost &tray, Clock::duration duration)
{
    tray.runUntil(Clock::now() + duration, [] { return false; });
}

/// Percent of one core over `cpuWindow` of idling.
double idleCpuPercent(X11TrayHost &tray, const Child &child)
{
    const double before = child.cpuSeconds();
    const auto start = Clock::now();
    idle(tray, cpuWindow);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * (child.cpuSeconds() - before) / seconds;
}

/// The milliseconds from `since` to the first frame of the large window whose band from `topFraction` to
/// `bottomFraction` of its height shows content (see `contentColours`), which it saves as `picture` when given; none
/// within the window timeout.
std::optional<double> millisecondsToContent(
    X11TrayHost &tray, Clock::time_point since, double topFraction, double bottomFraction, const std::string &picture)
{
    while (Clock::now() < since + windowTimeout) {
        if (tray.isLargeWindowMapped() && tray.largeWindowColours(topFraction, bottomFraction) >= contentColours) {
            const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - since).count();
            if (!picture.empty())
                tray.saveLargeWindow(picture);
            return milliseconds;
        }
        tray.runUntil(Clock::now() + contentPollInterval, [] { return false; });
    }
    return std::nullopt;
}

/// Clicks the icon and answers the milliseconds from the click to the first frame of the window it opens that shows
/// content, which it saves as `picture` when given.
double clickUntilContent(X11TrayHost &tray, const Child &child, const std::string &picture)
{
    const auto clicked = Clock::now();
    tray.clickIcon();
    if (const std::optional<double> milliseconds
        = millisecondsToContent(tray, clicked, contentTopFraction, 1.0, picture))
        return *milliseconds;
    throw std::runtime_error("the icon's click showed no window with content; output: " + child.lastOutput());
}

struct Opening {
    /// From the click to the first frame with content.
    double contentMilliseconds = 0;
    /// Idle CPU while it was open.
    double cpuPercent = 0;
};

/// Clicks the icon, times the window it opens until it shows content, and closes it with another click unless it
/// closed itself.
Opening showPopupOnce(X11TrayHost &tray, const Child &child, const std::string &picture = {})
{
    Opening opening;
    opening.contentMilliseconds = clickUntilContent(tray, child, picture);
    idle(tray, openingTime);
    opening.cpuPercent = tray.isLargeWindowMapped() ? idleCpuPercent(tray, child) : 0.0;
    if (tray.isLargeWindowMapped())
        tray.clickIcon();
    tray.runUntil(Clock::now() + 5s, [&] { return !tray.isLargeWindowMapped(); });
    return opening;
}

/// A loopback port that no program listens on now.
int freeLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool isBound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    if (socket >= 0)
        ::close(socket);
    if (!isBound)
        throw std::runtime_error("no free loopback port");
    return ntohs(address.sin_port);
}

bool isListening(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected
        = socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return connected;
}

/// The desktop's URL handler, first on the app's PATH, as a person in the browser answers it: the web service's
/// sign-in page is filled in and sent, and the page's callback reaches the app as the desktop hands it over, through
/// a second launch. Other pages are left unopened.
constexpr char signInHandler[] = R"script(#!/bin/sh
case "$1" in
http*/auth/desktop\?*) ;;
*) exit 0 ;;
esac
page=$(curl -s "$1")
state=$(printf '%s' "$page" | sed -n 's/.*name="state" value="\([^"]*\)".*/\1/p' | head -n 1)
provider=$(printf '%s' "$page" | sed -n 's/.*name="provider" value="\([^"]*\)".*/\1/p' | head -n 1)
callback=$(curl -s -o /dev/null -D - -L --data-urlencode "state=$state" --data-urlencode "provider=$provider" \
    --data-urlencode "name=Bench User" --data-urlencode "email=bench@example.com" --data-urlencode "action=continue" \
    "${1%%\?*}" | tr -d '\r' | sed -n 's/^[Rr]efresh: 0;url=//p' | tail -n 1)
[ -n "$callback" ] && exec "$BENCH_SIGN_IN_APP" "$callback"
exit 1
)script";

/// A folder of its own that goes with it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/quorvane-process-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    [[nodiscard]] const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Handles the display until the large window has shown the same picture for `quiet` (its animations are over),
/// at most `windowTimeout`; false when it never settled or went.
bool waitUntilSettled(X11TrayHost &tray, Clock::duration quiet)
{
    const auto deadline = Clock::now() + windowTimeout;
    std::uint64_t digest = 0;
    auto since = Clock::now();
    while (Clock::now() < deadline) {
        tray.runUntil(Clock::now() + 50ms, [] { return false; });
        const std::uint64_t now = tray.largeWindowDigest();
        if (now == 0)
            return false;
        if (now != digest) {
            digest = now;
            since = Clock::now();
        } else if (Clock::now() - since >= quiet) {
            return true;
        }
    }
    return false;
}

/// Clicks (`x`, `y`) of the large window until what it shows has changed and settled again, at most `attempts`
/// times; false when it never changed.
bool clickUntilChanged(X11TrayHost &tray, std::pair<int, int> point, int attempts = 5)
{
    const std::uint64_t before = tray.largeWindowDigest();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        tray.clickLargeWindow(point.first, point.second);
        if (!waitUntilSettled(tray, 1s))
            return false;
        if (tray.largeWindowDigest() != before)
            return true;
    }
    return false;
}

/// Handles the display until the app's output holds `text`, at most `windowTimeout`.
void waitForOutput(X11TrayHost &tray, const Child &child, const std::string &text, const char *what)
{
    tray.runUntil(Clock::now() + windowTimeout, [&] { return child.hasWritten(text); });
    if (!child.hasWritten(text))
        throw std::runtime_error(std::string(what) + "; output: " + child.lastOutput());
}

/// The bench's own local web service on a free port, for the launches that are the user's own: such a launch starts
/// the service itself when none answers on its origins' port, and that one would outlive the bench.
struct LocalService {
    LocalService(X11TrayHost &tray, const Options &options, const std::string &display)
        : port(freeLoopbackPort())
        , origin("http://127.0.0.1:" + std::to_string(port))
        , process({options.web, "--port=" + std::to_string(port)}, display)
    {
        tray.runUntil(Clock::now() + windowTimeout, [&] { return isListening(port); });
        if (!isListening(port))
            throw std::runtime_error("the local web service did not start; output: " + process.lastOutput());
    }

    int port;
    std::string origin;
    Child process;
};

/// The road a new user takes on the day of set-up: onboarding from its welcome page, signed in through the local web
/// service's page, with a browser that has access, finished with its last page's "Continue". Answers the
/// milliseconds from that click to the popup's first frame that shows its page: with no control yet, the composer.
double popupAfterSignedInOnboarding(
    X11TrayHost &tray, const Options &options, const std::string &display, const std::string &picture)
{
    tray.reset();
    const LocalService web(tray, options, display);
    const std::string &origin = web.origin;

    // The browser, small and away from the tray and the popup at the top left, started with access as onboarding's
    // restart would start it.
    std::vector<std::string> browserArguments {options.chromium, "--remote-debugging-port=0", "--no-first-run",
        "--no-default-browser-check", "--password-store=basic", "--window-position=1500,760", "--window-size=400,300"};
    if (::geteuid() == 0)
        browserArguments.push_back("--no-sandbox");
    browserArguments.push_back("about:blank");
    Child browser(browserArguments, display);
    tray.runUntil(Clock::now() + windowTimeout, [&] { return tray.largeWindowsMapped() > 0; });
    if (tray.largeWindowsMapped() == 0)
        throw std::runtime_error("the browser showed no window; output: " + browser.lastOutput());

    ScratchFolder handler;
    {
        const std::filesystem::path script = handler.path() / "xdg-open";
        std::ofstream(script) << signInHandler;
        ::chmod(script.c_str(), 0700);
    }
    const char *path = std::getenv("PATH");
    tray.reset();
    Child app({options.app, "--api-origin=" + origin, "--website-origin=" + origin}, display, {},
        {{"PATH", handler.path().string() + ":" + (path ? path : "/usr/bin:/bin")}, {"BENCH_SIGN_IN_APP", options.app},
            {"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE", std::to_string(freeLoopbackPort())}});
    waitForTrayIcon(tray, app);
    tray.runUntil(Clock::now() + windowTimeout, [&] { return tray.isLargeWindowMapped(); });
    if (!tray.isLargeWindowMapped() || !waitUntilSettled(tray, 1s))
        throw std::runtime_error("the onboarding window did not settle; output: " + app.lastOutput());
    tray.clickLargeWindow(onboardingSignInButton.first, onboardingSignInButton.second);
    waitForOutput(tray, app, "session_status_changed status=signedIn", "the sign-in did not come through");
    // Signed in, the flow goes on to the browsers; the one started above has access. Each click is repeated until
    // the page shows it was taken: one that comes before the page takes input is lost.
    const auto fail = [&](const char *what) {
        if (!options.pictures.empty())
            tray.saveLargeWindow(options.pictures + "/onboarding-stuck.ppm");
        throw std::runtime_error(std::string(what) + "; output: " + app.lastOutput());
    };
    // Its "Continue" waits for the browser's access to be confirmed, which a busy machine may take a while to do.
    waitForOutput(tray, app, "com.google.Chrome:authorized:", "the browser's access was never confirmed");
    if (!waitUntilSettled(tray, 1s))
        fail("the browser access page did not settle");
    if (!clickUntilChanged(tray, onboardingContinueButton, 20))
        fail("the browser access page did not go on");
    // The finish page's "Continue" waits for the app to start at login.
    if (!clickUntilChanged(tray, onboardingStartAtLoginSwitch))
        fail("the login switch did not turn");

    // The click that closes the window is the one that confirmed the last step; one that came before the page took
    // it is repeated.
    const xcb_window_t onboarding = tray.largeWindow();
    auto confirmed = Clock::now();
    for (int attempt = 0; attempt < 5 && tray.largeWindow() == onboarding; ++attempt) {
        confirmed = Clock::now();
        tray.clickLargeWindow(onboardingContinueButton.first, onboardingContinueButton.second);
        tray.runUntil(confirmed + 3s, [&] { return tray.largeWindow() != onboarding; });
    }
    if (tray.largeWindow() == onboarding)
        fail("the onboarding window did not close");
    if (const std::optional<double> milliseconds
        = millisecondsToContent(tray, confirmed, composerTopFraction, composerBottomFraction, picture))
        return *milliseconds;
    throw std::runtime_error("the popup did not open on its page after onboarding; output: " + app.lastOutput());
}

struct Figures {
    std::map<std::string, std::vector<double>> values;
    void add(const std::string &name, double value)
    {
        values[name].push_back(value);
        std::fprintf(stderr, "  %s %.1f\n", name.c_str(), value);
    }
    [[nodiscard]] double at(const std::string &name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? 0.0 : median(found->second);
    }
};

/// The preview launch, signed in with sample data. It starts no service of its own: its origins refuse connections,
/// so that a run reaches no outside service.
std::unique_ptr<Child> signedInPreviewLaunch(const Options &options, const std::string &display)
{
    return std::make_unique<Child>(std::vector<std::string> {options.app, "--preview-menu-bar-signed-in",
                                       "--api-origin=http://127.0.0.1:9", "--website-origin=http://127.0.0.1:9"},
        display);
}

/// A launch of the user's own, signed out, against the bench's service, with its blocked page on a free port.
std::unique_ptr<Child> signedOutLaunch(const Options &options, const LocalService &web, const std::string &display)
{
    return std::make_unique<Child>(
        std::vector<std::string> {options.app, "--api-origin=" + web.origin, "--website-origin=" + web.origin},
        display, std::string(),
        std::vector<std::pair<std::string, std::string>> {
            {"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE", std::to_string(freeLoopbackPort())}});
}

/// The two starts to the tray icon as `runOnce` times them, without what follows them there.
void startsOnly(X11TrayHost &tray, const Options &options, const std::string &display, Figures &figures)
{
    {
        tray.reset();
        const auto app = signedInPreviewLaunch(options, display);
        figures.add("signed_in_start_ms", waitForTrayIcon(tray, *app));
    }
    tray.reset();
    const LocalService web(tray, options, display);
    tray.reset();
    const auto app = signedOutLaunch(options, web, display);
    figures.add("signed_out_start_ms", waitForTrayIcon(tray, *app));
    // Its onboarding window, so that the next run starts on an idle display.
    tray.runUntil(Clock::now() + windowTimeout, [&] { return tray.isLargeWindowMapped(); });
}

void runOnce(X11TrayHost &tray, const Options &options, const std::string &display, Figures &figures, int run)
{
    const auto picture = [&](const char *name) {
        return options.pictures.empty() || run > 0 ? std::string() : options.pictures + "/" + name + ".ppm";
    };
    const auto addMemory = [&](const char *name, const Child &child) {
        figures.add(name, child.residentMegabytes());
        if (!options.mappings.empty() && run == 0)
            child.writeMappings(options.mappings + "/" + name + ".txt");
    };
    if (!options.isOnlyAfterOnboarding) {
        tray.reset();
        Child floor({options.floorTray}, display);
        figures.add("floor_tray_start_ms", waitForTrayIcon(tray, floor));
        if (options.isOnlyStart) {
            startsOnly(tray, options, display, figures);
            return;
        }
        idle(tray, settleTime);
        addMemory("floor_tray_rss_mb", floor);
    }
    {
        tray.reset();
        Child floor({options.floorTrayQml}, display, options.floorBackend);
        waitForTrayIcon(tray, floor);
        idle(tray, settleTime);
        const Opening first = showPopupOnce(tray, floor, picture("floor-first"));
        figures.add("floor_qml_first_content_ms", first.contentMilliseconds);
        figures.add("floor_qml_window_cpu_percent", first.cpuPercent);
        idle(tray, settleTime);
        addMemory("floor_tray_qml_rss_mb", floor);
        figures.add(
            "floor_qml_later_content_ms", showPopupOnce(tray, floor, picture("floor-later")).contentMilliseconds);
    }
    if (!options.isOnlyAfterOnboarding) {
        tray.reset();
        const auto launched = signedInPreviewLaunch(options, display);
        const Child &app = *launched;
        figures.add("signed_in_start_ms", waitForTrayIcon(tray, app));
        idle(tray, settleTime);
        if (tray.largeWindowsMapped() > 0)
            std::fprintf(stderr, "warning: the signed-in launch showed a window of its own\n");
        addMemory("signed_in_idle_rss_mb", app);
        const Opening first = showPopupOnce(tray, app, picture("popup-first"));
        figures.add("popup_first_content_ms", first.contentMilliseconds);
        figures.add("popup_open_cpu_percent", first.cpuPercent);
        idle(tray, settleTime);
        addMemory("signed_in_after_popup_rss_mb", app);
        figures.add("popup_later_content_ms", showPopupOnce(tray, app, picture("popup-later")).contentMilliseconds);
    }
    if (!options.isOnlyAfterOnboarding) {
        tray.reset();
        const LocalService web(tray, options, display);
        tray.reset();
        const auto launched = signedOutLaunch(options, web, display);
        const Child &app = *launched;
        figures.add("signed_out_start_ms", waitForTrayIcon(tray, app));
        tray.runUntil(Clock::now() + windowTimeout, [&] { return tray.isLargeWindowMapped(); });
        if (!tray.isLargeWindowMapped())
            throw std::runtime_error("the signed-out launch showed no onboarding window; output: " + app.lastOutput());
        idle(tray, openingTime);
        figures.add("onboarding_open_cpu_percent", idleCpuPercent(tray, app));
        addMemory("onboarding_open_rss_mb", app);
        tray.closeLargeWindow();
        tray.runUntil(Clock::now() + 5s, [&] { return !tray.isLargeWindowMapped(); });
        if (tray.isLargeWindowMapped())
            throw std::runtime_error("the onboarding window did not close; output: " + app.lastOutput());
        idle(tray, settleTime);
        addMemory("signed_out_after_onboarding_rss_mb", app);
        // The popup's first opening after the onboarding window went. Signed out, its first frame shows the account
        // check rather than a page: finishing onboarding takes a sign-in in a browser, which this bench does not
        // drive.
        figures.add("popup_after_onboarding_content_ms",
            showPopupOnce(tray, app, picture("popup-after-onboarding")).contentMilliseconds);
        idle(tray, settleTime);
        addMemory("signed_out_after_popup_rss_mb", app);
    }
    figures.add("popup_after_signed_in_onboarding_content_ms",
        popupAfterSignedInOnboarding(tray, options, display, picture("popup-after-signed-in-onboarding")));
}

void printFigures(const Figures &figures, const std::string &floorBackend)
{
    struct Row {
        const char *what;
        const char *value;
        const char *floor;
        const char *unit;
        const char *goal;
    };
    const Row rows[] = {
        {"start to tray icon, signed in", "signed_in_start_ms", "floor_tray_start_ms", "ms", "<= 2x"},
        {"start to tray icon, signed out", "signed_out_start_ms", "floor_tray_start_ms", "ms", "<= 2x"},
        {"idle RSS signed in, no window yet", "signed_in_idle_rss_mb", "floor_tray_rss_mb", "MB", "<= 2x"},
        {"idle RSS signed in, popup shown once", "signed_in_after_popup_rss_mb", "floor_tray_qml_rss_mb", "MB",
            "<= 1.3x"},
        {"idle RSS signed out, onboarding closed", "signed_out_after_onboarding_rss_mb", "floor_tray_rss_mb", "MB",
            "<= 2x"},
        {"RSS with the onboarding window open", "onboarding_open_rss_mb", "floor_tray_qml_rss_mb", "MB", "-"},
        {"idle RSS signed out, onboarding and popup closed", "signed_out_after_popup_rss_mb", "floor_tray_qml_rss_mb",
            "MB", "<= 1.3x"},
        {"popup's first frame with its page, first opening", "popup_first_content_ms", "floor_qml_first_content_ms",
            "ms", "<= 1.2x"},
        {"popup's first frame with its page, later opening", "popup_later_content_ms", "floor_qml_later_content_ms",
            "ms", "<= 1.2x"},
        {"popup's first frame, after onboarding (signed out)", "popup_after_onboarding_content_ms",
            "floor_qml_first_content_ms", "ms", "<= 1.2x"},
        {"popup's first frame with its page, after onboarding (signed in, no control)",
            "popup_after_signed_in_onboarding_content_ms", "floor_qml_first_content_ms", "ms", "<= 1.2x"},
        {"idle CPU, onboarding window open", "onboarding_open_cpu_percent", "floor_qml_window_cpu_percent", "% core",
            "< 1 %"},
        {"idle CPU, popup open", "popup_open_cpu_percent", "floor_qml_window_cpu_percent", "% core", "-"},
    };
    std::printf("%-76s %12s %12s %8s  %s\n", "figure (median)", "quorvane", "floor", "ratio", "goal");
    for (const Row &row : rows) {
        if (!figures.values.contains(row.value))
            continue;
        const double value = figures.at(row.value);
        const double floor = figures.at(row.floor);
        char ratio[32] = "-";
        if (floor > 0.05)
            std::snprintf(ratio, sizeof ratio, "%.2fx", value / floor);
        std::printf("%-76s %9.1f %-2s %9.1f %-2s %8s  %s\n", row.what, value, row.unit[0] == '%' ? "%" : row.unit,
            floor, row.unit[0] == '%' ? "%" : row.unit, ratio, row.goal);
    }
    std::printf(
        "\nfloors: a bare QApplication with a tray icon; a bare tray icon whose click showed a small QML "
        "window once (its first frame with content timed from the click, on the first and on a later opening)%s\n",
        floorBackend.empty() ? "" : (", drawn with the Qt Quick backend " + floorBackend).c_str());
}

Options parseOptions(int argc, char *argv[])
{
    Options options;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe").parent_path();
    options.floorTray = (self / "bench-floor-tray").string();
    options.floorTrayQml = (self / "bench-floor-tray-qml").string();
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.rfind("--app=", 0) == 0)
            options.app = argument.substr(6);
        else if (argument.rfind("--pictures=", 0) == 0)
            options.pictures = argument.substr(11);
        else if (argument.rfind("--floor-backend=", 0) == 0)
            options.floorBackend = argument.substr(16);
        else if (argument.rfind("--mappings=", 0) == 0)
            options.mappings = argument.substr(11);
        else if (argument.rfind("--web=", 0) == 0)
            options.web = argument.substr(6);
        else if (argument.rfind("--chromium=", 0) == 0)
            options.chromium = argument.substr(11);
        else if (argument.rfind("--runs=", 0) == 0)
            options.runs = std::max(1, std::stoi(argument.substr(7)));
        else if (argument.rfind("--outputs=", 0) == 0)
            Child::keptOutputs = argument.substr(10);
        else if (argument == "--only-after-onboarding")
            options.isOnlyAfterOnboarding = true;
        else if (argument == "--only-start")
            options.isOnlyStart = true;
        else
            throw std::runtime_error("unknown argument " + argument
                + " (use --app=PATH [--runs=N] [--pictures=DIR] [--mappings=DIR] [--floor-backend=NAME] [--web=PATH] "
                  "[--chromium=PATH] [--outputs=DIR] [--only-after-onboarding] [--only-start])");
    }
    if (options.app.empty())
        throw std::runtime_error("--app=PATH names the quorvane binary to measure");
    if (options.web.empty())
        options.web = (self.parent_path().parent_path() / "QuorvaneWeb" / "quorvane-web").string();
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        const Options options = parseOptions(argc, argv);
        const char *display = std::getenv("DISPLAY");
        if (!display)
            throw std::runtime_error("DISPLAY names the X display to run on");
        X11TrayHost tray(display);
        Figures figures;
        for (int run = 0; run < options.runs; ++run) {
            std::fprintf(stderr, "run %d of %d\n", run + 1, options.runs);
            runOnce(tray, options, display, figures, run);
        }
        std::printf("quorvane: %s, %d runs\n\n", options.app.c_str(), options.runs);
        printFigures(figures, options.floorBackend);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "process-bench: %s\n", error.what());
        return 1;
    }
}
