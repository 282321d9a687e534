// The whole start as a user meets it, against a bare Qt window program of ours, side by side in
// one run on one X server (run it under Xvfb: bench/start/run.sh). Each round starts every
// program afresh in a private home and measures
//   - the time from launch until its main window is mapped,
//   - its resident memory one second after that,
//   - in a second launch, the time until a part number typed as soon as the window maps shows
//     in the caption (the bare window's caption shows the typed text: window + typing),
// and the helper program of the embedded browser until its view is ready; KeePassXC and Zeal, two
// Qt desktop programs users know, are started in the same rounds where installed (their window
// and memory only). Medians of the rounds and the ratios are printed; times as ratios, because
// machines differ.
#include "Processes.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

using namespace Processes;

namespace {

class Display {
public:
    Display()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            std::fprintf(stderr, "no X server: run under xvfb-run\n");
            std::exit(2);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pid = atom("_NET_WM_PID");
        m_type = atom("_NET_WM_WINDOW_TYPE");
        m_normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        m_name = atom("_NET_WM_NAME");
        xcb_flush(m_c);
    }
    ~Display() { xcb_disconnect(m_c); }

    // Waits for the first normal window of process pid to be mapped; 0 on time-out.
    xcb_window_t waitMapped(pid_t pid, double timeoutMs, Clock::time_point since)
    {
        while (msSince(since) < timeoutMs) {
            xcb_generic_event_t *e = next(since, timeoutMs);
            if (!e)
                continue;
            xcb_window_t w = 0;
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY)
                w = reinterpret_cast<xcb_map_notify_event_t *>(e)->window;
            std::free(e);
            if (w && cardinal(w, m_pid) == uint32_t(pid) && isNormal(w)) {
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(m_c, w, XCB_CW_EVENT_MASK, &mask);
                xcb_flush(m_c);
                return w;
            }
        }
        return 0;
    }

    // Waits until the caption of w contains text; false on time-out.
    bool waitCaption(xcb_window_t w, const std::string &text, double timeoutMs,
                     Clock::time_point since)
    {
        while (msSince(since) < timeoutMs) {
            if (caption(w).find(text) != std::string::npos)
                return true;
            if (xcb_generic_event_t *e = next(since, timeoutMs))
                std::free(e);
        }
        return false;
    }

    std::string caption(xcb_window_t w)
    {
        const std::vector<uint8_t> v = property(w, m_name);
        return std::string(v.begin(), v.end());
    }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *r = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }
    xcb_generic_event_t *next(Clock::time_point since, double timeoutMs)
    {
        if (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
            return e;
        pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
        ::poll(&p, 1, std::max(1, int(timeoutMs - msSince(since))));
        return xcb_poll_for_event(m_c);
    }
    std::vector<uint8_t> property(xcb_window_t w, xcb_atom_t a)
    {
        auto *r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        std::vector<uint8_t> out;
        if (r) {
            const auto *d = static_cast<const uint8_t *>(xcb_get_property_value(r));
            out.assign(d, d + xcb_get_property_value_length(r));
        }
        std::free(r);
        return out;
    }
    uint32_t cardinal(xcb_window_t w, xcb_atom_t a)
    {
        const std::vector<uint8_t> v = property(w, a);
        uint32_t x = 0;
        if (v.size() >= 4)
            std::memcpy(&x, v.data(), 4);
        return x;
    }
    // The window's first type is its own; Qt adds "normal" behind others as a fallback.
    bool isNormal(xcb_window_t w)
    {
        const std::vector<uint8_t> v = property(w, m_type);
        xcb_atom_t first = m_normal;
        if (v.size() >= 4)
            std::memcpy(&first, v.data(), 4);
        return first == m_normal;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    xcb_atom_t m_pid, m_type, m_normal, m_name;
};

struct Launch {
    double mapMs = 0;
    double rssMb = 0;
    double hitMs = 0;
};

constexpr double kTimeoutMs = 30000;

// Launches the program in a private home until its main window maps, then either waits a
// second and reads its memory, or types the part number at once and waits for it in the
// caption. Null when the window or the hit did not come.
std::optional<Launch> launch(Display &x, const std::string &program, const std::string &typed)
{
    PrivateHome home;
    const auto t0 = Clock::now();
    const pid_t pid = spawn({program}, home.environment());
    if (pid < 0)
        return std::nullopt;
    Launch l;
    const xcb_window_t w = x.waitMapped(pid, kTimeoutMs, t0);
    l.mapMs = msSince(t0);
    bool ok = w != 0;
    if (ok && typed.empty()) {
        ::usleep(useconds_t(1e6));
        l.rssMb = residentMb(pid);
    } else if (ok) {
        const pid_t typer = spawn({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(w),
                                   "type", "--delay", "1", typed},
                                  home.environment());
        ok = x.waitCaption(w, typed, kTimeoutMs, t0);
        l.hitMs = msSince(t0);
        if (!ok)
            std::fprintf(stderr, "%s: no hit, caption \"%s\"\n", program.c_str(),
                         x.caption(w).c_str());
        if (typer > 0)
            ::waitpid(typer, nullptr, 0);
    }
    stop(pid);
    return ok ? std::optional<Launch>(l) : std::nullopt;
}

// Launch the helper until it reports its view, then close its input.
std::optional<double> startHelper(const std::string &helper)
{
    PrivateHome home;
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        return std::nullopt;
    const auto t0 = Clock::now();
    std::vector<std::string> env = home.environment();
    env.push_back("QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --disable-background-networking");
    const pid_t pid = spawn({helper}, env, in[0], out[1]);
    ::close(in[0]);
    ::close(out[1]);
    std::string got;
    char buf[256];
    std::optional<double> ms;
    for (ssize_t n; !ms && (n = ::read(out[0], buf, sizeof buf)) > 0;) {
        got.append(buf, std::size_t(n));
        if (got.find("window ") != std::string::npos)
            ms = msSince(t0);
    }
    ::close(in[1]);
    ::close(out[0]);
    if (pid > 0)
        stop(pid);
    return ms;
}

void row(const char *figure, double bare, double pro, const char *goal)
{
    std::printf("%-44s %10.1f %12.1f %8.2f   %s\n", figure, bare, pro, bare > 0 ? pro / bare : 0.0,
                goal);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BARE_WINDOW ORVANTA_PRO [ORVANTA_WEB] [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string bare = argv[1], pro = argv[2];
    const std::string helper = argc > 3 ? argv[3] : "";
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 7;
    // A product of the release with a 7-digit part number, not the one shown at start.
    const std::string partNo = "8207280";

    // Desktop Qt programs users know, started in the same rounds where they are installed.
    struct Peer {
        const char *name, *path;
        std::vector<double> map, rss;
    };
    std::vector<Peer> peers;
    for (const auto &[name, path] :
         {std::pair{"keepassxc", "/usr/bin/keepassxc"}, std::pair{"zeal", "/usr/bin/zeal"}})
        if (::access(path, X_OK) == 0)
            peers.push_back({name, path, {}, {}});

    Display x;
    std::vector<double> bareMap, proMap, bareRss, proRss, bareType, proHit, helperReady;
    int failures = 0;
    for (int r = 0; r < rounds; ++r) {
        for (Peer &p : peers) {
            if (auto l = launch(x, p.path, {})) {
                p.map.push_back(l->mapMs);
                p.rss.push_back(l->rssMb);
            } else {
                ++failures;
            }
        }
        // Alternating which goes first spreads the machine's own drift over both.
        const bool bareFirst = r % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool isBare = (k == 0) == bareFirst;
            if (auto l = launch(x, isBare ? bare : pro, {})) {
                (isBare ? bareMap : proMap).push_back(l->mapMs);
                (isBare ? bareRss : proRss).push_back(l->rssMb);
            } else {
                ++failures;
            }
        }
        for (int k = 0; k < 2; ++k) {
            const bool isBare = (k == 0) == bareFirst;
            if (auto l = launch(x, isBare ? bare : pro, partNo))
                (isBare ? bareType : proHit).push_back(l->hitMs);
            else
                ++failures;
        }
        if (!helper.empty()) {
            if (auto ms = startHelper(helper))
                helperReady.push_back(*ms);
            else
                ++failures;
        }
    }

    std::printf("start of orvanta-pro against a bare Qt window: %d rounds, medians\n", rounds);
    std::printf("%-44s %10s %12s %8s   %s\n", "figure", "bare", "orvanta-pro", "ratio", "goal");
    row("time to mapped main window (ms)", median(bareMap), median(proMap), "<= 2.0");
    row("resident memory 1 s after start (MB)", median(bareRss), median(proRss), "<= 2.5");
    row("first hit after launch, typing 7 digits (ms)", median(bareType), median(proHit),
        "<= 3.0 (bare: window + typing)");
    if (!helper.empty())
        std::printf("%-44s %10s %12.1f %8s   %s\n", "orvanta-web view ready (ms)", "-",
                    median(helperReady), "-", "<= 1500");
    for (const Peer &p : peers) {
        std::printf("%-44s %10.1f %12.1f %8.2f   %s\n",
                    (std::string(p.name) + ": time to mapped main window (ms)").c_str(),
                    median(bareMap), median(p.map), median(p.map) / median(bareMap), "peer");
        std::printf("%-44s %10.1f %12.1f %8.2f   %s\n",
                    (std::string(p.name) + ": resident memory 1 s after (MB)").c_str(),
                    median(bareRss), median(p.rss), median(p.rss) / median(bareRss), "peer");
    }
    if (failures)
        std::printf("%d launches failed (no window, no hit or no helper)\n", failures);
    return failures ? 1 : 0;
}
